// How the plan builder treats a group joining the unit: whether a plan's group
// takes it in, and when the part it would lose is too small to matter.
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Looks at status as well as type: a task of this type that is still in the future does not count.
bool HasCurrentTaskOfType(const ScenMissionPlan& plan, int taskType)
{
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (const ScenTask* task = entry.Get(); task && task->GetType() == taskType && task->GetStatus() == kTaskCurrent)
            return true;
    return false;
}

} // namespace

// Returns 2 when the group overlaps the remainder but not the joining group and is the plan's
// whole force, with a mission and plan tasks in place; 1 when the part concerned is minor;
// otherwise 0.
int ScenPlanScheduling::ClassifyJoiningGroup(const ScenMissionPlan* plan, const ScenForceGroup* group,
                                             const ScenForceGroup* joining, const ScenForceGroup* remainder)
{
    if (!joining || !joining->HasRootForce() || !plan || !group)
        return 0;
    const bool withJoining = group->SharesForceWith(*joining);
    const bool withRemainder = remainder && group->SharesForceWith(*remainder);
    if (withRemainder && !withJoining) {
        const ScenForceGroup* total = plan->GetTotalForceGroup();
        return plan->GetMissionTask() && !plan->GetPlanTasks().empty() && total && group->HasSameForces(*total) ? 2
                                                                                                               : 0;
    }
    // Drops the case of overlap with the joining group alone. What passes overlaps both or
    // neither.
    if (withJoining != withRemainder)
        return 0;
    // If the joining group holds the group's own root, it is no mere detachment.
    if (joining->Contains(group->GetRootForce()) || !plan->GetMissionTask())
        return 0;
    return IsMinorDetachment(plan, group, joining) ? 1 : 0;
}

// The state of the root or of the plan can settle the answer before any strength is compared, even
// with no joining group.
bool ScenPlanScheduling::IsMinorDetachment(const ScenMissionPlan* plan, const ScenForceGroup* group,
                                           const ScenForceGroup* joining)
{
    if (!plan || !group || !group->HasRootForce())
        return false;
    if (const ScenRealForce* root = group->GetRootForce();
        root && (root->IsResting() || root->IsReorging() || root->IsRefueling()))
        return true;
    if (plan->IsAssaultUnderway() || HasCurrentTaskOfType(*plan, kTaskConstructBridge))
        return true;
    if (!joining || !joining->HasRootForce())
        return false;
    // Culling changes the group it is given, so it works on a copy and the plan's group stays
    // intact.
    CPtr<ScenForceGroup> whole(new ScenForceGroup());
    group->CopyTo(*whole);
    const CPodFloat power = whole->GetValues()->combatPower;
    CPtr<ScenForceGroup> shared(new ScenForceGroup());
    group->CopyTo(*shared);
    CullUnitsNotAssignedTo(*joining, *shared);
    // With a whole of 400, a shared power of 100 is still minor and 101 is not. A shared part left
    // without a root counts as 0.
    const CPodFloat sharedPower = shared->HasRootForce() ? shared->GetValues()->combatPower : CPodFloat(0);
    // The shared part is a subset, so its share never exceeds the whole; a
    // group without combat power loses nothing that matters.
    return sharedPower <= power * CPodFloat(0.25);
}
