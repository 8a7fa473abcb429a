/*
 * Scales map coordinates down to cells, draws them into the raster and answers tests from a copy
 * of its bits. Prepare must come first, as it sets the cell size that drawing and location tests
 * divide by; drawing follows, and the first test takes the copy. Preparing again drops the copy
 * and starts over.
 */
#include "map/MapLayerTester.h"

#include "map/Map.h"
#include "map/MapTerrainTable.h"

MapLayerTester::~MapLayerTester() = default;

void MapLayerTester::Prepare(MapTerrainTable& table, MapObj& object)
{
    // Parent links come from the file; a loop must not hang the climb.
    constexpr int kMaxDepth = 64;
    MapObj* node = &object;
    for (int depth = 0; node && depth < kMaxDepth; ++depth) {
        if (node->GetClassNumber() == PodClassNo::Map) {
            const ZRSize<int32_t> size = static_cast<Map*>(node)->GetSize();
            Prepare(size.GetX(), size.GetY(), table.GetCellSize());
            return;
        }
        // Running out of parents or depth ends in the empty raster below.
        node = node->GetParent();
    }
    Prepare(0, 0, 0);
}

void MapLayerTester::Prepare(int32_t mapWidth, int32_t mapHeight, int32_t cellSize)
{
    m_bits.clear();
    m_bitsRead = false;
    m_cellSize = cellSize;
    if (cellSize <= 0 || mapWidth <= 0 || mapHeight <= 0) {
        m_columns = m_rows = 0;
        m_raster = platform::MonoRaster(0, 0);
        return;
    }
    const int64_t c = cellSize;
    // Rounded up so that a partly covered last cell counts: 1050 at cell size 100 gives 11. The
    // sum is taken in 64 bits because it could overflow 32.
    m_columns = int((int64_t(mapWidth) + c - 1) / c);
    m_rows = int((int64_t(mapHeight) + c - 1) / c);
    m_raster = platform::MonoRaster(m_columns, m_rows);
}

void MapLayerTester::DrawArea(std::span<const ZRPoint<int32_t>> points)
{
    if (m_cellSize <= 0 || points.empty()) {
        return;
    }
    std::vector<platform::Point> cells;
    cells.reserve(points.size());
    for (const ZRPoint<int32_t>& p : points) {
        cells.push_back(ToCell(p));
    }
    m_raster.FillPolygon(cells);
}

void MapLayerTester::DrawLine(std::span<const ZRPoint<int32_t>> points)
{
    if (m_cellSize <= 0 || points.empty()) {
        return;
    }
    m_raster.MoveTo(ToCell(points.front()));
    for (size_t i = 1; i < points.size(); ++i) {
        m_raster.LineTo(ToCell(points[i]));
    }
    // the last segment leaves out its end pixel
    const platform::Point last = ToCell(points.back());
    // This also makes a line of a single point visible, as the loop above draws nothing for it.
    m_raster.SetPixel(last.x, last.y);
}

bool MapLayerTester::TestCell(int column, int row)
{
    if (!m_bitsRead) {
        const std::span<const uint8_t> bits = m_raster.Bits();
        m_bits.assign(bits.begin(), bits.end());
        m_bytesPerRow = m_raster.BytesPerRow();
        m_bitsRead = true;
    }
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) {
        return false;
    }
    // Eight pixels share a byte, the leftmost in the highest bit: column 10 is byte 1, mask 0x20.
    return (m_bits[size_t(row) * m_bytesPerRow + column / 8] & (0x80 >> (column % 8))) != 0;
}

bool MapLayerTester::TestLocation(const ZRRect<int32_t>& location)
{
    if (m_cellSize <= 0) {
        return false;
    }
    return TestCell(location.GetLeft() / m_cellSize, location.GetTop() / m_cellSize);
}
