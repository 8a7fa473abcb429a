#include "frontend/datawindows/UnitDataRecord.h"

#include <algorithm>
#include <limits>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/tools/selection/ToolView.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"

namespace {

constexpr int32_t kBaseCategory = ScenBaseForce::kCategoryBase;

// Typed strengths and levels may be far outside 0 to 1, so the products are
// formed wide and each result is limited to its field's range instead of wrapping.
using Wide = __int128;

int32_t RecordCount(Wide whole)
{
    return static_cast<int32_t>(std::clamp<Wide>(whole, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

// A whole number as a fixed-point value, within what the fixed point holds.
CPodFloat RecordWholeAmount(Wide whole)
{
    constexpr Wide low = std::numeric_limits<int32_t>::min() >> 12;
    constexpr Wide high = std::numeric_limits<int32_t>::max() >> 12;
    return CPodFloat(static_cast<int>(std::clamp(whole, low, high)));
}

Wide RecordFloor(Wide raw) { return raw >> 12; }
Wide RecordCeiling(Wide raw) { return (raw >> 12) + ((raw & 0xFFF) != 0 ? 1 : 0); }

// a × n: the raw value times the whole number.
Wide RecordTimes(CPodFloat a, int64_t n) { return Wide(a.GetRaw()) * n; }
// A fixed-point product of a wide raw value and a fixed-point factor.
Wide RecordTimes(Wide raw, CPodFloat b) { return (raw * b.GetRaw()) >> 12; }

bool RecordIsBase(const EstabForce* estab) { return estab && estab->GetCombatClass() == kBaseCategory; }

bool SameEquipment(const UnitDataRecord::EquipmentList& a, const UnitDataRecord::EquipmentList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const EquipmentCount& x, const EquipmentCount& y) {
        return x.equipment.Get() == y.equipment.Get() && x.quantity == y.quantity;
    });
}

bool SameAmmo(const UnitDataRecord::AmmoList& a, const UnitDataRecord::AmmoList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AmmoCount& x, const AmmoCount& y) {
        return x.ammo.Get() == y.ammo.Get() && x.quantity == y.quantity;
    });
}

} // namespace

void UnitDataRecord::Load(ScenBaseForce* force)
{
    unit = force;
    if (!force)
        return;
    ScenRealForce* real = force->AsReal();
    const char* text = force->GetDesignation();
    designation = text ? text : "";
    text = force->GetName();
    name = text && *text ? text : "UNKNOWN";
    estab = force->GetEstabForce();
    ScenCommand* command = force->GetCommand();
    commandName = command ? command->GetHQName() : "UNKNOWN";
    deployment = force->GetDeployment();
    formationType = force->GetFormationType();
    personnel = force->GetPersonnel();
    strength = force->GetStrength();
    equipment.clear();
    force->GetEquipmentHoldings(equipment);
    commsRating = force->GetCommsRating();
    staffQuality = force->GetOwnStaffQuality();
    staffCapacity = real ? real->GetStaffCapacity(nullptr) : CPodFloat();
    basicsQuantity = force->GetBasicsQuantity();
    fuelQuantity = force->GetFuelQuantity();
    bridgeCount = real ? real->GetBridgeCount() : 0;
    ammo.clear();
    force->GetAmmoHoldings(ammo);
    initialAmmoLevel = force->GetInitialAmmoLevel();
    initialBasicsLevel = force->GetInitialBasicsLevel();
    initialFuelLevel = force->GetInitialFuelLevel();
    const ScenDepot* depot = real ? real->GetDepot() : nullptr;
    depotAmmoLevel = depot ? depot->GetInitialAmmoLevel() : CPodFloat();
    depotBasicsLevel = depot ? depot->GetInitialBasicsLevel() : CPodFloat();
    depotFuelLevel = depot ? depot->GetInitialFuelLevel() : CPodFloat();
    text = force->GetHistoryText();
    history = text && *text ? text : "UNKNOWN";
    status = force->GetStatus();
    cohesion = force->GetCohesion();
    freshness = CPodFloat(1) - force->GetFatigue();
    morale = force->GetMorale();
    experience = force->GetExperience();
    training = force->GetTraining();
    fitness = force->GetFitness();
    aggression = force->GetAggression();
    stubbornness = force->GetStubbornness();
    if (const ScenCommander* commander = force->GetCommander()) {
        commanderName = commander->GetName();
        commanderRank = commander->GetRankIndex();
        leadership = commander->GetLeadership();
        commanderAggression = commander->GetAggression();
        determination = commander->GetDetermination();
        efficiency = commander->GetEfficiency();
        judgement = commander->GetJudgement();
        biography = commander->GetBiography();
    } else {
        commanderName = "UNKNOWN";
        commanderRank = -1;
        leadership = commanderAggression = determination = efficiency = judgement = CPodFloat(-1.0);
        biography = "UNKNOWN";
    }
}

void UnitDataRecord::TakeSnapshot()
{
    snapshot.estab = estab.Get();
    snapshot.equipment = equipment;
    snapshot.strength = strength;
    snapshot.basicsQuantity = basicsQuantity;
    snapshot.fuelQuantity = fuelQuantity;
    snapshot.bridgeCount = bridgeCount;
    snapshot.ammo = ammo;
    snapshot.initialAmmoLevel = initialAmmoLevel;
    snapshot.initialBasicsLevel = initialBasicsLevel;
    snapshot.initialFuelLevel = initialFuelLevel;
    snapshot.depotAmmoLevel = depotAmmoLevel;
    snapshot.depotBasicsLevel = depotBasicsLevel;
    snapshot.depotFuelLevel = depotFuelLevel;
}

bool UnitDataRecord::ApplyChanges()
{
    // Every question is answered before anything is recomputed.
    const bool estabChanged = snapshot.estab.Get() != estab.Get();
    const bool equipmentChanged = !SameEquipment(snapshot.equipment, equipment);
    const bool strengthChanged = snapshot.strength != strength;
    const bool quantitiesChanged = snapshot.basicsQuantity != basicsQuantity ||
                                   snapshot.fuelQuantity != fuelQuantity || snapshot.bridgeCount != bridgeCount ||
                                   !SameAmmo(snapshot.ammo, ammo);
    const bool levelsChanged = snapshot.initialAmmoLevel != initialAmmoLevel ||
                               snapshot.initialBasicsLevel != initialBasicsLevel ||
                               snapshot.initialFuelLevel != initialFuelLevel;
    const bool depotChanged = snapshot.depotAmmoLevel != depotAmmoLevel ||
                              snapshot.depotBasicsLevel != depotBasicsLevel ||
                              snapshot.depotFuelLevel != depotFuelLevel;
    if (estabChanged) {
        commanderRank = estab ? static_cast<int32_t>(estab->GetCommanderRank()) : 0;
        RebuildFromEstab();
    }
    if (strengthChanged)
        RebuildFromEstab();
    if (levelsChanged)
        RebuildSupplies(false);
    return estabChanged || equipmentChanged || strengthChanged || quantitiesChanged || levelsChanged || depotChanged;
}

void UnitDataRecord::RebuildFromEstab()
{
    EstabForce* type = estab.Get();
    if (!type)
        return;
    personnel = RecordCount(RecordFloor(RecordTimes(strength, type->GetPersonnel())));
    equipment.clear();
    for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitEquipment& line = it.Current();
        equipment.push_back({line.GetEquipment(), RecordCount(RecordCeiling(RecordTimes(strength, line.GetQuantity())))});
    }
    RebuildSupplies(true);
}

void UnitDataRecord::RebuildSupplies(bool roundAmmoUp)
{
    EstabForce* type = estab.Get();
    if (!type)
        return;
    fuelQuantity = RecordWholeAmount(
        RecordFloor(RecordTimes(RecordTimes(Wide(strength.GetRaw()), type->GetFuelQuantity()), initialFuelLevel)));
    basicsQuantity = RecordWholeAmount(RecordFloor(
        RecordTimes(RecordTimes(Wide(strength.GetRaw()), type->GetBasicsQuantity()), initialBasicsLevel)));
    ammo.clear();
    for (auto it = type->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitAmmo& line = it.Current();
        const Wide raw = RecordTimes(RecordTimes(strength, line.GetQuantity()), initialAmmoLevel);
        ammo.push_back({line.GetAmmo(), RecordCount(roundAmmoUp ? RecordCeiling(raw) : RecordFloor(raw))});
    }
    MatchSingleShotWeapons();
}

void UnitDataRecord::MatchSingleShotWeapons()
{
    for (EquipmentCount& entry : equipment) {
        const EstabEquipment* item = entry.equipment.Get();
        const EstabWeapon* weapon =
            item && item->IsKindOf(EstabWeapon::StaticClassNumber()) ? static_cast<const EstabWeapon*>(item) : nullptr;
        if (!weapon || !weapon->IsSingleShot())
            continue;
        int32_t largest = 0;
        for (int fireType = 0; fireType < 4; ++fireType) {
            const EstabAmmo* wanted = weapon->GetAmmo(fireType);
            if (!wanted)
                continue;
            for (const AmmoCount& held : ammo)
                if (held.ammo.Get() == wanted)
                    largest = std::max(largest, held.quantity);
        }
        if (largest != entry.quantity)
            entry.quantity = largest;
    }
}

void UnitDataRecord::Store()
{
    ScenBaseForce* force = unit.Get();
    ScenRealForce* real = force ? force->AsReal() : nullptr;
    // Only a real unit is written: an intelligence copy is the other side's picture.
    if (!real)
        return;
    real->SetDesignation(designation.c_str());
    real->SetName(name.c_str());

    EstabForce* oldEstab = real->GetEstabForce();
    EstabForce* newEstab = estab.Get();
    real->SetEstab(newEstab);
    ScenDepot* depot = real->GetDepot();
    if (depot && RecordIsBase(oldEstab) && newEstab && !RecordIsBase(newEstab))
        depot->Reset();
    if (RecordIsBase(newEstab) && !RecordIsBase(oldEstab))
        real->InitialiseOwnDepot();

    real->SetDeployment(deployment);
    real->SetFormationType(formationType);
    real->SetPersonnel(personnel);
    real->ClearEquipmentHoldings();
    for (const EquipmentCount& entry : equipment)
        real->AddEquipmentHolding(ScenUnitEquipment(entry.equipment.Get(), entry.quantity));
    real->SetCommsRating(commsRating);
    real->SetStaffQuality(staffQuality);
    real->SetBridgeCount(bridgeCount);
    real->SetBasicsQuantity(basicsQuantity);
    real->SetFuelQuantity(newEstab && newEstab->GetFuelQuantity() > CPodFloat() ? fuelQuantity : CPodFloat());
    real->ClearAmmoHoldings();
    for (const AmmoCount& entry : ammo)
        real->AddAmmoHolding(ScenUnitAmmo(entry.ammo.Get(), entry.quantity));
    // Store-only setters: the supplies were rebuilt by the record and written above.
    real->SetInitialAmmoLevel(initialAmmoLevel);
    real->SetInitialBasicsLevel(initialBasicsLevel);
    real->SetInitialFuelLevel(initialFuelLevel);
    if (depot && RecordIsBase(newEstab)) {
        depot->SetInitialAmmoLevel(depotAmmoLevel);
        depot->SetInitialBasicsLevel(depotBasicsLevel);
        depot->SetInitialFuelLevel(depotFuelLevel);
        real->SetChanged();
    }
    real->SetHistoryText(history.c_str());
    if (real->GetStatus() == ScenBaseForce::kStatusOnMap && status == ScenBaseForce::kStatusInactive)
        real->SetStatus(ScenBaseForce::kStatusInactive);
    real->SetCohesion(cohesion);
    real->SetFatigue(CPodFloat(1) - freshness);
    real->SetMorale(morale);
    real->SetExperience(experience);
    real->SetTraining(training);
    real->SetFitness(fitness);
    real->SetAggression(aggression);
    real->SetStubbornness(stubbornness);
    if (ScenCommander* commander = real->GetCommander()) {
        commander->SetName(commanderName.c_str());
        commander->SetRankIndex(commanderRank);
        commander->SetLeadership(leadership);
        commander->SetAggression(commanderAggression);
        commander->SetDetermination(determination);
        commander->SetEfficiency(efficiency);
        commander->SetJudgement(judgement);
        commander->SetBiography(biography.c_str());
    }
    // A damaged file may have lost the copy: then there is nothing to give a type.
    if (ScenIntelEnemyForce* copy = real->GetIntelForce(); copy && !copy->GetEstabForce())
        if (ScenSide* side = real->GetSide())
            copy->SetEstab(side->ChooseSubstituteEstab(copy, nullptr));
    real->RecountHoldings();
    real->Notify(kNotifyUnitStored, real);
    ToolView::UpdateAllViews();
}
