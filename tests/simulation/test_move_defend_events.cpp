// The move and defend steps of a task, and the facing, formation and rout
// recovery events of a unit.
#include <gtest/gtest.h>

#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "simulation/MarchFixture.h"
#include "simulation/ScenChangeFacingEvent.h"
#include "simulation/ScenChangeFormationEvent.h"
#include "simulation/ScenDefendEvent.h"
#include "simulation/ScenMoveEvent.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenRoutRecoveryEvent.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSides.h"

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
