/*
 * Checks how a unit sheds men, vehicles, guns, small arms and supplies, and what its enemy is
 * credited with. Tests of the unit itself build an establishment with MakeType and a unit holding
 * real quantities with MakeHolding, run one loss or fitting method, and read the quantities back
 * from the unit. Destroyed equipment and killed men are read from the tallies of axis, which add
 * up over a whole test. Where chance is involved the ZRRandom seed is compared as well, so a draw
 * too many or too few fails even when the losses happen to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LossesFixture.h"
#include "estab/EstabRadio.h"
#include "scenario/units/UnitActionHistory.h"
#include "scenario/units/VehicleHolding.h"

namespace {

using unitstest::LossesTest;

// Start time and current time are both 1000, so a test begins with a game that is not yet running.
// A test that needs time to have passed moves the current time on itself.
class UnitLossesTest : public LossesTest {
protected:
    void SetUp() override
    {
        LossesTest::SetUp();
        scenario->SetStartTime(ZRDateTime(1000));
        scenario->SetCurrentTime(ZRDateTime(1000));
    }
};

TEST_F(UnitLossesTest, PersonnelLossesAreCappedCreditedAndTakeBasics)
{
    EstabForce* type = MakeType(100, {});
    ScenRealForce* unit = MakeHolding(type, 100, {});
    unit->SetBasicsQuantity(CPodFloat(10));

    // Zero and negative losses must leave no trace at all, which is why the history is checked
    // along with the men.
    for (int nothing : {0, -5}) {
        unit->ApplyPersonnelLosses(nothing, false);
        EXPECT_EQ(unit->GetPersonnel(), 100);
        EXPECT_TRUE(unit->GetActionHistory()->IsEmpty());
    }

    // Moved away from the start time so that the date of the last casualties can be told from
    // 1000.
    scenario->SetCurrentTime(ZRDateTime(1200));
    unit->ApplyPersonnelLosses(50, false);
    EXPECT_EQ(unit->GetPersonnel(), 50);
    EXPECT_EQ(unit->GetStrength(), CPodFloat(0.5));
    // max(0.25, 10 x 0.5 x 0.5) = 2.5 taken.
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(7.5));
    EXPECT_EQ(unit->GetRecentCasualties(), CPodFloat(50));
    EXPECT_EQ(axis->GetEnemyMenKilled(), 50);
    EXPECT_EQ(unit->GetDate(ScenRealForce::kLastCasualties), ZRDateTime(1200));
    ASSERT_EQ(unit->GetActionHistory()->GetCount(), 1);
    EXPECT_EQ(unit->GetActionHistory()->GetEntry(0).GetActionCode(), 17);

    // Only 50 men are left, so a loss of 500 counts as 50 and the tally goes from 50 to 100, not
    // to 550. The 0.9 of basics is left whole here, although 0.25 is the least that the first loss
    // could have taken. This call passes true and is recorded with code 18 where the first one
    // gave 17.
    unit->SetBasicsQuantity(CPodFloat(0.9));
    unit->ApplyPersonnelLosses(500, true);
    EXPECT_EQ(unit->GetPersonnel(), 0);
    EXPECT_EQ(axis->GetEnemyMenKilled(), 100);
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(0.9));
    EXPECT_EQ(unit->GetActionHistory()->GetEntry(1).GetActionCode(), 18);

    // A unit without men changes nothing.
    unit->ApplyPersonnelLosses(5, false);
    EXPECT_EQ(axis->GetEnemyMenKilled(), 100);
}

TEST_F(UnitLossesTest, RiflesBeyondTheMenAreTakenProportionallyThenOneByOne)
{
    // Ten of 120 rifles must go, a share of 341.33 / 4096 that is cut to 341. 120 x 341 / 4096 is
    // 9.99, cut again to 9, which leaves 111. Without the second pass the unit would stay one
    // rifle above the limit.
    EstabForce* type = MakeType(100, {{estab.rifle, 100}});
    ScenRealForce* unit = MakeHolding(type, 100, {{estab.rifle, 120}});
    unit->FitHoldingsToStrength();
    // M = 110; the first pass takes 9 (120 x 341 / 4096), the second one more.
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.rifle), 110);
}

TEST_F(UnitLossesTest, TanksBeyondTheCrewsGoAndLeaveNoMenForOtherVehicles)
{
    // The second argument is the crew, here 0. A vehicle that needs no men could be expected to
    // survive, and the test shows that it does not.
    EstabVehicle* car = MakeEquipment<EstabVehicle>(8, 0);
    EstabForce* type = MakeType(40, {{estab.tank, 10}, {car, 2}, {estab.truck, 3}});
    ScenRealForce* unit = MakeHolding(type, 40, {{estab.tank, 10}, {car, 2}, {estab.truck, 3}});
    unit->FitHoldingsToStrength();
    // A tank has a crew of 5, so ten would need 50 men and 40 men can man eight. Those eight use
    // up all the men.
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.tank), 8);
    // No men are left: every other vehicle goes in one pass, the crewless car too
    // (it comes before the truck that ends the need).
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.truck), 0);
    EXPECT_EQ(unit->GetEquipmentQuantity(car), 0);
    // Only the two tanks show up in the tallies; the lost car and trucks add to neither of them.
    EXPECT_EQ(axis->GetEnemyAFVsDestroyed(), 2);
    EXPECT_EQ(axis->GetEnemyGunsDestroyed(), 0);
}

TEST_F(UnitLossesTest, MotorisedUnitsLoseTheGunsTheyCannotTow)
{
    // Four trucks tow four of the six guns when the movement type is 4. With type 0 the same
    // holdings stay as they are.
    for (int moveType : {4, 0}) {
        EstabForce* type = MakeType(100, {{estab.antiTankGun, 6}, {estab.truck, 4}}, moveType);
        ScenRealForce* unit = MakeHolding(type, 100, {{estab.antiTankGun, 6}, {estab.truck, 4}});
        unit->FitHoldingsToStrength();
        EXPECT_EQ(unit->GetEquipmentQuantity(estab.antiTankGun), moveType == 4 ? 4 : 6) << moveType;
        EXPECT_EQ(unit->GetEquipmentQuantity(estab.truck), 4);
    }
    // The tally covers both rounds of the loop, so 2 also shows that the second unit lost no gun.
    EXPECT_EQ(axis->GetEnemyGunsDestroyed(), 2);
}

TEST_F(UnitLossesTest, SupplyCapsUseInitialLevelsUntilTheGameRuns)
{
    EstabForce* type = MakeType(100, {{estab.rifle, 100}, {estab.truck, 5}});
    ASSERT_GT(type->GetBasicsQuantity(), CPodFloat());
    const CPodFloat full = type->GetBasicsQuantity();
    // The cap is the full establishment load in the editor, and also while the current time still
    // equals the start time of 1000. Once time has passed outside the editor it becomes 4506 /
    // 4096 of that load, about 1.1.
    struct Case {
        bool editor;
        int now;
        CPodFloat cap;
    };
    for (const Case& c : {Case{true, 2000, full}, Case{false, 1000, full},
                          Case{false, 2000, full * CPodFloat::FromRaw(4506)}}) {
        document.editor = c.editor;
        scenario->SetCurrentTime(ZRDateTime(c.now));
        ScenRealForce* unit = MakeHolding(type, 100, {{estab.rifle, 100}, {estab.truck, 5}});
        // Twice the load lies above each of the three caps, so the fitting has something to take
        // away in every case.
        unit->SetBasicsQuantity(full * 2);
        unit->SetFuelQuantity(type->GetFuelQuantity() * 2);
        unit->FitHoldingsToStrength();
        EXPECT_EQ(unit->GetBasicsQuantity(), c.cap) << c.editor << c.now;
        EXPECT_LT(unit->GetFuelQuantity(), type->GetFuelQuantity() * 2);
        // Never raised.
        unit->SetBasicsQuantity(CPodFloat(1));
        unit->FitHoldingsToStrength();
        EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(1));
    }
}

TEST_F(UnitLossesTest, AmmunitionFollowsTheWeaponsThatFireIt)
{
    EstabWeapon* launcher = MakeEquipment<EstabWeapon>(3, 2);
    EstabAmmo* rocket = AddNew<EstabAmmo>();
    rocket->SetMinOrderQty(1);
    // No rifle fires the rockets, so the launcher alone decides how many are kept. Being
    // single-shot it keeps one round for each launcher: 12 launchers cut 30 rockets to 12.
    launcher->SetAmmo(kFireAntiArmour, rocket);
    launcher->SetSingleShot(true);
    EstabForce* type = MakeType(100, {{estab.rifle, 100}});
    type->SetUnitAmmo(rocket, 30);
    ScenRealForce* unit = MakeHolding(type, 100, {{estab.rifle, 100}, {launcher, 12}});
    // Rifles fire the small arms ammunition, capped at the establishment load;
    // nothing held fires the shells; the launcher is not in the establishment, so
    // its rockets get no cap and then follow its count as a single-shot weapon.
    unit->AddAmmoHolding(ScenUnitAmmo(estab.smallArmsAmmo, 1000000));
    unit->AddAmmoHolding(ScenUnitAmmo(estab.heShell, 40));
    unit->AddAmmoHolding(ScenUnitAmmo(rocket, 30));
    // The establishment lists exactly the 40 shells held, yet they all go, because having a weapon
    // that fires them counts for more than the listing.
    type->SetUnitAmmo(estab.heShell, 40);
    unit->FitHoldingsToStrength();
    EXPECT_EQ(unit->GetAmmoQuantity(estab.heShell), 0);
    EXPECT_EQ(unit->GetAmmoQuantity(rocket), 12);
    EXPECT_EQ(unit->GetAmmoQuantity(estab.smallArmsAmmo), type->GetUnitAmmoQuantity(estab.smallArmsAmmo));

    // An establishment that lists the ammunition but no weapon for it gives no cap.
    EstabForce* stores = MakeType(100, {});
    stores->SetUnitAmmo(estab.smallArmsAmmo, 500);
    // The rifles here do fire the ammunition, so it is not removed as useless, but they are held
    // by the unit and not listed in its establishment. The listed 500 therefore does not act as a
    // limit.
    ScenRealForce* keeper = MakeHolding(stores, 100, {{estab.rifle, 10}});
    keeper->AddAmmoHolding(ScenUnitAmmo(estab.smallArmsAmmo, 100000));
    keeper->FitHoldingsToStrength();
    EXPECT_EQ(keeper->GetAmmoQuantity(estab.smallArmsAmmo), 100000);
}

TEST_F(UnitLossesTest, CrewSumsAndSlots)
{
    EstabForce* type = MakeType(100, {});
    ScenRealForce* unit = MakeHolding(type, 100,
                                      {{estab.tank, 2}, {estab.truck, 3}, {estab.mortar, 2}, {estab.rifle, 7}, {estab.radio, 1}});
    int32_t afv = 0, guns = 0, others = 0, personal = 0;
    unit->SumCrewRequirements(afv, guns, others, personal);
    // The sums are count times crew: 2 tanks x 5, 3 trucks x 1, 2 mortars x 3.
    EXPECT_EQ(afv, 10);
    EXPECT_EQ(others, 3);
    EXPECT_EQ(guns, 6);
    EXPECT_EQ(personal, 7);
    std::vector<CrewSlot> slots;
    unit->ListCrewSlots(slots);
    // No tank slots; a truck (crew 1) has one slot, a mortar (crew 3) one, a rifle one.
    const int rifleCrewSlots = std::max(1, estab.rifle->GetCrew() / 2);
    ASSERT_EQ(slots.size(), size_t(3 + 2 + 7 * rifleCrewSlots + std::max(1, estab.radio->GetCrew() / 2)));
    EXPECT_EQ(slots[0].equipment, estab.truck);
    EXPECT_FALSE(slots[0].drawn);
}

// The slots drawn, taken the plain way: a list with one entry per slot.
std::vector<std::pair<EstabEquipment*, int>> ReferenceLosses(ScenRealForce& unit, int men)
{
    std::vector<CrewSlot> slots;
    unit.ListCrewSlots(slots);
    int covered = 0;
    // The list must contain an item with a crew, since the loop ends only when the crews drawn add
    // up to the men.
    while (covered < men) {
        // Draws of 0 and 1 both lead to the first slot. The method under test has to map its draws
        // the same way to lose the same items.
        const int index = std::max(0, ZRRandom::DrawInt(static_cast<int>(slots.size())) - 1);
        slots[index].drawn = true;
        // A slot drawn twice counts its crew twice, so the number of draws depends on the crews
        // drawn and not on how many different items are hit.
        covered += slots[index].equipment->GetCrew();
    }
    std::vector<std::pair<EstabEquipment*, int>> lost;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].drawn)
            continue;
        lost.emplace_back(slots[i].equipment, 1);
        // Slot 0 marks the start of the next item. Skipping up to it makes an item with several
        // drawn slots count as one loss.
        while (i + 1 < slots.size() && slots[i + 1].equipment == slots[i].equipment && slots[i + 1].slot != 0)
            ++i;
    }
    return lost;
}

TEST_F(UnitLossesTest, EquipmentLostWithMenMatchesTheSlotList)
{
    EstabForce* type = MakeType(200, {});
    for (int men : {1, 7, 30}) {
        ScenRealForce* unit = MakeHolding(type, 200, {{estab.tank, 3}, {estab.truck, 4}, {estab.mortar, 5}, {estab.antiTankGun, 2}});
        // The reference and the method must start from the same seed. The reference only reads the
        // unit, so it can run first and leave the holdings for the real call.
        const int seed = ZRRandom::GetSeed();
        std::vector<int> expected;
        {
            std::vector<std::pair<EstabEquipment*, int>> lost = ReferenceLosses(*unit, men);
            for (EstabEquipment* item : {(EstabEquipment*)estab.truck, (EstabEquipment*)estab.mortar,
                                         (EstabEquipment*)estab.antiTankGun}) {
                int n = 0;
                for (auto& entry : lost)
                    n += entry.first == item ? 1 : 0;
                expected.push_back(unit->GetEquipmentQuantity(item) - n);
            }
        }
        // Taken before the seed is put back, this is where the method must end up too.
        const int seedAfter = ZRRandom::GetSeed();
        ZRRandom::SetSeed(seed);
        unit->LoseEquipmentForCasualties(men);
        EXPECT_EQ(ZRRandom::GetSeed(), seedAfter) << men;
        EXPECT_EQ(unit->GetEquipmentQuantity(estab.truck), expected[0]) << men;
        EXPECT_EQ(unit->GetEquipmentQuantity(estab.mortar), expected[1]) << men;
        EXPECT_EQ(unit->GetEquipmentQuantity(estab.antiTankGun), expected[2]) << men;
        // Tanks have no slots and so cannot be drawn.
        EXPECT_EQ(unit->GetEquipmentQuantity(estab.tank), 3);
    }
}

TEST_F(UnitLossesTest, EquipmentLossesStopWithoutCrewsOrSlots)
{
    // Tanks give no slots and this weapon has no crew, so in neither case could any draw bring the
    // covered men nearer to 10. The method has to give up before its first draw, which the
    // unchanged seed shows.
    EstabWeapon* crewless = MakeEquipment<EstabWeapon>(3, 0);
    EstabForce* type = MakeType(100, {});
    for (auto lines : {std::initializer_list<std::pair<EstabEquipment*, int>>{{estab.tank, 4}},
                       std::initializer_list<std::pair<EstabEquipment*, int>>{{crewless, 4}}}) {
        ScenRealForce* unit = MakeHolding(type, 100, lines);
        const int seed = ZRRandom::GetSeed();
        unit->LoseEquipmentForCasualties(10);
        EXPECT_EQ(ZRRandom::GetSeed(), seed);
        EXPECT_EQ(unit->GetEquipmentQuantity(lines.begin()->first), 4);
    }
}

TEST_F(UnitLossesTest, VehicleListsDrawOncePerVehicleHolding)
{
    EstabForce* type = MakeType(100, {});
    ScenRealForce* unit = MakeHolding(type, 100, {{estab.tank, 2}, {estab.truck, 3}, {estab.rifle, 5}, {estab.spGun, 1}});
    struct Case {
        int selector;
        size_t items;
    };
    for (const Case& c : {Case{11, 3}, Case{12, 3}, Case{13, 3}, Case{14, 0}, Case{15, 6}, Case{4, 1}, Case{9, 0}}) {
        // Tanks, trucks and self-propelled guns make three vehicle holdings; the rifles take no
        // draw. The three draws happen even for a selector that yields no items, such as 14 or 9.
        // Selector 15 gives all 2 + 3 + 1 vehicles.
        const int expectedSeed = SeedAfterDraws(3);
        std::vector<VehicleItem> items;
        unit->ListVehicleItems(c.selector, items);
        EXPECT_EQ(items.size(), c.items) << c.selector;
        EXPECT_EQ(ZRRandom::GetSeed(), expectedSeed) << c.selector;
    }
    std::vector<VehicleHolding> holdings;
    // Selector 14 gives no items above, yet all three holdings are still listed.
    unit->ListVehicleHoldings(14, holdings);
    EXPECT_EQ(holdings.size(), 3u);
}

TEST_F(UnitLossesTest, GunsLostAtRandomTakeOneDrawPerGun)
{
    EstabForce* type = MakeType(100, {});
    ScenRealForce* unit = MakeHolding(type, 100, {{estab.mortar, 3}, {estab.rifle, 10}, {estab.antiTankGun, 2}});
    // One draw for each of 3 mortars and 2 anti-tank guns; the rifles are not guns and take none.
    const int expectedSeed = SeedAfterDraws(5);
    unit->LoseGunsAtRandom(CPodFloat(1));
    EXPECT_EQ(ZRRandom::GetSeed(), expectedSeed);
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.mortar), 0);
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.antiTankGun), 0);
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.rifle), 10);
    EXPECT_EQ(axis->GetEnemyGunsDestroyed(), 5);
    // The mortars are put back so that a chance of -1 has something it could wrongly take.
    unit->SetEquipmentQuantity(estab.mortar, 3);
    unit->LoseGunsAtRandom(CPodFloat(-1));
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.mortar), 3);
}

TEST_F(UnitLossesTest, RecentCasualtiesDecay)
{
    ScenRealForce* unit = MakeHolding(MakeType(100, {}), 100, {});
    // A figure of 0 still draws.
    int expectedSeed = SeedAfterDraws(1);
    unit->DecayRecentCasualties();
    EXPECT_EQ(ZRRandom::GetSeed(), expectedSeed);
    EXPECT_EQ(unit->GetRecentCasualties(), CPodFloat());

    unit->AddRecentCasualties(20);
    // The seed is read without drawing: a figure above 0 is expected to shrink to 0.95 of itself
    // and leave the generator alone, unlike the figure of 0 before.
    expectedSeed = ZRRandom::GetSeed();
    unit->DecayRecentCasualties();
    EXPECT_EQ(ZRRandom::GetSeed(), expectedSeed);
    EXPECT_EQ(unit->GetRecentCasualties(), CPodFloat(20) * CPodFloat(0.95));
}

TEST_F(UnitLossesTest, SelfPropelledGunsCountAsTheirGunsInTheTallies)
{
    // Guns come to 2 self-propelled + 1 anti-tank = 3, and armoured vehicles to the 3 tanks.
    // Trucks and rifles change neither tally.
    allies->RecordEnemyEquipmentLoss(estab.spGun, 2);
    allies->RecordEnemyEquipmentLoss(estab.tank, 3);
    allies->RecordEnemyEquipmentLoss(estab.antiTankGun, 1);
    allies->RecordEnemyEquipmentLoss(estab.truck, 4);
    allies->RecordEnemyEquipmentLoss(estab.rifle, 4);
    EXPECT_EQ(allies->GetEnemyAFVsDestroyed(), 3);
    EXPECT_EQ(allies->GetEnemyGunsDestroyed(), 3);
}

} // namespace
