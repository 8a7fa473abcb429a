#include "ai/plans/TaskRouteAvoidingTasks.h"

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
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
