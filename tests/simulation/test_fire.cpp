#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CombatFixture.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanDoctrine.h"
#include "estab/EstabVehicle.h"
#include "scenario/units/UnitCombatRecords.h"
#include "support/PodArchiveSupport.h"

using namespace simtest;

namespace {

// The number of draws a call takes, read off the generator's seed.
template <class F>
int CountDraws(F&& call)
{
    const int before = ZRRandom::GetSeed();
    call();
    const int after = ZRRandom::GetSeed();
    int draws = 0;
    ZRRandom::SetSeed(before);
    while (ZRRandom::GetSeed() != after && draws < 1000) {
        ZRRandom::Draw();
        ++draws;
    }
    ZRRandom::SetSeed(after);
    return draws;
}

} // namespace

TEST(FireFigures, SizeHeightAndKillFactorsInRaws)
{
    // 0.67 + 0.33 x (1 - 0.5) with 0.67 at raw 2744.
    EXPECT_EQ(ScenFireEvent::GetSizeFactor(1000).GetRaw(), 3420);
    EXPECT_EQ(ScenFireEvent::GetSizeFactor(2000), CPodFloat(0.5));
    EXPECT_EQ(ScenFireEvent::GetSizeFactor(199), CPodFloat(1));
    EXPECT_EQ(ScenFireEvent::GetSizeFactor(200).GetRaw(), 2744 + ((1352 * (4096 - 409)) >> 12));

    EXPECT_EQ(ScenFireEvent::GetHeightFactor(20, 10, 3).GetRaw(), 6389); // 1.2 x 1.3
    EXPECT_EQ(ScenFireEvent::GetHeightFactor(10, 20, 5), CPodFloat(0.8) * CPodFloat(1.2));
    EXPECT_EQ(ScenFireEvent::GetHeightFactor(10, 10, -1), CPodFloat(1));
    EXPECT_EQ(ScenFireEvent::GetHeightFactor(10, 10, 2), CPodFloat(1.1));

    // An rpg far above the armour of a vehicle that does not burn: 0.8 x 0.75 - 0.2.
    EXPECT_EQ(ScenFireEvent::GetKillChance(CPodFloat(300), CPodFloat(100), CPodFloat(), true).GetRaw(), 1638);
    // Exactly twice the armour belongs to the interpolation: 0.8 x burn all the same.
    EXPECT_EQ(ScenFireEvent::GetKillChance(CPodFloat(200), CPodFloat(100), CPodFloat(), false),
              CPodFloat(0.8) * CPodFloat(0.75));
    EXPECT_EQ(ScenFireEvent::GetKillChance(CPodFloat(150), CPodFloat(100), CPodFloat(1), false),
              CPodFloat(0.7) * CPodFloat(1.25));
    EXPECT_EQ(ScenFireEvent::GetKillChance(CPodFloat(100), CPodFloat(100), CPodFloat(1), false), CPodFloat());
}

TEST(FireFigures, HitAspectByRangeAndSector)
{
    struct Case {
        int sector;
        int32_t range;
        int counts[3];
    };
    // 4000 draws each: front, side, rear shares of the table.
    const Case cases[] = {
        {0, 10, {1400, 2000, 600}},  // below 25 m, whatever the sector
        {3, 300, {400, 1600, 2000}}, // from behind: front 0.1, side 0.4, rear 0.5
        {1, 300, {1000, 2800, 200}}, // a flank
        {0, 300, {3000, 960, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        ZRRandom::SetSeed(99);
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < 4000; ++i)
            ++counts[ScenFireEvent::ChooseHitAspect(c.sector, c.range)];
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(counts[a], c.counts[a], 120) << a;
    }
    // A sector outside the four takes no draw.
    EXPECT_EQ(CountDraws([] { EXPECT_EQ(ScenFireEvent::ChooseHitAspect(7, 300), 0); }), 0);
}

class FireStepTest : public CombatTest {};

TEST_F(FireStepTest, ExertionFollowsTheTasksRateOfFire)
{
    ScenFireEvent* event = MakeFire(shooter, target, target->GetLocation());
    const std::pair<int, CPodFloat> cases[] = {{0, CPodFloat(0.8) * CPodFloat(0.75)},
                                               {1, CPodFloat(0.8)},
                                               {2, CPodFloat(0.8) * CPodFloat(1.25)},
                                               {7, CPodFloat(0.8)}};
    for (const auto& [code, factor] : cases) {
        event->GetTask()->SetRateOfFire(code);
        EXPECT_EQ(event->GetExertionFactor(), factor) << code;
    }
}

TEST_F(FireStepTest, StoredFormRoundTrips)
{
    ScenFireEvent* event = MakeFire(shooter, target, ZRPoint<int32_t>(4321, 1234));
    event->SetFireLevel(CPodFloat(0.75));
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*event, 163, &db);
    ScenFireEvent* copy = AddNew<ScenFireEvent>();
    EXPECT_EQ(podtest::LoadBytes(*copy, bytes, 163, &db), 0u);
    EXPECT_EQ(copy->GetTask(), event->GetTask());
    EXPECT_EQ(copy->GetTarget(), target);
    EXPECT_EQ(copy->GetTargetLocation(), ZRPoint<int32_t>(4321, 1234));
    EXPECT_EQ(copy->GetFireLevel(), CPodFloat(0.75));
    EXPECT_EQ(copy->GetTypeCode(), 7);
    // No version test: an old file reads the same fields.
    ScenFireEvent* old = AddNew<ScenFireEvent>();
    EXPECT_EQ(podtest::LoadBytes(*old, podtest::StoreBytes(*event, 114, &db), 114, &db), 0u);
    EXPECT_EQ(old->GetTarget(), target);
    EXPECT_EQ(old->GetFireLevel(), CPodFloat(0.75));
}

TEST_F(FireStepTest, AFireStepKillsSuppressesAndRevealsInDrawOrder)
{
    Arm(shooter, estab.smallArmsAmmo, 100000);
    Arm(shooter, estab.heShell, 1000);
    const int32_t men = target->GetPersonnel();
    ScenFireEvent* event = MakeFire(shooter, target, target->GetLocation());
    ZRRandom::SetSeed(4242);
    event->ExecuteStep();
    const int32_t lost = men - target->GetPersonnel();
    // The draws of the step in their order: any change to it moves these.
    EXPECT_EQ(lost, 5);
    EXPECT_EQ(ZRRandom::GetSeed(), 1633350334);
    EXPECT_EQ(shooter->GetAmmoQuantity(estab.smallArmsAmmo), 91538);
    EXPECT_EQ(shooter->GetAmmoQuantity(estab.heShell), 975);
    EXPECT_EQ(target->GetCohesion().GetRaw(), 4084);
    EXPECT_EQ(target->GetSuppression(), CPodFloat(1));
    ASSERT_FALSE(animation->GetRecords().empty());
    const HeadlessAnimation::Record& firing = animation->GetRecords().back();
    EXPECT_EQ(firing.kind, HeadlessAnimation::kFiring);
    EXPECT_EQ(firing.firer, shooter);
    EXPECT_EQ(firing.location, target->GetLocation());
    EXPECT_TRUE(firing.soundNow);
    EXPECT_GT(lost, 0);
    EXPECT_GT(target->GetSuppression(), CPodFloat());
    EXPECT_EQ(shooter->GetDate(ScenRealForce::kLastFired), scenario->GetCurrentTime());
    EXPECT_EQ(target->GetDate(ScenRealForce::kLastAPerFireReceived), scenario->GetCurrentTime());
}

// A target with neither men nor establishment men takes no stress: the share
// of men lost would divide by zero.
TEST_F(FireStepTest, ATargetWithoutMenTakesNoStress)
{
    Arm(shooter, estab.smallArmsAmmo, 100000);
    estab.axisInfantry->SetPersonnel(0);
    target->SetPersonnel(0);
    const CPodFloat cohesion = target->GetCohesion();
    const CPodFloat morale = target->GetMorale();
    ScenFireEvent* event = MakeFire(shooter, target, target->GetLocation());
    event->ExecuteStep();
    EXPECT_EQ(target->GetCohesion(), cohesion);
    EXPECT_EQ(target->GetMorale(), morale);
    EXPECT_EQ(target->GetPersonnel(), 0);
    EXPECT_EQ(shooter->GetDate(ScenRealForce::kLastFired), scenario->GetCurrentTime());
}

TEST_F(FireStepTest, FireAtAPlaceSpendsAmmunitionAndHarmsNobody)
{
    Arm(shooter, estab.smallArmsAmmo, 100000);
    const int32_t men = target->GetPersonnel();
    ScenFireEvent* event = MakeFire(shooter, nullptr, ZRPoint<int32_t>(5000, 4700));
    event->ExecuteStep();
    EXPECT_LT(shooter->GetAmmoQuantity(estab.smallArmsAmmo), 100000);
    EXPECT_EQ(target->GetPersonnel(), men);
    EXPECT_EQ(target->GetSuppression(), CPodFloat());
    ASSERT_EQ(animation->GetRecords().size(), 1u);
    EXPECT_EQ(animation->GetRecords()[0].location, ZRPoint<int32_t>(5000, 4700));

    // A target that has left the map is dropped: the same fire at its location.
    animation->Clear();
    target->SetStatus(ScenBaseForce::kStatusDestroyed);
    ScenFireEvent* second = MakeFire(shooter, target, target->GetLocation());
    second->ExecuteStep();
    EXPECT_EQ(second->GetTarget(), nullptr);
    EXPECT_EQ(target->GetPersonnel(), men);
}

TEST_F(FireStepTest, NewlyArrivedUnitsAndUnitsWithoutFirersShowNoFiring)
{
    // Without ammunition nothing fires; with no men to fire, only the
    // display value is set: no animation, no revelation.
    shooter->SetPersonnel(0);
    ScenFireEvent* event = MakeFire(shooter, target, target->GetLocation());
    event->ExecuteStep();
    EXPECT_TRUE(animation->GetRecords().empty());
    EXPECT_FALSE(target->IsUnderFire());

    // An hour and one minute after its arrival the flag is cleared.
    shooter->SetPersonnel(800);
    shooter->SetNewArrivalFlag(true);
    shooter->SetArrivalTime(scenario->GetCurrentTime() - ZRDuration(61));
    MakeFire(shooter, target, target->GetLocation())->ExecuteStep();
    EXPECT_FALSE(shooter->IsNewArrival());
    // Thirty minutes after it, the flag stays.
    shooter->SetNewArrivalFlag(true);
    shooter->SetArrivalTime(scenario->GetCurrentTime() - ZRDuration(30));
    MakeFire(shooter, target, target->GetLocation())->ExecuteStep();
    EXPECT_TRUE(shooter->IsNewArrival());
}

TEST_F(FireStepTest, RateOfFireFollowsAmmunitionRangeAndTheTask)
{
    ScenTask* task = MakeTask(shooter, kTaskFire);
    const int32_t standard = estab.alliedInfantry->GetUnitAmmoQuantity(estab.smallArmsAmmo);
    ASSERT_GT(standard, 0);
    const int32_t rifles = estab.alliedInfantry->GetEquipmentQuantity(estab.rifle, true);
    const ZRPoint<int32_t> far(5000, 2000);
    task->SetRateOfFire(1);
    task->SetAmmoLevel(CPodFloat(0.5));
    struct Case {
        int percent;
        int code;
    };
    // A Normal task with an ammunition level setting of 0.5.
    for (const Case& c : {Case{60, 0}, Case{80, 1}, Case{20, 0}}) {
        SCOPED_TRACE(c.percent);
        Arm(shooter, estab.smallArmsAmmo, standard * c.percent / 100);
        EXPECT_EQ(ChooseRateOfFire(task, 2, estab.rifle, rifles, nullptr, far), c.code);
    }
    // Close quarters: rapid whatever the ammunition.
    EXPECT_EQ(ChooseRateOfFire(task, 2, estab.rifle, rifles, target, shooter->GetLocation()), 2);
    Arm(shooter, estab.smallArmsAmmo, standard);
    task->SetAmmoLevel(CPodFloat(2));
    EXPECT_EQ(ChooseRateOfFire(task, 2, estab.rifle, rifles, nullptr, far), 2);
    task->SetRateOfFire(0);
    EXPECT_EQ(ChooseRateOfFire(task, 2, estab.rifle, rifles, nullptr, far), 0);

    EXPECT_EQ(GetDeploymentFireFactor(0), CPodFloat(0.5));
    EXPECT_EQ(GetDeploymentFireFactor(1), CPodFloat(0.75));
    for (int deployment : {2, 3, 4, 5, 9})
        EXPECT_EQ(GetDeploymentFireFactor(deployment), CPodFloat(1));
}

TEST_F(FireStepTest, FiringFormationsByTableAndJudgement)
{
    // A Bombard task has one firing formation, Vee, and takes it without a draw
    // beyond the discarded one.
    ScenTask* bombard = MakeTask(shooter, kTaskBombard);
    EXPECT_EQ(CountDraws([&] { EXPECT_EQ(PlanDoctrine::ChooseFiringFormation(bombard, 0, false), 8); }), 1);
    // A Move task of an artillery type: Road Column only.
    ScenRealForce* guns = MakeUnder(axisTop, estab.axisArtillery, "Batterie");
    EXPECT_EQ(PlanDoctrine::ChooseFiringFormation(MakeTask(guns, kTaskMove), 0, false), 1);
    // A task type with no formations: None.
    EXPECT_EQ(PlanDoctrine::ChooseFiringFormation(MakeTask(shooter, kTaskProbe), 0, false), 12);
    // Several: one draw to discard, then one per candidate walked; a commander
    // of perfect judgement takes the first drawn below 0.91.
    ScenTask* fire = MakeTask(shooter, kTaskFire);
    ZRRandom::SetSeed(3);
    const int chosen = PlanDoctrine::ChooseFiringFormation(fire, 0, false);
    std::vector<int> allowed;
    estab.alliedInfantry->GetAllowedFormations(kTaskFire, allowed);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), chosen), allowed.end());
}

TEST_F(FireStepTest, AMovingUnitFiredUponFromItsFlankMayChangeFormation)
{
    Arm(shooter, estab.smallArmsAmmo, 100000);
    // The enemy on the left: a quarter of the unit can fire that way.
    target->SetLocation(ZRPoint<int32_t>(4600, 5000));
    auto changes = [&](int taskType) {
        int scheduled = 0;
        for (int seed = 1; seed <= 12; ++seed) {
            ZRRandom::SetSeed(seed);
            ScenFireEvent* event = MakeFire(shooter, target, target->GetLocation());
            event->GetTask()->SetType(taskType);
            event->ExecuteStep();
            if (ScenEvent* change = shooter->FindChangeFormationEvent()) {
                ++scheduled;
                EXPECT_GT(change->GetTime(), scenario->GetCurrentTime());
                change->Cancel();
            }
            target->SetPersonnel(estab.axisInfantry->GetPersonnel());
        }
        return scheduled;
    };
    EXPECT_GT(changes(kTaskMove), 0);
    EXPECT_EQ(changes(kTaskAssault), 0);
}
