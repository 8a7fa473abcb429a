/*
 * Turns shellfire, demolition blasts and air strikes into lost vehicles and men.
 * ApplyBombardmentEffect measures how each unit's footprint overlaps the square under fire,
 * refreshes the exposure counts, then runs vehicle losses before casualties. The strike pair works
 * on the same BombardTarget record and needs its counts, coverage and zoneShare filled beforehand.
 * In that record menLost and weightReceived add up from entry to entry, while counts and shares
 * are overwritten. Random draws decide the hits, the aspect struck and most kills. The two
 * explosion functions stand apart and only work out figures for the animation.
 */
#include "simulation/BombardWeaponEntry.h"

#include <algorithm>
#include <cmath>

#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "scenario/units/VehicleHolding.h"

namespace {

constexpr int kBombardFire = 3;
// Fixed point with twelve fraction bits: 12868 / 4096 = 3.1416.
constexpr CPodFloat kBombardWeaponEntryPi = CPodFloat::FromRaw(12868);
// The strike's bombs go through any top armour below 453 / 0.3.
constexpr CPodFloat kStrikeArmourLimit = CPodFloat::FromRaw(6183953);

// Without a scenario or a terrain table the factor is 1, which leaves the products it enters
// unchanged.
CPodFloat TerrainCover(const ScenRealForce& unit)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CPodFloat(1);
    return terrain->GetTerrainFactor(1, unit.GetLocation(), unit.GetDeployment(), unit.GetFormationType());
}

// The square root of a fixed-point value taken in double precision.
CPodFloat DoubleRoot(CPodFloat value)
{
    // Zero and negative values give zero, so std::sqrt never sees a negative number and no NaN
    // reaches the fixed-point conversion.
    if (value <= CPodFloat())
        return CPodFloat();
    return CPodFloat(std::sqrt(CPodFloatToDouble(value)));
}

// Books a lost vehicle with the side that destroyed it.
void BookKill(ScenRealForce& unit, EstabVehicle* vehicle)
{
    // Floored at zero, so booking a vehicle the unit no longer holds cannot make the quantity
    // negative. The opposing side is still credited with one.
    unit.SetEquipmentQuantity(vehicle, std::max(0, unit.GetEquipmentQuantity(vehicle) - 1));
    if (ScenSide* side = unit.GetSide())
        if (ScenSide* opposing = side->GetOpposingSide())
            opposing->RecordEnemyEquipmentLoss(vehicle, 1);
}

// The men the unit actually lost.
int32_t LoseMen(ScenRealForce& unit, int32_t men)
{
    // Measured as the drop in personnel rather than taken from the request, so menLost agrees with
    // the unit's own count.
    const int32_t before = unit.GetPersonnel();
    unit.ApplyPersonnelLosses(men, false);
    return before - unit.GetPersonnel();
}

} // namespace

void ApplyBombardmentEffect(std::vector<BombardTarget>& targets, const BombardWeaponEntry& entry,
                            const ZRRect<int32_t>& square, CPodFloat weight, int isDemolition)
{
    const int64_t squareArea = square.GetArea();
    for (BombardTarget& target : targets) {
        ScenRealForce* unit = target.unit.Get();
        if (!unit)
            continue;
        const ZRRect<int32_t> overlap = target.footprint.Intersection(square);
        // An overlap less than one map unit wide or high counts as a miss, and the record keeps
        // its old shares.
        if (overlap.GetRight() - overlap.GetLeft() < 1 || overlap.GetBottom() - overlap.GetTop() < 1)
            continue;
        // Marked before the one per cent tests below, so a unit merely brushed by the square still
        // counts as bombarded.
        if (isDemolition != 1) {
            unit->SetLastBombardedTime(ScenarioNow());
        }
        if (squareArea <= 0)
            continue;
        const int64_t overlapArea = overlap.GetArea();
        // The part of the square that the unit fills. An overlap of 5000 in a square of 10000
        // gives 5000 x 4096 / 10000 = 2048 raw, or 0.5. The 64-bit product leaves room for large
        // areas.
        target.zoneShare = CPodFloat::FromRaw(overlapArea * 4096 / squareArea);
        if (target.zoneShare < CPodFloat(0.01))
            continue;
        target.weightReceived += weight * target.zoneShare;
        int64_t covered = overlapArea;
        int64_t footprint = int64_t(unit->GetUnitFrontage()) * unit->GetUnitDepth();
        // Both areas are halved together, which keeps their ratio while bringing them down to
        // 524287, the largest whole number that leaves twelve fraction bits in a signed 32-bit
        // value. For example 600000 over 1200000 becomes 150000 over 300000, still 0.5.
        while (covered > 524287 || footprint > 524287) {
            covered /= 2;
            footprint /= 2;
        }
        // The part of the unit under fire, as opposed to zoneShare, the part of the fire on the
        // unit. An empty footprint gives zero and is dropped by the next test.
        target.coverage = footprint == 0 ? CPodFloat()
                                         : Min(CPodFloat(1), CPodFloat(int(covered)) / CPodFloat(int(footprint)));
        if (target.coverage < CPodFloat(0.01))
            continue;
        // Each entry sees the unit as it stands now, not the sums of the entries before.
        ClassifyBombardExposure(*unit, target);
        // Both loss steps use the counts classified just above; men lost with their vehicles do
        // not lower exposedMen before the casualty step.
        if (target.openAFVs + target.closedAFVs > 0)
            ApplyBombardmentVehicleLosses(target, entry);
        if (target.exposedMen > 0)
            ApplyBombardmentCasualties(target, entry);
        // Comes after both loss steps, since each can change the unit's equipment, and before the
        // next entry classifies the unit again.
        unit->RecountHoldings();
    }
}

// Overwrites the six exposure fields and leaves menLost, weightReceived and the two shares alone.
// profileArea is the total over the AFVs; the loss routines divide it by their number.
void ClassifyBombardExposure(ScenRealForce& unit, BombardTarget& target)
{
    BombardmentExposure exposure;
    unit.FillBombardmentExposure(exposure);
    target.exposedMen = exposure.menOutsideAFVs;
    target.menInOpenAFVs = exposure.menInOpenAFVs;
    target.menInClosedAFVs = exposure.menInClosedAFVs;
    target.openAFVs = exposure.openAFVs;
    target.closedAFVs = exposure.closedAFVs;
    target.profileArea = exposure.afvPlanArea;
}

// Belongs after the loss routines, because it hands over the menLost and weightReceived they and
// the entries have built up. The two shares passed on are the last ones written to the record, not
// sums.
void ApplyBombardmentAftermath(ScenRealForce& unit, BombardTarget& target, int kind)
{
    BombardmentExposure exposure;
    exposure.target = &unit;
    exposure.menOutsideAFVs = target.exposedMen;
    exposure.menInOpenAFVs = target.menInOpenAFVs;
    exposure.menInClosedAFVs = target.menInClosedAFVs;
    exposure.openAFVs = target.openAFVs;
    exposure.closedAFVs = target.closedAFVs;
    exposure.afvPlanArea = target.profileArea;
    exposure.coveredFraction = target.coverage;
    exposure.impactShare = target.zoneShare;
    exposure.casualties = target.menLost;
    exposure.weightReceived = target.weightReceived;
    exposure.footprint = target.footprint;
    unit.ApplyBombardmentResult(exposure, kind);
}

// Expected hits come from lethal area against effect area, then each hit picks a vehicle and an
// aspect and rolls for a kill. Losses are booked only after all hits are resolved. The entry needs
// a nonzero effectArea, which is the divisor.
void ApplyBombardmentVehicleLosses(BombardTarget& target, const BombardWeaponEntry& entry)
{
    ScenRealForce* unit = target.unit.Get();
    const int afvs = target.openAFVs + target.closedAFVs;
    if (!unit || afvs <= 0)
        return;
    const CPodFloat meanProfile = target.profileArea / afvs;
    // Treats the mean vehicle as a circle of the same plan area. An area of 12.57 gives a radius
    // of 2; with a burst radius of 20 the lethal radius becomes 2 + 3 = 5, and the lethal area
    // about 78.5 per vehicle.
    const CPodFloat vehicleRadius = DoubleRoot(meanProfile / kBombardWeaponEntryPi);
    const CPodFloat lethalRadius = vehicleRadius + entry.burstRadius * CPodFloat(0.15);
    const CPodFloat lethalArea = (lethalRadius * lethalRadius) * kBombardWeaponEntryPi;
    const CPodFloat exposedArea = Min(entry.effectArea, (lethalArea * afvs) * target.coverage);
    CPodFloat hitChance = Min(CPodFloat(0.8), (exposedArea / entry.effectArea) * target.zoneShare);
    // Vehicles gain less from terrain than men do: a factor of 0.6 becomes 0.75, and from 0.8
    // upwards the terrain gives no protection.
    const CPodFloat cover = Min(CPodFloat(1), TerrainCover(*unit) * CPodFloat(1.25));
    hitChance = hitChance * cover;
    // The salvo counts at least one shell, but a weapon that fired none hits nothing.
    const CPodFloat salvo =
        entry.rounds > CPodFloat() ? Max(CPodFloat(1), CPodFloat::Sqrt(entry.rounds)) * target.zoneShare : CPodFloat();
    // Hits grow with the square root of the rounds: 16 rounds on half the square make a salvo of 4
    // x 0.5 = 2, so four times the fire only doubles it.
    const int hits = CPodFloat::RoundRandomly(hitChance * salvo);
    if (hits <= 0)
        return;
    std::vector<VehicleItem> list;
    unit->ListVehicleItems(11, list);
    if (list.empty())
        return;
    const EstabWeapon* weapon = entry.weapon.Get();
    for (int i = 0; CPodFloat(i) < CPodFloat(hits); ++i) {
        const int pick = ZRRandom::DrawInt(int(list.size()) - 1);
        // The clamp keeps the index inside the list at both ends. Draws may pick the same vehicle
        // again, so there can be fewer losses than hits.
        VehicleItem& item = list[std::min<size_t>(size_t(std::max(0, pick)), list.size() - 1)];
        const CPodFloat p = ZRRandom::Draw();
        int aspect = 2;
        // One draw chooses the aspect: 30 per cent the top (3), 50 per cent aspect 1, 10 per cent
        // aspect 0 and the remaining 10 per cent aspect 2.
        if (p <= CPodFloat(0.3))
            aspect = 3;
        else if (p <= CPodFloat(0.8))
            aspect = 1;
        else if (p <= CPodFloat(0.9))
            aspect = 0;
        CPodFloat armour = item.vehicle->GetArmour(aspect);
        // Half of the top hits on an open-topped vehicle meet no armour at all, which leaves the
        // kill chance at 1.
        if (aspect == 3 && item.vehicle->HasOpenTop() && ZRRandom::Draw() > CPodFloat(0.5))
            armour = CPodFloat();
        CPodFloat penetration;
        if (weapon) {
            penetration = weapon->GetShellWeight(kBombardFire);
            if (weapon->GetType() == 2)
                penetration = penetration * CPodFloat(0.667);
        } else {
            // A demolition has no shell to ask, so the weight received is spread over its rounds.
            // The division needs rounds above zero; an entry with none had a zero salvo and left
            // earlier.
            penetration = target.weightReceived / entry.rounds;
        }
        CPodFloat kill(1);
        // Penetration of 40 against armour of 50 gives 20 / 50 = 0.4. From twice the armour
        // upwards the kill is certain.
        if (armour > CPodFloat())
            kill = (penetration / CPodFloat(2)) / armour;
        // The built flag serves here as the mark for a destroyed vehicle, read by the loop below.
        if (ZRRandom::Draw() <= kill)
            item.built = true;
    }
    int32_t passengers = 0;
    for (const VehicleItem& item : list) {
        if (!item.built)
            continue;
        BookKill(*unit, item.vehicle);
        int32_t men = item.vehicle->GetCrew();
        const int32_t capacity = item.vehicle->GetPersonnelCapacity();
        // Passengers are charged only while the unit is mounted, and their running total stays
        // within menInOpenAFVs. With 12 men in open AFVs and 10 already charged, the next vehicle
        // takes at most 2.
        if (target.menInOpenAFVs > 0 && passengers < target.menInOpenAFVs && item.vehicle->HasOpenTop() &&
            unit->IsMounted() && capacity > 0) {
            int32_t extra = std::max(1, CPodFloatToInt(CPodFloat(capacity) * ZRRandom::Draw()));
            extra = std::min(extra, target.menInOpenAFVs - passengers);
            passengers += extra;
            men += extra;
        }
        target.menLost += LoseMen(*unit, men);
    }
}

// Multiplies the exposed men by the chance of a hit, the salvo and the unit's state, and rounds
// the product to whole men once at the end.
void ApplyBombardmentCasualties(BombardTarget& target, const BombardWeaponEntry& entry)
{
    ScenRealForce* unit = target.unit.Get();
    if (!unit)
        return;
    const CPodFloat lethalArea = (entry.burstRadius * entry.burstRadius) * kBombardWeaponEntryPi;
    CPodFloat shellFactor(1);
    if (const EstabWeapon* weapon = entry.weapon.Get())
        shellFactor = Min(CPodFloat(1), weapon->GetShellWeight(kBombardFire) / entry.burstRadius);
    // With the effect area defined as number x pi x (2 x burst radius)^2, the ratio is 1 / (4 x
    // number): 0.25 for one weapon, 0.0625 for four. A demolition keeps a shell factor of 1.
    const CPodFloat hitChance = Min(CPodFloat(0.8), (lethalArea / entry.effectArea) * shellFactor);
    // Rounded to a whole number before use and without the floor of one that vehicles get, so a
    // small share can round to zero and cause no casualties.
    const CPodFloat salvo(CPodFloat::RoundRandomly(CPodFloat::Sqrt(entry.rounds) * target.zoneShare));
    const CPodFloat cover = TerrainCover(*unit);
    // These four factors only soften the loss. At their low ends together they leave 0.8 x 0.8 x
    // 0.8 x 0.9, about 0.46 of it.
    const CPodFloat cohesion = CPodFloat::Interpolate(unit->GetCohesion(), CPodFloat(0.8), CPodFloat(1), 1);
    const CPodFloat training =
        Min(CPodFloat(1), CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.9), CPodFloat(1), 1));
    const CPodFloat experience =
        Min(CPodFloat(1), CPodFloat::Interpolate(unit->GetExperience(), CPodFloat(0.8), CPodFloat(1), 1));
    const CPodFloat fatigue = CPodFloat::Interpolate(unit->GetFatigue(), CPodFloat(0.8), CPodFloat(1), 0);
    CPodFloat rout(1);
    switch (unit->GetRoutStatus()) {
    case 2: rout = CPodFloat(1.05); break;
    case 3: rout = CPodFloat(1.2); break;
    case 5: rout = CPodFloat(1.1); break;
    default: break;
    }
    // For example 100 exposed men, half covered, with a chance of 0.25 and a salvo of 4 give 50; a
    // terrain factor of 0.5 brings that to 25.
    CPodFloat expected = CPodFloat(target.exposedMen) * target.coverage;
    expected = expected * hitChance;
    expected = expected * salvo;
    expected = expected * cover;
    expected = expected * cohesion;
    expected = expected * fatigue;
    expected = expected * experience;
    expected = expected * training;
    expected = expected * rout;
    const int casualties = CPodFloat::RoundRandomly(expected);
    if (casualties > 0) {
        target.menLost += LoseMen(*unit, casualties);
        unit->LoseEquipmentForCasualties(casualties);
    }
}

// Works on the caller's running pair, whose class must start at 4 to be able to rise, since
// unlisted classes stay put. A weapon that raises the class restarts the count. From class 4, a
// gun of calibre 75 firing 6 rounds gives class 6 with 6 rounds; a further gun of calibre 40
// firing 20 leaves class 6 with 26.
void UpdateExplosionClass(const EstabWeapon* weapon, int32_t rounds, int32_t& explosionClass, int32_t& classRounds)
{
    if (!weapon)
        return;
    const int type = weapon->GetType();
    if (type == 0 || type == 1 || type == 5)
        return;
    classRounds += rounds;
    const CPodFloat calibre = weapon->GetCalibre();
    const bool gun = type == 3;
    const bool rocket = type == 4;
    bool raise = false;
    switch (explosionClass) {
    case 4: raise = gun || rocket; break;
    case 5: raise = (gun && calibre > CPodFloat(50)) || rocket; break;
    case 6: raise = (gun && calibre > CPodFloat(88)) || rocket; break;
    case 7: raise = rocket; break;
    default: break;
    }
    if (!raise)
        return;
    classRounds = rounds;
    if (rocket)
        explosionClass = 8;
    else if (calibre <= CPodFloat(50))
        explosionClass = 5;
    else if (calibre <= CPodFloat(88))
        explosionClass = 6;
    else
        explosionClass = 7;
}

// Returns 0, 1 or 2 by thresholds that depend on the class: 12 rounds are size 2 in class 4 but
// size 1 in class 5. An unknown class gives 0.
int32_t GetExplosionSize(int32_t explosionClass, int32_t classRounds)
{
    int32_t medium = 0;
    int32_t heavy = 0;
    switch (explosionClass) {
    case 4: medium = 5; heavy = 10; break;
    case 5: medium = 12; heavy = 24; break;
    case 6: medium = 6; heavy = 12; break;
    case 7:
    case 8: medium = 4; heavy = 8; break;
    default: return 0;
    }
    if (classRounds >= heavy)
        return 2;
    return classRounds >= medium ? 1 : 0;
}

// Differs from the bombardment in leaving out the terrain factor, the 0.8 cap on the chance and
// the kill roll. A hit destroys the vehicle whenever its top armour is below the strike limit.
void ApplyStrikeVehicleLosses(BombardTarget& target, const BombardWeaponEntry& entry)
{
    ScenRealForce* unit = target.unit.Get();
    const int afvs = target.openAFVs + target.closedAFVs;
    if (!unit || afvs <= 0)
        return;
    const CPodFloat meanProfile = target.profileArea / afvs;
    const CPodFloat lethalRadius = meanProfile + entry.burstRadius * CPodFloat(0.15);
    const CPodFloat lethalArea = (lethalRadius * lethalRadius) * kBombardWeaponEntryPi;
    const CPodFloat hitChance = (((lethalArea * afvs) * target.coverage) / entry.effectArea) * target.zoneShare;
    // The salvo counts at least one shell, but a weapon that fired none hits nothing.
    const CPodFloat salvo =
        entry.rounds > CPodFloat() ? Max(CPodFloat(1), CPodFloat::Sqrt(entry.rounds)) * target.zoneShare : CPodFloat();
    const int hits = CPodFloat::RoundRandomly(hitChance * salvo);
    if (hits <= 0)
        return;
    std::vector<VehicleItem> list;
    unit->ListVehicleItems(11, list);
    if (list.empty())
        return;
    for (int i = 0; i < hits; ++i) {
        const int pick = ZRRandom::DrawInt(int(list.size()) - 1);
        VehicleItem& item = list[std::min<size_t>(size_t(std::max(0, pick)), list.size() - 1)];
        CPodFloat armour = item.vehicle->GetArmour(3);
        // The draw matters only for an open top whose armour reaches the limit; it is taken for
        // every open top hit all the same.
        if (item.vehicle->HasOpenTop() && ZRRandom::Draw() > CPodFloat(0.5))
            armour = CPodFloat();
        if (armour < kStrikeArmourLimit)
            item.built = true;
    }
    for (const VehicleItem& item : list) {
        if (!item.built)
            continue;
        BookKill(*unit, item.vehicle);
        int32_t men = item.vehicle->GetCrew();
        // Charges the vehicle's full capacity, with no draw for how many were aboard; LoseMen then
        // reports how far the personnel really fell.
        if (item.vehicle->HasOpenTop() && unit->IsMounted())
            men += item.vehicle->GetPersonnelCapacity();
        target.menLost += LoseMen(*unit, men);
    }
}

// Simpler than the bombardment casualties: no shell factor, no cap on the chance and no part for
// cohesion or rout. The salvo is not rounded beforehand, so a small share still adds to the
// expected loss.
void ApplyStrikeCasualties(BombardTarget& target, const BombardWeaponEntry& entry)
{
    ScenRealForce* unit = target.unit.Get();
    if (!unit)
        return;
    const CPodFloat lethalArea = (entry.burstRadius * entry.burstRadius) * kBombardWeaponEntryPi;
    const CPodFloat hitChance = lethalArea / entry.effectArea;
    // The salvo counts at least one shell, but a weapon that fired none hits nothing.
    const CPodFloat salvo =
        entry.rounds > CPodFloat() ? Max(CPodFloat(1), CPodFloat::Sqrt(entry.rounds)) * target.zoneShare : CPodFloat();
    const CPodFloat cover = TerrainCover(*unit);
    const CPodFloat training =
        Min(CPodFloat(1), CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.9), CPodFloat(1), 1));
    const CPodFloat experience =
        Min(CPodFloat(1), CPodFloat::Interpolate(unit->GetExperience(), CPodFloat(0.8), CPodFloat(1), 1));
    const CPodFloat fatigue = CPodFloat::Interpolate(unit->GetFatigue(), CPodFloat(0.8), CPodFloat(1), 0);
    CPodFloat expected = CPodFloat(target.exposedMen) * target.coverage;
    expected = expected * hitChance;
    expected = expected * salvo;
    expected = expected * cover;
    expected = expected * fatigue;
    expected = expected * experience;
    expected = expected * training;
    const int casualties = CPodFloat::RoundRandomly(expected);
    if (casualties > 0) {
        target.menLost += LoseMen(*unit, casualties);
        unit->LoseEquipmentForCasualties(casualties);
    }
}
