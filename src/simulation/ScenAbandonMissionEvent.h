#pragma once
// Tells the headquarters that assigned a boss task that a mission serving it
// was abandoned.
#include <cstdint>

#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

class ScenAbandonMissionEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenAbandonMissionEvent)

public:
    static constexpr int kTypeCode = 23;

    ScenAbandonMissionEvent();
    ~ScenAbandonMissionEvent() override;

    // In the unit's database for the boss task's assigner, due after the
    // commander's delay (2 to 22 minutes); scheduled.
    static ScenAbandonMissionEvent* Create(ScenRealForce* unit, ScenTask* bossTask, int reason);
    // 10 minutes scaled by 1.5 - Efficiency, then by 1.5 - Aggression, each
    // rating clamped to 0..1 and each product keeping whole minutes.
    static ZRDuration GetAbandonDelay(const ScenRealForce& unit);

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
    int32_t GetReason() const { return m_reason; }
    void SetReason(int32_t reason);

    // The unit's own mission was abandoned: another mission of the assigner
    // takes its weight, or the assigner plans afresh.
    void HandOnMission();
    // The boss task is carried out by the assigner's own group.
    void RepairAssignerTask();
    // The boss task is carried out by the unit.
    void RepairUnitTask();
    // The mission's reserve joins the committed attack with its line units.
    void CommitReserve(ScenTask* reserve, ScenTask* committed, const ZRDateTime& now);

private:
    CPodIDPtr<ScenRealForce> m_assigner;
    CPodIDPtr<ScenRealForce> m_unit;
    CPodIDPtr<ScenMissionPlan> m_missionPlan;
    CPodIDPtr<ScenTask> m_task;
    int32_t m_reason = 11;
};
