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

int CellSize()
{
    return ControlGridLoc::GetCellSize();
}

} // namespace

void ScenSide::ResizeControlGrid(const Map& map)
{
    const int c = CellSize();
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

int ScenSide::GetEnemyFireCoverAt(const ZRPoint<int32_t>& point, bool antiPersonnel, bool withoutDefault) const
{
    const GridLoc cell(point);
    int cover = antiPersonnel ? m_currentIntel->GetEnemyAPerCoverAt(cell) : m_currentIntel->GetEnemyAArmCoverAt(cell);
    if (!withoutDefault)
        cover += GetDefaultEnemyFirepowerAt(point, antiPersonnel);
    return cover;
}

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

ZRPoint<int32_t> ScenSide::SearchEnemyRings(const ZRPoint<int32_t>& point, int range, bool occupiedOnly) const
{
    const int c = CellSize();
    const Map* map = Map::GetCurrent();
    const int32_t centreColumn = point.GetX() / c;
    const int32_t centreRow = point.GetY() / c;
    const int lastRing = (500 + range) / 1000;
    std::vector<ControlGridLoc> found;
    bool foundOccupied = false;

    auto visit = [&](int32_t column, int32_t row) {
        // A cell whose corner lies beyond the coordinates' range is off the map.
        const int64_t x = int64_t(column) * c;
        const int64_t y = int64_t(row) * c;
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            return;
        const ZRPoint<int32_t> corner(static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (!map || !map->Contains(corner))
            return;
        const int value = GetCellControl(corner);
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
        for (int32_t k = centreColumn - j; k <= centreColumn + j; ++k) {
            visit(k, centreRow - j);
            visit(k, centreRow + j);
        }
        for (int32_t i = centreRow - j + 1; i <= centreRow + j - 1; ++i) {
            visit(centreColumn - j, i);
            visit(centreColumn + j, i);
        }
        if (!found.empty()) {
            const int drawn = ZRRandom::DrawInt(int(found.size()) - 1);
            return found[size_t(drawn)].GetCentre();
        }
    }
    return ZRPoint<int32_t>::Null();
}
