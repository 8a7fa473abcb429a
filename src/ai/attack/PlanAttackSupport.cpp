/*
 * Collects the figures that stay fixed while one attack is evaluated, and wraps the route searches
 * with the settings an attack needs. AttackSetting::Load has to succeed before its derived figures
 * are used. The route helpers write into the caller's route or return a point, and keep no state
 * of their own.
 */
#include "ai/attack/PlanAttackSupport.h"

#include <algorithm>
#include <limits>

#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace attackplan {

// The pointers are filled in even when this returns false, but the locations, durations and sizes
// then keep their earlier values.
bool AttackSetting::Load(ScenMissionPlan* plan, CPodFloat factor)
{
    scenario = ScenScenario::Get();
    terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    mission = plan ? plan->GetMissionTask() : nullptr;
    force = mission ? mission->GetForce() : nullptr;
    group = mission ? mission->GetForceGroup() : nullptr;
    values = mission ? mission->GetForceGroupValues() : nullptr;
    if (!terrain || !force || !group || !values)
        return false;
    forceLocation = force->GetLocation();
    objective = mission->GetLocation();
    // The reorganisation level is the rate: level 1 at the normal rate, 0 at Max.
    const int level = mission->GetMoveRate() != 0 ? 1 : 0;
    // Stays 0 when no doctrine is found for the force.
    fupDuration = ZRDuration(0);
    if (PlanDoctrine* reorg = PlanDoctrine::GetForUnitTaskType(kTaskReorg, force->GetEstabForce())) {
        bool flag = false;
        fupDuration = reorg->GetTaskDuration(flag, mission, 2, level, kPlanTaskFUPReorg, values, nullptr);
    }
    preparation = GetPlanningTime(*values, CPodFloat(1.0));
    // At least one man, so that a group with no effective personnel still gets a frontage and
    // depth worked out for a real number.
    men = std::max(1, GetEffectivePersonnel(*values, factor));
    const EstabFormationEffects* vee = scenario->GetFormationEffects(8);
    frontage = vee ? vee->GetFrontage(men, false) : 0;
    depth = vee ? vee->GetDepth(men, false) : 0;
    // Never below 1, even if the terrain's mean comes out as 0.
    step = std::max(1, terrain->GetMeanStepLength());
    return true;
}

// An empty route is left alone, because it has no first or last point to read. Evaluate empties
// the route when it fails, so callers should test for points afterwards.
void ReevaluateForGroup(FPRouteOutput& route, ScenForceGroup& group, bool first, CPodFloat factor,
                        CPodFloat threatWeight)
{
    if (!route.HasPoints())
        return;
    RouteCalculation calculation;
    PrepareRouteCalculation(calculation, group, route.GetPoints().front(), route.GetPoints().back(), first, factor,
                            threatWeight, 0, 0, nullptr, nullptr, false, 0);
    route.Evaluate(calculation);
}

int32_t SaturatedSum(int32_t a, int32_t b, int32_t c)
{
    // Widening the first operand makes the whole sum 64-bit: 2,000,000,000 + 1,000,000,000 + 0 is
    // held at 2,147,483,647 instead of wrapping.
    const int64_t sum = int64_t(a) + b + c;
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The start is the caller's, so a route can be worked out from a place where the force does not
// yet stand. False without a force group.
bool ComputeTaskRouteFrom(ScenTask& task, const ZRPoint<int32_t>& start, FPRouteOutput& output)
{
    ScenForceGroup* group = task.GetForceGroup();
    if (!group)
        return false;
    RouteThroughWaypoints search;
    search.searchMode = ScenTask::GetRouteSearchMode(task.GetRouteType());
    search.group = group;
    search.output = &output;
    search.start = start;
    search.waypoints.push_back(task.GetLocation());
    search.coverFlag = ScenTask::UsesCover(task.GetRouteType()) ? 1 : 0;
    search.weight = task.GetRouteThreatWeight(task.GetRouteType());
    search.factor = CPodFloat(1.0);
    return ComputeRouteThroughWaypoints(search);
}

ZRPoint<int32_t> MoveToReachable(const ZRPoint<int32_t>& point, const ZRPoint<int32_t>& target,
                                 int32_t movementClass)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    ZRPoint<int32_t> moved = point;
    // Without a terrain table the point comes back unmoved.
    if (!terrain)
        return moved;
    const bool crossing = terrain->IsBridgeOrFerry(point) || terrain->IsBridgeOrFerry(target);
    FindNearestReachableLocation(moved, movementClass, target, 0, ZRPoint<int32_t>::Null(), 0,
                                 ZRPoint<int32_t>::Null(), !crossing, nullptr, 0);
    return moved;
}

} // namespace attackplan
