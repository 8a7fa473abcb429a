/*
 * Decides, when the check is due, whether a delaying unit falls back, and shifts its blocking
 * positions along the objective's route. With a single position, Reassess has
 * CreateWithdrawalPhase add a withdrawal. With two, it moves the phases to new positions, sets the
 * Reserve further along and keeps the objective and boss on the same route. Where no usable
 * position is left before the objective, ReplanExit has the planner hold there instead. Outcomes
 * are 0 for no change, 3 for reworked tasks, 5 for a rescheduled mission and 6 for giving up.
 */
#include "ai/tasks/DelayReassessment.h"

#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/HaltScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodPointers.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using namespace taskprocedures;

constexpr int kDelayProcedure = 19;
constexpr int kReplanProcedure = 20;
constexpr int kChangeLevel = 7;
constexpr int32_t kReplanNear = 550;
// Counted in route points, not in distance.
constexpr int kReserveBehind = 5;

// The doctrine registered for delay tasks may be of another class; the cast then gives null and
// the shared instance is used.
PlanDelay* Planner()
{
    auto* planner = dynamic_cast<PlanDelay*>(PlanDoctrine::GetForTaskType(kTaskDelay));
    return planner ? planner : PlanDelay::GetInstance();
}

const FPRouteOutput& RouteOf(const ScenTask& task) { return task.GetRoute().GetRouteOutput(); }

// A null phase or null position is a no-op, so callers pass both on unchecked; a phase without a
// new position stays where it is.
void MovePhase(ScenTask* phase, const Point& to, const ZRDateTime& now)
{
    if (!phase || to.IsNull())
        return;
    phase->SetLocation(to);
    MarkChanged(*phase, kChangeLevel, now);
}

// The route from the location on becomes the objective's and the boss's.
void GiveRoute(ScenTask& objective, ScenTask& boss, const FPRouteOutput& route, FPRouteOutput& objectiveRoute)
{
    objective.SetRoute(route);
    boss.SetRoute(route);
    objectiveRoute = route;
}

// Each outcome passed in gets the review stamp, but only a rescheduled mission (5) also counts as
// a replan. The rework path of Reassess does its own stamping and does not come through here.
int Bookkeep(ScenRealForce& unit, int outcome, const ZRDateTime& now)
{
    if (outcome == 5) {
        Stamp(unit, kReplanProcedure, now);
        taskprocedures::RecordActivity(unit, kReplanProcedure, now);
    }
    Stamp(unit, kReviewStamp, now);
    return outcome;
}

// Drops both routes and plans anew with the objective as the one position to hold. A reason of 0
// from the planner gives 5, any other gives 6.
int ReplanExit(ScenMissionPlan* plan, ScenTask& objective, ScenTask& boss, ScenRealForce& unit, int& reasonOut,
               const ZRDateTime& now)
{
    if (boss.GetWaypointCount() > 1)
        boss.SetLocation(objective.GetLocation());
    objective.ClearRoute();
    boss.ClearRoute();
    const std::vector<Point> positions{objective.GetLocation()};
    reasonOut = Planner()->HoldAtPositions(plan, 2, 1, 0, positions);
    return Bookkeep(unit, reasonOut == 0 ? 5 : 6, now);
}

} // namespace

int DelayReassessment::Reassess(ScenTask& task, int& reasonOut)
{
    reasonOut = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ZRDateTime now = Now();
    // Leaving here sets no stamp.
    if (!unit || !plan || !taskprocedures::IsDue(*unit, kDelayProcedure, now))
        return 0;
    ScenTask* boss = plan->GetBossTask();
    ScenTask* objective = plan->GetObjectiveTask();
    ScenTask* mission = plan->GetMissionTask();
    if (!boss || !objective || !mission)
        return 0;
    const Point unitLocation = unit->GetLocation();
    const Point objectiveLocation = objective->GetLocation();
    const ScenTaskAnalysis& analysis = task.GetAnalysis(true);
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // The first route point is read below, so a route without points has to stop here.
    if (!objective->HasRoute() || !RouteOf(*objective).HasPoints())
        return 0;
    // A copy, because GiveRoute replaces the objective's own route while positions are still being
    // looked up along it.
    FPRouteOutput objectiveRoute = RouteOf(*objective);
    const Point routeStart = objectiveRoute.GetPoints().front();
    ScenTask* reserve = plan->FindPlanTask(kPlanTaskReserve, false);
    const ForceGroupValues* values = task.GetForceGroupValues();
    const int32_t strength = values ? values->personnel : 0;
    TaskDelay* doctrine = TaskDelay::GetInstance();

    ScenTask* nearest = nullptr;
    ScenTask* other = nullptr;
    // The mission's location stands in when the mission is not a delay or has no open blocking
    // phase. otherPosition then stays null, which leads to the withdrawal branch.
    Point hold = mission->GetLocation();
    Point otherPosition = Point::Null();
    if (mission->GetType() == kTaskDelay) {
        // Finds the open blocking phase closest to the route's start. With phases 400 and 900
        // away, the first becomes nearest and the second other.
        int32_t best = 99999;
        const auto isOpenBlocking = [](const ScenTask* t) {
            return t && (t->GetStatus() == kTaskCurrent || t->GetStatus() == kTaskFuture) &&
                   t->GetPlanTaskType() == kPlanTaskBlocking;
        };
        for (const auto& entry : plan->GetPlanTasks()) {
            ScenTask* t = entry.Get();
            if (!isOpenBlocking(t))
                continue;
            const int32_t d = t->GetLocation().DistanceTo(routeStart);
            if (d < best) {
                best = d;
                nearest = t;
            }
        }
        if (nearest)
            hold = nearest->GetLocation();
        // With more than two open phases, the last one in the list that is not nearest wins.
        for (const auto& entry : plan->GetPlanTasks()) {
            ScenTask* t = entry.Get();
            if (isOpenBlocking(t) && t != nearest) {
                other = t;
                otherPosition = t->GetLocation();
            }
        }
    }

    Point positionOut = Point::Null();
    // With one position there is nothing to alternate with: either the unit stays, or a withdrawal
    // phase is added.
    if (otherPosition.IsNull()) {
        if (!doctrine->ShouldLeavePosition(hold, task, objectiveRoute, positionOut, nullptr))
            return 0;
        const int outcome = CreateWithdrawalPhase(task, positionOut, reasonOut);
        return Bookkeep(*unit, outcome, now);
    }

    FPRouteOutput routeFromOther;
    if (core)
        PlanDelay::RerouteFromPoint(*core, objectiveRoute, routeFromOther, otherPosition);
    // other is set here, since otherPosition only gets a value together with it.
    const bool second = doctrine->ShouldLeavePosition(otherPosition, *other, routeFromOther, positionOut, nullptr);
    // Pressure on the unit forces a move even where the doctrine would stay. The starting position
    // is then whichever lies further along the route: a unit at point 12 with a position at point
    // 8 counts from 12.
    const bool alone = analysis.IsUnitUnderPressure();
    if (alone) {
        if (positionOut.IsNull())
            positionOut = unitLocation;
        else if (routeFromOther.FindPointIndex(unitLocation) > routeFromOther.FindPointIndex(positionOut))
            positionOut = unitLocation;
    }

    const int waypoints = objective->GetWaypointCount();
    Point newHold = Point::Null();
    Point nextPosition = Point::Null();
    std::vector<Point> dropped;
    // True means the other position is given up as well, so both phases move: other to newHold and
    // nearest to nextPosition. False moves only nearest.
    const bool stepEight = second || alone;
    if (stepEight) {
        if (!positionOut.IsNull()) {
            const CPodFloat ratio = std::max(analysis.GetForceRatio(), analysis.GetNearbyForceRatio());
            const int32_t depth = PlanDelay::GetDelayDistance(unitLocation, objectiveLocation, strength, ratio);
            const ScenScenario* scenario = ScenScenario::Get();
            const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
            // At least 1, as it divides the depth below.
            const int32_t step = table ? std::max(1, table->GetMeanStepLength()) : 1;
            // Turns the delay depth into route points, never fewer than 8. A depth of 3000 with a
            // mean step of 100 gives 30 - 1 = 29; a depth of 500 gives 4, raised to 8.
            const int steps = std::max(8, CPodFloat::RoundRandomly(CPodFloat(depth) / CPodFloat(step)) - 1);
            const int target = objectiveRoute.FindNearestPointIndexFromEnd(positionOut) + steps;
            // Too close to the route's end: with 40 points, a target of 35 or more takes the
            // objective, which ends in ReplanExit below. It also keeps target a valid index for
            // the lookup further down.
            if (target > objectiveRoute.GetPointCount() - 6) {
                newHold = objectiveLocation;
            } else if (waypoints <= 1) {
                if (IsWithinReach(unitLocation, objectiveLocation, strength, false)) {
                    newHold = objectiveLocation;
                } else {
                    newHold = objectiveRoute.GetPoints()[size_t(target)];
                    FPRouteOutput rest;
                    if (core)
                        PlanDelay::RerouteFromPoint(*core, objectiveRoute, rest, newHold);
                    GiveRoute(*objective, *boss, rest, objectiveRoute);
                    nextPosition = PlanDelay::FindDelayPosition(plan, rest, strength);
                }
            } else if (waypoints <= 3) {
                // Two or three waypoints leave too few to step through, so this too ends in
                // ReplanExit.
                newHold = objectiveLocation;
            } else {
                // Takes the first waypoint at or past the target and drops the ones passed over.
                // With a target of 30 and waypoints 2, 3 and 4 at points 20, 35 and 50, waypoint 2
                // is dropped, 3 becomes the hold and 4 the next position. If none reaches the
                // target, newHold stays null and the mission is replanned.
                for (int i = 2; i < waypoints; ++i) {
                    const Point w = objective->GetWaypoint(i);
                    if (objectiveRoute.FindPointIndex(w) >= target) {
                        newHold = w;
                        if (w != objectiveLocation && i + 1 < waypoints)
                            nextPosition = objective->GetWaypoint(i + 1);
                        break;
                    }
                    dropped.push_back(w);
                }
            }
        } else if (waypoints <= 1) {
            // Reached when the doctrine gives up the other position without naming a place;
            // pressure always fills positionOut. The new hold is looked for on the route from the
            // other position, and the next one on the route from that hold.
            newHold = PlanDelay::FindDelayPosition(plan, routeFromOther, strength);
            FPRouteOutput rest;
            if (core)
                PlanDelay::RerouteFromPoint(*core, objectiveRoute, rest, newHold);
            GiveRoute(*objective, *boss, rest, objectiveRoute);
            nextPosition = PlanDelay::FindDelayPosition(plan, rest, strength);
        } else if (waypoints <= 3) {
            newHold = objectiveLocation;
        } else {
            newHold = objective->GetWaypoint(2);
            nextPosition = objective->GetWaypoint(3);
            dropped.push_back(objective->GetWaypoint(0));
            dropped.push_back(objective->GetWaypoint(1));
        }
    } else {
        // The other position holds, so only the nearest one is tested; if it holds too, nothing
        // changes.
        if (!doctrine->ShouldLeavePosition(hold, nearest ? *nearest : task, objectiveRoute, positionOut, other))
            return 0;
        if (waypoints <= 1) {
            // With the other position on the objective or within 550 of it, no room is left for a
            // further bound. At 500 the mission is replanned, at 600 the route goes on from the
            // other position.
            if (otherPosition == objectiveLocation || objectiveLocation.DistanceTo(otherPosition) <= kReplanNear)
                return ReplanExit(plan, *objective, *boss, *unit, reasonOut, now);
            GiveRoute(*objective, *boss, routeFromOther, objectiveRoute);
            newHold = PlanDelay::FindDelayPosition(plan, routeFromOther, strength);
        } else if (waypoints == 2) {
            return ReplanExit(plan, *objective, *boss, *unit, reasonOut, now);
        } else {
            newHold = objective->GetWaypoint(2);
            dropped.push_back(objective->GetWaypoint(0));
        }
    }

    // An objective route left without points has no index to place the
    // Reserve by.
    if (newHold.IsNull() || newHold == objectiveLocation || !objectiveRoute.HasPoints())
        return ReplanExit(plan, *objective, *boss, *unit, reasonOut, now);
    // Where the nearest phase ends up, which the Reserve is placed by; without a next position
    // that is its present location.
    Point nearestNew;
    if (stepEight) {
        MovePhase(other, newHold, now);
        MovePhase(nearest, nextPosition, now);
        nearestNew = nextPosition.IsNull() && nearest ? nearest->GetLocation() : nextPosition;
    } else {
        MovePhase(nearest, newHold, now);
        nearestNew = newHold;
    }
    if (reserve) {
        const int last = objectiveRoute.GetPointCount() - 1;
        // Five points further along than the nearest phase, capped at the last point: from point
        // 20 of a 24-point route, 25 becomes 23.
        const int index = std::min(objectiveRoute.FindPointIndex(nearestNew) + kReserveBehind, last);
        MovePhase(reserve, objectiveRoute.GetPoints()[size_t(std::max(0, index))], now);
    }
    if (!dropped.empty()) {
        for (const Point& w : dropped) {
            objective->RemoveWaypointAt(w);
            // Checked anew for each point, so the boss is never stripped of its last waypoint.
            if (boss->GetWaypointCount() > 1)
                boss->RemoveWaypointAt(w);
        }
        FPRouteOutput rebuilt;
        RouteThroughWaypoints request;
        const int routeType = objective->GetRouteType();
        request.searchMode = ScenTask::GetRouteSearchMode(routeType);
        request.group = objective->GetForceGroup();
        request.output = &rebuilt;
        // The rebuilt route begins at the position the unit falls back to first: the new hold if
        // both phases moved, otherwise the other position, which still stands.
        request.start = stepEight ? newHold : otherPosition;
        request.waypoints.assign(objective->GetWaypoints().begin(), objective->GetWaypoints().end());
        bool cover = false;
        CPodFloat weight;
        ScenTask::GetRouteSearchCosts(routeType, objective->GetPlanTaskType(), weight, cover);
        request.coverFlag = cover ? 1 : 0;
        request.weight = weight;
        // Without a force group or a route through the remaining waypoints, the mission is
        // replanned instead.
        if (!request.group || !ComputeRouteThroughWaypoints(request))
            return ReplanExit(plan, *objective, *boss, *unit, reasonOut, now);
        GiveRoute(*objective, *boss, rebuilt, objectiveRoute);
    }
    // The delay procedure is stamped only on this path; the replan and withdrawal exits stamp
    // through Bookkeep.
    Stamp(*unit, kDelayProcedure, now);
    Stamp(*unit, kChangeStamp, now);
    taskprocedures::RecordActivity(*unit, kDelayProcedure, now);
    return 3;
}

// Adds a withdrawal to the given position as a temporary mission under the same plan, built from
// the objective's settings, priority, formation and end time. Answers 5 when the planner accepts
// it and 6 when it cannot be made or planned.
int DelayReassessment::CreateWithdrawalPhase(ScenTask& task, const Point& position, int& reasonOut)
{
    reasonOut = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!objective || !scheduling)
        return 6;
    ScenTask* withdraw = scheduling->CreateTask(unit, kTaskWithdraw, plan, kTaskClassTempMission);
    if (!withdraw)
        return 6;
    if (ScenForceGroup* core = plan->GetCoreForceGroup(); core && withdraw->GetForceGroup())
        core->CopyTo(*withdraw->GetForceGroup());
    // Start, H-hour and start-at all fall one minute from now: at 08:00 they become 08:01.
    const ZRDateTime start = Now() + ZRDuration(1);
    withdraw->SetStartTimeClamped(start);
    withdraw->SetHHourTimeClamped(start);
    withdraw->SetStartAtTimeClamped(start);
    withdraw->SetEndTimeClamped(objective->GetEndTime());
    withdraw->CopySettingsFrom(*objective);
    withdraw->SetPriority(objective->GetPriority());
    withdraw->SetFormationFrom(*objective, true, true);
    FPRouteOutput route;
    if (objective->HasRoute())
        route = RouteOf(*objective);
    // Held by id, so that after the planner has run Get can tell whether the task still exists;
    // the plain pointer cannot.
    const CPodIDPtr<ScenTask> made(withdraw);
    reasonOut = Planner()->PlanNextBound(plan, 2, 1, 0, *withdraw, route, position);
    if (reasonOut != 0) {
        // The failed scheduling may have deleted it already.
        if (ScenTask* left = made.Get())
            DropUnheldHalt(*plan, left);
        return 6;
    }
    // Reached only once the withdrawal is planned, so a failed attempt leaves the objective's
    // in-situ formation alone.
    if (objective->GetFormationType() == kFormationInSitu)
        objective->SetFormationType(kFormationUnspecified);
    return 5;
}
