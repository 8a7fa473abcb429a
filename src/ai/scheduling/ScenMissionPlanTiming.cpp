// Ending a mission's tasks now, the work it still has, and bringing its later
// phases forward.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "foundation/base/ScratchVector.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Walks along chains read from a file stop here, in case they loop.
constexpr int kTimingMaxChain = 99;

bool MissionPlanTimingIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

bool TimingIsAttackOrProbe(const ScenTask& task)
{
    return task.GetType() == kTaskAttack || task.GetType() == kTaskProbe;
}

ZRDateTime TimingLater(const ZRDateTime& a, const ZRDateTime& b) { return a > b ? a : b; }

// Stops at the zero date-time instead of wrapping below it.
ZRDateTime MissionPlanTimingBack(const ZRDateTime& time, const ZRDuration& d)
{
    return ZRDateTime(time.GetMinutes() > d.GetMinutes() ? time.GetMinutes() - d.GetMinutes() : 0);
}

} // namespace

// Works on the discard list, not the plan's task list, and stamps each task there whether or not
// its end really moved.
void ScenMissionPlan::SetObsoleteTasksEnd(const ZRDateTime& time)
{
    const ZRDateTime now = scheduling::GameNow();
    for (const CPodIDPtr<ScenTask>& entry : m_discardList)
        if (ScenTask* task = entry.Get()) {
            task->SetEndTimeClamped(time);
            task->RaiseChangeKind(1);
            task->SetVersionStamp(now, true);
        }
}

// Pulls every time that still lies ahead back to now, for active tasks that are not obsolete.
// Times already past stay as they are.
void ScenMissionPlan::FinishActiveTasksNow()
{
    const ZRDateTime now = scheduling::GameNow();
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        if (!task || !MissionPlanTimingIsActive(*task) || IsObsoleteTask(task))
            continue;
        bool changed = false;
        if (task->GetEndTime() > now) {
            task->SetEndTime(now);
            changed = true;
        }
        if (task->GetStartTime() > now) {
            task->SetStartTime(now);
            changed = true;
        }
        if (task->GetHHourTime() > now) {
            task->SetHHourTime(now);
            changed = true;
        }
        if (task->GetStartAtTime() > now) {
            task->SetStartAtTime(now);
            changed = true;
        }
        // Completion hangs on a time having moved: an active task with none of its four times
        // after now keeps its status and stamp.
        if (changed) {
            task->SetStatus(kTaskCompleted);
            task->SetChangeKind(8);
            task->SetVersionStamp(now, false);
        }
    }
}

// Follows the subject's tasks from its earliest active one and adds up their minutes. A task
// already under way with 40 minutes left, followed by one of 90, gives 130. No subject or no first
// task gives zero.
ZRDuration ScenMissionPlan::GetRemainingWorkDuration(bool movesByRoute) const
{
    ScenRealForce* subject = GetPlanSubject();
    ScenTask* first = subject ? FindFirstTaskOfForce(subject) : nullptr;
    if (!first)
        return ZRDuration(0);
    const ZRDateTime now = scheduling::GameNow();
    ForceGroupValues* values = first->GetForceGroupValues();
    // The speed of the first task's group serves for the whole chain.
    const CPodFloat speed = values ? values->slowestSpeed[1] : CPodFloat();
    // The first task alone chooses the method for the entire sum. By route, later tasks count
    // through their travel time, and those without a route add nothing.
    const bool byRoute = movesByRoute && first->GetType() == kTaskMove;
    uint32_t sum = 0;
    std::vector<const ScenTask*> seen;
    for (const ScenTask* task = first; task && int(seen.size()) < kTimingMaxChain;
         task = task->FindFollowingTaskOfForce(subject)) {
        // A link back to a task already counted ends the sum, so a loop adds no task twice.
        if (std::find(seen.begin(), seen.end(), task) != seen.end())
            break;
        seen.push_back(task);
        if (byRoute) {
            if (task->HasRoute())
                sum += task->GetRouteTravelTime(speed).GetMinutes();
        } else if (task->GetStartTime() < now) {
            sum += task->GetRemainingDuration().GetMinutes();
        } else {
            sum += task->GetDuration().GetMinutes();
        }
    }
    return ZRDuration(sum);
}

bool ScenMissionPlan::CanBringForward(ZRDuration& gain, ScenRealForce* superior)
{
    // Asked of every plan every minute: the thread's calls share one buffer.
    static thread_local std::vector<const ScenMissionPlan*> seenStore;
    ScratchVector<const ScenMissionPlan*> seenLease(seenStore);
    return CanBringForwardFrom(gain, superior, *seenLease);
}

// Gain is how many minutes the later phases can move up, and stays zero on a refusal. Superior is
// null when the plan is asked on its own behalf; the recursion below passes the subject of the
// plan above.
bool ScenMissionPlan::CanBringForwardFrom(ZRDuration& gain, ScenRealForce* superior,
                                          std::vector<const ScenMissionPlan*>& seen)
{
    gain = ZRDuration(0);
    // All levels of the recursion share this list, so a plan reached a second time answers false
    // instead of descending forever.
    if (int(seen.size()) >= kTimingMaxChain || std::find(seen.begin(), seen.end(), this) != seen.end())
        return false;
    seen.push_back(this);
    ScenRealForce* subject = GetPlanSubject();
    ScenTask* mission = GetMissionTask();
    if (!subject || !mission || !(subject->HasTaskOfType(kTaskAttack) || subject->HasTaskOfType(kTaskProbe)))
        return false;
    const bool withoutAssault = mission->IsAttackWithoutAssault();
    if (withoutAssault && !mission->IsHHourPendingWithinTask())
        return false;
    // A plan asked from above is refused only for pending orders. One asked on its own must
    // neither be a formation move nor hang on a boss attack or probe whose H hour is set.
    if (superior) {
        if (subject->HasPendingOrders(ZRDateTime(0), nullptr))
            return false;
    } else {
        if (IsFormationMove(mission))
            return false;
        const ScenTask* boss = GetBossTask();
        if (boss && boss->IsHHourSet() && TimingIsAttackOrProbe(*boss))
            return false;
    }
    const ZRDateTime now = scheduling::GameNow();
    const ScenScenario* scenario = ScenScenario::Get();
    // Leaves at least a minute before the scenario's end, so that one, the earliest time anything
    // can be moved to, is not past it.
    if (!scenario || now > MissionPlanTimingBack(scenario->GetEndTime(), ZRDuration(1)))
        return false;
    const ZRDateTime one = now + ZRDuration(1);

    // Starts above any gain that fits in the scenario, so the first one offered replaces it: a
    // scenario from minute 0 to 1000 gives 1002.
    uint32_t least =
        (scenario->GetEndTime() + ZRDuration(1) - scenario->GetStartTime()).GetMinutes() + 1;
    bool answer = false;
    // The smallest gain wins, since the plan moves as one block: offers of 30 and 10 minutes give
    // 10.
    auto take = [&](uint32_t g) {
        least = std::min(least, g);
        answer = answer || g > 0;
    };
    const TaskList tasks = m_planTasks;
    for (const CPodIDPtr<ScenTask>& entry : tasks) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        // Without an assault of its own, the mission gets its gain from the plans below it: each
        // current attack or probe leads to its force's op plan and the mission plan that has this
        // task as boss task.
        if (withoutAssault) {
            if (!TimingIsAttackOrProbe(*task) || task->GetPlanTaskType() == kPlanTaskIndependentAttack ||
                IsObsoleteTask(task) || task->GetStatus() != kTaskCurrent)
                continue;
            ScenRealForce* force = task->GetForce();
            ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
            ScenMissionPlan* below = opPlan ? opPlan->FindByBossTask(task) : nullptr;
            ZRDuration g(0);
            if (below && below->GetStatus() == kCurrent && below->CanBringForwardFrom(g, subject, seen))
                take(g.GetMinutes());
            continue;
        }
        const int type = task->GetPlanTaskType();
        // Time is gained only once the advance to the FUP is over, either completed or still
        // current but achieved.
        if ((type != kPlanTaskAdvanceToFUP && type != kPlanTaskIndependentAdvanceToFUP) ||
            !(task->GetStatus() == kTaskCompleted || (task->GetStatus() == kTaskCurrent && task->IsAchieved())))
            continue;
        if (const ScenTask* reorg = FindFupReorgTask()) {
            // The gain is the wait from the next minute to the start of the reorganisation: at 600
            // with a start of 640 it is 39.
            if (reorg->GetStartTime() >= one)
                take((reorg->GetStartTime() - one).GetMinutes());
        } else if (FindPlanTask(kPlanTaskFUPReorg, true)) {
            // When only some FUP reorg task of any status is left, the wait runs up to the assault
            // instead.
            const ScenTask* assault = FindAssaultTask(false);
            if (assault && assault->GetStartTime() >= one)
                take((assault->GetStartTime() - one).GetMinutes());
        }
    }
    if (answer && least > 0)
        gain = ZRDuration(least);
    return answer;
}

// Applies a gain in a fixed order: the mission task first, then the plan's tasks as a block, then
// a reserve that is still waiting. Returns the level from ShiftPlanTasks, or 0 without a mission
// task.
int BringMissionForward(ScenMissionPlan& plan, const ZRDuration& gain)
{
    ScenTask* mission = plan.GetMissionTask();
    if (!mission)
        return 0;
    const ZRDateTime now = scheduling::GameNow();
    const ZRDateTime one = now + ZRDuration(1);

    const ZRDateTime oldHHour = mission->GetHHourTime();
    mission->SetEndTimeClamped(TimingLater(MissionPlanTimingBack(mission->GetEndTime(), gain), one));
    if (oldHHour > now) {
        // A set H hour moves back with the gain but not before the next minute; one that is not
        // set takes the mission's start.
        const ZRDateTime hHour = mission->IsHHourSet() ? TimingLater(MissionPlanTimingBack(oldHHour, gain), one) : mission->GetStartTime();
        if (hHour != oldHHour)
            mission->SetHHourTimeClamped(hHour);
    }

    ScenTask* reserve = plan.FindReserveTask();
    bool waiting = false;
    // The reserve waits while any task before it is not yet achieved.
    if (reserve)
        for (const CPodIDPtr<ScenTask>& entry : reserve->GetPrecedingTasks())
            if (const ScenTask* task = entry.Get(); task && !task->IsAchieved())
                waiting = true;

    // The gain is negated to move tasks earlier, and ends may reach now, which completes them. A
    // waiting reserve is left out of the block because its times are worked out below.
    const int level = plan.ShiftPlanTasks(-int32_t(gain.GetMinutes()), true, false, waiting);

    if (waiting) {
        // Both are read before the end is changed, so the tests below compare the reserve's
        // earlier times.
        const ZRDateTime reserveStart = reserve->GetStartTime();
        const ZRDateTime reserveStartAt = reserve->GetStartAtTime();
        bool found = false;
        ZRDateTime d(0);
        // This runs after the block has moved, so d is the assault's new end. Without an assault
        // it is the latest end among the active tasks associated with the reserve.
        if (const ScenTask* assault = plan.FindAssaultTask(false)) {
            d = assault->GetEndTime();
            found = true;
        } else {
            for (const CPodIDPtr<ScenTask>& entry : reserve->GetAssociatedTasks())
                if (const ScenTask* task = entry.Get(); task && MissionPlanTimingIsActive(*task)) {
                    d = found ? TimingLater(d, task->GetEndTime()) : task->GetEndTime();
                    found = true;
                }
        }
        // With nothing to wait for the reserve keeps its times.
        if (found) {
            reserve->SetEndTime(d);
            if (reserveStartAt > d)
                reserve->SetStartAtTime(d);
            reserve->RaiseChangeKind(1);
            reserve->SetVersionStamp(now, true);
            // A reserve due to start after d is pulled up to it; one that starts sooner keeps its
            // start.
            if (reserveStart > d) {
                reserve->SetStartTime(d);
                reserve->SetHHourTime(d);
                // Tasks before the reserve end a minute ahead of it, but not before now: a d of
                // 700 gives 699, while a d equal to now gives now.
                const ZRDateTime t = TimingLater(now, MissionPlanTimingBack(d, ZRDuration(1)));
                for (const CPodIDPtr<ScenTask>& entry : reserve->GetPrecedingTasks()) {
                    ScenTask* task = entry.Get();
                    if (!task || !MissionPlanTimingIsActive(*task))
                        continue;
                    task->SetEndTime(t);
                    if (task->GetStartAtTime() > t)
                        task->SetStartAtTime(t);
                    task->RaiseChangeKind(1);
                    task->SetVersionStamp(now, true);
                }
            }
        }
    }

    // A level above 1 means some task was completed, so the mission gets the stronger change kind.
    if (level > 1) {
        mission->SetChangeKind(8);
        mission->SetVersionStamp(now, false);
    } else {
        mission->RaiseChangeKind(1);
        mission->SetVersionStamp(now, true);
    }
    return level;
}
