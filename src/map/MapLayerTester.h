#pragma once
// The base of the layer testers: a one-bit raster of the whole map with one
// pixel per terrain cell, into which a layer's areas or lines are drawn once;
// the terrain table then asks it cell by cell. The map factory makes the
// concrete testers; the caller owns them.
#include "foundation/base/ZRGeometry.h"
#include "platform/MonoRaster.h"

#include <cstdint>
#include <span>
#include <vector>

class MapObj;
class MapTerrainTable;

class MapLayerTester {
public:
    virtual ~MapLayerTester();
    MapLayerTester(const MapLayerTester&) = delete;
    MapLayerTester& operator=(const MapLayerTester&) = delete;

    // Whether the cell's pixel is set. The bits are read out of the raster at
    // the first test; later drawing is not seen. Cells outside the raster are
    // never set.
    virtual bool TestCell(int column, int row);
    // TestCell of the cell under the rectangle's top-left corner (map units,
    // divided by the cell size toward zero).
    virtual bool TestLocation(const ZRRect<int32_t>& location);

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int32_t GetCellSize() const { return m_cellSize; }

protected:
    MapLayerTester() = default;

    // A clear raster over the map that holds the object (found by climbing its
    // parents), at the table's cell size; empty when the object is in no map.
    void Prepare(MapTerrainTable& table, MapObj& object);
    // A clear raster of ceil(width / cellSize) x ceil(height / cellSize)
    // pixels. A cell size of 0 or less gives an empty raster that hits nothing.
    void Prepare(int32_t mapWidth, int32_t mapHeight, int32_t cellSize);
    // One closed area through its vertices (map units, divided by the cell
    // size with truncation), filled by the even-odd rule with its outline.
    void DrawArea(std::span<const ZRPoint<int32_t>> points);
    // One open line through its vertices: one-pixel segments, the pixel of the
    // last vertex set as well.
    void DrawLine(std::span<const ZRPoint<int32_t>> points);

private:
    platform::Point ToCell(const ZRPoint<int32_t>& p) const
    {
        return {p.GetX() / m_cellSize, p.GetY() / m_cellSize};
    }

    platform::MonoRaster m_raster;
    int m_columns = 0;
    int m_rows = 0;
    int32_t m_cellSize = 0;
    int m_bytesPerRow = 0;
    std::vector<uint8_t> m_bits;  // empty until the first test
    bool m_bitsRead = false;
};
