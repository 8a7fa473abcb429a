// How the commander, the state of a force and the weather stretch a plan's time.
#include <gtest/gtest.h>

#include "ai/plans/PlanTimeFactors.h"
#include "PlanUtilityWorld.h"
#include "scenario/units/DrawCounter.h"

namespace {

using plantest::PlanUtilityWorld;

class TimeFactorsTest : public PlanUtilityWorld {
protected:
    // The unit's own group, its values every rating at the one given but fatigue.
    ScenForceGroup* GroupOf(ScenRealForce* unit, CPodFloat rating, CPodFloat fatigue, CPodFloat determination)
    {
        ScenForceGroup* group = s.Group(unit);
        ForceGroupValues& v = subforcetest::SubForceWorld::Freeze(*group);
        v = Values(500, 1, rating);
        v.fatigue = fatigue;
        v.date = Now();
        unit->GetCommander()->SetDetermination(determination);
        return group;
    }
};

TEST_F(TimeFactorsTest, ForceTimeFactorAndThePreparationItAdjusts)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    struct Case {
        double rating, fatigue, determination;
        int32_t factorRaw;
        int level;
        uint32_t minutes;
    };
    const Case cases[] = {
        // 1.0 x 1.0 x 0.75 x 1.0 x 1.0: an hour off the 360 minutes.
        {0.5, 0.0, 0.5, CPodFloat(0.75).GetRaw(), 1, 300},
        // 1.2 x 1.2 x 2.0 x 1.2 x 1.2 = 4.15, held at 2.0: an hour more.
        {0.0, 1.0, 0.0, CPodFloat(2.0).GetRaw(), 3, 780},
        // 0.875: half an hour off; 1.5: half an hour more.
        {0.5, 0.1, 0.5, CPodFloat(0.875).GetRaw(), 1, 330},
        {0.5, 0.6, 0.5, CPodFloat(1.5).GetRaw(), 2, 570},
        // A keen force does not take level 0 below nothing.
        {0.5, 0.0, 0.5, CPodFloat(0.75).GetRaw(), 0, 0},
        {1.0, 0.0, 1.0, CPodFloat(0.75).GetRaw(), 2, 480},
    };
    for (const Case& c : cases) {
        ScenForceGroup* group = GroupOf(unit, CPodFloat(c.rating), CPodFloat(c.fatigue), CPodFloat(c.determination));
        EXPECT_EQ(GetForceTimeFactor(*unit, *group->GetValues()).GetRaw(), c.factorRaw) << c.rating << " " << c.fatigue;
        EXPECT_EQ(AdjustPreparationTime(c.level, *group).GetMinutes(), c.minutes) << c.rating << " " << c.fatigue;
    }
    // A group without a root keeps the allowance as it is.
    EXPECT_EQ(AdjustPreparationTime(2, *s.w.Add(new ScenForceGroup())).GetMinutes(), 540u);
}

TEST_F(TimeFactorsTest, WeatherTimeFactor)
{
    EXPECT_EQ(GetWeatherTimeFactor(), CPodFloat(1)) << "no weather region";
    struct Case {
        int baseType, strength, ground, hour, day;
        CPodFloat expected;
    };
    const Case cases[] = {
        // Heavy snow on ice at -20 on a day of -20: 15.2, held at 3.0.
        {3, 3, 4, -20, -20, CPodFloat(3)},
        // Light rain on normal ground, warm: 1.33 x 1.1 = 1.46.
        {1, 1, 0, 15, 15, CPodFloat(1.33) * CPodFloat(1.1)},
        // Clear skies on normal ground ignore the cold.
        {0, 0, 0, -30, -30, CPodFloat(1)},
        // Clear skies on mud do not.
        {0, 0, 1, 3, 8, CPodFloat(1.33) * CPodFloat(1.2) * CPodFloat(1.25)},
        // Light fog at the edges of the hour's and the day's bands.
        {2, 1, 0, -10, 11, CPodFloat(1.2) * CPodFloat(1.1) * CPodFloat(1.4)},
        {2, 1, 0, -9, 10, CPodFloat(1.2) * CPodFloat(1.1) * CPodFloat(1.3) * CPodFloat(1.25)},
        {2, 1, 0, 0, 5, CPodFloat(1.2) * CPodFloat(1.1) * CPodFloat(1.3) * CPodFloat(1.5)},
        {2, 1, 0, 1, 6, CPodFloat(1.2) * CPodFloat(1.1) * CPodFloat(1.2) * CPodFloat(1.25)},
        {2, 1, 0, 6, 11, CPodFloat(1.2) * CPodFloat(1.1) * CPodFloat(1.1)},
        {2, 0, 0, 11, -19, CPodFloat(1.2) * CPodFloat(2.5)},
        {2, 0, 0, 11, -20, CPodFloat(3)},
    };
    for (const Case& c : cases) {
        Weather(c.baseType, c.strength, c.ground, c.hour, c.day);
        EXPECT_EQ(GetWeatherTimeFactor(), std::clamp(c.expected, CPodFloat(1), CPodFloat(3)))
            << c.baseType << " " << c.ground << " " << c.hour;
    }
    EXPECT_EQ((CPodFloat(1.33) * CPodFloat(1.1)).GetRaw(), 5993) << "1.46";
}

TEST_F(TimeFactorsTest, ReactionTimeTakesOneDrawAndAQuarterAtTheStart)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    // A poor commander and staff (1.25 each), an average unit (1.0), and
    // chance from 0.75 to 1.25: a product from 1.17 to 1.95, never clamped.
    unit->GetCommander()->SetEfficiency(CPodFloat());
    unit->SetStaffQuality(CPodFloat());
    unit->SetCohesion(CPodFloat(0.5));
    unit->SetFatigue(CPodFloat(0.5));
    ASSERT_EQ(unit->GetStaffEfficiency(), CPodFloat());
    const CPodFloat state = CPodFloat(1.25) * CPodFloat(1.25) * CPodFloat(1) *
                            CPodFloat::Interpolate(unit->GetFatigue(), CPodFloat(0.75), CPodFloat(1.25), 0);
    // An army group plans for 180 minutes: a fifth is 35 (0.2 is raw 819).
    const ForceGroupValues v = Values(90000);
    for (int seed : {1, 77, 4242}) {
        ZRRandom::SetSeed(seed);
        const CPodFloat product =
            state * CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.75), CPodFloat(1.25), 0);

        ZRRandom::SetSeed(seed);
        unitstest::DrawCounter draws;
        const ZRDuration later = EstimateReactionTime(*unit, v, CPodFloat(1));
        EXPECT_EQ(draws.Count(), 1);
        EXPECT_EQ(later, ZRDuration(35) * product) << seed;

        // In the scenario's first minute, a quarter of it.
        Root().SetStartTime(Now());
        ZRRandom::SetSeed(seed);
        const ZRDuration first = EstimateReactionTime(*unit, v, CPodFloat(1));
        Root().SetStartTime(ZRDateTime(0));
        EXPECT_EQ(first, ZRDuration(35) * (product * CPodFloat(0.25))) << seed;
        EXPECT_LE(later.GetMinutes() - first.GetMinutes() * 4, 4u) << seed;
    }
    // A good company's 4 minutes held at a quarter at the start: one minute,
    // never none.
    unit->GetCommander()->SetEfficiency(CPodFloat(1));
    unit->SetStaffQuality(CPodFloat(1));
    unit->SetCohesion(CPodFloat(1));
    unit->SetFatigue(CPodFloat(0));
    Root().SetStartTime(Now());
    EXPECT_EQ(EstimateReactionTime(*unit, Values(100), CPodFloat(1)), ZRDuration(1));
}

} // namespace
