#pragma once
// One unit's need for supplies from the base whose depot holds the request:
// who asked, who supplies, the cargo, the column's route and how far its
// service has come.
#include <cstdint>
#include <memory>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class FPRouteOutput;
class ScenDump;
class ScenRealForce;
class ScenSupplyEntryPoint;

class ScenResupplyRequest : public CPodPersistent {
    POD_DECLARE_CLASS(ScenResupplyRequest)

public:
    enum Status : int32_t {
        kUnprocessed = 0,
        kDespatched = 1,
        kAbortedWaiting = 2,
        kAbortedReturning = 3,
        kArrivedWaiting = 4,
        kArrivedReturning = 5,
        kReturned = 6,
        kSuspendedUnreachable = 7,
        kSuspendedNoRoute = 8,
        kSuspendedHostileRoute = 9,
        kSuspendedNotRequired = 10,
        kNoRequest = 11,
    };
    enum Kind : int32_t { kRoutine = 0, kEmergency = 1 };
    // Data versions of the stored-form gates.
    static constexpr int32_t kKindAndRouteVersion = 84;
    static constexpr int32_t kEntryPointVersion = 91;

    ScenResupplyRequest();
    ~ScenResupplyRequest() override;

    void Serialise(CPodArchive& archive) override;
    // Leaves the supplying base's depot, then the database.
    virtual void Delete();

    const ZRPoint<int32_t>& GetLocation() const { return m_location; }
    void SetLocation(const ZRPoint<int32_t>& location);
    ScenRealForce* GetRequestingUnit() const;
    void SetRequestingUnit(ScenRealForce* unit);
    ScenRealForce* GetSupplyingUnit() const;
    void SetSupplyingUnit(ScenRealForce* unit);
    CPodFloat GetPriority() const { return m_priority; }
    void SetPriority(CPodFloat priority);
    const ZRDateTime& GetTimeRequested() const { return m_timeRequested; }
    void SetTimeRequested(const ZRDateTime& time);
    const ZRDateTime& GetTimeDespatched() const { return m_timeDespatched; }
    void SetTimeDespatched(const ZRDateTime& time);
    const ZRDateTime& GetTimeDelivered() const { return m_timeDelivered; }
    void SetTimeDelivered(const ZRDateTime& time);
    // The cargo: what is to be delivered.
    ScenDump& GetDump() { return *m_cargo; }
    const ScenDump& GetDump() const { return *m_cargo; }
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status);
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind);
    FPRouteOutput& GetRoute() { return *m_route; }
    const FPRouteOutput& GetRoute() const { return *m_route; }
    ScenSupplyEntryPoint* GetEntryPoint() const;
    void SetEntryPoint(ScenSupplyEntryPoint* entryPoint);
    // The entry point is set and resolves.
    bool IsFromEntryPoint() const;
    // Sets the priority: from the kind for an entry point's request, else from
    // the base's stock fraction or the unit's supply levels, raised by threat,
    // a threatened task and artillery.
    void ComputePriority(CPodLongFloat stockFraction);
    // Status 7 to 10.
    bool IsSuspended() const { return m_status >= kSuspendedUnreachable && m_status <= kSuspendedNotRequired; }

private:
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
    CPodIDPtr<ScenRealForce> m_requestingUnit;
    CPodIDPtr<ScenRealForce> m_supplyingUnit;
    CPodFloat m_priority;
    ZRDateTime m_timeRequested;
    ZRDateTime m_timeDespatched;
    ZRDateTime m_timeDelivered;
    std::unique_ptr<ScenDump> m_cargo;
    int32_t m_status = kUnprocessed;
    int32_t m_kind = kRoutine;
    std::unique_ptr<FPRouteOutput> m_route;
    CPodIDPtr<ScenSupplyEntryPoint> m_entryPoint;
};
