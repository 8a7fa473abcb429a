// Holding where the unit stands: the Defend that several doctrines fall back
// on, scheduled at once.
#include "ai/plans/PlanDoctrine.h"

#include <algorithm>

#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

// A Defend at the unit's own location is built, or a task handed in is reused, and passed to the
// scheduler, whose result is returned. A new task takes its force from the plan's core group and
// its end, settings and priority from the objective task; a given task skips all that and gets
// only the waypoints and duration. The second function works apart from this and gives groups low
// on fuel a Defend of their own. Both do nothing to the plan when the parts they need are absent,
// the first answering 17.
int PlanDoctrine::PlanHoldTask(ScenMissionPlan* plan, int mode, int flag, int value, int formationType,
                               ScenTask* task, const std::vector<ZRPoint<int32_t>>& waypoints,
                               const ZRDuration& duration)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!objective || !scheduling)
        return 17;
    if (!task) {
        task = scheduling->CreateTask(unit, kTaskDefend, plan, kTaskClassTempMission);
        if (!task)
            return 17;
        if (ScenForceGroup* own = task->GetForceGroup(); own && plan->GetCoreForceGroup())
            plan->GetCoreForceGroup()->CopyTo(*own);
        // The scheduler's formation goes in first so that the caller's can replace it; a
        // formationType of 11 keeps the scheduler's.
        scheduling->SetTaskFormation(plan, task);
        if (formationType != 11)
            task->SetFormationType(formationType);
        task->SetLocation(unit->GetLocation());
        const ScenScenario* scenario = ScenScenario::Get();
        // The task starts one minute after the current time, and the H-hour below is read back
        // from the task, so it follows any clamping of the start.
        const ZRDateTime start = (scenario ? scenario->GetCurrentTime() : ZRDateTime(0)) + ZRDuration(1);
        task->SetStartTimeClamped(start);
        task->SetEndTimeClamped(objective->GetEndTime());
        task->SetHHourTimeClamped(task->GetStartTime());
        task->EstimateTimings(objective, 2, task);
        task->CopySettingsFrom(*objective);
        task->SetPriority(objective->GetPriority());
    }
    if (!waypoints.empty())
        task->SetWaypoints(waypoints);
    // The duration can shorten the hold but not carry it past the objective's end: with start 100
    // and objective end 600, 120 minutes end it at 220 and 700 minutes at 600. A duration of 0
    // leaves the end as it is.
    if (duration.GetMinutes() > 0)
        task->SetEndTimeClamped(std::min(objective->GetEndTime(), task->GetStartTime() + duration));
    return scheduling->ScheduleMission(plan, mode, flag, value, task);
}

void PlanDoctrine::DetachLowFuelGroups(ScenMissionPlan* plan)
{
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    if (!main || !main->HasRootForce())
        return;
    // The group is local, so the pointer passed below is valid only until this function returns.
    ScenForceGroup lowFuel;
    GetLowOnFuelFG(*main, lowFuel, CPodFloat(0.1));
    if (lowFuel.HasRootForce())
        CreateIndependentDefendTask(plan, &lowFuel, kFormationInSitu);
}
