/*
 * Works out the points a task's unit drives and stores them in the task's route. Both rebuilds
 * lead into one chooser that picks a retreat, the unit's own search through its waypoints, or a
 * place in the boss task's march. A march route is pieced together from the boss's displaced
 * points, a leg that joins them and a leg that leaves them, then straightened and evaluated whole;
 * if a stage fails, the unit's own search takes over. ComputeRouteThroughWaypoints does the
 * searching for all of these. The boss's route has to be built before those of its followers,
 * which read its points and halts.
 */
#include <algorithm>
#include <cstdlib>

#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/ZRFormationType.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using Points = std::vector<Point>;

// The search mode for tasks of the shortest route type, and also for retreats, gaps in a displaced
// march and straightening shortcuts, whatever the task's own route type.
constexpr int kShortestMode = 2;

ScenScenario* Scenario() { return ScenScenario::Get(); }

MapTerrainTable* RouteBuildingTerrain()
{
    ScenScenario* scenario = Scenario();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

MapMovementTable* Grid(int32_t movementClass, int variant)
{
    ScenScenario* scenario = Scenario();
    return scenario ? scenario->GetMovementTable(movementClass, variant) : nullptr;
}

// A missing grid counts as impassable, and below as unconnected, so callers need no null check of
// their own.
bool Passable(MapMovementTable* grid, const Point& p) { return grid && grid->IsPassableAt(p); }

bool Connected(MapMovementTable* grid, const Point& a, const Point& b) { return grid && grid->AreConnected(a, b); }

int SearchModeOf(const ScenTask& task) { return task.GetRouteType() == kRouteShortest ? kShortestMode : 0; }

bool IsMissionTask(const ScenTask& task) { return task.GetTaskClass() == 1 || task.GetTaskClass() == 2; }

ScenTask* BossTaskOf(const ScenTask& task)
{
    ScenMissionPlan* plan = task.GetMissionPlan();
    return plan ? plan->GetBossTask() : nullptr;
}

// The group's movement class, from its values.
int32_t GroupClassOf(ScenForceGroup* group)
{
    // The values take precedence; without them the root force decides, and with neither the class
    // is 1.
    ForceGroupValues* values = group ? group->GetValues() : nullptr;
    if (values)
        return values->GetMovementClass();
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    return root ? root->GetMovementClass() : 1;
}

// Works on a copy: the caller's point stays as it is, and comes back unchanged when there is no
// terrain table.
Point Snapped(const Point& p, int32_t movementClass)
{
    Point q = p;
    if (MapTerrainTable* table = RouteBuildingTerrain())
        SnapToPassableLocation(*table, q, movementClass, 0);
    return q;
}

Point NearestReachable(const Point& p, int32_t movementClass, const Point& anchor, const Point& second)
{
    Point q = p;
    if (MapTerrainTable* table = RouteBuildingTerrain())
        FindNearestReachableLocation(*table, q, movementClass, anchor, 0, second, 0, Point::Null(), false, nullptr,
                                     0);
    return q;
}

}  // namespace

// ---------------------------------------------------------------- the waypoint search

bool ComputeRouteThroughWaypoints(RouteThroughWaypoints request)
{
    // Reset comes first, so each early return leaves no points from an earlier use, just a status
    // that says why.
    FPRouteOutput& output = *request.output;
    output.Reset();
    MapTerrainTable* table = RouteBuildingTerrain();
    if (!request.group || request.waypoints.empty() || !table) {
        output.SetStatus(FPRouteOutput::kNotConnected);
        return false;
    }
    // All legs share the request's settings; the group and the two end points are what varies from
    // leg to leg.
    const auto prepare = [&](RouteCalculation& calculation, ScenForceGroup& group, const Point& from,
                             const Point& to) {
        PrepareRouteCalculation(calculation, group, from, to, request.assault, request.factor, request.weight,
                                request.coverFlag, request.gridVariant, request.exclusionGrid, request.standOff,
                                false, 0);
    };
    // Spans the whole way from the start to the last waypoint. It supplies the join point before
    // the legs are searched and the terms for evaluating the joined result after them.
    RouteCalculation main;
    prepare(main, *request.group, request.start, request.waypoints.back());
    Point previous = request.start;
    if (main.GetStartJoinPoint() != request.start) {
        // The start lies off the main leg's table: the root unit alone gets there.
        ScenForceGroup alone;
        alone.SetRootForce(request.group->GetRootForce());
        RouteCalculation leg;
        prepare(leg, alone, request.start, main.GetStartJoinPoint());
        FPRouteOutput path;
        if (!table->FindRouteOfKind(request.searchMode, leg, path)) {
            output.SetStatus(path.GetStatus());
            return false;
        }
        output.AppendPoints(path, true);
        // The waypoint legs now begin at the join point, where the root unit's own leg ended.
        previous = main.GetStartJoinPoint();
    }
    // Searches one leg per change of place. With start A and waypoints A, B, B, C, and A as the
    // join point, the legs are A to B and B to C.
    for (const Point& waypoint : request.waypoints) {
        if (waypoint == previous)
            continue;
        RouteCalculation leg;
        prepare(leg, *request.group, previous, waypoint);
        FPRouteOutput path;
        if (!table->FindRouteOfKind(request.searchMode, leg, path)) {
            output.SetStatus(path.GetStatus());
            // Drops the legs already found, so that a caller sees the failed leg's status and no
            // partial route.
            output.GetPoints().clear();
            return false;
        }
        output.AppendPoints(path, true);
        previous = waypoint;
    }
    // When the join point and the waypoints all equal the start, no leg is searched and this is
    // the route's sole point.
    output.GetPoints().push_back(request.waypoints.back());
    // A failed evaluation keeps its status, so that an empty route never reads as found.
    if (!output.Evaluate(main))
        return false;
    output.SetStatus(FPRouteOutput::kFound);
    return true;
}

// ---------------------------------------------------------------- rebuilding a task's route

namespace {

// The request holds a pointer to the output, which must outlive it. Grid variant, factor,
// exclusion grid and stand-off list keep their defaults.
RouteThroughWaypoints PlainRequest(ScenTask& task, FPRouteOutput& output, int searchMode, const Point& start,
                                   CPodFloat weight, int32_t coverFlag)
{
    RouteThroughWaypoints request;
    request.searchMode = searchMode;
    request.group = task.GetForceGroup();
    request.output = &output;
    request.start = start;
    request.waypoints.assign(task.GetWaypoints().begin(), task.GetWaypoints().end());
    request.assault = task.GetType() == kTaskAssault;
    request.coverFlag = coverFlag;
    request.weight = weight;
    return request;
}

}  // namespace

void ScenRoute::Rebuild(CPodFloat weight, int32_t coverFlag)
{
    RebuildRoute(weight, coverFlag, false);
}

void ScenRoute::RebuildShortest()
{
    RebuildRoute(CPodFloat(), 0, true);
}

// Tries the cases in a fixed order: retreat, already arrived, own search, march with the boss. On
// the paths that find no route, the earlier Reset leaves the points empty and the status gives the
// reason.
void ScenRoute::RebuildRoute(CPodFloat weight, int32_t coverFlag, bool shortest)
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force)
        return;
    // Tested before the arrival check, because a retreat heads for the force's stored point and
    // not for the task location.
    const int32_t rout = force->GetRoutStatus();
    if (rout == 2 || rout == 3) {
        BuildRetreatRoute();
        return;
    }
    Reset();
    // Nothing left to drive: status 2 with no points, as for a retreat that has already reached
    // its point.
    if (force->GetLocation() == m_owner->GetLocation()) {
        SetStatus(2);
        return;
    }
    const int searchMode = shortest ? kShortestMode : SearchModeOf(*m_owner);
    // Searches into a local output, so the stored route takes the points after a success and just
    // the status after a failure.
    const auto plain = [&] {
        // The shortest route of a mission task leaves from where the mission starts.
        const Point start = shortest && IsMissionTask(*m_owner) ? m_owner->GetRouteStart() : force->GetLocation();
        FPRouteOutput output;
        if (ComputeRouteThroughWaypoints(PlainRequest(*m_owner, output, searchMode, start, weight, coverFlag)))
            SetRoute(output);
        else
            SetStatus(output.GetStatus());
    };
    if (!m_owner->IsFormationMove()) {
        plain();
        return;
    }
    ScenTask* boss = BossTaskOf(*m_owner);
    // A formation move needs both a sub-group, for its place in the march, and a boss to follow;
    // lacking either it gets status 1 and no own search.
    if (!m_owner->GetFormationSubGroup() || !boss) {
        SetStatus(1);
        return;
    }
    ScenRealForce* bossForce = boss->GetForce();
    // The boss has arrived, so there is no march left to join and the unit finds its own way.
    if (bossForce && bossForce->GetLocation() == boss->GetLocation()) {
        plain();
        return;
    }
    // Followers wait with status 1 while the boss has no force, is retreating (rout status 2 or
    // more) or has no route yet. A follower rebuilt before its boss therefore stays without a
    // route.
    if (bossForce && bossForce->GetRoutStatus() < 2 && boss->GetRoute().HasRoute())
        BuildFormationRoute(weight, coverFlag, searchMode);
    else
        SetStatus(1);
}

// Searches for the force alone, without its group, straight to its stored point. The task's
// waypoints play no part, and weight and cover flag keep the request's defaults.
void ScenRoute::BuildRetreatRoute()
{
    Reset();
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force)
        return;
    const Point retreat = force->GetStoredPoint();
    if (force->GetLocation() == retreat) {
        SetStatus(2);
        return;
    }
    // Lives on the stack and is passed by pointer, so it must stay in scope until the search
    // returns.
    ScenForceGroup alone;
    alone.SetRootForce(force);
    FPRouteOutput output;
    RouteThroughWaypoints request;
    request.searchMode = kShortestMode;
    request.group = &alone;
    request.output = &output;
    request.start = force->GetLocation();
    request.waypoints = {retreat};
    request.assault = m_owner->GetType() == kTaskAssault;
    if (ComputeRouteThroughWaypoints(request))
        SetRoute(output);
    else
        SetStatus(output.GetStatus());
}

// ---------------------------------------------------------------- the formation route

void ScenRoute::BuildFormationRoute(CPodFloat weight, int32_t coverFlag, int32_t searchMode)
{
    ScenTask* boss = BossTaskOf(*m_owner);
    ScenRealForce* force = m_owner->GetForce();
    ScenForceGroup* group = m_owner->GetForceGroup();
    if (!boss || !force || !group) {
        SetStatus(1);
        return;
    }
    const int32_t groupClass = GroupClassOf(group);
    const int32_t unitClass = force->GetMovementClass();
    // Set when the unit's class differs from the group's. It then marks that the stretches before
    // joining and after leaving belong to the unit, so that straightening keeps between the two
    // indices; with equal classes both stay -1 and set no limit.
    MapMovementTable* unitGrid = unitClass != groupClass ? Grid(unitClass, 0) : nullptr;
    int joinGridIndex = -1;
    int leaveGridIndex = -1;
    const bool assault = m_owner->GetType() == kTaskAssault;

    Points formation;
    bool offsetApplied = false;
    // Each stage is entered after the one before it succeeded. A failure at any depth falls out of
    // the nesting to the unit's own search below, which clears whatever the legs have already
    // appended.
    if (BuildOffsetPoints(formation, offsetApplied) == 0) {
        int join = FindJoinIndex(formation);
        const int leave = FindLeaveIndex(formation);
        // Join and leave have to be two different points in marching order; a unit that would join
        // where it leaves has no march to share.
        if (join >= 0 && leave >= 0 && join < leave) {
            // A unit that takes the leader's points undisplaced gets no shift of its indices
            // either.
            const int offset = offsetApplied ? GetOffsetAlongMarch(*m_owner) : 0;
            // May raise join, so the points appended next start after the formation point really
            // joined.
            if (BuildJoinLeg(formation, join, leave, offset, weight, coverFlag) == 0) {
                m_joinLegEnd = m_route.GetPointCount() - 1;
                if (unitGrid)
                    joinGridIndex = m_joinLegEnd;
                AppendFormationPoints(formation, join, leave, offset);
                // Taken before the leave leg is added, so it is the index of that leg's first
                // point.
                if (unitGrid)
                    leaveGridIndex = m_route.GetPointCount();
                if (BuildLeaveLeg(formation, leave, weight, coverFlag) == 0) {
                    // Straightening works on plain vectors, so points and indices are copied out
                    // and both copied back, which keeps the two lists the same length.
                    Points points(m_route.GetPoints().begin(), m_route.GetPoints().end());
                    std::vector<int16_t> indices(m_formationIndices.begin(), m_formationIndices.end());
                    StraightenRoute(points, *group, &indices, unitGrid, joinGridIndex, leaveGridIndex, assault);
                    m_route.GetPoints().assign(points.begin(), points.end());
                    m_formationIndices.assign(indices.begin(), indices.end());
                    RouteCalculation calculation;
                    PrepareRouteCalculation(calculation, *group, points.front(), points.back(), assault,
                                            CPodFloat(1), CPodFloat(1), 0, 0, nullptr, nullptr, false, 0);
                    // Read after straightening, which moves both indices along with the points
                    // they mark. They stay -1, and set no join point, when the unit shares the
                    // group's class.
                    if (joinGridIndex >= 0 && joinGridIndex < int(points.size()))
                        calculation.SetStartJoinPoint(points[size_t(joinGridIndex)]);
                    if (leaveGridIndex >= 0 && leaveGridIndex < int(points.size()))
                        calculation.SetEndJoinPoint(points[size_t(leaveGridIndex)]);
                    std::vector<Point> halts;
                    // The boss's halts go in as via points, together with the sub-group's offset
                    // and role.
                    boss->GetRoute().GetRouteOutput().GetHaltPoints(halts);
                    calculation.SetViaPoints(halts);
                    ScenFormationSubGroup* subGroup = m_owner->GetFormationSubGroup();
                    if (subGroup) {
                        calculation.SetViaOffset(subGroup->GetOffset());
                        calculation.SetViaValue(subGroup->GetRole());
                    }
                    calculation.SetViaMatching(m_owner->GetFormationType());
                    if (m_route.Evaluate(calculation)) {
                        m_route.SetStatus(FPRouteOutput::kFound);
                        // This path fills the stored route in place and does not go through
                        // SetRoute, so it has to set the stamp itself.
                        m_stamp = Scenario() ? Scenario()->GetCurrentTime() : ZRDateTime();
                        m_owner->SetChanged();
                        return;
                    }
                }
            }
        }
    }
    // Anything short of a whole formation route: the unit's own way through its waypoints.
    Reset();
    FPRouteOutput output;
    if (!ComputeRouteThroughWaypoints(PlainRequest(*m_owner, output, searchMode, force->GetLocation(), weight,
                                                   coverFlag))) {
        SetStatus(output.GetStatus());
        return;
    }
    SetRoute(output);
    // SetRoute has reset the index list, so the indices are added after it. They are lined up with
    // the end of the formation: 5 points against a formation of 20 get 15 to 19, and 5 against 3
    // get -2 to 2, so early ones can be negative.
    const int n = m_route.GetPointCount();
    const int size = int(formation.size());
    for (int i = 0; i < n; ++i)
        m_formationIndices.push_back(int16_t(size - n + i));
}

// Walks the leader's points in order, displaces each, moves it to ground the group can reach and
// links it to the one before, by a search where the two are not neighbours. The variable position
// trails along as the last point reached.
int ScenRoute::BuildOffsetPoints(Points& q, bool& offsetApplied)
{
    q.clear();
    offsetApplied = true;
    ScenTask* boss = BossTaskOf(*m_owner);
    ScenRealForce* force = m_owner->GetForce();
    ScenForceGroup* group = m_owner->GetForceGroup();
    MapTerrainTable* table = RouteBuildingTerrain();
    if (!boss || !force || !group || !table)
        return 2;
    const auto& leader = boss->GetRoute().GetRouteOutput().GetPoints();
    const Points l(leader.begin(), leader.end());
    if (l.size() < 3)
        return 2;
    const int32_t groupClass = GroupClassOf(group);
    MapMovementTable* g0 = Grid(groupClass, 0);
    MapMovementTable* g1 = Grid(groupClass, 1);
    Point position = force->GetLocation();
    const Point anchor = Passable(g0, l.front()) ? l.front() : Point::Null();
    // A unit of another class may stand where its group's class cannot go; the walk then starts
    // from the nearest ground that class can reach.
    if (force->GetMovementClass() != groupClass && !Passable(g0, position))
        position = NearestReachable(position, groupClass, anchor, Point::Null());
    ScenFormationSubGroup* subGroup = m_owner->GetFormationSubGroup();
    // Without a sub-group the unit counts as advance guard and so takes the leader's points as
    // they are.
    const int role = subGroup ? subGroup->GetRole() : kRoleAdvanceGuard;
    if (boss->GetFormationType() == kFormationRoadColumn || role == kRoleAdvanceGuard || role == kRoleCentreGuard ||
        role == kRoleMainGuard) {
        q = l;
        offsetApplied = false;
        return 0;
    }
    ZRPolarCoord<int32_t> offset = subGroup ? subGroup->GetOffset() : ZRPolarCoord<int32_t>();
    // Turned once, by the heading from the leader's first point to the last, so the displacement
    // keeps one direction through all bends of the march.
    offset.AddAngle(l.front().AngleTo(l.back()));
    const int32_t step = table->GetMeanStepLength();
    const bool forwards = offset.GetAngle() >= -(ZRPi / 2) && offset.GetAngle() <= ZRPi / 2;
    const int last = int(l.size()) - 1;
    Map* map = Scenario() ? Scenario()->GetMap() : nullptr;
    bool cutOff = false;
    int result = 0;
    const bool assault = m_owner->GetType() == kTaskAssault;
    // The first later leader point passable on G0 and connected to the position on G1.
    const auto laterConnected = [&](int i) {
        for (int k = i + 1; k <= last; ++k)
            if (Passable(g0, l[size_t(k)]) && Connected(g1, l[size_t(k)], position))
                return l[size_t(k)];
        return Point::Null();
    };
    const auto onCrossingOrRiver = [&](const Point& p) { return table->IsBridgeOrFerry(p) || table->IsRiverAt(p); };
    for (int i = 0; i <= last; ++i) {
        const Point& e = l[size_t(i)];
        Point p = e + Point(offset);
        if (map)
            map->ClampToExtent(p);
        const Point h = Snapped(p, groupClass);
        const Point f = Snapped(e, groupClass);
        // Settled at the first point and kept for the whole walk: the position reaches the first
        // displaced point on G0 but not on G1, and lies farther from the leader's start than the
        // offset is long.
        if (i == 0)
            cutOff = !Connected(g1, position, h) && Connected(g0, position, h) &&
                     position.DistanceTo(f) > offset.GetDistance();
        // Prefers the leader's current point. If that is passable but cut off from the position on
        // G1 the answer is null; later points are tried just when it is impassable.
        const auto chosen = [&] {
            if (Passable(g0, e))
                return Connected(g1, f, position) ? f : Point::Null();
            return laterConnected(i);
        };
        // The second reference point for the reachability search below. It stays null near
        // crossings and rivers, and where the displaced point connects to leader points around
        // this one.
        Point r = Point::Null();
        if (cutOff || onCrossingOrRiver(p) || onCrossingOrRiver(position)) {
            r = Point::Null();
        } else if (Connected(g1, h, f)) {
            r = chosen();
        } else if (onCrossingOrRiver(e)) {
            r = Point::Null();
        } else {
            const int32_t sine = (CPodFloat::Sine(offset.GetAngle()) * offset.GetDistance()).GetRaw();
            // Number of leader points to look at, from the sideways part of the offset in rounded
            // mean steps plus 2. A sideways part of 1000 after the shift and a step of 400 give
            // (1000 + 200) / 400 = 3, plus 2, so 5. Without a usable step it is 2.
            const int s = step > 0 ? ((std::abs(sine) >> 12) + step / 2) / step + 2 : 2;
            bool windowConnected = false;
            // An offset to the front looks at later leader points, one to the rear at earlier
            // ones, farthest first. The clamps keep the index in the list: at the last point the
            // forward window is that point itself.
            if (forwards) {
                for (int k = std::min(last, i + s); k >= std::min(last, i + 1) && !windowConnected; --k)
                    windowConnected = Connected(g1, Snapped(l[size_t(k)], groupClass), h);
            } else {
                for (int k = std::max(0, i - s); k <= std::max(0, i - 1) && !windowConnected; ++k)
                    windowConnected = Connected(g1, Snapped(l[size_t(k)], groupClass), h);
            }
            r = windowConnected ? Point::Null() : chosen();
        }
        p = NearestReachable(p, groupClass, position, r);
        // The displaced point fell on the position again; skipping it avoids a repeated point and
        // a search of no length.
        if (p == position)
            continue;
        // The first point is taken without a search whatever its distance from the unit, since the
        // join leg later covers the way to the formation.
        const bool direct =
            i == 0 || (Connected(g1, p, position) && map && map->AreAdjacentCells(p, position));
        if (!direct) {
            FPRouteOutput path;
            RouteThroughWaypoints request;
            request.searchMode = kShortestMode;
            request.group = group;
            request.output = &path;
            request.start = position;
            request.waypoints = {p};
            request.assault = assault;
            request.weight = CPodFloat(1);
            if (ComputeRouteThroughWaypoints(request)) {
                const auto& found = path.GetPoints();
                // The path's first point is left out because it stands for the position, where the
                // previous step ended.
                q.insert(q.end(), found.begin() + 1, found.end());
            } else {
                // The walk goes on from p all the same. The code 5 makes BuildFormationRoute give
                // up the march, but the size of this list still numbers the indices of the
                // fallback route.
                result = 5;
            }
        } else {
            q.push_back(p);
        }
        position = p;
    }
    if (q.size() < 2)
        return 5;
    // Placeholders: with no grid passed, straightening neither reads nor moves them.
    int join = -1;
    int leave = -1;
    StraightenRoute(q, *group, nullptr, nullptr, join, leave, assault);
    return result;
}

// Prefers a leave point near the end of the march, widening the search backwards by 10 points at a
// time. For 30 points it looks from index 19 to the end, then from 9, then from 0, and stops at
// the first success. Lists of fewer than two points give -1.
int ScenRoute::FindLeaveIndex(const Points& points)
{
    const Point target = m_owner->GetLocation();
    const int32_t groupClass = GroupClassOf(m_owner->GetForceGroup());
    const int n = int(points.size());
    int upper = n - 1;
    int lower = std::max(0, n - 11);
    int found = -1;
    while (found < 0 && lower < upper) {
        found = FindNearestConnectedIndex(points, target, groupClass, lower);
        upper = std::max(0, upper - 10);
        lower = std::max(0, lower - 10);
    }
    return found;
}

int ScenRoute::FindJoinIndex(const Points& points)
{
    ScenRealForce* force = m_owner->GetForce();
    if (!force)
        return -1;
    const int32_t groupClass = GroupClassOf(m_owner->GetForceGroup());
    // Connection is tested from ground the group's class can reach, while the nearest point is
    // later measured from where the force really stands.
    Point origin = force->GetLocation();
    if (MapTerrainTable* table = RouteBuildingTerrain())
        FindNearestReachableLocation(*table, origin, groupClass, Point::Null(), 0, Point::Null(), 0, Point::Null(),
                                     false, nullptr, 0);
    const int leave = FindLeaveIndex(points);
    // At index 0 there would be no earlier point left to join at.
    if (leave <= 0)
        return -1;
    const int start = FindConnectedRunStart(points, origin, groupClass, 0, leave);
    // The range is the unbroken connected run that ends at the leave point, so the unit does not
    // join ahead of a gap. The result can be the leave point itself, which BuildFormationRoute
    // turns down.
    if (start < leave)
        return FindNearestIndexInRange(points, force->GetLocation(), start, leave);
    return start == leave ? leave : -1;
}

int ScenRoute::BuildJoinLeg(const Points& points, int& join, int leave, int offset, CPodFloat weight,
                            int32_t coverFlag)
{
    ScenRealForce* force = m_owner->GetForce();
    // Already on the join point: the leg is that one point, since a search from a place to itself
    // has nothing to find.
    if (force->GetLocation() == points[size_t(join)]) {
        m_route.GetPoints().push_back(points[size_t(join)]);
        m_formationIndices.push_back(int16_t(join + offset));
        return 0;
    }
    const bool shortest = m_owner->GetRouteType() == kRouteShortest;
    // The unit makes its way to the formation by itself; the leave leg, by contrast, is searched
    // for the whole group.
    ScenForceGroup alone;
    alone.SetRootForce(force);
    FPRouteOutput path;
    RouteThroughWaypoints request;
    request.searchMode = SearchModeOf(*m_owner);
    request.group = &alone;
    request.output = &path;
    request.start = force->GetLocation();
    request.waypoints = {points[size_t(join)]};
    request.assault = m_owner->GetType() == kTaskAssault;
    request.coverFlag = shortest ? 0 : coverFlag;
    request.weight = shortest ? CPodFloat() : weight;
    if (!ComputeRouteThroughWaypoints(request))
        return path.GetStatus();
    int last = path.GetPointCount() - 1;
    MapMovementTable* g0 = Grid(GroupClassOf(m_owner->GetForceGroup()), 0);
    // Looks from the latest formation point back for one that the path already comes near, within
    // 140, on ground the group can pass. The path is cut at that spot and the unit joins there,
    // sparing it the way back to an earlier point.
    for (int k = leave - 1; k >= join + 1; --k) {
        const int near = path.FindFirstPassablePointNear(points[size_t(k)], 140, g0);
        if (near >= 0) {
            last = near;
            join = k;
            break;
        }
    }
    const size_t first = m_route.GetPoints().size();
    for (int i = 0; i <= last; ++i)
        m_route.GetPoints().push_back(path.GetPoints()[size_t(i)]);
    const size_t added = m_route.GetPoints().size() - first;
    m_formationIndices.resize(m_route.GetPoints().size());
    // Counts the indices back from the joined point, which ends the leg. With join 6, offset -1
    // and 4 points they read 2, 3, 4, 5. A leg longer than the march before the join gives
    // negative ones.
    for (size_t k = 0; k < added; ++k)
        m_formationIndices[m_route.GetPoints().size() - 1 - k] = int16_t(join + offset - int(k));
    return 0;
}

// Adds the points strictly between join and leave, as the two legs bring their own ends. The
// offset is not needed: it is already in the join leg's last index, from which the count goes on.
// Indices stop at the formation's last one, so after 8 in a list of 10 come 9, 9, 9.
void ScenRoute::AppendFormationPoints(const Points& points, int join, int leave, int /*offset*/)
{
    const int lastIndex = int(points.size()) - 1;
    for (int i = join + 1; i <= leave - 1; ++i) {
        m_route.GetPoints().push_back(points[size_t(i)]);
        const int previous = m_formationIndices.empty() ? -1 : m_formationIndices.back();
        m_formationIndices.push_back(int16_t(std::min(lastIndex, previous + 1)));
    }
}

int ScenRoute::BuildLeaveLeg(const Points& points, int leave, CPodFloat weight, int32_t coverFlag)
{
    const int lastIndex = int(points.size()) - 1;
    const auto addIndex = [&] {
        const int previous = m_formationIndices.empty() ? -1 : m_formationIndices.back();
        m_formationIndices.push_back(int16_t(std::min(lastIndex, previous + 1)));
    };
    if (m_owner->GetLocation() == points[size_t(leave)]) {
        m_route.GetPoints().push_back(points[size_t(leave)]);
        // Jumps straight to the formation's last index, whatever the count had reached.
        m_formationIndices.push_back(int16_t(lastIndex));
        return 0;
    }
    const bool shortest = m_owner->GetRouteType() == kRouteShortest;
    FPRouteOutput path;
    RouteThroughWaypoints request;
    request.searchMode = SearchModeOf(*m_owner);
    request.group = m_owner->GetForceGroup();
    request.output = &path;
    request.start = points[size_t(leave)];
    request.waypoints = {m_owner->GetLocation()};
    request.assault = m_owner->GetType() == kTaskAssault;
    request.coverFlag = shortest ? 0 : coverFlag;
    request.weight = shortest ? CPodFloat() : weight;
    if (!ComputeRouteThroughWaypoints(request))
        return path.GetStatus();
    // The path's first point is kept here, since the appended formation points stop short of the
    // leave point.
    for (const Point& p : path.GetPoints()) {
        m_route.GetPoints().push_back(p);
        addIndex();
    }
    return 0;
}

// ---------------------------------------------------------------- list helpers

int FindNearestIndexInRange(const Points& points, const Point& location, int from, int to)
{
    int best = from;
    int32_t bestDistance = 99999;
    const int end = std::min(to, int(points.size()) - 1);
    for (int i = std::max(0, from); i <= end; ++i) {
        const int32_t d = points[size_t(i)].DistanceTo(location);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Walks back from upper (the list's end when negative) while the points are passable and connected
// to the location. If 3, 5, 6 and 7 fit and upper is 7 the answer is 5. The list size, which lies
// past each valid index, means that the top point itself does not fit or the list is empty.
int FindConnectedRunStart(const Points& points, const Point& location, int32_t movementClass, int lower, int upper)
{
    const int n = int(points.size());
    MapMovementTable* grid = Grid(movementClass, 0);
    const int top = upper < 0 ? n - 1 : std::min(upper, n - 1);
    const auto fits = [&](int i) {
        return Passable(grid, points[size_t(i)]) && Connected(grid, points[size_t(i)], location);
    };
    if (top < 0 || !fits(top))
        return n;
    int start = top;
    while (start - 1 >= std::max(0, lower) && fits(start - 1))
        --start;
    return start;
}

int FindNearestConnectedIndex(const Points& points, const Point& location, int32_t movementClass, int lower)
{
    if (points.empty())
        return -1;
    MapMovementTable* grid = Grid(movementClass, 0);
    const Point& last = points.back();
    int best = -1;
    int32_t bestDistance = 99999;
    // A point has to connect to the location and also to the list's end, so that it lies on the
    // same ground as the rest of the march. Scanning from the end with a strict comparison gives
    // ties to the later point; -1 means none qualified.
    for (int i = int(points.size()) - 1; i >= std::max(0, lower); --i) {
        const Point& p = points[size_t(i)];
        if (!Connected(grid, p, location) || !Connected(grid, p, last))
            continue;
        const int32_t d = p.DistanceTo(location);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// ---------------------------------------------------------------- straightening

ShortcutReachRuns::ShortcutReachRuns(int32_t reach) : m_reach(reach)
{
    // The least m with m - (m >> 13) beyond the reach: that measure never
    // falls as m grows, and never passes m.
    int64_t m = int64_t(reach) + 3;
    // Matters for large reaches alone. For 400 the start value 403 already passes; for 8190 it
    // starts at 8193, where 8193 - 1 = 8192 is not beyond 8192, and ends at 8194.
    while (m - (m >> 13) <= int64_t(reach) + 2)
        ++m;
    // Below a reach of -2 every distance is beyond it: a margin that puts any
    // point outside every box.
    m_spared = m > 0 ? m : -(int64_t(1) << 40);
}

// Keeps a pointer to the list, which must outlive this object, and has to run before Previous.
// Runs wholly before from keep their boxes, so points there must not have changed: from 10
// rebuilds from run 1, that is from point 8.
void ShortcutReachRuns::Build(const Points& points, int from)
{
    constexpr int64_t kGuard = int64_t(1) << 18;
    m_points = &points;
    const int n = int(points.size());
    m_boxes.resize(size_t((n + kRun - 1) / kRun));
    for (int run = std::max(0, from) / kRun; run * kRun < n; ++run) {
        const int end = std::min(n, (run + 1) * kRun);
        int32_t minX = INT32_MAX;
        int32_t maxX = INT32_MIN;
        int32_t minY = INT32_MAX;
        int32_t maxY = INT32_MIN;
        for (int k = run * kRun; k < end; ++k) {
            const Point& p = points[size_t(k)];
            minX = std::min(minX, p.GetX());
            maxX = std::max(maxX, p.GetX());
            minY = std::min(minY, p.GetY());
            maxY = std::max(maxY, p.GetY());
        }
        // The sums are made in 64 bits, so coordinates near the ends of the 32-bit range do not
        // overflow.
        m_boxes[size_t(run)] = Box{minX - m_spared, maxX + m_spared, minY - m_spared, maxY + m_spared,
                                   maxX - kGuard,   minX + kGuard,   maxY - kGuard,   minY + kGuard};
    }
}

// True when a is at least the spared distance from all the run's points on one axis and within the
// guard of them on both. For X from 1000 to 1200 and a spared distance of 403, x = 1603 is just
// far enough. False proves nothing; the points are then tested one by one.
bool ShortcutReachRuns::Spares(const Box& box, const Point& a) const
{
    const int64_t x = a.GetX();
    const int64_t y = a.GetY();
    const bool beyond = x <= box.nearMinX || x >= box.nearMaxX || y <= box.nearMinY || y >= box.nearMaxY;
    const bool guarded = x > box.farMinX && x < box.farMaxX && y > box.farMinY && y < box.farMaxY;
    return beyond && guarded;
}

int ShortcutReachRuns::Previous(const Point& a, int highest, int lowest) const
{
    const Points& points = *m_points;
    int m = highest;
    while (m >= lowest) {
        const int run = m / kRun;
        const int first = std::max(lowest, run * kRun);
        if (Spares(m_boxes[size_t(run)], a)) {
            // Skips the rest of the run at once: from 13 in a spared run 8 to 15 the scan goes on
            // at 7.
            m = first - 1;
            continue;
        }
        for (; m >= first; --m)
            if (!IsBeyondShortcutReach(a, points[size_t(m)], m_reach))
                return m;
    }
    return m;
}

// Looks from each point for the farthest later one that can be reached more directly, replaces
// what lies between and goes on from there. Points, indices and the join and leave marks change
// together.
void StraightenRoute(Points& q, ScenForceGroup& group, std::vector<int16_t>* indices, MapMovementTable* grid,
                     int& joinIndex, int& leaveIndex, bool assault)
{
    constexpr int kWindow = 4;
    MapTerrainTable* table = RouteBuildingTerrain();
    Map* map = Scenario() ? Scenario()->GetMap() : nullptr;
    if (int(q.size()) <= kWindow || !table)
        return;
    const int32_t reach = 4 * table->GetCellSize();
    // The box stands for the adjacency test only while the map's cells are
    // no larger than a third of the reach.
    const bool boxSpares = !map || 3 * map->GetTerrainTable().GetCellSize() <= reach;
    // Connections and ground are judged on the group's grid. The grid passed in is not looked up;
    // being non-null it says that the join and leave indices bound the work.
    MapMovementTable* g0 = Grid(GroupClassOf(&group), 0);
    int s = 0;
    // The last index a shortcut may end at, so the list's final points stay: 20 points give 16.
    int e = int(q.size()) - kWindow;
    if (grid) {
        if (joinIndex > 0 && joinIndex < int(q.size()))
            s = joinIndex;
        if (leaveIndex > 0 && leaveIndex < int(q.size()))
            e = std::min(e, leaveIndex);
    }
    if (e - s <= kWindow)
        return;
    // A shortcut path between two points, when it is shorter and keeps to
    // ground of speed byte above 10.
    const auto shortcut = [&](int i, int m, Points& interior) {
        FPRouteOutput path;
        RouteThroughWaypoints request;
        request.searchMode = kShortestMode;
        request.group = &group;
        request.output = &path;
        request.start = q[size_t(i)];
        request.waypoints = {q[size_t(m)]};
        request.assault = assault;
        request.weight = CPodFloat(1);
        // The stretch from i to m holds m + 1 - i points and the path must have fewer. For i = 3
        // and m = 9 that is 7, so a path of 6 will do.
        if (!ComputeRouteThroughWaypoints(request) || path.GetPointCount() >= m + 1 - i)
            return false;
        for (int k = 1; k < path.GetPointCount(); ++k)
            if (!g0 || g0->GetValueAt(path.GetPoints()[size_t(k)]) <= 10)
                return false;
        // Both ends are already in the list, so the points between them are all that is handed
        // back.
        interior.assign(path.GetPoints().begin() + 1, path.GetPoints().end() - 1);
        return true;
    };
    ShortcutReachRuns runs(reach);
    if (boxSpares)
        runs.Build(q);
    while (s < e) {
        bool changed = false;
        int i = s;
        int m = 0;
        Points interior;
        for (; i <= e && !changed; ++i) {
            // Farthest first, so that one cut takes out as much as it can. Ends within the window
            // of 4 points are not tried.
            for (m = e; m > i + kWindow; --m) {
                // Most pairs lie beyond both tests below: they need no region
                // look-up, and whole runs of them not even the box test.
                if (boxSpares) {
                    m = runs.Previous(q[size_t(i)], m, i + kWindow + 1);
                    if (m <= i + kWindow)
                        break;
                }
                const Point& a = q[size_t(i)];
                const Point& b = q[size_t(m)];
                if (!Connected(g0, a, b))
                    continue;
                interior.clear();
                // Neighbouring cells join directly with nothing between them. The path search, the
                // costliest test, comes last and runs just for points within reach.
                if ((map && map->AreAdjacentCells(a, b)) || (a.DistanceTo(b) <= reach && shortcut(i, m, interior))) {
                    changed = true;
                    break;
                }
            }
            if (changed)
                break;
        }
        if (!changed)
            return;
        const int removed = m - i - 1;
        const int inserted = int(interior.size());
        q.erase(q.begin() + i + 1, q.begin() + m);
        q.insert(q.begin() + i + 1, interior.begin(), interior.end());
        // Needed before the next pass, because the boxes from here on describe points that have
        // moved or gone.
        if (boxSpares)
            runs.Build(q, i + 1);
        if (indices && removed > inserted) {
            // Drops the first entries after i, so that those left for the inserted points lead up
            // to the end point's own. With i = 3, m = 9 and 2 points inserted, entries 4 to 6 go,
            // and 7 and 8 now belong to the new points.
            const int drop = removed - inserted;
            const int from = std::min<int>(i + 1, int(indices->size()));
            const int to = std::min<int>(from + drop, int(indices->size()));
            indices->erase(indices->begin() + from, indices->begin() + to);
        }
        if (grid) {
            // A mark inside the replaced stretch moves to the end that survives: the join back to
            // i, the leave on to m, which is still the old numbering.
            if (joinIndex > i && joinIndex < m)
                joinIndex = i;
            if (leaveIndex > i && leaveIndex < m)
                leaveIndex = m;
        }
        e = int(q.size()) - kWindow;
        if (grid && leaveIndex > i) {
            // Brings the leave index into the new numbering. In the example above a leave at 7
            // became 9 and is now 9 - 3 = 6, the end point's new place.
            leaveIndex -= removed - inserted;
            e = std::min(e, leaveIndex);
        }
        // The end point's new index; the next pass starts from it, so the stretch just replaced is
        // not looked at again and the loop comes to an end.
        s = i + 1 + inserted;
    }
}
