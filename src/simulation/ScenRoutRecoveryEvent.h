#pragma once
// Brings a routed unit back under command: the rout ends, its task is made
// usable again and it re-plans or reassesses its task.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenRoutRecoveryEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenRoutRecoveryEvent)

public:
    ScenRoutRecoveryEvent();
    ~ScenRoutRecoveryEvent() override;

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventRoutRecovery; }
    void Process() override;

    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* newUnit);

private:
    CPodIDPtr<ScenRealForce> unit;
};
