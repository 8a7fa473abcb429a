#pragma once
// The exact map cell near a rough point: the best-scored cell for a stay in
// position, or the best going to move to, always one that the group can
// reach from where it stands.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ScenForceGroup;
class ScenFormationSubGroup;
class ScenMissionPlan;
class ScenTask;

// The lowest score wins (1.0 neutral); equal best cells are drawn between.
// A radius limit of 0 sets none; a null formation centre or exclusion centre
// is unset.
ZRPoint<int32_t> ChooseDefensivePosition(const ZRPoint<int32_t>& target, ScenForceGroup& group, int taskType,
                                         ScenMissionPlan* plan, int32_t radiusLimit, bool armourAware,
                                         const ZRPoint<int32_t>& formationCentre,
                                         const ScenFormationSubGroup* subGroup,
                                         const ZRPoint<int32_t>& exclusionCentre, int32_t exclusionRadius,
                                         const ScenTask* task);

// The best going within 500 (less with a limit) of the target: the
// scenario's movement factor in mode 1, else the terrain table's movement
// value for the mode (the factor where that is 0).
ZRPoint<int32_t> ChooseDestinationNear(const ZRPoint<int32_t>& target, ScenForceGroup& group, int mode, int taskType,
                                       ScenMissionPlan* plan, int32_t radiusLimit,
                                       const ZRPoint<int32_t>& exclusionCentre, int32_t exclusionRadius,
                                       const ScenTask* task);

// Whether the point is a crossing, or the unit's move route leaves it aside.
bool IsCrossingOrOffRoutePosition(ScenMissionPlan* plan, int taskType, ScenForceGroup& group, const ScenTask* task,
                                  const ZRPoint<int32_t>& point);

// Half the Vee frontage for the men, held to 300..2000.
int32_t GetReachDistance(int32_t personnel);
// The points are equal, or b lies within the reach distance of a (halved: half
// of it, but at least one diagonal cell step).
bool IsWithinReach(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b, int32_t personnel, bool halved);
// The angle of the sub-group's offset from its formation's centre.
CPodFloat GetSubGroupOffsetAngle(const ScenFormationSubGroup& subGroup);
