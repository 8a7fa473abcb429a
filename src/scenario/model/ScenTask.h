#pragma once
// An order of a player or of the computer: what a force group is to do, where,
// when, in which formation and under which execution settings.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/model/ScenTaskCodes.h"

class FPRouteOutput;
class ForceGroupValues;
class GridLoc;
class ScenTaskAnalysis;
class ScenTaskTargetAnalysis;
class ScenAbandonMissionEvent;
class ScenBaseForce;
class ScenCompleteMissionEvent;
class ScenCrossingPoint;
class ScenEvent;
class ScenForceFormation;
class ScenForceGroup;
class ScenFormationSubGroup;
struct CPodDatabaseEntry;
class ScenMissionPlan;
class ScenRealForce;
class ScenReceiveOrdersEvent;
class ScenRoute;
class ScenScenario;
class ScenSide;
class ScenVictoryCondition;

class ScenTask : public CPodPersistent, public ZRSubject, public ToolSelectable {
    POD_DECLARE_CLASS(ScenTask)

public:
    // A set of tasks handed in or out by the link operations.
    using TaskSet = std::vector<CPodPtr<ScenTask>>;
    using TaskList = CPodVector<CPodIDPtr<ScenTask>>;

    // Notification codes.
    static constexpr int kNotifyDeleted = 10301;
    static constexpr int kNotifyChanged = 10302;

    ScenTask();
    ~ScenTask() override;
    // A new task added to the database.
    static ScenTask* Create(CPodDatabase& database);
    // Moves whenever a unit may come to hold a current task of type on-call
    // support: a task made, loaded or retyped into or out of it, a unit's current
    // task set to one, or a unit loaded.
    static uint32_t GetOnCallSupportRevision();
    static void NoteOnCallSupportChange();

    void Serialise(CPodArchive& archive) override;

    // ------------------------------------------------------------ read accessors
    int GetStatus() const { return m_status; }
    ScenMissionPlan* GetMissionPlan() const;
    const CPodIDPtr<ScenMissionPlan>& GetMissionPlanRef() const { return m_missionPlan; }
    const ZRDateTime& GetStartTime() const { return m_startTime; }
    const ZRDateTime& GetEndTime() const { return m_endTime; }
    const ZRDateTime& GetHHourTime() const { return m_hHourTime; }
    const ZRDateTime& GetStartAtTime() const { return m_startAtTime; }
    const ZRDateTime& GetObjectiveTime() const { return m_objectiveTime; }
    bool GetPlayerFlag() const { return m_playerFlag; }
    int GetChangeKind() const { return m_changeKind; }
    const ZRDateTime& GetVersionTime() const { return m_versionTime; }
    int GetVersionCount() const { return m_versionCount; }
    int GetMajorVersionCount() const { return m_majorVersionCount; }
    ScenRealForce* GetAssigner() const;
    ScenForceGroup* GetForceGroup() const;
    // The root force of the task's force group, or null.
    ScenRealForce* GetForce() const;
    int GetType() const { return m_type; }
    int GetPlanTaskType() const { return m_planTaskType; }
    // Plan task types 1 to 11 and 34: the phases of an attack.
    bool IsAttackPhaseTask() const { return (m_planTaskType >= 1 && m_planTaskType <= 11) || m_planTaskType == 34; }
    int GetScenarioType() const { return m_scenarioType; }
    bool GetDataWindowFlag() const { return m_dataWindowFlag; }
    const CPodVector<ZRPoint<int32_t>>& GetWaypoints() const { return m_waypoints; }
    // The last waypoint, or the null point.
    ZRPoint<int32_t> GetLocation() const;
    const ZRPoint<int32_t>& GetFUPPoint() const { return m_fupPoint; }
    const ZRPoint<int32_t>& GetPlanningPointOne() const { return m_planningPointOne; }
    const ZRPoint<int32_t>& GetPlanningPointTwo() const { return m_planningPointTwo; }
    CPodPersistent* GetSupportedObject() const;
    int GetWaypointIndex() const { return m_waypointIndex; }
    ScenRoute& GetRoute() { return *m_route; }
    // Empties the route when it holds points.
    void ClearRoute();
    const ScenRoute& GetRoute() const { return *m_route; }
    // The route's planned step: where the unit gets to, its facing and speed;
    // the commit applies the step once the unit stands there.
    ZRPoint<int32_t> GetRouteNextLocation() const;
    CPodFloat GetRouteFacing() const;
    CPodFloat GetRouteSpeed() const;
    void CommitRouteStep();
    ScenForceFormation* GetFormation() const;
    const CPodIDPtr<ScenForceFormation>& GetFormationRef() const { return m_formation; }
    int GetFormationType() const { return m_formationType; }
    ScenFormationSubGroup* GetFormationSubGroup() const;
    const CPodIDPtr<ScenFormationSubGroup>& GetFormationSubGroupRef() const { return m_formationSubGroup; }
    // The reference is null, so GetFormationSubGroup answers null; never loads.
    bool NamesNoFormationSubGroup() const { return m_formationSubGroup.IsNull(); }
    // Fills the list of each sub-group of namedBy with the tasks of database
    // whose GetFormationSubGroup is that sub-group, in key order: those a walk of
    // its task entries finds, loading the ones not in memory. Once every task
    // entry is in memory it follows only the references of those tasks.
    using NamersBySubGroup = std::map<const ScenFormationSubGroup*, std::vector<ScenTask*>>;
    static void FindNamersOfSubGroups(CPodDatabase& database, NamersBySubGroup& namedBy);
    // Whether FindNamersOfSubGroups answers database from its index, without a walk.
    static bool KnowsNamersOfSubGroups(CPodDatabase& database);
    bool IsFormationMove() const { return m_formationMove; }
    int GetFrontage() const { return m_frontage; }
    int GetDepth() const { return m_depth; }
    CPodFloat GetFacing() const { return m_facing; }
    bool IsAutoFacing() const { return m_autoFacing; }
    bool IsAutoExtent() const { return m_autoExtent; }
    CPodFloat GetAggression() const { return m_aggression; }
    CPodFloat GetLossesSetting() const { return m_lossesSetting; }
    int GetMoveRate() const { return m_moveRate; }
    int GetRouteType() const { return m_routeType; }
    int GetRateOfFire() const { return m_rateOfFire; }
    bool IsArtyDirectSupportOnly() const { return m_artyDirectSupportOnly; }
    bool GetArtyDirectSupportOnly() const { return m_artyDirectSupportOnly; }
    bool IsSecureCrossing() const { return m_secureCrossing; }
    ScenEvent* GetTaskEvent() const;
    const CPodIDPtr<ScenEvent>& GetTaskEventRef() const { return m_taskEvent; }
    CPodFloat GetPriority() const { return m_priority; }
    bool IsSupportCommitted() const { return m_supportCommitted; }
    const ZRDuration& GetSupportDuration() const { return m_supportDuration; }
    bool GetScheduleFlag() const { return m_scheduleFlag; }
    const CPodVector<CPodIDPtr<ScenMissionPlan>>& GetDerivedPlans() const { return m_derivedPlans; }
    const CPodVector<CPodIDPtr<ScenReceiveOrdersEvent>>& GetReceiveOrdersEvents() const
    {
        return m_receiveOrdersEvents;
    }
    const CPodVector<CPodIDPtr<ScenAbandonMissionEvent>>& GetAbandonMissionEvents() const
    {
        return m_abandonMissionEvents;
    }
    const CPodVector<CPodIDPtr<ScenCompleteMissionEvent>>& GetCompleteMissionEvents() const
    {
        return m_completeMissionEvents;
    }
    int GetTaskClass() const { return m_taskClass; }
    bool IsStartReported() const { return m_startReported; }
    int GetPlayerPlanIndex() const { return m_playerPlanIndex; }
    bool GetAttacks() const { return m_attacks; }
    bool GetBypass() const { return m_bypass; }
    bool GetStragglers() const { return m_stragglers; }
    bool GetBasing() const { return m_basing; }
    bool GetAmbush() const { return m_ambush; }
    bool GetReservedOption() const { return m_reservedOption; }
    bool GetRetakePosition() const { return m_retakePosition; }
    bool GetAvoidFriendlies() const { return m_avoidFriendlies; }
    bool GetSpareFlagOne() const { return m_spareFlagOne; }
    bool GetSpareFlagTwo() const { return m_spareFlagTwo; }
    int GetSpareCode() const { return m_spareCode; }
    int GetSpareLimit() const { return m_spareLimit; }
    CPodFloat GetSpareValue() const { return m_spareValue; }
    int GetRestLevel() const { return m_restLevel; }
    CPodFloat GetAmmoLevel() const { return m_ammoLevel; }
    CPodFloat GetBasicsLevel() const { return m_basicsLevel; }
    CPodFloat GetFuelLevel() const { return m_fuelLevel; }
    ScenCrossingPoint* GetCrossingPoint() const;
    const CPodIDPtr<ScenCrossingPoint>& GetCrossingPointRef() const { return m_crossingPoint; }
    int GetCrossingMode() const { return m_crossingMode; }
    CPodFloat GetTimingFactor() const { return m_timingFactor; }
    bool GetFinalFlag() const { return m_finalFlag; }
    // The attack planner's flag: the task's subject is staffed by its assigner.
    bool IsStaffedByAssigner() const { return m_finalFlag; }

    // (end + 1 minute) - start.
    ZRDuration GetDuration() const;

    // ------------------------------------------------- plain setters (mark changed)
    void SetStatus(int status);
    void SetMissionPlan(ScenMissionPlan* plan);
    void SetAssigner(ScenRealForce* assigner);
    void SetForceGroup(ScenForceGroup* group);
    void SetType(int type);
    void SetPlanTaskType(int planTaskType);
    void SetTaskClass(int taskClass);
    void SetDataWindowFlag(bool flag);
    void SetWaypoints(const std::vector<ZRPoint<int32_t>>& waypoints);
    // Appends without adjustment or crossing update.
    void AddWaypoint(const ZRPoint<int32_t>& point);
    void SetFUPPoint(const ZRPoint<int32_t>& point);
    void SetPlanningPointOne(const ZRPoint<int32_t>& point);
    void SetPlanningPointTwo(const ZRPoint<int32_t>& point);
    void SetSupportedObject(CPodPersistent* object);
    void SetWaypointIndex(int index);
    void SetFormation(ScenForceFormation* formation);
    void SetFormationType(int formationType);
    void SetFormationSubGroup(ScenFormationSubGroup* subGroup);
    void SetFormationMove(bool formationMove);
    void SetFrontage(int frontage);
    void SetDepth(int depth);
    void SetFacing(CPodFloat facing);
    void SetAutoFacing(bool autoFacing);
    void SetAutoExtent(bool autoExtent);
    void SetAggression(CPodFloat aggression);
    void SetLossesSetting(CPodFloat losses);
    void SetTaskEvent(ScenEvent* event);
    // Forgets the pending event when it is the one given; the unit's current
    // event is left to its caller.
    void DropTaskEvent(const ScenEvent* event);
    void SetStartReported(bool reported);
    void AddDerivedPlan(ScenMissionPlan* plan);
    void AddReceiveOrdersEvent(ScenReceiveOrdersEvent* event);
    void RemoveReceiveOrdersEvent(ScenReceiveOrdersEvent* event);
    // Whether the below-strength check of the task has been made; kept in
    // memory only, so a loaded game checks once more.
    bool IsStrengthWarned() const { return m_strengthWarned; }
    void SetStrengthWarned(bool warned);
    // The force group's strength is below its reference strength times the
    // acceptable-losses setting.
    bool IsBelowAcceptableStrength() const;
    // An Attack or Probe whose plan attacks through Attack or Probe tasks and
    // holds no Assault task.
    bool IsAttackWithoutAssault() const;
    void AddAbandonMissionEvent(ScenAbandonMissionEvent* event);
    void AddCompleteMissionEvent(ScenCompleteMissionEvent* event);
    // Takes the event out of its list; nothing when it is not listed.
    void RemoveAbandonMissionEvent(const ScenAbandonMissionEvent* event);
    void RemoveCompleteMissionEvent(const ScenCompleteMissionEvent* event);

    // Execution settings.
    void SetMoveRate(int moveRate);
    void SetRouteType(int routeType);
    void SetRateOfFire(int rateOfFire);
    void SetArtyDirectSupportOnly(bool flag);
    void SetSecureCrossing(bool flag);
    void SetPriority(CPodFloat priority);
    void SetSupportCommitted(bool flag);
    void SetSupportDuration(const ZRDuration& duration);
    void SetScheduleFlag(bool flag);
    void SetAttacks(bool flag);
    void SetBypass(bool flag);
    void SetStragglers(bool flag);
    void SetBasing(bool flag);
    void SetAmbush(bool flag);
    void SetRetakePosition(bool flag);
    void SetAvoidFriendlies(bool flag);
    void SetRestLevel(int level);
    void SetSpareFlagOne(bool flag);
    void SetSpareFlagTwo(bool flag);
    void SetSpareCode(int code);
    void SetSpareLimit(int limit);
    void SetSpareValue(CPodFloat value);
    // Kept by the player's plan; not stored, so it does not mark the task changed.
    void SetPlayerPlanIndex(int index) { m_playerPlanIndex = index; }
    // Mission plans walked up a chain of boss tasks stop here: stored plans can
    // form a cycle.
    static constexpr int kMaxPlanChain = 99;
    void SetAmmoLevel(CPodFloat level);
    void SetBasicsLevel(CPodFloat level);
    void SetFuelLevel(CPodFloat level);
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    void SetCrossingMode(int mode);
    void SetTimingFactor(CPodFloat factor);
    void SetFinalFlag(bool flag);

    // ------------------------------------------ status, side lists, deletion
    bool IsSideTask() const { return m_taskClass == kTaskClassSide; }
    bool IsMissionTask() const { return m_taskClass == kTaskClassDerivedMission || m_taskClass == kTaskClassTempMission; }
    // A plan task that its mission plan lists among its tasks or its tasks to
    // be discarded.
    bool IsMissionPlanTask() const;
    bool IsTempObjectiveClass() const { return m_taskClass == kTaskClassTempObjective || m_taskClass == kTaskClassBlank; }
    // Probe, Attack, Assault, Cross River Assault, Bombard.
    bool IsOffensiveType() const;
    bool IsDelayType() const { return m_type == kTaskDelay; }
    // Plan task types 1 to 11 and 34 (not 0, Firebase).
    bool IsAttackRole() const { return IsAttackPhaseTask(); }
    bool IsFupReorgRole() const { return m_planTaskType == kPlanTaskFUPReorg; }
    bool IsInterimRole() const;
    bool IsInterimMoveRole() const;
    bool IsFeederMoveRole() const { return m_planTaskType == kPlanTaskFeederMove; }
    // A Plan Task that its mission plan holds in any of its lists.
    bool IsPlanTaskOfPlanList() const;
    bool HasLinks() const;

    // The side of the task's force; null without a force.
    ScenSide* GetSide() const;
    // The first side, in the scenario's order, whose side tasks hold the task.
    ScenSide* FindOwningSide() const;
    ScenVictoryCondition* GetVictoryCondition() const;
    // The task doctrine's completion tests (the second within 10.0).
    bool IsAchieved() const;
    bool IsNearlyAchieved() const;
    // The governing side task (this one, or the nearest up the chain of boss
    // tasks) has an objective worth points, and this task lies in its area.
    bool IsInScoringObjective() const;
    bool IsArtyDirectSupportInherited() const;

    // A running task (Current or Future) with a force joins its side's
    // registers; the detaches take it out of every side's.
    void AttachToSide();
    void AttachFupReorgToSide();
    void DetachFromSides();
    void DetachFupReorgFromSides();
    void RemoveDerivedPlan(ScenMissionPlan* plan);
    // Observers hear kNotifyChanged with the task.
    void NotifyChanged();
    // Depth first over the preceding tasks; a cycle in stored links ends.
    bool IsLinkedAfter(const ScenTask* task) const;
    // Appends every running task linked to this one, transitively, once.
    void CollectLinkedTasks(TaskSet& tasks) const;
    // Leaves every link list, joining the preceding tasks to the following ones.
    void UnlinkAll();
    // A copy of the other task for re-planning (both must have a force group);
    // the links, events, derived plans and caches stay this task's own.
    void CopyFrom(const ScenTask& other);
    // Clears every reference to the task, then takes it out of its database.
    virtual void Delete();

    // ------------------------------------- type, location, waypoints, extent
    // With a force, the group holds that force alone; with null it is emptied.
    void SetForce(ScenRealForce* force);
    // Crossing tasks take the nearest crossing point (mode 2); others none.
    // Does not mark the task changed.
    void UpdateCrossingPoint();
    ZRPoint<int32_t> GetFirstWaypoint() const;
    ZRPoint<int32_t> GetWaypoint(int index) const { return m_waypoints[index]; }
    int GetWaypointCount() const { return static_cast<int>(m_waypoints.size()); }
    // The waypoint editors keep moving tasks' waypoints on ground the force can
    // reach (Bombard and Fire tasks excepted).
    void SetLocation(const ZRPoint<int32_t>& point);
    void SetWaypoint(const ZRPoint<int32_t>& point, int index);
    void AppendWaypoint(const ZRPoint<int32_t>& point);
    void InsertFirstWaypoint(const ZRPoint<int32_t>& point);
    void InsertWaypointAt(const ZRPoint<int32_t>& point, int index);
    void InsertWaypointAfter(const ZRPoint<int32_t>& point, int index);
    void RemoveWaypoint(int index);
    void RemoveWaypointAt(const ZRPoint<int32_t>& point);
    bool ReplaceWaypoint(const ZRPoint<int32_t>& oldPoint, const ZRPoint<int32_t>& newPoint);
    int CopyWaypointsTo(std::vector<ZRPoint<int32_t>>& points) const;
    // A plain copy: no adjustment, no crossing update, no change mark.
    void LoadWaypoints(const std::vector<ZRPoint<int32_t>>& points);
    // The control value of the cell under the location (the task needs a force).
    bool IsLocationEnemyOccupied() const;
    bool IsLocationEnemyTerritory() const;
    bool IsLocationContested() const;
    // Every waypoint but the last lies in a cell of known enemy presence.
    bool IsApproachThroughEnemy() const;
    ScenFormationSubGroup* FindSubGroupOfForce(const ScenBaseForce* force) const;
    // The stored extent, else the formation's, else the formation effects' for
    // the group's men.
    int GetEffectiveFrontage() const;
    int GetEffectiveDepth() const;
    int GetFormationRadius() const;
    // The terrain grid points of the frontage x depth rectangle around the
    // location, row by row.
    void CollectAreaPoints(std::vector<ZRPoint<int32_t>>& points) const;

    // ---------------------------------------------------------------- settings
    // (frontage + depth) / 4, whole metres.
    int GetAreaRadius() const;
    // The values of the task's force group; null without a force group.
    ForceGroupValues* GetForceGroupValues(bool recompute = false) const;
    void CopySettingsFrom(const ScenTask& other);
    void CopyExecutionSettings(const ScenTask& other);
    ScenTask* FindLeadTask(ScenBaseForce* force) const;
    // missionTask null: the plan's mission task.
    ZRPoint<int32_t> GetObjectiveAnchor(ScenBaseForce* force, ScenTask* missionTask = nullptr) const;
    // Where the force will start: its location, or the objective anchor when
    // the task starts more than a minute from now.
    ZRPoint<int32_t> GetRouteStart() const;
    void SetFormationFrom(const ScenTask& other, bool keepFormation, bool autoExtent,
                          ScenFormationSubGroup* subGroup = nullptr, ScenTask* planTask = nullptr);
    CPodFloat GetAggressionFactor() const;
    // The result codes it sets: 2 short of fuel, 5 turned back by an enemy ahead
    // (and whatever the route's check sets).
    bool CheckApproach(int& result, int routeArgument, int& fuelNeed, int fuelArgument);

    // ------------------------------------- route settings and loss factors
    // 2 (shortest path) for the Shortest route type, else 0.
    static int GetRouteSearchMode(int routeType);
    CPodFloat GetRouteThreatWeight(int routeType) const;
    static bool UsesCover(int routeType);
    // The threat weight and cover flag of the route search for the route type
    // and the plan task type; false for the shortest-path computation.
    static bool GetRouteSearchCosts(int routeType, int planTaskType, CPodFloat& weight, bool& cover);
    // The route of the task's route type: the shortest path, or the search
    // with the type's threat weight and cover.
    void ComputeRoute();
    void ComputeRouteWith(CPodFloat weight, bool cover);
    void ComputeShortestRoute();
    // A Delay's first route point, else its first waypoint; the null point.
    ZRPoint<int32_t> GetDelayStartPoint() const;
    bool HasRoute() const;
    const CPodVector<ZRPoint<int32_t>>& GetRoutePoints() const;
    // The route's points appended to the list.
    void CopyRoutePoints(std::vector<ZRPoint<int32_t>>& points) const;
    // Replaces the route output, stamped now; marks the task changed.
    void SetRoute(const FPRouteOutput& route);
    void ReplaceRouteOutput(const FPRouteOutput& route);
    void AdoptRouteOutput(const FPRouteOutput& route);
    bool IsForceAtLocation() const;
    // Within a terrain cell of the route point at the current index.
    bool IsForceOnRoute() const;
    // Refreshed first when older than 5 minutes, unless kept.
    const FPRouteOutput& GetRouteOutput(bool keep);
    void GetRouteOutputFrom(FPRouteOutput& output, bool keep);
    int32_t GetRouteLength() const;
    int32_t GetRemainingRouteLength() const;
    int32_t GetRouteIndex() const;
    // Where a force joins the route: nowhere (-1) when the other task's
    // sub-group guards or fills in, the start of an empty route, else the
    // route point nearest the given point from the current index on.
    void SetRouteJoinIndex(const ScenTask* other, const ZRPoint<int32_t>& point);
    int32_t GetRouteStatus() const;
    void CopyRouteOutputBeyond(FPRouteOutput& output, int32_t distance) const;
    bool HasRouteBeyond(int32_t distance) const;
    void GetRemainingRoutePoints(std::vector<ZRPoint<int32_t>>& points) const;
    // Without route points: the force is within the distance of the point.
    bool IsNearRouteEnd(const ZRPoint<int32_t>& point, int32_t distance) const;
    CPodFloat GetRouteLegBearing(int index) const;
    ZRDuration GetRouteTravelTime(CPodFloat speed) const;
    ZRDuration GetRouteTravelTimeAlt(CPodFloat speed) const;
    // What is left of the route from its current index, timed at the speed
    // (km/h) over its plain and its weighted length.
    ZRDuration GetRouteTimeEstimate(CPodFloat speed) const;
    ZRDuration GetRouteTimeEstimateAlt(CPodFloat speed) const;
    // Whether the route output shares at least the fraction of its points, over
    // the stretch the distance covers, with what is left of the task's route.
    bool RouteOverlaps(const FPRouteOutput& route, int32_t distance, CPodFloat fraction) const;
    // At least the share of what is left of this route over the distance is
    // not shared with the other: true when this one is empty, false when the
    // other is.
    bool IsRouteDifferentEnough(const FPRouteOutput& route, int32_t distance, CPodFloat share) const;
    ZRPoint<int32_t> GetRouteDestination() const;
    CPodFloat GetRouteFinalBearing() const;
    int32_t GetRouteThreatSum(bool antiPersonnel) const;
    // The group's men are fewer than its establishment's times the setting.
    bool IsBelowLossesThreshold() const;
    CPodFloat GetLossesFactor() const;
    // The setting of a file that kept the old loss fraction.
    static CPodFloat ConvertOldLossesSetting(CPodFloat fraction);

    // ------------------------------------------------------- analysis caches
    // Made on first use; rebuilt when forced or when the clock has moved on
    // since the last rebuild. A rebuild draws from the game's generator.
    ScenTaskAnalysis& GetAnalysis(bool force = false);
    ScenTaskTargetAnalysis& GetTargetAnalysis(bool force = false);
    const std::vector<GridLoc>& GetTargetedSuperGrids(bool force = false);

    // ------------------------------------------------------------------ facing
    // A facing and the distance to the reference point the fallback found (0
    // when none did).
    struct FacingChoice {
        CPodFloat facing;
        int32_t distance = 0;
    };
    // Towards the most threatened of eight sectors around the heading, drawn
    // in proportion to the threat.
    FacingChoice ChooseFacing(ScenTask* linkedTask);
    // Towards the nearest known enemy within 200 mean steps, else the nearest
    // enemy cell; at random without either.
    FacingChoice GetFallbackFacing(const ZRPoint<int32_t>& from) const;
    static CPodFloat GetSectorAngle(int sector);
    static int GetDirectionSector(const GridLoc& from, const GridLoc& to, CPodFloat heading);

    // ------------------------------------------------------------------- times
    void SetStartTime(const ZRDateTime& time);
    void SetEndTime(const ZRDateTime& time);
    void SetHHourTime(const ZRDateTime& time);
    void SetStartAtTime(const ZRDateTime& time);
    void SetObjectiveTime(const ZRDateTime& time);
    void SetPlayerFlag(bool flag);
    void SetChangeKind(int kind);
    void SetVersionCount(int count);
    void SetMajorVersionCount(int count);
    void RaiseChangeKind(int kind);
    void SetVersionStamp(const ZRDateTime& time, bool minor);
    void SetStartTimeClamped(ZRDateTime time);
    void SetEndTimeClamped(ZRDateTime time);
    void SetHHourTimeClamped(ZRDateTime time);
    void SetStartAtTimeClamped(ZRDateTime time);
    void SetObjectiveTimeClamped(ZRDateTime time);
    bool IsHHourSet() const;
    bool IsHHourPending() const;
    bool IsHHourPendingWithinTask() const;
    void SetHHourFrom(const ScenTask& other);
    ZRDuration EstimateLeadTime(const ZRDateTime& requestedStart, int mode, ZRDateTime from,
                                ScenTask* missionTask) const;
    void EstimateTimings(const ScenTask* linkedTask, int mode, ScenTask* missionTask);
    ZRDuration GetRemainingDuration() const;

    // ------------------------------------------------------------------- links
    bool HasNoPrecedingTasks() const { return m_precedingTasks.empty(); }
    bool HasNoFollowingTasks() const { return m_followingTasks.empty(); }
    const TaskList& GetPrecedingTasks() const { return m_precedingTasks; }
    const TaskList& GetFollowingTasks() const { return m_followingTasks; }
    const TaskList& GetAssociatedTasks() const { return m_associatedTasks; }
    bool IsPrecedingTask(const ScenTask* task) const;
    bool IsFollowingTask(const ScenTask* task) const;
    bool IsAssociatedTask(const ScenTask* task) const;
    void AddPrecedingTask(ScenTask* task);
    void AddFollowingTask(ScenTask* task);
    void AddAssociatedTask(ScenTask* task);
    void RemovePrecedingTask(const ScenTask* task);
    void RemoveFollowingTask(const ScenTask* task);
    void RemoveAssociatedTask(const ScenTask* task);
    void AddPrecedingTasks(const TaskSet& tasks);
    void AddFollowingTasks(const TaskSet& tasks);
    void AddAssociatedTasks(const TaskSet& tasks);
    void RemovePrecedingTasks(const TaskSet& tasks);
    void RemoveFollowingTasks(const TaskSet& tasks);
    void RemoveAssociatedTasks(const TaskSet& tasks);
    void AddToPrecedingOf(const TaskSet& tasks);
    void AddToFollowingOf(const TaskSet& tasks);
    void AddToAssociatedOf(const TaskSet& tasks);
    void RemoveFromPrecedingOf(const TaskSet& tasks);
    void RemoveFromFollowingOf(const TaskSet& tasks);
    void RemoveFromAssociatedOf(const TaskSet& tasks);
    void CollectPrecedingTasks(TaskSet& tasks) const;
    void CollectFollowingTasks(TaskSet& tasks) const;
    void CollectAssociatedTasks(TaskSet& tasks) const;
    void InsertPrecedingTask(ScenTask* task, const TaskSet& tasks);
    void InsertFollowingTask(ScenTask* task, const TaskSet& tasks);
    void DetachPrecedingTask(ScenTask* task, const TaskSet& tasks);
    void DetachFollowingTask(ScenTask* task, const TaskSet& tasks);
    void CollectFollowingChain(TaskSet& tasks) const;
    void CollectFollowingLeaves(TaskSet& tasks) const;
    ZRDateTime GetLatestPrecedingEnd(bool skipUnreachable) const;
    ZRDateTime GetEarliestFollowingStart() const;
    ScenTask* FindFollowingTaskOfForce(const ScenBaseForce* force) const;
    bool HasFollowingAttack(bool excludeIndependent) const;
    bool HasFollowingMoveInFormation(int formationType) const;
    ScenTask* GetAssociatedAssault() const;

    // Repairs of a load from an older file that reach other objects (the
    // formation's layout, the mission-event lists, the crossing point); run by
    // the post-load step once the whole database is read, in the task's own
    // database, never inside Serialise. The crossing point needs the map: until
    // one is bound it stays pending, and RepairCrossingPoints finishes it.
    bool NeedsRepairAfterLoad() const;
    // The post-load repair of every task of a database (scenario is its root).
    static void RepairLoadedTasks(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);
    static void RepairCrossingPoints(CPodDatabase& database, ScenScenario& scenario);
    // The data version the task was last loaded from; -1 for a task never loaded.
    int32_t GetLoadedVersion() const { return m_loadedVersion; }

private:
    void AssignType(int32_t type);
    // Lists the task under the entry its sub-group reference names, or under none.
    void ListUnderSubGroupEntry();
    using EventsByTask = std::map<int32_t, std::vector<ScenEvent*>>;
    void RepairAfterLoad(ScenScenario& scenario, const EventsByTask& abandons, const EventsByTask& completes);
    void RepairCrossingPoint(ScenScenario& scenario);
    void CollectFollowingLeavesFrom(TaskSet& tasks, std::vector<const ScenTask*>& seen) const;
    bool HasFollowingAttackFrom(bool excludeIndependent, std::vector<const ScenTask*>& seen) const;
    bool IsLinkedAfterFrom(const ScenTask* task, std::vector<const ScenTask*>& seen) const;
    // Movement class of the reachability rule: the group's, or the force's own
    // for an In-Situ task's location.
    int GetWaypointMovementClass(bool locationRule) const;
    void MakeReachable(ZRPoint<int32_t>& point, bool locationRule) const;
    void SetFormationGuarded(ScenForceFormation* formation, std::vector<const ScenTask*>& clearing);
    int GetControlAtLocation() const;

    int32_t m_status = kTaskFuture;
    CPodIDPtr<ScenMissionPlan> m_missionPlan;
    ZRDateTime m_startTime{0};
    ZRDateTime m_endTime{0};
    ZRDateTime m_hHourTime{0};
    ZRDateTime m_startAtTime{0};
    ZRDateTime m_objectiveTime{0};
    bool m_playerFlag = false;
    TaskList m_precedingTasks;
    TaskList m_followingTasks;
    TaskList m_associatedTasks;
    int32_t m_changeKind = 8;
    ZRDateTime m_versionTime{0};
    int32_t m_versionCount = 0;
    int32_t m_majorVersionCount = 0;
    CPodIDPtr<ScenRealForce> m_assigner;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
    // Written only through AssignType, which moves the on-call revision.
    int32_t m_type = kTaskBlank;
    int32_t m_planTaskType = kPlanTaskUnspecified;
    int32_t m_scenarioType = kTaskBlank;
    bool m_dataWindowFlag = false;
    CPodVector<ZRPoint<int32_t>> m_waypoints;
    ZRPoint<int32_t> m_fupPoint = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> m_planningPointOne = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> m_planningPointTwo = ZRPoint<int32_t>::Null();
    CPodIDPtr<CPodPersistent> m_supportedObject;
    int32_t m_waypointIndex = 0;
    std::unique_ptr<ScenRoute> m_route;
    CPodIDPtr<ScenForceFormation> m_formation;
    int32_t m_formationType = 11;
    CPodIDPtr<ScenFormationSubGroup> m_formationSubGroup;
    // The entry whose namers list the task: that of its sub-group reference
    // while it is resolved, else none.
    const CPodDatabaseEntry* m_subGroupListedUnder = nullptr;
    bool m_formationMove = false;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    CPodFloat m_facing;
    bool m_autoFacing = true;
    bool m_autoExtent = true;
    CPodFloat m_aggression = CPodFloat(0.5);
    CPodFloat m_lossesSetting = CPodFloat(0.5);
    int32_t m_moveRate = kMoveRateNormal;
    int32_t m_routeType = kRouteUnspecified;
    int32_t m_rateOfFire = kRateOfFireNormal;
    bool m_artyDirectSupportOnly = false;
    bool m_secureCrossing = false;
    CPodIDPtr<ScenEvent> m_taskEvent;
    CPodFloat m_priority = CPodFloat(1);
    bool m_supportCommitted = false;
    ZRDuration m_supportDuration;
    bool m_scheduleFlag = false;
    CPodVector<CPodIDPtr<ScenMissionPlan>> m_derivedPlans;
    CPodVector<CPodIDPtr<ScenReceiveOrdersEvent>> m_receiveOrdersEvents;
    bool m_strengthWarned = false;
    CPodVector<CPodIDPtr<ScenAbandonMissionEvent>> m_abandonMissionEvents;
    CPodVector<CPodIDPtr<ScenCompleteMissionEvent>> m_completeMissionEvents;
    int32_t m_taskClass = kTaskClassNone;
    bool m_startReported = false;
    int32_t m_playerPlanIndex = 0;
    bool m_attacks = false;
    bool m_bypass = false;
    bool m_stragglers = true;
    bool m_basing = true;
    bool m_ambush = false;
    bool m_reservedOption = true;
    bool m_retakePosition = true;
    bool m_avoidFriendlies = true;
    bool m_spareFlagOne = false;
    bool m_spareFlagTwo = false;
    int32_t m_spareCode = 0;
    int32_t m_spareLimit = 99999;
    CPodFloat m_spareValue;
    int32_t m_restLevel = kRestNorm;
    CPodFloat m_ammoLevel = CPodFloat(1);
    CPodFloat m_basicsLevel = CPodFloat(1);
    CPodFloat m_fuelLevel = CPodFloat(1);
    CPodIDPtr<ScenCrossingPoint> m_crossingPoint;
    int32_t m_crossingMode = 0;
    CPodFloat m_timingFactor = CPodFloat(1);
    bool m_finalFlag = false;

    int32_t m_loadedVersion = -1;
    std::unique_ptr<ScenTaskAnalysis> m_analysis;
    std::unique_ptr<ScenTaskTargetAnalysis> m_targetAnalysis;
    bool m_repairPending = false;
    bool m_crossingRepairPending = false;
};
