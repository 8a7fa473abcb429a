#pragma once
// Puts one unit into a new formation at a set time, at a cost in cohesion
// unless it is reorganising.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenChangeFormationEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenChangeFormationEvent)

public:
    ScenChangeFormationEvent();
    ~ScenChangeFormationEvent() override;

    // The formation type is stored as one byte.
    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventChangeFormation; }
    void Process() override;

    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* newUnit);
    int32_t GetFormationType() const { return formationType; }
    void SetFormationType(int32_t type);

private:
    CPodIDPtr<ScenRealForce> unit;
    int32_t formationType = 0;
};
