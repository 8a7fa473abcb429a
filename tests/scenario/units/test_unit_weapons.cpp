/*
 * Checks how a unit turns its equipment holdings, ratings, deployment and suppression into lists
 * of weapons and vehicles. Each test builds a unit from the fixture's equipment, sets the state in
 * question, then calls a collecting method and compares the entries and counts. DrawCounter checks
 * how many draws the rounding takes, since a whole result draws as well. Where the rounding makes
 * single results vary, a test sums many calls and accepts a range. Lists are cleared before they
 * are filled again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawCounter.h"
#include "PlanFixture.h"
#include "scenario/units/UnitCombatRecords.h"
#include "scenario/units/VehicleHolding.h"

namespace {

using unitstest::DrawCounter;
using unitstest::PlanTest;

class WeaponsTest : public PlanTest {
protected:
    // A unit of the type holding exactly the given equipment.
    ScenRealForce* Holding(EstabForce* type, std::initializer_list<std::pair<EstabEquipment*, int>> items)
    {
        ScenRealForce* unit = MakeBare(type);
        unit->SetPersonnel(100);
        // Whatever MakeBare gave the unit is dropped here, so the counts expected below come from
        // the listed items alone.
        unit->ClearEquipmentHoldings();
        for (const auto& [equipment, quantity] : items)
            unit->AddEquipmentHolding(ScenUnitEquipment(equipment, quantity));
        return unit;
    }

    // One value goes to all three ratings because the expected factors are cubes: 1.1^3 = 1.331
    // for fire and 0.8^3 = 0.512 for exposure, both at a rating of 1.0.
    static void SetRatings(ScenRealForce* unit, double rating)
    {
        unit->SetCohesion(CPodFloat(rating));
        unit->SetTraining(CPodFloat(rating));
        unit->SetExperience(CPodFloat(rating));
    }

    // Adds up every entry for the weapon, as a list may name it more than once; a weapon not
    // listed gives 0.
    static int CountOf(const std::vector<WeaponCount>& list, EstabWeapon* weapon)
    {
        int n = 0;
        for (const WeaponCount& entry : list)
            if (entry.weapon.Get() == weapon)
                n += entry.count;
        return n;
    }
};

TEST_F(WeaponsTest, ArmamentsCountOncePerCarrier)
{
    ScenRealForce* tanks = Holding(estab.alliedArmour, {{estab.tank, 4}});
    std::vector<WeaponCount> withRange;
    // The argument picks the target: 1 is armour and 2 is personnel, matching the GetMaxRange
    // checks below. Four tanks with one gun and two machine guns each give 4 and 8.
    tanks->CollectWeaponsWithRange(2, withRange);
    ASSERT_EQ(withRange.size(), 2u);
    EXPECT_EQ(CountOf(withRange, estab.tankGun), 4);
    EXPECT_EQ(CountOf(withRange, estab.machineGun), 8);

    // Perfect ratings: 1.331 x the caller's factor, capped at 1.0; one draw a weapon.
    SetRatings(tanks, 1.0);
    std::vector<FireWeaponEntry> fire;
    DrawCounter draws;
    tanks->CollectFireWeapons(fire, CPodFloat(1.0));
    EXPECT_EQ(draws.Count(), 2);
    ASSERT_EQ(fire.size(), 2u);
    EXPECT_EQ(fire[0].weapon.Get(), estab.tankGun);
    EXPECT_EQ(fire[0].count, 4);
    EXPECT_EQ(fire[0].maxAntiArmourRange, estab.tankGun->GetMaxRange(1));
    EXPECT_EQ(fire[0].maxAntiPersonnelRange, estab.tankGun->GetMaxRange(2));
    EXPECT_EQ(fire[1].weapon.Get(), estab.machineGun);
    EXPECT_EQ(fire[1].count, 8);

    // A holding of 0 passes over everything it carries.
    ScenRealForce* none = Holding(estab.alliedArmour, {{estab.tank, 0}});
    withRange.clear();
    none->CollectWeaponsWithRange(2, withRange);
    EXPECT_TRUE(withRange.empty());
}

TEST_F(WeaponsTest, UndeployedWeaponsThatMustDeploy)
{
    ScenRealForce* line = Holding(estab.alliedInfantry, {{estab.mortar, 10}});
    SetRatings(line, 1.0);
    line->SetDeployment(0);
    // 10 x 0.2 is whole: the rounding still draws.
    DrawCounter draws;
    EXPECT_EQ(line->GetDeployLimitedCount(estab.mortar, 10), 2);
    EXPECT_EQ(draws.Count(), 1);
    // One step of deployment raises the share from 0.2 to 0.4, so 4 of 10 mortars. The rifle need
    // not deploy and keeps its full 10.
    line->SetDeployment(1);
    EXPECT_EQ(line->GetDeployLimitedCount(estab.mortar, 10), 4);
    EXPECT_EQ(line->GetDeployLimitedCount(estab.rifle, 10), 10);
    line->SetDeployment(0);

    // Mortars of a line unit do not fire undeployed, except on an Assault.
    std::vector<FireWeaponEntry> fire;
    line->CollectFireWeapons(fire, CPodFloat(1.0));
    EXPECT_TRUE(fire.empty());
    ScenMissionPlan* plan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    GiveTask(line, NewTask(kTaskAssault), plan);
    int total = 0;
    // 200 calls at about 1.33 should total near 266; the bounds leave room for the random
    // rounding.
    for (int n = 0; n < 200; ++n) {
        fire.clear();
        line->CollectFireWeapons(fire, CPodFloat(1.0));
        for (const FireWeaponEntry& entry : fire)
            total += entry.count;
    }
    // 2 mortars x min(1, 0.5 x 1.331): about 1.33 a time.
    EXPECT_GT(total, 200);
    EXPECT_LT(total, 340);

    // Deployed, all ten fire, scaled only by the condition factors.
    line->SetDeployment(2);
    // The unit is still on its Assault, but once deployed the 0.5 no longer applies: 10 x min(1,
    // 1.331) is 10, where the halved factor would give 6 or 7.
    fire.clear();
    line->CollectFireWeapons(fire, CPodFloat(1.0));
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(fire[0].count, 10);

    // A support unit lists none of its must-deploy weapons while undeployed.
    estab.axisMortars->SetCombatClass(2);
    ScenRealForce* support = Holding(estab.axisMortars, {{estab.mortar, 10}, {estab.rifle, 5}});
    SetRatings(support, 1.0);
    support->SetDeployment(0);
    fire.clear();
    support->CollectFireWeapons(fire, CPodFloat(1.0));
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(fire[0].weapon.Get(), estab.rifle);
}

TEST_F(WeaponsTest, BombardCollectionListsEveryBombardWeaponEvenWhenNoneCanFire)
{
    ScenRealForce* battery = Holding(estab.axisArtillery, {{estab.howitzer, 3}, {estab.spGun, 2}});
    SetRatings(battery, 1.0);
    std::vector<WeaponCount> list;
    DrawCounter draws;
    // Howitzers held directly and those on carriages stay two entries of 3 and 2, not one of 5,
    // and each entry takes its own draw.
    battery->CollectBombardWeapons(list);
    EXPECT_EQ(draws.Count(), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].count, 3);
    EXPECT_EQ(list[1].count, 2); // the howitzers the carriages carry
    // Full suppression brings the counts to 0 but keeps the entries, so a caller must look at the
    // counts and not at whether the list is empty.
    battery->SetSuppression(CPodFloat(1.0));
    list.clear();
    battery->CollectBombardWeapons(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].count + list[1].count, 0);
}

TEST_F(WeaponsTest, ExposedAFVsFallWithBetterRatings)
{
    ScenRealForce* tanks = Holding(estab.alliedArmour, {{estab.tank, 10}, {estab.truck, 5}});
    std::vector<VehicleItem> items;
    // Ratings of 0 leave the exposure unreduced, so each of the 10 tanks gets an item of its own.
    SetRatings(tanks, 0.0);
    DrawCounter draws;
    tanks->ListExposedAFVs(items, CPodFloat(1.0));
    EXPECT_EQ(draws.Count(), 1); // the trucks are not AFVs
    EXPECT_EQ(items.size(), 10u);
    for (const VehicleItem& item : items)
        EXPECT_EQ(item.vehicle, estab.tank);

    SetRatings(tanks, 1.0);
    size_t total = 0;
    // 100 calls at 5.12 should total about 512, well inside the bounds.
    for (int n = 0; n < 100; ++n) {
        items.clear();
        tanks->ListExposedAFVs(items, CPodFloat(1.0));
        total += items.size();
    }
    // 10 x 0.8^3 = 5.12 on average.
    EXPECT_GT(total, 450u);
    EXPECT_LT(total, 570u);
}

// Every AFV holding is rounded with a draw of its own, an empty one too.
TEST_F(WeaponsTest, EveryAFVHoldingTakesOneDraw)
{
    // In the third case the two tank holdings are not merged: the empty one and the one of 3 draw
    // once each, the trucks not at all, which makes 2 draws and 3 items.
    const struct {
        std::vector<std::pair<EstabEquipment*, int>> holdings;
        int draws;
        size_t items;
    } cases[] = {
        {{{estab.tank, 10}}, 1, 10},
        {{{estab.tank, 0}}, 1, 0},
        {{{estab.tank, 0}, {estab.truck, 5}, {estab.tank, 3}}, 2, 3},
        {{{estab.truck, 5}}, 0, 0},
    };
    for (const auto& c : cases) {
        // The case's holdings are in a vector, which cannot be passed as an initializer_list, so
        // the unit starts empty and they are added in order.
        ScenRealForce* unit = Holding(estab.alliedArmour, {});
        for (const auto& [equipment, quantity] : c.holdings)
            unit->AddEquipmentHolding(ScenUnitEquipment(equipment, quantity));
        SetRatings(unit, 0.0);
        std::vector<VehicleItem> items;
        DrawCounter draws;
        unit->ListExposedAFVs(items, CPodFloat(1.0));
        // The index comes from the address of c, which works only while the loop takes c by
        // reference.
        EXPECT_EQ(draws.Count(), c.draws) << "case " << (&c - cases);
        EXPECT_EQ(items.size(), c.items) << "case " << (&c - cases);
    }
}

TEST_F(WeaponsTest, ArmamentWalkStopsOnACycle)
{
    // A damaged database mounts the tank on its own gun.
    estab.tank->ClearSubEquipment();
    estab.tank->SetSubEquipment(estab.tankGun, 2);
    // The getter returns a const list, so the cast is needed to close the loop. The walk must stop
    // on meeting the tank again: 4 x 2 is 8 guns, while one more round would add 4 x 2 x 3 x 2 =
    // 48.
    const_cast<EstabEquipment::SubEquipmentList&>(estab.tankGun->GetSubEquipment())
        .push_back(EstabSubEquipment(estab.tank, 3));
    ScenRealForce* tanks = Holding(estab.alliedArmour, {{estab.tank, 4}});
    std::vector<WeaponCount> list;
    tanks->CollectWeaponsWithRange(1, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].count, 8);
}

// A damaged database nests mountings deeper than any real item: the walk goes
// 64 mountings down and no further, whatever the depth, without running off
// the path it keeps.
TEST_F(WeaponsTest, ArmamentWalkStopsSixtyFourMountingsDown)
{
    // A chain of 64 has 63 mountings between carriers and one for the gun, so the gun lies exactly
    // 64 down and is still counted; with 65 carriers it is one too deep.
    const struct {
        int chain;  // carriers mounted one on the next, the gun on the last
        int guns;
    } cases[] = {{1, 4}, {64, 4}, {65, 0}, {200, 0}};
    for (const auto& c : cases) {
        std::vector<EstabEquipment*> items;
        for (int n = 0; n < c.chain; ++n) {
            CPtr<EstabVehicle> item(new EstabVehicle());
            db.Add(item.Get());
            // The CPtr lets go at the end of each pass, so these raw pointers rely on db to keep
            // the vehicles alive.
            items.push_back(item.Get());
        }
        // Stops one short of the end, since the last carrier takes the gun; a chain of 1 skips the
        // loop.
        for (size_t n = 0; n + 1 < items.size(); ++n)
            items[n]->SetSubEquipment(items[n + 1], 1);
        items.back()->SetSubEquipment(estab.tankGun, 1);
        ScenRealForce* unit = Holding(estab.alliedArmour, {{items.front(), 4}});
        std::vector<WeaponCount> list;
        unit->CollectWeaponsWithRange(1, list);
        EXPECT_EQ(CountOf(list, estab.tankGun), c.guns) << "chain of " << c.chain;
    }
}

TEST_F(WeaponsTest, MustDeployToFireByTypeAndFirepowerShare)
{
    ScenRealForce* mortars = Holding(estab.alliedInfantry, {{estab.mortar, 6}});
    EXPECT_TRUE(mortars->MustDeployToFire(2));
    ScenRealForce* riflemen = Holding(estab.alliedInfantry, {{estab.rifle, 30}});
    EXPECT_FALSE(riflemen->MustDeployToFire(2));
    // With no weapons there is no firepower to weigh and the answer is false, but the artillery
    // below, also holding just trucks, must deploy by its type alone.
    ScenRealForce* nothing = Holding(estab.alliedInfantry, {{estab.truck, 3}});
    EXPECT_FALSE(nothing->MustDeployToFire(2));
    ScenRealForce* artillery = Holding(estab.axisArtillery, {{estab.truck, 3}});
    EXPECT_TRUE(artillery->MustDeployToFire(2));
}

} // namespace
