#include "ai/scheduling/ScenMissionPlan.h"

#include <vector>

#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenMissionPlan, CPodPersistent)

namespace {
constexpr int32_t kVersionLinkedTasks = 116;
constexpr int32_t kVersionPlanChain = 126;
constexpr int32_t kVersionLinkedCrossings = 129;
constexpr int32_t kVersionAssessmentTime = 141;
constexpr int32_t kVersionSeenMajor = 145;

template <class T, class V>
void Assign(ScenMissionPlan& plan, T& member, const V& value)
{
    member = value;
    plan.SetChanged();
}
} // namespace

ScenMissionPlan::ScenMissionPlan()
{
    ScenScenario* scenario = ScenScenario::Get();
    m_startTime = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

ScenMissionPlan::~ScenMissionPlan() = default;

void ScenMissionPlan::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    const bool loading = archive.IsLoading();
    archive.TransferObject(m_startTime);
    archive.TransferObject(m_bossTask);
    archive.Transfer(m_seenVersion);
    if (version >= kVersionSeenMajor)
        archive.Transfer(m_seenMajorVersion);
    else if (loading)
        m_seenMajorVersion = m_seenVersion;
    archive.TransferObject(m_objectiveTask);
    archive.TransferObject(m_missionTask);
    archive.TransferAsByte(m_status);
    archive.TransferObject(m_planTasks);
    archive.TransferObject(m_opPlan);
    archive.Transfer(m_analysisValue);
    archive.Transfer(m_firstFactor);
    archive.TransferObject(m_coreForceGroup);
    archive.TransferObject(m_mainForceGroup);
    archive.TransferObject(m_totalForceGroup);
    archive.TransferObject(m_discardList);
    if (version >= kVersionLinkedTasks)
        archive.TransferObject(m_linkedTasks);
    archive.Transfer(m_secondFactor);
    archive.Transfer(m_thirdFactor);
    archive.TransferObject(m_crossingPoint);
    if (version >= kVersionLinkedCrossings)
        archive.TransferObject(m_linkedCrossings);
    if (version >= kVersionPlanChain) {
        archive.TransferObject(m_nextPlan);
        archive.TransferObject(m_prevPlan);
    }
    if (version >= kVersionAssessmentTime)
        archive.TransferObject(m_assessmentTime);
}

ScenTask* ScenMissionPlan::GetBossTask() const { return m_bossTask.Get(); }
ScenTask* ScenMissionPlan::GetObjectiveTask() const { return m_objectiveTask.Get(); }
ScenTask* ScenMissionPlan::GetMissionTask() const { return m_missionTask.Get(); }
ScenOpPlan* ScenMissionPlan::GetOpPlan() const { return m_opPlan.Get(); }
ScenForceGroup* ScenMissionPlan::GetCoreForceGroup() const { return m_coreForceGroup.Get(); }
ScenForceGroup* ScenMissionPlan::GetMainForceGroup() const { return m_mainForceGroup.Get(); }
ScenForceGroup* ScenMissionPlan::GetTotalForceGroup() const { return m_totalForceGroup.Get(); }
ScenCrossingPoint* ScenMissionPlan::GetCrossingPoint() const { return m_crossingPoint.Get(); }
ScenMissionPlan* ScenMissionPlan::GetNextPlan() const { return m_nextPlan.Get(); }
ScenMissionPlan* ScenMissionPlan::GetPrevPlan() const { return m_prevPlan.Get(); }

ScenRealForce* ScenMissionPlan::GetPlanSubject() const
{
    ScenForceGroup* group = m_totalForceGroup.Get();
    return group ? group->GetRootForce() : nullptr;
}

void ScenMissionPlan::SetStartTime(const ZRDateTime& time) { Assign(*this, m_startTime, time); }
void ScenMissionPlan::SetSeenVersion(int32_t version) { Assign(*this, m_seenVersion, version); }
void ScenMissionPlan::SetSeenMajorVersion(int32_t version) { Assign(*this, m_seenMajorVersion, version); }
void ScenMissionPlan::SetObjectiveTask(ScenTask* task) { Assign(*this, m_objectiveTask, task); }
void ScenMissionPlan::SetMissionTask(ScenTask* task) { Assign(*this, m_missionTask, task); }
void ScenMissionPlan::SetStatus(int32_t status) { Assign(*this, m_status, status); }
void ScenMissionPlan::SetOpPlan(ScenOpPlan* plan) { Assign(*this, m_opPlan, plan); }
void ScenMissionPlan::SetCoreForceGroup(ScenForceGroup* group) { Assign(*this, m_coreForceGroup, group); }
void ScenMissionPlan::SetMainForceGroup(ScenForceGroup* group) { Assign(*this, m_mainForceGroup, group); }
void ScenMissionPlan::SetTotalForceGroup(ScenForceGroup* group) { Assign(*this, m_totalForceGroup, group); }
void ScenMissionPlan::SetCrossingPoint(ScenCrossingPoint* crossing) { Assign(*this, m_crossingPoint, crossing); }
void ScenMissionPlan::SetNextPlan(ScenMissionPlan* plan) { Assign(*this, m_nextPlan, plan); }
void ScenMissionPlan::SetPrevPlan(ScenMissionPlan* plan) { Assign(*this, m_prevPlan, plan); }
void ScenMissionPlan::SetAssessmentTime(const ZRDateTime& time) { Assign(*this, m_assessmentTime, time); }
void ScenMissionPlan::SetAnalysisValue(CPodFloat value) { Assign(*this, m_analysisValue, value); }

void ScenMissionPlan::SetWorkTask(ScenTask* task)
{
    m_workTask = task;
}

void ScenMissionPlan::SetBossTask(ScenTask* task)
{
    if (task) {
        m_bossTask = task;
        task->AddDerivedPlan(this);
    } else {
        ScenTask* objective = GetObjectiveTask();
        if (objective && !objective->GetFormationRef().IsNull())
            objective->SetFormation(nullptr);
        m_bossTask.SetNull();
    }
    SetChanged();
}

void ScenMissionPlan::AddPlanTask(ScenTask* task)
{
    if (!task)
        return;
    m_planTasks.push_back(CPodIDPtr<ScenTask>(task));
    task->SetMissionPlan(this);
    SetChanged();
}

void ScenMissionPlan::RemovePlanTask(const ScenTask* task)
{
    for (auto it = m_planTasks.begin(); it != m_planTasks.end(); ++it) {
        if (task && it->Get() == task) {
            m_planTasks.erase(it);
            SetChanged();
            return;
        }
    }
}

void ScenMissionPlan::ClearObsoleteTasks()
{
    m_discardList.clear();
    SetChanged();
}

bool ScenMissionPlan::ContainsTask(const ScenTask* task) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (entry == const_cast<ScenTask*>(task))
            return true;
    return false;
}

void ScenMissionPlan::Delete()
{
    CPtr<ScenMissionPlan> keep(this);
    if (ScenTask* boss = GetBossTask())
        boss->RemoveDerivedPlan(this);
    // A task's Delete leaves the plan-task list alone, so the walk sees every entry.
    std::vector<ScenTask*> tasks;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (entry.Get())
            tasks.push_back(entry.Get());
    for (ScenTask* task : tasks)
        task->Delete();
    m_planTasks.clear();
    ScenTask* objective = GetObjectiveTask();
    if (ScenTask* mission = GetMissionTask()) {
        m_missionTask.SetNull();
        mission->Delete();
    }
    if (ScenTask* work = m_workTask.Get()) {
        m_workTask.Reset();
        if (work != objective)
            work->Delete();
    }
    if (objective) {
        objective->SetFormation(nullptr);
        m_objectiveTask.SetNull();
        objective->Delete();
    }
    for (CPodIDPtr<ScenForceGroup>* group : {&m_coreForceGroup, &m_mainForceGroup, &m_totalForceGroup}) {
        ScenForceGroup* object = group->Get();
        group->SetNull();
        if (object)
            object->Delete();
    }
    if (ScenMissionPlan* next = GetNextPlan()) {
        next->SetPrevPlan(nullptr);
        SetNextPlan(nullptr);
    }
    if (ScenMissionPlan* previous = GetPrevPlan()) {
        previous->SetNextPlan(nullptr);
        SetPrevPlan(nullptr);
    }
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}
