/*
 * Chooses where a group should stand, by scoring the map cells around a target. Both searches
 * first gather the group's root, movement class and start in a Mover, then collect candidate
 * cells, drop those that are unreachable or excluded, and draw at random among equal best scores.
 * The defensive search looks for the lowest score, the destination search for the highest, so a
 * factor that helps in one hurts in the other. When no candidate is left, both fall back to the
 * target itself, moved to reachable or at least passable ground.
 */
#include "ai/plans/PositionChoice.h"

#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PositionFactors.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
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

constexpr int kTypeArmour = 1;
constexpr int kPositionChoiceTypeArtillery = 2;
constexpr int kVee = 8;

// What both searches know of the group before they look at a cell.
struct Mover {
    ScenRealForce* root = nullptr;
    const EstabForce* estab = nullptr;
    ForceGroupValues* values = nullptr;
    int movementClass = 1;
    Point start = Point::Null();
    // Null means that the reachability search is given no point to tie candidates to; Prepare sets
    // it to the target only when the two are joined.
    Point reference = Point::Null();
};

// Fills the Mover and answers false only when the group has no root force. The group values may
// still be null afterwards, so every use of them needs a check.
bool Prepare(Mover& m, const Point& target, ScenForceGroup& group, int taskType, ScenMissionPlan* plan,
             const ScenTask* task, MapTerrainTable& table)
{
    m.root = group.GetRootForce();
    if (!m.root)
        return false;
    m.estab = m.root->GetEstabForce();
    m.values = group.GetValues(false);
    m.movementClass = m.values ? m.values->GetMovementClass() : m.root->GetMovementClass();
    m.start = m.root->GetLocation();
    MapMovementTable* grid = table.GetMovementGrid(m.movementClass, 0);
    // A unit standing on ground its class cannot use would make searches from there fail, so the
    // start is moved to passable ground. This touches the copy in the Mover, not the unit.
    if (grid && !grid->IsPassableAt(m.start))
        SnapToPassableLocationOffCrossing(table, m.start, target, m.movementClass, 0, true, false);
    MapMovementTable* joined = table.GetMovementGrid(m.movementClass, 1);
    // The target becomes the reference only for an ordinary position: neither end on a bridge or
    // ferry, and both connected in the second movement grid. Otherwise candidates are tested
    // against the start alone.
    if (!IsCrossingOrOffRoutePosition(plan, taskType, group, task, target) && !table.IsBridgeOrFerry(m.start) &&
        !table.IsBridgeOrFerry(target) && joined && joined->IsPassableAt(target) &&
        joined->AreConnected(target, m.start))
        m.reference = target;
    return true;
}

// The search may move the candidate, so callers that still need the original cell pass a copy.
bool Reachable(MapTerrainTable& table, const Mover& m, Point& candidate, const Point& reference)
{
    return FindNearestReachableLocation(table, candidate, m.movementClass, m.start, 0, reference, 0, Point::Null(),
                                        false, nullptr, 0);
}

bool Excluded(const Point& candidate, const Point& centre, int32_t radius)
{
    // The edge belongs to the excluded circle: a cell exactly at the radius is dropped. A null
    // centre or a radius of 0 excludes nothing.
    return !centre.IsNull() && radius > 0 && !candidate.IsFartherThan(centre, radius);
}

// The target through the reachability search with the reference, then
// without it, finally snapped to passable ground.
Point Fallback(MapTerrainTable& table, const Mover& m, const Point& target, bool withReference)
{
    Point p = target;
    if (withReference && Reachable(table, m, p, m.reference))
        return p;
    // The point is reset before each attempt, so a failed search cannot pass a shifted point on to
    // the next.
    p = target;
    if (Reachable(table, m, p, Point::Null()))
        return p;
    p = target;
    SnapToPassableLocation(table, p, m.movementClass, 0);
    return p;
}

int32_t ClampRadius(int32_t radius, const MapTerrainTable& table)
{
    const int32_t diagonal = table.GetDiagonalStepLength();
    // Between one and three diagonal steps, which bounds the number of cells to score. With a
    // diagonal of 140, a radius of 50 becomes 140 and one of 1000 becomes 420.
    return std::clamp(radius, diagonal, 3 * diagonal);
}

// Friendly men at the cell, the unit's own share left out within its
// footprint.
CPodFloat CrowdingFactor(const Mover& m, const Point& cell, int32_t footprint, int32_t ownPerCell)
{
    // Each man beyond the unit's own adds a thousandth, up to double: 500 others give 1.5, 1000 or
    // more give 2. Taking off the unit's own share keeps it from being driven away by its own men.
    const ScenSideIntel* intel = m.root->GetSideIntel();
    int32_t men = intel ? intel->GetFriendlyPersonnelAt(GridLoc(cell)) : 0;
    if (!cell.IsFartherThan(m.start, footprint))
        men -= ownPerCell;
    if (men <= 0)
        return CPodFloat(1);
    return CPodFloat(1) + Min(CPodFloat(1), CPodFloat::Ratio(men, 1000));
}

// The owner's site scores lie in 0..1; spread them over 1..5.
CPodFloat SitePenalty(CPodFloat score) { return CPodFloat(1) + score * 4; }

Point PickBest(const std::vector<Point>& best)
{
    // The list must not be empty. The argument is the last index, so a single entry asks for a
    // draw up to 0.
    return best[size_t(ZRRandom::DrawInt(static_cast<int>(best.size()) - 1))];
}

} // namespace

// Tells positions that belong to a crossing, or lie on a move route short of its end, from
// ordinary ones. Prepare uses it to decide whether candidates must be tied to the target. The
// tests run from the point itself through the unit's state and missions to the task type, and the
// first that applies decides.
bool IsCrossingOrOffRoutePosition(ScenMissionPlan* plan, int taskType, ScenForceGroup& group, const ScenTask* task,
                                  const Point& point)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    ScenRealForce* unit = group.GetRootForce();
    if (!table || !unit)
        return false;
    // Tested before the unit's state, so a point on a bridge or ferry counts even for a resting
    // unit.
    if (!point.IsNull() && table->IsBridgeOrFerry(point))
        return true;
    // A unit held in place by its plan chain or its own state stays put.
    if (unit->IsOnStaticDefendMission(plan) || unit->IsBunkeringDown() || unit->IsResting() ||
        unit->IsReorging(true) || unit->IsRefueling() || unit->IsBunkeringDownInChain(plan))
        return false;
    if (task) {
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        // On an interim mission the search goes on only if the final objective is itself a
        // crossing that the group's movement class can pass; otherwise the position is an ordinary
        // one.
        if (unit->IsOnInterimMission(plan) && objective) {
            const Point at = objective->GetLocation();
            const ForceGroupValues* values = group.GetValues(false);
            const int movementClass = values ? values->GetMovementClass() : unit->GetMovementClass();
            MapMovementTable* grid = table->GetMovementGrid(movementClass, 0);
            if (!table->IsBridgeOrFerry(at) || !grid || !grid->IsPassableAt(at))
                return false;
        }
        // Building a bridge, or moving up to build one, is never treated as a crossing position.
        if (unit->IsOnMissionOfType(kTaskConstructBridge, plan) || task->GetType() == kTaskConstructBridge ||
            (task->GetType() == kTaskMove && objective && objective->GetType() == kTaskConstructBridge))
            return false;
    }
    switch (taskType) {
    case kTaskMove: {
        ScenRoute route(nullptr);
        if (point.IsNull() || !unit->FindMoveRoute(route, const_cast<ScenTask*>(task), plan, nullptr, 11))
            return false;
        const FPRouteOutput& output = route.GetRouteOutput();
        const int index = output.FindNearestPointIndexFromEnd(point);
        // The route's last point is its destination, not a stop on the way. On a route of 8 points
        // a nearest index of 7 answers false and 3 answers true.
        return output.HasPoints() && index != static_cast<int>(output.GetPoints().size()) - 1;
    }
    case kTaskSecureCrossing:
    case kTaskDenyCrossing: return true;
    // A defence counts only when it serves a larger mission to secure or deny a crossing.
    case kTaskDefend:
        return unit->IsOnMissionOfType(kTaskDenyCrossing, plan) || unit->IsOnMissionOfType(kTaskSecureCrossing, plan);
    default: return false;
    }
}

// Scores each cell near the target as a product of factors in which lower is better, and returns
// one of the lowest. Returns the target unchanged when there is no terrain table or root force.
// Outside the target's 0.8, the cover bonus and what the terrain factors yield, the adjustments
// are penalties of 1 or more.
Point ChooseDefensivePosition(const Point& target, ScenForceGroup& group, int taskType, ScenMissionPlan* plan,
                              int32_t radiusLimit, bool armourAware, const Point& formationCentre,
                              const ScenFormationSubGroup* subGroup, const Point& exclusionCentre,
                              int32_t exclusionRadius, const ScenTask* task)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    Mover m;
    if (!table || !Prepare(m, target, group, taskType, plan, task, *table))
        return target;
    const int unitType = m.estab ? m.estab->GetType() : 0;
    const int category = m.estab ? m.estab->GetCombatClass() : 0;
    const int deployment = m.root->GetDeployment();
    const int men = m.values ? m.values->personnel : 0;

    const EstabFormationEffects* vee = scenario->GetFormationEffects(kVee);
    const int32_t halfFrontage = vee ? vee->GetFrontage(men, true) / 2 : 0;
    const bool strongAntiArmour = m.values && m.values->GetAntiArmourValue(1, 500) > 9;
    int32_t reach = 0;
    if (m.values) {
        // Anti-armour range sets the reach when armour is not asked about, or when a type 1 or 2
        // unit has a strong enough value at 500. Every other group is placed by its anti-personnel
        // range.
        if (!armourAware || ((unitType == kTypeArmour || unitType == kPositionChoiceTypeArtillery) && strongAntiArmour))
            reach = m.values->GetAntiArmourPeakFractionRange(CPodFloat(1));
        else
            reach = m.values->GetAntiPersonnelPeakFractionRange(CPodFloat(1));
    }
    // A quarter of the frontage plus the weapon reach: a frontage of 800 and a reach of 600 give
    // 200 + 600 = 800. Zero means the group has neither, so no cells are scored and only the
    // target is made reachable.
    const int32_t unlimited = halfFrontage / 2 + reach;
    if (unlimited == 0)
        return Fallback(*table, m, target, false);
    const int32_t radius = ClampRadius(radiusLimit > 0 ? std::min(unlimited, radiusLimit) : unlimited, *table);

    std::vector<Point> candidates;
    table->GetCellsInRadius(target, radius, candidates);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // When the objective has a real area, only cells inside it stay candidates. The check for an
    // empty list also protects the front and back reads below.
    if (objective && !objective->GetLocation().IsNull() && objective->GetFrontage() > 0 && objective->GetDepth() > 0 &&
        !candidates.empty()) {
        std::vector<Point> area;
        objective->CollectAreaPoints(area);
        // Few candidates, a large area: each area point is looked up among the
        // candidates (sorted apart, so that they keep their order), those
        // outside the candidates' box at once.
        const auto before = [](const Point& a, const Point& b) {
            return a.GetX() != b.GetX() ? a.GetX() < b.GetX() : a.GetY() < b.GetY();
        };
        std::vector<Point> sorted(candidates);
        std::sort(sorted.begin(), sorted.end(), before);
        // Duplicates go so that each cell has exactly one flag in inArea, at the index lower_bound
        // finds.
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        int32_t lowY = sorted.front().GetY();
        int32_t highY = lowY;
        for (const Point& p : sorted) {
            lowY = std::min(lowY, p.GetY());
            highY = std::max(highY, p.GetY());
        }
        // The order is by X first, so the ends give the X range; the Y range needed the scan
        // above.
        const int32_t lowX = sorted.front().GetX();
        const int32_t highX = sorted.back().GetX();
        std::vector<char> inArea(sorted.size(), 0);
        for (const Point& p : area) {
            if (p.GetX() < lowX || p.GetX() > highX || p.GetY() < lowY || p.GetY() > highY)
                continue;
            const auto at = std::lower_bound(sorted.begin(), sorted.end(), p, before);
            if (at != sorted.end() && *at == p)
                inArea[size_t(at - sorted.begin())] = 1;
        }
        std::erase_if(candidates, [&](const Point& p) {
            // Every candidate is also in the sorted list, so the lookup always hits its own entry
            // and needs no check for the end.
            return !inArea[size_t(std::lower_bound(sorted.begin(), sorted.end(), p, before) - sorted.begin())];
        });
    }
    if (candidates.size() <= 1)
        return Fallback(*table, m, target, true);

    const int32_t footprint = m.root->GetEffectiveRadius();
    std::vector<Point> footprintCells;
    table->GetCellsInRectangle(m.start, footprint, footprint, footprintCells);
    // Spreads the unit's men evenly over the cells it covers: 600 men on 12 cells count as 50
    // each. Both minimums of 1 matter, the inner one against a division by zero.
    const int32_t ownPerCell = std::max<int32_t>(1, men / std::max<int32_t>(1, int32_t(footprintCells.size())));
    const int32_t diagonal = table->GetDiagonalStepLength();
    const int32_t halfStep = table->GetMeanStepLength() / 2;
    const bool isBase = category == ScenBaseForce::kCategoryBase;
    const bool isSupport = category == ScenBaseForce::kCategorySupport ||
                           category == ScenBaseForce::kCategoryLineSupport;

    CPodFloat bestScore(99999.9);
    std::vector<Point> best;
    for (const Point& candidate : candidates) {
        Point reached = candidate;
        // The possibly shifted point is only a test of reach; the score and the result use the
        // candidate itself.
        if (!Reachable(*table, m, reached, m.reference) || Excluded(candidate, exclusionCentre, exclusionRadius))
            continue;
        CPodFloat score(1);
        // A base skips terrain, fortification, height and present deployment, and is judged by its
        // site and roads further down.
        if (!isBase) {
            score = score * table->GetTerrainFactor(0, candidate, 2, 11);
            const int fortification = scenario->GetCellFortification(GridLoc(candidate));
            if (fortification >= 3 && fortification <= 5)
                score = score * MapTerrainTable::GetProtectionFactor(fortification, score);
            score = score * GetHeightFactor(target, candidate);
            // The protection of the present deployment counts only within half a step of where the
            // unit stands, since a move elsewhere would give it up.
            if (deployment >= 2 && !candidate.IsFartherThan(m.start, halfStep))
                score = score * MapTerrainTable::GetProtectionFactor(deployment, score);
        }
        // Favours the target over slightly better neighbours: a target scoring 1.0 becomes 0.8 and
        // beats a neighbour at 0.9.
        if (candidate == target)
            score = score * CPodFloat(0.8);
        if (unitType == kPositionChoiceTypeArtillery && category == ScenBaseForce::kCategorySupport) {
            int roads = 0;
            score = score * SitePenalty(table->GetCloseTerrainScore(candidate, 0, roads));
            score = score * CrowdingFactor(m, candidate, footprint, ownPerCell);
        } else if (isBase) {
            int roads = 0;
            score = score * SitePenalty(table->GetRoughGoingScore(candidate, 0, roads));
            // A base with no road at its cell is five times worse off, so such a cell wins only
            // where the others are about as poor.
            if (roads == 0)
                score = score * CPodFloat(5);
            score = score * CrowdingFactor(m, candidate, footprint, ownPerCell);
        }
        CPodFloat cover(1);
        // Mostly covered cells are better the more open the ring around them: an open share of 0.6
        // gives 1 - 0.3 = 0.7. Only groups with a half frontage under 700 and a reach over 500
        // gain from it, never headquarters or bases.
        if (category != ScenBaseForce::kCategoryHQ && !isBase && halfFrontage < 700 && reach > 500 &&
            table->IsMostlyCover(candidate, 0)) {
            const CPodFloat open = std::clamp(table->GetOpenRingShare(candidate, halfFrontage), CPodFloat(),
                                              CPodFloat(1));
            cover = CPodFloat(1) - CPodFloat(0.5) * open;
            score = score * cover;
        }
        // Keeps support units on their sub-group's side of the formation. Cells that earned the
        // cover bonus are exempt, as is the target itself.
        if (!formationCentre.IsNull() && isSupport && cover == CPodFloat(1) && candidate != target && subGroup) {
            const int32_t limit = std::max(formationCentre.DistanceTo(target), diagonal);
            // Only cells farther from the centre than the target, or than one diagonal step if
            // that is longer, must pass the angle test. Their bearing to the target has to lie
            // within the window around the sub-group's offset angle.
            if (candidate.IsFartherThan(formationCentre, limit)) {
                const CPodFloat bearing = candidate.AngleTo(target);
                const CPodFloat angle = GetSubGroupOffsetAngle(*subGroup);
                const CPodFloat quarter = CPodFloat::FromRaw(12868 / 2);
                if (bearing < angle - quarter || bearing > angle + quarter)
                    continue;
            }
        }
        // A better score starts the list anew and an equal one joins it, so the final draw is
        // among exact ties only.
        if (score < bestScore) {
            bestScore = score;
            best.assign(1, candidate);
        } else if (score == bestScore) {
            best.push_back(candidate);
        }
    }
    if (best.empty())
        return Fallback(*table, m, target, true);
    return PickBest(best);
}

// Looks for the cell near the target that is easiest to move on, where higher is better. Unlike
// the defensive search it ignores weapons and cover, so its radius starts from a fixed 500, or the
// caller's limit if that is smaller.
Point ChooseDestinationNear(const Point& target, ScenForceGroup& group, int mode, int taskType,
                            ScenMissionPlan* plan, int32_t radiusLimit, const Point& exclusionCentre,
                            int32_t exclusionRadius, const ScenTask* task)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    Mover m;
    if (!table || !Prepare(m, target, group, taskType, plan, task, *table))
        return target;
    const int32_t radius = ClampRadius(radiusLimit > 0 ? std::min(500, radiusLimit) : 500, *table);
    std::vector<Point> candidates;
    table->GetCellsInRadius(target, radius, candidates);
    if (candidates.size() <= 1)
        return Fallback(*table, m, target, true);

    const int32_t gridSize = GridLoc::GetCellSize();
    // Starts at zero, and a cell must beat it to be taken. Cells with no movement value are
    // therefore never chosen, and if all are like that the fallback decides.
    CPodFloat bestScore;
    std::vector<Point> best;
    for (const Point& candidate : candidates) {
        Point reached = candidate;
        if (!Reachable(*table, m, reached, m.reference) || Excluded(candidate, exclusionCentre, exclusionRadius))
            continue;
        CPodFloat score = scenario->GetMovementFactor(candidate, m.movementClass);
        // In modes other than 1 the table's value replaces the scenario's factor unless it is
        // zero: 0.8 with a table value of 0.5 scores 0.5, with 0 it stays 0.8.
        if (mode != 1) {
            const CPodFloat value = table->GetMovementValue(m.movementClass, candidate.GetX() / gridSize,
                                                            candidate.GetY() / gridSize, mode);
            if (value != CPodFloat())
                score = value;
        }
        if (score > bestScore) {
            bestScore = score;
            best.assign(1, candidate);
        } else if (score == bestScore && score > CPodFloat()) {
            best.push_back(candidate);
        }
    }
    if (best.empty())
        return Fallback(*table, m, target, true);
    return PickBest(best);
}

// Half the frontage for that many men, held between 300 and 2000: a frontage of 1000 gives 500,
// one of 400 gives 300. Without a scenario or the formation's effects the answer is the minimum of
// 300.
int32_t GetReachDistance(int32_t personnel)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kVee) : nullptr;
    const int32_t half = vee ? vee->GetFrontage(personnel, true) / 2 : 0;
    return std::clamp(half, 300, 2000);
}

bool IsWithinReach(const Point& a, const Point& b, int32_t personnel, bool halved)
{
    // Equal points are within reach whatever the personnel, and need no scenario lookup.
    if (a == b)
        return true;
    int32_t reach = GetReachDistance(personnel);
    if (halved) {
        ScenScenario* scenario = ScenScenario::Get();
        const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
        // Halving never goes below one diagonal step, so a diagonal neighbour stays within reach:
        // 300 becomes 150, or 200 where the diagonal is 200.
        reach = std::max(table ? table->GetDiagonalStepLength() : 0, reach / 2);
    }
    // A distance exactly equal to the reach still counts as within it.
    return !b.IsFartherThan(a, reach);
}

CPodFloat GetSubGroupOffsetAngle(const ScenFormationSubGroup& subGroup) { return subGroup.GetOffsetAngle(); }
