#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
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
