// What a real unit is doing: the task types it is on (its own task's, or its
// mission's for the mission-wide types), its resting and reorganising, and the
// events of its event list that concern its orders.
#include "scenario/units/ScenRealForce.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenEvent.h"

bool ScenRealForce::HasTaskOfType(int32_t taskType) const
{
    const ScenTask* task = GetCurrentTask();
    if (!task)
        return false;
    switch (taskType) {
    case kTaskProbe:
    case kTaskAttack:
    case kTaskSecure:
    case kTaskDelay:
    case kTaskWithdraw:
    case kTaskExit:
    case kTaskRest:
        break;
    default:
        return task->GetType() == taskType;
    }
    // These types belong to the mission as a whole: the unit's own task is not
    // compared.
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return false;
    const int32_t m = mission->GetType();
    const ScenTask* objective = plan->GetObjectiveTask();
    const int32_t o = objective ? objective->GetType() : kTaskBlank;
    if (m == taskType)
        return true;
    switch (taskType) {
    case kTaskDelay:
        return o == kTaskDelay && (m == kTaskDelay || m == kTaskMove || m == kTaskDefend || m == kTaskWithdraw);
    case kTaskProbe:
    case kTaskAttack:
        return o == taskType && (m == kTaskMove || m == kTaskProbe || m == kTaskAttack);
    case kTaskSecure:
        return o == kTaskSecure && (m == kTaskMove || m == kTaskProbe || m == kTaskAttack);
    case kTaskExit:
        return o == kTaskExit;
    default:
        return false;
    }
}

bool ScenRealForce::IsResting(bool statusOnly) const
{
    if (m_reactionStatus == 2)
        return true;
    return !statusOnly && HasTaskOfType(kTaskRest);
}

bool ScenRealForce::IsReorging(bool statusOnly) const
{
    if (m_reactionStatus == 3)
        return true;
    return !statusOnly && HasTaskOfType(kTaskReorg);
}

// --- The event list ---

bool ScenRealForce::HasEvent(const ScenEvent* event) const
{
    for (const CPodIDPtr<ScenEvent>& entry : m_events)
        if (event && entry.Get() == event)
            return true;
    return false;
}

bool ScenRealForce::HasAbandonMissionEventFor(const ScenTask* task) const
{
    for (const CPodIDPtr<ScenEvent>& entry : m_events) {
        const auto* abandon = dynamic_cast<const ScenAbandonMissionEvent*>(entry.Get());
        if (abandon && abandon->GetTask() == task)
            return true;
    }
    return false;
}

void ScenRealForce::CancelPendingEvents()
{
    // Cancel takes the event off this list: the same index then holds the next.
    size_t index = 0;
    while (index < m_events.size()) {
        ScenEvent* event = m_events[index].Get();
        if (!event || event->IsBeingProcessed()) {
            ++index;
            continue;
        }
        const CPodIDPtr<ScenEvent> entry = m_events[index];
        const size_t before = m_events.size();
        event->Cancel();
        // An event that does not leave the list itself is taken off here, so
        // that the walk ends.
        if (m_events.size() == before && index < m_events.size() && m_events[index] == entry)
            m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(index));
    }
    SetChanged();
}
