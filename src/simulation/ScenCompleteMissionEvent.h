#pragma once
// Tells the headquarters that assigned a boss task that a mission serving it
// was completed.
#include <cstdint>

#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

class ScenCompleteMissionEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenCompleteMissionEvent)

public:
    static constexpr int kTypeCode = 42;

    ScenCompleteMissionEvent();
    ~ScenCompleteMissionEvent() override;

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

private:
    CPodIDPtr<ScenRealForce> m_assigner;
    CPodIDPtr<ScenRealForce> m_unit;
    CPodIDPtr<ScenMissionPlan> m_missionPlan;
    CPodIDPtr<ScenTask> m_task;
    int32_t m_achieved = 0;
    int32_t m_taskVersion = 0;
};
