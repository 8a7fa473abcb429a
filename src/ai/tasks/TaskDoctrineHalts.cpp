// Halts inserted into a unit's mission: to refuel and to reorganise, and the
// clearing of the unit's other missions that would overlap them.
#include <algorithm>
#include <cstdint>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/HaltScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Inserts halts for fuel, rest and reorganisation into the mission a unit is already carrying out.
// Each planning method works out a length, builds a halt task that ends no later than the
// mission's objective, and passes it to ScheduleHalt. The unit's reaction status and its
// superior's reassessment are touched only once scheduling has succeeded, so a failed halt leaves
// both alone. Refuel and rest halts also end the unit's other missions that would start before the
// halt is over. The result is a scheduled or failed code, or 0 from rest and reorganisation when
// no halt is planned, with the reason passed back separately.
constexpr int kTempMissionTask = 2;
constexpr int kDoctrineHaltsMoveRateMax = 0;
constexpr int kReactionResting = 2;
constexpr int kReactionReorging = 3;
constexpr int kDoctrineHaltsReactionRefueling = 5;
constexpr int kHaltScheduled = 5;
constexpr int kHaltFailed = 6;
constexpr int32_t kRefuelHaltMinutes = 360;
// Applies to rest and reorganisation. A refuel halt has a fixed length and is not tested against
// it.
constexpr int32_t kShortestHaltMinutes = 5;

// Builds the task without scheduling it. Null comes back if the plan, its subject, the scheduling
// or the new task is lacking, and the planning methods turn that into kReasonNotFeasible.
ScenTask* CreateHaltTask(ScenMissionPlan* plan, const ZRDateTime& end, int taskType)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!scheduling)
        return nullptr;
    ScenTask* task = scheduling->CreateTask(unit, taskType, plan, kTempMissionTask);
    if (!task)
        return nullptr;
    // The halt gets its own copy of the core group, so the whole core halts and not just the
    // subject unit.
    if (const ScenForceGroup* core = plan->GetCoreForceGroup())
        if (ScenForceGroup* group = task->GetForceGroup())
            core->CopyTo(*group);
    scheduling->SetTaskFormation(plan, task);
    // Set after SetTaskFormation, so that the group halts where it stands whatever formation that
    // call gave the task.
    task->SetFormationType(kFormationInSitu);
    task->SetLocation(unit->GetLocation());
    if (const ScenTask* objective = plan->GetObjectiveTask()) {
        task->CopySettingsFrom(*objective);
        task->SetPriority(objective->GetPriority());
    }
    // Done after the objective's settings are copied, so that this rate is the one that stands.
    if (taskType == kTaskReorg)
        task->SetMoveRate(kDoctrineHaltsMoveRateMax);
    const ZRDateTime next = ScenarioNow() + ZRDuration(1);
    // The halt starts in the next minute unless it must end sooner. An objective ending right now
    // would otherwise give a start later than the end.
    const ZRDateTime start = end < next ? end : next;
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    // H-hour and the start-at time equal the start, so the halt has no waiting period of its own.
    task->SetHHourTimeClamped(start);
    task->SetStartAtTimeClamped(start);
    return task;
}

// The force part of the unit's orders delay for a group of several units,
// scaled by the scenario's delay factor.
ZRDuration GetHaltOrdersDelay(ScenTask& task, const ScenRealForce& unit)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    const ScenScenario* scenario = ScenScenario::Get();
    // A lone unit has nobody to pass the orders on to, so it has no delay.
    if (!values || values->unitCount <= 1 || !scenario || !(scenario->GetDelayFactor() > CPodFloat(0)))
        return ZRDuration(0);
    ZRDuration delay = unit.GetForceOrdersDelay(task.GetForceGroup(), CPodFloat(1.0), false);
    delay.Scale(scenario->GetDelayFactor());
    return delay;
}

// The halt's end: never after the objective's end.
ZRDateTime GetHaltEnd(const ScenMissionPlan& plan, const ZRDuration& length)
{
    // The extra minute matches the start set in CreateHaltTask, so the halt keeps its full length:
    // planned at 10:00 for 360 minutes it runs from 10:01 to 16:01. If the objective ends at
    // 14:00, so does the halt.
    const ZRDateTime end = ScenarioNow() + ZRDuration(1) + length;
    const ScenTask* objective = plan.GetObjectiveTask();
    return objective && objective->GetEndTime() < end ? objective->GetEndTime() : end;
}

// Scheduling failures keep their own reason: a reason of 0 would be taken
// downstream for a mission completed.
int FailedHalt(int& reason, int scheduled)
{
    reason = scheduled;
    return kHaltFailed;
}

// The minutes a group needs to shed its fatigue above half: 0.8 points of
// 1000 a minute, faster when fit, slower on short rations.
ZRDuration GetRestLength(const ForceGroupValues& values)
{
    // The floor of 0.1 gives a group at or below half fatigue a real rest too. At average fitness
    // and full rations that is 100 / 0.8 = 125 minutes.
    const CPodFloat need = std::max(values.fatigue - CPodFloat(0.5), CPodFloat(0.1));
    // Fitness scales the rate from 0.75 to 1.25. A group at fatigue 0.7 and fitness 0.5 sheds 200
    // points at 0.8 a minute, which takes 250 minutes, or 1000 minutes when its basics are at
    // zero.
    const CPodFloat fit = CPodFloat(0.75) + CPodFloat(0.5) * std::clamp(values.fitness, CPodFloat(0), CPodFloat(1));
    CPodFloat food(1.0);
    if (values.basicsLevel == CPodFloat(0))
        food = CPodFloat(0.25);
    else if (values.basicsLevel > CPodFloat(0) && values.basicsLevel <= CPodFloat(0.25))
        food = CPodFloat(0.5);
    const CPodFloat rate = CPodFloat(0.8) * fit * food;
    if (!(rate > CPodFloat(0)))
        return ZRDuration(0);
    return ZRDuration(static_cast<uint32_t>(std::max(0, CPodFloatToInt(need * CPodFloat(1000) / rate))));
}

} // namespace

// The halted unit is given a defend task, so the task type doesn't tell a refuel halt from an
// ordinary defence. The refuelling shows in the unit's reaction status, which PlanRefuelHalt sets.
ScenTask* TaskDoctrine::CreateRefuelHaltTask(ScenMissionPlan* plan, ZRDateTime end)
{
    return CreateHaltTask(plan, end, kTaskDefend);
}

ScenTask* TaskDoctrine::CreateRestHaltTask(ScenMissionPlan* plan, ZRDateTime end)
{
    return CreateHaltTask(plan, end, kTaskRest);
}

ScenTask* TaskDoctrine::CreateReorgHaltTask(ScenMissionPlan* plan, ZRDateTime end)
{
    return CreateHaltTask(plan, end, kTaskReorg);
}

// Ends the unit's unfinished missions whose objective starts before the given time, except the one
// to keep. Callers pass the halt's end plus one minute, so with an end of 16:01 a mission starting
// at 16:01 is ended and one starting at 16:02 stays. Plans without an objective are left alone.
void TaskDoctrine::AbandonOverlappingMissions(ScenRealForce* unit, ScenMissionPlan* keep, ZRDateTime time, int reason)
{
    ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!opPlan || !scheduling)
        return;
    CPodPtr<ScenOpPlan> hold(opPlan);
    // Ending a self-assigned plan deletes it and changes the list.
    const ScenOpPlan::MissionPlanList walk = opPlan->GetMissionPlans();
    for (const CPodIDPtr<ScenMissionPlan>& entry : walk) {
        CPodPtr<ScenMissionPlan> plan(entry.Get());
        // Membership is asked again for each entry, because ending an earlier plan may have taken
        // this one out of the list.
        if (!plan || plan.Get() == keep || !opPlan->HasMissionPlan(plan.Get()) || plan->GetPlanSubject() != unit)
            continue;
        if (plan->GetStatus() == ScenMissionPlan::kCompleted ||
            plan->GetStatus() == ScenMissionPlan::kAbandoned)
            continue;
        const ScenTask* objective = plan->GetObjectiveTask();
        if (objective && objective->GetStartTime() < time)
            scheduling->EndMissionPlan(plan.Get(), reason, nullptr);
    }
}

// Always tries for a halt: unlike the other two planning methods it treats a missing unit or plan
// as a failure, not as nothing to do. Resupply is requested only once the halt stands.
int TaskDoctrine::PlanRefuelHalt(ScenTask& task, int& reason, int a, int b)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!unit || !plan || !scheduling)
        return FailedHalt(reason, kReasonNotFeasible);
    const ZRDuration halt = ZRDuration(kRefuelHaltMinutes) + GetHaltOrdersDelay(task, *unit);
    ScenTask* haltTask = CreateRefuelHaltTask(plan, GetHaltEnd(*plan, halt));
    if (!haltTask)
        return FailedHalt(reason, kReasonNotFeasible);
    // The halt is held while it is being scheduled, because a failure may delete it and
    // DropUnheldHalt still asks it for its database.
    CPodPtr<ScenTask> keepHalt(haltTask);
    if (const int scheduled = ScheduleHalt(*scheduling, *plan, haltTask, std::min(a, 1), b, kDoctrineHaltsReactionRefueling))
        return FailedHalt(reason, scheduled);
    AbandonOverlappingMissions(unit, plan, haltTask->GetEndTime() + ZRDuration(1), kReasonOutOfFuel);
    unit->SetReactionStatus(kDoctrineHaltsReactionRefueling);
    unit->RequestEmergencyResupply();
    HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.25));
    reason = kReasonOutOfFuel;
    return kHaltScheduled;
}

CPodFloat TaskDoctrine::GetReorgTargetCohesion(const ScenTask& task)
{
    CPodFloat target(0.5);
    if (task.GetType() == kTaskMove || task.GetType() == kTaskAssault) {
        // A formation not yet specified is judged as a road column.
        const int type =
            task.GetFormationType() == kFormationUnspecified ? kFormationRoadColumn : task.GetFormationType();
        const ScenScenario* scenario = ScenScenario::Get();
        if (const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(type) : nullptr)
            target = target * effects->GetMovingCohesionLevel();
    }
    return std::max(target, CPodFloat(0.2));
}

// The cohesion regained per minute. Leadership and staff each scale the base of 0.015 from 0.8 to
// 1.2, training scales it from 0.5 to 1.5, and recent fire contact halves it. With all three at
// 0.5 and no contact the rate stays at 0.015. A missing commander counts as leadership 0, not as a
// bar to recovery.
CPodFloat TaskDoctrine::GetReorgRate(const ScenTask& task)
{
    const ScenRealForce* unit = task.GetForce();
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!unit)
        return CPodFloat(0);
    const ScenCommander* commander = unit->GetCommander();
    const CPodFloat leadership = commander ? commander->GetLeadership() : CPodFloat(0);
    const CPodFloat leader = CPodFloat(0.8) + CPodFloat(0.4) * std::clamp(leadership, CPodFloat(0), CPodFloat(1));
    const CPodFloat staff =
        CPodFloat(0.8) + CPodFloat(0.4) * std::clamp(unit->GetStaffEfficiency(), CPodFloat(0), CPodFloat(1));
    const CPodFloat training =
        CPodFloat(0.5) + std::clamp(values ? values->training : CPodFloat(0), CPodFloat(0), CPodFloat(1));
    const CPodFloat contact = unit->HasRecentFireContact(ScenarioNow(), 60) ? CPodFloat(0.5) : CPodFloat(1.0);
    return CPodFloat(0.015) * leader * staff * training * contact;
}

int TaskDoctrine::PlanReorgHalt(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ForceGroupValues* values = task.GetForceGroupValues();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!unit || !plan || !values || !scheduling)
        return 0;
    const CPodFloat target = GetReorgTargetCohesion(task);
    if (values->cohesion >= target)
        return 0;
    const CPodFloat rate = GetReorgRate(task);
    const ZRDateTime now = ScenarioNow();
    // An old contact that no longer counts as recent is cleared here, even if no halt follows.
    if (unit->HasFireContact() && !unit->HasRecentFireContact(now, 60))
        unit->ClearFireContact();
    if (!(rate > CPodFloat(0)))
        return 0;
    // The shortfall divided by the rate gives the minutes: from 0.2 to 0.5 at 0.015 takes 20. A
    // group at 0.45 would need about 3, which is under the shortest halt, so it carries on. No
    // orders delay is added, unlike for the other halts.
    const ZRDuration length(static_cast<uint32_t>(CPodFloatToInt((target - values->cohesion) / rate)));
    if (length < ZRDuration(kShortestHaltMinutes))
        return 0;
    ScenTask* haltTask = CreateReorgHaltTask(plan, GetHaltEnd(*plan, length));
    if (!haltTask)
        return FailedHalt(reason, kReasonNotFeasible);
    CPodPtr<ScenTask> keepHalt(haltTask);
    if (const int scheduled = ScheduleHalt(*scheduling, *plan, haltTask, 1, 1, kReactionReorging))
        return FailedHalt(reason, scheduled);
    unit->SetReactionStatus(kReactionReorging);
    HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.5));
    reason = kReasonDisorganised;
    return kHaltScheduled;
}

// The rest covers the time to shed fatigue plus the orders delay, so that units which get the
// order late still have their rest. Whether the unit is tired enough is not tested here, so the
// caller decides that.
int TaskDoctrine::PlanRestHalt(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ForceGroupValues* values = task.GetForceGroupValues();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!unit || !plan || !values || !scheduling)
        return 0;
    const ZRDuration delay = GetHaltOrdersDelay(task, *unit);
    const ZRDuration rest = GetRestLength(*values) + delay;
    if (rest < ZRDuration(kShortestHaltMinutes))
        return 0;
    ScenTask* haltTask = CreateRestHaltTask(plan, GetHaltEnd(*plan, rest));
    if (!haltTask)
        return FailedHalt(reason, kReasonNotFeasible);
    CPodPtr<ScenTask> keepHalt(haltTask);
    if (const int scheduled = ScheduleHalt(*scheduling, *plan, haltTask, 1, 1, kReactionResting))
        return FailedHalt(reason, scheduled);
    // Other missions are ended only after the halt has been scheduled, so a failure costs the unit
    // none of them.
    AbandonOverlappingMissions(unit, plan, haltTask->GetEndTime() + ZRDuration(1), kReasonResting);
    unit->SetReactionStatus(kReactionResting);
    HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.5));
    reason = kReasonResting;
    return kHaltScheduled;
}

// Deletes a halt that no part of the plan refers to. The caller must still hold the task, since it
// is questioned even after a deletion; a missing database marks one already deleted.
void DropUnheldHalt(ScenMissionPlan& plan, ScenTask* halt)
{
    // A failed scheduling may have deleted the halt itself already.
    if (halt && halt->GetDatabase() && plan.GetMissionTask() != halt && !plan.ContainsTask(halt) && !plan.HasTask(halt) &&
        !plan.IsObsoleteTask(halt))
        halt->Delete();
}

// Returns 0 on success, otherwise the scheduler's reason, which callers pass on through
// FailedHalt. After a failure the halt must not be used further, as it may have been deleted.
int ScheduleHalt(ScenPlanScheduling& scheduling, ScenMissionPlan& plan, ScenTask* halt, int timingMode,
                 int reportNow, int reactionStatus)
{
    const int scheduled = scheduling.ScheduleMission(&plan, timingMode, reportNow, reactionStatus, halt);
    if (scheduled)
        DropUnheldHalt(plan, halt);
    return scheduled;
}
