/*
 * Holds the kept figures to exact agreement with the fresh ones, without tolerance; each check is
 * non-fatal, so a mismatch does not hide the ones after it.
 */
#pragma once
// The figures a force-ratio sum adds over a list of units, compared one by one,
// for the tests of the sums kept across calls.
#include <gtest/gtest.h>

#include <cstring>

#include "scenario/units/ForceGroupValues.h"

inline void ExpectSameRatioFigures(const ForceGroupValues& kept, const ForceGroupValues& fresh)
{
    EXPECT_EQ(kept.unitCount, fresh.unitCount);
    EXPECT_EQ(kept.personnel, fresh.personnel);
    EXPECT_EQ(kept.afvCount, fresh.afvCount);
    EXPECT_EQ(kept.nonAFVCount, fresh.nonAFVCount);
    EXPECT_EQ(kept.gunCount, fresh.gunCount);
    EXPECT_EQ(kept.bombardment, fresh.bombardment);
    EXPECT_EQ(kept.combatPower, fresh.combatPower);
    EXPECT_EQ(kept.armourValue, fresh.armourValue);
    EXPECT_EQ(kept.infantryValue, fresh.infantryValue);
    EXPECT_EQ(kept.reconValue, fresh.reconValue);
    // The list deduces one type for its member pointers, so a figure of another type needs its own
    // line. A failure shows the two values but not which member they came from.
    for (const auto member : {&ForceGroupValues::cohesion, &ForceGroupValues::fatigue, &ForceGroupValues::morale,
                              &ForceGroupValues::experience, &ForceGroupValues::training, &ForceGroupValues::fitness,
                              &ForceGroupValues::aggression, &ForceGroupValues::stubbornness})
        EXPECT_EQ(kept.*member, fresh.*member);
    // The arrays are compared byte for byte; a failure gives memcmp's result, not the element that
    // differs.
    EXPECT_EQ(std::memcmp(kept.weightedRatings, fresh.weightedRatings, sizeof kept.weightedRatings), 0);
    EXPECT_EQ(std::memcmp(kept.antiPersonnel, fresh.antiPersonnel, sizeof kept.antiPersonnel), 0);
    EXPECT_EQ(std::memcmp(kept.antiArmour, fresh.antiArmour, sizeof kept.antiArmour), 0);
}
