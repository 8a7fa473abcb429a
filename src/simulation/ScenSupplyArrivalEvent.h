#pragma once
// A consignment from a supply entry point reaching the base it was sent to.
#include <memory>

#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class FPRouteOutput;
class ScenDump;
class ScenRealForce;
class ScenSide;
class ScenSupplyEntryPoint;

class ScenSupplyArrivalEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenSupplyArrivalEvent)

public:
    ScenSupplyArrivalEvent();
    ~ScenSupplyArrivalEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventSupplyArrival; }
    // The cargo goes into the base's depot.
    void Process() override;

    ScenSide* GetSide() const;
    ScenSupplyEntryPoint* GetEntryPoint() const;
    ScenRealForce* GetBase() const;
    bool IsRerouted() const { return rerouted; }
    ScenDump& GetCargo() { return *cargo; }
    FPRouteOutput& GetRoute() { return *route; }

    void SetSide(ScenSide* newSide);
    void SetEntryPoint(ScenSupplyEntryPoint* entryPoint);
    void SetBase(ScenRealForce* newBase);
    // Empties the event's route, then copies the given one in.
    void SetRoute(const FPRouteOutput& newRoute);
    void SetRerouted(bool flag);

private:
    CPodIDPtr<ScenSide> side;
    CPodIDPtr<ScenSupplyEntryPoint> entryPoint;
    CPodIDPtr<ScenRealForce> base;
    std::unique_ptr<ScenDump> cargo;
    std::unique_ptr<FPRouteOutput> route;
    bool rerouted = false;
};
