/*
 * Checks how a unit's fatigue, morale, suppression, recovery time and chance of breaking follow
 * from its ratings and recent events. Neutral() brings a unit to a known middle state, and a test
 * then changes the few values it is about and compares the result with a figure worked out by
 * hand. Random outcomes are tested by reading the coming draw in advance through PeekDraw(), or by
 * counting outcomes over many tries. DrawCounter also pins how many random numbers a call uses, so
 * an added or dropped draw fails a test even when the result is the same.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DrawCounter.h"
#include "PlanFixture.h"
#include "UnitEventFixture.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "scenario/units/ScenCommander.h"

namespace {

using unitstest::DrawCounter;
using unitstest::PlanTest;

// The tests place engagements, air strikes and halts relative to this minute, which lies 100000
// minutes after the start time given in SetUp().
const ZRDateTime kConditionAndMoraleNow(300000);

class ConditionTest : public PlanTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the scenario used below is not created here.
        PlanTest::SetUp();
        scenario->SetStartTime(ZRDateTime(200000));
        scenario->SetCurrentTime(kConditionAndMoraleNow);
    }

    // Every rating at 0.5, morale 0.5, undeployed, with a neutral commander.
    ScenRealForce* Neutral(ScenRealForce* unit)
    {
        // The braced list works because the setters share one signature and are all named through
        // ScenBaseForce; a setter of another type would stop the type deduction.
        for (auto set : {&ScenBaseForce::SetMorale, &ScenBaseForce::SetCohesion, &ScenBaseForce::SetExperience,
                         &ScenBaseForce::SetTraining, &ScenBaseForce::SetAggression, &ScenBaseForce::SetStubbornness,
                         &ScenBaseForce::SetFitness})
            (unit->*set)(CPodFloat(0.5));
        unit->SetDeployment(0);
        unit->SetPersonnel(100);
        unit->SetLocation(ZRPoint<int32_t>(5000, 5000));
        // A unit without a commander is accepted and keeps only its own ratings.
        if (ScenCommander* commander = unit->GetCommander()) {
            commander->SetAggression(CPodFloat(0.5));
            commander->SetLeadership(CPodFloat(0.5));
            commander->SetDetermination(CPodFloat(0.5));
        }
        return unit;
    }

    // Shows the value the next draw will give without using it up. The seed is put back
    // afterwards, so the code under test draws the same number; this holds only while nothing else
    // draws in between.
    static CPodFloat PeekDraw()
    {
        const int seed = ZRRandom::GetSeed();
        const CPodFloat d = ZRRandom::Draw();
        ZRRandom::SetSeed(seed);
        return d;
    }

    // The check breaks on a draw at or below the chance: over many seeds, every
    // draw clear of the expected chance must fall on the expected side.
    void ExpectBreakChance(ScenRealForce* unit, double chance)
    {
        const CPodFloat p(chance);
        // Draws this close to the chance are skipped, since fixed-point rounding could put them on
        // either side. A margin of 0.005 or more would skip every draw that tells 0.057 from
        // 0.052, two chances compared below.
        const CPodFloat margin(0.004);
        int tested = 0;
        for (int seed = 1; seed < 4000 && tested < 150; ++seed) {
            ZRRandom::SetSeed(seed * 7919);
            const CPodFloat d = PeekDraw();
            if (d > p - margin && d < p + margin)
                continue;
            if (d > p + CPodFloat(0.1) && seed % 8 != 0)
                continue; // most draws tell little; keep the ones near the chance
            ++tested;
            // Created after the peek, so that the count covers the check alone.
            DrawCounter draws;
            // With a chance of 0.052, a draw of 0.04 must break the unit and one of 0.06 must
            // leave it holding.
            EXPECT_EQ(unit->PassesMoraleCheck(), d > p) << "chance " << chance << " draw " << CPodFloatToDouble(d);
            EXPECT_EQ(draws.Count(), 1);
        }
        // Without this, a run in which nearly every draw was skipped would pass having tested
        // almost nothing.
        EXPECT_GT(tested, 20);
    }
};

TEST_F(ConditionTest, FatigueGrowsWithExertionAndFallsWithRest)
{
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedInfantry));
    unit->SetFatiguePoints(CPodFloat(300.0));
    DrawCounter none;
    unit->UpdateFatigue(CPodFloat());
    EXPECT_EQ(unit->GetFatiguePoints(), CPodFloat(300.0));
    EXPECT_EQ(none.Count(), 0);

    // No supplies, fitness 0: x 1.25 x 5.0 (no weather region: 15 degrees, day).
    unit->SetFitness(CPodFloat());
    unit->SetBasicsLevel(CPodFloat());
    unit->UpdateFatigue(CPodFloat(2.0));
    EXPECT_EQ(unit->GetFatiguePoints(), CPodFloat(300.0) + CPodFloat(2.0) * CPodFloat(1.25) * CPodFloat(5.0));

    // Resting at 0.3 with full fitness and supplies: x 1.25 x (0.5 + 0.5 x 0.6).
    ScenRealForce* rester = Neutral(MakeBare(estab.alliedInfantry));
    rester->SetFatiguePoints(CPodFloat(300.0));
    rester->SetFitness(CPodFloat(1));
    rester->SetBasicsLevel(CPodFloat(1));
    const CPodFloat lf = CPodFloat::Interpolate(rester->GetFatigue() / CPodFloat(0.5), CPodFloat(0.5), CPodFloat(1.0), 0);
    // 300 points are a fatigue of 0.3, so the factor is 0.5 + 0.5 x 0.6 = 0.8 and the rest takes
    // off 10 x 1.25 x 0.8 = 10 points, leaving about 290.
    rester->UpdateFatigue(CPodFloat(-10.0));
    EXPECT_EQ(rester->GetFatiguePoints(), CPodFloat(300.0) + CPodFloat(-10.0) * CPodFloat(1.25) * lf);

    // The setter keeps the points within 0..900.
    rester->UpdateFatigue(CPodFloat(-5000.0));
    EXPECT_EQ(rester->GetFatiguePoints(), CPodFloat());
    unit->UpdateFatigue(CPodFloat(5000.0));
    EXPECT_EQ(unit->GetFatiguePoints(), CPodFloat(900.0));
}

TEST_F(ConditionTest, RecentCombatTiresOnDrawsAboveTheFatigue)
{
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedInfantry));
    unit->SetLastAntiPersonnelFireTime(kConditionAndMoraleNow - ZRDuration(1));
    const CPodFloat term = CPodFloat(1000) * CPodFloat(0.1) / 120;
    // The raw value counts 4096ths: 0.1 is stored as 410, and 410 x 1000 / 120 is cut to 3416.
    // Working in another order could round differently and miss the exact comparison below.
    EXPECT_EQ(term.GetRaw(), 3416); // 0.834
    DrawCounter draws;
    unit->UpdateFatigue(CPodFloat());
    EXPECT_EQ(draws.Count(), 1);
    EXPECT_EQ(unit->GetFatiguePoints(), term); // any draw above 0

    unit->SetFatiguePoints(CPodFloat(900.0));
    for (int seed = 1; seed < 60; ++seed) {
        ZRRandom::SetSeed(seed * 104729);
        const CPodFloat d = PeekDraw();
        // Reset on every pass so that gains do not add up. 800 points are a fatigue of 0.8: a draw
        // of 0.85 adds the term, a draw of 0.5 adds nothing.
        unit->SetFatiguePoints(CPodFloat(800.0));
        unit->UpdateFatigue(CPodFloat());
        EXPECT_EQ(unit->GetFatiguePoints(), d > CPodFloat(0.8) ? CPodFloat(800.0) + term : CPodFloat(800.0));
    }
    // Only a clock at most a minute past the last engagement draws; the
    // difference wraps, so an engagement ahead of the clock draws nothing.
    const struct {
        uint32_t lastEngaged;
        int draws;
    } cases[] = {
        {kConditionAndMoraleNow.GetMinutes() - 2, 0}, {kConditionAndMoraleNow.GetMinutes() - 1, 1}, {kConditionAndMoraleNow.GetMinutes(), 1},
        {kConditionAndMoraleNow.GetMinutes() + 1, 0}, {kConditionAndMoraleNow.GetMinutes() + 600, 0}, {0, 0},
    };
    // An engagement one minute ahead gives a difference of 4294967295 in unsigned 32-bit minutes,
    // far more than the one minute allowed.
    for (const auto& c : cases) {
        ScenRealForce* fresh = Neutral(MakeBare(estab.alliedInfantry));
        fresh->SetLastAntiPersonnelFireTime(ZRDateTime(c.lastEngaged));
        DrawCounter counted;
        fresh->UpdateFatigue(CPodFloat());
        // The cast to a signed 64-bit value makes the message show -2 for the first case instead
        // of a huge wrapped number.
        EXPECT_EQ(counted.Count(), c.draws) << "last engaged " << int64_t(c.lastEngaged) - kConditionAndMoraleNow.GetMinutes();
    }
}

TEST_F(ConditionTest, MoraleStepsOnlyWithAPendingTaskEvent)
{
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedInfantry));
    ScenTask* task = GiveTask(unit, NewTask(kTaskRest), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
    DrawCounter none;
    unit->StepMorale();
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(unit->GetMorale(), CPodFloat(0.5));

    CPtr<TestUnitEvent> defend(new TestUnitEvent());
    defend->typeCode = 5;
    db.Add(defend);
    task->SetTaskEvent(defend);
    // Below 0.2 there is no shortage test.
    int rises = 0;
    for (int n = 0; n < 400; ++n) {
        // Put back on every pass, so that earlier rises cannot carry morale up to 0.2, where the
        // shortage test would come in.
        unit->SetMorale(CPodFloat(0.15));
        const CPodFloat before = unit->GetMorale();
        DrawCounter draws;
        unit->StepMorale();
        EXPECT_EQ(draws.Count(), 1); // only the recovery test
        const CPodFloat change = unit->GetMorale() - before;
        EXPECT_TRUE(change == CPodFloat() || change == CPodFloat(0.001));
        rises += change != CPodFloat();
    }
    // 0.1 x 1.25 (rested) x 0.75 (no commander), doubled on a Rest task: 0.1875.
    EXPECT_GT(rises, 45);
    // At 0.1875, 400 steps give about 75 rises with a spread of about 8, so both bounds leave wide
    // room for chance. Without the doubling about 37 would be expected, which the lower bound
    // rejects.
    EXPECT_LT(rises, 110);
}

TEST_F(ConditionTest, FatigueAndSuppressionChecks)
{
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedInfantry));
    unit->SetFatiguePoints(CPodFloat(750.0));
    DrawCounter none;
    EXPECT_TRUE(unit->PassesFatigueCheck(CPodFloat()));
    EXPECT_EQ(none.Count(), 0);
    unit->SetFatiguePoints(CPodFloat(900.0));
    for (int n = 0; n < 50; ++n)
        EXPECT_FALSE(unit->PassesFatigueCheck(CPodFloat())); // 0.9 x 1.25 is beyond every draw

    unit->SetSuppression(CPodFloat());
    DrawCounter one;
    // Unlike the fatigue check above, this one uses a draw even when the unit has no suppression
    // at all.
    EXPECT_TRUE(unit->PassesSuppressionCheck(CPodFloat(0.5)));
    EXPECT_EQ(one.Count(), 1);
    unit->SetSuppression(CPodFloat(1));
    for (int n = 0; n < 50; ++n)
        EXPECT_FALSE(unit->PassesSuppressionCheck(CPodFloat())); // threshold 1.25
}

TEST_F(ConditionTest, RecoveryDurationsAndHalts)
{
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedInfantry));
    unit->SetMorale(CPodFloat(0.05));
    unit->SetRecentCasualties(CPodFloat(10.0));
    // Twice the morale, 0.1, gives a factor just under 2.9 in fixed point.
    EXPECT_EQ(unit->GetRecoveryDuration(3, CPodFloat()).GetMinutes(), 60u + 144u);
    unit->SetMorale(CPodFloat(0.5));
    // Losing 10 of 100 men is worth 50 minutes here, and morale 0.5 gives a factor of 2, hence
    // 100. The factor just under 2.9 above gives 144 rather than 145 because the fraction is cut
    // off.
    EXPECT_EQ(unit->GetRecoveryDuration(3, CPodFloat()).GetMinutes(), 60u + 100u);
    EXPECT_EQ(unit->GetRecoveryDuration(2, CPodFloat()).GetMinutes(), 10u + 50u);
    // The second argument scales only the part that comes from losses: 50 becomes 100 while the
    // fixed 10 minutes stay. Zero leaves that part unscaled.
    EXPECT_EQ(unit->GetRecoveryDuration(2, CPodFloat(2.0)).GetMinutes(), 10u + 100u);
    // Losses count at most half; a unit without men counts as having lost half.
    unit->SetRecentCasualties(CPodFloat(90.0));
    // 90 of 100 men is held at one half, five times the 0.1 that gave 50 minutes.
    EXPECT_EQ(unit->GetRecoveryDuration(2, CPodFloat()).GetMinutes(), 10u + 250u);
    unit->SetPersonnel(0);
    unit->SetRecentCasualties(CPodFloat());
    EXPECT_EQ(unit->GetRecoveryDuration(2, CPodFloat()).GetMinutes(), 10u + 250u);

    unit->SetRoutStatus(1);
    unit->SetHaltTime(kConditionAndMoraleNow);
    unit->ClearHalt();
    EXPECT_EQ(unit->GetRoutStatus(), 0);
    EXPECT_EQ(unit->GetHaltTime(), ZRDateTime(0));
    // Clearing a halt resets status 1 but must leave status 3 as it is.
    unit->SetRoutStatus(3);
    unit->ClearHalt();
    EXPECT_EQ(unit->GetRoutStatus(), 3);
}

TEST_F(ConditionTest, BreakChanceOfANeutralUnitAndRecentShocks)
{
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedInfantry));
    ExpectBreakChance(unit, 0.052); // (1 - (0.5 - 0.02)) / 10

    unit->SetLastAirStrikeTime(kConditionAndMoraleNow - ZRDuration(4));
    // Shock enters the chance at a tenth of its size: 0.052 + 0.25 / 10 = 0.077.
    ExpectBreakChance(unit, 0.077); // air shock 0.25
    unit->SetLastAirStrikeTime(kConditionAndMoraleNow - ZRDuration(12));
    ExpectBreakChance(unit, 0.057); // 0.05
    unit->SetLastAirStrikeTime(kConditionAndMoraleNow - ZRDuration(16));
    ExpectBreakChance(unit, 0.052);

    // A unit in Rout Recovery marked within the hour holds without a draw.
    unit->SetRoutStatus(5);
    // Marked before the clock moves on, so the mark is 59 minutes old at the check, just inside
    // the hour.
    unit->MarkRoutPosition();
    scenario->SetCurrentTime(kConditionAndMoraleNow + ZRDuration(59));
    DrawCounter none;
    EXPECT_TRUE(unit->PassesMoraleCheck());
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(ConditionTest, LossShockWeighsSmallEstablishments)
{
    estab.alliedSection->SetPersonnel(50);
    ScenRealForce* unit = Neutral(MakeBare(estab.alliedSection));
    // Has to follow Neutral(), which sets the personnel to 100.
    unit->SetPersonnel(25);
    unit->SetRecentCasualties(CPodFloat(25.0));
    // 25 / 50 x 0.5 = 0.25 adds 1.25: the chance is held at 0.999.
    ExpectBreakChance(unit, 0.999);

    // No establishment men: no loss shock (and nothing divided by zero).
    estab.alliedSection->SetPersonnel(0);
    // The establishment is shared, not copied into the unit, so changing it here alters the unit
    // made earlier, whose 25 recent casualties still stand.
    ExpectBreakChance(unit, 0.052);
    ScenRealForce* bare = Neutral(AddNew<ScenRealForce>());
    // This unit is given neither an establishment nor a side here, and the exposure must still
    // come out as zero.
    EXPECT_EQ(bare->GetThreatExposure(bare->GetLocation()), CPodFloat());
    ExpectBreakChance(bare, 0.052);
}

TEST_F(ConditionTest, BreakingUnitsNearbyAndBasesNearTheEnemy)
{
    ScenRealForce* top = Neutral(MakeTop(allies, estab.alliedDivisionHQ));
    top->SetStatus(0);
    ScenRealForce* unit = Neutral(MakeUnder(top, estab.alliedInfantry));
    unit->SetStatus(0);
    ScenRealForce* fleeing = Neutral(MakeUnder(top, estab.alliedInfantry));
    fleeing->SetStatus(0);
    fleeing->SetRoutStatus(3);
    fleeing->SetPersonnel(2000);
    // The contagion is negative and grows with the men of the breaking unit: 0.1 + 2000 / 5000 =
    // 0.5.
    EXPECT_EQ(unit->GetRoutContagion(), -CPodFloat(0.5));
    fleeing->SetPersonnel(1000);
    EXPECT_EQ(unit->GetRoutContagion(), -(CPodFloat(0.1) + CPodFloat::Ratio(1000, 5000)));
    // Status 1 does not spread, while 3 above and 2 below do.
    fleeing->SetRoutStatus(1);
    EXPECT_EQ(unit->GetRoutContagion(), CPodFloat());
    // A breaking armoured unit counts five times, from farther away.
    fleeing->SetRoutStatus(2);
    fleeing->SetEstab(estab.alliedArmour);
    fleeing->SetPersonnel(100);
    fleeing->SetLocation(ZRPoint<int32_t>(5000, 5000 + unit->GetEffectiveRadius() + 900));
    // 100 armoured men count as 500, so the sum is 0.1 + 500 / 5000 = 0.2.
    EXPECT_EQ(unit->GetRoutContagion(), -(CPodFloat(0.1) + CPodFloat::Ratio(500, 5000)));

    ScenRealForce* enemy = Neutral(MakeTop(allies, estab.alliedInfantry));
    ScenRealForce* base = Neutral(MakeTop(axis, estab.axisSupply));
    ScenIntelEnemyForce* contact = axis->AddIntelForceFor(enemy);
    // Stops the test here, since the contact is dereferenced on the next line.
    ASSERT_NE(contact, nullptr);
    contact->SetStatus(0);
    const int32_t r = base->GetEffectiveRadius();
    // Only the reported position moves; the enemy itself stays at 5000, 5000, right on the base.
    // The expected chances therefore hold only if the known location is what counts, measured from
    // the edge of the base's radius.
    contact->SetKnownLocation(ZRPoint<int32_t>(5000, 5000 + r + 2500));
    ExpectBreakChance(base, 0.072); // 0.2 for a base within 2500 to 3000 of the enemy
    contact->SetKnownLocation(ZRPoint<int32_t>(5000, 5000 + r + 3100));
    ExpectBreakChance(base, 0.052);
}

} // namespace
