#pragma once
// The operation plan of one unit: the forces it commands, as two force trees, and
// the mission plans through which it employs them.
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

class ScenOpPlan : public CPodPersistent {
    POD_DECLARE_CLASS(ScenOpPlan)

public:
    using MissionPlanList = CPodIDPtrVector<ScenMissionPlan>;

    ScenOpPlan();
    ~ScenOpPlan() override;

    void Serialise(CPodArchive& archive) override;
    // Deletes both force groups, then takes the plan out of its database.
    virtual void Delete();

    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    ScenForceGroup* GetCurrentForceGroup() const;
    void SetCurrentForceGroup(ScenForceGroup* group);
    const MissionPlanList& GetMissionPlans() const { return m_missionPlans; }
    const MissionPlanList& GetPostponedMissionPlans() const { return m_postponed; }
    // Appends the plan and makes this its operation plan.
    void AddMissionPlan(ScenMissionPlan* plan);
    // Takes the first entry of the plan off the list; marks this plan changed.
    void RemoveMissionPlan(const ScenMissionPlan* plan);
    // Of the Future plans whose objective starts after the time, the one
    // starting first (the first of equals); null when none.
    ScenMissionPlan* GetNextFuturePlan(const ZRDateTime& now) const;
    // The new unit takes the old one's place as assigner of the plans; plans
    // of side tasks that are not Current are deleted.
    void ReassignCommander(ScenRealForce* newUnit, ScenRealForce* oldUnit);
    // Empties the list, then appends the boss task of every mission plan that
    // has one, in plan order.
    void CollectBossTasks(std::vector<CPodPtr<ScenTask>>& tasks) const;
    // The first mission plan whose boss task is the task, or null.
    ScenMissionPlan* FindByBossTask(const ScenTask* task) const;
    // The first mission plan whose objective task has the task's type and class
    // and its location, or lies within 500 of it for orders of the player.
    ScenMissionPlan* FindPlanForTask(const ScenTask* task) const;
    bool HasMissionPlan(const ScenMissionPlan* plan) const;
    // The number of its mission plans with status Current.
    int CountCurrent() const;
    const ZRDateTime& GetCreationTime() const { return m_creationTime; }
    void SetCreationTime(const ZRDateTime& time);

private:
    CPodIDPtr<ScenRealForce> m_force;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
    CPodIDPtr<ScenForceGroup> m_currentForceGroup;
    MissionPlanList m_missionPlans;
    MissionPlanList m_postponed;
    ZRDateTime m_creationTime{0};
};
