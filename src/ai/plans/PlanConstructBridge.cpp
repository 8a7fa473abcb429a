// The Construct Bridge doctrine: engineers build at the mission's crossing
// while the rest of the force covers them.
#include <algorithm>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Plans the building of a bridge at the mission's location and estimates how long the work takes.
// MakePlan either moves the force up to the site or, once it is close enough, splits the main
// group by engineer value into builders and a covering force. The part that contains the planning
// unit itself gets the direct task, and the other part gets a separate task through
// CreateSiteTask. Building tasks carry the crossing point and the kind to build, which
// GetTaskDuration later reads back to work out the remaining effort.
constexpr int kBuiltKind = 2; // Light Road Bridge
constexpr int32_t kBridgeExtent = 1000;
// A lower limit only: MakePlan uses the grid cell radius instead when that is larger.
constexpr int32_t kSiteRadius = 500;

// Shared base of the cover and engineer tasks, which differ only in what their callers set
// afterwards. Returns null if the plan lacks a mission or scheduler or no task can be made, so
// both callers test the result.
ScenTask* CreateSiteTask(ScenMissionPlan* plan, ScenForceGroup& group, int type)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!mission || !scheduling)
        return nullptr;
    ScenTask* task = scheduling->CreateTask(unit, type, plan, kTaskClassPlan);
    if (!task)
        return nullptr;
    task->SetLocation(mission->GetLocation());
    if (ScenForceGroup* own = task->GetForceGroup())
        group.CopyTo(*own);
    // The later of the mission's start and the next minute, but not past the mission's end. For a
    // mission from 10:00 to 12:00, planning at 09:00 gives 10:00, at 11:00 gives 11:01 and at
    // 12:30 gives 12:00.
    const ZRDateTime start =
        std::min(mission->GetEndTime(), std::max(mission->GetStartTime(), ScenarioNow() + ZRDuration(1)));
    task->SetStartTimeClamped(start);
    task->SetHHourTimeClamped(start);
    task->SetEndTimeClamped(mission->GetEndTime());
    task->EstimateTimings(mission, 2, task);
    task->CopySettingsFrom(*mission);
    // Set after the mission's settings are copied, so the fixed bridge extent has the last word.
    task->SetFrontage(kBridgeExtent);
    task->SetDepth(kBridgeExtent);
    task->SetPriority(mission->GetPriority());
    return task;
}

} // namespace

ScenTask* PlanConstructBridge::CreateCoverTask(ScenMissionPlan* plan, ScenForceGroup& group)
{
    ScenTask* task = CreateSiteTask(plan, group, kTaskDefend);
    if (task) {
        task->SetAutoExtent(true);
        task->SetPlanTaskType(kPlanTaskUnspecified);
        // The preparation option is the task's rest level.
        task->SetRestLevel(2);
    }
    return task;
}

ScenTask* PlanConstructBridge::CreateEngineerTask(ScenMissionPlan* plan, ScenForceGroup& group)
{
    ScenTask* task = CreateSiteTask(plan, group, kTaskConstructBridge);
    if (task) {
        task->SetAutoExtent(false);
        task->SetPlanTaskType(kPlanTaskConstructBridge);
        // Without the crossing point the duration estimate would come out as zero.
        task->SetCrossingPoint(plan->GetCrossingPoint());
        task->SetCrossingMode(kBuiltKind);
        task->SetRestLevel(0);
    }
    return task;
}

// The approach move and the building are exclusive: a force that has to move gets no building task
// in this pass. The result is that of the move, or 0 once the tasks at the site have been laid
// out.
int PlanConstructBridge::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    if (!unit || !mission || !main)
        return 17;
    // Noted before any planning, which may change the plan's work task; the answer is needed at
    // the very end.
    const bool wasWorkTask = plan->GetWorkTask() == mission;
    const ZRPoint<int32_t> here = unit->GetLocation();
    const ZRPoint<int32_t> site = mission->GetLocation();
    const bool canBombard = unit->CanBombard();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    const bool lone = !core || core->IsSingleForce();
    ZRPoint<int32_t> exitPoint;
    int32_t exitRadius = 0;
    const bool exitAbove = unit->FindExitObjective(exitPoint, exitRadius, plan, mission);
    const ScenSideIntel* intel = unit->GetSideIntel();
    const bool enemyNear = intel && intel->SumEnemyStrengthNear(GridLoc(site)) != 0;
    const int32_t radius = std::max(GridLoc::GetCellRadius(), kSiteRadius);
    const int32_t men = main->HasRootForce() ? main->GetValues()->personnel : 0;

    int result = 0;
    bool mustMove = false;
    // A static unit, or one standing exactly on the site, builds where it is. Otherwise a waypoint
    // count other than 1 forces the move. With exactly one, a force beyond the radius may still
    // stay, provided it cannot bombard, no enemy is near the site and the site is within reach.
    if (!unit->IsStatic() && here != site) {
        if (mission->GetWaypointCount() != 1)
            mustMove = true;
        else if (here.IsFartherThan(site, radius) &&
                 (canBombard || enemyNear || !IsWithinReach(site, here, men, false)))
            mustMove = true;
    }
    if (mustMove) {
        result = PlanApproachMove(plan, mode, flag, value, true);
    } else {
        // Done before the split, as are the firebases, so that the split works on the main group
        // as these steps leave it.
        DetachLowFuelGroups(plan);
        ScenTask* objective = plan->GetObjectiveTask();
        if (!canBombard && !lone && mission->GetFormationType() != kFormationInSitu &&
            !(objective && objective->GetPlanTaskType() == kPlanTaskReserve) && !exitAbove &&
            mission->GetBasing())
            PlanFirebases(plan, main, nullptr, nullptr);
        ScenForceGroup engineers;
        ScenForceGroup others;
        SplitFGByEngValue(*main, engineers, others);
        // The planning unit has to stay in the main group, so whichever part it heads keeps the
        // direct task. If it leads the engineers, the others are removed and cover; if not, the
        // engineers are removed and build under a task of their own.
        if (engineers.HasRootForce() && engineers.GetRootForce() == unit) {
            if (others.HasRootForce())
                main->RemoveGroup(others);
            if (ScenTask* direct = CreateDirectTask(plan, kTaskConstructBridge, kPlanTaskConstructBridge)) {
                direct->SetCrossingPoint(plan->GetCrossingPoint());
                direct->SetCrossingMode(kBuiltKind);
            }
            if (others.HasRootForce())
                CreateCoverTask(plan, others);
        } else {
            if (engineers.HasRootForce())
                main->RemoveGroup(engineers);
            // With no engineers in the group this is the only task made here, and the force simply
            // defends the site.
            CreateDirectTask(plan, kTaskDefend, kPlanTaskUnspecified);
            if (engineers.HasRootForce())
                CreateEngineerTask(plan, engineers);
        }
    }
    // Applies to both branches, and only if the mission itself was the work task; another work
    // task is left in place.
    if (wasWorkTask)
        plan->SetWorkTask(nullptr);
    return result;
}

// Remaining effort divided by the work rate, then stretched for conditions. A task without a
// crossing, or with nothing left to build, takes no time.
ZRDuration PlanConstructBridge::GetTaskDuration(bool& flag, ScenTask* task, int, int, int,
                                                const ForceGroupValues* values, ScenTask*)
{
    flag = true;
    const ScenCrossingPoint* crossing = task ? task->GetCrossingPoint() : nullptr;
    if (!crossing)
        return ZRDuration(0);
    // Work already done counts: an effort of 600 with 150 done leaves 450. The lower limit of 0
    // covers work beyond what is needed.
    const int32_t remaining =
        std::max(0, crossing->GetUpgradeEffortBetween(crossing->GetKind(), task->GetCrossingMode()) -
                        crossing->GetUpgradeWork());
    if (remaining == 0)
        return ZRDuration(0);
    if (!values)
        values = task->GetForceGroupValues();
    // The crossing limits how much work can go on at once. With a crossing rate of 10 and an
    // engineer value of 5, the 450 takes 90 minutes; a value of 20 would still work at 10. Missing
    // values count as no engineers.
    const int32_t rate = std::min<int32_t>(crossing->GetUpgradeRate(), values ? values->engineerValue : 0);
    const ZRDateTime now = ScenarioNow();
    const ScenScenario* scenario = ScenScenario::Get();
    // Nobody to do the work, or a crossing that takes none: it is never done
    // within the scenario.
    if (rate <= 0)
        return scenario && scenario->GetEndTime() > now ? scenario->GetEndTime() - now : ZRDuration(0);
    // The division rounds down, so a small remainder such as 3 at rate 5 would come to 0 without
    // the one-minute minimum.
    const int32_t minutes = std::max(1, remaining / rate);
    const CPodFloat conditions =
        scenario ? scenario->GetMeanWorkConditionsFactor(now, now + ZRDuration(uint32_t(minutes)) * CPodFloat(1.33))
                 : CPodFloat(1);
    // The interpolation runs between 0.33 and 1.0 and not from 0, because the minutes are divided
    // by its result: 90 minutes at a factor of 0.5 become 180.
    const CPodFloat factor = CPodFloat::Interpolate(conditions, CPodFloat(0.33), CPodFloat(1.0), 0);
    return ZRDuration(uint32_t(CPodFloatToInt(CPodFloat(minutes) / factor)));
}

void PlanConstructBridge::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    requirement.AddBridgingCriteria();
}
