/*
 * Gathers, for each force the group's traversal visits, the task the plan finds before a given
 * one, and appends it to the caller's list.
 */
#include "ai/plans/PlanForceGroupFunctions.h"

#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

bool GetPrevTasksFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    ScenTask* previous = m_plan.FindPreviousTaskOfForce(force, m_task);
    // Several forces may share one previous task, so it is added once; entries the caller's list
    // already held count too.
    if (previous && std::none_of(m_tasks.begin(), m_tasks.end(),
                                 [previous](const CPodPtr<ScenTask>& entry) { return entry.Get() == previous; }))
        m_tasks.emplace_back(previous);
    return false;
}

void GetPrevTasks(ScenForceGroup& group, const ScenMissionPlan& plan, const ScenTask* task,
                  std::vector<CPodPtr<ScenTask>>& tasks)
{
    GetPrevTasksFunction function(plan, task, tasks);
    group.Apply(function);
}
