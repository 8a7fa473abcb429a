#pragma once
// The planner's estimate of the men a unit would lose to the enemy fire cover
// that its side's picture shows at a point.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"

class ScenBaseForce;

// 0 while the side's picture holds no fire-cover layers.
uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit);
