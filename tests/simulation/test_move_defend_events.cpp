// The move and defend steps of a task, and the facing, formation and rout
// recovery events of a unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "simulation/MarchFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenChangeFacingEvent.h"
#include "simulation/ScenChangeFormationEvent.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenRoutRecoveryEvent.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using simtest::MarchTest;
using simtest::P;
namespace sample = maptest::sample;

class StepEventTest : public MarchTest {
protected:
    // Leadership, staff efficiency and training 0.5: every rating factor 1.0.
    ScenRealForce* Steady(EstabForce* type, const P& at, const char* name = "A Coy")
    {
        ScenRealForce* unit = Marcher(type, at, name);
        ScenCommander* commander = AddNew<ScenCommander>();
        commander->SetLeadership(CPodFloat(0.5));
        unit->SetCommander(commander);
        unit->SetStaffQuality(CPodFloat(0.5));
        return unit;
    }

    template <class Event>
    Event* Bound(ScenTask* task)
    {
        Event* event = AddNew<Event>();
        event->BindToTask(task);
        return event;
    }

    ZRDateTime Night() const { return scentest::At(1944, 6, 7, 2, 0); }
};

TEST_F(StepEventTest, MovingCohesionDriftsToTheFormationLevel)
{
    ScenRealForce* unit = Steady(foot, P(500, 1050));
    ASSERT_EQ(unit->GetStaffEfficiency(), CPodFloat(0.5));
    ScenMoveEvent* move = Bound<ScenMoveEvent>(MakeTask(unit, kTaskMove));
    struct Case {
        const char* name;
        CPodFloat from;
        bool night;
        int strikeAgo;
        std::vector<int32_t> after;
    };
    // In raw values: -0.01 is -40 (the real rounds toward zero), +0.0025 is 10.
    const Case cases[] = {
        {"falling 0.52, 0.51, 0.5", CPodFloat(0.52), false, 0, {2090, 2050, 2048, 2048}},
        {"0.505 ends at 0.5, not 0.495", CPodFloat(0.505), false, 0, {2048}},
        {"rising", CPodFloat(0.45), false, 0, {1853}},
        {"rising at night", CPodFloat(0.45), true, 0, {1848}},
        {"struck from the air 3 minutes ago", CPodFloat(0.6), false, 3, {2458 - 160}},
        {"struck 6 minutes ago", CPodFloat(0.6), false, 6, {2458 - 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZRDateTime now = c.night ? Night() : start + ZRDuration(60);
        SetNow(now);
        unit->SetLastAirStrikeTime(c.strikeAgo ? now - ZRDuration(uint32_t(c.strikeAgo)) : ZRDateTime(0));
        unit->SetCohesion(c.from);
        for (int32_t expected : c.after) {
            move->UpdateMovingCohesion(CPodFloat(0.5));
            EXPECT_EQ(unit->GetCohesion().GetRaw(), expected);
        }
    }
}

TEST_F(StepEventTest, ExertionOfMarching)
{
    ScenRealForce* tank = Steady(estab.alliedArmour, P(500, 1050));
    ASSERT_TRUE(tank->IsMounted());
    ASSERT_EQ(tank->GetMovementClass(), 4);
    ScenTask* fast = MakeTask(tank, kTaskMove);
    fast->SetMoveRate(0);
    const CPodFloat mountedMax = CPodFloat(0.8) * CPodFloat(0.5) * CPodFloat(1) * CPodFloat(2);
    EXPECT_EQ(Bound<ScenMoveEvent>(fast)->GetExertionFactor(), mountedMax);
    EXPECT_NEAR(mountedMax.GetRaw(), CPodFloat(0.8).GetRaw(), 1);
    ScenRealForce* men = Steady(foot, P(500, 1050), "B Coy");
    ScenTask* walk = MakeTask(men, kTaskMove);
    walk->SetMoveRate(1);
    EXPECT_EQ(Bound<ScenMoveEvent>(walk)->GetExertionFactor(), CPodFloat(0.8));
}

TEST_F(StepEventTest, TheMoveStepPutsTheUnitWhereTheRoutePlanned)
{
    for (int rout : {0, 2}) {
        SCOPED_TRACE(rout);
        ScenRealForce* unit = Steady(foot, P(500, 1050));
        unit->SetDeployment(3);
        ScenTask* task = Along(unit, {P(500, 1050), P(700, 1050), P(2500, 1050)});
        unit->SetRoutStatus(rout);
        unit->SetStoredPoint(P(2500, 1050));
        ScenCrossingPoint* crossing = nullptr;
        int code = -1;
        ASSERT_TRUE(task->GetRoute().PlanStep(crossing, code));
        ScenMoveEvent* move = Bound<ScenMoveEvent>(task);
        move->SetDestination(task->GetRouteNextLocation());
        const CPodFloat heading = task->GetRouteFacing();
        move->ExecuteStep();
        EXPECT_EQ(unit->GetDeployment(), 0);
        EXPECT_EQ(unit->GetLocation(), move->GetDestination());
        // Falling back, the unit keeps its front to the enemy: not reduced.
        EXPECT_EQ(unit->GetFacing(), rout == 2 ? heading + CPodFloat::FromRaw(12868) : heading);
        EXPECT_EQ(unit->GetSpeed(), task->GetRouteSpeed());
        EXPECT_GT(task->GetRoute().GetCurrentIndex(), 0);
    }
}

TEST_F(StepEventTest, MoveEventsOfVersions151To156CarryTheUnitAhead)
{
    ScenRealForce* ahead = Steady(foot, P(400, 1050), "Lead");
    ScenRealForce* unit = Steady(foot, P(500, 1050));
    ScenMoveEvent* move = Bound<ScenMoveEvent>(MakeTask(unit, kTaskMove));
    move->SetDestination(P(640, 1050));
    move->SetUnitAhead(ahead);
    CPodIDPtr<ScenRealForce> reference;
    reference.Set(ahead);
    std::vector<uint8_t> old = podtest::StoreBytes(*move, 153, &db);
    const std::vector<uint8_t> tail = podtest::StoreBytes(reference, 153, &db);
    old.insert(old.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> current = podtest::StoreBytes(*move, 157, &db);

    ScenMoveEvent* fromOld = AddNew<ScenMoveEvent>();
    EXPECT_EQ(podtest::LoadBytes(*fromOld, old, 153, &db), 0u);
    EXPECT_EQ(fromOld->GetUnitAhead(), ahead);
    EXPECT_EQ(fromOld->GetDestination(), P(640, 1050));
    ScenMoveEvent* fromCurrent = AddNew<ScenMoveEvent>();
    EXPECT_EQ(podtest::LoadBytes(*fromCurrent, current, 157, &db), 0u);
    EXPECT_EQ(fromCurrent->GetUnitAhead(), ahead);
    EXPECT_EQ(fromCurrent->GetDestination(), P(640, 1050));
}

// Minutes of work from the moment the unit can start until it reaches its
// next level, found as the first clock offset that reaches it.
class DiggingTest : public StepEventTest {
protected:
    // The cell's record and the unit's cohesion are put back after each try.
    int MinutesToNextLevel(ScenRealForce* unit, ScenTask* task)
    {
        const int level = unit->GetDeployment();
        const CPodFloat cohesion = unit->GetCohesion();
        const GridLoc cell(unit->GetLocation());
        const int fortified = scenario->GetCellFortification(cell);
        const ZRDateTime now = scenario->GetCurrentTime();
        for (int minutes = 1; minutes < 3000; ++minutes) {
            unit->SetDeployment(level);
            unit->SetCohesion(cohesion);
            unit->SetStandTime(now - ZRDuration(uint32_t(minutes)));
            Bound<ScenDefendEvent>(task)->ExecuteStep();
            if (unit->GetDeployment() != level) {
                EXPECT_EQ(scenario->GetCellFortification(cell), std::max(fortified, level + 1));
                unit->SetDeployment(level);
                unit->SetCohesion(cohesion);
                const size_t cells = scenario->GetCellFortifications().size();
                scenario->ResizeCellFortification(0);
                scenario->ResizeCellFortification(cells);
                if (fortified > 0)
                    scenario->RaiseCellFortification(cell, fortified);
                return minutes;
            }
        }
        return -1;
    }
};

TEST_F(DiggingTest, TakingCoverDeployingAndDiggingIn)
{
    ScenRealForce* unit = Steady(foot, sample::kOpenGround);
    ScenTask* task = MakeTask(unit, kTaskDefend);
    task->SetWaypoints({sample::kOpenGround});
    SetNow(start + ZRDuration(60));
    ScenDefendEvent* first = Bound<ScenDefendEvent>(task);
    first->ExecuteStep();
    EXPECT_EQ(unit->GetDeployment(), 1);
    EXPECT_EQ(unit->GetStandTime(), scenario->GetCurrentTime());

    // Fresh, average unit: 30 minutes x 1.5 for its freshness; tired, x 0.6.
    unit->SetCohesion(CPodFloat(0.5));
    EXPECT_EQ(MinutesToNextLevel(unit, task), 45);
    unit->SetFatigue(CPodFloat(0.9));
    EXPECT_EQ(MinutesToNextLevel(unit, task), 18);

    // Digging in: 2 hours in the open with neutral factors.
    unit->SetFatigue(CPodFloat(0.5));
    unit->SetDeployment(2);
    EXPECT_EQ(MinutesToNextLevel(unit, task), 120);
    // A quarter where an earlier occupant dug in.
    scenario->RaiseCellFortification(GridLoc(sample::kOpenGround), 3);
    EXPECT_EQ(MinutesToNextLevel(unit, task), 30);

    // In a town, 1 hour.
    ScenRealForce* townsmen = Steady(foot, sample::kTown, "T Coy");
    townsmen->SetCohesion(CPodFloat(0.5));
    townsmen->SetFatigue(CPodFloat(0.5));
    townsmen->SetDeployment(2);
    ScenTask* hold = MakeTask(townsmen, kTaskDefend);
    EXPECT_EQ(MinutesToNextLevel(townsmen, hold), 60);

    // Reaching a level marks the cell; Fortified is never dug.
    townsmen->SetDeployment(4);
    townsmen->SetStandTime(ZRDateTime(0));
    Bound<ScenDefendEvent>(hold)->ExecuteStep();
    EXPECT_EQ(townsmen->GetDeployment(), 4);
}

TEST_F(DiggingTest, MudArtilleryAndRoutedUnits)
{
    // Mud: six times as long to dig in.
    SetGround(1);
    SetNow(start + ZRDuration(60));
    ASSERT_EQ(weather->GetCurrentGroundType(), 1);
    ScenRealForce* unit = Steady(foot, sample::kOpenGround);
    unit->SetCohesion(CPodFloat(0.5));
    unit->SetFatigue(CPodFloat(0.5));
    unit->SetDeployment(2);
    ScenTask* task = MakeTask(unit, kTaskDefend);
    EXPECT_EQ(MinutesToNextLevel(unit, task), 360);

    // Artillery deploying in woods: twice the time.
    SetGround(0);
    SetNow(start + ZRDuration(120));
    EstabForce* guns = MakeType("Battery", 5, 1, CPodFloat(20), CPodFloat(15));
    guns->SetCombatClass(2);
    ScenRealForce* battery = Steady(guns, sample::kWoods, "Battery");
    battery->SetCohesion(CPodFloat(0.5));
    battery->SetFatigue(CPodFloat(0.5));
    battery->SetDeployment(1);
    EXPECT_EQ(MinutesToNextLevel(battery, MakeTask(battery, kTaskDefend)), 60);

    // A routing unit's work stands still; in rout recovery it goes no deeper
    // than Deployed.
    unit->SetRoutStatus(3);
    const ZRDateTime clock = scenario->GetCurrentTime() - ZRDuration(10);
    unit->SetStandTime(clock);
    Bound<ScenDefendEvent>(task)->ExecuteStep();
    EXPECT_EQ(unit->GetStandTime(), clock + ZRDuration(1));
    unit->SetRoutStatus(5);
    unit->SetStandTime(ZRDateTime(0));
    Bound<ScenDefendEvent>(task)->ExecuteStep();
    EXPECT_EQ(unit->GetDeployment(), 2);
}

TEST_F(StepEventTest, DefenceExertionAndCohesionRecovery)
{
    ScenRealForce* unit = Steady(foot, sample::kOpenGround);
    unit->SetDeployment(2);
    ScenTask* rest = MakeTask(unit, kTaskRest);
    SetNow(Night());
    EXPECT_EQ(Bound<ScenDefendEvent>(rest)->GetExertionFactor(), -CPodFloat(0.8));

    // Defending at night with a known enemy within R + 1500.
    ScenTask* defend = MakeTask(unit, kTaskDefend);
    ScenRealForce* enemy = MakeUnder(axisTop, estab.axisInfantry, "Feind");
    const P near(sample::kOpenGround.GetX() + unit->GetEffectiveRadius() + 1000, sample::kOpenGround.GetY());
    scentest::PlaceContact(*enemy, 0, near, 80, Night());
    EXPECT_EQ(Bound<ScenDefendEvent>(defend)->GetExertionFactor(), -(CPodFloat(0.8) * CPodFloat(0.25)));
    // Engaged ten minutes ago, whatever the task.
    unit->SetLastAntiPersonnelFireTime(Night() - ZRDuration(10));
    EXPECT_EQ(Bound<ScenDefendEvent>(rest)->GetExertionFactor(), CPodFloat(0.8) * CPodFloat(1.5));

    // Recovery: 0.015 a step reorganising, half at night; 0.01 below 0.2 on a move.
    SetNow(start + ZRDuration(60));
    unit->SetCohesion(CPodFloat(0.3));
    Bound<ScenDefendEvent>(MakeTask(unit, kTaskReorg))->RecoverCohesion();
    EXPECT_EQ(unit->GetCohesion(), CPodFloat(0.3) + CPodFloat(0.015));
    SetNow(Night());
    unit->SetCohesion(CPodFloat(0.3));
    Bound<ScenDefendEvent>(MakeTask(unit, kTaskReorg))->RecoverCohesion();
    EXPECT_EQ(unit->GetCohesion(), CPodFloat(0.3) + CPodFloat(0.015) * CPodFloat(0.5));
    SetNow(start + ZRDuration(60));
    unit->SetCohesion(CPodFloat(0.15));
    Bound<ScenDefendEvent>(MakeTask(unit, kTaskMove))->RecoverCohesion();
    EXPECT_EQ(unit->GetCohesion(), CPodFloat(0.15) + CPodFloat(0.01));
    unit->SetCohesion(CPodFloat(0.999));
    Bound<ScenDefendEvent>(MakeTask(unit, kTaskReorg))->RecoverCohesion();
    EXPECT_EQ(unit->GetCohesion(), CPodFloat(1));
}

TEST_F(StepEventTest, BuildingABridgeIsFullWork)
{
    EstabForce* engineers = AddNew<EstabForce>();
    engineers->SetName("Bridging company");
    engineers->SetEngineeringValue(10);
    engineers->SetPersonnel(10);
    EstabCapability bridging;
    bridging.SetCapable(true);
    engineers->SetCapability(kTaskConstructBridge, bridging);
    estab.alliedArmy->AddForce(engineers);
    ScenRealForce* sappers = Steady(engineers, sample::kOpenGround, "Sappers");
    sappers->SetPersonnel(10);
    sappers->SetDeployment(2);
    ScenTask* build = MakeTask(sappers, kTaskConstructBridge);
    ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
    plan->SetStatus(1);
    build->SetMissionPlan(plan);
    ScenCrossingPoint* crossing = AddNew<ScenCrossingPoint>();
    crossing->SetKind(ScenCrossingPoint::kCrossingPoint);
    build->SetCrossingPoint(crossing);
    ScenDefendEvent* step = Bound<ScenDefendEvent>(build);
    sappers->SetCurrentEvent(step);
    SetNow(start + ZRDuration(60));
    ASSERT_TRUE(sappers->IsBridging());
    ASSERT_GT(crossing->GetUpgradeEffort(), 0);
    const CPodFloat idle = CPodFloat(0.8) * CPodFloat(0.25);

    // Not built for this plan: the day's rule for a quiet position.
    EXPECT_EQ(step->GetExertionFactor(), idle);
    crossing->AddBridgingPlan(plan, false);
    EXPECT_EQ(step->GetExertionFactor(), CPodFloat(0.8));
    // The works are done.
    crossing->SetUpgradeWork(crossing->GetUpgradeEffort());
    EXPECT_EQ(step->GetExertionFactor(), idle);
    // Building again, but not in its bridging posture.
    crossing->SetUpgradeWork(0);
    sappers->SetReactionStatus(1);
    EXPECT_EQ(step->GetExertionFactor(), idle);
}

TEST_F(StepEventTest, StepsBurnMovingFuelAndWaitsStandingFuel)
{
    ScenRealForce* lorries = Steady(motor, P(500, 1050), "Lorries");
    lorries->SetFuelQuantity(CPodFloat(500));
    lorries->SetFormationType(kFormationRoadColumn);
    ScenTask* task = Along(lorries, {P(500, 1050), P(700, 1050), P(2500, 1050)});
    const CPodFloat moving = lorries->GetFuelConsumptionRate(9, 0, CPodFloat());
    const CPodFloat standing = lorries->GetFuelConsumptionRate(5, 1, CPodFloat());
    ASSERT_GT(moving, standing);
    ASSERT_GT(standing, CPodFloat());
    TaskDoctrine::StartMoveAction(*task);
    ASSERT_NE(task->GetTaskEvent(), nullptr);
    EXPECT_EQ(task->GetTaskEvent()->GetTypeCode(), 9);
    EXPECT_EQ(lorries->GetFuelQuantity(), CPodFloat(500) - moving);

    // Arrived, it waits and burns a minute of standing fuel.
    ScenTask* hold = MakeTask(lorries, kTaskHold);
    hold->SetWaypoints({lorries->GetLocation()});
    lorries->SetFuelQuantity(CPodFloat(500));
    TaskHold::GetInstance()->StartAction(*hold);
    EXPECT_EQ(hold->GetTaskEvent()->GetTypeCode(), 5);
    EXPECT_EQ(lorries->GetFuelQuantity(), CPodFloat(500) - standing);
    // A unit without fuel burns nothing and never goes below 0.
    lorries->SetFuelQuantity(CPodFloat());
    TaskDoctrine::BurnStandingFuel(*lorries);
    EXPECT_EQ(lorries->GetFuelQuantity(), CPodFloat());
}

TEST_F(StepEventTest, BlockedMoves)
{
    struct Case {
        int code;
        int rout;
        int reason;
        int eventType;  // -1: none made
    };
    const Case cases[] = {{1, 0, 0, 5}, {3, 0, 0, 5}, {4, 0, 0, 5}, {5, 0, 0, 5},
                          {6, 0, 0, 5}, {7, 0, 0, 5}, {8, 0, 0, 5}, {2, 0, 33, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScenRealForce* unit = Steady(foot, P(500, 1050));
        ScenTask* task = Along(unit, {P(500, 1050), P(2500, 1050)});
        unit->SetRoutStatus(c.rout);
        EXPECT_EQ(TaskDoctrine::HandleBlockedMove(*task, c.code), c.reason);
        const ScenEvent* event = task->GetTaskEvent();
        EXPECT_EQ(event ? event->GetTypeCode() : -1, c.eventType);
    }
}

// The rout starts afresh: a pending recovery gives way, and the unit falls
// back to a place it has a clear route to, no farther than a rout's reach.
TEST_F(StepEventTest, ARoutingUnitBlockedByAThreatAheadRoutsAfresh)
{
    SetNow(start + ZRDuration(30));
    ScenRealForce* unit = Steady(foot, P(500, 1050));
    ScenTask* task = Along(unit, {P(500, 1050), P(2500, 1050)});
    unit->SetRoutStatus(3);
    unit->SetMorale(CPodFloat(0.25));
    unit->SetSuppression(CPodFloat(0.1));
    TaskDoctrine::ScheduleRoutRecovery(*task, ZRDuration(500));
    EXPECT_EQ(TaskDoctrine::HandleBlockedMove(*task, 5), 0);
    EXPECT_EQ(unit->GetRoutStatus(), 3);
    const P destination = unit->GetStoredPoint();
    EXPECT_NE(destination, unit->GetLocation());
    // Routing at morale 0.25: a rout factor of 2.5 on the grid cell, and
    // perhaps a step more.
    const MapTerrainTable* table = scenario->GetTerrainTable();
    const int32_t reach = CPodFloatToInt(CPodFloat(GridLoc::GetCellSize()) * (CPodFloat(3) - CPodFloat(0.5))) +
                          table->GetMeanStepLength();
    EXPECT_FALSE(destination.IsFartherThan(unit->GetLocation(), reach));
    EXPECT_EQ(unit->GetSuppression(), CPodFloat(0.1));
    int recoveries = 0;
    for (auto it = unit->GetEventIterator(); !it.AtEnd(); it.Next())
        if (ScenEvent* event = it.Current().Get(); event && event->GetTypeCode() == kEventRoutRecovery)
            ++recoveries;
    EXPECT_EQ(recoveries, 0);
    EXPECT_NE(task->GetTaskEvent(), nullptr);
}

TEST_F(StepEventTest, AUnitOutOfFuelAbandonsItsMoveAndWaits)
{
    ScenRealForce* lorries = Steady(motor, P(500, 1050), "Lorries");
    ScenOpPlan* opPlan = AddNew<ScenOpPlan>();
    lorries->SetOpPlan(opPlan);
    opPlan->SetForce(lorries);
    CPtr<ScenMissionPlan> plan(AddNew<ScenMissionPlan>());
    plan->SetStatus(1);
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        CPtr<ScenTask> task(Along(lorries, {P(500, 1050), P(700, 1050), P(4500, 1050)}));
        task->SetStatus(kTaskCurrent);
        task->SetMissionPlan(plan);
        if (listed) {
            plan->AddPlanTask(task);
            opPlan->AddMissionPlan(plan);
        }
        // Dry tanks: less than the next step burns.
        lorries->SetFuelQuantity(CPodFloat());
        TaskDoctrine::StartMoveAction(*task);
        // With no new orders yet it waits where it stands.
        EXPECT_EQ(lorries->GetLocation(), P(500, 1050));
        if (!listed) {
            // A task its plans no longer hold is left as it is.
            EXPECT_EQ(task->GetStatus(), kTaskCurrent);
            EXPECT_EQ(plan->GetStatus(), 1);
            ASSERT_NE(task->GetTaskEvent(), nullptr);
            EXPECT_EQ(task->GetTaskEvent()->GetTypeCode(), 5);
            continue;
        }
        // The plan it served for another unit's mission is dropped with the
        // task; having no boss task it goes, and the lorries hold on their own.
        EXPECT_FALSE(opPlan->HasMissionPlan(plan));
        EXPECT_EQ(task->GetDatabase(), nullptr);
        ASSERT_FALSE(opPlan->GetMissionPlans().empty());
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
            const ScenMissionPlan* own = entry.Get();
            ASSERT_NE(own, nullptr);
            EXPECT_TRUE(own->IsSelfAssigned());
            EXPECT_EQ(own->GetStatus(), ScenMissionPlan::kCurrent);
            ASSERT_NE(own->GetObjectiveTask(), nullptr);
            EXPECT_EQ(own->GetObjectiveTask()->GetType(), kTaskHold);
        }
    }
}

TEST_F(StepEventTest, BackFromARoutAUnitHoldsShortOfTheExposedStretch)
{
    // The Defend is planned as it stands: without one the scheduler, unable to
    // plan an approach over this bare ground, would try again where the unit is.
    scentest::ScriptedPlanDoctrine defendPlans(kTaskDefend);
    SetNow(start + ZRDuration(30));
    ScenRealForce* unit = Steady(foot, P(500, 1050));
    ScenSideIntel* intel = unit->GetSide()->GetIntel();
    const int32_t step = scenario->GetTerrainTable()->GetMeanStepLength();
    ASSERT_GT(intel->GetCellCount(), 0);
    // A cell apart, so that every point lies in a cell of its own.
    const int32_t spacing = std::max(step, GridLoc::GetCellSize());
    std::vector<P> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(P(500 + i * spacing, 1050));
    // It holds k points short: the steps of its depth, rounded up, plus one.
    const int32_t depth = MakeTask(unit, kTaskMove)->GetEffectiveDepth();
    const int k = (depth + step - 1) / step + 1;
    struct Case {
        int exposedIndex;
        uint16_t coverHere;
        bool drawAbove;
        int32_t limit;
        int expected;
    };
    const Case cases[] = {
        {6, 0, true, 20, 5},   // pulls back
        {1, 0, true, 20, 5},   // never beyond the route's first point
        {6, 0, false, 20, 0},  // resolute enough
        {6, 9, true, 20, 0},   // no more fire ahead than where it stands
        {6, 0, true, 5, 0},    // beyond the limit of route points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exposedIndex);
        ScenTask* task = MakeTask(unit, kTaskMove);
        task->SetWaypoints({points.back()});
        task->SetLocation(points.back());
        // A mission of its own, which the pull-back breaks off for a Defend.
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(plan);
        plan->SetMissionTask(task);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        plan->SetTotalForceGroup(total);
        FPRouteOutput output;
        for (const P& p : points)
            output.GetPoints().push_back(p);
        output.SetFirstExposure(9);
        output.SetFirstExposureIndex(c.exposedIndex);
        task->GetRoute().SetRoute(output);
        intel->Clear();
        ASSERT_TRUE(intel->IsInGrid(GridLoc(points[size_t(c.exposedIndex)])));
        intel->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(points[size_t(c.exposedIndex)]), 9);
        intel->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(unit->GetLocation()), c.coverHere);
        // The resolve of the analysis, for a Move times 0.75 where the enemy
        // holds the ground, else 1.25.
        const int control = unit->GetSide()->GetCellControl(points.back());
        const CPodFloat resolve = task->GetAnalysis().GetObjectiveValue() *
                                  (control == 2 || control == 3 ? CPodFloat(0.75) : CPodFloat(1.25));
        int seed = 1;
        for (; seed < 1000; ++seed) {
            ZRRandom::SetSeed(seed);
            if ((ZRRandom::Draw() > resolve) == c.drawAbove)
                break;
        }
        ASSERT_LT(seed, 1000);
        ZRRandom::SetSeed(seed);
        std::vector<const ScenMissionPlan*> before;
        if (const ScenOpPlan* opPlan = unit->GetOpPlan())
            for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
                before.push_back(entry.Get());
        EXPECT_EQ(TaskDoctrine::ReassessExposure(*task, c.limit, true), c.expected);
        const P held = points[size_t(std::max(0, c.exposedIndex - k))];
        // The pulled-back unit's new Defend mission stands at the held point,
        // and the exposure check waits for that mission's end.
        const ScenTask* defend = nullptr;
        if (const ScenOpPlan* opPlan = unit->GetOpPlan())
            for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
                if (const ScenMissionPlan* next = entry.Get();
                    next && std::find(before.begin(), before.end(), next) == before.end() && next->GetMissionTask() &&
                                                               next->GetMissionTask()->GetType() == kTaskDefend &&
                                                               next->GetMissionTask()->GetLocation() == held)
                    defend = next->GetMissionTask();
        EXPECT_EQ(defend != nullptr, c.expected == 5);
        if (defend)
            EXPECT_EQ(unit->GetSOPTimes()->GetInterval(4), defend->GetEndTime() - scenario->GetCurrentTime());
        else
            EXPECT_EQ(task->GetLocation(), points.back());
    }
}

TEST_F(StepEventTest, FacingAndFormationChangesCostCohesion)
{
    ScenRealForce* unit = Steady(foot, sample::kOpenGround);
    ScenChangeFacingEvent* turn = AddNew<ScenChangeFacingEvent>();
    turn->SetUnit(unit);
    EXPECT_TRUE(unit->HasEvent(turn));
    turn->SetFacing(CPodFloat(1.5));
    struct Case {
        int deployment;
        int32_t raw;
    };
    for (const Case& c : {Case{2, 1843}, Case{1, 2048}, Case{0, 2048}}) {
        SCOPED_TRACE(c.deployment);
        unit->SetDeployment(c.deployment);
        unit->SetCohesion(CPodFloat(0.5));
        turn->Process();
        EXPECT_EQ(unit->GetFacing(), CPodFloat(1.5));
        EXPECT_EQ(unit->GetCohesion().GetRaw(), c.raw);
    }
    scenario->ScheduleEvent(turn);
    turn->Cancel();
    EXPECT_FALSE(unit->HasEvent(turn));

    ScenChangeFormationEvent* form = AddNew<ScenChangeFormationEvent>();
    form->SetUnit(unit);
    form->SetFormationType(kFormationLine);
    for (int type : {kTaskReorg, kTaskDefend}) {
        MakeTask(unit, type);
        unit->SetCohesion(CPodFloat(0.5));
        form->Process();
        EXPECT_EQ(unit->GetFormationType(), kFormationLine);
        EXPECT_EQ(unit->GetCohesion().GetRaw(), type == kTaskReorg ? 2048 : 1843);
    }
    // The formation type is stored in one byte.
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*form, 163, &db);
    ScenChangeFormationEvent* copy = AddNew<ScenChangeFormationEvent>();
    EXPECT_EQ(podtest::LoadBytes(*copy, bytes, 163, &db), 0u);
    EXPECT_EQ(copy->GetFormationType(), kFormationLine);
    EXPECT_EQ(copy->GetUnit(), unit);
}

TEST_F(StepEventTest, RoutRecovery)
{
    SetNow(start + ZRDuration(30));
    const ZRDateTime now = scenario->GetCurrentTime();
    ScenRealForce* unit = Steady(foot, sample::kOpenGround);
    ScenRoutRecoveryEvent* recovery = AddNew<ScenRoutRecoveryEvent>();
    recovery->SetUnit(unit);

    // Not routed: nothing happens.
    unit->SetRoutStatus(1);
    recovery->Process();
    EXPECT_EQ(unit->GetRoutStatus(), 1);

    // Without a task: the rout ends and the unit reassesses at once.
    unit->SetRoutStatus(4);
    unit->SetCurrentTaskRef(nullptr);
    recovery->Process();
    EXPECT_EQ(unit->GetRoutStatus(), 0);
    ScenReassessTaskEvent* reassess = unit->EnsureReassessTaskEvent();
    ASSERT_NE(reassess, nullptr);
    EXPECT_EQ(reassess->GetTime(), now);

    // A Hold task moves to where the unit stands.
    ScenTask* hold = MakeTask(unit, kTaskHold);
    hold->SetWaypoints({sample::kTown});
    unit->SetRoutStatus(5);
    recovery->Process();
    EXPECT_EQ(hold->GetLocation(), sample::kOpenGround);

    // A task ending this minute keeps its location and nothing is reassessed.
    ScenTask* defend = MakeTask(unit, kTaskDefend);
    defend->SetWaypoints({sample::kTown});
    defend->SetEndTime(now);
    reassess->Reschedule(now + ZRDuration(50));
    unit->SetRoutStatus(4);
    recovery->Process();
    EXPECT_EQ(defend->GetLocation(), sample::kTown);
    EXPECT_EQ(reassess->GetTime(), now + ZRDuration(50));

    // Otherwise a Defend unit away from its position gets a new route to it
    // and reassesses now.
    defend->SetEndTime(scenario->GetEndTime());
    unit->SetRoutStatus(4);
    recovery->Process();
    EXPECT_TRUE(defend->GetRoute().HasRoute());
    EXPECT_EQ(defend->GetRoute().GetRouteOutput().GetPoints().back(), sample::kTown);
    EXPECT_EQ(reassess->GetTime(), now);

    // Weakened, 400 from its position, an enemy 1500 away: it holds where it stands.
    ScenRealForce* weak = Steady(foot, sample::kOpenGround, "W Coy");
    weak->SetPersonnel(10);
    ScenTask* post = MakeTask(weak, kTaskDefend);
    const P position(sample::kOpenGround.GetX() + 400, sample::kOpenGround.GetY());
    post->SetWaypoints({position});
    ASSERT_TRUE(post->IsBelowAcceptableStrength());
    ScenRealForce* enemy = MakeUnder(axisTop, estab.axisInfantry, "Feind");
    const P threatAt(sample::kOpenGround.GetX() - 1500 + weak->GetEffectiveRadius(), sample::kOpenGround.GetY());
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, threatAt, 90, now);
    ScenUnitThreat threat(weak, contact);
    threat.SetValue(CPodFloat(1));
    weak->GetVisibleThreats()->AddThreat(threat);
    ASSERT_LT(weak->GetVisibleThreats()->GetNearestActiveDistance(false), 2000);
    weak->SetRoutStatus(4);
    ScenRoutRecoveryEvent* weakRecovery = AddNew<ScenRoutRecoveryEvent>();
    weakRecovery->SetUnit(weak);
    weakRecovery->Process();
    EXPECT_EQ(post->GetLocation(), sample::kOpenGround);
    EXPECT_FALSE(post->GetRoute().HasRoute());
}

} // namespace
