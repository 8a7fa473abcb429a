// Laying out an attack's phase tasks in time: around the mission's fixed H
// hour or end to end from the earliest start, shortening phases when time is
// short and asking the superior's plan to slip where the headquarters may not
// simply take more time.
#include "ai/attack/PlanAttack.h"

#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Ends are inclusive: a phase starting at 600 and lasting 30 minutes ends at 629, and the next
// starts at 630. The same minute is therefore taken off each computed end and added for the next
// start.
const ZRDuration kAttackScheduleMinute(1);

// A difference that stops at zero, so time to spare is not mistaken for a shortage: 45 and 30 give
// 15, 30 and 45 give 0.
ZRDuration Positive(const ZRDuration& a, const ZRDuration& b) { return a > b ? a - b : ZRDuration(0); }

ZRDuration MinimumOf(const ZRDuration& duration, CPodFloat fraction)
{
    // Keeps at least five minutes of a phase, or the whole of it if it is shorter: 60 minutes at
    // 0.5 gives 30, 6 gives 5 and 3 stays 3.
    return std::max(std::min(ZRDuration(5), duration), duration * fraction);
}

// Takes the phase's duration towards its minimum by at most excess; true
// when that used excess up.
bool ShortenTowardsMinimum(AttackPhaseTimes& phase, ZRDuration& excess)
{
    // False with excess unchanged means that there was nothing to take, so the caller goes on to
    // the next phase.
    if (!(phase.duration > phase.minimum))
        return false;
    // A phase of 60 with a minimum of 40 absorbs an excess of 15 and becomes 45. An excess of 30
    // brings it to 40, and 10 stay in excess for the caller to find elsewhere.
    const ZRDuration room = phase.duration - phase.minimum;
    if (room >= excess) {
        phase.duration -= excess;
        excess = ZRDuration(0);
        return true;
    }
    excess -= room;
    phase.duration = phase.minimum;
    return false;
}

// Turns the final durations into times, so compression or stretching must be done first. Durations
// run from startAt, not from start: with an earliest of 101, a startAt of 120 and an advance of
// 30, the advance ends at 149 and forming up begins at 150. Without an advance the forming-up
// phase takes over the waiting time.
void LayOutBeforeAssault(AttackPhaseSchedule& s)
{
    if (s.hasAdvance) {
        s.advance.start = s.earliest;
        s.advance.startAt = s.startAt;
        s.advance.end = s.startAt + s.advance.duration - kAttackScheduleMinute;
        s.fup.start = s.fup.startAt = s.advance.end + kAttackScheduleMinute;
    } else {
        s.fup.start = s.earliest;
        s.fup.startAt = s.startAt;
    }
    s.fup.end = s.fup.startAt + s.fup.duration - kAttackScheduleMinute;
}

// For these phases the H hour is simply their start; the assault is written separately because its
// H hour follows startAt.
void ApplyTimes(ScenTask* task, const AttackPhaseTimes& phase)
{
    task->SetStartTimeClamped(phase.start);
    task->SetEndTimeClamped(phase.end);
    task->SetHHourTimeClamped(phase.start);
    task->SetStartAtTimeClamped(phase.startAt);
}

} // namespace

// Measures what the phases need, tries to get more time where they do not fit, then lays them out
// round a pending H hour or forwards from the start. Task times are written only after the layout
// has succeeded. Returns 4 when compression is not enough and 10 when the boss task is lost in the
// slip; with a required task absent it returns 0 and schedules nothing.
int PlanAttack::ScheduleAttackPhases(ScenMissionPlan* plan, ScenTask* fupTask, ScenTask* assaultTask,
                                     ScenTask* followTask, const AttackOption& option, bool& noFollowOn,
                                     ScenTask* advanceTask)
{
    noFollowOn = followTask == nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!mission || !objective || !fupTask || !assaultTask)
        return 0;
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenRealForce* assigner = objective->GetAssigner();
    const bool ownOrder = plan->IsSelfAssigned();

    AttackPhaseSchedule s;
    s.end = mission->GetEndTime();
    s.hHour = mission->GetHHourTime();
    s.hHourSet = mission->IsHHourPendingWithinTask();
    s.earliest = ScenarioNow() + kAttackScheduleMinute;
    s.startAt = std::max(s.earliest, mission->GetStartAtTime());
    // The minutes between the earliest start and the mission's start-at time. They use up time
    // before the H hour just as the phases do, so they count in what is needed below.
    s.wait = s.startAt - s.earliest;

    s.hasAdvance = advanceTask != nullptr;
    s.advance.duration = s.hasAdvance ? option.GetAdvanceDuration() : ZRDuration(0);
    s.fup.duration = option.GetFupDuration();
    s.assault.duration = option.GetAssaultDuration();
    if (followTask)
        s.followOn.duration = followTask->GetDuration();

    const CPodFloat fA(0.67);
    // Forming up may shrink to half, or only to three quarters when the mission's move rate is 0.
    const CPodFloat fF = mission->GetMoveRate() == 0 ? CPodFloat(0.75) : CPodFloat(0.5);
    s.advance.minimum = s.hasAdvance ? MinimumOf(s.advance.duration, fA) : ZRDuration(0);
    s.fup.minimum = MinimumOf(s.fup.duration, fF);

    const ZRDuration total = s.GetTotalDuration();
    const ZRDuration needed = s.advance.duration + s.fup.duration + s.wait;
    // An H hour that is not after the earliest start sets no limit here, so available equals
    // needed and no shortage is counted before it.
    const ZRDuration available = s.hHour > s.earliest ? s.GetTimeToHHour() : needed;
    // Two separate shortages: the whole attack against the mission's length, and the phases before
    // the H hour against the time up to it. Either can occur without the other.
    const ZRDuration over = Positive(total, mission->GetDuration());
    const ZRDuration overBefore = Positive(needed, available);

    if (over.GetMinutes() > 0 || overBefore.GetMinutes() > 0) {
        // A self-assigned headquarters has no one to ask, so it lengthens its own mission.
        if (ownOrder) {
            if (over.GetMinutes() > 0) {
                mission->SetEndTimeClamped(mission->GetEndTime() + over);
                // The objective task must not end before the mission that serves it, so it is
                // moved along, and the plan's obsolete tasks with it.
                if (mission->GetEndTime() > objective->GetEndTime()) {
                    const ZRDateTime end = mission->GetEndTime();
                    objective->SetEndTimeClamped(end);
                    plan->SetObsoleteTasksEnd(end);
                }
                s.end = mission->GetEndTime();
            }
            if (overBefore.GetMinutes() > 0 && s.hHourSet) {
                mission->SetHHourTimeClamped(mission->GetHHourTime() + overBefore);
                // The layout must work round the H hour as it now stands.
                s.hHour = mission->GetHHourTime();
            }
        } else {
            // Time between the mission's end and the objective's is used first, as it needs no
            // consent.
            const ZRDuration slack = Positive(ZRDuration(objective->GetEndTime().GetMinutes()),
                                              ZRDuration(mission->GetEndTime().GetMinutes()));
            const ZRDuration used = std::min(over, slack);
            ZRDuration extra;
            // One slip serves both shortages, so the larger is asked for, not the sum: 40 over
            // with 15 of slack leaves 25, and 30 short before the H hour makes the request 30.
            if (over.GetMinutes() > 0 && overBefore.GetMinutes() > 0)
                extra = std::max(overBefore, over - used);
            else if (overBefore.GetMinutes() > 0)
                extra = overBefore;
            else
                extra = over - used;
            if (used.GetMinutes() > 0) {
                s.end = mission->GetEndTime() + used;
                mission->SetEndTimeClamped(s.end);
            }
            ScenPlanSlippage* upper = assigner ? assigner->GetPlanSlippage() : nullptr;
            // The request goes only to another headquarters' plan, and only for what the slack did
            // not cover. A refusal is not an error: the layout below then has to compress.
            if (extra.GetMinutes() > 0 && upper && assigner != subject) {
                SlippageRecords records;
                const ZRDuration granted = upper->SlipTask(plan->GetBossTask(), extra, records);
                if (granted.GetMinutes() > 0) {
                    upper->EstimateTimes(records, subject);
                    if (!plan->GetBossTask())
                        return 10;
                    if (ScenPlanSlippage* own = subject ? subject->GetPlanSlippage() : nullptr)
                        own->ApplyEstimatedTimes(plan, records);
                    // The objective's end, read after the slip, still limits the mission, and the
                    // mission takes the objective's H hour. The schedule reads both back from the
                    // mission, so it works with the values that were really set.
                    mission->SetEndTimeClamped(std::min(s.end + granted, objective->GetEndTime()));
                    mission->SetHHourTimeClamped(objective->GetHHourTime());
                    s.end = mission->GetEndTime();
                    s.hHour = mission->GetHHourTime();
                }
            }
        }
    }

    // Chosen by whether the H hour was pending on entry; the H hour itself may have moved since.
    const int result = s.hHourSet ? ScheduleAroundHHour(s, advanceTask, followTask, noFollowOn)
                                  : ScheduleFromStart(s, advanceTask, followTask, noFollowOn);
    if (result != 0)
        return result;
    if (!noFollowOn && s.end != s.followOn.end)
        s.end = s.followOn.end;
    ApplyPhaseSchedule(s, advanceTask, fupTask, assaultTask, followTask, mission);
    return 0;
}

// The assault is pinned to the H hour. Everything after it is fitted between there and the
// mission's end, and everything before it is compressed or stretched to meet it.
int PlanAttack::ScheduleAroundHHour(AttackPhaseSchedule& s, ScenTask* advanceTask, ScenTask* followTask,
                                    bool& noFollowOn)
{
    noFollowOn = false;
    s.assault.start = s.assault.startAt = s.hHour;
    s.assault.end = s.hHour + s.assault.duration - kAttackScheduleMinute;
    // An assault that reaches the mission's end leaves no room for a reorganisation and is set to
    // end exactly there. With an H hour of 600 and an end of 660, a 90-minute assault is cut to
    // 61, both end minutes counted.
    if (!followTask || s.assault.end >= s.end) {
        noFollowOn = true;
        s.hasFollowOn = false;
        s.assault.end = s.end;
        s.assault.duration = (s.end + kAttackScheduleMinute) - s.assault.start;
    } else {
        // The reorganisation gets whatever is left, not its own duration: after an assault ending
        // at 639 with a mission end of 660 it has 21 minutes.
        s.followOn.start = s.followOn.startAt = s.assault.end + kAttackScheduleMinute;
        s.followOn.end = s.end;
        s.followOn.duration = (s.end + kAttackScheduleMinute) - s.followOn.start;
    }
    // Spare time goes to the advance, or to forming up when there is none, so that the forming-up
    // phase ends right before the H hour. With 80 minutes needed and 100 available, that phase
    // grows by 20.
    const ZRDuration available = s.GetTimeToHHour();
    const ZRDuration needed = s.advance.duration + s.fup.duration + s.wait;
    if (needed > available) {
        if (CompressBeforeHHour(s, advanceTask, needed - available) != 0)
            return 4;
    } else if (needed < available) {
        (s.hasAdvance ? s.advance : s.fup).duration += available - needed;
    }
    LayOutBeforeAssault(s);
    return 0;
}

// Cuts forming up to its minimum, then the advance, then forming up again below its minimum, since
// the H hour and the assault cannot give way. With forming up 60 (minimum 30), an advance of 60
// (minimum 40) and an excess of 70, they end at 10 and 40.
int PlanAttack::CompressBeforeHHour(AttackPhaseSchedule& s, ScenTask* advanceTask, ZRDuration excess)
{
    if (ShortenTowardsMinimum(s.fup, excess))
        return 0;
    if (s.hasAdvance) {
        if (advanceTask && advanceTask->GetMoveRate() != 0)
            advanceTask->SetMoveRate(0);
        if (ShortenTowardsMinimum(s.advance, excess))
            return 0;
    }
    // More than the whole of what is left of forming up: the H hour cannot be met.
    if (excess > s.fup.duration)
        return 4;
    s.fup.duration -= excess;
    return 0;
}

// Chains the phases forwards from the earliest start. The attack may finish before the mission's
// end, so s.end is taken from the last phase, and ApplyPhaseSchedule then moves the mission's end
// to it.
int PlanAttack::ScheduleFromStart(AttackPhaseSchedule& s, ScenTask* advanceTask, ScenTask* followTask,
                                  bool& noFollowOn)
{
    noFollowOn = followTask == nullptr;
    const ZRDuration window = s.GetWindow();
    const ZRDuration total = s.GetTotalDuration();
    if (total > window && CompressToWindow(s, advanceTask, followTask, total - window, noFollowOn) != 0)
        return 4;
    LayOutBeforeAssault(s);
    s.assault.start = s.assault.startAt = s.fup.end + kAttackScheduleMinute;
    s.assault.end = s.assault.startAt + s.assault.duration - kAttackScheduleMinute;
    if (noFollowOn) {
        s.hasFollowOn = false;
        s.end = s.assault.end;
    } else {
        s.followOn.start = s.followOn.startAt = s.assault.end + kAttackScheduleMinute;
        s.followOn.end = s.followOn.startAt + s.followOn.duration - kAttackScheduleMinute;
        s.end = s.followOn.end;
    }
    return 0;
}

// Gives up time in the order of least harm to the attack: reorganisation, forming up, advance and
// only then the assault. With an excess of 100, a reorganisation of 30, room of 30 in forming up
// and 20 in the advance, the assault loses the last 20.
int PlanAttack::CompressToWindow(AttackPhaseSchedule& s, ScenTask* advanceTask, ScenTask* followTask,
                                 ZRDuration excess, bool& noFollowOn)
{
    // An excess equal to the reorganisation's duration does not pass this test: that phase is then
    // dropped whole rather than kept at zero length.
    if (followTask && excess < s.followOn.duration) {
        s.followOn.duration -= excess;
        return 0;
    }
    excess -= std::min(excess, s.followOn.duration);
    s.followOn.duration = ZRDuration(0);
    // Tells PlanSingleAttack to delete the reorganisation task, which would otherwise remain in
    // the plan without a place in the schedule.
    noFollowOn = true;
    if (excess.GetMinutes() == 0)
        return 0;
    if (ShortenTowardsMinimum(s.fup, excess))
        return 0;
    if (s.hasAdvance) {
        if (advanceTask)
            advanceTask->SetMoveRate(0);
        if (ShortenTowardsMinimum(s.advance, excess))
            return 0;
    }
    // The assault must keep at least one minute, so an excess equal to its duration fails too.
    if (excess >= s.assault.duration)
        return 4;
    s.assault.duration -= excess;
    return 0;
}

// Until this point the layout exists only in the schedule, so a failed attempt leaves the phase
// tasks' times as they were. The mission's end is adjusted last, to match the final phase.
void PlanAttack::ApplyPhaseSchedule(const AttackPhaseSchedule& s, ScenTask* advanceTask, ScenTask* fupTask,
                                    ScenTask* assaultTask, ScenTask* followTask, ScenTask* missionTask)
{
    if (s.hasAdvance && advanceTask)
        ApplyTimes(advanceTask, s.advance);
    if (fupTask)
        ApplyTimes(fupTask, s.fup);
    if (assaultTask) {
        assaultTask->SetStartTimeClamped(s.assault.start);
        assaultTask->SetEndTimeClamped(s.assault.end);
        assaultTask->SetStartAtTimeClamped(s.assault.startAt);
        assaultTask->SetHHourTimeClamped(s.assault.startAt);
    }
    if (s.hasFollowOn && followTask)
        ApplyTimes(followTask, s.followOn);
    if (missionTask && s.end != missionTask->GetEndTime())
        missionTask->SetEndTimeClamped(s.end);
}

// Turns the assault along the line from the forming-up point to the objective. Where the two
// coincide there is no line, and the facing from the evaluation stays. The route type is replaced
// in both cases.
void PlanAttack::OrientAssaultTask(ScenTask* assaultTask, ScenTask* fupTask)
{
    if (!assaultTask)
        return;
    if (fupTask && fupTask->GetLocation() != assaultTask->GetLocation()) {
        assaultTask->SetFacing(fupTask->GetLocation().AngleTo(assaultTask->GetLocation()));
        assaultTask->SetAutoFacing(false);
    }
    assaultTask->SetRouteType(4);
}

namespace {

// Copies the contents, so the phases hold the same units in separate groups. A group shared by
// both tasks is left alone rather than copied onto itself.
void CopyGroup(ScenTask* to, const ScenTask* from)
{
    ScenForceGroup* source = from->GetForceGroup();
    ScenForceGroup* target = to->GetForceGroup();
    if (source && target && source != target)
        source->CopyTo(*target);
}

} // namespace

// Must run after forces are allocated, since it takes the assault's group. A group forming up
// where it stands gets a formation of its own; any other takes the assault's, so it is already
// arranged for the attack when it moves off.
void PlanAttack::PrepareFupTask(ScenTask* fupTask, ScenTask* assaultTask, bool inSitu)
{
    if (!fupTask || !assaultTask)
        return;
    CopyGroup(fupTask, assaultTask);
    if (inSitu)
        fupTask->SetFormationType(10);
    else
        fupTask->SetFormationFrom(*assaultTask, false, fupTask->IsAutoExtent());
    if (fupTask->GetLocation() != assaultTask->GetLocation()) {
        fupTask->SetFacing(fupTask->GetLocation().AngleTo(assaultTask->GetLocation()));
        fupTask->SetAutoFacing(false);
    }
}

// Comes after scheduling and OrientAssaultTask: it copies the assault's group and automatic facing
// flag, and the tasks made for separate parts are modelled on the finished advance.
void PlanAttack::PrepareAdvanceTask(ScenTask* advanceTask, ScenTask* assaultTask)
{
    if (!advanceTask || !assaultTask)
        return;
    CopyGroup(advanceTask, assaultTask);
    if (advanceTask->GetLocation() != assaultTask->GetLocation()) {
        advanceTask->SetFacing(advanceTask->GetLocation().AngleTo(assaultTask->GetLocation()));
        advanceTask->SetAutoFacing(assaultTask->IsAutoFacing());
    }
    ForceGroupValues* values = assaultTask->GetForceGroupValues();
    if (!values)
        return;
    std::vector<ScenForceGroup*> parts;
    ScenMissionPlan* plan = advanceTask->GetMissionPlan();
    // False means that no part of the force has to travel on its own, and the single advance task
    // serves for the whole group.
    if (!PlanDoctrine::SplitIndependentApproachGroups(plan, {advanceTask}, *values, parts, nullptr))
        return;
    ScenTask::TaskSet before, after;
    // The separate parts get the same predecessors and successors as the main advance, so they
    // hold the same place in the order of phases.
    advanceTask->CollectPrecedingTasks(before);
    advanceTask->CollectFollowingTasks(after);
    PlanDoctrine::CreateIndependentApproachTasks(plan, parts, before, after, kTaskMove, advanceTask, ZRDateTime(0));
}
