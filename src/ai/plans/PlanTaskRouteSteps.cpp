// The doctrine base's test route of a task and its sharing of a force's
// sub-units between the mission task and a new task.
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanTaskRouteSteps.h"
#include "ai/plans/SubForceTasks.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kStraightElseShortest = 2;
constexpr int32_t kEnemyRadius = 3000;

// A slot for a task with its own group: line units wanted, any kind welcome.
void SetTaskSlot(SubForceObjective& slot, ScenTask& task, const ScenSide* side, CPodFloat value)
{
    slot.group = task.GetForceGroup();
    slot.task = &task;
    slot.location = task.GetLocation();
    // The side is asked about the cell only when there is a side and the location is set;
    // otherwise the control counts as 1.
    slot.cellControl = side && !slot.location.IsNull() ? side->GetCellControl(slot.location) : 1;
    slot.needsLineUnits = true;
    slot.needsArtillery = false;
    slot.priority = value;
}

} // namespace

// Packs the task's group, its waypoints and the caller's start into one search and hands back that
// search's result. The route goes into the caller's output, which must stay alive during the call.
bool PlanDoctrine::ComputeTaskRoute(ScenTask& task, FPRouteOutput& output, const ZRPoint<int32_t>& start)
{
    RouteThroughWaypoints search;
    search.searchMode = kStraightElseShortest;
    search.group = task.GetForceGroup();
    search.output = &output;
    search.start = start;
    task.CopyWaypointsTo(search.waypoints);
    search.assault = true;
    search.weight = CPodFloat();
    search.factor = CPodFloat(1);
    return ComputeRouteThroughWaypoints(search);
}

// Works on a copy of the core group, so the sub-forces gathered from it are still there after both
// tasks' own groups are emptied. The whole copy, the core slot and the sub-force list are filled
// even when the answer is false.
bool PrepareMissionTaskSharing(ScenMissionPlan& plan, ScenTask& newTask, MissionTaskSharing& sharing)
{
    ScenTask* mission = plan.GetMissionTask();
    ScenForceGroup* coreGroup = plan.GetCoreForceGroup();
    sharing.whole = new ScenForceGroup();
    if (coreGroup)
        coreGroup->CopyTo(*sharing.whole);
    InitialiseSubForceTaskSlot(sharing.core, *sharing.whole);
    sharing.subForces.clear();
    CollectSubForces(*sharing.whole, sharing.subForces);
    ScenForceGroup* newGroup = newTask.GetForceGroup();
    if (sharing.subForces.empty() || !mission || !mission->GetForceGroup() || !newGroup) {
        if (newGroup)
            newGroup->Clear();
        return false;
    }

    const ScenRealForce* subject = plan.GetPlanSubject();
    if (!subject)
        subject = sharing.whole->GetRootForce();
    const ScenSide* side = subject ? subject->GetSide() : nullptr;

    std::vector<SubForceObjective>& slots = sharing.slots;
    slots.assign(2, SubForceObjective());
    // The two priorities are weighed against a fixed 5: a new task of priority 2 leaves the
    // mission 3, so the shares become 0.4 and 0.6 of the core's strength.
    SetTaskSlot(slots[0], *mission, side, CPodFloat(5.0) - newTask.GetPriority());
    newGroup->Clear();
    SetTaskSlot(slots[1], newTask, side, newTask.GetPriority());
    slots[1].SumEnemyAround(kEnemyRadius);

    const CPodFloat total = slots[0].priority + slots[1].priority;
    for (SubForceObjective& slot : slots) {
        slot.share = total > CPodFloat() ? slot.priority / total : CPodFloat();
        slot.requiredStrength = slot.share * sharing.core.strength;
        slot.group->Clear();
    }
    return true;
}

// Lets each sub-force evaluate both slots before anything is handed out.
void PlanDoctrine::DistributeSubForceGroups(ScenMissionPlan& plan, ScenTask& newTask)
{
    MissionTaskSharing sharing;
    if (!PrepareMissionTaskSharing(plan, newTask, sharing))
        return;
    for (CPodPtr<ScenSubForceGroup>& sub : sharing.subForces)
        sub->EvaluateObjectives(sharing.slots);
    DistributeSubForces(sharing.slots, sharing.subForces, sharing.core);
}
