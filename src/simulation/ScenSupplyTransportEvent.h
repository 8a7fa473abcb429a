#pragma once
// One leg of a supply column's journey (a supply run): the base that sent it,
// where the leg starts and ends, the column and its cargo, the request it
// serves and the leg's route. Due when the leg ends.
#include <cstdint>
#include <memory>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class FPRouteOutput;
class ScenDump;
class ScenRealForce;
class ScenResupplyRequest;
class ScenTransportColumn;

class ScenSupplyTransportEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenSupplyTransportEvent)

public:
    // Files before this kept a flag in place of the destination point.
    static constexpr int32_t kDestinationPointVersion = 88;

    ScenSupplyTransportEvent();
    ~ScenSupplyTransportEvent() override;

    void Serialise(CPodArchive& archive) override;
    // Leaves the owner's depot, then the queue and the database.
    void Cancel() override;
    int GetTypeCode() const override { return kEventSupplyTransport; }
    // Settles the leg that has just ended: losses on the way, the hand-over or
    // loading of the cargo, the request's status and the next leg.
    void Process() override;

    // The leg home from where the column is now (at, or the entry point);
    // false when the owner is off the map or no safe route home exists.
    bool ContinueTo(ScenRealForce* at);
    // A leg from at to to that ends an hour from now, with no route.
    void WaitAndRetry(ScenRealForce* at, ScenRealForce* to);
    // The column's men, vehicles and own supplies go back into the owner.
    void UnloadColumn();

    // The loss of a leg under threat T for a column of n vehicles, and the
    // vehicles hit; the owner's training and experience soften a partial loss.
    struct Loss {
        CPodFloat fraction;
        int32_t vehiclesHit = 0;
    };
    static Loss TransitLoss(int32_t threat, int32_t vehicles, const ScenRealForce* owner);
    // Minutes a column of the men takes to load the cargo at an entry point.
    static int32_t GetEntryPointLoadingMinutes(int32_t cargoTotal, int32_t men);

    ScenRealForce* GetOwner() const;
    void SetOwner(ScenRealForce* owner);
    ScenRealForce* GetOriginUnit() const;
    void SetOriginUnit(ScenRealForce* origin);
    ScenRealForce* GetDestinationUnit() const;
    void SetDestinationUnit(ScenRealForce* destination);
    ScenResupplyRequest* GetRequest() const;
    void SetRequest(ScenResupplyRequest* request);
    ScenTransportColumn& GetColumn() { return *m_column; }
    const ScenTransportColumn& GetColumn() const { return *m_column; }
    void SetColumn(const ScenTransportColumn& column);
    ScenDump& GetCargo() { return *m_cargo; }
    const ScenDump& GetCargo() const { return *m_cargo; }
    void SetCargo(const ScenDump& cargo);
    FPRouteOutput& GetRoute() { return *m_route; }
    const FPRouteOutput& GetRoute() const { return *m_route; }
    // Replaces the route.
    void SetRoute(const FPRouteOutput& route);
    const ZRPoint<int32_t>& GetDestinationPoint() const { return m_destinationPoint; }
    void SetDestinationPoint(const ZRPoint<int32_t>& point);

private:
    // B: the loss and whether the leg was blocked; a loss is applied to the
    // column and cargo and reported.
    CPodFloat AssessLosses(int32_t status, bool& blocked);
    // The opposing side's own anti-personnel strength at the point's cell.
    int32_t ThreatAt(const ZRPoint<int32_t>& point) const;

    CPodIDPtr<ScenRealForce> m_owner;
    CPodIDPtr<ScenRealForce> m_origin;
    CPodIDPtr<ScenRealForce> m_destination;
    std::unique_ptr<ScenTransportColumn> m_column;
    std::unique_ptr<ScenDump> m_cargo;
    CPodIDPtr<ScenResupplyRequest> m_request;
    std::unique_ptr<FPRouteOutput> m_route;
    ZRPoint<int32_t> m_destinationPoint = ZRPoint<int32_t>::Null();
};
