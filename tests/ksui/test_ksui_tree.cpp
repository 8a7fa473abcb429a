// The tree control: its walks and rows, expanding and collapsing, clicks and
// their hooks, selection by text and by item, scrolling an item into view,
// keeping the expanded state over a rebuild, removing branches, and its look.
#include "KSTestSupport.h"

#include "ksui/controls/KSTreeCtrl.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <memory>
#include <string>
#include <vector>

using platform::DeviceContext;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

// Records its hooks and opens the protected building operations.
class Tree : public KSTreeCtrl {
public:
    void OnSelectForce(KSTreeCtrlItem* item) override { calls.push_back("select " + Name(item)); }
    void OnDoubleClickForce(KSTreeCtrlItem* item) override { calls.push_back("double " + Name(item)); }
    void ClearAll() { Clear(RootItem()); }
    static std::string Name(KSTreeCtrlItem* item) { return item ? item->Text() : "none"; }
    std::vector<std::string> calls;
};

std::vector<std::string> Rows(KSTreeCtrl& tree)
{
    std::vector<std::string> rows;
    for (KSTreeCtrlItem* i = tree.GetFirstItem(); i; i = i->NextVisibleItem())
        rows.push_back(i->Text());
    return rows;
}

void KsuiTreePaint(KSTreeCtrl& tree)
{
    Image image(tree.GetControlRect().Width(), tree.GetControlRect().Height());
    DeviceContext dc(image);
    tree.Draw(dc);
}

class TreeCtrl : public kstest::FixedText {
protected:
    // A 200 by 80 tree: its rows are 19 pixels apart and 64 pixels show.
    Tree* Make(int height = 80)
    {
        auto* tree = new Tree;
        tree->Create({0, 0, 200, height}, &root, 60);
        return tree;
    }
    // A (A1, A2), B, C.
    Tree* Abc(int height = 80)
    {
        Tree* tree = Make(height);
        KSTreeCtrlItem* a = tree->InsertItem("A", tree->RootItem(), 0);
        tree->InsertItem("A1", a, 1);
        tree->InsertItem("A2", a, 2);
        tree->InsertItem("B", tree->RootItem(), 0);
        tree->InsertItem("C", tree->RootItem(), 0);
        return tree;
    }
    KSTreeCtrlItem* Find(KSTreeCtrl& tree, const std::string& text)
    {
        for (KSTreeCtrlItem* i = tree.GetFirstItem(); i; i = i->NextItem())
            if (i->Text() == text)
                return i;
        return nullptr;
    }
    KSContainerControl root;
};

} // namespace

TEST_F(TreeCtrl, ItemsWalkInPreOrderAndCollapsedBranchesLeaveTheRows)
{
    Tree* tree = Abc();
    EXPECT_EQ(tree->MeasureItem(nullptr), 15); // the fixed engine's 13 pixels, plus 2
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"A", "A1", "A2", "B", "C"}));
    KSTreeCtrlItem* a = tree->GetFirstItem();
    KSTreeCtrlItem* a2 = Find(*tree, "A2");
    EXPECT_EQ(a->CountParents(), 1);
    EXPECT_EQ(a2->CountParents(), 2);
    EXPECT_TRUE(a2->IsChildOf(a));
    EXPECT_TRUE(a2->IsChildOf(tree->RootItem()));
    EXPECT_FALSE(a->IsChildOf(a2));
    EXPECT_EQ(a2->PreviousSibling()->Text(), "A1");
    EXPECT_EQ(a2->NextSibling(), nullptr);
    EXPECT_EQ(a2->Image(), 2);
    EXPECT_EQ(a2->NextItem()->Text(), "B");
    EXPECT_EQ(*a->PositionInParent(), a);

    KsuiTreePaint(*tree);
    EXPECT_EQ(tree->GetVerticalScrollBar()->GetMaxScrollValue(), 5 * 19 - 64);
    tree->CollapseItem(a);
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"A", "B", "C"}));
    // the whole walk still enters the collapsed branch
    EXPECT_EQ(a->NextItem()->Text(), "A1");
    KsuiTreePaint(*tree);
    EXPECT_EQ(tree->GetVerticalScrollBar()->GetMaxScrollValue(), 0);

    // expanding wants children; collapsing does not
    KSTreeCtrlItem* b = Find(*tree, "B");
    tree->ExpandItem(b);
    tree->CollapseItem(b);
    EXPECT_FALSE(b->IsExpanded());
    tree->ExpandItem(b);
    EXPECT_FALSE(b->IsExpanded());
    tree->ToggleItem(a);
    EXPECT_TRUE(a->IsExpanded());

    // a copy carries the child list but owns nothing
    KSTreeCtrlItem copy = *a;
    EXPECT_EQ(copy.NumberOfChildren(), 2);
    EXPECT_EQ(*copy.ChildItemsBegin(), Find(*tree, "A1"));
}

TEST_F(TreeCtrl, CollapsingAnAncestorOfTheFirstItemMakesItTheFirstItem)
{
    // a branch built before it is hung in the tree: its child is the first item added
    Tree* tree = Make();
    auto* a = new KSTreeCtrlItem;
    a->SetText("A");
    KSTreeCtrlItem* a1 = tree->InsertItem("A1", a, 0);
    tree->AddItem(a, tree->RootItem());
    tree->InsertItem("B", tree->RootItem(), 0);
    EXPECT_EQ(tree->GetFirstItem(), a1);
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"A1", "B"}));
    tree->CollapseItem(a);
    EXPECT_EQ(tree->GetFirstItem(), a);
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TreeCtrl, ClicksSelectCallTheHookAndToggleInTheExpanderStrip)
{
    Tree* tree = Abc(120);
    KsuiTreePaint(*tree);
    KSTreeCtrlItem* a = tree->GetFirstItem();

    tree->OnLButtonDown({60, 25});
    EXPECT_EQ(Tree::Name(tree->GetSelectedItem()), "A1");
    EXPECT_FALSE(tree->WasExpanderHit());

    // below the last row: the selection goes and nothing toggles
    tree->OnLButtonDown({4, 100});
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_TRUE(a->IsExpanded());

    // a top-level item's strip is at the left edge
    tree->OnLButtonDown({4, 5});
    EXPECT_EQ(tree->GetSelectedItem(), a);
    EXPECT_FALSE(a->IsExpanded());
    tree->OnLButtonDblClick({4, 5});
    EXPECT_TRUE(a->IsExpanded());
    tree->OnLButtonDblClick({60, 60});
    EXPECT_EQ(Tree::Name(tree->GetSelectedItem()), "B");
    EXPECT_EQ(tree->calls, (std::vector<std::string>{"select A1", "select none", "select A", "double B"}));

    // the rows belong to the tree, the bars to themselves
    EXPECT_EQ(tree->GetControlFromPoint({60, 10}), tree);
    EXPECT_EQ(tree->GetControlFromPoint({193, 10}), tree->GetVerticalScrollBar());
    EXPECT_EQ(tree->GetControlFromPoint({60, 112}), tree->GetHorizontalScrollBar());
    // above or left of the tree is not the tree's, though no row test says so
    EXPECT_EQ(tree->GetControlFromPoint({60, -20}), nullptr);
    EXPECT_EQ(tree->GetControlFromPoint({-5, 10}), nullptr);
}

TEST_F(TreeCtrl, SelectionByTextSeesOnlyOpenRowsAndOnTheMapSeesAll)
{
    Tree* tree = Make();
    for (int t = 0; t < 10; ++t) {
        KSTreeCtrlItem* top = tree->InsertItem("T" + std::to_string(t), tree->RootItem(), 0);
        tree->InsertItem("T" + std::to_string(t) + ".0", top, 0);
        tree->CollapseItem(top);
    }
    KSTreeCtrlItem hidden;
    hidden.SetText("T3.0");

    tree->SetSelectedItem(std::string("T5"));
    EXPECT_EQ(Tree::Name(tree->GetSelectedItem()), "T5");
    EXPECT_EQ(tree->GetScrollPosition(), 5 * 19);

    tree->SetSelectedItem(std::string("T3.0"));
    EXPECT_EQ(tree->GetSelectedItem(), tree->GetFirstItem());
    EXPECT_EQ(tree->GetScrollPosition(), 0);

    tree->SetSelectedItemOnMap(&hidden, true);
    EXPECT_EQ(tree->GetSelectedItem(), Find(*tree, "T3.0"));
    EXPECT_FALSE(Find(*tree, "T3")->IsExpanded());
    EXPECT_EQ(tree->GetScrollPosition(), 0);
    EXPECT_EQ(tree->GetSelectedItemValue().Text(), "T3.0");

    hidden.SetText("missing");
    tree->SetSelectedItemOnMap(&hidden, false);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(tree->GetSelectedItemValue().Text(), "");
    tree->SetSelectedItem(tree->GetFirstItem());
    tree->SetSelectedItemOnMap(nullptr, false);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
}

TEST_F(TreeCtrl, AnItemMadeVisibleIsOpenedAndShownOneRowBelowTheTop)
{
    Tree* tree = Make();
    for (int t = 0; t < 10; ++t) {
        KSTreeCtrlItem* top = tree->InsertItem("T" + std::to_string(t), tree->RootItem(), 0);
        KSTreeCtrlItem* child = tree->InsertItem("T" + std::to_string(t) + ".0", top, 0);
        tree->InsertItem("T" + std::to_string(t) + ".0.0", child, 0);
        tree->CollapseItem(child);
        tree->CollapseItem(top);
    }
    KsuiTreePaint(*tree);
    KSTreeCtrlItem* deep = Find(*tree, "T7.0.0");
    tree->EnsureItemIsVisible(deep);
    EXPECT_TRUE(Find(*tree, "T7")->IsExpanded());
    EXPECT_TRUE(Find(*tree, "T7.0")->IsExpanded());
    // eight tops and T7.0 lie above it: its row is the second one showing
    EXPECT_EQ(tree->GetScrollPosition(), 9 * 19 - 19);

    // already in view: nothing moves
    tree->EnsureItemIsVisible(deep);
    EXPECT_EQ(tree->GetScrollPosition(), 8 * 19);
    // above the view
    tree->EnsureItemIsVisible(Find(*tree, "T2"));
    EXPECT_EQ(tree->GetScrollPosition(), 19);
}

TEST_F(TreeCtrl, TheRebuiltTreeKeepsTheExpandedStateOfTwoLevels)
{
    Tree* tree = Make();
    auto build = [tree] {
        KSTreeCtrlItem* a = tree->InsertItem("A", tree->RootItem(), 0);
        KSTreeCtrlItem* a1 = tree->InsertItem("A1", a, 0);
        tree->InsertItem("A1a", a1, 0);
        KSTreeCtrlItem* a1b = tree->InsertItem("A1b", a1, 0);
        tree->InsertItem("A1b-i", a1b, 0);
        KSTreeCtrlItem* b = tree->InsertItem("B", tree->RootItem(), 0);
        tree->InsertItem("B1", b, 0);
    };
    build();
    tree->CollapseItem(Find(*tree, "A1b"));
    tree->CollapseItem(Find(*tree, "A1"));
    tree->CollapseItem(Find(*tree, "A"));
    tree->SetSelectedItem(Find(*tree, "B1"));

    tree->PreserveStructure();
    tree->ClearAll();
    EXPECT_EQ(tree->GetFirstItem(), nullptr);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_TRUE(Rows(*tree).empty());
    build();
    tree->RestoreStructure();
    tree->SetSelectedItem(std::string("B1"));

    EXPECT_FALSE(Find(*tree, "A")->IsExpanded());
    EXPECT_FALSE(Find(*tree, "A1")->IsExpanded());
    EXPECT_TRUE(Find(*tree, "B")->IsExpanded());
    // the third level was not kept
    EXPECT_TRUE(Find(*tree, "A1b")->IsExpanded());
    EXPECT_EQ(Tree::Name(tree->GetSelectedItem()), "B1");
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"A", "B", "B1"}));
}

TEST_F(TreeCtrl, RemovingABranchLeavesNoPointerIntoIt)
{
    Tree* tree = Abc();
    tree->SetSelectedItem(Find(*tree, "A2"));
    tree->RemoveItem(tree->GetFirstItem());
    EXPECT_EQ(Tree::Name(tree->GetFirstItem()), "B");
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"B", "C"}));
    KsuiTreePaint(*tree);

    // a later item leaves the first item alone; the selection itself goes
    tree->SetSelectedItem(Find(*tree, "C"));
    tree->RemoveItem(Find(*tree, "C"));
    EXPECT_EQ(Tree::Name(tree->GetFirstItem()), "B");
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);

    tree->RemoveItem(tree->GetFirstItem());
    EXPECT_EQ(tree->GetFirstItem(), nullptr);
    KsuiTreePaint(*tree);
    tree->OnLButtonDown({20, 5});
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    // an empty tree has nothing to select by text
    tree->SetSelectedItem(std::string("B"));
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(tree->GetScrollPosition(), 0);
    // the root is no branch to remove
    tree->RemoveItem(tree->RootItem());
    tree->InsertItem("D", tree->RootItem(), 0);
    EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"D"}));
}

namespace {

// Every line is the given height; glyphs are not drawn.
class HeightEngine : public platform::TextEngine {
public:
    explicit HeightEngine(int h) : height(h) {}
    platform::FontMetrics GetMetrics(const platform::LogFont&) override
    {
        return {height - height / 4, height / 4, height, 4};
    }
    platform::Size MeasureLine(const platform::LogFont&, const std::string& text) override
    {
        return {4 * static_cast<int>(text.size()), height};
    }
    void DrawLine(Image&, const Rect&, int, int, const platform::LogFont&, const std::string&, platform::Color) override
    {
    }
    int height;
};

} // namespace

TEST(TreeRows, TheRowHeightIsTheMeasuredTextWithAMinimum)
{
    struct Case {
        int measured, rowHeight;
    };
    for (Case c : {Case{14, 16}, Case{8, 12}, Case{10, 12}}) {
        platform::SetTextEngine(std::make_unique<HeightEngine>(c.measured));
        KSContainerControl root;
        auto* tree = new KSTreeCtrl;
        tree->Create({0, 0, 200, 60}, &root, 1);
        EXPECT_EQ(tree->MeasureItem(nullptr), c.rowHeight) << c.measured;
        for (int i = 0; i < 10; ++i)
            tree->InsertItem("x", tree->RootItem(), 0);
        tree->SetScrollPosition(1000);
        EXPECT_EQ(tree->GetScrollPosition(), 10 * (c.rowHeight + 4) - (60 - 16)) << c.measured;
    }
    platform::SetTextEngine(nullptr);
}

TEST_F(TreeCtrl, DrawsItsConnectorsAndTheSelectedRow)
{
    Tree* tree = Abc(120);
    tree->SetSelectedItem(Find(*tree, "B"));
    Image image(200, 120, kstest::kSentinel);
    DeviceContext dc(image);
    tree->Draw(dc);
    // A1's row: 21 to 36 after the row's margins, indented to 27
    for (int x = 17; x <= 40; ++x)
        EXPECT_EQ(image.GetColor(x, 28), 0u) << x;
    EXPECT_NE(image.GetColor(41, 28), 0u);
    for (int y = 13; y <= 27; ++y)
        EXPECT_EQ(image.GetColor(17, y), 0u) << y;
    // A has a sibling below it, so its line runs past A1
    for (int y = 13; y <= 30; ++y)
        EXPECT_EQ(image.GetColor(4, y), 0u) << y;
    // the selected row B is black across, inside the list area
    EXPECT_EQ(image.GetColor(150, 58), 0u);
    EXPECT_EQ(image.GetColor(150, 74), 0u);
    EXPECT_NE(image.GetColor(150, 55), 0u);

    // the look, to be looked at
    Tree* look = Abc(120);
    Find(*look, "A2")->SetText("A second and longer text");
    KSTreeCtrlItem* c1 = look->InsertItem("C1", Find(*look, "C"), 0);
    look->InsertItem("C1a", c1, 0);
    look->SetSelectedItem(Find(*look, "A1"));
    Image sheet(200, 120, kstest::kSentinel);
    DeviceContext sheetDc(sheet);
    look->Draw(sheetDc);
    const std::string path = std::string(HALBERD_SOURCE_DIR) + "/tests/ksui/looks/tree.png";
    if (const char* write = std::getenv("HALBERD_WRITE_LOOKS"); write && std::string(write) == "1") {
        ASSERT_TRUE(WritePngFile(sheet, path));
        return;
    }
    EXPECT_TRUE(kstest::SameImage("tree", path.c_str(), sheet, platform::ReadPngFile(path)));
}
