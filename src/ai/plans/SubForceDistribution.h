#pragma once
// Dealing a force's sub-forces out: to the objectives of a mission and to the
// guard sub-groups of a formation, making sub-groups of their own of those
// that no guard takes.
#include <vector>

#include "scenario/formations/ScenSubForceGroup.h"

class ForceGroupPlacement;
class ScenForceFormation;
class ScenForceGroup;
class ScenTask;

// The objective's group takes the sub-force's units; its strength and
// has-line-units flag follow the group, and every sub-force's assignment and
// groups headed follow the join.
void AssignSubForceToSlot(SubForceObjective& slot, ScenSubForceGroup& subForce, SubForceList& all);

// The slot of a whole force group: no parent, flags clear but the class-zero
// admission, priority 0, no shares, the group's figures as counts, no position.
void InitialiseSubGroupSlot(ForceGroupPlacement& slot, ScenForceGroup& group);

// Whether the sub-force may join the slot; the rout mode (0 to 2) says which
// rout statuses of its root unit are accepted.
bool CanJoinSubGroup(const ForceGroupPlacement& slot, const ScenSubForceGroup& subForce, int routMode);

// The slot's group takes the sub-force's units and its counts; every
// sub-force's assignment and groups headed follow.
void AssignSubForceToSubGroup(ForceGroupPlacement& slot, ScenSubForceGroup& subForce, SubForceList& all);

// The rout mode of a dealing: 0 when any Line or HQ sub-force is Normal or
// Halted, else 1 when any is Retreating or recovering from a retreat, else 2.
int GetSubGroupRoutMode(const SubForceList& subForces);

// The extent that placements are measured against: the task's depth for a
// Road Column, else its frontage; the formation effects' for the force's men
// when the task has none.
int32_t GetAssignmentExtent(const ScenTask& task, ScenForceGroup& forceGroup, int formationType);

// Deals the sub-forces to the slots (highest first weight first, each sub-force
// in the order of its misfit, equal misfits in collection order), makes
// in-situ guards and fillers of the rest, and drops the slots left empty
// from the formation.
void AssignGroupsToSubGroups(std::vector<ForceGroupPlacement>& slots, SubForceList& subForces,
                             ForceGroupPlacement& core, ScenForceFormation& formation, const ScenTask& task);
