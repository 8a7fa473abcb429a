#pragma once
// A computed route as the model keeps it: its points in driving order, one
// per movement cell, and what the evaluation derived from them (effective
// lengths, exposure to enemy fire, the first bridge, crossing points it
// cannot drive over, where it joins and leaves the main movement table and
// where the column halts). Stored inside the objects that hold it.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "map/MapRouteRequest.h"

class MapMovementTable;
class MapTerrainTable;
class RouteCalculation;
class ScenSide;

class FPRouteOutput : public CPodStorable, public MapRouteResult {
public:
    FPRouteOutput() = default;
    FPRouteOutput(const FPRouteOutput&) = default;
    FPRouteOutput& operator=(const FPRouteOutput&) = default;
    ~FPRouteOutput() override = default;

    // Empties the lists and restores every initial value.
    void Reset() override { *this = FPRouteOutput(); }
    // The same, but the points stay.
    void ClearSummary();

    void Serialise(CPodArchive& archive) override;

    // ---- points
    CPodVector<ZRPoint<int32_t>>& GetPoints() { return m_points; }
    const CPodVector<ZRPoint<int32_t>>& GetPoints() const { return m_points; }
    CPodVector<ZRPoint<int32_t>>& GetRoutePoints() override { return m_points; }
    bool HasPoints() const { return !m_points.empty(); }
    int GetPointCount() const { return int(m_points.size()); }
    // Appends the other route's points, all but its last when asked.
    void AppendPoints(const FPRouteOutput& other, bool allButLast);
    // Resets the target and copies points first..last into it; false, with
    // the target reset, when this route has no points.
    bool CopySection(FPRouteOutput& target, int first, int last) const;

    // Computes the summary from the points, each point on the table of its
    // leg or on the override. A point of speed 0, or one off the map, empties
    // the route with status 5 and answers false.
    bool Evaluate(const RouteCalculation& calculation, MapMovementTable* overrideGrid = nullptr);
    // The evaluation the map's route requests ask for.
    bool EvaluateRoute(const MapRouteRequest& request) override;

    // ---- summary
    int32_t GetStatus() const override { return m_status; }
    void SetStatus(int32_t status) override { m_status = status; }
    int32_t GetPlainLength() const { return m_plainLength; }
    int32_t GetWeightedLength() const { return m_weightedLength; }
    int32_t GetExposureSum() const { return m_exposureSum; }
    int32_t GetWeightedExposureSum() const { return m_weightedExposureSum; }
    int32_t GetExposureMaximum() const { return m_exposureMaximum; }
    int32_t GetExposureMaximumIndex() const { return m_exposureMaximumIndex; }
    int32_t GetWeightedExposureMaximum() const { return m_weightedExposureMaximum; }
    int32_t GetWeightedExposureMaximumIndex() const { return m_weightedExposureMaximumIndex; }
    int32_t GetFirstExposure() const { return m_firstExposure; }
    int32_t GetFirstExposureIndex() const { return m_firstExposureIndex; }
    int32_t GetFirstBridgeIndex() const { return m_firstBridgeIndex; }
    int32_t GetCellStepFactor() const { return m_cellStepFactor; }
    int32_t GetMainMovementClass() const { return m_mainMovementClass; }
    int32_t GetStartMovementClass() const { return m_startMovementClass; }
    int32_t GetEndMovementClass() const { return m_endMovementClass; }
    int32_t GetOpposingCoverSum() const { return m_opposingCoverSum; }
    int32_t GetOpposingCoverMaximum() const { return m_opposingCoverMaximum; }
    int32_t GetOpposingCoverMaximumIndex() const { return m_opposingCoverMaximumIndex; }
    int32_t GetFirstOpposingCover() const { return m_firstOpposingCover; }
    int32_t GetFirstOpposingCoverIndex() const { return m_firstOpposingCoverIndex; }
    const CPodVector<ZRPoint<int32_t>>& GetCrossingPoints() const { return m_crossingPoints; }
    CPodVector<ZRPoint<int32_t>>& GetCrossingPoints() { return m_crossingPoints; }
    int32_t GetStartJoinIndex() const { return m_startJoinIndex; }
    int32_t GetEndJoinIndex() const { return m_endJoinIndex; }
    const CPodVector<int16_t>& GetHaltIndices() const { return m_haltIndices; }

    void SetPlainLength(int32_t v) { m_plainLength = v; }
    void SetWeightedLength(int32_t v) { m_weightedLength = v; }
    void SetExposureSum(int32_t v) { m_exposureSum = v; }
    void SetWeightedExposureSum(int32_t v) { m_weightedExposureSum = v; }
    void SetExposureMaximum(int32_t v) { m_exposureMaximum = v; }
    void SetExposureMaximumIndex(int32_t v) { m_exposureMaximumIndex = v; }
    void SetWeightedExposureMaximum(int32_t v) { m_weightedExposureMaximum = v; }
    void SetWeightedExposureMaximumIndex(int32_t v) { m_weightedExposureMaximumIndex = v; }
    void SetFirstExposure(int32_t v) { m_firstExposure = v; }
    void SetFirstExposureIndex(int32_t v) { m_firstExposureIndex = v; }
    void SetFirstBridgeIndex(int32_t v) { m_firstBridgeIndex = v; }
    void SetCellStepFactor(int32_t v) { m_cellStepFactor = v; }
    void SetMainMovementClass(int32_t v) { m_mainMovementClass = v; }
    void SetStartMovementClass(int32_t v) { m_startMovementClass = v; }
    void SetEndMovementClass(int32_t v) { m_endMovementClass = v; }
    void SetOpposingCoverSum(int32_t v) { m_opposingCoverSum = v; }
    void SetOpposingCoverMaximum(int32_t v) { m_opposingCoverMaximum = v; }
    void SetOpposingCoverMaximumIndex(int32_t v) { m_opposingCoverMaximumIndex = v; }
    void SetFirstOpposingCover(int32_t v) { m_firstOpposingCover = v; }
    void SetFirstOpposingCoverIndex(int32_t v) { m_firstOpposingCoverIndex = v; }
    void SetStartJoinIndex(int32_t v) { m_startJoinIndex = v; }
    void SetEndJoinIndex(int32_t v) { m_endJoinIndex = v; }

    // ---- travel times (speed in km/h; whole minutes)
    // The length over the metres a minute, rounded up.
    ZRDuration GetTravelTime(CPodFloat speed) const;
    ZRDuration GetWeightedTravelTime(CPodFloat speed) const;
    static ZRDuration GetTravelTimeForLength(int32_t length, CPodFloat speed);
    // To drive to a point index, or from it to the end.
    ZRDuration GetTravelTimeToIndex(CPodFloat speed, int index, bool fromEnd, bool weighted) const;
    ZRDuration GetWeightedTravelTimeToIndex(CPodFloat speed, int index, bool fromEnd) const
    {
        return GetTravelTimeToIndex(speed, index, fromEnd, true);
    }

    // ---- point queries. Nearest-point scans start from 99999 and take a
    // point only when it is strictly nearer.
    // First (last) index of the point, else the count + 1.
    int FindPointIndex(const ZRPoint<int32_t>& point) const;
    int FindLastPointIndex(const ZRPoint<int32_t>& point) const;
    int FindNearestPointIndex(const ZRPoint<int32_t>& location) const;
    int FindNearestPointIndexFromEnd(const ZRPoint<int32_t>& location) const;
    int FindNearestPointIndexInRange(const ZRPoint<int32_t>& location, int from, int to) const;
    // Over the points in the location's region of the grid; -1 when none.
    int FindNearestConnectedPointIndex(const ZRPoint<int32_t>& location, MapMovementTable* grid) const;
    // From the last point down, the first passable on the grid and in the
    // location's region; -1 when none.
    int FindLastConnectedPassableIndex(const ZRPoint<int32_t>& location, MapMovementTable* grid) const;
    // The lowest index of the run down from the index (-1: the last) of
    // points passable on the grid and in the location's region; -1 when the
    // point at the index fails.
    int FindConnectedRunStart(MapMovementTable* grid, const ZRPoint<int32_t>& location, int index = -1) const;
    int FindFirstPassableIndex(MapMovementTable* grid) const { return FindFirstPassableIndexFrom(grid, 0); }
    int FindFirstPassableIndexFrom(MapMovementTable* grid, int start) const;
    // From index 1 on, the index before the first impassable point; the last
    // index when all pass.
    int GetLeadingPassableEnd(MapMovementTable* grid) const;
    // The lowest index of the run of passable points down from the index
    // (-1: the last); the count when the point at the index is impassable.
    int GetTrailingPassableStart(MapMovementTable* grid, int index = -1) const;
    bool LeavesGridBefore(const ZRPoint<int32_t>& point, MapMovementTable* grid) const;
    bool PassesNear(const ZRPoint<int32_t>& location, int32_t distance) const;
    // From the start index on, the first point whose cell holds enemy strength
    // in the side's current picture and, unless the location is the null
    // point, lies farther than the distance from it; -1 when none.
    int FindFirstEnemyPresenceIndex(const ScenSide* side, int start, const ZRPoint<int32_t>& location,
                                    int32_t distance) const;
    ZRPoint<int32_t> GetFirstPointNear(const ZRPoint<int32_t>& location, int32_t distance) const;
    int FindFirstPointNear(const ZRPoint<int32_t>& location, int32_t distance) const;
    int FindFirstPassablePointNear(const ZRPoint<int32_t>& location, int32_t distance, MapMovementTable* grid) const;
    int32_t GetLegTotal() const;

    // ---- exposure queries
    int32_t GetMeanExposure() const;
    int32_t GetMeanWeightedExposure() const;
    int32_t GetMeanOpposingCover() const;
    ZRPoint<int32_t> GetMaxExposurePoint() const;
    ZRPoint<int32_t> GetMaxWeightedExposurePoint() const;
    ZRPoint<int32_t> GetCurrentPoint() const;
    bool HasExposureAfter(const RouteCalculation& calculation, int index) const;
    bool HasExposureBefore(const RouteCalculation& calculation, int index) const;

    // ---- halts
    // Indices above 32767 do not fit the stored 16 bits and are not added.
    void AddHaltIndex(int index);
    void SortHaltIndices();
    int GetHaltCount() const { return int(m_haltIndices.size()); }
    bool IsHaltIndex(int index) const;
    // The first entry in list order above the index; -1 when none.
    int GetNextHaltIndex(int index) const;
    void GetHaltPoints(std::vector<ZRPoint<int32_t>>& points) const;
    bool IsNearHaltPoint(const ZRPoint<int32_t>& location, int32_t distance) const;

private:
    // The point at an index, or the null point off the route.
    ZRPoint<int32_t> PointAt(int index) const;
    // Indices read from a file that lie off the points are clamped or dropped.
    void RepairIndices();

    CPodVector<ZRPoint<int32_t>> m_points;
    int32_t m_plainLength = 0;
    int32_t m_weightedLength = 0;
    int32_t m_exposureSum = 0;
    int32_t m_weightedExposureSum = 0;
    int32_t m_exposureMaximum = 0;
    int32_t m_exposureMaximumIndex = 0;
    int32_t m_weightedExposureMaximum = 0;
    int32_t m_weightedExposureMaximumIndex = 0;
    int32_t m_firstExposure = 0;
    int32_t m_firstExposureIndex = 0;
    int32_t m_firstBridgeIndex = 0;
    int32_t m_cellStepFactor = 0;
    int32_t m_status = kFound;
    int32_t m_mainMovementClass = 1;
    int32_t m_startMovementClass = 1;
    int32_t m_endMovementClass = 1;
    int32_t m_opposingCoverSum = 0;
    int32_t m_opposingCoverMaximum = 0;
    int32_t m_opposingCoverMaximumIndex = 0;
    int32_t m_firstOpposingCover = 0;
    int32_t m_firstOpposingCoverIndex = 0;
    CPodVector<ZRPoint<int32_t>> m_crossingPoints;
    int32_t m_startJoinIndex = 0;
    int32_t m_endJoinIndex = 0;
    CPodVector<int16_t> m_haltIndices;
};
