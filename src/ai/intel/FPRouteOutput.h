#pragma once
// The route that a request fills: its points in route order, its status and
// what the evaluation measured along it.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"

class MapMovementTable;
class RouteCalculation;

class FPRouteOutput {
public:
    enum Status : int32_t { kFound = 0, kNotConnected = 4, kNoRoute = 5 };

    FPRouteOutput() = default;
    FPRouteOutput(const FPRouteOutput&) = default;
    FPRouteOutput& operator=(const FPRouteOutput&) = default;

    void Reset() { *this = FPRouteOutput(); }

    CPodVector<ZRPoint<int32_t>>& GetPoints() { return m_points; }
    const CPodVector<ZRPoint<int32_t>>& GetPoints() const { return m_points; }
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status) { m_status = status; }
    // Length along the points in map units, as the last evaluation found it.
    int32_t GetLength() const { return m_length; }

    // Appends the other route's points, all but its last when asked.
    void AppendPoints(const FPRouteOutput& other, bool allButLast);

    // Walks the points on the table of the leg each belongs to (or the
    // override after the first join point). A point on an impassable cell
    // empties the route, sets status 5 and answers false; on success the
    // points and the status are left as they were.
    bool Evaluate(const RouteCalculation& calculation, MapMovementTable* overrideGrid = nullptr);

private:
    CPodVector<ZRPoint<int32_t>> m_points;
    int32_t m_status = 0;
    int32_t m_length = 0;
};
