// How a delaying force measures its bounds and moves on to the next one.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PositionChoice.h"
#include "ai/plans/RouteSetup.h"
#include "ai/plans/RouteWaypoints.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

constexpr int kVeeFormation = 8;

MapTerrainTable* DelayBoundsTerrain()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// The bound in route points and the index the search starts from.
int BoundStartIndex(int32_t bound, int& steps)
{
    // The step count is the bound divided by the mean step length, less one, and it goes out
    // unclamped, while the returned start index is at least 8. A bound of 4000 with steps of 100
    // gives 39 for both; a bound of 500 gives 4 steps but a start of 8. A missing table or a step
    // length below 1 counts as 1, which also keeps the division from hitting zero.
    const MapTerrainTable* table = DelayBoundsTerrain();
    const int step = table ? std::max(1, table->GetMeanStepLength()) : 1;
    steps = CPodFloat::RoundRandomly(CPodFloat(bound) / CPodFloat(step)) - 1;
    return std::max(8, steps);
}

} // namespace

// Builds the length of one bound from a base of 2000, stretched for a long way to go and for a
// force ratio below 1, then adds half the depth of the vee formation and scales by the terrain
// around the start. For 4000 to go, ratio 1, a depth of 600 and terrain factor 1 the radius is
// 2300 and the bound 4600.
int32_t PlanDelay::GetDelayDistance(const Point& from, const Point& to, int32_t personnel, CPodFloat ratio)
{
    const int32_t d = from.DistanceTo(to);
    CPodFloat distanceFactor(1.0);
    // Exactly 5000 keeps the factor of 1 and exactly 25000 still takes the interpolated one.
    if (d > 25000)
        distanceFactor = CPodFloat(2.0);
    else if (d > 5000)
        distanceFactor =
            CPodFloat::Interpolate(CPodFloat(d - 5000) / CPodFloat(20000), CPodFloat(1.5), CPodFloat(2.5), 0);
    CPodFloat ratioFactor(1.0);
    if (ratio < CPodFloat(1.0))
        ratioFactor = CPodFloat::Interpolate(ratio - CPodFloat(0.1), CPodFloat(1.0), CPodFloat(2.0), 1);
    const int32_t bound = CPodFloatToInt(CPodFloat(2000) * ratioFactor * distanceFactor);
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kVeeFormation) : nullptr;
    // The men count only here, through the depth they take up in formation; without formation
    // effects the depth is 0.
    const int32_t depth = vee ? vee->GetDepth(personnel, true) : 0;
    const int32_t radius = depth / 2 + bound;
    MapTerrainTable* table = DelayBoundsTerrain();
    const CPodFloat terrain =
        table ? table->GetMeanTerrainFactorInRadius(0, from, 2, 9, radius) : CPodFloat(1.0);
    return CPodFloatToInt(CPodFloat(radius) * terrain * CPodFloat(2));
}

// Looks along the route for the next place to stand, one bound beyond the route's first point. It
// falls back to the objective's location when there are no points, when the bound reaches too near
// the end or when no waypoint can be reached; only a missing objective gives a null point.
Point PlanDelay::FindDelayPosition(ScenMissionPlan* plan, const FPRouteOutput& route, int32_t personnel)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return Point::Null();
    const Point target = objective->GetLocation();
    if (!route.HasPoints())
        return target;
    ScenForceGroup* core = plan->GetCoreForceGroup();
    const ForceGroupValues* values = core ? core->GetValues() : nullptr;
    const int32_t movementClass = values ? values->GetMovementClass() : 1;
    const int32_t tolerance = values ? values->GetAntiPersonnelFalloffRange(CPodFloat(0.5)) : 0;
    // A ratio of 1 leaves out the stretching for a weaker force, so here the distance, the men and
    // the terrain alone set the bound.
    const int32_t bound = GetDelayDistance(route.GetPoints().front(), target, personnel, CPodFloat(1.0));
    int steps = 0;
    const int start = BoundStartIndex(bound, steps);
    // The last six points count as the objective itself. As the start is at least 8, a route of 14
    // points or fewer leads straight to the target.
    const int limit = std::max(0, route.GetPointCount() - 6);
    if (start >= limit)
        return target;
    const std::vector<Point> points(route.GetPoints().begin(), route.GetPoints().end());
    Point found;
    const int index = FindFirstReachableWaypoint(found, points, start, movementClass, tolerance);
    return index < limit && !found.IsNull() ? found : target;
}

// Cuts the source route down to the part from the point nearest the location and evaluates that
// part anew for the group. Source and target must be different objects, since the target is reset
// before the section is copied out of the source.
bool PlanDelay::RerouteFromPoint(ScenForceGroup& group, const FPRouteOutput& source, FPRouteOutput& target,
                                 const Point& location)
{
    int i = source.FindNearestPointIndex(location);
    const int last = source.GetPointCount() - 1;
    // Stepping back one point keeps two points in the section, which is the least that can be
    // evaluated as a route.
    if (i == last)
        --i;
    if (i < 1) {
        target = source;
    } else {
        target.Reset();
        source.CopySection(target, i, last);
    }
    // A single point is a usable result without evaluation; an empty route gives false.
    if (target.GetPointCount() < 2)
        return target.HasPoints();
    const int32_t movementClass = source.GetMainMovementClass();
    RouteCalculation request;
    PrepareRouteCalculation(request, group, target.GetPoints().front(), target.GetPoints().back(), false,
                            CPodFloat(1), CPodFloat(1), 0, 0, nullptr, nullptr, true, movementClass);
    const ScenScenario* scenario = ScenScenario::Get();
    return target.Evaluate(request, scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr);
}

// Moves the delaying force on by one bound. With fewer than two objective waypoints it measures
// the bound along the given route; otherwise it follows the waypoints in order. Either way the
// objective's route is cut to what lies beyond the new position, and the task then becomes a hold
// if the position is within reach, or a scheduled move if not. Returns 17 without an objective or
// scheduling, and 5 when no move route is found.
int PlanDelay::PlanNextBound(ScenMissionPlan* plan, int mode, int flag, int value, ScenTask& task,
                             const FPRouteOutput& route, const Point& lastPosition)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    if (!objective || !scheduling)
        return 17;
    const ForceGroupValues* values = task.GetForceGroupValues();
    const int32_t personnel = values ? values->personnel : 0;
    Point position = objective->GetLocation();
    if (objective->GetWaypointCount() < 2) {
        const Point target = objective->GetLocation();
        if (route.HasPoints())
            task.SetRoute(route);
        const ScenTaskAnalysis& analysis = task.GetAnalysis(true);
        // The larger of the two ratios is used, so the bound is stretched only when both are below
        // 1.
        const CPodFloat ratio = std::max(analysis.GetForceRatio(), analysis.GetNearbyForceRatio());
        task.SetType(kTaskWithdraw);
        int start = 0;
        int steps = 0;
        if (route.HasPoints())
            start = BoundStartIndex(GetDelayDistance(subject->GetLocation(), target, personnel, ratio), steps);
        const int limit = std::max(0, route.GetPointCount() - 6);
        position = target;
        if (route.HasPoints() && start < limit) {
            int from = start;
            if (!lastPosition.IsNull()) {
                // Counts on from the last position with the unclamped steps, not with the start
                // index. On 60 points with 39 steps, a last position at index 10 leads to 49; one
                // at 25 leads to 64, past the end, so the force goes to the target.
                from = route.FindNearestPointIndexFromEnd(lastPosition) + steps;
                if (from >= route.GetPointCount() - 1)
                    from = -1;
            }
            FPRouteOutput rest;
            if (from >= 0) {
                route.CopySection(rest, from, route.GetPointCount() - 1);
                const Point first = rest.GetPoints().front();
                position = first;
                if (core && core->HasRootForce()) {
                    const Point chosen = ChooseDefensivePosition(first, *core, kTaskDefend, plan, 0, true,
                                                                 Point::Null(), nullptr, Point::Null(), 0, nullptr);
                    if (!chosen.IsNull())
                        position = chosen;
                }
            }
            FPRouteOutput rerouted;
            // When no section was cut, the position is still the target, so the empty rest is
            // never used for a reroute.
            if (position != target && core && core->HasRootForce()) {
                RerouteFromPoint(*core, rest, rerouted, position);
                objective->SetRoute(rerouted);
            } else {
                objective->ClearRoute();
            }
        } else {
            objective->ClearRoute();
        }
    } else {
        // Kept as a copy, because the boss task is searched for this point after it has left the
        // objective's list.
        const Point passed = objective->GetWaypoint(0);
        objective->RemoveWaypoint(0);
        ScenTask* boss = plan->GetBossTask();
        if (boss && boss->GetWaypointCount() > 1) {
            // The boss task drops everything up to and including the passed waypoint, but its last
            // one is never matched. With A, B, C and D and B passed, C and D remain.
            for (int i = 0; i + 1 < boss->GetWaypointCount(); ++i) {
                if (boss->GetWaypoint(i) != passed)
                    continue;
                for (int k = 0; k <= i; ++k)
                    boss->RemoveWaypoint(0);
                break;
            }
        }
        position = objective->GetWaypoint(0);
        if (objective->GetWaypointCount() == 1) {
            objective->ClearRoute();
        } else {
            const CPodVector<Point>& points = objective->GetRoutePoints();
            int found = -1;
            // The match must be exact; if the next waypoint is not a point of the route, the route
            // is cleared rather than cut at a guess.
            for (int i = 0; i < int(points.size()); ++i)
                if (points[size_t(i)] == position) {
                    found = i;
                    break;
                }
            ScenForceGroup* group = task.GetForceGroup();
            if (found >= 0 && group && group->HasRootForce()) {
                FPRouteOutput rest;
                objective->GetRouteOutputFrom(rest, true);
                FPRouteOutput section;
                rest.CopySection(section, found, rest.GetPointCount() - 1);
                const ForceGroupValues* groupValues = group->GetValues();
                const int32_t movementClass = groupValues ? groupValues->GetMovementClass() : 1;
                RouteCalculation request;
                PrepareRouteCalculation(request, *group, section.GetPoints().front(), section.GetPoints().back(),
                                        false, CPodFloat(1), CPodFloat(1), 0, 0, nullptr, nullptr, false,
                                        movementClass);
                section.Evaluate(request);
                objective->SetRoute(section);
            } else {
                objective->ClearRoute();
            }
        }
    }
    task.SetLocation(position);
    if (IsWithinReach(subject->GetLocation(), position, personnel, false))
        return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, &task, {}, ZRDuration(0));
    std::vector<GridLoc> blocks;
    if (const ScenSide* side = subject->GetSide())
        side->CollectEnemyBlocksNear(GridLoc(subject->GetLocation()), 2000, blocks);
    // With enemy blocks near, the task keeps the type it has, which is a withdrawal when the bound
    // was measured along the route.
    if (blocks.empty())
        task.SetType(kTaskMove);
    // The cast gives null if the unit's doctrine for moves is not a PlanMove, and the shared
    // instance then steps in.
    PlanMove* mover = dynamic_cast<PlanMove*>(PlanDoctrine::GetForUnitTaskType(kTaskMove, subject->GetEstabForce()));
    if (!mover)
        mover = PlanMove::GetInstance();
    FPRouteOutput moveRoute;
    ScenForceGroup* group = task.GetForceGroup();
    const ZRDuration duration =
        mover->ComputeMoveRoute(plan, moveRoute, &task, group && group->HasRootForce() ? group : nullptr);
    if (moveRoute.GetStatus() != 0 || !moveRoute.HasPoints())
        return 5;
    task.SetRoute(moveRoute);
    ZRDateTime arrival = task.GetStartTime() + subject->GetForceOrdersDelay(group, CPodFloat(1.0), false) +
                         (values ? GetPlanningTime(*values, CPodFloat(1.0)) : ZRDuration(0)) + duration;
    arrival = arrival - ZRDuration(1);
    // The end time is only ever brought forward; a late arrival leaves it unchanged.
    if (arrival < task.GetEndTime())
        task.SetEndTimeClamped(arrival);
    return scheduling->ScheduleMission(plan, mode, flag, value, &task);
}

int PlanDelay::HoldAtPositions(ScenMissionPlan* plan, int mode, int flag, int value,
                               const std::vector<Point>& positions)
{
    return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, positions, ZRDuration(0));
}
