// The editor's force tree on the demo: the sides and their chains of command
// with their pictures, the lookups, the commands by menu and key with their
// refusals, the subtree delete with everything that names its units, drags
// over and onto the tree with the auto-scroll, the move command outside a
// drag, the drops on the map it refuses, and the selection kept in step with
// the map's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/ForceDataEditWindow.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/PWIntelEditPalette.h"
#include "editors/scenario/PWPaletteTab.h"
#include "editors/scenario/PWScenarioDataPalette.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "editors/scenario/PWForceTreeCtrl.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/DragDrop.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/controls.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailyAirEvent.h"
#include "simulation/ScenReinforcement.h"
#include "support/PlotwrightSession.h"
#include "support/RecordingAlerts.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;
using Item = PWForceTreeCtrl::Item;

// The tree below an item as "name(child, child)".
std::string Outline(const ForceTreeCtrl& tree, Item item)
{
    // The text is built in pre-order, and item 0 ends both the descent and the walk along the
    // siblings. A leaf gives its bare name; an item A with the leaf B and then C over D gives
    // "A(B, C(D))".
    std::string text = tree.GetItemText(item);
    if (const Item first = tree.GetChildItem(item)) {
        text += "(";
        for (Item child = first; child; child = tree.GetNextSiblingItem(child))
            text += (child == first ? "" : ", ") + Outline(tree, child);
        text += ")";
    }
    return text;
}

// Writes the model's chain of command in the format of the tree's outline. Because the two agree
// in brackets, separators and order, one string comparison shows that the tree holds the units at
// their right places and in their right order.
std::string ModelOutline(const ScenRealForce& unit)
{
    std::string text = unit.GetName();
    if (!unit.GetSubordinates().empty()) {
        text += "(";
        bool first = true;
        for (const auto& sub : unit.GetSubordinates()) {
            text += (first ? "" : ", ") + ModelOutline(*sub.Get());
            first = false;
        }
        text += ")";
    }
    return text;
}

// Pre-order, with the unit itself first, and appended to whatever out already holds. The pointers
// are plain ones, so a test that deletes units has to take their ids from the list beforehand.
void Walk(ScenRealForce* unit, std::vector<ScenRealForce*>& out)
{
    out.push_back(unit);
    for (const auto& sub : unit->GetSubordinates())
        Walk(sub.Get(), out);
}

// The tree under test is the fixture's own, made in addition to the one that the side bar holds on
// its palette.
class ForceTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        scenario = session.Document()->GetScenario();
        allied = scenario->GetSides()[0].Get();
        axis = scenario->GetSides()[1].Get();
        ASSERT_TRUE(tree.Create(session.Document()->GetEstabDatabase(), scenario, {0, 300, 258, 688},
                                session.Frame()->GetSideBar()));
        session.Pump();
    }
    // The drag handler is one object for the process, so a drag that a test leaves running would
    // reach into the next one. TearDown comes before the members are destroyed, while the tree
    // that started the drag still exists.
    void TearDown() override { DragDrop::InputHandler::GetInstance().CancelDrag(); }

    ScenRealForce* Top() const { return allied->GetTopForce(); }
    // The first unit below the top with subordinates, and one of its own with none.
    ScenRealForce* Hq() const
    {
        for (const auto& sub : Top()->GetSubordinates())
            if (!sub.Get()->GetSubordinates().empty())
                return sub.Get();
        return nullptr;
    }
    Item ItemOf(const ScenRealForce* unit) const { return tree.FindItem(unit); }
    // A failed ASSERT leaves only this helper, not the test that called it. The pump lets whatever
    // the selection posts be handled before the test looks at the result.
    void Select(const ScenRealForce* unit)
    {
        ASSERT_TRUE(tree.SelectItem(ItemOf(unit)));
        session.Pump();
    }
    void Key(std::uint16_t key)
    {
        platform::SendMessage(tree.Handle(), platform::msg::KeyDown, key, 0);
        session.Pump();
    }
    // Asks the database by id and never touches a unit, so it can be used after the unit is
    // deleted.
    bool Exists(std::int32_t id) const
    {
        return scenario->GetDatabase()->GetObject(PodClassNo::ScenRealForce, id) != nullptr;
    }
    // A drag record at a client point of the tree.
    DragDrop::DropRecord Over(DragDrop::Object* object, platform::Point client) const
    {
        const platform::Point screen = platform::ClientToScreen(tree, client);
        return {object, screen.x, screen.y, 1};
    }
    // Gives a point three pixels inside the label and half way down its row, so that a press there
    // hits the text. The row has to be in view, which is why tests call EnsureVisible first; a
    // scroll or an expansion afterwards makes the point stale.
    platform::Point LabelPoint(Item item) const
    {
        platform::Rect r;
        EXPECT_TRUE(tree.GetItemRect(item, r, true));
        return {r.left + 3, (r.top + r.bottom) / 2};
    }

    PlotwrightSession session;
    // Declared after the session, so it is destroyed before the session whose side bar is its
    // parent and whose scenario it shows.
    PWForceTreeCtrl tree;
    ScenScenario* scenario = nullptr;
    ScenSide* allied = nullptr;
    ScenSide* axis = nullptr;
};

TEST_F(ForceTree, ShowsEverySideWithItsChainOfCommandAndLeadsBackToTheObjects)
{
    EXPECT_EQ(tree.Id(), ForceTreeCtrl::kControlId);
    // This style keeps the selected row marked when the focus is elsewhere, as it is while the
    // user works on the map.
    EXPECT_NE(tree.Style() & platform::styles::TVS_SHOWSELALWAYS, 0u);
    const Item alliedItem = tree.GetRootItem();
    const Item axisItem = tree.GetNextSiblingItem(alliedItem);
    EXPECT_EQ(tree.GetNextSiblingItem(axisItem), 0u);
    EXPECT_EQ(Outline(tree, alliedItem), std::string(allied->GetName()) + "(" + ModelOutline(*Top()) + ")");
    EXPECT_EQ(Outline(tree, axisItem), std::string(axis->GetName()) + "(" + ModelOutline(*axis->GetTopForce()) + ")");

    EXPECT_EQ(tree.ItemToSide(alliedItem), allied);
    EXPECT_EQ(tree.ItemToUnit(alliedItem), nullptr);
    EXPECT_EQ(tree.FindItem(axis), axisItem);
    // every unit's item names it and shows its establishment's symbol
    std::vector<ScenRealForce*> units;
    Walk(Top(), units);
    for (ScenRealForce* unit : units) {
        const Item item = ItemOf(unit);
        ASSERT_NE(item, 0u) << unit->GetName();
        EXPECT_EQ(tree.ItemToUnit(item), unit);
        EXPECT_EQ(tree.ItemToSide(item), nullptr);
        EXPECT_EQ(ForceTreeCtrl::GetUnitImage(unit), unit->GetEstabForce()->GetIcon().GetMilitarySymbol());
    }
    // an id of neither, and none at all
    const Item stray = tree.InsertItem("stray", alliedItem);
    // An item's data is the id of its object, which is looked up when asked for. The number here
    // names neither a side nor a unit, and both lookups must answer null for it.
    tree.SetItemData(stray, 999999);
    EXPECT_EQ(tree.ItemToUnit(stray), nullptr);
    EXPECT_EQ(tree.ItemToSide(stray), nullptr);
    tree.SetItemData(stray, ForceTreeCtrl::kNoObject);
    EXPECT_EQ(tree.ItemToUnit(stray), nullptr);
    // the first match in pre-order: a second item of the top unit after the whole first tree
    const Item again = tree.InsertItem("again", axisItem);
    tree.SetItemData(again, Top()->GetObjectID());
    EXPECT_EQ(tree.FindItem(Top()), tree.GetChildItem(alliedItem));
}

TEST_F(ForceTree, TheImageListHoldsTheFiftySymbolsAndEachSidesPictureClippedToItsSlot)
{
    const platform::TreeImageList& images = tree.GetImageList();
    // The strip has the symbols in slots 0 to 49 and one picture for each of the two sides behind
    // them, so the first side has image 50 and the second 51.
    EXPECT_EQ(images.Count(), ForceTreeCtrl::kUnitIconCount + 2);
    EXPECT_EQ(images.strip.Height(), 10);
    EXPECT_EQ(images.transparent, platform::RGB(255, 255, 255));
    EXPECT_EQ(tree.GetSideImage(allied), 50);
    EXPECT_EQ(tree.GetSideImage(axis), 51);
    // a symbol cell holds ink
    const auto inked = [&](int slot) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 16; ++x)
                if (images.strip.GetColor(slot * 16 + x, y) != platform::RGB(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(Top()->GetEstabForce()->GetIcon().GetMilitarySymbol()));

    // a picture far larger than its slot, and a damaged one that holds two of its rows
    const platform::Color sentinel = platform::RGB(1, 2, 3);
    // Three slots filled with a colour that neither the picture nor an empty slot uses, so that a
    // pixel drawn outside the intended slot shows up at once.
    platform::Image strip(3 * 16, 10, sentinel);
    ZRImage large;
    large.SetSize(40, 30);
    std::vector<std::uint16_t> words(static_cast<std::size_t>(large.GetDataSize() / 2), 0x7C00); // red, byte-swapped below
    // The pixels are 16-bit words with five bits a colour, stored with their bytes exchanged:
    // 0x7C00, full red, becomes 0x007C, since 0x7C moves down and 0x00 moves up.
    for (std::uint16_t& w : words)
        w = static_cast<std::uint16_t>((0x7C00 >> 8) | ((0x7C00 & 0xFF) << 8));
    large.SetPixels(words.data());
    // Slot 1 covers the columns 16 to 31. A picture of 40 by 30 drawn there must reach both edge
    // columns in all ten rows and leave the columns 15 and 32 with the sentinel colour.
    ForceTreeCtrl::DrawSidePicture(strip, 1, &large);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(strip.GetColor(15, y), sentinel) << "the slot before";
        EXPECT_EQ(strip.GetColor(16, y), platform::RGB(255, 0, 0));
        EXPECT_EQ(strip.GetColor(31, y), platform::RGB(255, 0, 0));
        EXPECT_EQ(strip.GetColor(32, y), sentinel) << "the slot after";
    }
    ForceTreeCtrl::DrawSidePicture(strip, 2, nullptr);
    EXPECT_EQ(strip.GetColor(40, 5), platform::RGB(255, 255, 255)) << "no picture, a white slot";
}

TEST_F(ForceTree, ATopUnitIsNeitherDuplicatedNorDeletedByMenuOrKey)
{
    const std::size_t before = allied->GetForces().size();
    Select(Top());
    EXPECT_FALSE(tree.IsCommandEnabled(PWForceTreeCtrl::kDuplicate));
    EXPECT_FALSE(tree.IsCommandEnabled(PWForceTreeCtrl::kDelete));
    // The refusal has to sit in the command itself, because a direct call does not look at the
    // menu's state. OnCommand returns true all the same: the command was the tree's, although
    // nothing was done.
    EXPECT_TRUE(tree.OnCommand(PWForceTreeCtrl::kDuplicate));
    EXPECT_TRUE(tree.OnCommand(PWForceTreeCtrl::kDelete));
    Key(platform::vk::Delete);
    EXPECT_EQ(allied->GetTopForce(), Top());
    EXPECT_EQ(allied->GetForces().size(), before);
    EXPECT_TRUE(session.prompter.Shown().empty());
    EXPECT_EQ(ItemOf(Top()), tree.GetChildItem(tree.GetRootItem()));

    // the unit menu on it, by the context-menu key, shows both disabled
    Key(platform::vk::Apps);
    // A reference to the frame's popup, read again for the side's menu further down; hence the
    // first menu is closed before the second is opened.
    const platform::MenuPopup& popup = session.Frame()->GetMenuPopup();
    ASSERT_TRUE(popup.IsCreated());
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < popup.Items().size(); ++i) {
        texts.push_back(popup.Items()[i].text);
        if (popup.Items()[i].id == PWForceTreeCtrl::kDuplicate || popup.Items()[i].id == PWForceTreeCtrl::kDelete)
            EXPECT_FALSE(popup.States()[i].enabled);
        if (popup.Items()[i].id == PWForceTreeCtrl::kNewSubordinate)
            EXPECT_TRUE(popup.States()[i].enabled);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"&Open Unit Data\tEnter", "", "&New Subordinate\tIns", "Du&plicate",
                                               "&Delete\tDel", "Export"}));
    session.Frame()->GetMenuPopup().Close();

    // a right click on a side that has its top unit: menu 1009, New Supreme Force disabled
    const Item side = tree.GetRootItem();
    const platform::Point at = LabelPoint(side);
    platform::SendMessage(tree.Handle(), platform::msg::RButtonDown, 2, platform::MakeLParam(at.x, at.y));
    platform::SendMessage(tree.Handle(), platform::msg::RButtonUp, 0, platform::MakeLParam(at.x, at.y));
    session.Pump();
    EXPECT_EQ(tree.GetSelectedItem(), side) << "the press selects what it hits";
    ASSERT_TRUE(popup.IsCreated());
    ASSERT_EQ(popup.Items().size(), 9u);
    EXPECT_EQ(popup.Items()[0].text, "&New Supreme Force\tIns");
    EXPECT_FALSE(popup.States()[0].enabled);
    EXPECT_EQ(popup.Items()[1].text, "Import Force List");
    EXPECT_EQ(popup.Items()[6].text, "Supply Shedule");
    session.Frame()->GetMenuPopup().Close();
}

TEST_F(ForceTree, InsertMakesAnUntitledSubordinateOrASupremeForceAndDuplicateCopiesAsAsked)
{
    ScenRealForce* hq = Hq();
    ASSERT_NE(hq, nullptr);
    Select(hq);
    Key(platform::vk::Insert);
    // A new unit's item becomes the selection, which is how this test and others below get hold of
    // the unit they just made.
    const Item added = tree.GetSelectedItem();
    ScenRealForce* fresh = tree.ItemToUnit(added);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetParentForce(), hq);
    EXPECT_EQ(std::string(fresh->GetName()), "Untitled");
    EXPECT_EQ(tree.GetParentItem(added), ItemOf(hq));
    EXPECT_EQ(tree.GetNextSiblingItem(added), 0u) << "the last child";
    EXPECT_EQ(ForceTreeCtrl::GetUnitImage(fresh), 0) << "no establishment, symbol 0";

    // duplicating the HQ: Cancel nothing, No the HQ alone, Yes with its units
    const std::size_t subordinates = hq->GetSubordinates().size();
    const std::size_t before = allied->GetForces().size();
    struct Case {
        int answer;
    };
    for (const Case c : {Case{platform::IDCANCEL}, Case{platform::IDNO}, Case{platform::IDYES}}) {
        // After a round that made a copy, the copy is selected, so the headquarters has to be
        // chosen again. The old messages are dropped below for a like reason: the first one shown
        // must be this round's question.
        Select(hq);
        const std::size_t count = allied->GetForces().size();
        session.prompter.Clear();
        session.prompter.Answer(c.answer);
        ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kDuplicate));
        ASSERT_EQ(session.prompter.Shown().size(), 1u);
        EXPECT_EQ(session.prompter.Shown()[0].text, "Duplicate sub-units ?");
        if (c.answer == platform::IDCANCEL) {
            EXPECT_EQ(allied->GetForces().size(), count);
            continue;
        }
        ScenRealForce* copy = tree.ItemToUnit(tree.GetSelectedItem());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, hq);
        EXPECT_EQ(std::string(copy->GetName()), hq->GetName());
        EXPECT_EQ(copy->GetEstabForce(), hq->GetEstabForce());
        EXPECT_EQ(copy->GetParentForce(), hq->GetParentForce());
        EXPECT_EQ(tree.GetParentItem(tree.GetSelectedItem()), ItemOf(Top()));
        const bool deep = c.answer == platform::IDYES;
        EXPECT_EQ(copy->GetSubordinates().size(), deep ? subordinates : 0);
        EXPECT_EQ(Outline(tree, tree.GetSelectedItem()), ModelOutline(*copy));
        EXPECT_EQ(ModelOutline(*copy), deep ? ModelOutline(*hq) : std::string(hq->GetName()));
        std::vector<ScenRealForce*> subtree;
        // The walk over the original gives the number of units that a deep copy adds; the copy is
        // a sibling and not counted in it. A headquarters over four units that have no
        // subordinates gives 5, while a copy without them adds 1.
        Walk(hq, subtree);
        EXPECT_EQ(allied->GetForces().size(), count + (deep ? subtree.size() : 1));
    }
    EXPECT_GT(allied->GetForces().size(), before);

    // a side without a top unit gets one by Insert, with its command
    ScenRealForce* axisTop = axis->GetTopForce();
    // The side loses its top unit only for this part; the old one is kept in axisTop and put back
    // at the end. The tree is filled again afterwards, and the side's item is fetched from it only
    // then.
    axis->SetTopForce(nullptr);
    tree.Fill();
    const Item axisItem = tree.GetNextSiblingItem(tree.GetRootItem());
    EXPECT_EQ(tree.GetChildItem(axisItem), 0u) << "a side without a top unit has no children";
    tree.SelectItem(axisItem);
    EXPECT_TRUE(tree.IsCommandEnabled(PWForceTreeCtrl::kNewSupremeForce));
    // its import asks for the top unit first and opens no file dialog
    session.prompter.Clear();
    ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kImport));
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Supreme Force is required to Import!");
    EXPECT_TRUE(session.prompter.FileDialogsShown().empty());
    const std::size_t commands = scenario->GetCommands().size();
    Key(platform::vk::Insert);
    ScenRealForce* supreme = axis->GetTopForce();
    ASSERT_NE(supreme, nullptr);
    EXPECT_NE(supreme, axisTop);
    EXPECT_EQ(std::string(supreme->GetName()), "Untitled");
    EXPECT_EQ(scenario->GetCommands().size(), commands + 1);
    EXPECT_EQ(tree.ItemToUnit(tree.GetChildItem(axisItem)), supreme);
    EXPECT_FALSE(tree.IsCommandEnabled(PWForceTreeCtrl::kNewSupremeForce));
    axis->SetTopForce(axisTop);
}

TEST_F(ForceTree, DeletingASubtreeTakesEveryItemPictureAndReinforcementOfItsUnits)
{
    ScenRealForce* hq = Hq();
    ASSERT_NE(hq, nullptr);
    std::vector<ScenRealForce*> doomed;
    Walk(hq, doomed);
    ASSERT_GT(doomed.size(), 1u);
    std::vector<std::int32_t> ids;
    std::vector<GameAnimObject*> pictures;
    // Ids and picture addresses are collected while the units exist. After the delete the ids are
    // looked up and the addresses only compared, never followed.
    for (ScenRealForce* unit : doomed) {
        ids.push_back(unit->GetObjectID());
        if (unit->GetAnimForce())
            pictures.push_back(unit->GetAnimForce());
    }
    ASSERT_FALSE(pictures.empty());
    // a reinforcement names one of the companies
    CPtr<ScenReinforcementSchedule> schedule(new ScenReinforcementSchedule());
    scenario->GetDatabase()->Add(schedule);
    allied->AddReinforcementSchedule(schedule);
    CPtr<ScenReinforcement> arrival(new ScenReinforcement());
    scenario->GetDatabase()->Add(arrival);
    // The reinforcement names the last unit of the walk and not the headquarters itself, so it
    // goes only if the delete looks beyond the unit selected. More than one unit was demanded
    // above, so the two differ.
    arrival->SetForce(doomed.back());
    schedule->AddReinforcement(arrival);
    // Worked out before the delete, while the neighbours can still be asked: the next sibling, or
    // the previous one if the headquarters is the last of its level.
    Item expectedNext = tree.GetNextSiblingItem(ItemOf(hq));
    if (!expectedNext)
        expectedNext = tree.GetPrevSiblingItem(ItemOf(hq));

    // with a reinforcement window open nothing is deleted
    Select(hq);
    {
        // The window object alone makes the check true, and the end of the block destroys it, so
        // the deletes that follow are no longer held up by it.
        ReinforcementWindow window;
        ASSERT_TRUE(ReinforcementWindow::IsReinforcementsWindowOpen());
        ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kDelete));
        ASSERT_EQ(session.prompter.Shown().size(), 1u);
        EXPECT_EQ(session.prompter.Shown()[0].text, PWForceTreeCtrl::kReinforcementsOpen);
        EXPECT_EQ(session.prompter.Shown()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
    }
    // Cancel keeps it
    session.prompter.Clear();
    session.prompter.Answer(platform::IDCANCEL);
    Key(platform::vk::Delete);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, PWForceTreeCtrl::kDeleteSubtree);
    EXPECT_NE(ItemOf(hq), 0u);

    session.prompter.Answer(platform::IDOK);
    Key(platform::vk::Delete);
    for (std::int32_t id : ids) {
        EXPECT_EQ(tree.FindItemById(id), 0u);
        EXPECT_FALSE(Exists(id));
    }
    const std::vector<GameAnimObject*> left = GameAnimManager::GetInstance().GetObjects();
    for (GameAnimObject* picture : pictures)
        EXPECT_EQ(std::count(left.begin(), left.end(), picture), 0);
    EXPECT_TRUE(schedule->GetReinforcements().empty()) << "the reinforcement naming a deleted unit goes too";
    EXPECT_EQ(tree.GetSelectedItem(), expectedNext);
}

TEST_F(ForceTree, DeletingTheLastItemOfALevelSelectsThePreviousSiblingOrTheParent)
{
    ScenRealForce* hq = Hq();
    Select(hq);
    Key(platform::vk::Insert);
    Key(platform::vk::Insert); // below the first new one: its only child
    ScenRealForce* only = tree.ItemToUnit(tree.GetSelectedItem());
    ScenRealForce* parent = only->GetParentForce();
    Key(platform::vk::Delete);
    EXPECT_EQ(tree.ItemToUnit(tree.GetSelectedItem()), parent) << "an only child gives the selection to its parent";
    // the new one is the last of the HQ's units
    const Item previous = tree.GetPrevSiblingItem(tree.GetSelectedItem());
    ASSERT_NE(previous, 0u);
    Key(platform::vk::Delete);
    EXPECT_EQ(tree.GetSelectedItem(), previous);
    EXPECT_TRUE(session.prompter.Shown().empty()) << "units without subordinates go without a question";
}

TEST_F(ForceTree, DropsOnTheTreeMoveAUnitUnderAnotherHqAndRefuseTheRest)
{
    ScenRealForce* hq = Hq();
    ScenRealForce* company = hq->GetSubordinates()[0].Get();
    ScenRealForce* otherHq = nullptr;
    for (const auto& sub : Top()->GetSubordinates())
        if (sub.Get() != hq && !sub.Get()->GetSubordinates().empty())
            otherHq = sub.Get();
    ASSERT_NE(otherHq, nullptr);
    ScenRealForce* enemy = axis->GetTopForce();
    Select(company);
    tree.Expand(ItemOf(enemy), platform::TreeViewControl::TVE_EXPAND);

    // refused: onto itself, onto its own subordinate, onto the other side
    ForceTreeDragObject dragHq(hq);
    for (ScenRealForce* target : {hq, company, enemy}) {
        tree.EnsureVisible(ItemOf(target));
        // The point is asked for inside the loop, after EnsureVisible, because bringing one row
        // into view can move the others.
        DragDrop::DropRecord record = Over(&dragHq, LabelPoint(ItemOf(target)));
        tree.DragOver(record);
        // A refused target is not highlighted. The rule is asked directly as well, so that the
        // refusal is shown not to hang on where the pointer was.
        EXPECT_EQ(tree.GetDropHilightItem(), 0u) << target->GetName();
        EXPECT_FALSE(tree.CanDropOn(hq, ItemOf(target)));
    }
    // the move command without a drag has no target: nothing moves
    const ScenRealForce* oldParent = company->GetParentForce();
    // The command takes the highlighted item as its target. Outside a drag none is highlighted, so
    // there is no place to move to, yet the command still counts as handled.
    ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kMoveHere));
    EXPECT_EQ(company->GetParentForce(), oldParent);
    // nor under its own subordinate when one is highlighted
    Select(hq);
    // The highlight is set by hand, past the checks of DragOver, so the command must test the
    // target itself. Were it taken, the headquarters would stand under its own company, and a walk
    // up or down the chain would never end.
    tree.SelectDropTarget(ItemOf(company));
    ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kMoveHere));
    EXPECT_EQ(company->GetParentForce(), hq);
    EXPECT_EQ(hq->GetParentForce(), Top()) << "no loop in the chain of command";

    // taken: another HQ of the same side
    ForceTreeDragObject dragCompany(company);
    tree.EnsureVisible(ItemOf(otherHq));
    DragDrop::DropRecord record = Over(&dragCompany, LabelPoint(ItemOf(otherHq)));
    // The pointer has to pass over before it drops, as in a real drag: DragOver judges the target
    // and highlights it, and Drop acts on the same record.
    EXPECT_TRUE(tree.DragOver(record));
    EXPECT_EQ(tree.GetDropHilightItem(), ItemOf(otherHq));
    tree.Drop(record);
    // Model and tree must agree after the drop: both links upward lead to the new headquarters,
    // the company's item hangs under that unit's item, and the old headquarters no longer lists
    // the company.
    EXPECT_EQ(company->GetParentForce(), otherHq);
    EXPECT_EQ(company->GetSuperForce(), otherHq);
    EXPECT_EQ(tree.GetParentItem(ItemOf(company)), ItemOf(otherHq));
    EXPECT_EQ(tree.GetSelectedItem(), ItemOf(company));
    EXPECT_EQ(tree.GetDropHilightItem(), 0u);
    EXPECT_EQ(std::count_if(hq->GetSubordinates().begin(), hq->GetSubordinates().end(),
                            [&](const auto& s) { return s.Get() == company; }),
              0);
}

// A quick hand gives the press, the move and the release in one burst: the
// release is addressed to the tree before the drag takes the pointer, and the
// drag must still end with its drop there, not hang on until the next click.
TEST_F(ForceTree, ADragWhoseReleaseComesInTheSameBurstAsItsMoveStillDrops)
{
    ScenRealForce* company = Hq()->GetSubordinates()[0].Get();
    // the top unit, a few rows above, so that both rows show
    ScenRealForce* otherHq = Top();
    tree.EnsureVisible(ItemOf(otherHq));
    tree.EnsureVisible(ItemOf(company));
    session.Pump();
    const platform::Point from = platform::ClientToScreen(tree, LabelPoint(ItemOf(company)));
    const platform::Point to = platform::ClientToScreen(tree, LabelPoint(ItemOf(otherHq)));
    // All three events are queued before a single pump, so the release is already waiting when the
    // tree handles the press. The screen points were worked out beforehand, after the last scroll,
    // and stay right for the whole burst.
    platform::InjectMouseButton(platform::MouseButton::Left, true, from);
    platform::InjectMouseMove(to);
    platform::InjectMouseButton(platform::MouseButton::Left, false, to);
    session.Pump();
    EXPECT_FALSE(DragDrop::InputHandler::GetInstance().IsDragging());
    EXPECT_EQ(company->GetParentForce(), otherHq);
}

TEST_F(ForceTree, ADragStartedInTheTreeScrollsItNearItsEdges)
{
    ScenRealForce* hq = Hq();
    Select(hq);
    // a press on a unit and a move past the drag tolerance start the drag and the scroll timer
    const platform::Point p = LabelPoint(ItemOf(hq));
    platform::SendMessage(tree.Handle(), platform::msg::LButtonDown, 1, platform::MakeLParam(p.x, p.y));
    platform::SendMessage(tree.Handle(), platform::msg::MouseMove, 1, platform::MakeLParam(p.x + 20, p.y + 20));
    session.Pump();
    DragDrop::InputHandler& handler = DragDrop::InputHandler::GetInstance();
    ASSERT_TRUE(handler.IsDragging());
    auto* object = dynamic_cast<ForceTreeDragObject*>(handler.GetObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetUnit(), hq);
    EXPECT_TRUE(tree.IsScrollTimerRunning());

    // The branches are opened so that the tree has more rows to show, and the scroll starts at row
    // 3, so that there is room to move up as well as down.
    tree.Expand(ItemOf(Top()), platform::TreeViewControl::TVE_EXPAND);
    for (const auto& sub : Top()->GetSubordinates())
        tree.Expand(ItemOf(sub.Get()), platform::TreeViewControl::TVE_EXPAND);
    tree.SetScrollRow(3);
    const std::int32_t height = platform::GetClientRect(tree).Height();
    struct Band {
        std::int32_t y;
        PWForceTreeCtrl::ScrollState state;
        int step;
    };
    // The bands lie inside the window along its upper and lower edge; the middle and a point 30
    // pixels above the window belong to neither. From row 3 the four rounds end at rows 2, 3, 3
    // and 3.
    for (const Band b : {Band{2, PWForceTreeCtrl::kScrollUp, -1}, Band{height - 3, PWForceTreeCtrl::kScrollDown, 1},
                         Band{height / 2, PWForceTreeCtrl::kScrollNone, 0}, Band{-30, PWForceTreeCtrl::kScrollNone, 0}}) {
        DragDrop::DropRecord record = Over(object, {200, b.y});
        const bool taken = tree.DragOver(record);
        EXPECT_EQ(tree.GetScrollState(), b.state) << b.y;
        if (b.state != PWForceTreeCtrl::kScrollNone)
            EXPECT_TRUE(taken) << "the band keeps the drag for scrolling";
        const int row = tree.GetScrollRow();
        // The timer's message is sent by hand and the loop pumps nothing, so one step at most is
        // taken in each round, however long the round lasts.
        platform::SendMessage(tree.Handle(), platform::msg::Timer, PWForceTreeCtrl::kScrollTimer, 0);
        EXPECT_EQ(tree.GetScrollRow(), row + b.step) << b.y;
    }
    DragDrop::DropRecord leave = Over(object, {0, 0});
    // Leaving stops the timer, but the drag itself is not ended here; TearDown cancels it.
    tree.DragLeave(leave);
    EXPECT_FALSE(tree.IsScrollTimerRunning());
    EXPECT_EQ(tree.GetScrollState(), PWForceTreeCtrl::kScrollNone);
}

TEST_F(ForceTree, TheMapRefusesAUnitWithoutEstablishmentOrAReinforcement)
{
    ScenRealForce* hq = Hq();
    Select(hq);
    Key(platform::vk::Insert);
    ScenRealForce* fresh = tree.ItemToUnit(tree.GetSelectedItem());
    ScenRealForce* company = hq->GetSubordinates()[0].Get();
    company->SetStatus(ScenBaseForce::kStatusReinforcement);
    struct Case {
        ScenRealForce* unit;
        const char* text;
    };
    for (const Case c : {Case{fresh, ForceTreeDragObject::kNoEstab}, Case{company, ForceTreeDragObject::kReinforcement}}) {
        // Place and status are noted before the drop and must be the same after it, so the refusal
        // has to come before any change to the unit.
        const ZRPoint<std::int32_t> before = c.unit->GetLocation();
        const std::int32_t status = c.unit->GetStatus();
        session.prompter.Clear();
        ForceTreeDragObject(c.unit).DropOnMap(Top()->GetLocation());
        ASSERT_EQ(session.prompter.Shown().size(), 1u);
        EXPECT_EQ(session.prompter.Shown()[0].text, c.text);
        EXPECT_EQ(c.unit->GetLocation(), before);
        EXPECT_EQ(c.unit->GetStatus(), status);
    }
}

TEST_F(ForceTree, PickingAnItemSelectsItsUnitOnTheMapAndTheMapsSelectionShowsInTheTree)
{
    ToolSelections& selections = ToolSelections::GetInstance();
    ScenRealForce* enemy = axis->GetTopForce()->GetSubordinates()[0].Get();
    Select(enemy);
    EXPECT_EQ(selections.GetSelectedSide(), axis);
    ASSERT_EQ(selections.GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(selections.GetSelectedForces()[0]), enemy->GetAnimForce());
    EXPECT_EQ(tree.GetItemState(ItemOf(enemy), platform::TreeViewControl::TVIS_SELECTED),
              platform::TreeViewControl::TVIS_SELECTED);
    // a side alone
    tree.SelectItem(tree.GetRootItem());
    EXPECT_EQ(selections.GetSelectedSide(), allied);

    // units picked on the map are marked in the tree, and no others
    std::vector<ScenRealForce*> units;
    Walk(Top(), units);
    // The units are picked in the map's selection and not through the tree: those at positions 0,
    // 2, 4 and 6 of the walk, so that marked and unmarked ones alternate.
    selections.Clear(ToolSelections::kClearUnits);
    for (std::size_t i = 0; i < 4 && i < units.size(); ++i)
        selections.Select(ToolSelectedForce(units[i * 2]->GetAnimForce(), 4));
    // The tree learns of the picks through this notice; delivering it here spares the test the
    // wait for it.
    ToolSelections::DeliverChangeNotice();
    for (ScenRealForce* unit : units) {
        const bool picked = unit->GetAnimForce()->IsSelected();
        EXPECT_EQ(tree.GetItemState(ItemOf(unit), platform::TreeViewControl::TVIS_SELECTED) != 0, picked)
            << unit->GetName();
    }
    EXPECT_EQ(tree.GetItemState(ItemOf(enemy), platform::TreeViewControl::TVIS_SELECTED), 0u);

    // a double click on a unit opens its window
    ScenRealForce* hq = Hq();
    tree.EnsureVisible(ItemOf(hq));
    const platform::Point p = LabelPoint(ItemOf(hq));
    platform::SendMessage(tree.Handle(), platform::msg::LButtonDown, 1, platform::MakeLParam(p.x, p.y));
    platform::SendMessage(tree.Handle(), platform::msg::LButtonUp, 0, platform::MakeLParam(p.x, p.y));
    platform::SendMessage(tree.Handle(), platform::msg::LButtonDblClk, 1, platform::MakeLParam(p.x, p.y));
    platform::SendMessage(tree.Handle(), platform::msg::LButtonUp, 0, platform::MakeLParam(p.x, p.y));
    session.Pump();
    EXPECT_EQ(tree.GetSelectedItem(), ItemOf(hq));
    EXPECT_NE(FindForceDataWindow(hq), nullptr);

    // a unit written from its window shows its new name
    hq->SetName("Renamed HQ");
    hq->Notify(UnitDataRecord::kNotifyUnitStored, hq);
    EXPECT_EQ(tree.GetItemText(ItemOf(hq)), "Renamed HQ");
    tree.EnsureVisible(ItemOf(hq));
    session.Pump();
    session.SaveDesktop("force_tree.png");
}

TEST_F(ForceTree, ABattalionExportedWithItsCompaniesComesBackUnderTheTopUnitByImport)
{
    ScenRealForce* battalion = Hq();
    std::vector<ScenRealForce*> subtree;
    Walk(battalion, subtree);
    const std::string path = session.Path("Force Lists/Battalion.xml");
    Select(battalion);
    // The answers are laid out in advance, since the command asks within one call: one for the
    // question about the sub-units and one for the file dialog.
    session.prompter.Answer(platform::IDYES);
    session.prompter.AnswerFile(path);
    ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kExport));
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Export sub-units?");
    ASSERT_TRUE(std::filesystem::exists(path));

    const std::size_t before = allied->GetForces().size();
    const std::size_t topUnits = Top()->GetSubordinates().size();
    tree.SelectItem(tree.GetRootItem());
    session.prompter.Clear();
    session.prompter.AnswerFile(path);
    ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kImport));
    // The originals are still there, so the import has to make new units: the side grows by the
    // whole subtree, but the top unit by one subordinate, since the companies go under the
    // imported headquarters.
    ASSERT_EQ(allied->GetForces().size(), before + subtree.size());
    ASSERT_EQ(Top()->GetSubordinates().size(), topUnits + 1);
    // the top unit's tree shown again with the new units, selected and open
    const Item top = tree.GetSelectedItem();
    EXPECT_EQ(tree.ItemToUnit(top), Top());
    EXPECT_TRUE(tree.IsExpanded(top));
    EXPECT_EQ(Outline(tree, tree.GetRootItem()), std::string(allied->GetName()) + "(" + ModelOutline(*Top()) + ")");
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetChildItem(tree.GetRootItem())), 0u) << "the old items went";
}

// A unit whose units all stand alone: a battalion HQ over its companies.
ScenRealForce* FindBattalion(ScenRealForce* unit, const ScenRealForce* other = nullptr)
{
    // At least two subordinates are demanded because the session below deletes the first and moves
    // the second. The unit passed as other is skipped, which lets a second call find another
    // battalion. Each company needs an establishment, as the first one's type is given to a new
    // unit.
    if (unit != other && unit->GetSubordinates().size() >= 2 && unit->GetEstabForce()) {
        bool companies = true;
        for (const auto& sub : unit->GetSubordinates())
            companies = companies && sub.Get()->GetSubordinates().empty() && sub.Get()->GetEstabForce();
        if (companies)
            return unit;
    }
    for (const auto& sub : unit->GetSubordinates())
        if (ScenRealForce* found = FindBattalion(sub.Get(), other))
            return found;
    return nullptr;
}

TEST_F(ForceTree, ASessionOfTreeIntelAndTimingEditsIsSavedReopenedToTheSameStateValidatedCleanAndPlayed)
{
    auto* view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
    ASSERT_NE(view, nullptr);
    ScenRealForce* battalion = FindBattalion(Top());
    ASSERT_NE(battalion, nullptr);
    ScenRealForce* other = FindBattalion(Top(), battalion);
    ASSERT_NE(other, nullptr);
    ScenRealForce* company = battalion->GetSubordinates()[0].Get();
    EstabForce* companyType = company->GetEstabForce();

    // a new subordinate of the battalion HQ, given a company's type in its unit window
    Select(battalion);
    Key(platform::vk::Insert);
    ScenRealForce* fresh = tree.ItemToUnit(tree.GetSelectedItem());
    ASSERT_NE(fresh, nullptr);
    // Return opens the window of the selected unit, and the type is then dropped on its summary
    // page. The box must accept the type before the drop, and the checks wait for the OK message,
    // which stores the window's data in the unit.
    Key(platform::vk::Return);
    auto* window = dynamic_cast<ForceDataEditWindow*>(FindForceDataWindow(fresh));
    ASSERT_NE(window, nullptr);
    window->SelectPage(0);
    auto* summary = dynamic_cast<ForceDataPageSummary*>(window->GetActivePage());
    ASSERT_NE(summary, nullptr);
    EstabDragObject type(companyType);
    DragDrop::DropRecord typeDrop{&type, 0, 0, 1};
    ASSERT_TRUE(summary->GetEstabBox().DragOver(typeDrop));
    summary->GetEstabBox().Drop(typeDrop);
    platform::SendMessage(window->Handle(), platform::msg::Command, platform::CommandWParam(platform::IDOK, 0), 0);
    session.Pump();
    EXPECT_EQ(fresh->GetEstabForce(), companyType);
    EXPECT_EQ(ForceTreeCtrl::GetUnitImage(fresh), companyType->GetIcon().GetMilitarySymbol()) << "92001 re-pictures it";

    // dragged from the tree onto the map beside its HQ
    const platform::Point near = view->MapToWindow(battalion->GetLocation());
    // Thirty pixels to the right of and below the headquarters, turned into screen coordinates,
    // since the injected mouse works on the whole desktop.
    const platform::Point dropAt = platform::ClientToScreen(*view, {near.x + 30, near.y + 30});
    const platform::Point press = LabelPoint(tree.GetSelectedItem());
    // The drag is started by messages to the tree and then led by injected mouse events, because
    // the pointer leaves the tree's window on its way to the map.
    platform::SendMessage(tree.Handle(), platform::msg::LButtonDown, 1, platform::MakeLParam(press.x, press.y));
    platform::SendMessage(tree.Handle(), platform::msg::MouseMove, 1, platform::MakeLParam(press.x + 20, press.y));
    ASSERT_TRUE(DragDrop::InputHandler::GetInstance().IsDragging());
    platform::InjectMouseMove(dropAt);
    session.Pump();
    // The marker is read before the release, while the drag still shows where the unit would land.
    const ZRPoint<int32_t> marked = view->GetMarkerPoint();
    platform::InjectMouseButton(platform::MouseButton::Left, false, dropAt);
    session.Pump();
    EXPECT_FALSE(DragDrop::InputHandler::GetInstance().IsDragging());
    EXPECT_EQ(fresh->GetStatus(), ScenBaseForce::kStatusOnMap);
    const platform::Point landed = view->MapToWindow(fresh->GetLocation());
    const platform::Point dropped = view->MapToWindow(marked);
    // The unit need not land exactly on the marker: the two distances are added and must stay
    // below 40 pixels, so 15 across and 20 down pass, while 25 and 15 do not.
    EXPECT_LT(std::abs(landed.x - dropped.x) + std::abs(landed.y - dropped.y), 40);
    // Kept by value, as the unit is gone once the document is closed; the reopened scenario is
    // compared with it.
    const ZRPoint<int32_t> placed = fresh->GetLocation();
    // the drag left the tree on its way: no scrolling goes on
    EXPECT_FALSE(tree.IsScrollTimerRunning());

    // the battalion duplicated with its companies
    const std::size_t companies = battalion->GetSubordinates().size();
    Select(battalion);
    session.prompter.Answer(platform::IDYES);
    ASSERT_TRUE(tree.OnCommand(PWForceTreeCtrl::kDuplicate));
    ScenRealForce* copy = tree.ItemToUnit(tree.GetSelectedItem());
    ASSERT_NE(copy, battalion);
    EXPECT_EQ(copy->GetSubordinates().size(), companies);
    // From here on ids are kept beside the pointers: closing the document ends the objects, and
    // the reopened scenario is searched by id.
    const std::int32_t copyId = copy->GetObjectID();

    // a second company under the other battalion
    ScenRealForce* moved = battalion->GetSubordinates()[1].Get();
    const std::int32_t movedId = moved->GetObjectID();
    Select(moved);
    ForceTreeDragObject drag(moved);
    tree.EnsureVisible(ItemOf(other));
    DragDrop::DropRecord under = Over(&drag, LabelPoint(ItemOf(other)));
    ASSERT_TRUE(tree.DragOver(under));
    tree.Drop(under);
    EXPECT_EQ(moved->GetParentForce(), other);

    // a company deleted
    const std::int32_t goneId = company->GetObjectID();
    Select(company);
    Key(platform::vk::Delete);
    EXPECT_FALSE(Exists(goneId));

    // three units known to the enemy at "Maximum intel" through the side bar's palette
    PWSideBar* bar = session.Frame()->GetSideBar();
    ASSERT_NE(bar, nullptr);
    PWIntelEditPalette* intel = bar->GetIntelEditPalette();
    std::vector<ScenRealForce*> everyUnit;
    Walk(Top(), everyUnit);
    std::vector<std::int32_t> knownIds;
    ToolSelections& selections = ToolSelections::GetInstance();
    selections.Clear(ToolSelections::kClearUnits);
    // Takes the first three units of the walk that have intel and a picture and whose confidence
    // is not yet 3277, the raw value looked for after reopening; a unit that already had it would
    // prove nothing.
    for (ScenRealForce* unit : everyUnit)
        if (knownIds.size() < 3 && unit->GetIntelForce() && unit->GetAnimForce() &&
            unit->GetIntelForce()->GetConfidence().GetRaw() != 3277) {
            selections.Select(ToolSelectedForce(unit->GetAnimForce(), 4));
            knownIds.push_back(unit->GetObjectID());
        }
    ASSERT_EQ(knownIds.size(), 3u);
    ToolSelections::DeliverChangeNotice();
    session.Pump();
    // The list is found by its control id among the palette's children. dynamic_cast turns null
    // into null, so the one assertion covers a missing child and a child of another kind.
    platform::Window* levelWindow = nullptr;
    for (platform::Window* child : intel->Children())
        levelWindow = child->Id() == PWIntelEditPalette::kLevelList ? child : levelWindow;
    auto* levels = dynamic_cast<platform::ComboBoxControl*>(levelWindow);
    ASSERT_NE(levels, nullptr);
    // The text at index 3 is checked before it is chosen, so a list in another order fails here
    // and not as a wrong confidence later.
    ASSERT_EQ(levels->GetLBText(3), "Maximum intel");
    // Setting the selection from code sends no notice, as with a Windows combo box, so the
    // selection-changed command is sent by hand with the list's handle.
    levels->SetCurSel(3);
    platform::SendMessage(intel->Handle(), platform::msg::Command,
                          platform::CommandWParam(PWIntelEditPalette::kLevelList, platform::CBN_SELCHANGE),
                          static_cast<platform::LParam>(levels->Handle()));
    session.Pump();

    // the start and the end typed two hours later on the Scenario page, applied by the save
    PWScenarioDataPalette* timings = bar->GetPaletteTab()->GetDataPalette();
    const ZRDateTime start = scenario->GetStartTime(), end = scenario->GetEndTime();
    // Turns the time into text and puts it into the edit control with the given id. A missing
    // control changes nothing here and shows up only in the times after reopening.
    auto typeTime = [&](int id, const ZRDateTime& t) {
        std::string text;
        t.GetDateTimeText(text);
        for (platform::Window* child : timings->Children())
            if (auto* edit = dynamic_cast<platform::EditControl*>(child); edit && child->Id() == id)
                edit->SetWindowText(text);
        session.Pump();
    };
    typeTime(PWScenarioDataPalette::kStart, start + ZRDuration(120));
    typeTime(PWScenarioDataPalette::kEnd, end + ZRDuration(120));

    // saved, reopened to the same stored state, clean
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    const std::string path = session.Path("Scenarios/Tree.hbs");
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kSaveAs);
    EXPECT_TRUE(warnings.texts.empty());
    EXPECT_TRUE(std::filesystem::is_empty(session.Path("Dump")));
    // The digest, the name and the id are taken while the document is open, since the pointers to
    // its units may not be followed after the close.
    scentest::StateDigest saved = scentest::ComputeStateDigest(*scenario);
    const std::string otherName = other->GetName();
    const std::int32_t freshId = fresh->GetObjectID();
    // The fixture's tree shows objects of the document, so its window goes before the document is
    // closed.
    platform::DestroyWindow(tree);
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    ScenScenario* reopened = session.Document()->GetScenario();
    scentest::StateDigest again = scentest::ComputeStateDigest(*reopened);
    // The seed is set equal beforehand, so it takes no part in the comparison while the rest of
    // the digest still counts.
    again.seed = saved.seed;
    EXPECT_EQ(again.ToString(), saved.ToString());
    CPodDatabase& database = *reopened->GetDatabase();
    auto* placedUnit = dynamic_cast<ScenRealForce*>(database.GetObject(PodClassNo::ScenRealForce, freshId));
    ASSERT_NE(placedUnit, nullptr);
    EXPECT_EQ(placedUnit->GetLocation(), placed) << "where it was dropped";
    auto* movedUnit = dynamic_cast<ScenRealForce*>(database.GetObject(PodClassNo::ScenRealForce, movedId));
    ASSERT_NE(movedUnit, nullptr);
    EXPECT_EQ(std::string(movedUnit->GetParentForce()->GetName()), otherName);
    EXPECT_NE(database.GetObject(PodClassNo::ScenRealForce, copyId), nullptr);
    EXPECT_EQ(database.GetObject(PodClassNo::ScenRealForce, goneId), nullptr);
    for (std::int32_t id : knownIds) {
        auto* known = dynamic_cast<ScenRealForce*>(database.GetObject(PodClassNo::ScenRealForce, id));
        ASSERT_TRUE(known && known->GetIntelForce());
        EXPECT_EQ(known->GetIntelForce()->GetConfidence().GetRaw(), 3277) << known->GetName();
    }
    EXPECT_EQ(reopened->GetStartTime(), start + ZRDuration(120));
    EXPECT_EQ(reopened->GetEndTime(), end + ZRDuration(120));
    // the dated objects moved with the start: the daily air events a minute before it
    int airEvents = 0;
    // start is still the old start: 120 minutes of shift less the one minute gives 119. The events
    // are counted so that a scenario without them cannot pass the loop unnoticed.
    for (CPodClassIterator<ScenDailyAirEvent> it(database); !it.AtEnd(); it.Next(), ++airEvents)
        EXPECT_EQ(it.Current()->GetTime(), start + ZRDuration(119));
    EXPECT_GT(airEvents, 0);
    session.prompter.Answer(platform::IDNO);
    // The editor's session is ended before the game opens the saved file, with a No waiting for a
    // question on the way out.
    session.Stop();

    std::unique_ptr<Win32GameDocument> game;
    ASSERT_NO_THROW(game = CreateGameDocumentForScenario(path));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->GetScenario()->PrepareNewGame());
    // One entry for each minute played is expected, so a size of 240 means that the four hours ran
    // to their end.
    EXPECT_EQ(scentest::RunMinutes(240).size(), 240u);
}

} // namespace
namespace {

// The side bar's own tree on the "Units" page: a command picked from its
// context menu is posted to the frame, whose menu update asks the tree.
TEST_F(ForceTree, TheSideBarsTreeTakesItsMenuCommandsThroughTheFrameByItsOwnRules)
{
    // This is the tree inside the side bar and not the fixture's, since it is the one that the
    // frame asks for the state of its menu commands.
    PWForceTreeCtrl* units = session.Frame()->GetSideBar()->GetPaletteTab()->GetUnitsTree();
    ASSERT_NE(units, nullptr);
    ASSERT_TRUE(units->SelectItem(units->FindItem(Top())));
    session.Pump();
    PWMainAppWindow& frame = *session.Frame();
    EXPECT_TRUE(frame.GetCommandState(PWForceTreeCtrl::kOpenUnitData).enabled);
    EXPECT_FALSE(frame.GetCommandState(PWForceTreeCtrl::kDelete).enabled) << "the top unit";
    const std::int32_t topId = Top()->GetObjectID();
    // The command is posted although it is disabled, and the top unit must survive it. The pump is
    // needed, since a posted message waits in the queue until then.
    platform::PostMessage(frame.Handle(), platform::msg::Command, PWForceTreeCtrl::kDelete, 0);
    session.Pump();
    EXPECT_TRUE(Exists(topId));
    platform::PostMessage(frame.Handle(), platform::msg::Command, PWForceTreeCtrl::kOpenUnitData, 0);
    session.Pump();
    EXPECT_NE(FindForceDataWindow(Top()), nullptr);
}

} // namespace
