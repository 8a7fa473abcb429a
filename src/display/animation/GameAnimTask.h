#pragma once
// The map marker of one of the player's orders being prepared: a display
// snapshot of the order's settings and one way-point record per way-point,
// each with the route legs that end at it. The marker watches its game task
// and leaves the task handler when the task is destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "display/animation/GameAnimObjectiveData.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPersistent.h"

class GameAnimTask;
class GameAnimWayPoint;
class GameTask;

// The order's settings as the marker shows them.
class GameAnimTaskData {
public:
    void ReadFromGameTask(const GameTask& task);
    // The extent and facing drawn for the order.
    void ComputeShownGeometry(const GameTask& task);

    int32_t GetTaskType() const { return m_type; }
    int32_t GetStatus() const { return m_status; }
    const ZRDateTime& GetStartTime() const { return m_startTime; }
    const ZRDateTime& GetEndTime() const { return m_endTime; }
    const ZRDateTime& GetHHour() const { return m_hHour; }
    bool IsHHourSet() const { return m_hHourSet; }
    bool IsFacingAutomatic() const { return m_facingAutomatic; }
    int32_t GetShownFrontage() const { return m_shownFrontage; }
    int32_t GetShownDepth() const { return m_shownDepth; }
    CPodFloat GetShownFacing() const { return m_shownFacing; }
    // The objective record of a scoring side task, or null.
    const GameAnimObjectiveData* GetObjective() const { return m_objective.get(); }
    GameAnimObjectiveData* GetObjective() { return m_objective.get(); }
    void SetObjective(std::unique_ptr<GameAnimObjectiveData> objective) { m_objective = std::move(objective); }

private:
    // A frontage or depth left to the system: the formation's for the
    // group's men, with a margin.
    void ComputeDefaultExtent(const GameTask& task);

    int32_t m_type = 0;
    int32_t m_status = 0;
    ZRDateTime m_startTime{0};
    ZRDateTime m_endTime{0};
    ZRDateTime m_hHour{0};
    bool m_hHourSet = false;
    bool m_facingAutomatic = false;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    CPodFloat m_facing{0.0};
    int32_t m_shownFrontage = 0;
    int32_t m_shownDepth = 0;
    CPodFloat m_shownFacing{0.0};
    std::unique_ptr<GameAnimObjectiveData> m_objective;
};

// What one way-point shows: its icon, index, location and the route legs
// that end at it.
class GameAnimWayPointData {
public:
    using Leg = std::vector<ZRPoint<int32_t>>;

    explicit GameAnimWayPointData(GameAnimWayPoint* wayPoint) : m_wayPoint(wayPoint) {}
    GameAnimWayPointData(const GameAnimWayPointData&) = delete;
    GameAnimWayPointData& operator=(const GameAnimWayPointData&) = delete;
    virtual ~GameAnimWayPointData() = default;

    void ReadFromGameTask(const GameTask& task, int index);

    GameAnimWayPoint* GetWayPoint() const { return m_wayPoint; }
    int32_t GetIconCode() const { return m_iconCode; }
    int32_t GetIndex() const { return m_index; }
    const ZRPoint<int32_t>& GetLocation() const { return m_location; }
    const std::vector<Leg>& GetLegs() const { return m_legs; }
    // The kind of the marker that holds the way-point.
    int32_t GetTaskKind() const;

private:
    GameAnimWayPoint* m_wayPoint;
    int32_t m_iconCode = 27; // the plain way-point icon
    int32_t m_index = 0;
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
    std::vector<Leg> m_legs;
};

class GameAnimWayPoint : public GameAnimObject, public CReferenceCounter {
public:
    // The plain way-point icon, and the forming-up point of attacks and probes.
    static constexpr int32_t kPlainIcon = 27;
    static constexpr int32_t kFormingUpIcon = 19;

    using Leg = GameAnimWayPointData::Leg;

    GameAnimWayPoint(GameAnimTask* marker, const GameTask& task, int index);

    GameAnimTask* GetTask() const { return m_marker; }
    const GameAnimWayPointData& GetData() const { return m_data; }
    GameAnimWayPointData& GetData() { return m_data; }

    // Its marker draws it.
    bool Refresh(GameAnimRefreshContext&) override { return true; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}

private:
    GameAnimTask* m_marker;
    GameAnimWayPointData m_data;
};

class GameAnimTask : public GameAnimObject, public CReferenceCounter, public ZRSubject, public ZRObserver {
public:
    static constexpr int32_t kPlayerOrder = 0;
    // Sent to the marker's observers with the marker.
    static constexpr int kNotifyDestroyed = 161701;
    static constexpr int kNotifyRefreshed = 161702;

    // Watches the game task from now on.
    GameAnimTask(GameTask* task, int32_t kind);
    ~GameAnimTask() override;

    bool HasGameTask() const { return m_gameTask != nullptr; }
    GameTask* GetGameTask() const { return m_gameTask; }
    int32_t GetKind() const { return m_kind; }
    const GameAnimTaskData& GetData() const { return m_data; }
    GameAnimTaskData& GetData() { return m_data; }
    const std::vector<CPtr<GameAnimWayPoint>>& GetWayPoints() const { return m_wayPoints; }
    bool IsRouteFollowed() const { return m_routeFollowed; }
    void SetRouteFollowed(bool followed) { m_routeFollowed = followed; }

    void RefreshData();
    // The way-points the unit has passed are dropped from the order first.
    void RefreshWayPoints();

    // Earlier start first; equal starts by the marker's identity.
    static bool StartsBefore(const GameAnimTask* a, const GameAnimTask* b);

    void Update(int code, void* argument) override;

    // The game-task handler draws the markers (or, in a game, the map view).
    bool Refresh(GameAnimRefreshContext&) override { return true; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}

private:
    void DropPassedWayPoints();

    GameAnimTaskData m_data;
    int32_t m_kind;
    std::vector<CPtr<GameAnimWayPoint>> m_wayPoints;
    GameTask* m_gameTask;
    bool m_routeFollowed = false;
};
