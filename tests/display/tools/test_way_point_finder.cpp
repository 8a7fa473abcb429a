// The way-points under the cursor: the plan's orders and the selected units'
// tasks and, while the objectives show, the side's own tasks, each admitted by the filter of its task class, in the order the map
// stacks them; the tasks option and total staff management hide some.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../app/orders/OrdersTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/WayPointFinder.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

using namespace orderstest;

namespace {

class FinderTestView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

// Ties a symbol to its unit without any animation: the constructor sets the unit, and starting a
// move does nothing.
struct FinderUnitSymbol : GameAnimForce {
    explicit FinderUnitSymbol(ScenBaseForce* unit) { SetForce(unit); }
    void BeginMove() override {}
};

class WayPointFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<scentest::TestGameDocument>();
        handler = new GameAnimGameTaskHandler();
        document->SetGameTaskHandler(handler);
        human = CPtr<ScenHumanPlayer>(new ScenHumanPlayer());
        document->SetupPlayers(human.Get());
        // Zero leaves total staff management off, so plan orders can be found; the cases below
        // switch it on with 1.
        human->SetStaffSupport(0);
        plan.SetSide(world.side);
        world.side->CopyOnMapGroupToPlanOwn(plan);

        // The unit's plan order ends at (4000, 4000); the task it carries
        // has a way-point there too.
        order = new GameTask(&plan, 1);
        order->GetForceGroup().SetRootForce(world.units[1]);
        order->SetType(kTaskMove);
        order->SetStartTime(kStart);
        order->SetEndTime(kEnd);
        // The way-points are set before the order goes to the plan and the handler, and before the
        // unit's task is refreshed, so the order's marker and the unit's task both start out with
        // two points.
        order->SetWaypoints({{2000, 2000}, {4000, 4000}});
        plan.AppendTask(order);
        handler->AddGameTask(order);
        symbol = std::make_unique<FinderUnitSymbol>(world.units[1]);
        world.units[1]->SetAnimForce(symbol.get());
        // Built from the same order as the plan's marker, so one spot on the map offers two
        // different finds: the unit's task and the plan order.
        unitTask = CPtr<GameAnimTask>(new GameAnimTask(order, 1));
        unitTask->RefreshWayPoints();
        symbol->SetTasks({unitTask});
        // The selection matters to the results: without it neither the unit's task nor, normally,
        // its plan order is found.
        ToolSelections::GetInstance().Select(ToolSelectedForce(symbol.get(), 4));
    }
    void TearDown() override
    {
        // The selection refers to the symbol, so it is released before the symbol is destroyed.
        ToolSelections::ReleaseInstance();
        unitTask = CPtr<GameAnimTask>();
        plan.RemoveAllTasks(false);
        // The unit belongs to the world and outlives the symbol. Its pointer has to be cleared
        // before the reset below, or it would dangle.
        world.units[1]->SetAnimForce(nullptr);
        symbol.reset();
        document.reset();
    }
    // Runs one search at scale step 2 and returns the kinds in the order they were found, so a
    // comparison checks the stacking as well as the contents.
    std::vector<int32_t> KindsAt(const ZRPoint<int32_t>& point, int32_t filter)
    {
        WayPointFinder finder(point, 2, filter);
        WayPointFinder::CollectWayPoints(&view, finder);
        std::vector<int32_t> kinds;
        for (const ToolSelectedObject& record : finder.GetFound())
            kinds.push_back(record.GetKind());
        return kinds;
    }

    OrdersWorld world;
    std::unique_ptr<scentest::TestGameDocument> document;
    // Plain pointer to the handler passed to the document in SetUp; the fixture never deletes it.
    GameAnimGameTaskHandler* handler = nullptr;
    CPtr<ScenHumanPlayer> human;
    GamePlan plan;
    GameTask* order = nullptr;
    std::unique_ptr<FinderUnitSymbol> symbol;
    CPtr<GameAnimTask> unitTask;
    FinderTestView view;
};

TEST_F(WayPointFinderTest, TheFilterTheTasksOptionAndStaffManagementDecideWhatIsFound)
{
    // Makes sure there is something to find. Otherwise the cases that expect an empty result would
    // pass for the wrong reason.
    ASSERT_EQ(handler->GetOrderMarkers().size(), 1u);
    ASSERT_EQ(handler->GetOrderMarkers()[0]->GetWayPoints().size(), 2u);
    ASSERT_EQ(unitTask->GetWayPoints().size(), 2u);
    view.SetUnits(true);
    struct Case {
        const char* name;
        // Filter 0 admits the player's plan orders alone; 4 also lets the selected unit's task
        // through.
        int32_t filter;
        bool tasks;
        int32_t staff;
        // The reach is 8 << 2 = 32 map units and includes its edge: 4032 and 3968 are both 32 away
        // from 4000 and still hit, while 4033 is 33 away and misses.
        ZRPoint<int32_t> at;
        // 11 is the selected unit's task and 14 the plan order. Total staff management hides only
        // the latter, so 11 remains with filter 4 and nothing with filter 0.
        std::vector<int32_t> kinds;
    };
    // The unit's task comes before the plan order; 8 << 2 is the reach.
    for (const Case& c : std::vector<Case>{
             {"all kinds", 4, true, 0, {4000, 4000}, {11, 14}},
             {"the player's orders only", 0, true, 0, {4000, 4000}, {14}},
             {"at the reach's edge", 0, true, 0, {4032, 3968}, {14}},
             {"beyond it", 4, true, 0, {4033, 4000}, {}},
             {"tasks option off", 4, false, 0, {4000, 4000}, {}},
             {"total staff management", 4, true, 1, {4000, 4000}, {11}},
             {"total staff management, own orders", 0, true, 1, {4000, 4000}, {}}}) {
        SCOPED_TRACE(c.name);
        // The view and the player are shared by all the cases, so both settings are brought into
        // line before each search and don't carry over from the case before.
        if (view.GetTasks() != c.tasks)
            view.SetTasks(c.tasks);
        human->SetStaffSupport(c.staff);
        EXPECT_EQ(KindsAt(c.at, c.filter), c.kinds);
    }
    // The last case left staff management on, which would hide the plan order in the checks below.
    view.SetTasks(true);
    human->SetStaffSupport(0);

    // A plan order of a unit that is not selected is found only while the
    // whole plan is shown.
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    EXPECT_EQ(KindsAt({4000, 4000}, 4), std::vector<int32_t>{});
    document->SetDisplayAllPlan(true);
    // Showing the whole plan brings back the order only. The unit's task still needs its unit
    // selected, so 11 stays away.
    EXPECT_EQ(KindsAt({4000, 4000}, 4), std::vector<int32_t>{14});
    // A finished order is not.
    order->SetStatus(kTaskCompleted);
    // The whole plan is still being shown here, so the completed status alone is what hides the
    // order.
    EXPECT_EQ(KindsAt({4000, 4000}, 4), std::vector<int32_t>{});
}

TEST_F(WayPointFinderTest, TheSidesObjectivesAreFoundAsTaskMarksWhileTheyShow)
{
    // The player's command has received the side's scoring task on the hill.
    CPodDatabase& db = world.Db();
    auto* command = AddNew<ScenCommand>(db);
    command->SetSide(world.side);
    db.Add(human.Get());
    human->SetCommand(command);
    auto* received = AddNew<ScenPlayerPlan>(db);
    received->Initialise(human.Get());
    human->SetPlayerPlan(received);
    // The players are set up a second time because the human has gained a command and a plan since
    // SetUp.
    document->SetupPlayers(human.Get());
    // Given to units[0], not to units[1] which carries the plan order, and placed well out of
    // reach of that order's points.
    ScenTask* hill = scentest::AddSideTask(*world.side, kTaskDefend, world.units[0], {6000, 6000},
                                           kStart.GetMinutes(), kStart.GetMinutes(), kEnd.GetMinutes());
    hill->SetWaypoints({{5000, 6000}, {6000, 6000}});
    scentest::ObjectiveSetup points;
    points.completionPoints = 50;
    scentest::AddObjective(*world.side, *hill, points);
    // Comes after the task and its objective have been added, so that there is an order to
    // receive. The assertions that follow confirm each link, from the received order to the
    // scoring objective and the player's side, before the handler is synchronised.
    received->ReceiveOrders(0, nullptr, 0, 0, nullptr);
    ASSERT_EQ(received->GetReceivedOrders().size(), 1u);
    ASSERT_TRUE(world.side->IsTaskObjectiveScoring(hill));
    ASSERT_EQ(ScenarioDocument::GetCurrent()->GetPlayerSide(), world.side);
    // Brings the side's objectives into the handler, which then holds exactly one task, marked as
    // an active objective.
    handler->SyncObjectives();
    ASSERT_EQ(handler->GetTasks().size(), 1u);
    ASSERT_TRUE(handler->GetTasks().front()->IsObjectiveActive());
    view.SetUnits(true);

    // The tasks option off: the objectives are still found while they show.
    view.SetTasks(false);
    // Both options are off for this first search; switching on the objectives alone is then enough
    // to find the mark, so it does not depend on the tasks option.
    view.SetObjectives(false);
    EXPECT_EQ(KindsAt({6000, 6000}, 4), std::vector<int32_t>{}) << "the objectives not shown";
    view.SetObjectives(true);
    EXPECT_EQ(KindsAt({6000, 6000}, 4), std::vector<int32_t>{ToolSelections::kTaskMark});
    // The first way-point counts as well as the last, and filter 2 admits the mark just as 4 does.
    EXPECT_EQ(KindsAt({5000, 6000}, 2), std::vector<int32_t>{ToolSelections::kTaskMark});
    EXPECT_EQ(KindsAt({6000, 6000}, 0), std::vector<int32_t>{}) << "not a plan order";
    // Offered ahead of the plan's orders where both lie under the cursor.
    view.SetTasks(true);
    // Moves the end of the order onto the hill. The handler's marker and the unit's task each keep
    // way-points of their own, so both are updated before the search.
    order->SetWaypoints({{2000, 2000}, {6000, 6000}});
    handler->GameTaskChanged(order);
    unitTask->RefreshWayPoints();
    const std::vector<int32_t> stacked = KindsAt({6000, 6000}, 4);
    // Calling front() on an empty vector is undefined, so this has to stop the test first. Only
    // the first place is checked; the order of whatever lies beneath is left open.
    ASSERT_FALSE(stacked.empty());
    EXPECT_EQ(stacked.front(), ToolSelections::kTaskMark);
}

} // namespace
