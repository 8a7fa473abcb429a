#pragma once
// The strength of a force or of an area of the map as ten 16-bit figures.
#include <cstdint>

#include "foundation/base/PodFloat.h"

class IntelStrengthProfile {
public:
    constexpr IntelStrengthProfile() = default;
    constexpr IntelStrengthProfile(int16_t antiPersonnel, int16_t antiArmour, int16_t antiArmourFar, int16_t armour,
                                   int16_t infantry, int16_t afvs, int16_t vehicles, int16_t guns, int16_t personnel,
                                   int16_t holdings)
        : antiPersonnel(antiPersonnel),
          antiArmour(antiArmour),
          antiArmourFar(antiArmourFar),
          armour(armour),
          infantry(infantry),
          afvs(afvs),
          vehicles(vehicles),
          guns(guns),
          personnel(personnel),
          holdings(holdings)
    {
    }

    void Set(int16_t antiPersonnel, int16_t antiArmour, int16_t antiArmourFar, int16_t armour, int16_t infantry,
             int16_t afvs, int16_t vehicles, int16_t guns, int16_t personnel, int16_t holdings);
    void Clear() { *this = IntelStrengthProfile(); }
    // Figure by figure; a sum beyond the 16 bits stays at their limit rather
    // than turning negative.
    IntelStrengthProfile& operator+=(const IntelStrengthProfile& other);
    friend bool operator==(const IntelStrengthProfile&, const IntelStrengthProfile&) = default;

    // 5 (motorised) when vehicles and AFVs are at least a tenth of the men,
    // else 1 (foot); 1 without men.
    int GetMovementClass() const;
    // The larger firepower at 100 m, raised by the armour value up to three
    // times; 0 without men.
    CPodFloat GetCombatPower() const;

    // In this order: firepower against personnel at 100 m, against armour at
    // 100 m and at 500 m, armour and infantry values, AFVs, other vehicles,
    // guns, personnel and holdings (all of them).
    int16_t antiPersonnel = 0;
    int16_t antiArmour = 0;
    int16_t antiArmourFar = 0;
    int16_t armour = 0;
    int16_t infantry = 0;
    int16_t afvs = 0;
    int16_t vehicles = 0;
    int16_t guns = 0;
    int16_t personnel = 0;
    int16_t holdings = 0;
};

// The enemy that planners assume when they know of none.
inline constexpr IntelStrengthProfile DefaultEnemyProfile(20, 1, 1, 0, 0, 0, 0, 0, 80, 80);
