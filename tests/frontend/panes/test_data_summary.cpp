// The side bar's data summary control: the pane it picks for a selection and
// the order of its rules, the minute refresh of the shown pane alone, and the
// unit and crossing point panes' headers with their texts from file codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/panes/FGCrossingPointPane.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "frontend/summary/FGSummaryPane.h"
#include "ksui/controls/KSSliderControl.h"
#include "app/documents/GameDocument.h"
#include "scenario/model/ScenCrossingPoint.h"

namespace {

// Puts units or a crossing point into the shared ToolSelections, delivers the change notice and
// reads which pane the data summary control has made current. Panes are known by id (0 the
// summary, 1 the unit pane, 4 the crossing point pane), and a pane tells through UpdatePane
// whether it takes the selection. Requests for a next pane, repeated picks on the map and picks in
// the tree bend that choice. ChoosePane repeats the choice without a new selection, which lets a
// test set one of these and see its effect alone.
struct PaneUnit : GameAnimForce {
    void BeginMove() override {}
};

class Host : public KSContainerControl {
};

class DataSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
    }
    // The selections are shared between tests, so what one test selected must not be found by the
    // next.
    void TearDown() override { ToolSelections::ReleaseInstance(); }

    ToolSelections& Selection() { return ToolSelections::GetInstance(); }
    // What a selection change does after the message that made it.
    void Deliver() { ToolSelections::DeliverChangeNotice(); }
    // -1 means that no pane is current, which differs from 0, the id of the summary pane.
    int32_t Shown() const { return control->GetCurrentPane() ? control->GetCurrentPane()->GetPaneId() : -1; }
    FGSummaryPane& Summary() { return *control->GetSummaryPane(); }
    FGForceSummaryPane& UnitPane()
    {
        // The cast is unchecked and relies on this id belonging to an FGForceSummaryPane.
        return *static_cast<FGForceSummaryPane*>(control->FindPane(FGDataSummaryPane::kForcePaneId));
    }
    // Visibility is read apart from the current pane, so a pane left showing beneath the chosen
    // one is noticed.
    std::vector<int32_t> VisiblePanes() const
    {
        std::vector<int32_t> ids;
        for (FGDataSummaryPane* pane : control->GetPanes())
            if (pane->IsVisible())
                ids.push_back(pane->GetPaneId());
        return ids;
    }

    Host host;
    FGDataSummaryControl* control = nullptr;
};

TEST_F(DataSummaryTest, ThePanesAreAskedNewestFirstAndTheSummaryPaneAnswersLast)
{
    std::vector<int32_t> ids;
    for (FGDataSummaryPane* pane : control->GetPanes())
        ids.push_back(pane->GetPaneId());
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(control->GetControlRect().left, 4);
    EXPECT_EQ(control->GetControlRect().top, 287);
    EXPECT_EQ(control->GetControlRect().Width(), 224);
    // Nothing selected: every other pane declines and the summary pane shows.
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(VisiblePanes(), std::vector<int32_t>{0});
    // An id that no pane has gives null, so a caller has to check before using the result.
    EXPECT_EQ(control->FindPane(7), nullptr);
}

TEST_F(DataSummaryTest, ASelectionChangePicksTheCrossingPointBeforeTheUnitAndBackToTheSummary)
{
    PaneUnit unit;
    // Kind 4 is an own unit throughout these tests and kind 5 an enemy one.
    Selection().Select(&unit, 4);
    Deliver();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(VisiblePanes(), std::vector<int32_t>{1});
    EXPECT_EQ(UnitPane().GetHeaderText(FGForceSummaryPane::kActivityId), "Waiting");
    EXPECT_EQ(UnitPane().GetHeaderText(FGForceSummaryPane::kStatusId), "Stopped");

    ScenCrossingPoint crossing;
    crossing.SetKind(3);
    // The unit stays selected beside the crossing point. Both panes could answer now, and pane 4
    // wins because it is asked before pane 1.
    Selection().Select(ToolSelectedCrossingPoint(&crossing));
    Deliver();
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(VisiblePanes(), std::vector<int32_t>{4});
    auto& crossingPane = *static_cast<FGCrossingPointPane*>(control->FindPane(4));
    EXPECT_EQ(crossingPane.GetKindText(), "Medium Road Bridge");
    EXPECT_EQ(crossingPane.GetPrimedText(), "Unprimed");

    // The crossing point and the units are cleared separately; the summary pane comes back once
    // neither is left.
    Selection().Clear(ToolSelectedObject::kCrossingPoint);
    Selection().Clear(ToolSelections::kClearUnits);
    Deliver();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(VisiblePanes(), std::vector<int32_t>{0});
}

TEST_F(DataSummaryTest, ARequestIsHonouredOnce)
{
    PaneUnit unit;
    Selection().Select(&unit, 4);
    Deliver();
    ASSERT_EQ(Shown(), 1);

    // A request beats the walk, even the crossing point asked first.
    ScenCrossingPoint crossing;
    // No notice is delivered for this pick, so the unit pane is still the current one when the
    // request is made.
    Selection().Select(ToolSelectedCrossingPoint(&crossing));
    control->SetNextPane(&Summary());
    control->ChoosePane();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(control->GetNextPane(), nullptr);
    // The request was used up by the first choice, so the same call now walks the panes and finds
    // the crossing point.
    control->ChoosePane();
    EXPECT_EQ(Shown(), 4);
    // (the fire-support tab's request, raised by its row, is in the tab's tests)
}

TEST_F(DataSummaryTest, TheOrderOfBattleTreeHoldsUntilAUnitIsPickedOnTheMap)
{
    // With this tab open, picking a unit of either side does not take the summary pane away.
    Summary().GetTabControl()->SetActiveTab(Summary().GetTabIndex(FGSummaryPane::kOrderOfBattleTab));
    PaneUnit own, enemy;
    for (const int32_t kind : {4, 5}) {
        Selection().Select(kind == 4 ? &own : &enemy, kind);
        Deliver();
        EXPECT_EQ(Shown(), 0) << kind;
    }
    // A double click on the map asks for the pane.
    Selection().Select(&own, 4);
    // The request from the map outweighs the open tree tab, and the unit pane comes up although
    // the tab has not changed.
    Selection().SetPaneRequest(true);
    control->ChoosePane();
    EXPECT_EQ(Shown(), 1);

    // A pick in the tree shows the summary pane, once; a destroyed unit does not.
    Summary().SetTreeSelection();
    control->ChoosePane();
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(Summary().IsTreeSelection());
    // Leaves the tree's tab, so that what follows depends on the tree selection mark and not on
    // the open tab.
    Summary().GetTabControl()->SetActiveTab(Summary().GetTabIndex(FGSummaryPane::kObjectivesTab));
    PaneUnit lost;
    // Kind 7 is the destroyed unit. Its pane is shown in spite of the mark, and the mark is not
    // used up: it is still set at the end, whereas the pick before it cleared it.
    Selection().Select(&lost, 7);
    Summary().SetTreeSelection();
    Deliver();
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Summary().IsTreeSelection());
}

TEST_F(DataSummaryTest, ASecondPickOfTheShownOwnUnitOnTheMapHandsOverToTheSummaryPane)
{
    PaneUnit unit;
    Selection().Select(&unit, 4);
    Deliver();
    ASSERT_EQ(Shown(), 1);
    // The unit's pane is already up, so the same request that would otherwise bring it up now
    // switches to the summary pane.
    Selection().SetPaneRequest(true);
    control->ChoosePane();
    EXPECT_EQ(Shown(), 0);
    // An enemy unit stays in the unit pane however it was picked.
    PaneUnit enemy;
    Selection().Select(&enemy, 5);
    Deliver();
    Selection().SetPaneRequest(true);
    control->ChoosePane();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(DataSummaryTest, ReinforcementsAndTreeReselectionsLeaveTheUnitPaneOut)
{
    // Both kinds count as units when they are cleared, yet the unit pane declines them.
    for (const int32_t kind : {6, 17}) {
        PaneUnit unit;
        Selection().Select(&unit, kind);
        Deliver();
        EXPECT_EQ(Shown(), 0) << kind;
        // Cleared before the unit goes out of scope at the end of the pass, so the selection does
        // not keep a pointer to a unit that is gone.
        Selection().Clear(ToolSelections::kClearUnits);
    }
}

TEST_F(DataSummaryTest, SeveralUnitsAreCountedInTheHeader)
{
    PaneUnit a, b, c;
    for (PaneUnit* unit : {&a, &b, &c})
        Selection().Select(unit, 4);
    Deliver();
    ASSERT_EQ(Shown(), 1);
    // With several units the name gives way to the count. Activity and status are emptied because
    // they describe one unit, and no last force is remembered.
    EXPECT_EQ(UnitPane().GetHeaderText(FGForceSummaryPane::kNameId), "3 units selected");
    EXPECT_EQ(UnitPane().GetHeaderText(FGForceSummaryPane::kActivityId), "");
    EXPECT_EQ(UnitPane().GetHeaderText(FGForceSummaryPane::kStatusId), "");
    EXPECT_EQ(UnitPane().GetLastForce(), nullptr);
}

TEST_F(DataSummaryTest, TheNKeyBringsTheUnitPaneUpAtOnce)
{
    PaneUnit unit;
    Selection().Select(&unit, 4);
    Deliver();
    // Sends the unit pane away first, as a second pick does, so that the key has something to
    // bring back.
    Selection().SetPaneRequest(true);
    control->ChoosePane();
    ASSERT_EQ(Shown(), 0);
    // The pane changes within the notice, without a call to ChoosePane, and no request is left
    // behind for the next choice.
    maptools::ToolNotices().Notify(maptools::kForceSummaryKey, nullptr);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(control->GetNextPane(), nullptr);
}

// A pane that counts the times it is asked.
class CountingPane : public FGDataSummaryPane {
public:
    bool UpdatePane() override
    {
        ++asked;
        return answer;
    }
    // Counts the calls made while choosing as well as those made for a refresh.
    int asked = 0;
    bool answer = false;
};

TEST_F(DataSummaryTest, AGameMinuteRefreshesOnlyTheShownPane)
{
    // The newer pane is asked first and declines.
    auto* shown = new CountingPane();
    // Creating a pane with the control as its parent is enough for it to be asked; there is no
    // separate step to add it.
    shown->Create(control, 8);
    shown->answer = true;
    auto* hidden = new CountingPane();
    hidden->Create(control, 9);
    control->ChoosePane();
    ASSERT_EQ(Shown(), 8);
    EXPECT_EQ(hidden->asked, 1);
    control->Update(GameDocument::kMinuteCompletedAfter, nullptr);
    control->Update(GameDocument::kMinuteCompletedAfter, nullptr);
    // Asked once by ChoosePane and once for each of the two minutes. The newer pane was asked only
    // while choosing, so it stays at one.
    EXPECT_EQ(shown->asked, 3);
    EXPECT_EQ(hidden->asked, 1);
}

TEST(ForcePaneTexts, CodesOutsideTheirListsReadSafely)
{
    struct Case {
        int32_t code;
        const char* fireStatus;
        const char* fate;
    };
    // The two lists end at different codes: fire statuses run up to 12 and read empty outside,
    // while fates are named for 0 to 2 and read Inactive otherwise. Codes 3 and 12 are therefore
    // inside one list and outside the other.
    const Case cases[] = {{-1, "", "Inactive"},           {0, "Can Fire", "Destroyed"},
                          {1, "No Targets", "Surrendered"}, {2, "Friendlies In Way", "Disbanded"},
                          {3, "Not Deployed", "Inactive"}, {12, "Out of Ammo - single shot", "Inactive"},
                          {13, "", "Inactive"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(FGForceSummaryPane::FireStatusText(c.code), c.fireStatus) << c.code;
        EXPECT_STREQ(FGForceSummaryPane::FateText(c.code), c.fate) << c.code;
    }
}

} // namespace
