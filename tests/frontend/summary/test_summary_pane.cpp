// The summary pane: its header and seven tabs, the tab that a selection or a
// map key brings up, and the order-of-battle tab forced only by a pick on the
// map; the objectives list's order, groups, shares and bars; the briefing text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimObjectiveData.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/summary/FGScenarioTab.h"
#include "frontend/summary/FGSummaryPane.h"
#include "ksui/controls/KSSliderControl.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/VictoryTestSupport.h"

namespace {

using victorytest::P;

// A unit that can be selected but never moves, since BeginMove does nothing.
struct SummaryUnit : GameAnimForce {
    void BeginMove() override {}
};

// A bare selectable object, enough to stand in for an objective mark in a selection.
struct SummaryMark : ToolSelectable {
};

class SummaryHost : public KSContainerControl {
};

// Builds the whole summary control inside a host and keeps plain pointers to the control and its
// summary pane. The tests drive the shared ToolSelections instance and then read which tab and
// pane came up. TearDown releases that instance so no selection carries over into the next test.
class SummaryPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        pane = control->GetSummaryPane();
    }
    void TearDown() override { ToolSelections::ReleaseInstance(); }

    ToolSelections& Selection() { return ToolSelections::GetInstance(); }
    int Active() const { return pane->GetTabControl()->GetActiveTab(); }
    // Goes through GetTabIndex, because the tab control works with positions and the tests with
    // the Tab enumeration.
    void Activate(FGSummaryPane::Tab tab) { pane->GetTabControl()->SetActiveTab(pane->GetTabIndex(tab)); }
    // Gives -1 when no pane is current, so a comparison with a pane id fails cleanly instead of
    // following a null pointer.
    int32_t Shown() const { return control->GetCurrentPane() ? control->GetCurrentPane()->GetPaneId() : -1; }

    SummaryHost host;
    FGDataSummaryControl* control = nullptr;
    FGSummaryPane* pane = nullptr;
};

TEST_F(SummaryPaneTest, SevenTabsBelowAHeaderWhoseFieldsEndAtTheTabControlsRightEdge)
{
    KSTabControl* tabs = pane->GetTabControl();
    ASSERT_EQ(tabs->GetTabCount(), 7);
    // Positions and enumeration values coincide, which is what lets the other tests compare
    // Active() directly with a Tab value.
    for (int tab = 0; tab < FGSummaryPane::kTabCount; ++tab)
        EXPECT_EQ(pane->GetTabIndex(FGSummaryPane::Tab(tab)), tab);
    EXPECT_EQ(Active(), FGSummaryPane::kObjectivesTab);
    EXPECT_STREQ(tabs->GetTabContainer(FGSummaryPane::kOrderOfBattleTab)->GetToolTipText(), "O - OB Display");
    EXPECT_NE(pane->GetScenarioTab()->GetList(), nullptr);

    // The title and the end field are measured against the tab control's right edge. The second
    // line of fields starts 20 below the title's top, and with a title height of 18 this leaves a
    // gap of 2.
    const platform::Rect area = tabs->GetControlRect();
    const platform::Rect title = pane->GetControl(FGSummaryPane::kTitleId)->GetControlRect();
    const platform::Rect start = pane->GetControl(FGSummaryPane::kStartId)->GetControlRect();
    const platform::Rect end = pane->GetControl(FGSummaryPane::kEndId)->GetControlRect();
    EXPECT_EQ(title.right, area.right);
    EXPECT_EQ(title.Height(), 18);
    EXPECT_EQ(end.right, area.right);
    EXPECT_LT(start.right, end.left);
    for (const platform::Rect& field : {start, end}) {
        EXPECT_EQ(field.top, title.top + 20);
        EXPECT_EQ(field.Height(), 18);
    }
    // the end field keeps the template's width
    EXPECT_EQ(end.Width(), start.Width());
}

TEST_F(SummaryPaneTest, ASelectionBringsUpTheTabItConcernsAndNothingSelectedChangesNone)
{
    // A tab other than the initial objectives tab is opened first, so that a wrong fall back to
    // the initial one would show.
    Activate(FGSummaryPane::kFireSupportTab);
    Selection().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(Active(), FGSummaryPane::kFireSupportTab);

    ScenSupplyEntryPoint entry;
    Selection().Select(ToolSelectedSupplyEntryPoint(&entry));
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(Active(), FGSummaryPane::kSupplyTab);

    // The supply tab is active at this point, so reaching the objectives tab proves that the
    // mark's selection caused the switch.
    SummaryMark objective;
    Selection().Select(ToolSelectedWayPoint(&objective, ToolSelections::kTaskMark));
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(Active(), FGSummaryPane::kObjectivesTab);
}

TEST_F(SummaryPaneTest, TheMapKeysOAndQOpenTheirTabAndBringThePaneUpOverTheUnitPane)
{
    SummaryUnit unit;
    // The selected unit brings up the unit pane, which is the state the keys have to override.
    Selection().Select(&unit, 5);
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(Shown(), FGDataSummaryPane::kForcePaneId);

    const struct {
        int key;
        FGSummaryPane::Tab tab;
    } keys[] = {{maptools::kForceTreeKey, FGSummaryPane::kOrderOfBattleTab},
                {maptools::kSummaryKey, FGSummaryPane::kFireSupportTab}};
    for (const auto& k : keys) {
        // Each round starts from the briefing tab, which neither key opens, and from the unit
        // pane. ChoosePane returns to that pane because the unit is still selected, so the second
        // key cannot pass on what the first one left behind.
        Activate(FGSummaryPane::kBriefingTab);
        control->ChoosePane();
        ASSERT_EQ(Shown(), FGDataSummaryPane::kForcePaneId);
        // The key arrives as a notice to the listeners of the map tools, without a window or a
        // real key press.
        maptools::ToolNotices().Notify(k.key, nullptr);
        EXPECT_EQ(Active(), k.tab) << k.key;
        EXPECT_EQ(Shown(), FGDataSummaryPane::kSummaryPaneId) << k.key;
        EXPECT_EQ(pane->IsOrderOfBattleTabActive(), k.tab == FGSummaryPane::kOrderOfBattleTab);
    }
}

TEST_F(SummaryPaneTest, OnlyAnOwnUnitPickedOnTheMapForcesTheOrderOfBattleTabOnRefresh)
{
    SummaryUnit unit;
    // A selection without a pane request leaves the tab alone, although UpdatePane still reports
    // true.
    Selection().Select(&unit, 4);
    EXPECT_TRUE(pane->UpdatePane());
    EXPECT_EQ(Active(), FGSummaryPane::kObjectivesTab) << "picked elsewhere, as in the tree";
    // The request is what marks the unit as picked on the map. With the same unit still selected,
    // it is the one thing that differs from the refresh before.
    Selection().SetPaneRequest(true);
    EXPECT_TRUE(pane->UpdatePane());
    EXPECT_EQ(Active(), FGSummaryPane::kOrderOfBattleTab);
    // an enemy unit never does
    Activate(FGSummaryPane::kObjectivesTab);
    SummaryUnit enemy;
    Selection().Select(&enemy, 5);
    // The request is set here as well, so the tab staying put is due to the kind 5 given for the
    // enemy, against 4 for the own unit.
    Selection().SetPaneRequest(true);
    pane->UpdatePane();
    EXPECT_EQ(Active(), FGSummaryPane::kObjectivesTab);
}

// Objective markers of the allies' side tasks, filled as the handler fills them.
class ObjectiveRowsTest : public victorytest::VictoryFixture {
protected:
    // Creates a defend task with an objective and wraps it in a marker. Positions step by 100 per
    // marker (1500, 1600, and so on) so that no two tasks share a place. The returned pointer is a
    // plain one; the markers vector holds the reference that keeps the object alive.
    GameAnimTask* Objective(int hHourMinute, int32_t points, int32_t group, bool autoEnd = false)
    {
        ScenTask* task = DefendTask(P(1500 + 100 * int(markers.size()), 1500), 0, 600);
        task->SetHHourTime(At(hHourMinute));
        scentest::ObjectiveSetup setup;
        setup.completionPoints = points;
        setup.linkGroup = group;
        setup.autoEnd = autoEnd;
        scentest::AddObjective(*allies, *task, setup);
        markers.emplace_back(new GameAnimTask(task, GameAnimTask::kObjective));
        return markers.back().Get();
    }
    // The side's maximum is computed first, because the row shares are fractions of it, and the
    // markers are refreshed before the rows are built from them. The result refers to the list's
    // own rows, so a second Build changes what the caller holds.
    const std::vector<FGObjectiveListBoxControl::ObjectiveRow>& Build()
    {
        allies->ComputeObjectivePointsMaximum();
        for (const CPtr<GameAnimTask>& marker : markers)
            marker->RefreshData();
        list.BuildRows(allies, markers);
        return list.GetRows();
    }

    std::vector<CPtr<GameAnimTask>> markers;
    FGObjectiveListBoxControl list;
};

TEST_F(ObjectiveRowsTest, WithoutObjectivesOnlyTheDestroyTheEnemyRowIsListed)
{
    const auto& rows = Build();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Destroy the Enemy");
    EXPECT_EQ(rows[0].task, nullptr);
    // The row belongs to no objective, so it has a null task and a group of -1, distinct from the
    // 0 that unlinked objectives carry.
    EXPECT_EQ(rows[0].group, -1);
    EXPECT_TRUE(rows[0].active);
    EXPECT_FALSE(rows[0].head || rows[0].follower);
}

TEST_F(ObjectiveRowsTest, RowsRunByHHourTheWorthierFirstAndAGroupHasOneHeadWhereverItsFollowersStand)
{
    // The lesser objective is added before the worthier one with the same H-hour of 30, so the
    // order of adding cannot explain the expected result; the points decide.
    GameAnimTask* lesser = Objective(30, 10, 0);
    GameAnimTask* worthier = Objective(30, 20, 0, true);
    GameAnimTask* groupFirst = Objective(10, 40, 5);
    GameAnimTask* groupSecond = Objective(50, 30, 5);
    GameAnimTask* groupLast = Objective(70, 30, 5);
    const auto& rows = Build();
    ASSERT_EQ(rows.size(), 6u);
    // By H-hour the rows run 10, 30, 30, 50, 70 after the null entry for "Destroy the Enemy". The
    // group's members are not pulled together: two unlinked rows stand between the head and its
    // followers.
    const std::vector<GameAnimTask*> order = {nullptr, groupFirst, worthier, lesser, groupSecond, groupLast};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].task, order[i]) << i;
    const int32_t total = allies->GetPointsMaximum();
    // Stops before the divisions below if the side has no points to earn.
    ASSERT_GT(total, 0);
    // group 5: a head and two followers; group 0 links nothing
    const struct {
        // The head carries the group's 40 points as its share. The followers show 0 although they
        // were given 30 points each, so the group is not counted three times.
        size_t row;
        bool head, follower;
        float share;
    } expected[] = {{1, true, false, 40.0f / float(total)},
                    {2, false, false, 20.0f / float(total)},
                    {3, false, false, 10.0f / float(total)},
                    {4, false, true, 0.0f},
                    {5, false, true, 0.0f}};
    for (const auto& e : expected) {
        EXPECT_EQ(rows[e.row].head, e.head) << e.row;
        EXPECT_EQ(rows[e.row].follower, e.follower) << e.row;
        EXPECT_FLOAT_EQ(rows[e.row].share, e.share) << e.row;
    }
    EXPECT_TRUE(rows[2].ae);
    EXPECT_FALSE(rows[3].ae);
    EXPECT_EQ(rows[2].possible, 20u);
    EXPECT_EQ(rows[1].name, groupFirst->GetData().GetObjectiveData()->GetDescription());
}

TEST_F(ObjectiveRowsTest, AHeadDrawsItsValueAndBarAFollowerItsLineOnly)
{
    Objective(10, 40, 5);
    Objective(50, 30, 5);
    Build();
    // The image starts black, so a pixel that is still black later proves that nothing was drawn
    // there.
    platform::Image image(140, 40, platform::RGB(0, 0, 0));
    platform::DeviceContext dc(image);
    // Row 0 is "Destroy the Enemy", so items 1 and 2 are the head and its follower. They are drawn
    // one under the other, 16 high each, with their centres at y 8 and 24.
    list.DrawItemContent(dc, {0, 0, 140, 16}, 1);
    list.DrawItemContent(dc, {0, 16, 140, 32}, 2);
    // the head's bar: its frame, then the empty inside (nothing earned yet)
    EXPECT_EQ(image.GetColor(135, 8), platform::RGB(168, 168, 128));
    EXPECT_EQ(image.GetColor(136, 8), platform::RGB(96, 96, 64));
    // the follower has no bar, and its line comes down the left edge from the head's centre
    EXPECT_EQ(image.GetColor(136, 24), platform::RGB(0, 0, 0));
    // The point at y 12 lies below the head's centre, on the vertical part of the line. The point
    // at x 3, y 24 lies on the short piece that turns in at the follower's centre.
    EXPECT_EQ(image.GetColor(0, 12), platform::RGB(255, 255, 192));
    EXPECT_EQ(image.GetColor(3, 24), platform::RGB(255, 255, 192));
}

TEST(ObjectiveRowFigures, AShareOfNothingShowsZeroAndABarOfNothingStaysEmpty)
{
    // Shares become whole percentages rounded to the nearest, so 0.254 gives 25 and 0.255 gives
    // 26. Infinity and not-a-number, the results of dividing by a zero total, both read as 0.
    const struct {
        float share;
        int text;
    } shares[] = {{0.0f, 0}, {0.254f, 25}, {0.255f, 26}, {1.0f, 100}, {1.0f / 0.0f, 0}, {0.0f / 0.0f, 0}};
    for (const auto& s : shares)
        EXPECT_EQ(FGObjectiveListBoxControl::ShareText(s.share), s.text) << s.share;
    // The fill is height times earned over possible, with halves rounded up: 10 * 1 / 4 = 2.5
    // gives 3, and 9 * 1 / 2 = 4.5 gives 5. Nothing possible gives an empty bar even with 5
    // earned, and 9 out of 4 stops at the full height of 10.
    const struct {
        int height;
        uint32_t earned, possible;
        int fill;
    } bars[] = {{10, 0, 0, 0}, {10, 5, 0, 0}, {10, 1, 4, 3}, {10, 4, 4, 10}, {9, 1, 2, 5}, {10, 9, 4, 10}};
    for (const auto& b : bars)
        EXPECT_EQ(FGObjectiveListBoxControl::BarFill(b.height, b.earned, b.possible), b.fill)
            << b.earned << "/" << b.possible;
    // Both figures are percentages of the third argument: with 40, 5 becomes 12.5 and 10 becomes
    // 25.0. A third argument of zero gives zeros instead of a division by zero.
    EXPECT_EQ(FGScenarioTab::PointsPairText(5, 10, 0), "0.0 / 0.0");
    EXPECT_EQ(FGScenarioTab::PointsPairText(5, 10, 1), "500.0 / 1000.0");
    EXPECT_EQ(FGScenarioTab::PointsPairText(5, 10, 40), "12.5 / 25.0");
}

TEST_F(ObjectiveRowsTest, ASideThatCanEarnNothingGivesEveryRowAShareOfZero)
{
    // An objective worth no points keeps the maximum at 0, where an unguarded share would be 0 /
    // 0.
    Objective(10, 0, 0);
    const auto& rows = Build();
    ASSERT_EQ(allies->GetPointsMaximum(), 0);
    for (const auto& row : rows)
        EXPECT_EQ(row.share, 0.0f);
}

TEST_F(ObjectiveRowsTest, TheBriefingNamesTheDelayOnlyWhenItChangesAnythingAndHeadsTheSidesBriefing)
{
    const std::string noDelay = "Scenario Settings:\n\nNo initial orders delay modification.\n\n";
    // The delay is named when the factor differs from 1 and the period is not zero. The first two
    // cases break one condition each; the third meets both, and 0.5 reads as 50%. An empty side
    // briefing keeps its heading but adds no blank paragraph.
    const struct {
        double factor;
        uint32_t period;
        const char* briefing;
        std::string text;
    } cases[] = {
        {1.0, 120, "", noDelay + "Allies briefing:\n\nScenario briefing:\n\nCross the river."},
        {0.5, 0, "Hold.", noDelay + "Allies briefing:\n\nHold.\n\nScenario briefing:\n\nCross the river."},
        {0.5, 90, "",
         "Scenario Settings:\n\nInitial orders delay will gravitate from 50% to 100% during the first " +
             std::string(ZRDuration(90).GetShortTextCStr()) +
             ".\n\nAllies briefing:\n\nScenario briefing:\n\nCross the river."},
    };
    for (const auto& c : cases) {
        allies->SetInitialOrdersDelayFactor(CPodFloat(c.factor));
        allies->SetInitialOrdersDelayPeriod(ZRDuration(c.period));
        allies->SetBriefing(c.briefing);
        std::string expected = c.text;
        const std::string name = allies->GetName() ? allies->GetName() : "";
        // "Allies" in the expected texts is a placeholder, 6 characters long, that is swapped for
        // the side's actual name. A null name counts as empty.
        expected.replace(expected.find("Allies"), 6, name);
        EXPECT_EQ(FGBriefingTab::BuildText(allies, "Cross the river."), expected) << c.factor << " " << c.period;
    }
    // Without a side both the delay sentence and the side's briefing drop out, while the settings
    // heading and the scenario briefing remain.
    EXPECT_EQ(FGBriefingTab::BuildText(nullptr, "Cross."), "Scenario Settings:\n\nScenario briefing:\n\nCross.");
}

} // namespace
