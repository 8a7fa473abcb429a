// The attack on a chosen target: fitted in time, then made the plan's work
// task for the whole group or added beside the mission as a side attack.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/tasks/AbandonReason.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool IsLive(const ScenMissionPlan& plan)
{
    return plan.GetDatabase() &&
           (plan.GetStatus() == ScenMissionPlan::kCurrent || plan.GetStatus() == ScenMissionPlan::kFuture);
}

// The elapsed time moved by the change of estimate from the planned duration
// to the attack's own.
ZRDuration AdjustElapsed(ZRDuration elapsed, ZRDuration planned, ZRDuration attack)
{
    // With 60 planned and an attack of 90, an elapsed 100 grows to 130. With 90 planned and an
    // attack of 60, 100 shrinks to 70, while an elapsed time below the planned 90 is only capped
    // at 60: taking the difference of 30 from an elapsed 20 would go below zero.
    if (planned < attack)
        return elapsed + (attack - planned);
    if (planned > attack) {
        if (elapsed >= planned)
            return elapsed - (planned - attack);
        return std::min(elapsed, attack);
    }
    return elapsed;
}

} // namespace

// Returns 0 when the attack has been planned, otherwise the reason it was not. Target choice and
// time checks come before any task is created, but borrowing time can already have changed the
// schedules of the assigner and the unit.
int PlanDoctrine::CreateAttackOnTarget(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task,
                                       const ScenTaskTargetAnalysis& targets, const FPRouteOutput& route,
                                       const ZRDateTime& earliestStart, const ZRDateTime& daylightEnd,
                                       ZRDuration planned, ZRDuration elapsed, bool quick, bool probe,
                                       CPodFloat weight)
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    if (!unit || !scenario || !mission || !objective || !core || !scheduling)
        return kReasonNotInterested;

    // 1, 2.
    const int taskType = probe ? kTaskProbe : kTaskAttack;
    ScenForceGroup attackers;
    ZRPoint<int32_t> target = ZRPoint<int32_t>::Null();
    const int chosen = ChooseAttackTarget(plan, a, b, c, targets, route, target, quick, probe, weight, attackers);
    if (chosen != 0)
        return chosen;
    if (!attackers.HasRootForce())
        return kReasonTooRisky;

    // 3 to 5.
    const ForceGroupValues* values = attackers.GetValues();
    // A copy, since the estimate takes a writable pointer and daylightEnd is const.
    ZRDateTime lead = daylightEnd;
    const ZRDuration attack = EstimateOperationDuration(*values, weight, earliestStart, &lead, quick,
                                                        unit->GetLocation(), ZRPoint<int32_t>::Null(), target,
                                                        ZRDateTime(0));
    elapsed = AdjustElapsed(elapsed, planned, attack);
    ZRDateTime end = earliestStart + elapsed;
    if (end > scenario->GetEndTime())
        return kReasonLackOfTime;

    // 6, 7. Time the objective does not leave is borrowed from the assigner.
    const ZRDateTime objectiveEnd = objective->GetEndTime();
    // Zero when the objective ends at or before the earliest start, so the subtraction cannot go
    // below zero.
    const ZRDuration available = objectiveEnd > earliestStart ? objectiveEnd - earliestStart : ZRDuration(0);
    if (available < elapsed) {
        ScenRealForce* assigner = objective->GetAssigner();
        ScenPlanSlippage* upper = assigner ? assigner->GetPlanSlippage() : nullptr;
        // Time can be borrowed only from an assigner other than the unit itself that has slippage
        // to give.
        if (!assigner || assigner == unit || !upper || end > scenario->GetEndTime())
            return kReasonLackOfTime;
        ZRDuration shortfall = elapsed - available;
        ZRDuration overrun(0);
        if (available.GetMinutes() == 0 && earliestStart > objectiveEnd) {
            // If the start lies past the objective's end, the gap plus one minute must be borrowed
            // too. A start 10 minutes late gives an overrun of 11, so an attack of 60 asks for 71.
            overrun = (earliestStart + ZRDuration(1)) - objectiveEnd;
            shortfall = shortfall + overrun;
        }
        SlippageRecords records;
        const ZRDuration slack = upper->SlipTask(plan->GetBossTask(), shortfall, records);
        // No slack at all is refused outright, before the commander's tolerance is considered.
        if (slack.GetMinutes() == 0)
            return kReasonLackOfTime;
        const ScenCommander* commander = unit->GetCommander();
        const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0);
        // A determined commander accepts a tighter fit: determination 0 demands 95 percent of the
        // time needed, determination 1 only 75. For an attack of 100 minutes with 60 available,
        // that means at least 35 or 15 minutes of slack.
        const CPodFloat tolerance = CPodFloat(1) - (CPodFloat(0.05) + CPodFloat(0.2) * determination);
        if (available + slack < elapsed * tolerance)
            return kReasonLackOfTime;
        // The end follows the time actually granted, not the time asked for. The overrun is taken
        // off again because it only bridged the gap before the start: 71 granted less 11 leaves
        // the 60 minutes of the attack.
        end = earliestStart + available + slack - overrun;
        upper->EstimateTimes(records, unit);
        // Checked after the assigner's estimate and before the records are applied, so a plan that
        // no longer has a boss task receives no new times.
        if (!plan->GetBossTask())
            return kReasonBossReplanning;
        if (ScenPlanSlippage* own = unit->GetPlanSlippage())
            own->ApplyEstimatedTimes(plan, records);
    }

    // 8. The whole group attacks; what is left of it carries on.
    if (weight == CPodFloat(1.0)) {
        // The copies are taken before scheduling, which may change the plan's groups; they are the
        // only way back if the attack fails.
        ScenForceGroup savedCore, savedMain, leftover;
        core->CopyTo(savedCore);
        if (ScenForceGroup* main = plan->GetMainForceGroup())
            main->CopyTo(savedMain);
        // Leftover stays without a root when the attackers match the core in both forces and tree,
        // and that later means there is nothing more to do.
        if (!(attackers.HasSameForces(*core) && attackers.IsSameTree(*core))) {
            core->CopyTo(leftover);
            leftover.RemoveGroup(attackers);
        }
        CPtr<ScenMissionPlan> keep(plan);
        const int result = PlanAttackWithMainGroup(plan, a, b, c, taskType, target, end, quick, route, attackers);
        // A plan that is no longer live must get neither a leftover task nor its old groups back,
        // so the result is passed on at once.
        if (!leftover.HasRootForce() || !IsLive(*plan))
            return result;
        if (result == 0) {
            CreateLeftoverTask(plan, leftover);
        } else {
            // The attack failed but the plan lives on, so core and main group are put back as they
            // were before the attempt.
            if (ScenForceGroup* now = plan->GetCoreForceGroup())
                savedCore.CopyTo(*now);
            if (ScenForceGroup* main = plan->GetMainForceGroup())
                savedMain.CopyTo(*main);
        }
        return result;
    }

    // 9. A side attack added to a larger plan.
    ScenTask* side = scheduling->CreateTask(unit, taskType, plan, kTaskClassPlan);
    if (!side)
        return kReasonNotInterested;
    side->SetLocation(target);
    // Start, start-at and H-hour all go to the next minute, so the side attack begins without a
    // waiting phase of its own.
    const ZRDateTime next = scenario->GetCurrentTime() + ZRDuration(1);
    side->SetEndTimeClamped(end);
    side->SetStartTimeClamped(next);
    side->SetStartAtTimeClamped(next);
    side->SetHHourTimeClamped(next);
    side->CopySettingsFrom(*mission);
    // Priority scales with the weight: 0.5 gives 2.5.
    side->SetPriority(CPodFloat(5.0) * weight);
    plan->AddObsoleteTask(side);
    DistributeSubForceGroups(*plan, *side);
    // The distribution may leave the task without a force. It is then taken off both of the plan's
    // lists before it is deleted, so the plan keeps no pointer to it.
    if (!side->GetForce()) {
        plan->RemoveObsoleteTask(side);
        plan->RemovePlanTask(side);
        side->Delete();
        return kReasonNotInterested;
    }
    // The mission is planned again around the side attack. Should that fail,
    // the plan is abandoned here, once, and nothing of it is read again: the
    // abandonment deletes its tasks and, for a plan of the unit's own making,
    // the plan itself.
    CPtr<ScenMissionPlan> keep(plan);
    const int rescheduled = scheduling->ScheduleMission(plan, a, b, c, mission);
    if (rescheduled != 0 && IsLive(*plan))
        scheduling->EndMissionPlan(plan, rescheduled, nullptr);
    // Reported as done even if rescheduling failed, because the ending of the plan has already
    // been dealt with above.
    return kReasonNotAbandoned;
}

// Hands the attack to the scheduler in the mission's place and returns the scheduler's own result,
// 0 meaning success. The given group is copied into the task, so the caller's group stays its own.
int PlanDoctrine::PlanAttackWithMainGroup(ScenMissionPlan* plan, int a, int b, int c, int taskType,
                                          const ZRPoint<int32_t>& target, const ZRDateTime& end, bool quick,
                                          const FPRouteOutput& route, const ScenForceGroup& group)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scheduling || !objective || !scenario)
        return kReasonNotInterested;
    // 1.
    ScenTask* attack = scheduling->CreateTask(subject, taskType, plan, kTaskClassTempMission);
    if (!attack)
        return kReasonNotInterested;
    if (ScenForceGroup* own = attack->GetForceGroup())
        group.CopyTo(*own);
    attack->SetLocation(target);
    // 2, 3.
    attack->SetStartTimeClamped(std::min(end, scenario->GetCurrentTime() + ZRDuration(1)));
    // The start set just above is the next minute or the attack's end, whichever is earlier, so a
    // nearly expired attack does not start after it ends.
    attack->SetEndTimeClamped(end);
    attack->SetHHourTimeClamped(attack->GetStartTime());
    attack->EstimateTimings(objective, quick ? 3 : 2, attack);
    // The objective's settings go in first so that the extent and move rate set below have the
    // last word.
    attack->CopySettingsFrom(*objective);
    attack->SetAutoExtent(false);
    if (quick)
        attack->SetMoveRate(0);
    // 4, 5.
    if (route.HasPoints())
        attack->SetRoute(route);
    return scheduling->ScheduleMission(plan, a, b, c, attack);
}

// Gives the forces left out of a whole-group attack something to do. It reports nothing back: if a
// task cannot be made, the attack still stands.
void PlanDoctrine::CreateLeftoverTask(ScenMissionPlan* plan, const ScenForceGroup& group)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenRealForce* root = group.GetRootForce();
    if (!scheduling || !objective || !mission || !scenario || !root)
        return;
    // 1, 2. A reserve nearer the group than the objective takes it in.
    ScenTask* task = scheduling->CreateTask(subject, objective->GetType(), plan, kTaskClassPlan);
    if (!task)
        return;
    ScenTask* source = objective;
    if (ScenTask* reserve = plan->FindPlanTask(kPlanTaskReserve, false)) {
        const ZRPoint<int32_t> at = root->GetLocation();
        // Distances are measured from the group's root force, and a tie goes to the reserve. At
        // 1500 to the reserve and 2000 to the objective, the task takes type, location and
        // settings from the reserve, while its timings are still estimated against the objective.
        if (at.DistanceTo(reserve->GetLocation()) <= at.DistanceTo(objective->GetLocation())) {
            source = reserve;
            task->SetType(reserve->GetType());
        }
    }
    // 3 to 5.
    if (ScenForceGroup* own = task->GetForceGroup())
        group.CopyTo(*own);
    task->SetLocation(source->GetLocation());
    // A mission that has already run out pins the start to its end: with an end at 10:00 and the
    // time at 10:05, the task starts at 10:00.
    const ZRDateTime start = std::min(mission->GetEndTime(), scenario->GetCurrentTime() + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetHHourTimeClamped(start);
    task->SetEndTimeClamped(mission->GetEndTime());
    task->EstimateTimings(objective, 2, task);
    task->CopySettingsFrom(*source);
    plan->AddObsoleteTask(task);
}
