/*
 * Values a task's objective from a base of 0.5 and two adjustments.
 */
#include "ai/plans/TaskObjectiveValue.h"

#include <algorithm>

#include "scenario/model/ScenTask.h"

CPodFloat GetTaskObjectiveValue(const ScenTask& task)
{
    CPodFloat value(0.5);
    if (task.IsInScoringObjective())
        value += CPodFloat(0.25);
    // Priorities run from 0.25 (minimum) through 1.0 (medium) to 5.0 (max).
    if (task.GetPriority() > CPodFloat(1))
        value += CPodFloat(0.25);
    else if (task.GetPriority() < CPodFloat(1))
        value -= CPodFloat(0.25);
    // The sums already run from 0.25 to 1.0; the clamp matters only if a step changes.
    return std::clamp(value, CPodFloat(), CPodFloat(1));
}
