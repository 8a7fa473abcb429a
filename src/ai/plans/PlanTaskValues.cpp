#include "ai/plans/PlanTaskValues.h"

#include "scenario/model/ScenTask.h"

CPodFloat GetTaskPassValue(const ScenTask& task)
{
    return task.GetAggression();
}
