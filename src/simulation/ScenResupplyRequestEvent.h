#pragma once
// A unit's call for emergency supplies from the base that supplied it when the
// call was made; listed in the unit's event list while it waits.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenRealForce;

class ScenResupplyRequestEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenResupplyRequestEvent)

public:
    ScenResupplyRequestEvent();
    ~ScenResupplyRequestEvent() override;

    void Serialise(CPodArchive& archive) override;
    // Leaves the unit's event list, then the queue and the database.
    void Cancel() override;
    int GetTypeCode() const override { return 8; }
    void Process() override;

    // The unit asking for supplies.
    ScenRealForce* GetUnit() const;
    // Moves the event from the old unit's event list to the new one's.
    void SetUnit(ScenRealForce* newUnit);
    ScenRealForce* GetSupplier() const;
    void SetSupplier(ScenRealForce* newSupplier);

private:
    CPodIDPtr<ScenRealForce> unit;
    CPodIDPtr<ScenRealForce> supplier;
};
