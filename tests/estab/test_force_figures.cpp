/*
 * Checks what a unit type derives from its equipment: firepower by range band, ranges, weapon and
 * vehicle counts, armour, and the supplies it carries. Tests give weapons and vehicles hand-picked
 * numbers, assign them to a force, call ComputeFigures or ComputeSupplies and then read the
 * results; after a change of equipment they compute again before reading. In the firepower tables
 * index 1 includes weapons that must deploy to fire, while index 0 leaves them out. Further tests
 * carry the results through storage at data versions 135 to 139 and push quantities and crews to
 * the limits of 32 bits.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabExceptions.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "support/EstabFixture.h"
#include "support/PodArchiveSupport.h"
#include "support/RecordingAlerts.h"

using namespace estabtest;

namespace {

// The expected alert texts, one for each capped table, compared word for word. 32767 is the
// largest value a 16-bit table entry can hold.
const char* const kAPer = "APer firepower is more than 32767, will store as 32767";
const char* const kAArm = "AArm firepower is more than 32767, will store as 32767";
const char* const kAAir = "AAir firepower is more than 32767, will store as 32767";
const char* const kBombard = "Bombard firepower is more than 32767, will store as 32767";

// Add, Weapon and Vehicle leave ownership with the fixture's database, so tests use plain pointers
// and free nothing. Those pointers end with the fixture.
class FiguresTest : public EstabTest {
protected:
    template <class T>
    T* Add(const char* name = "")
    {
        CPtr<T> record(new T());
        record->SetName(name);
        m_database.Add(record.Get());
        return record.Get();
    }

    // A weapon of type "other": its anti-personnel firepower is rate x accuracy.
    EstabWeapon* Weapon(bool mustDeploy = false, int crew = 0, int type = kWeaponOther)
    {
        // The default crew of 0 asks for no men, so anti-personnel firepower is not scaled down
        // unless a test sets a crew on purpose.
        EstabWeapon* weapon = Add<EstabWeapon>();
        weapon->SetType(type);
        weapon->SetMustDeployToFire(mustDeploy);
        weapon->SetCrew(crew);
        return weapon;
    }

    // Fills in one fire type: the rate at normal rate of fire and a list of range and accuracy
    // pairs. Firepower is built on the product of the two. A penetration is passed only for
    // anti-armour fire.
    static void Perf(EstabWeapon& weapon, int fireType, CPodFloat rate,
                     std::initializer_list<std::pair<int, double>> items, double penetration = 0)
    {
        weapon.SetRateOfFire(fireType, kROFNormal, rate);
        estabfixture::FireTable(weapon, fireType, items, penetration);
    }

    // A cross-country consumption of 0 keeps the vehicle out of the fuelled count, so tests that
    // check that count pass a value.
    EstabVehicle* Vehicle(int type, double frontArmour = 0, double crossCountryFuel = 0)
    {
        EstabVehicle* vehicle = Add<EstabVehicle>();
        vehicle->SetType(type);
        vehicle->SetArmour(kArmourFront, CPodFloat(frontArmour));
        vehicle->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(crossCountryFuel));
        return vehicle;
    }

    // Collects all eight bands of one index, so that a whole table can be compared in one line.
    static std::vector<int> APer(const EstabForce& force, int index)
    {
        std::vector<int> values;
        for (int b = 0; b < EstabForce::kRangeBands; ++b)
            values.push_back(force.GetAPerFirepowerAtBand(index, b));
        return values;
    }

    CPodDatabase m_database;
};

TEST_F(FiguresTest, RangeBandsByRange)
{
    // A band reaches somewhat past its own range: band 5 stands for 1500 and takes 1100 to 1599,
    // so 1600 is the first range of band 6. Negative ranges fall into band 0, and from 2100
    // upwards everything falls into band 7, which keeps the result usable as a table index.
    const std::pair<int, int> cases[] = {{0, 0},    {99, 0},    {100, 1},   {249, 2},  {299, 2},
                                         {300, 3},  {599, 3},   {600, 4},   {1099, 4}, {1100, 5},
                                         {1599, 5}, {1600, 6},  {2099, 6},  {2100, 7}, {3000, 7},
                                         {3099, 7}, {-1, 0},    {-5000, 0}};
    for (const auto& [range, band] : cases)
        EXPECT_EQ(EstabForce::GetRangeBand(range), band) << range;
    EXPECT_EQ(EstabForce::GetRangeOfBand(5), 1500);
}

TEST_F(FiguresTest, FirepowerByRangeAndTheRangeQueries)
{
    EstabWeapon* gun = Weapon();
    Perf(*gun, kFireAntiPersonnel, CPodFloat(10.0),
         {{100, 1.0}, {250, 0.8}, {500, 0.6}, {1000, 0.4}, {1500, 0.2}, {3000, 0.1}});
    EstabForce* force = Add<EstabForce>();
    force->SetUnitEquipment(gun, 1);
    // Each band takes the first accuracy entry at or beyond its range, with no interpolation: band
    // 0 uses the 100 m entry, and band 6 already uses the 3000 m one, giving 1.
    force->ComputeFigures();
    // 10 x accuracy + 0.5, truncated: 8.0005 -> 8, 3.9990 -> 4, 1.0010 -> 1
    EXPECT_EQ(APer(*force, 1), (std::vector<int>{10, 10, 8, 6, 4, 2, 1, 1}));
    EXPECT_EQ(APer(*force, 0), APer(*force, 1));
    EXPECT_EQ(force->GetAPerFirepower(1, 3000), 1);
    // Firepower by range ends at 3000, although GetRangeBand still puts 3001 into band 7. The
    // cut-off is therefore a step of its own.
    EXPECT_EQ(force->GetAPerFirepower(1, 3001), 0);
    // By the band limits, 299 reads band 2 with its 8 and 600 reads band 4 with its 4.
    EXPECT_EQ(force->GetAPerFirepower(1, 299), 8);
    EXPECT_EQ(force->GetAPerFirepower(1, 600), 4);
    int16_t table[EstabForce::kRangeBands] = {};
    force->GetAPerFirepowerTable(1, table);
    EXPECT_EQ(table[3], 6);

    EXPECT_EQ(force->GetMaxAPerRange(1), 3000);
    // threshold int(10 x 0.33) = 3: band 5 is the first below it
    EXPECT_EQ(force->GetAPerEffectiveRange(), 1000);
    // The threshold is now 5. Band 4 holds 4 and is the first below it, so the answer is the range
    // of band 3.
    EXPECT_EQ(force->GetAPerEffectiveRange(CPodFloat(0.5)), 500);
    // threshold int(10 x 0.67) = 6 of the 100 m value: band 4 is the first below
    EXPECT_EQ(force->GetAPerFalloffRange(), 500);
    // In fixed point 0.9 is 3686/4096, so 10 x 0.9 comes to 8.999 and truncates to 8. Band 2 still
    // reaches 8 and band 3, with 6, does not; a threshold of 9 would have given 100.
    EXPECT_EQ(force->GetAPerFalloffRange(CPodFloat(0.9)), 250);

    // first zero at band 5
    EstabWeapon* shortGun = Weapon();
    Perf(*shortGun, kFireAntiPersonnel, CPodFloat(10.0), {{1000, 1.0}});
    // Removes the first gun, whose reach of 3000 would otherwise hide the limit of the short one.
    force->SetUnitEquipment(gun, 0);
    force->SetUnitEquipment(shortGun, 1);
    force->ComputeFigures();
    EXPECT_EQ(force->GetMaxAPerRange(1), 1000);

    // nothing at all
    force->ClearUnitEquipment();
    force->ComputeFigures();
    EXPECT_EQ(force->GetMaxAPerRange(1), 0);
    EXPECT_EQ(force->GetAPerEffectiveRange(), 0);
    EXPECT_EQ(force->GetAPerFalloffRange(), 0);
    // The full strength of a new unit type, since there are no vehicles to take crews from it.
    EXPECT_EQ(force->GetDismountedPersonnel(), 120);
    EXPECT_EQ(force->GetBombardFootprint(), 0);
}

TEST_F(FiguresTest, AntiPersonnelIsScaledToTheMenWhoCanServeTheWeapons)
{
    EstabWeapon* weapon = Weapon(false, 3);
    Perf(*weapon, kFireAntiPersonnel, CPodFloat(2.0), {{3000, 1.0}});
    Perf(*weapon, kFireAntiArmour, CPodFloat(2.0), {{3000, 1.0}}, 80.0);
    Perf(*weapon, kFireAntiAir, CPodFloat(1.0), {{3000, 1.0}});
    weapon->SetShellWeight(kFireAntiAir, CPodFloat(1.0));
    EstabForce* force = Add<EstabForce>();
    // Ten weapons with a crew of 3 need 30 men, so 15 men can serve half of them. Only the
    // anti-personnel table is scaled by this; anti-armour and anti-air keep their full values.
    force->SetPersonnel(15);
    force->SetUnitEquipment(weapon, 10);
    force->ComputeFigures();
    for (int b = 0; b < EstabForce::kRangeBands; ++b) {
        EXPECT_EQ(force->GetAPerFirepowerAtBand(1, b), 10) << b; // 20 x 15/30
        EXPECT_EQ(force->GetAArmFirepowerAtBand(1, b), 200) << b; // 10 x 2 x 1 x 10
        EXPECT_EQ(force->GetAAirFirepowerAtBand(1, b), 10) << b;
    }
    EXPECT_EQ(force->GetClassedWeaponCount(), 10);
    // A weapon of type "other" counts as a classed weapon but not as a gun.
    EXPECT_EQ(force->GetGunCount(), 0);
    EXPECT_EQ(force->GetDismountedPersonnel(), 15);
    // the effective anti-armour range of a flat table is its maximum range
    EXPECT_EQ(force->GetAArmEffectiveRange(), 3000);
    EXPECT_EQ(force->GetMaxAAirRange(1), 3000);
}

TEST_F(FiguresTest, WeaponsThatMustDeployAddToIndexOneOnly)
{
    EstabWeapon* weapon = Weapon(true, 3);
    Perf(*weapon, kFireAntiPersonnel, CPodFloat(2.0), {{3000, 1.0}});
    EstabForce* force = Add<EstabForce>();
    // The starting strength of 120 covers the 30 men needed, so index 1 shows the unscaled 10 x 2
    // = 20.
    force->SetUnitEquipment(weapon, 10);
    force->ComputeFigures();
    EXPECT_EQ(APer(*force, 0), std::vector<int>(8, 0));
    EXPECT_EQ(APer(*force, 1), std::vector<int>(8, 20));
}

TEST_F(FiguresTest, AntiPersonnelCapAndRounding)
{
    struct Case {
        // Fixed point with 12 fraction bits, given raw so that the cases land exactly on and just
        // beside the rounding limit: 134211584 / 4096 = 32766.5.
        int32_t rateRaw;
        int stored;
        size_t alerts;
    };
    // 40000.2, 32766.5 (+0.5 is exactly 32767.0) and 32766.4
    const Case cases[] = {{163840819, 32767, 1}, {134211584, 32767, 0}, {134211174, 32766, 0}};
    for (const Case& c : cases) {
        EstabWeapon* weapon = Weapon(true);
        // An accuracy entry at range 0 reaches band 0 only, and a weapon that must deploy leaves
        // index 0 empty. That leaves a single table entry that can pass the limit, so the number
        // of alerts is exact.
        Perf(*weapon, kFireAntiPersonnel, FromRaw(c.rateRaw), {{0, 1.0}});
        EstabForce* force = Add<EstabForce>();
        force->SetUnitEquipment(weapon, 1);
        testsupport::RecordingAlerts alerts;
        // The limit is compared after 0.5 has been added: 40000.7 is above 32767 and raises the
        // alert, 32767.0 is not above it and is stored silently, and 32766.9 truncates to 32766.
        force->ComputeFigures();
        EXPECT_EQ(force->GetAPerFirepowerAtBand(1, 0), c.stored) << c.rateRaw;
        EXPECT_EQ(force->GetAPerFirepowerAtBand(1, 1), 0);
        // Has to stop the test on a mismatch, because texts[0] below must exist.
        ASSERT_EQ(alerts.texts.size(), c.alerts) << c.rateRaw;
        if (c.alerts) {
            EXPECT_EQ(alerts.texts[0], kAPer);
        }
    }
}

TEST_F(FiguresTest, EveryCappedTableRaisesItsOwnAlert)
{
    EstabWeapon* weapon = Weapon(true);
    // With ten weapons this gives 40000, past the limit. Anti-air fire reaches the same 40000 with
    // a shell weight of 1.
    Perf(*weapon, kFireAntiPersonnel, CPodFloat(4000.0), {{0, 1.0}});
    Perf(*weapon, kFireAntiArmour, CPodFloat(4000.0), {{0, 1.0}}, 80.0);
    Perf(*weapon, kFireAntiAir, CPodFloat(4000.0), {{0, 1.0}});
    weapon->SetShellWeight(kFireAntiAir, CPodFloat(1.0));
    // 10 x 100 x 100 x (pi x 10 / 750) = 4174.8 a weapon
    Perf(*weapon, kFireBombard, CPodFloat(10.0), {{1000, 1.0}});
    weapon->SetBurstRadius(kFireBombard, 100);
    EstabForce* force = Add<EstabForce>();
    force->SetUnitEquipment(weapon, 10);
    force->SetCanBombard(true);
    testsupport::RecordingAlerts alerts;
    force->ComputeFigures();
    // Comparing the whole list fixes the order of the tables as well as the number of alerts, one
    // for each table.
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{kAPer, kAArm, kAAir, kBombard}));
    EXPECT_EQ(force->GetAPerFirepowerAtBand(1, 0), 32767);
    EXPECT_EQ(force->GetAArmFirepowerAtBand(1, 0), 32767);
    EXPECT_EQ(force->GetAAirFirepowerAtBand(1, 0), 32767);
    EXPECT_EQ(force->GetBombardFirepower(1), 32767);
    EXPECT_EQ(force->GetBombardFirepower(0), 0);
    // 200 is twice the burst radius, and the root of 400000, 632.46, is truncated.
    EXPECT_EQ(force->GetBombardFootprint(), 632); // sqrt (200 x 200 x 10)
}

TEST_F(FiguresTest, BombardFiguresWithAndWithoutTheCapability)
{
    EstabWeapon* howitzer = Weapon(true, 6, kWeaponGun);
    Perf(*howitzer, kFireBombard, CPodFloat(3.0), {{12000, 0.5}});
    howitzer->SetBurstRadius(kFireBombard, 30);
    howitzer->SetMinRange(kFireBombard, 500);
    EstabWeapon* mortar = Weapon(false, 2, kWeaponMortar);
    Perf(*mortar, kFireBombard, CPodFloat(4.0), {{800, 1.0}});
    mortar->SetBurstRadius(kFireBombard, 10);
    mortar->SetMinRange(kFireBombard, 100);
    EstabForce* force = Add<EstabForce>();
    force->SetUnitEquipment(howitzer, 4);
    force->SetUnitEquipment(mortar, 2);

    // Without the capability, firepower and accuracy stay zero, while ranges, footprint and gun
    // count are worked out all the same.
    force->ComputeFigures();
    EXPECT_EQ(force->GetBombardFirepower(0), 0);
    EXPECT_EQ(force->GetBombardFirepower(1), 0);
    EXPECT_EQ(force->GetBombardAccuracy(), CPodFloat());
    EXPECT_EQ(force->GetMinBombardRange(0), 100);
    EXPECT_EQ(force->GetMaxBombardRange(0), 800);
    // At index 1 both limits are the howitzer's. The mortar also adds firepower there, but its
    // shorter minimum of 100 does not show.
    EXPECT_EQ(force->GetMinBombardRange(1), 500);
    EXPECT_EQ(force->GetMaxBombardRange(1), 12000);
    // The mortars' 20 x 20 x 2 is not added in; the root of the sum would have been 123.
    EXPECT_EQ(force->GetBombardFootprint(), 120); // sqrt (60 x 60 x 4)
    // Four howitzers and two mortars: both weapon types count as guns.
    EXPECT_EQ(force->GetGunCount(), 6);

    force->SetCanBombard(true);
    // Accuracy plays no part in bombard firepower: the howitzer's 0.5 is missing from its product
    // and enters only the average. The factor 171/4096 is pi x 10 / 750 cut to 12 fraction bits,
    // and adding 2048, one half, before the shift rounds the sum to the nearest whole number.
    force->ComputeFigures();
    // howitzer: 3 x 30 x 30 x 171/4096 = raw 461700 each; mortar: 4 x 10 x 10 = raw 68400 each
    EXPECT_EQ(force->GetBombardFirepower(0), 33);  // (136800 + 2048) >> 12
    EXPECT_EQ(force->GetBombardFirepower(1), 484); // (1846800 + 136800 + 2048) >> 12
    // (4 x 0.5 + 2 x 1.0) / 6
    EXPECT_EQ(force->GetBombardAccuracy().GetRaw(), (4 * 2048 + 2 * 4096) / 6);
}

TEST_F(FiguresTest, ArmourValue)
{
    EstabForce* force = Add<EstabForce>();
    force->SetUnitEquipment(Vehicle(kVehicleTank, 50.0), 2);
    force->ComputeFigures();
    EXPECT_EQ(force->GetArmourValue(), 12); // int (100 / 80 x 10)
    EXPECT_EQ(force->GetAFVCount(), 2);

    EstabForce* cars = Add<EstabForce>();
    cars->SetUnitEquipment(Vehicle(kVehicleArmouredCar, 5.0), 1);
    cars->ComputeFigures();
    // 5 / 80 x 10 is about 0.6 and would truncate to 0, but a force with an armoured car still
    // gets at least 1.
    EXPECT_EQ(cars->GetArmourValue(), 1);

    EstabForce* trucks = Add<EstabForce>();
    trucks->SetUnitEquipment(Vehicle(kVehicleTruck, 5.0, 1.0), 3);
    trucks->ComputeFigures();
    // Armour on trucks does not count: 3 x 5 / 80 x 10 would otherwise have given 1.
    EXPECT_EQ(trucks->GetArmourValue(), 0);
    EXPECT_EQ(trucks->GetNonAFVCount(), 3);
    EXPECT_EQ(trucks->GetFuelledVehicleCount(), 3);
}

TEST_F(FiguresTest, MountedWeaponsCountByCarrier)
{
    EstabWeapon* gun = Weapon(false, 0, kWeaponGun);
    Perf(*gun, kFireAntiPersonnel, CPodFloat(1.0), {{500, 1.0}});
    EstabWeapon* mg = Weapon(false, 1, kWeaponSmallArm);
    struct Case {
        int vehicleType;
        int guns, classed, afv, nonAfv, mountedGuns, mountedClassed;
    };
    // Each row is for three carriers with one gun and two machine guns apiece, hence the 3s and
    // 6s. A tank moves both kinds into the AFV-mounted counts and a truck keeps both in the
    // general ones. Self-propelled artillery splits them: its guns count as guns and its machine
    // guns as mounted, although the carrier itself is not an AFV.
    const Case cases[] = {
        {kVehicleTank, 0, 0, 3, 0, 3, 6},
        {kVehicleTruck, 3, 6, 0, 3, 0, 0},
        {kVehicleSelfPropelledArtillery, 3, 0, 0, 3, 0, 6},
    };
    for (const Case& c : cases) {
        EstabVehicle* carrier = Vehicle(c.vehicleType);
        carrier->SetCrew(2);
        carrier->SetSubEquipment(gun, 1);
        carrier->SetSubEquipment(mg, 2);
        EstabForce* force = Add<EstabForce>();
        force->SetPersonnel(10);
        force->SetUnitEquipment(carrier, 3);
        force->ComputeFigures();
        EXPECT_EQ(force->GetGunCount(), c.guns) << c.vehicleType;
        EXPECT_EQ(force->GetClassedWeaponCount(), c.classed) << c.vehicleType;
        EXPECT_EQ(force->GetAFVCount(), c.afv) << c.vehicleType;
        EXPECT_EQ(force->GetNonAFVCount(), c.nonAfv) << c.vehicleType;
        EXPECT_EQ(force->CountAFVMountedGuns(), c.mountedGuns) << c.vehicleType;
        EXPECT_EQ(force->CountAFVMountedClassedWeapons(), c.mountedClassed) << c.vehicleType;
        // Only vehicle crews are taken off the strength: 10 - 3 x 2 = 4. The crews of the mounted
        // machine guns are not.
        EXPECT_EQ(force->GetDismountedPersonnel(), 4);
        // the mounted gun fires whatever carries it; 3 gun crews of 0 and 6 MG crews of 1
        EXPECT_EQ(force->GetAPerFirepowerAtBand(1, 0), 3);
    }
}

// Builds a full chain from side to unit type, with equipment nested three deep: truck, mortar,
// bipod. SetUp runs anew for each test, so a test may take the tree apart without affecting the
// others.
class SuppliesTest : public FiguresTest {
protected:
    void SetUp() override
    {
        side = Add<EstabSide>("side");
        // Differs from the 2.5 of a new side, so a result based on 2.0 shows that the rate was
        // really looked up through the tree.
        side->SetBasicsConsumptionRate(CPodFloat(2.0));
        EstabNation* nation = Add<EstabNation>("nation");
        side->AddNation(nation);
        service = Add<EstabService>("army");
        nation->AddService(service);
        a = Add<EstabAmmo>("a");
        b = Add<EstabAmmo>("b");
        c = Add<EstabAmmo>("c");
        stale = Add<EstabAmmo>("stale");

        rifle = Weapon(false, 0, kWeaponSmallArm);
        Perf(*rifle, kFireAntiPersonnel, CPodFloat(1.0), {{300, 1.0}});
        rifle->SetAmmo(kFireAntiPersonnel, a);
        rifle->SetLoad(kFireAntiPersonnel, 50);
        // ammunition without a range table is not carried
        rifle->SetAmmo(kFireSmoke, c);
        rifle->SetLoad(kFireSmoke, 7);

        mortar = Weapon(true, 0, kWeaponMortar);
        Perf(*mortar, kFireBombard, CPodFloat(1.0), {{2000, 1.0}});
        mortar->SetAmmo(kFireBombard, b);
        mortar->SetLoad(kFireBombard, 10);
        bipod = Weapon(false, 0, kWeaponSmallArm);
        Perf(*bipod, kFireAntiPersonnel, CPodFloat(1.0), {{600, 1.0}});
        bipod->SetAmmo(kFireAntiPersonnel, a);
        bipod->SetLoad(kFireAntiPersonnel, 100);
        // The bipod can be reached only through the mortar on a truck, so its ammunition shows
        // whether the walk goes below the first level.
        mortar->SetSubEquipment(bipod, 2);
        truck = Vehicle(kVehicleTruck, 0, 2.0);
        truck->SetSubEquipment(mortar, 1);

        force = Add<EstabForce>("company");
        service->AddForce(force);
        force->SetPersonnel(100);
        force->SetBasicsConsumptionRateModifier(CPodFloat(1.5));
        force->SetUnitEquipment(rifle, 10);
        force->SetUnitEquipment(truck, 5);
        // No weapon in the tree uses this ammunition. A successful run has to drop the line, and a
        // failed one has to leave it.
        force->SetUnitAmmo(stale, 99);
    }

    EstabSide* side = nullptr;
    EstabService* service = nullptr;
    EstabAmmo *a = nullptr, *b = nullptr, *c = nullptr, *stale = nullptr;
    EstabWeapon *rifle = nullptr, *mortar = nullptr, *bipod = nullptr;
    EstabVehicle* truck = nullptr;
    EstabForce* force = nullptr;
};

TEST_F(SuppliesTest, BasicsFuelAndAmmunitionToAnyDepth)
{
    force->ComputeSupplies();
    EXPECT_EQ(force->GetBasicsQuantity(), CPodFloat(600.0)); // 2.0 x 1.5 x 100 x 2
    // The 12.0 is the fuel load a new unit type starts with; the rifles use no fuel.
    EXPECT_EQ(force->GetFuelQuantity(), CPodFloat(120.0));   // 2.0 x 5 x 12.0
    // The whole list is compared, not single quantities, which also proves that the stale line is
    // gone and that the smoke ammunition got no line.
    std::vector<std::pair<EstabAmmo*, int>> lines;
    for (auto it = force->GetUnitAmmoIterator(); !it.AtEnd(); it.Next())
        lines.emplace_back(it.Current().GetAmmo(), it.Current().GetQuantity());
    // a: 10 rifles x 50 + 5 x 2 bipods x 100; b: 5 mortars x 10
    EXPECT_EQ(lines, (std::vector<std::pair<EstabAmmo*, int>>{{a, 1500}, {b, 50}}));
    // Has to run after ComputeSupplies. The figures look only one level down and could not reach
    // the bipods' share themselves, so the total, 1500 + 50, comes from the ammunition lines.
    force->ComputeFigures();
    EXPECT_EQ(force->GetTotalAmmo(), 1550);
}

TEST_F(SuppliesTest, ACycleOfMountedItemsIsAnErrorAndChangesNothing)
{
    // a damaged file: the bipod is armed with itself
    EstabWeapon* armed = Weapon(false, 0, kWeaponSmallArm);
    // This weapon points at the bipod when it is stored. Loading its bytes into the bipod makes
    // the bipod point at itself, because the reference is resolved through the same database.
    armed->SetSubEquipment(bipod, 1);
    const Bytes bytes = podtest::StoreBytes(*armed, 139, &m_database);
    ASSERT_EQ(podtest::LoadBytes(*bipod, bytes, 139, &m_database), 0u);
    ASSERT_TRUE(bipod->HasArmamentCycle());

    // A marker that no computation here would produce, so that an overwritten value would show
    // after the exception.
    force->SetBasicsQuantity(CPodFloat(7.0));
    // The whole tree has to be walked before any result is written. The checks below find the old
    // ammunition line, no new one and the old basics.
    EXPECT_THROW(force->ComputeSupplies(), EstabArmamentCycleException);
    EXPECT_EQ(force->GetUnitAmmoQuantity(stale), 99);
    EXPECT_EQ(force->GetUnitAmmoQuantity(a), 0);
    EXPECT_EQ(force->GetBasicsQuantity(), CPodFloat(7.0));
    // the figures walk one level only and are not troubled
    force->ComputeFigures();
    // One mortar on each of the 5 trucks, found one level down, which is above the cycle.
    EXPECT_EQ(force->GetGunCount(), 5);
}

TEST_F(SuppliesTest, AUnitTypeWithoutAServiceTakesTheDefaultsAndCanBeDeleted)
{
    service->RemoveForce(force);
    ASSERT_EQ(force->GetService(), nullptr);
    EXPECT_EQ(force->GetBasicsConsumption(), CPodFloat(3.75)); // 2.5 x 1.5
    force->ComputeSupplies();
    // 3.75 x 100 men x 2, so the supplies use the same fallback rate as the getter.
    EXPECT_EQ(force->GetBasicsQuantity(), CPodFloat(750.0));
    EXPECT_STREQ(force->GetCommanderRankName(), "");
    const int before = m_database.CountObjects(EstabForce::StaticClassNumber());
    // The pointer must not be used after this, so the result is checked through the database's
    // count.
    force->Delete();
    EXPECT_EQ(m_database.CountObjects(EstabForce::StaticClassNumber()), before - 1);
    EXPECT_TRUE(service->GetForces().empty());

    // a service that reaches no side
    EstabService* lone = Add<EstabService>("lone");
    EstabForce* other = Add<EstabForce>("other");
    lone->AddForce(other);
    // A chain that ends before a side gets the same fallback as having no service: 2.5 x 1.0.
    EXPECT_EQ(other->GetBasicsConsumption(), CPodFloat(2.5));
    // Unlike the first force, this one is still in its service's list. Deleting it has to take it
    // out of there as well, or the list would keep an entry for a deleted record.
    other->Delete();
    EXPECT_TRUE(lone->GetForces().empty());
}

TEST_F(FiguresTest, TaskTypesOutsideTheTableAreNotCapable)
{
    EstabForce force;
    // Codes on both sides of the table have to be caught before they are used as an index. They
    // are reported as not capable and map to themselves.
    for (int t : {-1, 27, 255}) {
        EXPECT_FALSE(force.IsCapable(t));
        EXPECT_EQ(force.GetPlanTaskType(t), t);
        EXPECT_EQ(force.GetExecuteTaskType(t), t);
    }
}

TEST_F(FiguresTest, DisplayTexts)
{
    struct Case {
        // A function pointer, so that one table can drive all the text functions.
        const char* (*text)(int);
        int code;
        const char* expected;
    };
    // Sub-types are grouped by hundreds, so the gaps have to be handled inside a group, as with
    // 19, 109 and 304, and for a group without texts, as with 400. An unknown code gives an empty
    // text and not null, which EXPECT_STREQ would reject.
    const Case cases[] = {
        {GetForceTypeText, 0, "Infantry"},         {GetForceTypeText, 3, "Logistics"},
        {GetForceTypeText, 4, ""},                 {GetSubForceTypeText, 2, "Motorised Infantry"},
        {GetSubForceTypeText, 7, "Anti-Tank Infantry"}, {GetSubForceTypeText, 10, "Heavy Weapons Infantry"},
        {GetSubForceTypeText, 18, "Non armoured HQ"}, {GetSubForceTypeText, 19, ""},
        {GetSubForceTypeText, 107, "Flame-thrower AFV"}, {GetSubForceTypeText, 109, ""},
        {GetSubForceTypeText, 206, "SP Howitzer"}, {GetSubForceTypeText, 223, "Para Arty"},
        {GetSubForceTypeText, 302, "Bridge Eng"}, {GetSubForceTypeText, 304, ""},
        {GetSubForceTypeText, 400, ""},            {GetSubForceTypeText, -1, ""},
        {GetForceSizeText, 0, "Army Group"},       {GetForceSizeText, 8, "Section"},
        {GetForceSizeText, 9, ""},                 {GetCombatClassText, 1, "Line Support"},
        {GetCombatClassText, 5, "Static"},         {GetTargetClassText, 2, "Soft"},
        {GetMoveTypeText, 2, "Half-Tracked"},      {GetMoveTypeText, 6, ""},
        {GetDeploymentTypeText, 1, "Taking Cover"}, {GetDeploymentTypeText, 3, "Dug In"},
        {GetPictureSymbolText, 5, "Anti Tank Gun"}, {GetPictureSymbolText, 9, "Self Propelled Artillery"},
        {GetPictureSymbolText, 26, "Motorcycle"},  {GetPictureSymbolText, 27, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text(c.code), c.expected) << c.expected << " " << c.code;
}

TEST_F(FiguresTest, ComputedFiguresAcrossTheDataVersions)
{
    EstabWeapon* flak = Weapon(false, 2, kWeaponGun);
    Perf(*flak, kFireAntiAir, CPodFloat(5.0), {{2000, 1.0}});
    flak->SetShellWeight(kFireAntiAir, CPodFloat(1.0));
    Perf(*flak, kFireAntiPersonnel, CPodFloat(2.0), {{1000, 1.0}});
    EstabVehicle* truck = Vehicle(kVehicleTruck, 0, 1.0);
    EstabForce* force = Add<EstabForce>("flak battery");
    force->SetType(kForceArtillery);
    force->SetSubType(220);
    force->SetUnitEquipment(flak, 4);
    force->SetUnitEquipment(truck, 3);
    force->ComputeFigures();
    // Makes sure there is something to lose: with zeros here the comparisons in the loop could
    // pass even if nothing had been stored.
    ASSERT_GT(force->GetAAirFirepowerAtBand(1, 6), 0);
    ASSERT_EQ(force->GetFuelledVehicleCount(), 3);

    for (int version = 135; version <= 139; ++version) {
        const Bytes bytes = podtest::StoreBytes(*force, version, &m_database);
        EstabForce read;
        ASSERT_EQ(podtest::LoadBytes(read, bytes, version, &m_database), 0u) << version;
        // Storing the copy at the same version has to give the same bytes, which also covers
        // values the loop does not read.
        EXPECT_EQ(podtest::StoreBytes(read, version, &m_database), bytes) << version;
        // At 135 the sub-type is derived from the type, 2 x 100. From 136 on it is stored, and 220
        // still fits the single byte used up to 137.
        EXPECT_EQ(read.GetSubType(), version >= 136 ? 220 : 200) << version;
        // 135 and 136 store no fuelled count, so there the 3 comes from counting the trucks again
        // on loading.
        EXPECT_EQ(read.GetFuelledVehicleCount(), 3) << version;
        EXPECT_EQ(read.GetGunCount(), 4);
        for (int b = 0; b < EstabForce::kRangeBands; ++b) {
            EXPECT_EQ(read.GetAPerFirepowerAtBand(1, b), force->GetAPerFirepowerAtBand(1, b));
            EXPECT_EQ(read.GetAAirFirepowerAtBand(0, b), version >= 138 ? force->GetAAirFirepowerAtBand(0, b) : 0)
                << version;
        }
        // Without this, the 200 left behind by the first pass would be stored at 136 and later,
        // and the expected 220 would fail.
        force->SetSubType(220); // storing at 135 sets it from the type
    }
}

} // namespace

namespace {

TEST_F(FiguresTest, CapabilityTaskTypesSurviveStorageAsUnsignedBytes)
{
    EstabForce* force = Add<EstabForce>();
    // A copy, so the changes take effect only when SetCapability hands it back.
    EstabCapability destroy = force->GetCapability(6);
    destroy.SetCapable(true);
    destroy.SetPlanTaskType(14);
    destroy.SetExecuteTaskType(3);
    force->SetCapability(6, destroy);
    EstabCapability odd = force->GetCapability(20);
    // 200 lies above 127, so a signed byte would bring it back as -56. The execute task type of
    // the same entry is left alone and must still be 20.
    odd.SetPlanTaskType(200); // only a damaged or foreign file holds such a code
    force->SetCapability(20, odd);

    const Bytes bytes = podtest::StoreBytes(*force, 139, &m_database);
    EstabForce read;
    ASSERT_EQ(podtest::LoadBytes(read, bytes, 139, &m_database), 0u);
    EXPECT_TRUE(read.IsCapable(6));
    EXPECT_EQ(read.GetPlanTaskType(6), 14);
    EXPECT_EQ(read.GetExecuteTaskType(6), 3);
    EXPECT_EQ(read.GetPlanTaskType(20), 200);
    EXPECT_EQ(read.GetExecuteTaskType(20), 20);
}

} // namespace

namespace {

TEST_F(FiguresTest, LargeFootprintsStayExact)
{
    // d x d x n = 2000 x 2000 x 100 is far past what 32-bit fixed point can hold
    EstabWeapon* rockets = Weapon(true, 0, kWeaponRocketLauncher);
    Perf(*rockets, kFireBombard, CPodFloat(1.0), {{5000, 1.0}});
    // The footprint uses the diameter, twice this radius.
    rockets->SetBurstRadius(kFireBombard, 1000);
    EstabForce* force = Add<EstabForce>();
    force->SetUnitEquipment(rockets, 100);
    force->ComputeFigures();
    // The product is 400000000, while a 32-bit value with 12 fraction bits ends just below 524288.
    // The root is exactly 20000, so lost digits would show.
    EXPECT_EQ(force->GetBombardFootprint(), 20000);
    EXPECT_EQ(force->GetMaxBombardRange(1), 5000);
}

} // namespace

// CheckHoldingTotals adds up quantities and crews, the vehicle before what is mounted on it, and
// throws at the item that takes a total past 2147483647. Naming that item in the message tells the
// user which holding to look at.
TEST_F(FiguresTest, HoldingsThatCannotBeAddedUpInThirtyTwoBitsAreRefusedByName)
{
    EstabWeapon* mg = Weapon(false, 1, kWeaponSmallArm);
    mg->SetName("MG");
    EstabVehicle* tank = Vehicle(kVehicleTank);
    tank->SetName("Tank");
    tank->SetSubEquipment(mg, 2);
    // The tank always carries two MGs. A crew total of exactly INT32_MAX still fits; one MG
    // crewman each then adds 2 and is refused at the MG. INT32_MAX tanks fit as a quantity, but
    // their MGs would be twice as many. INT32_MIN is refused at the tank, because its magnitude is
    // one more than INT32_MAX.
    struct Case {
        int tankCrew, tanks, mgCrew;
        const char* refusedAt; // null: the totals fit
    } cases[] = {
        {5, 10, 1, nullptr},
        {INT32_MAX, 1, 0, nullptr},
        {INT32_MAX, 2, 1, "Tank"},
        {INT32_MAX, 1, 1, "MG"},
        {1, 1, INT32_MAX, "MG"},     // two MGs of that crew
        {0, INT32_MAX, 0, "MG"},     // the mounted MGs' count
        {0, INT32_MIN, 0, "Tank"},   // magnitudes, whatever the sign
    };
    for (const Case& c : cases) {
        tank->SetCrew(c.tankCrew);
        mg->SetCrew(c.mgCrew);
        EstabForce* force = Add<EstabForce>("Tank Company");
        // A negative strength plays no part in the check, but it puts the dismounted count at the
        // end to the test.
        force->SetPersonnel(-5);
        force->SetUnitEquipment(tank, c.tanks);
        if (c.refusedAt == nullptr) {
            EXPECT_NO_THROW(force->CheckHoldingTotals()) << c.tankCrew << " " << c.tanks;
        } else {
            // Only this exception type is caught, so any other would fail the test. The full text
            // is compared to fix both names in it.
            try {
                force->CheckHoldingTotals();
                ADD_FAILURE() << "not refused: " << c.tankCrew << " " << c.tanks << " " << c.mgCrew;
            } catch (const EstabHoldingsTooLargeException& e) {
                EXPECT_EQ(std::string(e.what()), std::string("The holdings of unit type 'Tank Company' cannot be "
                                                             "added up: with '") +
                                                     c.refusedAt + "' their quantities or crews come to more than "
                                                                   "2147483647");
            }
        }
        // the figures themselves stay defined whatever they are given
        force->ComputeFigures();
        // Reached by the refused cases too: ComputeFigures does not depend on the check having
        // passed, and its result must not drop below zero even with a strength of -5 and huge
        // crews.
        EXPECT_GE(force->GetDismountedPersonnel(), 0);
    }
}
