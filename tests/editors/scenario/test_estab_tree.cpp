// The establishment tree: its two roots, the four equipment folders and the
// six weapon folders even for an empty database; the sides with their nations,
// services and force types; every equipment and ammunition record under its
// folder, a weapon of an unknown kind under "Other"; and each item's record.
// In the editor, a press on a record starts its drag and a force type dropped
// on a unit window's establishment box gives the window that establishment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/scenario/EstabDataWindow.h"
#include "editors/scenario/EstabTreeCtrl.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/DragDrop.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "platform/desktop.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/PlotwrightSession.h"

namespace {

namespace st = platform::styles;
using Item = EstabTreeCtrl::Item;

class EstabTreeHost : public platform::Window {
public:
    // The base window gets only a name here; the real window is made later by `CreateWindowEx` in
    // a fixture's `SetUp`, which supplies style and rectangle.
    EstabTreeHost() : platform::Window("EstabTreeHost") {}
    ~EstabTreeHost() override
    {
        // `SetUp` can fail before or during creation, so the destructor has to allow for a host
        // that never got a window.
        if (IsCreated())
            platform::DestroyWindow(*this);
    }
};

// The tree below an item as "name(child, child)" text, records and folders alike.
std::string Outline(const EstabTreeCtrl& tree, Item item)
{
    // An item without children gives its bare text, and parentheses appear only when there is at
    // least one child. A folder Weapons holding RPG and Gun comes out as "Weapons(RPG, Gun)", so
    // one string comparison checks names, nesting and order together.
    std::string text = tree.GetItemText(item);
    if (const Item first = tree.GetChildItem(item)) {
        text += "(";
        for (Item child = first; child; child = tree.GetNextSiblingItem(child))
            text += (child == first ? "" : ", ") + Outline(tree, child);
        text += ")";
    }
    return text;
}

// Looks at direct children only and compares the whole text. The first match in sibling order
// wins, and 0, which is no item, means nothing matched, so callers check the result before
// building on it.
Item Child(const EstabTreeCtrl& tree, Item parent, const std::string& text)
{
    for (Item child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
        if (tree.GetItemText(child) == text)
            return child;
    return 0;
}

struct EstabTree : ::testing::Test {
    // The host has to exist before a test calls `tree.Create`, which takes it as the parent. A
    // failed assertion here is fatal, so the test body does not run without a parent window.
    void SetUp() override
    {
        ASSERT_TRUE(platform::CreateWindowEx(host, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 300, 400}, nullptr, 0));
    }
    // Declared before the tree and therefore destroyed after it: the child control goes first,
    // then its parent window.
    EstabTreeHost host;
    EstabTreeCtrl tree;
};

} // namespace

TEST_F(EstabTree, AnEmptyDatabaseShowsTheRootsAndEveryFolder)
{
    CPodDatabase database;
    // The tree is filled by `Create` itself; the folders are checked below without a call to
    // `Fill`.
    ASSERT_TRUE(tree.Create(database, {0, 0, 300, 400}, &host));
    EXPECT_EQ(tree.Id(), EstabTreeCtrl::kControlId);
    // With this style a tree view sends no begin-drag notification of its own. Drags start from
    // the press instead, as the drag tests below show.
    EXPECT_NE(tree.Style() & st::TVS_DISABLEDRAGDROP, 0u);
    const Item sides = tree.GetRootItem();
    EXPECT_EQ(Outline(tree, sides), "Sides");
    // The second root is reached as the sibling of the first. The whole outline is compared, so an
    // extra, missing or reordered folder fails as well.
    EXPECT_EQ(Outline(tree, tree.GetNextSiblingItem(sides)),
              "Equipment(Aircraft, Vehicles, Weapons(Small Arm, RPG, Mortar, Gun, Rocket Launcher, Other), Ammo)");
    // Nothing follows the second root, so there are exactly two.
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetNextSiblingItem(sides)), 0u);
    // Folders carry the `kFolder` marker as their item data, and `ItemToRecord` answers null for
    // them. The walk in the next test relies on the same pair of facts.
    EXPECT_EQ(tree.GetItemData(sides), EstabTreeCtrl::kFolder);
    EXPECT_EQ(tree.ItemToRecord(sides), nullptr);
}

TEST_F(EstabTree, TheRecordsSitUnderTheirOwnersAndFoldersAndLeadBackToThemselves)
{
    CPodDatabase database;
    const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(database);
    // a weapon of a kind the folders do not name
    CPtr<EstabWeapon> odd(new EstabWeapon());
    odd->SetName("Odd launcher");
    // The kind has to be one that no named weapon folder stands for, since the table below expects
    // this record under "Other".
    odd->SetType(7);
    database.Add(odd.Get());
    ASSERT_TRUE(tree.Create(database, {0, 0, 300, 400}, &host));

    const Item sides = tree.GetRootItem();
    const Item allies = Child(tree, sides, estab.allies->GetName());
    ASSERT_NE(allies, 0u);
    EXPECT_EQ(tree.GetNextSiblingItem(allies), Child(tree, sides, estab.axis->GetName())) << "in database order";
    const Item nation = Child(tree, allies, estab.alliedNation->GetName());
    const Item army = Child(tree, nation, estab.alliedArmy->GetName());
    // Names are looked up one level at a time, because the same text could occur in several
    // branches. This check covers the service item before its children are read.
    ASSERT_NE(army, 0u);
    std::vector<std::string> forces;
    for (Item i = tree.GetChildItem(army); i; i = tree.GetNextSiblingItem(i))
        forces.push_back(tree.GetItemText(i));
    std::vector<std::string> expected;
    for (const auto& force : estab.alliedArmy->GetForces())
        expected.push_back(force.Get()->GetName());
    // Comparing complete lists catches a missing, doubled or misplaced force type, which looking
    // up single names would not.
    EXPECT_EQ(forces, expected) << "the service's force types in its order";
    EXPECT_EQ(tree.ItemToRecord(Child(tree, army, estab.alliedArmour->GetName())), estab.alliedArmour);

    const Item equipment = tree.GetNextSiblingItem(sides);
    const Item weaponFolder = Child(tree, equipment, "Weapons");
    const struct {
        const char* folder;
        // The base type lets the table hold any kind of record, and the comparison below is by
        // pointer: the item must lead to this very object, not to one of equal name.
        Estab* record;
    } placed[] = {
        {"Small Arm", estab.rifle},   {"Mortar", estab.mortar}, {"Gun", estab.howitzer},
        {"Other", odd.Get()},
    };
    for (const auto& p : placed) {
        const Item item = Child(tree, Child(tree, weaponFolder, p.folder), p.record->GetName());
        ASSERT_NE(item, 0u) << p.record->GetName() << " under " << p.folder;
        EXPECT_EQ(tree.ItemToRecord(item), p.record);
    }
    EXPECT_NE(Child(tree, Child(tree, equipment, "Vehicles"), estab.tank->GetName()), 0u);
    EXPECT_NE(Child(tree, Child(tree, equipment, "Ammo"), estab.apShot->GetName()), 0u);
    // The small establishment is expected to put nothing here, and the folder still has to be
    // present and empty.
    EXPECT_EQ(tree.GetChildItem(Child(tree, equipment, "Aircraft")), 0u);

    // every item leads back to its record, every folder to none
    std::vector<Item> stack{sides, equipment};
    int records = 0;
    // The walk starts from both roots and takes items off the back of the stack. Visiting order
    // does not matter here, only that each item is reached once.
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        // Children are pushed before the item itself is judged. The `continue` for folders further
        // down would otherwise cut off everything beneath them.
        for (Item child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            stack.push_back(child);
        Estab* record = tree.ItemToRecord(item);
        if (tree.GetItemData(item) == EstabTreeCtrl::kFolder) {
            EXPECT_EQ(record, nullptr) << tree.GetItemText(item);
            continue;
        }
        // Whatever is not marked as a folder must have a record, so an item with neither marker
        // nor record fails here.
        ASSERT_NE(record, nullptr) << tree.GetItemText(item);
        EXPECT_EQ(tree.GetItemText(item), record->GetName());
        ++records;
    }
    // filling again shows the same tree
    const std::string before = Outline(tree, sides) + Outline(tree, equipment);
    // A second fill must replace the items and not add to them. The roots are asked for again
    // afterwards, because handles taken before the refill need not be valid any more.
    tree.Fill();
    EXPECT_EQ(Outline(tree, tree.GetRootItem()) + Outline(tree, tree.GetNextSiblingItem(tree.GetRootItem())), before);
    // Guards the walk itself: its checks would pass without testing anything if it met no records.
    EXPECT_GT(records, 20);
}

namespace {

// Every item of the tree, parents before their children.
std::vector<Item> AllEstabTreeItems(const EstabTreeCtrl& tree)
{
    std::vector<Item> items;
    std::vector<Item> stack;
    // Each root goes in at the front, so the first root ends up at the back, where the loop below
    // takes its next item.
    for (Item root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
        stack.insert(stack.begin(), root);
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        items.push_back(item);
        std::vector<Item> children;
        for (Item child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            children.push_back(child);
        // Children go on in reverse so that the first one is popped next. With children A and B
        // the stack ends in B, A; A and its whole subtree come out before B, which gives the order
        // of the fully expanded tree from top to bottom.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return items;
}

// The tree over the editor's demo and its bundled establishment, in a window of
// its own at the screen's right edge, clicked with injected mouse input.
class EstabTreeDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        // The same database the scenario's units refer to, so force types found through the tree
        // can be compared with a unit's establishment by pointer.
        database = session.Document()->GetEstabDatabase();
        ASSERT_NE(database, nullptr);
        ASSERT_TRUE(platform::CreateWindowEx(host, 0, "", st::WS_POPUP | st::WS_VISIBLE, kHostRect, nullptr, 0));
        ASSERT_TRUE(tree.Create(*database, {0, 0, kHostRect.Width(), kHostRect.Height()}, &host));
        // Handles the messages that creating the windows has queued before the first click is
        // injected.
        session.Pump();
    }
    // The input handler is one instance shared by all tests. An assertion that fails between press
    // and release would leave its drag running into the next test. This runs while the tree and
    // the session still exist.
    void TearDown() override { DragDrop::InputHandler::GetInstance().CancelDrag(); }
    // A screen point on the item's label, scrolled into view: the middle, or
    // near one end, so that presses on rows scrolled to the same place never
    // make a double click.
    enum class On { Middle, LeftEnd, RightEnd };
    platform::Point LabelPoint(Item item, On on = On::Middle)
    {
        // Scrolling must come first, as the label's rectangle is read in client coordinates and
        // moves with the scroll position.
        tree.EnsureVisible(item);
        session.Pump();
        platform::Rect label;
        EXPECT_TRUE(tree.GetItemRect(item, label, true));
        // For a label from 20 to 81 the three points are 21, 79 and 50. The right edge lies just
        // outside the rectangle, hence the 2 taken off there.
        const int x = on == On::LeftEnd    ? label.left + 1
                      : on == On::RightEnd ? label.right - 2
                                           : (label.left + label.right) / 2;
        return platform::ClientToScreen(tree, {x, (label.top + label.bottom) / 2});
    }
    // Takes screen coordinates, as `LabelPoint` returns them. Pumping at once means the drag state
    // can be checked directly after each call.
    void Button(platform::Point screen, bool down)
    {
        platform::InjectMouseButton(platform::MouseButton::Left, down, screen);
        session.Pump();
    }

    // A 300 wide strip that starts at x 980. The drop test needs the unit window to end left of
    // it.
    static constexpr platform::Rect kHostRect{980, 0, 1280, 1000};
    PlotwrightSession session;
    CPodDatabase* database = nullptr;
    EstabTreeHost host;
    EstabTreeCtrl tree;
};

} // namespace

TEST_F(EstabTreeDrag, EveryPressOnARecordStartsItsDragAFolderNoneAndAReleaseOverNoTargetEndsIt)
{
    DragDrop::InputHandler& handler = DragDrop::InputHandler::GetInstance();
    const std::vector<Item> items = AllEstabTreeItems(tree);
    int records = 0;
    bool leftEnd = false;
    for (const Item item : items) {
        const std::string name = tree.GetItemText(item);
        Estab* record = tree.ItemToRecord(item);
        // The first item is pressed at its left end, the second at its right end, and so on, so
        // two presses in a row differ in x even when both rows scroll to the same height.
        leftEnd = !leftEnd;
        const platform::Point at = LabelPoint(item, leftEnd ? On::LeftEnd : On::RightEnd);
        Button(at, true);
        EXPECT_EQ(tree.GetSelectedItem(), item) << name << ": the press selects first";
        if (!record) {
            EXPECT_FALSE(handler.IsDragging()) << "folder " << name;
            // The button must come up again even though no drag began, or the next item's press
            // would arrive with it still down.
            Button(at, false);
            continue;
        }
        ++records;
        ASSERT_TRUE(handler.IsDragging()) << name;
        const auto* dragged = dynamic_cast<const EstabDragObject*>(handler.GetObject());
        ASSERT_NE(dragged, nullptr) << name;
        EXPECT_EQ(dragged->GetRecord(), record) << name;
        // The handler holds the mouse capture for the length of the drag, so the release reaches
        // it wherever the pointer is. The release below must give the capture up again.
        EXPECT_EQ(platform::GetCapture(), &handler);
        EXPECT_EQ(handler.GetCurrentTarget(), nullptr) << "the tree takes no drops";
        Button(at, false);
        EXPECT_FALSE(handler.IsDragging()) << name;
        EXPECT_EQ(platform::GetCapture(), nullptr);
        EXPECT_TRUE(GetOpenEstabDataWindows().empty()) << name << ": a click opens nothing";
    }
    EXPECT_GT(records, 100) << "the bundled establishment";

    // a press beside the label (right of it) selects but starts nothing
    const Item first = items[1];
    tree.EnsureVisible(first);
    session.Pump();
    platform::Rect label;
    ASSERT_TRUE(tree.GetItemRect(first, label, true));
    // x is 296 in the 300 wide tree, on the same row as the label but close to the right border.
    const platform::Point beside = platform::ClientToScreen(tree, {kHostRect.Width() - 4, label.top + 2});
    Button(beside, true);
    EXPECT_FALSE(handler.IsDragging());
    Button(beside, false);

    // a quick second press on a record is a double click: its window opens, no drag is left
    const platform::Point at = LabelPoint(first);
    // Press, release and press follow at one point with no other step between them, so that the
    // third event counts as a double click.
    Button(at, true);
    Button(at, false);
    Button(at, true);
    EXPECT_FALSE(handler.IsDragging());
    Button(at, false);
    EXPECT_NE(FindEstabDataWindow(tree.ItemToRecord(first)), nullptr);
    // Open data windows are listed outside the fixture, and the loop above expects that list to be
    // empty, so none may stay behind.
    CloseAllEstabDataWindows();
}

TEST_F(EstabTreeDrag, AForceTypeDraggedOntoAUnitWindowsEstablishmentBoxBecomesTheWindowsEstablishment)
{
    ScenRealForce* top = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
    ScenRealForce* unit = nullptr;
    // Only direct subordinates are tried, and the `!unit` condition ends the loop at the first one
    // with an establishment.
    for (auto it = top->GetSubordinateIterator(); it != top->GetSubordinateEnd() && !unit; ++it)
        if (it->Get()->GetEstabForce())
            unit = it->Get();
    ASSERT_NE(unit, nullptr);
    EstabForce* own = unit->GetEstabForce();
    ASSERT_TRUE(OpenForceDataWindow(unit, session.Frame()));
    ForceDataWindow* window = FindForceDataWindow(unit);
    ASSERT_NE(window, nullptr);
    window->SelectPage(0);
    session.Pump();
    auto* summary = dynamic_cast<ForceDataPageSummary*>(window->GetActivePage());
    ASSERT_NE(summary, nullptr);
    EstabForceBox& box = summary->GetEstabBox();
    const platform::Rect boxRect = platform::GetWindowRect(box);
    // If the two windows overlapped, the drop point might hit the tree instead of the box.
    ASSERT_LT(boxRect.right, kHostRect.left) << "the unit window lies clear of the tree";
    const platform::Point onBox{(boxRect.left + boxRect.right) / 2, (boxRect.top + boxRect.bottom) / 2};

    // another force type of the unit's side, and one of the other side
    EstabForce* replacement = nullptr;
    Item replacementItem = 0;
    Item foreignItem = 0;
    for (const Item item : AllEstabTreeItems(tree)) {
        // A folder yields a null record, and casting null gives null again, so folders are skipped
        // by the same test as records of other types.
        auto* force = dynamic_cast<EstabForce*>(tree.ItemToRecord(item));
        if (!force)
            continue;
        const EstabSide* side = force->GetService()->GetNation()->GetSide();
        if (side == own->GetService()->GetNation()->GetSide()) {
            // The name must differ too, since the box shows only text and a type of equal name
            // would leave the change invisible.
            if (!replacement && force != own && std::string(force->GetName()) != own->GetName()) {
                replacement = force;
                replacementItem = item;
            }
        } else if (!foreignItem) {
            foreignItem = item;
        }
    }
    ASSERT_NE(replacement, nullptr);
    ASSERT_NE(foreignItem, 0u);
    DragDrop::InputHandler& handler = DragDrop::InputHandler::GetInstance();

    // the other side's force type is refused and changes nothing
    Button(LabelPoint(foreignItem), true);
    ASSERT_TRUE(handler.IsDragging());
    platform::InjectMouseMove(onBox);
    session.Pump();
    // The pointer is over the box, yet no target is set: the refusal comes while hovering, and the
    // release then has nothing to drop on.
    EXPECT_EQ(handler.GetCurrentTarget(), nullptr);
    Button(onBox, false);
    EXPECT_EQ(window->GetRecord().GetEstab(), own);
    EXPECT_EQ(box.Text(), own->GetName());

    // the own side's is taken on the drop
    Button(LabelPoint(replacementItem), true);
    ASSERT_TRUE(handler.IsDragging());
    platform::InjectMouseMove(onBox);
    session.Pump();
    // The handler keeps the target by its `Target` base, so the box is converted to that type
    // before the pointers are compared.
    EXPECT_EQ(handler.GetCurrentTarget(), static_cast<DragDrop::Target*>(&box));
    Button(onBox, false);
    EXPECT_FALSE(handler.IsDragging());
    EXPECT_EQ(window->GetRecord().GetEstab(), replacement);
    EXPECT_EQ(box.Text(), replacement->GetName());
    EXPECT_EQ(unit->GetEstabForce(), own) << "the unit itself waits for OK";
}
