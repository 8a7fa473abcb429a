// A task's references to other objects: resolving them, setting them, and the
// repairs of older files that reach them after a load.
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"

namespace {

// A task loaded at exactly 129 or 149 skips that repair, because each test is a less-than against
// the version the task was loaded with. The 162 below is compared with the database's data version
// instead, and it gates the whole pass, so the two older repairs run only inside it.
constexpr int32_t kReferencesVersionLinkLists = 129;
constexpr int32_t kVersionFormationLaidOut = 149;
constexpr int32_t kReferencesVersionMissionEventLists = 162;

bool ReferencesIsCrossingTaskType(int type)
{
    return type == kTaskConstructBridge || type == kTaskSecureCrossing || type == kTaskDenyCrossing;
}

// Assigns and marks the task changed in one step, so a setter built on it cannot forget the second
// half. It does not compare first: assigning the value already held marks the task changed as
// well.
template <class T, class V>
void ReferencesAssign(ScenTask& task, T& member, const V& value)
{
    member = value;
    task.SetChanged();
}
} // namespace

ScenMissionPlan* ScenTask::GetMissionPlan() const
{
    return m_missionPlan.Get();
}

ScenRealForce* ScenTask::GetAssigner() const
{
    return m_assigner.Get();
}

ScenForceGroup* ScenTask::GetForceGroup() const
{
    return m_forceGroup.Get();
}

// The task stores no force of its own. The force is the root of the force group, so replacing the
// group also changes what this returns, and a task without a group has no force.
ScenRealForce* ScenTask::GetForce() const
{
    ScenForceGroup* group = m_forceGroup.Get();
    return group ? group->GetRootForce() : nullptr;
}

CPodPersistent* ScenTask::GetSupportedObject() const
{
    return m_supportedObject.Get();
}

ScenForceFormation* ScenTask::GetFormation() const
{
    return m_formation.Get();
}

ScenFormationSubGroup* ScenTask::GetFormationSubGroup() const
{
    return m_formationSubGroup.Get();
}

ScenEvent* ScenTask::GetTaskEvent() const
{
    return m_taskEvent.Get();
}

ScenCrossingPoint* ScenTask::GetCrossingPoint() const
{
    return m_crossingPoint.Get();
}

void ScenTask::SetMissionPlan(ScenMissionPlan* plan) { ReferencesAssign(*this, m_missionPlan, plan); }
void ScenTask::SetAssigner(ScenRealForce* assigner) { ReferencesAssign(*this, m_assigner, assigner); }
void ScenTask::SetForceGroup(ScenForceGroup* group) { ReferencesAssign(*this, m_forceGroup, group); }
// Stores the event first, then carries it to the force if this task is the one being worked on. A
// null event takes the same path and clears the force's current event too.
void ScenTask::SetTaskEvent(ScenEvent* event)
{
    ReferencesAssign(*this, m_taskEvent, event);
    // The pending step of the current task is the unit's current event.
    ScenRealForce* force = GetForce();
    // A force busy with another task keeps its current event; the new one is then held by this
    // task alone.
    if (force && force->GetCurrentTask() == this)
        force->SetCurrentEvent(event);
}
// Clears the reference only while it still names the given event, so a late call for an old event
// cannot wipe its successor. Unlike SetTaskEvent, it leaves the force's current event alone.
void ScenTask::DropTaskEvent(const ScenEvent* event)
{
    if (event && m_taskEvent.Get() == event)
        ReferencesAssign(*this, m_taskEvent, nullptr);
}
void ScenTask::SetCrossingPoint(ScenCrossingPoint* crossing) { ReferencesAssign(*this, m_crossingPoint, crossing); }


// Appends without looking for the plan first, so adding the same plan twice gives two entries.
void ScenTask::AddDerivedPlan(ScenMissionPlan* plan)
{
    m_derivedPlans.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    SetChanged();
}


void ScenTask::AddAbandonMissionEvent(ScenAbandonMissionEvent* event)
{
    m_abandonMissionEvents.push_back(CPodIDPtr<ScenAbandonMissionEvent>(event));
    SetChanged();
}

// Removes the first matching entry only. The add method does not filter duplicates, so an event
// added twice stays listed once after one call. An event that is not listed leaves the task
// unmarked.
void ScenTask::RemoveAbandonMissionEvent(const ScenAbandonMissionEvent* event)
{
    for (auto it = m_abandonMissionEvents.begin(); it != m_abandonMissionEvents.end(); ++it) {
        // The cast serves the comparison alone; the event is not modified. The return after the
        // erase matters, since erasing invalidates the iterator the loop would advance.
        if (*it == const_cast<ScenAbandonMissionEvent*>(event)) {
            m_abandonMissionEvents.erase(it);
            SetChanged();
            return;
        }
    }
}

void ScenTask::RemoveCompleteMissionEvent(const ScenCompleteMissionEvent* event)
{
    for (auto it = m_completeMissionEvents.begin(); it != m_completeMissionEvents.end(); ++it) {
        if (*it == const_cast<ScenCompleteMissionEvent*>(event)) {
            m_completeMissionEvents.erase(it);
            SetChanged();
            return;
        }
    }
}

void ScenTask::AddCompleteMissionEvent(ScenCompleteMissionEvent* event)
{
    m_completeMissionEvents.push_back(CPodIDPtr<ScenCompleteMissionEvent>(event));
    SetChanged();
}

// The two flags end at different times: the general repair is done in one call, while the crossing
// repair can stay pending until the scenario has a map.
bool ScenTask::NeedsRepairAfterLoad() const
{
    return m_repairPending || m_crossingRepairPending;
}

// Runs once per load, as the pending flag is cleared before any work. Both maps must already hold
// the events of the whole database, because the mission event lists are rebuilt from them alone.
void ScenTask::RepairAfterLoad(ScenScenario& scenario, const EventsByTask& abandons, const EventsByTask& completes)
{
    if (!m_repairPending)
        return;
    m_repairPending = false;
    const int32_t version = m_loadedVersion;

    // A task from version 148 has its formation pointed back at it and the column order rebuilt;
    // one from 149 keeps the formation as loaded.
    if (version < kVersionFormationLaidOut) {
        if (ScenForceFormation* formation = m_formation.Get()) {
            formation->SetTask(this);
            formation->BuildColumnOrder();
        }
    }

    // The lists are replaced, not merged, so links that came with the file are not doubled. A task
    // that no event names ends with empty lists.
    m_abandonMissionEvents.clear();
    // The downcast below is unchecked. It holds because RepairLoadedTasks fills this map from
    // abandon events only and the other from complete events only; swapping the two arguments
    // would still compile.
    auto abandoned = abandons.find(GetObjectID());
    if (abandoned != abandons.end())
        for (ScenEvent* event : abandoned->second)
            m_abandonMissionEvents.push_back(CPodIDPtr<ScenAbandonMissionEvent>(static_cast<ScenAbandonMissionEvent*>(event)));
    m_completeMissionEvents.clear();
    auto completed = completes.find(GetObjectID());
    if (completed != completes.end())
        for (ScenEvent* event : completed->second)
            m_completeMissionEvents.push_back(CPodIDPtr<ScenCompleteMissionEvent>(static_cast<ScenCompleteMissionEvent*>(event)));

    // The flag is set before the attempt so that it survives when there is no map yet;
    // RepairCrossingPoints then finishes the job later.
    m_crossingRepairPending = version < kReferencesVersionLinkLists && ReferencesIsCrossingTaskType(m_type);
    RepairCrossingPoint(scenario);
    SetChanged();
}

void ScenTask::RepairCrossingPoint(ScenScenario& scenario)
{
    // A crossing's place comes from its map line: without the map nothing is near yet.
    if (!m_crossingRepairPending || !scenario.GetMap())
        return;
    // Cleared whatever the search returns, so the nearest crossing is looked up once and a
    // crossing set afterwards is not overwritten by a later pass.
    m_crossingRepairPending = false;
    m_crossingPoint = scenario.FindNearestCrossingPoint(GetLocation());
    SetChanged();
}

// Gathers the events in one sweep per kind and then visits the tasks, so each task finds its
// events by object id instead of searching the database itself.
void ScenTask::RepairLoadedTasks(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion)
{
    if (dataVersion >= kReferencesVersionMissionEventLists)
        return;
    // The mission events of the task's own database, by the task they name, in
    // ascending object id.
    EventsByTask abandons;
    // An event whose task reference is null is left out, so it cannot be filed under an id that
    // belongs to no task.
    for (CPodClassIterator<ScenAbandonMissionEvent> it(database); !it.AtEnd(); it.Next())
        if (ScenAbandonMissionEvent* event = it.Current(); event && !event->GetTaskRef().IsNull())
            abandons[event->GetTaskRef().GetStoredObjectID()].push_back(event);
    EventsByTask completes;
    for (CPodClassIterator<ScenCompleteMissionEvent> it(database); !it.AtEnd(); it.Next())
        if (ScenCompleteMissionEvent* event = it.Current(); event && !event->GetTaskRef().IsNull())
            completes[event->GetTaskRef().GetStoredObjectID()].push_back(event);
    // Comes last because RepairAfterLoad clears each task's lists; with half-filled maps, links
    // would be lost for good.
    for (CPodClassIterator<ScenTask> it(database); !it.AtEnd(); it.Next())
        if (ScenTask* task = it.Current())
            task->RepairAfterLoad(scenario, abandons, completes);
}

// The second chance for crossings that had no map during the load repair. Tasks with nothing
// pending return at once, so it can be called repeatedly.
void ScenTask::RepairCrossingPoints(CPodDatabase& database, ScenScenario& scenario)
{
    for (CPodClassIterator<ScenTask> it(database); !it.AtEnd(); it.Next())
        if (ScenTask* task = it.Current())
            task->RepairCrossingPoint(scenario);
}

// True for an attack or probe whose plan holds at least one attack or probe and no assault. A plan
// of move and attack gives true, attack and assault gives false, and a plan with neither gives
// false.
bool ScenTask::IsAttackWithoutAssault() const
{
    if (m_type != kTaskAttack && m_type != kTaskProbe)
        return false;
    const ScenMissionPlan* plan = nullptr;
    // These classes use the plan the task itself refers to. For the others the plan is sought in
    // the force's operation plan, first as the one this task is boss of.
    switch (m_taskClass) {
    case kTaskClassDerivedMission:
    case kTaskClassTempMission:
    case kTaskClassTempObjective:
    case kTaskClassBlank:
        plan = GetMissionPlan();
        break;
    default:
        if (const ScenRealForce* force = GetForce())
            if (const ScenOpPlan* opPlan = force->GetOpPlan()) {
                plan = opPlan->FindByBossTask(this);
                // Only a task of the plan class falls back to the plan that contains it; for other
                // classes, having no plan of their own means false.
                if (!plan && m_taskClass == kTaskClassPlan)
                    plan = opPlan->FindPlanForTask(this);
            }
        break;
    }
    if (!plan)
        return false;
    bool attacks = false;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task)
            continue;
        // One assault settles the answer wherever it stands in the list, which is why an attack
        // found earlier is only remembered and not returned at once.
        if (task->GetType() == kTaskAssault)
            return false;
        attacks = attacks || task->GetType() == kTaskAttack || task->GetType() == kTaskProbe;
    }
    return attacks;
}
