// The planner's side of the position choice: reach, the height and crowding
// factors at their bounds, and whether a point counts as a crossing or off
// the unit's route.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PositionChoice.h"
#include "ai/plans/PositionFactors.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapTerrainTable.h"
#include "PlanUtilityWorld.h"

using namespace plantest;

namespace {

class PositionEdgesTest : public PlanUtilityWorld {
protected:
    // A Defend of the unit's group in a Defend plan of that group.
    ScenTask* PlannedDefend(ScenRealForce* unit)
    {
        ScenTask* task = s.Task(s.Group(unit), kTaskDefend, unit->GetLocation());
        ScenMissionPlan* plan = s.w.Add(new ScenMissionPlan());
        plan->SetMissionTask(task);
        plan->SetObjectiveTask(task);
        plan->SetTotalForceGroup(task->GetForceGroup());
        plan->SetStatus(ScenMissionPlan::kCurrent);
        plan->AddPlanTask(task);
        task->SetMissionPlan(plan);
        unit->SetCurrentTask(task);
        return task;
    }

    // Half the Vee frontage for the men, before the clamp.
    int32_t HalfVee(int32_t men) { return Root().GetFormationEffects(8)->GetFrontage(men, true) / 2; }
};

} // namespace

TEST_F(PositionEdgesTest, ReachIsHeldTo300To2000AndHalvedToADiagonalStep)
{
    const int32_t diagonal = s.w.Table().GetDiagonalStepLength();
    int32_t small = 1;
    while (HalfVee(small * 2) < 300)
        small *= 2;
    int32_t large = small;
    while (HalfVee(large) <= 2000 && large < (1 << 24))
        large *= 2;
    ASSERT_LT(HalfVee(small), 300);
    ASSERT_GT(HalfVee(large), 2000);
    EXPECT_EQ(GetReachDistance(0), 300);
    EXPECT_EQ(GetReachDistance(small), 300);
    EXPECT_EQ(GetReachDistance(large), 2000);

    const P a(1000, 1000);
    EXPECT_TRUE(IsWithinReach(a, a, 0, true));
    EXPECT_TRUE(IsWithinReach(a, P(1000, 1300), small, false));
    EXPECT_FALSE(IsWithinReach(a, P(1000, 1301), small, false));
    // Halved: 150, but never below one diagonal step.
    const int32_t halved = std::max(diagonal, 150);
    EXPECT_TRUE(IsWithinReach(a, P(1000, 1000 + halved), small, true));
    EXPECT_FALSE(IsWithinReach(a, P(1000, 1001 + halved), small, true));
    EXPECT_TRUE(IsWithinReach(a, P(1000, 3000), large, false));
    EXPECT_FALSE(IsWithinReach(a, P(1000, 3000), large, true));
}

TEST_F(PositionEdgesTest, HeightAndCrowdingFactors)
{
    // A hill cell beside level ground.
    s.w.m.SetHeight(10, 10, 50);
    s.w.Put(10, 10, TerrainCode::kFirstAltitudeBand);
    const P hill(1050, 1050);
    const P flat(1250, 1050);
    ASSERT_GT(s.w.Table().GetHeight(hill), s.w.Table().GetHeight(flat));
    EXPECT_EQ(GetHeightFactor(flat, hill), CPodFloat(0.8));
    EXPECT_EQ(GetHeightFactor(hill, flat), CPodFloat(1.2));
    EXPECT_EQ(GetHeightFactor(flat, flat), CPodFloat(1));

    ScenRealForce* unit = Top(s.estab.alliedInfantry, P(3050, 3050));
    ScenSideIntel* intel = allies->GetIntel();
    ASSERT_TRUE(intel);
    intel->SetSize(20, 20);
    const P at(4550, 4550);
    const GridLoc cell(at);
    struct Case {
        int men;
        double factor;
    };
    int held = intel->GetFriendlyPersonnelAt(cell);
    for (const Case& c : {Case{100, 1.25}, Case{101, 1.33}, Case{200, 1.33}, Case{500, 1.5}, Case{1000, 1.75},
                          Case{1001, 2.0}}) {
        intel->AddValueAt(ScenSideIntel::kFriendlyPersonnel, cell, uint16_t(c.men - held));
        held = c.men;
        ASSERT_EQ(intel->GetFriendlyPersonnelAt(cell), c.men);
        EXPECT_EQ(GetFriendlyCrowdingFactor(at, *unit), CPodFloat(c.factor)) << c.men;
    }
}

// The mean is read from the cells in place of a list of them: against the
// list, for points on and off the map and radii about a cell's size.
TEST_F(PositionEdgesTest, MeanHeightFactorRatesEveryCellInTheRadius)
{
    MapTerrainTable& table = s.w.Table();
    std::vector<int> codes;
    for (int height : {20, 40, 60}) {
        s.w.m.SetHeight(0, 0, height);
        codes.push_back(s.w.m.bands.at(height));
    }
    std::mt19937 rng(11);
    const int columns = table.GetColumns();
    const int rows = table.GetRows();
    for (int i = 0; i < columns * rows / 2; ++i)
        s.w.Put(int(rng() % unsigned(columns)), int(rng() % unsigned(rows)), codes[rng() % codes.size()]);
    const int c = table.GetCellSize();
    const ZRSize<int32_t> size = table.GetMap().GetSize();
    auto listed = [&](const P& point, int radius) {
        std::vector<P> cells;
        table.GetCellsInRadius(point, radius, cells);
        if (cells.empty())
            return CPodFloat(1);
        CPodFloat sum;
        for (const P& cell : cells)
            sum += GetHeightFactor(point, cell);
        return sum / int(cells.size());
    };
    std::uniform_int_distribution<int> x(-c, size.GetX() + c);
    std::uniform_int_distribution<int> y(-c, size.GetY() + c);
    int uneven = 0;
    for (int i = 0; i < 200; ++i) {
        const P point = i % 4 == 0 ? P(x(rng) / c * c, y(rng) / c * c) : P(x(rng), y(rng));
        for (int radius : {-1, 0, c / 2, c, c + c / 5, c + c / 2 - 1, c + c / 2, 3 * c, 1000, 4 * size.GetX()}) {
            const CPodFloat mean = GetMeanHeightFactor(point, radius);
            ASSERT_EQ(mean, listed(point, radius)) << point.GetX() << "," << point.GetY() << " r " << radius;
            uneven += mean != CPodFloat(1) ? 1 : 0;
        }
    }
    EXPECT_GT(uneven, 500);
}

TEST_F(PositionEdgesTest, CrossingOrOffRoutePositions)
{
    // A bridge over a river at column 30.
    for (int r = 0; r < 60; ++r)
        s.w.Put(30, r, TerrainCode::kMajorRiver);
    s.w.Put(30, 30, TerrainCode::kHvyBridge);
    const P bridge(3050, 3050);
    const P open(1050, 1050);

    ScenRealForce* unit = Top(s.estab.alliedInfantry, P(1550, 1550));
    ScenTask* task = PlannedDefend(unit);
    ScenMissionPlan* plan = task->GetMissionPlan();
    ScenForceGroup& group = *task->GetForceGroup();

    // On a bridge: true whatever holds the unit.
    EXPECT_TRUE(IsCrossingOrOffRoutePosition(plan, kTaskDefend, group, task, bridge));
    // Secure Crossing is always; Defend only on a crossing mission.
    EXPECT_TRUE(IsCrossingOrOffRoutePosition(plan, kTaskSecureCrossing, group, nullptr, open));
    EXPECT_FALSE(IsCrossingOrOffRoutePosition(plan, kTaskDefend, group, nullptr, open));
    EXPECT_FALSE(IsCrossingOrOffRoutePosition(plan, kTaskBombard, group, nullptr, open));

    // A unit held in place is never sent to a crossing position.
    struct Case {
        const char* name;
        int reaction;
    };
    for (const Case& c : {Case{"bunkering down", ScenRealForce::kReactionBunkeringDown},
                          Case{"resting", ScenRealForce::kReactionResting},
                          Case{"reorganising", ScenRealForce::kReactionReorging},
                          Case{"refuelling", ScenRealForce::kReactionRefueling}}) {
        SCOPED_TRACE(c.name);
        unit->SetReactionStatus(c.reaction);
        EXPECT_FALSE(IsCrossingOrOffRoutePosition(plan, kTaskSecureCrossing, group, nullptr, open));
        EXPECT_TRUE(IsCrossingOrOffRoutePosition(plan, kTaskSecureCrossing, group, nullptr, bridge));
    }
    unit->SetReactionStatus(ScenRealForce::kReactionNone);
    EXPECT_TRUE(IsCrossingOrOffRoutePosition(plan, kTaskSecureCrossing, group, nullptr, open));

    // Its superior bunkering down holds it too: the plan chain commits it in place.
    ScenRealForce* boss = Top(s.estab.alliedDivisionHQ, P(500, 500));
    ScenTask* bossTask = PlannedDefend(boss);
    ScenMissionPlan* bossPlan = bossTask->GetMissionPlan();
    ASSERT_TRUE(bossPlan);
    plan->SetBossTask(bossTask);
    ASSERT_EQ(bossPlan->GetPlanSubject(), boss);
    boss->SetReactionStatus(ScenRealForce::kReactionBunkeringDown);
    EXPECT_FALSE(IsCrossingOrOffRoutePosition(plan, kTaskSecureCrossing, group, nullptr, open));
    boss->SetReactionStatus(ScenRealForce::kReactionNone);
    EXPECT_TRUE(IsCrossingOrOffRoutePosition(plan, kTaskSecureCrossing, group, nullptr, open));
}

TEST_F(PositionEdgesTest, AnObjectiveAreaBoundsTheDefensiveCandidates)
{
    // Open, level ground, the target itself excluded: every candidate ties
    // and one is drawn. The objective's area about the target,
    // narrower than the search and deeper than a row,
    // keeps only its cells, each of them still drawn by some seed.
    ScenRealForce* unit = Top(s.estab.alliedInfantry, P(3050, 3550));
    ScenTask* task = PlannedDefend(unit);
    ScenMissionPlan* plan = task->GetMissionPlan();
    const P target(3050, 3050);
    task->SetLocation(target);
    task->SetFacing(CPodFloat());
    task->SetFrontage(300);
    task->SetDepth(500);
    std::vector<P> area;
    task->CollectAreaPoints(area);
    ASSERT_GT(area.size(), 3u);
    const auto inArea = [&area](const P& p) { return std::find(area.begin(), area.end(), p) != area.end(); };
    std::vector<P> picks;
    for (int seed = 1; seed <= 60; ++seed) {
        ZRRandom::SetSeed(seed);
        const P p = ChooseDefensivePosition(target, *task->GetForceGroup(), kTaskDefend, plan, 0, true, P::Null(),
                                            nullptr, target, 10, nullptr);
        EXPECT_TRUE(inArea(p)) << p.GetX() << "," << p.GetY();
        EXPECT_NE(p, target);
        picks.push_back(p);
    }
    const int32_t diagonal = s.w.Table().GetDiagonalStepLength();
    int near = 0;
    for (const P& cell : area) {
        if (cell == target || cell.IsFartherThan(target, diagonal))
            continue;
        ++near;
        EXPECT_NE(std::find(picks.begin(), picks.end(), cell), picks.end()) << cell.GetX() << "," << cell.GetY();
    }
    EXPECT_GE(near, 2);
}
