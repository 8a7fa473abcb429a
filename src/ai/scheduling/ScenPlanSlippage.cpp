#include "ai/scheduling/ScenPlanSlippage.h"

#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

ZRDateTime Now()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

} // namespace

ZRDuration ScenPlanSlippage::CribTask(ScenTask* task, const ZRDuration& gain, SlippageRecords& records, ScenRealForce*)
{
    ZRDuration crib(0);
    if (!task || gain.GetMinutes() == 0)
        return crib;
    const ZRDateTime earliest = Now() + ZRDuration(1);
    for (const CPodIDPtr<ScenTask>& entry : task->GetFollowingTasks()) {
        ScenTask* next = entry.Get();
        if (!next || (next->GetStatus() != kTaskCurrent && next->GetStatus() != kTaskFuture))
            continue;
        if (!(next->GetStartTime() > earliest))
            continue;
        // Unsigned minutes: the room before the start, at most the gain.
        const ZRDuration room = next->GetStartTime() - earliest;
        const ZRDuration advance(std::min(room.GetMinutes(), gain.GetMinutes()));
        SlippageTaskRecord record;
        record.task = next;
        record.start = next->GetStartTime() - advance;
        record.end = next->GetEndTime() - advance;
        record.hHour = next->IsHHourSet() ? next->GetHHourTime() - advance : next->GetHHourTime();
        records.push_back(record);
        crib = ZRDuration(std::max(crib.GetMinutes(), advance.GetMinutes()));
    }
    return crib;
}

void ScenPlanSlippage::EstimateTimes(SlippageRecords& records, ScenRealForce*)
{
    for (SlippageTaskRecord& record : records) {
        ScenTask* task = record.task.Get();
        if (!task)
            continue;
        task->SetStartTimeClamped(record.start);
        task->SetEndTimeClamped(record.end);
        if (task->IsHHourSet())
            task->SetHHourTimeClamped(record.hHour);
        task->SetVersionStamp(Now(), true);
    }
}

void ScenPlanSlippage::ApplyEstimatedTimes(ScenMissionPlan* plan, const SlippageRecords& records)
{
    if (!plan)
        return;
    for (ScenTask* target : {plan->GetObjectiveTask(), plan->GetMissionTask()}) {
        if (!target)
            continue;
        for (const SlippageTaskRecord& record : records) {
            const ScenTask* task = record.task.Get();
            if (task && task->GetMissionPlan() == plan && record.start < target->GetStartTime())
                target->SetStartTimeClamped(record.start);
        }
    }
}
