#pragma once
// One minute of a Bombard or On Call Support task: the unit's guns, mortars and
// rockets fire at the task's location and every unit under the beaten zone,
// of either side, takes the fire.
#include "foundation/base/ZRDuration.h"
#include "simulation/ScenTaskEvent.h"

class ScenBombardEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS(ScenBombardEvent)

public:
    ScenBombardEvent();
    ~ScenBombardEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventBombard; }
    // 1.0, 2.0 or 3.0 for the task's rate of fire slow, normal, rapid.
    CPodFloat GetExertionFactor() const override;
    void ExecuteStep() override;

    // Set by the creating doctrine and read back by on-call support.
    ZRDuration GetDuration() const { return duration; }
    void SetDuration(const ZRDuration& value);

private:
    ZRDuration duration{5};
};
