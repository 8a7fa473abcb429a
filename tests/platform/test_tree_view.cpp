// The tree view: items kept in order under their parents with their data,
// rows only for items whose parents are open, hit tests that tell the parts of
// a row, a selection that opens its parents and scrolls into view, and the
// pictures drawn through their transparent colour.
#include "platform/tree_view.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace st = platform::styles;

namespace {

using Item = TreeViewControl::Item;

class TreeParent : public Window {
public:
    TreeParent() : Window("TreeParent") {}
    // The window is destroyed while the object its messages go to still exists.
    ~TreeParent() override
    {
        if (IsCreated())
            DestroyWindow(*this);
    }
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        // The high word of a command's wParam carries the control's notification code; the low
        // word would be its id.
        if (message == msg::Command)
            codes.push_back(static_cast<int>(HighWord(wParam)));
        return Window::WindowProc(message, wParam, lParam);
    }
    std::vector<int> codes;
};

struct TreeView : ::testing::Test {
    // A fatal failure here keeps gtest from running the test body, so tests can rely on the parent
    // window being there.
    void SetUp() override
    {
        ASSERT_TRUE(CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {10, 10, 310, 410}, nullptr, 0));
    }
    // Called first by each test, since the styles and sometimes the size differ; until then the
    // tree has no window.
    void Make(std::uint32_t style, Rect place = {0, 0, 200, 300})
    {
        ASSERT_TRUE(CreateControlWindow(tree, 0, "", st::WS_CHILD | st::WS_VISIBLE | style, place, &parent, 1586));
    }
    // The texts of the rows shown, top first, each indented by its level.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> texts;
        // Probes one point just inside the top of each row. The x of 100 need not meet a label,
        // because a hit test names the row's item across its width. Probing starts at the current
        // scroll position and ends at the first empty spot, so closed or scrolled-off items are
        // not listed.
        for (int y = 1; y < GetClientRect(tree).Height(); y += tree.GetRowHeight()) {
            const Item item = tree.HitTest({100, y});
            if (!item)
                break;
            int level = 0;
            // A top-level item has parent 0, which ends the climb: "Sides" gets no dash and "Axis"
            // under it gets one.
            for (Item up = tree.GetParentItem(item); up; up = tree.GetParentItem(up))
                ++level;
            texts.push_back(std::string(static_cast<std::size_t>(level), '-') + tree.GetItemText(item));
        }
        return texts;
    }
    TreeParent parent;
    TreeViewControl tree;
};

// Forces a full repaint at once and returns the window's own buffer, not a copy. Read the colours
// of one state before painting the next. The window must already exist, as the buffer pointer is
// followed unchecked.
const Image& PaintedTree(Window& window)
{
    InvalidateRect(window, nullptr, true);
    UpdateWindow(window);
    return *GetWindowBuffer(window);
}

} // namespace

TEST_F(TreeView, ItemsKeepTheirOrderDataAndParentsAndGoWithEverythingUnderThem)
{
    Make(st::TVS_HASBUTTONS | st::TVS_HASLINES | st::TVS_LINESATROOT);
    const Item sides = tree.InsertItem("Sides");
    const Item equipment = tree.InsertItem("Equipment");
    const Item allies = tree.InsertItem("Allies", sides);
    const Item axis = tree.InsertItem("Axis", sides);
    // Goes ahead of "Allies" although it was added later; an insert that names no place goes to
    // the end.
    const Item first = tree.InsertItem("Neutral", sides, TreeViewControl::kFirst);
    const Item after = tree.InsertItem("Between", sides, allies);
    // A refused insert returns 0, the value that stands for no item throughout these tests.
    EXPECT_EQ(tree.InsertItem("Lost", 9999), 0u) << "no such parent";
    EXPECT_EQ(tree.InsertItem("Lost", sides, equipment), 0u) << "not a child of that parent";
    tree.SetItemData(axis, 58);
    tree.SetItemData(sides, -1);
    EXPECT_EQ(tree.GetItemData(axis), 58);
    EXPECT_EQ(tree.GetItemData(sides), -1);
    EXPECT_EQ(tree.GetRootItem(), sides);
    EXPECT_EQ(tree.GetNextSiblingItem(sides), equipment);
    std::vector<std::string> order;
    for (Item i = tree.GetChildItem(sides); i; i = tree.GetNextSiblingItem(i))
        order.push_back(tree.GetItemText(i));
    EXPECT_EQ(order, (std::vector<std::string>{"Neutral", "Allies", "Between", "Axis"}));
    EXPECT_EQ(tree.GetParentItem(after), sides);
    // Two top-level items and four children; the two refused inserts must leave nothing behind.
    EXPECT_EQ(tree.GetCount(), 6);

    // closed parents show one row each; opening shows the children under them
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Sides", "Equipment"}));
    tree.Expand(sides, TreeViewControl::TVE_EXPAND);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Sides", "-Neutral", "-Allies", "-Between", "-Axis", "Equipment"}));

    // a deleted parent takes its children and the selection with it
    const Item grandchild = tree.InsertItem("Infantry", axis);
    // The item lies two levels down, so the deletion below has to reach past direct children to
    // clear the selection.
    ASSERT_TRUE(tree.SelectItem(grandchild));
    EXPECT_TRUE(tree.DeleteItem(sides));
    EXPECT_EQ(tree.GetSelectedItem(), 0u);
    // A handle kept after its item is gone must read as empty rather than reach a dead item.
    EXPECT_EQ(tree.GetItemText(grandchild), "");
    // Of seven items, "Sides", its four children and the grandchild are gone, which leaves
    // "Equipment".
    EXPECT_EQ(tree.GetCount(), 1);
    EXPECT_FALSE(tree.DeleteItem(sides));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Equipment"}));
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), 0u);
}

TEST_F(TreeView, AHitTestTellsThePartsOfARowAndAPressOnTheButtonOpensIt)
{
    Make(st::TVS_HASBUTTONS | st::TVS_HASLINES | st::TVS_LINESATROOT);
    TreeImageList pictures;
    // Two cells of 16 side by side.
    pictures.strip = Image(32, 16);
    pictures.cellWidth = 16;
    TreeImageList states = pictures;
    tree.SetImageList(&pictures, TreeViewControl::TVSIL_NORMAL);
    tree.SetImageList(&states, TreeViewControl::TVSIL_STATE);
    const Item folder = tree.InsertItem("Weapons");
    const Item leaf = tree.InsertItem("Rifle", folder);
    // Picture 0 counts as a real state picture here: it takes 16 pixels between the button and the
    // item's own picture.
    tree.SetItemStateImage(folder, 0);
    const std::int32_t h = tree.GetRowHeight();
    const std::int32_t indent = TreeViewControl::kIndent;
    const std::int32_t middle = h / 2;
    // From the left a top-level row holds one indent with the button in its middle, 16 pixels of
    // state picture, the item's picture and then the label. The point {2, 1} is in the indent but
    // off the button, and 190 is past the short label yet still in the 200 wide control. Five rows
    // down there is nothing, as the folder is closed and fills a single row.
    const struct {
        Point at;
        std::uint32_t where;
    } cases[] = {
        {{indent / 2, middle}, TreeViewControl::TVHT_ONITEMBUTTON},
        {{2, 1}, TreeViewControl::TVHT_ONITEMINDENT},
        {{indent + 4, middle}, TreeViewControl::TVHT_ONITEMSTATEICON},
        {{indent + 16 + 4, middle}, TreeViewControl::TVHT_ONITEMICON},
        {{indent + 16 + 17 + 6, middle}, TreeViewControl::TVHT_ONITEMLABEL},
        {{190, middle}, TreeViewControl::TVHT_ONITEMRIGHT},
        {{50, h * 5}, TreeViewControl::TVHT_NOWHERE},
    };
    for (const auto& c : cases) {
        std::uint32_t where = 0;
        const Item hit = tree.HitTest(c.at, &where);
        EXPECT_EQ(where, c.where) << c.at.x << "," << c.at.y;
        EXPECT_EQ(hit, c.where == TreeViewControl::TVHT_NOWHERE ? 0u : folder) << c.at.x << "," << c.at.y;
    }
    // a press on the button opens the folder without selecting it; a press on
    // the label selects and tells the parent
    SendMessage(tree.Handle(), msg::LButtonDown, 0, MakeLParam(indent / 2, middle));
    EXPECT_TRUE(tree.IsExpanded(folder));
    EXPECT_EQ(tree.GetSelectedItem(), 0u);
    EXPECT_EQ(tree.HitTest({100, h + middle}), leaf);
    // The leaf has no state picture, so its label begins after two indents and one picture of 16;
    // the 6 steps into the text.
    SendMessage(tree.Handle(), msg::LButtonDown, 0, MakeLParam(2 * indent + 16 + 6, h + middle));
    EXPECT_EQ(tree.GetSelectedItem(), leaf);
    // Exactly one code is expected, so the earlier press on the button must have sent no selection
    // change.
    EXPECT_EQ(parent.codes, std::vector<int>{TreeViewControl::TVN_SELCHANGED});
    // closing the folder gives it the selection of its hidden child
    SendMessage(tree.Handle(), msg::LButtonDown, 0, MakeLParam(indent / 2, middle));
    EXPECT_FALSE(tree.IsExpanded(folder));
    EXPECT_EQ(tree.GetSelectedItem(), folder);
}

TEST_F(TreeView, SelectingOpensTheParentsAndScrollsTheItemIntoView)
{
    // The control is kept low so that 31 rows cannot fit and scrolling is needed.
    Make(st::TVS_HASBUTTONS | st::TVS_HASLINES | st::TVS_LINESATROOT | st::TVS_SHOWSELALWAYS, {0, 0, 200, 100});
    const int fit = tree.GetVisibleCount();
    ASSERT_GT(fit, 2);
    const Item top = tree.InsertItem("Ammo");
    Item last = 0;
    for (int i = 0; i < 30; ++i)
        last = tree.InsertItem("Round " + std::to_string(i), top);
    EXPECT_FALSE(tree.IsExpanded(top));
    ASSERT_TRUE(tree.SelectItem(last));
    EXPECT_TRUE(tree.IsExpanded(top));
    // There are 31 rows, the parent and its 30 children, so this is also the furthest the view can
    // scroll.
    EXPECT_EQ(tree.GetScrollRow(), 31 - fit) << "the last row at the bottom";
    Rect row;
    ASSERT_TRUE(tree.GetItemRect(last, row, true));
    // The label's rectangle must be in the same scrolled client coordinates that the hit test
    // takes.
    EXPECT_EQ(tree.HitTest({row.left + 2, row.top + 1}), last);

    // the wheel scrolls by three rows and stops at either end
    const auto wheel = [&](int delta) {
        // The wheel distance travels in the high word. Going through 16 bits turns -120 into FF88;
        // widening it directly would set the bits above that word too.
        SendMessage(tree.Handle(), msg::MouseWheel, static_cast<WParam>(static_cast<std::uint16_t>(delta)) << 16, 0);
    };
    wheel(120);
    EXPECT_EQ(tree.GetScrollRow(), 31 - fit - 3);
    // Twenty notches of three rows are 60, well past the 31 rows, so the stop at the end is what
    // is tested.
    for (int i = 0; i < 20; ++i)
        wheel(120);
    EXPECT_EQ(tree.GetScrollRow(), 0);
    for (int i = 0; i < 20; ++i)
        wheel(-120);
    EXPECT_EQ(tree.GetScrollRow(), 31 - fit);
    // keys move the selection and Left goes up to the parent
    SendMessage(tree.Handle(), msg::KeyDown, vk::Up, 0);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Round 28");
    SendMessage(tree.Handle(), msg::KeyDown, vk::Left, 0);
    EXPECT_EQ(tree.GetSelectedItem(), top);
    // The parent is row 0, so selecting it has to bring the view all the way back up.
    EXPECT_EQ(tree.GetScrollRow(), 0);

    // without the focus the selection still shows, in the face colour
    ASSERT_NE(GetFocus(), &tree);
    // The label's rectangle is asked for again because the row has moved with the scrolling.
    ASSERT_TRUE(tree.GetItemRect(top, row, true));
    // A point near the label's top right corner shows its background and keeps clear of the
    // letters.
    EXPECT_EQ(PaintedTree(tree).GetColor(row.right - 2, row.top + 1), GetSysColor(COLOR_3DFACE));
}

TEST_F(TreeView, PicturesDrawThroughTheirTransparentColourAndButtonsShowTheState)
{
    Make(st::TVS_HASBUTTONS | st::TVS_HASLINES | st::TVS_LINESATROOT);
    TreeImageList pictures;
    pictures.strip = Image(16, 16);
    pictures.cellWidth = 16;
    pictures.transparent = RGB(255, 0, 255);
    // The left half is filled with the transparent colour and the right half with green, so one
    // picture shows both outcomes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pictures.strip.SetColor(x, y, x < 8 ? RGB(255, 0, 255) : RGB(0, 128, 0));
    tree.SetImageList(&pictures, TreeViewControl::TVSIL_NORMAL);
    const Item folder = tree.InsertItem("Vehicles");
    // The folder needs a child, or it would have no button to check.
    tree.InsertItem("Truck", folder);
    tree.SetItemImage(folder, 0, 0);
    const std::int32_t indent = TreeViewControl::kIndent;
    // The picture is centred in the row, so its top is half the spare height down; 8 more reaches
    // its middle.
    const std::int32_t y = (tree.GetRowHeight() - 16) / 2 + 8;
    const Image& closed = PaintedTree(tree);
    EXPECT_EQ(closed.GetColor(indent + 3, y), GetSysColor(COLOR_WINDOW)) << "the transparent half";
    EXPECT_EQ(closed.GetColor(indent + 12, y), RGB(0, 128, 0)) << "the picture's own half";
    // the button's cross while closed, its bar only once open
    const std::int32_t cx = indent - indent / 2, cy = tree.GetRowHeight() / 2;
    EXPECT_EQ(closed.GetColor(cx, cy - 2), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(closed.GetColor(cx - 2, cy), GetSysColor(COLOR_WINDOWTEXT));
    tree.Expand(folder, TreeViewControl::TVE_EXPAND);
    const Image& open = PaintedTree(tree);
    // Opening removes the upright stroke and keeps the level one, which turns the plus into a
    // minus.
    EXPECT_EQ(open.GetColor(cx, cy - 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(open.GetColor(cx - 2, cy), GetSysColor(COLOR_WINDOWTEXT));
}

namespace {

// Writes down each selection change before it happens, and may clear the
// selection from inside as an observer of the change would.
class WatchedTree : public TreeViewControl {
public:
    // The tree calls this before it changes the selection, so GetSelectedItem still gives the old
    // item. The pair is written down before the clearing, which puts an outer change ahead of the
    // one made inside it.
    void OnSelectionChanging(Item item) override
    {
        heard.push_back({item, GetSelectedItem()});
        if (clearInside) {
            // Must be reset before the call below, because that selection change enters this
            // method again and would otherwise repeat without end.
            clearInside = false;
            SelectItem(0);
        }
    }
    std::vector<std::pair<Item, Item>> heard; // the coming item and the one selected then
    bool clearInside = false;
};

} // namespace

TEST_F(TreeView, TheDropTargetAndItemsMarkedSelectedDrawAsSelectedAndAChangeIsToldFirst)
{
    Make(st::TVS_HASLINES | st::TVS_LINESATROOT | st::TVS_SHOWSELALWAYS);
    const Item first = tree.InsertItem("First");
    const Item second = tree.InsertItem("Second");
    const Item third = tree.InsertItem("Third");
    EXPECT_EQ(tree.GetPrevSiblingItem(third), second);
    EXPECT_EQ(tree.GetPrevSiblingItem(first), 0u);
    Rect row;
    // Repaints on each call, so it shows the state of the moment. It relies on the tree lacking
    // the focus and on TVS_SHOWSELALWAYS, which together give selected rows the face colour.
    const auto shaded = [&](Item item) {
        EXPECT_TRUE(tree.GetItemRect(item, row, true));
        return PaintedTree(tree).GetColor(row.right - 2, row.top + 1) == GetSysColor(COLOR_3DFACE);
    };
    EXPECT_FALSE(shaded(second));
    ASSERT_TRUE(tree.SelectDropTarget(second));
    EXPECT_EQ(tree.GetDropHilightItem(), second);
    EXPECT_TRUE(shaded(second));
    ASSERT_TRUE(tree.SetItemState(third, TreeViewControl::TVIS_SELECTED, TreeViewControl::TVIS_SELECTED));
    EXPECT_EQ(tree.GetItemState(third, TreeViewControl::TVIS_SELECTED), TreeViewControl::TVIS_SELECTED);
    EXPECT_TRUE(shaded(third));
    EXPECT_EQ(tree.GetSelectedItem(), 0u) << "the marks are not the selection";
    // The last argument says which bits may change and the one before it their new values, so 0
    // under this mask clears the mark.
    tree.SetItemState(third, 0, TreeViewControl::TVIS_SELECTED);
    EXPECT_FALSE(shaded(third));
    tree.DeleteItem(second);
    EXPECT_EQ(tree.GetDropHilightItem(), 0u) << "a deleted target is no target";

    WatchedTree watched;
    ASSERT_TRUE(CreateControlWindow(watched, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 0, 200, 300}, &parent, 7));
    const Item a = watched.InsertItem("A");
    const Item b = watched.InsertItem("B");
    watched.SelectItem(a);
    // Selecting the item already selected is no change and must add no entry to the list.
    watched.SelectItem(a);
    // cleared from inside the notice, the change still lands
    watched.clearInside = true;
    watched.SelectItem(b);
    EXPECT_EQ(watched.GetSelectedItem(), b);
    // The first entry is the change from nothing to A. Selecting B is then heard with A still
    // selected, and the clearing inside that notice is heard as a change to 0, also with A
    // selected. Only after both does B take effect.
    EXPECT_EQ(watched.heard, (std::vector<std::pair<Item, Item>>{{a, 0}, {b, a}, {0, a}}));
}
