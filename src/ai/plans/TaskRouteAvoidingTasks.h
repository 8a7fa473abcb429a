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

// The task's route from the unit's location: the stored route when the unit
// stands on its first point; else the rest of it from the unit's point on it,
// or from the nearest point when the unit stands within a diagonal step of
// the route. Nothing changes when the unit is farther off, nearest to the end,
// or the task has no route.
void RejoinTaskRoute(FPRouteOutput& output, ScenTask& task);
