#pragma once
// Tells the headquarters that assigned a boss task that a mission serving it
// was completed.
#include <cstdint>

#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ForceGroupValues;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

class ScenCompleteMissionEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenCompleteMissionEvent)

public:
    static constexpr int kTypeCode = 42;

    ScenCompleteMissionEvent();
    ~ScenCompleteMissionEvent() override;

    // In the unit's database, due now, for the boss task's assigner; scheduled.
    static ScenCompleteMissionEvent* Create(ScenRealForce* unit, ScenTask* bossTask, bool achieved);

    void Serialise(CPodArchive& archive) override;
    // Leaves the boss task's list of such events, then the event list.
    void Cancel() override;
    int GetTypeCode() const override { return kTypeCode; }
    void Process() override;

    ScenRealForce* GetAssigner() const;
    void SetAssigner(ScenRealForce* assigner);
    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* unit);
    ScenMissionPlan* GetMissionPlan() const;
    void SetMissionPlan(ScenMissionPlan* plan);
    // The boss task.
    ScenTask* GetTask() const;
    const CPodIDPtr<ScenTask>& GetTaskRef() const { return m_task; }
    // Also enters the event in the task's list.
    void SetTask(ScenTask* task);
    // Cleared when the task is deleted while the event is being processed.
    void ClearTask();
    bool IsAchieved() const { return m_achieved != 0; }
    void SetAchieved(bool achieved);
    int32_t GetTaskVersion() const { return m_taskVersion; }
    void SetTaskVersion(int32_t version);

    // The freed forces of a plan led by another unit go back to the assigner.
    void CompleteDetachedPlan();

private:
    CPodIDPtr<ScenRealForce> m_assigner;
    CPodIDPtr<ScenRealForce> m_unit;
    CPodIDPtr<ScenMissionPlan> m_missionPlan;
    CPodIDPtr<ScenTask> m_task;
    int32_t m_achieved = 0;
    int32_t m_taskVersion = 0;
};

// A mission is large against its op plan when it has more than 200 men and
// either more than 3000, or more than 0.4 of the op plan's men, or at least
// half its combat power. An op plan without men has no large missions.
bool IsLargeMission(const ForceGroupValues& mission, const ForceGroupValues& opPlan);
