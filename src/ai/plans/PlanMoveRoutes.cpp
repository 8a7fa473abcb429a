// The routes of a Move plan and the time they take: the mission's route with
// its escalation, the routes of single groups to a waypoint, and the duration
// of a Move task that plan scheduling and the task doctrines ask for.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/plans/TaskRouteAvoidingTasks.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

// Finds the routes of Move tasks and turns them into minutes. The searches for a task or group
// share one helper that derives the search settings from the route type, and a failed search
// leaves an empty route and a duration of zero. ComputeMoveRoute times the mission's route and
// tries faster rates and routes while it would arrive late, whereas the two Estimate functions
// time one group to one waypoint. SetTaskTimes asks GetTaskDuration, which passes on to
// GetMoveDuration; that one reuses a task's stored route or stores the one it finds, and follows
// the boss task for formation moves.
const ZRDuration kMoveCrossingAllowance(1440);
// At 1.0 it leaves speeds as they are. It enters the route search, the speed estimates and the
// planning time alike, so a change shifts them together.
const CPodFloat kMoveSpeedFactor(1.0);

namespace {

using Point = ZRPoint<int32_t>;

// A chain of formation moves from a damaged file may loop: no more plans are
// asked than a chain of missions may hold.
constexpr int kRoutesMaxBossChain = 99;

// The minutes from now to the time, none when it has passed.
ZRDuration TimeLeftUntil(const ZRDateTime& time)
{
    // Now is read once, so that the comparison and the subtraction use the same time and a passed
    // time never gives a negative span.
    const ZRDateTime now = ScenarioNow();
    return time > now ? time - now : ZRDuration(0);
}

// Three crossings make 3 * 1440 = 4320 minutes.
ZRDuration Crossings(int count) { return ZRDuration(kMoveCrossingAllowance.GetMinutes() * uint32_t(count)); }

// The search of every move route: the route type's mode, cover and exposure
// weight, through the waypoints on the grid kind.
bool MoveRoutesSearchRoute(const ScenTask& task, int routeType, ScenForceGroup* group, FPRouteOutput& route,
                 const Point& start, std::vector<Point> waypoints, int gridKind)
{
    // The route is emptied before the first check and again after a failure, so a caller never
    // finds an older or half-built one in it.
    route.Reset();
    if (!group || waypoints.empty())
        return false;
    RouteThroughWaypoints search;
    search.searchMode = ScenTask::GetRouteSearchMode(routeType);
    search.group = group;
    search.output = &route;
    search.start = start;
    search.waypoints = std::move(waypoints);
    search.gridVariant = gridKind;
    search.assault = false;
    search.coverFlag = ScenTask::UsesCover(routeType) ? 1 : 0;
    search.weight = task.GetRouteThreatWeight(routeType);
    search.factor = kMoveSpeedFactor;
    // A search that succeeds without giving points counts as failed.
    if (ComputeRouteThroughWaypoints(search) && route.HasPoints())
        return true;
    route.Reset();
    return false;
}

bool SearchTaskRoute(ScenTask& task, int routeType, ScenForceGroup* group, FPRouteOutput& route, int gridKind)
{
    std::vector<Point> waypoints;
    task.CopyWaypointsTo(waypoints);
    return MoveRoutesSearchRoute(task, routeType, group, route, task.GetRouteStart(), std::move(waypoints), gridKind);
}

// The window of a move starts at the given time, or at the later of now and
// the task's requested start.
ZRDateTime WindowStart(const ScenTask& task, const ZRDateTime& start)
{
    if (start != ZRDateTime(0))
        return start;
    return std::max(ScenarioNow(), task.GetStartAtTime());
}

// The route's travel time at the speed the group makes over the window.
ZRDuration TravelTime(const ForceGroupValues& values, int moveRate, int formationType, const FPRouteOutput& route,
                      const ZRDateTime& windowStart)
{
    // The speed depends on the window and the window on the travel time, so a first estimate fixes
    // the window. A base of 300 minutes from 08:00 gives a window until 13:00, or until 12:00 if
    // the scenario ends then. The route is then timed again at the speed for that window.
    const ZRDuration base = GetRouteTravelTime(values, moveRate, route);
    ZRDateTime windowEnd = windowStart + base;
    if (const ScenScenario* scenario = ScenScenario::Get(); scenario && scenario->GetEndTime() < windowEnd)
        windowEnd = scenario->GetEndTime();
    const CPodFloat speed = GetForceMoveSpeed(values, kMoveSpeedFactor, moveRate, formationType, windowStart, windowEnd);
    return route.GetWeightedTravelTime(speed);
}

// Where the unit will be when its next task in the plan (but skip) starts:
// the place of its latest-starting active task, else where it stands.
Point MoveRoutesStartPointOf(const ScenRealForce& unit, const ScenMissionPlan* plan, const ScenTask* skip)
{
    if (plan)
        if (const ScenTask* latest = plan->FindLatestTaskOfForce(&unit, skip))
            return latest->GetLocation();
    return unit.GetLocation();
}

// The target of a move: the objective's place, or an attack objective's up
// the unit's chain of missions.
bool FindMoveTarget(const ScenRealForce& unit, ScenMissionPlan* plan, ScenTask* mission, Point& target)
{
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // The target is filled in even when the result is false, as callers also use it for the bridge
    // check. It is the null point without an objective; true means that an attack objective has
    // replaced it.
    target = objective ? objective->GetLocation() : Point::Null();
    Point attack;
    bool hHourPending = false;
    if (!unit.FindAttackObjective(attack, hHourPending, plan, mission, false, false))
        return false;
    target = attack;
    return true;
}

} // namespace

ZRDuration PlanMove::ComputeMoveRoute(ScenMissionPlan* plan, FPRouteOutput& route, ScenTask* task,
                                      ScenForceGroup* group)
{
    route.Reset();
    if (!plan)
        return ZRDuration(0);
    if (!task)
        task = plan->GetMissionTask();
    if (!group)
        group = plan->GetMainForceGroup();
    // The same choice as in CreatePhaseTask, except that a missing group has already become the
    // main group here.
    ScenRealForce* unit = group && group->HasRootForce() ? group->GetRootForce() : plan->GetPlanSubject();
    if (!task || !group || !unit)
        return ZRDuration(0);
    // Route type and move rate are local copies. The faster choices made below shape the returned
    // route and duration, but are not written back to the task.
    int routeType = task->GetRouteType();
    int moveRate = task->GetMoveRate();
    const ZRDateTime end = task->GetEndTime();
    const int formationType = task->GetFormationType();
    const ForceGroupValues& values = *group->GetValues();

    Point target;
    const bool attack = FindMoveTarget(*unit, plan, task, target);
    // A bridge to be rebuilt changes the grid the ordinary search runs on and adds a day to each
    // duration worked out below.
    const bool rebuild = MustRebuildBridge(*group, target);
    const int gridKind = rebuild ? 2 : 0;
    const ZRDuration extra = rebuild ? kMoveCrossingAllowance : ZRDuration(0);

    bool found = false;
    // An attack first tries a route around other tasks; if that gives no points, the ordinary
    // search takes over.
    if (attack) {
        const ScenTask* objective = plan->GetObjectiveTask();
        found = objective && ComputeTaskRouteAvoidingTasks(*task, plan, objective->GetLocation(), route, task) &&
                route.HasPoints();
    }
    if (!found)
        found = SearchTaskRoute(*task, routeType, group, route, gridKind);
    if (!found)
        return ZRDuration(0);

    ZRDuration duration = TravelTime(values, moveRate, formationType, route, WindowStart(*task, ZRDateTime(0))) + extra;

    // A late move is timed again faster, on the same route before a quicker one.
    auto late = [&] { return ScenarioNow() + ZRDuration(1) + duration > end; };
    auto remeasure = [&](int rate) {
        // A single force with an Estab entry uses its own speed at the rate; any other group moves
        // at the pace of its slowest. The clamp keeps the rate inside the two entries of that
        // table.
        const CPodFloat speed = group->IsSingleForce() && unit->GetEstabForce()
                                    ? unit->GetEstabForce()->GetSpeed(rate)
                                    : values.slowestSpeed[std::clamp(rate, 0, 1)];
        return route.GetWeightedTravelTime(speed * kMoveSpeedFactor) + extra;
    };
    // This overwrites the route found before. If the search fails there is nothing to fall back
    // on, and the caller returns zero.
    auto quickest = [&] {
        routeType = kRouteQuickest;
        return SearchTaskRoute(*task, routeType, group, route, gridKind);
    };
    if (!late())
        return duration;
    // The order is full rate on the same route, normal rate on the quickest route, then full rate
    // on that one. With 600 minutes left and times of 900, 700, 650 and 500, the last is returned.
    // It is also returned if it is still late.
    if (moveRate == kMoveRateNormal) {
        moveRate = kMoveRateMax;
        duration = remeasure(moveRate);
        if (late() && routeType != kRouteQuickest) {
            moveRate = kMoveRateNormal;
            if (!quickest())
                return ZRDuration(0);
            duration = remeasure(moveRate);
            if (late()) {
                moveRate = kMoveRateMax;
                duration = remeasure(moveRate);
            }
        }
    } else if (routeType != kRouteQuickest) {
        if (!quickest())
            return ZRDuration(0);
        duration = remeasure(moveRate);
    }
    return duration;
}

ZRDuration EstimateCrossingRoute(ScenMissionPlan* plan, FPRouteOutput& route, ScenTask* task,
                                 ScenForceGroup& group, const ZRPoint<int32_t>& waypoint, const ZRDateTime& start)
{
    route.Reset();
    if (!task && plan)
        task = plan->GetMissionTask();
    ScenRealForce* root = group.GetRootForce();
    if (!task || !root)
        return ZRDuration(0);
    // No task is skipped here, so the root's latest active task in the plan counts, whichever it
    // is.
    Point from = MoveRoutesStartPointOf(*root, plan, nullptr);
    const EstabForce* type = root->GetEstabForce();
    const ScenScenario* scenario = ScenScenario::Get();
    // The table follows the root's type; a root without an Estab entry is treated like one that is
    // not motorised.
    MapMovementTable* grid =
        scenario ? scenario->GetMovementTable(type && type->UsesMotorisedMovement() ? 5 : 1, 0) : nullptr;
    // A root that is already joined to the waypoint would need no crossing, and its route would
    // hide the one a cut-off unit of the group has to make.
    if (grid && grid->AreConnected(from, waypoint))
        if (ScenRealForce* stranded = GetFirstUnreachableUnit(group, waypoint))
            from = stranded->GetLocation();
    const ForceGroupValues& values = *group.GetValues(true);
    if (!MoveRoutesSearchRoute(*task, task->GetRouteType(), &group, route, from, {waypoint}, 2))
        return ZRDuration(0);
    // Each crossing point on the found route is charged: two of them add 2880 minutes to the
    // travel time.
    return TravelTime(values, task->GetMoveRate(), task->GetFormationType(), route, WindowStart(*task, start)) +
           Crossings(int(route.GetCrossingPoints().size()));
}

ZRDuration EstimateGroupRoute(ScenMissionPlan* plan, FPRouteOutput& route, ScenTask* task, ScenForceGroup& group,
                              const ZRPoint<int32_t>& waypoint, const ScenTask* skip, const ZRDateTime& start)
{
    route.Reset();
    if (!task && plan)
        task = plan->GetMissionTask();
    ScenRealForce* root = group.GetRootForce();
    if (!task || !root)
        return ZRDuration(0);
    // A caller timing a task already in the plan passes it as skip, or the group would seem to
    // start from its own destination.
    const Point from = MoveRoutesStartPointOf(*root, plan, skip);
    if (!MoveRoutesSearchRoute(*task, task->GetRouteType(), &group, route, from, {waypoint}, 0))
        return ZRDuration(0);
    return EstimateRouteTravelTime(*group.GetValues(), task->GetMoveRate(), route, task->GetFormationType(),
                                   WindowStart(*task, start));
}

// Starts the walk up the boss chain at depth 0; the two unnamed arguments have no effect.
ZRDuration PlanMove::GetTaskDuration(bool& flag, ScenTask* task, int routeType, int, int,
                                     const ForceGroupValues* values, ScenTask* related)
{
    return GetMoveDuration(flag, task, routeType, values, related, 0);
}

// The flag becomes true only when a new search has to count on a rebuilt bridge. A stored route, a
// formation move and the early returns leave it false.
ZRDuration PlanMove::GetMoveDuration(bool& flag, ScenTask* task, int routeType, const ForceGroupValues* values,
                                     ScenTask* related, int depth)
{
    flag = false;
    ScenRealForce* unit = task ? task->GetForce() : nullptr;
    if (!unit)
        return ZRDuration(0);
    ScenMissionPlan* plan = task->GetMissionPlan();
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = related ? related : (plan ? plan->GetMissionTask() : nullptr);
    const bool formationMove = plan && plan->IsFormationMove(mission);

    Point from = unit->GetLocation();
    // Only a later task that starts more than a minute ahead sets out from where the previous one
    // ends. The mission task, or one about to start, sets out from the unit's present place.
    if (plan && task != plan->GetMissionTask() && task->GetStartTime() > ScenarioNow() + ZRDuration(1))
        if (const ScenTask* previous = plan->FindPreviousTaskOfForce(unit, task))
            if (!previous->GetLocation().IsNull())
                from = previous->GetLocation();
    if (!values)
        values = task->GetForceGroupValues();
    // A unit already in place needs no time. This comes before the formation move, so the boss is
    // not asked either.
    if (from == task->GetLocation())
        return ZRDuration(0);

    if (formationMove) {
        const ZRDuration none(0);
        // Without a boss, or at the chain limit, the time left to the mission's end stands in for
        // a duration.
        if (!boss || depth >= kRoutesMaxBossChain)
            return mission ? TimeLeftUntil(mission->GetEndTime()) : none;
        if (boss->GetMissionPlan()) {
            bool unused = false;
            // The boss is timed with its own values and its own mission, as null is passed for
            // both. Its bridge flag is dropped, so the caller's stays false.
            const ZRDuration bossTime = GetMoveDuration(unused, boss, kRouteAvoidance, nullptr, nullptr, depth + 1);
            if (bossTime > none)
                return bossTime;
        }
        // A boss time of zero gives no measure, so the time left to the objective's end is used.
        return objective ? TimeLeftUntil(objective->GetEndTime()) : none;
    }
    if (!values)
        return ZRDuration(0);

    // Recovery is added to the total, but does not move the start of the window in which the
    // travel speed is estimated.
    ZRDuration recovery(0);
    const int rout = unit->GetRoutStatus();
    if (rout == 2 || rout == 4)
        recovery = unit->GetRecoveryDuration(2, CPodFloat());
    else if (rout == 3 || rout == 5)
        recovery = unit->GetRecoveryDuration(3, CPodFloat());

    FPRouteOutput route;
    ZRDuration planning(0);
    ZRDuration extra(0);
    // A stored route is only timed again: planning time and the bridge allowance belong to a new
    // search and stay zero here.
    if (task->HasRoute()) {
        task->CopyRouteOutputBeyond(route, 0);
    } else {
        Point target;
        const bool attack = FindMoveTarget(*unit, plan, mission, target);
        ScenForceGroup* group = task->GetForceGroup();
        const bool rebuild = group && MustRebuildBridge(*group, target);
        bool found = attack && ComputeTaskRouteAvoidingTasks(*task, plan, target, route, mission) && route.HasPoints();
        if (!found)
            found = SearchTaskRoute(*task, routeType, group, route, rebuild ? 2 : 0);
        if (!found)
            return ZRDuration(0);
        planning = GetPlanningTime(*values, kMoveSpeedFactor);
        if (rebuild) {
            flag = true;
            extra = kMoveCrossingAllowance;
        }
        // Asking for a duration thus changes the task: the route is kept, so that later calls can
        // time it without searching again.
        task->SetRoute(route);
    }
    // With 60 minutes of recovery, 240 of travel, 30 of planning and a bridge to rebuild, the
    // result is 60 + 240 + 30 + 1440 = 1770.
    return recovery +
           TravelTime(*values, task->GetMoveRate(), task->GetFormationType(), route, WindowStart(*task, ZRDateTime(0))) +
           planning + extra;
}

// Returns a duration and sets no start or end on the task itself. The given start is used only for
// the lead time; the travel window comes from the task's own requested start.
ZRDuration PlanMove::SetTaskTimes(bool& flag, ScenTask* task, int, bool skipOrdersDelay, int ordersMode,
                                  const ZRDateTime& start, int routeType, int level, int planTaskType,
                                  const ForceGroupValues* values, ScenTask* related)
{
    flag = false;
    if (!task)
        return ZRDuration(0);
    if (!values)
        values = task->GetForceGroupValues();
    ZRDuration duration = GetTaskDuration(flag, task, routeType, level, planTaskType, values, related);
    // The lead time is added even to a duration of zero, so a result above zero does not prove
    // that a route was found.
    if (!skipOrdersDelay)
        duration += task->EstimateLeadTime(start, ordersMode, ZRDateTime(0), nullptr);
    return duration;
}
