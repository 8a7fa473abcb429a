// The Withdraw doctrine: a rearguard delays along the way while the main body
// defends at the destination.
#include <algorithm>
#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

constexpr double kRearguardPriority = 2.5;
constexpr double kMissionPriority = 5.0;
constexpr int32_t kWithdrawDoctrineEnemyProfileRadius = 3000;

// Tasks of these two types are passed over by the allocation before their groups would be cleared,
// so they keep the forces they hold.
bool KeepsOwnForces(const ScenTask& task)
{
    return task.GetPlanTaskType() == kPlanTaskDepot || task.GetPlanTaskType() == kPlanTaskStaticDefend;
}

} // namespace

void PlanWithdraw::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    weights[0] = CPodFloat(0.25);
    weights[1] = CPodFloat(1.0);
    weights[2] = CPodFloat(0.5);
    weights[3] = CPodFloat(20.0);
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* column = scenario ? scenario->GetFormationEffects(kFormationRoadColumn) : nullptr;
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    // The fifth entry is a length, not a ratio: the depth of a road column for the task's
    // personnel. Without a task it is worked out for no men and automatic extent; without the
    // formation's effects it is zero.
    weights[4] = column ? CPodFloat(column->GetDepth(values ? values->personnel : 0, task ? task->IsAutoExtent() : true))
                        : CPodFloat();
}

void PlanWithdraw::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    requirement.SetCriterionFlag(1, 1);
    // Each code is added only when the requirement lacks it, so a repeated call adds no
    // duplicates.
    for (int32_t code : {25, 24})
        if (!requirement.HasCriterion(code, 1))
            requirement.AddCriterion(AllocationCriterion{code, 1, 0, 0, 1});
}

// Builds a delay task along the withdrawal path, timed within the mission, and enters it in the
// plan. It assigns no forces: AllocateWithdrawalForces does that afterwards. All parts are checked
// before the task is created, so a null answer for a missing part leaves the plan untouched.
ScenTask* PlanWithdraw::CreateRearguardTask(ScenMissionPlan* plan)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    if (!mission || !objective || !scheduling)
        return nullptr;
    ScenTask* rearguard = scheduling->CreateTask(subject, kTaskDelay, plan, kTaskClassPlan);
    if (!rearguard)
        return nullptr;
    std::vector<Point> waypoints;
    // Fewer than two waypoints make no path, so one is built from the subject's place to the
    // mission's location.
    if (objective->GetWaypointCount() < 2) {
        ScenForceGroup* core = plan->GetCoreForceGroup();
        const ForceGroupValues* values = core && core->HasRootForce() ? core->GetValues() : nullptr;
        const int32_t movementClass = values ? values->GetMovementClass() : 1;
        Point from = subject->GetLocation();
        // The search may move the starting point to ground the group can use and reach the mission
        // from; if it finds none, the point is only snapped to passable ground.
        if (!FindNearestReachableLocation(from, movementClass, mission->GetLocation(), 0, Point::Null(), 0,
                                          Point::Null(), false, nullptr, 0))
            SnapToPassableLocation(from, movementClass, 0);
        waypoints = {from, mission->GetLocation()};
    } else {
        objective->CopyWaypointsTo(waypoints);
    }
    rearguard->SetWaypoints(waypoints);
    const ZRDateTime end = mission->GetEndTime();
    // At least one minute from now and never after the mission's end. With a mission from 10:00 to
    // 12:00, 10:30 gives 10:31, while 12:30 gives 12:00.
    const ZRDateTime start = std::min(end, std::max(mission->GetStartTime(), ScenarioNow() + ZRDuration(1)));
    rearguard->SetStartTimeClamped(start);
    rearguard->SetEndTimeClamped(end);
    rearguard->SetHHourTimeClamped(start);
    rearguard->EstimateTimings(mission, 2, rearguard);
    rearguard->CopySettingsFrom(*mission);
    // Priority and plan type are set after the settings are copied from the mission, so the
    // rearguard's own values stand whatever the copy brings.
    rearguard->SetPriority(CPodFloat(kRearguardPriority));
    rearguard->SetPlanTaskType(kPlanTaskRearguard);
    // This list is where AllocateWithdrawalForces looks for the tasks that share the core group,
    // so a rearguard not entered here would get no units.
    plan->AddObsoleteTask(rearguard);
    return rearguard;
}

// Shares the core group between the mission and the plan's listed tasks. It empties their groups,
// lets the allocation fill them, then takes the other tasks' units out of the core and gives the
// mission what remains. The early return comes before the allocation is created, so every path
// that creates it also deletes it.
void PlanWithdraw::AllocateWithdrawalForces(ScenMissionPlan* plan)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    CPodDatabase* database = subject ? subject->GetDatabase() : nullptr;
    if (!mission || !core || !core->HasRootForce() || !database)
        return;
    CPtr<ScenForcesToTasksAllocation> allocation =
        ScenForcesToTasksAllocation::Create(*database, core, subject->GetSide(), mission);
    if (ScenForceGroup* group = mission->GetForceGroup())
        group->Clear();
    mission->SetPriority(CPodFloat(kMissionPriority));
    allocation->AddTask(mission);
    std::vector<ScenTask*> sharing;
    for (const auto& entry : plan->GetObsoleteTasks()) {
        ScenTask* task = entry.Get();
        if (!task || KeepsOwnForces(*task))
            continue;
        if (ScenForceGroup* group = task->GetForceGroup())
            group->Clear();
        allocation->AddTask(task);
        // Remembers exactly the tasks whose groups were emptied and offered to the allocation;
        // only their units are taken out of the core afterwards.
        sharing.push_back(task);
    }
    allocation->Setup(nullptr);

    const ForceGroupValues* values = core->GetValues();
    const CPodFloat combatPower = values ? values->combatPower : CPodFloat();
    for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
        ScenFTTAllocationRequirement* requirement = allocation->GetFTTRequirement(i);
        ScenTask* task = requirement ? requirement->GetTask() : nullptr;
        if (!task)
            continue;
        requirement->ComputeEnemyProfile(kWithdrawDoctrineEnemyProfileRadius);
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task))
            doctrine->SetAllocationCriteria(*requirement);
        // These flags come after the doctrine's own criteria so that they have the last word.
        // Criterion 20 is switched off for a delaying task and on for the mission task.
        if (task->GetType() == kTaskDelay) {
            requirement->SetCriterionFlag(1, 1, 2);
            requirement->SetCriterionFlag(3, 0);
            requirement->SetCriterionFlag(20, 0);
        } else if (task->IsMissionTask()) {
            requirement->SetCriterionFlag(20, 1);
        }
        requirement->SetCriterionFlag(4, 0);
        // The requirement's share of the core's combat power, but at least 1: a power of 200 and
        // an amount of 0.25 ask for 50, and a core without values still asks for 1.
        requirement->SetRequiredCombatPower(Max(CPodFloat(1.0), combatPower * requirement->GetRequiredAmount()));
    }
    allocation->Run(true);
    // Units the run could not place go to the mission task rather than staying without one.
    if (allocation->GetUnassignedCount() > 0)
        allocation->AssignLeftovers(mission->GetEndTime(), subject, mission);

    bool removed = false;
    for (ScenTask* task : sharing)
        if (task->GetForce() && task->GetForceGroup() && task->GetForceGroup()->HasRootForce()) {
            // All removals must be done before the core is copied to the mission below, or the
            // mission would also hold units given to another task.
            core->RemoveGroup(*task->GetForceGroup());
            removed = true;
        }
    if (removed && mission->GetForceGroup())
        core->CopyTo(*mission->GetForceGroup());
    allocation->Delete();
}

// Detaches groups low on fuel, creates a rearguard if the force can spare one, shares out the
// units, then plans the mission as a hold. Returns 17 when the subject, mission or core group is
// missing, otherwise the result of the hold plan.
int PlanWithdraw::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    if (!subject || !mission || !core)
        return 17;
    const bool working = plan->GetWorkTask() == mission;
    DetachLowFuelGroups(plan);
    // Read after the low fuel groups are detached, so the counts tested below describe the force
    // that is left.
    const ForceGroupValues* values = core->HasRootForce() ? core->GetValues() : nullptr;
    ScenTask* rearguard = nullptr;
    // A split needs two line units with fuel, two that are not routing, and some way to go. Two
    // fuelled units of which one is routing leave a count of 1, so the force stays whole.
    if (!plan->HasLeftoverWork() && values && values->lineFuelledCount >= 2 && values->lineNotRoutingCount >= 2 &&
        subject->GetLocation() != mission->GetLocation())
        rearguard = CreateRearguardTask(plan);
    // Set before the allocation, which tells the rearguard from the mission by the delay type
    // first.
    mission->SetType(kTaskDefend);
    if (rearguard)
        AllocateWithdrawalForces(plan);
    std::vector<Point> waypoints;
    mission->CopyWaypointsTo(waypoints);
    const int result = PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, waypoints, ZRDuration(0));
    if (result != 0)
        return result;
    // The work task is cleared only once the hold plan has succeeded; on any other result it stays
    // for the caller.
    if (working)
        plan->SetWorkTask(nullptr);
    return 0;
}
