// The planner's movement speeds and travel-time estimates.
#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "PlanUtilityWorld.h"

namespace {

using plantest::P;
using plantest::PlanUtilityWorld;

class MoveEstimatesTest : public PlanUtilityWorld {
protected:
    CPodFloat Speed(const ForceGroupValues& v, int formation = kFormationRoadColumn)
    {
        return GetForceMoveSpeed(v, CPodFloat(1), 0, formation, Now(), Now() + ZRDuration(60));
    }
};

TEST_F(MoveEstimatesTest, TheWorseOfWeatherAndConditionDecides)
{
    ForceGroupValues v = Values(500, 4);
    v.fatigue = CPodFloat();
    const CPodFloat size = GetSizeMoveFactor(500, kFormationRoadColumn);
    struct Case {
        bool motorised;
        double fatigue;
        int steady;
        double cohesion;
        CPodFloat condition;
    };
    const Case cases[] = {
        // Full fatigue: 0.8 of the size factor motorised, 0.7 on foot.
        {true, 1.0, 4, 0.5, size * CPodFloat(0.8)},
        {false, 1.0, 4, 0.5, size * CPodFloat(0.7)},
        {false, 0.5, 4, 0.5, size * (CPodFloat(1) - CPodFloat(0.3) * CPodFloat(0.5))},
        // Half the line units faltering at cohesion 0.4: 0.7 + 0.3 x 0.5.
        {false, 0.0, 2, 0.4, size * (CPodFloat(0.7) + CPodFloat(0.3) * (CPodFloat(0.4) / CPodFloat(0.8)))},
        // Three quarters steady, or cohesion 0.8, and cohesion does not count.
        {false, 0.0, 3, 0.4, size},
        {false, 0.0, 2, 0.8, size},
        // Exhausted and faltering at no cohesion: 0.7 x 0.7 of the size factor.
        // No force falls below 0.775 x 0.49, above the floor of 0.33.
        {false, 1.0, 0, 0.0, size * CPodFloat(0.7) * CPodFloat(0.7)},
    };
    for (const Case& c : cases) {
        v.motorisedCount = c.motorised ? 1 : 0;
        v.fatigue = CPodFloat(c.fatigue);
        v.lineSteadyCount = c.steady;
        v.cohesion = CPodFloat(c.cohesion);
        // No weather region: the weather factor is 1.0.
        EXPECT_EQ(Speed(v), CPodFloat(10) * c.condition) << c.fatigue << " " << c.steady << " " << c.cohesion;
    }
    // A group without units has none to falter.
    v.unitCount = v.lineSteadyCount = 0;
    v.fatigue = CPodFloat();
    EXPECT_EQ(Speed(v), CPodFloat(10) * size);

    // Heavy fog on quagmire is worse than a fresh company: the weather alone
    // decides.
    v = Values(100);
    ScenWeatherRegion& region = Weather(2, 3, 2, 10, 10);
    const CPodFloat fog = region.GetMovementFactor(1, Now(), Now() + ZRDuration(60));
    const CPodFloat company = GetSizeMoveFactor(100, kFormationRoadColumn);
    ASSERT_LT(fog, company);
    EXPECT_EQ(Speed(v), CPodFloat(10) * fog);
    // A clear hour is better than an exhausted army group in a Mob: the
    // force alone decides.
    Weather(0, 0, 0, 10, 10);
    const CPodFloat clear = region.GetMovementFactor(1, Now(), Now() + ZRDuration(60));
    v = Values(100000);
    v.fatigue = CPodFloat(1);
    const CPodFloat exhausted = GetSizeMoveFactor(100000, kFormationMob) * CPodFloat(0.7);
    ASSERT_LT(exhausted, clear);
    EXPECT_EQ(Speed(v, kFormationMob), CPodFloat(10) * exhausted);
}

TEST_F(MoveEstimatesTest, StraightLineTravelTimes)
{
    struct Case {
        double speed;
        int32_t metres;
        uint32_t minutes;
    };
    const Case cases[] = {
        // 166 m a minute x 0.4 = 66.4: 15 minutes.
        {10, 1000, 15},
        {40, 60000, 225},
        {2.5, 3000, 182},
        {10, 0, 0},
        // Below 0.06 km/h a group still makes a metre a minute, not no time at all.
        {0.05, 1000, 2500},
        {0, 1000, 2500},
    };
    for (const Case& c : cases) {
        ForceGroupValues v = Values(100);
        v.slowestSpeed[1] = CPodFloat(c.speed);
        EXPECT_EQ(GetDistanceTravelTime(v, 1, c.metres).GetMinutes(), c.minutes) << c.speed << " " << c.metres;
    }
}

TEST_F(MoveEstimatesTest, ApproachAndFinalMoveBetweenThePlanningPoints)
{
    ForceGroupValues v = Values(500);
    const P force(3050, 3050);
    const P start(3050, 5050);
    const P near(3550, 3050);
    const P far(23050, 3050);
    const P none = P::Null();
    const int32_t deployment = GetDeploymentDistance(v, CPodFloat(1));
    ASSERT_GE(deployment, 500);
    auto minutes = [&](int kind, int32_t metres) { return GetDistanceTravelTime(v, kind, metres); };

    EXPECT_EQ(GetApproachTravelTime(v, CPodFloat(1), false, force, start, near), minutes(1, 2000));
    EXPECT_EQ(GetApproachTravelTime(v, CPodFloat(1), true, force, start, near), minutes(0, 2000));
    // 500 m off with a deployment distance beyond that: nothing to close, a
    // margin of 500 m (2500 m armoured).
    EXPECT_EQ(GetApproachTravelTime(v, CPodFloat(1), false, force, none, near), minutes(1, 500));
    // 20 km off: the margin stops at 3000 m.
    EXPECT_EQ(GetApproachTravelTime(v, CPodFloat(1), false, force, none, far),
              minutes(1, 20000 - deployment + 3000));
    EXPECT_EQ(GetApproachTravelTime(v, CPodFloat(1), false, none, none, far),
              minutes(1, GetApproachDistance(v, CPodFloat(1))));
    MakeArmoured(v);
    EXPECT_EQ(GetApproachTravelTime(v, CPodFloat(1), false, force, none, near), minutes(1, 2500));
    v = Values(500);

    // The final move is never under 15 minutes, even between coincident points.
    EXPECT_EQ(GetMoveToObjectiveTime(v, CPodFloat(1), force, near, near), ZRDuration(15));
    EXPECT_EQ(GetMoveToObjectiveTime(v, CPodFloat(1), force, P(3050, 13050), P(13050, 13050)), ZRDuration(150));
    EXPECT_EQ(GetMoveToObjectiveTime(v, CPodFloat(1), force, none, far), Max(ZRDuration(15), minutes(0, deployment)));
    // Half the way to a near objective when that is shorter.
    const P twoKm(5050, 3050);
    EXPECT_EQ(GetMoveToObjectiveTime(v, CPodFloat(1), force, none, twoKm),
              Max(ZRDuration(15), minutes(0, std::min(deployment, 1000))));
}

TEST_F(MoveEstimatesTest, OperationDurationAndItsLeadTime)
{
    const ForceGroupValues v = Values(500);
    const P force(3050, 3050);
    const P objective(13050, 3050);
    const P none = P::Null();
    const ZRDateTime start = Now();
    const ZRDuration move = GetMoveToObjectiveTime(v, CPodFloat(1), force, none, objective);
    const ZRDuration approach = GetApproachTravelTime(v, CPodFloat(1), false, force, none, objective);
    // A battalion: 30 minutes planning and reorganisation.
    ZRDateTime lead = start;
    EXPECT_EQ(EstimateOperationDuration(v, CPodFloat(1), start, &lead, false, force, none, objective, ZRDateTime(0)),
              ZRDuration(30) + approach + ZRDuration(30) + move + ZRDuration(30));
    EXPECT_EQ(lead, start + ZRDuration(30) + approach + ZRDuration(30));

    // Quick: half the reorganisation, 0.67 of the closing allowance (20 minutes).
    const ZRDuration quickApproach = GetApproachTravelTime(v, CPodFloat(1), true, force, none, objective);
    EXPECT_EQ(EstimateOperationDuration(v, CPodFloat(1), start, nullptr, true, force, none, objective, ZRDateTime(0)),
              ZRDuration(30) + quickApproach + ZRDuration(15) + move + ZRDuration(20));

    // A fixed start two hours away is the lead time, whatever the allowances.
    lead = start;
    const ZRDateTime fixed = start + ZRDuration(120);
    EXPECT_EQ(EstimateOperationDuration(v, CPodFloat(1), start, &lead, false, force, none, objective, fixed),
              ZRDuration(120) + move + ZRDuration(30));
    EXPECT_EQ(lead, fixed);
    // A fixed start already passed does not count; a lead output that holds
    // no time is left alone.
    lead = ZRDateTime(0);
    EXPECT_EQ(EstimateOperationDuration(v, CPodFloat(1), start, &lead, false, force, none, objective,
                                        start - ZRDuration(5)),
              ZRDuration(30) + approach + ZRDuration(30) + move + ZRDuration(30));
    EXPECT_EQ(lead, ZRDateTime(0));
}

TEST_F(MoveEstimatesTest, RouteTravelTimes)
{
    ForceGroupValues v = Values(100);
    FPRouteOutput route;
    route.SetPlainLength(2000);
    route.SetWeightedLength(3000);
    EXPECT_EQ(GetRouteTravelTime(v, 1, route), route.GetWeightedTravelTime(CPodFloat(5)));

    // Clear an hour ago, heavy fog on quagmire from now: an earliest start in
    // the past starts the window a minute from now, as no start does.
    Weather(0, 0, 0, 10, 10).SetConditionsAt(Now() - ZRDuration(60), ScenHourlyWeather());
    ScenWeatherRegion& region = Weather(2, 3, 2, 10, 10);
    const ZRDateTime soonest = Now() + ZRDuration(1);
    const CPodFloat speed =
        GetForceMoveSpeed(v, CPodFloat(1), 1, kFormationLine, soonest, soonest + GetRouteTravelTime(v, 1, route));
    const ZRDuration expected = route.GetWeightedTravelTime(speed);
    EXPECT_EQ(EstimateRouteTravelTime(v, 1, route, kFormationLine, Now() - ZRDuration(60)), expected);
    EXPECT_EQ(EstimateRouteTravelTime(v, 1, route, kFormationLine, ZRDateTime(0)), expected);
    const CPodFloat earlier = GetForceMoveSpeed(v, CPodFloat(1), 1, kFormationLine, Now() - ZRDuration(60), Now());
    ASSERT_GT(earlier, speed) << region.GetName();
    // A later start takes that window; the scenario's end cuts it.
    const ZRDateTime later = Now() + ZRDuration(600);
    Root().SetEndTime(later + ZRDuration(10));
    EXPECT_EQ(EstimateRouteTravelTime(v, 1, route, kFormationLine, later),
              route.GetWeightedTravelTime(GetForceMoveSpeed(v, CPodFloat(1), 1, kFormationLine, later,
                                                            later + ZRDuration(10))));
}

// At the first point of significant exposure the group stops as long as
// its slowest unit takes to deploy; with no such point it loses nothing.
TEST_F(MoveEstimatesTest, AStopTakesTheGroupsDeploymentTime)
{
    s.estab.alliedPlatoon->SetDeploymentDuration(2, ZRDuration(20));
    s.estab.alliedSPArtillery->SetDeploymentDuration(2, ZRDuration(45));
    for (EstabForce* type : {s.estab.alliedPlatoon, s.estab.alliedSPArtillery}) {
        ScenRealForce* unit = Top(type);
        ForceGroupValues* v = s.Group(unit)->GetValues(true);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(EstimateStopTime(*v, P(4000, 3000)), type->GetDeploymentDuration(2));
        EXPECT_EQ(EstimateStopTime(*v, P::Null()).GetMinutes(), 0u);
    }
}

} // namespace
