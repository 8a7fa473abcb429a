#pragma once
// An air strike flown for a request: the enemy's anti-aircraft fire may abort
// it or force it off target, and the bombs fall on every unit under them.
#include <cstdint>

#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenSide;
class ScenStrikeRequest;
struct BombardWeaponEntry;

class ScenStrikeEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenStrikeEvent)

public:
    ScenStrikeEvent();
    ~ScenStrikeEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventStrike; }
    void Process() override;
    CPodFloat GetExertionFactor() const { return CPodFloat(1.0); }

    ScenStrikeRequest* GetRequest() const;
    void SetRequest(ScenStrikeRequest* value);
    ScenSide* GetSide() const;
    void SetSide(ScenSide* value);
    const ZRPoint<int32_t>& GetTarget() const { return target; }
    void SetTarget(const ZRPoint<int32_t>& point);
    int32_t GetStrikeType() const { return strikeType; }
    void SetStrikeType(int32_t value);
    int32_t GetAllocationKind() const { return allocationKind; }
    void SetAllocationKind(int32_t value);
    int32_t GetFlights() const { return flights; }
    void SetFlights(int32_t value);
    const ZRDuration& GetDuration() const { return duration; }
    void SetDuration(const ZRDuration& value);

    // min(0.95, 0.0125 x the anti-aircraft fire).
    static CPodFloat GetAbortChance(CPodFloat totalFire);
    // The bombs of a strike of the type flown by the aircraft, as one weapon
    // entry without a weapon, and their total weight.
    static void MakeBombEntry(int32_t strikeType, int32_t aircraft, BombardWeaponEntry& entry, CPodFloat& totalWeight);
    // The per-type table; a type outside 0 to 2 reads zeros.
    static int32_t GetAircraftFactor(int32_t strikeType);
    static int32_t GetBombsPerAircraft(int32_t strikeType);
    static int32_t GetSpread(int32_t strikeType);
    static int32_t GetScatterFactor(int32_t strikeType);

private:
    CPodIDPtr<ScenStrikeRequest> request;
    CPodIDPtr<ScenSide> side;
    ZRPoint<int32_t> target = ZRPoint<int32_t>::Null();
    int32_t strikeType = 0;
    int32_t allocationKind = 2;
    int32_t flights = 1;
    ZRDuration duration;
};
