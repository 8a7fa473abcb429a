#pragma once
// One mission of one unit: the order it carries out (objective task), where
// the order came from (boss task), its working copy (mission task), the tasks
// made for it and the forces it employs.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenCrossingPoint;
class ScenForceGroup;
class ScenOpPlan;
class ScenRealForce;
class ScenTask;

class ScenMissionPlan : public CPodPersistent {
    POD_DECLARE_CLASS(ScenMissionPlan)

public:
    enum Status : int32_t { kCompleted = 0, kCurrent = 1, kFuture = 2, kSuspended = 3, kAbandoned = 4 };
    using TaskList = CPodVector<CPodIDPtr<ScenTask>>;

    ScenMissionPlan();
    ~ScenMissionPlan() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes the tasks and force groups the plan owns, unhooks it from its boss
    // task and its neighbouring plans, then takes it out of its database.
    virtual void Delete();

    const ZRDateTime& GetStartTime() const { return m_startTime; }
    int32_t GetSeenVersion() const { return m_seenVersion; }
    int32_t GetSeenMajorVersion() const { return m_seenMajorVersion; }
    ScenTask* GetBossTask() const;
    ScenTask* GetObjectiveTask() const;
    ScenTask* GetMissionTask() const;
    int32_t GetStatus() const { return m_status; }
    const TaskList& GetPlanTasks() const { return m_planTasks; }
    const TaskList& GetObsoleteTasks() const { return m_discardList; }
    const TaskList& GetLinkedTasks() const { return m_linkedTasks; }
    ScenOpPlan* GetOpPlan() const;
    CPodFloat GetAnalysisValue() const { return m_analysisValue; }
    ScenForceGroup* GetCoreForceGroup() const;
    ScenForceGroup* GetMainForceGroup() const;
    ScenForceGroup* GetTotalForceGroup() const;
    // The root force of the total force group.
    ScenRealForce* GetPlanSubject() const;
    ScenCrossingPoint* GetCrossingPoint() const;
    // What the plan's total force group has around a crossing site, within range
    // of its location.
    ScenRealForce* FindClosestUnitToCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    void CollectConstructionEngUnitsAtCrossing(int32_t range, const ScenCrossingPoint* crossing,
                                               ScenForceGroup& destination) const;
    CPodFloat GetPrimeUnprimeEngValueAtCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    bool HasUnusedBridgeUnitNearCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    ScenRealForce* FindUnusedBridgeUnitNearCrossing(int32_t range, const ScenCrossingPoint* crossing) const;
    ScenMissionPlan* GetNextPlan() const;
    // Where the subject stands within the objective: the objective task's
    // location, moved by the subject's sub-group offset in its formation, or
    // the subject's own location when it holds its ground there.
    ZRPoint<int32_t> GetSubjectObjectivePosition() const;
    ScenMissionPlan* GetPrevPlan() const;
    const ZRDateTime& GetAssessmentTime() const { return m_assessmentTime; }
    ScenTask* GetWorkTask() const { return m_workTask.Get(); }

    void SetStartTime(const ZRDateTime& time);
    void SetSeenVersion(int32_t version);
    void SetSeenMajorVersion(int32_t version);
    void SetObjectiveTask(ScenTask* task);
    void SetMissionTask(ScenTask* task);
    // With a task, also adds the plan to the task's derived plans; with null,
    // first clears the objective task's formation.
    void SetBossTask(ScenTask* task);
    void SetStatus(int32_t status);
    void SetOpPlan(ScenOpPlan* plan);
    void SetCoreForceGroup(ScenForceGroup* group);
    void SetMainForceGroup(ScenForceGroup* group);
    void SetTotalForceGroup(ScenForceGroup* group);
    void SetCrossingPoint(ScenCrossingPoint* crossing);
    // Crossings the plan bridges besides its own crossing point; a new one
    // also lists the plan among the crossing's bridging plans.
    void AddLinkedCrossing(ScenCrossingPoint* crossing);
    bool HasLinkedCrossing(const ScenCrossingPoint* crossing) const;
    // The first plan task of type Construct Bridge at the crossing, or null.
    ScenTask* FindBridgeTask(const ScenCrossingPoint* crossing) const;
    // Moves every active plan task by the signed number of minutes, never into
    // the past; answers 0 (nothing changed), 1 (times changed), 2 or 3 (the
    // shift completed a task of another unit, of the plan subject).
    int ShiftPlanTasks(int32_t shift, bool endMayReachNow, bool major, bool skipReserve);
    int ShiftTaskTime(ScenTask& task, int32_t shift, int moveRate, bool endMayReachNow, bool major);
    // The daylight level 0 to 3 of the mission; the zero date-time assesses it
    // for now and writes the level into its tasks, setting changed when one
    // changes. So far every plan is assessed at level 0 and nothing is written.
    int AssessDaylightLevel(bool& changed, const ZRDateTime& time);
    void SetNextPlan(ScenMissionPlan* plan);
    void SetPrevPlan(ScenMissionPlan* plan);
    void SetAssessmentTime(const ZRDateTime& time);
    void SetAnalysisValue(CPodFloat value);
    // Not stored: changes nothing that is saved.
    void SetWorkTask(ScenTask* task);
    // Appends the task to the plan tasks and points it at this plan.
    void AddPlanTask(ScenTask* task);
    // Takes the first entry of the task off the plan tasks.
    void RemovePlanTask(const ScenTask* task);
    // Empties the discard list; marks the plan changed even when it was empty.
    void ClearObsoleteTasks();
    bool ContainsTask(const ScenTask* task) const;
    // Appends the task to the discard list and points it at this plan.
    void AddObsoleteTask(ScenTask* task);
    bool IsObsoleteTask(const ScenTask* task) const;
    // Takes the first entry of the task off the discard list.
    void RemoveObsoleteTask(const ScenTask* task);
    // The linked-task list: the other two lists are not searched by HasTask.
    void AddLinkedTask(ScenTask* task);
    void RemoveLinkedTask(const ScenTask* task);
    bool HasTask(const ScenTask* task) const;
    // The objective task was assigned by the operation plan's unit.
    bool IsSelfAssigned() const;
    // The unit that owns the operation plan is not the plan subject.
    bool IsForOtherSubject() const;
    // The first plan task of the plan task type with status Current or Future.
    ScenTask* FindPlanTask(int planTaskType) const;
    // A Move plan task off the discard list (the given one, when given) has a
    // following Move task in the formation type; 11 (Unspecified) matches any.
    bool HasLinkedMoveInFormation(int32_t formationType, const ScenTask* task) const;

    // Attack phases. Both answer false unless the plan is current and its
    // subject is on an attack or probe; an attack without assault asks the
    // subordinate plans of its Attack and Probe tasks.
    // An Assault task is current.
    bool IsAssaultUnderway() const;
    // An FUP Reorg task is current or, counting waiting units, future with its
    // force standing ready at its location. With all subordinates, every
    // subordinate plan asked (at least one) must answer true.
    bool HasReachedFupReorg(bool allSubordinates, bool countWaitingUnits) const;

private:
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
    CPodVector<CPodIDPtr<ScenCrossingPoint>> m_linkedCrossings;
    CPodIDPtr<ScenMissionPlan> m_nextPlan;
    CPodIDPtr<ScenMissionPlan> m_prevPlan;
    ZRDateTime m_assessmentTime{0};
    std::vector<CPodPtr<ScenTask>> m_pendingTasks;
    int32_t m_scheduleCount = 0;
};
