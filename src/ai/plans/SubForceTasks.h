#pragma once
// Sharing a headquarters' sub-forces between the tasks of a mission: each task
// slot takes whole sub-units, the strongest-scored first, until it holds its
// share of the force's strength.
#include <vector>

#include "scenario/formations/ScenSubForceGroup.h"

class ScenForceGroup;

// The slot of a whole group: the group, no task, the flags clear, the
// strength max(0.1, firepower at range 0 x condition), the root unit's
// location and its side's control of that cell.
void InitialiseSubForceTaskSlot(SubForceObjective& slot, ScenForceGroup& group);

// Whether the slot may take the sub-force; strict admits only free ones and
// none whose root outranks the slot's root.
bool CanTakeSubForce(const SubForceObjective& slot, const ScenSubForceGroup& subForce, bool strict);

// Fills the slots' groups from the sub-forces in three passes (one each by
// score, then up to each slot's weight, then the rest to empty slots or the
// highest-valued slot); base units ride with the core root to the last
// holding task's slot (Defend, Secure, Secure or Deny Crossing), else to the
// highest-valued slot.
void DistributeSubForces(std::vector<SubForceObjective>& slots, SubForceList& subForces, SubForceObjective& core);
