#pragma once
// A task's stored route and waypoints made usable: a stretch of its route
// evaluated again, the first waypoint from which the end can be reached, the
// last waypoint on contested or enemy ground, and the point-in-circle tests
// of the location searches.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "map/MapRouteRequest.h"

class FPRouteOutput;
class ProximityGrid;
class ScenSide;
class ScenTask;

// A zeroed grid over the whole map in the terrain table's cells; null without
// a current scenario with a map and terrain.
std::unique_ptr<ProximityGrid> CreateProximityGrid();

// The target takes the source's points first..last, the first replaced by the
// from point when that is set, and is evaluated again for the task's group.
void RebuildRouteFromIndex(const FPRouteOutput& source, FPRouteOutput& target, int first, int last,
                           ScenTask& task, int32_t searchKind, const ZRPoint<int32_t>& from);

// The index of the first waypoint from the start index that the class can
// reach while connected to the last waypoint, moved no more than the largest
// shift; found receives the reached point. The count + 1 and the null point
// when none, or when the class cannot stand on the last waypoint.
int FindFirstReachableWaypoint(ZRPoint<int32_t>& found, const std::vector<ZRPoint<int32_t>>& waypoints,
                               int startIndex, int32_t movementClass, int32_t largestShift);

// From the end backwards, the first waypoint farther than the minimum distance
// from the last one whose cell the side sees as enemy-held or contested; -1
// when none or when the minimum distance is 0.
int FindLastControlledWaypoint(const ScenSide& side, const std::vector<ZRPoint<int32_t>>& waypoints,
                               int32_t minDistance);

// One of the points lies no farther than the distance from the point.
bool IsAnyPointWithin(const ZRPoint<int32_t>& point, const std::vector<ZRPoint<int32_t>>& points,
                      int32_t distance);
// The point lies no farther from a circle's centre than its radius.
bool IsInsideAnyCircle(const std::vector<RouteExclusion>& circles, const ZRPoint<int32_t>& point);
// A circle's centre lies closer to b than a does.
bool IsAnyCentreNearer(const std::vector<RouteExclusion>& circles, const ZRPoint<int32_t>& a,
                       const ZRPoint<int32_t>& b);
