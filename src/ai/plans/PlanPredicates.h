#pragma once
// Small stateless rules the planners share: the orderings they sort slots and
// sub-forces by, and the force ratio a task type is weighed against.
#include <cstdint>

#include "foundation/base/PodFloat.h"

class ForceGroupPlacement;
class ScenSubForceGroup;

// The force ratio against which a task of the type is weighed; flagSet gives
// the lower figure of the holding tasks. 0 outside the task types.
CPodFloat GetTaskRatioThreshold(int taskType, bool flagSet);

// Formation sub-group slots by their first weight (the Personnel share),
// highest first.
struct CompareSubGroupSlotsByWeight {
    bool operator()(const ForceGroupPlacement* a, const ForceGroupPlacement* b) const;
};

// Sub-forces by their value (misfit) for the slot, lowest first.
struct CompareSubForcesBySubGroupValue {
    const ForceGroupPlacement* slot = nullptr;
    bool operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const;
};

class ForceGroupValues;
// A quarter of the sum of a Vee formation's frontage and depth for the group's men.
int32_t GetDefaultFormationRadius(const ForceGroupValues& values);
