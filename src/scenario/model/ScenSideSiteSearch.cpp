// Sites behind the own units for a depot or a rear area: control cells inside
// the search rectangle of the reference points that pass a fixed chain of
// tests, each described and given a cost.
#include <algorithm>
#include <type_traits>
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/LocationSearch.h"
#include "ai/plans/FirebasePlanning.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Limit handed to the proximity queries. A result at or above it counts as no enemy near enough to
// matter.
constexpr int32_t kSiteSearchProximityRange = 10000;
// A known enemy closer than this rules a site out, however near the own units are.
constexpr int32_t kClosestEnemy = 3000;
// Radius around a site over which its terrain is scored.
constexpr int32_t kCoverRadius = 500;

enum class SiteKind { Depot, Rear };

// What the walk needs for every cell but has to look up only once. A source left at Null means
// that no supply source was found.
struct SearchSetup {
    ScenScenario* scenario = nullptr;
    MapTerrainTable* terrain = nullptr;
    MapMovementTable* grid = nullptr;
    ScenRealForce* unit = nullptr;
    int movementClass = 1;
    int16_t antiPersonnel = 0;
    ZRPoint<int32_t> source = ZRPoint<int32_t>::Null();
    bool airSupply = false;
};

} // namespace

// Returns Null for an empty list, and also when each point is 99999 or more away. The strict
// comparison keeps the earlier of two equally near points.
ZRPoint<int32_t> ScenSide::FindNearestPoint(const std::vector<ZRPoint<int32_t>>& points,
                                            const ZRPoint<int32_t>& point)
{
    ZRPoint<int32_t> nearest = ZRPoint<int32_t>::Null();
    int32_t best = 99999;
    for (const ZRPoint<int32_t>& p : points) {
        const int32_t d = point.DistanceTo(p);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    return nearest;
}

bool ScenSide::IsInAnyRect(const std::vector<ZRRect<int32_t>>& rects, const ZRPoint<int32_t>& point)
{
    for (const ZRRect<int32_t>& rect : rects)
        if (rect.Contains(point))
            return true;
    return false;
}

// Walks GetEntryPointList, so once a reinforcement schedule is chosen its points are searched
// instead of the side's supply points. Returns null when no point is active now or nearer than
// 99999.
ScenSupplyEntryPoint* ScenSide::FindNearestActiveEntryPoint(const ZRPoint<int32_t>& point) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    ScenSupplyEntryPoint* nearest = nullptr;
    int32_t best = 99999;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& ref : GetEntryPointList()) {
        ScenSupplyEntryPoint* entry = ref.Get();
        if (!entry || !entry->IsActiveOn(now))
            continue;
        const int32_t d = point.DistanceTo(entry->GetLocation());
        if (d < best) {
            best = d;
            nearest = entry;
        }
    }
    return nearest;
}

// The walk both searches share; the kind decides the supply fallback, the
// near squares' part and the kernel.
template <class Candidate>
static void SearchSites(const ScenSide& side, SiteKind kind, ScenForceGroup& group,
                        const ZRPoint<int32_t>& searchPoint, const std::vector<ZRPoint<int32_t>>& references,
                        int32_t innerHalfSize, int32_t outerHalfSize, CPodFloat bearing, bool excludeOwnCell,
                        std::vector<Candidate>& out)
{
    // Without a reference there is no search rectangle and so no site.
    if (references.empty())
        return;
    SearchSetup s;
    s.scenario = ScenScenario::Get();
    s.unit = group.GetRootForce();
    s.terrain = s.scenario ? s.scenario->GetTerrainTable() : nullptr;
    const Map* map = s.scenario ? s.scenario->GetMap() : nullptr;
    if (!s.unit || !s.terrain || !map)
        return;
    s.movementClass = s.unit->GetMovementClass();
    s.grid = s.scenario->GetMovementTable(s.movementClass, 0);
    if (!s.grid)
        return;
    const ForceGroupValues* values = group.GetValues();
    s.antiPersonnel = values ? values->GetAntiPersonnelValue(1, 0) : 0;

    ZRRect<int32_t> area;
    std::vector<ZRRect<int32_t>> squares;
    // The area bounds the cells to walk; the squares lie around the references and are used later
    // to reject rear sites and to mark depot sites.
    BuildTargetSquares(references, innerHalfSize, outerHalfSize, area, squares);

    // The unit's supply base comes first. Only a depot search falls back to the unit's entry point
    // and then to the nearest active one; a rear search without a base keeps a Null source.
    if (const ScenRealForce* base = s.unit->GetSupplyBase()) {
        s.source = base->GetLocation();
    } else if (kind == SiteKind::Depot) {
        const ScenSupplyEntryPoint* entry = s.unit->GetSupplyEntryPoint();
        if (!entry)
            entry = side.FindNearestActiveEntryPoint(searchPoint);
        if (entry) {
            s.source = entry->GetLocation();
            // Set only when the source is an entry point, so a unit with a supply base is never
            // marked as supplied by air here.
            s.airSupply = entry->GetArrivalType() == ScenSupplyEntryPoint::kAirDrop ||
                          entry->GetArrivalType() == ScenSupplyEntryPoint::kAirLanding;
        }
    }

    const int c = ControlGridLoc::GetCellSize();
    // Turns the area into cell indices kept within the control grid, with the end excluded. If
    // cells were 1000 wide, an area from 1500 to 4200 would give columns 1, 2 and 3.
    const int32_t firstColumn = std::max(0, area.GetLeft() / c);
    const int32_t firstRow = std::max(0, area.GetTop() / c);
    const int32_t endColumn = std::min(side.GetControlGridColumns(), area.GetRight() / c);
    const int32_t endRow = std::min(side.GetControlGridRows(), area.GetBottom() / c);
    const int32_t searchColumn = searchPoint.GetX() / c;
    const int32_t searchRow = searchPoint.GetY() / c;
    const int32_t lastX = map->GetSize().GetX() - 1;
    const int32_t lastY = map->GetSize().GetY() - 1;

    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            if (excludeOwnCell && column == searchColumn && row == searchRow)
                continue;
            // This cheap lookup comes early, so that cells held by the enemy cost no terrain or
            // distance work.
            const int control = side.GetCellControl(column, row);
            if (control == ScenSide::kKnownEnemyPresent || control == ScenSide::kEnemyTerritory)
                continue;
            // Starts from the cell's centre: with cells 1000 wide, column 3 gives 3500. The
            // minimum keeps the point on the map when the last cell reaches past its edge.
            ZRPoint<int32_t> point(std::min(column * c + c / 2, lastX), std::min(row * c + c / 2, lastY));
            if (s.terrain->IsBridgeOrFerry(point) || s.terrain->IsCrossingPoint(point))
                continue;
            // May move the point to ground the unit's movement class can enter, so the tests and
            // distances below must use the moved point, not the cell's centre.
            SnapToPassableLocation(*s.terrain, point, s.movementClass, 0);
            // The cell test above cannot catch this case: a neighbouring cell's centre may have
            // been moved onto the search point itself.
            if (kind == SiteKind::Rear && excludeOwnCell && point == searchPoint)
                continue;
            // Drops a site that the unit's movement class cannot reach from the search point.
            if (!s.grid->AreConnected(point, searchPoint))
                continue;
            // Only rear sites are refused inside the near squares; a depot site there is kept and
            // marked further down.
            if (kind == SiteKind::Rear && ScenSide::IsInAnyRect(squares, point))
                continue;

            Candidate candidate;
            candidate.groupAntiPersonnel = s.antiPersonnel;
            candidate.enemyFireCover = int16_t(side.GetEnemyFireCoverAt(point, true, false));
            candidate.nearestReference = ScenSide::FindNearestPoint(references, point);
            // A site lying on its reference has no direction from it. The value 1.0 stands in and
            // fails the next test, so such a site is dropped.
            candidate.bearingCosine = candidate.nearestReference == point
                                          ? CPodFloat(1.0)
                                          : CosBearingToTarget(bearing, candidate.nearestReference, point);
            // Keeps only sites well behind the nearest reference as seen along the bearing.
            // Straight ahead is 1 and abeam is 0, both dropped; straight behind is -1 and kept.
            // The limit of -0.2 lies about 101.5 degrees off the bearing.
            if (candidate.bearingCosine > CPodFloat(-0.2))
                continue;

            candidate.location = point;
            candidate.sourceLocation = s.source;
            candidate.searchPointDistance = point.DistanceTo(searchPoint);
            candidate.referenceDistance = point.DistanceTo(candidate.nearestReference);
            // Without a source the distance is 99999, so the site reads as very far from supply
            // rather than at distance 0.
            candidate.sourceDistance = s.source.IsNull() ? 99999 : point.DistanceTo(s.source);
            candidate.enemyDistance = side.GetNearestKnownEnemyDistance(point, kSiteSearchProximityRange);
            candidate.enemyCellDistance = side.GetNearestEnemyCellDistance(point, kSiteSearchProximityRange);
            candidate.ownUnitDistance = side.GetNearestOwnUnitDistance(point, kSiteSearchProximityRange);
            // A cell that holds an own unit is its own nearest cell, so the search is skipped.
            candidate.ownCellDistance = side.GetCellControl(point) == ScenSide::kOwnUnitPresent
                                            ? 0
                                            : side.GetNearestOwnCellDistance(point, kSiteSearchProximityRange);
            // Own units must be at least as near as the enemy, and own cells as near as enemy
            // cells, unless the enemy is out of range. A known enemy at 4000 passes with an own
            // unit at 3500 but not at 5000; one at 2900 fails either way.
            const bool safe = candidate.enemyDistance >= kClosestEnemy &&
                              (candidate.enemyDistance >= kSiteSearchProximityRange ||
                               candidate.enemyDistance >= candidate.ownUnitDistance) &&
                              (candidate.enemyCellDistance >= kSiteSearchProximityRange ||
                               candidate.enemyCellDistance >= candidate.ownCellDistance);
            if (!safe)
                continue;

            int roads = 0;
            // The branch is settled at compile time, so the rear candidate type need not have the
            // depot's fields.
            if constexpr (std::is_same_v<Candidate, DepotSiteCandidate>) {
                candidate.airSupply = s.airSupply ? 1 : 0;
                candidate.insideNearSquare = ScenSide::IsInAnyRect(squares, point) ? 1 : 0;
                // This call also fills in roads. It stands as its own statement because C++ does
                // not fix the order in which arguments are evaluated, and the scoring below needs
                // the filled value.
                const CPodFloat rough = s.terrain->GetRoughGoingScore(point, kCoverRadius, roads);
                ScoreDepotSiteCandidate(candidate, rough, roads);
            } else {
                // The rear score is returned and stored here, while the depot function writes into
                // the candidate; the road count is not used for rear sites.
                candidate.score = ScoreRearSiteCandidate(candidate, s.terrain->GetCloseTerrainScore(point, kCoverRadius, roads));
            }
            // Results are appended row by row and not sorted by score, so a caller after the best
            // site has to compare them.
            out.push_back(std::move(candidate));
        }
    }
}

// Adds to out without clearing it. Nothing is added when there are no references, or when the
// group's root force, the scenario, its map or one of its tables is missing.
void ScenSide::FindDepotSites(ScenForceGroup& group, const ZRPoint<int32_t>& searchPoint,
                              const std::vector<ZRPoint<int32_t>>& references, int32_t innerHalfSize,
                              int32_t outerHalfSize, CPodFloat bearing, bool excludeOwnCell,
                              std::vector<DepotSiteCandidate>& out) const
{
    SearchSites(*this, SiteKind::Depot, group, searchPoint, references, innerHalfSize, outerHalfSize, bearing,
                excludeOwnCell, out);
}

// Runs the same walk with the rear rules: no site inside the near squares, and no supply source
// other than the unit's base.
void ScenSide::FindRearSites(ScenForceGroup& group, const ZRPoint<int32_t>& searchPoint,
                             const std::vector<ZRPoint<int32_t>>& references, int32_t innerHalfSize,
                             int32_t outerHalfSize, CPodFloat bearing, bool excludeOwnCell,
                             std::vector<RearSiteCandidate>& out) const
{
    SearchSites(*this, SiteKind::Rear, group, searchPoint, references, innerHalfSize, outerHalfSize, bearing,
                excludeOwnCell, out);
}
