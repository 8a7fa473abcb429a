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
};
