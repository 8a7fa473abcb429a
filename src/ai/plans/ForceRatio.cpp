/*
 * Turns the strength figures of two sides into a ratio of the first to the second. A group or
 * profile is reduced to a Fire, FirepowerRatio compares the two, and CombineForceRatio blends the
 * result with manpower and recon. Lists of units are first summed into profiles and then follow
 * the profile path. Values are fixed point with 12 fraction bits, and the floors and early returns
 * along the way keep the divisions from meeting zero.
 */
#include "ai/plans/ForceRatio.h"

#include <algorithm>
#include <cstdint>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/plans/PlanArithmetic.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

using unitmath::WholeTimes;

// Profile figures are counts: read them as the unsigned 16 bits they hold.
int Figure(int16_t figure)
{
    // A plain conversion would turn counts above 32767 negative: 40000 is held as -25536 and reads
    // as 40000 again here.
    return int(uint16_t(figure));
}

// A count into a profile's unsigned 16 bits, stopping at 65535.
int16_t ProfileFigure(int64_t count)
{
    return int16_t(uint16_t(std::clamp<int64_t>(count, 0, 0xFFFF)));
}

int ForceRatioWholePart(CPodFloat value)
{
    return CPodFloatToInt(value);
}

// What one side brings to a firefight.
struct Fire {
    CPodFloat antiPersonnel;
    CPodFloat antiArmour;
    CPodFloat armour;
};

// Armour counts only as far as the other side's anti-armour fire cannot
// answer it. The totals and their quotient are taken in 64 bits.
CPodFloat FirepowerRatio(const Fire& own, const Fire& enemy)
{
    const CPodFloat zero;
    // With anti-personnel 100, armour 50 and anti-armour 30 against 80, 20 and 20, the own total
    // is 100 + 30 and the enemy's 80 + 0, a ratio of 1.625.
    const int64_t ownTotal = int64_t(own.antiPersonnel.GetRaw()) + std::max(zero, own.armour - enemy.antiArmour).GetRaw();
    const int64_t enemyTotal =
        int64_t(enemy.antiPersonnel.GetRaw()) + std::max(zero, enemy.armour - own.antiArmour).GetRaw();
    // With no enemy fire the ratio is 20, or 1 when neither side has any. An own side without fire
    // gets 0.01, which is above zero and so can still be divided by in CombineForceRatio.
    if (enemyTotal <= 0)
        return ownTotal > 0 ? CPodFloat(20) : CPodFloat(1);
    if (ownTotal <= 0)
        return CPodFloat(0.01);
    // One is 4096 in raw form. The limit keeps a huge quotient within 32 bits; it does not hold
    // the ratio to 20.
    return CPodFloat::FromRaw(std::min<int64_t>(ownTotal * 4096 / enemyTotal, INT32_MAX));
}

// Every ten men count as one point of anti-personnel fire.
Fire ProfileFire(const IntelStrengthProfile& profile, CPodFloat fraction)
{
    return {ScaleFigure(Figure(profile.antiPersonnel), fraction) + ScaleFigure(Figure(profile.personnel), fraction) / 10,
            ScaleFigure(Figure(profile.antiArmourFar), fraction), ScaleFigure(Figure(profile.armour), fraction)};
}

// Unlike a profile, a group adds its bombardment, takes no tenth of its men, and is scaled by its
// condition before the fraction is applied.
Fire GroupFire(const ForceGroupValues& own, CPodFloat fraction)
{
    const CPodFloat q = own.condition;
    return {ScaleValue(ScaleFigure(int64_t(own.GetAntiPersonnelValue(1, 100)) + own.bombardment, q), fraction),
            ScaleValue(ScaleFigure(own.GetAntiArmourValue(1, 500), q), fraction),
            ScaleValue(ScaleFigure(own.armourValue, q), fraction)};
}

// The own group's men and vehicles against the enemy's holdings, with its
// recon per man.
CPodFloat CombineWithManpower(CPodFloat firepower, const ForceGroupValues& own, CPodFloat ownFraction,
                              CPodFloat enemyHoldings)
{
    // The enemy holdings must be above zero, which both callers see to. Men are held to at least 1
    // for the recon division below.
    const int32_t men = std::max(1, WholeTimes(own.personnel, ownFraction));
    const int64_t vehicles = int64_t(WholeTimes(own.afvCount, ownFraction)) + WholeTimes(own.nonAFVCount, ownFraction);
    const int32_t recon = WholeTimes(own.reconValue, ownFraction);
    const CPodFloat manpower = FigureValue(men + vehicles) / enemyHoldings;
    const CPodFloat reconPerMan = CPodFloat::Ratio(recon, men);
    return std::max(CPodFloat(0.05), CombineForceRatio(firepower, manpower, reconPerMan));
}

// The group's holdings: men, AFVs, other vehicles and guns, in 16 bits.
int32_t Holdings(const ForceGroupValues& own)
{
    return Figure(ProfileFigure(int64_t(own.personnel) + own.afvCount + own.nonAFVCount + own.gunCount));
}

} // namespace

CPodFloat GetFirepowerRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                            CPodFloat enemyFraction)
{
    return FirepowerRatio(GroupFire(own, ownFraction), ProfileFire(enemy, enemyFraction));
}

CPodFloat GetProfileFirepowerRatio(const IntelStrengthProfile& a, const IntelStrengthProfile& b)
{
    return FirepowerRatio(ProfileFire(a, CPodFloat(1)), ProfileFire(b, CPodFloat(1)));
}

CPodFloat CombineForceRatio(CPodFloat firepowerRatio, CPodFloat manpowerRatio, CPodFloat reconPerMan)
{
    // Guards the division below, since a very small firepower ratio can come out as zero in fixed
    // point.
    if (firepowerRatio <= CPodFloat())
        return CPodFloat(0.001);
    // Multiplying by this root gives the geometric mean of the two ratios: firepower 4 and
    // manpower 1 give a root of 0.5 and a result of 2. The clamp lets manpower change the
    // firepower ratio at most fourfold either way.
    const CPodFloat root =
        std::clamp(CPodFloat::Sqrt(manpowerRatio / firepowerRatio), CPodFloat(0.25), CPodFloat(4));
    CPodFloat recon(1);
    // No recon is neutral at 1, while a very small amount starts near 0.75. A value of 0.2 per man
    // gives 1, and 0.4 or more gives 1.25.
    if (reconPerMan > CPodFloat())
        recon = CPodFloat(0.75) + CPodFloat(0.5) * std::clamp(CPodFloat(2.5) * reconPerMan, CPodFloat(), CPodFloat(1));
    return std::max(CPodFloat(0.05), ScaleValue(ScaleValue(firepowerRatio, root), recon));
}

CPodFloat GetForceRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                        CPodFloat enemyFraction)
{
    const CPodFloat enemyHoldings = ScaleFigure(Figure(enemy.holdings), enemyFraction);
    // An enemy whose scaled holdings have no whole part counts as absent, whatever its firepower
    // figures say.
    if (ForceRatioWholePart(enemyHoldings) <= 0)
        return CPodFloat(20);
    const CPodFloat firepower = GetFirepowerRatio(own, enemy, ownFraction, enemyFraction);
    return CombineWithManpower(firepower, own, ownFraction, enemyHoldings);
}

CPodFloat GetForceRatioAgainstAssumedEnemy(const ForceGroupValues& own, const IntelStrengthProfile& enemy,
                                           CPodFloat ownFraction, CPodFloat enemyFraction)
{
    IntelStrengthProfile taken = enemy;
    if (ForceRatioWholePart(ScaleFigure(Figure(enemy.holdings), enemyFraction)) < 1) {
        const int32_t ownHoldings = Holdings(own);
        // Of the two assumed enemies the one with the smaller holdings is taken. For 1000 own
        // holdings the mark is 300: a default scaled to 200 is used, while one scaled to 400 gives
        // way to 30 percent of the own figures.
        if (ScaleFigure(ownHoldings, CPodFloat(0.3)) > ScaleFigure(Figure(DefaultEnemyProfile.holdings), enemyFraction)) {
            taken = DefaultEnemyProfile;
        } else {
            auto share = [&](int32_t figure) {
                // The own fraction counts here too: at one half, a figure of 1000 becomes 150.
                return ProfileFigure(ForceRatioWholePart(ScaleValue(ScaleFigure(figure, ownFraction), CPodFloat(0.3))));
            };
            taken.Set(share(own.GetAntiPersonnelValue(1, 100)), share(own.GetAntiArmourValue(1, 100)),
                      share(own.GetAntiArmourValue(1, 500)), share(own.armourValue), share(own.infantryValue),
                      share(own.afvCount), share(own.nonAFVCount), share(own.gunCount), share(own.personnel),
                      share(ownHoldings));
        }
    }
    const CPodFloat firepower = GetFirepowerRatio(own, taken, ownFraction, enemyFraction);
    // Thirty percent of a tiny group may come to nothing, so the divisor is held to at least 1.
    const CPodFloat holdings = Max(CPodFloat(1), ScaleFigure(Figure(taken.holdings), enemyFraction));
    return CombineWithManpower(firepower, own, ownFraction, holdings);
}

CPodFloat GetProfileForceRatio(const IntelStrengthProfile& a, const IntelStrengthProfile& b)
{
    const CPodFloat firepower = GetProfileFirepowerRatio(a, b);
    const CPodFloat most(20);
    CPodFloat manpower(1);
    // Men are compared only when both sides have holdings. If just the first has any, its holdings
    // up to 20 are the ratio; if just the second has, it is 0.01; with neither it stays 1.
    if (a.holdings != 0 && b.holdings != 0)
        // Holdings without men: as overwhelming as the ratio may be.
        manpower = b.personnel == 0 ? most : Min(most, CPodFloat::Ratio(Figure(a.personnel), Figure(b.personnel)));
    else if (a.holdings != 0)
        manpower = Min(most, CPodFloat(Figure(a.holdings)));
    else if (b.holdings != 0)
        manpower = CPodFloat(0.01);
    // Profiles bring no recon into this, and passing zero leaves the recon factor at 1.
    return std::max(CPodFloat(0.05), CombineForceRatio(firepower, manpower, CPodFloat()));
}

namespace {

IntelStrengthProfile SumUnits(const std::vector<CPodPtr<ScenRealForce>>& units)
{
    int64_t sums[10] = {};
    for (const CPodPtr<ScenRealForce>& unit : units) {
        if (!unit)
            continue;
        // The sums are handed to Set by index, so this order must stay in step with its arguments.
        const int64_t figures[10] = {unit->GetAntiPersonnelValue(1, 100), unit->GetAntiArmourValue(1, 100),
                                     unit->GetAntiArmourValue(1, 500),    unit->GetArmourValue(),
                                     unit->GetInfantryValue(),            unit->GetAFVCount(),
                                     unit->GetNonAFVCount(),              unit->GetGunCount(),
                                     unit->GetPersonnel(),                unit->GetHoldingsCount()};
        // Each sum stops at 65535: 60000 + 10000 stays there, where 16 bits would wrap round to
        // 4464.
        for (int i = 0; i < 10; ++i)
            sums[i] = std::min<int64_t>(sums[i] + figures[i], 0xFFFF);
    }
    IntelStrengthProfile profile;
    profile.Set(ProfileFigure(sums[0]), ProfileFigure(sums[1]), ProfileFigure(sums[2]), ProfileFigure(sums[3]),
                ProfileFigure(sums[4]), ProfileFigure(sums[5]), ProfileFigure(sums[6]), ProfileFigure(sums[7]),
                ProfileFigure(sums[8]), ProfileFigure(sums[9]));
    return profile;
}

} // namespace

CPodFloat GetUnitSetForceRatio(const std::vector<CPodPtr<ScenRealForce>>& a,
                               const std::vector<CPodPtr<ScenRealForce>>& b)
{
    // An empty list sums to zeros. Two empty lists give 1, and a first list with fire and at least
    // 20 holdings against an empty one gives 20.
    return std::max(CPodFloat(0.05), GetProfileForceRatio(SumUnits(a), SumUnits(b)));
}
