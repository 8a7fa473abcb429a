#pragma once
// What the route requests and searches of the terrain table read of a route
// request and fill of its result. The model's route calculation and route
// output implement the two, so the map needs nothing of the model.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"

class Map;
class MapMovementTable;

// A circle that a route must not touch.
struct RouteExclusion {
    ZRPoint<int32_t> centre;
    int32_t radius = 0;
    friend bool operator==(const RouteExclusion&, const RouteExclusion&) = default;
};

class MapRouteRequest {
public:
    virtual ~MapRouteRequest() = default;

    // Start and first via point, then second via point and end; an unwanted
    // via point equals its neighbour.
    virtual ZRPoint<int32_t> GetStartPoint() const = 0;
    virtual ZRPoint<int32_t> GetStartJoinPoint() const = 0;
    virtual ZRPoint<int32_t> GetEndJoinPoint() const = 0;
    virtual ZRPoint<int32_t> GetEndPoint() const = 0;

    // Main leg: first to second via point; start leg: start to first via
    // point; end leg: second via point to end.
    virtual MapMovementTable* GetMainLegGrid() const = 0;
    virtual MapMovementTable* GetStartLegGrid() const = 0;
    virtual MapMovementTable* GetEndLegGrid() const = 0;

    // 1: the search prefers concealing terrain, with the visibility reduction
    // column chosen by the occupancy kind (1 vehicles, 2 guns, else personnel).
    virtual int32_t GetOccupancyOption() const = 0;
    virtual int32_t GetOccupancyKind() const = 0;

    // Enemy fire per cell, row by row, or null; with its size in cells and
    // the map units of one cell.
    virtual const uint16_t* GetExposureLayer() const = 0;
    virtual int32_t GetLayerWidth() const = 0;
    virtual int32_t GetLayerHeight() const = 0;
    virtual int32_t GetLayerCellSize() const = 0;
    // Who controls each cell, row by row, or null; likewise sized.
    virtual const uint8_t* GetControlLayer() const = 0;
    virtual int32_t GetControlWidth() const = 0;
    virtual int32_t GetControlHeight() const = 0;
    virtual int32_t GetControlCellSize() const = 0;
    // The exposure of a cell by its exposure-layer and control-layer indices
    // (-1 for none), and the percent of a cell's speed that is left under it.
    virtual int GetExposureAt(int layerIndex, int controlIndex) const = 0;
    virtual int GetSearchSpeedPercent(int exposure) const = 0;
    // True only when GetExposureAt answers 0 for every pair of indices, as
    // the layers stand now; false when that is not known.
    virtual bool HasNoExposure() const { return false; }
    // The two numbers that, with the two layers' contents and sizes, are
    // all that GetExposureAt and GetSearchSpeedPercent read; false when
    // they read anything else.
    struct ExposureTerms {
        int32_t ownStrength = 0;
        int32_t controlPenalty = 0;
        friend bool operator==(const ExposureTerms&, const ExposureTerms&) = default;
    };
    virtual bool GetExposureTerms(ExposureTerms&) const { return false; }

    // Percent slowdown per terrain cell, on the terrain table's cells; or null.
    virtual const uint32_t* GetCellSlowdownTable() const = 0;
    virtual const std::vector<RouteExclusion>& GetExcludedPoints() const = 0;
    // The map to which route points are clamped; may be null.
    virtual Map* GetMap() const = 0;

    // Each leg that runs joins its two points in one region of its table.
    virtual bool AreLegsConnected() const = 0;
};

class MapRouteResult {
public:
    enum Status : int32_t { kFound = 0, kNotConnected = 4, kNoRoute = 5 };

    virtual ~MapRouteResult() = default;

    virtual CPodVector<ZRPoint<int32_t>>& GetRoutePoints() = 0;
    virtual int32_t GetStatus() const = 0;
    virtual void SetStatus(int32_t status) = 0;
    // An empty route, as constructed.
    virtual void Reset() = 0;
    // Evaluates the points against the request they were found for: false,
    // with the points emptied and status 5, when a point lies on an
    // impassable cell of its leg's table; on success the points and the
    // status stay as they were.
    virtual bool EvaluateRoute(const MapRouteRequest& request) = 0;

protected:
    // The pass-or-fail part of an evaluation, which is all that the route
    // requests rely on: each point is tested on the table of its leg (start
    // leg before the first occurrence of the start-join point, end leg after
    // the first later occurrence of the end-join point, else the main leg).
    bool CheckLegsPassable(const MapRouteRequest& request);
};
