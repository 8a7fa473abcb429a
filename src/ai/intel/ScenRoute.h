#pragma once
// A task's route: the route output its unit drives and where the unit is on it.
// Stored inside its task, not a persistent object of its own.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"

class MapMovementTable;
class ScenCrossingPoint;
class ScenForceGroup;
class ScenTask;

class ScenRoute : public CPodStorable {
public:
    explicit ScenRoute(ScenTask* owner) : m_owner(owner) {}
    ScenRoute(const ScenRoute&) = delete;
    // Copies every stored field; the owner and the stamp stay.
    ScenRoute& operator=(const ScenRoute& other);
    virtual ~ScenRoute() = default;

    void Serialise(CPodArchive& archive) override;

    ScenTask* GetOwner() const { return m_owner; }
    // Restores every stored field to its value after construction.
    void Reset();
    // Reset, then take the route output in, stamped with the current time.
    void SetRoute(const FPRouteOutput& route);

    const FPRouteOutput& GetRouteOutput() const { return m_route; }
    bool HasRoute() const { return m_route.HasPoints(); }
    int32_t GetStatus() const { return m_route.GetStatus(); }
    void SetStatus(int32_t status) { m_route.SetStatus(status); }
    void SetJoinIndex(int32_t index) { m_route.SetStartJoinIndex(index); }
    const CPodVector<int16_t>& GetFormationIndexList() const { return m_formationIndices; }
    void AddFormationIndex(int16_t index) { m_formationIndices.push_back(index); }
    int32_t GetStopIndex() const { return m_stopIndex; }
    int32_t GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int32_t index) { m_currentIndex = index; }
    int32_t GetReachedIndex() const { return m_reachedIndex; }
    const ZRPoint<int32_t>& GetNextLocation() const { return m_nextLocation; }
    CPodFloat GetFacing() const { return m_facing; }
    CPodFloat GetSpeed() const { return m_speed; }
    int32_t GetLastHaltIndex() const { return m_lastHaltIndex; }
    void SetLastHaltIndex(int32_t index) { m_lastHaltIndex = index; }
    int32_t GetStepsPastHalt() const { return m_stepsPastHalt; }
    void SetStepsPastHalt(int32_t steps) { m_stepsPastHalt = steps; }
    int32_t GetJoinLegEnd() const { return m_joinLegEnd; }
    void SetJoinLegEnd(int32_t index) { m_joinLegEnd = index; }
    const ZRDateTime& GetStamp() const { return m_stamp; }
    void SetStamp(const ZRDateTime& stamp) { m_stamp = stamp; }

    // Reset, and the same for the routes of the formation's members that
    // march with it; a route already being reset ends the walk.
    void ClearRoute() { Reset(); }
    // The route output, re-evaluated first when it is more than 5 minutes old
    // unless keep is set; the points never change.
    const FPRouteOutput& GetRouteOutput(bool keep);
    void CopyRouteOutput(FPRouteOutput& target, bool keep);

    // The force stands exactly on the task location.
    bool IsAtDestination() const;
    // The force lies within one diagonal cell step of the point it heads for.
    bool IsOnRoute() const;
    bool IsAtHalt() const { return m_currentIndex - m_stepsPastHalt == m_lastHaltIndex; }

    // The largest halt index at or below the current index becomes the last halt.
    void RecomputeLastHalt();
    // Mean cell step x points; mean cell step x (points - current index).
    int32_t GetRouteLength() const;
    int32_t GetRemainingLength() const;
    // The force's location and the points from the current one on, when at
    // least two remain; else empty.
    void GetRemainingPoints(std::vector<ZRPoint<int32_t>>& points) const;
    bool ExtendsBeyond(int32_t distance) const;
    // The route from the distance ahead of the current point to the end,
    // evaluated for the task's force group.
    void GetRouteBeyond(FPRouteOutput& target, int32_t distance) const;
    bool IsMostlyDistinctFrom(const FPRouteOutput& other, int32_t distance, CPodFloat share) const;
    // Whether the other route shares at least the share of its points over the
    // distance with what is left of this one; false when either is empty.
    bool Overlaps(const FPRouteOutput& other, int32_t distance, CPodFloat share) const;
    // Pairs of equal points of the other route (from its second point) and of
    // what is left of this one, over the distance in mean cell steps; span is
    // that number of steps, 0 when nothing is compared.
    int CountSharedPoints(const FPRouteOutput& other, int32_t distance, int& span) const;
    // Whole minutes at the speed (km/h), at least one metre a minute.
    ZRDuration GetTravelTime(CPodFloat speed) const;
    ZRDuration GetWeightedTravelTime(CPodFloat speed) const;
    ZRDuration GetRemainingTravelTime(CPodFloat speed) const;
    ZRDuration GetRemainingWeightedTravelTime(CPodFloat speed) const;
    bool IsNear(const ZRPoint<int32_t>& point, int32_t distance) const;
    // The side's enemy fire cover summed over the route's points.
    int32_t GetEnemyCoverOnRoute(bool antiPersonnel) const;
    CPodFloat GetLegHeading(int index) const;
    // Into the last point from the last earlier point that differs; 0 when
    // none differs or there are fewer than two points.
    CPodFloat GetFinalHeading() const;
    // Where a unit following the leader's task in an attack must stop: the
    // leader's formation point nearest to the location.
    void SetStopIndex(const ScenTask& leader, const ZRPoint<int32_t>& location);

    // ---- building
    // The route the task's unit drives: the retreat route when it retreats,
    // its place in its superior's march when it moves in formation, else its
    // own search through the waypoints.
    void Rebuild(CPodFloat weight, int32_t coverFlag);
    void RebuildShortest();
    void BuildRetreatRoute();
    void BuildFormationRoute(CPodFloat weight, int32_t coverFlag, int32_t searchMode);
    // The leader's route displaced by the member's offset; 0, 2 (leader route
    // too short) or 5 (a fill-in search failed).
    int BuildOffsetPoints(std::vector<ZRPoint<int32_t>>& points, bool& offsetApplied);
    int FindJoinIndex(const std::vector<ZRPoint<int32_t>>& points);
    int FindLeaveIndex(const std::vector<ZRPoint<int32_t>>& points);
    // An early join moves the join index on to the formation point joined.
    int BuildJoinLeg(const std::vector<ZRPoint<int32_t>>& points, int& join, int leave, int offset,
                     CPodFloat weight, int32_t coverFlag);
    void AppendFormationPoints(const std::vector<ZRPoint<int32_t>>& points, int join, int leave, int offset);
    int BuildLeaveLeg(const std::vector<ZRPoint<int32_t>>& points, int leave, CPodFloat weight, int32_t coverFlag);

    // ---- stepping
    // Step codes of the planning of one movement step.
    enum StepCode : int {
        kStepMove = 0,
        kStepExhausted = 1,
        kStepHold = 3,
        kStepThreatHalt = 5,
        kStepUnreachable = 6,
    };
    // Plans where the unit gets to this minute; true for kStepMove. The
    // crossing point is cleared for the caller.
    bool PlanStep(ScenCrossingPoint*& crossing, int& code);
    // After the caller has moved the unit to the next location.
    void CommitStep();
    ZRPoint<int32_t> PeekNextLocation();
    // The factor caps the congestion factor; the limit is in metres, 99999 for none.
    int Advance(CPodFloat factor, int32_t limit);
    int AdvanceInFormation(CPodFloat factor);
    bool IsRoadColumnHold(CPodFloat& factor, int32_t& limit);
    bool IsThreatAhead(int32_t distance, bool ignoreControl) const;
    int32_t GetEnemyFireAhead(int32_t distance, bool soft) const;
    CPodFloat GetTerrainFactorAhead(int32_t distance, int32_t movementClass, int32_t formationType) const;

    FPRouteOutput& GetRouteOutputForBuilding() { return m_route; }
    // Whether the unit can go on along the route. Answers false, with the route's
    // status as the code (1 when the route has no points), when there is no
    // route to follow; the look-ahead is the number of points the caller needs
    // ahead of the unit.
    bool CheckApproach(int& result, int lookAhead) const;

private:
    void RepairIndices();
    // Both rebuilds; the shortest searches without threat weight or cover.
    void RebuildRoute(CPodFloat weight, int32_t coverFlag, bool shortest);

    ScenTask* m_owner;
    FPRouteOutput m_route;
    CPodVector<int16_t> m_formationIndices;
    int32_t m_stopIndex = -1;
    int32_t m_currentIndex = 0;
    int32_t m_reachedIndex = 0;
    ZRPoint<int32_t> m_nextLocation = ZRPoint<int32_t>::Null();
    CPodFloat m_facing;
    CPodFloat m_speed;
    int32_t m_lastHaltIndex = -1;
    int32_t m_stepsPastHalt = 0;
    int32_t m_joinLegEnd = -1;
    ZRDateTime m_stamp;
    bool m_resetting = false;
};

// Task types that march in formation, with a unit not retreating, in a
// formation or a sub-group (or, unless ignored, with the formation-move flag).
bool IsFormationRouteTask(const ScenTask& task, bool ignoreFormationMove);
// Advance, Main, Left, Centre and Right Guards lead the march.
bool RoleLeadsMarch(int role);
// Route steps by which the task's sub-group marches ahead (-) or behind (+)
// the leader's route points.
int GetOffsetAlongMarch(const ScenTask& task);

// The route search through the waypoints, leg by leg, evaluated whole with
// the calculation from the start to the last waypoint.
struct RouteThroughWaypoints {
    int32_t searchMode = 0;
    ScenForceGroup* group = nullptr;
    FPRouteOutput* output = nullptr;
    ZRPoint<int32_t> start;
    std::vector<ZRPoint<int32_t>> waypoints;
    int32_t gridVariant = 0;
    bool assault = false;
    int32_t coverFlag = 0;
    CPodFloat weight;
    CPodFloat factor = CPodFloat(1);
    const uint32_t* exclusionGrid = nullptr;
    const std::vector<RouteExclusion>* standOff = nullptr;
};
bool ComputeRouteThroughWaypoints(RouteThroughWaypoints request);

// True only when b lies farther than reach from a by DistanceTo, and so, for a
// reach of three cells or more, in no cell next to a's: a box test with a
// margin for the root's rounding, which spares the far pairs of a list the
// root and the region look-ups. Points 2^18 or more apart on an axis, where
// the fixed-point distance no longer holds, are never passed.
inline bool IsBeyondShortcutReach(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b, int32_t reach)
{
    const int64_t dx = int64_t(b.GetX()) - a.GetX();
    const int64_t dy = int64_t(b.GetY()) - a.GetY();
    const int64_t m = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    // The root keeps m less one part in 8192 and a unit of rounding at worst.
    return m < (int64_t(1) << 18) && m - (m >> 13) > int64_t(reach) + 2;
}

// Boxes over runs of a point list's points, so that a scan for the points the
// box test above does not spare passes over a whole run at a time. Its runs
// from a given index on are built again after the list changes there.
class ShortcutReachRuns {
public:
    static constexpr int kRun = 8;

    explicit ShortcutReachRuns(int32_t reach);
    void Build(const std::vector<ZRPoint<int32_t>>& points, int from = 0);
    // The highest index of [lowest, highest] whose point IsBeyondShortcutReach
    // does not spare from a; below lowest when there is none.
    int Previous(const ZRPoint<int32_t>& a, int highest, int lowest) const;

private:
    // The run's box grown by the least distance the test spares, and shrunk
    // from its far sides by the guard: the test spares every point of the run
    // from a point outside the first on some axis and inside the second on both.
    struct Box {
        int64_t nearMinX, nearMaxX, nearMinY, nearMaxY;
        int64_t farMinX, farMaxX, farMinY, farMaxY;
    };
    bool Spares(const Box& box, const ZRPoint<int32_t>& a) const;

    int32_t m_reach;
    int64_t m_spared;
    const std::vector<ZRPoint<int32_t>>* m_points = nullptr;
    std::vector<Box> m_boxes;
};

// Removes loops and detours of a point list; the index list loses the
// entries of removed points; the join and leave indices follow.
void StraightenRoute(std::vector<ZRPoint<int32_t>>& points, ScenForceGroup& group, std::vector<int16_t>* indices,
                     MapMovementTable* grid, int& joinIndex, int& leaveIndex, bool assault);

// List helpers of the formation route.
int FindNearestIndexInRange(const std::vector<ZRPoint<int32_t>>& points, const ZRPoint<int32_t>& location, int from,
                            int to);
int FindConnectedRunStart(const std::vector<ZRPoint<int32_t>>& points, const ZRPoint<int32_t>& location,
                          int32_t movementClass, int lower, int upper);
int FindNearestConnectedIndex(const std::vector<ZRPoint<int32_t>>& points, const ZRPoint<int32_t>& location,
                              int32_t movementClass, int lower);
