#pragma once
// The planner's estimate of the men a unit would lose to the enemy fire cover
// that its side's picture shows at a point, and the performance rating of a
// task's force.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ScenBaseForce;
class ScenTask;

// 0 while the side's picture holds no fire-cover layers.
uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit);

// The force's and its commander's ratings, the task's aggression and losses
// settings and one draw, over 9; 0.5 without a task, and then no draw.
CPodFloat GetTaskPerformanceRating(const ScenTask* task);
