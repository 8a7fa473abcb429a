#pragma once
// The planner's estimates of enemy fire (the men a unit would lose to the
// enemy fire cover that its side's picture shows at a point) and of own fire
// (the share of a unit's firepower that reaches a contact), and the
// performance ratings of a task's force: how well the force and its commander
// can be expected to carry the task out, 0 to 1.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ForceGroupValues;
class ScenBaseForce;
class ScenIntelEnemyForce;
class ScenSideIntel;
class ScenTask;

// 0 while the side's picture holds no fire-cover layers.
uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit);
// The same, with the picture of the unit's side (null for none) looked up by
// a caller that asks it of many units.
uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit, const ScenSideIntel* intel);

// The force's and its commander's ratings, the task's aggression and losses
// settings and one draw, over 9; 0.5 without a task, and then no draw.
CPodFloat GetTaskPerformanceRating(const ScenTask* task);
// The same with the task group's average morale, aggression and cohesion in
// place of the force's own; always one draw.
CPodFloat GetTaskGroupPerformanceRating(const ScenTask& task);
// The group's average morale, aggression and cohesion, the unit's commander's
// ratings and one draw, over 7.
CPodFloat GetForceGroupPerformanceRating(const ScenBaseForce& unit, const ForceGroupValues& values);

// The firer's firepower at the gap to the contact over its firepower at 100 m,
// of the kind the contact's target class calls for: fireKind receives 1
// (anti-armour) or 2 (anti-personnel).
CPodFloat GetFireEffectivenessAtRange(const ScenBaseForce& firer, const ScenIntelEnemyForce& target, int& fireKind);
