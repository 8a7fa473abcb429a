#pragma once
// A scratch raster over the map, one value per terrain cell, into which the
// planners stamp octagonal cones around map points. Each cell keeps the
// largest cone value any point gave it. Not stored, not shared.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/ZRGeometry.h"

// max(|dx|, |dy|) + min(|dx|, |dy|) / 2: the octagon's distance.
int OctagonalDistance(int dx, int dy);

class ProximityGrid {
public:
    // All values start at 0. 2^30 cells or more throw std::bad_alloc.
    ProximityGrid(uint32_t columns, uint32_t rows, int32_t cellSize);

    ProximityGrid(const ProximityGrid&) = delete;
    ProximityGrid& operator=(const ProximityGrid&) = delete;

    void Clear();
    // A cone per point: peak at the point's cell, falling linearly to 0 at
    // radius (rounded to whole cells). Never lowers a value.
    void Stamp(const std::vector<ZRPoint<int32_t>>& points, int radius, uint32_t peak);

    uint32_t GetColumns() const { return m_columns; }
    uint32_t GetRows() const { return m_rows; }
    int32_t GetCellSize() const { return m_cellSize; }
    // Readers index row * columns + column.
    const uint32_t* GetValues() const { return m_values.get(); }
    uint32_t* GetValues() { return m_values.get(); }
    uint32_t GetValue(uint32_t column, uint32_t row) const { return m_values[size_t(row) * m_columns + column]; }

private:
    uint32_t m_columns;
    uint32_t m_rows;
    int32_t m_cellSize;
    std::unique_ptr<uint32_t[]> m_values;
};
