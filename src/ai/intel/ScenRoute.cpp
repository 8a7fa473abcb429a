/*
 * Holds the route of one task and how far the unit has come along it, and answers questions about
 * length, time, overlap and heading from the stored points. SetRoute installs a result,
 * GetRouteOutput evaluates it again once it is older than five minutes, and Reset clears it along
 * with the routes of formation members. m_currentIndex marks where the remaining part begins and
 * may equal the point count when nothing is left. Several lengths are estimates, a number of
 * points times the terrain table's mean step.
 */
#include "ai/intel/ScenRoute.h"

#include <algorithm>
#include <cstdlib>

#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/RouteSetup.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodArchive.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {
// Archive versions from which the halt fields and the join-leg end are stored. Changing either
// number would misread existing saves.
constexpr int32_t kVersionHalts = 150;
constexpr int32_t kVersionJoinLeg = 153;

using Point = ZRPoint<int32_t>;

MapTerrainTable* RouteTerrain()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Zero means that there is no terrain table, so callers test the step before dividing by it.
int32_t RouteMeanStep()
{
    MapTerrainTable* table = RouteTerrain();
    return table ? table->GetMeanStepLength() : 0;
}

ZRDateTime RouteNow()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime();
}

// Whole minutes of a length at a speed: integer division by the whole metres
// a minute, never fewer than one.
ZRDuration MinutesFor(int32_t length, CPodFloat speed)
{
    // At a speed of 5 this is 5000 / 60 = 83 metres a minute, so 1000 metres take 12 minutes and
    // 80 metres take 0. The lower bound of 1 avoids a division by zero at no speed.
    const int metres = std::max(1, CPodFloatToInt(speed * 1000 / 60));
    return ZRDuration(uint32_t(std::max(0, length) / metres));
}
} // namespace

// The owner, the time stamp and the reset guard stay those of the target. A new route field has to
// be added here, in Reset and in Serialise.
ScenRoute& ScenRoute::operator=(const ScenRoute& other)
{
    if (this == &other)
        return *this;
    m_route = other.m_route;
    m_formationIndices = other.m_formationIndices;
    m_stopIndex = other.m_stopIndex;
    m_currentIndex = other.m_currentIndex;
    m_reachedIndex = other.m_reachedIndex;
    m_nextLocation = other.m_nextLocation;
    m_facing = other.m_facing;
    m_speed = other.m_speed;
    m_lastHaltIndex = other.m_lastHaltIndex;
    m_stepsPastHalt = other.m_stepsPastHalt;
    m_joinLegEnd = other.m_joinLegEnd;
    return *this;
}

// Serves loading and saving alike, so the order of the transfers is the file format. Repair comes
// last, when the points and the indices are all in.
void ScenRoute::Serialise(CPodArchive& archive)
{
    const int32_t version = archive.GetVersion();
    archive.TransferObject(m_route);
    archive.TransferObject(m_formationIndices);
    archive.Transfer(m_stopIndex);
    archive.Transfer(m_currentIndex);
    archive.Transfer(m_reachedIndex);
    archive.TransferObject(m_nextLocation);
    archive.Transfer(m_facing);
    archive.Transfer(m_speed);
    if (version >= kVersionHalts) {
        archive.Transfer(m_lastHaltIndex);
        archive.Transfer(m_stepsPastHalt);
    } else if (archive.IsLoading()) {
        m_stepsPastHalt = 0;
        RecomputeLastHalt();
    }
    if (version >= kVersionJoinLeg)
        archive.Transfer(m_joinLegEnd);
    else if (archive.IsLoading())
        m_joinLegEnd = -1;
    if (archive.IsLoading())
        RepairIndices();
}

// Indices read from a file that lie off the points are clamped or dropped.
void ScenRoute::RepairIndices()
{
    // An index equal to the count means past the last point and is allowed. The current index is
    // clamped first because it is the lower bound for the reached one.
    const int32_t n = m_route.GetPointCount();
    m_currentIndex = std::clamp(m_currentIndex, 0, n);
    m_reachedIndex = std::clamp(m_reachedIndex, m_currentIndex, n);
    // The stop index points into the leader's route, so the number of points here sets no upper
    // bound for it.
    if (m_stopIndex < -1)
        m_stopIndex = -1;
    m_lastHaltIndex = std::clamp(m_lastHaltIndex, -1, n);
    m_stepsPastHalt = std::clamp(m_stepsPastHalt, 0, n);
    // A join-leg end past the last point is what the running game leaves when
    // straightening shortened the route after the leg was marked: it reads as
    // "still joining" wherever the unit is, so it is kept, and a saved game
    // plays on as the running one would.
    if (m_joinLegEnd < -1)
        m_joinLegEnd = -1;
    if (!m_formationIndices.empty() && int32_t(m_formationIndices.size()) != n)
        m_formationIndices.clear();
}

// Reset runs before the copy, so the argument must not be this object's own output. The fresh
// stamp puts off the next evaluation by five minutes.
void ScenRoute::SetRoute(const FPRouteOutput& route)
{
    Reset();
    m_route = route;
    m_stamp = RouteNow();
    if (m_owner)
        m_owner->SetChanged();
}

// With keep set the route is returned as stored. Otherwise an old one is evaluated first, so a
// mere query can change m_route.
const FPRouteOutput& ScenRoute::GetRouteOutput(bool keep)
{
    if (m_route.HasPoints() && !keep && RouteNow() - m_stamp > ZRDuration(5) && m_owner) {
        ScenForceGroup* group = m_owner->GetForceGroup();
        ScenRealForce* force = m_owner->GetForce();
        // A routed unit is evaluated alone, as it moves alone.
        ScenForceGroup alone;
        if (force && force->GetRoutStatus() > 1) {
            alone.SetRootForce(force);
            group = &alone;
        }
        if (group) {
            RouteCalculation calculation;
            PrepareRouteCalculation(calculation, *group, m_route.GetPoints().front(), m_route.GetPoints().back(),
                                    m_owner->GetType() == kTaskAssault, CPodFloat(1), CPodFloat(1), 0, 0,
                                    nullptr, nullptr, false, 0);
            m_route.Evaluate(calculation);
        }
        // Stamped even when there was no group to evaluate for, so the next attempt also waits
        // five minutes.
        m_stamp = RouteNow();
    }
    return m_route;
}

void ScenRoute::CopyRouteOutput(FPRouteOutput& target, bool keep)
{
    target = GetRouteOutput(keep);
}

bool ScenRoute::IsAtDestination() const
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    return force && force->GetLocation() == m_owner->GetLocation();
}

bool ScenRoute::IsOnRoute() const
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    MapTerrainTable* table = RouteTerrain();
    if (!force || !m_route.HasPoints() || !table)
        return false;
    const int index = std::min<int>(m_currentIndex, m_route.GetPointCount() - 1);
    return force->GetLocation().DistanceTo(m_route.GetPoints()[size_t(std::max(0, index))]) <=
           table->GetDiagonalStepLength();
}

void ScenRoute::Reset()
{
    // A formation whose members lead back to this task would reset forever.
    if (m_resetting)
        return;
    m_resetting = true;
    m_route.Reset();
    m_formationIndices.clear();
    m_stopIndex = -1;
    m_currentIndex = 0;
    m_reachedIndex = 0;
    m_nextLocation = ZRPoint<int32_t>::Null();
    m_facing = CPodFloat();
    m_speed = CPodFloat();
    m_lastHaltIndex = -1;
    m_stepsPastHalt = 0;
    m_joinLegEnd = -1;
    // A member is reset only while its current task belongs to its subgroup here and it is not
    // routed. The guard flag stays set during this walk, so no return may be added before it is
    // cleared.
    if (m_owner && m_owner->GetFormation() && IsFormationRouteTask(*m_owner, false)) {
        for (const auto& ref : m_owner->GetFormation()->GetSubGroups()) {
            ScenFormationSubGroup* subGroup = ref.Get();
            ScenRealForce* unit = subGroup ? subGroup->GetRootForce() : nullptr;
            ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
            if (task && task->GetFormationSubGroup() == subGroup && unit->GetRoutStatus() < 2)
                task->GetRoute().Reset();
        }
    }
    m_resetting = false;
}

void ScenRoute::RecomputeLastHalt()
{
    // Finds the last halt at or before the current index: with halts at 3, 8 and 14 and the index
    // at 10 it is 8. The field is only ever raised, so it must start at -1 or at an earlier halt.
    for (int16_t halt : m_route.GetHaltIndices())
        if (halt <= m_currentIndex && halt > m_lastHaltIndex)
            m_lastHaltIndex = halt;
}

int32_t ScenRoute::GetRemainingLength() const
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table)
        return 0;
    const int32_t remaining = static_cast<int32_t>(m_route.GetPoints().size()) - m_currentIndex;
    // With 40 points, the index at 30 and a mean step of 100 this gives 1000; points are counted,
    // not the legs between them.
    return remaining > 0 ? table->GetMeanStepLength() * remaining : 0;
}

// The result is written only when the answer is false: 1 for an empty route, else the route's own
// status.
bool ScenRoute::CheckApproach(int& result, int lookAhead) const
{
    const int32_t count = static_cast<int32_t>(m_route.GetPoints().size());
    if (count == 0) {
        result = 1;
        return false;
    }
    if (m_route.GetStatus() != FPRouteOutput::kFound) {
        result = m_route.GetStatus();
        return false;
    }
    // Fewer points ahead than asked for is no reason to stop: the unit is near its end.
    (void)lookAhead;
    return true;
}

int32_t ScenRoute::GetRouteLength() const
{
    return m_route.GetPointCount() * RouteMeanStep();
}

void ScenRoute::GetRemainingPoints(std::vector<Point>& points) const
{
    points.clear();
    const int n = m_route.GetPointCount();
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    // With fewer than two points ahead the list comes back empty; otherwise it begins with the
    // unit's own place.
    if (n - m_currentIndex < 2 || !force)
        return;
    points.push_back(force->GetLocation());
    for (int i = std::max(0, m_currentIndex); i < n; ++i)
        points.push_back(m_route.GetPoints()[size_t(i)]);
}

// True if at least one leg is left past the distance. With 20 points, index 5 and a step of 100, a
// distance of 1000 lands on point 15 and leaves more; 1400 lands on 19, the last, so the answer is
// false.
bool ScenRoute::ExtendsBeyond(int32_t distance) const
{
    const int n = m_route.GetPointCount();
    const int32_t step = RouteMeanStep();
    if (n == 0 || step <= 0)
        return false;
    const int e = std::min(n - 1, m_currentIndex + distance / step);
    return n - e > 1;
}

// Starts at the same index as ExtendsBeyond. Without points or a step the target stays untouched,
// a section that ends where it begins resets it, and without a force group the section is copied
// but not evaluated.
void ScenRoute::GetRouteBeyond(FPRouteOutput& target, int32_t distance) const
{
    const int n = m_route.GetPointCount();
    const int32_t step = RouteMeanStep();
    if (n == 0 || step <= 0)
        return;
    const int from = std::min(n - 1, m_currentIndex + distance / step);
    m_route.CopySection(target, from, n - 1);
    const auto& points = target.GetPoints();
    if (points.size() < 2 || points.front() == points.back()) {
        target.Reset();
        return;
    }
    ScenForceGroup* group = m_owner ? m_owner->GetForceGroup() : nullptr;
    if (!group)
        return;
    RouteCalculation calculation;
    PrepareRouteCalculation(calculation, *group, points.front(), points.back(), m_owner->GetType() == kTaskAssault,
                            CPodFloat(1), CPodFloat(1), 0, 0, nullptr, nullptr, false, 0);
    target.Evaluate(calculation);
}

// Counts matching pairs, so a repeated point counts more than once. The span is the distance in
// steps even where a route is shorter: 1000 at a step of 100 is 10. The other route's first point
// is skipped.
int ScenRoute::CountSharedPoints(const FPRouteOutput& other, int32_t distance, int& span) const
{
    span = 0;
    const int n = m_route.GetPointCount();
    if (!other.HasPoints() || n == 0)
        return 0;
    const int32_t step = RouteMeanStep();
    const int s = step > 0 ? distance / step : 0;
    span = s;
    if (s == 0)
        return 0;
    const int otherLast = other.GetPointCount() - 1;
    const int m = std::min(s, std::max(otherLast, n - m_currentIndex));
    const int mine = std::min(n - m_currentIndex, m);
    int count = 0;
    for (int i = 1; i <= std::min(otherLast, m); ++i) {
        const Point& p = other.GetPoints()[size_t(i)];
        for (int j = std::max(0, m_currentIndex); j < m_currentIndex + mine; ++j)
            if (m_route.GetPoints()[size_t(j)] == p)
                ++count;
    }
    return count;
}

// Ten steps with 3 shared points are 0.7 distinct, enough for a share of 0.6. An empty own route
// is distinct from one that has points; an empty other route or a zero span gives false.
bool ScenRoute::IsMostlyDistinctFrom(const FPRouteOutput& other, int32_t distance, CPodFloat share) const
{
    if (!other.HasPoints())
        return false;
    if (m_route.GetPointCount() == 0)
        return true;
    int span = 0;
    const int count = CountSharedPoints(other, distance, span);
    if (span == 0)
        return false;
    return CPodFloat(1) - CPodFloat(count) / CPodFloat(span) >= share;
}

bool ScenRoute::Overlaps(const FPRouteOutput& other, int32_t distance, CPodFloat share) const
{
    int span = 0;
    const int count = CountSharedPoints(other, distance, span);
    return span > 0 && CPodFloat(count) / CPodFloat(span) >= share;
}

ZRDuration ScenRoute::GetTravelTime(CPodFloat speed) const
{
    return MinutesFor(m_route.GetPlainLength(), speed);
}

ZRDuration ScenRoute::GetWeightedTravelTime(CPodFloat speed) const
{
    return MinutesFor(m_route.GetWeightedLength(), speed);
}

ZRDuration ScenRoute::GetRemainingTravelTime(CPodFloat speed) const
{
    if (!m_route.HasPoints())
        return ZRDuration(0);
    return m_route.GetTravelTimeToIndex(speed, m_currentIndex, true, false);
}

ZRDuration ScenRoute::GetRemainingWeightedTravelTime(CPodFloat speed) const
{
    if (!m_route.HasPoints())
        return ZRDuration(0);
    return m_route.GetWeightedTravelTimeToIndex(speed, m_currentIndex, true);
}

// Without points the unit's own place stands in for the route.
bool ScenRoute::IsNear(const Point& point, int32_t distance) const
{
    if (m_route.HasPoints())
        return m_route.PassesNear(point, distance);
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    return force && force->GetLocation().DistanceTo(point) <= distance;
}

// A sum over the whole route, points already passed included, so it grows with the length. A side
// without intelligence also gives 0.
int32_t ScenRoute::GetEnemyCoverOnRoute(bool antiPersonnel) const
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    ScenSide* side = force ? force->GetSide() : nullptr;
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel)
        return 0;
    int32_t sum = 0;
    for (const Point& p : m_route.GetPoints()) {
        const GridLoc cell(p);
        sum += antiPersonnel ? intel->GetEnemyAPerCoverAt(cell) : intel->GetEnemyAArmCoverAt(cell);
    }
    return sum;
}

// The index names the point at the leg's end; 0 has no leg before it and takes the first, the same
// answer as 1.
CPodFloat ScenRoute::GetLegHeading(int index) const
{
    const int n = m_route.GetPointCount();
    if (n < 2)
        return CPodFloat();
    index = std::clamp(index, 0, n - 1);
    const auto& points = m_route.GetPoints();
    return index == 0 ? points[0].AngleTo(points[1]) : points[size_t(index - 1)].AngleTo(points[size_t(index)]);
}

CPodFloat ScenRoute::GetFinalHeading() const
{
    const int n = m_route.GetPointCount();
    if (n < 2)
        return CPodFloat();
    const auto& points = m_route.GetPoints();
    const Point& last = points.back();
    int i = n - 2;
    // Repeated end points have no direction between them: for A, B, C, C the heading is from B to
    // C. If all are equal the result is zero.
    while (i >= 1 && points[size_t(i)] == last)
        --i;
    return points[size_t(i)] == last ? CPodFloat() : points[size_t(i)].AngleTo(last);
}

// Finds an index on the leader's route: the point ahead of the leader closest to the location, the
// earlier one on a tie. Five roles get -1, and the leader's formation index at its current point
// serves when no point lies ahead.
void ScenRoute::SetStopIndex(const ScenTask& leader, const Point& location)
{
    const ScenFormationSubGroup* subGroup = leader.GetFormationSubGroup();
    const int role = subGroup ? subGroup->GetRole() : kRoleAdvanceGuard;
    if (role == kRoleRearGuard || role == kRoleInSituGuard || role == kRoleLineFiller ||
        role == kRoleSupportFiller || role == kRoleInSituFiller) {
        m_stopIndex = -1;
        return;
    }
    const ScenRoute& route = leader.GetRoute();
    const auto& indices = route.GetFormationIndexList();
    if (indices.empty()) {
        m_stopIndex = 0;
        return;
    }
    const int current = std::clamp(route.GetCurrentIndex(), 0, int(indices.size()) - 1);
    m_stopIndex = indices[size_t(current)];
    const auto& points = route.GetRouteOutput().GetPoints();
    int32_t best = 99999;
    const int end = std::min<int>(int(indices.size()), int(points.size()));
    for (int i = route.GetCurrentIndex() + 1; i < end; ++i) {
        const int32_t d = points[size_t(i)].DistanceTo(location);
        if (d < best) {
            best = d;
            m_stopIndex = i;
        }
    }
}

// The rout limit of 2 matches the one by which Reset passes over members and GetRouteOutput
// evaluates a unit alone.
bool IsFormationRouteTask(const ScenTask& task, bool ignoreFormationMove)
{
    const int type = task.GetType();
    if (type != kTaskMove && type != kTaskAssault && type != kTaskCrossRiverAssault && type != kTaskWithdraw)
        return false;
    ScenRealForce* force = task.GetForce();
    if (force && force->GetRoutStatus() >= 2)
        return false;
    return task.GetFormation() || task.GetFormationSubGroup() || (!ignoreFormationMove && task.IsFormationMove());
}

bool RoleLeadsMarch(int role)
{
    return role == 0 || role == 1 || role == 3 || role == 4 || role == 5;
}

// Gives the offset in whole steps with a sign: negative for the advance and main guard of a road
// column, and in other formations for angles within a quarter turn of zero.
int GetOffsetAlongMarch(const ScenTask& task)
{
    const ScenFormationSubGroup* subGroup = task.GetFormationSubGroup();
    const int32_t step = RouteMeanStep();
    if (!subGroup || step <= 0)
        return 0;
    // Rounds to the nearest step: with a step of 100, 149 gives 1 and 150 gives 2.
    const auto steps = [step](int32_t d) { return (d + step / 2) / step; };
    const ZRPolarCoord<int32_t>& offset = subGroup->GetOffset();
    const int32_t distance = offset.GetDistance();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    if (boss && boss->GetFormationType() == kFormationRoadColumn) {
        const int role = subGroup->GetRole();
        return role == kRoleAdvanceGuard || role == kRoleMainGuard ? -steps(distance) : steps(distance);
    }
    const CPodFloat a = offset.GetAngle();
    // Angles of zero and pi are taken apart because their sine is zero and would lose the
    // distance. Pi is matched by a small range, as a fixed-point value need not hit it exactly.
    if (a == CPodFloat())
        return -steps(distance);
    if ((a > CPodFloat(3.141) && a < CPodFloat(3.142)) || (a > CPodFloat(-3.142) && a < CPodFloat(-3.141)))
        return steps(distance);
    const int32_t raw = (CPodFloat::Sine(a) * distance).GetRaw();
    // The shift drops the 12 fractional bits: a sine of 0.5 at 400 gives 200, two steps of 100.
    // The sign goes first, since shifting a negative value would round it away from zero.
    const int32_t lateral = std::abs(raw) >> 12;
    const CPodFloat halfPi = ZRPi / 2;
    return a >= -halfPi && a <= halfPi ? -steps(lateral) : steps(lateral);
}
