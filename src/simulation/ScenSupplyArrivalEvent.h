#pragma once
// A consignment from a supply entry point reaching the base it was sent to.
#include <cstdint>
#include <memory>

#include "foundation/base/PodFloat.h"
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
    // Data versions of the stored-form gates.
    static constexpr int32_t kBaseVersion = 84;
    static constexpr int32_t kRouteVersion = 106;

    ScenSupplyArrivalEvent();
    ~ScenSupplyArrivalEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventSupplyArrival; }
    // The consignment reaches the base less what the way cost it, or, when
    // the way is blocked, tries again an hour later.
    void Process() override;

    // Applies the losses of the way to the cargo; whether the way is blocked.
    // loss, when given, receives the fraction applied.
    bool ArrivalLosses(CPodFloat* loss = nullptr);
    // A rerouted copy an hour from now, unless that falls after the end.
    void RetryArrival();
    // The loss of a consignment of the stock under threat T, softened by the
    // receiving base's training and experience.
    static CPodFloat ArrivalLoss(int32_t threat, int32_t totalStock, const ScenRealForce* base);

    ScenSide* GetSide() const;
    ScenSupplyEntryPoint* GetEntryPoint() const;
    ScenRealForce* GetBase() const;
    bool IsRerouted() const { return rerouted; }
    ScenDump& GetCargo() { return *cargo; }
    const ScenDump& GetCargo() const { return *cargo; }
    FPRouteOutput& GetRoute() { return *route; }
    const FPRouteOutput& GetRoute() const { return *route; }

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
