// A task's waypoints kept on ground its force can reach, its crossing point, its
// location against the control grid, and the extent it covers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapObj.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenSide.h"
#include "support/ScenarioBuilderSides.h"
#include "support/TaskRouteWorld.h"

namespace {

using routeworld::P;
using routeworld::TaskRouteWorld;

// Cells are 100 wide, so Centre(2, 2) is (250, 250).
P Centre(int column, int row)
{
    return P(column * 100 + 50, row * 100 + 50);
}

// A lake at columns 2-3 of rows 2-3 and marsh, which vehicles cannot cross, at
// columns 6-7.
TaskRouteWorld DrawnWorld()
{
    return TaskRouteWorld({
        "..........",
        "..........",
        "..##..mm..",
        "..##..mm..",
        "..........",
        "..........",
    });
}

// Fire is aimed where it is put; a manoeuvre is moved off ground it cannot
// cross, by the force's movement class (foot without a force).
TEST(TaskLocation, WaypointsStayOnReachableGround)
{
    TaskRouteWorld world = DrawnWorld();
    ScenRealForce* unit = world.Unit(Centre(0, 0));
    ScenForceGroup* foot = world.Group(unit, 1);
    // Set off from the cell's centre, at (260, 260), so that an exact match also shows that the
    // point was not snapped to the centre.
    const P inLake = Centre(2, 2) + P(10, 10);
    const P inMarsh = Centre(6, 2);

    ScenTask* bombard = world.Task(foot, kTaskBombard, {});
    bombard->SetLocation(inLake);
    EXPECT_EQ(bombard->GetLocation(), inLake);
    bombard->AppendWaypoint(inLake);
    // The location set before is waypoint 0, so the appended point has index 1.
    EXPECT_EQ(bombard->GetWaypoint(1), inLake);

    ScenTask* move = world.Task(foot, kTaskMove, {});
    move->SetLocation(inLake);
    EXPECT_NE(move->GetLocation(), inLake);
    // Where the point is moved to is left open; it only has to be passable in the grid for class
    // 1, the class given to the group.
    EXPECT_TRUE(world.Table().GetMovementGrid(1, 0)->IsPassableAt(move->GetLocation()));
    move->SetLocation(inMarsh);
    EXPECT_EQ(move->GetLocation(), inMarsh);

    ScenTask* loose = world.Task(nullptr, kTaskMove, {});
    // Each point is judged separately: the marsh point stays, as it would on foot, and only the
    // lake point is moved.
    loose->SetWaypoints({inMarsh, inLake});
    EXPECT_EQ(loose->GetWaypoint(0), inMarsh);
    EXPECT_NE(loose->GetWaypoint(1), inLake);

    // Three waypoints become the one new point.
    move->SetWaypoints({Centre(0, 0), Centre(1, 1), Centre(9, 5)});
    move->SetLocation(Centre(4, 4));
    ASSERT_EQ(move->GetWaypointCount(), 1);
    EXPECT_EQ(move->GetLocation(), Centre(4, 4));

    // A plain load keeps points exactly.
    move->LoadWaypoints({inLake});
    EXPECT_EQ(move->GetLocation(), inLake);
}

// In-Situ tasks place their location by the force's own class, every other
// waypoint by the group's.
TEST(TaskLocation, InSituLocationUsesTheForcesOwnMovementClass)
{
    TaskRouteWorld world = DrawnWorld();
    ScenRealForce* unit = world.Unit(Centre(0, 0));
    // The test needs the two classes to differ: the unit's own class 1 may enter marsh, the
    // group's class 5 may not. If they were equal, both rules would give the same point.
    ASSERT_EQ(unit->GetMovementClass(), 1);
    ScenForceGroup* motorised = world.Group(unit, 5);
    const P inMarsh = Centre(6, 2);
    ScenTask* task = world.Task(motorised, kTaskDefend, {});
    task->SetFormationType(kFormationInSitu);
    task->SetLocation(inMarsh);
    EXPECT_EQ(task->GetLocation(), inMarsh);
    // The first waypoint goes by the group's class even while the task is In-Situ, so the same
    // marsh point that was kept as the location is now moved.
    task->InsertFirstWaypoint(inMarsh);
    EXPECT_NE(task->GetFirstWaypoint(), inMarsh);
    task->SetFormationType(kFormationVee);
    // Out of In-Situ the location follows the group's class too, so it no longer stays in the
    // marsh.
    task->SetLocation(inMarsh);
    EXPECT_NE(task->GetLocation(), inMarsh);
}

TEST(TaskLocation, WaypointEditing)
{
    TaskRouteWorld world(10, 10);
    ScenTask* task = world.Task(world.Group(world.Unit(Centre(0, 0))), kTaskMove, {});
    task->AppendWaypoint(Centre(1, 1));
    task->AppendWaypoint(Centre(3, 3));
    // Inserting at an index puts the point before the one now there, inserting after puts it
    // behind. Centres 1, 3 become 1, 2, 3, then 4 follows index 2, and the last call adds a new
    // head.
    task->InsertWaypointAt(Centre(2, 2), 1);
    task->InsertWaypointAfter(Centre(4, 4), 2);
    task->InsertFirstWaypoint(Centre(0, 1));
    std::vector<P> points;
    EXPECT_EQ(task->CopyWaypointsTo(points), 5);
    EXPECT_EQ(points, (std::vector<P>{Centre(0, 1), Centre(1, 1), Centre(2, 2), Centre(3, 3), Centre(4, 4)}));

    EXPECT_TRUE(task->ReplaceWaypoint(Centre(2, 2), Centre(5, 5)));
    EXPECT_EQ(task->GetWaypoint(2), Centre(5, 5));
    // The old point is looked up by its value. Centre(2, 2) was replaced above, so nothing matches
    // and the call returns false.
    EXPECT_FALSE(task->ReplaceWaypoint(Centre(2, 2), Centre(6, 6)));
    task->RemoveWaypoint(0);
    EXPECT_EQ(task->GetFirstWaypoint(), Centre(1, 1));

    const int32_t changes = task->GetChangeCounter();
    task->RemoveWaypointAt(Centre(9, 9));
    // A point that is not on the route changes nothing, not even the change counter.
    EXPECT_EQ(task->GetChangeCounter(), changes);
    EXPECT_EQ(task->GetWaypointCount(), 4);
    task->RemoveWaypointAt(Centre(4, 4));
    EXPECT_GT(task->GetChangeCounter(), changes);
    // The location is the last waypoint, so removing the end of the route moves it back to the
    // point before.
    EXPECT_EQ(task->GetLocation(), Centre(3, 3));
}

TEST(TaskLocation, CrossingTasksTakeTheNearestCrossing)
{
    TaskRouteWorld world(10, 10);
    auto* line = world.Add(new MapLine());
    line->AppendPoint(P(400, 400), false);
    line->AppendPoint(P(500, 500), false);
    auto* crossing = world.Add(new ScenCrossingPoint());
    crossing->SetMapLine(line);

    ScenTask* task = world.Task(world.Group(world.Unit(Centre(0, 0))), kTaskMove, {});
    // The location is set before the type, because it is the change of type that has to find a
    // crossing near it. Changing back to a move drops both the crossing and its mode.
    task->SetLocation(Centre(5, 5));
    EXPECT_EQ(task->GetCrossingPoint(), nullptr);
    task->SetType(kTaskDenyCrossing);
    EXPECT_EQ(task->GetCrossingPoint(), crossing);
    EXPECT_EQ(task->GetCrossingMode(), 2);
    task->SetType(kTaskMove);
    EXPECT_EQ(task->GetCrossingPoint(), nullptr);
    EXPECT_EQ(task->GetCrossingMode(), 0);
}

TEST(TaskLocation, LocationAgainstTheControlGrid)
{
    TaskRouteWorld world(30, 30);
    ScenSide* side = scentest::AddSide(world.m.db, nullptr);
    side->ResizeControlGrid(*world.m.map);
    ScenRealForce* unit = scentest::AddTopUnit(*side, nullptr, P(100, 100));
    ScenTask* task = world.Task(world.Group(unit), kTaskMove, {P(500, 500)});
    // Control cells are 1000 wide here, ten map cells: x = 500, 1500 and 2500 fall in columns 0, 1
    // and 2, each with its own state. Since the location is the last waypoint, a longer route
    // moves the location check one column on.
    side->SetCellControl(0, 0, ScenSide::kKnownEnemyPresent);
    side->SetCellControl(1, 0, ScenSide::kEnemyTerritory);
    side->SetCellControl(2, 0, ScenSide::kContested);
    EXPECT_TRUE(task->IsLocationEnemyOccupied());
    EXPECT_FALSE(task->IsApproachThroughEnemy());
    task->LoadWaypoints({P(500, 500), P(1500, 500)});
    EXPECT_TRUE(task->IsLocationEnemyTerritory());
    // With two waypoints only the first counts.
    EXPECT_TRUE(task->IsApproachThroughEnemy());
    task->LoadWaypoints({P(500, 500), P(1500, 500), P(2500, 500)});
    EXPECT_TRUE(task->IsLocationContested());
    // With three waypoints the answer is false, although the first lies where the enemy is known
    // to be and the second in enemy territory.
    EXPECT_FALSE(task->IsApproachThroughEnemy());
}

TEST(TaskLocation, EffectiveExtent)
{
    TaskRouteWorld world(10, 10);
    // Only the Vee gets formation effects. The pointer is kept so that the expected extents can be
    // worked out from the same object for the group's 100 men.
    CPtr<EstabFormationEffects> vee(new EstabFormationEffects());
    vee->SetFormationType(kFormationVee);
    vee->SetFrontagePerMan(CPodFloat(2));
    vee->SetDepthPerMan(CPodFloat(1));
    world.root->SetFormationEffects(kFormationVee, vee.Get());
    ScenTask* task = world.Task(world.Group(world.Unit(Centre(0, 0)), 1, 100), kTaskMove, {});
    task->SetAutoExtent(true);

    task->SetFormationType(kFormationRoadColumn);
    EXPECT_EQ(task->GetEffectiveFrontage(), 20);
    // A frontage set by hand wins even with automatic extent on, and zero hands the choice back to
    // the formation.
    task->SetFrontage(350);
    EXPECT_EQ(task->GetEffectiveFrontage(), 350);
    task->SetFrontage(0);

    // In-Situ is laid out as a Vee for the extent, but not for the radius.
    task->SetFormationType(kFormationInSitu);
    EXPECT_EQ(task->GetEffectiveFrontage(), vee->GetFrontage(100, true));
    EXPECT_EQ(task->GetEffectiveDepth(), vee->GetDepth(100, true));
    task->SetFormationType(kFormationVee);
    // The radius is half the mean of frontage and depth: 200 and 100 would give (200 + 100) / 4 =
    // 75.
    EXPECT_EQ(task->GetFormationRadius(), (vee->GetFrontage(100, true) + vee->GetDepth(100, true)) / 4);

    task->SetLocation(Centre(5, 5));
    task->SetFrontage(200);
    task->SetDepth(100);
    std::vector<P> points;
    task->CollectAreaPoints(points);
    // An empty result would let the loop below pass without checking anything.
    EXPECT_FALSE(points.empty());
    for (const P& p : points) {
        // The area is centred on the location at (550, 550), so the limits are half the frontage
        // of 200 along x and half the depth of 100 along y.
        EXPECT_LE(std::abs(p.GetX() - 550), 100);
        EXPECT_LE(std::abs(p.GetY() - 550), 50);
    }
}

} // namespace
