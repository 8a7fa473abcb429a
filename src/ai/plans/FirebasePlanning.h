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
// Of the rear sites for the unit between the stand-off and the search
// distance of the targets, the best of the first 11 that a route reaches
// without early exposure, within the time allowed when one is; the unit's own
// place or the fastest site as fallbacks; the choice refined to a defensive
// position. The null point when there is none.
ZRPoint<int32_t> ChooseFirebaseLocation(ScenMissionPlan* plan, ScenRealForce& unit,
                                        const std::vector<ZRPoint<int32_t>>& targets, int32_t standOff,
                                        int32_t searchDistance, CPodFloat axis, bool urgent, ZRDuration allowed,
                                        bool attackObjective);

// Whether the unit's group must take up a new firebase for the task, with the
// stand-off and search distance of its site, whether it is urgent and, under
// an attack objective, the time allowed to get there. False with every output
// 0 for an In-Situ task or with no target in reach.
bool AssessFirebaseNeed(ScenForceGroup& group, ScenTask& task, const std::vector<ZRPoint<int32_t>>& targets,
                        bool attackObjective, CPodFloat axis, int32_t& standOff, int32_t& searchDistance,
                        bool& urgent, ZRDuration& allowed);

// The direction in which the task's force is to face or advance, from its
// location: to the objective of a Move, Probe or Attack, away from it for a
// Delay or Withdraw, the task's own facing when set, else the facing the task
// chooses toward its threats (which draws).
CPodFloat GetTaskAxisBearing(ScenTask& task);

// The points the plan subject's current missions give its long-range
// support to aim at, one per mission rated for the subject's command: with
// few, the first three missions in plan order, else the five best rated. A
// Delay's or Withdraw's point is the first of its route.
void CollectFirebaseTargets(std::vector<ZRPoint<int32_t>>& points, ScenMissionPlan* plan, bool few);

// Detaches the group's long-range artillery (direct subordinates bombarding
// beyond 5000 m) that needs a new position for the mission into Firebase
// Defends of the plan, and takes it out of the group (and, with a task given,
// out of the main group and of the task's kin). The detached units are
// appended when a list is given.
void PlanFirebases(ScenMissionPlan* plan, ScenForceGroup* group, ScenTask* task,
                   std::vector<ScenRealForce*>* detached);
