#pragma once
// An air strike flown against a map point for a side, spending the strikes or
// flights that the side granted to a request.
#include <cstdint>

#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenSide;
class ScenStrikeRequest;

class ScenStrikeEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenStrikeEvent)

public:
    ScenStrikeEvent();
    ~ScenStrikeEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventStrike; }
    void Process() override;

    ScenStrikeRequest* GetRequest() const;
    ScenSide* GetSide() const;
    const ZRPoint<int32_t>& GetTarget() const { return target; }
    int32_t GetStrikeType() const { return strikeType; }
    int32_t GetAllocationKind() const { return allocationKind; }
    int32_t GetFlights() const { return flights; }
    const ZRDuration& GetDuration() const { return duration; }

    void SetRequest(ScenStrikeRequest* newRequest);
    void SetSide(ScenSide* newSide);
    void SetTarget(const ZRPoint<int32_t>& point);
    void SetStrikeType(int32_t type);
    void SetAllocationKind(int32_t kind);
    void SetFlights(int32_t count);
    void SetDuration(const ZRDuration& newDuration);

private:
    CPodIDPtr<ScenStrikeRequest> request;
    CPodIDPtr<ScenSide> side;
    ZRPoint<int32_t> target = ZRPoint<int32_t>::Null();
    int32_t strikeType = 0;
    int32_t allocationKind = 2;
    int32_t flights = 1;
    ZRDuration duration;
};
