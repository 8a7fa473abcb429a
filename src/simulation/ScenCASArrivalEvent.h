#pragma once
// A flight of close air support reaching its side at a moment of the day; the
// side turns it into a ready airstrike or loses it to the weather.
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
    void SetSide(ScenSide* value);

private:
    CPodIDPtr<ScenSide> side;
};
