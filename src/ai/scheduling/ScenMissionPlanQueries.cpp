// What the units ask of a mission plan: its discard list, whether the unit of
// its operation plan gave itself the objective, and whether it holds a move
// that a following move in a formation continues.
#include "ai/scheduling/ScenMissionPlan.h"

#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"

void ScenMissionPlan::AddObsoleteTask(ScenTask* task)
{
    if (!task)
        return;
    m_discardList.push_back(CPodIDPtr<ScenTask>(task));
    task->SetMissionPlan(this);
    SetChanged();
}

bool ScenMissionPlan::IsObsoleteTask(const ScenTask* task) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_discardList)
        if (task && entry.Get() == task)
            return true;
    return false;
}

bool ScenMissionPlan::IsSelfAssigned() const
{
    const ScenTask* objective = GetObjectiveTask();
    const ScenOpPlan* opPlan = GetOpPlan();
    return objective && opPlan && objective->GetAssigner() && objective->GetAssigner() == opPlan->GetForce();
}

bool ScenMissionPlan::IsForOtherSubject() const
{
    const ScenOpPlan* opPlan = GetOpPlan();
    return opPlan && opPlan->GetForce() != GetPlanSubject();
}

ScenTask* ScenMissionPlan::FindPlanTask(int planTaskType) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        if (task && task->GetPlanTaskType() == planTaskType &&
            (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture))
            return task;
    }
    return nullptr;
}

bool ScenMissionPlan::HasLinkedMoveInFormation(int32_t formationType, const ScenTask* task) const
{
    constexpr int32_t kAnyFormation = 11;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        const ScenTask* planTask = entry.Get();
        if (!planTask || (task && planTask != task) || IsObsoleteTask(planTask) || planTask->GetType() != kTaskMove)
            continue;
        for (const CPodIDPtr<ScenTask>& link : planTask->GetFollowingTasks()) {
            const ScenTask* linked = link.Get();
            if (!linked || linked->GetType() != kTaskMove)
                continue;
            const int32_t linkedType = linked->GetFormationType();
            if (linkedType == formationType || linkedType == kAnyFormation || formationType == kAnyFormation)
                return true;
        }
    }
    return false;
}

void ScenMissionPlan::RemoveObsoleteTask(const ScenTask* task)
{
    for (auto it = m_discardList.begin(); it != m_discardList.end(); ++it) {
        if (task && it->Get() == task) {
            m_discardList.erase(it);
            SetChanged();
            return;
        }
    }
}

void ScenMissionPlan::AddLinkedTask(ScenTask* task)
{
    if (!task)
        return;
    m_linkedTasks.push_back(CPodIDPtr<ScenTask>(task));
    task->SetMissionPlan(this);
    SetChanged();
}

void ScenMissionPlan::RemoveLinkedTask(const ScenTask* task)
{
    for (auto it = m_linkedTasks.begin(); it != m_linkedTasks.end(); ++it) {
        if (task && it->Get() == task) {
            m_linkedTasks.erase(it);
            SetChanged();
            return;
        }
    }
}

bool ScenMissionPlan::HasTask(const ScenTask* task) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_linkedTasks)
        if (task && entry.Get() == task)
            return true;
    return false;
}

ZRPoint<int32_t> ScenMissionPlan::GetSubjectObjectivePosition() const
{
    const ScenTask* objective = GetObjectiveTask();
    if (!objective)
        return ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> location = objective->GetLocation();
    const ScenRealForce* subject = GetPlanSubject();
    if (!subject || objective->GetForce() == subject || !objective->GetFormation())
        return location;
    const ScenFormationSubGroup* subGroup = objective->FindSubGroupOfForce(subject);
    if (!subGroup)
        return location;
    const int formationType = objective->GetFormationType();
    const int role = subGroup->GetRole();
    if (formationType == 10 || formationType == 11 || role == 6 || role == 9)
        return subject->GetLocation();
    const ZRPoint<int32_t> offset =
        ZRPolarCoord<int32_t>(subGroup->GetOffsetAngle() + objective->GetFacing(), subGroup->GetOffsetDistance());
    return ZRPoint<int32_t>(location.GetX() + offset.GetX(), location.GetY() + offset.GetY());
}
