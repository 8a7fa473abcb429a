/*
 * Turns the reachability split of a force into the list of groups that water holds back from the
 * task location. The split fills three lists, of which the reachable one is dropped and the other
 * two are walked in turn, bridge-reachable first. A group whose root may cross is passed on whole;
 * one headed by a left-out unit is broken up into its child branches.
 */
#include "ai/plans/PlanCrossingGroups.h"

#include <vector>

#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

void CollectCrossingGroups(ScenForceGroup& group, const ZRPoint<int32_t>& taskLocation, const ZRPoint<int32_t>&,
                           ScenRealForce* base, int taskType, const ScenMissionPlan* plan, ForceGroupVector& groups)
{
    // Cleared before the early returns, so the caller never sees groups from an earlier call.
    groups.clear();
    ScenRealForce* root = group.GetRootForce();
    if (!root || taskLocation.IsNull() || taskType == kTaskCrossRiverAssault)
        return;
    // Without movement tables nothing can be told apart.
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario || !scenario->GetTerrainTable())
        return;
    // The root is left out in every case, the base only when it is a different unit, so no unit is
    // entered twice.
    std::vector<CPodPtr<ScenRealForce>> leftOut{CPodPtr<ScenRealForce>(root)};
    if (base && base != root)
        leftOut.emplace_back(base);
    ForceGroupVector reachable;
    ForceGroupVector bridgeReachable;
    ForceGroupVector unreachable;
    SplitForceByReachabilityAndReasonableRange(group, taskLocation, kCrossingGroupRange, leftOut, reachable,
                                               bridgeReachable, unreachable, plan);
    const auto isLeftOut = [&leftOut](const ScenRealForce* force) {
        for (const CPodPtr<ScenRealForce>& unit : leftOut)
            if (unit.Get() == force)
                return true;
        return false;
    };
    for (ForceGroupVector* vector : {&bridgeReachable, &unreachable}) {
        for (const CPodPtr<ScenForceGroup>& entry : *vector) {
            ScenForceGroup* part = entry.Get();
            if (!part || !part->HasRootForce())
                continue;
            // Joining two branches brings in their common superior as the
            // root; a left-out root parts the group into its branches again.
            if (!isLeftOut(part->GetRootForce())) {
                // The base may sit below a root that is not left out, so it is taken out of the
                // group itself.
                if (base)
                    part->RemoveForce(base);
                groups.push_back(entry);
                continue;
            }
            for (const ScenForceNode* child : part->GetChildren()) {
                const ScenRealForce* head = child->GetObject();
                if (!head || isLeftOut(head))
                    continue;
                CPodPtr<ScenForceGroup> branch(new ScenForceGroup());
                // The branch is a copy, so removing the base from it leaves the split's own group
                // as it was.
                part->CopySubTreeTo(head, *branch);
                if (base)
                    branch->RemoveForce(base);
                groups.push_back(branch);
            }
        }
    }
}
