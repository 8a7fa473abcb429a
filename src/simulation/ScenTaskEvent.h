#pragma once
// An event that carries out a step of a unit's task (move, fire, bombard,
// defend). Its unit is its task's force; the unit ahead is the unit in front of
// it in its march order, which steps first within the same sub-step.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class CPodDatabase;
class ScenRealForce;
class ScenScenario;
class ScenTask;

class ScenTaskEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenTaskEvent)

public:
    // Data version from which the unit ahead is stored here.
    static constexpr int32_t kUnitAheadVersion = 157;

    ScenTaskEvent();
    ~ScenTaskEvent() override;

    void Serialise(CPodArchive& archive) override;
    // Hands the unit back to its plan scheduling after the class's own step.
    void Process() override;
    // A cancelled step is no longer its task's pending event: the task would
    // otherwise keep the removed event's entry alive, which no save holds.
    void Cancel() override;
    void SetTime(const ZRDateTime& time) override;
    CPodFloat GetOrderingValue() const override { return orderingValue; }
    const ScenTaskEvent* AsTaskEvent() const override { return this; }
    // What the step asks of the unit's strength; the plan scheduling passes it
    // to the unit's fatigue.
    virtual CPodFloat GetExertionFactor() const = 0;
    // The class's own step.
    virtual void ExecuteStep() = 0;

    // Binds a new event to its task: the task's pending event, due next minute,
    // placed within the minute by the unit's place in its march order.
    void BindToTask(ScenTask* newTask);

    ScenTask* GetTask() const;
    const CPodIDPtr<ScenTask>& GetTaskRef() const { return task; }
    ScenRealForce* GetUnitAhead() const;
    const CPodIDPtr<ScenRealForce>& GetUnitAheadRef() const { return unitAhead; }
    void SetUnitAhead(ScenRealForce* unit);
    // The task's force, or null when the task or its force is missing.
    ScenRealForce* GetForce() const;

    // The task alone, without binding (tests and loaders).
    void SetTask(ScenTask* newTask);
    void SetOrderingValue(CPodFloat value);

    // The data version the event was last read from; -1 when never read.
    int32_t GetLoadedVersion() const { return loadedVersion; }
    // Post-load: task events of files that did not store the unit ahead take it
    // from the formation of their unit's current task.
    static void RepairUnitsAhead(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

protected:
    // Whether the event's own layout carried the unit ahead at the version read
    // (the move event's did for a while).
    virtual bool ReadUnitAheadItself(int32_t dataVersion) const;
    // For such a layout: the reference itself, transferred without loading.
    CPodIDPtr<ScenRealForce>& UnitAheadReference() { return unitAhead; }

private:
    CPodIDPtr<ScenTask> task;
    CPodFloat orderingValue = CPodFloat(-1.0);
    CPodIDPtr<ScenRealForce> unitAhead;
    int32_t loadedVersion = -1;
};
