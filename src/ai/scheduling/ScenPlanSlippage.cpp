// The crib: a task that ends early lets the tasks tracked with it start and
// end earlier, never before the next minute, and the time gained climbs to
// the assigner's plan when the boss task can end earlier too.
#include "ai/scheduling/ScenPlanSlippage.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/intel/RouteCalculation.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

const ZRDuration kMinute(1);
const ZRDuration kNone(0);

bool IsActive(const ScenTask* task)
{
    return task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture);
}

ZRDateTime Max3(const ZRDateTime& a, const ZRDateTime& b, const ZRDateTime& c) { return std::max(a, std::max(b, c)); }

// b − a, or nothing when b is not later: durations are unsigned.
ZRDuration Room(const ZRDateTime& a, const ZRDateTime& b) { return b > a ? b - a : kNone; }

// A player's boss task comes forward at once by up to the gain, never before
// the next minute; its end never before its new H hour or StartAt.
void CribPlayerBossTask(ScenRealForce* unit, ScenTask* boss, const ZRDuration& gain, const ZRDateTime& now)
{
    const ZRDateTime i = now + kMinute;
    const auto earlier = [&](const ZRDateTime& t) {
        // A time no larger than the gain becomes 0 instead of being subtracted from; the maxima
        // below then lift it to the next minute or later.
        return t.GetMinutes() > gain.GetMinutes() ? t - gain : ZRDateTime(0);
    };
    // Each time is a floor for those after it, so they must be worked out in this order. With now
    // 100, gain 30 and start, StartAt, H hour and end at 120, 140, 150 and 200, the results are
    // 101, 110, 120 and 170. A start, StartAt or H hour that is not ahead of now stays as it is.
    const ZRDateTime start = boss->GetStartTime() > now ? std::max(earlier(boss->GetStartTime()), i)
                                                        : boss->GetStartTime();
    const ZRDateTime startAt = boss->GetStartAtTime() > now
                                   ? Max3(start, earlier(boss->GetStartAtTime()), i)
                                   : boss->GetStartAtTime();
    const ZRDateTime hHour =
        boss->GetHHourTime() > now ? Max3(startAt, earlier(boss->GetHHourTime()), i) : boss->GetHHourTime();
    const ZRDateTime end = std::max(Max3(hHour, startAt, earlier(boss->GetEndTime())), i);
    ZRDuration largest(0);
    bool changed = false;
    const auto set = [&](const ZRDateTime& was, const ZRDateTime& to, void (ScenTask::*setter)(const ZRDateTime&)) {
        if (was == to)
            return;
        // Only a move to an earlier time counts towards the report: where a floor pushes a time
        // later, Room gives 0, though the new time is still written.
        largest = std::max(largest, Room(to, was));
        (boss->*setter)(to);
        changed = true;
    };
    set(boss->GetStartTime(), start, &ScenTask::SetStartTime);
    set(boss->GetStartAtTime(), startAt, &ScenTask::SetStartAtTime);
    set(boss->GetHHourTime(), hHour, &ScenTask::SetHHourTime);
    set(boss->GetEndTime(), end, &ScenTask::SetEndTime);
    if (!changed)
        return;
    ScenReport::ReportTaskCribbed(unit, boss, std::min(gain, largest));
    if (ScenSide* side = unit->GetSide())
        side->SetPlanTimesChanged(true);
}

} // namespace

// One phase's crib: every task once, marked on entry so that a cycle of
// linked tasks ends.
struct ScenPlanSlippage::CribRun {
    PhaseRecord& phase;
    // Filled on entry and not emptied during the run, while inProgress holds just the tasks on the
    // current chain of calls. A task in the first list and not in the second has its final times.
    std::vector<const ScenTask*> processed;
    std::vector<const ScenTask*> inProgress;
    ZRDuration gain;
    ZRDuration& crib;
    ScenTask* originTask;
    ScenRealForce* originUnit;

    bool IsProcessed(const ScenTask* task) const
    {
        return std::find(processed.begin(), processed.end(), task) != processed.end();
    }
    bool IsInProgress(const ScenTask* task) const
    {
        return std::find(inProgress.begin(), inProgress.end(), task) != inProgress.end();
    }
    // The size of the list stands for "no record", also for a null task. An index stays good
    // through a run because the records are sorted before it starts and none is added or moved
    // during it.
    size_t IndexOf(const ScenTask* task) const
    {
        for (size_t n = 0; n < phase.taskRecords.size(); ++n)
            if (task && phase.taskRecords[n].task.Get() == task)
                return n;
        return phase.taskRecords.size();
    }
};

// The route counts only when it has points, evaluates, and the task has both a force group and its
// values; in every other case control falls through to the doctrine.
ZRDuration ScenPlanSlippage::EstimateTaskDuration(ScenTask* task)
{
    if (!task)
        return kNone;
    const ZRDateTime now = scheduling::GameNow();
    if (task->HasRoute()) {
        FPRouteOutput route;
        task->GetRouteOutputFrom(route, true);
        ScenForceGroup* group = task->GetForceGroup();
        bool evaluated = false;
        if (route.HasPoints() && group) {
            RouteCalculation calculation;
            PrepareRouteCalculation(calculation, *group, route.GetPoints().front(), route.GetPoints().back(), false,
                                    CPodFloat(1), CPodFloat(1), 0, 0, nullptr, nullptr, false, 5);
            evaluated = route.Evaluate(calculation);
        }
        const ForceGroupValues* values = task->GetForceGroupValues();
        if (evaluated && values) {
            // This first travel time serves only to fix the window over which the move speed is
            // taken. With now 100, StartAt 130, a travel time of 60 and a scenario end of 170, the
            // window is 130 to 170, not 190.
            const ZRDuration travel = GetRouteTravelTime(*values, 1, route);
            const ZRDateTime from = std::max(now, task->GetStartAtTime());
            const ZRDateTime to = std::min(scheduling::ScenarioEnd(), from + travel);
            return route.GetWeightedTravelTime(GetForceMoveSpeed(*values, CPodFloat(1), 1, 1, from, to));
        }
    }
    PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task);
    if (!doctrine)
        return kNone;
    bool flag = false;
    return doctrine->GetTaskDuration(flag, task, 2, 2, 16, task->GetForceGroupValues(), nullptr);
}

// Climbs by calling itself on the assigner's estimator with the boss task, all levels sharing one
// list of records. Advances go into those records; a player's boss task is the exception, its
// times being written at once.
ZRDuration ScenPlanSlippage::CribTask(ScenTask* task, const ZRDuration& gain, SlippageRecords& records,
                                      ScenRealForce* origin)
{
    ScenRealForce* unit = m_owner;
    const ZRDateTime now = scheduling::GameNow();
    if (!task || !unit)
        return kNone;
    // An ended task is accepted only at the unit where the crib began, since its early end is the
    // source of the gain. At any other unit the task must still end after now.
    if ((unit != origin && !(task->GetEndTime() > now)) || task->GetTaskClass() == kTaskClassPlayer ||
        task->GetTaskClass() == kTaskClassSide)
        return kNone;
    ScenMissionPlan* plan = task->GetMissionPlan();
    if (!plan || plan->IsObsoleteTask(task))
        return kNone;
    ScenTask* boss = plan->GetBossTask();
    const bool selfAssigned = plan->IsSelfAssigned();
    if (unit->HasPendingOrders(ZRDateTime(0), nullptr) || (!boss && !selfAssigned))
        return kNone;
    ScenTask* objective = plan->GetObjectiveTask();
    ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr;
    const bool inPlayerPlan = unit->IsInPlayerPlan();

    size_t index = records.size();
    // A unit met again keeps its record, so a second crib with the same list goes on from the
    // times already brought forward and does not build the phase afresh.
    for (size_t n = 0; n < records.size(); ++n)
        if (records[n].unit.Get() == unit && !records[n].phases.empty()) {
            index = n;
            break;
        }
    if (index == records.size()) {
        records.push_back(PlanRecord{plan, unit, {}});
        plan->SortPlanTasksByStart();
        records[index].phases.emplace_back();
        BuildPhase(task, records[index].phases.back());
    }

    // A running task of this unit that is not achieved has no time to give. It gets past here when
    // it has ended, belongs to another force, is achieved, or is nearly achieved in a scoring
    // objective.
    if (task->GetEndTime() > now && task->GetForce() == unit && !task->IsAchieved() &&
        !(task->IsInScoringObjective() && task->IsNearlyAchieved()))
        return kNone;

    ZRPoint<int32_t> point;
    bool hHourPending = false;
    if (!selfAssigned && boss && unit->FindAttackObjective(point, hHourPending, plan, nullptr, false, false) &&
        boss->GetPlanTaskType() != kPlanTaskIndependentAttack && boss->IsHHourPendingWithinTask()) {
        ScenMissionPlan* bossPlan = boss->GetMissionPlan();
        if (assigner && assigner != unit && bossPlan &&
            assigner->FindAttackObjective(point, hHourPending, bossPlan, nullptr, false, false)) {
            TaskDoctrine::HastenSuperiorReassessment(assigner, nullptr, CPodFloat::FromRaw(41));
            return kNone;
        }
        // Done before the climb below, so the comparison there reads the boss task's end as
        // already brought forward.
        if (inPlayerPlan && !boss->GetPlayerFlag())
            CribPlayerBossTask(unit, boss, gain, now);
    }

    ZRDuration crib(0);
    CribPhase(records[index].phases.back(), gain, crib, task, origin);

    // Read after CribPhase, which recomputes it. The assigner is offered the boss task's time
    // beyond this end, not the crib: with a crib of 30, a boss end of 300 and another plan task
    // lasting until 290, it gets 10.
    const ZRDateTime latestPlanEnd = records[index].phases.back().latestPlanEnd;
    ScenMissionPlan* bossPlan = boss ? boss->GetMissionPlan() : nullptr;
    // No assigner, nobody to pass the gain to; a chain that comes back to a
    // recorded plan (a damaged file) would climb for ever.
    if (crib > kNone && boss && boss->GetEndTime() > latestPlanEnd && boss->GetForce() == unit && bossPlan &&
        !bossPlan->IsForOtherSubject() && assigner && !IsPlanRecorded(bossPlan, records) &&
        records.size() < kMaxPlanRecords)
        if (ScenPlanSlippage* upper = assigner->GetPlanSlippage())
            upper->CribTask(boss, boss->GetEndTime() - latestPlanEnd, records, origin);
    return crib;
}

void ScenPlanSlippage::CribPhase(PhaseRecord& phase, const ZRDuration& gain, ZRDuration& crib, ScenTask* task,
                                 ScenRealForce* origin)
{
    phase.SortByStart();
    CribRun run{phase, {}, {}, gain, crib, task, origin};
    // Start order is only the default: a record that another one depends on is worked out earlier
    // by recursion, and the loop then passes over it.
    for (size_t n = 0; n < phase.taskRecords.size(); ++n)
        if (!run.IsProcessed(phase.taskRecords[n].task.Get()))
            CribTaskRecord(n, run);

    // Both ends restart from 0, as a maximum over the old values would hide an advance. Recorded
    // ends of 240 and 260 and a counted task without a record ending at 290 give a latestEnd of
    // 260 and a latestPlanEnd of 290.
    phase.latestEnd = phase.latestPlanEnd = ZRDateTime(0);
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    if (plan) {
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            const ScenTask* t = entry.Get();
            if (!t)
                continue;
            if (const TaskRecord* record = FindTaskRecord(t, phase)) {
                phase.latestEnd = std::max(phase.latestEnd, record->end);
                phase.latestPlanEnd = std::max(phase.latestPlanEnd, record->end);
            } else if (!plan->IsObsoleteTask(t) && !plan->HasTask(t) &&
                       t->GetPlanTaskType() != kPlanTaskUnreachableDefend) {
                phase.latestPlanEnd = std::max(phase.latestPlanEnd, t->GetEndTime());
            }
        }
    }
    // EstimateTimes applies a phase only when its slip or crib is above 0, so without this the
    // advances would stay in the records.
    phase.crib = crib;
}

void ScenPlanSlippage::CribTaskRecord(size_t index, CribRun& run)
{
    ScenTask* t = run.phase.taskRecords[index].task.Get();
    if (!t || run.IsProcessed(t))
        return;
    const ZRDateTime now = scheduling::GameNow();
    const ZRDateTime i = now + kMinute;
    run.processed.push_back(t);
    if (!(t->GetEndTime() > now)) {
        run.crib = kNone;
        return;
    }
    // Pushed after the early return, so the erase at the end always finds the task. Any exit added
    // in between must take it off again, or later tasks would go on ignoring its record.
    run.inProgress.push_back(t);

    // The record of another task, brought forward first; none for a task
    // without one or one still being worked out further up.
    const auto recordOf = [&](const ScenTask* other) -> const TaskRecord* {
        const size_t n = run.IndexOf(other);
        if (n == run.phase.taskRecords.size() || run.IsInProgress(other))
            return nullptr;
        if (!run.IsProcessed(other))
            CribTaskRecord(n, run);
        return &run.phase.taskRecords[n];
    };

    ScenMissionPlan* plan = t->GetMissionPlan();
    const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    // A task that shares the boss task's pending H hour is tied to it: its start does not move,
    // and f and g do not draw its end in before that hour.
    const bool anchored = t->IsHHourPendingWithinTask() && plan && !plan->IsSelfAssigned() && boss &&
                          boss->IsHHourPendingWithinTask() && boss->GetHHourTime() == t->GetHHourTime();
    const TaskRecord r = run.phase.taskRecords[index];
    const ZRDateTime anchor = anchored ? r.hHour : ZRDateTime(0);
    const ZRDuration gain = run.gain;

    ZRDuration a(0);
    if (r.start > i && !anchored) {
        // With now 100, gain 30 and start 120 the cap is 19, which lands on 101. A preceding task
        // ending at 110 cuts the advance to 9, because the start stays a minute behind that end.
        // If none is still running or ahead, latest stays 0 and the whole cap applies.
        const ZRDuration cap = std::min(gain, r.start - i);
        if (t->HasNoPrecedingTasks()) {
            a = cap;
        } else {
            ZRDateTime latest(0);
            const ScenTask::TaskList preceding = t->GetPrecedingTasks();
            for (const CPodIDPtr<ScenTask>& entry : preceding) {
                const ScenTask* l = entry.Get();
                if (!IsActive(l) || !(l->GetEndTime() > now))
                    continue;
                // The preceding task's new end is used where it has a finished record; in a cycle,
                // or without a record, the end stored in the task counts.
                const TaskRecord* lr = recordOf(l);
                latest = std::max(latest, lr ? lr->end : l->GetEndTime());
            }
            // Linked tasks that end at or after the start leave no room.
            a = latest < r.start ? std::min(cap, Room(latest + kMinute, r.start)) : kNone;
        }
    }
    const ZRDateTime s = r.start - a;
    // An unset StartAt stays unset.
    const ZRDateTime w = r.startAt != ZRDateTime(0) ? r.startAt - a : r.startAt;

    const ZRDateTime end = r.end;
    // How far the end can be drawn in towards x, within the gain and not before StartAt or a tied
    // H hour. With gain 30, StartAt 105, x 101 and end 125 this gives 20.
    const auto f = [&](const ZRDateTime& x) { return std::min(gain, Room(Max3(anchor, w, x), end)); };
    // Leaves work of length d its full time, counted from the latest of now, StartAt and a tied H
    // hour. With now 100, d 40, gain 30 and end 160 the end may come in by 20; if the work would
    // last to the end or beyond, by nothing.
    const auto g = [&](const ZRDuration& d) {
        const ZRDateTime from = Max3(anchor, w, now) + d;
        return end > from ? std::min(gain, end - from) : kNone;
    };
    const ZRDuration toStartAt = Room(w, end + kMinute);
    const int type = t->GetPlanTaskType();
    const ScenTask* assault =
        plan && (type == kPlanTaskAdvanceToReserve || type == kPlanTaskReserve) ? plan->FindPlanTask(kPlanTaskAssault, false)
                                                                                : nullptr;
    // The follower of a bridge or an assault comes forward as far as it did.
    const auto followerAdvance = [&](const ScenTask* leader) {
        // CribTaskRecord leaves an ended task before writing any advance, so there is none to copy
        // from an origin task that is over; the gain itself is used through f.
        if (leader && leader == run.originTask && !(run.originTask->GetEndTime() > now))
            return f(i);
        const TaskRecord* lr = recordOf(leader);
        return std::min(lr ? lr->endAdvance : kNone, toStartAt);
    };
    // An advance to reserve ends no later after the assault than it did.
    const auto afterAssault = [&](bool& applies) {
        const TaskRecord* qr = recordOf(assault);
        const ZRDateTime qEnd = qr ? qr->end : assault->GetEndTime();
        // With end 200, a of 10 and the assault ending at 170, 190 is still past 170, so the end
        // comes in by 30 to meet it. With the assault ending at 195 this does not apply and the
        // caller picks another advance. Callers must have checked that assault is not null.
        applies = end - a > qEnd;
        return applies ? std::min(Room(qEnd, end), toStartAt) : kNone;
    };

    ZRDuration b(0);
    // A task yet to start normally moves as a whole, b equal to a, and keeps its length. For one
    // under way a is 0, so its end is judged by the work left; a type that no case below covers
    // keeps its end.
    if (r.start > now) {
        if (type == kPlanTaskInterimDefend) {
            b = followerAdvance(plan ? plan->FindBridgeTaskFor(t) : nullptr);
        } else if (type == kPlanTaskAdvanceToReserve && assault) {
            bool applies = false;
            b = afterAssault(applies);
            if (!applies)
                b = a;
        } else if (type == kPlanTaskReserve && assault) {
            b = followerAdvance(assault);
        } else {
            b = a;
        }
    } else {
        const ScenOpPlan* opPlan = plan ? plan->GetOpPlan() : nullptr;
        const ScenTask* bridge = type == kPlanTaskInterimDefend && plan ? plan->FindBridgeTaskFor(t) : nullptr;
        if (t == run.originTask && opPlan && opPlan->GetForce() == run.originUnit) {
            b = f(i);
        } else if (type == kPlanTaskInterimDefend) {
            const TaskRecord* pr = IsActive(bridge) ? recordOf(bridge) : nullptr;
            b = pr ? followerAdvance(bridge) : f(i);
        } else if (type == kPlanTaskAdvanceToReserve && assault) {
            bool applies = false;
            b = afterAssault(applies);
            if (!applies)
                b = t->IsAchieved() ? kNone : g(EstimateTaskDuration(t));
        } else if (type == kPlanTaskReserve && assault) {
            b = followerAdvance(assault);
        } else if (t->IsAchieved()) {
            const bool fire = t->GetType() == kTaskBombard || t->GetType() == kTaskFire;
            // An achieved task may end as early as f allows, but bombard and fire tasks keep their
            // end, and so does a task in a scoring objective that is not nearly achieved.
            b = fire || (t->IsInScoringObjective() && !t->IsNearlyAchieved()) ? kNone : f(i);
        } else if (t->GetType() == kTaskConstructBridge) {
            PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*t);
            bool flag = false;
            b = g(doctrine ? doctrine->GetTaskDuration(flag, t, 2, 2, 16, t->GetForceGroupValues(), nullptr) : kNone);
        } else if (t->GetType() == kTaskMove) {
            b = g(EstimateTaskDuration(t));
        }
    }

    TaskRecord& out = run.phase.taskRecords[index];
    out.startAdvance = a;
    out.endAdvance = b;
    out.start = s;
    out.startAt = w;
    // An H hour of 0 is unset and must not be subtracted from. A tied H hour stays put as well,
    // because a is 0 for an anchored task.
    if (out.hHour != ZRDateTime(0))
        out.hHour = out.hHour - a;
    out.end = std::max(w, end - b);
    // The phase's crib is the largest single advance of a start or an end, not a sum over the
    // tasks.
    run.crib = std::max(run.crib, std::max(a, b));
    run.inProgress.erase(std::find(run.inProgress.begin(), run.inProgress.end(), t));
}
