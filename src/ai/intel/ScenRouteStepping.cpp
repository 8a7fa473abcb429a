// One movement step along a task's route: how fast the unit goes this minute,
// where that takes it and which way it faces, or why it waits.
#include <algorithm>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Stands for "no cap" on a step's length in metres. Advance takes the lower of its distance and
// this value, and also compares against it to tell whether a pacing limit was set at all, so a
// real limit should not take this value.
constexpr int32_t kNoLimit = 99999;

MapTerrainTable* RouteSteppingTerrain()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Length in metres of one route step, used throughout to turn distances into numbers of route
// points. Without a scenario or terrain table it falls back to 100, with 141 as the matching
// diagonal in DiagonalStep.
int32_t RouteSteppingMeanStep()
{
    MapTerrainTable* table = RouteSteppingTerrain();
    return table ? table->GetMeanStepLength() : 100;
}

int32_t DiagonalStep()
{
    MapTerrainTable* table = RouteSteppingTerrain();
    return table ? table->GetDiagonalStepLength() : 141;
}

// Whole metres a minute of a speed in km/h.
int32_t MetresPerMinute(CPodFloat speed)
{
    // For example 6 km/h gives 6 * 1000 / 60 = 100 metres a minute, and 9 km/h gives 150.
    return CPodFloatToInt(speed * 1000 / 60);
}

// Decides between the two speed classes Advance works with: 5 for these movement classes, 1 for
// the others. A dismounted unit is put back to 1 there whatever its movement class.
bool IsMotorisedClass(int32_t movementClass)
{
    return movementClass == 2 || movementClass == 4 || movementClass == 5;
}

CPodFloat MinOf(CPodFloat a, CPodFloat b) { return b < a ? b : a; }

// Null both when the task has no mission plan and when the plan names no boss task, so callers
// must test the result before following it.
ScenTask* BossOf(const ScenTask& task)
{
    ScenMissionPlan* plan = task.GetMissionPlan();
    return plan ? plan->GetBossTask() : nullptr;
}

// A formation's own speed for the move rate; the slowest of its members.
CPodFloat FormationSpeed(const ScenForceFormation& formation, int moveRate)
{
    return formation.GetSlowestSpeed(moveRate);
}

} // namespace

// Picks the way to move from the unit's rout status and task, and lets Advance do the work. A true
// result means m_nextLocation, m_reachedIndex, m_facing and m_speed describe the step;
// m_currentIndex stays put until CommitStep. On false, code says why the unit waits.
bool ScenRoute::PlanStep(ScenCrossingPoint*& crossing, int& code)
{
    crossing = nullptr;
    code = kStepMove;
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force) {
        code = kStepHold;
        return false;
    }
    const int rout = force->GetRoutStatus();
    // Rout states 2 and 3 leave the task's route and head for the unit's stored point; every other
    // state follows the task.
    if (rout != 2 && rout != 3) {
        if (IsAtDestination() || !m_route.HasPoints()) {
            code = kStepHold;
        } else if (IsFormationRouteTask(*m_owner, false)) {
            const bool atHalt = IsAtHalt();
            const bool hasFormation = m_owner->GetFormation() != nullptr;
            // A threat within 1000 metres is enough to bring in formation pacing, even between
            // halts and for a task with no formation of its own. A road column hold overrides all
            // of this.
            const bool threat = IsThreatAhead(1000, false);
            CPodFloat factor(1);
            int32_t limit = kNoLimit;
            const bool hold = m_owner->GetFormationType() == kFormationRoadColumn && IsRoadColumnHold(factor, limit);
            if (hold)
                code = kStepHold;
            else if (threat || hasFormation || atHalt)
                code = AdvanceInFormation(CPodFloat(1));
            else
                code = Advance(CPodFloat(1), kNoLimit);
        } else {
            code = Advance(CPodFloat(1), kNoLimit);
        }
        m_owner->SetChanged();
    } else if (force->GetLocation() != force->GetStoredPoint()) {
        const Point retreat = force->GetStoredPoint();
        // A route that already ends at the retreat point is kept, so the progress made along it in
        // earlier minutes is not lost. Anything else, such as the old task route, is replaced
        // first.
        if (m_route.HasPoints() && m_route.GetPoints().back() == retreat) {
            code = Advance(CPodFloat(1), kNoLimit);
        } else {
            BuildRetreatRoute();
            code = m_route.HasPoints() ? Advance(CPodFloat(1), kNoLimit) : int(kStepHold);
        }
    } else {
        // Already at the retreat point: nothing to move to, so it holds
        // rather than stepping to a next location that was never set.
        code = kStepHold;
    }
    return code == kStepMove;
}

// Makes the planned step final: drops waypoints that were passed, notes a halt that was reached,
// then moves the index on. The order matters, because the first two compare the old m_currentIndex
// with m_reachedIndex and would find an empty or shortened span once the index had moved.
void ScenRoute::CommitStep()
{
    if (!m_owner)
        return;
    const int n = m_route.GetPointCount();
    // The last waypoint is never dropped here: the loop starts only with two or more and stops as
    // soon as one is left.
    if (m_owner->GetWaypointCount() > 1) {
        // Looks at the points actually passed, without the one now being headed for: with current
        // 4 and reached 7 it checks points 4, 5 and 6. After a removal the next waypoint becomes
        // the first, so one step can use up several in route order.
        for (int i = std::max(0, m_currentIndex); i < std::min(m_reachedIndex, n); ++i) {
            if (m_owner->GetWaypointCount() < 1 || m_route.GetPoints()[size_t(i)] != m_owner->GetFirstWaypoint())
                continue;
            const Point first = m_owner->GetFirstWaypoint();
            // A task outside any sub-group also takes the waypoint from its plan's objective and
            // boss tasks, provided it is their first one too. Sub-group members only touch their
            // own list.
            if (!m_owner->GetFormationSubGroup()) {
                ScenMissionPlan* plan = m_owner->GetMissionPlan();
                for (ScenTask* other : {plan ? plan->GetObjectiveTask() : nullptr, plan ? plan->GetBossTask() : nullptr}) {
                    if (!other || other == m_owner || other->GetWaypointCount() < 1 || other->GetFirstWaypoint() != first)
                        continue;
                    const int type = other->GetType();
                    // Attack and probe tasks must keep at least two waypoints and other types one,
                    // so a removal needs three or two to begin with.
                    const int needed = type == kTaskAttack || type == kTaskProbe ? 3 : 2;
                    if (other->GetWaypointCount() >= needed)
                        other->RemoveWaypoint(0);
                }
            }
            m_owner->RemoveWaypoint(0);
            if (m_owner->GetWaypointCount() <= 1)
                break;
        }
    }
    const auto& halts = m_route.GetHaltIndices();
    if (!halts.empty()) {
        // Finds the furthest halt in the span covered, both ends included, that lies beyond the
        // last one noted. With halts at 5 and 9, current 4, reached 10 and last halt 3, it settles
        // on 9 and sets m_stepsPastHalt to 1; halt 5 is passed over.
        int found = -1;
        for (int16_t h : halts)
            if (h >= m_currentIndex && h <= m_reachedIndex && h > m_lastHaltIndex && h > found)
                found = h;
        if (found >= 0) {
            m_lastHaltIndex = found;
            m_stepsPastHalt = m_reachedIndex - found;
        }
    }
    if (m_route.HasPoints()) {
        m_currentIndex = m_reachedIndex;
        ScenRealForce* force = m_owner->GetForce();
        // The unit's own location is tested, not the planned one, so the route is cleared only
        // once the unit really stands on the last point. Formation route tasks keep theirs, since
        // boss and members read each other's route indices for pacing.
        if (force && force->GetLocation() == m_route.GetPoints().back() && !IsFormationRouteTask(*m_owner, false))
            Reset();
    }
    m_owner->SetChanged();
}

// Runs the same calculation as a real step and so overwrites m_nextLocation, m_reachedIndex,
// m_facing and m_speed, though not m_currentIndex. Any result other than a move is reported as the
// unit's present location; a missing unit gives the null point.
ZRPoint<int32_t> ScenRoute::PeekNextLocation()
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force)
        return Point::Null();
    const Point here = force->GetLocation();
    if ((force->GetRoutStatus() < 2 && IsAtDestination()) || !m_route.HasPoints())
        return here;
    const int code = IsFormationRouteTask(*m_owner, false) ? AdvanceInFormation(CPodFloat(1))
                                                             : Advance(CPodFloat(1), kNoLimit);
    m_owner->SetChanged();
    return code == kStepMove ? m_nextLocation : here;
}

// Builds up a speed from unit, condition, weather, crowding, enemy and terrain, turns it into
// metres for one minute capped by limit, and walks that far along the route points. The result is
// left in m_reachedIndex, m_nextLocation, m_facing and m_speed. A hold or threat halt returns
// before these are touched, so they still carry earlier values then.
int ScenRoute::Advance(CPodFloat factor, int32_t limit)
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force || !m_route.HasPoints())
        return kStepHold;
    const int rout = force->GetRoutStatus();
    // Only headquarters of the given echelon stop for a threat within 500 metres, and not while
    // they are in rout.
    if (rout < 2 && force->IsHQAtOrAboveEchelon(4) && IsThreatAhead(500, true))
        return kStepThreatHalt;

    EstabForce* type = force->GetEstabForce();
    const int32_t movementClass = force->GetMovementClass();
    int32_t speedClass = IsMotorisedClass(movementClass) ? 5 : 1;
    const int taskRate = m_owner->GetMoveRate();
    // Units in rout run at rate 0 whatever the task asks for. Rate 0 is treated as the fastest
    // further down, where closing up scales towards it.
    const int moveRate = rout == 2 || rout == 3 ? 0 : taskRate;

    auto rateSpeed = [type](int rate) { return type ? type->GetStoredSpeed(rate & 1) : CPodFloat(); };
    // The lower of the stored and the present speed counts. The & 1 folds rates onto two speeds,
    // so even rates read the first and odd rates the second. A unit without a type gets speed
    // zero.
    CPodFloat speed = type ? MinOf(rateSpeed(moveRate), type->GetSpeed(moveRate & 1)) : CPodFloat();

    const bool mounted = force->IsMounted();
    if (!mounted) {
        // On foot the pace is at most 9 km/h at rate 0 and 6 km/h otherwise. The rout bonus comes
        // after this cap and can exceed it: 9 * 1.4 gives 12.6 km/h.
        speed = MinOf(speed, moveRate == 0 ? CPodFloat(9) : CPodFloat(6));
        speedClass = 1;
    }
    if (rout == 2)
        speed = speed * CPodFloat(1.4);
    else if (rout == 3)
        speed = speed * CPodFloat(1.8);

    // Condition: tiredness, and broken order below 0.8 cohesion.
    const CPodFloat fatigue = force->GetFatigue();
    const CPodFloat fatigueFactor =
        CPodFloat::Interpolate(fatigue, mounted ? CPodFloat(0.8) : CPodFloat(0.7), CPodFloat(1), 1);
    CPodFloat cohesionFactor(1);
    // Falls evenly from 1 at cohesion 0.8 to 0.7 at zero, without a jump at the threshold:
    // cohesion 0.4 gives 0.7 + 0.3 * 0.5 = 0.85. Units in rout are spared this.
    if (rout < 2 && force->GetCohesion() < CPodFloat(0.8))
        cohesionFactor = CPodFloat(0.7) + CPodFloat(0.3) * (force->GetCohesion() / CPodFloat(0.8));
    CPodFloat condition = fatigueFactor * cohesionFactor;
    // Tiredness and disorder together can at most halve the speed.
    condition = std::clamp(condition, CPodFloat(0.5), CPodFloat(1));
    ScenWeatherRegion* weather = force->GetWeatherRegion();
    const CPodFloat weatherFactor = weather ? weather->GetMovementFactor(speedClass, ZRDateTime(0), ZRDateTime(0))
                                            : CPodFloat(1);
    // The worse of weather and condition applies, not both: weather 0.6 with condition 0.8 slows
    // the unit to 0.6, not 0.48.
    speed = speed * MinOf(weatherFactor, condition);

    // Congestion: other friendly men crowding the unit's intelligence cell.
    ScenSide* side = force->GetSide();
    const Point here = force->GetLocation();
    const GridLoc cell(here);
    if (const ScenSideIntel* intel = side ? side->GetIntel() : nullptr) {
        IntelStrengthProfile profile;
        profile.Clear();
        intel->AddFriendlyProfileAt(cell, profile);
        // The unit's own men are taken out so that it does not crowd itself; the floor of zero
        // covers a profile that counts fewer men than the unit has.
        const int32_t others = std::max(0, int32_t(profile.personnel) - force->GetPersonnel());
        int32_t crowdLimit = 150;
        MapTerrainTable* table = RouteSteppingTerrain();
        // Cover that is not built up holds half as many men, 75 instead of 150, before it slows
        // movement.
        if (table && table->IsMostlyCover(here, RouteSteppingMeanStep()) && !table->IsMostlyUrban(here, RouteSteppingMeanStep()))
            crowdLimit /= 2;
        if (others > crowdLimit) {
            // Slows towards the floor as the crowd grows. With 300 others and a limit of 150 the
            // ratio is 0.5, giving 0.5 + 0.5 * 0.5 = 0.75; an advance guard gets 0.875 and a main
            // guard 0.8125, so the leading elements are held up less.
            const CPodFloat congestion = CPodFloat(crowdLimit) / CPodFloat(others);
            CPodFloat floor(0.5);
            if (ScenFormationSubGroup* subGroup = m_owner->GetFormationSubGroup()) {
                if (subGroup->GetRole() == kRoleAdvanceGuard)
                    floor = CPodFloat(0.75);
                else if (subGroup->GetRole() == kRoleMainGuard)
                    floor = CPodFloat(0.625);
            }
            speed = speed * MinOf(floor + (CPodFloat(1) - floor) * congestion, factor);
        }
    }

    // A first estimate, needed because the search for enemy fire looks at least as far as the unit
    // would go this minute. It is worked out again after each later change of speed.
    int32_t distance = std::min(MetresPerMinute(speed), limit);

    // Fire ahead, or the enemy's own men in the unit's cell.
    const bool soft = type && type->GetTargetClass() == 2;
    // Fire ahead and enemy men in the cell are alternatives, so the two reductions never multiply.
    // Speed class 1 keeps 0.75 in both cases; class 5 drops to 0.33 under fire and to 0.5 beside
    // the enemy.
    if (GetEnemyFireAhead(distance, soft) != 0) {
        speed = speed * (speedClass == 1 ? CPodFloat(0.75) : CPodFloat(0.33));
    } else {
        ScenSide* enemy = side ? side->GetOpposingSide() : nullptr;
        const ScenSideIntel* enemyIntel = enemy ? enemy->GetIntel() : nullptr;
        // The opposing side's "friendly" strength is the enemy's own men as that side counts them.
        if (enemyIntel && enemyIntel->GetFriendlyStrengthAt(cell) != 0)
            speed = speed * (speedClass == 1 ? CPodFloat(0.75) : CPodFloat(0.5));
    }
    distance = std::min(MetresPerMinute(speed), limit);

    // Closing up on the unit ahead at the maximum rate. A unit type without a
    // speed at the task's rate cannot close up by that ratio.
    if (force->GetUnitAhead() && limit != kNoLimit && distance < limit && moveRate != 0) {
        const CPodFloat atTaskRate = rateSpeed(taskRate);
        if (atTaskRate != CPodFloat()) {
            speed = speed * (rateSpeed(0) / atTaskRate);
            distance = std::min(MetresPerMinute(speed), limit);
        }
    }

    speed = speed * GetTerrainFactorAhead(distance, speedClass, force->GetFormationType());

    // A task with its own formation goes no faster than the slowest member. A sub-group may go up
    // to 1.3 times the slowest speed of the formation it belongs to, so 20 km/h there allows it 26
    // and lets it regain lost ground.
    if (IsFormationRouteTask(*m_owner, false) && rout <= 2) {
        if (ScenForceFormation* formation = m_owner->GetFormation())
            speed = MinOf(speed, FormationSpeed(*formation, moveRate));
        if (ScenFormationSubGroup* subGroup = m_owner->GetFormationSubGroup())
            if (ScenForceFormation* owner = subGroup->GetOwnerFormation())
                speed = MinOf(speed, CPodFloat(1.3) * FormationSpeed(*owner, moveRate));
    }
    distance = std::min(MetresPerMinute(speed), limit);

    // Fatigue is kept at 0.9 or below, so "above 0.9" would never stop anyone:
    // the most tired units are the exhausted ones.
    if (distance <= 1 && fatigue >= CPodFloat(0.9)) {
        // Reached index and next location are set to where the unit already is, so committing this
        // result would not carry it forward.
        m_reachedIndex = m_currentIndex;
        m_nextLocation = here;
        m_facing = force->GetFacing();
        m_speed = CPodFloat();
        return kStepExhausted;
    }
    // A unit that is slow but not exhausted still creeps one metre, so the walk below runs at
    // least once.
    distance = std::max(1, distance);

    // The last stretch of an assault is taken at a walk.
    const int targetClass = type ? type->GetTargetClass() : 2;
    if (m_owner->GetType() == kTaskAssault && rout <= 1 && (targetClass == 0 || targetClass == 1)) {
        static constexpr int32_t kSlope[] = {75, 100, 9999};
        static constexpr int32_t kBase[] = {75, 100, 9999};
        // Measured from the unit to the task's location, with the unit's effective radius added,
        // so a widely spread unit begins its slow approach later.
        const int32_t range = here.DistanceTo(m_owner->GetLocation()) + force->GetEffectiveRadius();
        if (range <= 1500) {
            if (range <= 500)
                distance = std::min(distance, kBase[targetClass]);
            else
                distance = std::min(distance, kBase[targetClass] + (range - 500) * kSlope[targetClass] / 1000);
        }
    }

    // The walk along the points.
    const auto& points = m_route.GetPoints();
    const int n = int(points.size());
    const int last = n - 1;
    // An index equal to n is allowed and means every point has been passed; the loop then ends at
    // once with the unit where it stands.
    m_reachedIndex = std::clamp(m_currentIndex, 0, n);
    Point position = here;
    m_nextLocation = here;
    ScenScenario* scenario = ScenScenario::Get();
    MapMovementTable* grid = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
    while (distance > 0) {
        if (m_reachedIndex > last) {
            m_nextLocation = position;
            break;
        }
        const Point target = points[size_t(m_reachedIndex)];
        if (position != target) {
            const int32_t leg = position.DistanceTo(target);
            if (distance == leg) {
                m_facing = GetLegHeading(m_reachedIndex);
                m_nextLocation = target;
                ++m_reachedIndex;
                break;
            }
            if (distance < leg) {
                // Goes part of the way in proportion: with dx 300, distance 100 and leg 400 the
                // unit moves 75 in x. The product is formed in 64 bits because a long leg times
                // the distance could overflow 32. The leg cannot be zero here, being longer than a
                // positive distance.
                const int64_t dx = int64_t(target.GetX() - position.GetX()) * distance / leg;
                const int64_t dy = int64_t(target.GetY() - position.GetY()) * distance / leg;
                m_nextLocation = Point(position.GetX() + int32_t(dx), position.GetY() + int32_t(dy));
                m_facing = GetLegHeading(m_reachedIndex);
                // A spot between two points may be impassable although both points are on the
                // route. The unit is then put on the leg's end point, further than its distance
                // would allow; the same happens when there is no movement table.
                if (!grid || !grid->IsPassableAt(m_nextLocation)) {
                    m_nextLocation = target;
                    ++m_reachedIndex;
                }
                break;
            }
            m_facing = GetLegHeading(m_reachedIndex);
            position = target;
            ++m_reachedIndex;
            // Distance left over carries on to the next leg, except when that leg leads to the
            // last point. With five points the walk stops on index 3 and leaves the final leg to
            // the next step.
            if (m_reachedIndex < last) {
                distance -= leg;
                continue;
            }
            m_nextLocation = position;
            break;
        }
        // The unit already stands on this point, so the index moves on at no cost in distance. On
        // the last point it stays put.
        if (m_reachedIndex < last) {
            ++m_reachedIndex;
            continue;
        }
        m_nextLocation = position;
        break;
    }
    // This is the speed before the assault cap and the one metre minimum, which change only the
    // distance.
    m_speed = speed;

    // Failure is told by the code alone: m_reachedIndex, m_facing and m_speed have been written by
    // now, so a caller must look at the code before using them.
    if (!FindNearestReachableLocation(m_nextLocation, movementClass, here, 0, Point::Null(), 0, Point::Null(), false,
                                      nullptr, 0))
        return kStepUnreachable;
    return kStepMove;
}

// Adds up the enemy fire cover on the route points from the current one onwards; zero means no
// fire, or no side or route to judge by.
int32_t ScenRoute::GetEnemyFireAhead(int32_t distance, bool soft) const
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    ScenSide* side = force ? force->GetSide() : nullptr;
    const int n = m_route.GetPointCount();
    if (!side || n == 0)
        return 0;
    const int32_t step = RouteSteppingMeanStep();
    // Looks at least 1000 metres ahead for a soft unit and 2000 for others, however short the step
    // is.
    const int32_t reach = std::max(distance, soft ? 1000 : 2000);
    // Adding half a step rounds to the nearest: 1000 metres at 100 a step gives 10, so 11 points
    // are read with the current one, or fewer near the route's end.
    const int steps = (step / 2 + reach) / step;
    const int last = std::min(n - 1, m_currentIndex + steps);
    int32_t sum = 0;
    for (int i = std::max(0, m_currentIndex); i <= last; ++i)
        sum += side->GetEnemyFireCoverAt(m_route.GetPoints()[size_t(i)], soft, true);
    return sum;
}

// Averages the movement factor over the points the distance covers, at least one. At 100 metres a
// step, 240 metres reads two points, and factors of 1 and 0.5 give 0.75. Advance passes its speed
// class, 1 or 5, as movementClass. Without points or terrain the factor is 1, which leaves the
// speed as it was.
CPodFloat ScenRoute::GetTerrainFactorAhead(int32_t distance, int32_t movementClass, int32_t formationType) const
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = RouteSteppingTerrain();
    const int n = m_route.GetPointCount();
    const int32_t step = RouteSteppingMeanStep();
    const int steps = std::max(1, (step / 2 + distance) / step);
    const int first = std::max(0, m_currentIndex);
    const int last = std::min(n - 1, m_currentIndex + steps - 1);
    if (!scenario || !table || last < first)
        return CPodFloat(1);
    CPodFloat sum;
    for (int i = first; i <= last; ++i) {
        const Point& p = m_route.GetPoints()[size_t(i)];
        CPodFloat f;
        if (formationType != kFormationRoadColumn) {
            // The lower bound of 1 keeps the divisions below from dividing by zero.
            const int cellSize = std::max(1, table->GetCellSize());
            f = table->GetFormationMovementFactor(movementClass, p.GetX() / cellSize, p.GetY() / cellSize,
                                                  formationType);
        }
        // A formation factor of zero is taken as no entry, and the general factor for the place is
        // used instead of stopping the unit.
        if (formationType == kFormationRoadColumn || f == CPodFloat())
            f = scenario->GetMovementFactor(p, movementClass);
        sum += f;
    }
    return sum / CPodFloat(last - first + 1);
}

// Asks the unit's own sightings first and the side's knowledge second, over the same stretch of
// points; either is enough.
bool ScenRoute::IsThreatAhead(int32_t distance, bool ignoreControl) const
{
    // Cell control never changes the answer: the flag is kept for the callers.
    (void)ignoreControl;
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    const int n = m_route.GetPointCount();
    if (!force || n == 0)
        return false;
    const int32_t step = RouteSteppingMeanStep();
    const int steps = (step / 2 + distance) / step;
    const int last = std::min(n - 1, m_currentIndex + steps);
    const Point here = force->GetLocation();
    const ScenVisibleThreats* threats = force->GetVisibleThreats();
    if (threats && threats->HasThreats() &&
        threats->IsRouteThreatened(m_route, m_currentIndex, last, distance, false, here))
        return true;
    ScenSide* side = force->GetSide();
    return side && side->IsRouteThreatened(m_route, m_currentIndex, last, distance, false, here);
}

// True means the unit must wait to keep its distance from the unit ahead in the column. A unit off
// any formation, or without a route, is not held here.
bool ScenRoute::IsRoadColumnHold(CPodFloat& factor, int32_t& limit)
{
    factor = CPodFloat(1);
    limit = kNoLimit;
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force || (!m_owner->GetFormationSubGroup() && !m_owner->GetFormation()) || !m_route.HasPoints())
        return false;
    const int own = m_route.FindNearestPointIndex(force->GetLocation());
    // Still on the leg that brings the unit to the column, where spacing does not apply yet.
    if (own < m_joinLegEnd)
        return false;
    ScenRealForce* ahead = force->GetUnitAhead();
    // The head of the column has no one to wait for; only a member whose unit ahead is not yet
    // known holds.
    if (!ahead)
        return force->IsFormationMember() && force->HasUnitAhead();
    ScenTask* aheadTask = ahead->GetCurrentTask();
    if (!aheadTask)
        return true;
    // A headquarters' own sub-groups ahead already keep pace with it; were it to keep its
    // distance from them as well, each would wait on the other and the column stop for good.
    if (m_owner->GetFormation() && BossOf(*aheadTask) == m_owner)
        return false;
    // A unit ahead that has reached its task's location will not move on, so waiting for it to
    // open the gap could last for ever.
    if (aheadTask->GetLocation() == ahead->GetLocation())
        return false;
    const int last = m_route.GetPointCount() - 1;
    const int from = std::max(0, m_joinLegEnd);
    // The search starts after the join leg, so that the unit ahead is not matched to a point on
    // this unit's own way in.
    const int e = from >= last ? last : m_route.FindNearestPointIndexInRange(ahead->GetLocation(), from, last);
    Point reference = m_route.GetPoints()[size_t(e)];
    if (e == last) {
        reference = m_route.GetPoints().back();
        ScenRoute superior(nullptr);
        // Matching the last point may only mean that the unit ahead is beyond the end of this
        // route. A fresh route for the task then supplies the nearest point to measure from; if
        // none is found, the last point serves.
        if (force->FindMoveRoute(superior, m_owner, m_owner->GetMissionPlan(), nullptr, m_owner->GetFormationType()) &&
            superior.HasRoute()) {
            const FPRouteOutput& output = superior.GetRouteOutput();
            reference = output.GetPoints()[size_t(output.FindNearestPointIndex(ahead->GetLocation()))];
        }
    }
    // The spacing test counts only if the unit ahead is within a diagonal step of its reference
    // point and neither reacting nor in rout. Otherwise this unit holds.
    if (ahead->GetLocation().DistanceTo(reference) <= DiagonalStep() && ahead->GetReactionStatus() == 0 &&
        ahead->GetRoutStatus() == 0) {
        // Half of each unit's depth must fit between them. Depths of 300 and 200 give 250 metres,
        // or 2 steps of 100, so the unit ahead must be at least 3 points on. When the gap is under
        // one step and both match the same point, the real distance in metres decides.
        const int32_t gap = ahead->GetUnitDepth() / 2 + force->GetUnitDepth() / 2;
        const int gapSteps = gap / RouteSteppingMeanStep();
        const bool tooClose = (gapSteps > 0 && e >= own && gapSteps >= e - own) ||
                              (gapSteps == 0 && e == own && gap >= ahead->GetLocation().DistanceTo(force->GetLocation()));
        // A unit ahead that is still behind on the route, with e below own, also makes this unit
        // wait.
        if (e >= own && !tooClose)
            return false;
    }
    return true;
}

// Sets the pace in two stages, first against the boss task's route and then against the sub-groups
// of the task's own formation. Each stage may hold the unit outright or tighten the limit handed
// to Advance.
int ScenRoute::AdvanceInFormation(CPodFloat factor)
{
    ScenRealForce* force = m_owner ? m_owner->GetForce() : nullptr;
    if (!force)
        return kStepHold;
    int32_t limit = kNoLimit;
    ScenTask* boss = BossOf(*m_owner);
    const int type = m_owner->GetType();
    const bool assault = type == kTaskAssault;
    const int32_t step = RouteSteppingMeanStep();

    Point exitPoint = Point::Null();
    int32_t exitRadius = 0;
    if (force->FindExitObjective(exitPoint, exitRadius, nullptr, nullptr)) {
        ScenRealForce* superior = force->GetSuperForce();
        // Once the superior force is within the exit radius, pacing is dropped and the unit
        // marches freely.
        if (superior && !superior->GetLocation().IsFartherThan(exitPoint, exitRadius))
            return Advance(factor, kNoLimit);
    }

    ScenFormationSubGroup* subGroup = m_owner->GetFormationSubGroup();
    const int role = subGroup ? subGroup->GetRole() : 9;
    ScenForceFormation* subFormation = subGroup ? subGroup->GetOwnerFormation() : nullptr;
    const bool columnLead = subFormation && subFormation->IsColumnHead(subGroup);
    const int formationType = m_owner->GetFormationType();
    const bool columnType = formationType == kFormationRoadColumn || formationType == kFormationSuccessiveLines;

    // Pace with the leader of the sub-group's formation.
    if (subGroup && !m_formationIndices.empty() && IsOnRoute() && IsAtHalt() && (!columnType || columnLead)) {
        if (!boss)
            return kStepHold;
        const ScenRoute& bossRoute = boss->GetRoute();
        const int leader = bossRoute.GetCurrentIndex();
        // The list translates points of this route into positions on the boss's route, which makes
        // the two indices comparable. The clamp guards against a current index past the end of the
        // list.
        const int ownIndex =
            m_formationIndices[size_t(std::clamp(m_currentIndex, 0, int(m_formationIndices.size()) - 1))];
        ScenRealForce* bossUnit = boss->GetForce();
        if (bossUnit && bossUnit->GetRoutStatus() >= 2 && bossUnit->GetRoutStatus() <= 5)
            return kStepHold;
        ScenSide* side = force->GetSide();
        const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
        // A withdrawing unit with enemies within 3000 metres stops waiting for its leader, unless
        // it is the rear guard.
        if (intel && intel->SumEnemyPersonnelAround(GridLoc(force->GetLocation()), 3000) != 0 && !assault &&
            role != kRoleRearGuard && force->IsOnMissionOfType(kTaskWithdraw))
            return Advance(factor, kNoLimit);
        const FPRouteOutput& bossOutput = bossRoute.GetRouteOutput();
        const int nextHalt = bossOutput.GetNextHaltIndex(leader);
        // Steps from the leader to its next halt, or to the end of its route when no halt is left.
        const int haltGap = (nextHalt >= 0 ? nextHalt : bossOutput.GetPointCount() - 1) - leader;
        int spacing = 0;
        // Lets a marching sub-group run ahead by its offset: 600 metres gives 600 / 200 + 2 = 5
        // steps.
        if (RoleLeadsMarch(role) && type == kTaskMove && formationType == kFormationRoadColumn)
            spacing = subGroup->GetOffsetDistance() / 200 + 2;
        ScenForceFormation* taskFormation = m_owner->GetFormation();
        const int trail = taskFormation ? taskFormation->GetTrailLength() / step : 0;
        // Holds when the unit, with its trail, is too far ahead. With the leader at 10 and spacing
        // 5, a unit at 14 with a trail of 3 waits, as 15 is less than 17; at 12 it may go.
        if (leader + bossRoute.GetStepsPastHalt() + spacing < ownIndex + trail - m_stepsPastHalt)
            return kStepHold;
        // Allows movement to one step past the leader's next halt: leader 10, halt gap 4 and own
        // index 12 give 3 diagonal steps, or 423 metres at 141 each.
        limit = (leader + std::max(0, haltGap) - ownIndex + 1) * DiagonalStep();
    }

    // Pace with the members of the task's own formation.
    ScenForceFormation* formation = m_owner->GetFormation();
    if (formation && IsAtHalt()) {
        if (!assault && force->IsOnMissionOfType(kTaskWithdraw))
            return Advance(factor, limit);
        // Tracks whether any march-leading sub-group exists and whether at least one of them lets
        // the formation go. One that blocks returns at once.
        bool counted = false;
        bool ready = false;
        for (const auto& ref : formation->GetSubGroups()) {
            ScenFormationSubGroup* g = ref.Get();
            if (!g || !RoleLeadsMarch(g->GetRole()))
                continue;
            counted = true;
            // In an assault only these roles can hold the formation back; troubled sub-groups in
            // other roles are skipped.
            const bool leading = g->GetRole() == kRoleAdvanceGuard || g->GetRole() == kRoleCentreGuard ||
                                 g->GetRole() == kRoleMainGuard;
            const bool gLead = formation->IsColumnHead(g);
            ScenRealForce* u = g->GetRootForce();
            ScenTask* t = u ? u->GetCurrentTask() : nullptr;
            ScenMissionPlan* tPlan = t ? t->GetMissionPlan() : nullptr;
            // The sub-group still marches under this task, so its progress can be read from its
            // own route.
            if (t && tPlan && tPlan->GetBossTask() == m_owner && t->GetFormationSubGroup() == g) {
                const int uRout = u->GetRoutStatus();
                if (uRout == 1 && assault && leading)
                    return kStepHold;
                if (uRout >= 2 && uRout <= 5) {
                    if (!assault || leading)
                        return kStepHold;
                    continue;
                }
                const ScenRoute& tRoute = t->GetRoute();
                // It has arrived, so there is nothing more to wait for from it.
                if (u->GetLocation() == t->GetLocation()) {
                    ready = true;
                    continue;
                }
                const auto& indices = tRoute.GetFormationIndexList();
                if (indices.empty()) {
                    if (!assault || leading)
                        return kStepHold;
                    continue;
                }
                const int tCurrent = std::clamp(tRoute.GetCurrentIndex(), 0, int(indices.size()) - 1);
                // The member's place on this task's route, less its steps past the halt, plus its
                // trail. Index 12, 2 steps past and a trail of 3 give 13: at 13 this unit holds,
                // at 10 it may go (13 - 10 + 1) * 100 = 400 metres. The smallest limit of all
                // members wins.
                int position = indices[size_t(tCurrent)];
                if (tRoute.IsAtHalt())
                    position -= tRoute.GetStepsPastHalt();
                ScenForceFormation* tFormation = t->GetFormation();
                position += tFormation ? tFormation->GetTrailLength() / step : 0;
                if ((!columnType || gLead) && m_currentIndex >= position)
                    return kStepHold;
                ready = true;
                limit = std::min(limit, (position - m_currentIndex + 1) * step);
            } else if (t && tPlan && tPlan->GetBossTask() == m_owner) {
                // The unit answers to this task but is not marching in its sub-group, so its
                // mission decides whether to wait.
                if (assault) {
                    if (leading)
                        return kStepHold;
                    continue;
                }
                ScenTask* mission = tPlan->GetMissionTask();
                const int missionType = mission ? mission->GetType() : -1;
                if (missionType == kTaskAttack || missionType == kTaskProbe) {
                    // For an attack or probe the formation may come up to one step past that
                    // route's stop index, and holds if there is none or it is already behind.
                    const int stop = mission->GetRoute().GetStopIndex();
                    if (stop < 0 || stop < m_currentIndex)
                        return kStepHold;
                    ready = true;
                    limit = std::min(limit, (stop - m_currentIndex + 1) * step);
                } else if (missionType == kTaskDefend) {
                    if (u->IsBunkeringDown() || u->IsRefueling() || u->IsResting())
                        return kStepHold;
                    ready = true;
                } else {
                    return kStepHold;
                }
            } else {
                if (!assault || leading)
                    return kStepHold;
            }
        }
        // Every sub-group that counts was skipped, so none has cleared the way.
        if (counted && !ready)
            return kStepHold;
    }
    // A limit of zero must be caught here, because Advance raises any distance to at least one
    // metre.
    return limit != 0 ? Advance(factor, limit) : int(kStepHold);
}
