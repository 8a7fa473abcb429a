#pragma once
// An event that carries out a step of a unit's task (move, fire, bombard,
// defend). Its unit is its task's force; the unit ahead is the unit in front of
// it in its march order, which steps first within the same sub-step.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;
class ScenTask;

class ScenTaskEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenTaskEvent)

public:
    // Data version from which the unit ahead is stored here.
    static constexpr int32_t kUnitAheadVersion = 157;

    ScenTaskEvent();
    ~ScenTaskEvent() override;

    void Serialise(CPodArchive& archive) override;
    CPodFloat GetOrderingValue() const override { return orderingValue; }

    ScenTask* GetTask() const;
    const CPodIDPtr<ScenTask>& GetTaskRef() const { return task; }
    ScenRealForce* GetUnitAhead() const;
    const CPodIDPtr<ScenRealForce>& GetUnitAheadRef() const { return unitAhead; }
    void SetUnitAhead(ScenRealForce* unit);
    // The task's force, or null when the task or its force is missing.
    ScenRealForce* GetForce() const;

    void SetTask(ScenTask* newTask);
    void SetOrderingValue(CPodFloat value);

private:
    CPodIDPtr<ScenTask> task;
    CPodFloat orderingValue = CPodFloat(-1.0);
    CPodIDPtr<ScenRealForce> unitAhead;
};
