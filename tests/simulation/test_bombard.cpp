#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "scenario/units/DrawCounter.h"
#include "estab/EstabVehicle.h"
#include "scenario/units/UnitCombatRecords.h"
#include "simulation/BombardWeaponEntry.h"
#include "support/PodArchiveSupport.h"

using namespace simtest;

TEST(ExplosionFigures, ClassesAndSizes)
{
    CPodDatabase db;
    estabfixture::BuildSmallEstab(db);
    auto weapon = [&](int type, double calibre) {
        CPtr<EstabWeapon> w(new EstabWeapon());
        db.Add(w);
        w->SetType(type);
        w->SetCalibre(CPodFloat(calibre));
        return w.Get();
    };
    EstabWeapon* mortar = weapon(2, 81);
    EstabWeapon* gun75 = weapon(3, 75);
    EstabWeapon* gun150 = weapon(3, 150);
    EstabWeapon* rockets = weapon(4, 150);
    EstabWeapon* rifle = weapon(0, 8);

    int32_t cls = 4;
    int32_t rounds = 0;
    UpdateExplosionClass(mortar, 7, cls, rounds); // mortars only add rounds
    EXPECT_EQ(cls, 4);
    EXPECT_EQ(rounds, 7);
    UpdateExplosionClass(gun75, 3, cls, rounds);
    EXPECT_EQ(cls, 6);
    EXPECT_EQ(rounds, 3);
    UpdateExplosionClass(gun150, 5, cls, rounds);
    EXPECT_EQ(cls, 7);
    EXPECT_EQ(rounds, 5);
    UpdateExplosionClass(rifle, 100, cls, rounds); // small arms change nothing
    EXPECT_EQ(rounds, 5);
    UpdateExplosionClass(gun75, 2, cls, rounds); // no raise: the rounds add up
    EXPECT_EQ(cls, 7);
    EXPECT_EQ(rounds, 7);
    UpdateExplosionClass(rockets, 4, cls, rounds);
    EXPECT_EQ(cls, 8);
    EXPECT_EQ(rounds, 4);
    UpdateExplosionClass(gun150, 9, cls, rounds); // class 8 is never raised
    EXPECT_EQ(cls, 8);
    EXPECT_EQ(rounds, 13);

    const int32_t sizes[][4] = {{4, 4, 5, 10}, {5, 11, 12, 24}, {6, 5, 6, 12}, {7, 3, 4, 8}, {8, 3, 4, 8}};
    for (const auto& row : sizes) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(GetExplosionSize(row[0], row[1]), 0);
        EXPECT_EQ(GetExplosionSize(row[0], row[2]), 1);
        EXPECT_EQ(GetExplosionSize(row[0], row[3] - 1), 1);
        EXPECT_EQ(GetExplosionSize(row[0], row[3]), 2);
    }
    EXPECT_EQ(GetExplosionSize(11, 500), 0);
}

class BombardTest : public CombatTest {
public:
    void SetUp() override
    {
        CombatTest::SetUp();
        estab.howitzer->SetShellWeight(3, CPodFloat(15.0));
        estab.howitzer->SetCalibre(CPodFloat(75));
        battery = Place(MakeUnder(axisTop, estab.axisArtillery, "Batterie"), ZRPoint<int32_t>(5000, 9000));
        battery->SetDeployment(3);
    }

    ScenRealForce* battery = nullptr;
};

TEST_F(BombardTest, ExertionIsOneTwoOrThree)
{
    ScenBombardEvent* event = MakeBombard(battery, shooter->GetLocation());
    for (int code : {0, 1, 2, 5}) {
        event->GetTask()->SetRateOfFire(code);
        EXPECT_EQ(event->GetExertionFactor(), CPodFloat(code == 1 ? 2 : code == 2 ? 3 : 1)) << code;
    }
}

TEST_F(BombardTest, StoredFormRoundTripsWithItsDuration)
{
    ScenBombardEvent* event = MakeBombard(battery, shooter->GetLocation());
    EXPECT_EQ(event->GetDuration().GetMinutes(), 5u);
    event->SetDuration(ZRDuration(17));
    for (int32_t version : {163, 114}) {
        ScenBombardEvent* copy = AddNew<ScenBombardEvent>();
        EXPECT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*event, version, &db), version, &db), 0u);
        EXPECT_EQ(copy->GetDuration().GetMinutes(), 17u);
        EXPECT_EQ(copy->GetTask(), event->GetTask());
        EXPECT_EQ(copy->GetTypeCode(), 3);
    }
}

TEST_F(BombardTest, WithoutAmmunitionNothingHappens)
{
    const int32_t men = shooter->GetPersonnel();
    ScenBombardEvent* event = MakeBombard(battery, shooter->GetLocation());
    event->ExecuteStep();
    EXPECT_EQ(shooter->GetPersonnel(), men);
    EXPECT_EQ(shooter->GetLastBombardedTime(), ZRDateTime(0));
    EXPECT_FALSE(battery->HasFiredBombard());
    EXPECT_TRUE(animation->GetRecords().empty());
}

TEST_F(BombardTest, ABombardmentHitsFriendAndFoeUnderItInDrawOrder)
{
    Arm(battery, estab.heShell, 500);
    // A friendly unit of the battery's side shares the beaten zone.
    ScenRealForce* friendly = Place(MakeUnder(axisTop, estab.axisInfantry, "II. Btl"), ZRPoint<int32_t>(5010, 5010));
    const int32_t men = shooter->GetPersonnel();
    const int32_t friends = friendly->GetPersonnel();
    ScenBombardEvent* event = MakeBombard(battery, shooter->GetLocation());
    ZRRandom::SetSeed(777);
    event->ExecuteStep();
    // The draws of the step in their order: any change to it moves these.
    EXPECT_EQ(men - shooter->GetPersonnel(), 17);
    EXPECT_EQ(friends - friendly->GetPersonnel(), 23);
    EXPECT_EQ(battery->GetAmmoQuantity(estab.heShell), 492);
    EXPECT_EQ(ZRRandom::GetSeed(), 272646089);
    EXPECT_EQ(shooter->GetSuppression().GetRaw(), 614);
    EXPECT_EQ(shooter->GetBombardThreat(), 120);
    EXPECT_LT(battery->GetAmmoQuantity(estab.heShell), 500);
    EXPECT_EQ(shooter->GetLastBombardedTime(), scenario->GetCurrentTime());
    EXPECT_EQ(friendly->GetLastBombardedTime(), scenario->GetCurrentTime());
    EXPECT_TRUE(battery->HasFiredBombard());
    ASSERT_FALSE(animation->GetRecords().empty());
    EXPECT_EQ(animation->GetRecords()[0].kind, HeadlessAnimation::kBombardment);
    EXPECT_EQ(animation->GetRecords()[0].location, shooter->GetLocation());
    EXPECT_EQ(animation->GetRecords()[0].soundClass, 6); // a gun between 50 and 88 mm
}

TEST_F(BombardTest, EachEntryLaysItsOwnWeightAndSkipsUnitsWithoutFootprint)
{
    std::vector<BombardTarget> targets;
    const ZRRect<int32_t> square(4800, 4800, 5200, 5200);
    scenario->FindUnitsInRectangle(square, targets);
    ASSERT_EQ(targets.size(), 1u);
    BombardWeaponEntry entry;
    entry.burstRadius = CPodFloat(30);
    entry.effectArea = CPodFloat(100000);
    entry.effectRadius = CPodFloat(178);
    // Nothing fired: the salvo still counts one, but only armour can be hit.
    shooter->ClearEquipmentHoldings();
    ApplyBombardmentEffect(targets, entry, square, CPodFloat(60), 1);
    ApplyBombardmentEffect(targets, entry, square, CPodFloat(40), 1);
    // The unit's 400 x 200 footprint lies half in the square: a share of 0.5
    // of each entry's own weight.
    EXPECT_EQ(targets[0].zoneShare, CPodFloat(0.5));
    EXPECT_EQ(targets[0].weightReceived, CPodFloat(50));
    // A demolition does not count as a bombardment.
    EXPECT_EQ(shooter->GetLastBombardedTime(), ZRDateTime(0));
    // The counts are the unit's own after every entry, not sums.
    EXPECT_EQ(targets[0].exposedMen, shooter->GetPersonnel());
    EXPECT_EQ(targets[0].openAFVs + targets[0].closedAFVs, 0);

    // No frontage: no coverage and no effect.
    shooter->SetUnitFrontage(0);
    std::vector<BombardTarget> none;
    none.push_back(targets[0]);
    none[0].weightReceived = CPodFloat();
    none[0].exposedMen = 0;
    ApplyBombardmentEffect(none, entry, square, CPodFloat(60), 0);
    EXPECT_EQ(none[0].coverage, CPodFloat());
    EXPECT_EQ(none[0].exposedMen, 0);
}

// The vehicle losses of one weapon type's fire on a unit of armoured vehicles:
// the unit's holdings are replaced by vehicles of a type made for the case.
class BombardVehicleLossTest : public BombardTest {
public:
    EstabVehicle* Afv(double armour, bool openTop, int capacity)
    {
        EstabVehicle* vehicle = AddNew<EstabVehicle>();
        vehicle->SetType(kVehicleTank);
        vehicle->SetCrew(2);
        for (int aspect = 0; aspect < EstabVehicle::kArmourSides; ++aspect)
            vehicle->SetArmour(aspect, CPodFloat(armour));
        vehicle->SetHasOpenTop(openTop);
        vehicle->SetPersonnelCapacity(capacity);
        return vehicle;
    }

    EstabWeapon* Weapon(int type)
    {
        EstabWeapon* weapon = AddNew<EstabWeapon>();
        weapon->SetType(type);
        weapon->SetShellWeight(3, CPodFloat(10.0));
        return weapon;
    }

    // A unit of the type holding the vehicles, all of them exposed.
    BombardTarget Target(EstabForce* type, EstabVehicle* vehicle, int count, int menInOpenAFVs)
    {
        ScenRealForce* unit = Place(MakeUnder(alliedTop, type, "Armour"), ZRPoint<int32_t>(9000, 9000));
        unit->ClearEquipmentHoldings();
        unit->AddEquipmentHolding(ScenUnitEquipment(vehicle, count));
        unit->SetPersonnel(500);
        unit->RecountHoldings();
        BombardTarget target;
        target.unit = unit;
        (vehicle->HasOpenTop() ? target.openAFVs : target.closedAFVs) = count;
        target.menInOpenAFVs = menInOpenAFVs;
        // Vehicles as large as the beaten zone: the exposed area is the zone's.
        target.profileArea = CPodFloat(100000);
        return target;
    }

    static BombardWeaponEntry Entry(EstabWeapon* weapon, int rounds)
    {
        BombardWeaponEntry entry;
        entry.weapon = weapon;
        entry.number = 1;
        entry.rounds = CPodFloat(rounds);
        entry.burstRadius = CPodFloat(30);
        entry.effectArea = CPodFloat(10000);
        return entry;
    }
};

// Hits = rounded (hit chance x salvo): the hit chance stops at 0.8 and the
// exposed area at the beaten zone's; the salvo counts at least one shell, but
// a weapon that fired none hits nothing. Each hit on a closed vehicle takes
// three draws (the pick, the aspect and the kill).
TEST_F(BombardVehicleLossTest, HitsStopAtTheCapsAndNeedRoundsFired)
{
    EstabWeapon* gun = Weapon(kWeaponGun);
    const struct {
        double zoneShare;
        int rounds;
        int hits;
    } cases[] = {
        {1.0, 100, 8},  // hit chance 1.0 capped at 0.8, salvo 10
        {0.5, 400, 5},  // exposed area capped at the zone: chance 0.5, salvo 10
        {1.0, 0, 0},    // nothing fired
        {0.5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        BombardTarget target = Target(estab.alliedArmour, Afv(1000, false, 0), 20, 0);
        target.zoneShare = CPodFloat(c.zoneShare);
        ZRRandom::SetSeed(4242);
        unitstest::DrawCounter draws;
        ApplyBombardmentVehicleLosses(target, Entry(gun, c.rounds));
        // With hits the unit's vehicles are listed, one draw per holding.
        EXPECT_EQ(draws.Count(), c.hits == 0 ? 1 : 2 + 3 * c.hits);
    }
}

// A mortar's shell goes through armour as two thirds of its weight: with the
// same draws, a gun of the same shell weight destroys every vehicle it picks
// (kill chance 1.0) and the mortar only those whose kill draw is within 0.667.
TEST_F(BombardVehicleLossTest, AMortarPenetratesTwoThirdsOfItsShellWeight)
{
    EstabWeapon* gun = Weapon(kWeaponGun);
    EstabWeapon* mortar = Weapon(kWeaponMortar);
    EstabVehicle* vehicle = Afv(5.0, false, 0);
    int gunKills = 0;
    int mortarKills = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        int kills[2] = {0, 0};
        for (int w = 0; w < 2; ++w) {
            BombardTarget target = Target(estab.alliedArmour, vehicle, 100, 0);
            ZRRandom::SetSeed(seed * 7919);
            ApplyBombardmentVehicleLosses(target, Entry(w == 0 ? gun : mortar, 100));
            kills[w] = 100 - target.unit->GetEquipmentQuantity(vehicle);
        }
        EXPECT_GT(kills[0], 0);
        EXPECT_LE(kills[1], kills[0]) << "seed " << seed;
        gunKills += kills[0];
        mortarKills += kills[1];
    }
    EXPECT_LT(mortarKills, gunKills);
    EXPECT_GT(mortarKills, gunKills / 2);
}

// Each destroyed open-topped vehicle of a mounted unit kills its crew and at
// least one of the men riding in open vehicles, never more of them than ride.
TEST_F(BombardVehicleLossTest, PassengersDieOnlyInOpenVehiclesOfAMountedUnit)
{
    EstabWeapon* gun = Weapon(kWeaponGun);
    const struct {
        const char* name;
        bool mounted;
        bool openTop;
        int capacity;
        int riding;
        int passengers;
    } cases[] = {
        {"open, mounted", true, true, 10, 3, 3},
        {"nobody riding", true, true, 10, 0, 0},
        {"not mounted", false, true, 10, 3, 0},
        {"closed", true, false, 10, 3, 0},
        {"no seats", true, true, 0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EstabVehicle* vehicle = Afv(0, c.openTop, c.capacity);
        BombardTarget target =
            Target(c.mounted ? estab.alliedArmour : estab.alliedInfantry, vehicle, 20, c.riding);
        ASSERT_EQ(target.unit->IsMounted(), c.mounted);
        ZRRandom::SetSeed(31337);
        ApplyBombardmentVehicleLosses(target, Entry(gun, 100));
        const int destroyed = 20 - target.unit->GetEquipmentQuantity(vehicle);
        ASSERT_GE(destroyed, 3);
        EXPECT_EQ(target.menLost, 2 * destroyed + c.passengers);
    }
}

// A battery that has just arrived fires at 0.3 of its rate, rising to the full
// rate over its first hour; after the hour it is no longer newly arrived.
TEST_F(BombardTest, ANewlyArrivedBatteryFiresSlowerForAnHour)
{
    for (int code : {kROFSlow, kROFNormal, kROFRapid})
        estab.howitzer->SetRateOfFire(3, code, CPodFloat(10.0));
    const auto fired = [&](bool newArrival, int elapsed) {
        ScenRealForce* guns = Place(MakeUnder(axisTop, estab.axisArtillery, "Batterie"), ZRPoint<int32_t>(5000, 9000));
        guns->ClearEquipmentHoldings();
        guns->AddEquipmentHolding(ScenUnitEquipment(estab.howitzer, 4));
        guns->SetPersonnel(100);
        guns->RecountHoldings();
        guns->SetDeployment(3);
        guns->SetCohesion(CPodFloat(1));
        guns->SetTraining(CPodFloat(1));
        guns->SetExperience(CPodFloat(1));
        guns->SetFatiguePoints(CPodFloat());
        Arm(guns, estab.heShell, 1000);
        guns->SetArrivalTime(scenario->GetCurrentTime() - ZRDuration(uint32_t(elapsed)));
        guns->SetNewArrivalFlag(newArrival);
        MakeBombard(guns, shooter->GetLocation())->ExecuteStep();
        EXPECT_EQ(guns->IsNewArrival(), newArrival && elapsed <= 60) << elapsed;
        return 1000 - guns->GetAmmoQuantity(estab.heShell);
    };
    // Against a battery of the same arrival time that is not newly arrived.
    const struct {
        int elapsed;
        double factor;
    } cases[] = {{0, 0.3}, {30, 0.65}, {60, 1.0}, {61, 1.0}, {200, 1.0}};
    for (const auto& c : cases) {
        const int full = fired(false, c.elapsed);
        EXPECT_GE(full, 20) << c.elapsed;
        EXPECT_NEAR(fired(true, c.elapsed), c.factor * full, 1.0) << c.elapsed;
    }
}

// A weapon type without ammunition fires nothing, yet its wider beaten zone
// still marks the units under it as bombarded; its salvo destroys nothing.
TEST_F(BombardTest, AWeaponThatFiredNothingStillMarksTheUnitsUnderIt)
{
    EstabWeapon* heavy = AddNew<EstabWeapon>();
    heavy->SetType(kWeaponGun);
    heavy->SetAmmo(kFireBombard, estab.apShot);
    for (int code : {kROFSlow, kROFNormal, kROFRapid})
        heavy->SetRateOfFire(kFireBombard, code, CPodFloat(5.0));
    heavy->SetBurstRadius(kFireBombard, 100);
    heavy->SetCrew(1);
    estabfixture::FireTable(*heavy, kFireBombard, {{12000, 0.5}});
    battery->ClearEquipmentHoldings();
    battery->AddEquipmentHolding(ScenUnitEquipment(estab.howitzer, 1));
    battery->AddEquipmentHolding(ScenUnitEquipment(heavy, 1));
    battery->SetCohesion(CPodFloat(1));
    battery->SetTraining(CPodFloat(1));
    battery->SetExperience(CPodFloat(1));
    battery->RecountHoldings();
    Arm(battery, estab.heShell, 100);
    // Beyond the howitzer's zone (about 53 either side of the aim), inside the
    // silent gun's (about 177).
    ScenRealForce* aside = Place(MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn"), ZRPoint<int32_t>(5300, 5000));
    MakeBombard(battery, shooter->GetLocation())->ExecuteStep();
    ASSERT_LT(battery->GetAmmoQuantity(estab.heShell), 100);
    EXPECT_EQ(shooter->GetLastBombardedTime(), scenario->GetCurrentTime());
    EXPECT_EQ(aside->GetLastBombardedTime(), scenario->GetCurrentTime());
}
