/*
 * Checks how a placement record starts out, answers look-ups and shares its group. Shares and
 * counts are entries tagged with a category code, and look-ups search by that code rather than by
 * index. A target count joins two records, the share from the record itself and the count from its
 * parent, so the parent has to be linked before a target is asked for. Frontage, depth and offset
 * live in the group, which copies of a record have in common, so a change made through one copy
 * shows in the others.
 */
#include <gtest/gtest.h>

#include "FormationsFixture.h"
#include "scenario/formations/ForceGroupPlacement.h"

namespace {

using formtest::FormationsTest;

// The empty subclass gives these tests a suite name of their own while keeping the fixture's
// database and builders.
class PlacementTest : public FormationsTest {};

TEST_F(PlacementTest, NewRecordAndResetCounts)
{
    ForceGroupPlacement record;
    EXPECT_EQ(record.parent, nullptr);
    EXPECT_EQ(record.group.Get(), nullptr);
    EXPECT_EQ(record.role, 0);
    EXPECT_FALSE(record.restrictSupport);
    EXPECT_FALSE(record.artilleryOnly);
    EXPECT_TRUE(record.admitClassZero);
    EXPECT_EQ(record.priority, CPodFloat(1));
    EXPECT_TRUE(record.position.IsNull());
    for (int i = 0; i < kShareCategoryCount; ++i) {
        EXPECT_EQ(record.shares[i].code, i);
        EXPECT_EQ(record.shares[i].share, CPodFloat());
        EXPECT_EQ(record.counts[i].code, i);
        EXPECT_EQ(record.counts[i].count, 0);
        record.shares[i].share = CPodFloat(0.1);
        // The codes are written in reverse, entry 0 getting code 6 and count 10, so the reset must
        // restore the codes as well as clear the numbers.
        record.counts[i] = {6 - i, 10 + i};
    }
    record.ResetCounts();
    for (int i = 0; i < kShareCategoryCount; ++i) {
        EXPECT_EQ(record.counts[i].code, i);
        EXPECT_EQ(record.counts[i].count, 0);
        EXPECT_EQ(record.shares[i].share, CPodFloat(0.1));
    }
}

TEST_F(PlacementTest, LookUpsTakeTheLastMatchingCode)
{
    ForceGroupPlacement force;
    ForceGroupPlacement record;
    record.parent = &force;
    force.counts[kShareArmour].count = 10;
    record.shares[kShareArmour].share = CPodFloat(0.29);
    // Entry 6 also claims code 1: the later entry wins, and code 6 has no entry left.
    record.shares[kShareAntiPersonnel].share = CPodFloat(0.5);
    record.shares[kShareInfantry] = {kShareAntiPersonnel, CPodFloat(0.25)};
    force.counts[kShareInfantry] = {kShareAntiPersonnel, 40};
    // This entry comes before entry 6 with the same code. A search that stopped at the first match
    // would find 99 instead of 40.
    force.counts[kShareAntiPersonnel].count = 99;

    EXPECT_EQ(record.GetShare(kShareAntiPersonnel), CPodFloat(0.25));
    EXPECT_EQ(force.GetCount(kShareAntiPersonnel), 40);
    EXPECT_EQ(record.GetShare(kShareInfantry), CPodFloat());
    EXPECT_EQ(force.GetCount(kShareInfantry), 0);
    // Codes -1 and 7 lie outside 0 to 6 and match no entry, so their share, count and target are 0
    // rather than an error.
    const struct {
        int code;
        int target;
    } targets[] = {
        {kShareArmour, 2},        // raw 1188 x 10 = 11880, whole part 2 (not 3)
        {kShareAntiPersonnel, 10}, // 0.25 of 40
        {kSharePersonnel, 0},     // share 0
        {-1, 0},
        {7, 0},
    };
    for (const auto& c : targets)
        EXPECT_EQ(record.GetTargetCount(c.code), c.target) << c.code;
    // A share of 0 targets nobody, however large the force is.
    force.counts[kSharePersonnel].count = 5000;
    EXPECT_EQ(record.GetTargetCount(kSharePersonnel), 0);
    // The force record itself has no parent.
    EXPECT_EQ(force.GetTargetCount(kShareArmour), 0);
}

TEST_F(PlacementTest, MeanShareAndDeviationFactor)
{
    // A column's Rear Guard: 0.15, 0.14, 0.13, 0, 0.11, 0.05, 0.12 sum to raw
    // 2867, whose mean is raw 409; no Bombardment share gives exactly 2.0.
    ForceGroupPlacement record;
    const double shares[] = {0.15, 0.14, 0.13, 0, 0.11, 0.05, 0.12};
    for (int i = 0; i < kShareCategoryCount; ++i)
        record.shares[i].share = CPodFloat(shares[i]);
    // 2867 / 7 is 409.57 and the fraction is dropped. The deviations are measured from this
    // truncated mean.
    EXPECT_EQ(record.GetMeanShare().GetRaw(), 409);
    // The missing share is a case of its own: the formula used for Personnel would give |0 - 409|
    // / 409 = 1, not 2.
    EXPECT_EQ(record.GetShareDeviationFactor(kShareBombardment), CPodFloat(2));
    // |614 - 409| / 409 = 0.501..., raw 2053.
    EXPECT_EQ(record.GetShareDeviationFactor(kSharePersonnel).GetRaw(), 4096 + 205 * 4096 / 409);
}

TEST_F(PlacementTest, CopiesShareTheGroupAndReachItsOffset)
{
    ScenForceFormation* formation = MakeFormation(kFormationLine);
    CPtr<ScenFormationSubGroup> group(AddSubGroup(formation, kRoleLeftGuard, nullptr, 300));
    group->SetFrontage(400);
    group->SetDepth(120);
    ForceGroupPlacement record;
    record.group = group.Get();
    {
        // Both ways of copying are covered, construction here and assignment below.
        ForceGroupPlacement copy = record;
        ForceGroupPlacement assigned;
        assigned = record;
        EXPECT_EQ(copy.group.Get(), group.Get());
        EXPECT_EQ(assigned.group.Get(), group.Get());
        copy.SetOffset(ZRPolarCoord<int32_t>(CPodFloat(1), 700));
    }
    // The copies are gone; the group lives on in the record.
    db.Remove(group.Get());
    // Kept just to compare identity; it does not keep the group alive.
    CPodPersistent* raw = group.Get();
    group.Reset();
    // The getters below read through this pointer, so a mismatch has to stop the test here.
    ASSERT_EQ(record.group.Get(), raw);
    EXPECT_EQ(record.GetFrontage(), 400);
    EXPECT_EQ(record.GetDepth(), 120);
    EXPECT_EQ(record.GetOffset(), ZRPolarCoord<int32_t>(CPodFloat(1), 700));
}

} // namespace
