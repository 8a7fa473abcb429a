/*
 * Looks up the one shared doctrine object for a task type and runs the periodic reassessment of a
 * unit's current task. The reassessment event enters at ReassessTask, which passes its unit to
 * ReassessCurrentTask; the outcome code that comes back then serves as the cause from which
 * GetReassessmentInterval sets the next due time. Within a pass the checks run in a fixed order,
 * most of them just while the outcome is still kReassessCarryOn, and the final outcome decides
 * whether the scheduler abandons, replans or leaves the plan. What the checks change lives in the
 * unit, its task, its plan and its scheduler, not in the doctrine objects. A check can replace or
 * remove the unit's task, so the task is fetched and tested again between steps.
 */
#include "ai/tasks/TaskDoctrine.h"

#include <algorithm>

#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReport.h"

namespace {

// Each type T gets its own static pointer, set up once even if threads race for the first call.
// The object is not deleted, so its address stays valid during program shutdown.
template <class T>
T* Singleton()
{
    // Created on first use and kept to the end of the program.
    static T* const instance = new T();
    return instance;
}

// The echelon that a group of this many men amounts to.
int DoctrineEchelonOfPersonnel(int32_t personnel)
{
    // The tests run from the largest size down, and a smaller code means a larger force: 80000 men
    // give 0, 6000 give 3, 1000 give 4, 15 give 7 and 14 give 8. Zero or negative numbers also
    // give 8, so the result fits the nine entries of kEchelonReassessMinutes.
    if (personnel > 79999)
        return 0;
    if (personnel > 39999)
        return 1;
    if (personnel > 19999)
        return 2;
    if (personnel > 5999)
        return 3;
    if (personnel >= 1000)
        return 4;
    if (personnel >= 250)
        return 5;
    if (personnel >= 60)
        return 6;
    if (personnel < 15)
        return 8;
    return 7;
}

ZRDuration MaxDuration(const ZRDuration& a, const ZRDuration& b) { return a.GetMinutes() < b.GetMinutes() ? b : a; }
ZRDuration MinDuration(const ZRDuration& a, const ZRDuration& b) { return b.GetMinutes() < a.GetMinutes() ? b : a; }

} // namespace

TaskMove* TaskMove::GetInstance() { return Singleton<TaskMove>(); }
TaskProbe* TaskProbe::GetInstance() { return Singleton<TaskProbe>(); }
TaskAttack* TaskAttack::GetInstance() { return Singleton<TaskAttack>(); }
TaskSecure* TaskSecure::GetInstance() { return Singleton<TaskSecure>(); }
TaskSecureCrossing* TaskSecureCrossing::GetInstance() { return Singleton<TaskSecureCrossing>(); }
TaskDestroy* TaskDestroy::GetInstance() { return Singleton<TaskDestroy>(); }
TaskAssault* TaskAssault::GetInstance() { return Singleton<TaskAssault>(); }
TaskCrossRiverAssault* TaskCrossRiverAssault::GetInstance() { return Singleton<TaskCrossRiverAssault>(); }
TaskBombard* TaskBombard::GetInstance() { return Singleton<TaskBombard>(); }
TaskOnCallSupport* TaskOnCallSupport::GetInstance() { return Singleton<TaskOnCallSupport>(); }
TaskFire* TaskFire::GetInstance() { return Singleton<TaskFire>(); }
TaskHold* TaskHold::GetInstance() { return Singleton<TaskHold>(); }
TaskDefend* TaskDefend::GetInstance() { return Singleton<TaskDefend>(); }
TaskDelay* TaskDelay::GetInstance() { return Singleton<TaskDelay>(); }
TaskWithdraw* TaskWithdraw::GetInstance() { return Singleton<TaskWithdraw>(); }
TaskExit* TaskExit::GetInstance() { return Singleton<TaskExit>(); }
TaskRest* TaskRest::GetInstance() { return Singleton<TaskRest>(); }
TaskReorg* TaskReorg::GetInstance() { return Singleton<TaskReorg>(); }
TaskConstructBridge* TaskConstructBridge::GetInstance() { return Singleton<TaskConstructBridge>(); }
TaskDenyCrossing* TaskDenyCrossing::GetInstance() { return Singleton<TaskDenyCrossing>(); }

int32_t TaskDoctrine::GetObjectiveRadius(const ScenTask&) const { return 0; }

int32_t TaskDoctrine::GetAreaObjectiveRadius(const ScenTask& task)
{
    // A radius of exactly 0 counts as not set and becomes 500; other values pass through
    // unchanged.
    const int32_t radius = task.GetAreaRadius();
    return radius != 0 ? radius : 500;
}

TaskDoctrine* TaskDoctrine::GetForTaskType(int taskType)
{
    // A new task type needs a case here as well as its singleton, or its tasks have no doctrine.
    // Callers must be ready for null.
    switch (taskType) {
    case kTaskMove: return TaskMove::GetInstance();
    case kTaskProbe: return TaskProbe::GetInstance();
    case kTaskAttack: return TaskAttack::GetInstance();
    case kTaskSecure: return TaskSecure::GetInstance();
    case kTaskSecureCrossing: return TaskSecureCrossing::GetInstance();
    case kTaskDestroy: return TaskDestroy::GetInstance();
    case kTaskAssault: return TaskAssault::GetInstance();
    case kTaskCrossRiverAssault: return TaskCrossRiverAssault::GetInstance();
    case kTaskBombard: return TaskBombard::GetInstance();
    case kTaskOnCallSupport: return TaskOnCallSupport::GetInstance();
    case kTaskFire: return TaskFire::GetInstance();
    case kTaskHold: return TaskHold::GetInstance();
    case kTaskDefend: return TaskDefend::GetInstance();
    case kTaskDelay: return TaskDelay::GetInstance();
    case kTaskWithdraw: return TaskWithdraw::GetInstance();
    case kTaskExit: return TaskExit::GetInstance();
    case kTaskRest: return TaskRest::GetInstance();
    case kTaskReorg: return TaskReorg::GetInstance();
    case kTaskConstructBridge: return TaskConstructBridge::GetInstance();
    case kTaskDenyCrossing: return TaskDenyCrossing::GetInstance();
    default: return nullptr;
    }
}

TaskDoctrine* TaskDoctrine::GetForUnitTaskType(int taskType, const EstabForce* unitType)
{
    // The code is range-checked before it reaches GetCapability. The unit type may name a
    // different task type to execute, so the doctrine returned need not be the one for the type
    // asked about, and it is null when the named type has none.
    if (taskType < 0 || taskType >= kTaskTypeCount)
        return nullptr;
    if (!unitType)
        return GetForTaskType(taskType);
    return GetForTaskType(unitType->GetCapability(taskType).GetExecuteTaskType());
}

TaskDoctrine* TaskDoctrine::GetForTask(const ScenTask& task)
{
    if (const ScenRealForce* force = task.GetForce())
        return GetForUnitTaskType(task.GetType(), force->GetEstabForce());
    return GetForTaskType(task.GetType());
}

// Builds a base time from the echelon, scales it by commander, staff and motorisation, then cuts
// it by how urgent the unit's situation is. The cases are tested from most to least urgent and the
// first match returns. A null unit is accepted and falls through to the routine case or the prompt
// one.
ZRDuration TaskDoctrine::GetReassessmentInterval(ScenRealForce* unit, int cause)
{
    ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;

    // The echelon of the whole force of the mission; without one, the unit's own.
    ScenForceGroup* group = plan ? plan->GetTotalForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    // The men of the whole mission force count here, so a small unit in a large mission gets the
    // longer rhythm of that mission. With neither group values nor a unit, 0 men lead to echelon 8
    // and a base of 120 minutes.
    const int32_t personnel = values ? values->personnel : (unit ? unit->GetPersonnel() : 0);
    ZRDuration base(kEchelonReassessMinutes[DoctrineEchelonOfPersonnel(personnel)]);

    const ScenCommander* commander = unit ? unit->GetCommander() : nullptr;
    const CPodFloat efficiency = commander ? commander->GetEfficiency() : CPodFloat(0);
    const CPodFloat commanderFactor = CPodFloat::Interpolate(efficiency, CPodFloat(0.8), CPodFloat(1.2), 1);
    const CPodFloat staffFactor =
        CPodFloat::Interpolate(unit ? unit->GetStaffEfficiency() : CPodFloat(0), CPodFloat(0.8), CPodFloat(1.2), 1);
    CPodFloat motorFactor(1);
    if (values && values->unitCount > 0) {
        const CPodFloat share = CPodFloat(static_cast<int>(values->motorisedCount)) /
                                CPodFloat(static_cast<int>(values->unitCount));
        // Motorised units shorten the interval once they pass a third of the force. The factor
        // starts from 1 at a share of 0.33, so there is no jump; a share of 0.665 gives r = 0.5
        // and a factor of 0.9, and a fully motorised force gets 0.8.
        if (share > CPodFloat(0.33)) {
            const CPodFloat r = (share - CPodFloat(0.33)) / CPodFloat(0.67);
            motorFactor = CPodFloat(0.8) + CPodFloat(0.2) * (CPodFloat(1) - r);
        }
    }
    base.Scale((commanderFactor * staffFactor) * motorFactor);

    // Readiness to assault is asked as the attack doctrine asks it: every
    // sub-attack, units waiting at a future forming-up place counted.
    ZRPoint<int32_t> objectivePoint;
    bool hHourPending = false;
    const bool attackObjective =
        unit && unit->FindAttackObjective(objectivePoint, hHourPending, nullptr, nullptr, false, false);
    const bool assaultReached = attackObjective && plan && plan->IsAssaultUnderway();
    const bool formingUpReady = attackObjective && plan && plan->HasReachedFupReorg(true, true);

    // A tenth of the base, at least 15 minutes: a scaled base of 720 gives 72, one of 120 gives 15
    // instead of 12. For a prompt reassessment the 30 is a ceiling, not a floor, so 15 minutes
    // shrink to about 5.
    if (assaultReached || formingUpReady) {
        ZRDuration t = MaxDuration(ZRDuration(15), base * CPodFloat(0.1));
        if (cause == 1)
            t = MinDuration(ZRDuration(30), t * CPodFloat(0.33));
        return t;
    }
    // Here the 30 is a floor: a base of 720 gives 180 minutes, and anything below 120 gives 30.
    if (cause == 1)
        return MaxDuration(ZRDuration(30), base * CPodFloat(0.25));
    if (attackObjective || (unit && (unit->HasMissionTaskOfType(kTaskAttack) || unit->HasMissionTaskOfType(kTaskProbe))))
        return MaxDuration(ZRDuration(60), base * CPodFloat(0.5));
    // The routine case spreads units out with this method's one random draw. With a base of 720, a
    // draw of 0.2 gives s = 0.85 and 612 minutes; a resting unit adds 60 * 0.85 = 51 for 663.
    const CPodFloat s = CPodFloat(0.75) + CPodFloat(0.5) * ZRRandom::Draw();
    ZRDuration t = base * s;
    if (unit && unit->IsResting())
        t += ZRDuration(60) * s;
    return t;
}

void TaskDoctrine::ReassessTask(ScenReassessTaskEvent* event) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    ScenRealForce* unit = event ? event->GetForce() : nullptr;
    if (!scenario || !unit)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime end = scenario->GetEndTime();
    // The start time is the lower bound, so a scenario shorter than the margin does not get a
    // limit before its own start.
    const ZRDateTime limit = Max(scenario->GetStartTime(), end - ZRDuration(kEndMarginMinutes));
    // Within the margin the task is left alone and the event is moved past the scenario's end, to
    // at least one minute after it.
    if (now >= limit) {
        const ZRDuration interval = GetReassessmentInterval(unit, 0);
        event->ScheduleNext(Max(end + ZRDuration(1), now + interval - ZRDuration(1)));
        return;
    }
    const int r = ReassessCurrentTask(*unit, now);
    // A unit off the map gets no further event, which ends its cycle of reassessments.
    if (r < 0 || !unit->IsOnMap())
        return;
    // The outcome code doubles as the cause: code 1 selects the prompt interval, and other codes
    // get the ordinary rule.
    event->ScheduleNext(now + GetReassessmentInterval(unit, r) - ZRDuration(1));
}

namespace {

// The re-plan flags that each outcome passes (refresh, delay, changed only).
struct ReplanFlags {
    int refresh;
    int delay;
    bool changedOnly;
};

ReplanFlags FlagsForOutcome(int r)
{
    switch (r) {
    case kReassessTimesChanged: return {1, 0, false};
    case kReassessTasksReworked: return {0, 0, true};
    case kReassessTaskReplaced: return {0, 1, true};
    // Serves kReassessMissionRescheduled, and also kReassessCarryOn when a reason turned up by a
    // check ends the mission without a current task.
    default: return {0, 1, false};
    }
}

} // namespace

// Works in stages: deal with a spent or surrendering unit, take a snapshot of its state, run the
// checks to get one outcome, then carry that outcome out through the scheduler. The map is tested
// again after steps that may remove the unit, because the caller must not schedule it after that.
int TaskDoctrine::ReassessCurrentTask(ScenRealForce& unit, const ZRDateTime& now) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    ScenPlanScheduling* scheduling = unit.GetPlanScheduling();
    // A check that re-plans may delete the task it was handed while it still
    // reads it: every task handed out stays allocated until the pass is over.
    std::vector<CPtr<ScenTask>> handedOut;
    // Asks the unit afresh at each call, so using it in a condition also tests that a task is
    // still there. Null is returned but not stored, and the same task may be listed more than
    // once.
    const auto current = [&unit, &handedOut]() {
        ScenTask* task = unit.GetCurrentTask();
        if (task)
            handedOut.emplace_back(task);
        return task;
    };
    if (!current() || !scheduling)
        return kReassessCarryOn;

    // Disposal ends the pass just when it took the unit off the map; otherwise the pass goes on
    // with whatever task the unit now has.
    if (DisposeOfRemnant(*current()) && !unit.IsOnMap())
        return -1;
    if (scheduling->ShouldSurrender())
        if (ScenSide* side = unit.GetSide())
            side->OfferSurrender();

    // Read once: later steps change the unit and its task.
    ScenTask* task = current();
    if (!task)
        return kReassessCarryOn;
    // These pointers keep the plan and its two tasks alive while later checks replan, since they
    // are read again near the end of the pass.
    const CPtr<ScenMissionPlan> plan(task->GetMissionPlan());
    const CPtr<ScenTask> objective(plan ? plan->GetObjectiveTask() : nullptr);
    const CPtr<ScenTask> mission(plan ? plan->GetMissionTask() : nullptr);
    // The flags keep their value for the whole pass. A unit that a check wakes still counts as
    // resting below, so its detachments are not absorbed in this pass.
    const bool resting = unit.IsResting(false);
    const bool refuelling = unit.IsRefueling();
    const bool reorging = unit.IsReorging(false);
    const int reaction = unit.GetReactionStatus();
    const int rout = unit.GetRoutStatus();
    const bool formationMove = plan && plan->IsFormationMove(mission.Get());
    const bool ordersPending = unit.HasPendingOrders(ZRDateTime(0), nullptr);
    ZRPoint<int32_t> objectivePoint;
    bool hHourPending = false;
    const bool attackObjective =
        unit.FindAttackObjective(objectivePoint, hHourPending, plan.Get(), nullptr, false, false);
    if (plan)
        plan->SetUpdateLevelAll(0);

    // An objective that ends exactly now already counts as over. No check runs and nothing is
    // replanned in these cases.
    if (rout == 3 || rout == 5 || (objective && objective->GetEndTime() <= now))
        return kReassessCarryOn;

    int reason = 0;
    int r = ReassessExitDepot(*task, reason);
    // A base's depot is moved on only when it is not resting, refuelling or reorganising, but
    // emergency resupply is looked at in those states too.
    if (r == kReassessCarryOn && unit.IsBase()) {
        if (!resting && !refuelling && !reorging && current())
            r = ReassessDepotLocation(*current());
        if (r == kReassessCarryOn && current())
            r = ReassessEmergencyResupply(*current());
    }

    // Pending orders hold back all checks in this block, while the base checks above have already
    // run.
    if (r == kReassessCarryOn && !ordersPending && current()) {
        r = ReassessSituation(*current(), reason);
        // ReassessSituation runs for halted units as well, because it is what can wake a resting
        // one; the checks after it are for units not already in such a halt.
        if (r == kReassessCarryOn && !resting && !refuelling && !reorging && current()) {
            if (reaction == 1 || reaction == 4)
                r = ReassessRecovery(plan.Get());
            if (r == kReassessCarryOn && current()) {
                ScenTask& checked = *current();
                if ((unit.HasMissionTaskOfType(kTaskAttack) || unit.HasMissionTaskOfType(kTaskProbe)) &&
                    !unit.HasMissionTaskOfType(kTaskRest)) {
                    // The cast holds because GetForTaskType returns the TaskAttack singleton for
                    // this code. The attack judgement applies to probes too, whichever doctrine
                    // this object is.
                    const auto* attack = static_cast<const TaskAttack*>(GetForTaskType(kTaskAttack));
                    r = attack->ReassessAttack(checked, reason);
                    if (r == kReassessCarryOn && !unit.HasTaskOfType(kTaskHold) && current())
                        r = Reassess(*current());
                } else {
                    // A holding unit whose current task ends before the scenario does skips the
                    // recall of independents and goes straight to its own doctrine's check.
                    const bool holdEndsEarly = unit.HasTaskOfType(kTaskHold) && scenario &&
                                               checked.GetEndTime() < scenario->GetEndTime();
                    const bool independents = !attackObjective &&
                                              !unit.IsOnMissionOfType(kTaskWithdraw, plan.Get()) && !holdEndsEarly;
                    if (independents) {
                        // A formation move skips the recall but still gets the objective check and
                        // the doctrine's own look.
                        if (!formationMove)
                            r = RecallIndependents(checked, reason);
                        if (r == kReassessCarryOn && current()) {
                            if (objective && objective->GetType() == kTaskSecure) {
                                // The unit type may carry out Secure as some other task type or
                                // not at all, so the cast can yield null and the check is then
                                // skipped.
                                const auto* secure = dynamic_cast<const TaskSecure*>(
                                    GetForUnitTaskType(kTaskSecure, unit.GetEstabForce()));
                                if (secure)
                                    r = secure->ReassessHeldObjective(*current(), reason);
                            }
                            if (r == kReassessCarryOn && current())
                                r = Reassess(*current());
                        }
                    } else {
                        r = Reassess(checked);
                    }
                }
            }
        }
    }

    if (r == kReassessAbandon) {
        if (ScenTask* left = current())
            scheduling->AbandonTask(left, reason, &unit, left->GetMissionPlan());
        else
            scheduling->Replan(0, 1, false);
        if (!unit.IsOnMap())
            return -1;
    } else {
        // An absorbed detachment overrides the outcome so far, so that the replanning below uses
        // the flags of a replaced task even after a mere carry on.
        if (r != kReassessMissionRescheduled && !resting && !reorging && !attackObjective && current())
            if (AbsorbArrivedDetachments(*current()) == kReassessTaskReplaced)
                r = kReassessTaskReplaced;
        if (r != kReassessStayHalted && rout == 1)
            unit.ClearHalt();
        // The range test relies on the order of the outcome codes: a code added between these two
        // is replanned with the default flags unless FlagsForOutcome names it.
        if (r >= kReassessTimesChanged && r <= kReassessMissionRescheduled) {
            if (r == kReassessTimesChanged)
                if (ScenTask* changed = current()) {
                    changed->RaiseChangeKind(1);
                    changed->SetVersionStamp(now, true);
                }
            const ReplanFlags flags = FlagsForOutcome(r);
            // The scheduler's answer replaces any reason set by a check; a non-zero one leads to
            // the abandonment below.
            reason = scheduling->Replan(flags.refresh, flags.delay, flags.changedOnly);
        }
        if (!unit.IsOnMap())
            return -1;
        if (reason != 0) {
            if (ScenTask* left = current()) {
                scheduling->AbandonTask(left, reason, &unit, left->GetMissionPlan());
            } else {
                if (plan)
                    scheduling->EndMissionPlan(plan.Get(), reason, &unit);
                // With no current task left to abandon, the plan is ended and scheduling runs
                // again over everything, so changedOnly is passed as false whatever the outcome
                // says.
                const ReplanFlags flags = FlagsForOutcome(r);
                scheduling->Replan(flags.refresh, flags.delay, false);
            }
            if (!unit.IsOnMap())
                return -1;
        }
    }

    // A unit standing still is not reported, just one that creeps along with nothing else decided
    // in this pass.
    if (r == kReassessCarryOn && unit.GetSpeed() > CPodFloat(0) && unit.GetSpeed() < CPodFloat(0.15))
        ScenReport::ReportSlowProgress(&unit);
    return r;
}

void TaskDoctrine::HastenReassessment(ScenRealForce* unit, CPodFloat factor)
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    // Cause 1 returns before the random draw, so hastening does not disturb the random sequence. A
    // prompt interval of 180 minutes with factor 0.5 gives 90: an event due in 200 minutes moves
    // to 90, one due in 40 stays.
    ZRDuration t = GetReassessmentInterval(unit, 1);
    t.Scale(factor);
    t = MaxDuration(ZRDuration(1), t);
    ScenReassessTaskEvent* event = unit->EnsureReassessTaskEvent();
    const ZRDateTime due = scenario->GetCurrentTime() + t;
    if (event && event->GetTime() > due)
        event->Reschedule(due);
}

void TaskDoctrine::HastenSuperiorReassessment(ScenRealForce* unit, ScenRealForce* other, CPodFloat factor)
{
    ScenRealForce* target = other ? other : (unit ? unit->GetSuperForce() : nullptr);
    // HastenReassessment does not test the map itself, so the test is made here for either target.
    if (target && target->IsOnMap())
        HastenReassessment(target, factor);
}

int TaskDoctrine::ResumeIfHalted(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    // Status 1 is the halt that HaltUnit sets; units with another rout status are left as they
    // are.
    if (unit && unit->GetRoutStatus() == 1)
        unit->ClearHalt();
    return 0;
}

void TaskDoctrine::HaltUnit(ScenTask& task, bool facingGiven, CPodFloat facing)
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    const CPodFloat newFacing = facingGiven ? facing : ScenTask::GetSectorAngle(unit->GetMainThreatDirection());
    const CPodFloat current = unit->GetFacing();
    // Taken before the unit is turned, because ChooseFormation below needs the size of the turn
    // after the facing has already changed.
    const CPodFloat turn = newFacing - current;
    // A repeated halt keeps the first halt time, and a unit with another rout status keeps that
    // status, though it is still turned.
    if (unit->GetRoutStatus() == 0) {
        unit->SetRoutStatus(1);
        unit->SetHaltTime(scenario->GetCurrentTime());
    }
    // Takes a tenth of the cohesion. Turning and re-forming can both apply in one halt: 0.8 falls
    // to 0.72 and then to 0.648.
    const auto loseCohesion = [&] {
        unit->SetCohesion(std::clamp(unit->GetCohesion() * CPodFloat(0.9), CPodFloat(0), CPodFloat(1)));
    };
    const auto face = [&] {
        if (newFacing == current)
            return;
        unit->SetFacing(newFacing);
        if (unit->GetDeployment() >= 2)
            loseCohesion();
    };
    face();
    if (unit->GetFormationType() != kFormationRoadColumn)
        return;
    PlanDoctrine* planDoctrine = PlanDoctrine::GetForTask(task);
    if (!planDoctrine)
        return;
    const CPodFloat weights[5] = {CPodFloat(2), CPodFloat(0.5), CPodFloat(1.5), CPodFloat(0), CPodFloat(0)};
    const int formation =
        planDoctrine->ChooseFormation(&task, &task.GetAnalysis(), kFormationUnspecified, true, weights, true, turn);
    // If road column is chosen again, the unit keeps it and pays no cohesion for re-forming.
    if (formation != kFormationRoadColumn) {
        unit->SetFormationType(formation);
        loseCohesion();
    }
}
