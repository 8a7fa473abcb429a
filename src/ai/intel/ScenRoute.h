#pragma once
// A task's route: the route output its unit drives and where the unit is on it.
// Stored inside its task, not a persistent object of its own.
#include <cstdint>

#include "ai/intel/FPRouteOutput.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"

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

    // The largest halt index at or below the current index becomes the last halt.
    void RecomputeLastHalt();
    // Mean cell step x (points - current index); 0 without a terrain table.
    int32_t GetRemainingLength() const;
    // Whether the unit can go on along the route. Answers false, with the route's
    // status as the code (1 when the route has no points), when there is no
    // route to follow; the look-ahead is the number of points the caller needs
    // ahead of the unit.
    bool CheckApproach(int& result, int lookAhead) const;

private:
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
};
