/*
 * Answers with the task's performance rating, unchanged.
 */
#include "ai/plans/PlanTaskValues.h"

#include "ai/plans/PlanFireExposure.h"

CPodFloat GetTaskPassValue(const ScenTask& task)
{
    return GetTaskPerformanceRating(&task);
}
