// Writing a slip or crib estimate back: the recorded tasks first, then each
// recorded plan from the top of the chain down, its objective and mission
// task fitted around its tasks' span and the tasks that go with the mission
// following in the direction of the change; the recorded units re-plan.
#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

const ZRDuration kEstimateMinute(1);

bool EstimateIsActive(const ScenTask* task)
{
    return task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture);
}

struct Times {
    ZRDateTime start;
    ZRDateTime end;
    ZRDateTime hHour;
    ZRDateTime startAt;
};

// Returned by value, so the times survive later setter calls on the task. The values must keep the
// order in which Times declares its fields.
Times TimesOf(const ScenTask& task)
{
    return {task.GetStartTime(), task.GetEndTime(), task.GetHHourTime(), task.GetStartAtTime()};
}

void SetIfDiffers(ScenTask& task, const ZRDateTime& was, const ZRDateTime& to,
                  void (ScenTask::*setter)(const ZRDateTime&))
{
    if (was != to)
        (task.*setter)(to);
}

// The requested start keeps its wait after the start, moved with the span's
// start S; read from the times before the start moved.
ZRDateTime FollowStartAt(const ZRDateTime& oldStart, const ZRDateTime& oldStartAt, const ZRDateTime& s,
                         const ZRDateTime& i)
{
    // With a start of 120, StartAt 150 and a new span start of 140, the wait of 30 gives 170. If
    // the start was 90 and the next minute is 101, 11 of the 60 minutes have passed, so a span
    // start of 110 gives 159. The last case needs an old StartAt later than the next minute, which
    // both callers test; otherwise the remaining wait would fall below zero.
    const ZRDuration wait = oldStartAt != ZRDateTime(0) ? oldStartAt - oldStart : ZRDuration(0);
    if (oldStart > i)
        return s + wait;
    if (s < i)
        return oldStartAt;
    return s + (wait - (i - oldStart));
}

// A task that goes with the mission follows the target times in the
// record's direction; the linked variant never starts before the next minute.
void Follow(ScenTask& t, const Times& target, int direction, bool linked, const ZRDateTime& now)
{
    const ZRDateTime i = now + kEstimateMinute;
    const bool slipped = direction == PlanRecord::kSlipped;
    const bool cribbed = direction == PlanRecord::kCribbed;
    const auto followDiscarded = [&](const ZRDateTime& own, const ZRDateTime& to) {
        ZRDateTime candidate = own;
        // Moves a time only if it and the target both lie ahead and the target lies in the
        // direction of the change. With now 100 and a slip, 120 follows a target of 140; with a
        // crib it stays at 120.
        if (own > now && own != to && to > now && ((slipped && to > own) || (cribbed && to < own)))
            candidate = to;
        return candidate;
    };
    ZRDateTime start = t.GetStartTime();
    if (!linked) {
        start = followDiscarded(t.GetStartTime(), target.start);
    } else if (t.GetStartTime() > now && t.GetStartTime() != target.start) {
        // The linked start differs when a crib's target is already past: with now 100, a start of
        // 130 and a target of 95 it moves to 101, where an unlinked task would stay at 130.
        if (slipped && target.start > t.GetStartTime() && target.start > now)
            start = target.start;
        else if (cribbed && target.start < t.GetStartTime())
            start = std::max(target.start, i);
    }
    ZRDateTime end = t.GetEndTime();
    if (t.GetEndTime() > now && t.GetEndTime() != target.end &&
        ((slipped && target.end > t.GetEndTime()) || (cribbed && target.end < t.GetEndTime())))
        end = target.end;
    // A pending H hour ends at the start the task is given.
    const ZRDateTime newStart = start != ZRDateTime(0) ? start : t.GetStartTime();
    ZRDateTime hHour = t.GetHHourTime();
    if (t.GetHHourTime() > now && t.GetHHourTime() != newStart)
        hHour = newStart;
    const ZRDateTime startAt = followDiscarded(t.GetStartAtTime(), target.startAt);

    bool changed = false;
    const auto set = [&](const ZRDateTime& was, const ZRDateTime& to, void (ScenTask::*setter)(const ZRDateTime&)) {
        // A time of 0 is not written, so a target that is unset cannot clear a time the task
        // already has.
        if (to != was && to != ZRDateTime(0)) {
            (t.*setter)(to);
            changed = true;
        }
    };
    set(t.GetStartTime(), start, &ScenTask::SetStartTime);
    set(t.GetEndTime(), end, &ScenTask::SetEndTime);
    set(t.GetHHourTime(), hHour, &ScenTask::SetHHourTime);
    set(t.GetStartAtTime(), startAt, &ScenTask::SetStartAtTime);
    if (changed) {
        t.RaiseChangeKind(1);
        t.SetVersionStamp(now, true);
    }
}

// The objective task's H hour (or the mission task's, without the objective's
// pending one): the plan's, else the boss task's when set.
void TakePlanHHour(ScenTask& task, const ScenMissionPlan& plan, bool bossHHourSet, const ZRDateTime& bossHHour)
{
    // The plan's H hour wins over the boss task's; when neither is set, the task keeps its own.
    const ZRDateTime planHHour = plan.GetPlanHHour(true, true);
    if (planHHour != ZRDateTime(0))
        SetIfDiffers(task, task.GetHHourTime(), planHHour, &ScenTask::SetHHourTime);
    else if (bossHHourSet)
        SetIfDiffers(task, task.GetHHourTime(), bossHHour, &ScenTask::SetHHourTime);
}

} // namespace

void ScenPlanSlippage::EstimateTimes(SlippageRecords& records, ScenRealForce* caller)
{
    const ZRDateTime now = scheduling::GameNow();
    const ZRDateTime i = now + kEstimateMinute;

    // CribTask appends a unit's record before it climbs to the assigner, so walking backwards
    // starts at the top. All phases are applied before any plan is fitted, because the fitting
    // below reads the new times of boss tasks, which belong to the plan above.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->phases.empty())
            continue;
        const PhaseRecord& phase = it->phases.front();
        if (phase.slip.GetMinutes() > 0 || phase.crib.GetMinutes() > 0)
            ApplyPhase(phase);
    }

    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        ScenMissionPlan* plan = it->plan.Get();
        if (!plan || it->phases.empty())
            continue;
        ScenTask* boss = plan->GetBossTask();
        ScenTask* objective = plan->GetObjectiveTask();
        ScenTask* mission = plan->GetMissionTask();
        const bool bossRecorded = boss && IsPlanRecorded(boss->GetMissionPlan(), records);
        const int bossType = boss ? boss->GetType() : kTaskBlank;
        const bool bossHHourSet = boss && boss->IsHHourSet();
        const ZRDateTime bossHHour = boss ? boss->GetHHourTime() : ZRDateTime(0);
        const int direction = it->GetDirection();
        // A plan that did not move is left alone here, yet its unit is still in the list that
        // re-plans at the end.
        if (direction == PlanRecord::kUnchanged)
            continue;
        plan->SetStartTime(now);
        const PhaseRecord& phase = it->phases.front();
        const ZRDateTime s = phase.earliestPlanStart;
        const ZRDateTime e = phase.latestPlanEnd;

        if (objective) {
            ScenTask& o = *objective;
            const ScenForceGroup* og = o.GetForceGroup();
            const ScenForceGroup* bg = boss ? boss->GetForceGroup() : nullptr;
            // An objective that is the same job as a recorded boss task, by type, location and
            // force tree, copies its times outright, earlier or later. Any other objective is
            // fitted around the span instead.
            if (bossRecorded && bossType == o.GetType() && boss->GetLocation() == o.GetLocation() && og && bg &&
                og->IsSameTree(*bg)) {
                SetIfDiffers(o, o.GetStartTime(), boss->GetStartTime(), &ScenTask::SetStartTime);
                SetIfDiffers(o, o.GetEndTime(), boss->GetEndTime(), &ScenTask::SetEndTime);
                SetIfDiffers(o, o.GetHHourTime(), boss->GetHHourTime(), &ScenTask::SetHHourTime);
                SetIfDiffers(o, o.GetStartAtTime(), boss->GetStartAtTime(), &ScenTask::SetStartAtTime);
            } else {
                // Kept from before the setters run, since FollowStartAt needs the wait between the
                // old start and the old StartAt.
                const Times old = TimesOf(o);
                if (o.GetStartTime() > i && o.GetStartTime() < s)
                    o.SetStartTime(s);
                if (o.GetStartAtTime() > i)
                    o.SetStartAtTime(FollowStartAt(old.start, old.startAt, s, i));
                // The objective's end is only ever extended here. With a latest plan end of 260,
                // an end of 240 becomes 260 and an end of 300 stays, even after a crib; the
                // mission task below differs in that a crib also pulls its end back from 300 to
                // 260.
                if (o.GetEndTime() >= now && o.GetEndTime() < e)
                    o.SetEndTime(e);
                if (o.GetHHourTime() > now) {
                    if (o.IsHHourSet())
                        TakePlanHHour(o, *plan, bossHHourSet, bossHHour);
                    else
                        o.SetHHourTime(o.GetStartTime());
                }
            }
        }
        // Fitted after the objective, because the mission task may take over the H hour the
        // objective has just been given.
        if (mission) {
            ScenTask& m = *mission;
            const Times old = TimesOf(m);
            if (m.GetStartTime() > i && m.GetStartTime() < s)
                m.SetStartTime(s);
            if (m.GetEndTime() >= now &&
                (m.GetEndTime() < e || (direction == PlanRecord::kCribbed && m.GetEndTime() > e)))
                m.SetEndTime(e);
            if (m.GetStartAtTime() > i)
                m.SetStartAtTime(FollowStartAt(old.start, old.startAt, s, i));
            if (m.GetHHourTime() > now) {
                if (m.IsHHourSet()) {
                    if (objective && objective->IsHHourPendingWithinTask()) {
                        // Once the assault is under way the mission task keeps its H hour, even if
                        // it differs from the objective's.
                        if (m.GetHHourTime() != objective->GetHHourTime() && !plan->IsAssaultUnderway())
                            m.SetHHourTime(objective->GetHHourTime());
                    } else {
                        TakePlanHHour(m, *plan, bossHHourSet, bossHHour);
                    }
                } else {
                    m.SetHHourTime(m.GetStartTime());
                }
            }
        }
        // Taken after both tasks have been fitted, so the tasks that follow aim at the new times.
        // Without an objective its place is taken by the mission task's times.
        const Times missionTimes = mission ? TimesOf(*mission) : Times{};
        const Times objectiveTimes = objective ? TimesOf(*objective) : missionTimes;

        // Snapshots: following may re-sort nothing, but the lists belong to
        // the plan and a setter's observers must not pull them from under us.
        const ScenMissionPlan::TaskList discarded = plan->GetObsoleteTasks();
        for (const CPodIDPtr<ScenTask>& entry : discarded) {
            ScenTask* t = entry.Get();
            if (!EstimateIsActive(t) || !mission)
                continue;
            Follow(*t, t->GetPlanTaskType() == kPlanTaskDepot ? objectiveTimes : missionTimes, direction, false, now);
        }
        if (!mission)
            continue;
        const ScenMissionPlan::TaskList linked = plan->GetLinkedTasks();
        for (const CPodIDPtr<ScenTask>& entry : linked) {
            ScenTask* t = entry.Get();
            if (!EstimateIsActive(t))
                continue;
            // A task with links follows only a crib, and only when it has no record in this phase,
            // since a recorded one got its times from ApplyPhase. A task without links follows in
            // both directions.
            if (t->HasLinks() && (phase.HasTask(t) || direction == PlanRecord::kSlipped))
                continue;
            Follow(*t, missionTimes, direction, true, now);
        }
        const ScenMissionPlan::TaskList tasks = plan->GetPlanTasks();
        for (const CPodIDPtr<ScenTask>& entry : tasks) {
            ScenTask* t = entry.Get();
            // Of the plan's own tasks only this type follows the mission here; CribPhase likewise
            // leaves it out of the latest plan end when it has no record.
            if (EstimateIsActive(t) && t->GetPlanTaskType() == kPlanTaskUnreachableDefend)
                Follow(*t, missionTimes, direction, true, now);
        }
    }

    // One re-plan per record, as estimated; the caller re-plans itself.
    std::vector<ScenRealForce*> units;
    // The units are gathered before the first Replan, so the loop below no longer reads the
    // records while plans are being changed.
    for (const PlanRecord& record : records)
        units.push_back(record.unit.Get());
    for (ScenRealForce* unit : units)
        if (unit && unit != caller)
            if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling())
                scheduling->Replan(1, 0, false);
}
