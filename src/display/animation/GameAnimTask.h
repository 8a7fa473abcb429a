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
class ScenBaseForce;
class ScenTask;

// The order's settings as the marker shows them, and as the task edit pane
// edits them before writing them back into the order.
class GameAnimTaskData {
public:
    static constexpr int32_t kStatusAbandoned = 3;

    GameAnimTaskData() = default;
    GameAnimTaskData(const GameAnimTaskData&) = delete;
    GameAnimTaskData& operator=(const GameAnimTaskData&) = delete;
    virtual ~GameAnimTaskData() = default;

    void ReadFromGameTask(const GameTask& task);
    // A side task (an objective) or a unit's task; the shown extent is none.
    void ReadFromScenTask(const ScenTask& task);
    // The extent and facing drawn for the order.
    void ComputeShownGeometry(const GameTask& task);
    // Every edited field into the order, each setter raising its re-planning
    // level; the shown geometry follows at once only while the game is paused.
    void ApplyToGameTask(GameTask& task);

    int32_t GetTaskType() const { return m_type; }
    int32_t GetStatus() const { return m_status; }
    ScenBaseForce* GetForce() const { return m_force; }
    int32_t GetFormationType() const { return m_formationType; }
    const ZRDateTime& GetStartTime() const { return m_startTime; }
    const ZRDateTime& GetEndTime() const { return m_endTime; }
    const ZRDateTime& GetHHour() const { return m_hHour; }
    const ZRDateTime& GetStartAt() const { return m_startAt; }
    bool IsHHourSet() const { return m_hHourSet; }
    int32_t GetRouteType() const { return m_routeType; }
    CPodFloat GetPriority() const { return m_priority; }
    CPodFloat GetAggression() const { return m_aggression; }
    int32_t GetMoveRate() const { return m_moveRate; }
    int32_t GetRateOfFire() const { return m_rateOfFire; }
    CPodFloat GetLosses() const { return m_losses; }
    CPodFloat GetAmmoLevel() const { return m_ammoLevel; }
    CPodFloat GetBasicsLevel() const { return m_basicsLevel; }
    CPodFloat GetFuelLevel() const { return m_fuelLevel; }
    bool IsFacingAutomatic() const { return m_facingAutomatic; }
    CPodFloat GetFacing() const { return m_facing; }
    int32_t GetFrontage() const { return m_frontage; }
    int32_t GetDepth() const { return m_depth; }
    bool GetArtyDirectSupportOnly() const { return m_artyDirectSupportOnly; }
    bool GetSecureCrossing() const { return m_secureCrossing; }
    bool GetRetakePosition() const { return m_retakePosition; }
    bool GetAvoidFriendlies() const { return m_avoidFriendlies; }
    bool GetBasing() const { return m_basing; }
    bool GetAttacks() const { return m_attacks; }
    bool GetBypass() const { return m_bypass; }
    bool GetStragglers() const { return m_stragglers; }
    bool GetAmbush() const { return m_ambush; }
    int32_t GetRest() const { return m_rest; }
    int32_t GetShownFrontage() const { return m_shownFrontage; }
    int32_t GetShownDepth() const { return m_shownDepth; }
    CPodFloat GetShownFacing() const { return m_shownFacing; }

    // Each stores its field and nothing else.
    void SetFormationType(int32_t type) { m_formationType = type; }
    void SetEndTime(const ZRDateTime& time) { m_endTime = time; }
    void SetHHour(const ZRDateTime& time) { m_hHour = time; }
    void SetStartAt(const ZRDateTime& time) { m_startAt = time; }
    void SetHHourSet(bool flag) { m_hHourSet = flag; }
    void SetRouteType(int32_t type) { m_routeType = type; }
    void SetAggression(CPodFloat value) { m_aggression = value; }
    void SetMoveRate(int32_t rate) { m_moveRate = rate; }
    void SetRateOfFire(int32_t rate) { m_rateOfFire = rate; }
    void SetLosses(CPodFloat value) { m_losses = value; }
    void SetAmmoLevel(CPodFloat value) { m_ammoLevel = value; }
    void SetBasicsLevel(CPodFloat value) { m_basicsLevel = value; }
    void SetFuelLevel(CPodFloat value) { m_fuelLevel = value; }
    void SetAutoFacing(bool flag) { m_facingAutomatic = flag; }
    void SetFacing(CPodFloat facing) { m_facing = facing; }
    void SetFrontage(int32_t metres) { m_frontage = metres; }
    void SetDepth(int32_t metres) { m_depth = metres; }
    void SetArtyDirectSupportOnly(bool flag) { m_artyDirectSupportOnly = flag; }
    void SetSecureCrossing(bool flag) { m_secureCrossing = flag; }
    void SetRetakePosition(bool flag) { m_retakePosition = flag; }
    void SetAvoidFriendlies(bool flag) { m_avoidFriendlies = flag; }
    void SetBasing(bool flag) { m_basing = flag; }
    void SetAttacks(bool flag) { m_attacks = flag; }
    void SetBypass(bool flag) { m_bypass = flag; }
    void SetStragglers(bool flag) { m_stragglers = flag; }
    void SetAmbush(bool flag) { m_ambush = flag; }
    void SetRest(int32_t rest) { m_rest = rest; }

    // The objective record of a scoring side task, or null.
    const GameAnimObjectiveData* GetObjectiveData() const { return m_objective.get(); }
    GameAnimObjectiveData* GetObjectiveData() { return m_objective.get(); }
    void SetObjectiveData(std::unique_ptr<GameAnimObjectiveData> objective) { m_objective = std::move(objective); }

private:
    // A frontage or depth left to the system: the formation's for the
    // group's men, with a margin.
    void ComputeDefaultExtent(const GameTask& task);

    int32_t m_status = 0;
    int32_t m_type = 0;
    ScenBaseForce* m_force = nullptr;
    int32_t m_formationType = 0;
    ZRDateTime m_startTime{0};
    ZRDateTime m_endTime{0};
    ZRDateTime m_hHour{0};
    ZRDateTime m_startAt{0};
    bool m_hHourSet = false;
    int32_t m_routeType = 0;
    CPodFloat m_priority{0.0};
    CPodFloat m_aggression{0.0};
    int32_t m_moveRate = 0;
    int32_t m_rateOfFire = 0;
    CPodFloat m_losses{0.0};
    CPodFloat m_ammoLevel{0.0};
    CPodFloat m_basicsLevel{0.0};
    CPodFloat m_fuelLevel{0.0};
    bool m_facingAutomatic = false;
    CPodFloat m_facing{0.0};
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    bool m_artyDirectSupportOnly = false;
    bool m_secureCrossing = false;
    bool m_retakePosition = false;
    bool m_avoidFriendlies = false;
    bool m_basing = false;
    bool m_attacks = false;
    bool m_bypass = false;
    bool m_stragglers = false;
    bool m_ambush = false;
    int32_t m_rest = 0;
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
    // With the route flag the first leg may follow the unit's current route;
    // the start unit, when given, is where the first leg starts.
    void ReadFromScenTask(const ScenTask& task, int index, bool followRoute, const ScenBaseForce* start);

    // A drag moves the record only, bending the legs into and out of it; the
    // order changes when the drop commits it.
    void MoveTo(const ZRPoint<int32_t>& point);
    void SetFirstLegStart(const ZRPoint<int32_t>& point);
    // Writes the location into the marker's game task and tells the plan.
    void CommitToTask();

    GameAnimWayPoint* GetWayPoint() const { return m_wayPoint; }
    int32_t GetIconCode() const { return m_iconCode; }
    int32_t GetIndex() const { return m_index; }
    const ZRPoint<int32_t>& GetLocation() const { return m_location; }
    const std::vector<Leg>& GetLegs() const { return m_legs; }
    // The kind of the marker that holds the way-point; -1 once it has gone.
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
    GameAnimWayPoint(GameAnimTask* marker, const ScenTask& task, int index, bool followRoute,
                     const ScenBaseForce* start);

    // Null once the marker has gone while something still holds the way-point.
    GameAnimTask* GetTask() const { return m_marker; }
    int32_t GetTaskKind() const { return m_data.GetTaskKind(); }
    const GameAnimWayPointData& GetData() const { return m_data; }
    GameAnimWayPointData& GetData() { return m_data; }

    // Its marker draws it.
    bool Refresh(GameAnimRefreshContext&) override { return true; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}
    // Unselected legs: white for an order, grey for a unit's task, none for an objective.
    virtual void DrawLegs(GameAnimRefreshContext& context);
    virtual void DrawIcon(GameAnimRefreshContext& context);

private:
    friend class GameAnimTask;
    GameAnimTask* m_marker;
    GameAnimWayPointData m_data;
};

class GameAnimTask : public GameAnimObject, public CReferenceCounter, public ZRSubject, public ZRObserver {
public:
    static constexpr int32_t kPlayerOrder = 0;
    static constexpr int32_t kUnitTask = 1;
    static constexpr int32_t kObjective = 2;
    // Sent to the marker's observers with the marker.
    static constexpr int kNotifyDestroyed = 161701;
    static constexpr int kNotifyRefreshed = 161702;

    // Watches the game task from now on.
    GameAnimTask(GameTask* task, int32_t kind);
    GameAnimTask(ScenTask* task, int32_t kind);
    ~GameAnimTask() override;

    bool HasGameTask() const { return m_gameTask != nullptr; }
    GameTask* GetGameTask() const { return m_gameTask; }
    bool IsScenarioTask() const { return m_scenTask != nullptr; }
    ScenTask* GetScenTask() const { return m_scenTask; }
    // Shows a side's own task (an objective), not a unit's.
    bool IsSideMarker() const;
    int32_t GetKind() const { return m_kind; }
    const GameAnimTaskData& GetData() const { return m_data; }
    GameAnimTaskData& GetData() { return m_data; }
    const std::vector<CPtr<GameAnimWayPoint>>& GetWayPoints() const { return m_wayPoints; }
    bool IsRouteFollowed() const { return m_routeFollowed; }
    // The markers whose end the first leg starts from (a unit's own tasks).
    void SetPrecedingTasks(std::vector<CPtr<GameAnimTask>> tasks) { m_precedingTasks = std::move(tasks); }
    const std::vector<CPtr<GameAnimTask>>& GetPrecedingTasks() const { return m_precedingTasks; }
    // Of the markers after the index in the list with the same unit: those
    // that end the minute before it starts, else those that end last before it.
    static void FindPrecedingTasks(const std::vector<CPtr<GameAnimTask>>& list, size_t index,
                                   std::vector<CPtr<GameAnimTask>>& result);
    // The unit of the order or of the scenario task.
    const ScenBaseForce* GetForce() const;
    void SetRouteFollowed(bool followed) { m_routeFollowed = followed; }

    void RefreshData();
    // The way-points the unit has passed are dropped from the order first.
    // The flag and the start unit are those of a scenario task's first leg.
    void RefreshWayPoints(bool followRoute = true, const ScenBaseForce* start = nullptr);

    // Earlier start first; equal starts by the serial the marker was made with.
    static bool StartsBefore(const GameAnimTask* a, const GameAnimTask* b);

    // Whether the marker is drawn now: always once the game is over, never
    // after its end or once abandoned.
    bool IsObjectiveActive() const;

    void Update(int code, void* argument) override;

    // Legs (none for an objective), then icons, of the way-points not
    // selected: the selection layer draws the selected ones.
    bool Refresh(GameAnimRefreshContext& context) override;
    void StepUpdate() override {}
    void MinuteUpdate() override {}
    virtual void DrawLegs(GameAnimRefreshContext& context);
    virtual void DrawIcons(GameAnimRefreshContext& context);
    // The shown frontage by the shown depth round the point, turned to the
    // shown facing; open at its back unless the facing is automatic.
    virtual void DrawFrontageBox(GameAnimRefreshContext& context, const ZRPoint<int32_t>& centre);

private:
    void DropPassedWayPoints();

    // Markers are numbered as they are made, so that ties sort the same every run.
    uint64_t m_creationSerial;
    GameAnimTaskData m_data;
    int32_t m_kind;
    std::vector<CPtr<GameAnimWayPoint>> m_wayPoints;
    GameTask* m_gameTask;
    ScenTask* m_scenTask = nullptr;
    std::vector<CPtr<GameAnimTask>> m_precedingTasks;
    bool m_routeFollowed = false;
};
