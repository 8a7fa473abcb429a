/*
 * Checks the records behind a formation and its sub-groups: the values they hold when new, the
 * bytes they write at several layout versions, and the accessors that derive values from them.
 * Each round trip stores a record, loads the bytes into a new record at the same version and
 * compares the two. A member that a version does not hold must keep its construction value, so the
 * expectations for new records are also the fallbacks of the round trips. References are resolved
 * through the shared db, so a loaded copy points at the same units, task and sub-groups.
 */
#include <gtest/gtest.h>

#include "FormationsFixture.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenTask.h"
#include "support/PodArchiveSupport.h"

namespace {

using formtest::FormationsTest;

class FormationRecordTest : public FormationsTest {};

// Type 11 is the unspecified type in both records, which is why HasOwnFormationType is false for a
// new sub-group. The two modifiers start at 1, not 0, and a load from a layout without them has to
// leave them there.
TEST_F(FormationRecordTest, NewRecordsHoldTheirConstructionValues)
{
    CPtr<ScenForceFormation> formation(new ScenForceFormation());
    EXPECT_EQ(formation->GetType(), 11);
    EXPECT_TRUE(formation->GetSubGroups().empty());
    EXPECT_EQ(formation->GetFrontage(), 0);
    EXPECT_EQ(formation->GetForwardExtent(), 0);
    EXPECT_EQ(formation->GetDepth(), 0);
    EXPECT_EQ(formation->GetSlowestSpeed(0), CPodFloat());
    EXPECT_EQ(formation->GetSlowestSpeed(1), CPodFloat());
    EXPECT_EQ(formation->GetTask(), nullptr);
    EXPECT_EQ(formation->GetColumnSize(), 0);
    EXPECT_FALSE(formation->IsColumnOrderComplete());
    EXPECT_EQ(formation->GetFrontageMod(), CPodFloat(1));
    EXPECT_EQ(formation->GetDepthMod(), CPodFloat(1));

    CPtr<ScenFormationSubGroup> group(new ScenFormationSubGroup());
    EXPECT_EQ(group->GetOwnerFormation(), nullptr);
    EXPECT_EQ(group->GetRole(), kRoleAdvanceGuard);
    EXPECT_EQ(group->GetOffset(), ZRPolarCoord<int32_t>(CPodFloat(), 0));
    EXPECT_EQ(group->GetFrontage(), 0);
    EXPECT_EQ(group->GetDepth(), 0);
    EXPECT_EQ(group->GetFacing(), CPodFloat());
    EXPECT_TRUE(group->IsOpenOrder());
    EXPECT_EQ(group->GetFormationType(), 11);
    EXPECT_FALSE(group->HasOwnFormationType());
}

TEST_F(FormationRecordTest, NewFormationStoresInItsOldestLayoutAsHandCheckedBytes)
{
    // One byte of type, four of list count, three four-byte extents and two four-byte speeds make
    // 25 bytes. The frontage of 1000 is 0x03E8 and is written low byte first, so E8 03 must appear
    // at index 5; a shifted or swapped field would move it.
    CPtr<ScenForceFormation> formation(new ScenForceFormation());
    formation->SetFrontage(1000);
    // Type, an empty sub-group list, frontage, forward extent, depth, two speeds.
    const std::vector<uint8_t> expected = {11, 0, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,  0, 0, 0, 0, 0,    0,    0, 0};
    EXPECT_EQ(podtest::StoreBytes(*formation, 148, &db), expected);
}

// A formation with every member away from its construction value, written
// and read at each layout.
TEST_F(FormationRecordTest, StoredFormKeepsWhatEachVersionHolds)
{
    ScenRealForce* unitA = MakeUnit();
    ScenRealForce* unitB = MakeUnit();
    ScenTask* task = AddNew<ScenTask>();
    ScenForceFormation* formation = MakeFormation(kFormationLine);
    ScenFormationSubGroup* guard = AddSubGroup(formation, kRoleAdvanceGuard, unitA);
    ScenFormationSubGroup* filler = AddSubGroup(formation, kRoleLineFiller, unitB);
    formation->SetFrontage(1200);
    formation->SetForwardExtent(300);
    // A negative depth shows that the extent word comes back signed.
    formation->SetDepth(-40);
    // Both speeds are exact in fixed point with 4096 steps to one (10240 and 3072 raw), so they
    // can be compared for equality after the round trip.
    formation->SetSlowestSpeeds(CPodFloat(2.5), CPodFloat(0.75));
    formation->SetTask(task);
    formation->BuildColumnOrder();
    // The order has to be full and flagged complete before storing. Otherwise a layout that lost
    // these members would give the same 0 and false as one that kept them.
    ASSERT_EQ(formation->GetColumnSize(), 2);
    ASSERT_TRUE(formation->IsColumnOrderComplete());
    // 255 fills the single byte of the type; a signed read would return -1.
    formation->SetType(255);
    formation->SetFrontageMod(CPodFloat(0.5));
    formation->SetDepthMod(CPodFloat(1.25));

    // Each flag tells whether the layout holds a group of members. The task and the column order
    // are absent at 148, the completeness flag is still absent at 151, and the modifiers are still
    // absent at 153.
    struct Case {
        int32_t version;
        bool taskAndOrder;
        bool flag;
        bool mods;
    };
    for (const Case& c : {Case{148, false, false, false}, Case{151, true, false, false},
                          Case{153, true, true, false}, Case{163, true, true, true}}) {
        SCOPED_TRACE(c.version);
        CPtr<ScenForceFormation> copy(new ScenForceFormation());
        ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*formation, c.version, &db), c.version, &db), 0u);
        EXPECT_EQ(copy->GetType(), 255);
        // The size is asserted, not just expected, because the next two lines index the list.
        ASSERT_EQ(copy->LoadSubGroups().size(), 2u);
        EXPECT_EQ(copy->LoadSubGroups()[0], guard);
        EXPECT_EQ(copy->LoadSubGroups()[1], filler);
        EXPECT_EQ(copy->GetFrontage(), 1200);
        EXPECT_EQ(copy->GetForwardExtent(), 300);
        EXPECT_EQ(copy->GetDepth(), -40);
        EXPECT_EQ(copy->GetSlowestSpeed(0), CPodFloat(2.5));
        EXPECT_EQ(copy->GetSlowestSpeed(1), CPodFloat(0.75));
        EXPECT_EQ(copy->GetTask(), c.taskAndOrder ? task : nullptr);
        EXPECT_EQ(copy->GetColumnSize(), c.taskAndOrder ? 2 : 0);
        // At 148 the copy has no column at all, so this also requires an index past the end of the
        // order to give null.
        EXPECT_EQ(copy->GetColumnUnit(1), c.taskAndOrder ? unitB : nullptr);
        EXPECT_EQ(copy->IsColumnOrderComplete(), c.flag);
        EXPECT_EQ(copy->GetFrontageMod(), c.mods ? CPodFloat(0.5) : CPodFloat(1));
        EXPECT_EQ(copy->GetDepthMod(), c.mods ? CPodFloat(1.25) : CPodFloat(1));
    }

    // The column order is stored before the task: after the type, the list's
    // count, five words and the order's count come two unit references, then
    // the task's.
    CPtr<ScenForceFormation> ordered(new ScenForceFormation());
    // This record has no sub-groups, so its list is just a count of zero and the fixed part is
    // again 25 bytes. That lets the offsets below be plain numbers.
    ordered->SetTask(task);
    formation->CopyColumnOrder(*ordered);
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*ordered, 149, &db);
    ASSERT_EQ(bytes.size(), 25u + 4u + 16u + 8u);
    // Joins four bytes, lowest first: E8 03 00 00 would give 1000.
    auto word = [&bytes](size_t at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    // A reference takes eight bytes, the class number and then the object ID. The count is at 25,
    // the first unit at 29, the second at 37 and the task at 45, which ends the record at 53.
    EXPECT_EQ(word(25), 2);
    EXPECT_EQ(word(29), PodClassNo::ScenRealForce);
    EXPECT_EQ(word(33), unitA->GetObjectID());
    EXPECT_EQ(word(45), PodClassNo::ScenTask);
    EXPECT_EQ(word(49), task->GetObjectID());
}

TEST_F(FormationRecordTest, SubGroupStoresAfterItsForceTreeAndReadsBytesUnsigned)
{
    ScenRealForce* unit = MakeUnit();
    ScenForceFormation* formation = MakeFormation(kFormationLine);
    // Role 255 here and type 200 below are both above 127, so reading their bytes as signed would
    // give -1 and -56.
    ScenFormationSubGroup* group = AddSubGroup(formation, 255, unit, 450);
    group->SetOffsetAngleDegrees(90);
    group->SetFrontage(600);
    group->SetDepth(150);
    group->SetFacing(CPodFloat(-1.5));
    group->SetOpenOrder(false);
    group->SetFormationType(200);
    for (int32_t version : {148, 163}) {
        CPtr<ScenFormationSubGroup> copy(new ScenFormationSubGroup());
        ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*group, version, &db), version, &db), 0u);
        EXPECT_TRUE(copy->IsSameTree(*group));
        EXPECT_EQ(copy->GetRootForce(), unit);
        EXPECT_EQ(copy->GetOwnerFormation(), formation);
        EXPECT_EQ(copy->GetRole(), 255);
        EXPECT_EQ(copy->GetOffsetDistance(), 450);
        // The angle is compared with the one the original holds, since 90 degrees was already
        // rounded to fixed point when it was set.
        EXPECT_EQ(copy->GetOffsetAngle(), group->GetOffsetAngle());
        EXPECT_EQ(copy->GetFrontage(), 600);
        EXPECT_EQ(copy->GetDepth(), 150);
        EXPECT_EQ(copy->GetFacing(), CPodFloat(-1.5));
        EXPECT_FALSE(copy->IsOpenOrder());
        EXPECT_EQ(copy->GetFormationType(), 200);
    }
    // Whatever the code held, only its low byte is stored.
    group->SetRole(0x1FF);
    // 0x1FF is 511; cutting it to the byte 0xFF gives the 255 expected on loading.
    CPtr<ScenFormationSubGroup> copy(new ScenFormationSubGroup());
    podtest::LoadBytes(*copy, podtest::StoreBytes(*group, 163, &db), 163, &db);
    EXPECT_EQ(copy->GetRole(), 255);
}

TEST_F(FormationRecordTest, AccessorsAndTables)
{
    // The odd depth shows the rounding. The centre offset is 500 less half of 301, with the half
    // cut to 150, and the radius is a quarter of 1000 + 301, cut from 325.25 to 325.
    ScenForceFormation* formation = MakeFormation(kFormationLine);
    formation->SetForwardExtent(500);
    formation->SetDepth(301);
    formation->SetFrontage(1000);
    EXPECT_EQ(formation->GetCentreOffset(), 350);
    EXPECT_EQ(formation->GetAreaRadius(), 325);

    ScenFormationSubGroup* group = AddNew<ScenFormationSubGroup>();
    group->SetOffsetDistance(200);
    group->SetOffsetAngleDegrees(180);
    // 180 x pi (raw 12868) / 180 in fixed point.
    EXPECT_EQ(group->GetOffsetAngle(), CPodFloat(180) * CPodFloat::FromRaw(12868) / CPodFloat(180));
    EXPECT_EQ(group->GetOffsetDistance(), 200);

    // The effective type: own, else the owner's, else Unspecified.
    EXPECT_EQ(group->GetEffectiveFormationType(), 11);
    group->SetFormation(formation);
    EXPECT_EQ(group->GetEffectiveFormationType(), kFormationLine);
    group->SetFormationType(kFormationVee);
    EXPECT_TRUE(group->HasOwnFormationType());
    EXPECT_EQ(group->GetEffectiveFormationType(), kFormationVee);

    // IsGuard with and without In Situ Guards.
    const struct {
        int role;
        bool guard;
        bool guardWithoutInSitu;
    } guards[] = {{kRoleAdvanceGuard, true, true},  {kRoleRightGuard, true, true},  {kRoleInSituGuard, true, false},
                  {kRoleLineFiller, false, false},  {kRoleInSituFiller, false, false}, {-1, false, false},
                  {42, false, false}};
    // -1 and 42 are not roles that a builder gives out; such codes have to count as no guard
    // instead of falling into a range of guard roles.
    for (const auto& c : guards) {
        group->SetRole(c.role);
        EXPECT_EQ(group->IsGuard(false), c.guard) << c.role;
        EXPECT_EQ(group->IsGuard(true), c.guardWithoutInSitu) << c.role;
    }

    EXPECT_STREQ(GetSubGroupRoleText(kRoleCentreGuard), "Centre Guard");
    EXPECT_STREQ(GetSubGroupRoleText(kRoleInSituFiller), "In Situ Filler");
    EXPECT_STREQ(GetSubGroupRoleText(10), "");

    // Look-up by role and removal of one list entry.
    ScenFormationSubGroup* first = AddSubGroup(formation, kRoleLineFiller);
    // Two entries share a role so that the look-up has to choose: it returns the earlier one, and
    // the later one once that is removed.
    ScenFormationSubGroup* second = AddSubGroup(formation, kRoleLineFiller);
    EXPECT_EQ(formation->FindSubGroupByRole(kRoleLineFiller), first);
    EXPECT_EQ(formation->FindSubGroupByRole(kRoleRearGuard), nullptr);
    // Removal takes the entry out of the list but does not destroy the sub-group, which must still
    // be live afterwards.
    formation->RemoveSubGroup(first);
    EXPECT_EQ(formation->FindSubGroupByRole(kRoleLineFiller), second);
    EXPECT_TRUE(IsLive(first));
}

} // namespace
