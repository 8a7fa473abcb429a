#pragma once
// One side of the battle: its units and their force trees, its side tasks and
// task registers, its pictures of the enemy, its control grid of the map, its
// supply, air, objective and reinforcement records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/tools/selection/ToolSelectable.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/ScenAirAvailability.h"

class EstabEquipment;
class EstabForce;
class EstabService;
class EstabSide;
class ForceRatioCellSums;
class FPRouteOutput;
class GameAnimEnemyForceHandler;
class GameAnimRealForceHandler;
class GamePlan;
class GameTask;
class GridLoc;
class IntelStrengthProfile;
class Map;
class CPodDatabase;
class ScenScenario;
class ScenBaseForce;
class ScenCASArrivalEvent;
class ScenStrikeEvent;
class ScenStrikeRequest;
class ScenCommand;
class ScenDailySupplyPriority;
class ScenDump;
class ScenContactIndex;
class ScenUnitGrid;
struct ScenControlFlood;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenReinforcementSchedule;
class ScenSideIntel;
class ScenSupplyEntryPoint;
class ScenTask;
class ScenVictoryCondition;
class ScenWithdrawalSchedule;
struct SideEndGameSummary;
struct MoveLocationRequest;
struct DepotSiteCandidate;
struct RearSiteCandidate;
class ZRImage;

class ScenSide : public CPodPersistent, public ToolSelectable, public ZRSubject {
    POD_DECLARE_CLASS(ScenSide)

public:
    // Notification codes of the side's subject.
    static constexpr int kSideTaskAdded = 78000;
    static constexpr int kSideTaskRemoved = 78001;
    static constexpr int kVictoryStatusUpdated = 78002;
    static constexpr int kAirStrikesChanged = 78003;
    static constexpr int kSurrenderStateChanged = 78004;
    static constexpr int kEntryPointAdded = 78005;
    static constexpr int kEntryPointRemoved = 78006;

    // Control values of a control cell.
    static constexpr int kOwnUnitPresent = 0;
    static constexpr int kFriendlyTerritory = 1;
    static constexpr int kKnownEnemyPresent = 2;
    static constexpr int kEnemyTerritory = 3;
    static constexpr int kContested = 4;

    // The five pick lists, by their member number.
    static constexpr int kArtilleryList = 0;
    static constexpr int kArmourList = 1;
    static constexpr int kInfantryList = 2;
    static constexpr int kLogisticsList = 3;
    static constexpr int kHQList = 4;
    static constexpr int kPickLists = 5;

    // More control cells than any map holds (a 4000 km square), and more of
    // them in a row or a column.
    static constexpr int32_t kMaxControlGridSpan = 4000;
    static constexpr int64_t kMaxControlCells = int64_t(kMaxControlGridSpan) * kMaxControlGridSpan;

    using ForceList = CPodVector<CPodIDPtr<ScenRealForce>>;
    using TaskList = CPodVector<CPodIDPtr<ScenTask>>;
    using EstabForceList = CPodIDPtrVector<EstabForce>;
    using IntelForceList = CPodVector<CPodIDPtr<ScenIntelEnemyForce>>;
    using VictoryConditionList = CPodVector<CPodIDPtr<ScenVictoryCondition>>;
    using ReinforcementScheduleList = CPodVector<CPodIDPtr<ScenReinforcementSchedule>>;
    using DailySupplyPriorityList = CPodVector<CPodIDPtr<ScenDailySupplyPriority>>;
    using EntryPointList = CPodVector<CPodIDPtr<ScenSupplyEntryPoint>>;
    using WithdrawalScheduleList = CPodVector<CPodIDPtr<ScenWithdrawalSchedule>>;
    using ImageList = CPodVector<CPodIDPtr<ZRImage>>;
    using AirStrikeList = CPodList<ZRDateTime>;

    ScenSide();
    ~ScenSide() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the two force groups, then takes the side out of its database.
    virtual void Delete();

    // The argument of kSideTaskAdded and kSideTaskRemoved.
    struct SideTaskNotice {
        ScenSide* side;
        ScenTask* task;
    };

    // ------------------------------------------------------------ data model
    EstabSide* GetEstabSide() const;
    void SetEstabSide(EstabSide* estabSide);
    // The establishment side's name; empty without one.
    const char* GetName() const;
    // The establishment side's second picture (its small insignia).
    ZRImage* GetEstabSideImage2() const;
    // True unless the name is exactly "Axis".
    bool IsAllied() const;

    ScenRealForce* GetTopForce() const;
    CPodVectorIterator<ForceList> GetForceIterator() { return CPodVectorIterator<ForceList>(m_forces); }
    const ForceList& GetForces() const { return m_forces; }
    // The same while no force joins or leaves the list (as the force grid keys it).
    uint64_t GetForcesKey() const { return (uint64_t(m_forcesRevision) << 32) | uint64_t(uint32_t(m_forces.size())); }
    CPodVectorIterator<TaskList> GetTasks() { return CPodVectorIterator<TaskList>(m_tasks); }
    const TaskList& GetTaskList() const { return m_tasks; }
    CPodVectorIterator<IntelForceList> GetIntelForceIterator()
    {
        return CPodVectorIterator<IntelForceList>(m_intelForces);
    }
    const IntelForceList& GetIntelForces() const { return m_intelForces; }
    // Counts the changes of the list of contacts, so that caches of it know
    // when to rebuild. Not stored.
    uint32_t GetIntelForcesRevision() const { return m_intelForcesRevision; }
    // The spatial index of the side's contacts that the units' sighting passes
    // ask; made on first use, not stored.
    ScenContactIndex& GetContactIndex();
    CPodVectorIterator<VictoryConditionList> GetVictoryConditionIterator()
    {
        return CPodVectorIterator<VictoryConditionList>(m_victoryConditions);
    }
    const VictoryConditionList& GetVictoryConditions() const { return m_victoryConditions; }

    ScenForceGroup* GetWholeSideForceGroup() const;
    // The root unit of the on-map group; null when the group is empty.
    ScenRealForce* GetOnMapRootForce() const;
    void SetWholeSideForceGroup(ScenForceGroup* group);
    ScenForceGroup* GetOnMapForceGroup() const;
    void SetOnMapForceGroup(ScenForceGroup* group);
    bool IsOnMapGroupChanged() const { return m_onMapGroupChanged; }
    void SetOnMapGroupChanged(bool changed);
    bool IsSlippageReported() const { return m_slippageReported; }
    void SetSlippageReported(bool reported);
    // A player's order was re-timed by the planners; in memory only.
    bool ArePlanTimesChanged() const { return m_planTimesChanged; }
    void SetPlanTimesChanged(bool changed) { m_planTimesChanged = changed; }

    ScenSide* GetOpposingSide() const;
    void SetOpposingSide(ScenSide* side);

    // The completed picture of the enemy, and the one being built.
    ScenSideIntel* GetIntel() const { return m_currentIntel.get(); }
    ScenSideIntel* GetPendingIntel() const { return m_pendingIntel.get(); }
    // The picture built during the minute becomes the current one; the other
    // is cleared to be built next. The per-minute update starts with it.
    void SwapIntel();
    // The collections of the current picture, leaving out the cells near the
    // side's own offensive tasks. Along a route: the far radius is the length
    // of route examined and the option its start distance (0 for none).
    void CollectEnemyCellsNear(const GridLoc& centre, int32_t innerDistance, int32_t radius,
                               std::vector<GridLoc>& out) const;
    void CollectEnemyBlocksNear(const GridLoc& centre, int32_t radius, std::vector<GridLoc>& out) const;
    void CollectEnemyCellsAlongRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t nearRadius,
                                     std::vector<GridLoc>& out, int32_t farRadius, int32_t option) const;
    // Contacts seen now, on the map, within the range of the force and that
    // the force can see.
    void CollectVisibleFreshContacts(const ScenRealForce* force, std::vector<ScenIntelEnemyForce*>& out,
                                     int32_t range) const;

    bool HasBriefing() const { return !m_briefing.empty(); }
    const std::string& GetBriefing() const { return m_briefing; }
    void SetBriefing(const std::string& briefing);
    const std::string& GetCommanderName() const { return m_commanderName; }
    void SetCommanderName(const std::string& name);
    const std::string& GetCommanderTitle() const { return m_commanderTitle; }
    void SetCommanderTitle(const std::string& title);
    const std::string& GetSignatureImagePath() const { return m_signatureImagePath; }
    void SetSignatureImagePath(const std::string& path);
    const std::string& GetDecisiveVictoryText() const { return m_decisiveVictoryText; }
    void SetDecisiveVictoryText(const std::string& text);
    const std::string& GetMarginalVictoryText() const { return m_marginalVictoryText; }
    void SetMarginalVictoryText(const std::string& text);
    const std::string& GetDecisiveDefeatText() const { return m_decisiveDefeatText; }
    void SetDecisiveDefeatText(const std::string& text);
    const std::string& GetMarginalDefeatText() const { return m_marginalDefeatText; }
    void SetMarginalDefeatText(const std::string& text);
    const std::string& GetStalemateText() const { return m_stalemateText; }
    void SetStalemateText(const std::string& text);
    // The default signature picture of the side's kind (below "Graphics\Scenario\Default\").
    std::string GetDefaultSignatureImagePath() const;

    bool IsGameEndForced() const { return m_gameEndForced; }
    void SetGameEndForced(bool forced);
    int32_t GetSupplyLevel() const { return m_supplyLevel; }
    void SetSupplyLevel(int32_t level);
    ZRDuration GetAirStrikeDelay() const { return m_airStrikeDelay; }
    void SetAirStrikeDelay(const ZRDuration& delay);
    GameAnimRealForceHandler* GetRealForceAnimHandler() const { return m_realForceAnimHandler; }
    void SetRealForceAnimHandler(GameAnimRealForceHandler* handler) { m_realForceAnimHandler = handler; }
    GameAnimEnemyForceHandler* GetEnemyForceAnimHandler() const { return m_enemyForceAnimHandler; }
    void SetEnemyForceAnimHandler(GameAnimEnemyForceHandler* handler) { m_enemyForceAnimHandler = handler; }

    // Units taken off the map through the side's objectives.
    int CountExitedUnits() const;
    // Side tasks that started and still run end a minute ago.
    void EndRunningTasks();
    // No on-map root unit, no forced game end and no unit exited.
    bool IsEliminated() const;

    // Stored figures of the other Parts of the side, read and written by them.
    CPodFloat GetSideFactorA() const { return m_sideFactorA; }
    CPodFloat GetSideFactorB() const { return m_sideFactorB; }
    int32_t GetSideOption() const { return m_sideOption; }
    CPodVector<ScenAirAvailability>& GetAirAvailability() { return m_airAvailability; }
    AirStrikeList& GetPlayerAirStrikes() { return m_playerAirStrikes; }
    AirStrikeList& GetStaffAirStrikes() { return m_staffAirStrikes; }
    // The weight the side gives an attack's supply; no record of the side
    // stores one, so it stays 1.0 unless set, and goes with the side.
    CPodFloat GetAttackSupplyFactor() const { return m_attackSupplyFactor; }
    void SetAttackSupplyFactor(CPodFloat factor) { m_attackSupplyFactor = factor; }
    // Close air support has arrived for the side's staff: its count is what
    // a call for fire can spread.
    bool HasAirSupport() const { return !m_staffAirStrikes.empty(); }
    int32_t GetAvailableAirStrikeCount() const { return int32_t(m_staffAirStrikes.size()); }
    // The enemy contacts among the unit's visible threats that lie within the
    // reach of the point (the unit's location for the null point).
    void CollectContactsInReach(const ScenRealForce* unit, const ScenTask* task,
                                std::vector<ScenIntelEnemyForce*>& contacts, int32_t reach,
                                const ZRPoint<int32_t>& point) const;
    ScenDump& GetDailySupplyDump() const { return *m_dailySupplyDump; }
    ScenDump& GetSupplyRunDump() const { return *m_supplyRunDump; }
    const ReinforcementScheduleList& GetReinforcementSchedules() const { return m_reinforcementSchedules; }
    ReinforcementScheduleList& GetReinforcementSchedules() { return m_reinforcementSchedules; }
    const EntryPointList& GetEntryPoints() const { return m_entryPoints; }
    const EntryPointList& GetSupplyEntryPoints() const { return m_supplyEntryPoints; }
    const DailySupplyPriorityList& GetDailySupplyPriorities() const { return m_dailySupplyPriorities; }
    CPodVectorIterator<const DailySupplyPriorityList> GetDailySupplyPriorityIterator() const
    {
        return CPodVectorIterator<const DailySupplyPriorityList>(m_dailySupplyPriorities);
    }
    const WithdrawalScheduleList& GetWithdrawalSchedules() const { return m_withdrawalSchedules; }
    const ImageList& GetImages() const { return m_images; }
    int32_t GetLegacyPointsPerKill() const { return m_legacyPointsPerKill; }
    CPodFloat GetVictoryStatus() const { return m_victoryStatus; }
    CPodFloat GetCurrentVictoryStatus() const { return m_currentVictoryStatus; }
    int32_t GetSurrenderState() const { return m_surrenderState; }
    ZRDuration GetSurrenderCountdown() const { return m_surrenderCountdown; }

    // Makes the side the objective's, appends it (no duplicate test) and marks
    // the side changed.
    void AddVictoryCondition(ScenVictoryCondition* condition);
    // Appends a side task, marks the side changed and notifies kSideTaskAdded.
    void AddSideTask(ScenTask* task);

    // ------------------------------------------------------- task registers
    // Removes the first entry, marks the side changed and notifies
    // kSideTaskRemoved; a task not listed changes nothing.
    void RemoveSideTask(ScenTask* task);
    // Each add lists a task once; add and remove mark the side changed, even
    // when nothing changed.
    void AddAttackTask(ScenTask* task);
    void RemoveAttackTask(const ScenTask* task);
    bool HasAttackTask(const ScenTask* task) const;
    void AddFupReorgTask(ScenTask* task);
    void RemoveFupReorgTask(const ScenTask* task);
    bool HasFupReorgTask(const ScenTask* task) const;
    void AddDelayTask(ScenTask* task);
    void RemoveDelayTask(const ScenTask* task);
    bool HasDelayTask(const ScenTask* task) const;
    const TaskList& GetAttackTasks() const { return m_offensiveTasks; }
    const TaskList& GetFupReorgTasks() const { return m_fupReorgTasks; }
    const TaskList& GetDelayTasks() const { return m_delayTasks; }

    // A task of the forming-up register lies within the distance plus half its
    // frontage of the point.
    bool IsNearFupReorgTask(const ZRPoint<int32_t>& point, int32_t distance) const;
    // Makes a side task of the type with a new empty group; the caller lists it.
    ScenTask* CreateSideTask(int taskType);
    // Secure-crossing side tasks at a crossing without a bridge become bridge
    // building; a task with no crossing to read stays as it is.
    void ConvertSecureCrossingTasks();
    void MergeIntoSideTaskGroups(const ScenForceGroup& group);
    // The locations of the forming-up and then the attack tasks, each once.
    void CollectAttackTaskLocations(std::vector<ZRPoint<int32_t>>& points) const;
    struct TaskRing {
        ZRPoint<int32_t> location;
        int32_t halfFrontage = 0;
    };
    // Tasks between the inner and outer distance (each plus half the task's
    // frontage) of the point, and beyond the inner one of the second point.
    void CollectAttackTaskRings(const ZRPoint<int32_t>& point, int32_t inner, int32_t outer,
                                std::vector<TaskRing>& rings, const ZRPoint<int32_t>& secondPoint) const;
    // A forming-up or attack task of another group lies near the route, the
    // point (unless null) being away from it.
    bool IsRouteNearOwnAttackTask(const ScenBaseForce* force, const FPRouteOutput& route, int32_t margin,
                                  const ZRPoint<int32_t>& point, int32_t distance) const;
    // A delaying action starts near the route but away from its end.
    bool IsRouteNearDelayTask(const FPRouteOutput& route, int32_t margin, int32_t distance) const;
    // Of the side tasks of the type running now, the nearest closer than 99999.
    ScenTask* FindNearestCurrentTaskOfType(int taskType, const ZRPoint<int32_t>& point) const;
    // The nearest ground entry point active today on own or friendly ground.
    ScenSupplyEntryPoint* FindNearestSafeGroundEntryPoint(const ZRPoint<int32_t>& point) const;

    // ----------------------------------------------------------- objectives
    // Clears the objective's side, erases its entry and marks the side
    // changed; an objective not listed changes nothing.
    void RemoveVictoryCondition(ScenVictoryCondition* condition);
    // The last objective of the task in list order, or null.
    ScenVictoryCondition* FindVictoryConditionForTask(const ScenTask* task) const;
    bool IsTaskObjectiveScoring(const ScenTask* task) const;
    // A running objective with points left has a current plan working on it.
    bool IsActiveObjectivePursued() const;
    bool DoAllTasksHaveObjectives() const;
    // The side's other objectives of the condition's link group (none for 0).
    bool CollectLinkPartners(const ScenVictoryCondition* condition, std::vector<ScenVictoryCondition*>& out) const;
    // Every objective of the group number, 0 included.
    bool CollectLinkGroup(int32_t group, std::vector<ScenVictoryCondition*>& out) const;
    int GetLinkGroupOccupationAchieved(const ScenVictoryCondition* condition) const;
    int GetLinkGroupCompletionAchieved(const ScenVictoryCondition* condition) const;
    // The link-group bookkeeping of an evaluation pass.
    void ClearLinkCounts();
    bool MayCountLinked(const ScenVictoryCondition* condition) const;
    // Raises the condition's partners to the group's largest point values.
    void EqualiseLinkGroup(ScenVictoryCondition* condition);
    bool AreActiveObjectivePlansAbandoned() const;

    // ------------------------------------------ victory points and surrender
    static constexpr int kDecisiveVictory = 0;
    static constexpr int kMarginalVictory = 1;
    static constexpr int kDraw = 2;
    static constexpr int kMarginalDefeat = 3;
    static constexpr int kDecisiveDefeat = 4;
    static const char* GetVictoryResultLabel(int result);
    // Surrender states.
    static constexpr int kNoSurrender = 0;
    static constexpr int kSurrenderOffered = 1;
    static constexpr int kSurrendered = 2;

    void AddEnemyMenKilled(int32_t count);
    // AFVs count as AFVs, self-propelled artillery as its guns, guns as guns.
    void RecordEnemyEquipmentLoss(EstabEquipment* equipment, int32_t count);
    void ClearKillCounts();
    int32_t GetEnemyMenKilled() const { return m_enemyMenKilled; }
    int32_t GetEnemyAFVsDestroyed() const { return m_enemyAFVsDestroyed; }
    int32_t GetEnemyGunsDestroyed() const { return m_enemyGunsDestroyed; }
    // Forces of the opposing side destroyed with the loss kind (fate).
    int CountEnemyUnitsLost(int lossKind) const;
    void SetKillTargetFraction(CPodFloat fraction);
    void SetKillPoints(int32_t points);
    void SetEnemyMenTotal(int32_t men);
    void SetObjectivePointsMaximum(int32_t points);
    void SetFullVictoryPoints(int32_t points);
    // An older scenario's points per man killed, converted at the next read.
    void SetLegacyPointsPerKill(int32_t points);
    // An older scenario's pending kill figures are converted at the first read.
    CPodFloat GetKillTargetFraction();
    int32_t GetKillPoints();
    void UpdateEnemyMenTotal();
    int32_t GetEnemyMenTotal() const { return m_enemyMenTotal; }
    int32_t GetObjectivePointsAchieved() const { return m_objectivePointsAchieved; }
    int32_t GetObjectivePointsCurrent() const { return m_objectivePointsCurrent; }
    int32_t GetObjectivePointsMaximum() const { return m_objectivePointsMaximum; }
    int32_t GetStoredFullVictoryPoints() const { return m_fullVictoryPoints; }
    int GetKillPointsAchieved();
    int GetPointsAchieved();
    int GetPointsCurrent();
    int GetPointsMaximum();
    // The stored full-victory points, or the maximum when they are 0.
    int GetFullVictoryPoints();
    void ComputeObjectivePointsMaximum();
    // The minute's evaluation of every objective and the two sums.
    void EvaluateVictoryConditions();
    void ComputeVictoryFractions(CPodFloat& achieved, CPodFloat& current, int& percent);
    // Both sides' fractions give the victory status; notifies kVictoryStatusUpdated.
    void UpdateStrengthStatus();
    static int GetResultForStatus(CPodFloat status);
    int GetVictoryResult() const;
    int GetCurrentVictoryResult() const;
    void GetDebriefing(std::string& text, std::string& signature) const;
    void FillEndGameSummary(SideEndGameSummary& summary);
    void OfferSurrender();
    void Surrender();
    // The minute's countdown of a pending offer.
    void UpdateSurrenderOffer();


    // ------------------------------------------- forces list and set-up defaults
    void SetTopForce(ScenRealForce* force);
    // The command of the top force.
    ScenCommand* GetTopCommand() const;
    void AddForce(ScenRealForce* force);
    // Removes the first entry of the force; a force not listed changes nothing.
    void RemoveForce(ScenRealForce* force);
    // The opposing side's intake of a new unit: the unit makes its copy for this
    // side, which the side lists among its enemy units.
    ScenIntelEnemyForce* AddIntelForceFor(ScenRealForce* force);
    void RemoveIntelForceFor(ScenRealForce* force);
    // Reinforcements that no schedule of the side names become inactive.
    void DeactivateUnscheduledReinforcements();
    int32_t GetIntelGridColumns() const { return m_intelGridColumns; }
    int32_t GetIntelGridRows() const { return m_intelGridRows; }
    void SetDefaultDebriefing();
    // Sizes both pictures to the scenario's map in intel grid cells.
    void InitialiseIntelGrids();
    void SetInitialOrdersDelayFactor(CPodFloat factor);
    void SetInitialOrdersDelayPeriod(const ZRDuration& period);
    CPodFloat GetStoredInitialOrdersDelayFactor() const { return m_initialOrdersDelayFactor; }
    ZRDuration GetInitialOrdersDelayPeriod() const { return m_initialOrdersDelayPeriod; }
    // The factor in force now: the stored factor at the scenario's start, moving
    // to 1.0 over the period.
    CPodFloat GetInitialOrdersDelayFactor() const;

    // The post-load repair of sides read from files that are older than the
    // force groups and the debriefing texts.
    static void RepairOldSides(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);
    // Adds every unit on the map or due as a reinforcement (and destroyed ones
    // of files older than the stored group, when asked) at its place in the tree.
    void BuildWholeSideForceGroup(bool includeDestroyed);
    // Adds the on-map units of the whole-side group below their nearest superior.
    void BuildOnMapForceGroup();

    // ------------------------------------------------------------ control grid
    // Sizes the grid to the map in 1000-unit cells, every cell friendly
    // territory; the same dimensions keep the values.
    void ResizeControlGrid(const Map& map);
    // Seeds the grid from both sides' on-map units by a movement-cost flood over
    // the current scenario's terrain table (the map is not read).
    void ComputeInitialControl(const Map& map);
    // The per-minute refresh from the own units and the perceived enemy units.
    void RefreshControlGrid();
    int32_t GetControlGridColumns() const { return m_controlGridColumns; }
    int32_t GetControlGridRows() const { return m_controlGridRows; }
    const CPodVector<uint8_t>& GetControlGrid() const { return m_controlGrid; }
    // The control value of the cell under the point; friendly territory for a
    // point off the grid.
    int GetCellControl(const ZRPoint<int32_t>& point) const;
    int GetCellControl(int32_t column, int32_t row) const;
    // Ignored off the grid.
    void SetCellControl(int32_t column, int32_t row, int value);
    // The establishment's default enemy firepower weighted by the cell's control.
    int GetDefaultEnemyFirepowerAt(const ZRPoint<int32_t>& point, bool antiPersonnel) const;
    int GetEnemyFireCoverAt(const ZRPoint<int32_t>& point, bool antiPersonnel, bool withoutDefault) const;
    // Appends the intel-grid cells of the 3 x 3 block around the cell, clipped
    // to the intel grid, column by column.
    void GetNeighbourGridLocs(const GridLoc& cell, std::vector<GridLoc>& out) const;
    // Ring searches; the centre of a cell drawn among the nearest ring's finds,
    // or the null point.
    ZRPoint<int32_t> FindNearestEnemyCell(const ZRPoint<int32_t>& point, int range) const;
    ZRPoint<int32_t> FindNearestEnemyOccupiedCell(const ZRPoint<int32_t>& point, int range) const;

    // --------------------------------------------------- proximity queries
    // The nearest on-map force (base) closer than 99999, the first of equals.
    ScenRealForce* FindNearestForce(const ZRPoint<int32_t>& point) const;
    ScenRealForce* FindNearestBase(const ZRPoint<int32_t>& point) const;
    // The distance to the nearest on-map force, or the range when none is closer.
    int32_t GetNearestOwnUnitDistance(const ZRPoint<int32_t>& point, int32_t range) const;
    // The distance to the nearest control-cell centre of value 0 (own unit), or of
    // value 2 or 3 (enemy), in a window of range / 1000 cells; the range when none.
    int32_t GetNearestOwnCellDistance(const ZRPoint<int32_t>& point, int32_t range) const;
    int32_t GetNearestEnemyCellDistance(const ZRPoint<int32_t>& point, int32_t range) const;
    // A contact on the map, neither routing nor recovering from a rout, not
    // farther than the distance.
    bool IsEnemyContactWithin(const ZRPoint<int32_t>& point, int32_t distance) const;
    bool CollectEnemyContactsWithin(std::vector<ScenIntelEnemyForce*>& out, const ZRPoint<int32_t>& point,
                                    int32_t distance) const;
    // The smallest distance of an on-map contact within the range, or the range.
    int32_t GetNearestKnownEnemyDistance(const ZRPoint<int32_t>& point, int32_t range) const;
    // Men of breaking units near a point: contacts seen in the last 5 minutes, and
    // the side's own on-map forces but the excluded one; armoured units count
    // five times over within the armour range.
    int32_t SumRoutingEnemyPersonnelNear(const ZRPoint<int32_t>& point, int32_t armourRange, int32_t range) const;
    int32_t SumRoutingOwnPersonnelNear(const ZRPoint<int32_t>& point, int32_t armourRange, int32_t range,
                                       const ScenBaseForce* excluded) const;
    // Clears the list, then draws the contacts that threaten the unit: its
    // visible threats, then hostile contacts along the task's route or, with no
    // route and a range beyond 2000, hostile contacts of the whole picture.
    void CollectThreatsToForce(ScenRealForce* unit, ScenTask* task,
                               std::vector<CPodPtr<ScenIntelEnemyForce>>& threats, int32_t range) const;
    // A contact seen in the last 10 minutes assaults, unbroken, within the
    // range of the point (of the unit's location for the null point).
    bool IsEnemyAssaultingWithinRange(const ScenBaseForce* unit, int32_t range,
                                      const ZRPoint<int32_t>& point) const;
    // The contact with the most men within a grid cell's radius; the first of equals.
    ScenIntelEnemyForce* FindLargestEnemyContactNear(const ZRPoint<int32_t>& point) const;
    // On-map contacts no older than the age class in the 3 x 3 intel cells
    // around the cell.
    void GetIntelForcesInCell(std::vector<ScenIntelEnemyForce*>& out, const GridLoc& cell,
                              int32_t largestAgeClass) const;
    // The nearest contact seen well in the last ten minutes.
    ScenIntelEnemyForce* FindNearestFreshContact(const ZRPoint<int32_t>& point, int32_t range) const;
    // Adds the figures of every contact on the map to the profile; each sum wraps
    // in 16 bits.
    void SumEnemyStrengthProfile(IntelStrengthProfile& profile) const;
    // The on-map group against the sum of the contacts.
    CPodFloat GetEnemyForceRatio() const;
    // A task of the attack register lies within the distance plus half its
    // frontage of the point.
    bool IsNearAttackTask(const ZRPoint<int32_t>& point, int32_t distance) const;
    // A cell of the 3 x 3 intel block around the point, not near a listed cell,
    // lies within a cell radius of an attack task.
    bool IsNearOwnOffensiveTask(const ZRPoint<int32_t>& point, const std::vector<GridLoc>* cells) const;
    // A fresh contact lies within the radius of a route point from first to last
    // (ahead of the origin along that point's bearing, when asked).
    bool IsRouteThreatened(const FPRouteOutput& route, int32_t firstIndex, int32_t lastIndex, int32_t radius,
                           bool aheadOnly, const ZRPoint<int32_t>& origin) const;

    // ------------------------------------------------- location scoring
    // Appends a scored candidate for every cell around the request's point
    // that the group can reach (and, unless asked not to, route to); the
    // higher the score, the better the place.
    void ScoreMoveLocations(const MoveLocationRequest& request) const;
    // Control cells behind the own units within the search rectangle of the
    // reference points, as sites for the group's depot or rear area; scored
    // as costs (the lower, the better) and appended.
    void FindDepotSites(ScenForceGroup& group, const ZRPoint<int32_t>& searchPoint,
                        const std::vector<ZRPoint<int32_t>>& references, int32_t innerHalfSize,
                        int32_t outerHalfSize, CPodFloat bearing, bool excludeOwnCell,
                        std::vector<DepotSiteCandidate>& out) const;
    void FindRearSites(ScenForceGroup& group, const ZRPoint<int32_t>& searchPoint,
                       const std::vector<ZRPoint<int32_t>>& references, int32_t innerHalfSize,
                       int32_t outerHalfSize, CPodFloat bearing, bool excludeOwnCell,
                       std::vector<RearSiteCandidate>& out) const;
    // The list point strictly nearest, closer than 99999; the null point.
    static ZRPoint<int32_t> FindNearestPoint(const std::vector<ZRPoint<int32_t>>& points,
                                             const ZRPoint<int32_t>& point);
    static bool IsInAnyRect(const std::vector<ZRRect<int32_t>>& rects, const ZRPoint<int32_t>& point);
    // Of the entry points active now, the nearest closer than 99999; null.
    ScenSupplyEntryPoint* FindNearestActiveEntryPoint(const ZRPoint<int32_t>& point) const;

    // ------------------------------------------------- force and task queries
    // Copies of the side's groups into the first four groups of a player's plan.
    void CopyWholeSideGroupToPlanOwn(GamePlan& plan) const;
    void CopyWholeSideGroupToPlanEnemy(GamePlan& plan) const;
    void CopyOnMapGroupToPlanOwn(GamePlan& plan) const;
    void CopyOnMapGroupToPlanEnemy(GamePlan& plan) const;
    // Every side task's group becomes a copy of the on-map group.
    void RefreshSideTaskForceGroups();
    ScenReinforcementSchedule* GetReinforcementSchedule() const;
    void SetReinforcementSchedule(ScenReinforcementSchedule* schedule);
    // The men of the on-map group and of every pending arrival of the current
    // schedule.
    int32_t GetPersonnelWithScheduledReinforcements() const;
    // Adds the groups of the current schedule's pending arrivals due by the time.
    void AddReinforcementsDueBy(ScenForceGroup& group, const ZRDateTime& time) const;
    // Moves the side tasks' times after the scenario's start and end have moved.
    void ShiftTimes(const ZRDateTime& oldStart, const ZRDateTime& oldEnd);
    // Holds the side tasks' times within the scenario's start and end.
    void FitTasksToScenarioTimes();
    // Side tasks that are current or future.
    int32_t CountActiveTasks() const;
    // The first side task whose player-plan index is the game task's id.
    ScenTask* FindTaskForGameTask(const GameTask& gameTask) const;
    // On-map units, neither routing nor recovering from a rout, not farther than
    // the range.
    bool HasUnitNear(const ZRPoint<int32_t>& point, int32_t range) const;
    bool CollectForcesNear(std::vector<ScenRealForce*>& out, const ZRPoint<int32_t>& point, int32_t range) const;
    // The force-ratio figures of the units CollectForcesNear finds, summed as
    // DetermineForceRatioValues sums them; null when it finds none. Valid until
    // the next call.
    const ForceGroupValues* SumRatioFiguresNear(const ZRPoint<int32_t>& point, int32_t range) const;
    // The side's air-defence units whose anti-air range covers the point.
    void CollectAirDefenceUnitsCovering(std::vector<ScenRealForce*>& out, const ZRPoint<int32_t>& point) const;

    // ---------------------------------------------------------- pick lists
    // Refills the five lists from the establishment database of the side.
    void RebuildEstabPickLists();
    const EstabForceList& GetEstabPickList(int list) const { return m_estabPickLists[list]; }
    // A unit type of the list at the echelon, or the nearest larger one that has
    // some, of the service when given; drawn without moving the game's sequence.
    EstabForce* PickRandomEstab(int list, EstabService* service, int echelon) const;
    // An infantry company of any service.
    EstabForce* PickDefaultEstab() const;
    // The unit type a contact is shown as, asked of the side that owns its real unit.
    EstabForce* ChooseSubstituteEstab(const ScenIntelEnemyForce* contact, EstabService* fallbackService) const;
    // Contacts without a usable unit type get a substitute when a list is given
    // to report them in.
    void ValidateIntelForces(std::vector<std::string>* errors);
    // The side task of the type nearest to the point, closer than 99999; the
    // first of equals; null when none.
    ScenTask* FindNearestTaskOfType(int taskType, const ZRPoint<int32_t>& point) const;

    // ------------------------------- minute update and on-map set-up functions
    // Once a game minute (and when a game is prepared, resumed or opened): the
    // intelligence pictures swap, air strikes age, a surrender offer counts
    // down, the control grid and the objectives are refreshed, and the side
    // checks whether its whole on-map force must re-plan.
    void UpdateMinute();
    // Schedules a re-plan of the on-map root an hour on when the side is not
    // weaker than the enemy it knows and its objectives' plans are all abandoned.
    void CheckReplanAll();
    // Every on-map base's depot gets its initial stocks.
    void InitialiseOnMapDumps();
    // Every on-map unit gets its supplying base and loses its entry point.
    void DetermineBasesForOnMapUnits();
    // The on-map base units in walk order, appended.
    void GetOnMapBases(std::vector<CPodPtr<ScenRealForce>>& out) const;
    // The senior base of the on-map group, or null.
    ScenRealForce* GetSeniorBase() const;

    // -------------- reinforcement options, entry points, daily supply priorities
    static constexpr int kStandardReinforcements = 0;
    static constexpr int kFavourOwnSide = 1;
    static constexpr int kFavourOpposingSide = 2;
    static constexpr int kNoReinforcements = 3;

    // The argument of kEntryPointAdded and kEntryPointRemoved.
    struct EntryPointNotice {
        CPtr<ScenSide> side;
        CPtr<ScenSupplyEntryPoint> entryPoint;
    };

    CPodVectorIterator<ReinforcementScheduleList> GetReinforcementScheduleIterator()
    {
        return CPodVectorIterator<ReinforcementScheduleList>(m_reinforcementSchedules);
    }
    void AddReinforcementSchedule(ScenReinforcementSchedule* schedule);
    void RemoveReinforcementSchedule(ScenReinforcementSchedule* schedule);
    // The schedule kinds the side has (0, 1, 2 in order), then 3 when a mobile
    // force is on the map.
    void GetReinforcementOptions(std::vector<int>& out) const;
    // 3 chooses no schedule; 0 to 2 draw one of the schedules of that kind. A
    // kind without schedules (or any other code) is refused: false, nothing
    // chosen, nothing drawn.
    bool ChooseReinforcementOption(int code);

    void AddEntryPoint(ScenSupplyEntryPoint* entryPoint);
    void RemoveFromEntryPoints(ScenSupplyEntryPoint* entryPoint);
    void AddSupplyEntryPoint(ScenSupplyEntryPoint* entryPoint);
    void RemoveSupplyEntryPoint(ScenSupplyEntryPoint* entryPoint);
    bool HasEntryPoint(const ScenSupplyEntryPoint* entryPoint) const;
    bool HasSupplyEntryPoint(const ScenSupplyEntryPoint* entryPoint) const;
    // Every schedule lacking the entry point gets it.
    void AddEntryPointToSchedules(ScenSupplyEntryPoint* entryPoint);
    // Out of both lists and every schedule.
    void RemoveEntryPoint(ScenSupplyEntryPoint* entryPoint);
    CPodVectorIterator<const EntryPointList> GetSupplyEntryPointIterator() const
    {
        return CPodVectorIterator<const EntryPointList>(m_supplyEntryPoints);
    }
    // The arrival entry points of the chosen schedule, else the supply entry points.
    const EntryPointList& GetEntryPointList() const;
    CPodVectorIterator<const EntryPointList> GetEntryPointIterator() const
    {
        return CPodVectorIterator<const EntryPointList>(GetEntryPointList());
    }
    int GetEntryPointCount() const { return static_cast<int>(GetEntryPointList().size()); }

    void AddDailySupplyPriority(ScenDailySupplyPriority* priority);
    // The first record of the day, or null.
    ScenDailySupplyPriority* FindDailySupplyPriority(int day) const;
    // One record per day of the current scenario.
    void SyncDailySupplyPriorities();
    // One record per day of a scenario of that many days; new records go into
    // the side's own database.
    void SyncDailySupplyPriorities(int days);
    // Player strikes that lapsed pass to the staff for five minutes; staff
    // strikes that lapsed are dropped.
    void AgeAirSorties();
    // The post-load repair: daily priorities in step with the loaded scenario's
    // days, and the supply entry points of files older than 84. A span of more
    // than kMaxRepairedDays days (ten years) is damaged data.
    static constexpr int kMaxRepairedDays = 3653;
    static void RepairDailySupplyPriorities(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

    // ------------------------------------------------------ supply distribution
    // Half a day's supply per run, or the whole day in the evening run of a
    // day that has only that one.
    CPodFloat GetSupplyRunFactor() const;
    // The first entry point active now that lists the unit.
    ScenSupplyEntryPoint* FindEntryPointServing(const ScenRealForce* unit) const;
    // One supply run of the side (at 06:00 and 18:00).
    void DetermineDailyResupply();
    // The run's pool to the entry points by their day's priorities, the bases
    // allocated to them and each entry point's delivery.
    void DistributeSupplyArrivals(const std::vector<CPodPtr<ScenRealForce>>& bases);
    // Bases fed from an entry point of their own, or from no base, are cut off.
    void ReportBlockedSupplyRoutes(const std::vector<CPodPtr<ScenRealForce>>& bases);

    // ----------------------------------------------- air strikes of the side
    static constexpr int kMaxAirStrikes = 20;
    // One availability record per scenario day; the daily supply records and
    // the entry points' records follow the scenario's day count.
    void SetAirAvailabilityDays(int days);
    // The day's arrivals at random times between High Sun and Dusk.
    void ScheduleDailyAirStrikes();
    ScenCASArrivalEvent* ScheduleAirStrikeArrival(const ZRDateTime& from, const ZRDateTime& to);
    // Poor visibility may turn the flight back; otherwise the side's player
    // (or its staff) holds one more strike for 30 minutes.
    void OnAirStrikeArrival(ScenCASArrivalEvent& arrival);
    // Spends held strikes (type 2) or the day's allowance (type 3); a request
    // that finds nothing to spend is deleted.
    void HandleStrikeRequest(ScenStrikeRequest& request);
    ScenStrikeEvent* ScheduleStrike(ScenStrikeRequest* request, const ZRDateTime& time, const ZRPoint<int32_t>& target,
                                    int kind, int requestType, int count, const ZRDuration& duration);
    ZRDuration GetTimeToFirstPlayerStrikeLapse() const;
    ZRDuration GetTimeToLastPlayerStrikeLapse() const;
    // The top force is under direct human control.
    bool IsPlayedByHuman() const;

private:
    int GetControlIndex(int32_t column, int32_t row) const;
    ScenRealForce* FindNearestOnMapForce(const ZRPoint<int32_t>& point, bool basesOnly, int32_t& best) const;
    // The list positions, ascending, of the own units or the contacts (by
    // where the side places them) that may lie within the square of the half
    // side about the point; false when the whole list is to be walked instead.
    bool CollectOwnWithin(const ZRPoint<int32_t>& point, int32_t half, std::vector<int32_t>& out,
                          bool sorted = true) const;
    bool CollectContactsWithin(const ZRPoint<int32_t>& point, int32_t half, std::vector<int32_t>& out) const;
    // Visits, in list order, at least the contacts placed within the square
    // until the visit answers false.
    template <class Visit>
    void ForContactsWithin(const ZRPoint<int32_t>& point, int32_t half, Visit visit) const;
    int32_t GetNearestCellDistance(const ZRPoint<int32_t>& point, int32_t range, bool own) const;
    ZRPoint<int32_t> SearchEnemyRings(const ZRPoint<int32_t>& point, int range, bool occupiedOnly) const;

    // A stored grid whose cell count differs from its dimensions is resized.
    void CheckControlGridSize();
    // Schedules the strike the request asks for; false when nothing is spent.
    bool ServeStrikeRequest(ScenStrikeRequest& request, ScenScenario& scenario);

    std::string m_briefing;
    CPodFloat m_initialOrdersDelayFactor{1.0};
    ZRDuration m_initialOrdersDelayPeriod;
    CPodIDPtr<EstabSide> m_estabSide;
    CPodIDPtr<ScenRealForce> m_topForce;
    ForceList m_forces;
    // The positions in the list of the forces on the map and breaking when the
    // breaking revision was last read; never stored.
    mutable std::vector<int32_t> m_breakingForces;
    mutable uint64_t m_breakingForcesRevision = ~uint64_t(0);
    // Counts the changes of the list of forces; with the grid of where they
    // stand, for the nearest-unit searches. Neither is stored.
    uint32_t m_forcesRevision = 0;
    mutable std::unique_ptr<ScenUnitGrid> m_forceGrid;
    ScenUnitGrid& GetForceGrid() const;
    // The last SumRatioFiguresNear, kept while what it read holds: the point
    // and range, the list of forces (forces key), the units' objects (the
    // database's unit stamp) and every unit's status, location and ratio
    // figures (the forces' ratio figures revision). Several tasks of one unit
    // ask for the same sum in turn. Not stored.
    struct NearbyRatioSum {
        bool known = false;
        bool any = false;
        ZRPoint<int32_t> point;
        int32_t range = 0;
        uint64_t forcesKey = 0;
        uint64_t unitStamp = 0;
        uint64_t figuresRevision = 0;
        ForceGroupValues values;
    };
    mutable NearbyRatioSum m_nearbyRatioSum;
    // The force-ratio sums of the side's units by the cells they stand in, for
    // SumRatioFiguresNear's misses. Kept while the list (forces key) and the
    // units' objects (unit stamp) hold, and only when the list names each unit
    // once and has no holes; a move of the ratio figures revision has the
    // units it was raised for looked at again (those whose latest raise is
    // newer when its log no longer reaches back). Not stored.
    struct NearbyRatioMembers {
        uint64_t forcesKey = 0;
        uint64_t unitStamp = 0;
        uint64_t figuresRevision = 0;
        bool distinct = false;
        std::unique_ptr<ForceRatioCellSums> cells;
        std::vector<const ScenBaseForce*> changed;
        // The revision the cells were last brought up to, before the latest
        // follow, for kRaisedSince.
        uint64_t since = 0;
        // What FollowNearbyRatioMembers answers for no change and for the
        // units raised after since.
        static const std::vector<const ScenBaseForce*> kNone;
        static const std::vector<const ScenBaseForce*> kRaisedSince;
    };
    mutable NearbyRatioMembers m_nearbyRatioMembers;
    // Brings the kept cells' list up to the forces key and unit stamp and
    // answers which units' figures changed since the last call (kNone, or
    // kRaisedSince when the log no longer reaches back or names more raises
    // than there are units); null when the units must be summed in their order.
    const std::vector<const ScenBaseForce*>* FollowNearbyRatioMembers(uint64_t forcesKey, uint64_t unitStamp,
                                                                      uint64_t figuresRevision) const;
    // DetermineForceRatioValues over the units at the positions, in list order.
    void SumRatioFiguresInOrder(std::vector<int32_t>& positions, std::vector<ScenRealForce*>& near,
                                ForceGroupValues& values) const;
    CPodIDPtr<ScenForceGroup> m_wholeSideForceGroup;
    CPodIDPtr<ScenForceGroup> m_onMapForceGroup;
    bool m_onMapGroupChanged = false;
    bool m_slippageReported = false;
    bool m_planTimesChanged = false;
    TaskList m_tasks;
    TaskList m_offensiveTasks;
    TaskList m_fupReorgTasks;
    TaskList m_delayTasks;
    EstabForceList m_estabPickLists[kPickLists];
    CPodIDPtr<ScenSide> m_opposingSide;
    IntelForceList m_intelForces;
    uint32_t m_intelForcesRevision = 0;
    std::unique_ptr<ScenContactIndex> m_contactIndex;
    CPodVector<uint8_t> m_controlGrid;
    // The last seeding flood, kept for a repeat over the same cells; never stored.
    std::shared_ptr<const ScenControlFlood> m_controlFlood;
    std::unique_ptr<ScenSideIntel> m_currentIntel;
    std::unique_ptr<ScenSideIntel> m_pendingIntel;
    int32_t m_controlGridColumns = 0;
    int32_t m_controlGridRows = 0;
    int32_t m_intelGridColumns = 0;
    int32_t m_intelGridRows = 0;
    CPodFloat m_sideFactorA{5.0};
    CPodFloat m_sideFactorB{9.0};
    CPodVector<ScenAirAvailability> m_airAvailability;
    AirStrikeList m_playerAirStrikes;
    AirStrikeList m_staffAirStrikes;
    CPodFloat m_attackSupplyFactor{1.0};
    ZRDuration m_airStrikeDelay{5};
    VictoryConditionList m_victoryConditions;
    CPodFloat m_killTargetFraction{1.0};
    int32_t m_killPoints = 0;
    int32_t m_legacyPointsPerKill = -1;
    int32_t m_enemyMenKilled = 0;
    int32_t m_enemyAFVsDestroyed = 0;
    int32_t m_enemyGunsDestroyed = 0;
    int32_t m_enemyMenTotal = 0;
    int32_t m_objectivePointsAchieved = 0;
    int32_t m_objectivePointsCurrent = 0;
    int32_t m_objectivePointsMaximum = 0;
    int32_t m_fullVictoryPoints = 0;
    CPodFloat m_victoryStatus;
    CPodFloat m_currentVictoryStatus;
    bool m_gameEndForced = false;
    int32_t m_surrenderState = 0;
    ZRDuration m_surrenderCountdown;
    int32_t m_sideOption = 1;
    CPodIDPtr<ScenReinforcementSchedule> m_reinforcementSchedule;
    ReinforcementScheduleList m_reinforcementSchedules;
    DailySupplyPriorityList m_dailySupplyPriorities;
    EntryPointList m_entryPoints;
    EntryPointList m_supplyEntryPoints;
    std::unique_ptr<ScenDump> m_dailySupplyDump;
    std::unique_ptr<ScenDump> m_supplyRunDump;
    CPodIDPtr<ScenWithdrawalSchedule> m_withdrawalSchedule;
    WithdrawalScheduleList m_withdrawalSchedules;
    ImageList m_images;
    int32_t m_supplyLevel = 0;
    GameAnimRealForceHandler* m_realForceAnimHandler = nullptr;
    GameAnimEnemyForceHandler* m_enemyForceAnimHandler = nullptr;
    std::string m_commanderName;
    std::string m_commanderTitle;
    std::string m_signatureImagePath;
    std::string m_decisiveVictoryText;
    std::string m_marginalVictoryText;
    std::string m_decisiveDefeatText;
    std::string m_marginalDefeatText;
    std::string m_stalemateText;
};
