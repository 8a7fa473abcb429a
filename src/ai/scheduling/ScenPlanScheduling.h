#pragma once
// The plan scheduling of one unit: owned by the unit, not stored. The unit takes
// in orders, re-plans and steps through its tasks through it.
#include <map>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"
#include "ai/scheduling/ScenOrdersEventList.h"

class BossTaskVersion;
class ForceGroupValues;
class ScenCrossingPoint;
class ScenForceGroup;
class ScenFormationSubGroup;
class ScenMissionPlan;
class ZRDateTime;
class ScenHumanPlayer;
class ScenMissionPlan;
class ScenRealForce;
class ScenSide;
class ScenReceiveOrdersEvent;
class ScenTask;
struct MissionCandidate;
struct MissionThreatRecord;

class ScenPlanScheduling {
public:
    using TaskList = std::vector<CPodPtr<ScenTask>>;

    explicit ScenPlanScheduling(ScenRealForce* owner) : m_owner(owner) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;
    virtual ~ScenPlanScheduling() = default;

    ScenRealForce* GetOwner() const { return m_owner; }

    // Orders reach the unit from a source (0 its side's tasks, 1 the player's
    // plan, 2 the sender's plans), with the versions of the superior tasks they
    // carry.
    virtual void ReceiveOrders(int source, const CPodVector<BossTaskVersion>* versions, ScenRealForce* sender, int refresh,
                       int delayFlag, ScenHumanPlayer* player);
    // Clears the unit's current plan (build mode 2 from the events).
    virtual void RebuildPlan(int buildMode, ScenRealForce* sender);
    // Re-plans the unit's tasks and orders its subordinates; a reason code.
    virtual int Replan(int refresh, int delayFlag, bool changedOnly);
    // Schedules the mission plan again; an abandon reason, 0 on success.
    virtual int ScheduleMission(ScenMissionPlan* plan, int timingMode, int reportNow, int reactionStatus,
                                ScenTask* workTask);
    // Ends the mission (completed for reason 0, else abandoned) and re-plans
    // when asked.
    virtual void DropMission(ScenMissionPlan* plan, int reason, int replanFlag);
    // Abandons the task for the reason when it is still in the plan (or no
    // force is given), re-schedules or drops the plan, then re-plans; the
    // re-plan's reason code.
    int AbandonTask(ScenTask* task, int reason, ScenRealForce* force, ScenMissionPlan* plan);
    // One step of the unit through its current task; a reason code.
    int StepTask(ScenTask* task, bool fromTaskEvent);
    // Whether the task is done in ways its doctrine does not judge: a
    // temporary mission's time, a quiet objective reached, an attack's
    // approach made, or no route to the objective. May clear the check flag.
    bool IsTaskFinished(ScenTask* task, bool fromTaskEvent, int& checkFlag);
    // After a move that reached its aim: a facing change toward the task's
    // facing, taking longer for larger, greener, shaken or suppressed units.
    void ScheduleFacingChange(ScenTask* task);
    // Recovery where the unit stands (4 from a retreat, 5 from a rout).
    void StartRoutRecovery(ScenTask* task, int routStatus);
    // Fire support at hand strikes the enemy contacts within reach.
    void CallFireSupport(ScenTask* task);
    // Another Future plan whose objective starts a minute from now.
    bool IsOtherPlanStartingNextMinute(const ScenMissionPlan* plan) const;
    void CollectPlansStartingNextMinute(std::vector<CPodPtr<ScenMissionPlan>>& plans) const;
    // A Current plan of another subject whose objective ends now.
    bool IsSubordinatePlanEndingNow() const;
    // The unit's own formation type for its current task.
    void ChooseUnitFormation();
    // The rout is over: back to Normal, and a task held in place moves to
    // where the unit now stands.
    void EndRoutRecovery();
    // The unit's sighting pass over its side's contacts: refreshes what it
    // sees, keeps its list of visible threats and clears contacts that are not
    // where they are thought to be.
    void UpdateVisibleThreats();

    // --- A unit without orders, and the op plan's group ---
    // A plan of the unit's own making for the group's root (this unit without
    // a group): Hold becomes On Call Support for a static unit that can
    // bombard; without a requested time (unset or minute 0) it ends before a
    // waiting future plan, which it precedes. The new plan.
    ScenMissionPlan* CreateIndependentTask(int timingMode, int reportNow, int reactionStatus, ScenForceGroup* group,
                                           const ZRDateTime& time, int taskType, const ZRPoint<int32_t>& location);
    // The op plan's force group made again from the plans' objective tasks.
    void RebuildOpPlanGroup(const std::vector<CPodPtr<ScenMissionPlan>>& plans);
    // Drops the unit's plan and plans again; a unit left without a current
    // plan holds where it stands.
    void RestartPlanning(int buildMode);

    // --- Orders gathered for a unit ---
    // The side's tasks that are current or future and end after now; an
    // Abandoned task first takes the status its times give it.
    void GatherSideOrders(TaskList& tasks);
    // The same walk keeping only the Current tasks.
    void CollectCurrentSideTasks(TaskList& tasks);
    // Run on the superior: its current tasks for the receiver. False when the
    // receiver holds other orders that these may not displace.
    bool GatherOrdersFor(const ScenRealForce* receiver, const TaskList& bossTasks, TaskList& tasks);
    // The first order, from another assigner than the reference task's, whose
    // time span overlaps it; strictly, overlaps between this unit's own Hold
    // tasks count only when the sender assigned one of them.
    bool FindOverlappingOrder(ScenTask*& order, const ScenTask* reference, const TaskList& orders,
                              const ScenRealForce* sender, bool strict) const;

    // A task of the type and class for the unit in the plan (which may be
    // null), with a force group of its own holding the unit; never null while
    // the scheduling unit is in a database.
    ScenTask* CreateTask(ScenRealForce* unit, int taskType, ScenMissionPlan* plan, int taskClass);
    // The weight an attack gives its ammunition: 0 while the group's ammunition
    // level is not above 0, else the side's factor times the setting, and
    // times the unit's factor while the level is below 1.
    CPodFloat GetAttackSupplyWeight(const ForceGroupValues& values, CPodFloat setting) const;

    // --- Work tasks ---
    // The unit's own task for the whole mission, made from the plan's
    // objective (through MakeDerivedWorkTask when the objective is another
    // unit's); whole-group takes the total group less the groups that running
    // support tasks keep behind, else the core group.
    ScenTask* MakeWorkTask(ScenMissionPlan* plan, int timingMode, bool wholeGroup);
    // The same without the whole group, of class Temp Mission Task.
    ScenTask* MakeTemporaryWorkTask(ScenMissionPlan* plan, int timingMode);
    // The work task for another unit's objective: placed in its formation.
    ScenTask* MakeDerivedWorkTask(ScenMissionPlan* plan, bool wholeGroup);
    // A short task of the unit's own: at the point (the unit's location for
    // the null point), ending at the time (minute 0: before the next future
    // plan, else with the scenario).
    ScenTask* CreateTemporaryTask(ScenMissionPlan* plan, const ZRDateTime& end, const ZRPoint<int32_t>& point,
                                  int taskType);
    // The task's formation and facing from the plan's objective task.
    void SetTaskFormation(ScenMissionPlan* plan, ScenTask* task);
    // The work task's place in the superior's formation around the objective.
    ZRPoint<int32_t> GetFormationPosition(ScenMissionPlan* plan, ScenTask* task);
    // Moves the point to one the task's group can reach and hold; true when it
    // is joined to the start only through the kind-2 movement grid.
    bool AdjustTaskLocation(ScenMissionPlan* plan, ScenTask* task, ZRPoint<int32_t>& location);
    // (subject id x force id) mod 628, the product taken in 64 bits: the
    // scatter angle in hundredths of a radian.
    static int32_t GetScatterAngleNumerator(int32_t subjectId, int32_t forceId);

    // --- Support tasks of a mission ---
    // The supply base's depot task and the tasks of groups that must cross
    // water; true when the mission has support tasks.
    bool ScheduleSupportTasks(ScenMissionPlan* plan, ScenTask* workTask);
    // A Defend (plan task type 20 or 16) or Construct Bridge (24) support
    // task for the group, timed from the work task, on the discard list.
    void CreateSupportDefendTask(ScenMissionPlan* plan, ScenTask* workTask, ScenForceGroup* group,
                                 const ZRPoint<int32_t>& point, int planTaskType);
    void CreateSupportBridgeTask(ScenMissionPlan* plan, ScenTask* workTask, ScenForceGroup* group,
                                 const ZRPoint<int32_t>& point, ScenCrossingPoint* crossing, int planTaskType);

    // --- Plans of the unit's own making ---
    // A Current plan, in the op plan, whose objective and mission task are of
    // the type at the location, ending at the time (unset: not bounded).
    ScenMissionPlan* CreateOwnMission(ScenForceGroup* group, const ZRDateTime& time, int taskType,
                                      const ZRPoint<int32_t>& location, int reactionStatus);
    // A new Current plan whose three groups are copies of the group (null: the
    // op plan's group); not yet in the op plan.
    ScenMissionPlan* NewMissionPlanForGroup(ScenForceGroup* group);
    // A new plan with three new force groups, in the op plan's database.
    ScenMissionPlan* NewMissionPlan();


    // --- Ending missions and tasks, and what a superior does next ---
    // Completes (reason 0) or abandons the plan and tells the boss task's
    // assigner by an event; the plan, or null when it was deleted.
    virtual ScenMissionPlan* EndMissionPlan(ScenMissionPlan* plan, int reason, ScenRealForce* sender);
    // Completes the task (no reason; result kind 1 achieved, 2 not, 0 from the
    // task) or abandons it with the reason.
    virtual void FinishTask(ScenTask* task, int checkFlag, int reason, int resultKind);
    // A Move task without following tasks drops the first way-point of its
    // objective and boss task once its force has reached it.
    void PruneReachedWaypoints(ScenTask* task);
    // Moves the unit on after the task ended: re-plans a finished mission,
    // starts the next task (bridged by a Hold when it is not due) or brings
    // the following tasks forward. Started names the task begun when its
    // start gave a reason.
    virtual int ContinueAfterTask(ScenTask* ended, ScenTask** started, int checkFlag, bool forceReplan);
    // A Hold where the unit stands from the next minute until just before
    // the next task (or the mission's end), for the plan's idle forces.
    ScenTask* CreateFillerHoldTask(ScenTask* ended, ScenTask* next);
    // The unit's running task of the plan not yet over that starts first
    // (the earlier in the list on a tie).
    ScenTask* FindNextPlanTask(ScenMissionPlan* plan) const;
    // Whether the subject may keep the mission: true to keep it.
    virtual bool AssessMission(ScenMissionPlan* plan, ScenRealForce* subject, CPodFloat* ratioOut,
                               ScenForceGroup* newForces, bool checkAll);
    // The plan's group (its total group when null) has fuel to go on.
    virtual bool HasFuelToContinue(const ScenMissionPlan* plan, ScenForceGroup* group) const;
    // The unit (or the group) holds: a Defend task of its own at the location
    // (chosen when null), for three times its echelon's holding time but not
    // past the plan's objective, with the reaction status; the player hears of
    // it, else the superior (or the objective's assigner) reassesses soon.
    struct HoldingRequest {
        ScenMissionPlan* plan = nullptr;
        int timingMode = 0;
        int reportNow = 0;
        int reactionStatus = 0;
        ScenMissionPlan** planOut = nullptr;
        ScenForceGroup* group = nullptr;
        ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
        int32_t distance = 0;
        bool pullingBack = false;
    };
    virtual void CreateHoldingTask(const HoldingRequest& request);
    // Where to hold: short of the plan's objective along the route to it, or
    // a place the side's intel finds near the unit; the unit's location at
    // worst.
    ZRPoint<int32_t> ChooseHoldingLocation(ScenMissionPlan* plan, int32_t distance);
    // Minutes a group of the personnel holds for.
    static int GetHoldingMinutes(int32_t personnel);
    // Forces newly under the unit that belong to the mission move to its
    // subject.
    void CreateRejoinTask(ScenMissionPlan* plan, ScenForceGroup* group);
    // True when the top force that can plan nothing should give up.
    bool ShouldSurrender() const;
    // Abandoned plans whose objective has started (within a minute) and not
    // ended, in op-plan order.
    void CollectRevivablePlans(std::vector<CPodPtr<ScenMissionPlan>>& plans) const;
    // The objectives' planned positions, forgotten while the builder plans.
    struct SavedPlannedPosition {
        CPodPtr<ScenTask> task;
        ZRPoint<int32_t> position;
    };
    void SavePlannedPositions(std::vector<SavedPlannedPosition>& list) const;
    void ClearPlannedPositions();
    static void RestorePlannedPosition(const std::vector<SavedPlannedPosition>& list, ScenTask* task);
    // The plan builder: gives the op plan's forces (and a joining group) to the
    // unit's current missions.
    virtual void BuildPlan(int reviewSelfAssigned, int buildMode, ScenRealForce* issuer, ScenForceGroup* joiningGroup,
                           std::vector<CPodPtr<ScenMissionPlan>>* newPlans);
    // The mission plans of the op plan with status Current, in op-plan order;
    // with a non-empty filter only those in it.
    void GetCurrentMissionPlans(std::vector<CPodPtr<ScenMissionPlan>>& plans,
                                const std::vector<CPodPtr<ScenMissionPlan>>* filter = nullptr) const;

    // One record per plan, in list order: the group of the reference record
    // rated for each plan's objective.
    void RateCurrentMissions(std::vector<MissionThreatRecord>& records,
                             const std::vector<CPodPtr<ScenMissionPlan>>& plans,
                             const MissionThreatRecord& reference);

    // --- Re-planning ---
    using OrdersEventList = ScenOrdersEventList;
    // One orders event per subordinate, carrying all its pending tasks of the
    // plans in plan order; with changed-only, only tasks stamped this minute.
    void IssueSubordinateOrders(OrdersEventList& events, const std::vector<CPodPtr<ScenMissionPlan>>& plans,
                                int refresh, int delayFlag, bool changedOnly);
    // The last event of the list addressed to the unit, or null.
    static ScenReceiveOrdersEvent* FindOrdersEvent(const ScenRealForce* unit, const OrdersEventList& events);
    // The task the unit carries out next: its own pending task starting
    // first, bridged by a Hold when it starts later, or a Hold of its own.
    ScenTask* GetNextTask(std::vector<CPodPtr<ScenMissionPlan>>& plans);
    // The unit's own pending task, not yet over, that starts first; or null.
    ScenTask* FindNextOwnTask(const std::vector<CPodPtr<ScenMissionPlan>>& plans) const;
    // Makes the task the unit's current one and steps it; a reason code.
    int StartNextTask(ScenTask* task, OrdersEventList& events, int refresh, int delayFlag);
    // Finishes the unit's tasks still Current in its self-assigned plans other
    // than the task's, and ends such a plan once nothing in it is pending.
    void FinishSupersededOwnTask(const ScenTask* task);
    // The subordinate's orders event of the list (made and added when it has
    // none) takes the task.
    void AddSubordinateOrders(ScenRealForce* subordinate, ScenTask* task, OrdersEventList& events, int refresh,
                              int delayFlag);
    // Tasks of the same type and group down the following chain take a copy
    // of the task's formation.
    void ShareFormationWithLinkedTasks(ScenTask* task);

    // Kept in memory only: the sub-group of its task's formation the unit
    // last started in and each task's share of the unit's cohesion that its
    // start costs (1.0 when none).
    ScenFormationSubGroup* GetFormationSubGroup() const;
    void SetFormationSubGroup(ScenFormationSubGroup* subGroup);
    CPodFloat GetCohesionFactor(const ScenTask* task) const;
    void SetCohesionFactor(const ScenTask* task, CPodFloat factor);
    // A mission whose subject is another unit handed to that unit.
    void HandOverMission(ScenMissionPlan* plan);
    // How far a changed boss task reaches into the plan: 0 nothing, 1 what
    // changed, 2 a full re-plan.
    // The objective takes the changed order; its forces, times, settings,
    // support tasks, routes, formations and places follow by the level. A
    // replace answer means the plan is to be built again.
    int ApplyBossTaskChange(ScenMissionPlan* plan, int updateLevel, bool& forcesChanged, bool& replace);
    // The plan's groups worked out again; tasks of forces no longer in it go,
    // the others lose the units it no longer holds. An Assault left without
    // fuelled line units clears the plan and sets replace.
    void UpdatePlanForces(ScenMissionPlan* plan, bool& forcesChanged, bool& replace);
    // The depot and firebase tasks follow the order's depot option: made or
    // kept with it, given back to the mission without it.
    void UpdateSupportTasks(ScenMissionPlan* plan);
    // Plans without a boss task that the unit did not give itself go.
    void DeleteOrphanPlans();

    // --- Taking in orders ---
    // Each plan takes in its refreshed order; false when none did. Renewed
    // tells that a refreshed order whose plan was dropped got a new one.
    bool RefreshPlans(ScenRealForce* sender, const CPodVector<BossTaskVersion>* versions, const TaskList& orders,
                      std::vector<CPodPtr<ScenMissionPlan>>& affected, bool* renewed = nullptr);
    bool RefreshMissionPlan(ScenMissionPlan* plan, bool& drop, bool& dropSelfAssigned, bool& redoTiming,
                            ScenRealForce* sender, const CPodVector<BossTaskVersion>* versions, const TaskList& orders,
                            std::vector<CPodPtr<ScenMissionPlan>>& affected);
    // Keeps, updates, replaces or removes each plan against the orders; the
    // re-plan degree needed (0, 1 or 2).
    int CompareOrdersWithPlans(int source, ScenRealForce* sender, const CPodVector<BossTaskVersion>* versions,
                               const TaskList& orders, int refresh, bool& forcesChanged, bool& replaced,
                               bool& refreshed, std::vector<CPodPtr<ScenMissionPlan>>& affected);
    // A plan for each order without one; true when one was made.
    bool AddPlansForNewOrders(const TaskList& orders);
    void CreateMissionPlanForTask(ScenTask* order);
    void BuildPlanForceGroup(ScenMissionPlan* plan, ScenForceGroup& group);
    bool HasPlanForBossTask(const ScenTask* task) const;

    // --- A group joining the unit, for the plan builder ---
    // 0: the plan's group is left as it is; 1: it gives up the part the
    // joining group takes, a minor detachment; 2: it is the whole plan,
    // untouched by the joining group.
    static int ClassifyJoiningGroup(const ScenMissionPlan* plan, const ScenForceGroup* group,
                                    const ScenForceGroup* joining, const ScenForceGroup* remainder);
    // The group can spare what the joining group takes: its root is resting,
    // reorganising or refuelling, the plan is assaulting or bridging, or the
    // shared part holds at most a quarter of the group's combat power.
    static bool IsMinorDetachment(const ScenMissionPlan* plan, const ScenForceGroup* group,
                                  const ScenForceGroup* joining);

    // --- Plan upkeep ---
    // Ends orphans and finished plans, makes due Future plans Current and,
    // without the self-assigned flag, revives Abandoned plans of live orders.
    void ReviewMissionPlans(bool selfAssigned, ScenRealForce* sender);
    void DeletePlansWithoutBossTask();
    void DeleteCompletedPlans();

private:
    void CollectSideTasks(TaskList& tasks, bool withFuture);
    // A work task's location: the reachable point, or a position inside the
    // objective for ground to hold.
    void PlaceWorkTask(ScenMissionPlan& plan, ScenTask& task, ScenTask& objective);
    // A support task for the group's root, timed from the work task.
    ScenTask* CreateSupportTask(ScenMissionPlan* plan, ScenTask* workTask, ScenForceGroup* group, int taskType);
    // The builder's division of the op plan's forces among two or more
    // current plans.
    void BuildAllocation(const std::vector<CPodPtr<ScenMissionPlan>>& plans, std::vector<MissionCandidate>& candidates,
                         ScenForceGroup* joiningGroup, ScenForceGroup* remainder, ScenRealForce* issuer,
                         const std::vector<CPodPtr<ScenMissionPlan>>* filter,
                         const std::vector<SavedPlannedPosition>& saved, bool& noPlan);
    // The failure path of ScheduleMission: everything put back.
    struct ScheduleState;
    int UndoSchedule(ScheduleState& state, int reason);

    ScenRealForce* m_owner;
    CPodIDPtr<ScenFormationSubGroup> m_formationSubGroup;
    std::map<int32_t, CPodFloat> m_cohesionFactors;
    // Steps of this unit under way: a task started by a re-plan inside a step
    // waits for its own event rather than stepping again in the same minute.
    int m_stepDepth = 0;
    // The threat ranges of the step, for the minute and place they were
    // worked out at: a second step in the minute does not walk the terrain.
    ZRDateTime m_rangeTime;
    ZRPoint<int32_t> m_rangePoint = ZRPoint<int32_t>::Null();
    int32_t m_farRange = 0;
    int32_t m_nearRange = 0;
    bool m_rangesKnown = false;

public:
    // The far and near threat ranges around the unit for this minute.
    void GetThreatRanges(int32_t& far, int32_t& near);
};

// The task's chain of boss tasks breaks off before a player or side task.
bool IsBossChainBroken(const ScenTask* task);
// The boss task's times, H hour, requested start and move rate copied into
// the own task where they differ and are still to come; true when any was.
bool CopyBossTaskTimes(ScenTask& own, const ScenTask& boss);
