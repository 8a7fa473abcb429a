// The routes of a move and the time they take: the duration of a Move task,
// the mission's route hastened when it would end late, the routes of single
// groups with and without crossings; and the route stepping that follows them.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

PlanMove& Move() { return *PlanMove::GetInstance(); }

// The first battalion's Move of the brigade's mission, to the points.
ScenTask* BattalionMove(PlanningWorld& w, std::vector<P> waypoints)
{
    ScenTask* task = w.battalionTasks[0];
    task->SetWaypoints(waypoints);
    task->SetStartTime(w.Now());
    task->SetStartAtTime(w.Now());
    task->SetMoveRate(kMoveRateNormal);
    return task;
}

ZRDuration MoveRoutesDuration(ScenTask* task, bool& flag, int routeType = kRouteQuickest)
{
    return Move().GetTaskDuration(flag, task, routeType, 2, kPlanTaskMove, task->GetForceGroupValues(), nullptr);
}

// The travel time of a route at the group's speed over the window from now.
ZRDuration TravelAt(const ForceGroupValues& v, int rate, int formation, const FPRouteOutput& route, ZRDateTime start)
{
    ZRDateTime end = start + GetRouteTravelTime(v, rate, route);
    if (const ScenScenario* s = ScenScenario::Get(); s->GetEndTime() < end)
        end = s->GetEndTime();
    return route.GetWeightedTravelTime(GetForceMoveSpeed(v, CPodFloat(1), rate, formation, start, end));
}

// A second river over columns 24 and 25, with a blown crossing where the
// road meets it, as over the first.
void AddSecondRiver(PlanningWorld& w)
{
    MapTerrainTable& table = *w.Root().GetTerrainTable();
    for (int row = 0; row < table.GetRows(); ++row)
        for (int column : {24, 25})
            table.SetCellCode(table.GetCellIndex(column, row), TerrainCode::kMajorRiver, 100);
    for (int column = 23; column <= 26; ++column)
        table.SetCellCode(table.GetCellIndex(column, 15), TerrainCode::kCrossingPoint, 100);
    table.DropMovementTables();
}

TEST(MoveDuration, AMoveThatStartsWhereItEndsTakesNoTimeWhateverItsRouteType)
{
    PlanningWorld w;
    ScenTask* task = BattalionMove(w, {w.battalions[0]->GetLocation()});
    for (int routeType : {kRouteQuickest, kRouteCovered, kRouteAvoidance, kRouteSafest, kRouteShortest,
                          kRouteUnspecified}) {
        bool flag = true;
        EXPECT_EQ(MoveRoutesDuration(task, flag, routeType).GetMinutes(), 0u) << routeType;
        EXPECT_FALSE(flag) << routeType;
        EXPECT_FALSE(task->HasRoute()) << routeType;
    }
}

TEST(MoveDuration, ASearchedRouteIsStoredAndTimedWithPlanningTimeAndADayForABridgeToRebuild)
{
    for (bool blown : {false, true}) {
        PlanningWorld w;
        if (blown)
            w.BlowBridge();
        ScenTask* task = BattalionMove(w, {place::kObjective});
        const ForceGroupValues& v = *task->GetForceGroupValues();
        bool flag = !blown;
        const ZRDuration searched = MoveRoutesDuration(task, flag);
        ASSERT_TRUE(task->HasRoute()) << blown;
        EXPECT_EQ(flag, blown);
        const ZRDuration planning = GetPlanningTime(v, CPodFloat(1));
        ASSERT_GT(planning.GetMinutes(), 0u);

        // The held route is timed as it stands: no planning, no allowance.
        const ZRDuration held = MoveRoutesDuration(task, flag);
        EXPECT_FALSE(flag) << blown;
        FPRouteOutput route;
        task->CopyRouteOutputBeyond(route, 0);
        EXPECT_EQ(held, TravelAt(v, kMoveRateNormal, task->GetFormationType(), route, w.Now())) << blown;
        if (blown) // searched across the crossing, held as the task keeps it
            EXPECT_GE(searched.GetMinutes(), 1440u + planning.GetMinutes() + held.GetMinutes());
        else
            EXPECT_EQ(searched, held + planning);
    }
}

TEST(MoveDuration, ARetreatingUnitFirstRecoversARoutingOneForLonger)
{
    PlanningWorld w;
    ScenTask* task = BattalionMove(w, {place::kWestBank});
    ScenRealForce* unit = task->GetForce();
    bool flag = false;
    MoveRoutesDuration(task, flag); // the route is held from here on
    const ZRDuration calm = MoveRoutesDuration(task, flag);
    ASSERT_GT(calm.GetMinutes(), 0u);
    struct Case {
        int rout;
        int mode;
    };
    for (const Case& c : {Case{2, 2}, Case{4, 2}, Case{3, 3}, Case{5, 3}}) {
        unit->SetRoutStatus(c.rout);
        EXPECT_EQ(MoveRoutesDuration(task, flag).GetMinutes(),
                  calm.GetMinutes() + unit->GetRecoveryDuration(c.mode, CPodFloat()).GetMinutes())
            << c.rout;
    }
    EXPECT_LT(unit->GetRecoveryDuration(2, CPodFloat()), unit->GetRecoveryDuration(3, CPodFloat()));
}

TEST(MoveDuration, AFormationMoveTakesItsBossTasksTimeOrTheTimeLeftAndAChainOfPlansEnds)
{
    PlanningWorld w;
    // The first company's plan under the battalion's Move, in formation.
    ScenTask* boss = BattalionMove(w, {place::kObjective});
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    ScenTask* mission = plan->GetMissionTask();
    mission->SetFormationMove(true);
    mission->SetEndTime(w.Now() + ZRDuration(300));
    ASSERT_TRUE(plan->IsFormationMove(mission));
    bool flag = false;
    MoveRoutesDuration(boss, flag); // its route is held from here on
    const ZRDuration bossTime = MoveRoutesDuration(boss, flag);
    ASSERT_GT(bossTime.GetMinutes(), 0u);
    EXPECT_EQ(MoveRoutesDuration(mission, flag), bossTime);

    // A boss task that takes no time: the objective's time left.
    boss->SetWaypoints({boss->GetForce()->GetLocation()});
    EXPECT_EQ(MoveRoutesDuration(mission, flag), plan->GetObjectiveTask()->GetEndTime() - w.Now());

    // A damaged file whose chain of formation moves comes back on itself:
    // after 99 plans, the time left.
    boss->SetWaypoints({place::kObjective});
    ScenMissionPlan* upper = boss->GetMissionPlan();
    upper->GetMissionTask()->SetFormationMove(true);
    upper->GetMissionTask()->SetEndTime(mission->GetEndTime());
    upper->SetBossTask(mission);
    EXPECT_EQ(MoveRoutesDuration(mission, flag), mission->GetEndTime() - w.Now());
    // Without a boss task, the mission's time left.
    upper->SetBossTask(nullptr);
    EXPECT_EQ(MoveRoutesDuration(boss, flag), upper->GetMissionTask()->GetEndTime() - w.Now());
}

TEST(MoveDuration, TheTaskTimesAddTheOrdersDelayUnlessSkipped)
{
    PlanningWorld w;
    w.Root().SetDelayFactor(CPodFloat(1));
    ScenTask* task = BattalionMove(w, {place::kWestBank});
    bool flag = false;
    MoveRoutesDuration(task, flag);
    const ZRDuration bare = MoveRoutesDuration(task, flag);
    // The orders delay may draw: each is taken from the same seed.
    ZRRandom::SetSeed(41);
    const ZRDuration delay = task->EstimateLeadTime(w.Now(), 2, ZRDateTime(0), nullptr);
    ASSERT_GT(delay.GetMinutes(), 0u);
    const ForceGroupValues* v = task->GetForceGroupValues();
    EXPECT_EQ(Move().SetTaskTimes(flag, task, 0, true, 2, w.Now(), kRouteQuickest, 2, 23, v, nullptr), bare);
    ZRRandom::SetSeed(41);
    EXPECT_EQ(Move().SetTaskTimes(flag, task, 0, false, 2, w.Now(), kRouteQuickest, 2, 23, v, nullptr),
              bare + delay);
}

class MoveRouteEscalation : public ::testing::Test {
protected:
    // The mission's route, timed as the mission stands, with the end given.
    ZRDuration Compute(int routeType, int rate, const ZRDateTime& end, FPRouteOutput& route)
    {
        ScenTask* mission = w.mission->GetMissionTask();
        mission->SetRouteType(routeType);
        mission->SetMoveRate(rate);
        mission->SetEndTime(end);
        return Move().ComputeMoveRoute(w.mission, route, nullptr, nullptr);
    }
    ZRDuration AtMax(const FPRouteOutput& route)
    {
        return route.GetWeightedTravelTime(w.mission->GetMainForceGroup()->GetValues()->slowestSpeed[0]);
    }

    PlanningWorld w;
};

TEST_F(MoveRouteEscalation, ALateMoveIsHastenedBeforeItsRouteTypeIsTouched)
{
    const ZRDateTime far = w.Root().GetEndTime();
    FPRouteOutput safest, quickest, route;
    // The searches and the timing take no draw.
    ZRRandom::SetSeed(99);
    Compute(kRouteSafest, kMoveRateNormal, w.Now(), route);
    bool flag = false;
    Move().GetTaskDuration(flag, w.battalionTasks[0], kRouteSafest, 2, kPlanTaskMove, nullptr, nullptr);
    EXPECT_EQ(ZRRandom::GetSeed(), 99);
    const ZRDuration normal = Compute(kRouteSafest, kMoveRateNormal, far, safest);
    ASSERT_TRUE(safest.HasPoints());
    Compute(kRouteQuickest, kMoveRateNormal, far, quickest);
    ASSERT_GT(normal, AtMax(safest));
    // In time at Max: the Safest route at Max.
    const ZRDuration max = AtMax(safest);
    EXPECT_EQ(Compute(kRouteSafest, kMoveRateNormal, w.Now() + ZRDuration(1) + max, route), max);
    EXPECT_EQ(route.GetPoints(), safest.GetPoints());
    // Late whatever: the Quickest route, at Max after Normal.
    EXPECT_EQ(Compute(kRouteSafest, kMoveRateNormal, w.Now(), route), AtMax(quickest));
    EXPECT_EQ(route.GetPoints(), quickest.GetPoints());
    EXPECT_EQ(Compute(kRouteSafest, kMoveRateMax, w.Now(), route), AtMax(quickest));
    EXPECT_EQ(route.GetPoints(), quickest.GetPoints());
    // A Quickest route is only hastened; at Max nothing is left to try.
    EXPECT_EQ(Compute(kRouteQuickest, kMoveRateNormal, w.Now(), route), AtMax(quickest));
    const ZRDuration asItStands = Compute(kRouteQuickest, kMoveRateMax, far, route);
    EXPECT_EQ(Compute(kRouteQuickest, kMoveRateMax, w.Now(), route), asItStands);
    // The task keeps its own.
    EXPECT_EQ(w.mission->GetMissionTask()->GetRouteType(), kRouteQuickest);
    EXPECT_EQ(w.mission->GetMissionTask()->GetMoveRate(), kMoveRateMax);
}

TEST_F(MoveRouteEscalation, ABridgeToRebuildAddsADay)
{
    const ZRDateTime far = w.Root().GetEndTime();
    FPRouteOutput intact, blown;
    const ZRDuration dry = Compute(kRouteQuickest, kMoveRateNormal, far, intact);
    w.BlowBridge();
    const ZRDuration wet = Compute(kRouteQuickest, kMoveRateNormal, far, blown);
    ASSERT_TRUE(blown.HasPoints());
    EXPECT_GE(wet.GetMinutes(), 1440u + dry.GetMinutes() / 2);
    EXPECT_EQ(wet - ZRDuration(1440), TravelAt(*w.mission->GetMainForceGroup()->GetValues(), kMoveRateNormal,
                                               w.mission->GetMissionTask()->GetFormationType(), blown, w.Now()));
}

TEST(GroupRoutes, ACrossingRouteCostsADayForEachCrossingAndAGroupRouteNone)
{
    PlanningWorld w;
    w.BlowBridge();
    AddSecondRiver(w);
    // A company of its own, with no task in the plan.
    ScenForceGroup& group = *w.GroupOf(w.Unit(w.types.rifleCompany, w.brigade, P(800, 2600)));
    ScenTask* mission = w.mission->GetMissionTask();
    const ForceGroupValues& v = *group.GetValues(true);
    struct Case {
        P waypoint;
        size_t crossings;
    };
    for (const Case& c : {Case{P(2000, 1550), 1u}, Case{P(2800, 1550), 2u}}) {
        FPRouteOutput route;
        const ZRDuration d = EstimateCrossingRoute(w.mission, route, nullptr, group, c.waypoint, ZRDateTime(0));
        ASSERT_EQ(route.GetCrossingPoints().size(), c.crossings) << c.waypoint.GetX();
        EXPECT_EQ(d.GetMinutes(), TravelAt(v, mission->GetMoveRate(), mission->GetFormationType(), route, w.Now())
                                          .GetMinutes() +
                                      1440u * c.crossings)
            << c.waypoint.GetX();
        // Over dry ground alone it gets no farther than the river.
        FPRouteOutput dry;
        EstimateGroupRoute(w.mission, dry, nullptr, group, c.waypoint, nullptr, ZRDateTime(0));
        EXPECT_TRUE(dry.GetPoints().empty() || dry.GetPoints().back().GetX() < 1400) << c.waypoint.GetX();
    }
    // On this bank the group route is the travel estimate from the given start.
    FPRouteOutput route;
    const ZRDateTime later = w.Now() + ZRDuration(120);
    const ZRDuration d = EstimateGroupRoute(w.mission, route, nullptr, group, place::kWestBank, nullptr, later);
    ASSERT_TRUE(route.HasPoints());
    EXPECT_EQ(route.GetPoints().back(), place::kWestBank);
    EXPECT_EQ(d, EstimateRouteTravelTime(v, mission->GetMoveRate(), route, mission->GetFormationType(), later));
}

TEST(GroupRoutes, AGroupSetsOutFromWhereItsLatestTaskPutsIt)
{
    PlanningWorld w;
    ScenRealForce* company = w.Unit(w.types.rifleCompany, w.brigade, P(800, 2600));
    ScenForceGroup& group = *w.GroupOf(company);
    ScenTask* earlier = scentest::AddPlanTask(*w.mission, kTaskMove, kPlanTaskMove, w.Now().GetMinutes() + 60,
                                              w.Now().GetMinutes() + 120, w.GroupOf(company));
    earlier->SetWaypoints({P(500, 2500)});
    FPRouteOutput route;
    EstimateGroupRoute(w.mission, route, nullptr, group, place::kWestBank, nullptr, ZRDateTime(0));
    ASSERT_TRUE(route.HasPoints());
    EXPECT_EQ(route.GetPoints().front(), P(500, 2500));
    // Unless that task is the one to skip.
    EstimateGroupRoute(w.mission, route, nullptr, group, place::kWestBank, earlier, ZRDateTime(0));
    ASSERT_TRUE(route.HasPoints());
    EXPECT_EQ(route.GetPoints().front(), company->GetLocation());
}

TEST(MoveRouteStepping, EveryFormationMovesAtTheScenariosFactorAndMembersKeepStation)
{
    // No map carries movement factors by formation, and formations trail by
    // nothing: the terrain ahead is the scenario's for every formation.
    PlanningWorld w;
    ScenTask* task = BattalionMove(w, {place::kObjective});
    bool flag = false;
    MoveRoutesDuration(task, flag);
    ASSERT_TRUE(task->HasRoute());
    const MapTerrainTable& table = *w.Root().GetTerrainTable();
    const P first = task->GetRoutePoints().front();
    EXPECT_EQ(table.GetFormationMovementFactor(1, first.GetX() / table.GetCellSize(),
                                               first.GetY() / table.GetCellSize(), kFormationLine),
              CPodFloat());
    const CPodFloat column = task->GetRoute().GetTerrainFactorAhead(2000, 1, kFormationRoadColumn);
    for (int formation = kFormationMob; formation <= kFormationInSitu; ++formation)
        EXPECT_EQ(task->GetRoute().GetTerrainFactorAhead(2000, 1, formation), column) << formation;
    ScenForceFormation formation;
    EXPECT_EQ(formation.GetTrailLength(), 0);
}

} // namespace
