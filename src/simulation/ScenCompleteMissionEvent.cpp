#include "simulation/ScenCompleteMissionEvent.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenCompleteMissionEvent, ScenEvent)

namespace {
constexpr int32_t kVersionAchieved = 140;
constexpr int32_t kVersionTaskVersion = 155;
} // namespace

ScenCompleteMissionEvent::ScenCompleteMissionEvent() = default;

ScenCompleteMissionEvent::~ScenCompleteMissionEvent() = default;

void ScenCompleteMissionEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    archive.TransferObject(m_assigner);
    archive.TransferObject(m_unit);
    archive.TransferObject(m_missionPlan);
    archive.TransferObject(m_task);
    if (version >= kVersionAchieved)
        archive.TransferAsByte(m_achieved);
    if (version >= kVersionTaskVersion)
        archive.Transfer(m_taskVersion);
    // Older files take the task's version when the event is first processed.
}

void ScenCompleteMissionEvent::Cancel()
{
    if (ScenTask* task = GetTask())
        task->RemoveCompleteMissionEvent(this);
    ScenEvent::Cancel();
}

// What the assigning headquarters does with the completion is the simulation's
// mission-completion processing, not built yet.
void ScenCompleteMissionEvent::Process() {}

ScenRealForce* ScenCompleteMissionEvent::GetAssigner() const { return m_assigner.Get(); }
ScenRealForce* ScenCompleteMissionEvent::GetUnit() const { return m_unit.Get(); }
ScenMissionPlan* ScenCompleteMissionEvent::GetMissionPlan() const { return m_missionPlan.Get(); }
ScenTask* ScenCompleteMissionEvent::GetTask() const { return m_task.Get(); }

void ScenCompleteMissionEvent::SetAssigner(ScenRealForce* assigner)
{
    m_assigner = assigner;
    SetChanged();
}

void ScenCompleteMissionEvent::SetUnit(ScenRealForce* unit)
{
    m_unit = unit;
    SetChanged();
}

void ScenCompleteMissionEvent::SetMissionPlan(ScenMissionPlan* plan)
{
    m_missionPlan = plan;
    SetChanged();
}

void ScenCompleteMissionEvent::SetTask(ScenTask* task)
{
    m_task = task;
    if (task)
        task->AddCompleteMissionEvent(this);
    SetChanged();
}

void ScenCompleteMissionEvent::ClearTask()
{
    m_task.SetNull();
    SetChanged();
}

void ScenCompleteMissionEvent::SetAchieved(bool achieved)
{
    m_achieved = achieved ? 1 : 0;
    SetChanged();
}

void ScenCompleteMissionEvent::SetTaskVersion(int32_t version)
{
    m_taskVersion = version;
    SetChanged();
}
