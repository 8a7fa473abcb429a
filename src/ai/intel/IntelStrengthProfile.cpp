/*
 * Adds strength profiles together figure by figure and derives two judgements from one profile, a
 * movement class and a combat power. Both answer early for a profile without personnel, which also
 * keeps the class calculation from dividing by zero. Neither changes the profile, so they can be
 * asked at any stage of a summation.
 */
#include "ai/intel/IntelStrengthProfile.h"

namespace {

// Two int16_t values cannot overflow an int, so the sum is exact before it is limited: 30000 +
// 10000 makes 40000 and comes back as 32767.
int16_t IntelStrengthProfileSaturatedAdd(int16_t a, int16_t b)
{
    const int sum = int(a) + int(b);
    return int16_t(sum > INT16_MAX ? INT16_MAX : (sum < INT16_MIN ? INT16_MIN : sum));
}

}  // namespace

// The ten arguments share one type, so a swapped pair compiles silently; their order must stay
// that of the constructor.
void IntelStrengthProfile::Set(int16_t antiPersonnelValue, int16_t antiArmourValue, int16_t antiArmourFarValue,
                               int16_t armourValue, int16_t infantryValue, int16_t afvCount, int16_t vehicleCount,
                               int16_t gunCount, int16_t personnelCount, int16_t holdingsCount)
{
    *this = IntelStrengthProfile(antiPersonnelValue, antiArmourValue, antiArmourFarValue, armourValue, infantryValue,
                                 afvCount, vehicleCount, gunCount, personnelCount, holdingsCount);
}

IntelStrengthProfile& IntelStrengthProfile::operator+=(const IntelStrengthProfile& o)
{
    antiPersonnel = IntelStrengthProfileSaturatedAdd(antiPersonnel, o.antiPersonnel);
    antiArmour = IntelStrengthProfileSaturatedAdd(antiArmour, o.antiArmour);
    antiArmourFar = IntelStrengthProfileSaturatedAdd(antiArmourFar, o.antiArmourFar);
    armour = IntelStrengthProfileSaturatedAdd(armour, o.armour);
    infantry = IntelStrengthProfileSaturatedAdd(infantry, o.infantry);
    afvs = IntelStrengthProfileSaturatedAdd(afvs, o.afvs);
    vehicles = IntelStrengthProfileSaturatedAdd(vehicles, o.vehicles);
    guns = IntelStrengthProfileSaturatedAdd(guns, o.guns);
    personnel = IntelStrengthProfileSaturatedAdd(personnel, o.personnel);
    holdings = IntelStrengthProfileSaturatedAdd(holdings, o.holdings);
    return *this;
}

int IntelStrengthProfile::GetMovementClass() const
{
    if (personnel == 0) {
        return 1;
    }
    // With 100 men, 12 AFVs and vehicles give 0.12 and class 5, while 5 give 0.05 and class 1.
    const CPodFloat share = CPodFloat(int(afvs) + int(vehicles)) / CPodFloat(int(personnel));
    return share >= CPodFloat(0.1) ? 5 : 1;
}

CPodFloat IntelStrengthProfile::GetCombatPower() const
{
    if (personnel == 0) {
        return CPodFloat();
    }
    // Only the two 100 m figures compete here; antiArmourFar has no influence on the result.
    CPodFloat p(int(antiArmour) > int(antiPersonnel) ? int(antiArmour) : int(antiPersonnel));
    if (p < CPodFloat()) {
        p = CPodFloat();
    }
    if (armour != 0) {
        const CPodFloat a{int(armour)};
        if (armour <= 140) {
            p = p * CPodFloat::Interpolate(a / 140, CPodFloat(1), CPodFloat(2), 0);
        } else if (armour <= 450) {
            p = p * CPodFloat::Interpolate(a / 450, CPodFloat(2), CPodFloat(3), 0);
        } else {
            p = p * CPodFloat(3);
        }
    }
    return p;
}
