// The planner's performance ratings and its estimates of enemy and own fire.
#include <gtest/gtest.h>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabVehicle.h"
#include "PlanUtilityWorld.h"
#include "scenario/units/DrawCounter.h"

namespace {

using plantest::P;
using plantest::PlanUtilityWorld;

class PerformanceRatingsTest : public PlanUtilityWorld {
protected:
    // The unit at its own ratings, its commander at his.
    ScenRealForce* Rated(double own, double commander)
    {
        ScenRealForce* unit = Top(s.estab.alliedInfantry);
        unit->SetMorale(CPodFloat(own));
        unit->SetAggression(CPodFloat(own));
        unit->SetCohesion(CPodFloat(own));
        ScenCommander* c = unit->GetCommander();
        c->SetDetermination(CPodFloat(commander));
        c->SetAggression(CPodFloat(commander));
        c->SetLeadership(CPodFloat(commander));
        return unit;
    }

    // The draw that the next rating will take, leaving the sequence as it was.
    static CPodFloat NextDraw()
    {
        const int seed = ZRRandom::GetSeed();
        const CPodFloat draw = ZRRandom::Draw();
        ZRRandom::SetSeed(seed);
        return draw;
    }

    // A unit type of the target class with the men and the vehicles given.
    EstabForce* Type(int targetClass, int men, int tanks, int trucks)
    {
        EstabForce* type = s.w.Add(new EstabForce());
        type->SetTargetClass(targetClass);
        type->SetPersonnel(men);
        if (tanks)
            type->SetUnitEquipment(s.estab.tank, tanks);
        if (trucks)
            type->SetUnitEquipment(s.estab.truck, trucks);
        type->ComputeSupplies();
        type->ComputeFigures();
        return type;
    }
};

TEST_F(PerformanceRatingsTest, EachRatingTakesOneDraw)
{
    unitstest::DrawCounter none;
    EXPECT_EQ(GetTaskPerformanceRating(nullptr), CPodFloat(0.5));
    EXPECT_EQ(none.Count(), 0);

    ScenRealForce* unit = Rated(1.0, 0.5);
    ScenTask* task = CurrentTask(unit, kTaskMove);
    task->SetAggression(CPodFloat(0.25));
    task->SetLossesSetting(CPodFloat(0.75));
    ForceGroupValues& group = subforcetest::SubForceWorld::Freeze(*task->GetForceGroup());
    group.morale = CPodFloat(0.2);
    group.aggression = CPodFloat(0.4);
    group.cohesion = CPodFloat(0.6);
    const CPodFloat commander = CPodFloat(0.5) + CPodFloat(0.5) + CPodFloat(0.5);
    const CPodFloat settings = CPodFloat(0.25) + CPodFloat(0.75);
    const CPodFloat groupRatings = CPodFloat(0.2) + CPodFloat(0.4) + CPodFloat(0.6);
    for (int seed : {3, 99, 4711}) {
        ZRRandom::SetSeed(seed);
        CPodFloat draw = NextDraw();
        unitstest::DrawCounter first;
        EXPECT_EQ(GetTaskPerformanceRating(task), (CPodFloat(3) + commander + settings + draw) / 9);
        EXPECT_EQ(first.Count(), 1);

        draw = NextDraw();
        unitstest::DrawCounter second;
        // The group's averages in place of the unit's own.
        EXPECT_EQ(GetTaskGroupPerformanceRating(*task), (groupRatings + commander + settings + draw) / 9);
        EXPECT_EQ(second.Count(), 1);

        draw = NextDraw();
        unitstest::DrawCounter third;
        EXPECT_EQ(GetForceGroupPerformanceRating(*unit, group), (groupRatings + commander + draw) / 7);
        EXPECT_EQ(third.Count(), 1);
    }
    // The draw moves a task's rating by less than a ninth.
    ZRRandom::SetSeed(1);
    CPodFloat low(1), high;
    for (int n = 0; n < 50; ++n) {
        const CPodFloat r = GetTaskPerformanceRating(task);
        low = Min(low, r);
        high = Max(high, r);
    }
    EXPECT_LT(high - low, CPodFloat(1) / 9);
}

TEST_F(PerformanceRatingsTest, FireExposureByTargetClass)
{
    const P at(3050, 3050);
    const P elsewhere(4550, 3050);
    ScenSideIntel& intel = *allies->GetIntel();
    ScenRealForce* soft = Top(s.estab.alliedPlatoon, at);
    EXPECT_EQ(intel.GetEnemyAPerCoverLayer(), nullptr);
    EXPECT_EQ(EstimateFireExposureAt(at, *soft), 0) << "no fire-cover layers";
    intel.SetSize(60, 60);
    ASSERT_NE(intel.GetEnemyAPerCoverLayer(), nullptr);
    EXPECT_EQ(intel.GetEnemyAPerCoverLayer(), intel.GetLayer(ScenSideIntel::kEnemyAPerCover));

    // 200 men and 5 tanks, Hard: 10 men for each tank knocked out, not 40.
    ScenRealForce* hard = Top(Type(0, 200, 5, 0), at);
    // 100 men, 2 tanks and 3 trucks, Mixed.
    ScenRealForce* mixed = Top(Type(1, 100, 2, 3), at);
    ScenRealForce* unarmoured = Top(Type(0, 50, 0, 4), at);
    // Anti-armour cover enough for every tank there.
    const int armourCover = 1000;
    ASSERT_GT(hard->GetArmourPerAFV(), CPodFloat());
    for (const P& p : {at, elsewhere}) {
        intel.AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(p), 7);
        intel.AddValueAt(ScenSideIntel::kEnemyAArmCover, GridLoc(p), uint16_t(armourCover));
    }
    ASSERT_NE(GridLoc(at), GridLoc(elsewhere));
    EXPECT_EQ(EstimateFireExposureAt(at, *soft), 7);
    EXPECT_EQ(EstimateFireExposureAt(at, *unarmoured), 7) << "Hard without AFVs";
    EXPECT_EQ(EstimateFireExposureAt(at, *hard), 5 * 10);
    // Two tanks at most; at the point 10 men a vehicle (100 / 5 is 20).
    EXPECT_EQ(EstimateFireExposureAt(at, *mixed), 2 * 10);
    // Away from it the men already lost over the vehicles, and the fire on men.
    mixed->SetPersonnel(60);
    EXPECT_EQ(EstimateFireExposureAt(elsewhere, *mixed), 2 * 8 + 7);
    // Above its establishment a unit loses no men.
    mixed->SetPersonnel(500);
    EXPECT_EQ(EstimateFireExposureAt(elsewhere, *mixed), 0);
}

TEST_F(PerformanceRatingsTest, FireEffectivenessByTheGapAndTheTargetsClass)
{
    ScenRealForce* firer = Top(s.estab.alliedArmour, P(1050, 1050));
    const int32_t ap100 = firer->GetAntiPersonnelValue(1, 100);
    const int32_t aa100 = firer->GetAntiArmourValue(1, 100);
    ASSERT_GT(ap100, 0);
    ASSERT_GT(aa100, 0);
    struct Case {
        EstabForce* type;
        int deployment;
        int kind;
    };
    const Case cases[] = {
        {s.estab.axisArmour, 2, 1},
        {s.estab.axisFlak, 0, 1},
        {s.estab.axisFlak, 2, 2},
        {s.estab.axisInfantry, 0, 2},
    };
    ASSERT_EQ(s.estab.axisFlak->GetTargetClass(), 1);
    for (const Case& c : cases) {
        ScenRealForce* enemy = Top(c.type, P(1050, 1050), axis);
        enemy->SetDeployment(c.deployment);
        ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, P(1050, 1050), 100, Now());
        ASSERT_NE(contact, nullptr);
        contact->SetDeployment(c.deployment);
        int kind = 0;
        // Within 100 m of each other's edge: all the firepower at 100 m tells.
        EXPECT_EQ(GetFireEffectivenessAtRange(*firer, *contact, kind), CPodFloat(1));
        EXPECT_EQ(kind, c.kind);
        // Farther: the share that reaches.
        const int32_t edge = firer->GetEffectiveRadius() + enemy->GetEffectiveRadius();
        contact->SetKnownLocation(P(1050 + edge + 1500, 1050));
        const int32_t far = c.kind == 1 ? firer->GetAntiArmourValue(1, 1500) : firer->GetAntiPersonnelValue(1, 1500);
        const int32_t near = c.kind == 1 ? aa100 : ap100;
        const CPodFloat q = firer->GetAverageCondition();
        EXPECT_EQ(GetFireEffectivenessAtRange(*firer, *contact, kind), far == 0 ? CPodFloat()
                                                                              : (CPodFloat(far) * q) / (CPodFloat(near) * q));
    }
    // A firer without fire of the kind reaches nothing.
    ScenRealForce* unarmed = Top(Type(2, 10, 0, 1), P(1050, 1050));
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*Top(s.estab.axisInfantry, P(1050, 1050), axis), 0,
                                                          P(1050, 1050), 100, Now());
    int kind = 0;
    EXPECT_EQ(GetFireEffectivenessAtRange(*unarmed, *contact, kind), CPodFloat());
    EXPECT_EQ(kind, 2);
}

} // namespace
