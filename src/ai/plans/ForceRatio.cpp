#include "ai/plans/ForceRatio.h"

#include <algorithm>
#include <cstdint>

#include "ai/intel/IntelStrengthProfile.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

// Profile figures are counts: read them as the unsigned 16 bits they hold.
CPodFloat Figure(int16_t figure)
{
    return CPodFloat(int(uint16_t(figure)));
}

int WholePart(CPodFloat value)
{
    return CPodFloatToInt(value);
}

} // namespace

CPodFloat GetFirepowerRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                            CPodFloat enemyFraction)
{
    const CPodFloat condition = own.condition;
    const CPodFloat ownAntiPersonnel =
        CPodFloat(own.GetAntiPersonnelValue(1, 100) + own.bombardment) * condition * ownFraction;
    const CPodFloat ownAntiArmour = CPodFloat(int(own.GetAntiArmourValue(1, 500))) * condition * ownFraction;
    const CPodFloat ownArmour = CPodFloat(own.armourValue) * condition * ownFraction;
    const CPodFloat enemyAntiPersonnel =
        Figure(enemy.antiPersonnel) * enemyFraction + (Figure(enemy.personnel) * enemyFraction) / 10;
    const CPodFloat enemyAntiArmour = Figure(enemy.antiArmourFar) * enemyFraction;
    const CPodFloat enemyArmour = Figure(enemy.armour) * enemyFraction;
    const CPodFloat zero;
    const CPodFloat ownTotal = ownAntiPersonnel + std::max(zero, ownArmour - enemyAntiArmour);
    const CPodFloat enemyTotal = enemyAntiPersonnel + std::max(zero, enemyArmour - ownAntiArmour);
    if (enemyTotal <= zero)
        return ownTotal > zero ? CPodFloat(20) : CPodFloat(1);
    if (ownTotal <= zero)
        return CPodFloat(0.01);
    return ownTotal / enemyTotal;
}

CPodFloat CombineForceRatio(CPodFloat firepowerRatio, CPodFloat manpowerRatio, CPodFloat reconPerMan)
{
    if (firepowerRatio <= CPodFloat())
        return CPodFloat(0.001);
    const CPodFloat root =
        std::clamp(CPodFloat::Sqrt(manpowerRatio / firepowerRatio), CPodFloat(0.25), CPodFloat(4));
    CPodFloat recon(1);
    if (reconPerMan > CPodFloat())
        recon = CPodFloat(0.75) + CPodFloat(0.5) * std::clamp(CPodFloat(2.5) * reconPerMan, CPodFloat(), CPodFloat(1));
    return std::max(CPodFloat(0.05), firepowerRatio * root * recon);
}

CPodFloat GetForceRatio(const ForceGroupValues& own, const IntelStrengthProfile& enemy, CPodFloat ownFraction,
                        CPodFloat enemyFraction)
{
    const CPodFloat enemyHoldings = Figure(enemy.holdings) * enemyFraction;
    if (WholePart(enemyHoldings) <= 0)
        return CPodFloat(20);
    const CPodFloat firepower = GetFirepowerRatio(own, enemy, ownFraction, enemyFraction);
    const int men = std::max(1, WholePart(CPodFloat(own.personnel) * ownFraction));
    const int vehicles =
        WholePart(CPodFloat(own.afvCount) * ownFraction) + WholePart(CPodFloat(own.nonAFVCount) * ownFraction);
    const int recon = WholePart(CPodFloat(own.reconValue) * ownFraction);
    const CPodFloat manpower = CPodFloat(men + vehicles) / enemyHoldings;
    const CPodFloat reconPerMan = CPodFloat(recon) / CPodFloat(men);
    return std::max(CPodFloat(0.05), CombineForceRatio(firepower, manpower, reconPerMan));
}

CPodFloat GetForceRatioAgainstAssumedEnemy(const ForceGroupValues& own, const IntelStrengthProfile& enemy,
                                           CPodFloat ownFraction, CPodFloat enemyFraction)
{
    static const IntelStrengthProfile kAssumedEnemy(20, 1, 1, 0, 0, 0, 0, 0, 80, 80);
    IntelStrengthProfile taken = enemy;
    if (WholePart(Figure(enemy.holdings) * enemyFraction) < 1) {
        const int ownHoldings = own.smallArmCount + own.gunCount + own.afvCount + own.nonAFVCount;
        if (CPodFloat(ownHoldings) * CPodFloat(0.3) > Figure(kAssumedEnemy.holdings) * enemyFraction) {
            taken = kAssumedEnemy;
        } else {
            auto share = [&](int32_t figure) {
                return int16_t(WholePart(CPodFloat(figure) * ownFraction * CPodFloat(0.3)));
            };
            taken.Set(share(own.GetAntiPersonnelValue(1, 100)), share(own.GetAntiArmourValue(1, 100)),
                      share(own.GetAntiArmourValue(1, 500)), share(own.armourValue), share(own.infantryValue),
                      share(own.afvCount), share(own.nonAFVCount), share(own.gunCount), share(own.personnel),
                      share(ownHoldings));
        }
    }
    const CPodFloat firepower = GetFirepowerRatio(own, taken, ownFraction, enemyFraction);
    const int men = std::max(1, WholePart(CPodFloat(own.personnel) * ownFraction));
    const int vehicles =
        WholePart(CPodFloat(own.afvCount) * ownFraction) + WholePart(CPodFloat(own.nonAFVCount) * ownFraction);
    const int recon = WholePart(CPodFloat(own.reconValue) * ownFraction);
    const CPodFloat manpower = CPodFloat(men + vehicles) / Max(CPodFloat(1), Figure(taken.holdings) * enemyFraction);
    const CPodFloat reconPerMan = CPodFloat(recon) / CPodFloat(men);
    return std::max(CPodFloat(0.05), CombineForceRatio(firepower, manpower, reconPerMan));
}
