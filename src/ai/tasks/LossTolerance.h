#pragma once
// How far a task group may be worn down before its task counts as too costly.
#include <cstdint>

#include "foundation/base/PodFloat.h"

class ScenTask;

class LossTolerance {
public:
    // The men the group may fall to: its establishment's times the task's loss
    // factor, moved by the caller's factor and the commander's determination;
    // at least 1.
    static int32_t GetThreshold(const ScenTask& task, CPodFloat factor);
    // The group's men have fallen below the threshold.
    static bool IsThresholdReached(const ScenTask& task, CPodFloat factor);
    // Low at full establishment, rising to high as the group falls to its
    // threshold (weighed by the analysis' resolve); high once the analysis
    // finds the losses too heavy or the group has no room above the threshold.
    static CPodFloat GetFactor(ScenTask& task, CPodFloat low, CPodFloat high);
};
