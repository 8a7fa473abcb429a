// Where a mission plan's attack stands: forming up or assaulting, asked down
// through the plans of the sub-attacks for an attack without assault.
#include "ai/scheduling/ScenMissionPlan.h"

#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Sub-attack plans nest no deeper than superior plans are walked; a damaged
// file that links them in a cycle ends there.
constexpr int kMaxPlanDepth = 99;

bool IsActive(const ScenTask& task) { return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture; }

bool IsAttackOrProbe(const ScenTask& task) { return task.GetType() == kTaskAttack || task.GetType() == kTaskProbe; }

// Current, and its subject is on an attack or probe.
bool IsAttacking(const ScenMissionPlan& plan)
{
    if (plan.GetStatus() != ScenMissionPlan::kCurrent)
        return false;
    const ScenRealForce* subject = plan.GetPlanSubject();
    return subject && (subject->HasTaskOfType(kTaskAttack) || subject->HasTaskOfType(kTaskProbe));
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
    return opPlan ? opPlan->FindByBossTask(&task) : nullptr;
}

bool AssaultUnderway(const ScenMissionPlan& plan, int depth)
{
    if (depth > kMaxPlanDepth || !IsAttacking(plan))
        return false;
    const bool withoutAssault = AttacksWithoutAssault(plan);
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || task->GetStatus() != kTaskCurrent)
            continue;
        if (!withoutAssault) {
            if (task->GetType() == kTaskAssault)
                return true;
        } else if (IsAttackOrProbe(*task)) {
            const ScenMissionPlan* sub = SubordinatePlan(*task);
            if (sub && AssaultUnderway(*sub, depth + 1))
                return true;
        }
    }
    return false;
}

// A future forming-up task whose force already waits at its place, ready.
bool IsWaitingAtFup(const ScenMissionPlan& plan, const ScenTask& fupTask)
{
    const ScenRealForce* force = fupTask.GetForce();
    if (!force || force->IsBunkeringDown() || force->IsRefueling() || force->IsResting())
        return false;
    if (force->GetLocation() != fupTask.GetLocation())
        return false;
    const ScenTask* current = force->GetCurrentTask();
    if (!current)
        return false;
    const ScenMissionPlan* currentPlan = current->GetMissionPlan();
    const ScenTask* boss = currentPlan ? currentPlan->GetBossTask() : nullptr;
    if (!boss)
        return current->GetType() == kTaskHold || current->GetType() == kTaskDefend;
    return boss->GetPlanTaskType() == kPlanTaskAdvanceToFUP || current->GetPlanTaskType() == kPlanTaskAdvanceToFUP ||
           (boss->GetAssigner() && boss->GetAssigner() == plan.GetPlanSubject());
}

bool ReachedFupReorg(const ScenMissionPlan& plan, bool all, bool countWaiting, int depth)
{
    if (depth > kMaxPlanDepth || !IsAttacking(plan))
        return false;
    const bool withoutAssault = AttacksWithoutAssault(plan);
    int asked = 0;
    int reached = 0;
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || !IsActive(*task))
            continue;
        if (withoutAssault) {
            if (!IsAttackOrProbe(*task))
                continue;
            const ScenMissionPlan* sub = SubordinatePlan(*task);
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
    return withoutAssault && all && asked > 0 && reached == asked;
}

} // namespace

bool ScenMissionPlan::IsAssaultUnderway() const
{
    return AssaultUnderway(*this, 0);
}

bool ScenMissionPlan::HasReachedFupReorg(bool allSubordinates, bool countWaitingUnits) const
{
    return ReachedFupReorg(*this, allSubordinates, countWaitingUnits, 0);
}
