#include "map/ProximityGrid.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

int OctagonalDistance(int dx, int dy)
{
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    return std::max(ax, ay) + std::min(ax, ay) / 2;
}

ProximityGrid::ProximityGrid(uint32_t columns, uint32_t rows, int32_t cellSize)
    : m_columns(columns), m_rows(rows), m_cellSize(cellSize)
{
    const uint64_t count = uint64_t(columns) * rows;
    if (count >= (uint64_t(1) << 30)) throw std::bad_alloc();
    m_values = std::make_unique<uint32_t[]>(size_t(count));  // zeroed
}

void ProximityGrid::Clear()
{
    std::fill_n(m_values.get(), size_t(m_columns) * m_rows, 0u);
}

void ProximityGrid::Stamp(const std::vector<ZRPoint<int32_t>>& points, int radius, uint32_t peak)
{
    const int c = m_cellSize;
    if (c <= 0 || m_columns == 0 || m_rows == 0) return;
    const int r = (radius + c / 2) / c;
    if (r <= 0) return;
    const int lastRow = int(m_rows - 1);
    const int lastColumn = int(m_columns - 1);
    // Every point's cone has the same value at an offset (row, column), 0
    // beyond the radius: a row of them is read per cell rather than a distance
    // and a division worked out, and taking the larger never lowers a value.
    // All rows are kept unless the radius is very large.
    const int side = r + 1;
    const bool allRows = r <= 1024;
    std::vector<uint32_t> cone(allRows ? size_t(side) * size_t(side) : size_t(side));
    const auto fillRow = [r, peak](int e, uint32_t* out) {
        for (int a = 0; a <= r; ++a) {
            const int d = OctagonalDistance(a, e);
            // 64 bits so that a large peak cannot wrap the product.
            out[a] = d < r ? uint32_t(uint64_t(peak) * uint32_t(r - d) / uint32_t(r)) : 0u;
        }
    };
    if (allRows)
        for (int e = 0; e <= r; ++e) fillRow(e, cone.data() + size_t(e) * size_t(side));
    for (const ZRPoint<int32_t>& p : points) {
        const int cx = p.GetX() / c;
        const int cy = p.GetY() / c;
        const int firstI = std::max(0, cy - r);
        const int lastI = std::min(lastRow, cy + r);
        for (int i = firstI; i <= lastI; ++i) {
            const int e = std::abs(i - cy);
            // Bounds the columns visited to the octagon; never beyond r.
            const int w = std::min(r - e / 2, (r - e) * 2);
            const int firstJ = std::max(0, cx - w);
            const int lastJ = std::min(lastColumn, cx + w);
            if (firstJ > lastJ) continue;
            const uint32_t* values = cone.data();
            if (allRows)
                values += size_t(e) * size_t(side);
            else
                fillRow(e, cone.data());
            uint32_t* row = m_values.get() + size_t(i) * m_columns;
            for (int j = std::max(firstJ, cx); j <= lastJ; ++j) row[j] = std::max(row[j], values[j - cx]);
            for (int j = firstJ, end = std::min(lastJ, cx - 1); j <= end; ++j) row[j] = std::max(row[j], values[cx - j]);
        }
    }
}
