/*
 * Moves the end of each task on the discard list to one given time, clamped, and stamps it with
 * the game time.
 */
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenTask.h"

void ScenMissionPlan::SetObsoleteTasksEnd(const ZRDateTime& time)
{
    const ZRDateTime now = scheduling::GameNow();
    for (const CPodIDPtr<ScenTask>& entry : m_discardList)
        if (ScenTask* task = entry.Get()) {
            task->SetEndTimeClamped(time);
            task->SetVersionStamp(now, true);
        }
}
