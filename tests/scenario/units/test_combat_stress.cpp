/*
 * Checks how fire, bombardment and air strikes wear a unit down, how it recovers, and which dates
 * and flags they leave behind. The fixture fixes the clock at kNow and supplies a bare unit of 100
 * men, the numbers the expected values are worked out from. Exposure structures carry data both
 * ways: the unit fills them from its men and vehicles, and a bombardment result is applied from
 * one. Many values are compared exactly in fixed point, and DrawCounter counts the random draws,
 * so changing the order of rounding or adding a draw makes a test fail.
 */
#include <gtest/gtest.h>

#include "DrawCounter.h"
#include "UnitsFixture.h"
#include "scenario/units/UnitActionHistory.h"
#include "scenario/units/UnitCombatRecords.h"

namespace {

using unitstest::DrawCounter;
using unitstest::UnitsTest;

const ZRDateTime kNow(200000);

class CombatStressTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        scenario->SetStartTime(ZRDateTime(100000));
        scenario->SetCurrentTime(kNow);
        unit = MakeBare(estab.alliedInfantry);
        unit->SetPersonnel(100);
    }

    // CPodFloat holds 1.0 as raw 4096, so 0.5 is 2048 and 0.8 is 3277 after rounding.
    static CPodFloat F(double value) { return CPodFloat(value); }

    ScenRealForce* unit = nullptr;
};

TEST_F(CombatStressTest, StressCostsCohesionMoraleAndDrawsForExperienceOnlyUnderFire)
{
    struct Case {
        double stress;
        bool bombardment, airStrike;
        double cohesion, morale;
        int32_t cohesionRaw, moraleRaw;
        int draws;
    };
    // Cohesion x (1 - c) and morale - m in fixed point; c = max(0.005, x/2 x 4)
    // for a bombardment and then max(0.01, c x 8) for an air strike.
    const Case cases[] = {
        {0.1, false, false, 0.8, 0.5, (3277 * (4096 - 205)) >> 12, 2048 - 205, 1},
        {0.0, true, false, 0.8, 0.5, (3277 * (4096 - 20)) >> 12, 2048, 0},
        {0.0, false, false, 0.8, 0.5, 3277, 2048, 0},
        {0.0, true, true, 0.8, 0.5, (3277 * (4096 - 160)) >> 12, 2048, 0},
        {0.1, true, true, 0.8, 0.5, 0, 2048 - 205 * 8, 1},
        {1.0, true, true, 1.0, 0.5, 0, CPodFloat(0.05).GetRaw(), 1},
    };
    // With stress 0.1, half of it is raw 205. Under a bombardment and an air strike, cohesion
    // loses 205 x 4 x 8 = 6560, more than the whole 4096, and stops at 0. Morale skips the factor
    // 4 and loses 205 x 8 = 1640, leaving 408. In the last case morale stops at its floor of 0.05.
    for (const Case& c : cases) {
        unit->SetCohesion(F(c.cohesion));
        unit->SetMorale(F(c.morale));
        // Experience is already full, so a draw can add nothing and the check below stays exact.
        // The draw is still made whenever there is stress, which keeps the count independent of
        // experience.
        unit->SetExperience(F(1.0));
        DrawCounter draws;
        unit->ApplyCombatStress(F(c.stress), c.bombardment, c.airStrike);
        EXPECT_EQ(unit->GetCohesion().GetRaw(), c.cohesionRaw) << c.stress << c.bombardment << c.airStrike;
        EXPECT_EQ(unit->GetMorale().GetRaw(), c.moraleRaw) << c.stress << c.bombardment << c.airStrike;
        EXPECT_EQ(draws.Count(), c.draws);
        EXPECT_EQ(unit->GetExperience(), F(1.0));
    }
    // A green unit learns from nearly every engagement.
    unit->SetExperience(CPodFloat());
    unit->ApplyCombatStress(F(0.1), false, false);
    EXPECT_EQ(unit->GetExperience().GetRaw(), 4);
}

TEST_F(CombatStressTest, BombardmentDividesTheWeightOverMenAndArmour)
{
    BombardmentExposure e;
    e.menOutsideAFVs = 80;
    e.menInClosedAFVs = 20;
    e.weightReceived = F(200.0);
    unit->SetCohesion(F(1.0));
    DrawCounter draws;
    unit->ApplyBombardmentResult(e, 0);
    // 200 x 0.75 / (80 + 6 x 20) = 0.75; no task rates 0.5 (factor 1.0), no terrain 1.0.
    EXPECT_EQ(unit->GetSuppression(), F(150.0) / 200);
    EXPECT_EQ(unit->GetBombardThreat(), 200);
    EXPECT_EQ(unit->GetCohesion().GetRaw(), 4096 - 20); // a bombardment costs half a percent
    EXPECT_EQ(draws.Count(), 0);

    // A demolition adds no threat; casualties are stress (and one draw).
    ScenRealForce* other = MakeBare(estab.alliedInfantry);
    other->SetPersonnel(100);
    // The same exposure is used again with only casualties added, so the equal suppression at the
    // end shows that neither they nor the second argument enter into it.
    e.casualties = 10;
    DrawCounter more;
    other->ApplyBombardmentResult(e, 1);
    EXPECT_EQ(other->GetBombardThreat(), 0);
    EXPECT_EQ(more.Count(), 1);
    EXPECT_EQ(other->GetSuppression(), F(150.0) / 200);
}

TEST_F(CombatStressTest, MenArePlacedInTheirVehiclesInHoldingsOrder)
{
    // Starts from an empty list, because the order of the holdings decides who gets a seat first.
    unit->ClearEquipmentHoldings();
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 2)); // crew 1: counted outside
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 4));  // crew 5, closed
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.spGun, 1)); // crew 5, open, no passengers
    BombardmentExposure b;
    unit->FillBombardmentExposure(b);
    EXPECT_EQ(b.closedAFVs, 4);
    EXPECT_EQ(b.menInClosedAFVs, 20);
    EXPECT_EQ(b.openAFVs, 1);
    EXPECT_EQ(b.menInOpenAFVs, 5);
    EXPECT_EQ(b.menOutsideAFVs, 75);
    // The plan area adds length times width for each armoured vehicle, closed or open; the trucks
    // add nothing.
    const EstabEquipmentSize tank = estab.tank->GetSize();
    const EstabEquipmentSize sp = estab.spGun->GetSize();
    EXPECT_EQ(b.afvPlanArea, tank.GetLength() * tank.GetWidth() * 4 + sp.GetLength() * sp.GetWidth());

    // Too few men: the pool runs dry in holdings order.
    unit->SetPersonnel(12);
    FireExposure f;
    unit->FillFireExposure(f);
    // Two tanks take 5 men each. The 2 men left cannot crew a third, so they count as outside, yet
    // all 4 tanks are still reported.
    EXPECT_EQ(f.menInClosedAFVs, 10);
    EXPECT_EQ(f.closedAFVs, 4);
    EXPECT_EQ(f.menInOpenAFVs, 0);
    EXPECT_EQ(f.menOutsideAFVs, 2);
}

TEST_F(CombatStressTest, FireDistancesTakeHalfFrontageOnTheFlanks)
{
    unit->SetLocation(ZRPoint<int32_t>(1000, 1000));
    unit->SetUnitFrontage(400);
    unit->SetUnitDepth(101);
    struct Case {
        int aspect, firerAspect;
        int32_t edge, centre, far;
    };
    // Firer 1000 away, frontage 300, depth 61.
    const Case cases[] = {
        {1, 2, 1000 - 200 - 150, 1000, 1000 + 200 + 150},
        {0, 3, 1000 - 50 - 30, 1000, 1000 + 50 + 30},
        {2, 0, 1000 - 200 - 30, 1000, 1000 + 200 + 30},
    };
    // Aspects 1 and 2 turn a flank to the other side and take half the frontage, 0 and 3 half the
    // depth, rounded down: 101 gives 50 and 61 gives 30. The first case thus has its near edge at
    // 1000 - 200 - 150 = 650 and its far edge at 1350.
    for (const Case& c : cases) {
        FireDistances d;
        unit->FillFireDistances(c.aspect, c.firerAspect, ZRPoint<int32_t>(1000, 2000), 300, 61, d);
        EXPECT_EQ(d.edgeDistance, c.edge);
        EXPECT_EQ(d.centreDistance, c.centre);
        EXPECT_EQ(d.farDistance, c.far);
    }
    FireDistances close;
    // At 100 apart the half extents of 200 and 150 overlap, and the edge distance stops at 0
    // instead of going negative.
    unit->FillFireDistances(1, 1, ZRPoint<int32_t>(1000, 1100), 300, 61, close);
    EXPECT_EQ(close.edgeDistance, 0);
}

TEST_F(CombatStressTest, SuppressionRecoversSlowerAfterAirStrikesAndBombardment)
{
    const CPodFloat performance = F(0.5);
    const CPodFloat factor = CPodFloat::Interpolate(performance, F(0.2), F(1.5), 0);
    struct Case {
        int airMinutesAgo, bombardMinutesAgo;
        double rate;
    };
    const Case cases[] = {{5, -1, 0.025}, {11, -1, 0.2}, {-1, 9, 0.05}, {11, 10, 0.2}, {-1, -1, 0.2}};
    // -1 leaves that date unset. A strike 5 minutes ago slows recovery to 0.025 and a bombardment
    // 9 minutes ago to 0.05; at 11 and 10 minutes the full 0.2 is back. A fresh unit for each case
    // keeps an earlier date from slowing a later one.
    for (const Case& c : cases) {
        ScenRealForce* u = MakeBare(estab.alliedInfantry);
        if (c.airMinutesAgo >= 0)
            u->SetLastAirStrikeTime(kNow - ZRDuration(c.airMinutesAgo));
        if (c.bombardMinutesAgo >= 0)
            u->SetLastBombardedTime(kNow - ZRDuration(c.bombardMinutesAgo));
        u->SetSuppression(F(0.5));
        u->RecoverSuppression(performance);
        EXPECT_EQ(u->GetSuppression(), F(0.5) - F(0.5) * (F(c.rate) * factor)) << c.airMinutesAgo;
    }
    // One step removes only a share of the suppression, so a remainder would linger. A value as
    // small as 0.008 is therefore dropped to zero, and a further step must leave zero alone.
    unit->SetSuppression(F(0.008));
    unit->RecoverSuppression(performance);
    EXPECT_EQ(unit->GetSuppression(), CPodFloat());
    unit->RecoverSuppression(performance);
    EXPECT_EQ(unit->GetSuppression(), CPodFloat());
}

// The unit's contact time is the latest of the dates fire or bombardment
// reached it, and its last engagement the latest of those and an air strike,
// whichever of them holds it (or several at once).
TEST_F(CombatStressTest, TheContactAndEngagedTimesAreTheLatestOfTheirDates)
{
    // Hides the fixture's unit of the same name.
    ScenRealForce* unit = MakeTop(allies, estab.alliedInfantry);
    const int contact[] = {ScenRealForce::kLastBombarded, ScenRealForce::kLastAArmFireReceived,
                           ScenRealForce::kLastAPerFireReceived};
    struct Case {
        int minutesAgo[4];  // bombarded, anti-armour, anti-personnel, air strike
        int contactAgo;
        int engagedAgo;
    };
    const Case cases[] = {
        {{5, 40, 70, 90}, 5, 5},    {{40, 5, 70, 90}, 5, 5},   {{70, 40, 5, 90}, 5, 5},
        {{70, 40, 50, 2}, 40, 2},   {{9, 9, 30, 30}, 9, 9},    {{30, 8, 8, 60}, 8, 8},
        {{12, 12, 12, 12}, 12, 12},
    };
    // One unit serves every case, so dates also move back: contact goes from 5 minutes ago in the
    // third case to 40 in the fourth. A maximum that could only grow would fail there. That fourth
    // case also shows that an air strike counts as engagement but not as contact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contactAgo * 100 + c.engagedAgo);
        for (int k = 0; k < 3; ++k)
            unit->SetDate(contact[k], kNow - ZRDuration(uint32_t(c.minutesAgo[k])));
        unit->SetDate(ScenRealForce::kLastAirStrike, kNow - ZRDuration(uint32_t(c.minutesAgo[3])));
        EXPECT_EQ(unit->GetFireContactTime(), kNow - ZRDuration(uint32_t(c.contactAgo)));
        EXPECT_EQ(unit->GetLastEngagedTime(), kNow - ZRDuration(uint32_t(c.engagedAgo)));
    }
}

TEST_F(CombatStressTest, CombatDatesRecordTheirActionsExceptAtTheEpoch)
{
    ScenRealForce* top = MakeTop(allies, estab.alliedInfantry);
    UnitActionHistory* history = top->GetActionHistory();
    // A zero date means that nothing happened, so setting it must not add an entry to the history.
    top->SetLastBombardedTime(ZRDateTime(0));
    top->SetHaltTime(ZRDateTime(0));
    EXPECT_EQ(history->GetCount(), 0);
    top->SetLastBombardedTime(kNow);
    top->SetHaltTime(kNow);
    top->SetLastMoveTime(kNow);
    top->SetStepTime(kNow);
    // Four dates were set but only two leave an entry. The assertion stops the test before the
    // entries are read if the count is wrong.
    ASSERT_EQ(history->GetCount(), 2);
    EXPECT_EQ(history->GetEntry(0).GetActionCode(), 15);
    EXPECT_EQ(history->GetEntry(1).GetActionCode(), 35);
    EXPECT_EQ(top->GetLastBombardedTime(), kNow);
    EXPECT_EQ(top->GetHaltTime(), kNow);

    top->SetLastAntiPersonnelFireTime(kNow - ZRDuration(3));
    top->SetLastAirStrikeTime(kNow - ZRDuration(20));
    // The older dates set just above do not displace the bombardment at kNow.
    EXPECT_EQ(top->GetLastEngagedTime(), kNow);

    top->SetNewArrivalFlag(true);
    EXPECT_TRUE(top->IsNewArrival());
    top->SetFiredAntiArmour();
    top->SetFiredBombard();
    EXPECT_TRUE(top->HasFiredAntiArmour() && top->HasFiredBombard() && !top->HasFiredAntiPersonnel());
    top->ClearFiredFlags();
    EXPECT_FALSE(top->HasFiredAntiArmour() || top->HasFiredBombard());
}

} // namespace
