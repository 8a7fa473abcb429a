// The unit's own task that stands for a whole mission while the mission is
// planned, the short tasks of a unit without orders, and the formation a work
// task takes from its objective.
#include <algorithm>

#include "ai/plans/PositionChoice.h"
#include "ai/plans/TaskRouteAvoidingTasks.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Work still under way or to come. FillWorkTaskGroup uses this to skip support tasks in any other
// state, whose forces are then not held back from the whole group.
bool PlanSchedulingWorkTasksIsActive(const ScenTask& task) { return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture; }

// Objectives whose Defend work tasks stand in the objective's formation.
bool HoldsGroundInFormation(int objectiveType)
{
    // SetTaskFormation asks this twice: a Defend task for one of these takes the objective's
    // formation, while for any other objective it takes at most a fixed facing.
    return objectiveType == kTaskSecure || objectiveType == kTaskSecureCrossing ||
           objectiveType == kTaskDenyCrossing || objectiveType == kTaskConstructBridge;
}

// Objectives whose work task goes where the reachable point is, rather than
// to a chosen position inside the objective.
bool GoesToAdjustedPoint(int objectiveType)
{
    // Types that fall to the default, such as Secure or Deny Crossing, go on to the defensive
    // position search in PlaceWorkTask unless another of its conditions ends it earlier.
    switch (objectiveType) {
    case kTaskConstructBridge:
    case kTaskAttack:
    case kTaskProbe:
    case kTaskMove:
    case kTaskAssault:
    case kTaskReorg: return true;
    default: return false;
    }
}

// An Assault objective overrides whatever mode the caller asked for.
int TimingModeFor(int objectiveType, int mode) { return objectiveType == kTaskAssault ? kTimingNoLead : mode; }

} // namespace

// The whole group less the groups its running support tasks keep behind, or
// the core group.
static void FillWorkTaskGroup(ScenTask& task, ScenMissionPlan& plan, bool wholeGroup)
{
    ScenForceGroup* group = task.GetForceGroup();
    if (!group)
        return;
    // Without a total or core group to copy, the task keeps the group it already had; in the
    // whole-group case the support groups are still taken out of it.
    if (wholeGroup) {
        if (ScenForceGroup* total = plan.GetTotalForceGroup())
            total->CopyTo(*group);
        for (const CPodIDPtr<ScenTask>& entry : plan.GetObsoleteTasks()) {
            const ScenTask* support = entry.Get();
            // The status is tested again here, so an entry of this list counts only while its task
            // is current or future and its group has a root force.
            if (support && PlanSchedulingWorkTasksIsActive(*support) && support->GetForceGroup() &&
                support->GetForceGroup()->HasRootForce())
                group->RemoveGroup(*support->GetForceGroup());
        }
    } else if (ScenForceGroup* core = plan.GetCoreForceGroup()) {
        core->CopyTo(*group);
    }
}

// Builds the unit's task for the plan's objective in one of two ways: a copy of the objective when
// this unit owns it, or a fresh task from MakeDerivedWorkTask when another force does. Both then
// share the route handling at the end. Returns null without a plan, an objective or a created
// task.
ScenTask* ScenPlanScheduling::MakeWorkTask(ScenMissionPlan* plan, int timingMode, bool wholeGroup)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return nullptr;
    ScenTask* task = nullptr;
    if (objective->GetForce() != m_owner) {
        // The caller's timingMode has no effect on this path; the derived task is timed from its
        // superiors.
        task = MakeDerivedWorkTask(plan, wholeGroup);
    } else {
        task = CreateTask(m_owner, objective->GetType(), plan, kTaskClassDerivedMission);
        if (!task)
            return nullptr;
        task->CopyFrom(*objective);
        // Status, class and plan are set after the copy, so they hold whatever CopyFrom brought
        // over from the objective.
        task->SetStatus(kTaskCurrent);
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(plan);

        ScenScenario* scenario = ScenScenario::Get();
        const ZRDateTime now = scheduling::GameNow();
        // Up to and including the scenario's start time the copied times stand unchanged.
        if (scenario && now > scenario->GetStartTime()) {
            // The start moves to at least one step past now but never beyond the end. With now
            // 100, start 90 and end 150 it becomes 101; with end 95 it becomes 95, leaving a task
            // of no length.
            const ZRDateTime start = std::min(task->GetEndTime(), std::max(task->GetStartTime(), now + ZRDuration(1)));
            // Read before the start is written, so the end put back is the one the copy gave.
            const ZRDateTime end = task->GetEndTime();
            task->SetStartTimeClamped(start);
            task->SetEndTimeClamped(end);
            task->SetHHourFrom(*objective);
        }
        // The three linked-task lists start empty: the copy leaves the links the new task's own.
        FillWorkTaskGroup(*task, *plan, wholeGroup);
        task->EstimateTimings(objective, TimingModeFor(objective->GetType(), timingMode), task);
        task->CopySettingsFrom(*objective);
        task->SetPriority(objective->GetPriority());
        // Formation comes before placement, because PlaceWorkTask branches on the formation type
        // and limits its search by the subgroup. The group filled above is needed there too, for
        // choosing a position.
        SetTaskFormation(plan, task);
        PlaceWorkTask(*plan, *task, *objective);
    }
    if (!task)
        return nullptr;
    // Common end of both kinds.
    if (task->GetRouteType() == kRouteUnspecified)
        task->SetRouteType(kRouteAvoidance);
    // The route is worked out anew for the finished task; if that yields no points, the old route
    // is dropped rather than kept.
    if (task->HasRoute()) {
        FPRouteOutput output;
        RejoinTaskRoute(output, *task);
        if (output.HasPoints())
            task->ReplaceRouteOutput(output);
        else
            task->ClearRoute();
    }
    return task;
}

void ScenPlanScheduling::PlaceWorkTask(ScenMissionPlan& plan, ScenTask& task, ScenTask& objective)
{
    ScenRealForce* force = task.GetForce();
    // A unit that stays in place is put where it stands, and neither the reachable point nor the
    // objective's planning point is consulted.
    if (task.GetFormationType() == kFormationInSitu) {
        if (force)
            task.SetLocation(force->GetLocation());
        return;
    }
    const Point original = task.GetLocation();
    Point adjusted = original;
    const bool secondGridOnly = AdjustTaskLocation(&plan, &task, adjusted);
    // Any one of these settles for the adjusted point. The point it replaces is kept as planning
    // point two, and only when the location really changes.
    if ((force && force->IsInPlayerPlan()) || secondGridOnly || GoesToAdjustedPoint(objective.GetType())) {
        if (adjusted != original) {
            task.SetPlanningPointTwo(original);
            task.SetLocation(adjusted);
        }
        return;
    }
    // Ground to hold: a position inside the objective.
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t step = table ? table->GetMeanStepLength() : 0;
    // The search radius is never below one mean terrain step. In a subgroup it is also held to 0.7
    // of the subgroup's offset: with step 100, area radius 800 and offset 1000 it is 700; with
    // offset 100 the 70 is raised to 100.
    int32_t radius = std::max(step, task.GetAreaRadius());
    if (const ScenFormationSubGroup* subGroup = task.GetFormationSubGroup()) {
        const int32_t offset = CPodFloatToInt(CPodFloat(0.7) * subGroup->GetOffsetDistance());
        radius = std::max(step, std::min(task.GetAreaRadius(), offset));
    }
    // The objective's planning point one remembers the position chosen earlier, so a later task
    // for the same objective goes there without a new search.
    Point chosen = objective.GetPlanningPointOne();
    if (chosen.IsNull() && task.GetForceGroup() && task.GetForceGroup()->HasRootForce()) {
        // At a crossing the search is anchored there, within 500 of it.
        Point target = adjusted;
        if (objective.GetType() == kTaskSecureCrossing || objective.GetType() == kTaskDenyCrossing) {
            ScenCrossingPoint* crossing = task.GetCrossingPoint();
            if (!crossing && scenario)
                crossing = scenario->FindNearestCrossingPoint(adjusted);
            if (crossing) {
                target = crossing->GetLocation();
                // This cap comes after the step minimum, so on terrain with steps longer than 500
                // the cap wins.
                radius = std::min<int32_t>(radius, 500);
            }
        }
        chosen = ChooseDefensivePosition(target, *task.GetForceGroup(), task.GetType(), &plan, radius, true,
                                         Point::Null(), nullptr, Point::Null(), 0, &task);
    }
    // If nothing was chosen the task stays at its original location; here the adjusted point
    // served only as the search anchor. A choice equal to the original is not recorded on the
    // objective.
    if (!chosen.IsNull() && chosen != original) {
        task.SetPlanningPointTwo(original);
        task.SetLocation(chosen);
        objective.SetPlanningPointOne(chosen);
    }
}

ScenTask* ScenPlanScheduling::MakeTemporaryWorkTask(ScenMissionPlan* plan, int timingMode)
{
    ScenTask* task = MakeWorkTask(plan, timingMode, false);
    // MakeWorkTask has marked the task as derived, so the temporary class must be set afterwards.
    // Such a task takes the core group, not the whole one.
    if (task)
        task->SetTaskClass(kTaskClassTempMission);
    return task;
}

ScenTask* ScenPlanScheduling::MakeDerivedWorkTask(ScenMissionPlan* plan, bool wholeGroup)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return nullptr;
    ScenTask* task = CreateTask(m_owner, objective->GetType(), plan, kTaskClassDerivedMission);
    if (!task)
        return nullptr;
    FillWorkTaskGroup(*task, *plan, wholeGroup);
    const ZRDateTime end = objective->GetEndTime();
    // Starts one step from now whatever start the objective has, but no later than the objective's
    // end.
    const ZRDateTime start = std::min(end, scheduling::GameNow() + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    task->SetHHourFrom(*objective);
    task->EstimateTimings(objective, TimingModeFor(objective->GetType(), kTimingFromSuperiors), task);
    task->CopySettingsFrom(*objective);
    task->SetRouteType(objective->GetRouteType());
    SetTaskFormation(plan, task);
    task->SetCrossingPoint(objective->GetCrossingPoint());
    // Asked only once the group and formation are set. Unlike PlaceWorkTask, this records nothing
    // on the objective.
    task->SetLocation(GetFormationPosition(plan, task));
    if (objective->GetType() == kTaskConstructBridge)
        task->SetRestLevel(kRestNone);
    return task;
}

// A null point means the unit's present location, and an end of zero minutes means the end is
// worked out here.
ScenTask* ScenPlanScheduling::CreateTemporaryTask(ScenMissionPlan* plan, const ZRDateTime& end, const Point& point,
                                                  int taskType)
{
    ScenTask* task = CreateTask(m_owner, taskType, plan, kTaskClassTempMission);
    if (!task)
        return nullptr;
    if (plan && plan->GetCoreForceGroup() && task->GetForceGroup())
        plan->GetCoreForceGroup()->CopyTo(*task->GetForceGroup());
    const Point location = point.IsNull() ? m_owner->GetLocation() : point;
    task->SetLocation(location);
    // A Hold is in situ even when a different point was given.
    if (taskType == kTaskHold || location == m_owner->GetLocation())
        task->SetFormationType(kFormationInSitu);

    ZRDateTime finish = end;
    if (finish.GetMinutes() == 0) {
        const ScenOpPlan* opPlan = m_owner->GetOpPlan();
        // An open end runs to one step before the next future plan's objective starts, so a start
        // at 600 gives 599. Without such a plan or objective it runs to the scenario's end.
        const ScenMissionPlan* next = opPlan ? opPlan->GetNextFuturePlan(plan) : nullptr;
        if (next && next->GetObjectiveTask())
            finish = next->GetObjectiveStartTime() - ZRDuration(1);
        else
            finish = scheduling::ScenarioEnd();
    }
    const ZRDateTime start = std::min(finish, scheduling::GameNow() + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(finish);
    task->SetHHourTimeClamped(start);
    if (taskType == kTaskHold) {
        const ScenScenario* scenario = ScenScenario::Get();
        const CPodFloat factor = scenario ? scenario->GetDelayFactor() : CPodFloat(1);
        // The wait before a Hold begins scales with the scenario's delay factor: 5 at factor 1, 10
        // at factor 2.
        task->SetStartAtTimeClamped(start + ZRDuration(5) * factor);
    } else {
        task->EstimateTimings(nullptr, kTimingFromSuperiors, nullptr);
    }
    return task;
}

// Sets the formation in one of three ways: the objective's own with the unit's subgroup, a facing
// only, or the objective's without a subgroup. The last two then overwrite the formation type,
// except for an Exit objective that is not in situ.
void ScenPlanScheduling::SetTaskFormation(ScenMissionPlan* plan, ScenTask* task)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective || !task)
        return;
    const ScenTask* boss = plan->GetBossTask();
    const int t = task->GetType();
    const int o = objective->GetType();
    const int f = objective->GetFormationType();
    const bool inSitu = f == kFormationInSitu || t == kTaskHold;
    if (f != kFormationNone && t != kTaskBombard && t != kTaskFire &&
        (t == o || (t == kTaskDefend && HoldsGroundInFormation(o)))) {
        ScenFormationSubGroup* subGroup = nullptr;
        // A unit counts as alone only when the plan has no boss task and the objective's
        // formation, if there is one, holds no subgroup for it.
        bool alone = !boss;
        if (objective->GetFormation()) {
            subGroup = objective->FindSubGroupOfForce(m_owner);
            alone = !subGroup && !boss;
        }
        task->SetFormationSubGroup(subGroup);
        task->SetFormationFrom(*objective, true, alone, subGroup);
        // Set last, so the type taken from the objective cannot replace it; this matters for a
        // Hold whose objective has another formation.
        if (inSitu)
            task->SetFormationType(kFormationInSitu);
        return;
    }
    if (t == kTaskMove || (t == kTaskDefend && !HoldsGroundInFormation(o))) {
        if (!objective->IsAutoFacing()) {
            task->SetFacing(objective->GetFacing());
            task->SetAutoFacing(false);
        }
    } else {
        task->SetFormationFrom(*objective, true, false, nullptr);
    }
    if (inSitu)
        task->SetFormationType(kFormationInSitu);
    else if (o != kTaskExit)
        task->SetFormationType(kFormationUnspecified);
}
