#pragma once
// The flat copy of a unit that a unit data window edits. It is filled from the
// unit, its pages exchange their controls with it, it recomputes what follows
// from a new establishment, strength or supply level, and it is written back to
// the unit in one pass. The unit itself is touched only by Store.
#include <cstdint>
#include <string>
#include <vector>

#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenUnitHoldings.h"

class UnitDataRecord {
public:
    // Sent to the unit's observers, with the unit, once the record was written.
    static constexpr int kNotifyUnitStored = 92001;

    using EquipmentList = std::vector<EquipmentCount>;
    using AmmoList = std::vector<AmmoCount>;

    void Load(ScenBaseForce* unit);
    void TakeSnapshot();
    // True when anything differed from the snapshot.
    bool ApplyChanges();
    void Store();

    ScenBaseForce* GetUnit() const { return unit.Get(); }
    EstabForce* GetEstab() const { return estab.Get(); }
    void SetEstab(EstabForce* value) { estab = value; }

    std::string designation;
    std::string name;
    CPodPtr<EstabForce> estab;
    std::string commandName;
    int32_t deployment = 0;
    int32_t formationType = 0;
    int32_t personnel = 0;
    CPodFloat strength;
    EquipmentList equipment;
    CPodFloat commsRating;
    CPodFloat staffQuality;
    CPodFloat staffCapacity;
    CPodFloat basicsQuantity;
    CPodFloat fuelQuantity;
    int32_t bridgeCount = 0;
    AmmoList ammo;
    CPodFloat initialAmmoLevel;
    CPodFloat initialBasicsLevel;
    CPodFloat initialFuelLevel;
    CPodFloat depotAmmoLevel;
    CPodFloat depotBasicsLevel;
    CPodFloat depotFuelLevel;
    std::string history;
    int32_t status = 0;
    CPodFloat cohesion;
    CPodFloat freshness;
    CPodFloat morale;
    CPodFloat experience;
    CPodFloat training;
    CPodFloat fitness;
    CPodFloat aggression;
    CPodFloat stubbornness;
    std::string commanderName;
    int32_t commanderRank = -1;
    CPodFloat leadership;
    CPodFloat commanderAggression;
    CPodFloat determination;
    CPodFloat efficiency;
    CPodFloat judgement;
    std::string biography;

private:
    struct Snapshot {
        CPodPtr<EstabForce> estab;
        EquipmentList equipment;
        CPodFloat strength;
        CPodFloat basicsQuantity;
        CPodFloat fuelQuantity;
        int32_t bridgeCount = 0;
        AmmoList ammo;
        CPodFloat initialAmmoLevel;
        CPodFloat initialBasicsLevel;
        CPodFloat initialFuelLevel;
        CPodFloat depotAmmoLevel;
        CPodFloat depotBasicsLevel;
        CPodFloat depotFuelLevel;
    };

    void RebuildFromEstab();
    // roundAmmoUp: the establishment or the strength changed, not a level.
    void RebuildSupplies(bool roundAmmoUp);
    void MatchSingleShotWeapons();

    Snapshot snapshot;
    CPodPtr<ScenBaseForce> unit;
};
