/*
 * Supplies the route searches with a request made of plain fields and a result that stores points,
 * status and a count of evaluations. A test usually starts from OneLeg, adds exposure, control or
 * slowdown layers through the setters and passes the request to a search. The layers and tables
 * are held as bare pointers, so the arrays behind them must live as long as the request is used.
 * ScatterCoveringTerrain prepares random ground, and PathCosts copies what a search left in the
 * table's cost grid.
 */
#pragma once
// The route tests' view of a request and its result: plain records that
// implement what the map's searches read and fill.
#include <vector>

#include "support/RouteMapSupport.h"
#include "map/MapPathCostGrid.h"
#include "map/MapRouteRequest.h"

namespace maptest {

// A route request as the map's searches see it: plain fields. Its exposure
// figures follow the model's rules, so that expected times read as in the
// game.
class Request : public MapRouteRequest {
public:
    ZRPoint<int32_t> GetStartPoint() const override { return start; }
    ZRPoint<int32_t> GetStartJoinPoint() const override { return startJoin; }
    ZRPoint<int32_t> GetEndJoinPoint() const override { return endJoin; }
    ZRPoint<int32_t> GetEndPoint() const override { return end; }
    MapMovementTable* GetMainLegGrid() const override { return mainGrid; }
    MapMovementTable* GetStartLegGrid() const override { return startGrid; }
    MapMovementTable* GetEndLegGrid() const override { return endGrid; }
    int32_t GetOccupancyOption() const override { return occupancyOption; }
    int32_t GetOccupancyKind() const override { return occupancyKind; }
    const uint16_t* GetExposureLayer() const override { return exposure; }
    int32_t GetLayerWidth() const override { return layerWidth; }
    int32_t GetLayerHeight() const override { return layerHeight; }
    int32_t GetLayerCellSize() const override { return layerCellSize; }
    const uint8_t* GetControlLayer() const override { return control; }
    int32_t GetControlWidth() const override { return controlWidth; }
    int32_t GetControlHeight() const override { return controlHeight; }
    int32_t GetControlCellSize() const override { return controlCellSize; }
    const uint32_t* GetCellSlowdownTable() const override { return slowdown; }
    const std::vector<RouteExclusion>& GetExcludedPoints() const override { return excluded; }
    Map* GetMap() const override { return map; }

    // The outer legs count as connected without a table when their two points coincide, but the
    // main leg needs one even then. For a request from OneLeg the main leg alone decides.
    bool AreLegsConnected() const override
    {
        auto connects = [](MapMovementTable* t, ZRPoint<int32_t> a, ZRPoint<int32_t> b) {
            return t && t->AreConnected(a, b);
        };
        return (start == startJoin || connects(startGrid, start, startJoin)) &&
               connects(mainGrid, startJoin, endJoin) && (end == endJoin || connects(endGrid, endJoin, end));
    }
    int GetExposureAt(int layerIndex, int controlIndex) const override
    {
        // A missing layer or an index outside it adds nothing, so a caller can pass -1 to leave
        // one of the two layers out.
        int value = exposure && layerIndex >= 0 && layerIndex < layerWidth * layerHeight ? exposure[layerIndex] : 0;
        if (control && controlIndex >= 0 && controlIndex < controlWidth * controlHeight) {
            const int code = control[controlIndex];
            // Code 2 adds the full penalty, 4 half and 3 a quarter, in integer division; other
            // codes add none. A penalty of 1000 gives 1000, 500 and 250.
            value += code == 2 ? controlPenalty : (code == 3 ? controlPenalty / 4 : (code == 4 ? controlPenalty / 2 : 0));
        }
        return value;
    }
    bool HasNoExposure() const override
    {
        // The pointer is part of the loop condition, so a missing layer is passed over as having
        // no exposure.
        for (int i = 0; exposure && i < layerWidth * layerHeight; ++i) {
            if (exposure[i] != 0) {
                return false;
            }
        }
        for (int i = 0; control && i < controlWidth * controlHeight; ++i) {
            // The control layer is judged by the penalty it yields and not by its codes: a cell of
            // code 3 under a penalty of 3 counts as unexposed, since 3 / 4 is 0. The index of -1
            // keeps the exposure layer out of the sum.
            if (GetExposureAt(-1, i) != 0) {
                return false;
            }
        }
        return true;
    }
    bool GetExposureTerms(ExposureTerms& terms) const override
    {
        terms.ownStrength = ownStrength;
        terms.controlPenalty = controlPenalty;
        return true;
    }
    int GetSearchSpeedPercent(int value) const override
    {
        // No exposure means full speed, and returning here also keeps the division below away from
        // zero.
        if (value == 0) {
            return 100;
        }
        // Strength 100 against exposure 1000 gives 10000 / 1000 / 10 = 1, which is raised to 10;
        // the result is 10000 / (1000 + 100) = 9 percent. The limits of 10 and 10000 keep the
        // answer for an exposed cell between 9 and 99. The product is formed in 64 bits so that a
        // large strength does not overflow.
        int64_t v = int64_t(ownStrength) * 100 / value / 10;
        v = v < 10 ? 10 : (v > 10000 ? 10000 : v);
        return int(10000 / (10000 / v + 100));
    }

    void SetStartPoint(ZRPoint<int32_t> p) { start = p; }
    void SetStartJoinPoint(ZRPoint<int32_t> p) { startJoin = p; }
    void SetEndJoinPoint(ZRPoint<int32_t> p) { endJoin = p; }
    void SetEndPoint(ZRPoint<int32_t> p) { end = p; }
    void SetMainLegGrid(MapMovementTable* t) { mainGrid = t; }
    void SetStartLegGrid(MapMovementTable* t) { startGrid = t; }
    void SetEndLegGrid(MapMovementTable* t) { endGrid = t; }
    void SetOccupancyOption(int option) { occupancyOption = option; }
    void SetOccupancyKind(int kind) { occupancyKind = kind; }
    void SetControlPenalty(int penalty) { controlPenalty = penalty; }
    void SetOwnStrength(int strength) { ownStrength = strength; }
    void SetCellSlowdownTable(const uint32_t* table) { slowdown = table; }
    // Chosen on a non-const request, this gives the list itself, so a test can add exclusions in
    // place.
    std::vector<RouteExclusion>& GetExcludedPoints() { return excluded; }
    using MapRouteRequest::GetExcludedPoints;
    // The layer is not copied. It must hold width x height values, as HasNoExposure reads through
    // that whole range.
    void SetExposureLayer(const uint16_t* layer, int width, int height, int cellSize)
    {
        exposure = layer;
        layerWidth = width;
        layerHeight = height;
        layerCellSize = cellSize;
    }
    void SetControlLayer(const uint8_t* layer, int width, int height, int cellSize)
    {
        control = layer;
        controlWidth = width;
        controlHeight = height;
        controlCellSize = cellSize;
    }

    ZRPoint<int32_t> start = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> startJoin = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> endJoin = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> end = ZRPoint<int32_t>::Null();
    MapMovementTable* mainGrid = nullptr;
    MapMovementTable* startGrid = nullptr;
    MapMovementTable* endGrid = nullptr;
    int32_t occupancyOption = 0;
    int32_t occupancyKind = 0;
    const uint16_t* exposure = nullptr;
    int32_t layerWidth = 0;
    int32_t layerHeight = 0;
    int32_t layerCellSize = 0;
    const uint8_t* control = nullptr;
    int32_t controlWidth = 0;
    int32_t controlHeight = 0;
    int32_t controlCellSize = 0;
    int32_t controlPenalty = 0;
    int32_t ownStrength = 0;
    const uint32_t* slowdown = nullptr;
    std::vector<RouteExclusion> excluded;
    Map* map = nullptr;
};

// A route result that keeps points and status; its evaluation is the
// pass-or-fail test the requests rely on.
class Output : public MapRouteResult {
public:
    CPodVector<ZRPoint<int32_t>>& GetRoutePoints() override { return points; }
    CPodVector<ZRPoint<int32_t>>& GetPoints() { return points; }
    const CPodVector<ZRPoint<int32_t>>& GetPoints() const { return points; }
    int32_t GetStatus() const override { return status; }
    void SetStatus(int32_t s) override { status = s; }
    // Sets the status back to kFound, the same value a new result starts with, so success is
    // assumed until a search says otherwise.
    void Reset() override
    {
        points.clear();
        status = kFound;
        evaluations = 0;
    }
    bool EvaluateRoute(const MapRouteRequest& request) override
    {
        // Counted before the check, so evaluations that fail are included.
        ++evaluations;
        return CheckLegsPassable(request);
    }

    CPodVector<ZRPoint<int32_t>> points;
    int32_t status = kFound;
    int evaluations = 0;
};

// One-leg route request over a table.
inline Request OneLeg(Map* map, MapMovementTable* table, ZRPoint<int32_t> from, ZRPoint<int32_t> to)
{
    // The join points fall together with the ends, which leaves the outer legs without length. The
    // one table serves all three legs.
    Request calculation;
    calculation.map = map;
    calculation.start = from;
    calculation.startJoin = from;
    calculation.endJoin = to;
    calculation.end = to;
    calculation.mainGrid = table;
    calculation.startGrid = table;
    calculation.endGrid = table;
    return calculation;
}

// Covering layers with odd visibility reductions, put on `cells` cells drawn
// at random: ground whose step costs take every branch.
template <class Rng> void ScatterCoveringTerrain(RouteMap& m, Rng& rng, int columns, int rows, int cells)
{
    const int codes[] = {TerrainCode::kWoods, TerrainCode::kMarsh, TerrainCode::kTown, TerrainCode::kBroken,
                         TerrainCode::kRoad};
    for (int code : codes) {
        MapRegionLayer& layer = m.Layer(code);
        for (int k = 0; k < 10; ++k) {
            // The raw values run from -600 to 4399, so some reductions are negative and the
            // branches for them are reached too.
            layer.SetVisibilityReduction(k, CPodFloat::FromRaw(int(rng() % 5000) - 600));
        }
    }
    // Cells are drawn with replacement, so the number of different cells covered can be smaller
    // than the count asked for.
    for (int i = 0; i < cells; ++i) {
        m.Put(int(rng() % columns), int(rng() % rows), codes[rng() % 5]);
    }
}

// The last search's cost of every cell, row by row.
inline std::vector<int32_t> PathCosts(MapTerrainTable& table)
{
    // The cost of (c, r) ends up at index r x columns + c. The result is a copy, so a later search
    // in the same table leaves it unchanged.
    const MapPathCostGrid& grid = table.GetPathCostGrid();
    std::vector<int32_t> costs;
    for (int r = 0; r < grid.GetRows(); ++r) {
        for (int c = 0; c < grid.GetColumns(); ++c) {
            costs.push_back(grid.GetCost(c, r));
        }
    }
    return costs;
}

}  // namespace maptest
