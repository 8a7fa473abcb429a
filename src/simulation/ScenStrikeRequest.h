#pragma once
// A request for air strikes on a map point, from a human player or from the
// computer's staff; the side spends its strikes on it.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenSide;

class ScenStrikeRequest : public CPodPersistent {
    POD_DECLARE_CLASS(ScenStrikeRequest)

public:
    ScenStrikeRequest();
    ~ScenStrikeRequest() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();

    ScenSide* GetSide() const;
    const ZRPoint<int32_t>& GetTargetLocation() const { return target; }
    int32_t GetStrikeType() const { return strikeType; }
    int32_t GetAllocationKind() const { return allocationKind; }
    int32_t GetFlights() const { return flights; }
    const ZRDateTime& GetTime() const { return time; }
    bool IsComputerRequest() const { return computerRequest; }

    void SetSide(ScenSide* newSide);
    void SetTargetLocation(const ZRPoint<int32_t>& point);
    void SetStrikeType(int32_t type);
    void SetAllocationKind(int32_t kind);
    void SetFlights(int32_t count);
    void SetTime(const ZRDateTime& newTime);
    void SetComputerRequest(bool computer);

    // No earlier than the side's strike delay from now; then the side spends
    // its strikes on it.
    void Submit();

private:
    CPodIDPtr<ScenSide> side;
    ZRPoint<int32_t> target = ZRPoint<int32_t>::Null();
    int32_t strikeType = 0;
    int32_t allocationKind = 2;
    int32_t flights = 1;
    ZRDateTime time;
    bool computerRequest = true;
};
