#pragma once
// A crossing's own minute-by-minute event: it serves the plans that deny,
// secure or bridge the crossing while any of them remains.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenCrossingPoint;

class ScenCrossingEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenCrossingEvent)

public:
    ScenCrossingEvent();
    ~ScenCrossingEvent() override;

    void Serialise(CPodArchive& archive) override;
    // The crossing forgets it when it is the crossing's pending event.
    void Cancel() override;
    int GetTypeCode() const override { return kEventCrossing; }
    void Process() override;

    ScenCrossingPoint* GetCrossingPoint() const;
    void SetCrossingPoint(ScenCrossingPoint* crossing);

private:
    CPodIDPtr<ScenCrossingPoint> crossingPoint;
};
