// The reserve an attack holds back, the advance that takes it there, the
// final reorganisation on the objective and the end of the support tasks.
#include <algorithm>
#include <memory>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapTerrainTable.h"
#include "map/ProximityGrid.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
const ZRDuration kAttackReserveMinute(1);

// Fixed-point product: the raw factor has 12 fraction bits, so 0.5 is 2048 and 1000 becomes
// 2048000 >> 12 = 500. The 64-bit step keeps large distances from overflowing before the shift.
int32_t AttackReserveScaled(int32_t value, CPodFloat factor) { return int32_t((int64_t(value) * factor.GetRaw()) >> 12); }

// The point 1.2 times as far from the objective as the given one, on its line.
Point Beyond(const Point& objective, const Point& point)
{
    // Scales the offset from the objective, not the coordinates themselves: with the objective at
    // x 1000 and the point at x 2000 the result is about 2200.
    const CPodFloat f(1.2);
    return Point(objective.GetX() + AttackReserveScaled(point.GetX() - objective.GetX(), f),
                 objective.GetY() + AttackReserveScaled(point.GetY() - objective.GetY(), f));
}

// Returns 0 when the scenario or its formation data is absent; callers then work with no depth at
// all. At least one man is assumed, so an empty group is still a valid query.
int32_t VeeDepth(int32_t men, bool full)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(8) : nullptr;
    return vee ? vee->GetDepth(std::max(1, men), full) : 0;
}

// A third of the men, at least one, in a Vee at full spacing.
int32_t LeadDepth(int32_t men) { return VeeDepth(std::max(1, CPodFloatToInt(CPodFloat(0.3) * men)), true); }

// Fills route and returns whether the search succeeded. A null grid means that no area is
// excluded. The search only borrows the grid's values, so the caller must keep the grid alive
// during the call.
bool SearchRoute(ScenForceGroup* group, const Point& from, const Point& to, int searchMode, CPodFloat first,
                 CPodFloat second, const ProximityGrid* grid, FPRouteOutput& route)
{
    RouteThroughWaypoints search;
    search.searchMode = searchMode;
    search.group = group;
    search.output = &route;
    search.start = from;
    search.waypoints.push_back(to);
    search.weight = first;
    search.factor = second;
    search.exclusionGrid = grid ? grid->GetValues() : nullptr;
    return ComputeRouteThroughWaypoints(search);
}

// A grid that keeps routes 2000 m clear of the side's attack task locations.
std::unique_ptr<ProximityGrid> TaskLocationGrid(ScenSide* side)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    // With no terrain there is no grid, and SearchRoute then runs without exclusions.
    if (!terrain)
        return nullptr;
    auto grid = std::make_unique<ProximityGrid>(uint32_t(terrain->GetColumns()), uint32_t(terrain->GetRows()),
                                                terrain->GetCellSize());
    std::vector<Point> locations;
    if (side)
        side->CollectAttackTaskLocations(locations);
    grid->Stamp(locations, 2000, 90);
    return grid;
}

} // namespace

// Creates the task with a priority and provisional times and place; PlaceAndTimeReserve sets the
// times again and may move it. Returns null when there is no mission, scheduling or task.
ScenTask* PlanAttack::CreateReserveTask(ScenMissionPlan* plan, bool secureFollowUp)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(subject, kTaskDefend, plan, kTaskClassPlan)
                                           : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskReserve);
    const CPodFloat ratio = mission->GetAnalysis().GetForceRatio();
    // Maps the force ratio to 0 to 1: a ratio of 3 or less gives 0, 8 gives 0.5 and 13 or more
    // gives 1. The stronger the attacker, the more the reserve matters against the other tasks.
    CPodFloat t0 = (ratio - CPodFloat(3.0)) / CPodFloat(10.0);
    t0 = std::clamp(t0, CPodFloat(), CPodFloat(1.0));
    ScenTask* objectiveTask = plan->GetObjectiveTask() ? plan->GetObjectiveTask() : mission;
    // Multiplies a share from the force ratio, 0.5 to 1.5, by one from the objective task's
    // aggression. The mission stands in when the plan has no objective task.
    CPodFloat priority = CPodFloat::Interpolate(t0, CPodFloat(0.5), CPodFloat(1.5), 0) *
                         CPodFloat::Interpolate(objectiveTask->GetAggression(), CPodFloat(0.15), CPodFloat(1.25), 1);
    if (secureFollowUp)
        priority = priority * CPodFloat(2.0);
    const ScenCommander* commander = subject->GetCommander();
    // A subject without a commander counts as having middling aggression.
    const CPodFloat aggression = commander ? commander->GetAggression() : CPodFloat(0.5);
    priority = priority * CPodFloat::Interpolate(aggression, CPodFloat(0.75), CPodFloat(1.24), 1);
    task->SetPriority(priority);
    // A reserve meant to secure the follow-up belongs on the objective; any other starts out where
    // the subject stands.
    task->SetLocation(secureFollowUp ? objectiveTask->GetLocation() : subject->GetLocation());
    task->CopySettingsFrom(*mission);
    task->SetAutoExtent(true);
    const ZRDateTime end = mission->GetEndTime();
    // The next minute, but not after the mission's end, so a mission about to finish still gets a
    // start no later than its end.
    const ZRDateTime start = std::min(end, ScenarioNow() + kAttackReserveMinute);
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    task->SetHHourTimeClamped(start);
    task->SetStartAtTimeClamped(mission->GetStartAtTime());
    return task;
}

// A fixed forming-up point puts the reserve behind it. Otherwise the place must lie in a band of
// distances from the objective: too close searches outwards, too far walks the route inwards, and
// inside the band the subject may stay put. Null comes back only without a mission or subject;
// other failures fall back to the subject's own location.
ZRPoint<int32_t> PlanAttack::ChooseReserveLocation(ScenMissionPlan* plan, ScenForceGroup* fireSupport)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    if (!mission || !subject)
        return Point::Null();
    const Point s = subject->GetLocation();
    if (IsSecureFollowUp(plan))
        return s;
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    ScenForceGroup* group = mission->GetForceGroup();
    const ForceGroupValues* values = mission->GetForceGroupValues();
    if (!terrain || !group || !values)
        return s;
    const Point o = mission->GetLocation();
    const Point f = mission->GetFUPPoint();
    if (f != Point::Null()) {
        // Starts behind the forming-up point as seen from the objective, then trims along the line
        // between the two, so the reserve keeps in line with the attack on ground its movement
        // class can use.
        Point p = Beyond(o, f);
        TrimToPassableAlongLine(*terrain, values->GetMovementClass(), f, p, false, 0);
        return p;
    }
    // On the objective itself there is no direction to search in.
    if (s == o)
        return s;

    const int32_t men = values->personnel;
    const int32_t depthA = LeadDepth(men);
    // The depth of the whole group in the shape it would be in: a Vee when the objective is within
    // reach, otherwise the deeper spacing of a march column. It stays 0 when no formation data is
    // found.
    int32_t depthB = 0;
    if (IsWithinReach(s, o, values->personnel, false)) {
        depthB = VeeDepth(men, false);
    } else if (const EstabFormationEffects* column = scenario->GetFormationEffects(1)) {
        depthB = column->GetDepth(std::max(1, men), true);
    }
    const ForceGroupValues* fireValues = fireSupport ? fireSupport->GetValues() : nullptr;
    // Zero stands for no usable fire support and switches the artillery limit off below.
    const int32_t artillery = fireValues ? AttackReserveScaled(fireValues->minBombardRange, CPodFloat(0.7)) : 0;
    // Direct fire, deployed, in a Vee.
    const CPodFloat scale =
        CPodFloat::Interpolate(terrain->GetTerrainFactor(0, o, 2, 8), CPodFloat(0.4), CPodFloat(1.0), 0);
    const int32_t distance = s.DistanceTo(o);
    // At least 1000 before scaling, and the terrain factor at the objective brings it down to as
    // little as 0.4 of that, about 400.
    int32_t minimum = AttackReserveScaled(std::max(1000, GetDeploymentDistance(*values, CPodFloat(1.0))), scale);
    const int32_t planning = AttackReserveScaled(GetAttackDistance(*subject), CPodFloat(0.67));
    // Supporting fire that reaches past the minimum caps the distance: with a minimum of 1000 and
    // a planning distance of 2000, artillery of 1500 gives 1500. Without it the distance is
    // instead raised to twice the minimum, or to half of both depths, if that is more.
    const int32_t maximum = artillery != 0 && artillery > minimum
                                ? std::min(planning, artillery)
                                : std::max(planning, std::max(2 * minimum, depthB / 2 + depthA / 2));
    // Widens a narrow band to 600 by lowering its near edge, as far as 0 allows: 1000 to 1200
    // becomes 600 to 1200.
    if (maximum - minimum < 600)
        minimum = std::max(0, maximum - 600);
    // Half the lead element's depth, scaled by terrain and held between 300 and 1000. It applies
    // unless the subject is too close.
    int32_t radius = std::clamp(AttackReserveScaled(depthA / 2, scale), 300, 1000);
    int32_t inner = 0;
    bool tooClose = false;

    Point p = s;
    if (distance < minimum) {
        tooClose = true;
        // Adds half the lead depth to the missing distance, so the front of the group clears the
        // minimum as well as its centre. With a minimum of 1000, a depth of 200 and a distance of
        // 700, the search runs from 400 to 900 around the subject.
        inner = minimum + depthA / 2 - distance;
        radius = inner + 500;
    } else if (distance > maximum) {
        FPRouteOutput route;
        const auto grid = TaskLocationGrid(subject->GetSide());
        // Tries to keep clear of the side's other attacks first. If that finds nothing, a second
        // search drops the grid and uses the mission's own route type.
        bool found = SearchRoute(group, s, o, 0, CPodFloat(1.0), CPodFloat(0.25), grid.get(), route);
        if (!found)
            found = SearchRoute(group, s, o, ScenTask::GetRouteSearchMode(mission->GetRouteType()), CPodFloat(1.0),
                                CPodFloat(1.0), nullptr, route);
        if (depthA / 2 < maximum) {
            // Without a route point close enough the reserve stays with the
            // subject rather than at the null point.
            const int32_t limit = maximum - depthA / 2;
            // Points run from the subject towards the objective, so the first one within the limit
            // means the shortest move forward. A maximum of 2000 and a lead depth of 400 give a
            // limit of 1800.
            for (const Point& point : route.GetPoints())
                if (point.DistanceTo(o) <= limit) {
                    p = point;
                    break;
                }
        }
    }
    // A subject inside the band, with the group's movement class and a deployment value of 2 or
    // more, stays put without a search.
    if (p != s || values->GetMovementClass() != subject->GetMovementClass() || subject->GetDeployment() < 2) {
        ScenSideIntel* intel = subject->GetSideIntel();
        MoveLocationRequest request;
        request.group = group;
        request.searchPoint = p;
        request.minimumDistance = inner;
        request.radius = radius;
        request.skipSearchPoint = tooClose;
        // The search may come back empty, or there may be no side intelligence to ask; both leave
        // the reserve with the subject.
        p = intel ? intel->ChooseLocationWithClearRoute(mission, request, false, nullptr) : Point::Null();
        if (p == Point::Null())
            p = s;
    }
    return p;
}

// Sets times first, then place, then facing, since facing and the need for an advance depend on
// the final place. An advance made here moves the reserve's start back again at the end. Expects
// the plan's advance and forming-up tasks to exist already if the attack has them.
void PlanAttack::PlaceAndTimeReserve(ScenMissionPlan* plan, ScenTask* reserve, ScenTask* finalReorg, bool hasty)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* force = reserve ? reserve->GetForce() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!mission || !force || !scenario)
        return;
    const ZRDateTime now = ScenarioNow();
    const ZRDateTime end = mission->GetEndTime();
    ZRDateTime start = mission->GetStartTime();
    ZRDateTime startAt = mission->GetStartAtTime();
    // Once the clock has left the scenario's start, times in the past are raised to the next
    // minute: with now at 300, a start of 240 becomes 301. The mission's end remains the upper
    // limit.
    if (now > scenario->GetStartTime()) {
        start = std::min(end, std::max(mission->GetStartTime(), now + kAttackReserveMinute));
        startAt = std::min(end, std::max(mission->GetStartAtTime(), now + kAttackReserveMinute));
    }
    reserve->SetStartTimeClamped(start);
    // Stops one minute before the final reorganisation, so that the two do not overlap.
    reserve->SetEndTimeClamped(finalReorg ? finalReorg->GetStartTime() - kAttackReserveMinute : end);
    reserve->SetHHourTimeClamped(start);
    reserve->SetStartAtTimeClamped(startAt);

    const Point o = mission->GetLocation();
    const ForceGroupValues* values = reserve->GetForceGroupValues();
    const int32_t men = values ? values->personnel : 1;
    const int movementClass = values ? values->GetMovementClass() : force->GetMovementClass();
    if (hasty) {
        reserve->SetLocation(force->GetLocation());
    } else {
        ScenTask* advance = plan->FindPlanTask(kPlanTaskAdvanceToFUP, false);
        ScenTask* fupReorg = plan->FindPlanTask(kPlanTaskFUPReorg, false);
        MapTerrainTable* terrain = scenario->GetTerrainTable();
        // A reserve placed on the forming-up point would share it with the assault, so it is set
        // back along the route the group comes in on.
        if (advance && fupReorg && fupReorg->GetLocation() == reserve->GetLocation()) {
            const auto& points = advance->GetRoutePoints();
            if (!points.empty() && terrain) {
                const int32_t step = std::max(1, terrain->GetMeanStepLength());
                // Counts route points, not metres: a lead depth of 400 with steps of 50 gives 4 +
                // 5 = 9, so a route of 30 points puts the reserve at index 20. A route that is too
                // short gives its first point.
                const int back = std::max(1, (LeadDepth(men) / 2) / step) + 5;
                const int index = std::max(0, int(points.size()) - back - 1);
                if (points[size_t(index)] != reserve->GetLocation())
                    reserve->SetLocation(points[size_t(index)]);
            }
        } else if (!advance && reserve->GetLocation() != force->GetLocation()) {
            Point candidate = reserve->GetLocation();
            // With no advance to follow, a reserve on the mission's forming-up point is shifted
            // behind it instead.
            if (mission->GetFUPPoint() == reserve->GetLocation())
                candidate = Beyond(o, mission->GetFUPPoint());
            Point from = force->GetLocation();
            // The force may stand on ground its class cannot use, so the starting point is moved
            // to passable ground before reachability is worked out from it.
            if (terrain)
                SnapToPassableLocation(*terrain, from, movementClass, 0);
            FindNearestReachableLocation(candidate, movementClass, from, 0, Point::Null(), 0, Point::Null(), false,
                                         nullptr, 0);
            if (candidate != reserve->GetLocation())
                reserve->SetLocation(candidate);
        }
    }
    // No facing can be taken from a reserve that sits on the objective.
    if (reserve->GetLocation() != o) {
        reserve->SetFacing(reserve->GetLocation().AngleTo(o));
        reserve->SetAutoFacing(false);
    }

    ScenRealForce* subject = plan->GetPlanSubject();
    // Only a reserve formed by the subject itself gets a separate advance, and only if its place
    // is out of reach; otherwise the times set above stand.
    if (force != subject || IsWithinReach(reserve->GetLocation(), force->GetLocation(), men, false))
        return;
    ScenTask* advance = CreateAdvanceToReserveTask(plan, reserve);
    if (!advance || !values)
        return;
    advance->SetStartTimeClamped(start);
    // Two passes: a first travel time fixes the window of hours for the move, then the speed for
    // that window gives the duration used. The window is cut off at the scenario's end.
    const ZRDuration travel = GetRouteTravelTime(*values, 1, advance->GetRouteOutput(true));
    const ZRDateTime from = std::max(now, mission->GetStartAtTime());
    const ZRDateTime to = std::min(scenario->GetEndTime(), from + travel);
    const CPodFloat speed = GetForceMoveSpeed(*values, CPodFloat(1.0), 1, 1, from, to);
    const ZRDuration e = advance->GetRouteTravelTime(speed);
    // Ends are inclusive: a start-at of 600 and 90 minutes of travel end at 689, and the reserve
    // starts at 690. If the reserve ends at 650, the advance is cut to 649 so that the reserve
    // keeps its last minute.
    const ZRDateTime advanceEnd = std::min(reserve->GetEndTime() - kAttackReserveMinute, startAt + e - kAttackReserveMinute);
    advance->SetEndTimeClamped(advanceEnd);
    advance->SetHHourTimeClamped(advance->GetStartTime());
    advance->SetStartAtTimeClamped(startAt);
    // Reads the end back from the advance instead of using the computed value, so the two tasks
    // join even if the setter adjusted it.
    reserve->SetStartTimeClamped(advance->GetEndTime() + kAttackReserveMinute);
    reserve->SetHHourTimeClamped(reserve->GetStartTime());
    reserve->SetStartAtTimeClamped(advance->GetEndTime() + kAttackReserveMinute);
}

// Moves the reserve's own force from where it stands to the reserve's place. The times are left to
// PlaceAndTimeReserve, which needs the route from here to work out the travel time.
ScenTask* PlanAttack::CreateAdvanceToReserveTask(ScenMissionPlan* plan, ScenTask* reserve)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* force = reserve ? reserve->GetForce() : nullptr;
    ScenPlanScheduling* scheduling = force ? force->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(force, kTaskMove, plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskAdvanceToReserve);
    task->SetLocation(reserve->GetLocation());
    // Copies the contents of the reserve's group, so the advance moves the same units while
    // keeping a group object of its own.
    if (ScenForceGroup* own = task->GetForceGroup(); own && reserve->GetForceGroup())
        reserve->GetForceGroup()->CopyTo(*own);
    task->CopySettingsFrom(*mission);
    // The search weight drops to zero when the mission's route type is 0, and is full for the
    // others.
    const CPodFloat first = mission->GetRouteType() == 0 ? CPodFloat() : CPodFloat(1.0);
    FPRouteOutput route;
    const auto grid = TaskLocationGrid(force->GetSide());
    // As with the reserve's place, the first search avoids the side's attack locations and the
    // second, without the grid, uses the reserve's own route type.
    if (!SearchRoute(reserve->GetForceGroup(), force->GetLocation(), reserve->GetLocation(), 0, first,
                     CPodFloat(1.0), grid.get(), route))
        SearchRoute(reserve->GetForceGroup(), force->GetLocation(), reserve->GetLocation(),
                    ScenTask::GetRouteSearchMode(reserve->GetRouteType()), first, CPodFloat(1.0), nullptr, route);
    task->SetRoute(route);
    task->SetFormationType(1);
    task->SetAutoExtent(false);
    return task;
}

// Timed backwards from the mission's end, so the assault gets what remains in front of it:
// EvaluateAttack takes this task's start as the assault's limit.
ScenTask* PlanAttack::CreateFinalReorgTask(ScenMissionPlan* plan)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(subject, kTaskReorg, plan, kTaskClassPlan)
                                           : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskFinalReorg);
    task->SetLocation(mission->GetLocation());
    task->SetRouteType(kRouteShortest);
    if (ScenForceGroup* own = task->GetForceGroup(); own && plan->GetMainForceGroup())
        plan->GetMainForceGroup()->CopyTo(*own);
    task->CopySettingsFrom(*mission);
    task->SetAutoExtent(mission->IsAutoExtent());
    ZRDuration duration(1);
    // The doctrine's estimate plus a minute; where no doctrine exists for the force, the task
    // lasts a single minute.
    if (PlanDoctrine* reorg = PlanDoctrine::GetForUnitTaskType(kTaskReorg, subject->GetEstabForce())) {
        bool flag = false;
        const int level = mission->GetMoveRate() == 0 ? 1 : 2;
        duration = reorg->GetTaskDuration(flag, task, 2, level, 16, mission->GetForceGroupValues(), nullptr) + kAttackReserveMinute;
    }
    const ZRDateTime end = mission->GetEndTime();
    // Guards the subtraction when the duration is longer than the whole time up to the end.
    const ZRDateTime latest = end.GetMinutes() > duration.GetMinutes() ? end - duration : ZRDateTime(0);
    // Two minutes from now leaves at least one for an assault that starts next minute. With an end
    // of 900 and a duration of 61 the start is 839; if now is already 850 it is 852, and at 899 it
    // is held at 900.
    const ZRDateTime start = std::min(end, std::max(ScenarioNow() + ZRDuration(2), latest));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    task->SetHHourTimeClamped(task->GetStartTime());
    task->SetStartAtTimeClamped(start);
    // Only a facing fixed by the mission is passed on; an automatic one stays automatic.
    if (!mission->IsAutoFacing()) {
        task->SetFacing(mission->GetFacing());
        task->SetAutoFacing(false);
    }
    return task;
}

// Brings the fire bases and independent defences to the mission's end as it stands at the call.
// Scheduling can move that end, so a call made before it would leave these tasks with the old
// time.
void PlanAttack::ExtendSupportTasks(ScenMissionPlan* plan)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return;
    for (const auto& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        // Tasks that are neither current nor future keep the end they had.
        if (!task || (task->GetStatus() != kTaskCurrent && task->GetStatus() != kTaskFuture))
            continue;
        if (task->GetPlanTaskType() == kPlanTaskFirebase || task->GetPlanTaskType() == kPlanTaskIndependentDefend)
            task->SetEndTime(mission->GetEndTime());
    }
}
