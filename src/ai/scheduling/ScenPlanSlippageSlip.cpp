// How far a plan can take a delay of one of its tasks: first the slack before
// its deadline, then, at the top of the chain of command, the rest of the
// scenario, then whatever the assigner's plan can take on above it.
#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool IsRecorded(const SlippageRecords& records, const ScenTask* task)
{
    for (const SlippageTaskRecord& record : records)
        if (record.task.Get() == task)
            return true;
    return false;
}

// A chain of assigners that loops must not recurse for ever.
int g_depth = 0;
constexpr int kMaxDepth = 16;

} // namespace

ZRDuration ScenPlanSlippage::SlipTask(ScenTask* task, const ZRDuration& delay, SlippageRecords& records)
{
    const ZRDuration none(0);
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scheduling::GameNow();
    if (!task || !scenario || !(task->GetEndTime() > now) || task->GetTaskClass() == kTaskClassPlayer ||
        task->GetTaskClass() == kTaskClassSide || delay.GetMinutes() == 0)
        return none;
    ScenMissionPlan* plan = task->GetMissionPlan();
    if (!plan || plan->IsObsoleteTask(task) || plan->HasTask(task))
        return none;
    ScenTask* boss = plan->GetBossTask();
    const bool selfAssigned = plan->IsSelfAssigned();
    if (!boss && !selfAssigned)
        return none;
    ScenTask* objective = plan->GetObjectiveTask();
    ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr;
    const ZRDateTime deadline = boss ? boss->GetEndTime() : (objective ? objective->GetEndTime() : task->GetEndTime());
    const ZRDateTime latestEnd = std::max(task->GetEndTime(), plan->GetLatestTaskEnd(true, true, true));

    ZRDuration absorbed(0);
    if (deadline > latestEnd)
        absorbed = std::min(delay, deadline - latestEnd);
    if (absorbed < delay) {
        ZRDuration remaining = delay - absorbed;
        const bool top = selfAssigned || plan->IsForOtherSubject();
        const ZRDateTime end = scenario->GetEndTime();
        if (top && deadline <= end && !(boss && boss->GetTaskClass() == kTaskClassSide))
            absorbed += std::min(remaining, end - deadline);
        if (absorbed < delay) {
            if (latestEnd > deadline)
                remaining += latestEnd - deadline;
            ZRDuration passed(0);
            ScenPlanSlippage* upper = assigner ? assigner->GetPlanSlippage() : nullptr;
            if (upper && assigner != m_owner && boss && g_depth < kMaxDepth) {
                ++g_depth;
                passed = upper->SlipTask(boss, remaining, records);
                --g_depth;
            }
            absorbed = std::min(delay, absorbed + passed);
        }
    }
    if (absorbed.GetMinutes() == 0)
        return none;

    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* t = entry.Get();
        if (!t || !(t->GetEndTime() > now) || plan->IsObsoleteTask(t) || plan->HasTask(t) || IsRecorded(records, t))
            continue;
        const ZRDateTime from = t->GetStatus() == kTaskFuture ? now : now + ZRDuration(1);
        const bool hHourAfterStart = t->GetHHourTime() > t->GetStartTime();
        SlippageTaskRecord record;
        record.task = t;
        record.start = t->GetStartTime() > from ? t->GetStartTime() + absorbed : t->GetStartTime();
        record.end = t->GetEndTime() + absorbed;
        record.hHour = t->GetHHourTime();
        if (t->GetHHourTime() >= from)
            record.hHour = hHourAfterStart ? t->GetHHourTime() + absorbed : record.start;
        records.push_back(record);
    }
    return absorbed;
}
