// A side's contact of an enemy unit: sightings, ageing and forgetting, the
// texts of its age and confidence, its answers as a unit and its stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimForce.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenFireEvent.h"
#include "support/EstabFixture.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// Every test gets its own small scenario: two opposing sides, one real unit on the enemy side, and
// the contact reached through that unit's GetIntelForce. A test puts the contact, the real unit or
// the clock into a known state, makes one of the calls that sight, age or reveal the contact, and
// reads the result back. Ages come from the gap between the scenario's current time and the
// contact's last-seen time, so tests move either of these. The contact's hold time then decides
// what that gap means.
class EnemyContact : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        // The scenario runs from 360 minutes before noon to three days after it. Two expectations
        // rest on these figures: the hold of 3 * 1440 + 1 minutes and the limit of "5 Days" on the
        // age text.
        builder.Settings("Contacts", now - ZRDuration(360), now + ZRDuration(3 * 1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        enemy->RebuildEstabPickLists();
        real = scentest::AddTopUnit(*enemy, estab.axisArmour, P(20000, 20000));
        contact = real->GetIntelForce();
        // The contact starts with the same establishment entry that the real unit was made from.
        // Tests that watch a type being chosen must clear it first.
        contact->SetEstab(estab.axisArmour);
    }

    // Moves only the scenario's clock. The member now stays at noon, so a test that has moved the
    // clock can return to day with SetNow(now).
    void SetNow(const ZRDateTime& time) { builder.Root().SetCurrentTime(time); }

    // Declared before the document, which holds its address. Members are destroyed in reverse
    // order, so this database outlives both the document and the builder.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* real = nullptr;
    ScenIntelEnemyForce* contact = nullptr;
};

TEST_F(EnemyContact, RefreshThresholds)
{
    // Each row gives the confidence held, the quality of the new sighting and the result. A gain
    // of 0.06 refreshes and one of 0.02 or 0.03 does not. A type is chosen only in some refreshing
    // rows: 0.3 to 0.4 refreshes without one, while 0.05 to 0.2 brings one although neither 0.5
    // nor 0.8 is crossed.
    struct Case {
        double before, quality;
        bool refreshed, typeChosen;
    } cases[] = {
        {0.5, 0.52, false, false}, // not more than 0.05 above
        {0.5, 0.56, true, false},
        {0.3, 0.55, true, true},   // crosses 0.5 from below
        {0.3, 0.4, true, false},
        {0.3, 0.33, false, false},
        {0.6, 0.85, true, true},   // crosses 0.8
        {0.05, 0.2, true, true},
        {0.9, 0.5, false, false},
    };
    for (const Case& k : cases) {
        contact->SetConfidence(CPodFloat(k.before));
        // With no type beforehand, a type found after the update can only have come from this
        // sighting.
        contact->SetEstab(nullptr);
        // Set two minutes back so that the last check in the loop can show the time moving to now,
        // which it does even in the rows where the confidence is left alone.
        contact->SetLastSeenTime(now - ZRDuration(2));
        contact->UpdateFromRealForce(CPodFloat(k.quality), false);
        EXPECT_EQ(contact->GetConfidence(), CPodFloat(k.refreshed ? k.quality : k.before)) << k.quality;
        EXPECT_EQ(contact->GetEstabForce() != nullptr, k.typeChosen) << k.before << " " << k.quality;
        EXPECT_EQ(contact->GetLastSeenTime(), now);
    }
    // Forced: refreshed whatever the quality.
    contact->SetConfidence(CPodFloat(0.9));
    // Unforced, a drop like this is ignored, as the row from 0.9 to 0.5 shows.
    contact->UpdateFromRealForce(CPodFloat(0.3), true);
    EXPECT_EQ(contact->GetConfidence(), CPodFloat(0.3));
}

TEST_F(EnemyContact, PerfectSightingCopiesTheUnit)
{
    real->SetCohesion(CPodFloat(0.7));
    real->SetMorale(CPodFloat(0.6));
    real->SetAFVLevel(CPodFloat(0.75));
    real->SetDeployment(0);
    contact->SetConfidence(CPodFloat(0.4));
    contact->UpdateFromRealForce(CPodFloat(1), false);
    EXPECT_EQ(contact->GetConfidence(), CPodFloat(1));
    // With quality 1 the bound (1 - q) / 3 is zero, so the values below can be compared exactly.
    EXPECT_EQ(contact->GetEstimationError(), CPodFloat());
    EXPECT_EQ(contact->GetCohesion(), CPodFloat(0.7));
    EXPECT_EQ(contact->GetMorale(), CPodFloat(0.6));
    EXPECT_EQ(contact->GetAFVLevel(), CPodFloat(0.75));
    const int32_t full = estab.axisArmour->GetPersonnel();
    // Personnel follow the real unit's strength but never fall below one man or exceed the full
    // establishment.
    EXPECT_EQ(contact->GetPersonnel(), std::clamp(CPodFloatToInt(CPodFloat(full) * real->GetStrength()), 1, full));
    // Its first sighting places it: both locations follow the real unit.
    EXPECT_EQ(contact->GetLocation(), real->GetNextLocation());
    EXPECT_EQ(contact->GetNextLocation(), real->GetNextLocation());
    // The hold goes by what the contact showed before: deployed, so until the
    // end; from now on it shows the real unit undeployed.
    EXPECT_EQ(contact->GetHoldTime(), ZRDuration(3 * 1440 + 1));
    EXPECT_EQ(contact->GetDeployment(), 0);

    // An imperfect sighting errs by at most (1 - q) / 3.
    for (int i = 0; i < 20; ++i) {
        // Forced, because the contact already has confidence 1 and a quality of 0.4 would
        // otherwise change nothing. The bound is (1 - 0.4) / 3 = 0.2 and must hold at each repeat.
        contact->UpdateFromRealForce(CPodFloat(0.4), true);
        EXPECT_LE(Abs(contact->GetEstimationError()), CPodFloat(0.2));
    }
    // The first sighting left the contact undeployed, so the later ones give the short hold of 120
    // minutes in place of the rest of the scenario.
    EXPECT_EQ(contact->GetHoldTime(), ZRDuration(120));
}

// Zero is a case of its own: other qualities below the confidence held leave the contact as it
// was, but zero wipes it without being forced. Each value is first set to something else so that
// its clearing can be seen.
TEST_F(EnemyContact, QualityZeroForgets)
{
    contact->SetStatus(ScenBaseForce::kStatusOnMap);
    contact->SetConfidence(CPodFloat(0.7));
    contact->SetIdentified(true);
    contact->SetHoldTime(ZRDuration(120));
    contact->SetLastSeenTime(now);
    contact->UpdateFromRealForce(CPodFloat(), false);
    EXPECT_EQ(contact->GetConfidence(), CPodFloat());
    EXPECT_FALSE(contact->IsIdentified());
    EXPECT_EQ(contact->GetLastSeenTime(), ZRDateTime(0));
    EXPECT_EQ(contact->GetHoldTime(), ZRDuration(0));
    EXPECT_EQ(contact->GetStatus(), ScenBaseForce::kStatusInactive);
}

TEST_F(EnemyContact, AgeingDecaysToAFloor)
{
    contact->SetStatus(ScenBaseForce::kStatusOnMap);
    contact->SetConfidence(CPodFloat(0.7));
    contact->SetHoldTime(ZRDuration(240));
    // Ten minutes is well inside the hold of 240, so ageing only lowers the confidence and does
    // not forget the contact.
    contact->SetLastSeenTime(now - ZRDuration(10));
    for (int i = 0; i < 10; ++i)
        contact->Age();
    // Without a display record the contact counts as deployed: 0.002 a step.
    EXPECT_EQ(contact->GetConfidence().GetRaw(), CPodFloat(0.7).GetRaw() - 10 * CPodFloat(0.002).GetRaw());
    EXPECT_TRUE(contact->IsOnMap());

    contact->SetIdentified(true);
    // Three steps of 0.002 would reach 0.097, so the confidence must stop at 0.1. The
    // identification is gone by then as well.
    contact->SetConfidence(CPodFloat(0.103));
    for (int i = 0; i < 3; ++i)
        contact->Age();
    EXPECT_EQ(contact->GetConfidence(), CPodFloat(0.1));
    EXPECT_FALSE(contact->IsIdentified());

    // For deployment 0 the movement class decides the rate: 0.004 for class 1, 0.006 for class 0
    // and 0.008 for class 5. Deployments 3 and 5 have the slowest decay here and deployment 7 the
    // fastest.
    struct Rate {
        int deployment, movementClass;
        double rate;
    } rates[] = {{2, 1, 0.002}, {3, 1, 0.0007}, {5, 5, 0.0007}, {0, 1, 0.004},
                 {1, 3, 0.006}, {0, 0, 0.006},  {0, 5, 0.008},  {7, 1, 0.01}};
    for (const Rate& r : rates)
        EXPECT_EQ(ScenIntelEnemyForce::GetConfidenceDecayRate(r.deployment, r.movementClass), CPodFloat(r.rate));

    // Stale: forgotten and off the map.
    contact->SetLastSeenTime(now - ZRDuration(480));
    // The hold is still 240, so 480 minutes is exactly twice the hold, the point at which a
    // contact is stale.
    contact->Age();
    EXPECT_EQ(contact->GetStatus(), ScenBaseForce::kStatusInactive);
    EXPECT_EQ(contact->GetConfidence(), CPodFloat());
}

// A display record that the model reads back and marks.
class ShownAnim : public GameAnimForce {
public:
    // Left empty so that a call made during ageing runs none of the base class's work.
    void BeginMove() override {}
};

TEST_F(EnemyContact, AgeingReadsAndMarksTheDisplayRecord)
{
    ShownAnim anim;
    anim.Hide();
    // The contact now points at a local object, so it has to be detached before the test returns,
    // as the last line does.
    contact->SetAnimForce(&anim);
    contact->SetStatus(ScenBaseForce::kStatusInactive);
    contact->SetConfidence(CPodFloat(0.7));
    contact->SetHoldTime(ZRDuration(240));
    contact->SetLastSeenTime(now - ZRDuration(10));
    // Shown Fortified: 0.0007 a step; an inactive contact still current is
    // put back on the map and shown.
    anim.GetData().SetDeployment(5);
    for (int i = 0; i < 10; ++i)
        contact->Age();
    // Ten steps of 0.0007 take 0.7 to 0.693. The rate comes from the deployment in the display
    // record, not from the contact's own.
    EXPECT_EQ(contact->GetConfidence().GetRaw(), CPodFloat(0.7).GetRaw() - 10 * CPodFloat(0.0007).GetRaw());
    EXPECT_TRUE(contact->IsOnMap());
    EXPECT_TRUE(anim.IsShown());
    EXPECT_EQ(anim.GetMotionState(), contact->GetActivityKind());
    // Shown undeployed and motorised: 0.008.
    anim.GetData().SetDeployment(0);
    anim.GetData().SetMovementClass(5);
    const CPodFloat before = contact->GetConfidence();
    contact->Age();
    EXPECT_EQ(contact->GetConfidence(), before - CPodFloat(0.008));
    // A contact seen moving shows motion state 0 while it is aged.
    contact->SetKnownLocation(contact->GetNextLocation() + P(2000, 0));
    contact->Age();
    EXPECT_EQ(anim.GetMotionState(), 0);
    // Forgetting hides it.
    contact->SetLastSeenTime(now - ZRDuration(480));
    contact->Age();
    EXPECT_FALSE(contact->IsOnMap());
    EXPECT_FALSE(anim.IsShown());
    // The display record is about to go out of scope while the contact lives on in the fixture.
    contact->SetAnimForce(nullptr);
}

TEST_F(EnemyContact, MoveDirectionTurnsToTheFireTarget)
{
    const P at = contact->GetNextLocation();
    const P east = at + P(3000, 0);
    // Seen moving east.
    contact->SetLocation(east);
    // The contact was known at one place and now stands 3000 to the east of it, so the direction
    // code runs from the known location to the current one.
    contact->SetKnownLocation(at);
    const int32_t moving = contact->GetMoveDirectionCode();
    // Standing, facing its own way, then firing east.
    contact->SetLocation(at);
    contact->SetFacing(CPodFloat(3.0));
    const int32_t facing = contact->GetMoveDirectionCode();
    // If the chosen facing gave the same code as east, the checks below could not tell turning to
    // the target from keeping the facing.
    ASSERT_NE(facing, moving);
    CPtr<ScenFireEvent> fire(new ScenFireEvent());
    builder.Database().Add(fire.Get());
    fire->SetTargetLocation(east);
    // The event is set on the real unit, yet the contact's answer changes: its direction takes
    // account of what the real unit is firing at.
    real->SetCurrentEvent(fire.Get());
    EXPECT_EQ(contact->GetMoveDirectionCode(), moving);
    // A target at its own place leaves the facing.
    fire->SetTargetLocation(at);
    // From a place to itself there is no direction to take, so the code falls back to the facing.
    EXPECT_EQ(contact->GetMoveDirectionCode(), facing);
    real->SetCurrentEvent(nullptr);
}

TEST_F(EnemyContact, SightingAgeAndText)
{
    contact->SetHoldTime(ZRDuration(120));
    // With a hold of 120 the age is 0 up to 119 minutes, 1 from 120 and 2 from 240. The text
    // rounds down, so 119 minutes is still "1 Hour" and 239 is "3 Hours". Hours are kept up to 24,
    // and 25 hours becomes "1 Day".
    struct Case {
        uint32_t minutesAgo;
        int age;
        const char* text;
    } cases[] = {
        {3, 0, "Current"}, {5, 0, "Current"}, {30, 0, "Recent"}, {61, 0, "1 Hour"},
        {119, 0, "1 Hour"}, {120, 1, "2 Hours"}, {239, 1, "3 Hours"}, {240, 2, "4 Hours"},
        {24 * 60, 2, "24 Hours"}, {25 * 60, 2, "1 Day"}, {49 * 60, 2, "2 Days"},
    };
    for (const Case& k : cases) {
        contact->SetLastSeenTime(now - ZRDuration(k.minutesAgo));
        EXPECT_EQ(contact->GetSightingAge(), k.age) << k.minutesAgo;
        EXPECT_EQ(contact->GetSightingAgeText(), k.text) << k.minutesAgo;
    }
    // Days stop at the scenario's length plus two.
    contact->SetLastSeenTime(ZRDateTime(0));
    EXPECT_EQ(contact->GetSightingAge(), 2);  // never seen
    // The scenario lasts 360 + 4320 = 4680 minutes, which is three whole days; two more make five.
    EXPECT_EQ(contact->GetSightingAgeText(), "5 Days");
}

TEST_F(EnemyContact, NightKeepsContactsTwiceAsLong)
{
    const ZRDateTime night = scentest::At(1944, 6, 7, 2, 0);
    SetNow(night);
    ScenWeatherRegion* region = builder.AddWeatherRegion("Region");
    region->SetCurrentTime(night);
    // The doubled limits below apply when the sun state is not 3, so the test stops here if the
    // region gives that state at 02:00.
    ASSERT_NE(region->GetCurrentConditions().sunState, 3);
    real->SetDeployment(0);
    // The hold goes by the deployment shown before the sighting. Without this the hold could run
    // to the scenario's end in place of 120 minutes.
    contact->SetDeployment(0);
    contact->UpdateFromRealForce(CPodFloat(1.0), true);
    EXPECT_EQ(contact->GetHoldTime(), ZRDuration(120));
    // The steps fall at twice and four times the hold: 240 and 480 minutes, against 120 and 240 by
    // day.
    const struct {
        uint32_t minutesAgo;
        int age;
    } cases[] = {{239, 0}, {240, 1}, {479, 1}, {480, 2}};
    // A sighting pass's memo gives the same ages, for contacts with a real
    // unit (which stand in the night's region) and without one (no region).
    ScenIntelEnemyForce::SunMemo memo;
    for (const auto& k : cases) {
        contact->SetLastSeenTime(night - ZRDuration(k.minutesAgo));
        EXPECT_EQ(contact->GetSightingAge(), k.age) << k.minutesAgo;
        EXPECT_EQ(contact->GetSightingAge(memo), k.age) << k.minutesAgo;
    }
    contact->SetRealForce(nullptr);
    for (const auto& k : cases) {
        contact->SetLastSeenTime(night - ZRDuration(k.minutesAgo));
        EXPECT_EQ(contact->GetSightingAge(memo), contact->GetSightingAge()) << k.minutesAgo;
    }
    contact->SetLastSeenTime(night - ZRDuration(239));
    // At 239 minutes the two cases part. Without a region the plain hold of 120 gives age 1; with
    // the real unit back, the night's 240 gives 0. One memo serves both, so it must not hand the
    // answer for one to the other.
    EXPECT_EQ(contact->GetSightingAge(memo), 1);
    contact->SetRealForce(real);
    EXPECT_EQ(contact->GetSightingAge(memo), 0);
    // By day the same hold lasts half as long.
    SetNow(now);
    // The region keeps a time of its own, so it has to be moved along with the scenario's clock.
    // The memo was filled at night and is not used from here on.
    region->SetCurrentTime(now);
    contact->SetLastSeenTime(now - ZRDuration(240));
    EXPECT_EQ(contact->GetSightingAge(), 2);
}

TEST_F(EnemyContact, AnswersAsAUnit)
{
    contact->SetConfidence(CPodFloat(0.8));
    EXPECT_STREQ(contact->GetConfidenceText(), "Good");
    contact->SetConfidence(CPodFloat(0.5));
    EXPECT_STREQ(contact->GetConfidenceText(), "Poor");
    contact->SetConfidence(CPodFloat(0.49));
    EXPECT_STREQ(contact->GetConfidenceText(), "Vague");
    contact->SetIdentified(true);
    // Identification overrides the figure: the confidence is still 0.49, which read "Vague" a
    // moment ago.
    EXPECT_STREQ(contact->GetConfidenceText(), "Excellent");
    contact->SetIdentified(false);

    real->SetCommsRating(CPodFloat(0.6));
    contact->SetConfidence(CPodFloat(0.79));
    // The real unit's comms rating shows only from confidence 0.8 upwards; at 0.79 the answer is
    // zero.
    EXPECT_EQ(contact->GetCommsRating(), CPodFloat());
    contact->SetConfidence(CPodFloat(0.8));
    EXPECT_EQ(contact->GetCommsRating(), CPodFloat(0.6));

    ASSERT_GT(estab.axisArmour->GetAFVCount(), 0);
    contact->SetAFVLevel(CPodFloat());
    EXPECT_EQ(contact->GetAFVCount(), 0);
    contact->SetAFVLevel(CPodFloat(0.01));
    // A level of 0.01 still shows one vehicle, while a level of zero shows none.
    EXPECT_EQ(contact->GetAFVCount(), 1);

    contact->SetAmmoLevel(CPodFloat());
    EXPECT_EQ(contact->GetAmmoTotal(), 0);
    std::vector<AmmoCount> ammo;
    // The total and the list differ on purpose at level zero: the total is 0, but each entry in
    // the list still has a quantity of one.
    contact->GetAmmoHoldings(ammo);
    ASSERT_FALSE(ammo.empty());
    for (const AmmoCount& held : ammo)
        EXPECT_EQ(held.quantity, 1);

    // Seen moving: activity kind 0 and Move in place of Defend.
    contact->SetKnownLocation(P(1000, 1000));
    contact->SetLocation(P(1500, 1000));
    EXPECT_EQ(contact->GetActivityKind(), 0);
    EXPECT_EQ(contact->GetActivityTaskType(), 0);
    // Bringing the known location up to the present one makes the contact stand still again.
    contact->SetKnownLocation(P(1500, 1000));
    EXPECT_EQ(contact->GetActivityTaskType(), 13);
    EXPECT_EQ(contact->GetActivityKind(), 2);

    // Unidentified: the unit-type word and the echelon word.
    EXPECT_STREQ(contact->GetDesignation(), "");
    EXPECT_NE(std::string(contact->GetName()).find(' '), std::string::npos);
}

TEST_F(EnemyContact, StoredFormRoundTrips)
{
    contact->SetIdentified(true);
    contact->SetApparentTaskType(7);
    contact->SetConfidence(CPodFloat(0.66));
    contact->SetLastSeenTime(now - ZRDuration(4));
    contact->SetHoldTime(ZRDuration(120));
    contact->SetKnownLocation(P(1234, 5678));
    // This overwrites some of the values set above, so the copy is compared with the contact and
    // not with those figures.
    contact->UpdateFromRealForce(CPodFloat(0.7), true);
    CPtr<ScenIntelEnemyForce> copy(new ScenIntelEnemyForce());
    CPodDatabase& db = builder.Database();
    // Storing and loading are given the same number and the same database. Through the database
    // the copy finds the very same real unit, which the pointer comparison below checks.
    EXPECT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*contact, 163, &db), 163, &db), 0u);
    EXPECT_EQ(copy->GetRealForce(), real);
    EXPECT_EQ(copy->IsIdentified(), contact->IsIdentified());
    EXPECT_EQ(copy->GetApparentTaskType(), contact->GetApparentTaskType());
    EXPECT_EQ(copy->GetConfidence(), contact->GetConfidence());
    EXPECT_EQ(copy->GetEstimationError(), contact->GetEstimationError());
    EXPECT_EQ(copy->GetLastSeenTime(), contact->GetLastSeenTime());
    EXPECT_EQ(copy->GetHoldTime(), contact->GetHoldTime());
    EXPECT_EQ(copy->GetLocation(), contact->GetLocation());
    EXPECT_EQ(copy->GetNextLocation(), contact->GetNextLocation());
    EXPECT_EQ(copy->GetPersonnel(), contact->GetPersonnel());
}

TEST_F(EnemyContact, RevealTakesTheRealUnit)
{
    real->SetMorale(CPodFloat(0.3));
    contact->SetStatus(ScenBaseForce::kStatusOnMap);
    contact->RevealFromRealForce();
    EXPECT_TRUE(contact->IsIdentified());
    EXPECT_EQ(contact->GetConfidence(), CPodFloat(1));
    // A revealed contact gets a hold of 360 minutes, three times what a sighting of an undeployed
    // one gives.
    EXPECT_EQ(contact->GetHoldTime(), ZRDuration(360));
    EXPECT_EQ(contact->GetLastSeenTime(), now);
    EXPECT_EQ(contact->GetLocation(), real->GetNextLocation());
    EXPECT_EQ(contact->GetMorale(), CPodFloat(0.3));
    EXPECT_EQ(contact->GetEstabForce(), real->GetEstabForce());
    EXPECT_STREQ(contact->GetDesignation(), real->GetDesignation());
}

} // namespace
