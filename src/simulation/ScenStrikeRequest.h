#pragma once
// A call for air support at a map point, filed by a player or a computer
// headquarters and kept until the strike that serves it has flown.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenSide;

class ScenStrikeRequest : public CPodPersistent {
    POD_DECLARE_CLASS(ScenStrikeRequest)

public:
    // Spends airstrikes the side holds ready (every request this program makes).
    static constexpr int32_t kReadyAirstrikes = 2;
    // Spends the day's flights directly.
    static constexpr int32_t kDayFlights = 3;

    ScenStrikeRequest();
    ~ScenStrikeRequest() override;

    void Serialise(CPodArchive& archive) override;
    // Asks the request's database to remove it.
    virtual void Delete();

    // No earlier than now plus the side's air-strike delay; then the side
    // handles it.
    void Submit();

    ScenSide* GetSide() const;
    void SetSide(ScenSide* value);
    const ZRPoint<int32_t>& GetTargetLocation() const { return target; }
    void SetTargetLocation(const ZRPoint<int32_t>& point);
    int32_t GetStrikeType() const { return strikeType; }
    void SetStrikeType(int32_t value);
    int32_t GetAllocationKind() const { return allocationKind; }
    void SetAllocationKind(int32_t value);
    int32_t GetFlights() const { return flights; }
    void SetFlights(int32_t value);
    const ZRDateTime& GetTime() const { return time; }
    void SetTime(const ZRDateTime& value);
    bool IsComputerRequest() const { return computerRequest; }
    void SetComputerRequest(bool value);

private:
    CPodIDPtr<ScenSide> side;
    ZRPoint<int32_t> target = ZRPoint<int32_t>::Null();
    int32_t strikeType = 0;
    int32_t allocationKind = kReadyAirstrikes;
    int32_t flights = 1;
    ZRDateTime time{0xFFFFFFFFu};
    bool computerRequest = true;
};
