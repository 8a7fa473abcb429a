// Keeping a following base's Depot phase current: dropped once the mission
// has reached its exit, moved forward when the boss's mission moves on.
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"

using namespace taskprocedures;

namespace {

// Both reassessments below stamp this procedure, but only ReassessDepotLocation asks IsDue about
// it before acting.
constexpr int kDepotProcedure = 22;
constexpr int kActivityChangingDepot = 22;

// Plan tasks are searched before obsolete ones and the first Depot phase found wins; entries that
// no longer resolve to a task are passed over.
ScenTask* FindDepotPhase(const ScenMissionPlan& plan)
{
    for (const ScenMissionPlan::TaskList* list : {&plan.GetPlanTasks(), &plan.GetObsoleteTasks()})
        for (const CPodIDPtr<ScenTask>& entry : *list)
            if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == kPlanTaskDepot)
                return task;
    return nullptr;
}

bool IsHeldGround(int control) { return control == 2 || control == 3; }

} // namespace

// Returns 5 once the phase is dropped and the mission rescheduled, and 0 when nothing changes. The
// scheduler's own answer travels separately in reason, which is 0 on every early return.
int TaskDoctrine::ReassessExitDepot(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!plan || !side || !scheduling)
        return 0;
    ScenTask* depot = FindDepotPhase(*plan);
    const ScenRealForce* base = depot ? depot->GetForce() : nullptr;
    if (!base || base->IsInPlayerPlan())
        return 0;
    ZRPoint<int32_t> exit;
    int32_t radius = 0;
    if (!unit->FindExitObjective(exit, radius, plan, nullptr))
        return 0;
    const ScenTask* objective = plan->GetObjectiveTask();
    const ScenTask* mission = plan->GetMissionTask();
    // All of these must hold before the phase goes: an Exit objective, a mission located within
    // the exit's radius, and an exit cell whose control code is neither 2 nor 3.
    if (!objective || objective->GetType() != kTaskExit || !mission ||
        mission->GetLocation().IsFartherThan(exit, radius) || IsHeldGround(side->GetCellControl(exit)))
        return 0;
    const ZRDateTime now = Now();
    {
        // The local pointer is taken before the lists let go of the task, so a reference is still
        // held when Delete runs. Both lists are cleared because FindDepotPhase may have found the
        // task in either.
        CPodPtr<ScenTask> keep(depot);
        plan->RemoveObsoleteTask(depot);
        plan->RemovePlanTask(depot);
        depot->Delete();
    }
    task.RaiseChangeKind(8);
    task.SetVersionStamp(now, false);
    // Scheduling comes after the removal so that it works on a plan without the Depot phase.
    reason = scheduling->ScheduleMission(plan, 2, 1, 0, nullptr);
    Stamp(*unit, kDepotProcedure, now);
    Stamp(*unit, kReviewStamp, now);
    RecordActivity(*unit, kActivityChangingDepot, now);
    return 5;
}

// Returns 4 when the depot's task has been given a new location, else 0.
int TaskDoctrine::ReassessDepotLocation(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!unit || !plan || unit->IsResting() || unit->IsReorging())
        return 0;
    const ZRDateTime now = Now();
    if (!IsDue(*unit, kDepotProcedure, now) || task.GetPlanTaskType() != kPlanTaskDepot || unit->IsInPlayerPlan() ||
        unit->IsStatic() || !task.GetBasing())
        return 0;
    ScenTask* boss = plan->GetBossTask();
    ScenMissionPlan* bossPlan = boss ? boss->GetMissionPlan() : nullptr;
    ScenTask* bossMission = bossPlan ? bossPlan->GetMissionTask() : nullptr;
    ScenDepot* depot = unit->GetDepot();
    if (!bossPlan || !depot)
        return 0;
    // A location is chosen only if the depot first agrees to redeploy. Failing either step leaves
    // without a stamp, so the procedure is still due at the next call.
    if (!depot->ShouldRedeploy(bossPlan, bossMission, &task) || !depot->ChooseDeployLocation(bossPlan, bossMission, &task))
        return 0;
    task.RaiseChangeKind(8);
    task.SetVersionStamp(now, false);
    // The stamp carries the time left to the end of the boss's mission, or zero when the boss's
    // plan has no mission task.
    if (SOPLastActionedTimes* procedures = unit->GetSOPTimes()) {
        procedures->SetActioned(kDepotProcedure, now,
                                bossMission ? MinutesUntil(now, bossMission->GetEndTime()) : ZRDuration(0));
        procedures->SetActioned(kChangeStamp, now, ZRDuration(0));
    }
    RecordActivity(*unit, kActivityChangingDepot, now);
    return 4;
}
