// A task's classification, status with the side registers that follow it, its
// copy for re-planning, the walks over its links and its deletion.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"

namespace {

// Current and future are the two statuses that keep a task in its side's registers and let
// CollectLinkedTasks walk through it. Every other status counts as not running.
bool IsRunning(int status)
{
    return status == kTaskCurrent || status == kTaskFuture;
}

// Compares by pointer in a linear walk. CollectLinkedTasks relies on it to keep its result free of
// duplicates and to end on cyclic links.
bool StatusSetHolds(const ScenTask::TaskSet& set, const ScenTask* task)
{
    for (const CPodPtr<ScenTask>& entry : set)
        if (entry.Get() == task)
            return true;
    return false;
}

// Gives callers a copy to iterate while the task's own list changes, as UnlinkAll needs. Entries
// that no longer resolve to a task are dropped, so a list of such entries alone yields an empty
// set.
ScenTask::TaskSet TaskStatusSnapshot(const ScenTask::TaskList& list)
{
    ScenTask::TaskSet set;
    for (const CPodIDPtr<ScenTask>& entry : list)
        if (ScenTask* task = entry.Get())
            set.emplace_back(task);
    return set;
}

// Does nothing without a scenario and skips entries that resolve to null. A visitor cannot stop
// the walk: a return inside it ends only that side's turn, so searches must test their own result
// first.
template <class Visit>
void ForEachSide(Visit&& visit)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    for (const CPodIDPtr<ScenSide>& entry : scenario->GetSides())
        if (ScenSide* side = entry.Get())
            visit(*side);
}

// Cancels the events that are not being processed; those that are only
// forget the task. Cancelling takes an event out of the list, so the list is
// copied first.
template <class Event>
void CancelMissionEvents(CPodVector<CPodIDPtr<Event>>& events)
{
    std::vector<CPodPtr<Event>> pending;
    for (const CPodIDPtr<Event>& entry : events) {
        Event* event = entry.Get();
        if (!event)
            continue;
        if (event->IsBeingProcessed())
            event->ClearTask();
        else
            pending.emplace_back(event);
    }
    for (CPodPtr<Event>& event : pending)
        event->Cancel();
    // Events still being processed were not cancelled, so their entries are dropped here, together
    // with entries that resolved to null.
    events.clear();
}

} // namespace

// ------------------------------------------------------------ classification

bool ScenTask::IsOffensiveType() const
{
    // These five types decide whether AttachToSide files the task as an attack task. A type
    // changed while the task is registered therefore needs a detach before and an attach after, as
    // CopyFrom does.
    return m_type == kTaskProbe || m_type == kTaskAttack || m_type == kTaskAssault ||
           m_type == kTaskCrossRiverAssault || m_type == kTaskBombard;
}

// The three interim moves plus interim bridge construction and interim defence, which are no moves
// and so fail IsInterimMoveRole.
bool ScenTask::IsInterimRole() const
{
    return IsInterimMoveRole() || m_planTaskType == kPlanTaskInterimConstructBridge ||
           m_planTaskType == kPlanTaskInterimDefend;
}

bool ScenTask::IsInterimMoveRole() const
{
    return m_planTaskType == kPlanTaskInitialInterimMove || m_planTaskType == kPlanTaskInterimMove ||
           m_planTaskType == kPlanTaskFinalInterimMove;
}

bool ScenTask::IsPlanTaskOfPlanList() const
{
    // A task of another class is refused before its plan is looked up, even if some list of the
    // plan holds it.
    if (m_taskClass != kTaskClassPlan)
        return false;
    const ScenMissionPlan* plan = GetMissionPlan();
    // Every list of the plan counts: its plan tasks, its discard list and its
    // linked tasks.
    return plan && (plan->ContainsTask(this) || plan->IsObsoleteTask(this) || plan->HasTask(this));
}

// Tests the raw lists, so an entry that no longer resolves to a task still counts as a link here,
// while UnlinkAll skips it.
bool ScenTask::HasLinks() const
{
    return !m_precedingTasks.empty() || !m_followingTasks.empty() || !m_associatedTasks.empty();
}

// ------------------------------------------------------------------- lookups

ScenSide* ScenTask::GetSide() const
{
    // The side is derived from the force on each call, so it follows a force that changes sides
    // and is null for a task without a force.
    ScenRealForce* force = GetForce();
    return force ? force->GetSide() : nullptr;
}

// Searches the task lists of the sides themselves instead of asking the force, so it answers even
// when the force is gone or stands on another side. Null means that no side lists the task.
ScenSide* ScenTask::FindOwningSide() const
{
    ScenSide* owner = nullptr;
    ForEachSide([&](ScenSide& side) {
        // The walk over the sides goes on after a hit, and this test keeps the first side found.
        if (owner)
            return;
        for (const CPodIDPtr<ScenTask>& entry : side.GetTaskList())
            if (entry == const_cast<ScenTask*>(this)) {
                owner = &side;
                return;
            }
    });
    return owner;
}

ScenVictoryCondition* ScenTask::GetVictoryCondition() const
{
    ScenVictoryCondition* condition = nullptr;
    ForEachSide([&](ScenSide& side) {
        // The first side with a matching condition wins, in the scenario's side order; later sides
        // are not asked.
        if (!condition)
            condition = side.FindVictoryConditionForTask(this);
    });
    return condition;
}

// The decision is left to the doctrine for this task. A task without a doctrine is never reported
// as achieved.
bool ScenTask::IsAchieved() const
{
    const TaskDoctrine* doctrine = TaskDoctrine::GetForTask(*this);
    return doctrine && doctrine->IsComplete(*this);
}

bool ScenTask::IsNearlyAchieved() const
{
    const TaskDoctrine* doctrine = TaskDoctrine::GetForTask(*this);
    return doctrine && doctrine->IsCompleteWithin(*this, CPodFloat(10.0));
}

// Finds the side task that governs this one, then asks the side whether that task's objective
// scores. A side task governs itself; any other task climbs from plan to boss task until it meets
// a side task.
bool ScenTask::IsInScoringObjective() const
{
    const ScenTask* governing = IsSideTask() ? this : nullptr;
    const ScenMissionPlan* plan = GetMissionPlan();
    // The step limit ends the climb when damaged links make boss tasks and plans form a loop. The
    // result is then false, as it is when the chain ends without a side task.
    for (int step = 0; !governing && plan && step < kMaxPlanChain; ++step) {
        const ScenTask* boss = plan->GetBossTask();
        if (!boss)
            break;
        if (boss->IsSideTask())
            governing = boss;
        plan = boss->GetMissionPlan();
    }
    if (!governing)
        return false;
    ScenSide* side = GetSide();
    if (!side || !side->IsTaskObjectiveScoring(governing))
        return false;
    // A subordinate task must also lie within the governing task's area radius; the governing task
    // itself needs no distance test.
    return governing == this || !GetLocation().IsFartherThan(governing->GetLocation(), governing->GetAreaRadius());
}

// Looks only at the tasks above this one, starting with the boss of its own plan. The task's own
// direct support flag plays no part, so a caller that cares about it must test it separately.
bool ScenTask::IsArtyDirectSupportInherited() const
{
    const ScenMissionPlan* plan = GetMissionPlan();
    for (int step = 0; plan && step < kMaxPlanChain; ++step) {
        const ScenTask* boss = plan->GetBossTask();
        if (!boss)
            return false;
        if (boss->IsArtyDirectSupportOnly())
            return true;
        plan = boss->GetMissionPlan();
    }
    return false;
}

// ------------------------------------------------------ status and side lists

void ScenTask::SetStatus(int status)
{
    // Must be stored before the attach calls, since both read m_status and return at once when it
    // is not a running status.
    m_status = status;
    if (IsRunning(status)) {
        AttachToSide();
        AttachFupReorgToSide();
    } else {
        DetachFromSides();
        DetachFupReorgFromSides();
    }
    SetChanged();
}

void ScenTask::AttachToSide()
{
    // CopyFrom attaches after taking over whatever status the other task had, so the status has to
    // be tested here as well as in SetStatus.
    if (!IsRunning(m_status))
        return;
    ScenSide* side = GetSide();
    if (!side)
        return;
    // The two tests are independent: a task that satisfies both enters both registers.
    if (IsOffensiveType())
        side->AddAttackTask(this);
    if (IsDelayType())
        side->AddDelayTask(this);
}

// Kept apart from AttachToSide so that SetPlanTaskType can refresh this one register without
// touching the attack and delay registers.
void ScenTask::AttachFupReorgToSide()
{
    if (!IsRunning(m_status))
        return;
    ScenSide* side = GetSide();
    if (side && IsFupReorgRole())
        side->AddFupReorgTask(this);
}

// Goes through every side rather than GetSide, because the force may be gone or may have changed
// sides since the task was registered. A stale entry on the former side would otherwise remain.
void ScenTask::DetachFromSides()
{
    ForEachSide([&](ScenSide& side) {
        side.RemoveAttackTask(this);
        side.RemoveDelayTask(this);
    });
}

void ScenTask::DetachFupReorgFromSides()
{
    ForEachSide([&](ScenSide& side) { side.RemoveFupReorgTask(this); });
}

void ScenTask::SetPlanTaskType(int planTaskType)
{
    // The task leaves the register under its old role and enters it under the new one, if its
    // status and role allow. Changing the role alone would leave the old entry in place.
    DetachFupReorgFromSides();
    m_planTaskType = planTaskType;
    AttachFupReorgToSide();
    SetChanged();
}

// Removes the first matching entry only and leaves the loop at once, because the erase invalidates
// the iterator. The task is marked changed even when the plan was not found.
void ScenTask::RemoveDerivedPlan(ScenMissionPlan* plan)
{
    for (auto it = m_derivedPlans.begin(); it != m_derivedPlans.end(); ++it) {
        if (it->Get() == plan) {
            m_derivedPlans.erase(it);
            break;
        }
    }
    SetChanged();
}

void ScenTask::NotifyChanged()
{
    Notify(kNotifyChanged, this);
}

// ---------------------------------------------------------------------- links

bool ScenTask::IsLinkedAfter(const ScenTask* task) const
{
    // Shared by the whole recursion and empty at the start of each query.
    std::vector<const ScenTask*> seen;
    return IsLinkedAfterFrom(task, seen);
}

// Searches depth first through the predecessors. With A before B before C, asking C about A finds
// B first, which is no match, then recurses into B, whose predecessor is A, and returns true.
bool ScenTask::IsLinkedAfterFrom(const ScenTask* task, std::vector<const ScenTask*>& seen) const
{
    seen.push_back(this);
    for (const CPodIDPtr<ScenTask>& entry : m_precedingTasks) {
        const ScenTask* preceding = entry.Get();
        if (!preceding)
            continue;
        // Compared before the cycle test, so a task that lies on a cycle is found to come after
        // itself: with A and B preceding each other, asking A about A returns true through B.
        if (preceding == task)
            return true;
        // Links read from a file may form a cycle: each task is walked once.
        if (std::find(seen.begin(), seen.end(), preceding) != seen.end())
            continue;
        if (preceding->IsLinkedAfterFrom(task, seen))
            return true;
    }
    return false;
}

// Gathers what can be reached over all three kinds of link, in both directions. The set is
// extended, not cleared, so tasks already in it are not walked again. The starting task is added
// too if it is running and a link leads back to it.
void ScenTask::CollectLinkedTasks(TaskSet& tasks) const
{
    for (const TaskList* list : {&m_precedingTasks, &m_followingTasks, &m_associatedTasks}) {
        for (const CPodIDPtr<ScenTask>& entry : *list) {
            ScenTask* task = entry.Get();
            // A task that is not running also ends the walk in its direction: running tasks
            // reachable only through it are not collected.
            if (!task || !IsRunning(task->GetStatus()) || StatusSetHolds(tasks, task))
                continue;
            // Added before the recursion, so that a link leading back to it finds it in the set
            // and stops.
            tasks.emplace_back(task);
            task->CollectLinkedTasks(tasks);
        }
    }
}

// Takes the task out of its chain without breaking the chain. With A before this task and this
// task before B, A ends up directly before B. Associated tasks merely lose this one and are not
// joined to each other.
void ScenTask::UnlinkAll()
{
    // All three sets are taken before any link is changed, because the joining below needs both
    // neighbours after they have been detached from this task.
    const TaskSet preceding = TaskStatusSnapshot(m_precedingTasks);
    const TaskSet following = TaskStatusSnapshot(m_followingTasks);
    const TaskSet associated = TaskStatusSnapshot(m_associatedTasks);

    // The first task of a chain has nothing to hand on: its successors only lose a predecessor.
    if (preceding.empty() && !following.empty()) {
        RemoveFromPrecedingOf(following);
        m_followingTasks.clear();
    }
    if (!preceding.empty()) {
        RemoveFromFollowingOf(preceding);
        if (following.empty()) {
            m_precedingTasks.clear();
        } else {
            // The successors drop this task first, then each is linked with every predecessor in
            // both directions. Two predecessors and three successors give six direct connections.
            RemoveFromPrecedingOf(following);
            // The predecessors join the successors directly.
            for (const CPodPtr<ScenTask>& next : following) {
                next->AddToFollowingOf(preceding);
                next->AddPrecedingTasks(preceding);
            }
            m_followingTasks.clear();
            m_precedingTasks.clear();
        }
    }
    if (!associated.empty()) {
        RemoveFromAssociatedOf(associated);
        m_associatedTasks.clear();
    }
    SetChanged();
}

// ---------------------------------------------------------- copy and deletion

void ScenTask::CopyFrom(const ScenTask& other)
{
    // Status, type and plan task type decide which registers hold the task, and all three are
    // about to be overwritten. It therefore leaves the registers now and enters them again once
    // the new values are in place.
    DetachFromSides();
    DetachFupReorgFromSides();

    m_status = other.m_status;
    m_missionPlan = other.m_missionPlan;
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_hHourTime = other.m_hHourTime;
    m_startAtTime = other.m_startAtTime;
    m_objectiveTime = other.m_objectiveTime;
    m_playerFlag = other.m_playerFlag;

    // The version data is started afresh instead of copied: both counts return to 0 and the stamp
    // is the current scenario time, or zero without a scenario.
    m_changeKind = 8;
    ScenScenario* scenario = ScenScenario::Get();
    m_versionTime = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    m_versionCount = 0;
    m_majorVersionCount = 0;

    m_assigner = other.m_assigner;
    // The contents go into the group this task already has, so the two tasks do not come to share
    // one. If either task lacks a group, nothing is copied.
    ScenForceGroup* group = GetForceGroup();
    const ScenForceGroup* otherGroup = other.GetForceGroup();
    if (group && otherGroup)
        otherGroup->CopyTo(*group);
    AssignType(other.m_type);
    m_planTaskType = other.m_planTaskType;
    m_scenarioType = other.m_scenarioType;
    m_dataWindowFlag = other.m_dataWindowFlag;
    m_waypoints = other.m_waypoints;
    m_supportedObject = other.m_supportedObject;
    m_fupPoint = other.m_fupPoint;
    m_planningPointOne = other.m_planningPointOne;
    m_planningPointTwo = other.m_planningPointTwo;
    *m_route = *other.m_route;
    m_formation = other.m_formation;
    m_formationType = other.m_formationType;
    m_frontage = other.m_frontage;
    m_depth = other.m_depth;
    m_facing = other.m_facing;
    m_autoFacing = other.m_autoFacing;
    m_autoExtent = other.m_autoExtent;
    m_aggression = other.m_aggression;
    m_lossesSetting = other.m_lossesSetting;
    m_moveRate = other.m_moveRate;
    m_routeType = other.m_routeType;
    m_rateOfFire = other.m_rateOfFire;
    m_artyDirectSupportOnly = other.m_artyDirectSupportOnly;
    m_secureCrossing = other.m_secureCrossing;
    m_priority = other.m_priority;
    m_supportCommitted = other.m_supportCommitted;
    m_supportDuration = other.m_supportDuration;
    m_scheduleFlag = other.m_scheduleFlag;
    m_taskClass = other.m_taskClass;

    // Not taken from the other task, whose start may already have been reported.
    m_startReported = false;

    // Needs the status, type and plan task type assigned above. Calling it earlier would file the
    // task by its former values.
    AttachToSide();
    AttachFupReorgToSide();

    m_waypointIndex = other.m_waypointIndex;
    m_attacks = other.m_attacks;
    m_bypass = other.m_bypass;
    m_stragglers = other.m_stragglers;
    m_basing = other.m_basing;
    m_ambush = other.m_ambush;
    m_retakePosition = other.m_retakePosition;
    m_avoidFriendlies = other.m_avoidFriendlies;
    m_spareFlagOne = other.m_spareFlagOne;
    m_spareFlagTwo = other.m_spareFlagTwo;
    m_spareCode = other.m_spareCode;
    m_spareLimit = other.m_spareLimit;
    m_spareValue = other.m_spareValue;
    m_restLevel = other.m_restLevel;
    m_ammoLevel = other.m_ammoLevel;
    m_basicsLevel = other.m_basicsLevel;
    m_fuelLevel = other.m_fuelLevel;
    m_crossingPoint = other.m_crossingPoint;
    m_crossingMode = other.m_crossingMode;
    m_timingFactor = other.m_timingFactor;
    m_finalFlag = other.m_finalFlag;
    // Links, derived plans and mission events are not among the fields copied here. One change
    // mark covers all the direct assignments above.
    SetChanged();
}

// Undoes every relation step by step: registers, side or plan, events, force, formation, group and
// links. Listeners are told after that, and the database removes the task last.
void ScenTask::Delete()
{
    // Keeps the task alive through the notifications and the removal.
    CPtr<ScenTask> self(GetReferenceCount() > 0 ? this : nullptr);
    CPodPtr<ScenRealForce> force(GetForce());
    CPodPtr<ScenRealForce> assigner(GetAssigner());

    DetachFromSides();
    DetachFupReorgFromSides();

    if (IsSideTask()) {
        // Looked up while the side still lists the task, and before the victory condition is
        // deleted.
        ScenSide* owner = FindOwningSide();
        if (ScenVictoryCondition* condition = GetVictoryCondition())
            condition->Delete();
        if (owner)
            owner->RemoveSideTask(this);
    }

    // A mission task is only released as its plan's work task. The other branch serves tasks that
    // can give orders, have plans derived from them or stand in a plan's lists.
    if (IsMissionTask()) {
        ScenMissionPlan* plan = GetMissionPlan();
        if (plan && plan->GetWorkTask() == this)
            plan->SetWorkTask(nullptr);
    } else {
        // Copied first, since RemoveBossTask may change the list being walked.
        std::vector<CPodPtr<ScenReceiveOrdersEvent>> orders;
        for (const CPodIDPtr<ScenReceiveOrdersEvent>& entry : m_receiveOrdersEvents)
            if (ScenReceiveOrdersEvent* event = entry.Get())
                orders.emplace_back(event);
        for (CPodPtr<ScenReceiveOrdersEvent>& event : orders)
            event->RemoveBossTask(this);
        std::vector<CPodPtr<ScenMissionPlan>> derived;
        for (const CPodIDPtr<ScenMissionPlan>& entry : m_derivedPlans)
            if (ScenMissionPlan* plan = entry.Get())
                derived.emplace_back(plan);
        // The derived plans outlive the task and only lose their boss.
        for (CPodPtr<ScenMissionPlan>& plan : derived)
            plan->SetBossTask(nullptr);
        if (ScenMissionPlan* plan = GetMissionPlan()) {
            // The three lists are tested independently, because being in one does not rule out
            // another.
            if (plan->IsObsoleteTask(this))
                plan->RemoveObsoleteTask(this);
            if (plan->HasTask(this))
                plan->RemoveLinkedTask(this);
            // A task deleted while its plan still lists it would leave the
            // plan a dangling entry.
            if (plan->ContainsTask(this))
                plan->RemovePlanTask(this);
        }
    }

    CancelMissionEvents(m_abandonMissionEvents);
    CancelMissionEvents(m_completeMissionEvents);

    if (force) {
        if (!m_taskEvent.IsNull())
            force->SetCurrentEvent(nullptr);
        // A force that has already moved on to another task keeps it.
        if (force->GetCurrentTask() == this)
            force->SetCurrentTask(nullptr);
    }

    ScenForceFormation* formation = GetFormation();
    // Only a plan-class task takes its formation with it; for other classes just the reference is
    // dropped.
    if (m_taskClass == kTaskClassPlan && formation)
        formation->Delete();
    m_formation.Set(nullptr);

    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();

    // Done before the notification, so listeners already find the neighbouring tasks joined to
    // each other.
    UnlinkAll();
    Notify(kNotifyDeleted, nullptr);
    // Has to stay last, as the steps above still use the task's members.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}
