#pragma once
// Makes a side's top headquarters re-plan all its tasks from the top of the
// chain of command, at most as often as its re-planning procedure allows.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenReplanAllEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenReplanAllEvent)

public:
    // The standard procedure of a full re-plan.
    static constexpr int kReplanProcedure = 24;

    ScenReplanAllEvent();
    ~ScenReplanAllEvent() override;

    // A new event in the unit's database, scheduled at the time.
    static ScenReplanAllEvent* Create(ScenRealForce* unit, const ZRDateTime& time);

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventReplanAll; }
    void Process() override;

    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* newUnit);

private:
    CPodIDPtr<ScenRealForce> unit;
};
