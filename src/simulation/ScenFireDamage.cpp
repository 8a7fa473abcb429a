// The shots of one fire step: at the target's exposed armour first, then, with
// the weapons that did not fire at armour, at its men.
#include <algorithm>
#include <vector>

#include "ai/plans/ForceRatio.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "scenario/units/VehicleHolding.h"
#include "simulation/ScenFireEvent.h"

namespace {

// Selects which ammunition, rate of fire, accuracy and penetration a weapon is asked for.
constexpr int kAntiArmourFire = 1;
constexpr int kAntiPersonnelFire = 2;
constexpr int kSmallArm = 0;
constexpr int kRpg = 1;
constexpr int kMortar = 2;
constexpr int kGun = 3;
constexpr int kRocket = 4;
constexpr int kOther = 5;

// Without a scenario or terrain table the factor is 1, which leaves the hit chance unchanged.
CPodFloat FireDamageTerrainFactor(const ScenBaseForce& unit)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CPodFloat(1);
    return terrain->GetTerrainFactor(0, unit.GetLocation(), unit.GetDeployment(), unit.GetFormationType());
}

// Tested from the longest range down, as the first match returns. The limits belong to the nearer
// band: 500 gives 1 and 501 gives 0.9.
CPodFloat AntiArmourRangeFactor(int32_t r)
{
    if (r > 2000)
        return CPodFloat(0.6);
    if (r > 1500)
        return CPodFloat(0.7);
    if (r > 1000)
        return CPodFloat(0.8);
    if (r > 500)
        return CPodFloat(0.9);
    return CPodFloat(1);
}

CPodFloat AntiPersonnelRangeFactor(int32_t r)
{
    if (r > 2000)
        return CPodFloat(0.5);
    if (r > 1500)
        return CPodFloat(0.625);
    if (r > 1000)
        return CPodFloat(0.75);
    if (r > 500)
        return CPodFloat(0.875);
    return CPodFloat(1);
}

// How large the vehicle stands from the face the shot sees, against 8 square metres.
CPodFloat SilhouetteFactor(const EstabVehicle& vehicle, int aspect)
{
    const EstabEquipmentSize size = vehicle.GetSize();
    // Aspect 1 shows length by height, the other aspects width by height. A face 4 long and 2 high
    // gives 8 / 8 = 1, and faces over 16 stay at 1.33.
    const int area = CPodFloatToInt(aspect == 1 ? size.GetLength() * size.GetHeight() : size.GetWidth() * size.GetHeight());
    const CPodFloat s = CPodFloat(area) / CPodFloat(8);
    if (s < CPodFloat(1))
        return CPodFloat::Interpolate(s, CPodFloat(0.67), CPodFloat(1), 0);
    if (s > CPodFloat(2))
        return CPodFloat(1.33);
    if (s > CPodFloat(1))
        return CPodFloat::Interpolate(s - CPodFloat(1), CPodFloat(1), CPodFloat(1.33), 0);
    return CPodFloat(1);
}

// The animation kind of an anti-personnel weapon; 0 for a small arm.
int32_t AntiPersonnelCandidate(const EstabWeapon& weapon)
{
    switch (weapon.GetType()) {
    case kRpg: return 2;
    case kMortar: return 4;
    // Guns are split by calibre: 40 gives kind 5, 75 gives 3 and 105 gives 7.
    case kGun:
        if (weapon.GetCalibre() <= CPodFloat(50))
            return 5;
        return weapon.GetCalibre() <= CPodFloat(88) ? 3 : 7;
    case kRocket: return 8;
    case kOther: return 9;
    default: return 0;
    }
}

// The heavier weapon decides what the firing looks like.
void UpdateAntiPersonnelKind(const EstabWeapon& weapon, int32_t& kind)
{
    const int type = weapon.GetType();
    bool replace = false;
    // The kinds are not numbered by weight, so each lists the weapon types that outrank it: a
    // mortar's 4 gives way to a gun's 3, 5 or 7, and those only to a rocket or the last type. One
    // gun never replaces another, so the first gun's kind stays. Kinds 0 and 9 are never replaced.
    switch (kind) {
    case 1: replace = type != kSmallArm; break;
    case 2: replace = type == kMortar || type == kGun || type == kRocket || type == kOther; break;
    case 4: replace = type == kGun || type == kRocket || type == kOther; break;
    case 3:
    case 5:
    case 6:
    case 7: replace = type == kRocket || type == kOther; break;
    case 8: replace = type == kOther; break;
    default: break;
    }
    if (replace)
        kind = AntiPersonnelCandidate(weapon);
}

// A single-shot weapon is used up with its round, so 3 rounds also take 3 weapons off the unit.
// Both quantities stop at 0. The weapon and ammunition must not be null.
void SpendAmmo(ScenRealForce& unit, EstabWeapon* weapon, EstabAmmo* ammo, int32_t rounds)
{
    unit.SetAmmoQuantity(ammo, std::max(0, unit.GetAmmoQuantity(ammo) - rounds));
    if (weapon->IsSingleShot())
        unit.SetEquipmentQuantity(weapon, std::max(0, unit.GetEquipmentQuantity(weapon) - rounds));
}

} // namespace

// The chance that a hit destroys the vehicle. Penetration above twice the armour gives 0.8 times a
// burn factor of 0.75 to 1.25, so between 0.6 and 1.0. The division by armour is not reached with
// armour 0, because a positive penetration then already exceeds twice the armour.
CPodFloat ScenFireEvent::GetKillChance(CPodFloat penetration, CPodFloat armour, CPodFloat ronsonability, bool rpg)
{
    CPodFloat kill;
    if (penetration > armour) {
        const CPodFloat burn = CPodFloat::Interpolate(ronsonability, CPodFloat(0.75), CPodFloat(1.25), 0);
        if (penetration > armour * CPodFloat(2))
            kill = CPodFloat(0.8) * burn;
        else
            kill = CPodFloat::Interpolate((penetration - armour) / armour, CPodFloat(0.6), CPodFloat(0.8), 0) * burn;
    }
    // Taken off after the other factors, so a round that does not penetrate ends at -0.2, not at
    // 0.
    if (rpg)
        kill = kill - CPodFloat(0.2);
    return kill;
}

// One draw picks the face that is hit: a up to first, b up to second, otherwise c. For sector 0
// that is about 1% aspect 2, 24% aspect 1 and 75% aspect 0; for sector 3 about 10% aspect 0, 40%
// aspect 1 and 50% aspect 2. Below a range of 25 the sector does not matter. An unlisted sector
// returns 0 without using a draw.
int ScenFireEvent::ChooseHitAspect(int targetSector, int32_t range)
{
    CPodFloat first;
    CPodFloat second;
    int a = 2;
    int b = 1;
    int c = 0;
    if (range < 25) {
        first = CPodFloat(0.15);
        second = CPodFloat(0.65);
    } else if (targetSector == 0) {
        first = CPodFloat(0.01);
        second = CPodFloat(0.25);
    } else if (targetSector == 1 || targetSector == 2) {
        first = CPodFloat(0.05);
        second = CPodFloat(0.75);
    } else if (targetSector == 3) {
        first = CPodFloat(0.1);
        second = CPodFloat(0.5);
        a = 0;
        c = 2;
    } else {
        return 0;
    }
    const CPodFloat d = ZRRandom::Draw();
    if (d <= first)
        return a;
    return d <= second ? b : c;
}

// Fires weapon by weapon at randomly picked exposed vehicles and only marks those knocked out; the
// losses are booked once all weapons have fired. A vehicle knocked out twice therefore counts
// once, and it can still draw fire until the end. The men are a pool shared through the reference:
// crews used here are not available to FireAntiPersonnel.
void ScenFireEvent::FireAntiArmour(ScenRealForce* unit, FireResult& result, std::vector<FireWeaponEntry>& weapons,
                                   int32_t& men, const FireDistances& ranges, int targetSector,
                                   CPodFloat vulnerability, CPodFloat height, int32_t& kind)
{
    ScenRealForce* enemy = GetTarget();
    ScenTask* task = GetTask();
    if (!unit || !enemy)
        return;
    std::vector<VehicleItem> exposed;
    enemy->ListExposedAFVs(exposed, vulnerability);
    if (exposed.empty())
        return;
    std::vector<bool> knockedOut(exposed.size(), false);
    const CPodFloat condition = unit->GetAverageCondition();
    const CPodFloat deployment = GetDeploymentFireFactor(unit->GetDeployment());
    const int32_t spread = ranges.farDistance - ranges.edgeDistance;
    for (FireWeaponEntry& entry : weapons) {
        if (men <= 0)
            break;
        EstabWeapon* weapon = entry.weapon.Get();
        EstabAmmo* ammo = weapon ? weapon->GetAmmo(kAntiArmourFire) : nullptr;
        if (!ammo)
            continue;
        // A working count for this entry. SpendAmmo books the total before the next entry starts,
        // so entries that share an ammunition see what is really left.
        int32_t held = unit->GetAmmoQuantity(ammo);
        if (held == 0)
            continue;
        const int32_t crew = weapon->GetCrew();
        const int code = ChooseRateOfFire(task, kAntiArmourFire, weapon, entry.count, enemy, enemy->GetLocation());
        const CPodFloat rate = weapon->GetRateOfFire(kAntiArmourFire, code);
        int32_t fired = 0;
        for (int32_t j = 0; j < entry.count && men > 0 && held > 0; ++j) {
            const int k = ZRRandom::DrawInt(int(exposed.size()) - 1);
            const int32_t r = std::max(0, ZRRandom::DrawInt(spread) + ranges.edgeDistance);
            // Tested before the crew is taken from the pool, so a weapon that cannot reach costs
            // no men.
            if (entry.maxAntiArmourRange < r)
                continue;
            CPodFloat crewFactor(1);
            // The last weapon may fire short-handed: 2 men for a crew of 4 halve its rate and
            // empty the pool, which ends the loop.
            if (crew > men) {
                crewFactor = Min(CPodFloat(1), CPodFloat::Ratio(men, crew));
                men = 0;
            } else {
                men -= crew;
            }
            // The unit's condition counts twice, here in the number of shots and again in the hit
            // chance below.
            int32_t shots = CPodFloat::RoundRandomly(((rate * crewFactor) * condition) * CPodFloat(1.5));
            if (shots == 0)
                continue;
            shots = std::min(shots, held);
            held -= shots;
            fired += shots;
            const EstabVehicle& vehicle = *exposed[size_t(std::clamp(k, 0, int(exposed.size()) - 1))].vehicle;
            const CPodFloat accuracy =
                weapon->GetAccuracy(kAntiArmourFire, r) * (CPodFloat(0.5) * AntiArmourRangeFactor(r));
            const CPodFloat terrain = FireDamageTerrainFactor(*enemy);
            const int aspect = ChooseHitAspect(targetSector, r);
            const CPodFloat silhouette = SilhouetteFactor(vehicle, aspect);
            CPodFloat movement(1);
            // Speed matters only at deployment 0. Above 16 the chance is cut to 0.5 for weapon
            // type kRpg and to 0.67 for the others.
            if (enemy->GetDeployment() == 0) {
                const CPodFloat speed = enemy->GetSpeed();
                const CPodFloat low = weapon->GetType() == kRpg ? CPodFloat(0.5) : CPodFloat(0.67);
                movement = speed > CPodFloat(16) ? low
                                                 : CPodFloat::Interpolate(speed / CPodFloat(16), low, CPodFloat(1), 1);
            }
            // A quarter is the floor, used when the range is beyond the target's visibility range
            // or that range is 0.
            CPodFloat visibility(0.25);
            const int32_t sight = enemy->GetVisibilityRange();
            if (sight > 0 && r <= sight)
                visibility = CPodFloat::Interpolate(CPodFloat::Ratio(r, sight), CPodFloat(0.25), CPodFloat(1), 1);
            CPodFloat p = accuracy * silhouette;
            p = p * visibility;
            p = p * movement;
            p = p * deployment;
            p = p * GetFireLevel();
            p = p * terrain;
            p = p * height;
            p = p * condition;
            p = Min(CPodFloat(1), Max(CPodFloat(), p));
            int hits = 0;
            // A chance of 0 is left out because a draw of exactly 0 would pass the <= test; it
            // also uses no draws.
            if (p > CPodFloat())
                for (int32_t shot = 0; shot < shots; ++shot)
                    if (ZRRandom::Draw() <= p)
                        ++hits;
            if (hits == 0)
                continue;
            // However many shots hit, the weapon gets a single kill draw, against the armour of
            // the face chosen above.
            const CPodFloat kill = GetKillChance(weapon->GetArmourPenetration(kAntiArmourFire, r),
                                                 vehicle.GetArmour(aspect), vehicle.GetRonsonability(),
                                                 weapon->GetType() == kRpg);
            if (ZRRandom::Draw() <= kill)
                knockedOut[size_t(std::clamp(k, 0, int(exposed.size()) - 1))] = true;
        }
        if (fired > 0) {
            SpendAmmo(*unit, weapon, ammo, fired);
            // A non-zero count is the mark by which FireAntiPersonnel passes this entry over. An
            // entry that fired nothing stays free for it.
            entry.roundsFired = CPodFloat(fired);
            if (weapon->GetType() == kGun)
                kind = 3;
            result.antiArmourFired = true;
            result.suppressionPoints += 20 * fired;
        }
    }
    int32_t passengers = 0;
    ScenSide* side = enemy->GetSide();
    // The kill goes to the tallies of the side that made it.
    ScenSide* victor = side ? side->GetOpposingSide() : nullptr;
    for (size_t i = 0; i < exposed.size(); ++i) {
        if (!knockedOut[i])
            continue;
        EstabVehicle* vehicle = exposed[i].vehicle;
        enemy->SetEquipmentQuantity(vehicle, std::max(0, enemy->GetEquipmentQuantity(vehicle) - 1));
        if (victor)
            victor->RecordEnemyEquipmentLoss(vehicle, 1);
        int32_t casualties = vehicle->GetCrew();
        const int32_t capacity = vehicle->GetPersonnelCapacity();
        // Men riding in an open vehicle are lost with it: about half the capacity plus a random
        // part, at least 1. The running count keeps the total within menInOpenAFVs: with 8 such
        // men and 6 already lost, at most 2 more are added.
        if (result.menInOpenAFVs > 0 && passengers < result.menInOpenAFVs && vehicle->HasOpenTop() &&
            enemy->IsMounted() && capacity > 0) {
            int32_t extra = std::max(1, capacity / 2 + ZRRandom::DrawInt(capacity / 2));
            extra = std::min(extra, result.menInOpenAFVs - passengers);
            passengers += extra;
            casualties += extra;
        }
        // The strength is read again for each vehicle, so menLost counts only men who were there:
        // 3 left and 5 casualties give 3.
        const int32_t lost = std::min(enemy->GetPersonnel(), casualties);
        enemy->ApplyPersonnelLosses(lost, false);
        result.menLost += lost;
    }
}

// Splits each weapon entry into near, centre and far groups, works out expected casualties for
// each distance, and applies the sum once at the end. Without a target the weapons still fire and
// use ammunition but cause no losses.
void ScenFireEvent::FireAntiPersonnel(ScenRealForce* unit, FireResult& result, std::vector<FireWeaponEntry>& weapons,
                                      int32_t& men, const FireDistances& ranges, CPodFloat vulnerability,
                                      CPodFloat height, int32_t& kind)
{
    ScenRealForce* enemy = GetTarget();
    ScenTask* task = GetTask();
    if (!unit)
        return;
    // Units closer than their combined radius get a 20% higher chance.
    const CPodFloat closeRange =
        enemy && unit->GetLocation().IsWithin(enemy->GetLocation(), GetCombinedRadius()) ? CPodFloat(1.2) : CPodFloat(1);
    const int targetDeployment = enemy ? enemy->GetDeployment() : 0;
    const CPodFloat condition = unit->GetAverageCondition();
    const CPodFloat deployment = GetDeploymentFireFactor(unit->GetDeployment());
    int32_t casualties = 0;
    for (FireWeaponEntry& entry : weapons) {
        if (entry.roundsFired != CPodFloat())
            continue;
        EstabWeapon* weapon = entry.weapon.Get();
        if (!weapon)
            continue;
        int32_t n = entry.count;
        int32_t nearGroup = CPodFloat::RoundRandomly(CPodFloat(n) * CPodFloat(0.25));
        // A quarter each goes near and far and the rest to the centre: 8 weapons split into 2, 4
        // and 2. The cap keeps the centre from going negative when both quarters round up, as they
        // may with a single weapon.
        int32_t farGroup = std::min(n - nearGroup, CPodFloat::RoundRandomly(CPodFloat(n) * CPodFloat(0.25)));
        int32_t centreGroup = n - nearGroup - farGroup;
        const int32_t reach = entry.maxAntiPersonnelRange;
        // Groups that cannot reach their distance drop out, farthest first. The nesting relies on
        // edge <= centre <= far. A reach between centre and far turns 2, 4, 2 into 6 weapons.
        if (reach < ranges.farDistance) {
            farGroup = 0;
            if (reach < ranges.centreDistance) {
                centreGroup = 0;
                if (reach < ranges.edgeDistance)
                    nearGroup = 0;
            }
        }
        n = nearGroup + centreGroup + farGroup;
        if (n == 0)
            continue;
        // Taken before a shortage of men cuts n, so the weapons that can be crewed keep the same
        // split over the distances.
        const CPodFloat shares[3] = {CPodFloat::Ratio(nearGroup, n), CPodFloat::Ratio(centreGroup, n),
                                     CPodFloat::Ratio(farGroup, n)};
        const int32_t crew = weapon->GetCrew();
        const int32_t need = crew * n;
        // With 5 men, a crew of 3 and 4 weapons, 12 men are needed, so 5 / 3 is rounded at random
        // to 1 or 2 weapons. A crew of 0 needs nobody and never reaches the division.
        if (men < need) {
            n = CPodFloat::RoundRandomly(CPodFloat::Ratio(men, crew));
            men = 0;
        } else {
            men -= need;
        }
        if (n == 0)
            continue;
        EstabAmmo* ammo = weapon->GetAmmo(kAntiPersonnelFire);
        const int32_t held = ammo ? unit->GetAmmoQuantity(ammo) : 0;
        if (held == 0)
            continue;
        const int code = ChooseRateOfFire(task, kAntiPersonnelFire, weapon, n, enemy,
                                          enemy ? enemy->GetLocation() : ZRPoint<int32_t>::Null());
        const CPodFloat rate = weapon->GetRateOfFire(kAntiPersonnelFire, code);
        // Against a target at deployment 0 to 2, or with no target, weapon type kRpg fires at a
        // hundredth of its rate.
        const CPodFloat rpgFactor = weapon->GetType() == kRpg && targetDeployment < 3 ? CPodFloat(0.01) : CPodFloat(1);
        int32_t shots = CPodFloat::RoundRandomly((((rate * n) * condition) * CPodFloat(1.5)) * rpgFactor);
        if (shots == 0)
            continue;
        shots = std::min(shots, held);
        SpendAmmo(*unit, weapon, ammo, shots);
        entry.roundsFired = CPodFloat(shots);
        UpdateAntiPersonnelKind(*weapon, kind);
        result.antiPersonnelFired = true;
        if (!enemy)
            continue;
        const CPodFloat terrain = FireDamageTerrainFactor(*enemy);
        // Ground per man on foot: 100 deep by 200 wide with 100 men gives 200. The product needs
        // 64 bits, and the floors of 1 prevent division by 0 here and below.
        const int32_t area =
            std::max<int64_t>(1, int64_t(enemy->GetUnitDepth()) * enemy->GetUnitFrontage() / std::max(1, result.menOnFoot));
        // Up to 30 per man the target counts as fully dense; beyond that the chance falls, but not
        // below a quarter.
        CPodFloat density(1);
        if (area > 30)
            density = CPodFloat::Interpolate((CPodLongFloat(30) / CPodLongFloat(area)).ToPodFloat(), CPodFloat(0.25),
                                             CPodFloat(1), 0);
        // A large burst multiplies both suppression and casualties: a radius of 80 gives 60, and
        // over an area of 20 the factor is 3. It never drops below 1.
        const int32_t burst = CPodFloatToInt(CPodFloat(weapon->GetBurstRadius(kAntiPersonnelFire)) * CPodFloat(0.75));
        CPodFloat casualtyFactor(1);
        if (burst > 0)
            casualtyFactor = Max(CPodFloat(1), (CPodLongFloat(burst) / CPodLongFloat(area)).ToPodFloat());
        result.suppressionPoints += CPodFloat::RoundRandomly(CPodFloat(shots) * casualtyFactor);
        const int32_t distances[3] = {ranges.edgeDistance, ranges.centreDistance, ranges.farDistance};
        const int32_t sight = enemy->GetVisibilityRange();
        for (int i = 0; i < 3; ++i) {
            const int32_t distance = distances[i];
            const CPodFloat accuracy = weapon->GetAccuracy(kAntiPersonnelFire, distance) *
                                       (CPodFloat(0.05) * AntiPersonnelRangeFactor(distance));
            CPodFloat visibility(0.25);
            if (sight > 0)
                visibility = CPodFloat::Interpolate(CPodFloat::Ratio(std::min(distance, sight), sight), CPodFloat(0.25),
                                                    CPodFloat(1), 1);
            CPodFloat p = accuracy * visibility;
            p = p * deployment;
            p = p * GetFireLevel();
            p = p * density;
            p = p * terrain;
            p = p * condition;
            p = p * vulnerability;
            p = p * height;
            p = p * closeRange;
            p = Min(CPodFloat(1), Max(CPodFloat(), p));
            // Each distance gets its own variation of up to 15% either way.
            const CPodFloat spread = CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(-0.15), CPodFloat(0.15), 0);
            // Expected losses are rounded rather than drawn shot by shot: a chance of 0.02, 100
            // shots, a share of 0.5, no variation and a factor of 2 give 2.
            casualties += CPodFloat::RoundRandomly(
                (p * ((CPodFloat(shots) * shares[i]) * (CPodFloat(1) + spread))) * casualtyFactor);
        }
    }
    if (enemy && casualties > 0) {
        // Only men on foot can be hit: 55 casualties with 40 on foot and 50 in the unit become 40.
        // The equipment loss follows from this capped figure.
        const int32_t lost = std::min(enemy->GetPersonnel(), std::min(result.menOnFoot, casualties));
        enemy->ApplyPersonnelLosses(lost, false);
        result.menLost += lost;
        enemy->LoseEquipmentForCasualties(lost);
    }
}
