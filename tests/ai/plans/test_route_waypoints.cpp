// A task's route and waypoints made usable: the route that keeps clear of the
// side's other tasks, the rest of a route from where the unit stands, the
// reachable and the contested waypoints, and the circle tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/RouteWaypoints.h"
#include "ai/plans/TaskRouteAvoidingTasks.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "map/ProximityGrid.h"
#include "PlanUtilityWorld.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "support/PlanningWorld.h"

using namespace plantest;

namespace {

// Distances are taken to the route's points, not to the legs between them, so the result is only
// as fine as their spacing. A route without points gives 999999, which would pass a greater-than
// check; the callers therefore assert first that a route was found.
int32_t ClosestApproach(const FPRouteOutput& route, const P& point)
{
    int32_t best = 999999;
    for (const P& p : route.GetPoints())
        best = std::min(best, p.DistanceTo(point));
    return best;
}

class RouteWaypointsTest : public PlanUtilityWorld {
protected:
    RouteWaypointsTest()
    {
        unit = Top(s.estab.alliedInfantry, P(450, 3050));
        group = s.Group(unit);
    }

    // A Move of the unit's group through the points; its stored route is
    // the points themselves.
    ScenTask* Move(std::initializer_list<P> points)
    {
        // The task's location is the first point, not the destination; the way onward is in the
        // waypoints and the stored route.
        ScenTask* task = s.Task(group, kTaskMove, *points.begin());
        task->LoadWaypoints(std::vector<P>(points));
        subforcetest::SubForceWorld::SetRoute(*task, points);
        return task;
    }

    ScenRealForce* unit = nullptr;
    ScenForceGroup* group = nullptr;
};

} // namespace

TEST_F(RouteWaypointsTest, AQuickestTaskIsStillRoutedAroundTheSidesTaskLocations)
{
    const P far(5550, 3050);
    const P attackAt(3050, 3050);
    ScenTask* task = s.Task(group, kTaskMove, far);
    task->SetRouteType(kRouteQuickest);

    // The baseline: unit, target and attack location share y = 3050, so without other tasks the
    // route passes close to the point it must later avoid.
    FPRouteOutput straight;
    ASSERT_TRUE(ComputeTaskRouteAvoidingTasks(*task, nullptr, far, straight, nullptr));
    EXPECT_LT(ClosestApproach(straight, attackAt), 200);

    // Another group's attack, listed twice (once as forming up): one cone.
    ScenTask* attack = s.Task(s.Group(Top(s.estab.alliedInfantry, P(3050, 5500))), kTaskAttack, attackAt);
    allies->AddAttackTask(attack);
    allies->AddFupReorgTask(attack);
    FPRouteOutput around;
    ASSERT_TRUE(ComputeTaskRouteAvoidingTasks(*task, nullptr, far, around, nullptr));
    EXPECT_EQ(around.GetPoints().back(), far);
    EXPECT_GT(ClosestApproach(around, attackAt), 800);
}

TEST_F(RouteWaypointsTest, TheProximityGridCoversTheMapInTerrainCells)
{
    const auto grid = CreateProximityGrid();
    ASSERT_TRUE(grid);
    const MapTerrainTable& table = s.w.Table();
    EXPECT_EQ(grid->GetCellSize(), table.GetCellSize());
    EXPECT_EQ(int(grid->GetColumns()), table.GetColumns());
    EXPECT_EQ(int(grid->GetRows()), table.GetRows());
    EXPECT_EQ(grid->GetValue(10, 10), 0u);
}

TEST_F(RouteWaypointsTest, RejoiningTheTaskRoute)
{
    ScenTask* task = Move({P(450, 3050), P(1050, 3050), P(1650, 3050), P(2250, 3050)});
    FPRouteOutput marker;
    // A point off the route, so that an untouched output is recognised by its single (1, 1).
    marker.GetPoints().push_back(P(1, 1));

    struct Case {
        const char* name;
        P at;
        bool changed;
        P first;
        size_t count;
    };
    const int32_t diagonal = s.w.Table().GetDiagonalStepLength();
    // A unit beside a route point replaces that point with its own position: off (1650, 3050) the
    // result is the unit's point and (2250, 3050), two points and not three. An offset of exactly
    // one diagonal step still joins, 10 more does not. Nearest to the last point, the output stays
    // as it was.
    const Case cases[] = {
        {"on the first point: the stored route", P(450, 3050), true, P(450, 3050), 4},
        {"on a middle point: the rest from there", P(1050, 3050), true, P(1050, 3050), 3},
        {"just off the route: the unit's point leads", P(1650, 3050 + diagonal), true, P(1650, 3050 + diagonal), 2},
        {"more than a diagonal step off", P(1650, 3050 + diagonal + 10), false, P(1, 1), 1},
        {"nearest to the last point", P(2250, 3150), false, P(1, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit->SetLocation(c.at);
        FPRouteOutput output = marker;
        RejoinTaskRoute(output, *task);
        EXPECT_EQ(output.GetPoints()[0], c.first);
        EXPECT_EQ(output.GetPoints().size(), c.count);
        if (c.changed) {
            EXPECT_EQ(output.GetPoints().back(), P(2250, 3050));
        }
    }

    // No stored route: nothing changes.
    task->GetRoute().SetRoute(FPRouteOutput());
    unit->SetLocation(P(1050, 3050));
    FPRouteOutput output = marker;
    RejoinTaskRoute(output, *task);
    EXPECT_EQ(output.GetPoints().size(), 1u);
}

TEST_F(RouteWaypointsTest, TheFirstReachableWaypoint)
{
    // A lake of 5 x 5 cells round (3050, 3050).
    for (int c = 28; c <= 32; ++c)
        for (int r = 28; r <= 32; ++r)
            s.w.Put(c, r, TerrainCode::kLake);
    const P wet(3050, 3050);
    const P shore(2650, 3050);
    // Not null at the start, so the IsNull checks show that a failed call clears it.
    P found(7, 7);

    // Failure returns the waypoint count plus one: 1 for an empty list, 3 for two waypoints. Since
    // 1 can also be a valid index, the null point tells the two apart.
    EXPECT_EQ(FindFirstReachableWaypoint(found, {}, 0, 1, 500), 1);
    EXPECT_TRUE(found.IsNull());
    // The last waypoint in the lake: none, without a search.
    EXPECT_EQ(FindFirstReachableWaypoint(found, {P(450, 450), wet}, 0, 1, 500), 3);
    EXPECT_TRUE(found.IsNull());
    // A waypoint in the lake is moved to the shore: taken when the shift is allowed.
    const std::vector<P> waypoints = {P(450, 450), wet, shore};
    // The lake spans 2800 to 3300, so the nearest land cell centre is 300 from its middle. A shift
    // of 500 reaches it; with 50 the waypoint is passed over for the next one. The third argument
    // is the index to start from.
    EXPECT_EQ(FindFirstReachableWaypoint(found, waypoints, 1, 1, 500), 1);
    EXPECT_FALSE(found.IsNull());
    EXPECT_NE(found, wet);
    EXPECT_LE(found.DistanceTo(wet), 500);
    EXPECT_EQ(FindFirstReachableWaypoint(found, waypoints, 1, 1, 50), 2);
    EXPECT_EQ(found, shore);
    EXPECT_EQ(FindFirstReachableWaypoint(found, waypoints, 0, 1, 0), 0);
    EXPECT_EQ(found, P(450, 450));
}

TEST_F(RouteWaypointsTest, TheLastWaypointOnEnemyOrContestedGround)
{
    // The grid needs its size before SetCellControl can address single cells.
    allies->ResizeControlGrid(*Root().GetMap());
    const int32_t c = ControlGridLoc::GetCellSize();
    const std::vector<P> waypoints = {P(150, 150), P(1050, 150), P(2050, 150), P(3050, 150), P(4050, 150)};
    // Integer division turns the point into its control cell, so the value holds for that whole
    // cell.
    auto control = [&](const P& p, int value) { allies->SetCellControl(p.GetX() / c, p.GetY() / c, value); };

    EXPECT_EQ(FindLastControlledWaypoint(*allies, waypoints, 500), -1);
    control(waypoints[1], 2);
    EXPECT_EQ(FindLastControlledWaypoint(*allies, waypoints, 500), 1);
    control(waypoints[2], 4);
    EXPECT_EQ(FindLastControlledWaypoint(*allies, waypoints, 500), 2);
    // Enemy territory (3) does not count, nor a point within the distance of the end.
    control(waypoints[3], 3);
    // Waypoint 3 is 1000 from the end, clear of the 500, so its value alone rules it out. With
    // 2500, waypoint 2 is too near the end at 2000, and waypoint 1 at 3000 is taken. A distance of
    // 0 finds nothing, although cells of waypoints 1 and 2 are still marked.
    EXPECT_EQ(FindLastControlledWaypoint(*allies, waypoints, 500), 2);
    EXPECT_EQ(FindLastControlledWaypoint(*allies, waypoints, 2500), 1);
    EXPECT_EQ(FindLastControlledWaypoint(*allies, waypoints, 0), -1);
}

TEST(RouteCircleTest, PointAndCircleTests)
{
    const std::vector<P> points = {P(0, 0), P(1000, 0)};
    // The limit belongs to the circle: 300 is inside, 301 is not. The circle tests below keep the
    // same rule at 500 and 501.
    EXPECT_TRUE(IsAnyPointWithin(P(1000, 300), points, 300));
    EXPECT_FALSE(IsAnyPointWithin(P(1000, 301), points, 300));
    EXPECT_FALSE(IsAnyPointWithin(P(0, 0), {}, 99999));

    const std::vector<RouteExclusion> circles = {{P(0, 0), 500}, {P(3000, 0), 100}};
    EXPECT_TRUE(IsInsideAnyCircle(circles, P(500, 0)));
    EXPECT_TRUE(IsInsideAnyCircle(circles, P(3000, 100)));
    EXPECT_FALSE(IsInsideAnyCircle(circles, P(501, 0)));
    EXPECT_FALSE(IsInsideAnyCircle({}, P(0, 0)));

    // From a at 2000 to b at 3500: the second centre lies 500 from b.
    EXPECT_TRUE(IsAnyCentreNearer(circles, P(2000, 0), P(3500, 0)));
    // Moving a to 3400 turns the answer: a is now 100 from b, while the second centre is still 500
    // from b and only 400 from a.
    EXPECT_FALSE(IsAnyCentreNearer(circles, P(3400, 0), P(3500, 0)));
    EXPECT_FALSE(IsAnyCentreNearer({}, P(0, 0), P(1, 1)));
}

TEST(TaskRouteBridgeTest, AGroupThatMustRebuildABridgeSearchesWithTheCrossingsOpen)
{
    planworld::PlanningWorld w;
    ScenRealForce* company = w.companies[0][0];
    ScenTask* task = w.GiveTask(company, kTaskMove, planworld::place::kEastBank);
    FPRouteOutput route;
    ASSERT_TRUE(ComputeTaskRouteAvoidingTasks(*task, nullptr, planworld::place::kEastBank, route, nullptr));
    // Saved now, because later searches write into the same route.
    const size_t overTheBridge = route.GetPoints().size();

    // With the bridge blown only the crossing-points-open tables join the banks.
    w.BlowBridge();
    ASSERT_TRUE(MustRebuildBridge(*task->GetForceGroup(), planworld::place::kEastBank));
    // Given just the task's group, start and waypoints, this search keeps the crossings closed and
    // has to fail; otherwise the success after it would say nothing about the blown bridge.
    RouteThroughWaypoints closed;
    closed.group = task->GetForceGroup();
    closed.output = &route;
    closed.start = company->GetLocation();
    task->CopyWaypointsTo(closed.waypoints);
    EXPECT_FALSE(ComputeRouteThroughWaypoints(closed));
    ASSERT_TRUE(ComputeTaskRouteAvoidingTasks(*task, nullptr, planworld::place::kEastBank, route, nullptr));
    EXPECT_EQ(route.GetPoints().back(), planworld::place::kEastBank);
    EXPECT_EQ(route.GetPoints().size(), overTheBridge);
}
