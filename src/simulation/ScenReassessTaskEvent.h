#pragma once
// Makes a unit reassess its current task through the doctrine of the task's
// type. A unit has at most one pending; each one schedules its successor.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenReassessTaskEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenReassessTaskEvent)

public:
    // The cause of the reassessment interval asked for before the task starts.
    static constexpr int kIntervalCause = 1;

    ScenReassessTaskEvent();
    ~ScenReassessTaskEvent() override;

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventReassessTask; }
    void Process() override;

    ScenRealForce* GetUnit() const;
    // The unit the event reassesses.
    ScenRealForce* GetForce() const { return GetUnit(); }
    void SetUnit(ScenRealForce* newUnit);
    // The successor: a new event for the same unit at the time.
    ScenReassessTaskEvent* ScheduleNext(const ZRDateTime& time);

private:
    CPodIDPtr<ScenRealForce> unit;
};
