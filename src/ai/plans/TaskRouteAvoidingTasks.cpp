#include "ai/plans/TaskRouteAvoidingTasks.h"

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

bool ComputeTaskRouteAvoidingTasks(ScenTask& task, ScenMissionPlan*, const ZRPoint<int32_t>&, FPRouteOutput& output,
                                   ScenTask*)
{
    ScenRealForce* force = task.GetForce();
    if (!force || task.GetWaypointCount() == 0)
        return false;
    RouteThroughWaypoints search;
    search.group = task.GetForceGroup();
    search.output = &output;
    search.start = force->GetLocation();
    task.CopyWaypointsTo(search.waypoints);
    search.coverFlag = task.GetRouteType() == kRouteSafest ? 1 : 0;
    search.weight = task.GetRouteType() == kRouteQuickest ? CPodFloat() : CPodFloat(2.0);
    search.factor = CPodFloat(1.0);
    return ComputeRouteThroughWaypoints(search);
}

void RejoinTaskRoute(FPRouteOutput& output, ScenTask& task)
{
    const ScenRealForce* unit = task.GetForce();
    if (!unit)
        return;
    const FPRouteOutput& route = task.GetRouteOutput(true);
    const auto& points = route.GetPoints();
    if (points.empty())
        return;
    const ZRPoint<int32_t> at = unit->GetLocation();
    if (points[0] == at) {
        output = route;
        return;
    }
    const int last = static_cast<int>(points.size()) - 1;
    int index = -1;
    for (int i = 0; i < last && index < 0; ++i)
        if (points[size_t(i)] == at)
            index = i;
    if (index < 0) {
        index = route.FindNearestPointIndex(at);
        const ScenScenario* scenario = ScenScenario::Get();
        const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
        const int32_t diagonal = table ? table->GetCellSize() * 17 / 12 : 0;
        if (index < 0 || index >= last || points[size_t(index)].IsFartherThan(at, diagonal))
            return;
    }
    // The points from there on; the route's figures are reckoned again when
    // the force next asks for its route.
    output.Reset();
    for (int i = index; i <= last; ++i)
        output.GetPoints().push_back(points[size_t(i)]);
    output.GetPoints()[0] = at;
}
