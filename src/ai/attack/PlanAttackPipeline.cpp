// One attack by the headquarters' own units: the assault, the way of making
// it (through a fixed forming-up point, straight from where the group stands
// or as a set piece), more time asked for when every way is too late, and
// the forming-up and advance phases of the chosen way.
#include "ai/attack/PlanAttack.h"

#include <algorithm>

#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Phases are laid out in whole minutes, ends included, so one phase ends a minute before the next
// begins.
const ZRDuration kAttackPipelineMinute(1);
// A year of minutes: a shortfall beyond it is no real shortfall.
const ZRDuration kNoShortfall(365 * 1440);

// A Probe takes one band less care than its mission, an Attack one band more
// daring; the band's midpoint is the assault's setting.
CPodFloat ShiftBand(const RatingBandTable& table, CPodFloat value, bool probe)
{
    // The limits hold the shift inside the bands: from band 1 a probe goes to 2 and an attack to
    // 0, while a probe in band 2 and an attack in band 0 stay where they are.
    int band = table.FindBand(value);
    band = probe ? std::min(2, band + 1) : std::max(0, band - 1);
    return table.GetBandFraction(band);
}

// Takes the pointer by reference and nulls it, so the caller's later tests of followTask see that
// the task is gone and a second call does nothing. The task leaves the plan before it is deleted.
void DeleteFollowTask(ScenMissionPlan* plan, ScenTask*& followTask)
{
    if (!followTask)
        return;
    plan->RemovePlanTask(followTask);
    followTask->Delete();
    followTask = nullptr;
}

} // namespace

// Runs the steps in a fixed order: find a way, create the phase tasks, give them forces, schedule
// them, then set facing and formation from the results. Returns 0 on success, 4 when the attack
// stays too late, 5 when the plan, headquarters, mission or a needed task is absent and 39 when a
// phase has no root force; other codes come through from the steps. hasty goes in as a wish and
// comes out as what was decided.
int PlanAttack::PlanSingleAttack(ScenMissionPlan* plan, TaskVector& tasks, ScenForceGroup& attackGroup,
                                 ScenTask*& followTask, ScenTask*& reserve, bool& hasty,
                                 ScenForceGroup* supportGroup, ScenForceGroup* leftOutGroup, bool rootOutOfReach)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!hq || !mission)
        return 5;
    const ZRPoint<int32_t> hqLocation = hq->GetLocation();
    const ForceGroupValues* values = mission->GetForceGroupValues();
    // Noted before the evaluation and the requests for time, and used only if they fail.
    const bool workIsMission = plan->GetWorkTask() == mission;
    AttackOption option;
    ScenTask* assault = nullptr;
    ScenTask* advanceTask = nullptr;
    bool noFollowOn = false;

    int r = EvaluateAttack(plan, assault, followTask, option, hasty, noFollowOn);
    if (r != 0) {
        // Only 4, too late, can be cured by more time; any other code goes straight back to the
        // caller.
        if (r != 4)
            return r;
        bool found = false;
        // Extensions add up over the tries, because SeekMoreTime moves the mission's own end
        // before it evaluates again.
        for (int attempt = 0; attempt < 3 && !found; ++attempt)
            found = SeekMoreTime(plan, assault, followTask, option, hasty, noFollowOn);
        if (!found) {
            if (workIsMission)
                plan->SetWorkTask(nullptr);
            return 4;
        }
    }
    tasks.push_back(assault);
    // The evaluation sets noFollowOn when a pending H hour leaves the assault under 15 minutes.
    // The assault then takes over the reorganisation's time, so that task must go before the
    // scheduler counts its duration.
    if (noFollowOn)
        DeleteFollowTask(plan, followTask);

    ScenTask* fupTask = CreateFupReorgTask(plan, option);
    if (!fupTask)
        return 5;
    // A headquarters already standing on the forming-up point has nothing to move to, so the
    // attack counts as hasty: no advance is made and PrepareFupTask uses its in-place formation.
    if (!hasty && hqLocation == fupTask->GetLocation())
        hasty = true;
    // The advance exists only when the forming-up point is out of reach for the group's size. A
    // null advanceTask tells the scheduler to leave that phase out.
    if (!hasty && !IsWithinReach(hqLocation, fupTask->GetLocation(), values ? values->personnel : 0, false))
        advanceTask = CreateAdvanceTask(plan, option);

    // Must come before the check on root forces below and before the Prepare calls, which copy the
    // assault's group to the other phases.
    AllocatePhaseForces(plan, tasks, attackGroup, false, rootOutOfReach);
    const ScenForceGroup* assaultGroup = assault->GetForceGroup();
    const ScenForceGroup* fupGroup = fupTask->GetForceGroup();
    if (!assaultGroup || !assaultGroup->HasRootForce() || !fupGroup || !fupGroup->HasRootForce())
        return 39;

    // The scheduler works noFollowOn out afresh and may drop the reorganisation to save time,
    // which is why the flag is tested a second time below.
    r = ScheduleAttackPhases(plan, fupTask, assault, followTask, option, noFollowOn, advanceTask);
    if (r != 0)
        return r;
    // Has to precede PrepareAdvanceTask, which reads the assault's automatic facing flag that is
    // cleared here.
    OrientAssaultTask(assault, fupTask);
    if (followTask) {
        if (noFollowOn)
            DeleteFollowTask(plan, followTask);
        else
            followTask->SetFrontage(assault->GetFrontage());
    }
    PrepareFupTask(fupTask, assault, hasty);
    if (advanceTask)
        PrepareAdvanceTask(advanceTask, assault);
    RemoveUnmannedTasks(plan, tasks, reserve, supportGroup, leftOutGroup);
    return 0;
}

// Can be called repeatedly for one attack: the assault is created on the first call and reused
// afterwards, while its times are worked out anew from the mission and followTask. On 0, option
// holds the chosen way; on 4 it may hold the shortfall that SeekMoreTime works from.
int PlanAttack::EvaluateAttack(ScenMissionPlan* plan, ScenTask*& assault, ScenTask* followTask, AttackOption& option,
                               bool& hasty, bool& noFollowOn)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenPlanScheduling* scheduling = hq ? hq->GetPlanScheduling() : nullptr;
    if (!mission || !scheduling)
        return 5;
    const ZRPoint<int32_t> hqLocation = hq->GetLocation();
    const ZRPoint<int32_t> objective = mission->GetLocation();
    const ForceGroupValues* values = mission->GetForceGroupValues();
    const ZRDateTime now = ScenarioNow();
    const CPodFloat factor(0.67);
    const bool hPending = mission->IsHHourPendingWithinTask();

    if (!assault) {
        assault = scheduling->CreateTask(hq, kTaskAssault, plan, kTaskClassPlan);
        if (!assault)
            return 5;
        assault->SetPlanTaskType(kPlanTaskAssault);
        assault->SetLocation(objective);
        assault->CopySettingsFrom(*mission);
        // Set after the copy from the mission, so the assault's own rate, route, losses and
        // aggression stand whatever the copy brought.
        assault->SetMoveRate(kMoveRateMax);
        assault->SetRouteType(kRouteShortest);
        const bool probe = mission->GetType() == kTaskProbe;
        assault->SetLossesSetting(ShiftBand(TaskLossesBands, mission->GetLossesSetting(), probe));
        assault->SetAggression(ShiftBand(TaskAggressionBands, mission->GetAggression(), probe));
        assault->SetPriority(CPodFloat(5.0));
        assault->SetFormationFrom(*mission, false, assault->IsAutoExtent());
    }

    // Without a final reorganisation the assault runs to the mission's end.
    const ZRDateTime followStart = followTask ? followTask->GetStartTime() : mission->GetEndTime() + kAttackPipelineMinute;
    // The last minute open to the assault. A reorganisation starting at 600 gives 599; with none
    // and a mission end of 600, the added minute is taken off again and gives 600. The test keeps
    // the subtraction from going below time zero.
    const ZRDateTime beforeFollow = followStart.GetMinutes() > 0 ? followStart - kAttackPipelineMinute : ZRDateTime(0);
    // The next minute or the mission's start-at time, whichever is later, but not past the last
    // open minute: with now 100, start-at 130 and a last minute of 120 the result is 120.
    const ZRDateTime earliest = std::min(beforeFollow, std::max(now + kAttackPipelineMinute, mission->GetStartAtTime()));
    ZRDateTime start = earliest;
    ZRDateTime end = beforeFollow;
    ZRDateTime hHour;
    if (hPending) {
        hHour = mission->GetHHourTime();
        // Either way start and H hour end up equal. With an earliest start of 130, an H hour of
        // 120 is raised to 130, and one of 150 holds the start back to 150.
        if (hHour < start)
            hHour = start;
        else
            start = hHour;
        // Ends are inclusive, so this asks for 15 minutes: an H hour of 600 with an end of 614
        // passes, but with 613 the assault runs on to the reorganisation's end and that phase is
        // dropped.
        if (hHour + ZRDuration(14) > end) {
            end = followTask ? followTask->GetEndTime() : mission->GetEndTime();
            noFollowOn = true;
        }
    } else {
        hHour = start;
    }
    assault->SetStartTimeClamped(start);
    assault->SetEndTimeClamped(end);
    assault->SetHHourTimeClamped(hHour);
    assault->SetStartAtTimeClamped(hHour);

    int r = 0;
    // A forming-up point given in the mission settles the way; the direct and set piece ways are
    // not tried, and hasty stays as it came.
    if (!mission->GetFUPPoint().IsNull()) {
        r = EvaluateFixedFupOption(plan, option, earliest, end, factor);
        if (r != 0)
            return r;
    } else {
        // Without force values the reach is 0, so only a caller asking for a hasty attack, or a
        // headquarters already on the objective, gets the direct way.
        const int32_t reach = values ? GetDirectAttackReach(hq, *values, objective) : 0;
        const int32_t distance = hqLocation.DistanceTo(objective);
        if (hasty || reach >= distance) {
            hasty = true;
            // A failed direct attack is not final: clearing hasty sends control into the set piece
            // branch, whose result replaces this one.
            r = EvaluateDirectOption(plan, option, earliest, end, factor);
            if (r != 0)
                hasty = false;
        }
        if (!hasty) {
            OptionVector options(3);
            r = EvaluateSetPieceOptions(plan, options, reach, earliest, end, factor);
            if (r != 0) {
                if (r == 4) {
                    // When the failure is lateness, the candidate with the smallest real shortfall
                    // is handed back, so that the request for time is as small as possible: of 40
                    // and 25 minutes short, the second is kept.
                    const AttackOption* best = nullptr;
                    for (const AttackOption& candidate : options)
                        if (candidate.GetReason() == 4 && candidate.GetTimeShortfall() < kNoShortfall &&
                            (!best || candidate.GetTimeShortfall() < best->GetTimeShortfall()))
                            best = &candidate;
                    if (best)
                        option = *best;
                }
                return r;
            }
            // A single viable way needs no scoring. Otherwise the options are scored, if there are
            // force values to score with, and sorted so that the preferred one comes first.
            if (CountViableOptions(options) == 1) {
                for (const AttackOption& candidate : options)
                    if (!candidate.IsRejected()) {
                        option = candidate;
                        break;
                    }
            } else {
                if (values)
                    ScoreOptions(plan, options, *values);
                SortOptions(options);
                option = options.front();
            }
            // Faces the assault from its first route point towards the objective.
            // OrientAssaultTask later replaces this with the line from the forming-up point when
            // the two places differ.
            const FPRouteOutput& route = option.GetAssaultRoute();
            if (route.HasPoints())
                assault->SetFacing(route.GetPoints().front().AngleTo(objective));
            assault->SetAutoFacing(false);
        }
    }
    assault->SetFormationType(mission->GetFormationType());
    return r;
}

// Looks for time first inside the objective task, then by asking the assigner's plan to slip,
// moves the mission and the reorganisation by what was gained and evaluates again. True means that
// the new evaluation succeeded; after false the mission may still have been extended, and the next
// try builds on that.
bool PlanAttack::SeekMoreTime(ScenMissionPlan* plan, ScenTask*& assault, ScenTask* followTask, AttackOption& option,
                              bool& hasty, bool& noFollowOn)
{
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    if (!objectiveTask || !mission || !hq)
        return false;
    ScenTask* boss = plan->GetBossTask();
    ScenRealForce* assigner = objectiveTask->GetAssigner();
    const bool bossSub = IsBossAttackWithoutAssault(plan);
    const ZRDateTime missionEnd = mission->GetEndTime();
    const ZRDateTime objectiveEnd = objectiveTask->GetEndTime();
    const ZRDateTime hHour = mission->GetHHourTime();
    const bool hSet = mission->IsHHourSet();

    // Asks for a quarter more than the shortfall: 40 minutes short becomes a need of 50.
    ZRDuration need(uint32_t((option.GetTimeShortfall() * CPodFloat(1.25)).GetMinutes()));
    ZRDuration extra(0);
    // The mission may grow within its objective task without anyone being asked.
    if (!bossSub && missionEnd + need <= objectiveEnd) {
        extra = need;
    } else if (assigner && assigner != hq && !hq->IsInPlayerPlan()) {
        // When the superior's task ends before the objective, the first minutes of a slip only
        // close that gap. With ends at 680 and 700 the lag is 20, a need of 50 becomes a request
        // for 70, and a grant of 60 leaves 40 extra.
        const ZRDuration lag = boss && objectiveEnd > boss->GetEndTime() ? objectiveEnd - boss->GetEndTime()
                                                                         : ZRDuration(0);
        need += lag;
        SlippageRecords records;
        ScenPlanSlippage* upper = assigner->GetPlanSlippage();
        const ZRDuration granted = upper && boss ? upper->SlipTask(boss, need, records) : ZRDuration(0);
        extra = granted > lag ? granted - lag : ZRDuration(0);
        if (extra.GetMinutes() > 0) {
            // upper is not null here, since extra is above zero only if it granted something.
            upper->EstimateTimes(records, hq);
            // The boss task is looked up again after the estimate; without it there is nothing
            // left to fit the attack into.
            if (!plan->GetBossTask())
                return false;
            if (ScenPlanSlippage* own = hq->GetPlanSlippage())
                own->ApplyEstimatedTimes(plan, records);
        } else if (bossSub && assigner->IsInPlayerPlan() && objectiveTask->IsHHourSet()) {
            // The H hour is brought back to the mission's start, and the time left before the
            // objective's end, if there is some, is used up to the need.
            mission->SetHHourTimeClamped(mission->GetStartTime());
            if (missionEnd < objectiveEnd) {
                extra = std::min(need, ZRDuration(objectiveEnd - missionEnd));
            } else {
                // The mission already reaches the objective's end, so the earlier H hour is the
                // only change that can make the new evaluation succeed.
                option.SetRejected(false);
                return EvaluateAttack(plan, assault, followTask, option, hasty, noFollowOn) == 0;
            }
        }
    }
    if (extra.GetMinutes() == 0)
        return false;
    // Counts from the end and H hour read on entry, so times moved by the slippage calls in
    // between are not extended twice.
    mission->SetEndTime(missionEnd + extra);
    if (hSet)
        mission->SetHHourTime(std::max(mission->GetStartAtTime(), hHour + extra));
    if (followTask) {
        const ZRDateTime followEnd = followTask->GetEndTime() + extra;
        // Moves the reorganisation as a block. A task from 600 to 660 moved by 90 starts at 690,
        // past its old end, so the end is set before the start.
        const ZRDateTime followStart = std::min(followEnd, followTask->GetStartTime() + extra);
        followTask->SetEndTimeClamped(followEnd);
        followTask->SetStartTimeClamped(followStart);
        followTask->SetStartAtTimeClamped(followStart);
    }
    // The option still carries the rejection of the last evaluation.
    option.SetRejected(false);
    return EvaluateAttack(plan, assault, followTask, option, hasty, noFollowOn) == 0;
}

// Gives the task its place and settings only: times come from ScheduleAttackPhases, group,
// formation and facing from PrepareFupTask. The caller turns null into error 5.
ScenTask* PlanAttack::CreateFupReorgTask(ScenMissionPlan* plan, const AttackOption& option)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenPlanScheduling* scheduling = hq ? hq->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(hq, kTaskReorg, plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskFUPReorg);
    task->SetLocation(option.GetFupLocation());
    task->CopySettingsFrom(*mission);
    task->SetAutoExtent(mission->IsAutoExtent());
    return task;
}

// Follows the route already found for the chosen option instead of searching again. Null is not an
// error to the caller, which then schedules the attack without an advance.
ScenTask* PlanAttack::CreateAdvanceTask(ScenMissionPlan* plan, const AttackOption& option)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenPlanScheduling* scheduling = hq ? hq->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(hq, kTaskMove, plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskAdvanceToFUP);
    task->SetLocation(option.GetFupLocation());
    task->CopySettingsFrom(*mission);
    task->SetRoute(option.GetAdvanceRoute());
    task->SetFormationType(1);
    task->SetAutoExtent(false);
    return task;
}
