// The planner's per-echelon allowances: echelons of a body of men, minutes,
// distances and the factor tables.
#include <gtest/gtest.h>

#include "ai/plans/PlanEchelonTables.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/model/ScenConstantTables.h"
#include "PlanUtilityWorld.h"

namespace {

using plantest::PlanUtilityWorld;

// Tests that need units, types or formations use this fixture; those that read plain tables use
// TEST with the suite name EchelonTables. The names must differ, because GoogleTest does not let
// TEST and TEST_F share a suite.
class EchelonTablesTest : public PlanUtilityWorld {};

// Each echelon is tested at its smallest body of men and at one man fewer, so 1000 men are echelon
// 4 and 999 are 5. Larger bodies have lower numbers. Negative counts fall to 8, and the largest
// int stays at 0.
TEST(EchelonTables, EchelonsOfBodiesOfMen)
{
    const std::pair<int32_t, int> cases[] = {
        {80000, 0}, {79999, 1}, {40000, 1}, {39999, 2}, {20000, 2}, {19999, 3}, {6000, 3}, {5999, 4},
        {1000, 4},  {999, 5},   {250, 5},   {249, 6},   {60, 6},    {59, 7},    {15, 7},   {14, 8},
        {0, 8},     {-5, 8},    {INT32_MAX, 0}};
    for (const auto& [men, echelon] : cases)
        EXPECT_EQ(GetEchelonForPersonnel(men), echelon) << men;
}

// The share of the men gives the echelon, and the echelon gives the four times. All of 1999 men is
// echelon 4 with 45 minutes of planning; half is 999.5, cut to 999, which is echelon 5 with 30
// minutes. In fixed point 1 is 4096, so 600000 men at fraction 1 form 2457600000, beyond a signed
// 32-bit value.
TEST(EchelonTables, MinutesByTheEchelonOfTheShareOfAGroup)
{
    struct Case {
        int32_t men;
        CPodFloat fraction;
        uint32_t planning, reorganisation, attack, orders;
    };
    const Case cases[] = {
        // Half of 1999 men is 999: a battalion where the whole is a brigade.
        {1999, CPodFloat(0.5), 30, 30, 60, 30},
        {1999, CPodFloat(1), 45, 35, 60, 40},
        {10000, CPodFloat(1), 60, 40, 120, 60},
        {90000, CPodFloat(1), 180, 60, 240, 150},
        {0, CPodFloat(1), 20, 20, 60, 20},
        // Men times the raw fraction is formed in 64 bits: 600,000 men are an
        // army group, not a section wrapped round from 32 bits.
        {600000, CPodFloat(1), 180, 60, 240, 150},
        {2000000, CPodFloat(0.5), 180, 60, 240, 150},
    };
    for (const Case& c : cases) {
        const ForceGroupValues v = PlanUtilityWorld::Values(c.men);
        EXPECT_EQ(GetPlanningTime(v, c.fraction).GetMinutes(), c.planning) << c.men;
        EXPECT_EQ(GetReorganisationTime(v, c.fraction).GetMinutes(), c.reorganisation) << c.men;
        EXPECT_EQ(GetAttackTimeAllowance(v, c.fraction).GetMinutes(), c.attack) << c.men;
        EXPECT_EQ(GetOrdersDelayTime(v, c.fraction).GetMinutes(), c.orders) << c.men;
    }
    EXPECT_EQ(GetEffectivePersonnel(PlanUtilityWorld::Values(2000000), CPodFloat(0.5)), 1000000);
    EXPECT_EQ(GetEffectivePersonnel(PlanUtilityWorld::Values(1999), CPodFloat(0.5)), 999);
    // Echelons outside 0..8 read the nearest end.
    EXPECT_EQ(GetPlanningTimeForEchelon(-1).GetMinutes(), 180u);
    EXPECT_EQ(GetReorganisationTimeForEchelon(12).GetMinutes(), 20u);
    EXPECT_EQ(GetOrdersDelayTimeForEchelon(4).GetMinutes(), 40u);
}

// Levels 1 to 3 take 360, 540 and 720 minutes. A level outside that range gives 0, unlike an
// echelon, which is moved to the nearest end.
TEST(EchelonTables, PreparationLevels)
{
    const std::pair<int, uint32_t> cases[] = {{0, 0}, {1, 360}, {2, 540}, {3, 720}, {4, 0}, {-1, 0}};
    for (const auto& [level, minutes] : cases)
        EXPECT_EQ(GetPreparationTime(level).GetMinutes(), minutes) << level;
}

TEST(EchelonTables, OneSetOfFactorTables)
{
    // The planner reads the scenario model's tables; there is no second copy.
    for (int echelon = -1; echelon <= 9; ++echelon) {
        EXPECT_EQ(GetDepotStockDays(echelon), GetStandardStockDays(echelon)) << echelon;
        EXPECT_EQ(GetMinimumStaffEfficiency(echelon), GetStaffEfficiencyFactor(echelon)) << echelon;
        EXPECT_EQ(GetStaffOverloadLimit(echelon), GetOrdersDelayFactor(echelon)) << echelon;
    }
    EXPECT_EQ(GetDepotStockDays(0), CPodFloat(14));
    // The raw value of 0.33: 0.33 x 4096 = 1351.7, rounded to 1352.
    EXPECT_EQ(GetMinimumStaffEfficiency(2).GetRaw(), 1352);
    EXPECT_EQ(GetStaffOverloadLimit(8), CPodFloat(4));
}

// Without values the unit's type decides; with values their men do. 10000 men are echelon 3 and
// give 8000, while 30 men are echelon 7 and give 2000 for the same headquarters. With armour both
// radii are 1500 larger: 9500, and 2500 for close enemies.
TEST_F(EchelonTablesTest, SearchRadiiByTypeOrByTheGroupsMen)
{
    ScenRealForce* hq = Top(s.estab.alliedDivisionHQ);
    ForceGroupValues division = Values(10000);
    EXPECT_EQ(GetEnemySearchRadius(*hq, nullptr), 8000);
    EXPECT_EQ(GetEnemySearchRadius(*hq, &division), 8000);
    MakeArmoured(division);
    ASSERT_EQ(division.GetArmourClass(), 1);
    EXPECT_EQ(GetEnemySearchRadius(*hq, &division), 9500);
    EXPECT_EQ(GetCloseEnemySearchRadius(*hq, &division), 2500);
    EXPECT_EQ(GetCloseEnemySearchRadius(*hq, nullptr), 1000);
    // The values' men decide, not the unit's type.
    const ForceGroupValues platoon = Values(30);
    EXPECT_EQ(GetEnemySearchRadius(*hq, &platoon), 2000);
}

TEST_F(EchelonTablesTest, StandingProcedureIntervalFollowsTheMission)
{
    ScenRealForce* hq = Top(s.estab.alliedDivisionHQ);
    EXPECT_EQ(GetStandingProcedureInterval(*hq).GetMinutes(), 720u);
    ScenTask* task = CurrentTask(hq, kTaskMove);
    ScenForceGroup* total = s.Group(hq);
    // Freeze hands back the group's values for writing. 300 men make echelon 5, so the interval
    // falls from the 720 minutes of a headquarters without a task to 240.
    subforcetest::SubForceWorld::Freeze(*total).personnel = 300;
    task->GetMissionPlan()->SetTotalForceGroup(total);
    EXPECT_EQ(GetStandingProcedureInterval(*hq).GetMinutes(), 240u);
}

TEST_F(EchelonTablesTest, AttackDistanceByMovementAndStaffQuality)
{
    EstabForce* type = s.estab.alliedInfantry;
    // The distances in the table start from the 4000 of size 5, so a change to the type's size
    // should fail here first.
    ASSERT_EQ(type->GetSize(), 5);
    ScenRealForce* unit = Top(type);
    struct Case {
        int moveType;
        double quality;
        int32_t metres;
    };
    // Foot: 4000 x 0.75 = 3000, then x 0.85 (raw 3482) or x 1.15 (raw 4710),
    // each truncated in fixed point; motorised from 4000.
    const Case cases[] = {{1, 0.0, 2550}, {1, 1.0, 3449}, {1, 2.0, 3449}, {4, 0.0, 3400}, {4, 1.0, 4599}};
    for (const Case& c : cases) {
        type->SetMoveType(c.moveType);
        unit->SetStaffQuality(CPodFloat(c.quality));
        EXPECT_EQ(GetAttackDistance(*unit), c.metres) << c.moveType << " " << c.quality;
    }
    EXPECT_EQ(GetAttackDistanceForEchelon(0), 80000);
    EXPECT_EQ(GetAttackDistanceForEchelon(8), 500);
}

TEST_F(EchelonTablesTest, ApproachAndDeploymentDistances)
{
    ForceGroupValues battalion = Values(500);
    EXPECT_EQ(GetApproachDistance(battalion, CPodFloat(1)), 2000);
    EXPECT_EQ(GetApproachDistance(Values(10000), CPodFloat(1)), 4000);
    EXPECT_EQ(GetApproachDistance(Values(100), CPodFloat(1)), 1000);
    // Half of the Vee's closed-up depth for 500 x 0.67 (raw 2744) = 334 men.
    const int32_t halfDepth = s.estab.formations[kFormationVee]->GetDepth(334, false) / 2;
    // If the half depth were 0, the sums below would pass without the formation playing a part.
    ASSERT_GT(halfDepth, 0);
    EXPECT_EQ(GetDeploymentDistance(battalion, CPodFloat(1)), 1000 + halfDepth);
    // Armour adds 1000 to both distances of a battalion, while the share from the formation's
    // depth stays the same.
    MakeArmoured(battalion);
    EXPECT_EQ(GetApproachDistance(battalion, CPodFloat(1)), 3000);
    EXPECT_EQ(GetDeploymentDistance(battalion, CPodFloat(1)), 2000 + halfDepth);
    // An empty group still counts one man in the Vee.
    EXPECT_EQ(GetDeploymentDistance(Values(0), CPodFloat(1)),
              500 + s.estab.formations[kFormationVee]->GetDepth(1, false) / 2);
}

TEST_F(EchelonTablesTest, SizeMoveFactor)
{
    // The formations' moving cohesion factor is 0.9, 0.65 in a Mob.
    struct Case {
        int32_t men;
        int formation;
        int32_t raw;
    };
    // The factor is 0.7 plus 0.3 of size factor times cohesion. For 500 men in a Road Column that
    // is 0.7 + 0.3 x 0.85 x 0.9, about 0.93. The raw values are formed in the same order of
    // operations, so truncation agrees to the last unit.
    const Case cases[] = {
        {100, kFormationLine, (CPodFloat(0.7) + CPodFloat(0.3) * CPodFloat(0.9)).GetRaw()},
        {100000, kFormationMob, (CPodFloat(0.7) + CPodFloat(0.3) * (CPodFloat(0.5) * CPodFloat(0.65))).GetRaw()},
        {500, kFormationRoadColumn, (CPodFloat(0.7) + CPodFloat(0.3) * (CPodFloat(0.85) * CPodFloat(0.9))).GetRaw()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSizeMoveFactor(c.men, c.formation).GetRaw(), c.raw) << c.men;
}

// Starting from 5 minutes, each level from the unit's size down to 6 adds 5 more plus its orders
// delay times the delay factor. On foot the running total is multiplied and truncated at each
// level, so early minutes grow again at later ones: 110 becomes 211, where a single multiplication
// would give about 146.
TEST_F(EchelonTablesTest, OrdersCascadeCompoundsOnFoot)
{
    EstabForce* brigade = s.estab.alliedInfantry;
    brigade->SetSize(4);
    ScenRealForce* unit = Top(brigade);
    struct Case {
        int moveType;
        double delayFactor;
        uint32_t minutes;
    };
    const Case cases[] = {
        // 5 + 5 + 5 + 5 at levels 4, 5 and 6.
        {4, 0.0, 20},
        // 5 + (5 + 40) + (5 + 30) + (5 + 20).
        {4, 1.0, 110},
        // On foot each level's running total is x 1.33 (raw 5448): 10 -> 13,
        // 18 -> 23, 28 -> 37.
        {1, 0.0, 37},
        // 50 -> 66, 101 -> 134, 159 -> 211.
        {1, 1.0, 211},
    };
    for (const Case& c : cases) {
        brigade->SetMoveType(c.moveType);
        Root().SetDelayFactor(CPodFloat(c.delayFactor));
        EXPECT_EQ(GetOrdersCascadeTime(*unit).GetMinutes(), c.minutes) << c.moveType << " " << c.delayFactor;
    }
    // Below company level only the first 5 minutes.
    brigade->SetSize(7);
    EXPECT_EQ(GetOrdersCascadeTime(*unit).GetMinutes(), 5u);
}

} // namespace
