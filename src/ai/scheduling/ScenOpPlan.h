#pragma once
// The operation plan of one unit: the forces it commands, as two force trees, and
// the mission plans through which it employs them.
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenForceGroup;
class ScenMissionPlan;
class ScenScenario;
class ScenRealForce;
class ScenTask;

class ScenOpPlan : public CPodPersistent {
    POD_DECLARE_CLASS(ScenOpPlan)

public:
    using MissionPlanList = CPodIDPtrVector<ScenMissionPlan>;

    ScenOpPlan();
    ~ScenOpPlan() override;

    void Serialise(CPodArchive& archive) override;
    // Empties the postponed list, deletes every mission plan and both force
    // groups, then takes the plan out of its database.
    virtual void Delete();
    // A plan read from a file of version 143 or lower gets its current force
    // group: a copy of its force group.
    static void RepairOldPlans(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    ScenForceGroup* GetCurrentForceGroup() const;
    void SetCurrentForceGroup(ScenForceGroup* group);
    const MissionPlanList& GetMissionPlans() const { return m_missionPlans; }
    const MissionPlanList& GetPostponedMissionPlans() const { return m_postponed; }
    const ZRDateTime& GetCreationTime() const { return m_creationTime; }
    void SetCreationTime(const ZRDateTime& time);

    // Appends the plan and makes this its operation plan.
    void AddMissionPlan(ScenMissionPlan* plan);
    // Takes the first entry of the plan off the list; marks this plan changed.
    void RemoveMissionPlan(const ScenMissionPlan* plan);
    bool HasMissionPlan(const ScenMissionPlan* plan) const;
    // The future plans held back while an assault is under way.
    void AddPostponedMissionPlan(ScenMissionPlan* plan);
    void RemovePostponedMissionPlan(const ScenMissionPlan* plan);
    bool IsPostponed(const ScenMissionPlan* plan) const;
    bool HasPostponedMissionPlans() const { return !m_postponed.empty(); }
    void ClearPostponedMissionPlans();
    // The earliest objective start of the postponed plans; the scenario's end
    // plus a minute when none starts earlier.
    ZRDateTime GetEarliestPostponedStart() const;

    // Empties the list, then appends the boss task of every mission plan that
    // has one, in plan order.
    void CollectBossTasks(std::vector<CPodPtr<ScenTask>>& tasks) const;
    // The first mission plan whose boss task is the task, or null.
    ScenMissionPlan* FindByBossTask(const ScenTask* task) const;
    // The first mission plan whose objective task has the task's type and its
    // location, or lies within 500 of it for orders of the player.
    ScenMissionPlan* FindPlanForTask(const ScenTask* task) const;
    // The number of mission plans with status Current (and Abandoned).
    int CountCurrent() const;
    int CountCurrentOrAbandoned() const;
    // A Current plan has the unit as its subject; never for the plan's own unit.
    bool HasCurrentPlanFor(const ScenRealForce* unit) const;
    // A Current plan's attack (or, for another subject, that of the plan its
    // first task ordered) is assaulting.
    bool IsAssaultUnderway() const;
    // Of the Future plans (but the one left out) whose boss task is running
    // and whose objective starts after now, the one starting first (the first
    // of equals); null when none.
    ScenMissionPlan* GetNextFuturePlan(const ScenMissionPlan* leaveOut) const;
    // Sorts the plans by start, then appends every Future plan that shares the
    // earliest objective start after now.
    void CollectNextFuturePlans(std::vector<CPodPtr<ScenMissionPlan>>& plans);

    // The current force group made again: the unit with the forces of its
    // current plans, then those of its future and abandoned plans that the
    // force group holds, then every other force alone.
    void RebuildCurrentForceGroup();
    // Clears every mission plan's next and previous links.
    void ClearPlanLinks();
    // Current plans whose objective this unit gave itself leave and are deleted.
    void DeleteSelfAssignedCurrentPlans();
    // The new unit takes the old one's place as assigner of the plans; plans
    // of side tasks that are not Current are deleted.
    void ReassignCommander(ScenRealForce* newUnit, ScenRealForce* oldUnit);
    // Stable: Current, Future, Suspended, Abandoned, Completed, then object id.
    void SortByStatus();
    // By objective start; equal starts keep their order.
    void SortByStartTime();

private:
    CPodIDPtr<ScenRealForce> m_force;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
    CPodIDPtr<ScenForceGroup> m_currentForceGroup;
    MissionPlanList m_missionPlans;
    MissionPlanList m_postponed;
    ZRDateTime m_creationTime{0};
};

// Current before Future before Suspended before Abandoned before Completed;
// the lower object id first within a status.
bool CompareMissionPlanStatus(const ScenMissionPlan* a, const ScenMissionPlan* b);
// The first objective starts no later than the second's.
bool CompareMissionPlanStart(const ScenMissionPlan* a, const ScenMissionPlan* b);
