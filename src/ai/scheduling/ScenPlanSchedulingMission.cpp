// Mission scheduling: the plan's route pruned, its work task made or moved,
// its support tasks kept up to date, and the doctrine asked to plan it; when
// the doctrine fails, the plan is put back as it was.
#include <algorithm>

#include "ai/intel/LocationSearch.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/plans/PlanCrossingGroups.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"

namespace {

using Point = ZRPoint<int32_t>;
using TaskVector = ScenMissionPlan::TaskVector;

// The standing procedure that records the unit's last mission scheduling.
constexpr int kMissionScheduleProcedure = 15;

// Completed and otherwise ended tasks hold no forces back; RemoveSupportGroups relies on this.
bool PlanSchedulingMissionIsActive(const ScenTask& task) { return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture; }
bool IsLivePlan(const ScenMissionPlan& plan)
{
    return plan.GetStatus() == ScenMissionPlan::kCurrent || plan.GetStatus() == ScenMissionPlan::kFuture;
}
// A CPtr can still point to an object after its Delete, so a non-null pointer proves nothing.
// Being in a database is what tells a live object from a deleted one here.
bool InDatabase(const CPodPersistent* object) { return object && object->GetDatabase(); }

void DeleteLive(const TaskVector& tasks)
{
    // The doctrine may have deleted some of these already; they are passed over rather than
    // deleted twice.
    for (const CPodPtr<ScenTask>& entry : tasks)
        if (InDatabase(entry.Get()))
            entry->Delete();
}

// Removes every way-point up to the first one (but the last) that the unit
// stands on or within reach of.
void PruneWaypoints(ScenTask* task, const Point& at, int32_t personnel)
{
    // A single way-point is the destination and stays.
    if (!task || task->GetWaypointCount() <= 1)
        return;
    // The last way-point is not tested. With A, B, C, D and the unit at B, the match is at index
    // 1, so the front is removed twice and C, D remain. The return matters, as the indexes have
    // shifted by then.
    for (int i = 0; i + 1 < task->GetWaypointCount(); ++i) {
        const Point waypoint = task->GetWaypoint(i);
        if (waypoint == at || IsWithinReach(waypoint, at, personnel, false)) {
            for (int n = 0; n <= i; ++n)
                task->RemoveWaypoint(0);
            return;
        }
    }
}

// Support tasks are kept in the plan's obsolete list: the CreateSupport methods add them there.
// The forces of those still active are taken out of the group given.
void RemoveSupportGroups(ScenMissionPlan& plan, ScenForceGroup& group)
{
    for (const CPodIDPtr<ScenTask>& entry : plan.GetObsoleteTasks()) {
        const ScenTask* support = entry.Get();
        if (support && PlanSchedulingMissionIsActive(*support) && support->GetForceGroup() && support->GetForceGroup()->HasRootForce())
            group.RemoveGroup(*support->GetForceGroup());
    }
}

void CopyToCoreAndMain(ScenMissionPlan& plan, const ScenTask* task)
{
    const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
    if (!group)
        return;
    // The task may share its group with the plan; copying a group onto itself is avoided.
    for (ScenForceGroup* destination : {plan.GetCoreForceGroup(), plan.GetMainForceGroup()})
        if (destination && destination != group)
            group->CopyTo(*destination);
}

} // namespace

// What one scheduling pass must remember so that UndoSchedule can put the plan back. The CPtr
// members keep the tasks readable even if the doctrine deletes them.
struct ScenPlanScheduling::ScheduleState {
    ScenMissionPlan* plan = nullptr;
    int timingMode = 0;
    int reportNow = 0;
    CPtr<ScenTask> savedMission;
    CPtr<ScenTask> workTask;
    TaskVector planTasks;
    TaskVector linkedTasks;
    TaskVector supportTasks;
    // The schedule count before this pass, and what was added to it while the doctrine planned;
    // both exits put the former back if the latter is not 0.
    int32_t countBefore = 0;
    int32_t countAdded = 0;
    // True when the pass made its own work task, false when the caller supplied one. It decides
    // whether support tasks are scheduled, who removes the work task and whether a failed mission
    // is dropped.
    bool madeHere = false;
    bool hasSupport = false;
    bool setAside = false;
};

// Returns 0 when the mission was planned, otherwise a reason. With no work task given and
// reportNow 1, a mission that failed in the doctrine and was dropped also gives 0, see
// UndoSchedule. CreateIndependentTask passes its own work task, so it does see the failure and can
// retry.
int ScenPlanScheduling::ScheduleMission(ScenMissionPlan* plan, int timingMode, int reportNow, int reactionStatus,
                                        ScenTask* workTask)
{
    if (!plan)
        return kReasonNotFeasible;
    // A doctrine may end or delete the plan while it plans it.
    CPtr<ScenMissionPlan> keep(plan);
    // Without this, a plan that was not live to begin with would be taken below for one the
    // doctrine had ended.
    const bool liveAtEntry = IsLivePlan(*plan);
    ScheduleState state;
    state.plan = plan;
    state.timingMode = timingMode;
    state.reportNow = reportNow;

    // 1. What the plan stands on now.
    m_owner->SetReactionStatus(reactionStatus);
    ScenTask* objective = plan->GetObjectiveTask();
    ScenTask* boss = plan->GetBossTask();
    state.savedMission = plan->GetMissionTask();
    const Point at = m_owner->GetLocation();
    // Both versions are read at the start, before way-points are pruned, and compared in step 9 to
    // see whether the plan knew the boss task's latest version.
    const int32_t seenVersion = plan->GetSeenVersion();
    const int32_t bossVersion = boss ? boss->GetVersionCount() : 0;
    ScenForceGroup* total = plan->GetTotalForceGroup();
    const int32_t personnel = total && total->HasRootForce() ? total->GetValues()->personnel : 0;
    // Without an objective the plan is left unchanged, though the unit's reaction status has
    // already been set.
    if (!objective)
        return kReasonNotFeasible;

    // 2. Way-points already passed.
    if (!boss || boss->GetType() != kTaskDelay) {
        PruneWaypoints(boss, at, personnel);
        PruneWaypoints(objective, at, personnel);
    }
    // 3.
    plan->UpdateCrossingPoint();

    // 4. The work task.
    if (workTask) {
        state.workTask = workTask;
        // A task placed where the unit stands, or one with several way-points, keeps its location.
        if (workTask->GetLocation() != at && workTask->GetWaypointCount() == 1) {
            const Point old = workTask->GetLocation();
            Point moved = old;
            AdjustTaskLocation(plan, workTask, moved);
            if (moved != old) {
                // For this plan task type, the same point may also be a way-point of the objective
                // and the boss task. They are moved along with it, or their routes would still
                // lead through the old place.
                if (workTask->GetPlanTaskType() == kPlanTaskAdvanceToFUP) {
                    if (objective->GetWaypointCount() > 1)
                        objective->ReplaceWaypoint(old, moved);
                    if (boss && boss->GetWaypointCount() > 1)
                        boss->ReplaceWaypoint(old, moved);
                }
                workTask->SetLocation(moved);
            }
        }
    } else {
        state.madeHere = true;
        state.workTask = MakeWorkTask(plan, timingMode, true);
        if (!state.workTask)
            return kReasonNotFeasible;
        // The plan knows the work task for as long as this pass lasts; success and undo both clear
        // the entry.
        plan->SetWorkTask(state.workTask.Get());
    }
    ScenTask* work = state.workTask.Get();

    // 5, 6. Completed plan tasks go; the support tasks.
    if (state.madeHere) {
        // Support tasks are scheduled only when the plan's total group is led by the op plan's own
        // force.
        plan->PurgeCompletedTasks();
        const ScenOpPlan* opPlan = plan->GetOpPlan();
        if (total && opPlan && total->GetRootForce() == opPlan->GetForce())
            state.hasSupport = ScheduleSupportTasks(plan, work);
    }
    // Support tasks left from earlier passes count too. The next two steps depend on their order:
    // supporting forces leave the work task's group first, and the reduced group is then copied to
    // core and main.
    state.hasSupport = state.hasSupport || !plan->HasNoObsoleteTasks();
    // 7. Groups kept behind by running support tasks do not plan with the mission.
    if (state.hasSupport && work->GetForceGroup())
        RemoveSupportGroups(*plan, *work->GetForceGroup());
    // 8.
    CopyToCoreAndMain(*plan, work);
    objective->SetStatus(kTaskCurrent);
    work->SetStatus(kTaskCurrent);

    // 9. The boss task catches up with the plan.
    if (state.madeHere && boss) {
        ScenRealForce* bossForce = boss->GetForce();
        // The boss task is touched only if it belongs to the same force that leads the plan and
        // has not changed since the plan last saw it.
        if (total && bossForce == total->GetRootForce() && bossVersion == seenVersion) {
            if (boss->GetStatus() == kTaskFuture)
                boss->SetStatus(kTaskCurrent);
            ScenMissionPlan* bossPlan = boss->GetMissionPlan();
            // The boss task's plan may have further tasks still waiting; those in the future
            // become current with it.
            if (bossPlan && bossPlan->GetPlanSubject() == bossForce && boss->GetStatus() == kTaskCurrent)
                for (ScenTask* task : {bossPlan->GetBossTask(), bossPlan->GetObjectiveTask(), bossPlan->GetMissionTask()})
                    if (task && task->GetStatus() == kTaskFuture)
                        task->SetStatus(kTaskCurrent);
        }
    }

    // 10. The lists set aside while the doctrine plans.
    if (!state.madeHere || state.hasSupport) {
        // With a count of 3 and 2 discarded tasks, the doctrine sees 5, and 3 comes back
        // afterwards. The lists are held in the state so that a failure can restore them.
        state.countAdded = plan->CountDiscardedNonDepotTasks();
        state.countBefore = plan->GetScheduleCount();
        plan->SetScheduleCount(state.countBefore + state.countAdded);
        plan->TakeTaskLists(state.planTasks, state.linkedTasks, state.supportTasks);
        state.setAside = true;
    } else {
        // With no support tasks and a work task made here, the old plan tasks are deleted
        // outright. An undo then has empty lists to restore.
        plan->DeletePlanTasks();
    }
    // 11.
    plan->SetMissionTask(work);
    plan->SetAnalysisValue(work->GetAnalysis().GetForceRatio());

    // 12. The doctrine plans.
    // A type without a doctrine is not planned.
    int reason = kReasonNotInterested;
    // The doctrine is chosen by task type and by the establishment of the work task's force; a
    // task without a force passes null.
    const ScenRealForce* workForce = work->GetForce();
    if (PlanDoctrine* doctrine =
            PlanDoctrine::GetForUnitTaskType(work->GetType(), workForce ? workForce->GetEstabForce() : nullptr))
        reason = doctrine->PlanMission(plan, timingMode, reportNow, reactionStatus);

    // Ended or deleted while it was planned: only the tasks set aside, which
    // nothing else holds, are dealt with.
    if (!InDatabase(plan) || (liveAtEntry && !IsLivePlan(*plan))) {
        // A plan that still exists must drop its references to the support tasks before they are
        // deleted.
        if (InDatabase(plan))
            for (const CPodPtr<ScenTask>& entry : state.supportTasks)
                plan->RemovePendingTask(entry.Get());
        DeleteLive(state.planTasks);
        DeleteLive(state.supportTasks);
        // The former mission task goes too, unless the plan still exists and is using it.
        ScenTask* saved = state.savedMission.Get();
        if (InDatabase(saved) && (!InDatabase(plan) || plan->GetMissionTask() != saved))
            saved->Delete();
        // A doctrine may succeed and end the plan all the same; that still counts as a scheduling
        // done.
        if (reason == 0)
            if (SOPLastActionedTimes* times = m_owner->GetSOPTimes())
                times->SetActioned(kMissionScheduleProcedure, scheduling::GameNow(), ZRDuration(0));
        return reason;
    }
    if (reason != 0)
        return UndoSchedule(state, reason);

    // Success.
    if (state.madeHere)
        plan->SetWorkTask(nullptr);
    // The former mission task was kept until now in case of an undo. It stays if the doctrine made
    // it the mission task again.
    ScenTask* saved = state.savedMission.Get();
    if (InDatabase(saved) && plan->GetMissionTask() != saved)
        saved->Delete();
    if (state.setAside) {
        // The linked tasks set aside are neither restored nor deleted.
        ScenMissionPlan::DeleteTasks(state.planTasks);
        // The support tasks return to the plan, while the old plan tasks have been replaced by the
        // doctrine's.
        plan->RestoreObsoleteTasks(state.supportTasks, true);
        if (state.countAdded != 0)
            plan->SetScheduleCount(state.countBefore);
    }
    if (SOPLastActionedTimes* times = m_owner->GetSOPTimes())
        times->SetActioned(kMissionScheduleProcedure, scheduling::GameNow(), ZRDuration(0));
    return 0;
}

// Puts the plan back step by step: new tasks out, former mission task in, lists and count
// restored, groups copied from the mission task. The order matters, since the groups are taken
// from whatever mission task stands at the end.
int ScenPlanScheduling::UndoSchedule(ScheduleState& state, int reason)
{
    ScenMissionPlan* plan = state.plan;
    ScenTask* saved = state.savedMission.Get();
    // 1. What the doctrine made goes.
    if (plan->GetMissionTask() != saved) {
        // Skipped when the mission task is still the former one, as when the caller passed in the
        // plan's own mission task; deleting it then would destroy what is to be kept.
        if (ScenTask* present = plan->GetMissionTask()) {
            plan->SetMissionTask(nullptr);
            present->Delete();
        }
        plan->DeletePlanTasks();
    }
    // 2.
    ScenTask* work = state.workTask.Get();
    // A work task from the caller, such as the retry of CreateIndependentTask, is deleted unless
    // it is the plan's mission task.
    if (!state.madeHere && InDatabase(work) && work != plan->GetMissionTask())
        work->Delete();
    // 3. The mission task as it was, or a fresh work task.
    if (state.madeHere) {
        // The doctrine may have deleted the former mission task. The plan then lets go of it
        // before a new work task is made in its place.
        if (InDatabase(saved)) {
            plan->SetMissionTask(saved);
        } else {
            plan->SetMissionTask(nullptr);
            plan->SetMissionTask(MakeWorkTask(plan, state.timingMode, true));
        }
        // The work task made for this pass is not left behind.
        if (InDatabase(work) && work != plan->GetMissionTask())
            work->Delete();
        plan->SetWorkTask(nullptr);
    } else if (saved) {
        if (InDatabase(saved))
            plan->SetMissionTask(saved);
    }
    // 4. The lists as they were.
    plan->RestoreTaskLists(state.planTasks, state.linkedTasks, state.supportTasks);
    if (state.countAdded != 0)
        plan->SetScheduleCount(state.countBefore);
    // 5.
    CopyToCoreAndMain(*plan, plan->GetMissionTask());
    // 6. A mission of the unit's own making is dropped; reported now, that is
    // the answer.
    if (state.madeHere) {
        // A mission whose work task came from the caller is not dropped here, so the caller can
        // try again with the same plan.
        DropMission(plan, reason, state.reportNow);
        if (state.reportNow == 1)
            return 0;
    }
    return reason;
}

// Returns whether the plan has support tasks after this call, made now or, for the depot, already
// there. The work task must have a force group, since base and crossing groups are found in it.
bool ScenPlanScheduling::ScheduleSupportTasks(ScenMissionPlan* plan, ScenTask* workTask)
{
    if (!plan || !workTask || !workTask->GetForceGroup())
        return false;
    bool hasSupport = false;
    ScenForceGroup& group = *workTask->GetForceGroup();
    ScenTask* objective = plan->GetObjectiveTask();
    ScenScenario* scenario = ScenScenario::Get();

    // 1. The supply base's depot task.
    ScenRealForce* depotBase = nullptr;
    ScenRealForce* base = group.ChooseBase();
    // Bases in the player's plan are left alone, and a depot task needs both basing on the work
    // task and a depot at the base.
    if (base && !base->IsInPlayerPlan() && workTask->GetBasing() && base->GetDepot()) {
        ScenDepot* depot = base->GetDepot();
        ScenTask* depotTask = plan->FindDepotTask(depot);
        Point exitPoint = Point::Null();
        int32_t exitRadius = 0;
        const bool exit = m_owner->FindExitObjective(exitPoint, exitRadius, plan, workTask);
        const ScenSide* side = m_owner->GetSide();
        // The exit point is meaningful only if one was found, so its cell is looked up only then.
        const int control = side && exit ? side->GetCellControl(exitPoint) : 0;
        if (exit && objective && objective->GetType() == kTaskExit &&
            !workTask->GetLocation().IsFartherThan(exitPoint, exitRadius) && control != 2 && control != 3) {
            // Close to the exit the depot task is given up. It is taken off both lists before the
            // delete so that the plan keeps no reference to it.
            if (depotTask && plan->IsObsoleteTask(depotTask)) {
                plan->RemoveObsoleteTask(depotTask);
                plan->RemovePlanTask(depotTask);
                depotTask->Delete();
            }
        } else if (depotTask) {
            hasSupport = true;
            depotBase = base;
            // An existing depot task counts as support even if it stays put. A pending one is not
            // moved.
            if (!plan->HasPendingTask(depotTask) && depot->ShouldRedeploy(plan, workTask, depotTask))
                depot->ChooseDeployLocation(plan, workTask, depotTask);
        } else if (depot->CreateBaseTask(plan, workTask)) {
            hasSupport = true;
            depotBase = base;
        }
    }

    // 2. Groups that must cross water to reach the work task's place.
    if (workTask->GetFormationType() == kFormationInSitu)
        return hasSupport;
    // An in-situ work task has returned by now. The depot base, null unless it has a depot task,
    // is handed over with the group.
    ForceGroupVector crossing;
    CollectCrossingGroups(group, workTask->GetLocation(), m_owner->GetLocation(), depotBase, workTask->GetType(),
                          plan, crossing);
    for (const CPodPtr<ScenForceGroup>& entry : crossing) {
        ScenForceGroup* part = entry.Get();
        hasSupport = true;
        // Away from bridge building, the groups simply defend where they are: the null point
        // stands for the group root's location.
        if (workTask->GetType() != kTaskConstructBridge && !m_owner->IsOnMissionOfType(kTaskConstructBridge, plan)) {
            CreateSupportDefendTask(plan, workTask, part, Point::Null(), kPlanTaskStaticDefend);
            continue;
        }
        // The work task's own crossing comes first, then the one nearest to its location.
        ScenCrossingPoint* site = workTask->GetCrossingPoint();
        if (!site && scenario)
            site = scenario->FindNearestCrossingPoint(workTask->GetLocation());
        // Starts at the crossing and is moved by the search to the nearest spot connected with the
        // group. The checks before the search keep it from running without a site or a root.
        Point place = site ? site->GetLocation() : Point::Null();
        const ScenRealForce* root = part->GetRootForce();
        const ForceGroupValues* values = part->GetValues();
        const bool found = site && root &&
                           FindNearestConnectedLocation(place, root->GetLocation(), values->GetMovementClass(), 0,
                                                        false, 0, Point::Null());
        // A spot 620 from the crossing is too far, and the group defends where it is. At 480 a
        // group able to bridge gets the bridge task, and any other defends at that spot.
        if (!found || place.IsFartherThan(site->GetLocation(), 500))
            CreateSupportDefendTask(plan, workTask, part, Point::Null(), kPlanTaskStaticDefend);
        else if (values->CanBuildBridge())
            CreateSupportBridgeTask(plan, workTask, part, place, site, kPlanTaskConstructBridge);
        else
            CreateSupportDefendTask(plan, workTask, part, place, kPlanTaskUnspecified);
    }
    return hasSupport;
}

// Null if the plan, the work task or the group's root is missing. The two callers return on null,
// which is why they can use the group's root and the work task without checking again.
ScenTask* ScenPlanScheduling::CreateSupportTask(ScenMissionPlan* plan, ScenTask* workTask, ScenForceGroup* group,
                                                int taskType)
{
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    if (!plan || !workTask || !root)
        return nullptr;
    ScenTask* task = CreateTask(root, taskType, plan, kTaskClassPlan);
    if (!task)
        return nullptr;
    if (task->GetForceGroup())
        group->CopyTo(*task->GetForceGroup());
    return task;
}

// Times, settings, plan task type and formation of a support task, from its
// work task.
static void TimeSupportTask(ScenTask& task, ScenTask& workTask, int planTaskType)
{
    const ZRDateTime end = workTask.GetEndTime();
    // Starts a minute from now at the earliest but not after the end. At minute 600 a work task
    // from 700 to 900 gives 700; at 880 one from 700 to 870 gives 870.
    const ZRDateTime start = std::min(end, std::max(scheduling::GameNow() + ZRDuration(1), workTask.GetStartTime()));
    task.SetStartTimeClamped(start);
    task.SetEndTimeClamped(end);
    task.SetHHourTimeClamped(start);
    // Runs after the times above are set, with the work task as its reference.
    task.EstimateTimings(&workTask, kTimingFromSuperiors, nullptr);
    task.CopySettingsFrom(workTask);
    task.SetPriority(workTask.GetPriority());
    task.SetPlanTaskType(planTaskType);
    // In situ carries over from the work task; any other formation type is left open.
    task.SetFormationType(workTask.GetFormationType() == kFormationInSitu ? kFormationInSitu
                                                                           : kFormationUnspecified);
}

void ScenPlanScheduling::CreateSupportDefendTask(ScenMissionPlan* plan, ScenTask* workTask, ScenForceGroup* group,
                                                 const Point& point, int planTaskType)
{
    ScenTask* task = CreateSupportTask(plan, workTask, group, kTaskDefend);
    if (!task)
        return;
    // A null point means that the group stays at its root's present location.
    task->SetLocation(point.IsNull() ? group->GetRootForce()->GetLocation() : point);
    TimeSupportTask(*task, *workTask, planTaskType);
    // Once in this list the task's forces are kept out of the mission's group by
    // RemoveSupportGroups.
    plan->AddObsoleteTask(task);
}

void ScenPlanScheduling::CreateSupportBridgeTask(ScenMissionPlan* plan, ScenTask* workTask, ScenForceGroup* group,
                                                 const Point& point, ScenCrossingPoint* crossing, int planTaskType)
{
    ScenTask* task = CreateSupportTask(plan, workTask, group, kTaskConstructBridge);
    if (!task)
        return;
    task->SetLocation(point);
    TimeSupportTask(*task, *workTask, planTaskType);
    // The crossing is set before the extent is limited, so the limit applies to a task that
    // already knows its crossing.
    task->SetCrossingPoint(crossing);
    task->SetCrossingMode(2);
    LimitBridgeTaskExtent(*task);
    plan->AddObsoleteTask(task);
    // Set after the settings were copied from the work task, which could otherwise replace it.
    task->SetRestLevel(kRestNone);
}
