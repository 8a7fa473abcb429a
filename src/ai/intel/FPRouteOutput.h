#pragma once
// The route that a request fills: its points in route order, its status and
// what the evaluation measured along it.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"

class MapMovementTable;
class RouteCalculation;

class FPRouteOutput : public CPodStorable {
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
    bool HasPoints() const { return !m_points.empty(); }
    int32_t GetWeightedLength() const { return m_weightedLength; }
    int32_t GetCellStepFactor() const { return m_cellStepFactor; }
    int32_t GetMainMovementClass() const { return m_mainMovementClass; }
    const CPodVector<ZRPoint<int32_t>>& GetCrossingPoints() const { return m_crossingPoints; }
    const CPodVector<int16_t>& GetHaltIndices() const { return m_haltIndices; }
    void AddHaltIndex(int16_t index) { m_haltIndices.push_back(index); }

    // Stored inside the object that holds the route; older data versions lack
    // the later fields, which then keep the values they had.
    void Serialise(CPodArchive& archive) override;

    // Appends the other route's points, all but its last when asked.
    void AppendPoints(const FPRouteOutput& other, bool allButLast);

    // Walks the points on the table of the leg each belongs to (or the
    // override after the first join point). A point on an impassable cell
    // empties the route, sets status 5 and answers false; on success the
    // points and the status are left as they were.
    bool Evaluate(const RouteCalculation& calculation, MapMovementTable* overrideGrid = nullptr);

private:
    CPodVector<ZRPoint<int32_t>> m_points;
    int32_t m_length = 0;
    int32_t m_weightedLength = 0;
    int32_t m_exposureSum = 0;
    int32_t m_weightedExposureSum = 0;
    int32_t m_exposureMax = 0;
    int32_t m_exposureMaxIndex = 0;
    int32_t m_weightedExposureMax = 0;
    int32_t m_weightedExposureMaxIndex = 0;
    int32_t m_firstExposure = 0;
    int32_t m_firstExposureIndex = 0;
    int32_t m_firstBridgeIndex = 0;
    int32_t m_cellStepFactor = 0;
    int32_t m_status = 0;
    int32_t m_mainMovementClass = 1;
    int32_t m_startMovementClass = 1;
    int32_t m_endMovementClass = 1;
    int32_t m_opposingCoverSum = 0;
    int32_t m_opposingCoverMax = 0;
    int32_t m_opposingCoverMaxIndex = 0;
    int32_t m_firstOpposingCover = 0;
    int32_t m_firstOpposingCoverIndex = 0;
    CPodVector<ZRPoint<int32_t>> m_crossingPoints;
    int32_t m_startJoinIndex = 0;
    int32_t m_endJoinIndex = 0;
    CPodVector<int16_t> m_haltIndices;
};
