// A unit's step along its task's route: the speed caps, rout, condition,
// congestion and assault limits, the walk over the route points and the step
// codes.
#include <gtest/gtest.h>

#include "ai/intel/ScenSideIntel.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "simulation/MarchFixture.h"

namespace {

using simtest::MarchTest;
using simtest::P;
namespace sample = maptest::sample;

class RouteStepTest : public MarchTest {
protected:
    // What Advance makes of a speed before the terrain ahead: the condition
    // and weather factor, then the terrain factor over the distance it gives.
    CPodFloat Expected(ScenTask* task, CPodFloat base, int speedClass, CPodFloat condition = CPodFloat(1),
                       CPodFloat congestion = CPodFloat(1))
    {
        const CPodFloat w = weather->GetMovementFactor(speedClass, ZRDateTime(0), ZRDateTime(0));
        CPodFloat s = base * (w < condition ? w : condition);
        if (congestion != CPodFloat(1))
            s = s * congestion;
        const int32_t d = CPodFloatToInt(s * 1000 / 60);
        ScenRealForce* unit = task->GetForce();
        return s * task->GetRoute().GetTerrainFactorAhead(d, speedClass, unit->GetFormationType());
    }

    const P west{500, 1050};
    const P east{2500, 1050};
};

TEST_F(RouteStepTest, SpeedCapsOfMenOnFootAndOfRoutedUnits)
{
    struct Case {
        const char* name;
        int moveRate;
        int rout;
        CPodFloat base;
    };
    // The foot type runs 12 and 8 km/h: on foot at most 9 (Max) and 6 (Normal);
    // a routing unit ignores its rate and goes 1.8 times the Max cap.
    const Case cases[] = {
        {"Max", 0, 0, CPodFloat(9)},
        {"Normal", 1, 0, CPodFloat(6)},
        {"Retreating", 1, 2, CPodFloat(9) * CPodFloat(1.4)},
        {"Routing", 1, 3, CPodFloat(9) * CPodFloat(1.8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenRealForce* unit = Marcher(foot, west);
        ScenTask* task = Along(unit, {west, P(1000, 1050), east}, kTaskMove, c.moveRate);
        unit->SetRoutStatus(c.rout);
        ASSERT_FALSE(unit->IsMounted());
        EXPECT_EQ(task->GetRoute().Advance(CPodFloat(1), 99999), ScenRoute::kStepMove);
        EXPECT_EQ(task->GetRouteSpeed(), Expected(task, c.base, 1));
    }
}

TEST_F(RouteStepTest, ClosingUpOnTheUnitAheadAtTheMaximumRate)
{
    ScenRealForce* lead = Marcher(foot, P(900, 1050), "Lead");
    ScenRealForce* unit = Marcher(foot, west);
    ScenTask* task = Along(unit, {west, P(1000, 1050), east});
    unit->SetUnitAhead(lead);
    // Within a limit the unit catches up by the ratio of its two rate speeds, 12 / 8.
    task->GetRoute().Advance(CPodFloat(1), 500);
    const CPodFloat w = weather->GetMovementFactor(1, ZRDateTime(0), ZRDateTime(0));
    const CPodFloat s = (CPodFloat(6) * (w < CPodFloat(1) ? w : CPodFloat(1))) * (CPodFloat(12) / CPodFloat(8));
    EXPECT_EQ(task->GetRouteSpeed(),
              s * task->GetRoute().GetTerrainFactorAhead(CPodFloatToInt(s * 1000 / 60), 1, unit->GetFormationType()));
    // Without a limit it keeps its own pace.
    task->GetRoute().Advance(CPodFloat(1), 99999);
    EXPECT_EQ(task->GetRouteSpeed(), Expected(task, CPodFloat(6), 1));
    // A type without a speed at the task's rate does not close up by a
    // ratio it cannot form.
    EstabForce* slow = MakeType("No normal pace", 1, 2, CPodFloat(12), CPodFloat(0));
    ScenRealForce* stuck = Marcher(slow, west, "S Coy");
    ScenTask* stuckTask = Along(stuck, {west, P(1000, 1050), east});
    stuck->SetUnitAhead(lead);
    EXPECT_EQ(stuckTask->GetRoute().Advance(CPodFloat(1), 500), ScenRoute::kStepMove);
    EXPECT_EQ(west.DistanceTo(stuckTask->GetRouteNextLocation()), 1);
}

TEST_F(RouteStepTest, ConditionOfTiredAndShakenUnits)
{
    ScenRealForce* tank = Marcher(estab.alliedArmour, west);
    ASSERT_TRUE(tank->IsMounted());
    tank->SetFatigue(CPodFloat(0.5));
    tank->SetCohesion(CPodFloat(0.4));
    ScenTask* task = Along(tank, {west, P(1000, 1050), east});
    const CPodFloat condition = CPodFloat::Interpolate(CPodFloat(0.5), CPodFloat(0.8), CPodFloat(1), 1) *
                                (CPodFloat(0.7) + CPodFloat(0.3) * (CPodFloat(0.4) / CPodFloat(0.8)));
    EXPECT_NEAR(condition.GetRaw(), CPodFloat(0.765).GetRaw(), 2);
    const int speedClass = tank->GetMovementClass() == 4 ? 5 : 1;
    task->GetRoute().Advance(CPodFloat(1), 99999);
    EXPECT_EQ(task->GetRouteSpeed(), Expected(task, CPodFloat(25), speedClass, condition));

    // Worn out (fatigue stops at 0.9) and broken on foot: 0.73 x 0.7, just
    // above the floor of 0.5.
    ScenRealForce* men = Marcher(foot, west, "B Coy");
    men->SetFatigue(CPodFloat(1));
    men->SetCohesion(CPodFloat(0));
    ScenTask* walk = Along(men, {west, P(1000, 1050), east});
    walk->GetRoute().Advance(CPodFloat(1), 99999);
    const CPodFloat worn = CPodFloat::Interpolate(CPodFloat(0.9), CPodFloat(0.7), CPodFloat(1), 1) * CPodFloat(0.7);
    EXPECT_GT(worn, CPodFloat(0.5));
    EXPECT_EQ(walk->GetRouteSpeed(), Expected(walk, CPodFloat(6), 1, worn));
}

TEST_F(RouteStepTest, CongestionSlowsUnitsInCrowdedCells)
{
    ScenSideIntel* intel = allies->GetIntel();
    ASSERT_NE(intel, nullptr);
    ScenRealForce* unit = Marcher(foot, west);
    unit->SetPersonnel(100);
    ScenRealForce* crowd = Marcher(foot, west, "Crowd");
    crowd->SetPersonnel(200);
    intel->AddFriendlyForce(unit);
    intel->AddFriendlyForce(crowd);
    ScenTask* task = Along(unit, {west, P(1000, 1050), east});
    ScenFormationSubGroup* mainGuard = AddNew<ScenFormationSubGroup>();
    mainGuard->SetRole(kRoleMainGuard);
    task->SetFormationSubGroup(mainGuard);

    // 200 other men against the limit of 150: 0.625 + 0.375 x 0.75, capped by F.
    const CPodFloat congestion = CPodFloat(0.625) + (CPodFloat(1) - CPodFloat(0.625)) * (CPodFloat(150) / CPodFloat(200));
    task->GetRoute().Advance(CPodFloat(1), 99999);
    EXPECT_EQ(task->GetRouteSpeed(), Expected(task, CPodFloat(6), 1, CPodFloat(1), congestion));
    task->GetRoute().Advance(CPodFloat(0.8), 99999);
    EXPECT_EQ(task->GetRouteSpeed(), Expected(task, CPodFloat(6), 1, CPodFloat(1), CPodFloat(0.8)));

    // 100 others are no crowd in the open, but are in the woods (limit 75).
    crowd->SetPersonnel(100);
    ScenRealForce* inWoods = Marcher(foot, sample::kWoods, "C Coy");
    inWoods->SetPersonnel(100);
    ScenRealForce* woodsCrowd = Marcher(foot, sample::kWoods, "Woods crowd");
    woodsCrowd->SetPersonnel(100);
    intel->AddFriendlyForce(inWoods);
    intel->AddFriendlyForce(woodsCrowd);
    ScenTask* woodsTask = Along(inWoods, {sample::kWoods, P(450, 650), P(450, 1050)});
    const CPodFloat loose = CPodFloat(0.5) + CPodFloat(0.5) * (CPodFloat(75) / CPodFloat(100));
    woodsTask->GetRoute().Advance(CPodFloat(1), 99999);
    EXPECT_EQ(woodsTask->GetRouteSpeed(), Expected(woodsTask, CPodFloat(6), 1, CPodFloat(1), loose));
}

TEST_F(RouteStepTest, AssaultingArmourClosesAtAWalk)
{
    struct Case {
        int32_t range;
        int32_t metres;
    };
    // Range = distance to the objective + the unit's radius.
    const Case cases[] = {{1000, 75 + 500 * 75 / 1000}, {400, 75}, {1600, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ScenRealForce* tank = Marcher(estab.alliedArmour, P(500, 1050));
        const int32_t radius = tank->GetEffectiveRadius();
        const P objective(500 + c.range - radius, 1050);
        ScenTask* task = Along(tank, {P(500, 1050), P(500 + 2000, 1050)}, kTaskAssault);
        task->SetWaypoints({objective});
        ASSERT_EQ(task->GetRoute().Advance(CPodFloat(1), 99999), ScenRoute::kStepMove);
        const int32_t moved = P(500, 1050).DistanceTo(task->GetRouteNextLocation());
        if (c.metres > 0)
            EXPECT_EQ(moved, c.metres);
        else
            EXPECT_GT(moved, 112);
    }
}

TEST_F(RouteStepTest, TheWalkAlongThePoints)
{
    ScenRealForce* unit = Marcher(foot, west);
    ScenTask* task = Along(unit, {west, P(520, 1050), P(540, 1050), east});
    ScenRoute& route = task->GetRoute();

    // Exactly the length of the leg: the step ends on the point.
    ASSERT_EQ(route.Advance(CPodFloat(1), 20), ScenRoute::kStepMove);
    EXPECT_EQ(task->GetRouteNextLocation(), P(520, 1050));
    EXPECT_EQ(route.GetReachedIndex(), 2);
    EXPECT_EQ(route.GetCurrentIndex(), 0);
    // Asked again without a commit, the same step.
    route.Advance(CPodFloat(1), 20);
    EXPECT_EQ(route.GetReachedIndex(), 2);
    // Farther: over a point and on along the next leg.
    route.Advance(CPodFloat(1), 30);
    EXPECT_EQ(task->GetRouteNextLocation(), P(530, 1050));

    // Committed: the unit stands there and the next step starts from it.
    route.Advance(CPodFloat(1), 20);
    unit->SetLocation(task->GetRouteNextLocation());
    route.CommitStep();
    EXPECT_EQ(route.GetCurrentIndex(), 2);
    route.Advance(CPodFloat(1), 10);
    EXPECT_EQ(task->GetRouteNextLocation(), P(530, 1050));

    // A point in the river between two route points gives way to the point ahead.
    ScenRealForce* wader = Marcher(foot, P(1380, 550), "D Coy");
    ScenTask* crossing = Along(wader, {P(1380, 550), P(1650, 550)});
    ASSERT_EQ(crossing->GetRoute().Advance(CPodFloat(1), 50), ScenRoute::kStepMove);
    EXPECT_EQ(crossing->GetRouteNextLocation(), P(1650, 550));
    // Past the first point, on which the unit stood, and the second.
    EXPECT_EQ(crossing->GetRoute().GetReachedIndex(), 2);
}

TEST_F(RouteStepTest, StepCodesOfUnitsThatCannotGoOn)
{
    // Worn out (fatigue stops at 0.9) and without a speed: code 1, standing,
    // speed 0.
    EstabForce* lame = MakeType("Lame", 1, 2, CPodFloat(0), CPodFloat(0));
    ScenRealForce* unit = Marcher(lame, west);
    unit->SetFatigue(CPodFloat(0.95));
    ASSERT_EQ(unit->GetFatigue(), CPodFloat(0.9));
    unit->SetFacing(CPodFloat(1));
    ScenTask* task = Along(unit, {west, east});
    EXPECT_EQ(task->GetRoute().Advance(CPodFloat(1), 99999), ScenRoute::kStepExhausted);
    EXPECT_EQ(task->GetRouteNextLocation(), west);
    EXPECT_EQ(task->GetRouteSpeed(), CPodFloat());
    EXPECT_EQ(task->GetRouteFacing(), CPodFloat(1));
    // Less tired, it still creeps a metre.
    unit->SetFatigue(CPodFloat(0.5));
    EXPECT_EQ(task->GetRoute().Advance(CPodFloat(1), 99999), ScenRoute::kStepMove);
    EXPECT_EQ(west.DistanceTo(task->GetRouteNextLocation()), 1);

    // At the destination, or without a route: hold.
    ScenCrossingPoint* crossing = nullptr;
    int code = -1;
    ScenRealForce* arrived = Marcher(foot, east, "E Coy");
    ScenTask* done = Along(arrived, {east, east});
    EXPECT_FALSE(done->GetRoute().PlanStep(crossing, code));
    EXPECT_EQ(code, ScenRoute::kStepHold);

    // A retreating unit already at its retreat point holds where it is
    // rather than being sent to a next location that was never set.
    ScenRealForce* retreating = Marcher(foot, west, "F Coy");
    ScenTask* back = Along(retreating, {west, east});
    retreating->SetRoutStatus(2);
    retreating->SetStoredPoint(west);
    EXPECT_FALSE(back->GetRoute().PlanStep(crossing, code));
    EXPECT_EQ(code, ScenRoute::kStepHold);
}

TEST_F(RouteStepTest, AStepPlannedAndCommittedToTheEndClearsTheRoute)
{
    ScenRealForce* unit = Marcher(foot, west);
    ScenTask* task = MoveTo(unit, P(800, 1050));
    ASSERT_TRUE(task->GetRoute().HasRoute());
    ScenCrossingPoint* crossing = nullptr;
    int code = -1;
    int steps = 0;
    while (unit->GetLocation() != task->GetLocation() && steps < 20) {
        ASSERT_TRUE(task->GetRoute().PlanStep(crossing, code)) << code;
        unit->SetLocation(task->GetRouteNextLocation());
        task->CommitRouteStep();
        ++steps;
    }
    EXPECT_EQ(unit->GetLocation(), P(800, 1050));
    EXPECT_GT(steps, 1);
    EXPECT_FALSE(task->GetRoute().HasRoute());
    EXPECT_EQ(task->GetRoute().PeekNextLocation(), unit->GetLocation());
}

} // namespace
