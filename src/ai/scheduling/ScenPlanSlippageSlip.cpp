// How far a plan can take a delay of one of its tasks: first the slack before
// its deadline, then, at the top of the chain of command, the rest of the
// scenario, then whatever the assigner's plan can take on above it.
#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

// The smallest delay worth passing on: SlipTask reports anything shorter as zero. It also serves
// as the margin past now that a running task's times must clear before they are moved.
const ZRDuration kSlipMinute(1);

bool SlipIsActive(const ScenTask* task)
{
    return task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture);
}

// A side attack is kept apart from its plan's main work, on the discard list,
// for as long as it is fought. The headquarters planning under it must be able
// to borrow time like any other, or every side attack is abandoned the moment
// its sub-attacks outrun the estimate it was given.
bool SlipIsSideAttackSetApart(const ScenMissionPlan& plan, const ScenTask& task)
{
    // Lets SlipTask accept a task that its plan counts as obsolete. All three tests must hold: an
    // attack or probe, of the plan's own task class, and still contained in the plan.
    return (task.GetType() == kTaskAttack || task.GetType() == kTaskProbe) &&
           task.GetTaskClass() == kTaskClassPlan && plan.ContainsTask(&task);
}

// A player's boss task slips at once by up to the amount, within the scenario.
ZRDuration SlipPlayerBossTask(ScenRealForce* unit, ScenTask* boss, const ZRDuration& amount, const ZRDateTime& now,
                              const ZRDateTime& scenarioEnd)
{
    const auto later = [&](const ZRDateTime& t) { return std::min(scenarioEnd, t + amount); };
    // Only times still ahead of now move. A start that has passed keeps its value, and so does a
    // zero start-at time. All four targets are worked out from the unchanged task before the first
    // setter runs.
    const ZRDateTime start = boss->GetStartTime() > now ? later(boss->GetStartTime()) : boss->GetStartTime();
    const ZRDateTime startAt = boss->GetStartAtTime() > now ? later(boss->GetStartAtTime()) : boss->GetStartAtTime();
    const ZRDateTime hHour = boss->GetHHourTime() > now ? later(boss->GetHHourTime()) : boss->GetHHourTime();
    const ZRDateTime end = later(boss->GetEndTime());
    ZRDuration largest(0);
    bool changed = false;
    // Calls a setter only for a real difference and keeps the largest single move, because the
    // scenario end may cut each time short by a different amount.
    const auto set = [&](const ZRDateTime& was, const ZRDateTime& to, void (ScenTask::*setter)(const ZRDateTime&)) {
        if (was == to)
            return;
        largest = std::max(largest, to - was);
        (boss->*setter)(to);
        changed = true;
    };
    set(boss->GetStartTime(), start, &ScenTask::SetStartTime);
    set(boss->GetStartAtTime(), startAt, &ScenTask::SetStartAtTime);
    set(boss->GetHHourTime(), hHour, &ScenTask::SetHHourTime);
    set(boss->GetEndTime(), end, &ScenTask::SetEndTime);
    // Nothing could move, so there is no report and the side is not flagged.
    if (!changed)
        return ZRDuration(0);
    // The largest move counts, not the move of the end. With a start of 10:00, an end of 12:00, a
    // scenario end of 12:30 and an amount of 60 minutes, the start goes to 11:00 and the end to
    // 12:30, and 60 is returned.
    const ZRDuration passed = std::min(amount, largest);
    ScenReport::ReportTaskSlipped(unit, boss, passed);
    if (ScenSide* side = unit->GetSide())
        side->SetPlanTimesChanged(true);
    return passed;
}

} // namespace

bool PhaseRecord::HasTask(const ScenTask* task) const
{
    return ScenPlanSlippage::FindTaskRecord(task, *this) != nullptr;
}

void PhaseRecord::SortByStart()
{
    StableMergeSort(taskRecords, [](const TaskRecord& a, const TaskRecord& b) { return a.start < b.start; });
}

int PlanRecord::GetDirection() const
{
    // The last phase whose slip and crib differ decides, so a later phase overrides an earlier
    // one. A phase with slip 30 and crib 10 gives kSlipped; if the next has slip 0 and crib 20,
    // the answer becomes kCribbed. Equal values leave the direction as it was.
    int direction = kUnchanged;
    for (const PhaseRecord& phase : phases) {
        if (phase.slip.GetMinutes() > 0 && phase.slip > phase.crib)
            direction = kSlipped;
        else if (phase.crib.GetMinutes() > 0 && phase.crib > phase.slip)
            direction = kCribbed;
    }
    return direction;
}

// Matches by identity, and a null task matches nothing, not even a record whose task is null. The
// result points into the phase's own list, so don't hold it while records are being added.
const TaskRecord* ScenPlanSlippage::FindTaskRecord(const ScenTask* task, const PhaseRecord& phase)
{
    for (const TaskRecord& record : phase.taskRecords)
        if (task && record.task.Get() == task)
            return &record;
    return nullptr;
}

const TaskRecord* ScenPlanSlippage::FindTaskRecordInPlanRecord(const ScenTask* task, const PlanRecord& record)
{
    for (const PhaseRecord& phase : record.phases)
        if (const TaskRecord* found = FindTaskRecord(task, phase))
            return found;
    return nullptr;
}

const TaskRecord* ScenPlanSlippage::FindTaskRecordInRecords(const ScenTask* task, const SlippageRecords& records)
{
    for (const PlanRecord& record : records)
        if (const TaskRecord* found = FindTaskRecordInPlanRecord(task, record))
            return found;
    return nullptr;
}

// The guard that stops SlipTask from climbing into the same plan twice with one list of records.
bool ScenPlanSlippage::IsPlanRecorded(const ScenMissionPlan* plan, const SlippageRecords& records)
{
    for (const PlanRecord& record : records)
        if (plan && record.plan.Get() == plan)
            return true;
    return false;
}

// Takes a working copy of the task's times and rate. The slip is worked out on this copy, and the
// task itself changes only when ApplyPhase writes the copy back.
void ScenPlanSlippage::FillTaskRecord(ScenTask* task, TaskRecord& record)
{
    const ZRDateTime now = scheduling::GameNow();
    record.task = task;
    record.start = task->GetStartTime();
    record.end = task->GetEndTime();
    record.hHour = task->GetHHourTime();
    record.startAt = task->GetStartAtTime();
    record.moveRate = task->GetMoveRate();
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // A task is anchored when the H-hours of both the objective and the mission are still pending
    // and the task either has a pending H-hour itself or is an assault that has not started. It is
    // judged by its own plan, which need not be the plan whose phase is being built.
    const bool anchored = objective && mission && objective->IsHHourPendingWithinTask() &&
                          mission->IsHHourPendingWithinTask() &&
                          (task->IsHHourPendingWithinTask() ||
                           (task->GetType() == kTaskAssault && task->GetStartTime() > now));
    record.mayShift = !anchored;
    const ZRDateTime startAt = task->GetStartAtTime();
    // The planned idle time between start and start-at, counted only while start-at is set and
    // ahead of now. A start of 10:00 with a start-at of 10:20, seen at 09:50, gives 20 minutes.
    record.wait = startAt != ZRDateTime(0) && startAt > now && startAt > task->GetStartTime()
                      ? startAt - task->GetStartTime()
                      : ZRDuration(0);
}

// Expects a task that is not null and a fresh phase, since records are appended without clearing
// the list. Two spans come out: earliestStart to latestEnd for the tracked tasks, and the wider
// earliestPlanStart to latestPlanEnd for the plan's other live tasks too.
void ScenPlanSlippage::BuildPhase(ScenTask* task, PhaseRecord& phase)
{
    const ZRDateTime now = scheduling::GameNow();
    ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ZRDateTime first = objective ? objective->GetStartTime() : task->GetStartTime();
    phase.earliestStart = phase.earliestPlanStart = first;
    phase.latestEnd = phase.latestPlanEnd = task->GetEndTime();

    // The task and the running tasks it waits for, once each.
    std::vector<ScenTask*> tracked{task};
    if (!task->HasNoPrecedingTasks()) {
        ScenTask::TaskSet preceding;
        task->CollectPrecedingTasks(preceding);
        for (const CPodPtr<ScenTask>& entry : preceding) {
            ScenTask* linked = entry.Get();
            if (SlipIsActive(linked) && linked->GetEndTime() >= now &&
                std::find(tracked.begin(), tracked.end(), linked) == tracked.end())
                tracked.push_back(linked);
        }
    }
    phase.mayShift = !(objective && mission && objective->IsHHourPendingWithinTask() &&
                       mission->IsHHourPendingWithinTask());
    for (ScenTask* t : tracked) {
        // Stricter than the test that gathered the preceding tasks: one that ends exactly now was
        // gathered but gets no record.
        if (!(t->GetEndTime() > now))
            continue;
        phase.taskRecords.emplace_back();
        FillTaskRecord(t, phase.taskRecords.back());
        // One anchored task holds the whole phase, even when the plan's own H-hours would have let
        // it shift.
        if (!phase.taskRecords.back().mayShift)
            phase.mayShift = false;
    }
    if (plan) {
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            const ScenTask* t = entry.Get();
            if (!t)
                continue;
            // A recorded task widens both spans, any other only the plan's. If the task ends at
            // 12:00, a recorded predecessor in this plan at 12:30 and an unrelated plan task at
            // 14:00, latestEnd is 12:30 and latestPlanEnd 14:00. SlipTask measures slack from
            // latestEnd, so the unrelated task uses up none.
            if (const TaskRecord* record = FindTaskRecord(t, phase)) {
                phase.earliestStart = std::min(phase.earliestStart, record->start);
                phase.earliestPlanStart = std::min(phase.earliestPlanStart, record->start);
                phase.latestEnd = std::max(phase.latestEnd, record->end);
                phase.latestPlanEnd = std::max(phase.latestPlanEnd, record->end);
            } else if (!plan->IsObsoleteTask(t) && !plan->HasTask(t) &&
                       t->GetPlanTaskType() != kPlanTaskUnreachableDefend) {
                phase.earliestPlanStart = std::min(phase.earliestPlanStart, t->GetStartTime());
                phase.latestPlanEnd = std::max(phase.latestPlanEnd, t->GetEndTime());
            }
        }
    }
    phase.slip = phase.crib = ZRDuration(0);
}

void ScenPlanSlippage::ApplyPhase(const PhaseRecord& phase)
{
    const ZRDateTime now = scheduling::GameNow();
    for (const TaskRecord& record : phase.taskRecords) {
        ScenTask* task = record.task.Get();
        if (!task)
            continue;
        bool changed = false;
        // Writes only values that differ, so that a task whose record matches it is neither marked
        // as changed nor given a new version stamp.
        const auto set = [&](const ZRDateTime& was, const ZRDateTime& to,
                             void (ScenTask::*setter)(const ZRDateTime&)) {
            if (was != to) {
                (task->*setter)(to);
                changed = true;
            }
        };
        set(task->GetStartTime(), record.start, &ScenTask::SetStartTime);
        set(task->GetEndTime(), record.end, &ScenTask::SetEndTime);
        set(task->GetHHourTime(), record.hHour, &ScenTask::SetHHourTime);
        set(task->GetStartAtTime(), record.startAt, &ScenTask::SetStartAtTime);
        if (task->GetMoveRate() != record.moveRate) {
            task->SetMoveRate(record.moveRate);
            changed = true;
        }
        if (changed) {
            task->RaiseChangeKind(1);
            task->SetVersionStamp(now, true);
        }
    }
}

// Brings the plan's objective into line with its boss task as the assigner's plan recorded it.
// Without a record of the boss task, as when the slip never climbed that far, nothing happens.
// Each time is replaced only if the objective's present value is still ahead of now.
void ScenPlanSlippage::ApplyEstimatedTimes(ScenMissionPlan* plan, const SlippageRecords& records)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const TaskRecord* record = plan ? FindTaskRecordInRecords(plan->GetBossTask(), records) : nullptr;
    if (!objective || !record)
        return;
    const ZRDateTime now = scheduling::GameNow();
    if (objective->GetStartTime() != record->start && objective->GetStartTime() > now)
        objective->SetStartTimeClamped(record->start);
    if (objective->GetStartAtTime() != record->startAt && objective->GetStartAtTime() > now)
        objective->SetStartAtTimeClamped(record->startAt);
    if (objective->GetEndTime() != record->end && objective->GetEndTime() > now)
        objective->SetEndTimeClamped(record->end);
    if (objective->GetHHourTime() != record->hHour && objective->GetHHourTime() > now)
        objective->SetHHourTimeClamped(record->hHour);
}

// Returns how much of the delay can be taken, from zero up to the full delay, and adds one plan
// record for each level climbed. Task times change only in the records, except for a player's boss
// task, which moves at once. Start each new request with an empty list: a plan already in it is
// refused, and one test for the top of the chain relies on the list's size.
ZRDuration ScenPlanSlippage::SlipTask(ScenTask* task, const ZRDuration& delay, SlippageRecords& records)
{
    const ZRDuration none(0);
    ScenRealForce* unit = m_owner;
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scheduling::GameNow();
    if (!task || !unit || !scenario || !(task->GetEndTime() > now) || task->GetTaskClass() == kTaskClassPlayer ||
        task->GetTaskClass() == kTaskClassSide)
        return none;
    ScenMissionPlan* plan = task->GetMissionPlan();
    // Obsolete tasks are refused apart from a side attack that was set apart; a task for which
    // HasTask holds is refused in either case.
    if (!plan || (plan->IsObsoleteTask(task) && !SlipIsSideAttackSetApart(*plan, *task)) || plan->HasTask(task))
        return none;
    ScenTask* boss = plan->GetBossTask();
    const bool selfAssigned = plan->IsSelfAssigned();
    if (unit->HasNewerPendingOrders(ZRDateTime(0), nullptr) || (!boss && !selfAssigned))
        return none;
    // A chain of assigners that comes back to a recorded plan (a damaged
    // file) would climb for ever.
    if (IsPlanRecorded(plan, records) || records.size() >= kMaxPlanRecords)
        return none;
    ScenTask* objective = plan->GetObjectiveTask();
    ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr;
    const bool inPlayerPlan = unit->IsInPlayerPlan();
    // The limit comes from the boss task if there is one, else from the objective, else from the
    // task itself, which then has no slack of its own.
    const ZRDateTime deadline =
        boss ? boss->GetEndTime() : (objective ? objective->GetEndTime() : task->GetEndTime());
    const ZRDateTime scenarioEnd = scenario->GetEndTime();

    records.push_back(PlanRecord{plan, unit, {}});
    const size_t index = records.size() - 1;
    plan->SortPlanTasksByStart();
    records[index].phases.emplace_back();
    BuildPhase(task, records[index].phases.back());

    ZRDuration absorbed(0);
    {
        const PhaseRecord& phase = records[index].phases.back();
        // Takes the slack first. With a delay of 60 minutes, a deadline of 12:00 and a latest end
        // of 11:40, 20 are absorbed here. A phase that may not shift skips this step and leaves
        // the whole delay to the steps below.
        if (phase.mayShift && absorbed < delay && deadline > phase.latestEnd) {
            absorbed += std::min(delay - absorbed, deadline - phase.latestEnd);
            absorbed = std::min(absorbed, delay);
        }
    }
    if (absorbed < delay) {
        ZRDuration remaining = delay - absorbed;
        const ScenSide* side = unit->GetSide();
        const bool top = selfAssigned || plan->IsForOtherSubject() ||
                         (side && side->GetOnMapRootForce() == unit && records.size() == 1);
        // The test on the deadline keeps the difference from going negative. Continuing with 40
        // minutes left and a scenario end of 12:25, 25 more are taken, which makes 45.
        if (top && deadline <= scenarioEnd && !(boss && boss->IsSideTask()))
            absorbed += std::min(remaining, scenarioEnd - deadline);
        if (absorbed < delay) {
            const ZRDateTime latestEnd = records[index].phases.back().latestEnd;
            // Work that already overruns the deadline needs that much more from above. With 60
            // minutes still wanted, a deadline of 12:00 and a latest end of 12:15, the request is
            // 75; the cap below keeps the result within the delay.
            if (latestEnd > deadline)
                remaining += latestEnd - deadline;
            ZRDuration passed(0);
            // The assigner's planner treats this plan's boss task as its own task and repeats the
            // whole procedure, one record further on. If there is no other assigner, only a unit
            // in the player's plan can still gain time.
            if (assigner && assigner != unit) {
                if (ScenPlanSlippage* upper = assigner->GetPlanSlippage())
                    passed = upper->SlipTask(boss, remaining, records);
            } else if (inPlayerPlan && boss) {
                passed = SlipPlayerBossTask(unit, boss, remaining, now, scenarioEnd);
            }
            absorbed = std::min(delay, absorbed + passed);
        }
    }
    // The plan's record stays in the list with a slip of zero, so its direction reads as
    // unchanged.
    if (absorbed < kSlipMinute)
        return none;

    // The recursion may have grown the list: fetch the phase again.
    PhaseRecord& phase = records[index].phases.back();
    const ZRDuration shift = absorbed;
    if (phase.earliestStart > now + kSlipMinute)
        phase.earliestStart += shift;
    // Must come before latestEnd is moved, or the shift would be counted twice.
    phase.latestPlanEnd = std::max(phase.latestPlanEnd, phase.latestEnd + shift);
    phase.latestEnd += shift;
    phase.slip = shift;
    for (TaskRecord& record : phase.taskRecords) {
        const ScenTask* t = record.task.Get();
        // A future task may move if it starts at any time after now; any other must start more
        // than a minute ahead. The start of a task under way therefore stays, while its end still
        // moves.
        const ZRDateTime from = t && t->GetStatus() == kTaskFuture ? now : now + kSlipMinute;
        // Read before the start moves, because the comparison could come out differently
        // afterwards.
        const bool hHourAfterStart = record.hHour > record.start;
        if (record.start > from) {
            record.start += shift;
            if (record.startAt > from)
                record.startAt += shift;
        }
        record.end += shift;
        // An H-hour later than the start keeps its distance; any other is set to the start. With a
        // shift of 20, a start of 10:00 and an H-hour of 10:30 become 10:20 and 10:50, while an
        // H-hour of 10:00 becomes 10:20.
        if (record.hHour >= from)
            record.hHour = hHourAfterStart ? record.hHour + shift : record.start;
    }
    return absorbed;
}
