// How a task's route type becomes the costs of its route search, the task's
// reach into its owned route, and the factors drawn from its acceptable losses.
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

// ------------------------------------------------------------ route settings

int ScenTask::GetRouteSearchMode(int routeType)
{
    // The shortest route is also the one type for which GetRouteSearchCosts returns false; the two
    // must agree on which type has a search of its own.
    return routeType == kRouteShortest ? 2 : 0;
}

// Scales with GetAggressionFactor, which is larger for less aggressive tasks. With a factor of
// 0.33, the safest route gets about 0.5, while covered, avoidance and unspecified are raised to
// 1.0. With a factor of 3 they get 4.5 and 3.
CPodFloat ScenTask::GetRouteThreatWeight(int routeType) const
{
    const CPodFloat a = GetAggressionFactor();
    switch (routeType) {
    case kRouteQuickest:
    case kRouteShortest: return CPodFloat();
    case kRouteSafest: return a * CPodFloat(1.5);
    case kRouteCovered:
    case kRouteAvoidance:
    case kRouteUnspecified: return Max(a, CPodFloat(1.0));
    default: return a;
    }
}

// Names the same two types for which GetRouteSearchCosts sets its cover flag, so a change to one
// belongs in the other.
bool ScenTask::UsesCover(int routeType)
{
    return routeType == kRouteCovered || routeType == kRouteSafest;
}

// Returns false when the route needs the shortest search, in which case ComputeRoute ignores both
// outputs. Otherwise they hold the weight and cover flag for the rebuild.
bool ScenTask::GetRouteSearchCosts(int routeType, int planTaskType, CPodFloat& weight, bool& cover)
{
    // Set before the switch so that both outputs are defined on every path, including route types
    // that have no case of their own.
    weight = CPodFloat(1.0);
    cover = false;
    switch (routeType) {
    case kRouteShortest: return false;
    case kRouteQuickest: weight = CPodFloat(); break;
    case kRouteCovered:
        weight = CPodFloat();
        cover = true;
        break;
    case kRouteAvoidance:
    case kRouteUnspecified:
    case kRouteSafest:
        // The plan task type counts only for these three route types. A safest route to a depot
        // gets 3.0 with cover, an avoidance route to a firebase 2.0 without, and any other plan
        // task keeps 1.0.
        if (planTaskType == kPlanTaskDepot)
            weight = CPodFloat(3.0);
        else if (planTaskType == kPlanTaskFirebase)
            weight = CPodFloat(2.0);
        cover = routeType == kRouteSafest;
        break;
    default: break;
    }
    return true;
}

// The weight comes from the route type and plan task type alone; GetRouteThreatWeight, and with it
// the task's aggression, plays no part here.
void ScenTask::ComputeRoute()
{
    CPodFloat weight;
    bool cover = false;
    if (GetRouteSearchCosts(m_routeType, m_planTaskType, weight, cover))
        ComputeRouteWith(weight, cover);
    else
        ComputeShortestRoute();
}

void ScenTask::ComputeRouteWith(CPodFloat weight, bool cover)
{
    m_route->Rebuild(weight, cover ? 1 : 0);
}

void ScenTask::ComputeShortestRoute()
{
    m_route->RebuildShortest();
}

// Prefers the first point of the computed route, then the first waypoint. The null point means
// that the task is no delay or has neither, so callers have to test for it.
ZRPoint<int32_t> ScenTask::GetDelayStartPoint() const
{
    if (m_type != kTaskDelay)
        return ZRPoint<int32_t>::Null();
    if (HasRoute())
        return m_route->GetRouteOutput().GetPoints()[0];
    if (!m_waypoints.empty())
        return m_waypoints[0];
    return ZRPoint<int32_t>::Null();
}

// ------------------------------------------------------------ route access

bool ScenTask::HasRoute() const
{
    return m_route->HasRoute();
}

const CPodVector<ZRPoint<int32_t>>& ScenTask::GetRoutePoints() const
{
    return m_route->GetRouteOutput().GetPoints();
}

// Appends to what the caller's vector already holds; it is not cleared first.
void ScenTask::CopyRoutePoints(std::vector<ZRPoint<int32_t>>& points) const
{
    const CPodVector<ZRPoint<int32_t>>& route = GetRoutePoints();
    points.insert(points.end(), route.begin(), route.end());
}

void ScenTask::SetRoute(const FPRouteOutput& route)
{
    m_route->SetRoute(route);
    SetChanged();
}

// Does the same as AdoptRouteOutput: both go through SetRoute, so a change there, such as to how
// the task is marked changed, reaches all three.
void ScenTask::ReplaceRouteOutput(const FPRouteOutput& route)
{
    SetRoute(route);
}

void ScenTask::AdoptRouteOutput(const FPRouteOutput& route)
{
    SetRoute(route);
}

// Demands exactly equal coordinates, whereas IsForceOnRoute allows a distance of one terrain cell.
bool ScenTask::IsForceAtLocation() const
{
    const ScenRealForce* force = GetForce();
    return force && force->GetLocation() == GetLocation();
}

// Measures from the force to the route's current point only, not to the legs between points. A
// force midway along a leg longer than two cells therefore counts as off the route.
bool ScenTask::IsForceOnRoute() const
{
    const ScenRealForce* force = GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!force || !HasRoute() || !terrain)
        return false;
    const auto& points = GetRoutePoints();
    const int count = int(points.size());
    // The current index is brought into range before use: with 5 points, 5 becomes 4 and -1
    // becomes 0. The HasRoute test above has to come first, as an empty list has no valid index.
    int index = m_route->GetCurrentIndex();
    if (index >= count)
        index = count - 1;
    if (index < 0)
        index = 0;
    return !force->GetLocation().IsFartherThan(points[size_t(index)], terrain->GetCellSize());
}

const FPRouteOutput& ScenTask::GetRouteOutput(bool keep)
{
    return m_route->GetRouteOutput(keep);
}

void ScenTask::GetRouteOutputFrom(FPRouteOutput& output, bool keep)
{
    m_route->CopyRouteOutput(output, keep);
}

int32_t ScenTask::GetRouteLength() const
{
    return m_route->GetRouteLength();
}

int32_t ScenTask::GetRemainingRouteLength() const
{
    return m_route->GetRemainingLength();
}

int32_t ScenTask::GetRouteIndex() const
{
    return m_route->GetCurrentIndex();
}

int32_t ScenTask::GetRouteStatus() const
{
    return m_route->GetStatus();
}

void ScenTask::CopyRouteOutputBeyond(FPRouteOutput& output, int32_t distance) const
{
    m_route->GetRouteBeyond(output, distance);
}

bool ScenTask::HasRouteBeyond(int32_t distance) const
{
    return m_route->ExtendsBeyond(distance);
}

void ScenTask::GetRemainingRoutePoints(std::vector<ZRPoint<int32_t>>& points) const
{
    m_route->GetRemainingPoints(points);
}

// With a route, the route itself answers. Without one, the force's own location is measured
// against the point, and a task without a force gives false.
bool ScenTask::IsNearRouteEnd(const ZRPoint<int32_t>& point, int32_t distance) const
{
    if (HasRoute())
        return m_route->IsNear(point, distance);
    const ScenRealForce* force = GetForce();
    return force && !force->GetLocation().IsFartherThan(point, distance);
}

CPodFloat ScenTask::GetRouteLegBearing(int index) const
{
    return m_route->GetLegHeading(index);
}

ZRDuration ScenTask::GetRouteTravelTime(CPodFloat speed) const
{
    return m_route->GetTravelTime(speed);
}

ZRDuration ScenTask::GetRouteTravelTimeAlt(CPodFloat speed) const
{
    return m_route->GetWeightedTravelTime(speed);
}

// This and its Alt variant ask the route for the remaining time, while GetRouteTravelTime and its
// variant ask for the travel time without that limit.
ZRDuration ScenTask::GetRouteTimeEstimate(CPodFloat speed) const
{
    return m_route->GetRemainingTravelTime(speed);
}

ZRDuration ScenTask::GetRouteTimeEstimateAlt(CPodFloat speed) const
{
    return m_route->GetRemainingWeightedTravelTime(speed);
}

bool ScenTask::RouteOverlaps(const FPRouteOutput& route, int32_t distance, CPodFloat fraction) const
{
    return m_route->Overlaps(route, distance, fraction);
}

bool ScenTask::IsRouteDifferentEnough(const FPRouteOutput& route, int32_t distance, CPodFloat share) const
{
    return m_route->IsMostlyDistinctFrom(route, distance, share);
}

// The early return also protects the index below: for an empty list, size minus one would wrap
// round to a huge number.
ZRPoint<int32_t> ScenTask::GetRouteDestination() const
{
    if (!HasRoute())
        return ZRPoint<int32_t>::Null();
    const auto& points = GetRoutePoints();
    return points[points.size() - 1];
}

CPodFloat ScenTask::GetRouteFinalBearing() const
{
    return m_route->GetFinalHeading();
}

int32_t ScenTask::GetRouteThreatSum(bool antiPersonnel) const
{
    return m_route->GetEnemyCoverOnRoute(antiPersonnel);
}

// ------------------------------------------------------------ loss factors

bool ScenTask::IsBelowLossesThreshold() const
{
    const ForceGroupValues* values = GetForceGroupValues();
    if (!values)
        return false;
    // The setting is the share of established strength below which the answer turns true. With 800
    // men established and a setting of 0.5, 399 men are below the threshold and 400 are not. A
    // group without values is never below it.
    const int32_t threshold = CPodFloatToInt(CPodFloat(values->estabPersonnel) * m_lossesSetting);
    return values->personnel < threshold;
}

CPodFloat ScenTask::GetLossesFactor() const
{
    CPodFloat factor;
    const CPodFloat s = m_lossesSetting;
    if (s <= CPodFloat(0.2))
        factor = CPodFloat(0.5);
    else if (s <= CPodFloat(0.4))
        factor = CPodFloat(0.4);
    else if (s <= CPodFloat(0.6))
        factor = CPodFloat(0.3);
    else if (s <= CPodFloat(0.8))
        factor = CPodFloat(0.2);
    else if (s <= CPodFloat(1.0))
        factor = CPodFloat(0.1);
    else
        factor = CPodFloat(1.0);

    const ScenRealForce* force = GetForce();
    ScenMissionPlan* plan = GetMissionPlan();
    ZRPoint<int32_t> point;
    bool pending = false;
    // The order of the tests decides: a delay mission wins over the rest, so a force on one gets
    // the reduction even if it also has an attack objective.
    if (force && force->IsOnMissionOfType(kTaskDelay, plan))
        return factor - CPodFloat(0.2);
    // A hit here returns the base factor unchanged, even for an attack task. The raise below is
    // for forces this query did not match; the same function is asked again there with its last
    // two flags swapped.
    if (force && force->FindAttackObjective(point, pending, plan, nullptr, true, false))
        return factor;
    const bool attacking = m_type == kTaskAttack ||
                           (force && force->FindAttackObjective(point, pending, plan, nullptr, false, true));
    // An attack task gets the raise even without a force, but enemy presence at the location
    // counts only when there is one.
    if (attacking || (force && (IsLocationEnemyOccupied() || IsLocationEnemyTerritory())))
        return factor + CPodFloat(0.2);
    return factor;
}
