#include "simulation/ScenAbandonMissionEvent.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenAbandonMissionEvent, ScenEvent)

ScenAbandonMissionEvent::ScenAbandonMissionEvent() = default;

ScenAbandonMissionEvent::~ScenAbandonMissionEvent() = default;

void ScenAbandonMissionEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(m_assigner);
    archive.TransferObject(m_unit);
    archive.TransferObject(m_missionPlan);
    archive.TransferObject(m_task);
    archive.TransferAsByte(m_reason);
}

void ScenAbandonMissionEvent::Cancel()
{
    if (ScenTask* task = GetTask())
        task->RemoveAbandonMissionEvent(this);
    ScenEvent::Cancel();
}

// What the assigning headquarters does with the abandonment is the simulation's
// mission-abandonment processing, not built yet.
void ScenAbandonMissionEvent::Process() {}

ScenRealForce* ScenAbandonMissionEvent::GetAssigner() const { return m_assigner.Get(); }
ScenRealForce* ScenAbandonMissionEvent::GetUnit() const { return m_unit.Get(); }
ScenMissionPlan* ScenAbandonMissionEvent::GetMissionPlan() const { return m_missionPlan.Get(); }
ScenTask* ScenAbandonMissionEvent::GetTask() const { return m_task.Get(); }

void ScenAbandonMissionEvent::SetAssigner(ScenRealForce* assigner)
{
    m_assigner = assigner;
    SetChanged();
}

void ScenAbandonMissionEvent::SetUnit(ScenRealForce* unit)
{
    m_unit = unit;
    SetChanged();
}

void ScenAbandonMissionEvent::SetMissionPlan(ScenMissionPlan* plan)
{
    m_missionPlan = plan;
    SetChanged();
}

void ScenAbandonMissionEvent::SetTask(ScenTask* task)
{
    m_task = task;
    if (task)
        task->AddAbandonMissionEvent(this);
    SetChanged();
}

void ScenAbandonMissionEvent::ClearTask()
{
    m_task.SetNull();
    SetChanged();
}

void ScenAbandonMissionEvent::SetReason(int32_t reason)
{
    m_reason = reason;
    SetChanged();
}
