#include "ai/plans/PlanCrossingGroups.h"

#include <vector>

#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

void CollectCrossingGroups(ScenForceGroup& group, const ZRPoint<int32_t>& taskLocation, const ZRPoint<int32_t>&,
                           ScenRealForce* base, int taskType, const ScenMissionPlan* plan, ForceGroupVector& groups)
{
    groups.clear();
    ScenRealForce* root = group.GetRootForce();
    if (!root || taskLocation.IsNull() || taskType == kTaskCrossRiverAssault)
        return;
    // Without movement tables nothing can be told apart.
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario || !scenario->GetTerrainTable())
        return;
    std::vector<CPodPtr<ScenRealForce>> leftOut{CPodPtr<ScenRealForce>(root)};
    if (base && base != root)
        leftOut.emplace_back(base);
    ForceGroupVector reachable;
    ForceGroupVector bridgeReachable;
    ForceGroupVector unreachable;
    SplitForceByReachabilityAndReasonableRange(group, taskLocation, kCrossingGroupRange, leftOut, reachable,
                                               bridgeReachable, unreachable, plan);
    for (ForceGroupVector* vector : {&bridgeReachable, &unreachable})
        for (const CPodPtr<ScenForceGroup>& entry : *vector)
            if (entry.Get() && entry->HasRootForce())
                groups.push_back(entry);
}
