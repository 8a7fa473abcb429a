// Scoring the cells around a point as places for a force group to go: terrain
// cells the group can reach, looked at towards an objective, with the enemy,
// the ground and the fire cover around them.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PositionFactors.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Gathers the terrain cells within a radius of the search point, drops those that fail the
// request's tests, fills in a candidate for each cell left and scores it. The score needs the
// largest enemy distance among the kept cells, so it is given in a second pass once the loop is
// done. Whether the group is long-range support, a base or a line unit decides its role factor and
// some of the tests. Candidates are appended to the request's output, which may already hold
// others.
constexpr int32_t kProximityRange = 10000;

// Reads the value as hundredths and takes the first threshold it reaches: 18 becomes 0.18, misses
// 0.2, reaches 0.15 and gives 0.5. The tests must therefore run from the highest down. The result
// is never zero; a value of 0 still gives 0.05.
CPodFloat SpeedFactorOf(uint8_t value)
{
    const CPodFloat v = CPodFloat(int(value)) / CPodFloat(100);
    if (v >= CPodFloat(0.25))
        return CPodFloat(1.0);
    if (v >= CPodFloat(0.2))
        return CPodFloat(0.75);
    if (v >= CPodFloat(0.15))
        return CPodFloat(0.5);
    if (v >= CPodFloat(0.1))
        return CPodFloat(0.25);
    if (v >= CPodFloat(0.05))
        return CPodFloat(0.1);
    return CPodFloat(0.05);
}

CPodFloat Clamp01(CPodFloat value)
{
    return Min(CPodFloat(1), Max(CPodFloat(), value));
}

} // namespace

void ScenSide::ScoreMoveLocations(const MoveLocationRequest& request) const
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenForceGroup* group = request.group;
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    if (!scenario || !request.output || !unit)
        return;
    MapTerrainTable* terrain = scenario->GetTerrainTable();
    ForceGroupValues* values = group->GetValues();
    if (!terrain || !values)
        return;

    const EstabForce* type = unit->GetEstabForce();
    // A unit without a type counts as line, so it gets the height and cover factor below unless it
    // is long-range artillery or a base.
    const int category = type ? type->GetCombatClass() : ScenBaseForce::kCategoryLine;
    const int typeCode = type ? type->GetType() : 0;
    const bool longRangeSupport = unit->IsLongRangeArtillery();
    const bool base = unit->IsBase();
    const bool supportOrBase = longRangeSupport || base;

    const int movementClass = request.overrideMovementClass ? request.movementClass : values->GetMovementClass();
    MapMovementTable* grid = scenario->GetMovementTable(movementClass, request.noRoute ? 0 : 1);
    if (!grid)
        return;

    std::vector<ZRPoint<int32_t>> points;
    terrain->GetCellsInRadius(request.searchPoint, request.radius, points);

    int deployment = 0;
    // The first match wins: a group with a count in target class 0 gets 3 even where its type
    // would give 6.
    if (values->targetClassCount[0] > 0 || category == ScenBaseForce::kCategoryBase)
        deployment = 3;
    else if (typeCode == 2 && category == ScenBaseForce::kCategorySupport)
        deployment = 6;

    // This one choice sets both the effective range used for cover and, in the loop, which kind of
    // enemy fire cover is read.
    const bool armour = (typeCode == 1 || typeCode == 2) && values->GetAntiArmourValue(1, 500) > 9;
    const int effectiveRange =
        armour ? values->GetAntiArmourPeakFractionRange() : values->GetAntiPersonnelPeakFractionRange();
    const EstabFormationEffects* vee = scenario->GetFormationEffects(8);
    const int reach = vee ? vee->GetFrontage(values->personnel, true) / 2 : 0;

    const ScenSideIntel* intel = GetIntel();
    const ZRPoint<int32_t>& from = request.searchPoint;
    // With no objective, or with the search point already on it, there is no direction to compare
    // with, and the bearing test in the loop is left out.
    const bool towardsObjective = !request.objective.IsNull() && from != request.objective;
    const CPodFloat objectiveBearing = towardsObjective ? from.AngleTo(request.objective) : CPodFloat();
    const int cellSize = terrain->GetCellSize();
    std::vector<MoveLocationCandidate>& out = *request.output;
    // Marks where this call's candidates begin, so that the scoring pass leaves earlier entries
    // alone.
    const size_t first = out.size();
    int32_t largestEnemyDistance = 0;

    for (const ZRPoint<int32_t>& point : points) {
        if (request.skipSearchPoint && point == from)
            continue;
        if (request.minimumDistance != 0 && point.IsWithin(from, request.minimumDistance))
            continue;
        if (request.avoidEnemyGround) {
            const int control = GetCellControl(point);
            if (control == kKnownEnemyPresent || control == kEnemyTerritory)
                continue;
        }
        // Unconnected cells are dropped here, before a route search is spent on them.
        if (!grid->AreConnected(point, from))
            continue;
        // Only the success of the search counts; the route itself is thrown away. The search point
        // needs no route, and with noRoute set the connection alone is enough.
        if (!request.noRoute && point != from) {
            FPRouteOutput route;
            RouteThroughWaypoints search;
            search.group = group;
            search.output = &route;
            search.start = from;
            search.waypoints.push_back(point);
            if (!ComputeRouteThroughWaypoints(search))
                continue;
        }

        MoveLocationCandidate candidate;
        candidate.location = point;
        candidate.objective = request.objective;
        // The search point has no bearing from itself, and the objective's own cell is always let
        // through. Other cells are dropped below a cosine of 0.2, which is more than about 78
        // degrees off the objective.
        if (towardsObjective && request.objective != point && from != point) {
            candidate.objectiveCosine = CosBearingToTarget(objectiveBearing, from, point);
            if (candidate.objectiveCosine < CPodFloat(0.2))
                continue;
        }

        if (longRangeSupport) {
            int roads = 0;
            candidate.roleFactor = (CPodFloat(1) - terrain->GetCloseTerrainScore(point, cellSize, roads)) *
                                   GetFriendlyCrowdingFactor(point, *unit);
        } else if (base) {
            int roads = 0;
            const CPodFloat rough = terrain->GetRoughGoingScore(point, cellSize, roads);
            // A base must have a road at the cell, however easy the ground is.
            if (roads == 0)
                continue;
            candidate.roleFactor = (CPodFloat(1) - rough) * GetFriendlyCrowdingFactor(point, *unit);
        } else if (category == ScenBaseForce::kCategoryLine || category == ScenBaseForce::kCategoryLineSupport) {
            // The product is scaled before it is limited: height times cover of 2 gives 0.5, while
            // 6 would give 1.5 and is cut to 1.
            candidate.roleFactor = Clamp01(CPodFloat(0.25) * GetMeanHeightFactor(point, 1000) *
                                           GetCoverFactor(point, *unit, reach, effectiveRange));
        }

        candidate.openness0 = CPodFloat(1) - terrain->GetTerrainFactor(0, point, 2, 11);
        candidate.openness1 = CPodFloat(1) - terrain->GetTerrainFactor(1, point, 2, 11);
        candidate.cellOpenness = CPodFloat(1) - terrain->GetLayerVisibilityReduction(point, true, deployment);
        if (supportOrBase)
            candidate.speedFactor = SpeedFactorOf(grid->GetValueAt(point));
        if (intel) {
            const GridLoc cell(point);
            candidate.enemyFireCover =
                int16_t(armour ? intel->GetEnemyAArmCoverAt(cell) : intel->GetEnemyAPerCoverAt(cell));
        }

        if (request.waypoints && !request.waypoints->empty()) {
            if (point == from) {
                candidate.waypointCount = request.skipSearchPoint ? 1 : 0;
            } else {
                // A waypoint counts for the cell when it lies ahead of someone moving from the
                // search point towards that cell.
                const CPodFloat bearing = from.AngleTo(point);
                for (const ZRPoint<int32_t>& waypoint : *request.waypoints)
                    if (IsTargetAhead(bearing, from, waypoint))
                        ++candidate.waypointCount;
            }
        }
        candidate.onWaypoints = candidate.waypointCount != 0 ? 1 : 0;

        // With no contact nearer, this is the full 10000. Cells dropped above never reach this
        // line and so have no part in the largest distance.
        candidate.enemyDistance = GetNearestKnownEnemyDistance(point, kProximityRange);
        largestEnemyDistance = std::max(largestEnemyDistance, candidate.enemyDistance);
        // The cell search measures to cell centres, so a point inside enemy territory could come
        // out above zero; it is set to 0 directly.
        candidate.enemyCellDistance =
            GetCellControl(point) == kEnemyTerritory ? 0 : GetNearestEnemyCellDistance(point, kProximityRange);
        out.push_back(std::move(candidate));
    }

    // Each candidate is measured against the largest distance of its own batch, which is known
    // only now.
    for (size_t i = first; i < out.size(); ++i)
        out[i].score = ScoreMoveLocationCandidate(out[i], largestEnemyDistance, supportOrBase);
}
