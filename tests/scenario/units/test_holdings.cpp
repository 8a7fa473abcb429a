/*
 * Checks how a unit's lists of equipment and ammunition turn into counts and levels, and how men
 * and weapons move between units. Most tests fill a unit from its establishment, change a
 * quantity, call RecountHoldings and read the derived figures. The recount is needed because
 * outside the editor the tests do not rely on a setter to refresh those figures. Further tests
 * store holdings and an action as bytes and load them again. The transfer tests build a
 * headquarters with donors under it and let TransferFromGroup walk the group, with the random draw
 * fixed where rounding depends on it.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/model/ScenForceGroup.h"
#include "support/PodArchiveSupport.h"

namespace {

using unitstest::UnitsTest;

class HoldingsTest : public UnitsTest {
protected:
    // A unit that holds exactly its establishment's equipment and ammunition.
    ScenRealForce* FullUnit(EstabForce* type)
    {
        ScenRealForce* unit = MakeBare(type);
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        for (auto it = type->GetUnitAmmoIterator(); !it.AtEnd(); it.Next())
            unit->AddAmmoHolding(ScenUnitAmmo(it.Current().GetAmmo(), it.Current().GetQuantity()));
        unit->SetPersonnel(type->GetPersonnel());
        // Comes after the lists and the men are filled, so that the counts and levels describe the
        // finished unit.
        unit->RecountHoldings();
        return unit;
    }
};

TEST_F(HoldingsTest, UnitWithoutEstablishmentRecountsToZero)
{
    ScenRealForce* unit = MakeBare(nullptr);
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 3));
    unit->SetEquipmentLevel(CPodFloat(0.4));
    // Set to 1 beforehand, so that the 0 read below must come from the recount and not from a
    // fresh unit's default.
    unit->SetAFVLevel(CPodFloat(1));
    unit->RecountHoldings();
    EXPECT_EQ(unit->GetAFVCount(), 0);
    EXPECT_EQ(unit->GetAFVLevel(), CPodFloat());
    EXPECT_EQ(unit->GetAmmoLevel(), CPodFloat());
    // -1 stands for a level that does not apply, which is kept apart from 0, the level of an
    // artillery unit that has lost its weapons.
    EXPECT_EQ(unit->GetBombardAmmoLevel(), CPodFloat(-1));
    // Without an establishment there is nothing to compare the equipment with, so the recount
    // leaves this level as it was set.
    EXPECT_EQ(unit->GetEquipmentLevel(), CPodFloat(0.4));
}

TEST_F(HoldingsTest, FullUnitsHoldTheirEstablishment)
{
    for (EstabForce* type : estab.Forces()) {
        ScenRealForce* unit = FullUnit(type);
        EXPECT_EQ(unit->GetAFVCount(), type->GetAFVCount()) << type->GetName();
        EXPECT_EQ(unit->GetNonAFVCount(), type->GetNonAFVCount()) << type->GetName();
        EXPECT_EQ(unit->GetGunCount(), type->GetGunCount()) << type->GetName();
        EXPECT_EQ(unit->GetSmallArmCount(), type->GetClassedWeaponCount()) << type->GetName();
        EXPECT_EQ(unit->GetAmmoTotal(), type->GetTotalAmmo()) << type->GetName();
        EXPECT_EQ(unit->GetFuelledVehicleCount(), type->GetFuelledVehicleCount()) << type->GetName();
        // The AFV level compares with the establishment's AFVs, so a full level of 1 is expected
        // just for types that have some.
        if (type->GetAFVCount() > 0) {
            EXPECT_EQ(unit->GetAFVLevel(), CPodFloat(1)) << type->GetName();
        }
        if (unit->GetEquipmentLevel() > CPodFloat()) {
            EXPECT_EQ(unit->GetEquipmentLevel(), CPodFloat(1)) << type->GetName();
            EXPECT_EQ(unit->ComputeEquipmentLevel(), unit->GetEquipmentLevel()) << type->GetName();
        }
        if (type->GetTotalAmmo() > 0) {
            EXPECT_EQ(unit->GetAmmoLevel(), CPodFloat(1)) << type->GetName();
        }
    }
}

TEST_F(HoldingsTest, SelfPropelledGunsCountAsOtherVehiclesWithGuns)
{
    ScenRealForce* battery = FullUnit(estab.alliedSPArtillery);
    EXPECT_EQ(battery->GetAFVCount(), 0);
    // The four self-propelled guns are counted twice over, here as vehicles beside the two others
    // and below as guns.
    EXPECT_EQ(battery->GetNonAFVCount(), 4 + 2);
    EXPECT_EQ(battery->GetGunCount(), 4);
    // Tank guns count only in the equipment level.
    ScenRealForce* tanks = FullUnit(estab.alliedArmour);
    EXPECT_EQ(tanks->GetAFVCount(), 16);
    EXPECT_EQ(tanks->GetGunCount(), 0);
    EXPECT_EQ(tanks->GetSmallArmCount(), 0);
    // Half of the 16 tanks are left. The tank is the equipment that counts here, so the AFV level
    // and the equipment level both fall to 0.5 after the recount.
    tanks->SetEquipmentQuantity(estab.tank, 8);
    tanks->RecountHoldings();
    EXPECT_EQ(tanks->GetAFVLevel(), CPodFloat(0.5));
    EXPECT_EQ(tanks->GetEquipmentLevel(), CPodFloat(0.5));
}

TEST_F(HoldingsTest, BombardAmmoLevel)
{
    ScenRealForce* infantry = FullUnit(estab.alliedInfantry);
    EXPECT_EQ(infantry->GetBombardAmmoLevel(), CPodFloat(-1));
    ScenRealForce* battery = FullUnit(estab.axisArtillery);
    EXPECT_EQ(battery->GetBombardAmmoLevel(), CPodFloat(1));
    // Twice the establishment's rounds per weapon still reads 1.0.
    const int32_t rounds = battery->GetAmmoQuantity(estab.heShell);
    ASSERT_GT(rounds, 0);
    battery->SetAmmoQuantity(estab.heShell, rounds * 2);
    battery->RecountHoldings();
    EXPECT_EQ(battery->GetBombardAmmoLevel(), CPodFloat(1));
    // A quarter of the rounds with every howitzer still there gives 0.25. The exact comparison
    // needs a number of rounds that divides by 4.
    battery->SetAmmoQuantity(estab.heShell, rounds / 4);
    battery->RecountHoldings();
    EXPECT_EQ(battery->GetBombardAmmoLevel(), CPodFloat(0.25));
    // The rounds stay while the weapons go. Rounds per weapon would then divide by 0, so the level
    // answers 0, and not -1, because the establishment still lists howitzers.
    battery->SetEquipmentQuantity(estab.howitzer, 0);
    battery->RecountHoldings();
    EXPECT_EQ(battery->GetBombardAmmoLevel(), CPodFloat());
    // An artillery type that lists no bombard weapons.
    EstabForce* mortars = AddNew<EstabForce>();
    mortars->SetType(2);
    mortars->SetPersonnel(30);
    mortars->SetUnitEquipment(estab.mortar, 6);
    // The type is new, so its supplies and figures are computed before FullUnit builds a unit from
    // it.
    mortars->ComputeSupplies();
    mortars->ComputeFigures();
    EXPECT_EQ(FullUnit(mortars)->GetBombardAmmoLevel(), CPodFloat(-1));
}

TEST_F(HoldingsTest, QuantitySettersAndBridges)
{
    ScenRealForce* unit = FullUnit(estab.alliedInfantry);
    // The setter changes equipment that is already listed and does not add a new kind, so a tank
    // quantity for an infantry unit is dropped.
    unit->SetEquipmentQuantity(estab.tank, 5);
    EXPECT_FALSE(unit->HasEquipment(estab.tank, true));
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.tank), 0);
    unit->SetEquipmentQuantity(estab.mortar, 0);
    // A holding brought to 0 stays in the list. The second argument decides whether such an empty
    // holding counts as having the equipment.
    EXPECT_TRUE(unit->HasEquipment(estab.mortar, true));
    EXPECT_FALSE(unit->HasEquipment(estab.mortar, false));
    EXPECT_FALSE(unit->HasAmmo(estab.apShot));
    // In the editor an ammunition change recounts at once.
    document.editor = true;
    unit->SetAmmoQuantity(estab.smallArmsAmmo, 0);
    // No RecountHoldings call stands between the change and this check. The total already equals
    // the shells alone, since the small arms rounds went to 0.
    EXPECT_EQ(unit->GetAmmoTotal(), unit->GetAmmoQuantity(estab.heShell));
    // Dropped, because this unit is no engineer unit. The sappers below, whose establishment has
    // an engineering value, keep their 4.
    unit->SetBridgeCount(4);
    EXPECT_EQ(unit->GetBridgeCount(), 0);
    EstabForce* engineers = AddNew<EstabForce>();
    engineers->SetEngineeringValue(10);
    engineers->SetPersonnel(10);
    ScenRealForce* sappers = MakeBare(engineers);
    sappers->SetPersonnel(10);
    sappers->SetBridgeCount(4);
    EXPECT_EQ(sappers->GetBridgeCount(), 4);
    // A negative number is held at 0 instead of being stored.
    sappers->SetBridgeCount(-2);
    EXPECT_EQ(sappers->GetBridgeCount(), 0);
    std::vector<EquipmentCount> equipment;
    unit->GetEquipmentHoldings(equipment);
    EXPECT_EQ(equipment.size(), unit->GetEquipmentList().size());
    std::vector<AmmoCount> ammo;
    unit->GetAmmoHoldings(ammo);
    EXPECT_EQ(ammo.size(), unit->GetAmmoList().size());
    // The weapons are counted by the ammunition they fire, not by the rounds at hand: the unit's
    // small arms rounds are 0, yet its 450 rifles and 30 machine guns count.
    EXPECT_EQ(unit->CountWeaponsFiringAmmo(estab.smallArmsAmmo), 450 + 30);
}

TEST_F(HoldingsTest, SingleShotWeaponsFollowTheirRounds)
{
    EstabWeapon* launcher = AddNew<EstabWeapon>();
    launcher->SetType(1);
    launcher->SetSingleShot(true);
    launcher->SetAmmo(1, estab.apShot);
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->AddEquipmentHolding(ScenUnitEquipment(launcher, 10));
    unit->AddAmmoHolding(ScenUnitAmmo(estab.apShot, 6));
    // Ten launchers with 6 rounds are cut to 6. The answer says whether anything changed, so the
    // second call, with 6 against 6, returns false.
    EXPECT_TRUE(unit->EqualiseSingleShotWeapons());
    EXPECT_EQ(unit->GetEquipmentQuantity(launcher), 6);
    EXPECT_FALSE(unit->EqualiseSingleShotWeapons());
    unit->SetAmmoQuantity(estab.apShot, 0);
    EXPECT_TRUE(unit->EqualiseSingleShotWeapons());
    EXPECT_EQ(unit->GetEquipmentQuantity(launcher), 0);
}

TEST_F(HoldingsTest, HoldingsRoundTrip)
{
    ScenUnitEquipment equipment(estab.truck, 12);
    ScenUnitEquipment equipmentCopy;
    // The database goes into both directions because the holding refers to an establishment
    // object. The check compares pointers, so loading must find the same truck again and not make
    // a new one.
    EXPECT_EQ(podtest::LoadBytes(equipmentCopy, podtest::StoreBytes(equipment, 163, &db), 163, &db), 0u);
    EXPECT_EQ(equipmentCopy.GetEquipment(), estab.truck);
    EXPECT_EQ(equipmentCopy.GetQuantity(), 12);
    ScenUnitAmmo ammo(estab.heShell, 300);
    ScenUnitAmmo ammoCopy;
    EXPECT_EQ(podtest::LoadBytes(ammoCopy, podtest::StoreBytes(ammo, 163, &db), 163, &db), 0u);
    EXPECT_EQ(ammoCopy.GetAmmo(), estab.heShell);
    EXPECT_EQ(ammoCopy.GetQuantity(), 300);
    UnitAction action(ZRDateTime(777), 35);
    const std::vector<uint8_t> bytes = podtest::StoreBytes(action);
    // Pins the stored size of an action, so a change to its layout shows here even if storing and
    // loading still agree with each other.
    EXPECT_EQ(bytes.size(), 5u);
    UnitAction actionCopy;
    EXPECT_EQ(podtest::LoadBytes(actionCopy, bytes), 0u);
    EXPECT_EQ(actionCopy.GetTime(), ZRDateTime(777));
    EXPECT_STREQ(actionCopy.GetActionName(), "Halting");
    EXPECT_STREQ(UnitAction::GetActionName(7), "Probing");
    // A number without a name gives an empty string, not null, so the result can be printed or
    // compared directly.
    EXPECT_STREQ(UnitAction::GetActionName(39), "");
}

class TransferTest : public HoldingsTest {
protected:
    // Gives one rifle for each man and puts the unit on the map. The status matters, as a unit off
    // the map gives nothing.
    ScenRealForce* Donor(ScenRealForce* hq, int men)
    {
        ScenRealForce* unit = MakeUnder(hq, estab.alliedPlatoon);
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, men));
        unit->SetPersonnel(men);
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        return unit;
    }
};

TEST_F(TransferTest, DonorsKeepAManAndGiveAtMostTheirShare)
{
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* target = MakeUnder(hq, estab.alliedPlatoon);
    // The target starts with no rifles and no men, so what it has afterwards came from the donors.
    target->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 0));
    target->SetPersonnel(0);
    ScenRealForce* three = Donor(hq, 3);
    ScenRealForce* one = Donor(hq, 1);
    ScenRealForce* offMap = Donor(hq, 20);
    offMap->SetStatus(ScenBaseForce::kStatusReinforcement);
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForce(hq);
    for (ScenRealForce* unit : {target, three, one, offMap})
        group->AddChild(unit);
    group->RebuildIndex();

    // The donor of 3 men gives 1 or 2 men by the draw of the rounding of 1.5.
    ZRRandom::SetSeed(99);
    const CPodFloat draw = ZRRandom::Draw();
    ZRRandom::SetSeed(99);
    const int32_t left = target->TransferFromGroup(group, target, CPodFloat(0.5), 100);
    // Half of 3 men is 1.5: a draw below 0.5 rounds up to 2, any other down to 1.
    const int32_t given = draw < CPodFloat(0.5) ? 2 : 1;
    EXPECT_EQ(three->GetPersonnel(), 3 - given);
    EXPECT_EQ(target->GetPersonnel(), given);
    // The return value is the number of men still wanted, 98 or 99 of the 100 here.
    EXPECT_EQ(left, 100 - given);
    // Half of one man could round up to 1, but a donor keeps at least one man, so this unit gives
    // none.
    EXPECT_EQ(one->GetPersonnel(), 1);
    EXPECT_EQ(offMap->GetPersonnel(), 20);
}

TEST_F(TransferTest, WalkStopsWhenNoMenAreNeeded)
{
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* target = MakeUnder(hq, estab.alliedPlatoon);
    target->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 0));
    ScenRealForce* first = Donor(hq, 30);
    ScenRealForce* second = Donor(hq, 30);
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForce(hq);
    group->AddChild(target);
    group->AddChild(first);
    group->AddChild(second);
    group->RebuildIndex();
    // The first donor's share would be 15 of its 30 men, but 5 are wanted, so it gives 5 and the
    // second donor is left alone.
    const int32_t left = target->TransferFromGroup(group, target, CPodFloat(0.5), 5);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(first->GetPersonnel(), 25);
    EXPECT_EQ(second->GetPersonnel(), 30);
    EXPECT_EQ(target->GetPersonnel(), 5);
    // The rifles went with the men: 5 of 30.
    EXPECT_EQ(first->GetEquipmentQuantity(estab.rifle) + target->GetEquipmentQuantity(estab.rifle), 30);
    // Five men of 30 take about 5 of the 30 rifles; the lower limit of 4 leaves room for rounding.
    EXPECT_GE(target->GetEquipmentQuantity(estab.rifle), 4);
}

} // namespace
