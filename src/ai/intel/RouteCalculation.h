#pragma once
// The request of one route computation: where the route starts and ends, the
// movement table of each of its three legs, how the map's search weighs
// cells, which intelligence layers make a cell dangerous, how strong the
// moving force is and where the route is broken by halts. A plain record
// that borrows its tables and layers; never stored.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapRouteRequest.h"

class Map;
class MapMovementTable;
class MapTerrainTable;

class RouteCalculation final : public MapRouteRequest {
public:
    RouteCalculation();
    RouteCalculation(const RouteCalculation&) = default;
    RouteCalculation& operator=(const RouteCalculation&) = default;
    ~RouteCalculation() override = default;

    // Every field back to its constructor value but the via points and the
    // excluded points.
    void Reset();

    ZRPoint<int32_t> GetStartPoint() const override { return m_startPoint; }
    ZRPoint<int32_t> GetStartJoinPoint() const override { return m_startJoinPoint; }
    ZRPoint<int32_t> GetEndJoinPoint() const override { return m_endJoinPoint; }
    ZRPoint<int32_t> GetEndPoint() const override { return m_endPoint; }
    void SetStartPoint(const ZRPoint<int32_t>& p) { m_startPoint = p; }
    void SetStartJoinPoint(const ZRPoint<int32_t>& p) { m_startJoinPoint = p; }
    void SetEndJoinPoint(const ZRPoint<int32_t>& p) { m_endJoinPoint = p; }
    void SetEndPoint(const ZRPoint<int32_t>& p) { m_endPoint = p; }

    MapMovementTable* GetMainLegGrid() const override { return m_mainLegGrid; }
    MapMovementTable* GetStartLegGrid() const override { return m_startLegGrid; }
    MapMovementTable* GetEndLegGrid() const override { return m_endLegGrid; }
    void SetMainLegGrid(MapMovementTable* grid) { m_mainLegGrid = grid; }
    void SetStartLegGrid(MapMovementTable* grid) { m_startLegGrid = grid; }
    void SetEndLegGrid(MapMovementTable* grid) { m_endLegGrid = grid; }
    // 0 start leg, 1 main leg, 2 end leg; null for any other kind.
    MapMovementTable* GetLegGrid(int kind) const;

    MapTerrainTable* GetTerrainTable() const { return m_terrainTable; }
    void SetTerrainTable(MapTerrainTable* table) { m_terrainTable = table; }

    int32_t GetOccupancyOption() const override { return m_occupancyOption; }
    int32_t GetOccupancyKind() const override { return m_occupancyKind; }
    void SetOccupancyOption(int32_t option) { m_occupancyOption = option; }
    void SetOccupancyKind(int32_t kind) { m_occupancyKind = kind; }

    int32_t GetGridVariant() const { return m_gridVariant; }
    void SetGridVariant(int32_t variant) { m_gridVariant = variant; }
    // A join point that cannot be placed on the route leaves its index at -1.
    bool IsStrictJoins() const { return m_strictJoins; }
    void SetStrictJoins(bool strict) { m_strictJoins = strict; }
    int32_t GetUnitValue() const { return m_unitValue; }
    void SetUnitValue(int32_t value) { m_unitValue = value; }
    // Halts are placed only when this is above zero.
    CPodFloat GetHaltValue() const { return m_haltValue; }
    void SetHaltValue(CPodFloat value) { m_haltValue = value; }

    // Via points become halts of the route output; the offset is added to
    // each before it is matched to the route. Matching 1 (road column) first
    // looks for the point itself on the route.
    const ZRPolarCoord<int32_t>& GetViaOffset() const { return m_viaOffset; }
    void SetViaOffset(const ZRPolarCoord<int32_t>& offset) { m_viaOffset = offset; }
    int32_t GetViaValue() const { return m_viaValue; }
    void SetViaValue(int32_t value) { m_viaValue = value; }
    int32_t GetViaMatching() const { return m_viaMatching; }
    void SetViaMatching(int32_t matching) { m_viaMatching = matching; }
    const std::vector<ZRPoint<int32_t>>& GetViaPoints() const { return m_viaPoints; }
    void SetViaPoints(const std::vector<ZRPoint<int32_t>>& points) { m_viaPoints = points; }

    // Enemy fire reaching each intelligence cell, and the opposing side's own
    // cover, both row by row on one geometry; null when threat is ignored.
    const uint16_t* GetExposureLayer() const override { return m_exposureLayer; }
    const uint16_t* GetOpposingCoverLayer() const { return m_opposingCoverLayer; }
    int32_t GetLayerWidth() const override { return m_layerWidth; }
    int32_t GetLayerHeight() const override { return m_layerHeight; }
    int32_t GetLayerCellSize() const override { return m_layerCellSize; }
    void SetExposureLayer(const uint16_t* layer, int32_t width, int32_t height, int32_t cellSize)
    {
        m_exposureLayer = layer;
        m_layerWidth = width;
        m_layerHeight = height;
        m_layerCellSize = cellSize;
    }
    void SetOpposingCoverLayer(const uint16_t* layer) { m_opposingCoverLayer = layer; }
    // The moving side's control value per control cell, row by row.
    const uint8_t* GetControlLayer() const override { return m_controlLayer; }
    int32_t GetControlWidth() const override { return m_controlWidth; }
    int32_t GetControlHeight() const override { return m_controlHeight; }
    int32_t GetControlCellSize() const override { return m_controlCellSize; }
    void SetControlLayer(const uint8_t* layer, int32_t width, int32_t height, int32_t cellSize)
    {
        m_controlLayer = layer;
        m_controlWidth = width;
        m_controlHeight = height;
        m_controlCellSize = cellSize;
    }
    int32_t GetControlPenalty() const { return m_controlPenalty; }
    void SetControlPenalty(int32_t penalty) { m_controlPenalty = penalty; }

    // Map units of one cell step.
    int32_t GetCellStepFactor() const { return m_cellStepFactor; }
    void SetCellStepFactor(int32_t factor) { m_cellStepFactor = factor; }

    const std::vector<RouteExclusion>& GetExcludedPoints() const override { return m_excludedPoints; }
    std::vector<RouteExclusion>& GetExcludedPoints() { return m_excludedPoints; }
    void SetExcludedPoints(const std::vector<RouteExclusion>& points) { m_excludedPoints = points; }

    Map* GetMap() const override { return m_map; }
    void SetMap(Map* map) { m_map = map; }

    const uint32_t* GetCellSlowdownTable() const override { return m_cellSlowdownTable; }
    void SetCellSlowdownTable(const uint32_t* table) { m_cellSlowdownTable = table; }

    // The significance threshold is 0.2 instead of 5.0, and the route output
    // skips the start leg.
    bool IsLowThreshold() const { return m_lowThreshold; }
    void SetLowThreshold(bool low) { m_lowThreshold = low; }
    // The first halt candidate is point index 2.
    bool IsEarlyFirstHalt() const { return m_earlyFirstHalt; }
    void SetEarlyFirstHalt(bool early) { m_earlyFirstHalt = early; }

    int32_t GetOwnStrength() const { return m_ownStrength; }
    void SetOwnStrength(int32_t strength) { m_ownStrength = strength; }
    // Whole part of strength / divisor in fixed point.
    void SetOwnStrength(int strength, CPodFloat divisor);

    bool AreLegsConnected() const override;

    // Index of a point's cell in the two 16-bit layers and in the control
    // layer; -1 when the cell lies off the layer.
    int GetLayerIndex(const ZRPoint<int32_t>& p) const;
    int GetControlIndex(const ZRPoint<int32_t>& p) const;
    // The 16-bit layers' values at a layer index; 0 without the layer or off
    // it.
    int GetExposure(int layerIndex) const;
    int GetOpposingCover(int layerIndex) const;
    // Exposure at the layer index plus the control penalty's share by the
    // control value at the control index: all for 2, a quarter for 3, half
    // for 4. An index off its layer, or a missing layer, adds nothing.
    int GetExposureAt(int layerIndex, int controlIndex) const override;
    // Every exposure-layer value is 0 and no control value draws a share of
    // the penalty.
    bool HasNoExposure() const override;
    bool GetExposureTerms(ExposureTerms& terms) const override
    {
        terms.ownStrength = m_ownStrength;
        terms.controlPenalty = m_controlPenalty;
        return true;
    }
    // Own strength / exposure below 5.0 (0.2 with the low threshold).
    bool IsSignificantExposure(int exposure) const;
    // The factor by which a weighted exposure slows the force (0.5 to 0.9).
    CPodFloat GetExposureSpeedFactor(int exposure) const;
    // Percent of the speed left under an exposure (9 to 99; 100 for none).
    int GetSearchSpeedPercent(int exposure) const override;
    // 1 / (1 + 1 / r) with r = own strength / exposure / 10 in 0.1..100.
    CPodFloat GetExposureRatio(int exposure) const;

private:
    ZRPoint<int32_t> m_startPoint;
    ZRPoint<int32_t> m_startJoinPoint;
    ZRPoint<int32_t> m_endPoint;
    ZRPoint<int32_t> m_endJoinPoint;
    int32_t m_occupancyKind = 0;
    MapMovementTable* m_mainLegGrid = nullptr;
    MapMovementTable* m_startLegGrid = nullptr;
    MapMovementTable* m_endLegGrid = nullptr;
    MapTerrainTable* m_terrainTable = nullptr;
    int32_t m_occupancyOption = 0;
    int32_t m_gridVariant = 0;
    bool m_strictJoins = false;
    int32_t m_unitValue = 0;
    CPodFloat m_haltValue;
    ZRPolarCoord<int32_t> m_viaOffset;
    int32_t m_viaValue = 7;
    int32_t m_viaMatching = 12;
    std::vector<ZRPoint<int32_t>> m_viaPoints;
    const uint16_t* m_exposureLayer = nullptr;
    const uint16_t* m_opposingCoverLayer = nullptr;
    int32_t m_layerWidth = 0;
    int32_t m_layerHeight = 0;
    int32_t m_layerCellSize = 0;
    const uint8_t* m_controlLayer = nullptr;
    int32_t m_controlWidth = 0;
    int32_t m_controlHeight = 0;
    int32_t m_controlCellSize = 0;
    int32_t m_controlPenalty = 0;
    int32_t m_cellStepFactor = 100;
    std::vector<RouteExclusion> m_excludedPoints;
    Map* m_map = nullptr;
    const uint32_t* m_cellSlowdownTable = nullptr;
    bool m_lowThreshold = false;
    bool m_earlyFirstHalt = false;
    int32_t m_ownStrength = 0;
};
