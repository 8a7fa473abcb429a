// The figures of a unit type that follow from its equipment, and the queries
// that read them back.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <iterator>
#include <string>

#include "estab/EstabAmmo.h"
#include "estab/EstabExceptions.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRAlert.h"

namespace {

// Derives a unit type's stored combat figures from its equipment lines. ComputeFigures feeds
// weapons, both listed and mounted, into an Accumulator that sums firepower in fractions, then
// scales, rounds and caps the sums into member tables with two indices: 0 for weapons that can
// fire undeployed, 1 for all weapons. ComputeSupplies separately rebuilds basics, fuel and the
// ammunition list. CheckHoldingTotals is meant to run before the figures, whose counts wrap at 32
// bits. The range queries read the stored tables, so they reflect the last computation and not
// later changes to the equipment.
constexpr int kBandRanges[EstabForce::kRangeBands] = {0, 100, 250, 500, 1000, 1500, 2000, 3000};
// Band by range / 100.
constexpr uint16_t kBandLookup[31] = {0, 1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5,
                                      6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

// The largest int16_t, the type the firepower tables store. The four alert texts below spell out
// the same number and must change with it.
constexpr CPodFloat kFirepowerCap(32767.0);
constexpr CPodFloat kHalf(0.5);
// Pins the fixed-point scale at 4096 steps to one: 0.5 x 4096 = 2048. The asserts below catch a
// change of scale or rounding, for instance 0.33 x 4096 = 1351.68, held as 1352.
static_assert(kHalf.GetRaw() == 2048);
constexpr CPodFloat kArmourScale(80.0);
static_assert(kArmourScale.GetRaw() == 327680);
constexpr int kBombardRange = 1000;
constexpr CPodFloat kEffectiveFraction(0.33);
static_assert(kEffectiveFraction.GetRaw() == 1352);
constexpr CPodFloat kFalloffFraction(0.67);
static_assert(kFalloffFraction.GetRaw() == 2744);

constexpr const char* kAPerCapped = "APer firepower is more than 32767, will store as 32767";
constexpr const char* kAArmCapped = "AArm firepower is more than 32767, will store as 32767";
constexpr const char* kAAirCapped = "AAir firepower is more than 32767, will store as 32767";
constexpr const char* kBombardCapped = "Bombard firepower is more than 32767, will store as 32767";

// Counts multiply and add as 32-bit words.
int Times(int a, int b)
{
    // Signed overflow is undefined in C++, so the product is formed unsigned and wraps: 65536 x
    // 65536 gives 0.
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int Plus(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int16_t Capped(CPodFloat v, const char* message)
{
    // Callers pass a value that already has the half added. Exactly 32767 raises no alert, since
    // the test is strictly greater.
    if (v > kFirepowerCap)
        ZRAlert{std::string(message)};
    return static_cast<int16_t>(CPodFloatToInt(Min(kFirepowerCap, v)));
}

// The whole square root, for the bombard footprint.
int64_t WholeSqrt(uint64_t v)
{
    // Bisection that keeps lo x lo <= v < hi x hi. The upper bound starts at 2^32, whose square
    // exceeds any 64-bit value, and mid stays below it, so mid x mid cannot overflow. For v = 10
    // the search ends with lo = 3.
    uint64_t lo = 0;
    uint64_t hi = 4294967296ull;
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (mid * mid <= v)
            lo = mid;
        else
            hi = mid;
    }
    return static_cast<int64_t>(lo);
}

bool IsAFVType(int type)
{
    // Depends on the order of the enumerators: the AFV types, self-propelled artillery among them,
    // must stay contiguous between these two. ComputeFigures passes -1 for equipment that is no
    // vehicle, which has to stay outside the range.
    return type >= kVehicleTank && type <= kVehicleOtherAFV;
}

// Running sums for one pass of ComputeFigures. Firepower stays a CPodFloat here so that fractions
// of many weapons add up before the rounding and capping at the end.
struct Accumulator {
    CPodFloat aPer[EstabForce::kFirepowerIndices][EstabForce::kRangeBands];
    CPodFloat aArm[EstabForce::kFirepowerIndices][EstabForce::kRangeBands];
    CPodFloat aAir[EstabForce::kFirepowerIndices][EstabForce::kRangeBands];
    CPodFloat bombard[EstabForce::kFirepowerIndices];
    CPodFloat accuracy;
    int bombardingWeapons = 0;
    int32_t minBombardRange[EstabForce::kFirepowerIndices] = {};
    int32_t maxBombardRange[EstabForce::kFirepowerIndices] = {};
    int32_t footprint = 0;
    int vehicleCrew = 0;
    int weaponCrew = 0;

    // Adds n copies of a weapon. The direct-fire part always runs; the bombard part is left early
    // by a weapon that has no bombard firepower.
    void Add(const EstabWeapon& weapon, int n)
    {
        // A weapon that must deploy counts in index 1 alone. Two such weapons of firepower 3 add 0
        // to index 0 and 6 to index 1.
        const bool undeployed = !weapon.MustDeployToFire();
        for (int b = 0; b < EstabForce::kRangeBands; ++b) {
            const int r = kBandRanges[b];
            const CPodFloat a = weapon.Firepower(kFireAntiPersonnel, r, kROFNormal) * n;
            const CPodFloat c = weapon.Firepower(kFireAntiArmour, r, kROFNormal) * n;
            const CPodFloat d = weapon.Firepower(kFireAntiAir, r, kROFNormal) * n;
            if (undeployed) {
                aPer[0][b] += a;
                aArm[0][b] += c;
                aAir[0][b] += d;
            }
            aPer[1][b] += a;
            aArm[1][b] += c;
            aAir[1][b] += d;
        }
        const int maxRange = weapon.GetMaxRange(kFireBombard);
        // Bombard firepower and accuracy are sampled at 1000 m, or at the weapon's maximum range
        // when that is shorter: a maximum of 800 is sampled at 800.
        const int r3 = maxRange < kBombardRange ? maxRange : kBombardRange;
        const CPodFloat f = weapon.Firepower(kFireBombard, r3, kROFNormal);
        // Leaving here keeps the weapon out of the bombard ranges and the footprint, and out of
        // the weapon count that divides the accuracy.
        if (f == CPodFloat())
            return;
        const int minRange = weapon.GetMinRange(kFireBombard);
        if (undeployed) {
            bombard[0] += f * n;
            // Index 0 takes the greatest minimum range of its own weapons, as
            // index 1 does of all.
            minBombardRange[0] = std::max(minBombardRange[0], minRange);
            maxBombardRange[0] = std::max(maxBombardRange[0], maxRange);
        }
        bombard[1] += f * n;
        // Weapons reaching 100 to 2000 and 300 to 5000 combine to 300 to 5000, so a range inside
        // the stored pair may be beyond some of them.
        minBombardRange[1] = std::max(minBombardRange[1], minRange);
        maxBombardRange[1] = std::max(maxBombardRange[1], maxRange);
        // Weighted by number and divided by bombardingWeapons in ComputeFigures: two weapons at
        // 0.5 and one at 0.2 give 1.2 / 3 = 0.4.
        accuracy += weapon.GetAccuracy(kFireBombard, r3) * n;
        bombardingWeapons = Plus(bombardingWeapons, n);
        // sqrt (d x d x n): the pi that goes in and out again cancels exactly while
        // the product fits, and 64 bits keep it exact well beyond.
        const int64_t d = 2 * static_cast<int64_t>(weapon.GetBurstRadius(kFireBombard));
        // A positive n is needed both for the division in the overflow test and for the unsigned
        // conversion.
        if (n > 0) {
            const uint64_t ad = static_cast<uint64_t>(d < 0 ? -d : d);
            // Saturates instead of wrapping, here and in the next product, so a huge burst radius
            // gives a huge footprint rather than a small one. With radius 50 and n = 4, d is 100,
            // the area 40000 and the side 200.
            const uint64_t dd = ad > 0xFFFFFFFFull ? UINT64_MAX : ad * ad;
            const uint64_t area = dd > UINT64_MAX / static_cast<uint64_t>(n) ? UINT64_MAX : dd * static_cast<uint64_t>(n);
            const int64_t side = WholeSqrt(area);
            const int32_t f32 = side > INT32_MAX ? INT32_MAX : static_cast<int32_t>(side);
            // The footprint is that of the widest weapon entry, not a sum over entries.
            footprint = std::max(footprint, f32);
        }
    }
};

} // namespace

int EstabForce::GetRangeBand(int range)
{
    if (range < 0)
        return 0;
    // Hundreds are cut off before the lookup: 299 gives index 2 and band 2, while 300 gives index
    // 3 and band 3, which runs to 599.
    const int index = range / 100;
    // Ranges from 3100 up would run past the lookup and take the last band. AtRange, by contrast,
    // cuts off at 3000 before it asks for a band.
    if (index >= static_cast<int>(std::size(kBandLookup)))
        return kRangeBands - 1;
    return std::min<int>(kRangeBands - 1, kBandLookup[index]);
}

int EstabForce::GetRangeOfBand(int band)
{
    return band >= 0 && band < kRangeBands ? kBandRanges[band] : 0;
}

// Works in three steps: clear, accumulate over the equipment, then derive the stored values.
// Personnel, capabilities and the ammunition list are read as they stand, so they must be set
// beforehand.
void EstabForce::ComputeFigures()
{
    // The loops below add directly to these members, so without the reset a second call would
    // count everything twice.
    m_dismountedPersonnel = 0;
    m_totalAmmo = 0;
    m_classedWeaponCount = 0;
    m_afvCount = 0;
    m_nonAfvCount = 0;
    m_fuelledVehicleCount = 0;
    m_gunCount = 0;
    for (int i = 0; i < kFirepowerIndices; ++i) {
        for (int b = 0; b < kRangeBands; ++b)
            m_aPerFirepower[i][b] = m_aArmFirepower[i][b] = m_aAirFirepower[i][b] = 0;
        m_bombardFirepower[i] = 0;
        m_minBombardRange[i] = 0;
        m_maxBombardRange[i] = 0;
    }
    m_bombardAccuracy = CPodFloat();
    m_bombardFootprint = 0;
    m_armourValue = 0;

    Accumulator sum;
    for (const EstabUnitEquipment& line : m_equipment) {
        EstabEquipment* equipment = line.GetEquipment();
        if (!equipment)
            continue;
        const int q = line.GetQuantity();
        if (auto* weapon = EstabEquipment::WeaponOf(equipment)) {
            sum.Add(*weapon, q);
            sum.weaponCrew = Plus(sum.weaponCrew, Times(weapon->GetCrew(), q));
            if (weapon->IsGun())
                m_gunCount = Plus(m_gunCount, q);
            const int type = weapon->GetType();
            if (type == kWeaponSmallArm || type == kWeaponRPG || type == kWeaponOther)
                m_classedWeaponCount = Plus(m_classedWeaponCount, q);
        }
        auto* vehicle = EstabEquipment::VehicleOf(equipment);
        const int vehicleType = vehicle ? vehicle->GetType() : -1;
        if (vehicle) {
            if (IsAFVType(vehicleType)) {
                // Armour becomes a whole number line by line, so fractions do not carry over from
                // one line to the next.
                const int armour = CPodFloatToInt(vehicle->GetArmour(kArmourFront) * q);
                m_armourValue = static_cast<int16_t>(static_cast<uint16_t>(m_armourValue) + static_cast<uint16_t>(armour));
                // Self-propelled artillery adds to the armour value like other AFVs but is counted
                // with the non-AFVs.
                if (vehicleType == kVehicleSelfPropelledArtillery)
                    m_nonAfvCount = Plus(m_nonAfvCount, q);
                else
                    m_afvCount = Plus(m_afvCount, q);
            } else {
                m_nonAfvCount = Plus(m_nonAfvCount, q);
            }
            if (vehicle->IsFuelled())
                m_fuelledVehicleCount = Plus(m_fuelledVehicleCount, q);
            // Crews of listed vehicles later reduce the dismounted personnel; weapon crews are
            // summed apart and only scale anti-personnel firepower.
            sum.vehicleCrew = Plus(sum.vehicleCrew, Times(vehicle->GetCrew(), q));
        }
        // One level of mounted items only: what those carry is not the unit's.
        for (const EstabSubEquipment& mounted : equipment->GetSubEquipment()) {
            auto* weapon = EstabEquipment::WeaponOf(mounted.GetEquipment());
            if (!weapon)
                continue;
            // Three vehicles with two mounted weapons apiece give n = 6.
            const int n = Times(q, mounted.GetQuantity());
            sum.Add(*weapon, n);
            sum.weaponCrew = Plus(sum.weaponCrew, Times(weapon->GetCrew(), n));
            // By this point the weapon's firepower and crew are already added; only the gun and
            // classed-weapon counts are withheld. CountAFVMountedGuns and
            // CountAFVMountedClassedWeapons report what is left out here.
            if (IsAFVType(vehicleType)) {
                // Weapons in AFVs are the vehicle's; only a self-propelled gun's counts.
                if (vehicleType == kVehicleSelfPropelledArtillery && weapon->IsGun())
                    m_gunCount = Plus(m_gunCount, n);
                continue;
            }
            if (weapon->IsGun())
                m_gunCount = Plus(m_gunCount, n);
            const int type = weapon->GetType();
            if (type == kWeaponSmallArm || type == kWeaponRPG || type == kWeaponOther)
                m_classedWeaponCount = Plus(m_classedWeaponCount, n);
        }
    }

    if (m_armourValue != 0) {
        const int scaled = CPodFloatToInt((CPodFloat(static_cast<int>(m_armourValue)) / kArmourScale) * 10);
        // A nonzero sum never scales down to 0: 240 gives 240 / 80 x 10 = 30, while 3 gives 0.375
        // and is raised to 1.
        m_armourValue = static_cast<int16_t>(std::max(1, scaled));
    }
    // Subtracted in 64 bits and held at 0 when the vehicles need more crew than there are
    // personnel: 120 personnel with 130 crew leaves 0.
    m_dismountedPersonnel =
        static_cast<int>(std::clamp<int64_t>(int64_t{m_personnel} - sum.vehicleCrew, 0, INT32_MAX));

    const bool canBombard = CanBombard();
    for (int i = 0; i < kFirepowerIndices; ++i) {
        for (int b = 0; b < kRangeBands; ++b) {
            CPodFloat v = sum.aPer[i][b];
            // Too few people to man the weapons reduces anti-personnel firepower in proportion:
            // 120 personnel for a crew of 160 turns 200 into 150. Anti-armour and anti-air values
            // are not reduced. With personnel of 0 or more, the test also ensures a nonzero
            // divisor.
            if (sum.weaponCrew > m_personnel) {
                CPodFloat share(m_personnel);
                share.DivideBy(sum.weaponCrew);
                v = v * share;
            }
            m_aPerFirepower[i][b] = Capped(v + kHalf, kAPerCapped);
            m_aArmFirepower[i][b] = Capped(sum.aArm[i][b] + kHalf, kAArmCapped);
            m_aAirFirepower[i][b] = Capped(sum.aAir[i][b] + kHalf, kAAirCapped);
        }
        // Without the bombard capability, firepower and accuracy stay 0, while the bombard ranges
        // and footprint are still stored.
        const CPodFloat v = canBombard ? sum.bombard[i] + kHalf : CPodFloat();
        m_bombardFirepower[i] = Capped(v, kBombardCapped);
        m_minBombardRange[i] = sum.minBombardRange[i];
        m_maxBombardRange[i] = sum.maxBombardRange[i];
    }
    if (canBombard && sum.bombardingWeapons != 0) {
        m_bombardAccuracy = sum.accuracy;
        m_bombardAccuracy.DivideBy(sum.bombardingWeapons);
    }
    m_bombardFootprint = sum.footprint;

    // Totals the list as it is now. ComputeSupplies rewrites that list without touching this
    // total, so it has to run first for the two to agree.
    for (const EstabUnitAmmo& line : m_ammo)
        m_totalAmmo = Plus(m_totalAmmo, line.GetQuantity());
    SetChanged();
}

void EstabForce::CheckHoldingTotals() const
{
    // Sums of magnitudes bound every count and crew total the figures form.
    int64_t items = 0;
    int64_t crews = 0;
    const auto add = [this](int64_t& total, int64_t amount, const EstabEquipment& item) {
        // Tested after every addition, so the total is within 32 bits on entry and the 64-bit sum
        // cannot overflow. The exception names the unit type and the item that crossed the limit.
        total += amount;
        if (total > INT32_MAX)
            throw EstabHoldingsTooLargeException(GetName(), item.GetName());
    };
    for (const EstabUnitEquipment& line : m_equipment) {
        const EstabEquipment* equipment = line.GetEquipment();
        if (!equipment)
            continue;
        // Widened before taking the magnitude, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        const int64_t q = std::abs(int64_t{line.GetQuantity()});
        // Must precede the crew line: once it passes, q is within 32 bits and q x crew fits in 64.
        // Vehicle and weapon crews share one total here, which is stricter than the separate sums
        // of ComputeFigures.
        add(items, q, *equipment);
        add(crews, q * std::abs(int64_t{equipment->GetCrew()}), *equipment);
        for (const EstabSubEquipment& mounted : equipment->GetSubEquipment()) {
            const auto* weapon = EstabEquipment::WeaponOf(mounted.GetEquipment());
            if (!weapon)
                continue;
            // within 32 bits once added, so the crew's product stays within 64
            const int64_t n = q * std::abs(int64_t{mounted.GetQuantity()});
            add(items, n, *weapon);
            add(crews, n * std::abs(int64_t{weapon->GetCrew()}), *weapon);
        }
    }
}

void EstabForce::ComputeSupplies()
{
    // Held in a local, like the fuel, until the ammunition list is complete, so an exception
    // leaves the stored quantities alone. A rate of 3 for 100 personnel gives 600.
    const CPodFloat basics = (GetBasicsConsumption() * m_personnel) * 2;
    CPodFloat fuel;
    for (const EstabUnitEquipment& line : m_equipment) {
        EstabEquipment* equipment = line.GetEquipment();
        if (equipment && equipment->GetClassNumber() == EstabVehicle::StaticClassNumber()) {
            const auto* vehicle = static_cast<EstabVehicle*>(equipment);
            // Consumption across country x vehicles x fuel load: 0.5 for 10 vehicles at a load of
            // 12 gives 60. Vehicles mounted on other equipment add nothing.
            fuel += (vehicle->GetFuelConsumption(kSurfaceCrossCountry) * line.GetQuantity()) * m_fuelLoad;
        }
    }

    // Built aside, so that a cycle of mounted items leaves the old list in place.
    AmmoList previous = m_ammo;
    // SetUnitAmmo and GetUnitAmmoQuantity work on this member, so old lines left in it would be
    // added to the new amounts.
    m_ammo.clear();
    const auto addWeaponAmmo = [this](EstabEquipment& item, CPodFloat n) {
        if (item.GetClassNumber() != EstabWeapon::StaticClassNumber())
            return;
        const auto& weapon = static_cast<EstabWeapon&>(item);
        for (int fireType = 0; fireType < EstabWeapon::kFireTypes; ++fireType) {
            const EstabWeaponPerformance& performance = weapon.GetPerformance(fireType);
            EstabAmmo* ammo = performance.ammo.Get();
            // A fire type counts only if it has ammunition and its range table starts with a
            // nonzero range.
            if (!ammo || performance.rangeTable[0].range == 0)
                continue;
            // SetUnitAmmo replaces a quantity, so the present one is read and added first. Weapons
            // or fire types that share ammunition thus end in one line: 20 and then 30 give 50.
            SetUnitAmmo(ammo, Plus(GetUnitAmmoQuantity(ammo), CPodFloatToInt(n * performance.load)));
        }
    };
    try {
        for (const EstabUnitEquipment& line : m_equipment) {
            EstabEquipment* equipment = line.GetEquipment();
            if (!equipment)
                continue;
            addWeaponAmmo(*equipment, CPodFloat(1) * line.GetQuantity());
            // Follows mounted items further down than the single level used by ComputeFigures, so
            // ammunition can be held for weapons that add no firepower to the figures.
            equipment->WalkArmaments(
                [&](EstabEquipment& item, int quantity, int) {
                    addWeaponAmmo(item, CPodFloat(1) * quantity);
                    return true;
                },
                line.GetQuantity());
        }
    } catch (...) {
        // Restores the list for any exception, not just a cycle, before passing it on.
        m_ammo = previous;
        throw;
    }
    m_basicsQuantity = basics;
    m_fuelQuantity = fuel;
    SetChanged();
}

int EstabForce::CountAFVMountedGuns() const
{
    int count = 0;
    for (const EstabUnitEquipment& line : m_equipment) {
        auto* vehicle = EstabEquipment::VehicleOf(line.GetEquipment());
        // Guns on self-propelled artillery are already in m_gunCount, so they are skipped here;
        // adding this count to the stored one counts no gun twice.
        if (!vehicle || !IsAFVType(vehicle->GetType()) || vehicle->GetType() == kVehicleSelfPropelledArtillery)
            continue;
        for (const EstabSubEquipment& mounted : vehicle->GetSubEquipment()) {
            auto* weapon = EstabEquipment::WeaponOf(mounted.GetEquipment());
            if (weapon && weapon->IsGun())
                count = Plus(count, Times(line.GetQuantity(), mounted.GetQuantity()));
        }
    }
    return count;
}

int EstabForce::CountAFVMountedClassedWeapons() const
{
    int count = 0;
    for (const EstabUnitEquipment& line : m_equipment) {
        auto* vehicle = EstabEquipment::VehicleOf(line.GetEquipment());
        // Self-propelled artillery is included, unlike in CountAFVMountedGuns, because
        // ComputeFigures leaves its mounted classed weapons out of the stored count.
        if (!vehicle || !IsAFVType(vehicle->GetType()))
            continue;
        for (const EstabSubEquipment& mounted : vehicle->GetSubEquipment()) {
            auto* weapon = EstabEquipment::WeaponOf(mounted.GetEquipment());
            if (!weapon)
                continue;
            const int type = weapon->GetType();
            if (type == kWeaponSmallArm || type == kWeaponRPG || type == kWeaponOther)
                count = Plus(count, Times(line.GetQuantity(), mounted.GetQuantity()));
        }
    }
    return count;
}

int16_t EstabForce::AtRange(const int16_t (&table)[kRangeBands], int range)
{
    // The explicit cut-off is needed because GetRangeBand puts 3001 in the last band. A negative
    // range reads band 0.
    return range > kMaxBandRange ? 0 : table[GetRangeBand(range)];
}

int EstabForce::MaxRange(const int16_t (&table)[kRangeBands])
{
    // Stops at the first empty band even if a later one has firepower: 9, 9, 5, 0, 3 gives 250. An
    // empty band 0 gives 0.
    for (int b = 0; b < kRangeBands; ++b)
        if (table[b] == 0)
            return b == 0 ? 0 : kBandRanges[b - 1];
    return kMaxBandRange;
}

int EstabForce::EffectiveRange(const int16_t (&table)[kRangeBands], CPodFloat fraction)
{
    // Zero, the default argument, or a negative fraction selects the built-in one.
    if (!(fraction > CPodFloat()))
        fraction = kEffectiveFraction;
    int peak = 0;
    for (int16_t value : table)
        peak = std::max<int>(peak, value);
    // At least 1, so a table without firepower gives 0 instead of passing every band. With a peak
    // of 100 and a fraction of 0.5, the values 100, 90, 70, 40 give 250.
    const int threshold = std::max(1, CPodFloatToInt(fraction * peak));
    for (int b = 0; b < kRangeBands; ++b)
        if (table[b] < threshold)
            return b == 0 ? 0 : kBandRanges[b - 1];
    // Reached when every band meets a threshold of at least 1, so the result is 3000.
    return MaxRange(table);
}

int EstabForce::FalloffRange(const int16_t (&table)[kRangeBands], CPodFloat fraction)
{
    if (!(fraction > CPodFloat()))
        fraction = kFalloffFraction;
    // Measured against band 1, which stands for 100 m, not against the peak. If band 0 itself lies
    // below the threshold, the result is 0.
    const int threshold = CPodFloatToInt(fraction * static_cast<int>(table[1]));
    if (threshold == 0)
        return MaxRange(table);
    for (int b = 0; b < kRangeBands; ++b)
        if (table[b] < threshold)
            return b == 0 ? 0 : kBandRanges[b - 1];
    return MaxRange(table);
}

int EstabForce::GetAPerEffectiveRange(CPodFloat fraction) const
{
    // Index 1 holds all weapons, including those that must deploy to fire; the three queries that
    // follow use it too.
    return EffectiveRange(m_aPerFirepower[1], fraction);
}

int EstabForce::GetAArmEffectiveRange(CPodFloat fraction) const
{
    return EffectiveRange(m_aArmFirepower[1], fraction);
}

int EstabForce::GetAPerFalloffRange(CPodFloat fraction) const
{
    return FalloffRange(m_aPerFirepower[1], fraction);
}

int EstabForce::GetAArmFalloffRange(CPodFloat fraction) const
{
    return FalloffRange(m_aArmFirepower[1], fraction);
}

void EstabForce::GetAPerFirepowerTable(int index, int16_t (&table)[kRangeBands]) const
{
    // Copies all eight bands into the caller's array. The index is not checked and must be 0 or 1.
    std::copy(std::begin(m_aPerFirepower[index]), std::end(m_aPerFirepower[index]), table);
}

void EstabForce::GetAArmFirepowerTable(int index, int16_t (&table)[kRangeBands]) const
{
    std::copy(std::begin(m_aArmFirepower[index]), std::end(m_aArmFirepower[index]), table);
}

void EstabForce::GetAAirFirepowerTable(int index, int16_t (&table)[kRangeBands]) const
{
    std::copy(std::begin(m_aAirFirepower[index]), std::end(m_aAirFirepower[index]), table);
}
