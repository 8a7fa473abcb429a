// The plan's questions about the engineers around a crossing site: each asks
// the total force group through one function object.
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"

// Measures from the crossing's location. Without a total force group or a crossing there is
// nothing to search, and the result is null, so callers must check it.
ScenRealForce* ScenMissionPlan::FindClosestUnitToCrossing(int32_t range, const ScenCrossingPoint* crossing) const
{
    ScenForceGroup* group = GetTotalForceGroup();
    if (!group || !crossing)
        return nullptr;
    return GetClosestUnit(*group, range, crossing->GetLocation(), false);
}

// Results go into the caller's destination group, which is left as it was when the group or
// crossing is missing.
void ScenMissionPlan::CollectConstructionEngUnitsAtCrossing(int32_t range, const ScenCrossingPoint* crossing,
                                                            ScenForceGroup& destination) const
{
    if (ScenForceGroup* group = GetTotalForceGroup(); group && crossing)
        GetConstructionEngUnitsWithinRangeOfLoc(*group, range, crossing->GetLocation(), destination);
}

// Falls back to a default CPodFloat when the group or crossing is missing.
CPodFloat ScenMissionPlan::GetPrimeUnprimeEngValueAtCrossing(int32_t range, const ScenCrossingPoint* crossing) const
{
    ScenForceGroup* group = GetTotalForceGroup();
    if (!group || !crossing)
        return CPodFloat();
    return GetPrimeUnprimeEngValueWithinRangeOfLoc(*group, range, crossing->GetLocation());
}

bool ScenMissionPlan::HasUnusedBridgeUnitNearCrossing(int32_t range, const ScenCrossingPoint* crossing) const
{
    ScenForceGroup* group = GetTotalForceGroup();
    // The order matters: both pointers are tested before either is dereferenced, and a missing one
    // answers false.
    return group && crossing && HasUnusedBridgeUnitWithinRange(*group, range, crossing->GetLocation());
}

// Gives the unit itself where the previous method gives only yes or no, with null for a missing
// group or crossing.
ScenRealForce* ScenMissionPlan::FindUnusedBridgeUnitNearCrossing(int32_t range, const ScenCrossingPoint* crossing) const
{
    ScenForceGroup* group = GetTotalForceGroup();
    if (!group || !crossing)
        return nullptr;
    return GetFirstUnusedBridgeUnitWithinRange(*group, range, crossing->GetLocation());
}
