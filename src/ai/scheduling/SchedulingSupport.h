#pragma once
// Helpers of the plan records: the game clock as the planners read it (both
// answer the zero date-time while no scenario is current), and lone forces
// hung below a unit.
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenRealForce;

namespace scheduling {

ZRDateTime GameNow();
ZRDateTime ScenarioEnd();

// Each unit alone below the anchor, the group's root, in one graft: the same
// tree as grafting them one by one, without rebuilding the index each time.
void AttachAloneBelow(ScenForceGroup& group, ScenRealForce* anchor, const std::vector<CPodPtr<ScenRealForce>>& units);

} // namespace scheduling
