#include "ai/intel/LocationSearch.h"

#include <algorithm>

#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenScenario.h"

namespace {

// Visits ring k around (c, r) in the fixed order: top row, right column, bottom
// row, left column, each cell once. Stops at the first cell the test accepts.
template <class Test>
bool VisitRing(int c, int r, int k, int columns, int rows, Test&& test)
{
    if (r - k >= 0)
        for (int x = std::max(0, c - k); x <= std::min(columns - 1, c + k); ++x)
            if (test(x, r - k))
                return true;
    if (c + k <= columns - 1)
        for (int y = std::max(0, r - k + 1); y <= std::min(rows - 1, r + k); ++y)
            if (test(c + k, y))
                return true;
    if (r + k <= rows - 1)
        for (int x = std::max(0, c - k); x <= std::min(columns - 1, c + k - 1); ++x)
            if (test(x, r + k))
                return true;
    if (c - k >= 0)
        for (int y = std::max(0, r - k + 1); y <= std::min(rows - 1, r + k - 1); ++y)
            if (test(c - k, y))
                return true;
    return false;
}

} // namespace

void SnapToPassableLocation(ZRPoint<int32_t>& point, const Map& map, const MapMovementTable& grid)
{
    map.ClampToExtent(point);
    const int cellSize = grid.GetCellSize();
    if (!grid.IsValid() || cellSize <= 0 || grid.IsPassableAt(point))
        return;
    const int columns = grid.GetColumns();
    const int rows = grid.GetRows();
    const int c = point.GetX() / cellSize;
    const int r = point.GetY() / cellSize;
    const int last = std::max({c, columns - 1 - c, r, rows - 1 - r});
    for (int k = 1; k <= last; ++k) {
        const bool found = VisitRing(c, r, k, columns, rows, [&](int x, int y) {
            if (!grid.IsPassable(x, y))
                return false;
            point = ZRPoint<int32_t>(x * cellSize + cellSize / 2, y * cellSize + cellSize / 2);
            map.ClampToExtent(point);
            return true;
        });
        if (found)
            return;
    }
}

void SnapToPassableLocation(ZRPoint<int32_t>& point, int32_t movementClass, int32_t gridVariant)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario || !scenario->GetMap())
        return;
    MapMovementTable* grid = scenario->GetMovementTable(movementClass, gridVariant);
    if (grid)
        SnapToPassableLocation(point, *scenario->GetMap(), *grid);
    else
        scenario->GetMap()->ClampToExtent(point);
}
