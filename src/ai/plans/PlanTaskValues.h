#pragma once
// The planner's figures of a task that the task code asks for.
#include "foundation/base/PodFloat.h"

class ScenTask;

// The chance that a retreating unit on the task presses on past an enemy in its
// way: the performance rating of the task's force (one draw).
CPodFloat GetTaskPassValue(const ScenTask& task);
