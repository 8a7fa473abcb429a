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

void ScenOpPlan::CollectBossTasks(std::vector<CPodPtr<ScenTask>>& tasks) const
{
    tasks.clear();
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_missionPlans) {
        const ScenMissionPlan* plan = entry.Get();
        if (ScenTask* boss = plan ? plan->GetBossTask() : nullptr)
            tasks.push_back(CPodPtr<ScenTask>(boss));
    }
}
