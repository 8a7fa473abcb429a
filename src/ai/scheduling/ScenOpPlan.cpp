#include "ai/scheduling/ScenOpPlan.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenOpPlan, CPodPersistent)

ScenOpPlan::ScenOpPlan() = default;

ScenOpPlan::~ScenOpPlan() = default;

void ScenOpPlan::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_force);
    archive.TransferObject(m_forceGroup);
    if (archive.GetVersion() > 143)
        archive.TransferObject(m_currentForceGroup);
    archive.TransferObject(m_missionPlans);
    if (archive.GetVersion() > 141)
        archive.TransferObject(m_postponed);
    archive.TransferObject(m_creationTime);
}

void ScenOpPlan::Delete()
{
    CPtr<ScenOpPlan> keep(this);
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    if (ScenForceGroup* group = GetCurrentForceGroup())
        group->Delete();
    m_forceGroup.SetNull();
    m_currentForceGroup.SetNull();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenOpPlan::GetForce() const
{
    return m_force.Get();
}

void ScenOpPlan::SetForce(ScenRealForce* force)
{
    m_force.Set(force);
    SetChanged();
}

ScenForceGroup* ScenOpPlan::GetForceGroup() const
{
    return m_forceGroup.Get();
}

void ScenOpPlan::SetForceGroup(ScenForceGroup* group)
{
    m_forceGroup.Set(group);
    SetChanged();
}

ScenForceGroup* ScenOpPlan::GetCurrentForceGroup() const
{
    return m_currentForceGroup.Get();
}

void ScenOpPlan::SetCurrentForceGroup(ScenForceGroup* group)
{
    m_currentForceGroup.Set(group);
    SetChanged();
}

void ScenOpPlan::SetCreationTime(const ZRDateTime& time)
{
    m_creationTime = time;
    SetChanged();
}

void ScenOpPlan::AddMissionPlan(ScenMissionPlan* plan)
{
    if (!plan)
        return;
    m_missionPlans.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    plan->SetOpPlan(this);
    SetChanged();
}

void ScenOpPlan::RemoveMissionPlan(const ScenMissionPlan* plan)
{
    for (auto it = m_missionPlans.begin(); it != m_missionPlans.end(); ++it) {
        if (plan && it->Get() == plan) {
            m_missionPlans.erase(it);
            SetChanged();
            return;
        }
    }
}

void ScenOpPlan::CollectBossTasks(std::vector<CPodPtr<ScenTask>>& tasks) const
{
    tasks.clear();
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_missionPlans) {
        const ScenMissionPlan* plan = entry.Get();
        if (ScenTask* boss = plan ? plan->GetBossTask() : nullptr)
            tasks.push_back(CPodPtr<ScenTask>(boss));
    }
}

ScenMissionPlan* ScenOpPlan::FindByBossTask(const ScenTask* task) const
{
    if (!task)
        return nullptr;
    for (const auto& entry : m_missionPlans)
        if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetBossTask() == task)
            return plan;
    return nullptr;
}

ScenMissionPlan* ScenOpPlan::FindPlanForTask(const ScenTask* task) const
{
    if (!task)
        return nullptr;
    constexpr int32_t kPlayerReach = 500;
    const ZRPoint<int32_t> location = task->GetLocation();
    for (const auto& entry : m_missionPlans) {
        ScenMissionPlan* plan = entry.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        if (!objective || objective->GetType() != task->GetType())
            continue;
        const ZRPoint<int32_t> at = objective->GetLocation();
        if (at == location)
            return plan;
        const ScenTask* boss = plan->GetBossTask();
        const bool player = task->GetTaskClass() == kTaskClassPlayer || (boss && boss->GetTaskClass() == kTaskClassPlayer);
        if (player && !at.IsFartherThan(location, kPlayerReach))
            return plan;
    }
    return nullptr;
}

bool ScenOpPlan::HasMissionPlan(const ScenMissionPlan* plan) const
{
    if (!plan)
        return false;
    for (const auto& entry : m_missionPlans)
        if (entry.Get() == plan)
            return true;
    return false;
}

int ScenOpPlan::CountCurrent() const
{
    int count = 0;
    for (const auto& entry : m_missionPlans)
        if (const ScenMissionPlan* plan = entry.Get(); plan && plan->GetStatus() == ScenMissionPlan::kCurrent)
            ++count;
    return count;
}
