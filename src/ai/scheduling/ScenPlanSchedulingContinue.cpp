// What a unit does once a task has ended: re-plan a finished mission, start
// the next plan task, or fill the wait before it.
#include <algorithm>
#include <vector>

#include "ai/attack/PlanAttack.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Accepts a task under way or still to come; null counts as not running.
bool PlanSchedulingContinueIsRunning(const ScenTask* task)
{
    return task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture);
}

// The last plan task of the plan task type (running only when asked).
ScenTask* FindPlanTaskOfType(const ScenMissionPlan& plan, int planTaskType, bool runningOnly)
{
    ScenTask* found = nullptr;
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (task && task->GetPlanTaskType() == planTaskType && (!runningOnly || PlanSchedulingContinueIsRunning(task)))
            found = task;
    }
    return found;
}

bool IsAttackMission(int type) { return type == kTaskProbe || type == kTaskAttack; }

// Marks a task as changed in full, in contrast to the small change of kind 1 that
// ContinueAfterTask raises after a slight shift in time.
void MarkFull(ScenTask& task, const ZRDateTime& now)
{
    task.SetChangeKind(8);
    task.SetVersionStamp(now, false);
}

} // namespace

// Picks this unit's earliest task that is not yet over. A task ending exactly now still counts,
// and on equal starts the one listed first wins. The result may already be due: with starts at 90
// and 120 and the time at 100, the first is returned if it has not ended.
ScenTask* ScenPlanScheduling::FindNextPlanTask(ScenMissionPlan* plan) const
{
    if (!plan)
        return nullptr;
    const ZRDateTime now = scheduling::GameNow();
    ScenTask* held = nullptr;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (!PlanSchedulingContinueIsRunning(task) || task->GetForce() != m_owner || task->GetEndTime() < now)
            continue;
        if (!held || task->GetStartTime() < held->GetStartTime())
            held = task;
    }
    return held;
}

ScenTask* ScenPlanScheduling::CreateFillerHoldTask(ScenTask* ended, ScenTask* next)
{
    ScenMissionPlan* plan = ended ? ended->GetMissionPlan() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ZRDateTime now = scheduling::GameNow();
    // The hold stops one step before the next task, or lasts to the end of the mission or the
    // scenario if there is none. At time 100 with the next task at 130 it runs from 101 to 129.
    // With the next task at 101 both ends fall on 100, because the start is held back to the end.
    const ZRDateTime end = next      ? next->GetStartTime() - ZRDuration(1)
                           : mission ? mission->GetEndTime()
                                     : scheduling::ScenarioEnd();
    const ZRDateTime start = std::min(end, now + ZRDuration(1));
    ScenTask* hold = CreateTask(m_owner, kTaskHold, plan, kTaskClassPlan);
    if (!hold)
        return nullptr;
    hold->SetFormationType(kFormationInSitu);
    hold->SetLocation(m_owner->GetLocation());
    hold->SetStartTimeClamped(start);
    hold->SetEndTimeClamped(end);
    hold->SetHHourTimeClamped(start);
    hold->SetStartAtTimeClamped(start);
    if (plan) {
        // A scratch group for the plan's forces that are free during the hold. If it is not
        // copied, the hold keeps the group that CreateTask gave it.
        ScenForceGroup idle;
        plan->GetIdleForces(idle, start, end);
        // Idle forces headed by another unit (this one still busy in another
        // task of the plan) would leave the Hold without this unit in it: the
        // unit would stand on a task that never steps it.
        if (ScenForceGroup* group = hold->GetForceGroup();
            group && idle.HasRootForce() && idle.GetRootForce() == m_owner)
            idle.CopyTo(*group);
    }
    if (mission)
        hold->SetAutoExtent(mission->IsAutoExtent());
    return hold;
}

// Tries the possible continuations in order and returns at the first that fits: re-schedule a
// mission that is over, start the next task, bring it forward, fill the wait, or close the plan.
// The result comes from Replan or StartNextTask, and started is set just when a particular task
// was taken up with a non-zero result.
int ScenPlanScheduling::ContinueAfterTask(ScenTask* ended, ScenTask** started, int checkFlag, bool forceReplan)
{
    if (started)
        *started = nullptr;
    ScenMissionPlan* plan = ended ? ended->GetMissionPlan() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!plan || !mission)
        return Replan(0, 1, false);
    // Re-scheduling and finishing tasks can remove the ended task or its plan, and both are still
    // read further down.
    CPtr<ScenTask> keepEnded(ended);
    CPodPtr<ScenMissionPlan> keepPlan(plan);
    const ZRDateTime now = scheduling::GameNow();
    const int m = mission->GetType();
    int delay = 1;

    bool over = false;
    // An expired temporary mission and a completed move need no wait, so the re-plan below gets a
    // delay of 0 instead of 1.
    if (mission->GetTaskClass() == kTaskClassTempMission && now >= mission->GetEndTime()) {
        over = true;
        delay = 0;
    } else if (m == kTaskMove && (checkFlag == 0 || mission->IsAchieved())) {
        over = true;
        delay = 0;
    }

    if (!over && IsAttackMission(m)) {
        // In an attack mission the end of a task leads to re-scheduling, except after an assault
        // that took its objective; in that case the remaining plan is kept and tightened.
        if (ended->GetType() != kTaskAssault || !mission->IsAchieved()) {
            over = true;
        } else if (ScenTask* final = FindPlanTaskOfType(*plan, kPlanTaskFinalReorg, true);
                   final && final->GetStartTime() > now + ZRDuration(1)) {
            // The slack is how much sooner the final reorganisation could end if it began now. At
            // 10:00, with that task set for 11:00 to 12:00 and lasting an hour, it is 60 minutes,
            // and the plan tasks move forward by that much. The mission's end moves too, but not
            // to before now.
            const ZRDuration slack = final->GetEndTime() - (now + final->GetDuration());
            if (slack > ZRDuration(0)) {
                mission->SetEndTime(std::max(now, mission->GetEndTime() - slack));
                const int level = plan->ShiftPlanTasks(-int32_t(slack.GetMinutes()), true, false, false);
                // The level returned by the shift decides how much is planned again: below 2 a
                // light mark and a light re-plan are enough, from 2 on the mission is marked in
                // full.
                const bool small = level < 2;
                if (small) {
                    mission->RaiseChangeKind(1);
                    mission->SetVersionStamp(now, true);
                } else {
                    MarkFull(*mission, now);
                }
                return Replan(small ? 1 : 0, 0, false);
            }
        }
    }

    // Once the advance to the FUP is done, other moves that end within 500 of the FUP
    // reorganisation point have served their purpose and are finished with it. The moves to the
    // reserve are spared.
    if (!over && m != kTaskMove && !IsAttackMission(m) && ended->GetPlanTaskType() == kPlanTaskAdvanceToFUP) {
        if (const ScenTask* fup = FindPlanTaskOfType(*plan, kPlanTaskFUPReorg, false)) {
            const ZRPoint<int32_t> point = fup->GetLocation();
            // Collected first and finished afterwards, because FinishTask may change the plan's
            // task list while it is being walked.
            std::vector<CPtr<ScenTask>> finish;
            for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
                ScenTask* task = entry.Get();
                if (task && task != ended && task->GetType() == kTaskMove &&
                    task->GetPlanTaskType() != kPlanTaskAdvanceToFUP &&
                    task->GetPlanTaskType() != kPlanTaskAdvanceToReserve && PlanSchedulingContinueIsRunning(task) &&
                    task->GetLocation().IsWithin(point, 500))
                    finish.emplace_back(task);
            }
            for (const CPtr<ScenTask>& task : finish)
                FinishTask(task.Get(), 1, 0, 0);
        }
    }

    if (over) {
        ScheduleMission(plan, 1, 1, 0, nullptr);
        return Replan(0, delay, false);
    }

    OrdersEventList events;
    // A task linked to the ended one comes before one found merely by its start time.
    ScenTask* next = ended->FindFollowingTaskOfForce(m_owner);
    if (!next)
        next = FindNextPlanTask(plan);

    if (next) {
        CPtr<ScenTask> keepNext(next);
        // An assault that follows a reorganisation by the same force tree takes over a copy of its
        // formation, so that the units attack from the order in which they formed up. An in-situ
        // formation is not an attack order and is not passed on.
        if (next->GetType() == kTaskAssault && ended->GetType() == kTaskReorg &&
            ended->GetFormationType() != kFormationInSitu && ended->GetForceGroup() && next->GetForceGroup() &&
            ended->GetForceGroup()->IsSameTree(*next->GetForceGroup())) {
            if (ScenForceFormation* formation = ended->GetFormation()) {
                ScenForceFormation* copy = new ScenForceFormation();
                if (CPodDatabase* database = m_owner->GetDatabase())
                    database->Add(copy);
                formation->CopyTo(*copy, next);
                // The assault's old formation is released before the copy takes its place, and the
                // cleared schedule flag keeps the copy as it is.
                scheduling::ReleaseFormation(*next);
                next->SetFormation(copy);
                next->SetFormationType(copy->GetType());
                next->SetScheduleFlag(false);
            }
        }
        if (now + ZRDuration(1) >= next->GetStartTime()) {
            bool replan = forceReplan;
            // An assault about to start changes the plan around it: the reserve is fixed where its
            // force now stands, both tasks are marked in full, and the assault goes through Replan
            // instead of being started alone.
            if (next->GetType() == kTaskAssault) {
                if (ScenTask* reserve = FindPlanTaskOfType(*plan, kPlanTaskReserve, false)) {
                    reserve->SetFormationType(kFormationInSitu);
                    if (const ScenRealForce* force = reserve->GetForce())
                        reserve->SetLocation(force->GetLocation());
                    reserve->SetScheduleFlag(true);
                    MarkFull(*reserve, now);
                }
                MarkFull(*next, now);
                replan = true;
            }
            const int result = replan ? Replan(0, 0, false) : StartNextTask(next, events, 0, 0);
            if (result && started)
                *started = next;
            return result;
        }
        if (!ended->HasNoFollowingTasks() && !forceReplan) {
            const ZRDateTime first = ended->GetEarliestFollowingStart();
            ScenPlanSlippage* slippage = m_owner->GetPlanSlippage();
            // If other tasks wait for the ended one, the time gained is used to pull them forward.
            // At 100 with the earliest follower at 130, a gain of 29 is asked for. Any gain leads
            // to a light re-plan; without one the wait is handled below.
            if (slippage && first > now + ZRDuration(1)) {
                SlippageRecords records;
                if (slippage->CribTask(ended, first - (now + ZRDuration(1)), records, m_owner) > ZRDuration(0)) {
                    slippage->EstimateTimes(records, m_owner);
                    if (plan->GetBossTask())
                        slippage->ApplyEstimatedTimes(plan, records);
                    return Replan(1, 0, false);
                }
            }
        }
        const int n = next->GetType();
        // These kinds of task may begin ahead of time, but not before the tasks they depend on
        // have ended. The new start is capped at the task's own end, so its duration cannot turn
        // negative.
        if ((n == kTaskReorg || n == kTaskConstructBridge || n == kTaskMove ||
             next->GetPlanTaskType() == kPlanTaskReserve) &&
            next->GetLatestPrecedingEnd(false) <= now) {
            const ZRDateTime start = std::min(next->GetEndTime(), now + ZRDuration(1));
            next->SetStartTimeClamped(start);
            next->SetHHourTimeClamped(start);
            next->SetStartAtTimeClamped(start);
            const int result = StartNextTask(next, events, 0, 0);
            if (result && started)
                *started = next;
            return result;
        }
        ScenTask* filler = CreateFillerHoldTask(ended, next);
        const int result = filler ? StartNextTask(filler, events, 0, 0) : 0;
        if (result && started)
            *started = filler;
        return result;
    }

    // This unit has no more work, but the plan still has unfinished tasks, so it holds until the
    // mission ends.
    if (plan->HasUnfinishedTasks()) {
        ScenTask* filler = CreateFillerHoldTask(ended, nullptr);
        const int result = filler ? StartNextTask(filler, events, 0, 0) : 0;
        if (result && started)
            *started = filler;
        return result;
    }

    const bool temporary = mission->GetTaskClass() == kTaskClassTempMission;
    // The plan is used up. A temporary mission with time left that is no attack is scheduled again
    // with the mission itself passed along; the others are closed or renewed here.
    if (!temporary || now > mission->GetEndTime() || IsAttackMission(m)) {
        ScenTask* objective = plan->GetObjectiveTask();
        const int o = objective ? objective->GetType() : -1;
        // An attack in a player plan, with objective and mission of the same type, is treated
        // apart: consolidated on the objective if achieved, built anew if not.
        if (!m_owner->IsInPlayerPlan() || o != m || !IsAttackMission(o)) {
            ScheduleMission(plan, 2, 1, 0, nullptr);
        } else if (mission->IsAchieved()) {
            for (ScenTask* target : {plan->GetBossTask(), objective}) {
                if (!target)
                    continue;
                target->SetLocation(target->GetLocation());
                target->SetFUPPoint(ZRPoint<int32_t>::Null());
            }
            auto* attack = dynamic_cast<PlanAttack*>(PlanDoctrine::GetForTaskType(kTaskAttack));
            // A non-zero result means that no consolidation could be planned, so the unit holds
            // within the same plan.
            if (attack && attack->ConsolidateOnObjective(plan, 0, 0, 0) != 0) {
                HoldingRequest request;
                request.plan = plan;
                CreateHoldingTask(request);
            }
        } else {
            RebuildPlan(2, nullptr);
        }
    } else {
        ScheduleMission(plan, 2, 1, 0, mission);
    }
    return Replan(0, 1, false);
}
