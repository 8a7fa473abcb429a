// The tasks that orders of each source hold for a unit: the side's tasks, and a
// superior's current tasks for a subordinate together with the test whether
// they may displace the orders that the subordinate already holds.
#include "ai/scheduling/ScenPlanScheduling.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Chains longer than the chain of command can be are damaged.
constexpr int kPlanSchedulingOrdersMaxChain = 99;

// A Hold task that the unit gave itself.
bool IsOwnHold(const ScenTask* task, const ScenRealForce* unit)
{
    return task->GetAssigner() == unit && task->GetType() == kTaskHold;
}

} // namespace

void ScenPlanScheduling::GatherSideOrders(TaskList& tasks)
{
    CollectSideTasks(tasks, true);
}

void ScenPlanScheduling::CollectCurrentSideTasks(TaskList& tasks)
{
    CollectSideTasks(tasks, false);
}

// Refills the list with the side's tasks that have not yet ended. It is more than a query: the
// status of abandoned tasks is rewritten on the side's own task objects.
void ScenPlanScheduling::CollectSideTasks(TaskList& tasks, bool withFuture)
{
    tasks.clear();
    ScenSide* side = m_owner ? m_owner->GetSide() : nullptr;
    if (!side)
        return;
    const ZRDateTime now = ScenarioNow();
    for (const CPodIDPtr<ScenTask>& entry : side->GetTaskList()) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        // An abandoned side task gets its status back from the clock. One that runs from 10:00 to
        // 14:00 becomes Future at 09:00, Current from 10:00 on and Completed at 14:00. This must
        // come before the test below, which would otherwise pass it over.
        if (task->GetStatus() == kTaskAbandoned) {
            if (task->GetStartTime() > now)
                task->SetStatus(kTaskFuture);
            else if (task->GetEndTime() <= now)
                task->SetStatus(kTaskCompleted);
            else
                task->SetStatus(kTaskCurrent);
        }
        // Future tasks count only on request, and a task that ends exactly now is already left
        // out.
        const bool taken = task->GetStatus() == kTaskCurrent || (withFuture && task->GetStatus() == kTaskFuture);
        if (taken && task->GetEndTime() > now)
            tasks.push_back(CPodPtr<ScenTask>(task));
    }
}

// Adds this unit's orders for the receiver to the list, without clearing it, and tells whether
// they may displace the orders in bossTasks. The list is filled even when the answer is false. A
// missing receiver or op plan gives true with nothing added.
bool ScenPlanScheduling::GatherOrdersFor(const ScenRealForce* receiver, const TaskList& bossTasks, TaskList& tasks)
{
    const ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    if (!receiver || !opPlan)
        return true;
    const ZRDateTime now = ScenarioNow();
    for (const CPodIDPtr<ScenMissionPlan>& planEntry : opPlan->GetMissionPlans()) {
        const ScenMissionPlan* plan = planEntry.Get();
        if (!plan || plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            ScenTask* task = entry.Get();
            if (!task || (task->GetStatus() != kTaskCurrent && task->GetStatus() != kTaskFuture) ||
                !(task->GetEndTime() > now))
                continue;
            const ScenRealForce* force = task->GetForce();
            // An order reaches the receiver in two ways: as a task of its own, or through a task
            // of this unit in which it takes part.
            if (force == receiver) {
                tasks.push_back(CPodPtr<ScenTask>(task));
            } else if (force == m_owner) {
                // Taking part normally means leading a subgroup of the task's formation, and a
                // task without a formation is passed over. Formation type 12 goes by membership in
                // the task's force group instead, and then only Current tasks count, not Future
                // ones.
                if (task->GetFormationType() != 12) {
                    const ScenForceFormation* formation = task->GetFormation();
                    if (!formation)
                        continue;
                    for (const CPodIDPtr<ScenFormationSubGroup>& subGroup : formation->GetSubGroups()) {
                        const ScenFormationSubGroup* group = subGroup.Get();
                        if (group && group->GetRootForce() == receiver) {
                            tasks.push_back(CPodPtr<ScenTask>(task));
                            // One entry per task is enough, even if the receiver leads several
                            // subgroups.
                            break;
                        }
                    }
                } else {
                    const ScenForceGroup* group = task->GetForceGroup();
                    if (group && group->Contains(receiver) && task->GetStatus() == kTaskCurrent)
                        tasks.push_back(CPodPtr<ScenTask>(task));
                }
            }
        }
    }
    // With no orders there is nothing that could displace anything.
    if (tasks.empty())
        return true;
    for (const CPodPtr<ScenTask>& bossEntry : bossTasks) {
        const ScenTask* boss = bossEntry.Get();
        // Orders that this unit gave itself cannot stand in its way, nor can those that have run
        // out.
        if (!boss || boss->GetAssigner() == m_owner || !(boss->GetEndTime() > now))
            continue;
        ScenTask* order = nullptr;
        // Asked of the receiver's scheduling, because an own Hold is judged against the unit that
        // owns the scheduling. With this unit as sender, an order it assigned conflicts even with
        // a Hold that the receiver gave itself.
        if (!receiver->GetPlanScheduling()->FindOverlappingOrder(order, boss, tasks, m_owner, true))
            continue;
        // A held order without an assigner refuses in two cases: a side task when the receiver is
        // the side's root force on the map, any other when the receiver is in the player's plan.
        if (!boss->GetAssigner()) {
            const ScenSide* side = receiver->GetSide();
            if (boss->GetTaskClass() == kTaskClassSide) {
                if (side && side->GetOnMapRootForce() == receiver)
                    return false;
            } else if (receiver->IsInPlayerPlan()) {
                return false;
            }
        } else if (!receiver->IsInPlayerPlan() && order->GetTaskClass() != kTaskClassSide &&
                   order->GetTaskClass() != kTaskClassPlayer) {
            if (IsBossChainBroken(order))
                return false;
            // The superior has not yet planned for the boss task's latest change.
            const ScenMissionPlan* plan = order->GetMissionPlan();
            if (plan && plan->GetBossTask() == boss && plan->GetSeenMajorVersion() < boss->GetMajorVersionCount())
                return false;
        }
    }
    return true;
}

// Finds the first order in list sequence, not the best one, that overlaps the reference in time
// and comes from another assigner. The output is written only when the result is true.
bool ScenPlanScheduling::FindOverlappingOrder(ScenTask*& order, const ScenTask* reference, const TaskList& orders,
                                              const ScenRealForce* sender, bool strict) const
{
    if (!reference)
        return false;
    const bool referenceOwnHold = IsOwnHold(reference, m_owner);
    for (const CPodPtr<ScenTask>& entry : orders) {
        ScenTask* candidate = entry.Get();
        if (!candidate || candidate->GetAssigner() == reference->GetAssigner())
            continue;
        // Both ends are inclusive: a task from 10:00 to 12:00 overlaps one from 12:00 to 14:00.
        if (!(reference->GetStartTime() <= candidate->GetEndTime() && reference->GetEndTime() >= candidate->GetStartTime()))
            continue;
        // In strict mode a Hold that the unit gave itself, on either side of the pair, is no
        // conflict unless the sender assigned one of the two.
        if (!strict || (!referenceOwnHold && !IsOwnHold(candidate, m_owner)) ||
            (sender && (reference->GetAssigner() == sender || candidate->GetAssigner() == sender))) {
            order = candidate;
            return true;
        }
    }
    return false;
}

// Climbs from a task through its plan to the plan's boss task until it meets a player or side
// task. The class of the starting task itself is not looked at, so one without a plan is broken
// whatever its class. A null task is broken too.
bool IsBossChainBroken(const ScenTask* task)
{
    // The step limit also ends the climb in a chain that loops back on itself.
    for (int step = 0; task && step < kPlanSchedulingOrdersMaxChain; ++step) {
        // A formation move depends on its subgroup; once that is gone, nothing higher up can make
        // the chain whole.
        if (task->IsFormationMove() && !task->GetFormationSubGroup())
            return true;
        const ScenMissionPlan* plan = task->GetMissionPlan();
        const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
        if (!boss)
            return true;
        if (boss->GetTaskClass() == kTaskClassPlayer || boss->GetTaskClass() == kTaskClassSide)
            return false;
        task = boss;
    }
    // A chain that never reaches a player or side task is broken.
    return true;
}
