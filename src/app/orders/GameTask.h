#pragma once
// One order of the player's plan: the editable copy of a scenario task that the
// player's tools change during a game. Each change records how far-reaching it
// is (the change level) and marks the task modified until the orders are sent;
// at the minute the orders are executed the task is copied into its scenario
// task, found by task id.
#include <cstdint>
#include <vector>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"

class CPodArchive;
class CPodDatabase;
class GameAnimTask;
class ForceGroupValues;
class GamePlan;
class ScenRealForce;
class ScenTask;

// The program-wide task id counter: hands out its value, then advances.
int32_t NextGameTaskID();
// A loaded game starts its ids at 1 again.
void ResetGameTaskIDs(int32_t first = 1);

class GameTask : public ZRSubject, public ZRObserver, public ToolSelectable, public CPodStorable {
public:
    static constexpr int kNotifyDeleted = 161601;
    static constexpr int kNotifyEdited = 161602;
    // A scenario task's deletion notice.
    static constexpr int kScenTaskDeleted = 10301;

    // Task id -1 draws a new id from the counter; a plan about to load passes 0.
    explicit GameTask(GamePlan* plan = nullptr, int32_t taskId = -1);
    // A copy of another plan's task for this plan; the animated task is not shared.
    GameTask(GamePlan* plan, const GameTask& other);
    GameTask(const GameTask&) = delete;
    GameTask& operator=(const GameTask&) = delete;
    ~GameTask() override;

    GamePlan* GetPlan() const { return m_plan; }
    int32_t GetTaskID() const { return m_taskId; }
    void SetTaskID(int32_t taskId) { m_taskId = taskId; }
    int32_t GetTaskType() const { return m_type; }
    ScenRealForce* GetForce() const;
    ScenForceGroup& GetForceGroup() const { return *m_forceGroup; }

    // ---- setters: an equal value changes nothing; otherwise the level is raised
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status);
    const ZRDateTime& GetStartTime() const { return m_startTime; }
    void SetStartTime(const ZRDateTime& time);
    const ZRDateTime& GetEndTime() const { return m_endTime; }
    void SetEndTime(const ZRDateTime& time);
    const ZRDateTime& GetHHourTime() const { return m_hHourTime; }
    void SetHHourTime(const ZRDateTime& time);
    const ZRDateTime& GetStartAtTime() const { return m_startAtTime; }
    void SetStartAtTime(const ZRDateTime& time);
    const ZRDateTime& GetActivationTime() const { return m_activationTime; }
    void SetActivationTime(const ZRDateTime& time);
    void SetType(int32_t type);
    const ZRPoint<int32_t>& GetFormingUpPoint() const { return m_fupPoint; }
    void SetFormingUpPoint(const ZRPoint<int32_t>& point);
    const ZRPoint<int32_t>& GetSecondPlanPoint() const { return m_planPointTwo; }
    void SetSecondPlanPoint(const ZRPoint<int32_t>& point);
    const ZRPoint<int32_t>& GetThirdPlanPoint() const { return m_planPointThree; }
    void SetThirdPlanPoint(const ZRPoint<int32_t>& point);
    CPodFloat GetPriority() const { return m_priority; }
    void SetPriority(CPodFloat priority);
    int32_t GetRouteType() const { return m_routeType; }
    void SetRouteType(int32_t type);
    int32_t GetFormationType() const { return m_formationType; }
    void SetFormationType(int32_t type);
    int32_t GetFrontage() const { return m_frontage; }
    void SetFrontage(int32_t metres);
    int32_t GetDepth() const { return m_depth; }
    void SetDepth(int32_t metres);
    bool HasFullFrontage() const { return m_fullFrontage; }
    void SetFullFrontage(bool flag);
    bool IsFacingAutomatic() const { return m_facingAutomatic; }
    void SetFacingAutomatic(bool flag);
    CPodFloat GetFacing() const { return m_facing; }
    void SetFacing(CPodFloat facing);
    CPodFloat GetAggression() const { return m_aggression; }
    void SetAggression(CPodFloat value);
    CPodFloat GetLosses() const { return m_losses; }
    void SetLosses(CPodFloat value);
    CPodFloat GetAmmoLevel() const { return m_ammoLevel; }
    void SetAmmoLevel(CPodFloat value);
    CPodFloat GetBasicsLevel() const { return m_basicsLevel; }
    void SetBasicsLevel(CPodFloat value);
    CPodFloat GetFuelLevel() const { return m_fuelLevel; }
    void SetFuelLevel(CPodFloat value);
    int32_t GetMoveRate() const { return m_moveRate; }
    void SetMoveRate(int32_t rate);
    int32_t GetRateOfFire() const { return m_rateOfFire; }
    void SetRateOfFire(int32_t rate);
    int32_t GetRestLevel() const { return m_restLevel; }
    void SetRestLevel(int32_t level);
    bool GetArtyDirectSupportOnly() const { return m_artyDirectSupportOnly; }
    void SetArtyDirectSupportOnly(bool flag);
    bool GetSecureCrossing() const { return m_secureCrossing; }
    void SetSecureCrossing(bool flag);
    bool GetRetakePosition() const { return m_retakePosition; }
    void SetRetakePosition(bool flag);
    bool GetAvoidFriendlies() const { return m_avoidFriendlies; }
    void SetAvoidFriendlies(bool flag);
    bool GetBasing() const { return m_basing; }
    void SetBasing(bool flag);
    bool GetAttacks() const { return m_attacks; }
    void SetAttacks(bool flag);
    bool GetBypass() const { return m_bypass; }
    void SetBypass(bool flag);
    bool GetStragglers() const { return m_stragglers; }
    void SetStragglers(bool flag);
    bool GetAmbush() const { return m_ambush; }
    void SetAmbush(bool flag);
    ScenCrossingPoint* GetCrossingPoint() const { return m_crossingPoint.Get(); }
    int32_t GetCrossingMode() const { return m_crossingMode; }
    void SetCrossingMode(int32_t mode);

    bool IsHHourSet() const { return m_hHourSet; }
    void SetHHourSet(bool flag) { m_hHourSet = flag; }
    ZRDuration GetDuration() const;
    void SetDuration(const ZRDuration& duration);
    void RefreshCrossingPoint();

    // ---- way-points. A placed point is moved to where the task's units can
    // use it; a changed destination (the last point, or an Attack's or
    // Probe's forming-up point before it) raises level 8, any other point 7.
    // An index that names no way-point changes nothing.
    const std::vector<ZRPoint<int32_t>>& GetWaypoints() const { return m_waypoints; }
    int GetWaypointCount() const { return static_cast<int>(m_waypoints.size()); }
    const ZRPoint<int32_t>& GetWaypoint(int index) const { return m_waypoints[index]; }
    // The last way-point; the null point without any.
    ZRPoint<int32_t> GetLocation() const;
    // Makes the point the only way-point.
    void SetLocation(const ZRPoint<int32_t>& point);
    // Stores the points as they are.
    void SetWaypoints(const std::vector<ZRPoint<int32_t>>& points);
    void AppendWaypoint(const ZRPoint<int32_t>& point);
    void InsertFirstWaypoint(const ZRPoint<int32_t>& point);
    void InsertWaypointAfter(int index, const ZRPoint<int32_t>& point);
    // Index 0 to the count.
    void InsertWaypointAt(int index, const ZRPoint<int32_t>& point);
    void MoveWaypoint(int index, const ZRPoint<int32_t>& point);
    void RemoveWaypoint(int index);
    // Re-checks the whole route for the task's units, which it must have.
    void AdjustWaypoints();
    // Moves a point the task's units are to reach (after the previous point,
    // or none when null) to a place they can use; a fire task's target stays
    // on the map and is checked against the units' reach.
    void AdjustWaypoint(ZRPoint<int32_t>& point, const ZRPoint<int32_t>& previous);

    // ---- change bookkeeping
    void MarkChanged(int32_t level);
    void MarkChangedAndFlag(int32_t level);
    bool IsModified() const { return m_modified; }
    void SetModified(bool flag) { m_modified = flag; }
    int32_t GetChangeLevel() const { return m_changeLevel; }
    void SetChangeLevel(int32_t level) { m_changeLevel = level; }
    void ClearChanges();
    void MarkCommitted() { m_committed = true; }
    bool IsCommitted() const { return m_committed; }
    bool IsActive() const;
    // Changed since the plan was last sent, not yet started and no Hold: the
    // player's order has not reached the unit.
    bool IsPending() const;

    GameAnimTask* GetAnimTask() const { return m_animTask; }
    void SetAnimTask(GameAnimTask* task) { m_animTask = task; }
    void NotifyEdited();

    void Update(int code, void* argument) override;
    void ApplyToScenTask(ScenTask& task);
    void SetFromScenTask(const ScenTask& task);

    // The force group and crossing point resolve in the given database (the
    // running scenario's when null).
    void Serialise(CPodArchive& archive) override;
    void Serialise(CPodArchive& archive, CPodDatabase* database);

private:
    void Changed(int32_t level);
    // In-Situ cannot hold a route: it becomes Unspecified, with no level of its own.
    void DropInSitu();
    // Level of a change to the way-point at the index of a list of count points.
    int32_t WaypointLevel(int index, int count) const;
    void InsertAdjusted(int index, const ZRPoint<int32_t>& point, int32_t level);
    void AdjustWaypointAt(int index);
    // The farthest a fire task's target may lie from the units; none without values.
    bool FireRange(const ForceGroupValues* values, int32_t& range) const;
    void SetPlanPoint(ZRPoint<int32_t>& field, const ZRPoint<int32_t>& point);
    template <class T>
    void SetValue(T& field, const T& value, int32_t level);
    void SetClampedTime(ZRDateTime& field, const ZRDateTime& time, const ZRDateTime& low, const ZRDateTime& high);

    GamePlan* m_plan;
    CPodPtr<ScenForceGroup> m_forceGroup;
    int32_t m_taskId;
    bool m_committed = false;
    int32_t m_status = 2;
    ZRDateTime m_startTime{0};
    ZRDateTime m_endTime{0};
    ZRDateTime m_hHourTime{0};
    ZRDateTime m_startAtTime{0};
    ZRDateTime m_activationTime{0};
    bool m_hHourSet = false;
    int32_t m_type = 0;
    std::vector<ZRPoint<int32_t>> m_waypoints;
    ZRPoint<int32_t> m_fupPoint = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> m_planPointTwo = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> m_planPointThree = ZRPoint<int32_t>::Null();
    CPodFloat m_priority{1.0};
    int32_t m_routeType = 5;
    int32_t m_formationType = 11;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    bool m_fullFrontage = true;
    bool m_facingAutomatic = true;
    CPodFloat m_facing{0.0};
    CPodFloat m_aggression{0.5};
    CPodFloat m_losses{0.5};
    CPodFloat m_ammoLevel{1.0};
    CPodFloat m_basicsLevel{1.0};
    CPodFloat m_fuelLevel{1.0};
    int32_t m_moveRate = 1;
    int32_t m_rateOfFire = 1;
    bool m_artyDirectSupportOnly = false;
    bool m_secureCrossing = false;
    bool m_retakePosition = true;
    bool m_avoidFriendlies = true;
    bool m_basing = true;
    bool m_attacks = false;
    bool m_bypass = false;
    bool m_stragglers = true;
    bool m_ambush = false;
    int32_t m_restLevel = 2;
    bool m_modified = false;
    int32_t m_changeLevel = 0;
    CPodIDPtr<ScenCrossingPoint> m_crossingPoint;
    int32_t m_crossingMode = 0;
    GameAnimTask* m_animTask = nullptr;
};

// Collects the forces of a group that are not on the map; the walk visits all.
class RemoveDeadUnitsFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    const std::vector<CPodPtr<ScenRealForce>>& GetDeadForces() const { return m_dead; }

private:
    std::vector<CPodPtr<ScenRealForce>> m_dead;
};

// Takes every force that is not on the map out of the group, re-hanging its
// subordinates.
void RemoveDeadUnits(ScenForceGroup& group);
