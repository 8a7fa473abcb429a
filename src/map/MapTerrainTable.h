#pragma once
// The grid view of a map: square cells, one TerrainCell record each, built
// once from the vector layers and stored inside the map's own record.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "map/TerrainCell.h"

class CPodArchive;
class FPRouteOutput;
class Map;
class MapMovementTable;
class MapPathCostGrid;
class MapRegionLayer;
class RouteCalculation;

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

    const std::vector<TerrainCell>& GetCells() const { return m_cells; }
    const CPodVector<uint8_t>& GetVisibilityTable() const { return m_visibilityTable; }
    int32_t GetVisibilityParameter(int index) const { return m_visibilityParameters[index]; }
    void SetVisibilityTable(const std::vector<uint8_t>& bits, const int32_t (&parameters)[kVisibilityParameters]);

    // The order in which Build writes the layers: later codes win a cell's
    // crossing and height.
    static const std::vector<int>& GetBuildOrder();

    // Terrain queries the movement tables and route searches read.
    // The vegetation layer, else the area layer; a line layer first unless
    // skipLine. Null when the cell has none.
    MapRegionLayer* GetCellLayer(int index, bool skipLine) const;
    // Lattice points one cell apart within an octagonal radius of p.
    void GetCellsInRadius(const ZRPoint<int32_t>& p, int radius, std::vector<ZRPoint<int32_t>>& points) const;
    // Steepest rise per map unit to any neighbour in the table.
    CPodFloat GetCellSlope(int column, int row) const;

    // Movement tables: a foot set (class 1) and a motorised set (class 5),
    // each for the three crossing kinds (0 as they are, 1 bridges and ferries
    // closed, 2 crossing points open). Built on the first request.
    static constexpr int kMovementTableSlots = 6;
    MapMovementTable* GetMovementGrid(int movementClass, int kind);
    void BuildMovementTables();
    // Drops slots 0-3 only; the next request rebuilds all six.
    void DropMovementTables();
    CPodFloat GetCellSpeed(int movementClass, int column, int row, bool& blockedBySlope, int& dominantCode,
                           bool roadsAllowed);
    CPodFloat GetTerrainSpeedFactor(int movementClass, int column, int row, int& dominantCode, int& waterCode,
                                    bool roadsAllowed);
    static int GetWaterUnder(const TerrainCell& cell);
    static bool IsLineCode(int code) { return code >= 41 && code <= 53; }
    bool IsBlockingWater(int movementClass, int code, int waterCode);
    // Closes the cells through which a diagonal move would slip between two
    // cells of one obstacle line. Changes the bytes in place, row by row.
    void SealDiagonalGaps(uint8_t* bytes, int movementClass, int kind);

    // Route requests. Not re-entrant: one path-cost grid per table and
    // program-wide scratch lists.
    enum RouteKind { kQuickestRoute = 0, kStraightRoute = 1, kShortestRoute = 2, kAvoidingRoute = 3 };
    MapPathCostGrid& GetPathCostGrid();
    bool PrepareRouteSearch(const RouteCalculation& calculation, FPRouteOutput& output);
    bool FindRouteOfKind(int kind, const RouteCalculation& calculation, FPRouteOutput& output);
    bool FindQuickestRoute(const RouteCalculation& calculation, FPRouteOutput& output);
    bool FindStraightRoute(const RouteCalculation& calculation, FPRouteOutput& output);
    bool FindRoute(const RouteCalculation& calculation, FPRouteOutput& output);
    bool FindRouteAvoiding(const RouteCalculation& calculation, FPRouteOutput& output);
    // Points about one cell apart from `from` to `to`, both included.
    void GetStraightLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                         CPodVector<ZRPoint<int32_t>>& points) const;

private:
    using LegMethod = bool (MapTerrainTable::*)(const RouteCalculation&, FPRouteOutput&);
    bool RunLegs(const RouteCalculation& calculation, FPRouteOutput& output, LegMethod method);
    bool QuickestLeg(const RouteCalculation& leg, FPRouteOutput& output);
    bool StraightLeg(const RouteCalculation& leg, FPRouteOutput& output);
    bool AvoidingLeg(const RouteCalculation& leg, FPRouteOutput& output);
    bool DirectLeg(const RouteCalculation& leg, FPRouteOutput& output);

    void ComputeDimensions();
    void DropCaches();

    Map* m_map;
    int32_t m_cellSize = 100;
    std::vector<TerrainCell> m_cells;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_gridColumns = 0;
    int32_t m_gridRows = 0;
    CPodVector<uint8_t> m_visibilityTable;
    int32_t m_visibilityParameters[kVisibilityParameters] = {};
    CPtr<MapMovementTable> m_movementTables[kMovementTableSlots];
    std::unique_ptr<MapPathCostGrid> m_pathCostGrid;
};
