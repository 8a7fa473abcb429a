/*
 * Checks the EstabFormationEffects record from three sides: the bytes it is stored as, the change
 * counter its setters move, and the figures it computes from formation type and head count. The
 * stored-form tests write a record to bytes, compare or alter them, and load them into a second
 * record. CPodFloat is fixed point with 4096 raw units to 1.0, so computed results are compared as
 * exact raw integers, without a tolerance. The tests share no record, so each can change its own
 * freely.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "support/PodArchiveSupport.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/pod/PodClass.h"

namespace {

class FormationEffectsTest : public EstabTest {};

// Sets the raw integer directly, so a level such as 430 (430/4096, about 0.105) goes in exactly,
// with no conversion from double.
CPodFloat RawValue(int32_t raw)
{
    CPodFloat f;
    f.SetRaw(raw);
    return f;
}

TEST_F(FormationEffectsTest, ClassIsRegisteredWithItsNumber)
{
    const CPodClass* record = CPodClassRegistry::Get().GetClass(49);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->GetName(), "EstabFormationEffects");
    EXPECT_EQ(record->GetParentNumber(), -1);
    CPtr<CPodPersistent> made(record->Create());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetClassNumber(), 49);
}

// The 49 bytes are 1 type byte, three 4-byte values and 9 bytes for each of 4 directions: 1 + 12 +
// 36. A direction holds two 4-byte percentages and a security byte, which is 1 in a fresh record.
// Values are little-endian raw numbers: 0.5 is 2048, or 0x0800, stored as 00 08 00 00.
TEST_F(FormationEffectsTest, NewRecordStoresAs49HandCheckedBytes)
{
    EstabFormationEffects effects;
    const std::vector<uint8_t> expected = {
        11,                     // unspecified
        0x00, 0x08, 0x00, 0x00, // 0.5
        0x00, 0x50, 0x00, 0x00, // 5.0
        0x00, 0x50, 0x00, 0x00, // 5.0
        0, 0, 0, 0, 0, 0, 0, 0, 1, // front
        0, 0, 0, 0, 0, 0, 0, 0, 1, // left
        0, 0, 0, 0, 0, 0, 0, 0, 1, // right
        0, 0, 0, 0, 0, 0, 0, 0, 1, // rear
    };
    EXPECT_EQ(podtest::StoreBytes(effects, 139), expected);
}

TEST_F(FormationEffectsTest, RoundTripKeepsDirectionOrder)
{
    EstabFormationEffects effects;
    effects.SetFormationType(kFormationVee);
    effects.SetMovingCohesionLevel(CPodFloat(0.25));
    effects.SetFrontagePerMan(CPodFloat(3.0));
    effects.SetDepthPerMan(CPodFloat(7.5));
    for (int d = 0; d < 4; ++d) {
        // Firing values run from 10 to 13 and target values from 20 to 23, so a swap of fields or
        // directions would show. Security runs 0, 1, 2, 0, which puts the 2 checked below in
        // direction 2.
        effects.SetFiringPercentage(d, CPodFloat(10 + d));
        effects.SetTargetPercentage(d, CPodFloat(20 + d));
        effects.SetSecurity(d, d % 3);
    }
    const std::vector<uint8_t> bytes = podtest::StoreBytes(effects, 139);
    ASSERT_EQ(bytes.size(), 49u);
    // direction 2's security byte sits after 13 + 2 x 9 + 8 bytes
    EXPECT_EQ(bytes[13 + 2 * 9 + 8], 2);

    EstabFormationEffects read;
    EXPECT_EQ(podtest::LoadBytes(read, bytes, 139), 0u);
    EXPECT_EQ(read.GetFormationType(), kFormationVee);
    EXPECT_EQ(read.GetMovingCohesionLevel(), CPodFloat(0.25));
    EXPECT_EQ(read.GetFrontagePerMan(), CPodFloat(3.0));
    EXPECT_EQ(read.GetDepthPerMan(), CPodFloat(7.5));
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(read.GetFiringPercentage(d), CPodFloat(10 + d)) << d;
        EXPECT_EQ(read.GetTargetPercentage(d), CPodFloat(20 + d)) << d;
        EXPECT_EQ(read.GetSecurity(d), d % 3) << d;
    }
}

TEST_F(FormationEffectsTest, ByteFieldsLoadWithoutSign)
{
    EstabFormationEffects effects;
    std::vector<uint8_t> bytes = podtest::StoreBytes(effects, 139);
    // Both bytes have the top bit set: read as signed, 0xC8 would give -56 instead of 200, and
    // 0xFF would give -1 instead of 255. Offset 13 + 8 is direction 0's security.
    bytes[0] = 0xC8;
    bytes[13 + 8] = 0xFF;
    EstabFormationEffects read;
    podtest::LoadBytes(read, bytes, 139);
    EXPECT_EQ(read.GetFormationType(), 200);
    EXPECT_EQ(read.GetSecurity(0), 255);
}

TEST_F(FormationEffectsTest, EveryFieldIsStoredTheSameAtOlderVersions)
{
    EstabFormationEffects effects;
    effects.SetDepthPerMan(CPodFloat(2.0));
    EXPECT_EQ(podtest::StoreBytes(effects, 120), podtest::StoreBytes(effects, 139));
    EstabFormationEffects read;
    EXPECT_EQ(podtest::LoadBytes(read, podtest::StoreBytes(effects, 120), 120), 0u);
    EXPECT_EQ(read.GetDepthPerMan(), CPodFloat(2.0));
}

TEST_F(FormationEffectsTest, SettersMarkTheRecordChanged)
{
    EstabFormationEffects effects;
    int32_t counter = effects.GetChangeCounter();
    // Takes the new counter as the next baseline, so each check covers only the call just before
    // it. Every setter below gets a value that differs from the fresh record's.
    auto changed = [&] {
        const bool result = effects.GetChangeCounter() != counter;
        counter = effects.GetChangeCounter();
        return result;
    };
    effects.SetFormationType(2);
    EXPECT_TRUE(changed());
    effects.SetMovingCohesionLevel(CPodFloat(1));
    EXPECT_TRUE(changed());
    effects.SetFrontagePerMan(CPodFloat(1));
    EXPECT_TRUE(changed());
    effects.SetDepthPerMan(CPodFloat(1));
    EXPECT_TRUE(changed());
    effects.SetFiringPercentage(1, CPodFloat(1));
    EXPECT_TRUE(changed());
    effects.SetTargetPercentage(3, CPodFloat(1));
    EXPECT_TRUE(changed());
    effects.SetSecurity(0, 2);
    EXPECT_TRUE(changed());
    // Computing a figure must leave the counter alone, or merely reading a record would mark it as
    // changed.
    effects.ComputeFrontagePerMan(10, true);
    EXPECT_FALSE(changed());
}

struct SpacingCase {
    int men;
    bool fullSpacing;
    int32_t raw;
};

class FrontageTest : public FormationEffectsTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(FrontageTest, GivesTheRawOfTheRule)
{
    EstabFormationEffects effects; // frontage per man 5.0
    // A fresh record also has a depth per man of 5.0, which is why one expected raw serves both
    // calls. The line formation keeps the depth out of the road-column case.
    effects.SetFormationType(kFormationLine);
    const SpacingCase c = GetParam();
    EXPECT_EQ(effects.ComputeFrontagePerMan(c.men, c.fullSpacing).GetRaw(), c.raw);
    // the depth follows the same rule outside a road column
    EXPECT_EQ(effects.ComputeDepthPerMan(c.men, c.fullSpacing).GetRaw(), c.raw);
}

INSTANTIATE_TEST_SUITE_P(Men, FrontageTest,
                         ::testing::Values(SpacingCase{1, true, 218453}, SpacingCase{100, true, 31263},
                                           SpacingCase{750, true, 14453}, SpacingCase{750, false, 8673},
                                           SpacingCase{12000, true, 5603}));

TEST_F(FormationEffectsTest, RoadColumnDepthIsTheDepthPerMan)
{
    EstabFormationEffects effects;
    effects.SetFormationType(kFormationRoadColumn);
    for (int men : {1, 750, 12000})
        EXPECT_EQ(effects.ComputeDepthPerMan(men, true), CPodFloat(5.0)) << men;
    // In a road column the head count drops out but the reduced spacing still applies: 20480 (5.0)
    // times about 0.6 gives 12290.
    EXPECT_EQ(effects.ComputeDepthPerMan(750, false).GetRaw(), 12290);
    // the frontage has no road-column case
    EXPECT_EQ(effects.ComputeFrontagePerMan(750, true).GetRaw(), 14453);
}

TEST_F(FormationEffectsTest, ZeroPerManFiguresAndEmptyBodiesGiveZero)
{
    EstabFormationEffects effects;
    effects.SetFrontagePerMan(CPodFloat());
    EXPECT_EQ(effects.ComputeFrontagePerMan(100, true), CPodFloat());
    // The per-man figures are 5.0 here, so the zero comes from the head count; a negative count is
    // treated like an empty body.
    EstabFormationEffects fresh;
    EXPECT_EQ(fresh.ComputeFrontagePerMan(0, true), CPodFloat());
    EXPECT_EQ(fresh.ComputeDepthPerMan(-3, false), CPodFloat());
}

TEST_F(FormationEffectsTest, MovingCohesionFactor)
{
    // The factor is half plus half the level, with the level first held between 0 and 1. Raw 430
    // gives 2048 + 215 = 2263; 1.7 counts as 1.0 and gives 4096; -0.2 counts as 0 and gives 2048.
    struct Case {
        int32_t level;
        int32_t factor;
    };
    for (const Case c : {Case{CPodFloat(0.5).GetRaw(), 3072}, Case{430, 2263}, Case{CPodFloat(1.7).GetRaw(), 4096},
                         Case{CPodFloat(-0.2).GetRaw(), 2048}, Case{0, 2048}}) {
        EstabFormationEffects effects;
        effects.SetMovingCohesionLevel(RawValue(c.level));
        EXPECT_EQ(effects.ComputeMovingCohesionFactor().GetRaw(), c.factor) << c.level;
    }
}

// Numbers are positions in a fixed list that ends at 12. One below the start or past the end still
// gives a text, not a null pointer.
TEST_F(FormationEffectsTest, FormationTypeTexts)
{
    EXPECT_STREQ(GetFormationTypeText(0), "Mob");
    EXPECT_STREQ(GetFormationTypeText(1), "Road Column");
    EXPECT_STREQ(GetFormationTypeText(9), "All Round Defense");
    EXPECT_STREQ(GetFormationTypeText(10), "In-Situ");
    EXPECT_STREQ(GetFormationTypeText(12), "None");
    EXPECT_STREQ(GetFormationTypeText(13), "");
    EXPECT_STREQ(GetFormationTypeText(-1), "");
}

} // namespace
