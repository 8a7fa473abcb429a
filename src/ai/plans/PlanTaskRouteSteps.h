#pragma once
// The set-up of the doctrine base's sharing of a force's sub-units between a
// plan's mission task and a new task.
#include <vector>

#include "foundation/pod/PodPointers.h"
#include "scenario/formations/ScenSubForceGroup.h"

class ScenForceGroup;
class ScenMissionPlan;
class ScenTask;

struct MissionTaskSharing {
    // A copy of the plan's core group, its slot and its sub-forces.
    CPodPtr<ScenForceGroup> whole;
    SubForceObjective core;
    SubForceList subForces;
    // The mission task's slot, then the new task's, both groups emptied; the
    // weights share the core's strength by value.
    std::vector<SubForceObjective> slots;
};

// False, with the new task's group emptied, when the core group has no
// sub-force to share.
bool PrepareMissionTaskSharing(ScenMissionPlan& plan, ScenTask& newTask, MissionTaskSharing& sharing);
