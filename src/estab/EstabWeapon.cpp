/*
 * Holds a weapon's general figures and one performance for each of its five fire types, and
 * computes firepower and effective range from them. A performance carries ammo, rates of fire,
 * burst radius, shell weight and a table of accuracy and penetration by range. Both Firepower
 * overloads end in FirepowerAs, which rejects ranges out of reach, picks the rate of fire, looks
 * up the table and applies the formula of the fire type. The position of a performance in the
 * array is its fire type, and the rest of the code relies on that.
 */
#include "estab/EstabWeapon.h"

#include "estab/EstabAmmo.h"
#include "estab/EstabDatabase.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"

POD_IMPLEMENT_CLASS(EstabWeapon, EstabEquipment)

namespace {
// About 0.0419. CPodFloat counts in steps of 1/4096, so this is 171.6 steps, cut to 171. The
// assertion pins that raw value, since a different one would shift every bombard result.
constexpr CPodFloat kBombardAreaFactor = ZRPi * CPodFloat(10.0) / CPodFloat(750);
static_assert(kBombardAreaFactor.GetRaw() == 171);
constexpr CPodFloat kPenetrationScale(80.0);
constexpr CPodFloat kSmallArmFactor(0.1);
// 0.1 is 409.6 steps of 1/4096, rounded to 410.
static_assert(kSmallArmFactor.GetRaw() == 410);
constexpr int kReferenceMuzzleVelocity = 700;
constexpr CPodFloat kTwo(2.0);
constexpr CPodFloat kOne(1.0);
constexpr CPodFloat kTen(10.0);
constexpr CPodFloat kDefaultEffectiveFraction(0.33);
static_assert(kDefaultEffectiveFraction.GetRaw() == 1352);

const char* WeaponTextOf(const char* const* texts, int count, int value)
{
    // Callers pass the length of their table; a value outside it gives an empty text, never null.
    return value >= 0 && value < count ? texts[value] : "";
}

// Where the values of a range table fall below fraction x their peak.
template <class Value>
int EffectiveRange(const EstabWeaponPerformance& performance, CPodFloat fraction, Value value)
{
    CPodFloat peak;
    for (const EstabRangeItem& item : performance.rangeTable)
        peak = Max(peak, value(item));
    // A table without positive values has no effective range.
    if (peak <= CPodFloat())
        return 0;
    // A fraction of zero or less selects the default of 0.33. With a peak of 0.9 the threshold is
    // then about 0.3.
    const CPodFloat threshold = peak * (fraction > CPodFloat() ? fraction : kDefaultEffectiveFraction);
    for (int i = 0; i < EstabWeaponPerformance::kRangeItems; ++i) {
        const CPodFloat v = value(performance.rangeTable[i]);
        // Rows with a zero value are passed over as empty. The answer is the row before the first
        // weak one: values 0.9, 0.5 and 0.2 at ranges 100, 300 and 500 with a threshold of 0.3
        // give 300. A weak first row gives its own range.
        if (v > CPodFloat() && v < threshold)
            return performance.rangeTable[i == 0 ? 0 : i - 1].range;
    }
    // No row falls below the threshold, so the weapon is effective as far as it reaches.
    return performance.GetMaxRange();
}
} // namespace

void EstabWeaponPerformance::Serialise(CPodArchive& archive)
{
    archive.TransferAsByte(fireType);
    archive.TransferObject(ammo);
    archive.Transfer(load);
    archive.Transfer(minRange);
    for (CPodFloat& r : rof)
        archive.Transfer(r);
    archive.Transfer(burstRadius);
    archive.Transfer(shellWeight);
    for (EstabRangeItem& item : rangeTable) {
        archive.Transfer(item.range);
        archive.Transfer(item.accuracy);
        archive.Transfer(item.armourPenetration);
    }
}

CPodFloat EstabWeaponPerformance::GetAccuracy(int range) const
{
    // Takes the first row that reaches the range, without interpolating, so rows must be in
    // ascending order of range. With rows at 100 and 300, a range of 150 uses the row for 300.
    // Beyond all rows the last row answers.
    for (const EstabRangeItem& item : rangeTable)
        if (item.range >= range)
            return item.accuracy;
    return rangeTable[kRangeItems - 1].accuracy;
}

CPodFloat EstabWeaponPerformance::GetArmourPenetration(int range) const
{
    for (const EstabRangeItem& item : rangeTable)
        if (item.range >= range)
            return item.armourPenetration;
    return rangeTable[kRangeItems - 1].armourPenetration;
}

int EstabWeaponPerformance::GetMaxRange() const
{
    // Looks at every row rather than just the last, so unfilled rows at the end do no harm.
    int maxRange = 0;
    for (const EstabRangeItem& item : rangeTable)
        if (item.range > maxRange)
            maxRange = item.range;
    return maxRange;
}

EstabWeapon::EstabWeapon()
    : m_performances{EstabWeaponPerformance(0), EstabWeaponPerformance(1), EstabWeaponPerformance(2),
                     EstabWeaponPerformance(3), EstabWeaponPerformance(4)}
{
}

void EstabWeapon::Serialise(CPodArchive& archive)
{
    EstabEquipment::Serialise(archive);
    archive.TransferAsByte(m_type);
    archive.Transfer(m_singleShot);
    archive.TransferAsByte(m_primaryRole);
    archive.Transfer(m_calibre);
    archive.Transfer(m_muzzleVelocity);
    // Written without a count, so the number of fire types is part of the format.
    for (EstabWeaponPerformance& performance : m_performances)
        performance.Serialise(archive);
    archive.Transfer(m_mustDeployToFire);
}

void EstabWeapon::Delete()
{
    CPtr<EstabWeapon> self(this);
    if (CPodDatabase* database = GetDatabase()) {
        // Sets this weapon to 0 as sub-equipment in each equipment record before the base Delete
        // runs. A weapon without a database skips the walk.
        ForEachObjectDerivedFrom(*database, PodClassNo::EstabEquipment, [&](CPodPersistent& record) {
            static_cast<EstabEquipment&>(record).SetSubEquipment(this, 0);
            return true;
        });
    }
    EstabEquipment::Delete();
}

void EstabWeapon::SetType(int type)
{
    m_type = type;
    SetChanged();
}

void EstabWeapon::SetSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    SetChanged();
}

void EstabWeapon::SetPrimaryRole(int role)
{
    m_primaryRole = role;
    SetChanged();
}

void EstabWeapon::SetCalibre(CPodFloat calibre)
{
    m_calibre = calibre;
    SetChanged();
}

void EstabWeapon::SetMuzzleVelocity(int velocity)
{
    m_muzzleVelocity = velocity;
    SetChanged();
}

void EstabWeapon::SetMustDeployToFire(bool mustDeploy)
{
    m_mustDeployToFire = mustDeploy;
    SetChanged();
}

bool EstabWeapon::IsGun() const
{
    return m_type == kWeaponMortar || m_type == kWeaponGun || m_type == kWeaponRocketLauncher;
}

EstabAmmo* EstabWeapon::GetAmmo(int fireType) const
{
    // The fire type is used as an index unchecked, as in the setters below; only Firepower tests
    // it first.
    return m_performances[fireType].ammo.Get();
}

void EstabWeapon::SetAmmo(int fireType, EstabAmmo* ammo)
{
    m_performances[fireType].ammo.Set(ammo);
    SetChanged();
}

bool EstabWeapon::UsesAmmo(int fireType, EstabAmmo* ammo) const
{
    const CPodIDPtr<EstabAmmo>& ref = m_performances[fireType].ammo;
    // The null test keeps a fire type without ammo from matching a null argument.
    return !ref.IsNull() && ref == ammo;
}

void EstabWeapon::SetLoad(int fireType, int load)
{
    m_performances[fireType].load = load;
    SetChanged();
}

void EstabWeapon::SetMinRange(int fireType, int range)
{
    m_performances[fireType].minRange = range;
    SetChanged();
}

CPodFloat EstabWeapon::GetRateOfFire(int fireType, int rate) const
{
    return GetRateOfFire(m_performances[fireType], rate);
}

CPodFloat EstabWeapon::GetRateOfFire(const EstabWeaponPerformance& performance, int rate) const
{
    CPodFloat r = performance.rof[rate];
    // A rate left at zero falls back to the normal rate. With slow 0 and normal 6, asking for slow
    // gives 6.
    if (r == CPodFloat())
        r = performance.rof[kROFNormal];
    // Small arms fire at double the entered rate, and this applies to the fallback as well.
    if (m_type == kWeaponSmallArm)
        r = r * kTwo;
    return r;
}

void EstabWeapon::SetRateOfFire(int fireType, int rate, CPodFloat value)
{
    m_performances[fireType].rof[rate] = value;
    SetChanged();
}

void EstabWeapon::SetBurstRadius(int fireType, int radius)
{
    m_performances[fireType].burstRadius = radius;
    SetChanged();
}

void EstabWeapon::SetShellWeight(int fireType, CPodFloat weight)
{
    m_performances[fireType].shellWeight = weight;
    SetChanged();
}

void EstabWeapon::SetRange(int fireType, int item, int range)
{
    m_performances[fireType].rangeTable[item].range = range;
    SetChanged();
}

void EstabWeapon::SetAccuracy(int fireType, int item, CPodFloat accuracy)
{
    m_performances[fireType].rangeTable[item].accuracy = accuracy;
    SetChanged();
}

void EstabWeapon::SetArmourPenetration(int fireType, int item, CPodFloat penetration)
{
    m_performances[fireType].rangeTable[item].armourPenetration = penetration;
    SetChanged();
}

CPodFloat EstabWeapon::GetBombardAreaFactor()
{
    return kBombardAreaFactor;
}

CPodFloat EstabWeapon::BombardFirepower(const EstabWeaponPerformance& performance, int rate) const
{
    // The radius multiplies the raw value twice, in 32 bits (wrapping for huge radii).
    const CPodFloat r = GetRateOfFire(performance, rate);
    // Grows with the square of the radius: rate 2 and radius 20 give 2 * 400 * 0.0417, about 33.4.
    // Accuracy plays no part.
    return r * performance.burstRadius * performance.burstRadius * kBombardAreaFactor;
}

CPodFloat EstabWeapon::Firepower(int fireType, int range, int rate) const
{
    // Tested before the array is indexed; an unknown fire type has no firepower.
    if (fireType < 0 || fireType >= kFireTypes)
        return CPodFloat();
    return FirepowerAs(fireType, m_performances[fireType], range, rate);
}

CPodFloat EstabWeapon::Firepower(const EstabWeaponPerformance& performance, int range, int rate) const
{
    // The performance need not be one of this weapon's own, so its own fire type selects the
    // formula. The weapon's type and muzzle velocity still count.
    return FirepowerAs(performance.fireType, performance, range, rate);
}

CPodFloat EstabWeapon::FirepowerAs(int fireType, const EstabWeaponPerformance& performance, int range,
                                   int rate) const
{
    // Past this test some row reaches the range, so the table lookups below never fall back to the
    // last row.
    if (performance.GetMaxRange() < range)
        return CPodFloat();
    CPodFloat r = GetRateOfFire(performance, rate);
    const CPodFloat a = performance.GetAccuracy(range);
    switch (fireType) {
    case kFireAntiAir:
        // The square root damps heavy shells: four times the weight only doubles the result.
        return r * a * CPodFloat::Sqrt(performance.shellWeight);
    case kFireAntiArmour: {
        const CPodFloat p = performance.GetArmourPenetration(range);
        if (p <= CPodFloat())
            return CPodFloat();
        // Scales penetration so that 80 gives 10, then holds it between 1 and 10: 40 gives 5, 4
        // gives 1 and 160 gives 10.
        CPodFloat x = (p / kPenetrationScale) * 10;
        Clamp(kOne, x, kTen);
        const CPodFloat y = x / 10;
        // Weaker penetration also cuts the rate, but not below 1. With penetration 40, y is 0.5: a
        // rate of 4 becomes 2 and a rate of 1.5 becomes 1. Rates of 1 or less stay as they are.
        if (r > kOne && y < kOne)
            r = Max(kOne, r * y);
        return r * a * x;
    }
    case kFireAntiPersonnel:
        switch (m_type) {
        case kWeaponSmallArm: {
            CPodFloat f = r * a * kSmallArmFactor;
            // Slow rounds lose in proportion: 350 halves the result. A velocity of 700 or more
            // earns no bonus.
            if (m_muzzleVelocity < kReferenceMuzzleVelocity)
                f = f * (CPodFloat(m_muzzleVelocity) / CPodFloat(700.0));
            return f;
        }
        case kWeaponRPG:
        case kWeaponMortar:
        case kWeaponRocketLauncher:
            // These types act by area even against personnel, so the range matters only for the
            // reach test above.
            return BombardFirepower(performance, rate);
        default:
            // Half the burst radius multiplies the result, but never by less than 1: radius 10
            // gives 5, radius 0 or 1 gives 1.
            return r * Max(kOne, CPodFloat(performance.burstRadius) / kTwo) * a;
        }
    case kFireBombard:
        return BombardFirepower(performance, rate);
    case kFireSmoke:
        return r * performance.shellWeight;
    default:
        return CPodFloat();
    }
}

int EstabWeapon::GetEffectiveAPerRange(CPodFloat fraction) const
{
    // Judged by the accuracy column; the anti-armour version below uses penetration instead.
    return EffectiveRange(m_performances[kFireAntiPersonnel], fraction,
                          [](const EstabRangeItem& item) { return item.accuracy; });
}

int EstabWeapon::GetEffectiveAArmRange(CPodFloat fraction) const
{
    return EffectiveRange(m_performances[kFireAntiArmour], fraction,
                          [](const EstabRangeItem& item) { return item.armourPenetration; });
}

void EstabWeapon::GetPerformances(EstabWeaponPerformance out[kFireTypes]) const
{
    // Copies whole performances, fire type included; the caller's array must hold kFireTypes
    // elements.
    for (int i = 0; i < kFireTypes; ++i)
        out[i] = m_performances[i];
}

void EstabWeapon::SetPerformances(const EstabWeaponPerformance in[kFireTypes])
{
    // Member by member: each performance keeps its own fire type.
    for (int i = 0; i < kFireTypes; ++i) {
        EstabWeaponPerformance& p = m_performances[i];
        // Elements are matched by position: in[2] fills slot 2 whatever fire type it names.
        p.ammo = in[i].ammo;
        p.load = in[i].load;
        p.minRange = in[i].minRange;
        for (int r = 0; r < EstabWeaponPerformance::kRates; ++r)
            p.rof[r] = in[i].rof[r];
        p.burstRadius = in[i].burstRadius;
        p.shellWeight = in[i].shellWeight;
        for (int k = 0; k < EstabWeaponPerformance::kRangeItems; ++k)
            p.rangeTable[k] = in[i].rangeTable[k];
    }
    SetChanged();
}

const char* GetWeaponTypeText(int type)
{
    static const char* const kTexts[] = {"Small Arm", "RPG", "Mortar", "Gun", "Rocket Launcher", "Other"};
    return WeaponTextOf(kTexts, 6, type);
}

const char* GetWeaponRoleText(int role)
{
    static const char* const kTexts[] = {"Anti Personnel", "Anti Armour", "Anti Aircraft"};
    return WeaponTextOf(kTexts, 3, role);
}

const char* GetWeaponFireTypeText(int fireType)
{
    // In the order of the performance array, so an index into it finds its text here.
    static const char* const kTexts[] = {"Anti Aircraft", "Anti Armour", "Anti Personnel", "Bombard", "Smoke"};
    return WeaponTextOf(kTexts, 5, fireType);
}

const char* GetROFTypeText(int rate)
{
    static const char* const kTexts[] = {"Slow", "Normal", "Rapid"};
    return WeaponTextOf(kTexts, 3, rate);
}
