#pragma once
// One minute of a unit holding its ground: it takes cover, deploys and digs
// in over many steps, and recovers cohesion.
#include "simulation/ScenTaskEvent.h"

class ScenDefendEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS(ScenDefendEvent)

public:
    ScenDefendEvent();
    ~ScenDefendEvent() override;

    int GetTypeCode() const override { return kEventDefend; }
    // Negative when the unit rests and recovers from fatigue.
    CPodFloat GetExertionFactor() const override;
    void ExecuteStep() override;
    void RecoverCohesion();
};
