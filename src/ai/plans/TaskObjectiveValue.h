#pragma once
// What a task's objective is worth to the planners, 0 to 1: 0.5 for an
// ordinary task, more for one inside an objective worth points, more again for
// a task of higher priority.
#include "foundation/base/PodFloat.h"

class ScenTask;

CPodFloat GetTaskObjectiveValue(const ScenTask& task);
