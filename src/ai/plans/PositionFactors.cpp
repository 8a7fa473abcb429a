#include "ai/plans/PositionFactors.h"

#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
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
    std::vector<ZRPoint<int32_t>> cells;
    terrain->GetCellsInRadius(point, radius, cells);
    if (cells.empty())
        return CPodFloat(1);
    CPodFloat sum;
    for (const auto& cell : cells)
        sum += GetHeightFactor(point, cell);
    return sum / int(cells.size());
}

CPodFloat GetFriendlyCrowdingFactor(const ZRPoint<int32_t>& point, const ScenBaseForce& unit)
{
    const ScenSideIntel* intel = unit.GetSideIntel();
    const int men = intel ? intel->GetFriendlyPersonnelAt(GridLoc(point)) : 0;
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
    CPodFloat open = terrain->GetOpenRingShare(point, ringDistance);
    if (open < CPodFloat())
        open = CPodFloat();
    if (open > CPodFloat(1))
        open = CPodFloat(1);
    return CPodFloat(1) + open;
}
