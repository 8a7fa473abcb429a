#pragma once
// Where long-range support takes up position behind a mission's targets: the
// search area around the targets and the choice of site in it.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"

class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// For each point its square of the inner half side, clipped to the map, is
// appended to the squares; its square of the outer half side, clipped the
// same way, narrows the area, which keeps the last non-empty intersection.
// The area is empty without points.
void BuildTargetSquares(const std::vector<ZRPoint<int32_t>>& points, int32_t innerHalf, int32_t outerHalf,
                        ZRRect<int32_t>& area, std::vector<ZRRect<int32_t>>& squares);
// The lowest-cost rear site for the unit's group from its location, between
// the stand-off and the search distance of the targets; the null point when
// there is none.
ZRPoint<int32_t> ChooseFirebaseLocation(ScenMissionPlan* plan, ScenRealForce& unit,
                                        const std::vector<ZRPoint<int32_t>>& targets, int32_t standOff,
                                        int32_t searchDistance, CPodFloat axis, bool urgent, ZRDuration allowed,
                                        bool attackObjective);

// The direction in which the task's force is to face or advance, from its
// location: to the objective of a Move, Probe or Attack, away from it for a
// Delay or Withdraw, else the task's own facing.
CPodFloat GetTaskAxisBearing(const ScenTask& task);

// Detaches the group's long-range artillery (direct subordinates bombarding
// beyond 5000 m) that lies too near or too far from the target into Firebase
// Defends of the plan, and takes it out of the group. The detached units are
// appended when a list is given.
void PlanFirebases(ScenMissionPlan* plan, ScenForceGroup* group, ScenTask* task,
                   std::vector<ScenRealForce*>* detached);
