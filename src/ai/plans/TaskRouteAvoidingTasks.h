#pragma once
// The route of a mission task's force through the task's waypoints, weighing
// enemy fire unless the task is to go the quickest way.
#include "foundation/base/ZRGeometry.h"

class FPRouteOutput;
class ScenMissionPlan;
class ScenTask;

// The plan and the mission task take no part in the result; the destination
// is where the route heads. True when a route was found.
bool ComputeTaskRouteAvoidingTasks(ScenTask& task, ScenMissionPlan* plan, const ZRPoint<int32_t>& destination,
                                   FPRouteOutput& output, ScenTask* missionTask);

// The task's route taken up again from where its force stands: the whole
// route when the force stands on its first point; else the route from the
// point the force stands on, or from the nearest one (the force's location
// becoming the first point) when that lies within one diagonal cell step
// and is not the last. Otherwise the output is left as it is.
void RejoinTaskRoute(FPRouteOutput& output, ScenTask& task);
