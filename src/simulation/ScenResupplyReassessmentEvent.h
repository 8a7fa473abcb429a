#pragma once
// Asks the doctrine of a unit's current task to reassess the unit's supply.
// Nothing schedules it now; stored scenarios and saved games may hold some.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenResupplyReassessmentEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenResupplyReassessmentEvent)

public:
    ScenResupplyReassessmentEvent();
    ~ScenResupplyReassessmentEvent() override;

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventResupplyReassessment; }
    void Process() override;

    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* newUnit);

private:
    CPodIDPtr<ScenRealForce> unit;
};
