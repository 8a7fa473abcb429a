// The planner's force ratios and fire estimates.
#include <gtest/gtest.h>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabWeapon.h"
#include "map/MapTerrainTable.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "PlanUtilityWorld.h"

namespace {

using plantest::P;
using plantest::PlanUtilityWorld;

// A group of men with anti-personnel fire at 100 m, anti-armour fire at 500 m
// and armour, condition 1.
ForceGroupValues Own(int32_t men, int antiPersonnel, int antiArmour = 0, int armour = 0, int recon = 0)
{
    ForceGroupValues v = PlanUtilityWorld::Values(men);
    v.antiPersonnel[1][ForceGroupValues::GetRangeBand(100)] = antiPersonnel;
    v.antiArmour[1][ForceGroupValues::GetRangeBand(500)] = antiArmour;
    v.armourValue = armour;
    v.reconValue = recon;
    return v;
}

// An enemy of anti-personnel fire, anti-armour fire at 500 m, armour, men and holdings.
IntelStrengthProfile Enemy(int antiPersonnel, int antiArmour, int armour, int men, int holdings)
{
    return IntelStrengthProfile(int16_t(antiPersonnel), 0, int16_t(antiArmour), int16_t(armour), 0, 0, 0, 0,
                                int16_t(men), int16_t(holdings));
}

const CPodFloat kOne(1);

TEST(ForceRatio, TheConventionsAndTheCombination)
{
    // No enemy holdings: overwhelming, even for an empty group.
    EXPECT_EQ(GetForceRatio(Own(0, 0), IntelStrengthProfile(), kOne, kOne), CPodFloat(20));
    EXPECT_EQ(GetForceRatio(Own(0, 0), Enemy(10, 0, 0, 10, 10), kOne, kOne), CPodFloat(0.05));
    // Equal sides: 100 men and 110 fire each way (the enemy's men add a tenth).
    const IntelStrengthProfile equal = Enemy(100, 0, 0, 100, 100);
    EXPECT_EQ(GetFirepowerRatio(Own(100, 110), equal, kOne, kOne), kOne);
    EXPECT_EQ(GetForceRatio(Own(100, 110), equal, kOne, kOne), kOne);
    // 0.41 recon points a man give the full bonus; 0.4 is just under it in
    // fixed point (raw 1638 x 2.5 is 4095 raw).
    EXPECT_EQ(GetForceRatio(Own(100, 110, 0, 0, 41), equal, kOne, kOne), CPodFloat(1.25));
    EXPECT_EQ(GetForceRatio(Own(100, 110, 0, 0, 40), equal, kOne, kOne).GetRaw(), CPodFloat(1.25).GetRaw() - 1);

    struct Case {
        double firepower, manpower, recon;
        CPodFloat expected;
    };
    const Case cases[] = {
        {1.0, 1.0, 0.0, kOne},
        // The root of 100 is held at 4: 4.0, not 10.
        {1.0, 100.0, 0.0, CPodFloat(4)},
        {4.0, 1.0, 0.0, CPodFloat(2)},
        {100.0, 1.0, 0.0, CPodFloat(25)},
        {0.0, 5.0, 0.0, CPodFloat(0.001)},
        {0.1, 0.001, 0.0, CPodFloat(0.05)},
        // 0.3 recon points a man: 0.75 + 0.5 x 0.75.
        {1.0, 1.0, 0.3, CPodFloat(1.125)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineForceRatio(CPodFloat(c.firepower), CPodFloat(c.manpower), CPodFloat(c.recon)), c.expected)
            << c.firepower << " " << c.manpower;
}

TEST(ForceRatio, ArmourCountsOnlyBeyondTheOtherSidesAntiArmour)
{
    // Own 100 anti-personnel and armour 50 against an enemy of 100.
    EXPECT_EQ(GetFirepowerRatio(Own(0, 100, 0, 50), Enemy(100, 80, 0, 0, 1), kOne, kOne), kOne);
    EXPECT_EQ(GetFirepowerRatio(Own(0, 100, 0, 50), Enemy(100, 30, 0, 0, 1), kOne, kOne), CPodFloat(1.2));
    // And the enemy's the same way against the own anti-armour.
    EXPECT_EQ(GetFirepowerRatio(Own(0, 100, 30), Enemy(100, 0, 50, 0, 1), kOne, kOne), CPodFloat(100) / 120);
    EXPECT_EQ(GetFirepowerRatio(Own(0, 0), Enemy(100, 0, 0, 0, 1), kOne, kOne), CPodFloat(0.01));
    EXPECT_EQ(GetFirepowerRatio(Own(0, 0), Enemy(0, 0, 0, 0, 1), kOne, kOne), kOne);
    EXPECT_EQ(GetFirepowerRatio(Own(0, 5), Enemy(0, 0, 0, 0, 1), kOne, kOne), CPodFloat(20));
    // Fractions of each side.
    EXPECT_EQ(GetFirepowerRatio(Own(0, 100), Enemy(100, 0, 0, 0, 1), CPodFloat(0.5), kOne), CPodFloat(0.5));
}

TEST(ForceRatio, LargeGroupsDoNotWrap)
{
    // 600,000 men and a bombardment value of 700,000 pass the 19 whole bits of
    // a fixed-point figure: they stop at its end instead of turning negative
    // (a hopeless 0.01 and a single man).
    ForceGroupValues big = Own(600000, 0);
    big.bombardment = 700000;
    const IntelStrengthProfile enemy = Enemy(1000, 0, 0, 1000, 1000);
    EXPECT_EQ(GetFirepowerRatio(big, enemy, kOne, kOne), CPodFloat::FromRaw(INT32_MAX) / CPodFloat(1100));
    EXPECT_GT(GetForceRatio(big, enemy, kOne, kOne), CPodFloat(400));
    EXPECT_GT(GetForceRatioAgainstAssumedEnemy(big, enemy, kOne, kOne), CPodFloat(400));
}

TEST(ForceRatio, ProfileRatios)
{
    const IntelStrengthProfile thousand = Enemy(0, 0, 0, 1000, 1000);
    const IntelStrengthProfile ten = Enemy(0, 0, 0, 10, 10);
    // 1000 men against 10: a manpower ratio of 20.0 (capped), not 100.
    EXPECT_EQ(GetProfileFirepowerRatio(thousand, ten), CPodFloat(100));
    EXPECT_EQ(GetProfileForceRatio(thousand, ten), CombineForceRatio(CPodFloat(100), CPodFloat(20), CPodFloat()));
    struct Case {
        IntelStrengthProfile a, b;
        CPodFloat manpower;
    };
    const IntelStrengthProfile none;
    const IntelStrengthProfile gunsOnly(0, 0, 0, 0, 0, 0, 0, 4, 0, 4);
    const Case cases[] = {
        {ten, ten, kOne},
        {ten, thousand, CPodFloat::Ratio(10, 1000)},
        // Holdings without men on B: as overwhelming as the ratio may be.
        {ten, gunsOnly, CPodFloat(20)},
        {ten, none, CPodFloat(10)},
        {thousand, none, CPodFloat(20)},
        {none, ten, CPodFloat(0.01)},
        {none, none, kOne},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetProfileForceRatio(c.a, c.b),
                  std::max(CPodFloat(0.05), CombineForceRatio(GetProfileFirepowerRatio(c.a, c.b), c.manpower,
                                                              CPodFloat())))
            << c.a.personnel << " " << c.b.personnel << " " << c.b.holdings;
}

TEST(ForceRatio, AgainstTheAssumedEnemy)
{
    // No enemy seen: a group of 1000 men expects the assumed enemy (30 % of its
    // holdings, men counted, is more than that enemy's 80).
    const ForceGroupValues large = Own(1000, 200);
    EXPECT_EQ(GetForceRatioAgainstAssumedEnemy(large, IntelStrengthProfile(), kOne, kOne),
              GetForceRatio(large, DefaultEnemyProfile, kOne, kOne));
    // A group of 100 expects an enemy of 30 % of itself.
    const ForceGroupValues small = Own(100, 50);
    const IntelStrengthProfile third(15, 0, 0, 0, 0, 0, 0, 0, 30, 30);
    EXPECT_EQ(GetForceRatioAgainstAssumedEnemy(small, IntelStrengthProfile(), kOne, kOne),
              GetForceRatio(small, third, kOne, kOne));
    // A seen enemy is taken as it is, and never gives 20.0 by its absence.
    const IntelStrengthProfile seen = Enemy(40, 0, 0, 50, 50);
    EXPECT_EQ(GetForceRatioAgainstAssumedEnemy(small, seen, kOne, kOne), GetForceRatio(small, seen, kOne, kOne));
    EXPECT_LT(GetForceRatioAgainstAssumedEnemy(Own(0, 0), IntelStrengthProfile(), kOne, kOne), CPodFloat(20));
}

class FireEstimatesTest : public PlanUtilityWorld {};

TEST_F(FireEstimatesTest, UnitSetsSummedIntoProfilesStopAt65535)
{
    EstabForce* unarmed = s.w.Add(new EstabForce());
    auto unit = [&](int32_t men) {
        ScenRealForce* u = Top(unarmed);
        u->SetPersonnel(men);
        return CPodPtr<ScenRealForce>(u);
    };
    const std::vector<CPodPtr<ScenRealForce>> three = {unit(30000), unit(30000), unit(30000)};
    const std::vector<CPodPtr<ScenRealForce>> one = {unit(65535)};
    // 90,000 men read 65,535, as many as the other side, not 24,464.
    EXPECT_EQ(GetUnitSetForceRatio(three, one), kOne);
    EXPECT_EQ(GetUnitSetForceRatio({}, {}), kOne);
    EXPECT_EQ(GetUnitSetForceRatio(one, {}), CPodFloat(20));
    EXPECT_EQ(GetUnitSetForceRatio({}, one), CPodFloat(0.05));
    // Armed units bring their fire.
    const std::vector<CPodPtr<ScenRealForce>> infantry = {CPodPtr<ScenRealForce>(Top(s.estab.alliedInfantry))};
    const std::vector<CPodPtr<ScenRealForce>> men = {unit(600)};
    EXPECT_GT(GetUnitSetForceRatio(infantry, men), kOne);
}

TEST_F(FireEstimatesTest, ExposureRatioCountsAtLeast100Men)
{
    const P at(3050, 3050);
    ScenRealForce* unit = Top(s.estab.alliedPlatoon, at);
    ASSERT_EQ(s.estab.alliedPlatoon->GetTargetClass(), 2);
    EXPECT_EQ(EstimateExposureRatio(at, *unit), CPodFloat()) << "no fire-cover layers";
    allies->GetIntel()->SetSize(60, 60);
    allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(at), 50);
    ASSERT_EQ(EstimateFireExposureAt(at, *unit), 50);
    const CPodFloat t = Root().GetTerrainTable()->GetTerrainFactor(0, at, unit->GetDeployment(), unit->GetFormationType());
    const int32_t exposed = CPodFloatToInt(CPodFloat(50) * t);
    ASSERT_GT(exposed, 0);
    for (int32_t men : {40, 100, 400}) {
        unit->SetPersonnel(men);
        EXPECT_EQ(EstimateExposureRatio(at, *unit), CPodFloat::Ratio(exposed, std::max(100, men))) << men;
    }
    unit->SetPersonnel(10);
    allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(at), 1000);
    EXPECT_EQ(EstimateExposureRatio(at, *unit), kOne);
}

TEST_F(FireEstimatesTest, RatesOfFireByAmmunition)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    ScenRealForce* base = Top(s.estab.axisSupply, P(4050, 3050));
    unit->SetSupplyBase(base);
    ScenTask* task = CurrentTask(unit, kTaskFire);
    task->SetRateOfFire(1);
    task->SetAmmoLevel(CPodFloat(0.5));
    EstabAmmo* ammo = s.estab.smallArmsAmmo;
    const int32_t standard = s.estab.alliedInfantry->GetUnitAmmoQuantity(ammo);
    const int32_t rifles = s.estab.alliedInfantry->GetEquipmentQuantity(s.estab.rifle, true);
    ASSERT_GT(standard, 0);
    const P far(5000, 5000);
    // A Normal task with an ammunition level setting of 0.5: slow below 75 %
    // of the standard, and slow with a call for supplies at a quarter or less.
    for (const auto& [percent, code] : {std::pair{60, 0}, {80, 1}, {20, 0}}) {
        if (unit->HasAmmo(ammo))
            unit->SetAmmoQuantity(ammo, standard * percent / 100);
        else
            unit->AddAmmoHolding(ScenUnitAmmo(ammo, standard * percent / 100));
        EXPECT_EQ(ChooseRateOfFire(task, 2, s.estab.rifle, rifles, nullptr, far), code) << percent;
        EXPECT_EQ(unit->HasPendingResupplyRequest(), percent == 20) << percent;
    }
    for (int deployment : {0, 1, 2, 5, 9})
        EXPECT_EQ(GetDeploymentFireFactor(deployment),
                  deployment == 0 ? CPodFloat(0.5) : deployment == 1 ? CPodFloat(0.75) : kOne);
}

// Rapid fire: at an enemy close enough to touch, by direct fire only, whatever
// the task says; at a Normal task's ammunition level of 2 or more; or when the
// task asks for it.
TEST_F(FireEstimatesTest, RapidFireAtCloseQuartersAtAHighAmmunitionLevelOrWhenAsked)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    ScenRealForce* enemy = Top(s.estab.axisInfantry, P(5000, 5000));
    ScenTask* task = CurrentTask(unit, kTaskFire);
    for (ScenRealForce* u : {unit, enemy}) {
        u->SetUnitFrontage(400);
        u->SetUnitDepth(200);
    }
    // Each stands 150 out from its centre.
    const int32_t touch = unit->GetEffectiveRadius() + enemy->GetEffectiveRadius();
    ASSERT_EQ(touch, 300);
    const P close = unit->GetLocation() + P(touch - 1, 0);
    const P beyond = unit->GetLocation() + P(touch + 1, 0);
    struct Case {
        const char* what;
        int fireKind;
        P at;
        int taskRate;
        double ammoLevel;
        int expected;
    };
    const Case cases[] = {
        {"anti-armour at touching distance", 1, close, 0, 1.0, 2},
        {"anti-personnel at touching distance", 2, close, 0, 1.0, 2},
        {"bombardment at touching distance", 3, close, 0, 1.0, 0},
        {"a step beyond", 2, beyond, 0, 1.0, 0},
        {"Normal at level 2", 2, beyond, 1, 2.0, 2},
        {"Normal just under level 2", 2, beyond, 1, 1.99, 1},
        {"asked for", 2, beyond, 2, 0.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->SetLocation(c.at);
        task->SetRateOfFire(c.taskRate);
        task->SetAmmoLevel(CPodFloat(c.ammoLevel));
        EXPECT_EQ(ChooseRateOfFire(task, c.fireKind, nullptr, 0, enemy, c.at), c.expected);
    }
}

} // namespace
