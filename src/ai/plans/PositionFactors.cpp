/*
 * Rates a point with multipliers that a caller can combine into a score: height against a
 * reference or the surrounding ground, friendly men nearby, and cover facing open ground. The
 * functions keep no state between calls. Height and cover read the current scenario's terrain
 * table and give a neutral 1 when there is none, while crowding reads the intelligence of the
 * unit's side.
 */
#include "ai/plans/PositionFactors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

MapTerrainTable* CurrentTerrain()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

} // namespace

CPodFloat GetHeightFactor(const ZRPoint<int32_t>& reference, const ZRPoint<int32_t>& candidate)
{
    MapTerrainTable* terrain = CurrentTerrain();
    if (!terrain)
        return CPodFloat(1);
    const int r = terrain->GetHeight(reference);
    const int c = terrain->GetHeight(candidate);
    if (r < c)
        return CPodFloat(0.8);
    if (c < r)
        return CPodFloat(1.2);
    return CPodFloat(1);
}

CPodFloat GetMeanHeightFactor(const ZRPoint<int32_t>& point, int radius)
{
    MapTerrainTable* terrain = CurrentTerrain();
    if (!terrain)
        return CPodFloat(1);
    // The cells of GetCellsInRadius, walked in place: a search asks at every
    // candidate, and each cell is only rated against the same height.
    const int64_t c = terrain->GetCellSize();
    if (c <= 0 || radius < 0)
        return CPodFloat(1);
    // A radius from one cell up to one and a half is widened so that diagonal neighbours count.
    // With cells of 100 and a radius of 120 the limit becomes 150, just what a diagonal step
    // measures below (100 + 100 / 2).
    int64_t limit = radius;
    if (c <= radius && radius < c / 2 + c)
        limit = c / 2 + c;
    const ZRSize<int32_t> size = terrain->GetMap().GetSize();
    // Steps back from the point in whole cells without passing 0, so the samples line up with the
    // point and not with the map's cells. For a point at 250, a radius of 300 and cells of 100,
    // the first sample is at 50.
    auto first = [c](int64_t at, int64_t half) {
        const int64_t reach = at - std::max<int64_t>(0, at - half);
        return at - (reach - reach % c);
    };
    const int64_t firstX = first(point.GetX(), radius);
    const int64_t firstY = first(point.GetY(), radius);
    const int64_t lastX = std::min<int64_t>(int64_t(size.GetX()) - 1, int64_t(point.GetX()) + radius);
    const int64_t lastY = std::min<int64_t>(int64_t(size.GetY()) - 1, int64_t(point.GetY()) + radius);
    const int reference = terrain->GetHeight(point);
    int count = 0;
    int higher = 0;
    int lower = 0;
    for (int64_t y = firstY; y <= lastY; y += c) {
        const int64_t dy = y > point.GetY() ? y - point.GetY() : point.GetY() - y;
        for (int64_t x = firstX; x <= lastX; x += c) {
            const int64_t dx = x > point.GetX() ? x - point.GetX() : point.GetX() - x;
            if (std::max(dx, dy) + std::min(dx, dy) / 2 > limit)
                continue;
            const int height = terrain->GetHeight(ZRPoint<int32_t>(int32_t(x), int32_t(y)));
            ++count;
            higher += reference < height ? 1 : 0;
            lower += height < reference ? 1 : 0;
        }
    }
    // Nothing is sampled when the point lies far enough off the map; this also keeps the division
    // below from a zero count.
    if (count == 0)
        return CPodFloat(1);
    // The factors' sum: fixed-point sums wrap, so any order gives these bits.
    const CPodFloat sum = CPodFloat(0.8) * higher + CPodFloat(1.2) * lower + CPodFloat(1) * (count - higher - lower);
    // Nine cells with four higher, two lower and three level give (3.2 + 2.4 + 3) / 9, about 0.96.
    // The point itself is one of the level cells.
    return sum / count;
}

CPodFloat GetFriendlyCrowdingFactor(const ZRPoint<int32_t>& point, const ScenBaseForce& unit)
{
    const ScenSideIntel* intel = unit.GetSideIntel();
    const int men = intel ? intel->GetFriendlyPersonnelAt(GridLoc(point)) : 0;
    // The bounds are exclusive, so exactly 1000 men give 1.75. Missing intelligence counts as no
    // men and gives 1.25, not a neutral 1.
    if (men > 1000)
        return CPodFloat(2.0);
    if (men > 500)
        return CPodFloat(1.75);
    if (men > 200)
        return CPodFloat(1.5);
    if (men > 100)
        return CPodFloat(1.33);
    return CPodFloat(1.25);
}

CPodFloat GetCoverFactor(const ZRPoint<int32_t>& point, const ScenBaseForce& unit, int ringDistance, int reach)
{
    const EstabForce* type = unit.GetEstabForce();
    const int category = type ? type->GetCombatClass() : 0;
    if (category == 3 || category == 4 || ringDistance >= 700 || reach <= 500)
        return CPodFloat(1);
    MapTerrainTable* terrain = CurrentTerrain();
    if (!terrain || !terrain->IsMostlyCover(point, 0))
        return CPodFloat(1);
    // The share is held to 0..1, which keeps the factor between 1 and 2; a share of 0.4 gives 1.4.
    CPodFloat open = terrain->GetOpenRingShare(point, ringDistance);
    if (open < CPodFloat())
        open = CPodFloat();
    if (open > CPodFloat(1))
        open = CPodFloat(1);
    return CPodFloat(1) + open;
}
