// The markers of the player's orders: one per game task, sorted by start, with
// their way-point icons and legs and the facing they show, kept in step with
// the plan; and the redraw of the tool views after an edit.
#include <gtest/gtest.h>

#include <memory>

#include "OrdersTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/units/ScenCommand.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolView.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/model/ScenTaskCodes.h"
#include "support/ScenarioTestDoubles.h"

using namespace orderstest;

namespace {

class OrderMarkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<scentest::TestDocument>();
        handler = new GameAnimGameTaskHandler();
        document->SetGameTaskHandler(handler);
        plan.SetSide(world.side);
        world.side->CopyOnMapGroupToPlanOwn(plan);
        world.units[1]->SetLocation({0, 0});
        world.units[3]->SetLocation({50, 50});
    }
    void TearDown() override
    {
        plan.RemoveAllTasks(false);
        document.reset();
    }

    // Filled from a scenario task, as the plan fills itself in a game.
    GameTask* AddTask(ScenRealForce* force, int32_t id, int type, int startMinute,
                      const std::vector<ZRPoint<int32_t>>& points)
    {
        ScenTask* scenTask = world.side->CreateSideTask(type);
        scenTask->SetPlayerPlanIndex(id);
        world.side->AddSideTask(scenTask);
        GameTask* task = plan.AddTaskFromScenTask(*scenTask, false);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(force);
        task->SetStartTime(Minutes(kStart, startMinute));
        task->SetEndTime(kEnd);
        task->SetWaypoints(points);
        handler->GameTaskChanged(task);
        return task;
    }

    std::vector<int32_t> MarkerIds() const
    {
        std::vector<int32_t> ids;
        for (const CPtr<GameAnimTask>& marker : handler->GetOrderMarkers())
            ids.push_back(marker->HasGameTask() ? marker->GetGameTask()->GetTaskID() : -1);
        return ids;
    }

    OrdersWorld world;
    std::unique_ptr<scentest::TestDocument> document;
    GameAnimGameTaskHandler* handler = nullptr;
    GamePlan plan;
};

// Each task gets one marker, however often it is added; the markers are in
// start order and follow a change of start; a removed or destroyed task's
// marker goes.
TEST_F(OrderMarkersTest, OneMarkerPerTaskInStartOrder)
{
    GameTask* late = AddTask(world.units[1], 1, kTaskMove, 60, {{10, 10}});
    GameTask* early = AddTask(world.units[3], 2, kTaskMove, 30, {{20, 20}});
    handler->AddGameTask(late);
    EXPECT_EQ(MarkerIds(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(late->GetAnimTask()->GetGameTask(), late);

    early->SetStartTime(Minutes(kStart, 90));
    handler->GameTaskChanged(early);
    EXPECT_EQ(MarkerIds(), (std::vector<int32_t>{1, 2}));

    plan.RemoveTask(late, true, false);
    EXPECT_EQ(MarkerIds(), (std::vector<int32_t>{2}));
    EXPECT_EQ(early->GetAnimTask()->GetGameTask(), early);
    // A task that goes without telling the handler (its plan destroyed or
    // loaded over) takes its marker with it.
    auto other = std::make_unique<GamePlan>(world.side);
    ScenTask* scenTask = world.side->CreateSideTask(kTaskMove);
    scenTask->SetPlayerPlanIndex(3);
    other->AddTaskFromScenTask(*scenTask, false);
    EXPECT_EQ(MarkerIds(), (std::vector<int32_t>{3, 2}));
    other.reset();
    EXPECT_EQ(MarkerIds(), (std::vector<int32_t>{2}));
}

// The last way-point shows the task's icon, an attack's second-to-last the
// forming-up icon, the others the plain icon; the first leg starts at the
// unit, each later one at the way-point before. The editor draws no legs.
TEST_F(OrderMarkersTest, WayPointIconsAndLegs)
{
    struct Case {
        int type;
        std::vector<int32_t> icons;
    };
    const Case cases[] = {
        {kTaskAttack, {27, 19, kTaskAttack}},
        {kTaskDefend, {27, kTaskDefend, kTaskDefend}},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameTask* task = AddTask(world.units[1], id++, c.type, 0, {{100, 0}, {200, 0}, {300, 0}});
        const auto& points = task->GetAnimTask()->GetWayPoints();
        ASSERT_EQ(points.size(), 3u);
        std::vector<int32_t> icons;
        for (const CPtr<GameAnimWayPoint>& point : points)
            icons.push_back(point->GetData().GetIconCode());
        EXPECT_EQ(icons, c.icons);
        using Leg = GameAnimWayPoint::Leg;
        EXPECT_EQ(points[0]->GetData().GetLegs(), (std::vector<Leg>{{{0, 0}, {100, 0}}}));
        EXPECT_EQ(points[2]->GetData().GetLegs(), (std::vector<Leg>{{{200, 0}, {300, 0}}}));
    }

    // Fewer way-points trim the marker's records.
    GameTask* task = plan.GetTasks().front();
    task->SetWaypoints({{100, 0}});
    handler->GameTaskChanged(task);
    ASSERT_EQ(task->GetAnimTask()->GetWayPoints().size(), 1u);
    EXPECT_EQ(task->GetAnimTask()->GetWayPoints()[0]->GetData().GetIconCode(), kTaskAttack);

    document = std::make_unique<scentest::TestDocument>(nullptr, true);
    auto* editorHandler = new GameAnimGameTaskHandler();
    document->SetGameTaskHandler(editorHandler);
    handler = editorHandler;
    GameTask* edited = AddTask(world.units[1], id++, kTaskMove, 0, {{100, 0}, {200, 0}});
    for (const CPtr<GameAnimWayPoint>& point : edited->GetAnimTask()->GetWayPoints())
        EXPECT_TRUE(point->GetData().GetLegs().empty());
}

// An attack with automatic facing faces from its unit to a single way-point,
// or from the second-to-last way-point, or from the unit again when the last
// two are equal; other tasks show their own facing.
TEST_F(OrderMarkersTest, AnAttackFacesAlongItsLastLeg)
{
    struct Case {
        int type;
        std::vector<ZRPoint<int32_t>> points;
        ZRPoint<int32_t> from;
        ZRPoint<int32_t> to;
    };
    const Case cases[] = {
        {kTaskAttack, {{0, 100}}, {0, 0}, {0, 100}},
        {kTaskAttack, {{100, 0}, {100, 100}}, {100, 0}, {100, 100}},
        {kTaskProbe, {{100, 100}, {100, 100}}, {0, 0}, {100, 100}},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        GameTask* task = AddTask(world.units[1], id++, c.type, 0, c.points);
        const CPodFloat expected = ZRPolarCoord<int32_t>(c.to - c.from).GetAngle();
        EXPECT_EQ(task->GetAnimTask()->GetData().GetShownFacing(), expected);
    }
    GameTask* move = AddTask(world.units[1], id++, kTaskMove, 0, {{0, 100}});
    move->SetFacing(CPodFloat(1.0));
    handler->GameTaskChanged(move);
    EXPECT_EQ(move->GetAnimTask()->GetData().GetShownFacing(), CPodFloat(1.0));
}

// A frontage or depth left to the system shows the formation's extent for the
// group's men with a tenth more, In-Situ drawn as a Vee; an attack in line is
// deeper by a quarter, at least 400 metres. A set value is shown as it is.
TEST_F(OrderMarkersTest, AnExtentLeftToTheSystemIsTheFormations)
{
    EstabFormationEffects* vee = AddNew<EstabFormationEffects>(world.Db());
    vee->SetFormationType(8);
    vee->SetFrontagePerMan(CPodFloat(20));
    vee->SetDepthPerMan(CPodFloat(10));
    EstabFormationEffects* line = AddNew<EstabFormationEffects>(world.Db());
    line->SetFormationType(2);
    line->SetFrontagePerMan(CPodFloat(40));
    line->SetDepthPerMan(CPodFloat(5));
    world.Scenario().SetFormationEffects(8, vee);
    world.Scenario().SetFormationEffects(2, line);
    // The units have no men: the extent of one man.
    const auto shown = [](const EstabFormationEffects& e, bool depth) {
        return CPodFloatToInt((depth ? e.ComputeDepthPerMan(1, true) : e.ComputeFrontagePerMan(1, true)) *
                              CPodFloat(1.1));
    };
    struct Case {
        int type;
        int formation;
        int32_t frontage;
        int32_t frontageShown;
        int32_t depthShown;
    };
    const int32_t lineDepth = shown(*line, true);
    const Case cases[] = {
        {kTaskMove, 10, 0, shown(*vee, false), shown(*vee, true)},
        {kTaskMove, 2, 0, shown(*line, false), lineDepth},
        {kTaskAttack, 2, 0, shown(*line, false), lineDepth + std::max(lineDepth / 4, 400)},
        {kTaskMove, 11, 1500, 1500, shown(*vee, true)},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        GameTask* task = AddTask(world.units[1], id++, c.type, 0, {{100, 0}});
        task->SetFormationType(c.formation);
        task->SetFrontage(c.frontage);
        handler->GameTaskChanged(task);
        EXPECT_EQ(task->GetAnimTask()->GetData().GetShownFrontage(), c.frontageShown);
        EXPECT_EQ(task->GetAnimTask()->GetData().GetShownDepth(), c.depthShown);
    }
    EXPECT_GT(shown(*vee, false), 0);
    world.Scenario().SetFormationEffects(8, nullptr);
    world.Scenario().SetFormationEffects(2, nullptr);
}

// An expired fire task's marker shows what it became.
TEST_F(OrderMarkersTest, AnExpiredFireTasksMarkerShowsItsNewTask)
{
    world.Scenario().SetCurrentTime(kStart);
    GameTask* task = AddTask(world.units[1], 1, kTaskFire, 0, {{100, 0}});
    task->SetEndTime(Minutes(kStart, 5));
    world.Scenario().SetCurrentTime(Minutes(kStart, 6));
    ASSERT_TRUE(plan.ExpireFireTasks());
    const GameAnimTask& marker = *task->GetAnimTask();
    EXPECT_EQ(marker.GetData().GetTaskType(), kTaskDefend);
    EXPECT_EQ(marker.GetData().GetEndTime(), kEnd);
    ASSERT_EQ(marker.GetWayPoints().size(), 1u);
    EXPECT_EQ(marker.GetWayPoints()[0]->GetData().GetLocation(), ZRPoint<int32_t>(0, 0));
}

// In a game the order forgets the way-points its unit has passed: those
// before the first way-point of the player's own scenario task, without
// counting as the player's change.
TEST_F(OrderMarkersTest, AnOrderForgetsTheWayPointsItsUnitHasPassed)
{
    struct PlayerDocument : scentest::TestDocument {
        ScenCommand* GetPlayerCommand() const override { return command; }
        ScenCommand* command = nullptr;
    };
    auto* playerDocument = new PlayerDocument();
    document.reset(playerDocument);
    handler = new GameAnimGameTaskHandler();
    document->SetGameTaskHandler(handler);
    CPodDatabase& db = world.Db();
    playerDocument->command = AddNew<ScenCommand>(db);
    auto* human = AddNew<ScenHumanPlayer>(db);
    human->SetCommand(playerDocument->command);
    auto* orders = AddNew<ScenPlayerPlan>(db);
    orders->Initialise(human);
    human->SetPlayerPlan(orders);
    ScenTask* own = world.side->CreateSideTask(kTaskMove);
    own->SetPlayerPlanIndex(1);
    own->SetWaypoints({{200, 0}, {300, 0}});
    ASSERT_EQ(own->GetWaypoint(0), ZRPoint<int32_t>(200, 0));
    orders->GetTasks().push_back(CPodIDPtr<ScenTask>(own));

    GameTask* task = AddTask(world.units[1], 1, kTaskMove, 0, {{100, 0}, {200, 0}, {300, 0}});
    task->ClearChanges();
    handler->GameTaskChanged(task);
    EXPECT_EQ(task->GetWaypoints(), (std::vector<ZRPoint<int32_t>>{{200, 0}, {300, 0}}));
    EXPECT_EQ(task->GetChangeLevel(), 0);
    EXPECT_EQ(task->GetAnimTask()->GetWayPoints().size(), 2u);

    // A route whose start the order does not hold is left alone.
    own->SetWaypoints({{900, 900}, {300, 0}});
    handler->GameTaskChanged(task);
    EXPECT_EQ(task->GetWaypointCount(), 2);
}

class CountingView : public ToolView {
public:
    void Redraw() override { ++redraws; }
    bool HasClientArea() const override { return true; }
    int redraws = 0;
};

// An edit is told to the task's observers, then every tool view redraws.
TEST_F(OrderMarkersTest, AnEditIsNotifiedThenEveryToolViewRedraws)
{
    GameTask* task = AddTask(world.units[1], 1, kTaskMove, 0, {{100, 0}});
    CountingView first;
    CountingView second;
    struct Order : ZRObserver {
        explicit Order(const CountingView& view) : view(view) {}
        void Update(int code, void*) override
        {
            if (code == GameTask::kNotifyEdited)
                redrawsWhenNotified = view.redraws;
        }
        const CountingView& view;
        int redrawsWhenNotified = -1;
    } order(first);
    task->Attach(&order);
    task->NotifyEdited();
    EXPECT_EQ(order.redrawsWhenNotified, 0);
    EXPECT_EQ(first.redraws, 1);
    EXPECT_EQ(second.redraws, 1);
    task->Detach(&order);
}

} // namespace
