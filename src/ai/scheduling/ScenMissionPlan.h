#pragma once
// One mission of one unit: the order it carries out (objective task), where
// the order came from (boss task), its working copy (mission task), the tasks
// made for it and the forces it employs.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenCrossingPoint;
class ScenDepot;
class ScenForceGroup;
class ScenScenario;
class ScenBaseForce;
class ScenOpPlan;
class ScenRealForce;
class ScenTask;
class ScenMissionPlan;

// How a mission plan ended, as a watcher that follows a battle is told it:
// the way, the abandon reason (0 when it completed) and the boss task's change
// level where new orders ended it.
struct ScenMissionPlanEnd {
    enum Way : int32_t {
        kEnded = 0,          // the unit ended it, with the reason
        kOrdersOverlap,      // a new order overlaps the plan's boss task
        kBossTaskFinished,   // the boss task completed, was abandoned or changed type
        kOrdersWithdrawn,    // the sender's new orders no longer hold the boss task
        kBossTaskChanged,    // a change of the level replaced the plan
        kRefreshDropped,     // the refreshed boss task no longer fits the plan
        kDeleted,            // deleted while live by any other operation
        kWayCount,
    };
    int32_t way = kEnded;
    int32_t reason = 0;
    int32_t level = 0;

    static const char* GetWayName(int32_t way);
};

// Follows the ends of plans. It only reads: play is the same with or without one.
class ScenMissionPlanWatcher {
public:
    virtual ~ScenMissionPlanWatcher() = default;
    // Called before the plan's tasks go, once or more for one plan (the first
    // call names the way it ended).
    virtual void PlanEnded(const ScenMissionPlan& plan, const ScenMissionPlanEnd& end) = 0;
};

class ScenMissionPlan : public CPodPersistent {
    POD_DECLARE_CLASS(ScenMissionPlan)

public:
    enum Status : int32_t { kCompleted = 0, kCurrent = 1, kFuture = 2, kSuspended = 3, kAbandoned = 4 };
    using TaskList = CPodVector<CPodIDPtr<ScenTask>>;
    using TaskVector = std::vector<CPodPtr<ScenTask>>;
    using CrossingList = CPodVector<CPodIDPtr<ScenCrossingPoint>>;

    ScenMissionPlan();
    ~ScenMissionPlan() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the tasks and force groups the plan owns, cancels its pending
    // reports, unhooks it from its boss task, crossings, neighbouring plans and
    // postponed list, then takes it out of its database.
    virtual void Delete();
    // The repairs of plans read from an older or damaged file: objective and
    // mission task classes of files before 104, and an objective task that
    // names another plan. Run after the whole database is read.
    static void RepairLoadedPlans(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

    // The one watcher of every game's plans in the process (null: none).
    static void SetWatcher(ScenMissionPlanWatcher* watcher);
    // Tells the watcher, if any, how the plan ends.
    void TellEnd(int32_t way, int32_t reason = 0, int32_t level = 0) const;

    // ------------------------------------------------------------ accessors
    const ZRDateTime& GetStartTime() const { return m_startTime; }
    int32_t GetSeenVersion() const { return m_seenVersion; }
    int32_t GetSeenMajorVersion() const { return m_seenMajorVersion; }
    ScenTask* GetBossTask() const;
    ScenTask* GetObjectiveTask() const;
    ScenTask* GetMissionTask() const;
    int32_t GetStatus() const { return m_status; }
    const TaskList& GetPlanTasks() const { return m_planTasks; }
    const TaskList& GetObsoleteTasks() const { return m_discardList; }
    int GetDiscardCount() const { return static_cast<int>(m_discardList.size()); }
    const TaskList& GetLinkedTasks() const { return m_linkedTasks; }
    const TaskVector& GetPendingTasks() const { return m_pendingTasks; }
    const CrossingList& GetLinkedCrossings() const { return m_linkedCrossings; }
    ScenOpPlan* GetOpPlan() const;
    CPodFloat GetAnalysisValue() const { return m_analysisValue; }
    CPodFloat GetFirstFactor() const { return m_firstFactor; }
    CPodFloat GetSecondFactor() const { return m_secondFactor; }
    CPodFloat GetThirdFactor() const { return m_thirdFactor; }
    ScenForceGroup* GetCoreForceGroup() const;
    ScenForceGroup* GetMainForceGroup() const;
    ScenForceGroup* GetTotalForceGroup() const;
    // The root force of the total force group.
    ScenRealForce* GetPlanSubject() const;
    ScenCrossingPoint* GetCrossingPoint() const;
    ScenMissionPlan* GetNextPlan() const;
    ScenMissionPlan* GetPrevPlan() const;
    // The next plan's previous plan and the previous plan's next plan are this
    // one; a missing neighbour counts as consistent.
    bool IsChainConsistent() const;
    const ZRDateTime& GetAssessmentTime() const { return m_assessmentTime; }
    ScenTask* GetWorkTask() const { return m_workTask.Get(); }
    // The objective task's start; the zero date-time without an objective.
    ZRDateTime GetObjectiveStartTime() const;
    int32_t GetScheduleCount() const { return m_scheduleCount; }
    bool HasNoObsoleteTasks() const { return m_discardList.empty(); }
    bool HasPendingTasks() const { return !m_pendingTasks.empty(); }
    // Where the subject stands within the objective: the objective task's
    // location, moved by the subject's sub-group offset in its formation, or
    // the subject's own location when it holds its ground there.
    ZRPoint<int32_t> GetSubjectObjectivePosition() const;

    // -------------------------------------------------------------- setters
    void SetStartTime(const ZRDateTime& time);
    void SetSeenVersion(int32_t version);
    void SetSeenMajorVersion(int32_t version);
    void SetObjectiveTask(ScenTask* task);
    void SetMissionTask(ScenTask* task);
    // Leaves the former boss task's derived plans; with a task, joins the new
    // one's; with null, first clears the objective task's formation.
    void SetBossTask(ScenTask* task);
    void SetStatus(int32_t status);
    void SetOpPlan(ScenOpPlan* plan);
    void SetCoreForceGroup(ScenForceGroup* group);
    void SetMainForceGroup(ScenForceGroup* group);
    void SetTotalForceGroup(ScenForceGroup* group);
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    // Each sets one side of the chain; the caller keeps it symmetric.
    void SetNextPlan(ScenMissionPlan* plan);
    void SetPrevPlan(ScenMissionPlan* plan);
    void SetAssessmentTime(const ZRDateTime& time);
    void SetAnalysisValue(CPodFloat value);
    // Neither is stored: they change nothing that is saved.
    void SetWorkTask(ScenTask* task);
    void SetScheduleCount(int32_t count) { m_scheduleCount = count; }

    // ----------------------------------------------------------- task lists
    // Adds append once (membership by identity) and point the task at this
    // plan; adds and removes mark the plan changed only when the list changed.
    void AddPlanTask(ScenTask* task);
    void RemovePlanTask(const ScenTask* task);
    bool ContainsTask(const ScenTask* task) const;
    void AddObsoleteTask(ScenTask* task);
    void RemoveObsoleteTask(const ScenTask* task);
    bool IsObsoleteTask(const ScenTask* task) const;
    // Empties the discard list; marks the plan changed even when it was empty.
    void ClearObsoleteTasks();
    // Every task of the discard list ends at the time, within the scenario's,
    // and is marked as re-timed.
    void SetObsoleteTasksEnd(const ZRDateTime& time);
    // The active plan tasks off the discard list with a time after now end
    // now: every such time is brought to now and the task completes.
    void FinishActiveTasksNow();
    void AddLinkedTask(ScenTask* task);
    void RemoveLinkedTask(const ScenTask* task);
    // The linked-task list only: the other two lists are not searched.
    bool HasTask(const ScenTask* task) const;
    // In memory only, duplicates kept.
    void AddPendingTask(ScenTask* task);
    void RemovePendingTask(const ScenTask* task);
    bool HasPendingTask(const ScenTask* task) const;
    // Discarded tasks other than Depot and Static Defend.
    int CountDiscardedNonDepotTasks() const;
    // The schedule count is not 0, or discarded tasks other than depots remain.
    bool HasLeftoverWork() const;

    // Setting the lists aside and back while a new plan is tried: the plan
    // tasks off the discard list, the linked tasks and the discarded tasks
    // (remembered as pending too) go to the three vectors and the lists empty.
    void TakeTaskLists(TaskVector& planTasks, TaskVector& linkedTasks, TaskVector& discarded);
    // Deletes what the lists now hold (but a task about to come back), then
    // puts the vectors back; discarded tasks return as plan tasks too.
    void RestoreTaskLists(const TaskVector& planTasks, const TaskVector& linkedTasks, const TaskVector& discarded);
    // Back onto the discard list (and the plan tasks when asked), no longer pending.
    void RestoreObsoleteTasks(const TaskVector& tasks, bool asPlanTasks);
    static void DeleteTasks(const TaskVector& tasks);
    void DeletePlanTasks();
    void DeleteLinkedTasks();
    void DeleteObsoleteTasks();
    // Completed plan tasks leave all three lists and are deleted.
    void PurgeCompletedTasks();
    // Stable: earlier start first.
    void SortPlanTasksByStart();
    // Stable: Current, Future, Abandoned, Completed, then by object id.
    void SortTasksByStatus();
    static bool TaskStatusBefore(const ScenTask* a, const ScenTask* b);

    // ----------------------------------------------------- plan-task queries
    // Walk the plan tasks front to back; active means Current or Future.
    // The first active (any status when asked) task of the plan task type.
    ScenTask* FindPlanTask(int planTaskType, bool anyStatus) const;
    ScenTask* FindTaskOfType(int taskType, bool anyStatus) const;
    // The first active task whose force group holds the force.
    ScenTask* FindActiveTaskOfForce(const ScenBaseForce* force) const;
    // The force's own active task that starts first (before the scenario's end
    // plus a minute).
    ScenTask* FindFirstTaskOfForce(const ScenBaseForce* force) const;
    // Of the active tasks (but skip) whose group holds the force and that start
    // after minute 0, the one that starts last; equal starts keep the earlier.
    ScenTask* FindLatestTaskOfForce(const ScenBaseForce* force, const ScenTask* skip) const;
    // Of the active tasks (but the given one) whose group holds the force and
    // that start at or after its end and before the scenario's end, the one
    // that starts first.
    ScenTask* FindNextTaskOfForce(const ScenBaseForce* force, const ScenTask* task) const;
    // Of the active tasks (but the given one) whose group holds the force and
    // that start before its start (before the scenario's end without one), the
    // one that starts last; of equal starts the later in the list.
    ScenTask* FindPreviousTaskOfForce(const ScenBaseForce* force, const ScenTask* task) const;
    // Each force's previous task before the task, once each.
    void CollectPreviousTasks(ScenForceGroup& group, TaskVector& tasks, const ScenTask* task);
    // The latest end of the active plan tasks; the zero date-time for none.
    ZRDateTime GetLatestTaskEnd(bool skipDiscarded, bool skipLinked, bool skipUnreachable) const;
    // An active plan task off the discard list ends after now.
    bool HasUnfinishedTasks() const;
    // A Move plan task off the discard list (the given one, when given) has a
    // following Move task in the formation type; 11 (Unspecified) matches any.
    bool HasLinkedMoveInFormation(int32_t formationType, const ScenTask* task) const;
    // The first plan task of type Construct Bridge at the crossing, or null.
    ScenTask* FindBridgeTask(const ScenCrossingPoint* crossing) const;
    // The Interim Construct Bridge plan task followed by the task's interim move.
    ScenTask* FindBridgeTaskFor(const ScenTask* task) const;

    // ------------------------------------------- objective and mission tasks
    // The objective task as a copy of the boss task, for the force.
    void CreateObjectiveTask(ScenRealForce* force);
    // The mission task as the working copy of the objective task.
    void DeriveMissionTask();
    // The objective task was assigned by the operation plan's unit.
    bool IsSelfAssigned() const;
    // Carries a refreshed boss task's times into the objective, mission and
    // plan tasks of a Current plan: 0 nothing changed, 1 times brought up to
    // date, 2 or 3 a task of another unit or of the subject no longer fitted
    // and was finished, 4 the mission task's end has already passed, 5 the
    // order has run out.
    int ClassifyBossTaskChange();
    // The unit that owns the operation plan is not the plan subject.
    bool IsForOtherSubject() const;
    // The task's (the mission task's) formation-move flag; without either, an
    // objective of another force in a formation type other than None.
    bool IsFormationMove(const ScenTask* task = nullptr) const;
    bool HasObjectiveFormation() const;

    // ----------------------------------------------------------------- forces
    // A Current plan's forces as its tasks employ them now, below the force in
    // the destination.
    void AddCurrentForces(ScenForceGroup& destination, ScenRealForce* force);
    // The destination becomes the mission's forces without an active task in
    // the period.
    void GetIdleForces(ScenForceGroup& destination, const ZRDateTime& from, const ZRDateTime& to) const;

    // -------------------------------------------------------- crossing points
    bool NeedsCrossingPoint(const ScenTask* task) const;
    // Without a crossing point, the objective's own or the nearest one, when
    // the objective needs one.
    void FindCrossingPoint();
    // Finds the crossing point and lists the plan there by the objective type.
    void UpdateCrossingPoint();
    void ReleaseCrossingPoint();
    // Crossings the plan bridges besides its own crossing point; a new one
    // also lists the plan among the crossing's bridging plans.
    void AddLinkedCrossing(ScenCrossingPoint* crossing);
    void RemoveLinkedCrossing(ScenCrossingPoint* crossing);
    void ReleaseLinkedCrossings();
    bool HasLinkedCrossing(const ScenCrossingPoint* crossing) const;
    // What the plan's total force group has around a crossing site, within range
    // of its location.
    ScenRealForce* FindClosestUnitToCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    void CollectConstructionEngUnitsAtCrossing(int32_t range, const ScenCrossingPoint* crossing,
                                               ScenForceGroup& destination) const;
    CPodFloat GetPrimeUnprimeEngValueAtCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    bool HasUnusedBridgeUnitNearCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    ScenRealForce* FindUnusedBridgeUnitNearCrossing(int32_t range, const ScenCrossingPoint* crossing) const;

    // ------------------------------------------------------------ re-timing
    // Moves every active plan task by the signed number of minutes, never into
    // the past; answers 0 (nothing changed), 1 (times changed), 2 or 3 (the
    // shift completed a task of another unit, of the plan subject).
    int ShiftPlanTasks(int32_t shift, bool endMayReachNow, bool major, bool skipReserve);
    int ShiftTaskTime(ScenTask& task, int32_t shift, int moveRate, bool endMayReachNow, bool major);
    // The daylight level 0 to 3 of the mission; the zero date-time assesses it
    // for now and writes the level into its tasks, setting changed when one
    // changes; another time assesses the plan as beginning then, after its
    // previous plan, and writes nothing.
    int AssessDaylightLevel(bool& changed, const ZRDateTime& time);
    // What the subject's chain of tasks, from its first, still needs: route
    // travel times for a chain of moves when asked, else the tasks' durations.
    ZRDuration GetRemainingWorkDuration(bool movesByRoute) const;
    // Whether the attack's later phases could start sooner, and by how much;
    // the superior is given when a superior's plan asks down the chain.
    bool CanBringForward(ZRDuration& gain, ScenRealForce* superior);

    // ------------------------------------------------------- attack phases
    // An attack without assault asks the subordinate plans of its Attack and
    // Probe tasks; walks down such plans stop after 99.
    // The mission's H hour; the zero date-time when none.
    ZRDateTime GetPlanHHour(bool useHHours, bool skipIndependent) const;
    // Current, on an attack, and an Assault task is current.
    bool IsAssaultUnderway() const;
    // Current, on an attack, and an FUP Reorg task is current or, counting
    // waiting units, future with its force standing ready at its location.
    // With all subordinates, every subordinate plan asked (at least one) must
    // answer true.
    bool HasReachedFupReorg(bool allSubordinates, bool countWaitingUnits) const;
    bool IsInFinalReorg() const;
    bool IsAssaultForceAtObjective() const;
    // The last active plan task of the phase; none unless the mission task is
    // an Attack or Probe.
    ScenTask* FindAdvanceToFupTask() const;
    ScenTask* FindFupReorgTask() const;
    ScenTask* FindFinalReorgTask() const;
    ScenTask* FindReserveTask() const;
    ScenTask* FindAdvanceToReserveTask() const;
    ScenTask* FindAssaultTask(bool anyStatus) const;
    ScenRealForce* GetAssaultForce(bool anyStatus) const;
    bool HasIndependentAttackTask() const;
    void CollectAttackTasks(TaskVector& tasks, bool anyStatus, bool skipIndependent) const;
    void SetPhaseLocation(const ZRPoint<int32_t>& point, int planTaskType);
    void SetUpdateLevelAll(int level);
    // Drops the approach of the attack or probe mission and objective, and of
    // the boss tasks up the chain while they attack or probe.
    void ClearAttackApproach();
    // Depot tasks on the discard list (then the pending list, for the finder)
    // of the depot's base, or any without a depot.
    bool HasDepotTask(const ScenDepot* depot) const;
    ScenTask* FindDepotTask(const ScenDepot* depot) const;
    bool HasFirebaseTask(const ScenRealForce* unit) const;
    void CollectFirebaseTasks(TaskVector& tasks) const;
    // Active Defend tasks of one artillery unit able to bombard beyond 5000.
    void CollectArtilleryDefendTasks(TaskVector& tasks) const;

private:
    // Plan tasks, discard list and linked tasks.
    enum ListKind { kPlanTaskList, kDiscardList, kLinkedList };
    TaskList& ListOf(ListKind kind);
    bool AddToList(ListKind kind, ScenTask* task);
    bool RemoveFromList(ListKind kind, const ScenTask* task);
    void DeleteList(ListKind kind);
    // The last active plan task of the plan task type in an attack or probe.
    ScenTask* FindLastPhaseTask(int planTaskType) const;
    void CancelReports();
    void LeaveCrossingLists();
    bool CanBringForwardFrom(ZRDuration& gain, ScenRealForce* superior, std::vector<const ScenMissionPlan*>& seen);
    int AssessDaylightLevelFrom(bool& changed, const ZRDateTime& time, std::vector<const ScenMissionPlan*>& seen);
    void RepairAfterLoad(int32_t dataVersion);

    ZRDateTime m_startTime;
    int32_t m_seenVersion = 0;
    int32_t m_seenMajorVersion = 0;
    CPodIDPtr<ScenTask> m_bossTask;
    CPodIDPtr<ScenTask> m_objectiveTask;
    CPodIDPtr<ScenTask> m_missionTask;
    int32_t m_status = kFuture;
    TaskList m_planTasks;
    CPodIDPtr<ScenOpPlan> m_opPlan;
    CPodFloat m_firstFactor{1};
    CPodFloat m_analysisValue;
    CPodPtr<ScenTask> m_workTask;
    CPodIDPtr<ScenForceGroup> m_coreForceGroup;
    CPodIDPtr<ScenForceGroup> m_mainForceGroup;
    CPodIDPtr<ScenForceGroup> m_totalForceGroup;
    TaskList m_discardList;
    TaskList m_linkedTasks;
    CPodFloat m_secondFactor;
    CPodFloat m_thirdFactor;
    CPodIDPtr<ScenCrossingPoint> m_crossingPoint;
    CrossingList m_linkedCrossings;
    CPodIDPtr<ScenMissionPlan> m_nextPlan;
    CPodIDPtr<ScenMissionPlan> m_prevPlan;
    ZRDateTime m_assessmentTime{0};
    TaskVector m_pendingTasks;
    int32_t m_scheduleCount = 0;
};

// Moves the mission task, the plan's tasks and a waiting reserve earlier by
// the gain; answers the largest change level of the shift (3: the subject's
// task ended).
int BringMissionForward(ScenMissionPlan& plan, const ZRDuration& gain);
