/*
 * Finds routes for a task's force. ComputeTaskRouteAvoidingTasks fills in a search through the
 * task's waypoints, while RejoinTaskRoute reuses the stored route from where the unit now stands.
 */
#include "ai/plans/TaskRouteAvoidingTasks.h"

#include <memory>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/RouteWaypoints.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "map/ProximityGrid.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The side's other tasks are kept clear of by a cone of slowdown.
constexpr int kTaskClearance = 2000;
constexpr uint32_t kTaskClearancePeak = 90;

} // namespace

// Needs a force and at least one waypoint; otherwise it returns false and leaves the output
// untouched.
bool ComputeTaskRouteAvoidingTasks(ScenTask& task, ScenMissionPlan*, const ZRPoint<int32_t>& destination,
                                   FPRouteOutput& output, ScenTask*)
{
    ScenRealForce* force = task.GetForce();
    if (!force || task.GetWaypointCount() == 0)
        return false;
    RouteThroughWaypoints search;
    search.group = task.GetForceGroup();
    search.output = &output;
    search.start = force->GetLocation();
    task.CopyWaypointsTo(search.waypoints);
    // The destination matters only here, in deciding whether a bridge must be rebuilt.
    search.gridVariant = search.group && MustRebuildBridge(*search.group, destination) ? 2 : 0;

    std::unique_ptr<ProximityGrid> clearance = CreateProximityGrid();
    if (clearance) {
        std::vector<ZRPoint<int32_t>> locations;
        if (const ScenSide* side = force->GetSide())
            side->CollectAttackTaskLocations(locations);
        // Without a grid or any attack task locations, no exclusion grid is set and the search
        // runs without clearance.
        if (!locations.empty()) {
            clearance->Stamp(locations, kTaskClearance, kTaskClearancePeak);
            search.exclusionGrid = clearance->GetValues();
        }
    }

    search.coverFlag = task.GetRouteType() == kRouteSafest ? 1 : 0;
    // Quickest drops the weight to 0; other types use 2.0, and safest also sets the cover flag.
    search.weight = task.GetRouteType() == kRouteQuickest ? CPodFloat() : CPodFloat(2.0);
    search.factor = CPodFloat(1.0);
    return ComputeRouteThroughWaypoints(search);
}

void RejoinTaskRoute(FPRouteOutput& output, ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit)
        return;
    const ZRPoint<int32_t> location = unit->GetLocation();
    const FPRouteOutput& stored = task.GetRouteOutput(true);
    if (stored.HasPoints() && stored.GetPoints()[0] == location) {
        output = task.GetRouteOutput(false);
        return;
    }
    const FPRouteOutput copy = task.GetRouteOutput(true);
    if (!copy.HasPoints())
        return;
    const int last = copy.GetPointCount() - 1;
    int index = copy.FindPointIndex(location);
    ZRPoint<int32_t> from = ZRPoint<int32_t>::Null();
    // No stretch is left from an exact match, so the nearest point is tried instead.
    if (index >= last) {
        index = copy.FindNearestPointIndex(location);
        const ScenScenario* scenario = ScenScenario::Get();
        const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
        // Without a terrain table the step is 0, and only a unit exactly on the point passes.
        const int32_t step = table ? table->GetDiagonalStepLength() : 0;
        if (index == last || copy.GetPoints()[size_t(index)].IsFartherThan(location, step))
            return;
        // Replaces the nearest point as the start. With 5 points and point 2 nearest, the route
        // runs from the unit through points 3 and 4. On an exact match it stays null and the
        // stored point is kept.
        from = location;
    }
    RebuildRouteFromIndex(copy, output, index, last, task, 0, from);
}
