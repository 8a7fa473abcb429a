// The holdings of a real unit: queries, changes and the recount that brings the
// cached counts and levels up to date. An intelligence copy holds nothing.
#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/Saturating.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Vehicle types 1, 2, 3, 5 and 6: armoured fighting vehicles whose carried guns
// count only in the equipment level.
bool IsCountedAFV(int type)
{
    // Type 4 is left out on purpose of this test: the recount's walk gives it a branch of its own.
    return type == 1 || type == 2 || type == 3 || type == 5 || type == 6;
}

// Applies to weapons held in their own right. For weapons mounted on other equipment the walk
// counts type 0 alone.
bool IsSmallArmType(int type)
{
    return type == 0 || type == 1 || type == 5;
}

// Returns the first match, or null. A null equipment finds nothing, even if a holding has no
// equipment itself. The pointer leads into the vector, so it must not be kept across a push_back
// or clear.
ScenUnitEquipment* FindHolding(CPodVector<ScenUnitEquipment>& list, EstabEquipment* equipment)
{
    for (ScenUnitEquipment& holding : list)
        if (equipment && holding.GetEquipment() == equipment)
            return &holding;
    return nullptr;
}

const ScenUnitEquipment* FindHolding(const CPodVector<ScenUnitEquipment>& list, EstabEquipment* equipment)
{
    // The cast only lets the two overloads share one search; the search changes nothing and the
    // result is const again on return.
    return FindHolding(const_cast<CPodVector<ScenUnitEquipment>&>(list), equipment);
}

ScenUnitAmmo* FindHolding(CPodVector<ScenUnitAmmo>& list, EstabAmmo* ammo)
{
    for (ScenUnitAmmo& holding : list)
        if (ammo && holding.GetAmmo() == ammo)
            return &holding;
    return nullptr;
}

const ScenUnitAmmo* FindHolding(const CPodVector<ScenUnitAmmo>& list, EstabAmmo* ammo)
{
    return FindHolding(const_cast<CPodVector<ScenUnitAmmo>&>(list), ammo);
}

// A quotient of counts, 0 when either is 0.
CPodFloat CountLevel(int32_t held, int32_t full)
{
    if (held == 0 || full == 0)
        return CPodFloat();
    return CPodFloat::Ratio(held, full);
}

// Divides in the wider fixed-point type, where 65536 stands for 1, so 30 of 40 gives 0.75. The
// callers rule out a zero divisor first or compare the result before dividing by it.
CPodLongFloat LongRatio(int64_t held, int64_t full)
{
    CPodLongFloat a = CPodLongFloat::FromRaw(held * 65536);
    CPodLongFloat b = CPodLongFloat::FromRaw(full * 65536);
    return a / b;
}

// The guns and small arms of a unit's holdings, as the recount and the equipment
// level count them.
struct ArmsCount {
    // Arms on armoured vehicles are kept apart because the gun and small arm levels leave them
    // out, while the equipment level adds all four sums.
    int64_t guns = 0;
    int64_t smallArms = 0;
    int64_t gunsOnAFVs = 0;
    int64_t smallArmsOnAFVs = 0;
};

} // namespace

// The recount's walk over the holdings. Without an establishment nothing of the
// bombardment sums is gathered.
struct HoldingsRecount {
    // Walk adds to these sums and never resets them, so each walk needs a fresh object. They are
    // 64-bit so that adding many 32-bit quantities cannot overflow; the recount narrows them
    // afterwards.
    ArmsCount arms;
    int64_t afvCount = 0;
    int64_t nonAfvCount = 0;
    int64_t fuelledCount = 0;
    int64_t bombardAmmoHeld = 0;
    int64_t bombardWeaponsHeld = 0;
    int64_t estabBombardAmmo = 0;
    int64_t estabBombardWeapons = 0;

    // Counts each holding twice over: first the item itself as a vehicle or weapon, then the
    // weapons mounted on it. Which sum a mounted weapon joins depends on its carrier. The
    // establishment may be null, in which case only the bombardment sums are affected.
    void Walk(const ScenRealForce& unit, EstabForce* estab)
    {
        // Bombardment sums are for establishment type 2 alone; for other units they stay 0.
        const bool artillery = estab && estab->GetType() == 2;
        auto addBombard = [&](EstabWeapon& weapon, int64_t weaponsHeld, int64_t estabWeapons) {
            EstabAmmo* ammo = weapon.GetAmmo(kFireBombard);
            if (!artillery || weapon.GetMaxRange(kFireBombard) <= 0 || !ammo)
                return;
            // Ammo is added once for each weapon that fires it, on the held side and the
            // establishment side alike, so two weapons sharing a kind of ammo count it twice in
            // both sums.
            bombardAmmoHeld += unit.GetAmmoQuantity(ammo);
            bombardWeaponsHeld += weaponsHeld;
            estabBombardAmmo += estab->GetUnitAmmoQuantity(ammo);
            estabBombardWeapons += estabWeapons;
        };
        for (const ScenUnitEquipment& holding : unit.GetEquipmentList()) {
            EstabEquipment* equipment = holding.GetEquipment();
            if (!equipment)
                continue;
            const int64_t quantity = holding.GetQuantity();
            EstabVehicle* vehicle = EstabEquipment::VehicleOf(equipment);
            if (vehicle) {
                if (IsCountedAFV(vehicle->GetType()))
                    afvCount += quantity;
                else
                    nonAfvCount += quantity;
                // Asked separately from the armoured split, so a fuelled vehicle enters two
                // counts.
                if (vehicle->IsFuelled())
                    fuelledCount += quantity;
            } else if (EstabWeapon* weapon = EstabEquipment::WeaponOf(equipment)) {
                // The gun and small arm tests are independent; a weapon that passes both is
                // counted in both sums.
                if (weapon->IsGun())
                    arms.guns += quantity;
                if (IsSmallArmType(weapon->GetType()))
                    arms.smallArms += quantity;
                // The test is needed here as well as inside addBombard, because the argument
                // itself reads through the establishment pointer.
                if (estab)
                    addBombard(*weapon, quantity, estab->GetEquipmentQuantity(weapon, false));
            }
            for (const EstabSubEquipment& armament : equipment->GetSubEquipment()) {
                EstabWeapon* weapon = EstabEquipment::WeaponOf(armament.GetEquipment());
                if (!weapon)
                    continue;
                const int64_t perCarrier = armament.GetQuantity();
                // Ten carriers with two of the weapon each give 20.
                const int64_t n = quantity * perCarrier;
                if (vehicle && IsCountedAFV(vehicle->GetType())) {
                    // These guns reach the equipment level but not the unit's gun count.
                    if (weapon->IsGun())
                        arms.gunsOnAFVs += n;
                    if (weapon->GetType() == 0)
                        arms.smallArmsOnAFVs += n;
                } else if (vehicle && vehicle->GetType() == 4) {
                    // Guns on a type 4 vehicle count as the unit's own guns and can bombard, yet
                    // its small arms are grouped with those on armoured vehicles.
                    if (weapon->IsGun())
                        arms.guns += n;
                    // The establishment's weapons come from its number of carriers times the
                    // weapons on each. The cast comes before the product so that it is worked out
                    // in 64 bits.
                    if (estab)
                        addBombard(*weapon, n, int64_t(estab->GetEquipmentQuantity(equipment, false)) * perCarrier);
                    if (weapon->GetType() == 0)
                        arms.smallArmsOnAFVs += n;
                } else if (vehicle) {
                    // On any remaining vehicle type the weapons join the plain counts and add
                    // nothing to the bombardment sums.
                    if (weapon->IsGun())
                        arms.guns += n;
                    if (weapon->GetType() == 0)
                        arms.smallArms += n;
                } else {
                    if (weapon->IsGun())
                        arms.guns += n;
                    if (weapon->GetType() == 0)
                        arms.smallArms += n;
                    if (estab)
                        addBombard(*weapon, quantity, estab->GetEquipmentQuantity(weapon, false));
                }
            }
        }
    }

    // Pools all arms held against all arms of the establishment, so a surplus of one sort makes up
    // for a lack of another. Vehicles weigh in only through the weapons they carry. 45 arms
    // against 60 give 0.75; the result is not capped at 1. Either side being 0 gives 0.
    CPodFloat EquipmentLevel(EstabForce& estab) const
    {
        const int64_t held = arms.gunsOnAFVs + arms.smallArmsOnAFVs + arms.guns + arms.smallArms;
        const int64_t full = int64_t(estab.CountAFVMountedGuns()) + estab.CountAFVMountedClassedWeapons() +
                             estab.GetGunCount() + estab.GetClassedWeaponCount();
        if (held == 0 || full == 0)
            return CPodFloat();
        return LongRatio(held, full).ToPodFloat();
    }
};

// A holding can remain in the list with quantity 0. includeEmpty decides whether such an entry
// counts.
bool ScenBaseForce::HasEquipment(EstabEquipment* equipment, bool includeEmpty) const
{
    const ScenRealForce* real = AsReal();
    const ScenUnitEquipment* holding = real ? FindHolding(real->m_equipment, equipment) : nullptr;
    return holding && (includeEmpty || holding->GetQuantity() > 0);
}

// Asks only whether the ammo has an entry; one with quantity 0 still answers true.
bool ScenBaseForce::HasAmmo(EstabAmmo* ammo) const
{
    const ScenRealForce* real = AsReal();
    return real && FindHolding(real->m_ammo, ammo);
}

// Changes an existing holding and ignores equipment that has none; it never adds an entry. The
// cached counts and levels are not touched, so a caller must run RecountHoldings once its changes
// are done.
void ScenBaseForce::SetEquipmentQuantity(EstabEquipment* equipment, int32_t quantity)
{
    ScenRealForce* real = AsReal();
    ScenUnitEquipment* holding = real ? FindHolding(real->m_equipment, equipment) : nullptr;
    if (!holding)
        return;
    holding->SetQuantity(quantity);
    SetChanged();
}

void ScenBaseForce::SetAmmoQuantity(EstabAmmo* ammo, int32_t quantity)
{
    ScenRealForce* real = AsReal();
    ScenUnitAmmo* holding = real ? FindHolding(real->m_ammo, ammo) : nullptr;
    if (!holding)
        return;
    holding->SetQuantity(quantity);
    // In the editor the levels follow each change at once. Elsewhere the caller recounts.
    if (ScenarioDocument::CurrentIsEditor())
        RecountHoldings();
    SetChanged();
}

// The cached counts keep their old values until the next RecountHoldings, so a caller that refills
// the list should recount after the last addition.
void ScenBaseForce::ClearEquipmentHoldings()
{
    if (ScenRealForce* real = AsReal())
        real->m_equipment.clear();
    SetChanged();
}

// Appends without looking for an entry of the same equipment. FindHolding stops at the first
// match, so the setters and queries built on it reach only the first of two such entries.
void ScenBaseForce::AddEquipmentHolding(const ScenUnitEquipment& holding)
{
    if (ScenRealForce* real = AsReal())
        real->m_equipment.push_back(holding);
    SetChanged();
}

void ScenBaseForce::ClearAmmoHoldings()
{
    if (ScenRealForce* real = AsReal())
        real->m_ammo.clear();
    SetChanged();
}

void ScenBaseForce::AddAmmoHolding(const ScenUnitAmmo& holding)
{
    if (ScenRealForce* real = AsReal())
        real->m_ammo.push_back(holding);
    SetChanged();
}

// A unit without engineer value is held to 0 bridges whatever is asked for, and a negative count
// becomes 0.
void ScenBaseForce::SetBridgeCount(int32_t count)
{
    if (ScenRealForce* real = AsReal())
        real->m_bridgeCount = GetEngineerValue() > 0 ? std::max(0, count) : 0;
    SetChanged();
}

int32_t ScenBaseForce::GetBridgeCount() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->m_bridgeCount : 0;
}

// -1 means that the level does not apply, which callers must tell apart from 0, an artillery unit
// with nothing to fire. A type 2 unit also gets -1 when its establishment has no bombarding
// weapons.
CPodFloat ScenBaseForce::GetBombardAmmoLevel() const
{
    const ScenRealForce* real = AsReal();
    EstabForce* estab = GetEstabForce();
    if (!real || !estab || estab->GetType() != 2)
        return CPodFloat(-1);
    return real->m_bombardAmmoLevel;
}

int32_t ScenBaseForce::CountWeaponsFiringAmmo(EstabAmmo* ammo) const
{
    const ScenRealForce* real = AsReal();
    if (!real || !ammo)
        return 0;
    auto fires = [ammo](EstabEquipment* equipment) {
        EstabWeapon* weapon = EstabEquipment::WeaponOf(equipment);
        // Joined by "or", so a weapon that fires the ammo in several ways is counted once.
        return weapon && (weapon->UsesAmmo(kFireAntiArmour, ammo) || weapon->UsesAmmo(kFireAntiPersonnel, ammo) ||
                          weapon->UsesAmmo(kFireBombard, ammo));
    };
    int64_t count = 0;
    for (const ScenUnitEquipment& holding : real->m_equipment) {
        EstabEquipment* equipment = holding.GetEquipment();
        if (!equipment)
            continue;
        if (fires(equipment))
            count += holding.GetQuantity();
        for (const EstabSubEquipment& armament : equipment->GetSubEquipment())
            if (fires(armament.GetEquipment()))
                count += holding.GetQuantity();
    }
    return SaturateToInt32(count);
}

// For single-shot weapons the round is the weapon, so the number held is set to the rounds held,
// up or down: 6 launchers with 4 rounds become 4. No recount is made here; the result tells the
// caller whether one is due.
bool ScenBaseForce::EqualiseSingleShotWeapons()
{
    ScenRealForce* real = AsReal();
    if (!real)
        return false;
    bool changed = false;
    for (size_t i = 0; i < real->m_equipment.size(); ++i) {
        EstabWeapon* weapon = EstabEquipment::WeaponOf(real->m_equipment[i].GetEquipment());
        if (!weapon || !weapon->IsSingleShot())
            continue;
        // Takes the largest figure, not the sum, since one ammo may serve several fire types and
        // would be counted repeatedly. A weapon with no ammo of any type ends at 0.
        int32_t rounds = 0;
        for (int fireType : {kFireAntiArmour, kFireAntiPersonnel, kFireBombard})
            if (EstabAmmo* ammo = weapon->GetAmmo(fireType))
                rounds = std::max(rounds, GetAmmoQuantity(ammo));
        if (rounds != real->m_equipment[i].GetQuantity()) {
            SetEquipmentQuantity(weapon, rounds);
            changed = true;
        }
    }
    return changed;
}

// Rebuilds the cached counts from the lists, then the levels from the counts. Call it after a
// batch of changes to holdings, as most setters leave these figures stale.
void ScenBaseForce::RecountHoldings()
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    NoteRatioFiguresChange();
    real->m_afvCount = 0;
    real->m_nonAfvCount = 0;
    real->m_fuelledVehicleCount = 0;
    real->m_gunCount = 0;
    real->m_smallArmCount = 0;
    real->m_ammoTotal = 0;
    // -1 stays in place unless the last block finds bombarding weapons in a type 2 establishment.
    real->m_bombardAmmoLevel = CPodFloat(-1);
    EstabForce* estab = GetEstabForce();
    // With nothing to measure against, the counts stay at 0 even if the unit holds something.
    if (!estab) {
        SetAFVLevel(CPodFloat());
        SetNonAFVLevel(CPodFloat());
        SetGunLevel(CPodFloat());
        SetSmallArmLevel(CPodFloat());
        SetAmmoLevel(CPodFloat());
        return;
    }
    HoldingsRecount recount;
    recount.Walk(*real, estab);
    // Many holdings of one kind can sum past 32 bits; the counts stop at its end.
    real->m_afvCount = SaturateToInt32(recount.afvCount);
    real->m_nonAfvCount = SaturateToInt32(recount.nonAfvCount);
    real->m_fuelledVehicleCount = SaturateToInt32(recount.fuelledCount);
    real->m_gunCount = SaturateToInt32(recount.arms.guns);
    real->m_smallArmCount = SaturateToInt32(recount.arms.smallArms);
    int64_t ammoTotal = 0;
    for (const ScenUnitAmmo& holding : real->m_ammo)
        ammoTotal += holding.GetQuantity();
    real->m_ammoTotal = SaturateToInt32(ammoTotal);

    SetAFVLevel(CountLevel(real->m_afvCount, estab->GetAFVCount()));
    SetNonAFVLevel(CountLevel(real->m_nonAfvCount, estab->GetNonAFVCount()));
    SetGunLevel(CountLevel(real->m_gunCount, estab->GetGunCount()));
    const int32_t estabSmallArms = estab->GetClassedWeaponCount();
    SetSmallArmLevel(real->m_smallArmCount == 0 || estabSmallArms == 0
                         ? CPodFloat()
                         : LongRatio(real->m_smallArmCount, estabSmallArms).ToPodFloat());
    // Must be known before the ammo level, which uses it to scale the need.
    const CPodFloat equipmentLevel = recount.EquipmentLevel(*estab);
    SetEquipmentLevel(equipmentLevel);
    const int32_t estabAmmo = estab->GetTotalAmmo();
    CPodFloat ammoLevel;
    if (real->m_ammoTotal != 0 && estabAmmo != 0 && equipmentLevel > CPodFloat()) {
        // Ammo is judged against what the arms still held would need. With 1000 rounds in the
        // establishment and an equipment level of 0.5 the need is 500, so 400 rounds give 0.8. The
        // level may pass 1.
        const CPodLongFloat need = CPodLongFloat(estabAmmo) * CPodLongFloat(equipmentLevel);
        // Guards the division should the product come out as 0.
        if (need > CPodLongFloat())
            ammoLevel = (CPodLongFloat::FromRaw(int64_t(real->m_ammoTotal) * 65536) / need).ToPodFloat();
    }
    SetAmmoLevel(ammoLevel);

    // Compares rounds per weapon held with rounds per weapon in the establishment. 300 rounds for
    // 6 guns is 50 each; against 1200 for 12, or 100 each, the level is 0.5.
    if (estab->GetType() == 2 && recount.estabBombardWeapons != 0) {
        if (recount.bombardWeaponsHeld == 0) {
            real->m_bombardAmmoLevel = CPodFloat();
        } else {
            const CPodLongFloat held = LongRatio(recount.bombardAmmoHeld, recount.bombardWeaponsHeld);
            const CPodLongFloat full = LongRatio(recount.estabBombardAmmo, recount.estabBombardWeapons);
            // An establishment with no bombardment rounds asks for none, so the level is full. A
            // surplus is capped at 1 below.
            const CPodFloat level = full > CPodLongFloat() ? (held / full).ToPodFloat() : CPodFloat(1);
            real->m_bombardAmmoLevel = Min(CPodFloat(1), level);
        }
    }
    SetChanged();
}

// Works the level out afresh with the recount's own formula and stores nothing. Walk gets no
// establishment because the bombardment sums are not needed.
CPodFloat ScenBaseForce::ComputeEquipmentLevel() const
{
    const ScenRealForce* real = AsReal();
    EstabForce* estab = GetEstabForce();
    if (!real || !estab)
        return CPodFloat();
    HoldingsRecount recount;
    recount.Walk(*real, nullptr);
    return recount.EquipmentLevel(*estab);
}

// Hands over a share of each holding, but only of kinds the target's establishment lists; the rest
// stays with this unit.
void ScenBaseForce::TransferHoldingsTo(CPodFloat fraction, ScenBaseForce* target)
{
    ScenRealForce* real = AsReal();
    EstabForce* targetEstab = target ? target->GetEstabForce() : nullptr;
    if (!real || !targetEstab)
        return;
    for (size_t i = 0; i < real->m_equipment.size(); ++i) {
        EstabEquipment* equipment = real->m_equipment[i].GetEquipment();
        if (!equipment || targetEstab->GetEquipmentQuantity(equipment, false) == 0)
            continue;
        const int32_t quantity = real->m_equipment[i].GetQuantity();
        // The product of a whole quantity and a raw fraction is itself a raw fixed-point figure: 7
        // at 0.5 is 3.5, which is rounded at random to a whole number. The cast keeps the product
        // in 64 bits.
        const int32_t moved = CPodFloat::RoundRandomly(CPodFloat::FromRaw(int64_t(quantity) * fraction.GetRaw()));
        SetEquipmentQuantity(equipment, quantity - moved);
        target->SetEquipmentQuantity(equipment, target->GetEquipmentQuantity(equipment) + moved);
    }
    for (size_t i = 0; i < real->m_ammo.size(); ++i) {
        EstabAmmo* ammo = real->m_ammo[i].GetAmmo();
        if (!ammo || targetEstab->GetUnitAmmoQuantity(ammo) == 0)
            continue;
        const int32_t quantity = real->m_ammo[i].GetQuantity();
        const int32_t moved = CPodFloat::RoundRandomly(CPodFloat::FromRaw(int64_t(quantity) * fraction.GetRaw()));
        SetAmmoQuantity(ammo, quantity - moved);
        target->SetAmmoQuantity(ammo, target->GetAmmoQuantity(ammo) + moved);
    }
    if (targetEstab->GetBasicsQuantity() > CPodFloat()) {
        const int32_t moved = CPodFloat::RoundRandomly(real->m_basicsQuantity * fraction);
        // The same rounded amount is taken here and added there, so rounding neither creates nor
        // loses supplies.
        SetBasicsQuantity(real->m_basicsQuantity - CPodFloat(moved));
        target->SetBasicsQuantity(target->GetBasicsQuantity() + CPodFloat(moved));
    }
    if (targetEstab->GetFuelQuantity() > CPodFloat()) {
        const int32_t moved = CPodFloat::RoundRandomly(real->m_fuelQuantity * fraction);
        SetFuelQuantity(real->m_fuelQuantity - CPodFloat(moved));
        target->SetFuelQuantity(target->GetFuelQuantity() + CPodFloat(moved));
    }
}

// Establishment type 2 must deploy and type 1 need not; other units go by the weapons that must
// deploy, once these have at least 0.4 of the summed firepower. 30 out of 70 is about 0.43, so
// such a unit must deploy.
bool ScenBaseForce::MustDeployToFire(int fireType) const
{
    EstabForce* type = GetEstabForce();
    if (!type)
        return false;
    if (type->GetType() == 2)
        return true;
    if (type->GetType() == 1)
        return false;
    std::vector<EquipmentCount> holdings;
    GetEquipmentHoldings(holdings);
    CPodFloat total;
    CPodFloat mustDeploy;
    for (const EquipmentCount& holding : holdings) {
        EstabEquipment* equipment = holding.equipment.Get();
        // Checks the class before the static_cast, which makes no check of its own.
        if (!equipment || !equipment->IsKindOf(PodClassNo::EstabWeapon))
            continue;
        const auto* weapon = static_cast<const EstabWeapon*>(equipment);
        const CPodFloat firepower = weapon->Firepower(fireType, 100, 1);
        total += firepower;
        if (weapon->MustDeployToFire())
            mustDeploy += firepower;
    }
    // A unit with no firepower of this fire type need not deploy, and the test also avoids
    // dividing by 0.
    return total > CPodFloat() && mustDeploy / total >= CPodFloat(0.4);
}
