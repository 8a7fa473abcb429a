#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "estab/EstabSide.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/VehicleHolding.h"
#include "simulation/ScenDump.h"

namespace {

using unitstest::UnitsTest;

class SupplyTest : public UnitsTest {
protected:
    // A unit type of the men and loads given, with no equipment.
    EstabForce* PlainType(int men, double basics, double fuel)
    {
        CPtr<EstabForce> type(new EstabForce());
        db.Add(type);
        type->SetPersonnel(men);
        type->SetBasicsQuantity(CPodFloat(basics));
        type->SetFuelQuantity(CPodFloat(fuel));
        estab.alliedArmy->AddForce(type);
        return type;
    }

    // The infantry battalion (600 men, 10 trucks) carrying 600 basics and 1000 fuel.
    ScenRealForce* Battalion(int men, int trucks)
    {
        estab.alliedInfantry->SetBasicsQuantity(CPodFloat(600));
        estab.alliedInfantry->SetFuelQuantity(CPodFloat(1000));
        ScenRealForce* unit = MakeBare(estab.alliedInfantry);
        unit->SetPersonnel(men);
        if (trucks)
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, trucks));
        unit->RecountHoldings();
        return unit;
    }
};

TEST_F(SupplyTest, LevelsFollowStrengthAndVehiclesPresent)
{
    ASSERT_EQ(estab.alliedInfantry->GetFuelledVehicleCount(), 10);
    ScenRealForce* unit = Battalion(300, 5);

    // Half strength, half the basics: a full load for its size.
    unit->SetBasicsQuantity(CPodFloat(300));
    EXPECT_EQ(unit->GetBasicsLevel(), CPodFloat(1.0));
    unit->SetBasicsQuantity(CPodFloat(-20));
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat());
    EXPECT_EQ(unit->GetBasicsLevel(), CPodFloat());

    // Half the trucks, half the fuel: level 1.0; fuel per vehicle is read twice
    // over the vehicle ratio, so the effective level is 2.0.
    unit->SetFuelQuantity(CPodFloat(500));
    EXPECT_EQ(unit->GetFuelLevel(), CPodFloat(1.0));
    EXPECT_EQ(unit->GetEffectiveFuelLevel(), CPodFloat(2.0));
    EXPECT_TRUE(unit->IsFuelBelow(CPodFloat(2.0)));
    EXPECT_FALSE(unit->IsFuelBelow(CPodFloat(1.9)));
    unit->SetFuelQuantity(CPodFloat(-1));
    EXPECT_EQ(unit->GetFuelLevel(), CPodFloat());

    // Without fuel-using vehicles nothing is ever short of fuel.
    ScenRealForce* walking = Battalion(600, 0);
    walking->SetFuelQuantity(CPodFloat(0));
    EXPECT_EQ(walking->GetFuelledVehicleCount(), 0);
    EXPECT_FALSE(walking->IsFuelBelow(CPodFloat(5)));
}

TEST_F(SupplyTest, ZeroEstablishmentLoadsGiveLevelZero)
{
    // No basics in the establishment, but some held.
    ScenRealForce* unit = MakeBare(PlainType(100, 0, 50));
    unit->SetPersonnel(100);
    unit->SetBasicsQuantity(CPodFloat(40));
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(40));
    EXPECT_EQ(unit->GetBasicsLevel(), CPodFloat());

    // Fuel and a truck held, but the establishment counts no fuel-using vehicle:
    // level 0, and the effective level keeps whatever level is stored.
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 1));
    unit->RecountHoldings();
    unit->SetFuelQuantity(CPodFloat(30));
    EXPECT_EQ(unit->GetFuelQuantity(), CPodFloat(30));
    EXPECT_EQ(unit->GetFuelLevel(), CPodFloat());
    unit->SetFuelLevel(CPodFloat(0.7));
    EXPECT_EQ(unit->GetEffectiveFuelLevel(), CPodFloat(0.7));

    // Fuel-using vehicles in the establishment but no fuel load.
    estab.alliedInfantry->SetFuelQuantity(CPodFloat(0));
    ScenRealForce* battalion = MakeBare(estab.alliedInfantry);
    battalion->SetPersonnel(600);
    battalion->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 10));
    battalion->SetFuelQuantity(CPodFloat(200));
    EXPECT_EQ(battalion->GetFuelLevel(), CPodFloat(-1)); // the type carries no fuel
    EXPECT_EQ(battalion->GetEffectiveFuelLevel(), CPodFloat());
}

TEST_F(SupplyTest, BasicsConsumption)
{
    estab.allies->SetBasicsConsumptionRate(CPodFloat(1.44));
    EstabForce* type = PlainType(100, 100, 0);
    type->SetBasicsConsumptionRateModifier(CPodFloat(1.0));
    ScenRealForce* unit = MakeBare(type);
    unit->SetPersonnel(100);
    unit->SetBasicsQuantity(CPodFloat(100));
    const CPodFloat full = unit->GetBasicsConsumptionRate();
    EXPECT_NEAR(CPodFloatToDouble(full), 0.1, 0.001);
    unit->SetBasicsQuantity(CPodFloat(25)); // level 0.25: short rations
    EXPECT_EQ(unit->GetBasicsConsumptionRate(), full * CPodFloat(0.5));

    // Above 524,287 men the product no longer fits 32 bits.
    unit->SetPersonnel(600000);
    unit->SetBasicsLevel(CPodFloat(1));
    EXPECT_EQ(unit->GetBasicsConsumptionRate(), CPodFloat::FromRaw(int64_t(600000) * CPodFloat(1.44).GetRaw() / 1440));
    EXPECT_NEAR(CPodFloatToDouble(unit->GetBasicsConsumptionRate()), 600.0, 0.5);
}

TEST_F(SupplyTest, FuelConsumptionByActivity)
{
    ScenRealForce* unit = MakeBare(estab.alliedArmour);
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 2));  // 2.0 road, 3.0 cross-country per hour
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 3)); // 1.0 and 2.0
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 5));
    struct Case {
        int event;
        int index;
        double perHour;
    };
    const Case cases[] = {
        {5, 0, 3.0 * 0.05 * 2 + 2.0 * 0.025 * 3}, // defending: engines idle, at index 1 whatever is asked
        {19, 1, 3.0 * 0.05 * 2 + 2.0 * 0.025 * 3},
        {9, 0, 2.0 * 2 + 1.0 * 3},                // moving on roads
        {9, 1, 3.0 * 2 + 2.0 * 3},
        {9, 2, 0},                                // no such movement kind
        {11, 0, 0},                               // activities that burn nothing
        {15, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CPodFloatToDouble(unit->GetFuelConsumptionRate(c.event, c.index, CPodFloat(7))), c.perHour / 60,
                    0.002)
            << c.event << " " << c.index;

    std::vector<VehicleHolding> list;
    unit->ListVehicleHoldings(11, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].vehicle, estab.tank);
    EXPECT_EQ(list[0].quantity, 2);
    list.clear();
    unit->ListVehicleHoldings(15, list);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(unit->CountFuelledVehicles(), 5);

    ScenRealForce* onFoot = MakeBare(estab.alliedPlatoon);
    EXPECT_EQ(onFoot->GetFuelConsumptionRate(9, 0, CPodFloat()), CPodFloat());
}

TEST_F(SupplyTest, ShortageFactor)
{
    ScenRealForce* unit = MakeBare(PlainType(100, 100, 0));
    unit->SetPersonnel(100);
    unit->SetBasicsQuantity(CPodFloat(50));
    EXPECT_EQ(unit->GetSupplyProportion(), CPodFloat(0.5));
    EXPECT_EQ(unit->GetSupplyShortageFactor(), CPodFloat(1.0));

    // Nothing held, route blocked, an untrained green unit: 2.0 x 1.4 x 1.2 x 2.0.
    unit->SetBasicsQuantity(CPodFloat(0));
    unit->SetSupplyState(2);
    unit->SetTraining(CPodFloat(0));
    unit->SetExperience(CPodFloat(0));
    unit->SetFitness(CPodFloat(0));
    EXPECT_NEAR(CPodFloatToDouble(unit->GetSupplyShortageFactor()), 6.72, 0.01);
    unit->SetSupplyState(1);
    EXPECT_NEAR(CPodFloatToDouble(unit->GetSupplyShortageFactor()), 2.0 * 1.1 * 1.2 * 2.0, 0.01);
}

// The stress that presses a routing unit into being overrun: the shortage
// factor once supplies run short, else its quality, 0.8 for a trained,
// experienced and fit unit up to 1.2 for one that is none of them.
TEST_F(SupplyTest, StressFactorFromSuppliesElseFromQuality)
{
    ScenRealForce* unit = MakeBare(PlainType(100, 100, 0));
    unit->SetPersonnel(100);
    struct Case {
        double basics; // held out of 100
        double quality; // training, experience and fitness alike
        double expected;
    };
    const Case cases[] = {
        {50, 1.0, 0.8},
        {50, 0.0, 1.2},
        {50, 0.5, 1.0},
        {34, 1.0, 0.8}, // a supply share of 0.34 is not short
        // Short: the shortage factor, its supply share 0.3 giving 1.04.
        {30, 1.0, 1.04 * 0.8},
        // Nothing held: 2.0 for the share, 2.0 for the basics.
        {0, 0.0, 2.0 * 1.2 * 2.0},
    };
    for (const Case& c : cases) {
        unit->SetBasicsQuantity(CPodFloat(c.basics));
        unit->SetTraining(CPodFloat(c.quality));
        unit->SetExperience(CPodFloat(c.quality));
        unit->SetFitness(CPodFloat(c.quality));
        EXPECT_NEAR(CPodFloatToDouble(unit->GetStressFactor()), c.expected, 0.005) << c.basics << " " << c.quality;
        if (c.basics < 33) {
            EXPECT_EQ(unit->GetStressFactor(), unit->GetSupplyShortageFactor()) << c.basics;
        }
    }
}

TEST_F(SupplyTest, PendingSuppliesAddUpUntilCleared)
{
    ScenRealForce* unit = MakeBare(estab.alliedPlatoon);
    unit->SetPendingAmmo(5);
    ScenDump dump;
    dump.SetAmmo(10);
    dump.SetBasics(3);
    dump.SetFuel(7);
    unit->AddPendingSupplies(dump);
    unit->AddPendingSupplies(dump);
    EXPECT_EQ(unit->GetPendingAmmo(), 25);
    EXPECT_EQ(unit->GetPendingBasics(), 6);
    EXPECT_EQ(unit->GetPendingFuel(), 14);
    unit->ClearPendingSupplies();
    EXPECT_EQ(unit->GetPendingAmmo() + unit->GetPendingBasics() + unit->GetPendingFuel(), 0);
    unit->SetLastResupplyTime(ZRDateTime(77));
    EXPECT_EQ(unit->GetLastResupplyTime(), ZRDateTime(77));
}

TEST_F(SupplyTest, InitialLevelsFillLoadsAndDropUnusableAmmunition)
{
    ScenRealForce* unit = Battalion(300, 10);
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 200));
    unit->AddAmmoHolding(ScenUnitAmmo(estab.smallArmsAmmo, 5));
    unit->AddAmmoHolding(ScenUnitAmmo(estab.heShell, 40)); // the type's mortars would; the unit has none
    ASSERT_GT(estab.alliedInfantry->GetUnitAmmoQuantity(estab.heShell), 0);
    unit->SetInitialFuelLevel(CPodFloat(0.5));
    unit->ApplyInitialLevels();
    EXPECT_EQ(unit->GetFuelQuantity(), CPodFloat(1000) * CPodFloat(0.5) * CPodFloat(0.5));
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(300));
    EXPECT_EQ(unit->GetAmmoQuantity(estab.smallArmsAmmo),
              estab.alliedInfantry->GetUnitAmmoQuantity(estab.smallArmsAmmo) / 2);
    EXPECT_EQ(unit->GetAmmoQuantity(estab.heShell), 0);

    unit->ApplyInitialBasicsLevel(CPodFloat(2));
    EXPECT_EQ(unit->GetInitialBasicsLevel(), CPodFloat(2));
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat(600));
    EXPECT_EQ(unit->GetBasicsLevel(), CPodFloat(2));
}

} // namespace
