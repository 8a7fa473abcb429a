// Where a mission plan's attack stands: its H hour, forming up, assaulting or
// reorganising, asked down through the plans of the sub-attacks for an attack
// without assault; which plan task carries each phase; and the finders of its
// support tasks.
#include "ai/scheduling/ScenMissionPlan.h"

#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "simulation/ScenDepot.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Sub-attack plans nest no deeper than superior plans are walked; a damaged
// file that links them in a cycle ends there.
constexpr int kMaxPlanDepth = 99;

bool MissionPlanPhasesIsActive(const ScenTask& task) { return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture; }

bool PhasesIsAttackOrProbe(const ScenTask& task) { return task.GetType() == kTaskAttack || task.GetType() == kTaskProbe; }

bool IsOnAttack(const ScenMissionPlan& plan)
{
    // Asks the subject's tasks, not the plan's status or its mission task; IsAttacking adds the
    // status.
    const ScenRealForce* subject = plan.GetPlanSubject();
    return subject && (subject->HasTaskOfType(kTaskAttack) || subject->HasTaskOfType(kTaskProbe));
}

// Current, and its subject is on an attack or probe.
bool IsAttacking(const ScenMissionPlan& plan)
{
    return plan.GetStatus() == ScenMissionPlan::kCurrent && IsOnAttack(plan);
}

bool IsAttackOrProbeMission(const ScenMissionPlan& plan)
{
    const ScenTask* mission = plan.GetMissionTask();
    return mission && PhasesIsAttackOrProbe(*mission);
}

bool AttacksWithoutAssault(const ScenMissionPlan& plan)
{
    const ScenTask* mission = plan.GetMissionTask();
    return mission && mission->IsAttackWithoutAssault();
}

// The plan of the task's force that the task ordered.
const ScenMissionPlan* SubordinatePlan(const ScenTask& task)
{
    const ScenRealForce* force = task.GetForce();
    const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    // Null when the force has no plan ordered by this task, and callers then treat the sub-attack
    // as giving no answer.
    return opPlan ? opPlan->FindByBossTask(&task) : nullptr;
}

// Some Current plan task answers the direct test or, in an attack without
// assault, is an Attack or Probe whose subordinate plan answers the question.
template <class Direct, class Ask>
bool AnyCurrentTask(const ScenMissionPlan& plan, Direct direct, Ask ask)
{
    // One of two ways is used per plan: with an assault its own tasks are tested, without one the
    // question goes down to the sub-attacks and the plan's own tasks are not tested directly.
    const bool withoutAssault = AttacksWithoutAssault(plan);
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || task->GetStatus() != kTaskCurrent)
            continue;
        if (!withoutAssault) {
            if (direct(*task))
                return true;
        } else if (PhasesIsAttackOrProbe(*task)) {
            const ScenMissionPlan* sub = SubordinatePlan(*task);
            if (sub && ask(*sub))
                return true;
        }
    }
    return false;
}

bool AssaultUnderway(const ScenMissionPlan& plan, int depth)
{
    // The depth is tested first, so a cycle of plans ends in false. Each plan on the way down must
    // itself be Current with its subject attacking.
    return depth <= kMaxPlanDepth && IsAttacking(plan) &&
           AnyCurrentTask(
               plan, [](const ScenTask& task) { return task.GetType() == kTaskAssault; },
               [depth](const ScenMissionPlan& sub) { return AssaultUnderway(sub, depth + 1); });
}

// A future forming-up task whose force already waits at its place, ready.
bool IsWaitingAtFup(const ScenMissionPlan& plan, const ScenTask& fupTask)
{
    const ScenRealForce* force = fupTask.GetForce();
    if (!force || force->IsBunkeringDown() || force->IsRefueling() || force->IsResting())
        return false;
    // The place must match exactly; a force close by is not waiting.
    if (force->GetLocation() != fupTask.GetLocation())
        return false;
    const ScenTask* current = force->GetCurrentTask();
    if (!current)
        return false;
    const ScenMissionPlan* currentPlan = current->GetMissionPlan();
    const ScenTask* boss = currentPlan ? currentPlan->GetBossTask() : nullptr;
    // A force under no boss task counts as waiting when it holds or defends. Under a boss task it
    // must be there through an advance to the FUP or by order of this plan's own subject.
    if (!boss)
        return current->GetType() == kTaskHold || current->GetType() == kTaskDefend;
    return boss->GetPlanTaskType() == kPlanTaskAdvanceToFUP || current->GetPlanTaskType() == kPlanTaskAdvanceToFUP ||
           (boss->GetAssigner() && boss->GetAssigner() == plan.GetPlanSubject());
}

// With an assault, one Current FUP reorganising task is enough, or a Future one whose force waits
// if countWaiting is set; all has no effect there. Without an assault the sub-attacks are asked:
// one suffices, or with all set every active one that has a plan.
bool ReachedFupReorg(const ScenMissionPlan& plan, bool all, bool countWaiting, int depth)
{
    if (depth > kMaxPlanDepth || !IsAttacking(plan))
        return false;
    const bool withoutAssault = AttacksWithoutAssault(plan);
    int asked = 0;
    int reached = 0;
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || !MissionPlanPhasesIsActive(*task))
            continue;
        if (withoutAssault) {
            if (!PhasesIsAttackOrProbe(*task))
                continue;
            const ScenMissionPlan* sub = SubordinatePlan(*task);
            // A sub-attack without a plan is left out of the count, so it cannot hold back the all
            // case.
            if (!sub)
                continue;
            ++asked;
            if (ReachedFupReorg(*sub, all, countWaiting, depth + 1)) {
                if (!all)
                    return true;
                ++reached;
            }
        } else if (task->GetPlanTaskType() == kPlanTaskFUPReorg) {
            if (task->GetStatus() == kTaskCurrent)
                return true;
            if (countWaiting && IsWaitingAtFup(plan, *task))
                return true;
        }
    }
    // With three planned sub-attacks, two reached give false under all and three give true. None
    // asked gives false, as 0 of 0 must not count as reached.
    return withoutAssault && all && asked > 0 && reached == asked;
}

ZRDateTime PlanHHour(const ScenMissionPlan& plan, bool useHHours, bool skipIndependent, int depth)
{
    const ZRDateTime none(0);
    if (depth > kMaxPlanDepth || !IsOnAttack(plan) || !IsAttackOrProbeMission(plan))
        return none;
    const bool withoutAssault = AttacksWithoutAssault(plan);
    // One minute past the scenario's end stands for nothing found, so that a real time within the
    // scenario is earlier than it; it is turned back into 0 on return.
    const ZRDateTime never = scheduling::ScenarioEnd() + ZRDuration(1);
    ZRDateTime earliest = never;
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task)
            continue;
        if (!withoutAssault) {
            // The last Assault task of the list wins, whatever its status.
            if (task->GetType() == kTaskAssault)
                earliest = task->GetStartAtTime();
            // A plan with an assault takes its H hour from its own Assault task and asks no
            // sub-attack.
            continue;
        }
        if (!PhasesIsAttackOrProbe(*task) || (skipIndependent && task->GetPlanTaskType() == kPlanTaskIndependentAttack))
            continue;
        ZRDateTime found = none;
        // With useHHours the H hours set on the attack tasks are used directly; otherwise each
        // sub-attack's plan works out its own, and the task's H hour is the fallback.
        if (useHHours) {
            if (task->IsHHourSet())
                found = task->GetHHourTime();
        } else {
            const ScenMissionPlan* sub = SubordinatePlan(*task);
            // A plan that was not found by its boss task is looked up once more through the task
            // itself.
            if (!sub) {
                const ScenRealForce* force = task->GetForce();
                const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
                sub = opPlan ? opPlan->FindPlanForTask(task) : nullptr;
            }
            if (sub)
                found = PlanHHour(*sub, useHHours, skipIndependent, depth + 1);
            if (found == none && task->IsHHourSet())
                found = task->GetHHourTime();
        }
        // The earliest sub-attack decides: H hours of 600 and 540 give 540.
        if (found != none && found < earliest)
            earliest = found;
    }
    return earliest < never ? earliest : none;
}

// Tests IsOnAttack rather than IsAttacking, so the plan need not be Current, though its
// reorganising task must be.
bool InFinalReorg(const ScenMissionPlan& plan, int depth)
{
    return depth <= kMaxPlanDepth && IsOnAttack(plan) &&
           AnyCurrentTask(
               plan, [](const ScenTask& task) { return task.GetPlanTaskType() == kPlanTaskFinalReorg; },
               [depth](const ScenMissionPlan& sub) { return InFinalReorg(sub, depth + 1); });
}

bool AssaultForceAtObjective(const ScenMissionPlan& plan, int depth)
{
    if (depth > kMaxPlanDepth || !IsOnAttack(plan))
        return false;
    if (AttacksWithoutAssault(plan)) {
        // One sub-attack whose assault force has arrived is enough.
        for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
            const ScenTask* task = entry.Get();
            if (!task || !MissionPlanPhasesIsActive(*task) || !PhasesIsAttackOrProbe(*task))
                continue;
            const ScenMissionPlan* sub = SubordinatePlan(*task);
            if (sub && AssaultForceAtObjective(*sub, depth + 1))
                return true;
        }
        return false;
    }
    ScenTask* mission = plan.GetMissionTask();
    // The assault task is looked for in any status; without one, or without a force on it, the
    // mission task's force is measured. The distance runs to the mission's location in either
    // case.
    ScenTask* chosen = plan.FindAssaultTask(true);
    if (!chosen || !chosen->GetForce())
        chosen = mission;
    const ScenRealForce* force = chosen ? chosen->GetForce() : nullptr;
    if (!force || !mission)
        return false;
    const ForceGroupValues* values = chosen->GetForceGroupValues();
    // The reach is a group's of the assault force's men: a count of units
    // would hold every force to the smallest reach.
    return IsWithinReach(force->GetLocation(), mission->GetLocation(), values ? values->personnel : 0, true);
}

// The approach of an attack or probe: the FUP point and every waypoint but the last.
void ClearApproach(ScenTask* task)
{
    if (!task || !PhasesIsAttackOrProbe(*task))
        return;
    task->SetFUPPoint(ZRPoint<int32_t>::Null());
    // Runs from the back so that a removal does not shift the indexes still to come. Of four
    // waypoints 2, 1 and 0 go and the last stays; with one or none nothing is removed.
    for (int index = task->GetWaypointCount() - 2; index >= 0; --index)
        task->RemoveWaypoint(index);
}

} // namespace

ZRDateTime ScenMissionPlan::GetPlanHHour(bool useHHours, bool skipIndependent) const
{
    return PlanHHour(*this, useHHours, skipIndependent, 0);
}

bool ScenMissionPlan::IsInFinalReorg() const
{
    return InFinalReorg(*this, 0);
}

bool ScenMissionPlan::IsAssaultForceAtObjective() const
{
    return AssaultForceAtObjective(*this, 0);
}

// Shared by the phase finders below. Outside an attack or probe mission the result is null; of
// several Current or Future matches the last in list order wins, whatever its start time.
ScenTask* ScenMissionPlan::FindLastPhaseTask(int planTaskType) const
{
    if (!IsAttackOrProbeMission(*this))
        return nullptr;
    ScenTask* last = nullptr;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && MissionPlanPhasesIsActive(*task) && task->GetPlanTaskType() == planTaskType)
            last = task;
    return last;
}

ScenTask* ScenMissionPlan::FindAdvanceToFupTask() const { return FindLastPhaseTask(kPlanTaskAdvanceToFUP); }
ScenTask* ScenMissionPlan::FindFupReorgTask() const { return FindLastPhaseTask(kPlanTaskFUPReorg); }
ScenTask* ScenMissionPlan::FindFinalReorgTask() const { return FindLastPhaseTask(kPlanTaskFinalReorg); }
ScenTask* ScenMissionPlan::FindReserveTask() const { return FindLastPhaseTask(kPlanTaskReserve); }
ScenTask* ScenMissionPlan::FindAdvanceToReserveTask() const { return FindLastPhaseTask(kPlanTaskAdvanceToReserve); }

ScenTask* ScenMissionPlan::FindAssaultTask(bool anyStatus) const
{
    // Unlike the other phases, the assault is not tied here to the mission's type, and the caller
    // chooses whether status matters.
    return FindPlanTask(kPlanTaskAssault, anyStatus);
}

ScenRealForce* ScenMissionPlan::GetAssaultForce(bool anyStatus) const
{
    const ScenTask* task = FindAssaultTask(anyStatus);
    return task ? task->GetForce() : nullptr;
}

bool ScenMissionPlan::HasIndependentAttackTask() const
{
    return FindPlanTask(kPlanTaskIndependentAttack, true) != nullptr;
}

// Appends to what tasks already holds, in list order.
void ScenMissionPlan::CollectAttackTasks(TaskVector& tasks, bool anyStatus, bool skipIndependent) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        if (task && PhasesIsAttackOrProbe(*task) && (anyStatus || MissionPlanPhasesIsActive(*task)) &&
            !(skipIndependent && task->GetPlanTaskType() == kPlanTaskIndependentAttack))
            tasks.emplace_back(task);
    }
}

void ScenMissionPlan::SetPhaseLocation(const ZRPoint<int32_t>& point, int planTaskType)
{
    // A location change can reach the plan through the crossing point: the
    // tasks are taken first.
    TaskVector phase;
    // Status is not checked, so finished tasks of the phase are moved too.
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == planTaskType)
            phase.emplace_back(task);
    for (const CPodPtr<ScenTask>& task : phase)
        task->SetLocation(point);
}

// Covers the mission task and the plan tasks; the objective and the boss task are not touched
// here.
void ScenMissionPlan::SetUpdateLevelAll(int level)
{
    if (ScenTask* mission = GetMissionTask())
        mission->SetChangeKind(level);
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get())
            task->SetChangeKind(level);
}

void ScenMissionPlan::ClearAttackApproach()
{
    // Climbs the chain of command: after this plan's mission and objective come the boss task and
    // then the plan that task belongs to, until a boss task is missing or is no attack or probe.
    // The depth bound ends a cycle.
    ScenMissionPlan* plan = this;
    for (int depth = 0; plan && depth <= kMaxPlanDepth; ++depth) {
        ClearApproach(plan->GetMissionTask());
        ClearApproach(plan->GetObjectiveTask());
        ScenTask* boss = plan->GetBossTask();
        if (!boss || !PhasesIsAttackOrProbe(*boss))
            return;
        ClearApproach(boss);
        plan = boss->GetMissionPlan();
    }
}

// Looks through the discarded and then the pending tasks, so a depot task is still found after
// TakeTaskLists has emptied the lists. Without a depot any depot task matches.
ScenTask* ScenMissionPlan::FindDepotTask(const ScenDepot* depot) const
{
    const ScenRealForce* base = depot ? depot->GetBase() : nullptr;
    const auto matches = [&](const ScenTask* task) {
        return task && task->GetPlanTaskType() == kPlanTaskDepot && (!depot || task->GetForce() == base);
    };
    for (const CPodIDPtr<ScenTask>& entry : m_discardList)
        if (ScenTask* task = entry.Get(); matches(task))
            return task;
    for (const CPodPtr<ScenTask>& task : m_pendingTasks)
        if (matches(task.Get()))
            return task.Get();
    return nullptr;
}

// Looks at the discard list alone, so between TakeTaskLists and RestoreTaskLists it can be false
// for a task that FindDepotTask still finds.
bool ScenMissionPlan::HasDepotTask(const ScenDepot* depot) const
{
    const ScenRealForce* base = depot ? depot->GetBase() : nullptr;
    for (const CPodIDPtr<ScenTask>& entry : m_discardList)
        if (const ScenTask* task = entry.Get();
            task && task->GetPlanTaskType() == kPlanTaskDepot && (!depot || task->GetForce() == base))
            return true;
    return false;
}

// Looks at plan tasks of any status; without a unit any firebase task counts.
bool ScenMissionPlan::HasFirebaseTask(const ScenRealForce* unit) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (const ScenTask* task = entry.Get();
            task && task->GetPlanTaskType() == kPlanTaskFirebase && (!unit || task->GetForce() == unit))
            return true;
    return false;
}

void ScenMissionPlan::CollectFirebaseTasks(TaskVector& tasks) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == kPlanTaskFirebase)
            tasks.emplace_back(task);
}

void ScenMissionPlan::CollectArtilleryDefendTasks(TaskVector& tasks) const
{
    constexpr int kBombardRangeIndex = 1;
    constexpr int kMinimumRange = 5000;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        // Plain defence tasks alone qualify; those given a plan role are passed over.
        if (!task || !MissionPlanPhasesIsActive(*task) || task->GetType() != kTaskDefend ||
            task->GetPlanTaskType() != kPlanTaskUnspecified)
            continue;
        const ScenForceGroup* group = task->GetForceGroup();
        const ScenRealForce* force = task->GetForce();
        const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
        // Leaves a single mobile force that is on the map, able to bombard and not resting,
        // reorganising or refuelling. The range must exceed the minimum, so exactly 5000 is too
        // short.
        if (!group || !group->IsSingleForce() || !estab || !force->IsOnMap() || force->IsStatic() ||
            force->IsResting() || force->IsReorging() || force->IsRefueling() || !force->CanBombard() ||
            estab->GetMaxBombardRange(kBombardRangeIndex) <= kMinimumRange)
            continue;
        tasks.emplace_back(task);
    }
}

bool ScenMissionPlan::IsAssaultUnderway() const
{
    return AssaultUnderway(*this, 0);
}

bool ScenMissionPlan::HasReachedFupReorg(bool allSubordinates, bool countWaitingUnits) const
{
    return ReachedFupReorg(*this, allSubordinates, countWaitingUnits, 0);
}
