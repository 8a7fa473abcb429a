// The order of the op plan's mission plans: by status and by start, the next
// plans to begin and the postponed ones; and the hand-over of its plans to a
// new head of the command.
#include <vector>

#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenSiteCandidates.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Current, Future, Suspended, Abandoned, Completed; damaged codes last.
int OpPlanSuccessionStatusRank(int status)
{
    // The ranks are written out so that the sort order doesn't depend on the numeric values of the
    // status codes.
    switch (status) {
    case ScenMissionPlan::kCurrent:
        return 0;
    case ScenMissionPlan::kFuture:
        return 1;
    case ScenMissionPlan::kSuspended:
        return 2;
    case ScenMissionPlan::kAbandoned:
        return 3;
    case ScenMissionPlan::kCompleted:
        return 4;
    default:
        return 5;
    }
}

// A plan without a boss task counts as not running, so GetNextFuturePlan passes it over.
bool HasRunningBossTask(const ScenMissionPlan& plan)
{
    const ScenTask* boss = plan.GetBossTask();
    return boss && boss->GetStatus() != kTaskCompleted && boss->GetStatus() != kTaskAbandoned;
}

} // namespace

bool CompareMissionPlanStatus(const ScenMissionPlan* a, const ScenMissionPlan* b)
{
    return scheduling::IsRankedBefore(a, b, OpPlanSuccessionStatusRank);
}

bool CompareMissionPlanStart(const ScenMissionPlan* a, const ScenMissionPlan* b)
{
    // Equal starts answer true, so the left one stays in front in the merge sort. This is no
    // strict ordering as std::sort requires, so it must not be handed to it. A null on either side
    // answers false.
    return a && b && a->GetObjectiveStartTime() <= b->GetObjectiveStartTime();
}

void ScenOpPlan::SortByStatus()
{
    StableMergeSort(m_missionPlans, [](const CPodIDPtr<ScenMissionPlan>& a, const CPodIDPtr<ScenMissionPlan>& b) {
        return CompareMissionPlanStatus(a.Get(), b.Get());
    });
    SetChanged();
}

void ScenOpPlan::SortByStartTime()
{
    StableMergeSort(m_missionPlans, [](const CPodIDPtr<ScenMissionPlan>& a, const CPodIDPtr<ScenMissionPlan>& b) {
        return CompareMissionPlanStart(a.Get(), b.Get());
    });
    SetChanged();
}

ZRDateTime ScenOpPlan::GetEarliestPostponedStart() const
{
    // The bound lies one step past the scenario's end, so a start exactly at the end still counts:
    // with the end at 1000 the bound is 1001, and 1000 is below it.
    ZRDateTime earliest = scheduling::ScenarioEnd() + ZRDuration(1);
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_postponed)
        if (const ScenMissionPlan* plan = entry.Get(); plan && plan->GetObjectiveTask())
            if (plan->GetObjectiveStartTime() < earliest)
                earliest = plan->GetObjectiveStartTime();
    return earliest;
}

ScenMissionPlan* ScenOpPlan::GetNextFuturePlan(const ScenMissionPlan* leaveOut) const
{
    const ZRDateTime now = scheduling::GameNow();
    ZRDateTime bound = scheduling::ScenarioEnd() + ZRDuration(1);
    ScenMissionPlan* next = nullptr;
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_missionPlans) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan || plan == leaveOut || !HasRunningBossTask(*plan) || !plan->GetObjectiveTask())
            continue;
        const ZRDateTime start = plan->GetObjectiveStartTime();
        // Each hit lowers the bound, and the strict comparison keeps the first of equal starts.
        // With now at 100 and starts 90, 130, 120, 120, the 90 is past, 130 is taken, the first
        // 120 replaces it and the second doesn't.
        if (plan->GetStatus() == ScenMissionPlan::kFuture && start > now && start < bound) {
            bound = start;
            next = plan;
        }
    }
    return next;
}

void ScenOpPlan::CollectNextFuturePlans(std::vector<CPodPtr<ScenMissionPlan>>& plans)
{
    // The loop relies on this order. The first start after now lowers the bound, and only equal
    // starts still pass; unsorted, 150 before 120 would append both. The sort also reorders the
    // stored list and marks this plan changed. The caller's vector isn't emptied, and boss tasks
    // aren't checked here, unlike in GetNextFuturePlan.
    SortByStartTime();
    const ZRDateTime now = scheduling::GameNow();
    ZRDateTime bound = scheduling::ScenarioEnd() + ZRDuration(1);
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_missionPlans) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan || plan->GetStatus() != ScenMissionPlan::kFuture || !plan->GetObjectiveTask())
            continue;
        const ZRDateTime start = plan->GetObjectiveStartTime();
        if (start > now && start <= bound) {
            if (start < bound)
                bound = start;
            plans.emplace_back(plan);
        }
    }
}

void ScenOpPlan::ReassignCommander(ScenRealForce* newUnit, ScenRealForce* oldUnit)
{
    // Holds this object until the end, since the deletions below may release other references to
    // it.
    CPtr<ScenOpPlan> keep(this);
    std::vector<CPtr<ScenMissionPlan>> setAside;
    // Walks a copy, so the loop doesn't depend on m_missionPlans staying unchanged.
    const MissionPlanList plans = m_missionPlans;
    for (const CPodIDPtr<ScenMissionPlan>& entry : plans) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan)
            continue;
        const ScenTask* boss = plan->GetBossTask();
        // Such plans are only collected here and skip the reassignment. A plan without a boss task
        // is kept and reassigned.
        if (boss && boss->GetTaskClass() == kTaskClassSide && plan->GetStatus() != ScenMissionPlan::kCurrent) {
            setAside.emplace_back(plan);
            continue;
        }
        for (ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()}) {
            if (!task)
                continue;
            // Only tasks with no assigner or with the old unit take the new one; a task assigned
            // by a third unit keeps its assigner. If both pointers name the same task, the second
            // turn usually finds the new unit there and changes nothing.
            const ScenRealForce* assigner = task->GetAssigner();
            if (!assigner || assigner == oldUnit)
                task->SetAssigner(newUnit);
        }
    }
    for (const CPtr<ScenMissionPlan>& plan : setAside) {
        // The entry comes off the list first, so this plan no longer lists the mission plan when
        // it is deleted.
        RemoveMissionPlan(plan.Get());
        plan->Delete();
    }
}
