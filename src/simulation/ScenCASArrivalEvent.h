#pragma once
// A flight of close air support reaching its side: unless the weather turns it
// back, the side holds one more air strike for a while.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenSide;

class ScenCASArrivalEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenCASArrivalEvent)

public:
    ScenCASArrivalEvent();
    ~ScenCASArrivalEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventCASArrival; }
    void Process() override;

    ScenSide* GetSide() const;
    void SetSide(ScenSide* newSide);

private:
    CPodIDPtr<ScenSide> side;
};
