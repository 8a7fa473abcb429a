#pragma once
// What a caller fills before a route request: the points and movement tables
// of the legs and the options that the searches read. A plain record that
// borrows its tables and layers; never stored.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRGeometry.h"

class Map;
class MapMovementTable;

// A circle that a route must not touch.
struct RouteExclusion {
    ZRPoint<int32_t> centre;
    int32_t radius = 0;
    friend bool operator==(const RouteExclusion&, const RouteExclusion&) = default;
};

class RouteCalculation {
public:
    RouteCalculation();

    // Every field back to its constructor value but the excluded points.
    void Reset();

    // Start and first via point, then second via point and end; an unwanted
    // via point equals its neighbour.
    const ZRPoint<int32_t>& GetStartPoint() const { return m_startPoint; }
    const ZRPoint<int32_t>& GetStartJoinPoint() const { return m_startJoinPoint; }
    const ZRPoint<int32_t>& GetEndJoinPoint() const { return m_endJoinPoint; }
    const ZRPoint<int32_t>& GetEndPoint() const { return m_endPoint; }
    void SetStartPoint(const ZRPoint<int32_t>& p) { m_startPoint = p; }
    void SetStartJoinPoint(const ZRPoint<int32_t>& p) { m_startJoinPoint = p; }
    void SetEndJoinPoint(const ZRPoint<int32_t>& p) { m_endJoinPoint = p; }
    void SetEndPoint(const ZRPoint<int32_t>& p) { m_endPoint = p; }

    // Main leg: first to second via point; start leg: start to first via
    // point; end leg: second via point to end.
    MapMovementTable* GetMainLegGrid() const { return m_mainLegGrid; }
    MapMovementTable* GetStartLegGrid() const { return m_startLegGrid; }
    MapMovementTable* GetEndLegGrid() const { return m_endLegGrid; }
    void SetMainLegGrid(MapMovementTable* grid) { m_mainLegGrid = grid; }
    void SetStartLegGrid(MapMovementTable* grid) { m_startLegGrid = grid; }
    void SetEndLegGrid(MapMovementTable* grid) { m_endLegGrid = grid; }

    // 1: the search prefers concealing terrain, with the visibility reduction
    // column chosen by the occupancy kind (1 vehicles, 2 guns, else personnel).
    int32_t GetOccupancyOption() const { return m_occupancyOption; }
    int32_t GetOccupancyKind() const { return m_occupancyKind; }
    void SetOccupancyOption(int32_t option) { m_occupancyOption = option; }
    void SetOccupancyKind(int32_t kind) { m_occupancyKind = kind; }

    // Enemy fire per cell, row by row; null when threat is not considered.
    const uint16_t* GetExposureLayer() const { return m_exposureLayer; }
    int32_t GetLayerWidth() const { return m_layerWidth; }
    int32_t GetLayerCellSize() const { return m_layerCellSize; }
    void SetExposureLayer(const uint16_t* layer, int32_t width, int32_t cellSize)
    {
        m_exposureLayer = layer;
        m_layerWidth = width;
        m_layerCellSize = cellSize;
    }
    // Who controls each cell (codes 0-4), row by row.
    const uint8_t* GetControlLayer() const { return m_controlLayer; }
    int32_t GetControlWidth() const { return m_controlWidth; }
    int32_t GetControlCellSize() const { return m_controlCellSize; }
    void SetControlLayer(const uint8_t* layer, int32_t width, int32_t cellSize)
    {
        m_controlLayer = layer;
        m_controlWidth = width;
        m_controlCellSize = cellSize;
    }
    int32_t GetControlPenalty() const { return m_controlPenalty; }
    void SetControlPenalty(int32_t penalty) { m_controlPenalty = penalty; }
    int32_t GetOwnStrength() const { return m_ownStrength; }
    void SetOwnStrength(int32_t strength) { m_ownStrength = strength; }

    // Percent slowdown per terrain cell, on the terrain table's columns; or null.
    const uint32_t* GetCellSlowdownTable() const { return m_cellSlowdownTable; }
    void SetCellSlowdownTable(const uint32_t* table) { m_cellSlowdownTable = table; }

    const std::vector<RouteExclusion>& GetExcludedPoints() const { return m_excludedPoints; }
    std::vector<RouteExclusion>& GetExcludedPoints() { return m_excludedPoints; }

    Map* GetMap() const { return m_map; }
    void SetMap(Map* map) { m_map = map; }

    // Each leg that runs must join its two points in one region of its table.
    bool AreLegsConnected() const;
    // Exposure at the layer index plus the control penalty's share by the
    // control code at the control index: all for 2, a quarter for 3, half for 4.
    int GetExposureAt(int layerIndex, int controlIndex) const;
    // Percent of the speed left under an exposure (9 to 99; 100 for none).
    int GetSearchSpeedPercent(int exposure) const;

private:
    ZRPoint<int32_t> m_startPoint;
    ZRPoint<int32_t> m_startJoinPoint;
    ZRPoint<int32_t> m_endPoint;
    ZRPoint<int32_t> m_endJoinPoint;
    int32_t m_occupancyKind = 0;
    MapMovementTable* m_mainLegGrid = nullptr;
    MapMovementTable* m_startLegGrid = nullptr;
    MapMovementTable* m_endLegGrid = nullptr;
    int32_t m_occupancyOption = 0;
    const uint16_t* m_exposureLayer = nullptr;
    int32_t m_layerWidth = 0;
    int32_t m_layerCellSize = 0;
    const uint8_t* m_controlLayer = nullptr;
    int32_t m_controlWidth = 0;
    int32_t m_controlCellSize = 0;
    int32_t m_controlPenalty = 0;
    int32_t m_ownStrength = 0;
    const uint32_t* m_cellSlowdownTable = nullptr;
    std::vector<RouteExclusion> m_excludedPoints;
    Map* m_map = nullptr;
};
