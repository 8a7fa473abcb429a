// Moving a mission's remaining tasks as one block.
#include <algorithm>
#include <cstdint>

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

bool MissionPlanShiftIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

ZRDateTime ShiftLater(const ZRDateTime& a, const ZRDateTime& b) { return a > b ? a : b; }

ZRDateTime ShiftEarlier(const ZRDateTime& a, const ZRDateTime& b) { return a < b ? a : b; }

// The time moved back by h minutes, never below the zero date-time.
ZRDateTime Back(const ZRDateTime& time, uint32_t h)
{
    // The comparison comes before the subtraction so the minutes can't wrap: 30 back from minute
    // 20 gives 0.
    return ZRDateTime(time.GetMinutes() > h ? time.GetMinutes() - h : 0);
}

} // namespace

// A positive shift moves tasks later, a negative one earlier. The result is the highest level of
// any task: 0 for no change, 1 for changed, 2 for completed, 3 for a completed task of the plan's
// subject.
int ScenMissionPlan::ShiftPlanTasks(int32_t shift, bool endMayReachNow, bool major, bool skipReserve)
{
    const ScenTask* mission = GetMissionTask();
    const int moveRate = mission ? mission->GetMoveRate() : kMoveRateNormal;
    int result = 0;
    // A shift that completes a task can change the list through its listeners.
    std::vector<CPodPtr<ScenTask>> tasks;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get())
            tasks.push_back(CPodPtr<ScenTask>(task));
    for (const CPodPtr<ScenTask>& task : tasks) {
        // Status is read at each task's turn, not when the list was gathered, so a task finished
        // meanwhile by an earlier shift is left alone.
        if (!MissionPlanShiftIsActive(*task))
            continue;
        const int type = task->GetPlanTaskType();
        if (skipReserve && (type == kPlanTaskAdvanceToReserve || type == kPlanTaskIndependentAdvanceToReserve ||
                            type == kPlanTaskReserve))
            continue;
        result = std::max(result, ShiftTaskTime(*task, shift, moveRate, endMayReachNow, major));
    }
    SetStartTime(ScenarioNow());
    return result;
}

int ScenMissionPlan::ShiftTaskTime(ScenTask& task, int32_t shift, int moveRate, bool endMayReachNow, bool major)
{
    const ZRDateTime now = ScenarioNow();
    const ZRDateTime one = now + ZRDuration(1);
    // At most one of g and h is above zero. The negation is done in 64 bits because the lowest
    // 32-bit value has no positive counterpart.
    const uint32_t g = shift >= 1 ? uint32_t(shift) : 0;
    const uint32_t h = shift >= 1 ? 0 : uint32_t(-int64_t(shift));
    int c = 0;
    // Raises the level to 1 but never lowers a 2 or 3 set by a completion.
    const auto rise = [&c] { c = std::max(c, 1); };
    ZRDateTime earliestEnd(0);

    if (task.GetStartTime() > one) {
        if (g > 0) {
            task.SetStartTime(task.GetStartTime() + ZRDuration(g));
            rise();
        } else if (h > 0) {
            // With now at 600, a start of 620 moved back by 30 would be 590 and stops at 601.
            task.SetStartTime(ShiftLater(one, Back(task.GetStartTime(), h)));
            rise();
        }
    }

    const ZRDateTime floor = endMayReachNow ? now : one;
    if (task.GetEndTime() > floor) {
        if (g > 0) {
            task.SetEndTime(task.GetEndTime() + ZRDuration(g));
            rise();
        } else if (h > 0) {
            earliestEnd = ShiftLater(floor, Back(task.GetEndTime(), h));
            task.SetEndTime(earliestEnd);
            // Reached only with endMayReachNow, as the floor is otherwise a minute later. At 600,
            // an end of 620 moved back by 30 becomes 600 and completes the task; without the flag
            // it stops at 601.
            if (earliestEnd == now) {
                task.SetStatus(kTaskCompleted);
                c = task.GetForce() == GetPlanSubject() ? 3 : 2;
            } else {
                rise();
            }
        }
    }

    if (task.GetHHourTime() > one) {
        const bool set = task.IsHHourSet();
        if (g > 0 || h > 0) {
            if (set) {
                task.SetHHourTime(g > 0 ? task.GetHHourTime() + ZRDuration(g) : ShiftLater(one, Back(task.GetHHourTime(), h)));
                rise();
            } else if (task.GetHHourTime() != task.GetStartTime()) {
                // An H hour that is not set follows the start, which must therefore have been
                // shifted already.
                task.SetHHourTime(task.GetStartTime());
                rise();
            }
        }
    }

    if (task.GetStartAtTime() > one) {
        if (g > 0) {
            task.SetStartAtTime(task.GetStartAtTime() + ZRDuration(g));
            rise();
        } else if (h > 0) {
            // Zero means the end was not moved above, so the task's present end is the limit.
            if (earliestEnd == ZRDateTime(0))
                earliestEnd = task.GetEndTime();
            task.SetStartAtTime(ShiftEarlier(earliestEnd, ShiftLater(one, Back(task.GetStartAtTime(), h))));
            rise();
        }
    }

    // The other times were held at one minute from now, which is after an end that is now; they
    // are pulled back so that none lies beyond the end.
    if (task.GetEndTime() == now) {
        if (task.GetStartTime() > now)
            task.SetStartTime(now);
        if (task.GetHHourTime() > now)
            task.SetHHourTime(now);
        if (task.GetStartAtTime() > now)
            task.SetStartAtTime(now);
    }

    if (moveRate != task.GetMoveRate()) {
        task.SetMoveRate(moveRate);
        rise();
    }

    // A small change only raises the change kind. A completion, or any change under major, sets
    // kind 8; level 0 leaves the stamp untouched.
    if (c == 1 && !major) {
        task.RaiseChangeKind(1);
        task.SetVersionStamp(now, true);
    } else if (c >= 1) {
        task.SetChangeKind(8);
        task.SetVersionStamp(now, false);
    }
    return c;
}
