/*
 * Tests each route point on the movement table of the leg it falls in and empties the route at the
 * first point that fails.
 */
#include "map/MapRouteRequest.h"

#include "map/MapMovementTable.h"

bool MapRouteResult::CheckLegsPassable(const MapRouteRequest& request)
{
    CPodVector<ZRPoint<int32_t>>& points = GetRoutePoints();
    const size_t count = points.size();
    size_t startJoin = 0;
    size_t endJoin = count;
    if (request.GetStartPoint() != request.GetStartJoinPoint()) {
        const ZRPoint<int32_t> join = request.GetStartJoinPoint();
        for (size_t i = 0; i < count; ++i) {
            if (points[i] == join) {
                startJoin = i;
                break;
            }
        }
    }
    if (request.GetEndPoint() != request.GetEndJoinPoint()) {
        const ZRPoint<int32_t> join = request.GetEndJoinPoint();
        // Begins at the start join, so an earlier pass through the same point does not end the
        // main leg too soon.
        for (size_t i = startJoin; i < count; ++i) {
            if (points[i] == join) {
                endJoin = i;
                break;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        MapMovementTable* grid;
        // With startJoin 2 and endJoin 5, points 0 and 1 are tested on the start leg's table, 2 to
        // 5 on the main one and 6 onwards on the end one.
        if (i < startJoin) {
            grid = request.GetStartLegGrid();
        } else if (i > endJoin) {
            grid = request.GetEndLegGrid();
        } else {
            grid = request.GetMainLegGrid();
        }
        if (!grid || !grid->IsPassableAt(points[i])) {
            points.clear();
            SetStatus(kNoRoute);
            return false;
        }
    }
    return true;
}
