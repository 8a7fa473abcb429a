/*
 * Checks the grid of 16-bit cell figures that a side keeps in layers, and the strength profile
 * with its movement class, combat power and clamped sums. The grid is built with a null side,
 * sized, written through raw layer pointers and read back through named getters, so layer numbers
 * and getters must agree. The footprint case depends on the global cell size, which it changes and
 * puts back.
 */
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenSideIntel.h"

#include <gtest/gtest.h>

#include "foundation/base/GridLoc.h"

TEST(SideIntelTest, CellsAndLayers)
{
    ScenSideIntel intel(nullptr);
    // Before SetSize there is no storage: the layer pointer is null and the getter still answers
    // 0.
    EXPECT_EQ(intel.GetLayer(0), nullptr);
    EXPECT_EQ(intel.GetEnemyStrengthAt(GridLoc(0, 0)), 0);
    intel.SetSize(10, 8);
    EXPECT_EQ(intel.GetCellCount(), 80);
    // Cells are numbered row by row, so (3, 2) on a grid 10 wide is 2 * 10 + 3 = 23.
    EXPECT_EQ(intel.GetCellIndex(GridLoc(3, 2)), 23);
    EXPECT_EQ(intel.GetCellLoc(23), GridLoc(3, 2));
    // Here 23 is a layer number, one past the last layer, not the cell index above.
    EXPECT_EQ(intel.GetLayer(23), nullptr);
    EXPECT_EQ(intel.GetLayer(-1), nullptr);

    // Each getter reads its own layer.
    using Getter = uint16_t (ScenSideIntel::*)(const GridLoc&) const;
    // Listed in layer-number order. Each layer gets its own marker, 1000 plus its number, so a
    // getter reading another layer shows a wrong value.
    const Getter getters[ScenSideIntel::kLayers] = {
        &ScenSideIntel::GetFriendlyAPerAt,       &ScenSideIntel::GetFriendlyAArmAt,
        &ScenSideIntel::GetFriendlyAArmFarAt,    &ScenSideIntel::GetFriendlyArmourAt,
        &ScenSideIntel::GetFriendlyInfantryAt,   &ScenSideIntel::GetFriendlyPersonnelAt,
        &ScenSideIntel::GetFriendlyStrengthAt,   &ScenSideIntel::GetEnemyAPerAt,
        &ScenSideIntel::GetEnemyAArmAt,          &ScenSideIntel::GetEnemyAArmFarAt,
        &ScenSideIntel::GetEnemyArmourAt,        &ScenSideIntel::GetEnemyInfantryAt,
        &ScenSideIntel::GetEnemyAFVsAt,          &ScenSideIntel::GetEnemyVehiclesAt,
        &ScenSideIntel::GetEnemyGunsAt,          &ScenSideIntel::GetEnemyPersonnelAt,
        &ScenSideIntel::GetEnemyStrengthAt,      &ScenSideIntel::GetFriendlyAPerCoverAt,
        &ScenSideIntel::GetFriendlyAArmCoverAt,  &ScenSideIntel::GetFriendlyArmourCoverAt,
        &ScenSideIntel::GetEnemyAPerCoverAt,     &ScenSideIntel::GetEnemyAArmCoverAt,
        &ScenSideIntel::GetEnemyArmourCoverAt,
    };
    for (int layer = 0; layer < ScenSideIntel::kLayers; ++layer) {
        intel.GetLayer(layer)[23] = uint16_t(1000 + layer);
    }
    for (int layer = 0; layer < ScenSideIntel::kLayers; ++layer) {
        EXPECT_EQ((intel.*getters[layer])(GridLoc(3, 2)), 1000 + layer) << layer;
        // Off the grid, including a column that would wrap into the next row.
        for (const GridLoc& off : {GridLoc(13, 1), GridLoc(-1, 3), GridLoc(3, 8), GridLoc(2, -1)}) {
            // Column 13 of row 1 would compute as 1 * 10 + 13 = 23, the filled cell, so the column
            // must be checked before the index is formed.
            EXPECT_EQ((intel.*getters[layer])(off), 0) << layer;
        }
    }
    intel.Clear();
    EXPECT_EQ(intel.GetEnemyArmourCoverAt(GridLoc(3, 2)), 0);
    intel.SetSize(2, 2);
    EXPECT_EQ(intel.GetCellCount(), 4);
    EXPECT_EQ(intel.GetFriendlyAPerAt(GridLoc(1, 1)), 0);
}

TEST(SideIntelTest, Footprint)
{
    const int saved = GridLoc::GetCellSize();
    GridLoc::SetCellSize(300);
    ScenSideIntel intel(nullptr);
    // The radius rounds to the nearest cell with exact halves going down, and the weight is 4096 /
    // (2n + 1)^2 truncated: 151 gives n = 1 and 4096 / 9 = 455, 451 gives n = 2 and 4096 / 25 =
    // 163.
    struct Case {
        int radius, cells, weightRaw;
    } cases[] = {
        {0, 0, 4096}, {150, 0, 4096}, {151, 1, 455}, {450, 1, 455}, {451, 2, 163}, {2100, 7, 18},
        // The divisor table ends at 7 cells.
        {2250, 7, 18}, {3000, 7, 18},
    };
    for (const Case& k : cases) {
        const ScenSideIntel::Footprint f = intel.GetFootprint(k.radius);
        EXPECT_EQ(f.radius, k.cells) << k.radius;
        EXPECT_EQ(f.weight.GetRaw(), k.weightRaw) << k.radius;
    }
    // EXPECT does not leave the function, so the global size is restored even after a mismatch.
    GridLoc::SetCellSize(saved);
}

TEST(StrengthProfileTest, MovementClassAndCombatPower)
{
    IntelStrengthProfile p;
    EXPECT_EQ(p.GetMovementClass(), 1);
    EXPECT_EQ(p.GetCombatPower(), CPodFloat());
    p.Set(100, 40, 10, 0, 0, 6, 5, 0, 100, 110);
    EXPECT_EQ(p.GetMovementClass(), 5);  // 11 / 100
    // 10 / 100 in fixed point is 0.0999, just below 0.1 (raw 410).
    p.vehicles = 4;
    EXPECT_EQ(p.GetMovementClass(), 1);
    EXPECT_EQ(p.GetCombatPower(), CPodFloat(100));
    p.antiArmour = 150;
    EXPECT_EQ(p.GetCombatPower(), CPodFloat(150));
    // Armour multiplies the base of 150: 70 gives x 1.5, 140 gives x 2, 141 jumps to about x 2.31,
    // and 900 gives x 3.
    p.armour = 70;
    EXPECT_EQ(p.GetCombatPower(), CPodFloat(225));
    p.armour = 140;
    EXPECT_EQ(p.GetCombatPower(), CPodFloat(300));
    p.armour = 141;
    EXPECT_EQ(p.GetCombatPower().GetRaw(), int((614400LL * 9475) >> 12));  // x 2.3132
    p.armour = 900;
    EXPECT_EQ(p.GetCombatPower(), CPodFloat(450));
    // Negative fire values give zero power, not a negative one, even with armour at 900.
    p.antiArmour = -500;
    p.antiPersonnel = -3;
    EXPECT_EQ(p.GetCombatPower(), CPodFloat());
    // Without personnel there is no power, whatever the weapons.
    p.personnel = 0;
    p.antiArmour = 500;
    EXPECT_EQ(p.GetCombatPower(), CPodFloat());

    EXPECT_EQ(DefaultEnemyProfile, IntelStrengthProfile(20, 1, 1, 0, 0, 0, 0, 0, 80, 80));
    EXPECT_EQ(DefaultEnemyProfile.GetMovementClass(), 1);
}

TEST(StrengthProfileTest, SumsStayWithinSixteenBits)
{
    IntelStrengthProfile a(30000, 1, 2, 3, 4, 5, 6, 7, 8, -32000);
    const IntelStrengthProfile b(5000, 1, 1, 1, 1, 1, 1, 1, 1, -1000);
    // 30000 + 5000 stops at 32767 and -32000 - 1000 at -32768; plain 16-bit addition would flip
    // both signs.
    a += b;
    EXPECT_EQ(a, IntelStrengthProfile(32767, 2, 3, 4, 5, 6, 7, 8, 9, -32768));
    a.Clear();
    EXPECT_EQ(a, IntelStrengthProfile());
}
