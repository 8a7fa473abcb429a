#pragma once
// The grid view of a map: square cells, one TerrainCell record each, built
// once from the vector layers and stored inside the map's own record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "map/TerrainCell.h"

class CPodArchive;
class GridLoc;
class Map;
class MapRegionLayer;

// The decoded view of one cell, computed on its first request.
struct TerrainCellInfo {
    int32_t height = 0;
    int32_t state = -1;  // -1 not yet computed, 0 computed
    MapRegionLayer* areaLayer = nullptr;
    MapRegionLayer* vegetationLayer = nullptr;
    MapRegionLayer* lineLayer = nullptr;
};

class MapTerrainTable {
public:
    static constexpr int kVisibilityParameters = 5;

    explicit MapTerrainTable(Map& map);
    // Cells, counts and visibility table; the caches of the copy start empty.
    MapTerrainTable(const MapTerrainTable& other);
    MapTerrainTable& operator=(const MapTerrainTable&) = delete;
    virtual ~MapTerrainTable();

    Map& GetMap() const { return *m_map; }

    void SetCellSize(int cellSize);
    // Dimensions from the map's size; no cells, no visibility table.
    void Reset();
    // Builds when there are no cells; true when there were.
    bool EnsureBuilt();
    void Build();
    // Writes one layer into the cells.
    virtual void RasteriseLayer(int code);
    // An altitude code sets the cell's height to its band's; any other code is
    // set with its percent. Indices outside the table are ignored.
    void SetCellCode(int cellIndex, int code, int percent);
    // Turns the stepped band heights of the cells into slopes between the
    // bands' lower edges; the last step of Build.
    void InterpolateHeights(Map& map);
    // A band's height as the cells hold it: above the map's base altitude,
    // within the 11 bits of a cell.
    static int GetBandCellHeight(const Map& map, int bandHeight);
    void Serialise(CPodArchive& archive);
    void ClearVisibilityTable();

    int GetCellSize() const { return m_cellSize; }
    int GetDiagonalStepLength() const { return m_cellSize * 17 / 12; }
    int GetMeanStepLength() const { return (m_cellSize + GetDiagonalStepLength()) / 2; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetGridColumns() const { return m_gridColumns; }
    int GetGridRows() const { return m_gridRows; }
    int GetGridCellCount() const { return m_gridColumns * m_gridRows; }
    int GetCellCount() const { return m_columns * m_rows; }
    bool IsCellInTable(int column, int row) const
    {
        return column >= 0 && column <= m_columns - 1 && row >= 0 && row <= m_rows - 1;
    }
    int GetCellIndex(const ZRPoint<int32_t>& p) const
    {
        return p.GetX() / m_cellSize + (p.GetY() / m_cellSize) * m_columns;
    }
    int GetCellIndex(int column, int row) const { return column + row * m_columns; }
    TerrainCell GetCell(const ZRPoint<int32_t>& p) const { return GetCell(GetCellIndex(p)); }
    TerrainCell GetCell(int column, int row) const { return GetCell(GetCellIndex(column, row)); }
    TerrainCell GetCell(int index) const { return m_cells[size_t(index)]; }
    int GetHeight(const ZRPoint<int32_t>& p) const { return GetCell(p).GetHeight(); }
    int GetHeight(int column, int row) const { return GetCell(column, row).GetHeight(); }

    // The height above sea level: the cell's height plus the base altitude.
    int GetAltitude(const ZRPoint<int32_t>& p) const;

    const TerrainCellInfo& GetCellInfo(const ZRPoint<int32_t>& p) { return GetCellInfo(GetCellIndex(p)); }
    const TerrainCellInfo& GetCellInfo(int index);
    // The vegetation layer if any, else the area layer; a line layer before
    // both unless skipLine.
    MapRegionLayer* GetCellLayer(int index, bool skipLine);
    // The names of the area, vegetation and line layers at the point joined by
    // " / ", "Clear" when there are none, "" for the null point. One
    // program-wide text that the next call overwrites.
    const std::string& GetTerrainText(const ZRPoint<int32_t>& p);

    // Lattice points p + (i, j) x cell size inside the map and within an
    // octagonal radius (a radius of about one cell reaches the 8 neighbours).
    void GetCellsInRadius(const ZRPoint<int32_t>& p, int radius, std::vector<ZRPoint<int32_t>>& out) const;
    void GetCellsInRectangle(const ZRPoint<int32_t>& p, int halfWidth, int halfHeight,
                             std::vector<ZRPoint<int32_t>>& out) const;
    // One of the points in the radius, drawn from the simulation's generator;
    // p itself when there are none.
    ZRPoint<int32_t> GetRandomPointInRadius(const ZRPoint<int32_t>& p, int radius) const;
    // Mean cell height over a grid cell, computed once per grid cell.
    int GetGridMeanHeight(const GridLoc& g);

    const std::vector<TerrainCell>& GetCells() const { return m_cells; }
    const CPodVector<uint8_t>& GetVisibilityTable() const { return m_visibilityTable; }
    int32_t GetVisibilityParameter(int index) const { return m_visibilityParameters[index]; }
    void SetVisibilityTable(const std::vector<uint8_t>& bits, const int32_t (&parameters)[kVisibilityParameters]);

    // The order in which Build writes the layers: later codes win a cell's
    // crossing and height.
    static const std::vector<int>& GetBuildOrder();

private:
    void ComputeDimensions();
    void DropCaches();
    void Lattice(const ZRPoint<int32_t>& p, int halfWidth, int halfHeight, int distanceLimit,
                 std::vector<ZRPoint<int32_t>>& out) const;

    Map* m_map;
    int32_t m_cellSize = 100;
    std::vector<TerrainCell> m_cells;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_gridColumns = 0;
    int32_t m_gridRows = 0;
    CPodVector<uint8_t> m_visibilityTable;
    int32_t m_visibilityParameters[kVisibilityParameters] = {};
    std::vector<uint16_t> m_gridMeanHeights;  // 0xFFFF: not yet computed
    int32_t m_meanColumns = 0;
    int32_t m_meanRows = 0;
    std::vector<TerrainCellInfo> m_cellInfos;
};
