// The unit's minute: its upkeep, then the next action of its current task.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "ai/intel/ScenRoute.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenTaskEndExtensions.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenTaskEvent.h"

namespace {

// StepTask returns this when the unit is off the map at its start or end, or when it gives up
// while routing or recovering. The answers of MoveOn and ScheduleMission are compared with the
// same value, so it passes straight up and no re-planning is tried for a unit that is gone.
constexpr int kStepUnitDestroyed = 8;
// The unit's procedure and activity of bringing its attack forward.
constexpr int kBringForwardProcedure = 26;
// What bringing forward answers when the shift ended a task of the subject now.
constexpr int kShiftEndedOwnTask = 3;

// ChooseUnitFormation leans on this twice: a holding unit away from its task location normally
// keeps its formation, and when its own task offers no formations it falls back to those of Defend
// rather than Move.
bool IsHoldingType(int type)
{
    switch (type) {
    case kTaskSecure:
    case kTaskSecureCrossing:
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire:
    case kTaskHold:
    case kTaskDefend:
    case kTaskDelay:
    case kTaskExit:
    case kTaskRest:
    case kTaskReorg:
    case kTaskConstructBridge:
    case kTaskDenyCrossing:
        return true;
    default:
        return false;
    }
}

// A time is due against a start when the clock has reached it and the step
// comes from the task event or the clock has passed the start.
bool SchedulingStepIsDue(const ZRDateTime& time, const ZRDateTime& start, const ZRDateTime& now, bool fromTaskEvent)
{
    // With end and start both at 10:00, a step at 10:00 is due only if it comes from the task
    // event; at 10:01 it is due either way. This keeps a task from being ended in the minute it
    // starts by a step that merely passes by.
    return now >= time && (fromTaskEvent || now > start);
}

// A plan counts as live while it has a database and the unit's operation plan still lists it.
// StepTask asks this again after calls that may have ended or removed the plan, before it
// schedules or ends that plan.
bool PlanSchedulingStepIsLivePlan(const ScenRealForce* unit, const ScenMissionPlan* plan)
{
    const ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
    return plan && plan->GetDatabase() && opPlan && opPlan->HasMissionPlan(plan);
}

// Plan tasks of these kinds are left out when StepTask looks for other forces' tasks about to run
// out, so they are neither given a new end time nor replaced by a Defend task there.
bool IsInterimOrFeeder(int planTaskType)
{
    switch (planTaskType) {
    case kPlanTaskInitialInterimMove:
    case kPlanTaskInterimMove:
    case kPlanTaskFinalInterimMove:
    case kPlanTaskFeederMove:
    case kPlanTaskInterimConstructBridge:
    case kPlanTaskInterimDefend:
        return true;
    default:
        return false;
    }
}

// The doctrine is looked up for the task's type and the unit's establishment, then judges the task
// with a margin of 10. Without a doctrine the answer is false, so an unknown case never counts as
// nearly done.
bool IsCompleteWithinMargin(const ScenTask& task, const ScenRealForce* unit)
{
    const TaskDoctrine* doctrine =
        TaskDoctrine::GetForUnitTaskType(task.GetType(), unit ? unit->GetEstabForce() : nullptr);
    return doctrine && doctrine->IsCompleteWithin(task, CPodFloat(10.0));
}

// The plan's objective is reached or nearly so, and a plan follows it.
bool IsMissionObjectiveComplete(const ScenRealForce* unit, const ScenMissionPlan* plan)
{
    // The last mission has nothing to give way to, so reaching its objective early does not end it
    // here.
    if (!plan || !plan->GetNextPlan())
        return false;
    const ScenTask* objective = plan->GetObjectiveTask();
    return objective && (objective->IsAchieved() || IsCompleteWithinMargin(*objective, unit));
}

// The unit's Future plan whose boss task follows the plan's boss task and
// whose own preceding tasks are done or nearly so.
bool FindReadyNextMission(const ScenRealForce* unit, const ScenMissionPlan* plan, ScenMissionPlan*& next)
{
    const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    const ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
    if (!boss || boss->GetFollowingTasks().empty() || !opPlan)
        return false;
    // The order of work lies in the boss tasks, not in the plan list: a candidate qualifies when
    // its boss task is among those that follow the present one.
    const auto& following = boss->GetFollowingTasks();
    for (const auto& ref : opPlan->GetMissionPlans()) {
        ScenMissionPlan* candidate = ref.Get();
        if (!candidate || candidate == plan || candidate->GetStatus() != ScenMissionPlan::kFuture)
            continue;
        const ScenTask* nextBoss = candidate->GetBossTask();
        if (!nextBoss || nextBoss->GetForce() != unit ||
            std::none_of(following.begin(), following.end(), [nextBoss](const auto& t) { return t.Get() == nextBoss; }))
            continue;
        // Completed or otherwise inactive predecessors cannot hold the next mission back, nor can
        // feeder moves. What remains must be achieved or within the doctrine's margin.
        for (const auto& before : nextBoss->GetPrecedingTasks()) {
            const ScenTask* t = before.Get();
            if (!t || (t->GetStatus() != kTaskCurrent && t->GetStatus() != kTaskFuture) ||
                t->GetPlanTaskType() == kPlanTaskFeederMove || t->IsAchieved())
                continue;
            // One predecessor still far from done refuses the whole search; later candidates are
            // not tried.
            if (!IsCompleteWithinMargin(*t, unit))
                return false;
        }
        // The out parameter is written on success alone, so a caller must look at the return value
        // first.
        next = candidate;
        return true;
    }
    return false;
}

// The common way out when the unit takes no action this minute: standing still costs fuel, and the
// task still gets a Defend event.
void StandStill(ScenRealForce& unit, ScenTask& task)
{
    TaskDoctrine::BurnStandingFuel(unit);
    TaskDoctrine::CreateDefendEvent(task);
}

// Moving on from a task that is over; a task already reached is finished in
// turn, while there is one, for at most a hundred rounds.
int MoveOn(ScenPlanScheduling& scheduling, ScenTask* task, int checkFlag, bool forceReplan, int& result)
{
    ScenTask* next = nullptr;
    result = scheduling.ContinueAfterTask(task, &next, checkFlag, forceReplan);
    // ContinueAfterTask can answer that the unit already stands at the next task's destination.
    // With two such tasks in a row, the loop finishes the first with the caller's check flag and
    // the second with 1, then stops at the first different answer. The limit of a hundred ends a
    // chain that would keep producing reached tasks.
    for (int round = 0; result == kReasonAlreadyAtDestination && next && round < 100; ++round) {
        // The task is held here because next is cleared below while ContinueAfterTask still needs
        // the finished task as its starting point.
        CPtr<ScenTask> done(next);
        scheduling.FinishTask(done.Get(), round == 0 ? checkFlag : 1, 0, 0);
        next = nullptr;
        result = scheduling.ContinueAfterTask(done.Get(), &next, 1, false);
    }
    return result;
}

} // namespace

// Both distances are kept with the minute and place they were worked out for, so asking again in
// the same minute without moving costs no new terrain averaging.
void ScenPlanScheduling::GetThreatRanges(int32_t& far, int32_t& near)
{
    ScenRealForce* unit = m_owner;
    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime();
    const ZRPoint<int32_t> here = unit ? unit->GetLocation() : ZRPoint<int32_t>::Null();
    if (!m_rangesKnown || m_rangeTime != now || m_rangePoint != here) {
        MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        const CPodFloat visibility = scenario ? scenario->GetVisibilityFactor() : CPodFloat(1);
        // Without a terrain table the factor is 1, which after the doubling below gives twice the
        // base distance rather than the base distance itself.
        const CPodFloat m2000 = terrain ? terrain->GetMeanTerrainFactorInRadius(0, here, 2, 9, 2000) : CPodFloat(1);
        const CPodFloat m1000 = terrain ? terrain->GetMeanTerrainFactorInRadius(0, here, 2, 9, 1000) : CPodFloat(1);
        // The factor is doubled, so a mean of 0.5 leaves the base unchanged: 2000 * (2 * 0.5) * 1
        // = 2000. With visibility 0.5 the same ground gives 1000. The near distance works alike
        // from 1000, over its own smaller radius.
        m_farRange = CPodFloatToInt(CPodFloat(2000) * (CPodFloat(2) * m2000) * visibility);
        m_nearRange = CPodFloatToInt(CPodFloat(1000) * (CPodFloat(2) * m1000) * visibility);
        m_rangeTime = now;
        m_rangePoint = here;
        m_rangesKnown = true;
    }
    far = m_farRange;
    near = m_nearRange;
}

bool ScenPlanScheduling::IsOtherPlanStartingNextMinute(const ScenMissionPlan* plan) const
{
    const ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!opPlan || !scenario)
        return false;
    // The start must equal the next minute exactly. A plan starting at 10:05 is noticed by a step
    // at 10:04 and by no earlier or later one.
    const ZRDateTime next = scenario->GetCurrentTime() + ZRDuration(1);
    for (const auto& ref : opPlan->GetMissionPlans()) {
        const ScenMissionPlan* other = ref.Get();
        const ScenTask* objective = other ? other->GetObjectiveTask() : nullptr;
        if (other && other != plan && objective && objective->GetStartTime() == next &&
            other->GetStatus() == ScenMissionPlan::kFuture)
            return true;
    }
    return false;
}

// Gathers the plans StepTask puts off during an assault. Unlike the yes-or-no question above, it
// leaves out no particular plan. The list is emptied first, so it ends empty when there is no
// operation plan or scenario.
void ScenPlanScheduling::CollectPlansStartingNextMinute(std::vector<CPodPtr<ScenMissionPlan>>& plans) const
{
    plans.clear();
    const ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!opPlan || !scenario)
        return;
    const ZRDateTime next = scenario->GetCurrentTime() + ZRDuration(1);
    for (const auto& ref : opPlan->GetMissionPlans()) {
        ScenMissionPlan* plan = ref.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        if (objective && objective->GetStartTime() == next && plan->GetStatus() == ScenMissionPlan::kFuture)
            plans.emplace_back(plan);
    }
}

// Looks for a Current plan in the owner's operation plan that is carried out by another force and
// whose objective ends in this very minute. StepTask takes that as a reason to rebuild and
// re-plan.
bool ScenPlanScheduling::IsSubordinatePlanEndingNow() const
{
    const ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!opPlan || !scenario)
        return false;
    const ZRDateTime now = scenario->GetCurrentTime();
    for (const auto& ref : opPlan->GetMissionPlans()) {
        const ScenMissionPlan* plan = ref.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        const ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
        if (objective && objective->GetEndTime() == now && subject && subject != m_owner &&
            plan->GetStatus() == ScenMissionPlan::kCurrent)
            return true;
    }
    return false;
}

// Works as a chain of stages, and the first one that settles the minute returns: upkeep, plan and
// task timing, other forces' tasks, threats and rout, then the ordinary action. The order matters,
// since later stages assume that the task and mission are still running. An answer of 0 means
// nothing more is to be done; other values come from the destroyed case, the extension or Replan.
int ScenPlanScheduling::StepTask(ScenTask* task, bool fromTaskEvent)
{
    ScenRealForce* unit = m_owner;
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !task || !scenario)
        return 0;
    if (!unit->IsOnMap())
        return kStepUnitDestroyed;
    // Finishing tasks and ending plans below may drop other holds on the task, yet the step goes
    // on reading it.
    CPtr<ScenTask> keepTask(task);
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime end = scenario->GetEndTime();
    ScenSide* side = unit->GetSide();
    ScenRealForce* top = side ? side->GetOnMapRootForce() : nullptr;
    ScenWeatherRegion* weather = unit->GetWeatherRegion();
    TaskDoctrine* doctrine = TaskDoctrine::GetForUnitTaskType(task->GetType(), unit->GetEstabForce());
    ScenOpPlan* opPlan = unit->GetOpPlan();
    CPodPtr<ScenMissionPlan> plan(task->GetMissionPlan());
    CPodPtr<ScenTask> mission(plan ? plan->GetMissionTask() : nullptr);
    CPodPtr<ScenTask> objective(plan ? plan->GetObjectiveTask() : nullptr);
    const int type = task->GetType();
    // Taken before upkeep and not refreshed, so the facing change and the later transition test
    // judge the same state.
    const bool achieved = task->IsAchieved();
    const int status = task->GetStatus();
    // One rating serves the whole step: suppression recovery, the length of a halt, and the
    // fatigue and suppression checks.
    const CPodFloat rating = GetTaskPerformanceRating(task);
    bool upkeepDone = false;
    bool noPower = false;
    bool missionEnded = false;
    bool broughtForward = false;

    // Once a minute: what the unit sees, what both sides learn of it, and
    // what the last minute took out of it.
    if (now > unit->GetDate(ScenRealForce::kStep)) {
        unit->SetDisplayChanged(true);
        UpdateVisibleThreats();
        if (side) {
            // Our own side is given the unit itself, the enemy only its intel force. A unit
            // without an intel force is not reported to the enemy here.
            if (ScenSideIntel* own = side->GetPendingIntel())
                own->AddFriendlyForce(unit);
            ScenSide* enemy = side->GetOpposingSide();
            ScenSideIntel* theirs = enemy ? enemy->GetPendingIntel() : nullptr;
            if (theirs && unit->GetIntelForce())
                theirs->AddEnemyForce(unit->GetIntelForce());
        }
        // The unit has reached its goal while its current event is still a move, so it turns and
        // picks a formation fit for the place.
        if (const ScenEvent* current = unit->GetCurrentEvent();
            current && current->GetTypeCode() == kEventMove && achieved) {
            ScheduleFacingChange(task);
            ChooseUnitFormation();
        }
        unit->RecoverSuppression(rating);
        if (const ScenEvent* pending = task->GetTaskEvent())
            if (const ScenTaskEvent* step = pending->AsTaskEvent())
                unit->UpdateFatigue(step->GetExertionFactor());
        // Supplies stop at zero: with 0.3 left and a rate of 0.5 the unit keeps 0, not -0.2.
        unit->SetBasicsQuantity(std::max(CPodFloat(0), unit->GetBasicsQuantity() - unit->GetBasicsConsumptionRate()));
        unit->StepMorale();
        // Status 2 falls back to a stored point and recovers with code 4; status 3 does so with
        // code 5. Arrival in status 2 is noticed here, in status 3 further down, once the enemy no
        // longer presses.
        if (unit->GetRoutStatus() == 2 && unit->GetLocation() == unit->GetStoredPoint()) {
            StartRoutRecovery(task, 4);
            unit->ClearRoutPosition();
        }
        if (unit->GetRoutStatus() == 1) {
            // Drawn afresh at every upkeep of the halt.
            ZRDuration halt = ZRDuration(10) * CPodFloat::Interpolate(rating, CPodFloat(0.75), CPodFloat(1.25), 1);
            // The base of 10 minutes is scaled twice, so the halt lies between 10 * 0.75 * 0.85,
            // about 6.4, and 10 * 1.25 * 1.15, about 14.4 minutes, before any rounding. As the
            // draw repeats, one short draw is enough to end the halt.
            halt = halt * CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.85), CPodFloat(1.15), 1);
            if (now > unit->GetHaltTime() + halt) {
                unit->SetRoutStatus(0);
                unit->SetHaltTime(ZRDateTime(0));
                ChooseUnitFormation();
            }
        }
        // The stamp closes the block for this minute: a second step at the same time finds the
        // clock no later than the stamp, and supplies, fatigue and morale are not charged twice.
        // The evening re-plan and the surrender test hang on the flag below for the same reason.
        unit->SetStepTime(now);
        upkeepDone = true;
    }

    // A step whose re-plan starts another task would step that one at once,
    // and a move that fails again re-plans again, without end in one minute.
    if (m_stepDepth > 0 || !doctrine) {
        StandStill(*unit, *task);
        return 0;
    }
    ++m_stepDepth;
    // The depth is lowered by a destructor because the method returns from many places. One missed
    // decrement would leave the count above zero and make all later steps stand still.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_stepDepth};

    // The evening re-plan, when the mission's timing wants it.
    if (upkeepDone && weather) {
        // The root force on the map counts as planned by itself; another unit needs a current plan
        // in the root force's operation plan.
        const bool planned = unit == top || (top && top->GetOpPlan() && top->GetOpPlan()->HasCurrentPlanFor(unit));
        // Runs in the minute before sunset: for 18:30 it is 18:29. Retiming comes last in the
        // condition because it does work, and must not run unless everything before it holds.
        if (planned && now + ZRDuration(1) == weather->GetSunsetTime(now) && unit->GetStaffSupportSetting() == 1 &&
            now + ZRDuration(1) < end && RetimeCurrentMissionPlans(*unit))
            return Replan(0, 0, false);
    }

    // Remembered for the end of the step, where it decides whether the unit can fall back and
    // which action it takes.
    const bool lowFuel = unit->IsFuelBelow(CPodFloat(0.1));
    const int32_t guns = unit->GetGunCount();
    const int32_t afvs = unit->GetAFVCount();
    const int32_t arms = unit->GetSmallArmCount();
    // The unit does not stop here. The flag is acted on after the timing stages, so a powerless
    // unit's task and mission still end on time.
    if (unit->GetCombatPower() <= CPodFloat(0) || (guns == 0 && afvs == 0 && arms == 0)) {
        TaskDoctrine::HastenReassessment(unit, CPodFloat(0));
        noPower = true;
    }

    // Missions put off while an assault went in wait at most six hours.
    if (unit == top && opPlan && opPlan->HasPostponedMissionPlans() &&
        (now > opPlan->GetEarliestPostponedStart() + ZRDuration(360) || !opPlan->IsAssaultUnderway())) {
        // With the earliest postponed start at 06:00, the missions are released at 12:01 if the
        // assault is still running, or at the first step after it ends.
        RebuildPlan(2, nullptr);
        return Replan(0, 0, false);
    }

    // No further action is started in the last minute of the scenario; upkeep has already been
    // done above.
    if (now == end) {
        StandStill(*unit, *task);
        return 0;
    }

    // A task about to run out before its work is done asks for more time.
    if (status == kTaskCurrent) {
        int r = 0;
        // Must come before the end-time checks, which would otherwise finish the task before it
        // could be given more time. When the call answers true it has settled the step, and r is
        // what StepTask returns.
        if (ExtendTaskEnd(unit, task, r))
            return r;
    }

    // Times running out: the task, then the mission's objective.
    if (SchedulingStepIsDue(task->GetEndTime(), task->GetStartTime(), now, fromTaskEvent))
        FinishTask(task, 1, 0, 0);
    // The objective was read from the plan on entry. The plan that EndMissionPlan hands back
    // replaces the old one for the rest of the step.
    if (objective && SchedulingStepIsDue(objective->GetEndTime(), objective->GetStartTime(), now, fromTaskEvent)) {
        plan = CPodPtr<ScenMissionPlan>(EndMissionPlan(plan.Get(), 0, nullptr));
        missionEnded = true;
    }

    // The mission gives way to the next one.
    bool nextMission = false;
    bool objectiveDone = false;
    bool transition = missionEnded;
    if (!missionEnded) {
        ScenMissionPlan* ready = nullptr;
        const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
        // The cases are tried in order and the first match wins. Its flag is kept because the
        // outcome differs: a next mission may be postponed, and a completed objective changes the
        // argument given to Replan.
        if ((nextMission = IsOtherPlanStartingNextMinute(plan.Get()))) {
            transition = true;
        } else if (IsSubordinatePlanEndingNow()) {
            transition = true;
        } else if ((objectiveDone = IsMissionObjectiveComplete(unit, plan.Get()))) {
            EndMissionPlan(plan.Get(), 0, nullptr);
            // Reached when the completed-objective case above did not apply. It needs the current
            // task achieved as well, and finds the successor through the boss tasks instead of the
            // plan's own next plan.
            transition = true;
        } else if (boss && boss->GetStatus() != kTaskCompleted && !boss->GetFollowingTasks().empty() && achieved &&
                   objective && (objective->IsAchieved() || IsCompleteWithinMargin(*objective, unit)) &&
                   FindReadyNextMission(unit, plan.Get(), ready)) {
            EndMissionPlan(plan.Get(), 0, nullptr);
            transition = true;
        }
    }
    if (transition) {
        // During the root force's assault, plans about to start are set aside and the unit carries
        // on with its present task below. The postponed-mission check earlier in the step releases
        // them later.
        if (nextMission && unit == top && opPlan && opPlan->IsAssaultUnderway()) {
            std::vector<CPodPtr<ScenMissionPlan>> starting;
            CollectPlansStartingNextMinute(starting);
            for (const auto& p : starting)
                opPlan->AddPostponedMissionPlan(p.Get());
        } else {
            // Some of the cases above have already ended the plan. The live and status checks keep
            // it from being ended a second time, while still closing one that was merely
            // overtaken.
            if (PlanSchedulingStepIsLivePlan(unit, plan.Get()) &&
                (plan->GetStatus() == ScenMissionPlan::kCurrent || plan->GetStatus() == ScenMissionPlan::kFuture))
                EndMissionPlan(plan.Get(), 0, nullptr);
            RebuildPlan(2, nullptr);
            return Replan(0, objectiveDone ? 0 : 1, false);
        }
    }

    // The task's time is over: move on.
    if (!missionEnded && SchedulingStepIsDue(task->GetEndTime(), task->GetStartTime(), now, fromTaskEvent)) {
        int r = 0;
        MoveOn(*this, task, 1, false, r);
        // Zero means that moving on has settled everything. Any other answer except destruction
        // leads to the mission being scheduled anew.
        if (r == 0 || r == kStepUnitDestroyed)
            return r;
        // Moving on may have deleted a self-assigned plan: then only re-plan.
        if (!PlanSchedulingStepIsLivePlan(unit, plan.Get()))
            return Replan(0, 1, false);
        const int s = ScheduleMission(plan.Get(), 2, 1, 0, nullptr);
        if (s == kStepUnitDestroyed)
            return s;
        // A mission that cannot be scheduled is dropped with the scheduler's answer as the reason,
        // before the unit re-plans without it.
        if (s != 0)
            DropMission(plan.Get(), s, 1);
        return Replan(0, 1, false);
    }

    // The task is done in a way its doctrine does not judge.
    int check = 1;
    // The call may change check, and the same value then goes to both FinishTask and MoveOn.
    bool finished = IsTaskFinished(task, fromTaskEvent, check);
    // The attack's next phase can go in early.
    ZRDuration gain(0);
    // The call also fills in gain, the time by which the mission can be moved up, so it has to run
    // before BringMissionForward.
    if (PlanSchedulingStepIsLivePlan(unit, plan.Get()) && plan->CanBringForward(gain, nullptr)) {
        const int b = BringMissionForward(*plan, gain);
        broughtForward = true;
        if (SOPLastActionedTimes* procedures = unit->GetSOPTimes())
            procedures->SetActioned(kBringForwardProcedure, now, ZRDuration(0));
        if (UnitActionHistory* history = unit->GetActionHistory())
            history->RecordActivity(now, kBringForwardProcedure);
        // If the shift ended one of the unit's own tasks, the step must go through the finishing
        // branch below. Otherwise a re-plan on the new times is enough.
        if (b == kShiftEndedOwnTask)
            finished = true;
        if (!finished)
            return Replan(1, 0, false);
    }
    if (finished) {
        FinishTask(task, check, 0, 0);
        int r = 0;
        // After a shift the old follow-on plans no longer fit the times, hence the forced re-plan.
        MoveOn(*this, task, check, broughtForward, r);
        if (r == 0)
            return 0;
        if (PlanSchedulingStepIsLivePlan(unit, plan.Get()))
            ScheduleMission(plan.Get(), 2, 1, 0, nullptr);
        return Replan(0, 1, false);
    }

    if (noPower) {
        StandStill(*unit, *task);
        return 0;
    }

    // Other forces' tasks of the plan that end within the minute, before
    // this one, are cut short or handed to a Defend task of their free forces.
    if (plan) {
        const ZRDateTime bound = task->GetEndTime();
        int refresh = 0;
        bool changed = false;
        bool defendMade = false;
        // Tasks are gathered first and handled afterwards, because creating and finishing tasks
        // below can change the plan's task list while it is being walked.
        std::vector<CPtr<ScenTask>> candidates;
        for (const auto& ref : plan->GetPlanTasks()) {
            ScenTask* t = ref.Get();
            // At 10:00, with the unit's own task ending at 12:00, another force's task ending at
            // 10:01 is taken, one ending at 10:02 is not yet.
            if (t && t->GetForce() != unit && !IsInterimOrFeeder(t->GetPlanTaskType()) &&
                t->GetStatus() == kTaskCurrent && t->GetEndTime() < bound && t->GetEndTime() <= now + ZRDuration(1))
                candidates.emplace_back(t);
        }
        for (const auto& ref : candidates) {
            ScenTask* t = ref.Get();
            ScenForceGroup* group = t->GetForceGroup();
            if (!group)
                continue;
            ScenForceGroup freeGroup;
            ScenForceGroup* free = &freeGroup;
            // Starts one minute past the scenario's end, so that if no earlier commitment is
            // found, the cut below falls no later than the end itself.
            ZRDateTime until = end + ZRDuration(1);
            ScenTask* followOn = DetermineUncommittedFG(*t, freeGroup, until, false);
            // The free time stops one minute before the next commitment: with bound 12:00 and
            // until 11:00 the cut is 10:59.
            const ZRDateTime cut = std::min(bound, until - ZRDuration(1));
            // The whole group is free and its task is unfinished or already a Defend, so the task
            // itself is kept and its end moved to the cut, which can lie later than before.
            if (free->HasRootForce() && free->IsSameTree(*group) && (!t->IsAchieved() || t->GetType() == kTaskDefend)) {
                t->SetEndTimeClamped(cut);
                t->RaiseChangeKind(1);
                t->SetVersionStamp(now, true);
                // Once a Defend task has been made in this pass, refresh stays 0, whatever further
                // end times are moved.
                if (!defendMade)
                    refresh = 1;
                changed = true;
            } else if (free->HasRootForce()) {
                // Reached when only part of the group is free, or when the whole group has
                // achieved a task other than Defend. The free forces hold the old location from
                // the next minute, or from the cut if that is sooner.
                ScenTask* defend = CreateTask(free->GetRootForce(), kTaskDefend, plan.Get(), 0);
                if (!defend)
                    continue;
                // The new task's group is made equal to the free group, so forces committed
                // elsewhere are not drawn into the defence.
                if (ScenForceGroup* target = defend->GetForceGroup())
                    free->CopyTo(*target);
                defend->SetLocation(t->GetLocation());
                const ZRDateTime s = std::min(cut, now + ZRDuration(1));
                defend->SetStartTimeClamped(s);
                defend->SetEndTimeClamped(cut);
                defend->SetHHourTimeClamped(s);
                defend->EstimateTimings(nullptr, 1, nullptr);
                defend->CopySettingsFrom(*t);
                defend->SetPriority(t->GetPriority());
                defend->SetFormationFrom(*t, true, true, nullptr, nullptr);
                defend->SetRouteType(t->GetRouteType());
                // The new task takes over the old one's standing in the plan, both as obsolete and
                // as a listed task.
                if (plan->IsObsoleteTask(t))
                    plan->AddObsoleteTask(defend);
                if (plan->HasTask(t))
                    plan->AddLinkedTask(defend);
                // The link is set from both ends, since code such as FindReadyNextMission walks
                // following and preceding tasks separately.
                if (followOn) {
                    defend->AddFollowingTask(followOn);
                    followOn->AddPrecedingTask(defend);
                }
                defend->SetVersionStamp(now, false);
                // The old task is finished last, after its location, settings, priority and
                // formation have been copied.
                FinishTask(t, 1, 0, 0);
                refresh = 0;
                defendMade = true;
                changed = true;
            } else {
                // Nobody is free to carry on, so the task just ends. This alone does not cause a
                // re-plan.
                FinishTask(t, 1, 0, 0);
            }
        }
        if (changed)
            return Replan(refresh, 0, true);
    }

    // Dusk and night bring the next look at the situation forward.
    if (weather && mission && !unit->IsResting(false) && !unit->IsReorging(false) && unit->GetRoutStatus() <= 1) {
        const bool dusk = weather->IsSunsetOrDusk(now);
        const bool night = weather->IsNight(now);
        if ((dusk || night) && !plan->IsFormationMove() && mission->GetType() != kTaskConstructBridge &&
            mission->GetType() != kTaskRest && task->GetRestLevel() > 0) {
            const ScenEvent* reassess = unit->EnsureReassessTaskEvent();
            // Without a reassessment event the time counts as now, which fails both tests below,
            // so nothing is hastened.
            const ZRDateTime e = reassess ? reassess->GetTime() : now;
            // A look due in 45 minutes is hastened at night but left alone at dusk, where the
            // limit is 60 minutes.
            if ((dusk && e > now + ZRDuration(60)) || (night && e > now + ZRDuration(30)))
                TaskDoctrine::HastenReassessment(unit, CPodFloat(1.0));
        }
    }

    // A routing or recovering unit pressed by the enemy may be overrun.
    const ZRDateTime lastEngaged = unit->GetLastEngagedTime();
    // Set when recovery starts in this very step, so that the morale check further down does not
    // set off a combat reaction at once.
    bool recoveryBegun = false;
    const ScenVisibleThreats* threats = unit->GetVisibleThreats();
    const int32_t threat = threats ? threats->GetNearestActiveDistance(false) : ScenVisibleThreats::kNoThreatDistance;
    const int rout = unit->GetRoutStatus();
    if (rout == 3 || rout == 5) {
        int32_t far = 0;
        int32_t near = 0;
        GetThreatRanges(far, near);
        // A unit in status 3 counts as pressed for 10 minutes after contact or with an enemy
        // inside the far distance. In status 5 the limits are tighter: 2 minutes and the near
        // distance.
        const bool pressed = rout == 3 ? lastEngaged > now - ZRDuration(10) || threat < far
                                       : lastEngaged > now - ZRDuration(2) || threat < near;
        // The surrender test needs an enemy within 500 and runs in the step that did the upkeep,
        // so at most once a minute.
        if (pressed && upkeepDone && threat <= 500) {
            CPodFloat chance(1.0);
            // For morale 0.4, a stubbornness factor of 0.5 and stress 1 the chance is 0.6 * 0.5 *
            // 1 = 0.3. With morale 0.9 it would be 0.05 and is raised to 0.1. Status 5 keeps the
            // full chance of 1.
            if (rout == 3)
                chance = std::max(CPodFloat(0.1), (CPodFloat(1) - unit->GetMorale()) *
                                                      CPodFloat::Interpolate(unit->GetStubbornness(), CPodFloat(0.25),
                                                                             CPodFloat(0.75), 1) *
                                                      unit->GetStressFactor());
            // The draw comes first, so TestSurrender is not called when it fails. An answer of 2
            // lets the step go on; any other ends it with the unit lost.
            if (ZRRandom::Draw() <= chance && TaskDoctrine::TestSurrender(*task, threat) != 2)
                return kStepUnitDestroyed;
        }
        if (!pressed && rout == 3 && unit->GetLocation() == unit->GetStoredPoint()) {
            StartRoutRecovery(task, 5);
            unit->ClearRoutPosition();
            recoveryBegun = true;
        }
    }

    // The unit's condition: fire support, and what hastens its next look.
    if (unit->GetRoutStatus() != 3 && unit->GetRoutStatus() != 5) {
        // A unit of combat class 3 may call for fire whatever its headcount; others need at least
        // 20 men. Both need strength and condition of at least a quarter.
        const EstabForce* estab = unit->GetEstabForce();
        if (now >= scenario->GetStartTime() && unit->GetStrength() >= CPodFloat(0.25) &&
            unit->GetAverageCondition() >= CPodFloat(0.25) &&
            ((estab && estab->GetCombatClass() == 3) || unit->GetPersonnel() >= 20))
            CallFireSupport(task);
        if (!unit->IsStatic() && lastEngaged > now - ZRDuration(1))
            TaskDoctrine::HastenReassessment(unit, CPodFloat(1.0));
        if (!unit->PassesFatigueCheck(rating))
            TaskDoctrine::HastenReassessment(unit, CPodFloat(1.0));
        if (unit->GetRoutStatus() <= 1 && unit->GetCohesion() < CPodFloat(0.2))
            TaskDoctrine::HastenReassessment(unit, CPodFloat(1.0));
        if (unit->IsFuelBelow(CPodFloat(0.1)))
            TaskDoctrine::HastenReassessment(unit, CPodFloat(1.0));
        // Morale is checked before suppression: a shaken unit reacts to combat and ends its step,
        // even if it is also too suppressed to act.
        if (!recoveryBegun && lastEngaged > now - ZRDuration(5) && !unit->PassesMoraleCheck()) {
            doctrine->ReactToCombat(*task, threat, upkeepDone);
            return 0;
        }
        // A suppressed unit stands still before RespondToThreats is asked, so it starts no
        // response of its own.
        if (!unit->PassesSuppressionCheck(rating)) {
            StandStill(*unit, *task);
            return 0;
        }
        if (doctrine->RespondToThreats(*task))
            return 0;
    }

    // Halted, falling back or recovering.
    if (unit->GetRoutStatus() == 1) {
        StandStill(*unit, *task);
        return 0;
    }
    if (unit->GetRoutStatus() == 2 || unit->GetRoutStatus() == 3) {
        const bool refuelling = unit->IsRefueling();
        // The route is rebuilt unless its last point is already the stored point; otherwise the
        // unit would follow its task's route instead of falling back.
        if (!refuelling && !lowFuel &&
            (!task->HasRoute() || task->GetRoutePoints().empty() ||
             task->GetRoutePoints().back() != unit->GetStoredPoint())) {
            task->ClearRoute();
            task->GetRoute().Rebuild(CPodFloat(1.0), 0);
        }
        if (!refuelling && !lowFuel && task->HasRoute()) {
            TaskDoctrine::StartMoveAction(*task);
            return 0;
        }
        // Without fuel, while refuelling, or when no route could be built, the unit recovers where
        // it stands instead of waiting for a move that cannot start.
        StartRoutRecovery(task, unit->GetRoutStatus() == 3 ? 5 : 4);
        unit->ClearRoutPosition();
    }
    // Not an else of the block above: the status is read again, so a recovery begun a moment ago
    // is handled in the same step.
    if (unit->GetRoutStatus() == 4 || unit->GetRoutStatus() == 5) {
        StandStill(*unit, *task);
        return 0;
    }

    // The next action of the task.
    if (lowFuel) {
        // Unlike StandStill, this creates the Defend event without burning standing fuel.
        TaskDoctrine::CreateDefendEvent(*task);
    } else if (now < task->GetStartAtTime()) {
        StandStill(*unit, *task);
    } else if (unit->IsCapableOf(type)) {
        if (const TaskDoctrine* own = TaskDoctrine::GetForTask(*task))
            own->StartAction(*task);
    } else if (type == kTaskBombard || type == kTaskOnCallSupport || type == kTaskFire) {
        StandStill(*unit, *task);
    } else {
        // A unit incapable of the task itself still follows it in a simpler way: it moves until
        // the task's own doctrine calls it complete, then defends.
        const TaskDoctrine* own = TaskDoctrine::GetForTask(*task);
        const TaskDoctrine* next =
            TaskDoctrine::GetForTaskType(own && own->IsComplete(*task) ? kTaskDefend : kTaskMove);
        if (next)
            next->StartAction(*task);
    }
    // The action just started may have cost the unit its place on the map, so this is asked anew.
    return unit->IsOnMap() ? 0 : kStepUnitDestroyed;
}

// Builds the list of formations the unit type allows for its task, then takes the one wanted by
// the plan or task if it is in the list, or draws one at random. Without a task, a type or any
// allowed formation, the present one stays.
void ScenPlanScheduling::ChooseUnitFormation()
{
    ScenRealForce* unit = m_owner;
    ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    EstabForce* type = unit ? unit->GetEstabForce() : nullptr;
    if (!task || !type)
        return;
    const int t = task->GetType();
    const ZRPoint<int32_t> here = unit->GetLocation();
    // Arrival means within half the unit's depth: a depth of 200 gives a radius of 100. A unit in
    // rout status 2 or above never counts as arrived.
    const bool atObjective = unit->GetRoutStatus() <= 1 && here.IsWithin(task->GetLocation(), unit->GetUnitDepth() / 2);
    const bool holding = IsHoldingType(t);
    // A holding unit keeps its formation until it arrives.
    if (holding && here != task->GetLocation() && t != kTaskBombard && t != kTaskOnCallSupport && t != kTaskFire &&
        unit->GetFormationType() != kFormationRoadColumn)
        return;

    std::vector<int> allowed;
    if (type->IsCapable(t)) {
        const int category = type->GetCombatClass();
        if (t == kTaskMove && (category == 4 || category == 5 || type->GetType() == 2))
            allowed = {kFormationRoadColumn};
        else
            type->GetAllowedFormations(t, allowed);
        // A unit at its objective should not stay in road column. If that was the only choice, the
        // list becomes empty and the general Defend or Move formations are used.
        if (atObjective)
            allowed.erase(std::remove(allowed.begin(), allowed.end(), int(kFormationRoadColumn)), allowed.end());
    }
    if (allowed.empty())
        type->GetAllowedFormations(holding ? kTaskDefend : kTaskMove, allowed);
    if (allowed.empty())
        return;
    const auto isAllowed = [&allowed](int f) {
        return f <= kFormationInSitu && std::find(allowed.begin(), allowed.end(), f) != allowed.end();
    };

    int chosen = -1;
    ScenMissionPlan* plan = task->GetMissionPlan();
    // In a formation move the task's own formation is not consulted: the subgroup's owner
    // formation decides, or the objective's where there is no subgroup.
    if (plan && plan->IsFormationMove()) {
        ScenTask* objective = plan->GetObjectiveTask();
        int candidate = -1;
        if (ScenFormationSubGroup* subGroup = task->GetFormationSubGroup()) {
            ScenForceFormation* owner = subGroup->GetOwnerFormation();
            candidate = owner ? owner->GetType() : -1;
        } else if (objective) {
            candidate = objective->GetFormationType();
        }
        if (isAllowed(candidate))
            chosen = candidate;
    } else if (isAllowed(task->GetFormationType())) {
        chosen = task->GetFormationType();
    }
    // The argument is the last index of the list, so a single allowed formation means a draw with
    // 0.
    if (chosen < 0)
        chosen = allowed[size_t(ZRRandom::DrawInt(int(allowed.size()) - 1))];

    // Changing formation costs a tenth of cohesion, for example 0.8 becomes 0.72. Keeping the same
    // one, going in situ or reorganising is free.
    if (chosen != unit->GetFormationType() && chosen != kFormationInSitu && t != kTaskReorg)
        unit->SetCohesion(std::clamp(unit->GetCohesion() * CPodFloat(0.9), CPodFloat(0), CPodFloat(1)));
    unit->SetFormationType(chosen);
}

void ScenPlanScheduling::EndRoutRecovery()
{
    ScenRealForce* unit = m_owner;
    if (!unit)
        return;
    // Has to come before the status is cleared. ChooseUnitFormation reads it, and with 5 the unit
    // does not count as being at its objective, so road column is not struck from the list.
    if (unit->GetRoutStatus() == 5)
        ChooseUnitFormation();
    unit->SetRoutStatus(0);
    unit->SetHaltTime(ZRDateTime(0));
    ScenTask* task = unit->GetCurrentTask();
    // For these tasks, and for an in situ formation, the place where the unit recovered becomes
    // the task location, so it need not march back to the old one.
    const int type = unit->GetCurrentTaskType();
    if (task && (task->GetFormationType() == kFormationInSitu || type == kTaskHold || type == kTaskOnCallSupport ||
                 type == kTaskRest))
        task->SetLocation(unit->GetLocation());
}
