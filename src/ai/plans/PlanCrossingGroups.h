#pragma once
// The parts of a mission's force that water keeps from the mission's place.
#include "ai/plans/PlanForceGroupSplits.h"
#include "foundation/base/ZRGeometry.h"

class ScenMissionPlan;
class ScenRealForce;

// The reach within which units that water holds back on one side form one group.
inline constexpr int32_t kCrossingGroupRange = 2000;

// Splits the group by who reaches the task location (the reachability split
// within kCrossingGroupRange): the groups that reach it only over crossings
// or not at all are the ones that must cross water. The group's root, which
// carries the mission itself, and the base, when given (its depot task keeps
// it), are left out; so is everything for a Cross River Assault, whose whole
// aim is the crossing. The force location is where the root stands.
void CollectCrossingGroups(ScenForceGroup& group, const ZRPoint<int32_t>& taskLocation,
                           const ZRPoint<int32_t>& forceLocation, ScenRealForce* base, int taskType,
                           const ScenMissionPlan* plan, ForceGroupVector& groups);
