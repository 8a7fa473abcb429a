// An attack whose objective is already reached becomes a Defend on it.
#include "ai/attack/PlanAttack.h"

#include <algorithm>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReport.h"

namespace {

constexpr int32_t kActionSecuringObjective = 20;

} // namespace

// Turns the plan into a hold of ground it already has. Code 17 means that the objective task, the
// scheduling or the new task could not be had; otherwise the result is that of PlanHoldTask.
int PlanAttack::ConsolidateOnObjective(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    if (!objectiveTask || !scheduling)
        return 17;
    // Up to here nothing has been changed, so the early return leaves the plan as it was. From
    // here on the old tasks go, and a failure to create the Defend below does not bring them back.
    if (!plan->HasNoObsoleteTasks())
        plan->ClearObsoleteTasks();
    plan->DeletePlanTasks();

    const ZRPoint<int32_t> objective = objectiveTask->GetLocation();
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    if (ScenTask* boss = plan->GetBossTask())
        boss->SetLocation(objective);
    objectiveTask->SetLocation(objective);

    if (UnitActionHistory* history = subject->GetActionHistory())
        history->AddAction(now, kActionSecuringObjective);
    ScenReport::ReportSecuringObjective(subject);

    ScenTask* task = scheduling->CreateTask(subject, kTaskDefend, plan, kTaskClassTempMission);
    if (!task)
        return 17;
    // The new task takes over the core group's forces, provided that both groups exist.
    if (ScenForceGroup* own = task->GetForceGroup(); own && plan->GetCoreForceGroup())
        plan->GetCoreForceGroup()->CopyTo(*own);
    task->SetLocation(objective);
    const ZRDateTime end = objectiveTask->GetEndTime();
    // The Defend starts a minute from now but no later than the objective task ends: at 10:00 with
    // an end of 10:30 it starts at 10:01, with an end of 09:50 at 09:50.
    const ZRDateTime start = std::min(end, now + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    task->SetHHourTimeClamped(start);
    ScenTask* mission = plan->GetMissionTask();
    // The mission task serves as the timing reference only while its start-at time is still later
    // than the Defend's start.
    if (mission && mission->GetStartAtTime() > task->GetStartTime())
        task->EstimateTimings(mission, 2, task);
    else
        task->EstimateTimings(nullptr, 1, task);
    task->CopySettingsFrom(*objectiveTask);
    task->SetPriority(objectiveTask->GetPriority());
    // A facing is carried over only if it was set explicitly. An automatic one is left for the new
    // task to work out.
    if (!objectiveTask->IsAutoFacing()) {
        task->SetFacing(objectiveTask->GetFacing());
        task->SetAutoFacing(false);
    }
    return PlanHoldTask(plan, mode, flag, value, 11, task, {}, ZRDuration(0));
}
