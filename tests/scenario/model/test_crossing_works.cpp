// A crossing built up by engineers or blown by its defenders, and the minute
// after: the terrain, the plans and tasks of both sides, the players' orders,
// the units on the crossing and the blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossingTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodClassNumbers.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenCrossingEvent.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"

namespace {

using crossingtest::P;
namespace TC = TerrainCode;

// A river runs north to south through x 2000 to 2400; a light road bridge
// crosses it at y 3000, located at (2200, 3000).
class CrossingWorks : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        world.builder.Settings("Crossing", start, start + ZRDuration(2, 0, 0));
        world.map->Rect(TC::kMajorRiver, 2000, 0, 2400, 6000);
        bridgeLine = world.Line(TC::kLtBridge, {P(1900, 3000), P(2500, 3000)});
        otherLine = world.Line(TC::kLtBridge, {P(1900, 5000), P(2500, 5000)});
        world.BindOnly();
        crossing = world.Crossing(bridgeLine, ScenCrossingPoint::kLightRoadBridge);
        other = world.Crossing(otherLine, ScenCrossingPoint::kLightRoadBridge);
        Root().ApplyCrossingsToTerrainTable();
        allies = scentest::AddSide(Db(), estab.allies);
        axis = scentest::AddSide(Db(), estab.axis);
        scentest::SetOpponents(*allies, *axis);
        alliedTop = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(1000, 1000));
        axisTop = scentest::AddTopUnit(*axis, estab.axisDivisionHQ, P(4000, 4000));
        sappers = scentest::AddUnitUnder(*alliedTop, Engineers(), P(1800, 3000));
        sappers->SetBridgeCount(1);
        Regroup();
    }

    // The sides' force groups take in the units added since.
    void Regroup()
    {
        for (ScenSide* side : {allies, axis}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
        }
    }

    CPodDatabase& Db() { return world.builder.Database(); }
    ScenScenario& Root() { return world.builder.Root(); }
    ZRDateTime Now() { return Root().GetCurrentTime(); }

    EstabForce* Engineers()
    {
        EstabForce* engineers = sidetest::AddNew<EstabForce>(estabDb);
        engineers->SetEngineeringValue(10);
        engineers->SetPersonnel(100);
        return engineers;
    }

    ScenHumanPlayer* MakeHuman(ScenRealForce* top)
    {
        ScenCommand* command = sidetest::AddNew<ScenCommand>(Db());
        command->SetHQUnit(top);
        ScenHumanPlayer* human = sidetest::AddNew<ScenHumanPlayer>(Db());
        human->SetCommand(command);
        human->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        ScenPlayerPlan* plan = sidetest::AddNew<ScenPlayerPlan>(Db());
        plan->Initialise(human);
        human->SetPlayerPlan(plan);
        return human;
    }

    // A task of the type by the unit; the scenario type as the editor sets it.
    ScenTask* Task(ScenRealForce* unit, int type, int status, int scenarioType = -1)
    {
        ScenTask* task = ScenTask::Create(Db());
        ScenForceGroup* group = sidetest::AddNew<ScenForceGroup>(Db());
        group->SetRootForce(unit);
        task->SetForceGroup(group);
        {
            scentest::TestDocument editor(nullptr, true);
            task->SetType(scenarioType >= 0 ? scenarioType : type);
        }
        task->SetType(type);
        task->SetStartTime(Now());
        task->SetEndTime(Now() + ZRDuration(600));
        task->SetStatus(status);
        return task;
    }

    ScenTask* SideTask(ScenSide& side, int type, int status, const P& at, int scenarioType = -1)
    {
        ScenTask* task = scentest::AddSideTask(side, type, side.GetOnMapRootForce(), at, Now().GetMinutes(),
                                               Now().GetMinutes() + 300, Now().GetMinutes() + 600);
        if (scenarioType >= 0) {
            scentest::TestDocument editor(nullptr, true);
            task->SetType(scenarioType);
        }
        task->SetType(type);
        task->SetStatus(status);
        return task;
    }

    // The engineers build the bridge as the current plan of their own.
    ScenMissionPlan* BuildingPlan()
    {
        ScenMissionPlan* plan = sidetest::AddNew<ScenMissionPlan>(Db());
        ScenForceGroup* total = sidetest::AddNew<ScenForceGroup>(Db());
        total->SetRootForce(sappers);
        plan->SetTotalForceGroup(total);
        plan->SetObjectiveTask(Task(sappers, kTaskConstructBridge, kTaskCurrent));
        plan->SetMissionTask(Task(sappers, kTaskConstructBridge, kTaskCurrent));
        sappers->GetOpPlan()->AddMissionPlan(plan);
        plan->SetStatus(ScenMissionPlan::kCurrent);
        ScenTask* work = Task(sappers, kTaskConstructBridge, kTaskCurrent);
        work->SetCrossingPoint(crossing);
        plan->AddPlanTask(work);
        sappers->SetCurrentTaskRef(work);
        CPtr<ScenDefendEvent> posture(new ScenDefendEvent());
        Db().Add(posture.Get());
        sappers->SetCurrentEvent(posture.Get());
        sappers->SetDeployment(2);
        crossing->AddBridgingPlan(plan, false);
        return plan;
    }

    std::vector<std::string> Texts(const ScenHumanPlayer* human) const
    {
        std::vector<std::string> texts;
        for (const auto& report : human->GetReports())
            if (report.Get())
                texts.push_back(report.Get()->GetText());
        return texts;
    }

    template <class Event>
    std::vector<Event*> Events()
    {
        std::vector<Event*> out;
        for (CPodClassIterator<Event> it(Db()); !it.AtEnd(); it.Next())
            out.push_back(it.Current());
        return out;
    }

    bool CellHas(const P& point, int code)
    {
        MapTerrainTable& table = *Root().GetTerrainTable();
        return table.GetCell(point.GetX() / table.GetCellSize(), point.GetY() / table.GetCellSize()).Has(code);
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    crossingtest::CrossingWorld world;
    ZRDateTime start;
    MapLine* bridgeLine = nullptr;
    MapLine* otherLine = nullptr;
    ScenCrossingPoint* crossing = nullptr;
    ScenCrossingPoint* other = nullptr;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* alliedTop = nullptr;
    ScenRealForce* axisTop = nullptr;
    ScenRealForce* sappers = nullptr;
};

TEST_F(CrossingWorks, WithoutABuildingUnitTheWorkStartsAgain)
{
    ScenMissionPlan* plan = BuildingPlan();
    // Not in the bridging posture: no unit qualifies.
    sappers->SetDeployment(1);
    crossing->SetUpgradeWork(crossing->GetUpgradeEffort());
    crossing->CompleteUpgrade();
    EXPECT_EQ(crossing->GetUpgradeWork(), 0);
    EXPECT_EQ(crossing->GetKind(), ScenCrossingPoint::kLightRoadBridge);
    EXPECT_TRUE(Events<ScenRespondToUpgradedCrossingEvent>().empty());
    EXPECT_EQ(sappers->GetBridgeCount(), 1);
    // A plan held by another unit's operation plan does not qualify either.
    sappers->SetDeployment(2);
    alliedTop->GetOpPlan()->AddMissionPlan(plan);
    crossing->CompleteUpgrade();
    EXPECT_TRUE(Events<ScenRespondToUpgradedCrossingEvent>().empty());
}

// Each human side hears of the bridge from its own force: the builder's side
// from the builder, the other from its on-map root.
TEST_F(CrossingWorks, ACompletedBridgeUsesABridgeAndTellsEachHumanSide)
{
    BuildingPlan();
    ScenHumanPlayer* alliedPlayer = MakeHuman(alliedTop);
    ScenHumanPlayer* axisPlayer = MakeHuman(axisTop);
    crossing->CompleteUpgrade();
    EXPECT_EQ(sappers->GetBridgeCount(), 0);
    const std::string text = "Sir, the 'Light Road Bridge' is now constructed. ( ...recalculating Terrain Tables. )";
    EXPECT_EQ(Texts(alliedPlayer), std::vector<std::string>{text});
    EXPECT_EQ(Texts(axisPlayer), std::vector<std::string>{text});
    const auto responses = Events<ScenRespondToUpgradedCrossingEvent>();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0]->GetTime(), Now() + ZRDuration(1));
    EXPECT_EQ(responses[0]->GetKindBefore(), ScenCrossingPoint::kLightRoadBridge);
    EXPECT_EQ(responses[0]->GetCrossingPoint(), crossing);
    // The kind rises only in the response.
    EXPECT_EQ(crossing->GetKind(), ScenCrossingPoint::kLightRoadBridge);

    // A computer side hears nothing.
    axisPlayer->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    sappers->SetBridgeCount(1);
    crossing->CompleteUpgrade();
    EXPECT_EQ(Texts(axisPlayer).size(), 1u);
    EXPECT_EQ(Texts(alliedPlayer).size(), 2u);
}

TEST_F(CrossingWorks, TheUpgradeResponseEndsTheBridgeOrdersAndTurnsTheSideTasks)
{
    ScenMissionPlan* plan = BuildingPlan();
    ScenTask* work = plan->FindBridgeTask(crossing);
    ASSERT_NE(work, nullptr);
    // The work leads on to a later task of the plan, pulled forward with it.
    ScenTask* after = Task(sappers, kTaskDefend, kTaskFuture);
    after->SetStartTime(Now() + ZRDuration(300));
    plan->AddPlanTask(after);
    work->AddFollowingTask(after);
    // A second bridging plan with a future bridge order.
    ScenMissionPlan* later = sidetest::AddNew<ScenMissionPlan>(Db());
    later->SetObjectiveTask(Task(sappers, kTaskConstructBridge, kTaskFuture));
    ScenTask* future = Task(sappers, kTaskConstructBridge, kTaskFuture);
    future->SetCrossingPoint(crossing);
    future->SetStartTime(Now() + ZRDuration(100));
    later->AddPlanTask(future);
    crossing->AddBridgingPlan(later, false);

    // Allied side tasks: several active ones.
    ScenTask* build = SideTask(*allies, kTaskConstructBridge, kTaskCurrent, P(2200, 3000), kTaskSecureCrossing);
    build->SetCrossingPoint(crossing);
    ScenTask* plainBuild = SideTask(*allies, kTaskConstructBridge, kTaskFuture, P(2200, 3000), kTaskConstructBridge);
    plainBuild->SetCrossingPoint(crossing);
    ScenTask* secure = SideTask(*allies, kTaskSecure, kTaskCurrent, P(2200, 5000), kTaskDenyCrossing);
    ScenTask* abandoned = SideTask(*allies, kTaskSecureCrossing, kTaskAbandoned, P(2200, 3000));
    abandoned->SetCrossingPoint(crossing);
    // Axis: a single active task, a bridge order at this crossing.
    ScenTask* axisBuild = SideTask(*axis, kTaskConstructBridge, kTaskCurrent, P(2200, 3000), kTaskConstructBridge);
    axisBuild->SetCrossingPoint(crossing);

    // The allied player's own bridge orders: the one at the crossing is done.
    ScenHumanPlayer* human = MakeHuman(alliedTop);
    ScenPlayerPlan* orders = human->GetPlayerPlan();
    ScenTask* here = Task(sappers, kTaskConstructBridge, kTaskCurrent);
    here->SetLocation(P(2300, 3100));
    here->SetCrossingPoint(crossing);
    ScenTask* elsewhere = Task(sappers, kTaskConstructBridge, kTaskCurrent);
    elsewhere->SetLocation(P(2200, 5000));
    elsewhere->SetCrossingPoint(other);
    orders->GetTasks().push_back(CPodIDPtr<ScenTask>(here));
    orders->GetTasks().push_back(CPodIDPtr<ScenTask>(elsewhere));

    CPtr<ScenTask> keepHere(here);
    crossing->RespondToUpgrade(ScenCrossingPoint::kLightRoadBridge);
    const ZRDateTime next = Now() + ZRDuration(1);
    EXPECT_EQ(crossing->GetKind(), ScenCrossingPoint::kMediumRoadBridge);
    EXPECT_TRUE(CellHas(P(2200, 3000), TC::kMedBridge));
    EXPECT_TRUE(crossing->IsBridgingListEmpty());
    EXPECT_EQ(work->GetEndTime(), next);
    EXPECT_EQ(future->GetStartTime(), next);
    EXPECT_EQ(future->GetStartAtTime(), next);
    EXPECT_EQ(future->GetHHourTime(), next);
    EXPECT_EQ(future->GetEndTime(), next);
    EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime(), next);
    EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), next);
    EXPECT_EQ(after->GetStartTime(), next);

    EXPECT_EQ(build->GetType(), kTaskSecureCrossing);
    EXPECT_EQ(plainBuild->GetStatus(), kTaskCompleted);
    EXPECT_EQ(secure->GetType(), kTaskDenyCrossing);
    EXPECT_EQ(abandoned->GetStatus(), kTaskCurrent);
    for (ScenTask* task : {build, plainBuild, secure, abandoned})
        EXPECT_EQ(task->GetChangeKind(), 8);
    EXPECT_EQ(axisBuild->GetType(), kTaskDefend);

    ASSERT_EQ(orders->GetTasks().size(), 1u);
    EXPECT_EQ(orders->GetTasks()[0].Get(), elsewhere);
    EXPECT_FALSE(here->GetDatabase());
}

TEST_F(CrossingWorks, DemolishingTellsEverySideAndTheTerrainFollowsAMinuteLater)
{
    ScenHumanPlayer* alliedPlayer = MakeHuman(alliedTop);
    ScenHumanPlayer* axisPlayer = MakeHuman(axisTop);
    ScenRealForce* nearAxis = scentest::AddUnitUnder(*axisTop, estab.axisInfantry, P(2600, 3100));
    Regroup();
    crossing->SetDemolitionPreparation(2400);
    crossing->Demolish(sappers);
    EXPECT_EQ(crossing->GetKind(), ScenCrossingPoint::kCrossingPoint);
    EXPECT_EQ(crossing->GetPreviousKind(), ScenCrossingPoint::kLightRoadBridge);
    EXPECT_EQ(crossing->GetDemolitionPreparation(), 0);
    EXPECT_TRUE(CellHas(P(2200, 3000), TC::kLtBridge));
    const std::string text = "Sir, the 'Crossing Point' has been blown. ( ...recalculating Terrain Tables. )";
    ASSERT_EQ(Texts(alliedPlayer), std::vector<std::string>{text});
    ASSERT_EQ(Texts(axisPlayer), std::vector<std::string>{text});
    const auto responses = Events<ScenRespondToBlownCrossingEvent>();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0]->GetTime(), Now() + ZRDuration(1));
    EXPECT_EQ(responses[0]->GetKindBefore(), ScenCrossingPoint::kLightRoadBridge);
    (void)nearAxis;
}

TEST_F(CrossingWorks, TheDemolitionResponseBlastsRepairsAndTurnsTheSideTasks)
{
    // Units on and by the bridge; one of them falls back to the far bank.
    ScenRealForce* onBridge = scentest::AddUnitUnder(*axisTop, estab.axisInfantry, P(2200, 3000));
    ScenRealForce* retreating = scentest::AddUnitUnder(*axisTop, estab.axisInfantry, P(2600, 3000));
    retreating->SetRoutStatus(2);
    retreating->SetStoredPoint(P(1000, 3000));
    ScenRealForce* farAway = scentest::AddUnitUnder(*axisTop, estab.axisInfantry, P(4000, 1000));
    for (ScenRealForce* unit : {onBridge, farAway}) {
        unit->SetUnitFrontage(400);
        unit->SetUnitDepth(200);
    }
    Regroup();
    const int men = onBridge->GetPersonnel();

    ScenMissionPlan* deny = sidetest::AddNew<ScenMissionPlan>(Db());
    deny->SetObjectiveTask(Task(axisTop, kTaskDenyCrossing, kTaskCurrent));
    crossing->AddDenyingPlan(deny);
    // Allied tasks, several active: the Secure Crossing at the crossing turns to
    // bridging (its data window flag), the Deny Crossing is abandoned, the one
    // at the other crossing stays.
    ScenTask* secure = SideTask(*allies, kTaskSecureCrossing, kTaskCurrent, P(2200, 3000));
    secure->SetCrossingPoint(crossing);
    secure->SetDataWindowFlag(true);
    ScenTask* denyHere = SideTask(*allies, kTaskDenyCrossing, kTaskCurrent, P(2200, 3000));
    denyHere->SetCrossingPoint(crossing);
    ScenTask* denyThere = SideTask(*allies, kTaskDenyCrossing, kTaskCurrent, P(2200, 5000));
    denyThere->SetCrossingPoint(other);
    // Axis: a single active Deny Crossing at the other crossing becomes Secure.
    ScenTask* axisDeny = SideTask(*axis, kTaskDenyCrossing, kTaskCurrent, P(2200, 5000));

    crossing->Demolish(sappers);
    crossing->RespondToDemolition(ScenCrossingPoint::kLightRoadBridge);

    EXPECT_TRUE(CellHas(P(2200, 3000), TC::kCrossingPoint));
    EXPECT_TRUE(crossing->IsDenyingListEmpty());
    EXPECT_EQ(secure->GetType(), kTaskConstructBridge);
    EXPECT_EQ(secure->GetPlanTaskType(), kPlanTaskConstructBridge);
    // The side's own orders that follow take an abandoned side task back by
    // its times, so the Deny Crossing at the blown bridge is running again.
    EXPECT_EQ(denyHere->GetStatus(), kTaskCurrent);
    EXPECT_EQ(denyThere->GetStatus(), kTaskCurrent);
    EXPECT_EQ(axisDeny->GetType(), kTaskSecure);
    EXPECT_EQ(axisDeny->GetChangeKind(), 8);

    // The blast (a square of half side 88) reaches the unit on the bridge only.
    EXPECT_LT(onBridge->GetPersonnel(), men);
    EXPECT_EQ(farAway->GetPersonnel(), men);
    // Nobody is left standing on impassable ground.
    for (ScenRealForce* unit : {onBridge, retreating, farAway}) {
        const MapMovementTable* grid = Root().GetMovementTable(unit->GetMovementClass(), 0);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->IsPassableAt(unit->GetLocation())) << unit->GetLocation().GetX();
    }
    EXPECT_NE(onBridge->GetLocation(), P(2200, 3000));
    EXPECT_EQ(farAway->GetLocation(), P(4000, 1000));
    // The retreat across the river is out of reach now: the nearest reachable
    // point on this bank is taken.
    EXPECT_GE(retreating->GetStoredPoint().GetX(), 2400);
}

TEST_F(CrossingWorks, ThePlayersOrdersAtABlownCrossingAreAbandoned)
{
    ScenHumanPlayer* human = MakeHuman(alliedTop);
    ScenPlayerPlan* orders = human->GetPlayerPlan();
    ScenTask* secureHere = Task(sappers, kTaskSecureCrossing, kTaskCurrent);
    secureHere->SetLocation(P(2300, 3000));
    CPtr<ScenTask> keepSecureHere(secureHere);
    ScenTask* build = Task(sappers, kTaskConstructBridge, kTaskCurrent);
    build->SetLocation(P(2200, 3000));
    ScenTask* secureThere = Task(sappers, kTaskSecureCrossing, kTaskCurrent);
    secureThere->SetLocation(P(2200, 5000));
    for (ScenTask* task : {secureHere, build, secureThere})
        orders->GetTasks().push_back(CPodIDPtr<ScenTask>(task));
    crossing->Demolish(sappers);
    crossing->AdjustPlayerTasksAfterDemolition(orders);
    ASSERT_EQ(orders->GetTasks().size(), 2u);
    EXPECT_EQ(orders->GetTasks()[0].Get(), build);
    EXPECT_EQ(orders->GetTasks()[1].Get(), secureThere);
    EXPECT_FALSE(secureHere->GetDatabase());
}

// The player's command as its orders arrange it: each order's group below the
// root, the forces no order uses at their places.
TEST_F(CrossingWorks, RebuildingThePlayersForceGroups)
{
    ScenRealForce* infantry = scentest::AddUnitUnder(*alliedTop, estab.alliedInfantry, P(1200, 1000));
    ScenRealForce* platoon = scentest::AddUnitUnder(*infantry, estab.alliedPlatoon, P(1200, 1100));
    Regroup();
    ScenHumanPlayer* human = MakeHuman(alliedTop);
    ScenPlayerPlan* orders = human->GetPlayerPlan();
    orders->GetTasks().push_back(CPodIDPtr<ScenTask>(Task(platoon, kTaskMove, kTaskCurrent)));
    orders->RebuildForceGroups();
    ScenForceGroup* group = orders->GetForceGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetRootForce(), alliedTop);
    for (ScenRealForce* unit : {sappers, infantry, platoon})
        EXPECT_TRUE(group->Contains(unit));
    EXPECT_FALSE(orders->GetFreeForces()->Contains(platoon));
    EXPECT_TRUE(orders->GetFreeForces()->Contains(infantry));
    const ScenForceNode* node = group->FindNode(platoon);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetParent(), nullptr);
    EXPECT_EQ(node->GetParent()->GetObject(), alliedTop);
}

} // namespace

namespace {

// Records the orders a computer side's top unit is given.
class OrdersRecorder : public ScenPlanScheduling {
public:
    OrdersRecorder(ScenRealForce* owner, std::vector<std::string>& log) : ScenPlanScheduling(owner), m_log(log) {}
    void ReceiveOrders(int source, const CPodVector<BossTaskVersion>* versions, ScenRealForce* sender, int refresh,
                       int delayFlag, ScenHumanPlayer* player) override
    {
        m_log.push_back(std::to_string(source) + " " + std::to_string(versions != nullptr) + " " +
                        std::to_string(sender != nullptr) + " " + std::to_string(refresh) + " " +
                        std::to_string(delayFlag) + " " + std::to_string(player != nullptr));
    }

private:
    std::vector<std::string>& m_log;
};

} // namespace

// A computer side takes its own plan again after a crossing is built or blown,
// without a refresh: with no sender a refresh would refuse every assigned plan.
TEST_F(CrossingWorks, AComputerSideReplansWithoutARefreshAfterTheCrossingChanges)
{
    std::vector<std::string> log;
    axisTop->SetPlanScheduling(std::make_unique<OrdersRecorder>(axisTop, log));
    crossing->RespondToUpgrade(ScenCrossingPoint::kLightRoadBridge);
    crossing->Demolish(sappers);
    crossing->RespondToDemolition(ScenCrossingPoint::kMediumRoadBridge);
    const std::string ownPlan = std::to_string(ScenReceiveOrdersEvent::kOwnPlan) + " 0 0 0 0 0";
    EXPECT_EQ(log, (std::vector<std::string>{ownPlan, ownPlan}));
}
