#include "ai/intel/ScenRoute.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTaskCodes.h"
#include "support/PodArchiveSupport.h"
#include "support/TaskRouteWorld.h"

using namespace routeworld;
using maptest::CellCentre;
using podtest::LoadBytes;
using podtest::StoreBytes;

namespace {

// 20 x 8 cells of open ground with a lake across columns 8 and 9 that leaves
// rows 0 and 7 open.
TaskRouteWorld LakeWorld()
{
    return TaskRouteWorld({
        "....................",
        "........##..........",
        "........##..........",
        "........##..........",
        "........##..........",
        "........##..........",
        "........##..........",
        "....................",
    });
}

void SetPoints(ScenRoute& route, std::initializer_list<P> points)
{
    FPRouteOutput out;
    out.GetPoints().assign(points.begin(), points.end());
    route.SetRoute(out);
}

}  // namespace

TEST(TaskRouteTest, StoredFormRoundTripsAndOlderVersionsFillTheirGaps)
{
    TaskRouteWorld w = LakeWorld();
    ScenTask* task = w.Task(nullptr, kTaskMove, {CellCentre(5, 5)});
    ScenRoute& route = task->GetRoute();
    FPRouteOutput out;
    for (int i = 0; i < 12; ++i)
        out.GetPoints().push_back(CellCentre(i, 0));
    out.AddHaltIndex(3);
    out.AddHaltIndex(7);
    out.AddHaltIndex(10);
    route.SetRoute(out);
    for (int16_t i = 4; i < 16; ++i)
        route.AddFormationIndex(i);
    route.SetCurrentIndex(8);
    route.SetLastHaltIndex(3);
    route.SetStepsPastHalt(2);
    route.SetJoinLegEnd(6);

    ScenTask* other = w.Task(nullptr, kTaskMove, {});
    LoadBytes(other->GetRoute(), StoreBytes(route, 163), 163);
    const ScenRoute& back = other->GetRoute();
    EXPECT_EQ(back.GetRouteOutput().GetPoints(), route.GetRouteOutput().GetPoints());
    EXPECT_EQ(back.GetFormationIndexList(), route.GetFormationIndexList());
    EXPECT_EQ(back.GetCurrentIndex(), 8);
    EXPECT_EQ(back.GetLastHaltIndex(), 3);
    EXPECT_EQ(back.GetStepsPastHalt(), 2);
    EXPECT_EQ(back.GetJoinLegEnd(), 6);

    // Before 150 the last halt is the largest at or below the current index;
    // before 153 there is no join-leg end.
    ScenTask* old = w.Task(nullptr, kTaskMove, {});
    LoadBytes(old->GetRoute(), StoreBytes(route, 149), 149);
    EXPECT_EQ(old->GetRoute().GetLastHaltIndex(), 7);
    EXPECT_EQ(old->GetRoute().GetStepsPastHalt(), 0);
    EXPECT_EQ(old->GetRoute().GetJoinLegEnd(), -1);
    ScenTask* older = w.Task(nullptr, kTaskMove, {});
    LoadBytes(older->GetRoute(), StoreBytes(route, 152), 152);
    EXPECT_EQ(older->GetRoute().GetLastHaltIndex(), 3);
    EXPECT_EQ(older->GetRoute().GetJoinLegEnd(), -1);

    // Indices off the points are clamped or dropped on loading.
    route.SetCurrentIndex(40);
    route.SetLastHaltIndex(-7);
    route.SetJoinLegEnd(-3);
    route.AddFormationIndex(16);
    ScenTask* damaged = w.Task(nullptr, kTaskMove, {});
    LoadBytes(damaged->GetRoute(), StoreBytes(route, 163), 163);
    EXPECT_EQ(damaged->GetRoute().GetCurrentIndex(), 12);
    EXPECT_EQ(damaged->GetRoute().GetReachedIndex(), 12);
    EXPECT_EQ(damaged->GetRoute().GetLastHaltIndex(), -1);
    EXPECT_EQ(damaged->GetRoute().GetJoinLegEnd(), -1);
    // Thirteen formation indices for twelve points: not this route's.
    EXPECT_TRUE(damaged->GetRoute().GetFormationIndexList().empty());

    // A join-leg end past the last point is the running game's own (a route
    // straightened after its join leg was marked) and reads as on the join leg
    // at every point: it comes back as it was.
    for (const int32_t end : {12, 19}) {
        route.SetJoinLegEnd(end);
        ScenTask* shortened = w.Task(nullptr, kTaskMove, {});
        LoadBytes(shortened->GetRoute(), StoreBytes(route, 163), 163);
        EXPECT_EQ(shortened->GetRoute().GetJoinLegEnd(), end);
    }
}

TEST(TaskRouteTest, ReevaluatedWhenMoreThanFiveMinutesOld)
{
    TaskRouteWorld w = LakeWorld();
    w.root->SetCurrentTime(ZRDateTime(1000));
    ScenRealForce* unit = w.Unit(CellCentre(1, 0));
    ScenTask* task = w.Task(w.Group(unit), kTaskMove, {CellCentre(6, 0)});
    ScenRoute& route = task->GetRoute();
    SetPoints(route, {CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0)});
    ASSERT_EQ(route.GetRouteOutput().GetPlainLength(), 0);

    w.root->SetCurrentTime(ZRDateTime(1005));
    EXPECT_EQ(route.GetRouteOutput(false).GetPlainLength(), 0);
    w.root->SetCurrentTime(ZRDateTime(1006));
    EXPECT_EQ(route.GetRouteOutput(true).GetPlainLength(), 0);
    EXPECT_EQ(route.GetRouteOutput(false).GetPlainLength(), 300);
    EXPECT_EQ(route.GetStamp(), ZRDateTime(1006));
    EXPECT_EQ(route.GetRouteOutput().GetPointCount(), 3);
}

TEST(TaskRouteTest, HeadingsTravelTimesAndLengths)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* unit = w.Unit(CellCentre(0, 0));
    ScenTask* task = w.Task(w.Group(unit), kTaskMove, {CellCentre(3, 3)});
    ScenRoute& route = task->GetRoute();

    EXPECT_EQ(route.GetFinalHeading(), CPodFloat());
    SetPoints(route, {CellCentre(0, 0)});
    EXPECT_EQ(route.GetFinalHeading(), CPodFloat());
    // Coinciding last points: the bearing of the last leg with length.
    SetPoints(route, {CellCentre(0, 0), CellCentre(1, 1), CellCentre(1, 1), CellCentre(1, 1)});
    EXPECT_EQ(route.GetFinalHeading(), CellCentre(0, 0).AngleTo(CellCentre(1, 1)));
    SetPoints(route, {CellCentre(1, 1), CellCentre(1, 1)});
    EXPECT_EQ(route.GetFinalHeading(), CPodFloat());
    SetPoints(route, {CellCentre(0, 0), CellCentre(0, 3), CellCentre(3, 3)});
    EXPECT_EQ(route.GetLegHeading(0), route.GetLegHeading(1));
    EXPECT_EQ(route.GetLegHeading(2), CellCentre(0, 3).AngleTo(CellCentre(3, 3)));

    // Lengths in mean cell steps: (100 + 141) / 2 = 120.
    EXPECT_EQ(route.GetRouteLength(), 360);
    route.SetCurrentIndex(1);
    EXPECT_EQ(route.GetRemainingLength(), 240);
    EXPECT_TRUE(route.ExtendsBeyond(119));
    EXPECT_FALSE(route.ExtendsBeyond(120));

    // 3000 m at 6 km/h, 100 m a minute: 30 minutes; below a whole metre a
    // minute the division is by one metre.
    FPRouteOutput out = route.GetRouteOutput();
    out.SetPlainLength(3000);
    out.SetWeightedLength(4550);
    route.SetRoute(out);
    EXPECT_EQ(route.GetTravelTime(CPodFloat(6)).GetMinutes(), 30u);
    EXPECT_EQ(route.GetWeightedTravelTime(CPodFloat(6)).GetMinutes(), 45u);
    EXPECT_EQ(route.GetTravelTime(CPodFloat(0.05)).GetMinutes(), 3000u);
    EXPECT_EQ(route.GetTravelTime(CPodFloat()).GetMinutes(), 3000u);
}

TEST(TaskRouteTest, RemainingPointsAndDistinctRoutes)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* unit = w.Unit(CellCentre(0, 1));
    ScenTask* task = w.Task(w.Group(unit), kTaskMove, {CellCentre(5, 0)});
    ScenRoute& route = task->GetRoute();
    SetPoints(route, {CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0), CellCentre(4, 0),
                      CellCentre(5, 0)});
    route.SetCurrentIndex(4);
    std::vector<P> rest;
    route.GetRemainingPoints(rest);
    EXPECT_EQ(rest, (std::vector<P>{CellCentre(0, 1), CellCentre(4, 0), CellCentre(5, 0)}));
    route.SetCurrentIndex(5);
    route.GetRemainingPoints(rest);
    EXPECT_TRUE(rest.empty());

    route.SetCurrentIndex(0);
    FPRouteOutput same;
    same.GetPoints().assign(route.GetRouteOutput().GetPoints().begin(), route.GetRouteOutput().GetPoints().end());
    FPRouteOutput apart;
    for (int i = 0; i < 6; ++i)
        apart.GetPoints().push_back(CellCentre(i, 7));
    // Over 4 mean steps: the same route shares its points 1..4.
    EXPECT_FALSE(route.IsMostlyDistinctFrom(same, 480, CPodFloat(0.5)));
    EXPECT_TRUE(route.IsMostlyDistinctFrom(apart, 480, CPodFloat(0.5)));
    EXPECT_FALSE(route.IsMostlyDistinctFrom(FPRouteOutput(), 480, CPodFloat(0.5)));
    EXPECT_FALSE(route.IsMostlyDistinctFrom(apart, 100, CPodFloat(0.5)));
}

// A task's route overlaps another when that one shares at least the fraction
// of its points over the distance with what is left of the task's route.
TEST(TaskRouteTest, ATaskRouteOverlapsARouteSharingItsPoints)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* unit = w.Unit(CellCentre(0, 0));
    ScenTask* task = w.Task(w.Group(unit), kTaskMove, {CellCentre(5, 0)});
    FPRouteOutput half;
    EXPECT_FALSE(task->RouteOverlaps(half, 480, CPodFloat(0.5)));
    SetPoints(task->GetRoute(), {CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0),
                                 CellCentre(4, 0), CellCentre(5, 0)});
    // Its second and third points on the task's route, then away from it.
    for (const P& p : {CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(2, 3), CellCentre(2, 4)})
        half.GetPoints().push_back(p);
    // Over 4 mean steps 2 of 4 points are shared.
    EXPECT_TRUE(task->RouteOverlaps(half, 480, CPodFloat(0.5)));
    EXPECT_FALSE(task->RouteOverlaps(half, 480, CPodFloat(0.75)));
    EXPECT_FALSE(task->RouteOverlaps(FPRouteOutput(), 480, CPodFloat(0.1)));
    EXPECT_FALSE(task->RouteOverlaps(half, 100, CPodFloat(0.1))); // shorter than a step
    // Once the unit is past those points nothing is shared.
    task->GetRoute().SetCurrentIndex(3);
    EXPECT_FALSE(task->RouteOverlaps(half, 480, CPodFloat(0.25)));
}

TEST(TaskRouteTest, ResetReachesFormationMembersAndStopsOnACycle)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* leader = w.Unit(CellCentre(0, 0));
    ScenRealForce* member = w.Unit(CellCentre(0, 1));
    ScenTask* lead = w.Task(w.Group(leader), kTaskMove, {CellCentre(5, 0)});
    ScenTask* follow = w.Task(w.Group(member), kTaskMove, {CellCentre(5, 1)});
    member->SetCurrentTaskRef(follow);
    leader->SetCurrentTaskRef(lead);
    auto* formation = w.Add(new ScenForceFormation());
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    subGroup->SetRootForce(member);
    formation->AddSubGroup(subGroup);
    lead->SetFormation(formation);
    follow->SetFormationSubGroup(subGroup);
    // The member's task leads the formation back: a cycle.
    follow->SetFormation(formation);
    auto* own = w.Add(new ScenFormationSubGroup());
    own->SetRootForce(leader);
    formation->AddSubGroup(own);
    lead->SetFormationSubGroup(own);

    SetPoints(lead->GetRoute(), {CellCentre(0, 0), CellCentre(1, 0)});
    SetPoints(follow->GetRoute(), {CellCentre(0, 1), CellCentre(1, 1)});
    lead->GetRoute().Reset();
    EXPECT_FALSE(lead->GetRoute().HasRoute());
    EXPECT_FALSE(follow->GetRoute().HasRoute());

    // A retreating member keeps its route.
    SetPoints(follow->GetRoute(), {CellCentre(0, 1), CellCentre(1, 1)});
    member->SetRoutStatus(2);
    lead->GetRoute().Reset();
    EXPECT_TRUE(follow->GetRoute().HasRoute());
}

TEST(TaskRouteTest, FormationTestsAndOffsetsAlongTheMarch)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* unit = w.Unit(CellCentre(0, 0));
    ScenTask* task = w.Task(w.Group(unit), kTaskMove, {CellCentre(5, 0)});
    EXPECT_FALSE(IsFormationRouteTask(*task, false));
    task->SetFormationMove(true);
    EXPECT_TRUE(IsFormationRouteTask(*task, false));
    EXPECT_FALSE(IsFormationRouteTask(*task, true));
    task->SetType(kTaskDefend);
    EXPECT_FALSE(IsFormationRouteTask(*task, false));

    for (int role = 0; role <= 9; ++role)
        EXPECT_EQ(RoleLeadsMarch(role), role == 0 || role == 1 || role == 3 || role == 4 || role == 5) << role;

    // Mean step 120: 330 m are (330 + 60) / 120 = 3 steps.
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    task->SetFormationSubGroup(subGroup);
    struct Case {
        CPodFloat angle;
        int role;
        int expected;
    };
    const Case cases[] = {
        {CPodFloat(), kRoleLeftGuard, -3},
        {CPodFloat(3.1415), kRoleLeftGuard, 3},
        {-CPodFloat(3.1415), kRoleLeftGuard, 3},
        {ZRPi / 2, kRoleLeftGuard, -3},       // lateral 330, ahead
        {CPodFloat(2.5), kRoleLeftGuard, 2},  // lateral 197, behind
        {-CPodFloat(0.5), kRoleLeftGuard, -1},
    };
    for (const Case& c : cases) {
        ZRPolarCoord<int32_t> offset;
        offset.SetAngle(c.angle);
        offset.SetDistance(330);
        subGroup->SetOffset(offset);
        subGroup->SetRole(c.role);
        EXPECT_EQ(GetOffsetAlongMarch(*task), c.expected) << CPodFloatToDouble(c.angle);
    }
    // In a road column the Advance and Main Guards lead, the rest follow.
    ScenTask* boss = w.Task(w.Group(w.Unit(CellCentre(2, 2))), kTaskMove, {CellCentre(9, 0)});
    boss->SetFormationType(kFormationRoadColumn);
    auto* plan = w.Add(new ScenMissionPlan());
    plan->SetBossTask(boss);
    task->SetMissionPlan(plan);
    subGroup->SetRole(kRoleMainGuard);
    EXPECT_EQ(GetOffsetAlongMarch(*task), -3);
    subGroup->SetRole(kRoleRearGuard);
    EXPECT_EQ(GetOffsetAlongMarch(*task), 3);
}

TEST(TaskRouteTest, StopIndexIsTheLeadersNearestFormationPoint)
{
    TaskRouteWorld w = LakeWorld();
    ScenTask* leader = w.Task(w.Group(w.Unit(CellCentre(0, 0))), kTaskAssault, {CellCentre(6, 0)});
    ScenTask* follower = w.Task(w.Group(w.Unit(CellCentre(0, 1))), kTaskAssault, {CellCentre(6, 1)});
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    leader->SetFormationSubGroup(subGroup);
    ScenRoute& route = follower->GetRoute();

    // No formation index list: 0.
    route.SetStopIndex(*leader, CellCentre(4, 0));
    EXPECT_EQ(route.GetStopIndex(), 0);
    SetPoints(leader->GetRoute(), {CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0),
                                   CellCentre(4, 0), CellCentre(5, 0)});
    for (int16_t i : {10, 11, 12, 13, 14})
        leader->GetRoute().AddFormationIndex(i);
    leader->GetRoute().SetCurrentIndex(1);
    route.SetStopIndex(*leader, CellCentre(3, 1));
    EXPECT_EQ(route.GetStopIndex(), 3);
    // Beyond the index list nothing is scanned.
    route.SetStopIndex(*leader, CellCentre(5, 0));
    EXPECT_EQ(route.GetStopIndex(), 4);
    for (int role : {kRoleRearGuard, kRoleInSituGuard, kRoleLineFiller, kRoleSupportFiller, kRoleInSituFiller}) {
        subGroup->SetRole(role);
        route.SetStopIndex(*leader, CellCentre(3, 1));
        EXPECT_EQ(route.GetStopIndex(), -1) << role;
    }
}

// ---------------------------------------------------------------- building

TEST(TaskRouteBuildingTest, WaypointSearchGoesLegByLegAndKeepsAFailedStatus)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* unit = w.Unit(CellCentre(2, 3));
    ScenForceGroup* group = w.Group(unit);
    FPRouteOutput out;
    RouteThroughWaypoints request;
    request.group = group;
    request.output = &out;
    request.start = CellCentre(2, 3);
    request.waypoints = {CellCentre(8, 0), CellCentre(15, 3)};
    ASSERT_TRUE(ComputeRouteThroughWaypoints(request));
    EXPECT_EQ(out.GetStatus(), 0);
    EXPECT_EQ(out.GetPoints().front(), CellCentre(2, 3));
    EXPECT_EQ(out.GetPoints().back(), CellCentre(15, 3));
    EXPECT_EQ(out.FindPointIndex(CellCentre(8, 0)), 6);
    EXPECT_GT(out.GetPlainLength(), 0);

    // A waypoint in the lake: the leg's status, no points.
    request.waypoints = {CellCentre(8, 3)};
    EXPECT_FALSE(ComputeRouteThroughWaypoints(request));
    EXPECT_FALSE(out.HasPoints());
    EXPECT_NE(out.GetStatus(), 0);
}

TEST(TaskRouteBuildingTest, RebuildGivesThePlainRetreatAndAtDestinationRoutes)
{
    TaskRouteWorld w = LakeWorld();
    ScenRealForce* unit = w.Unit(CellCentre(2, 3));
    ScenTask* task = w.Task(w.Group(unit), kTaskMove, {CellCentre(15, 3)});
    ScenRoute& route = task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    ASSERT_TRUE(route.HasRoute());
    EXPECT_EQ(route.GetStatus(), 0);
    EXPECT_EQ(route.GetRouteOutput().GetPoints().back(), CellCentre(15, 3));
    // The shortest route through the gap below the lake is no longer than the quickest.
    const int quickest = route.GetRouteOutput().GetPointCount();
    task->SetRouteType(kRouteShortest);
    route.RebuildShortest();
    ASSERT_EQ(route.GetStatus(), 0);
    EXPECT_EQ(route.GetRouteOutput().GetPoints().front(), CellCentre(2, 3));
    EXPECT_EQ(route.GetRouteOutput().GetPoints().back(), CellCentre(15, 3));
    EXPECT_LE(route.GetRouteOutput().GetPointCount(), quickest);

    unit->SetLocation(CellCentre(15, 3));
    route.Rebuild(CPodFloat(), 0);
    EXPECT_FALSE(route.HasRoute());
    EXPECT_EQ(route.GetStatus(), 2);

    // Retreating: the shortest way to the retreat point, whatever the task.
    unit->SetRoutStatus(2);
    unit->SetStoredPoint(CellCentre(12, 7));
    route.Rebuild(CPodFloat(), 0);
    ASSERT_TRUE(route.HasRoute());
    EXPECT_EQ(route.GetRouteOutput().GetPoints().back(), CellCentre(12, 7));
    unit->SetLocation(CellCentre(12, 7));
    route.RebuildShortest();
    EXPECT_EQ(route.GetStatus(), 2);

    // A formation move without sub-group or boss task cannot be built.
    unit->SetRoutStatus(0);
    unit->SetLocation(CellCentre(2, 3));
    task->SetFormationMove(true);
    route.Rebuild(CPodFloat(), 0);
    EXPECT_EQ(route.GetStatus(), 1);
}

TEST(TaskRouteBuildingTest, ShortcutReachBoxPassesOnlyPairsOutOfReachAndApart)
{
    // Every offset near the reach, and a spread of offsets up to the guard, in
    // all four directions and at several slants: a pair passed must measure
    // beyond the reach both ways, where the root's rounding bites hardest.
    // The reaches past 2^17 are where a box with no allowance for rounding fails.
    for (const int32_t reach : {4, 100, 400, 1000, 2000, 4000, 131000, 150001, 200000, 250000}) {
        const P a(70000, 90000);
        for (int32_t m = 0; m < (1 << 18) + 64; m += m + 100 >= reach && m < reach + 6000 ? 1 : 37)
            for (const int32_t slant : {0, 1, m / 7, m / 2, m - 1, m})
                for (const int sign : {1, -1}) {
                    const P pairs[2] = {P(a.GetX() + sign * m, a.GetY() - sign * slant),
                                        P(a.GetX() + sign * slant, a.GetY() + sign * m)};
                    for (const P& b : pairs) {
                        if (!IsBeyondShortcutReach(a, b, reach))
                            continue;
                        ASSERT_GT(a.DistanceTo(b), reach) << reach << ": " << b.GetX() << "," << b.GetY();
                        ASSERT_GT(b.DistanceTo(a), reach) << reach << ": " << b.GetX() << "," << b.GetY();
                    }
                }
        // It spares all but a thin band beyond the reach, and never a pair
        // whose fixed-point distance would wrap.
        EXPECT_FALSE(IsBeyondShortcutReach(a, P(a.GetX() + reach, a.GetY()), reach));
        EXPECT_TRUE(IsBeyondShortcutReach(a, P(a.GetX() + reach + 40, a.GetY() - reach), reach));
        if (reach < (1 << 17))
            EXPECT_TRUE(IsBeyondShortcutReach(a, P(a.GetX(), a.GetY() - (1 << 18) + 1), reach));
        EXPECT_FALSE(IsBeyondShortcutReach(a, P(a.GetX() - (1 << 18), a.GetY()), reach));
        EXPECT_FALSE(IsBeyondShortcutReach(P(INT32_MIN, 0), P(INT32_MAX, 0), reach));
    }

    // Four cells of 100 units: no pair passed lies in cells next to each
    // other, on either side of the origin, where cells round toward zero.
    TaskRouteWorld w(10, 10);
    const Map* map = w.root->GetMap();
    ASSERT_NE(map, nullptr);
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-450, 450);
    int passed = 0;
    for (int i = 0; i < 200000; ++i) {
        const P p(coordinate(random), coordinate(random));
        const P q(coordinate(random), coordinate(random));
        if (!IsBeyondShortcutReach(p, q, 400))
            continue;
        ++passed;
        ASSERT_FALSE(map->AreAdjacentCells(p, q)) << p.GetX() << "," << p.GetY() << " " << q.GetX() << "," << q.GetY();
    }
    EXPECT_GT(passed, 0);
}

TEST(TaskRouteBuildingTest, ShortcutReachRunsFindTheSamePointsAsTheBoxTestOneByOne)
{
    // Lists of every shape the runs' boxes must bound: a route's cell steps,
    // points crowded round one place, scattered jumps reaching past the
    // guard, and coordinates at the ends of the range. Each list is edited
    // and its runs built again from the edit only, as straightening does.
    std::mt19937 random(11);
    const auto walk = [&](int n, int32_t step, P at) {
        std::vector<P> points;
        std::uniform_int_distribution<int32_t> d(-step, step);
        for (int k = 0; k < n; ++k) {
            points.push_back(at);
            at = P(at.GetX() + d(random), at.GetY() + d(random));
        }
        return points;
    };
    const auto scatter = [&](int n, int32_t low, int32_t high) {
        std::vector<P> points;
        std::uniform_int_distribution<int32_t> d(low, high);
        for (int k = 0; k < n; ++k)
            points.emplace_back(d(random), d(random));
        return points;
    };
    const std::vector<std::vector<P>> lists = {
        walk(300, 100, P(5000, 5000)),
        walk(200, 450, P(-2000, 1000)),
        scatter(150, 0, 1200),
        scatter(150, -(1 << 18), 1 << 18),
        scatter(100, 100000, 100000 + (1 << 19)),
        scatter(60, INT32_MIN, INT32_MAX),
        walk(13, 100, P(0, 0)),
    };
    for (const int32_t reach : {-50, 0, 4, 400, 1000, 131000}) {
        for (std::vector<P> points : lists) {
            ShortcutReachRuns runs(reach);
            runs.Build(points);
            for (int edit = 0; edit < 12; ++edit) {
                const int n = int(points.size());
                std::uniform_int_distribution<int> index(0, n - 1);
                for (int probe = 0; probe < 300; ++probe) {
                    const P a = probe % 3 ? points[size_t(index(random))] : scatter(1, -3000, 9000)[0];
                    int lowest = index(random);
                    int highest = index(random);
                    if (lowest > highest)
                        std::swap(lowest, highest);
                    int expected = highest;
                    while (expected >= lowest && IsBeyondShortcutReach(a, points[size_t(expected)], reach))
                        --expected;
                    const int found = runs.Previous(a, highest, lowest);
                    if (expected >= lowest) {
                        ASSERT_EQ(found, expected) << reach << " " << lowest << ".." << highest;
                    } else {
                        ASSERT_LT(found, lowest) << reach << " " << lowest << ".." << highest;
                    }
                }
                // Cut a stretch and put a shorter or longer one in its place.
                const int at = index(random);
                const int cut = std::min(n - at, int(random() % 20));
                std::vector<P> inserted = walk(int(random() % 12), 300, points[size_t(at)]);
                points.erase(points.begin() + at, points.begin() + at + cut);
                if (points.size() + inserted.size() < 8)
                    inserted = walk(8, 300, P(0, 0));
                points.insert(points.begin() + at, inserted.begin(), inserted.end());
                runs.Build(points, at);
            }
        }
    }
}

TEST(TaskRouteBuildingTest, StraighteningJoinsAdjacentPointsAndAvoidsSlowGround)
{
    TaskRouteWorld w = TaskRouteWorld({
        "....m.....",
        "....m.....",
        "....m.....",
        "....m.....",
        "....m.....",
        "..........",
    });
    ScenForceGroup* group = w.Group(w.Unit(CellCentre(0, 0)));
    // A loop that comes back beside its start is cut at the adjacent point;
    // a bend within four cells is cut by a shorter path.
    std::vector<P> loop = {CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 1), CellCentre(2, 2),
                           CellCentre(1, 2), CellCentre(1, 1), CellCentre(0, 2), CellCentre(0, 3), CellCentre(0, 4)};
    int join = -1;
    int leave = -1;
    StraightenRoute(loop, *group, nullptr, nullptr, join, leave, false);
    EXPECT_EQ(loop, (std::vector<P>{CellCentre(0, 0), CellCentre(1, 1), CellCentre(0, 2), CellCentre(0, 3),
                                    CellCentre(0, 4)}));
    std::vector<P> bend = {CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 1), CellCentre(2, 2),
                           CellCentre(1, 2), CellCentre(0, 1), CellCentre(1, 1), CellCentre(2, 0),
                           CellCentre(3, 0), CellCentre(4, 0), CellCentre(5, 0)};
    StraightenRoute(bend, *group, nullptr, nullptr, join, leave, false);
    EXPECT_EQ(bend, (std::vector<P>{CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0),
                                    CellCentre(4, 0), CellCentre(5, 0)}));

    // A detour around the marsh (speed 10) is never cut through it.
    std::vector<P> detour = {CellCentre(3, 3), CellCentre(3, 4), CellCentre(3, 5), CellCentre(4, 5),
                             CellCentre(5, 5), CellCentre(5, 4), CellCentre(5, 3), CellCentre(6, 3),
                             CellCentre(7, 3), CellCentre(8, 3), CellCentre(9, 3)};
    std::vector<int16_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    StraightenRoute(detour, *group, &indices, nullptr, join, leave, false);
    EXPECT_LT(detour.size(), 11u);
    EXPECT_EQ(indices.size(), detour.size());
    for (const P& p : detour)
        EXPECT_FALSE(p.GetX() / 100 == 4 && p.GetY() / 100 <= 4) << p.GetX() << "," << p.GetY();
    EXPECT_EQ(detour.back(), CellCentre(9, 3));
}

namespace {

// A leader marching along row 2 and a member a little below it, in the
// leader's formation, with the role and offset given.
struct March {
    explicit March(TaskRouteWorld& w, int role, ZRPolarCoord<int32_t> offset = {})
    {
        leader = w.Unit(CellCentre(1, 2));
        boss = w.Task(w.Group(leader), kTaskMove, {CellCentre(18, 2)});
        boss->GetRoute().Rebuild(CPodFloat(), 0);
        member = w.Unit(CellCentre(1, 4));
        task = w.Task(w.Group(member), kTaskMove, {CellCentre(18, 4)});
        task->SetFormationMove(true);
        auto* subGroup = w.Add(new ScenFormationSubGroup());
        subGroup->SetRole(role);
        subGroup->SetOffset(offset);
        task->SetFormationSubGroup(subGroup);
        auto* plan = w.Add(new ScenMissionPlan());
        plan->SetBossTask(boss);
        task->SetMissionPlan(plan);
    }
    ScenRealForce* leader;
    ScenTask* boss;
    ScenRealForce* member;
    ScenTask* task;
};

TaskRouteWorld OpenWorld()
{
    return TaskRouteWorld({
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
    });
}

}  // namespace

TEST(TaskRouteBuildingTest, ACentreGuardFollowsTheLeadersPoints)
{
    TaskRouteWorld w = OpenWorld();
    March march(w, kRoleCentreGuard);
    const auto& lead = march.boss->GetRoute().GetRouteOutput().GetPoints();
    ASSERT_EQ(lead.size(), 18u);
    ScenRoute& route = march.task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    ASSERT_EQ(route.GetStatus(), 0);
    const auto& points = route.GetRouteOutput().GetPoints();
    EXPECT_EQ(points.back(), CellCentre(18, 4));
    EXPECT_EQ(route.GetFormationIndexList().size(), points.size());
    EXPECT_GE(route.GetJoinLegEnd(), 0);
    // The middle of the march is the leader's own row, point for point, and
    // each point maps to its leader point.
    const int at = route.GetRouteOutput().FindPointIndex(CellCentre(6, 2));
    ASSERT_LT(at, int(points.size()));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(points[size_t(at + k)], lead[size_t(5 + k)]);
        EXPECT_EQ(route.GetFormationIndexList()[size_t(at + k)], 5 + k);
    }

    // A leader already at its destination: the member's own way.
    march.leader->SetLocation(CellCentre(18, 2));
    route.Rebuild(CPodFloat(), 0);
    ASSERT_EQ(route.GetStatus(), 0);
    EXPECT_EQ(route.GetRouteOutput().FindPointIndex(CellCentre(6, 2)), route.GetRouteOutput().GetPointCount() + 1);
    EXPECT_TRUE(route.GetFormationIndexList().empty());
}

TEST(TaskRouteBuildingTest, AFlankGuardMarchesBesideTheLeader)
{
    TaskRouteWorld w = OpenWorld();
    // 200 m to the side of the march: the offset turns with the march's bearing
    // (-pi/2 eastwards), so -pi/2 puts the member 200 m south of the leader.
    ZRPolarCoord<int32_t> offset;
    offset.SetAngle(-(ZRPi / 2));
    offset.SetDistance(200);
    March march(w, kRoleRightGuard, offset);
    ScenRoute& route = march.task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    ASSERT_EQ(route.GetStatus(), 0);
    const auto& points = route.GetRouteOutput().GetPoints();
    EXPECT_EQ(points.back(), CellCentre(18, 4));
    EXPECT_EQ(route.GetFormationIndexList().size(), points.size());
    // Beside the leader's row, two rows south, not on it.
    int onRow = 0;
    for (const P& p : points)
        onRow += p.GetY() / 100 == 4 ? 1 : 0;
    EXPECT_GT(onRow, 10);
}

TEST(TaskRouteBuildingTest, ARoadColumnMemberFollowsItsLeaderOverTheBridge)
{
    TaskRouteWorld w({
        "..........rr........",
        "..........bb........",
        "..........rr........",
        "..........rr........",
        "..........rr........",
        "..........rr........",
    });
    ScenRealForce* leader = w.Unit(CellCentre(2, 3));
    ScenTask* boss = w.Task(w.Group(leader), kTaskMove, {CellCentre(17, 3)});
    boss->SetFormationType(kFormationRoadColumn);
    boss->GetRoute().Rebuild(CPodFloat(), 0);
    ASSERT_LT(boss->GetRoute().GetRouteOutput().FindPointIndex(CellCentre(10, 1)),
              boss->GetRoute().GetRouteOutput().GetPointCount());

    ScenRealForce* member = w.Unit(CellCentre(1, 4));
    ScenTask* task = w.Task(w.Group(member), kTaskMove, {CellCentre(16, 4)});
    task->SetFormationMove(true);
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    subGroup->SetRole(kRoleRearGuard);
    ZRPolarCoord<int32_t> offset;
    offset.SetAngle(CPodFloat(3.1415));
    offset.SetDistance(300);
    subGroup->SetOffset(offset);
    task->SetFormationSubGroup(subGroup);
    auto* plan = w.Add(new ScenMissionPlan());
    plan->SetBossTask(boss);
    task->SetMissionPlan(plan);

    ScenRoute& route = task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    ASSERT_EQ(route.GetStatus(), 0);
    const FPRouteOutput& out = route.GetRouteOutput();
    EXPECT_EQ(out.GetPoints().back(), CellCentre(16, 4));
    // Over the leader's bridge, on the leader's own points: a road column
    // copies them without an offset, so each maps to the same leader point.
    const int on = out.FindPointIndex(CellCentre(10, 1));
    ASSERT_LT(on, out.GetPointCount());
    const int leaderIndex = boss->GetRoute().GetRouteOutput().FindPointIndex(CellCentre(10, 1));
    EXPECT_EQ(route.GetFormationIndexList()[size_t(on)], leaderIndex);
    EXPECT_GT(out.GetFirstBridgeIndex(), 0);
}

TEST(TaskRouteBuildingTest, AHeadquartersInRoadColumnKeepsNoDistanceFromItsOwnGuardAhead)
{
    TaskRouteWorld w = OpenWorld();
    ScenRealForce* hq = w.Unit(CellCentre(1, 2));
    hq->SetUnitDepth(450);
    ScenTask* march = w.Task(w.Group(hq), kTaskMove, {CellCentre(18, 2)});
    march->SetFormationType(kFormationRoadColumn);
    march->SetFormation(w.Add(new ScenForceFormation()));
    march->GetRoute().Rebuild(CPodFloat(), 0);
    ASSERT_EQ(march->GetRoute().GetStatus(), 0);
    hq->SetCurrentTask(march);

    // The guard stands three cells up the road, nearer than half their depths (580).
    ScenRealForce* guard = w.Unit(CellCentre(4, 2));
    guard->SetUnitDepth(710);
    ScenTask* guardTask = w.Task(w.Group(guard), kTaskMove, {CellCentre(18, 2)});
    auto* plan = w.Add(new ScenMissionPlan());
    guardTask->SetMissionPlan(plan);
    guard->SetCurrentTask(guardTask);
    hq->SetUnitAhead(guard);

    // The guard paces with the headquarters' own march, so the headquarters
    // does not wait on it as well: each would wait for the other.
    plan->SetBossTask(march);
    CPodFloat factor;
    int32_t limit = 0;
    EXPECT_FALSE(march->GetRoute().IsRoadColumnHold(factor, limit));
    EXPECT_EQ(limit, 99999);

    // The same unit under another headquarters' march is kept at its distance
    // until it is far enough ahead.
    ScenTask* other = w.Task(w.Group(w.Unit(CellCentre(1, 5))), kTaskMove, {CellCentre(18, 5)});
    plan->SetBossTask(other);
    EXPECT_TRUE(march->GetRoute().IsRoadColumnHold(factor, limit));
    guard->SetLocation(CellCentre(12, 2));
    EXPECT_FALSE(march->GetRoute().IsRoadColumnHold(factor, limit));
}
