/*
 * Checks the sums and averages of a ForceGroupValues record at two levels. The first tests write
 * sums straight into a record and then call ComputeAverages or a getter, so the arithmetic is
 * checked without units. The next ones hang units in a ScenForceGroup and let Walk run
 * DetermineForceGroupValuesFunction over the tree, which gathers the units into the sums before
 * ComputeAverages turns them into levels. That order matters because some fields hold a sum before
 * the call and an average after it. The last test leaves the record aside and follows the static
 * revision counter and change log of ScenBaseForce.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UnitsFixture.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

using unitstest::UnitsTest;

// --- The record's own rules ---

TEST(ForceGroupValuesRecord, EmptyGroup)
{
    ForceGroupValues v;
    v.ComputeAverages();
    EXPECT_EQ(v.condition, CPodFloat(1) / 5); // (0 + 1 - 0 + 0 + 0 + 0) / 5
    EXPECT_EQ(v.strengthProportion, CPodFloat());
    EXPECT_EQ(v.supplyLevel, CPodFloat());
    // 9999 is where the search for a minimum starts, so a real speed replaces it. Still finding it
    // after a walk means that no unit gave a speed.
    EXPECT_EQ(v.slowestSpeed[0], CPodFloat(9999));
    EXPECT_EQ(v.slowestSpeed[1], CPodFloat(9999));
    // An "all" over no units is true, so this flag starts set and a walk can clear it.
    EXPECT_TRUE(v.allArtilleryBombard);
    EXPECT_FALSE(v.canMove);
    EXPECT_EQ(v.GetArmourClass(), 2);
    EXPECT_EQ(v.GetMovementClass(), 1);
    // Quotients by an empty group answer 0 and false instead of dividing by zero.
    EXPECT_EQ(v.GetMotorisedProportion(), CPodFloat());
    EXPECT_FALSE(v.IsMotorised(true));
    EXPECT_FALSE(v.IsMotorised(false));
}

TEST(ForceGroupValuesRecord, RatioHalvesBothSumsUntilTheyFit19Bits)
{
    struct Case {
        int32_t n, d;
        CPodFloat expected;
    };
    // Both numbers are halved together until the larger fits. 600000/1200000 becomes 150000/300000
    // after two halvings and keeps its value of 0.5. 524287 is the largest number that needs no
    // halving. A divisor given as 0 answers 0, but a divisor of 1 that halving brings to 0 answers
    // 524287.
    const Case cases[] = {
        {5, 0, CPodFloat()},
        {1, 2, CPodFloat(0.5)},
        {524287, 524287, CPodFloat(1)},
        {600000, 1200000, CPodFloat(0.5)},
        {1200000, 600000, CPodFloat(2)},
        {0x100000, 1, CPodFloat(524287)}, // the divisor halves to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForceGroupValues::Ratio(c.n, c.d), c.expected) << c.n << "/" << c.d;
}

TEST(ForceGroupValuesRecord, LevelsWithAndWithoutEstablishmentSums)
{
    ForceGroupValues v;
    v.unitCount = 2;
    v.personnel = 50;
    v.estabPersonnel = 100;
    // This field holds the sum over the units until ComputeAverages replaces it with the average,
    // here 1.0 / 2 = 0.5.
    v.equipmentLevel = CPodFloat(1.0); // two units at 0.5
    v.ammoTotal = 50;
    v.estabAmmoTotal = 100;
    v.fuelQuantity = 30;
    v.estabFuelQuantity = 0; // carried but not in any establishment
    v.basicsQuantity = 25;
    v.estabBasicsQuantity = 100;
    v.fuelledVehicleCount = 3;
    v.ComputeAverages();
    EXPECT_EQ(v.strengthProportion, CPodFloat(0.5));
    EXPECT_EQ(v.equipmentLevel, CPodFloat(0.5));
    EXPECT_EQ(v.ammoLevel, CPodFloat(1.0));  // 50 / (100 x 0.5)
    EXPECT_EQ(v.basicsLevel, CPodFloat(0.5)); // 25 / (100 x 0.5)
    EXPECT_EQ(v.fuelLevel, CPodFloat());      // no establishment fuel, no vehicles in it: 0
    // The average runs over ammunition and basics alone: (1.0 + 0.5) / 2 = 0.75. Counting fuel as
    // a third level of 0 would give 0.5.
    EXPECT_EQ(v.supplyLevel, CPodFloat(0.75)); // fuel takes no part
    EXPECT_EQ(v.GetVehicleFuelLevel(), CPodFloat());

    // Fuel per vehicle: the level over the held share of the fuelled vehicles,
    // undivided when the establishments count none.
    v.fuelLevel = CPodFloat(1.0);
    v.estabFuelledVehicleCount = 6;
    v.fuelledVehicleCount = 3;
    // The group holds 3 of 6 fuelled vehicles, a share of 0.5, and 1.0 / 0.5 = 2.0: the same fuel
    // is spread over half the vehicles.
    EXPECT_EQ(v.GetVehicleFuelLevel(), CPodFloat(2.0));
    EXPECT_TRUE(v.IsFuelAtOrBelow(CPodFloat(2.0)));
    EXPECT_FALSE(v.IsFuelAtOrBelow(CPodFloat(1.9)));
    v.estabFuelledVehicleCount = 0;
    EXPECT_EQ(v.GetVehicleFuelLevel(), CPodFloat(1.0));
    v.fuelledVehicleCount = 0;
    // A group without fuelled vehicles is never low on fuel. Without that rule the undivided level
    // of 1.0 would lie below the limit of 5 and answer true.
    EXPECT_FALSE(v.IsFuelAtOrBelow(CPodFloat(5)));
}

TEST(ForceGroupValuesRecord, MotorisedShareArmourClassAndSize)
{
    ForceGroupValues v;
    v.unitCount = 3;
    v.motorisedCount = 1;
    // One motorised unit in three is a mixed group. It passes the loose question (false) and fails
    // the strict one (true), which two in three then pass.
    EXPECT_EQ(v.GetMovementClass(), 5);
    EXPECT_TRUE(v.IsMotorised(false));
    EXPECT_FALSE(v.IsMotorised(true));
    v.motorisedCount = 2;
    EXPECT_TRUE(v.IsMotorised(true));

    v.personnel = 50;
    v.afvCount = 1; // 6 x 1 / 50 = 0.12
    EXPECT_EQ(v.GetArmourClass(), 1);
    // 6 x 1 / 70 is about 0.086, so the limit between armour classes 1 and 2 lies between that and
    // 0.12.
    v.personnel = 70;
    EXPECT_EQ(v.GetArmourClass(), 2);

    v.personnel = 30000;
    v.gunCount = 2000;
    // Men, guns and AFVs are added up. The 1 is the AFV still set from the armour check above.
    EXPECT_EQ(v.GetSizeCount(), 32000 + 1);
    v.gunCount = 900000;
    // 30000 + 900000 + 1 does not fit a signed 16-bit count, so the size stops at 32767 instead of
    // wrapping round.
    EXPECT_EQ(v.GetSizeCount(), 32767);
}

TEST(ForceGroupValuesRecord, CopyKeepsTheTargetsDate)
{
    ForceGroupValues a, b;
    a.unitCount = 7;
    a.date = ZRDateTime(500);
    b.date = ZRDateTime(90);
    // The two dates differ beforehand, so a copy that took the date along would show as 500 in the
    // target.
    a.CopyTo(b);
    EXPECT_EQ(b.unitCount, 7);
    EXPECT_EQ(b.date, ZRDateTime(90));
}

// Indirect-fire bands 0 m, 100, 250, 500, 1000, 1500, 2000, 3000.
TEST(ForceGroupValuesRecord, FirepowerRanges)
{
    struct Case {
        int32_t bands[8];
        int max, falloff, threshold, peak;
    };
    // Each range is that of the last band before the values fail the test, not of the band that
    // fails. In the first row band 5 (10) is the last above 0, which gives 1500 m. In the third
    // row the 0 in band 0 makes every range 0, although bands 1 to 3 hold 40.
    const Case cases[] = {
        {{100, 100, 80, 60, 30, 10, 0, 0}, 1500, 250, 1000, 500},
        {{5, 5, 5, 5, 5, 5, 5, 5}, 3000, 3000, 3000, 3000},
        {{0, 40, 40, 40, 0, 0, 0, 0}, 0, 0, 0, 0},
        // A band-1 value of 1 makes the falloff threshold 0: the maximum range.
        {{1, 1, 9, 0, 0, 0, 0, 0}, 250, 250, 0, 0},
    };
    for (const Case& c : cases) {
        ForceGroupValues v;
        // The same bands go into both tables, so one set of expected ranges serves the
        // anti-personnel and the anti-armour getters.
        for (int b = 0; b < 8; ++b)
            v.antiPersonnel[1][b] = v.antiArmour[1][b] = c.bands[b];
        EXPECT_EQ(v.GetMaxAntiPersonnelRange(1), c.max) << c.bands[0];
        EXPECT_EQ(v.GetMaxAntiArmourRange(1), c.max) << c.bands[0];
        EXPECT_EQ(v.GetAntiPersonnelFalloffRange(), c.falloff) << c.bands[0];
        EXPECT_EQ(v.GetAntiArmourFalloffRange(), c.falloff) << c.bands[0];
        EXPECT_EQ(v.GetAntiPersonnelThresholdRange(), c.threshold) << c.bands[0];
        EXPECT_EQ(v.GetAntiPersonnelPeakFractionRange(), c.peak) << c.bands[0];
    }

    ForceGroupValues v;
    const int32_t bands[8] = {100, 100, 80, 60, 30, 10, 0, 0};
    for (int b = 0; b < 8; ++b)
        v.antiPersonnel[1][b] = v.antiArmour[1][b] = bands[b];
    // Explicit arguments.
    EXPECT_EQ(v.GetAntiPersonnelFalloffRange(CPodFloat(0.5)), 500);  // below 50 first at band 4
    EXPECT_EQ(v.GetAntiPersonnelThresholdRange(61), 250);            // below 61 first at band 3
    EXPECT_EQ(v.GetAntiPersonnelPeakFractionRange(CPodFloat(0.1)), 1500);
    EXPECT_EQ(v.GetAntiPersonnelPeakFractionRange(CPodFloat(2.0)), 500); // 1.0 or more: 0.33
    // The anti-armour threshold takes 0.33 of band 4 (30 -> 9): first below at band 6.
    EXPECT_EQ(v.GetAntiArmourThresholdRange(), 1500);

    // Band lookups: 0 beyond 3000, sums beyond 16 bits stop at its ends.
    v.antiPersonnel[0][2] = 40000;
    EXPECT_EQ(v.GetAntiPersonnelValue(0, 250), 32767);
    EXPECT_EQ(v.GetAntiPersonnelValue(1, 500), 60);
    // One metre past the last band already answers 0; the value of the 3000 m band is not carried
    // further.
    EXPECT_EQ(v.GetAntiPersonnelValue(1, 3001), 0);
    // The tables have two rows, 0 and 1, so row 2 lies outside them and answers 0 instead of
    // reading past the end.
    EXPECT_EQ(v.GetAntiPersonnelValue(2, 0), 0);
}

// --- The accumulator over a force tree ---

class ForceGroupWalkTest : public UnitsTest {
protected:
    // The unit holds no equipment. A test that needs firepower or vehicles adds the holdings and
    // recounts before it calls Walk.
    ScenRealForce* Unit(EstabForce* type, int men, int status = ScenBaseForce::kStatusOnMap)
    {
        ScenRealForce* unit = MakeBare(type);
        unit->SetStatus(status);
        unit->SetPersonnel(men);
        return unit;
    }

    // The group of the root with the children given, each child's list below it.
    ForceGroupValues Walk(ScenRealForce* root, std::initializer_list<ScenRealForce*> children = {},
                          std::initializer_list<ScenRealForce*> grandchildren = {})
    {
        ScenForceGroup group;
        group.SetRootForce(root);
        ScenForceNode* last = nullptr;
        for (ScenRealForce* child : children)
            last = group.AddChild(child);
        // Grandchildren hang below the last child, so a call that gives grandchildren must give at
        // least one child, or last is still null here.
        for (ScenRealForce* grandchild : grandchildren)
            last->AddChild(grandchild);
        ForceGroupValues values;
        // A count that no test expects: if the function object did not reset the record, 99 would
        // show up in the unit counts.
        values.unitCount = 99; // the function object starts from a reset record
        DetermineForceGroupValuesFunction function(group, values);
        group.Apply(function);
        // Called once, after Apply has visited the whole tree, because the averages need the
        // finished sums.
        values.ComputeAverages();
        return values;
    }
};

TEST_F(ForceGroupWalkTest, DestroyedUnitsCountForNothing)
{
    ScenRealForce* gone = Unit(estab.alliedInfantry, 500, ScenBaseForce::kStatusDestroyed);
    ForceGroupValues v = Walk(gone);
    EXPECT_EQ(v.unitCount, 0);
    EXPECT_EQ(v.personnel, 0);
    EXPECT_EQ(v.estabPersonnel, 0);
    EXPECT_EQ(v.lineCount, 0);
    EXPECT_EQ(v.slowestSpeed[0], CPodFloat(9999));
    EXPECT_TRUE(v.allArtilleryBombard);

    // Units off the map but not destroyed are counted.
    ScenRealForce* waiting = Unit(estab.alliedInfantry, 500, ScenBaseForce::kStatusReinforcement);
    // A destroyed root is left out of the sums but does not end the walk: the unit below it is
    // still reached and counted.
    EXPECT_EQ(Walk(gone, {waiting}).unitCount, 1);
}

TEST_F(ForceGroupWalkTest, RoutingUnitCountsHalfItsFirepowerAndTwiceItsPressures)
{
    ScenRealForce* unit = Unit(estab.alliedInfantry, 600);
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 450));
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.machineGun, 30));
    unit->RecountHoldings();
    unit->SetExperience(CPodFloat(1));
    // Gives the unit a threat, so that there is a fire pressure to double. With a pressure of 0
    // the check of twice its value would prove nothing.
    unit->AddSoftThreat(0, 100);
    const ForceGroupValues steady = Walk(unit);
    // The value must be above 1, as integer halving turns 1 into 0 and a table of zeros would pass
    // the comparison of halves without showing anything.
    ASSERT_GT(steady.antiPersonnel[0][1], 1);
    ASSERT_GT(steady.directFirePressure, CPodFloat());
    EXPECT_EQ(steady.lineNotRoutingCount, 1);

    // Walk returned its record by value, so the steady figures stay as they were while the same
    // unit is set routing and walked again.
    unit->SetRoutStatus(3);
    const ForceGroupValues routing = Walk(unit);
    EXPECT_EQ(routing.lineCount, 1);
    // The routing unit stays in lineCount but drops out of the two narrower counts, so the
    // difference between them shows how many of the line are routing.
    EXPECT_EQ(routing.lineNotRoutingCount, 0);
    EXPECT_EQ(routing.lineSteadyCount, 0);
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 8; ++b) {
            // The halving is done in whole numbers, so an odd value loses its remainder: 7 becomes
            // 3.
            EXPECT_EQ(routing.antiPersonnel[i][b], steady.antiPersonnel[i][b] / 2) << i << b;
            EXPECT_EQ(routing.footAntiPersonnel[i][b], steady.footAntiPersonnel[i][b] / 2) << i << b;
        }
    EXPECT_EQ(routing.infantryValue, steady.infantryValue / 2);
    EXPECT_EQ(routing.combatPower, steady.combatPower / 2);
    EXPECT_EQ(routing.directFirePressure, steady.directFirePressure * 2);
    EXPECT_EQ(routing.maxDirectFirePressure, steady.maxDirectFirePressure * 2);
}

TEST_F(ForceGroupWalkTest, CountsByKindAndTheTablesOfFootAndMotorisedUnits)
{
    ScenRealForce* hq = Unit(estab.alliedDivisionHQ, 150);
    ScenRealForce* tanks = Unit(estab.alliedArmour, 90);
    tanks->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 16));
    tanks->RecountHoldings();
    ScenRealForce* guns = Unit(estab.alliedSPArtillery, 50);
    guns->AddEquipmentHolding(ScenUnitEquipment(estab.spGun, 4));
    guns->RecountHoldings();
    // Shares the division headquarters' establishment, so it counts as a subordinate headquarters
    // but not as a low one.
    ScenRealForce* battalionHQ = Unit(estab.alliedDivisionHQ, 100);
    ScenRealForce* nobody = Unit(nullptr, 7);
    const ForceGroupValues v = Walk(hq, {tanks, guns, nobody, battalionHQ});
    EXPECT_EQ(v.unitCount, 5);
    // 150 + 90 + 50 + 7 + 100. The men of the unit without establishment are included.
    EXPECT_EQ(v.personnel, 397);
    EXPECT_EQ(v.hqCount, 2);
    EXPECT_EQ(v.subordinateHQCount, 1); // the root is not a subordinate
    EXPECT_EQ(v.lowSubordinateHQCount, 0);
    EXPECT_EQ(v.footCount, 2);          // a unit without establishment counts in neither
    EXPECT_EQ(v.motorisedCount, 2);
    EXPECT_EQ(v.targetClassCount[0], 1);
    EXPECT_EQ(v.targetClassCount[1], 1);
    EXPECT_EQ(v.afvCount, 16);
    EXPECT_TRUE(v.canBombard);
    EXPECT_FALSE(v.allArtilleryBombard);
    EXPECT_EQ(v.maxBombardRange, estab.alliedSPArtillery->GetMaxBombardRange(1));
    // One unit of the group can bombard, so the largest range and the sum of the ranges are the
    // same.
    EXPECT_EQ(v.bombardRangeSum, estab.alliedSPArtillery->GetMaxBombardRange(1));
    // The sum is divided by all five units, including those that cannot bombard, so the average is
    // a fifth of the battery's range.
    EXPECT_EQ(v.averageBombardRange, v.bombardRangeSum / 5);
    // Motorised firepower never reaches the foot tables.
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(v.antiArmour[0][b], v.footAntiArmour[0][b] + v.motorisedAntiArmour[0][b]) << b;
    EXPECT_GT(v.motorisedAntiArmour[0][1], 0);
    EXPECT_EQ(v.slowestSpeed[0], Min(estab.alliedDivisionHQ->GetSpeed(0), estab.alliedArmour->GetSpeed(0)));
}

TEST_F(ForceGroupWalkTest, StaticUnitsBelowTheRootKeepTheirSlowSpeedOut)
{
    CPtr<EstabForce> bunker(new EstabForce());
    db.Add(bunker);
    bunker->SetCombatClass(5);
    bunker->SetPersonnel(20);
    bunker->SetSpeed(0, CPodFloat(0));
    bunker->SetSpeed(1, CPodFloat(0));
    ScenRealForce* hq = Unit(estab.alliedDivisionHQ, 150);
    ScenRealForce* post = Unit(bunker, 20);
    ForceGroupValues v = Walk(hq, {post});
    EXPECT_EQ(v.staticCount, 1);
    // The post moves at 0 and would win the minimum, making the whole group look immobile. A
    // static unit below the root is therefore passed over.
    EXPECT_EQ(v.slowestSpeed[0], estab.alliedDivisionHQ->GetSpeed(0));
    EXPECT_EQ(v.GetCombatUnitCount(), 1);
    v = Walk(post);
    // As the root, the post does set the speed, so a group led by a static unit reads 0.
    EXPECT_EQ(v.slowestSpeed[0], CPodFloat(0));
}

TEST_F(ForceGroupWalkTest, RatingsOfVeryLargeGroupsAreWeightedWithoutOverflow)
{
    // 600,000 men x a rating's raw value passes 32 bits.
    ScenRealForce* a = Unit(estab.alliedInfantry, 600000);
    ScenRealForce* b = Unit(estab.alliedInfantry, 600000);
    a->SetCohesion(CPodFloat(1));
    b->SetCohesion(CPodFloat(0.5));
    a->SetMorale(CPodFloat(0.75));
    b->SetMorale(CPodFloat(0.75));
    const ForceGroupValues v = Walk(a, {b});
    // Both units weigh the same: (1 x 600000 + 0.5 x 600000) / 1200000 = 0.75.
    EXPECT_EQ(v.cohesion, CPodFloat(0.75));
    EXPECT_EQ(v.morale, CPodFloat(0.75));
    // The strength is not capped at 1: 1200000 men against an establishment of 1200 come to 1000.
    EXPECT_EQ(v.strengthProportion, ForceGroupValues::Ratio(1200000, 1200));

    // Small groups weigh as before.
    ScenRealForce* c = Unit(estab.alliedPlatoon, 30);
    ScenRealForce* d = Unit(estab.alliedPlatoon, 10);
    c->SetCohesion(CPodFloat(1));
    d->SetCohesion(CPodFloat(0.2));
    // (1 x 30 + 0.2 x 10) / 40 is about 0.8. The expected value is worked out on raw values, so it
    // rounds as the fixed-point division does, where a literal 0.8 might differ in the last bit.
    EXPECT_EQ(Walk(c, {d}).cohesion, CPodFloat::FromRaw((CPodFloat(1).GetRaw() * 30 + CPodFloat(0.2).GetRaw() * 10) / 40));
}

// The log of raises of the ratio figures revision names the unit of each raise
// in turn, and says when it can no longer reach back that far.
TEST_F(ForceGroupWalkTest, TheRatioFiguresLogNamesEachRaisesUnitUntilItIsWrittenOver)
{
    ScenRealForce* a = Unit(estab.alliedInfantry, 500);
    ScenRealForce* b = Unit(estab.alliedArmour, 50);
    // The counter is static and shared by the units, so the test measures from here, after both
    // units exist, and not from an absolute number.
    const uint64_t start = ScenBaseForce::GetRatioFiguresRevision();
    a->SetMorale(CPodFloat(0.5));
    b->SetPersonnel(40);
    a->SetFacing(CPodFloat(1));  // no raise
    a->SetLocation(ZRPoint<int32_t>(1000, 1000));
    const uint64_t after = ScenBaseForce::GetRatioFiguresRevision();
    EXPECT_EQ(after, start + 3);
    std::vector<const ScenBaseForce*> out;
    ASSERT_TRUE(ScenBaseForce::CollectRatioFiguresChanges(start, after, out));
    EXPECT_EQ(out, (std::vector<const ScenBaseForce*>{a, b, a}));
    out.clear();
    // Starting two raises later drops the entries for a's morale and b's men and leaves the one
    // for a's location.
    ASSERT_TRUE(ScenBaseForce::CollectRatioFiguresChanges(start + 2, after, out));
    EXPECT_EQ(out, (std::vector<const ScenBaseForce*>{a}));
    out.clear();
    EXPECT_TRUE(ScenBaseForce::CollectRatioFiguresChanges(after, after, out));
    EXPECT_TRUE(out.empty());
    // A range that runs backwards is refused, whereas the empty range above succeeds with an empty
    // list.
    EXPECT_FALSE(ScenBaseForce::CollectRatioFiguresChanges(after, start, out));

    // Once the raises since then outnumber the log, it cannot tell, however
    // few units they were for.
    for (int n = 0; n < 10000; ++n)
        b->SetMorale(CPodFloat::Ratio(n % 100, 100));
    const uint64_t now = ScenBaseForce::GetRatioFiguresRevision();
    out.clear();
    EXPECT_FALSE(ScenBaseForce::CollectRatioFiguresChanges(start, now, out));
    EXPECT_FALSE(ScenBaseForce::CollectRatioFiguresChanges(after, now, out));
    out.clear();
    // The log still reaches back two raises even though it cannot reach start, and it names b
    // twice because it keeps one entry for each raise, not for each unit.
    ASSERT_TRUE(ScenBaseForce::CollectRatioFiguresChanges(now - 2, now, out));
    EXPECT_EQ(out, (std::vector<const ScenBaseForce*>{b, b}));
}

} // namespace
