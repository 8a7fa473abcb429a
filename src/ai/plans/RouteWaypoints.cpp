/*
 * Works on routes and waypoint lists that already exist: rebuilds a section for a task's group,
 * looks for a waypoint that can be reached or is in enemy hands, and tests points against
 * distances and circles. It also creates an empty proximity grid fitted to the map. The two
 * waypoint searches signal failure differently, the forward one with the list's size plus one and
 * the backward one with -1.
 */
#include "ai/plans/RouteWaypoints.h"

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/RouteSetup.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "map/ProximityGrid.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// The side's control codes of a cell held or fought over by the enemy.
constexpr int kControlKnownEnemy = 2;
constexpr int kControlContested = 4;

MapTerrainTable* RouteWaypointsTerrain()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Rounds up so that a partial cell at the map's edge still gets a column or row: 1050 by 100 gives
// 11.
int32_t CeilDiv(int32_t n, int32_t d) { return n <= 0 ? 0 : (n + d - 1) / d; }

} // namespace

std::unique_ptr<ProximityGrid> CreateProximityGrid()
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = RouteWaypointsTerrain();
    Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!table || !map || table->GetCellSize() <= 0)
        return nullptr;
    const ZRSize<int32_t> size = map->GetSize();
    const int32_t cell = table->GetCellSize();
    return std::make_unique<ProximityGrid>(uint32_t(CeilDiv(size.GetX(), cell)), uint32_t(CeilDiv(size.GetY(), cell)),
                                           cell);
}

void RebuildRouteFromIndex(const FPRouteOutput& source, FPRouteOutput& target, int first, int last,
                           ScenTask& task, int32_t searchKind, const Point& from)
{
    source.CopySection(target, first, last);
    if (!target.HasPoints())
        return;
    // The caller's point replaces the first copied one before the request is built, so the
    // evaluation starts from it; a null point keeps the copied start.
    if (!from.IsNull())
        target.GetPoints()[0] = from;
    ScenForceGroup* group = task.GetForceGroup();
    // Without a group the target keeps the copied points but is not evaluated.
    if (!group)
        return;
    RouteCalculation request;
    // The threat weight of 1 brings the fire-cover layers into the evaluation, and the group's own
    // movement class applies because no override is given.
    PrepareRouteCalculation(request, *group, target.GetPoints()[0], target.GetPoints().back(), false, CPodFloat(1),
                            CPodFloat(1), 0, searchKind, nullptr, nullptr, false, 0);
    target.Evaluate(request);
}

int FindFirstReachableWaypoint(Point& found, const std::vector<Point>& waypoints, int startIndex,
                               int32_t movementClass, int32_t largestShift)
{
    const int count = static_cast<int>(waypoints.size());
    found = Point::Null();
    MapTerrainTable* table = RouteWaypointsTerrain();
    if (waypoints.empty() || !table)
        return count + 1;
    const MapMovementTable* grid = table->GetMovementGrid(movementClass, 0);
    const Point& end = waypoints.back();
    // Each search below is anchored at the last waypoint, so none could be of use if the class
    // cannot stand there.
    if (!grid || !grid->IsPassableAt(end))
        return count + 1;
    for (int i = std::max(0, startIndex); i < count; ++i) {
        Point moved = waypoints[size_t(i)];
        if (!FindNearestReachableLocation(*table, moved, movementClass, end, 0, Point::Null(), 0, Point::Null(),
                                          false, nullptr, 0))
            continue;
        // The first waypoint needing no more than the allowed shift wins. With a limit of 300, one
        // moved by 400 is passed over and the next moved by 250 is taken. The moved position is
        // returned in found, while the index refers to the original waypoint.
        if (moved == waypoints[size_t(i)] || !moved.IsFartherThan(waypoints[size_t(i)], largestShift)) {
            found = moved;
            return i;
        }
    }
    return count + 1;
}

int FindLastControlledWaypoint(const ScenSide& side, const std::vector<Point>& waypoints, int32_t minDistance)
{
    // A distance of 0 switches the search off.
    if (minDistance == 0 || waypoints.empty())
        return -1;
    const Point& end = waypoints.back();
    for (int i = static_cast<int>(waypoints.size()) - 1; i >= 0; --i) {
        const Point& p = waypoints[size_t(i)];
        // Waypoints within the distance of the route's end are passed over, the end itself
        // included. Walking backwards makes the first match the last enemy-held or contested
        // waypoint before that zone.
        if (!p.IsFartherThan(end, minDistance))
            continue;
        const int control = side.GetCellControl(p);
        if (control == kControlKnownEnemy || control == kControlContested)
            return i;
    }
    return -1;
}

bool IsAnyPointWithin(const Point& point, const std::vector<Point>& points, int32_t distance)
{
    for (const Point& p : points)
        if (!p.IsFartherThan(point, distance))
            return true;
    return false;
}

bool IsInsideAnyCircle(const std::vector<RouteExclusion>& circles, const Point& point)
{
    // A point exactly on a circle's edge counts as inside, since only a farther one is rejected.
    for (const RouteExclusion& c : circles)
        if (!point.IsFartherThan(c.centre, c.radius))
            return true;
    return false;
}

bool IsAnyCentreNearer(const std::vector<RouteExclusion>& circles, const Point& a, const Point& b)
{
    // The distance between a and b becomes a radius around b. If they are 800 apart, a centre 500
    // from b gives true, wherever it lies relative to a.
    const int32_t d = a.DistanceTo(b);
    for (const RouteExclusion& c : circles)
        if (c.centre.IsWithin(b, d))
            return true;
    return false;
}
