#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

using unitstest::UnitsTest;

class ThreatTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        soft = MakeBare(estab.alliedInfantry);
        soft->SetPersonnel(100);
        hard = MakeBare(estab.alliedArmour);
        hard->SetPersonnel(100);
    }

    static int Soft(const ScenRealForce* unit, int sector) { return unit->GetSoftThreat(sector); }

    ScenRealForce* soft = nullptr;
    ScenRealForce* hard = nullptr;
};

TEST_F(ThreatTest, SectorThreatSpillsAFifthAndStaysWithin0To255)
{
    soft->AddSoftThreat(0, 100);
    EXPECT_EQ(Soft(soft, 0), 100);
    EXPECT_EQ(Soft(soft, 7), 19); // 100 x 819 >> 12, wrapping below 0
    EXPECT_EQ(Soft(soft, 1), 19);
    EXPECT_EQ(Soft(soft, 2), 0);

    soft->AddSoftThreat(4, 200);
    soft->AddSoftThreat(4, 200);
    EXPECT_EQ(Soft(soft, 4), 255);
    EXPECT_EQ(Soft(soft, 3), 78);
    EXPECT_EQ(Soft(soft, 5), 78);

    // Amounts are taken as 16 bits and may come out negative; the counters never
    // leave 0..255 (70000 is 4464, 40000 is -25536).
    soft->AddSoftThreat(6, 70000);
    EXPECT_EQ(Soft(soft, 6), 255);
    soft->AddSoftThreat(4, 40000);
    EXPECT_EQ(Soft(soft, 4), 0);
    EXPECT_EQ(Soft(soft, 3), 0);
    EXPECT_EQ(Soft(soft, 5), 0);
    soft->AddBombardThreat(-5);
    EXPECT_EQ(soft->GetBombardThreat(), 0);
    soft->AddBombardThreat(300);
    soft->AddAirThreat(7);
    EXPECT_EQ(soft->GetBombardThreat(), 255);
    EXPECT_EQ(soft->GetAirThreat(), 7);

    // The hard counters are separate; a sector out of range changes nothing.
    soft->AddHardThreat(2, 50);
    soft->AddHardThreat(9, 50);
    EXPECT_EQ(soft->GetHardThreat(2), 50);
    EXPECT_EQ(soft->GetHardThreat(1), 9); // 50 x 819 >> 12
    EXPECT_EQ(Soft(soft, 2), 0);
}

TEST_F(ThreatTest, DecayTakesAFifthAndRoundsDown)
{
    soft->AddBombardThreat(255);
    soft->AddAirThreat(1);
    soft->AddHardThreat(3, 255);
    const int series[] = {204, 163, 130, 104, 83, 66, 52, 41, 32, 25, 20, 16};
    for (int expected : series) {
        soft->DecayThreat();
        EXPECT_EQ(soft->GetBombardThreat(), expected);
        EXPECT_EQ(soft->GetHardThreat(3), expected);
    }
    EXPECT_EQ(soft->GetAirThreat(), 0);
}

TEST_F(ThreatTest, MainThreatDirection)
{
    // The facing that points at sector 2.
    CPodFloat facing;
    for (int step = 0; step < 64 && ScenBaseForce::GetFacingSector(facing) != 2; ++step)
        facing += CPodFloat(0.1);
    ASSERT_EQ(ScenBaseForce::GetFacingSector(facing), 2);
    soft->SetFacing(facing);
    soft->SetLocation({1001, 500});

    // No threat: every sector ties and the facing wins.
    EXPECT_EQ(soft->GetMainThreatDirection(), 2);

    // One sector ahead of the others.
    soft->AddSoftThreat(5, 40);
    EXPECT_EQ(soft->GetMainThreatDirection(), 5);

    // Two opposite sectors tie, the facing not among them: location x mod 2.
    soft->AddSoftThreat(1, 40);
    EXPECT_EQ(soft->GetMainThreatDirection(), 5); // [1, 5][1001 % 2]
    soft->SetLocation({1000, 500});
    EXPECT_EQ(soft->GetMainThreatDirection(), 1);

    // A hard unit reads its hard counters.
    hard->SetFacing(facing);
    hard->AddSoftThreat(6, 100);
    EXPECT_EQ(hard->GetMainThreatDirection(), 2);
    hard->AddHardThreat(7, 100);
    EXPECT_EQ(hard->GetMainThreatDirection(), 7);
}

TEST_F(ThreatTest, DirectFirePressure)
{
    EXPECT_EQ(soft->GetDirectFirePressure(), CPodFloat());
    soft->SetExperience(CPodFloat(1.0));
    soft->AddSoftThreat(0, 100); // 100 + 19 + 19
    // T x 0.7 x g x x / men, g = 1 without terrain and x = 1.5 - 0.5 x experience.
    EXPECT_EQ(soft->GetDirectFirePressure(), CPodFloat(138) * CPodFloat(0.7) * CPodFloat(1) * CPodFloat(1) / 100);
    soft->SetExperience(CPodFloat(0));
    EXPECT_EQ(soft->GetDirectFirePressure(), CPodFloat(138) * CPodFloat(0.7) * CPodFloat(1.5) / 100);
    soft->SetPersonnel(0);
    EXPECT_EQ(soft->GetDirectFirePressure(), CPodFloat(20));

    // A hard unit divides its hard threat by its vehicles, 20 without any.
    hard->AddHardThreat(0, 10);
    EXPECT_EQ(hard->GetDirectFirePressure(), CPodFloat(20));
}

TEST_F(ThreatTest, BombardmentArmourMultiplier)
{
    struct Case {
        double armour;
        CPodFloat factor;
    };
    const Case cases[] = {
        {0, CPodFloat(0.25)},
        {10, CPodFloat(0.15)},
        {12, CPodFloat::Interpolate(CPodFloat(12) / 20, CPodFloat(0.05), CPodFloat(0.15), 1)},
        {20, CPodFloat::Interpolate(CPodFloat(1), CPodFloat(0.05), CPodFloat(0.15), 1)},
        {21, CPodFloat(0.05)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitmath::BombardArmourFactor(CPodFloat(c.armour)), c.factor) << c.armour;
    EXPECT_NEAR(CPodFloatToDouble(unitmath::BombardArmourFactor(CPodFloat(12))), 0.09, 0.001);

    // Men, experience and armour: (B x g x x / men) x m; a soft unit takes m = 1.
    soft->SetExperience(CPodFloat(1));
    soft->AddBombardThreat(50);
    EXPECT_EQ(soft->GetBombardmentPressure(), CPodFloat(50) / 100);
    hard->SetExperience(CPodFloat(1));
    hard->AddBombardThreat(50);
    EXPECT_EQ(hard->GetBombardmentPressure(),
              CPodFloat(50) / 100 * unitmath::BombardArmourFactor(hard->GetArmourPerAFV()));
    hard->AddAirThreat(25);
    EXPECT_EQ(hard->GetAirPressure(), CPodFloat(25) / 100);
    hard->SetPersonnel(0);
    EXPECT_EQ(hard->GetBombardmentPressure(), CPodFloat(20));
    EXPECT_EQ(hard->GetAirPressure(), CPodFloat(20));
}

} // namespace
