// Terrain queries that the movement tables and route searches read.
#include <algorithm>
#include <cstdlib>

#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"

// Picks the topmost layer of a cell: line, then vegetation, then area. A code that is kMap, or
// whose layer is not a MapRegionLayer, gives null and lets the next one have its turn. Null also
// comes back for an index outside the table.
MapRegionLayer* MapTerrainTable::GetCellLayer(int index, bool skipLine) const
{
    if (index < 0 || size_t(index) >= m_cells.size()) {
        return nullptr;
    }
    const TerrainCell cell = m_cells[size_t(index)];
    auto layerOf = [this](int code) -> MapRegionLayer* {
        return code == TerrainCode::kMap ? nullptr : dynamic_cast<MapRegionLayer*>(m_map->GetLayer(code));
    };
    if (!skipLine) {
        if (MapRegionLayer* line = layerOf(cell.GetLineCode())) {
            return line;
        }
    }
    if (MapRegionLayer* vegetation = layerOf(cell.GetVegetationCode())) {
        return vegetation;
    }
    return layerOf(cell.GetAreaCode());
}

void MapTerrainTable::GetCellsInRadius(const ZRPoint<int32_t>& p, int radius,
                                       std::vector<ZRPoint<int32_t>>& points) const
{
    points.clear();
    const int c = m_cellSize;
    if (c <= 0 || radius < 0) {
        return;
    }
    // About one cell reaches the eight neighbours.
    const int testRadius = (c <= radius && radius < c / 2 + c) ? c / 2 + c : radius;
    const ZRSize<int32_t> size = m_map->GetSize();
    // Goes back from p in whole cells, so the points keep p's offset and p itself is among those
    // tested. With p at 130, radius 200 and cells of 100, the low bound is 0 and the start is 130
    // - 100 = 30.
    const int x0 = p.GetX() - (p.GetX() - std::max(0, p.GetX() - radius)) / c * c;
    const int y0 = p.GetY() - (p.GetY() - std::max(0, p.GetY() - radius)) / c * c;
    const int x1 = std::min(size.GetX() - 1, p.GetX() + radius);
    const int y1 = std::min(size.GetY() - 1, p.GetY() + radius);
    for (int y = y0; y <= y1; y += c) {
        for (int x = x0; x <= x1; x += c) {
            const int dx = std::abs(x - p.GetX());
            const int dy = std::abs(y - p.GetY());
            // Estimates distance without a root: a diagonal neighbour at 100, 100 counts as 150. A
            // radius of 100 is widened to 150 above and so takes in the corners, while the loop
            // bounds still use the plain radius.
            const int d = std::max(dx, dy) + std::min(dx, dy) / 2;
            if (testRadius >= d) {
                points.push_back(ZRPoint<int32_t>(x, y));
            }
        }
    }
}

// Takes the greatest height difference per unit of distance to the neighbours inside the table; up
// and down count alike. A cell outside the table, or an empty table, gives zero.
CPodFloat MapTerrainTable::GetCellSlope(int column, int row) const
{
    if (!IsCellInTable(column, row) || m_cells.empty()) {
        return CPodFloat();
    }
    const int h = GetHeight(column, row);
    CPodFloat steepest;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dc == 0 && dr == 0) || !IsCellInTable(column + dc, row + dr)) {
                continue;
            }
            const int step = (dc != 0 && dr != 0) ? GetDiagonalStepLength() : m_cellSize;
            const CPodFloat slope = CPodFloat(std::abs(GetHeight(column + dc, row + dr) - h)) / step;
            if (slope > steepest) {
                steepest = slope;
            }
        }
    }
    return steepest;
}
