#pragma once
// Turns one unit to a new facing at a set time; a deployed unit pays for it
// in cohesion.
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenChangeFacingEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenChangeFacingEvent)

public:
    ScenChangeFacingEvent();
    ~ScenChangeFacingEvent() override;

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventChangeFacing; }
    void Process() override;

    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* newUnit);
    CPodFloat GetFacing() const { return facing; }
    void SetFacing(CPodFloat newFacing);

    // A change of facing or formation costs a tenth of the unit's cohesion.
    static void ApplyChangeCost(ScenRealForce& unit);

private:
    CPodIDPtr<ScenRealForce> unit;
    CPodFloat facing;
};
