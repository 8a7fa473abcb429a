// The side's control grid: who holds which 1000-unit square of the map.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabSide.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "scenario/model/ScenSide.h"

namespace {

// Stores the side's view of the map as one control value per square and answers questions from it.
// ResizeControlGrid fits the grid to a map, GetControlIndex guards the point and cell accessors
// against squares off the grid, and the firepower methods turn a square's value into an expected
// enemy strength. The two nearest-enemy searches share SearchEnemyRings, which reads the grid
// directly after cutting its rings to valid squares. The grid must be sized before values are set,
// since writes off it are ignored.
int CellSize()
{
    return ControlGridLoc::GetCellSize();
}

} // namespace

// An unchanged column and row count keeps the present values; a new size discards them and makes
// the whole grid friendly territory.
void ScenSide::ResizeControlGrid(const Map& map)
{
    const int c = CellSize();
    // Rounded up so that a partial square at the edge gets a column: a width of 12500 with squares
    // of 1000 gives 13.
    const int32_t columns = (map.GetSize().GetX() + c - 1) / c;
    const int32_t rows = (map.GetSize().GetY() + c - 1) / c;
    if (columns == m_controlGridColumns && rows == m_controlGridRows)
        return;
    m_controlGridColumns = columns;
    m_controlGridRows = rows;
    m_controlGrid.assign(size_t(std::max(0, columns)) * size_t(std::max(0, rows)), uint8_t(kFriendlyTerritory));
    SetChanged();
}

int ScenSide::GetControlIndex(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= m_controlGridColumns || row >= m_controlGridRows)
        return -1;
    return column + row * m_controlGridColumns;
}

int ScenSide::GetCellControl(const ZRPoint<int32_t>& point) const
{
    const int c = CellSize();
    // A point off the grid reads as friendly territory, as a new grid does.
    const int index = GetControlIndex(point.GetX() / c, point.GetY() / c);
    return index < 0 ? kFriendlyTerritory : m_controlGrid[size_t(index)];
}

int ScenSide::GetCellControl(int32_t column, int32_t row) const
{
    const int index = GetControlIndex(column, row);
    return index < 0 ? kFriendlyTerritory : m_controlGrid[size_t(index)];
}

void ScenSide::SetCellControl(int32_t column, int32_t row, int value)
{
    const int index = GetControlIndex(column, row);
    if (index >= 0)
        m_controlGrid[size_t(index)] = uint8_t(value);
}

// Scales the establishment's default by who holds the square. With a base of 80 it gives 0 where
// the side itself holds, 20 in enemy territory, 40 where contested and 80 where an enemy is known.
// Without an establishment side it is 0.
int ScenSide::GetDefaultEnemyFirepowerAt(const ZRPoint<int32_t>& point, bool antiPersonnel) const
{
    EstabSide* estabSide = GetEstabSide();
    if (!estabSide)
        return 0;
    const int base =
        antiPersonnel ? estabSide->GetDefaultEnemyAPerFirepower() : estabSide->GetDefaultEnemyAArmFirepower();
    switch (GetCellControl(point)) {
    case kOwnUnitPresent:
    case kFriendlyTerritory:
        return 0;
    case kKnownEnemyPresent:
        return base;
    case kEnemyTerritory:
        return base / 4;
    case kContested:
        return base / 2;
    default:
        return base;
    }
}

// Adds the default for the square to the cover known from intelligence, unless withoutDefault asks
// for the known part alone. m_currentIntel must be set, as it is used without a test.
int ScenSide::GetEnemyFireCoverAt(const ZRPoint<int32_t>& point, bool antiPersonnel, bool withoutDefault) const
{
    const GridLoc cell(point);
    int cover = antiPersonnel ? m_currentIntel->GetEnemyAPerCoverAt(cell) : m_currentIntel->GetEnemyAArmCoverAt(cell);
    if (!withoutDefault)
        cover += GetDefaultEnemyFirepowerAt(point, antiPersonnel);
    return cover;
}

// Appends to out without clearing it, and includes the cell itself: 9 cells inside the grid, 4 at
// a corner of a larger one. The limits are those of the intel grid, not the control grid.
void ScenSide::GetNeighbourGridLocs(const GridLoc& cell, std::vector<GridLoc>& out) const
{
    const int32_t firstColumn = std::max(0, cell.GetColumn() - 1);
    const int32_t endColumn = std::min(m_intelGridColumns, cell.GetColumn() + 2);
    const int32_t firstRow = std::max(0, cell.GetRow() - 1);
    const int32_t endRow = std::min(m_intelGridRows, cell.GetRow() + 2);
    for (int32_t column = firstColumn; column < endColumn; ++column) {
        for (int32_t row = firstRow; row < endRow; ++row)
            out.emplace_back(column, row);
    }
}

ZRPoint<int32_t> ScenSide::FindNearestEnemyCell(const ZRPoint<int32_t>& point, int range) const
{
    return SearchEnemyRings(point, range, false);
}

ZRPoint<int32_t> ScenSide::FindNearestEnemyOccupiedCell(const ZRPoint<int32_t>& point, int range) const
{
    return SearchEnemyRings(point, range, true);
}

// Looks outwards ring by ring and returns the centre of a square from the first ring that has a
// match, so a diagonal square counts as near as a straight one. The search starts at ring 1, which
// leaves out the point's own square.
ZRPoint<int32_t> ScenSide::SearchEnemyRings(const ZRPoint<int32_t>& point, int range, bool occupiedOnly) const
{
    const int c = CellSize();
    const Map* map = Map::GetCurrent();
    const int32_t centreColumn = point.GetX() / c;
    const int32_t centreRow = point.GetY() / c;
    // Rounds the range to whole rings: 1500 gives 2, while 499 gives 0 and finds nothing.
    const int lastRing = (500 + range) / 1000;
    if (!map)
        return ZRPoint<int32_t>::Null();
    // Only a cell of the grid whose corner lies on the map can be found: off
    // the grid a cell reads as friendly territory. The rings are cut to those
    // cells, which leaves the order in which the rest are visited.
    const auto cellsOnMap = [c](int32_t size) { return size > 0 ? (size - 1) / c + 1 : 0; };
    const int32_t columns = std::min(m_controlGridColumns, cellsOnMap(map->GetSize().GetX()));
    const int32_t rows = std::min(m_controlGridRows, cellsOnMap(map->GetSize().GetY()));
    if (columns <= 0 || rows <= 0)
        return ZRPoint<int32_t>::Null();
    std::vector<ControlGridLoc> found;
    bool foundOccupied = false;

    // Occupied squares take precedence within a ring: the first one clears any plain enemy
    // territory collected so far and keeps more from being added.
    auto visit = [&](int32_t column, int32_t row) {
        const int value = m_controlGrid[size_t(column) + size_t(row) * size_t(m_controlGridColumns)];
        if (value == kKnownEnemyPresent || value == kContested) {
            if (!foundOccupied) {
                found.clear();
                foundOccupied = true;
            }
            found.emplace_back(column, row);
        } else if (value == kEnemyTerritory && !occupiedOnly && !foundOccupied) {
            found.emplace_back(column, row);
        }
    };

    for (int j = 1; j <= lastRing; ++j) {
        // 64-bit sums keep the centre plus or minus the ring number from overflowing.
        const int64_t west = int64_t(centreColumn) - j;
        const int64_t east = int64_t(centreColumn) + j;
        const int64_t north = int64_t(centreRow) - j;
        const int64_t south = int64_t(centreRow) + j;
        // Every later ring lies wholly off the cells that can be found.
        if (west < 0 && east >= columns && north < 0 && south >= rows)
            break;
        const bool northOn = north >= 0 && north < rows;
        const bool southOn = south >= 0 && south < rows;
        if (northOn || southOn)
            for (int64_t k = std::max<int64_t>(west, 0); k <= std::min<int64_t>(east, columns - 1); ++k) {
                if (northOn)
                    visit(int32_t(k), int32_t(north));
                if (southOn)
                    visit(int32_t(k), int32_t(south));
            }
        const bool westOn = west >= 0 && west < columns;
        const bool eastOn = east >= 0 && east < columns;
        // The corners were visited with the north and south rows, so these columns leave them out;
        // a square listed twice would have double the chance in the draw. A full ring 1 is 3 + 3 +
        // 2 = 8 squares.
        if (westOn || eastOn)
            for (int64_t i = std::max<int64_t>(north + 1, 0); i <= std::min<int64_t>(south - 1, rows - 1); ++i) {
                if (westOn)
                    visit(int32_t(west), int32_t(i));
                if (eastOn)
                    visit(int32_t(east), int32_t(i));
            }
        if (!found.empty()) {
            // Equally near matches are settled by a random draw, with the last index as its upper
            // bound.
            const int drawn = ZRRandom::DrawInt(int(found.size()) - 1);
            return found[size_t(drawn)].GetCentre();
        }
    }
    return ZRPoint<int32_t>::Null();
}
