// Where a supply base stands: its redeployment tables, its own task for a
// mission, and the decision to move up.
#include <gtest/gtest.h>

#include "MarchFixture.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/ScenDepot.h"

namespace {

using simtest::P;

class RedeployTest : public simtest::MarchTest {
protected:
    void SetUp() override
    {
        MarchTest::SetUp();
        baseType = MakeType("Supply base", 1, 2, CPodFloat(12), CPodFloat(8));
        baseType->SetCombatClass(4);
    }

    // A base under a headquarters of the echelon, standing at the point.
    ScenRealForce* BaseUnder(int echelon, const P& at)
    {
        EstabForce* hqType = MakeType("HQ", 1, 2, CPodFloat(12), CPodFloat(8));
        hqType->SetSize(echelon);
        ScenRealForce* hq = MakeUnder(alliedTop, hqType, "HQ");
        hq->SetLocation(at);
        ScenRealForce* base = MakeUnder(hq, baseType, "Base");
        base->InitialiseOwnDepot();
        base->SetSuperForce(hq);
        base->SetLocation(at);
        return base;
    }

    // The superior's task of the type at the point, with its group's
    // anti-personnel value set, and the base's own Defend task.
    ScenTask* Supported(ScenRealForce* base, int type, const P& at, int16_t antiPersonnel = 0)
    {
        ScenTask* task = MakeTask(base->GetSuperForce(), type, false);
        task->SetWaypoints({at});
        ForceGroupValues* values = task->GetForceGroupValues();
        for (int32_t& band : values->antiPersonnel[1])
            band = antiPersonnel;
        return task;
    }

    void SetFire(const P& at, uint16_t value)
    {
        allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(at), value);
    }

    EstabForce* baseType = nullptr;
    ScenMissionPlan* plan = nullptr;
    const P site{1050, 1050};
};

TEST_F(RedeployTest, TheTablesFollowTheSuperiorsEchelonWithinTheirEnds)
{
    struct Case {
        int echelon;
        uint32_t interval;
        int32_t distance;
        int32_t search;
    };
    // A damaged file's echelon codes outside 0 to 8 take the tables' ends.
    for (const Case& c : {Case{2, 5760, 20000, 10000}, Case{3, 4320, 15000, 6000}, Case{4, 2880, 10000, 4000},
                          Case{12, 1440, 4000, 2000}, Case{-3, 20160, 40000, 30000}}) {
        const ScenDepot& depot = *BaseUnder(c.echelon, site)->GetDepot();
        EXPECT_EQ(depot.GetRedeployInterval().GetMinutes(), c.interval) << c.echelon;
        EXPECT_EQ(depot.GetRedeployDistance(), c.distance) << c.echelon;
        EXPECT_EQ(depot.GetDeploySearchDistance(), c.search) << c.echelon;
    }
}

TEST_F(RedeployTest, ABaseWaitsItsIntervalBetweenMoves)
{
    // Standing on the Defend task's location, the base counts as not behind
    // it and moves once the interval is over: 3 days under a Division, 4 under
    // a Corps.
    for (const auto& [echelon, days] : {std::pair{3, 3u}, std::pair{2, 4u}}) {
        ScenRealForce* base = BaseUnder(echelon, site);
        ScenTask* task = Supported(base, kTaskDefend, site);
        ScenTask* baseTask = MakeTask(base, kTaskDefend, false);
        ScenMissionPlan* mission = AddNew<ScenMissionPlan>();
        ScenDepot& depot = *base->GetDepot();
        const ZRDateTime now = scenario->GetCurrentTime();
        depot.SetTimeLastDeployed(now - ZRDuration(days * 1440 - 1));
        EXPECT_FALSE(depot.ShouldRedeploy(mission, task, baseTask)) << echelon;
        depot.SetTimeLastDeployed(now - ZRDuration(days * 1440));
        EXPECT_TRUE(depot.ShouldRedeploy(mission, task, baseTask)) << echelon;
        // On the location of a Move it stays: the direction does not count.
        ScenTask* move = Supported(base, kTaskMove, site);
        EXPECT_FALSE(depot.ShouldRedeploy(mission, move, baseTask)) << echelon;
    }
}

TEST_F(RedeployTest, EnemyFireDrivesTheBaseOutAtOnceOrByChance)
{
    ScenRealForce* base = BaseUnder(3, site);
    ScenTask* baseTask = MakeTask(base, kTaskDefend, false);
    ScenMissionPlan* mission = AddNew<ScenMissionPlan>();
    ScenDepot& depot = *base->GetDepot();
    // The interval blocks every other cause.
    depot.SetTimeLastDeployed(scenario->GetCurrentTime());
    // A supported force of 100 sets the threshold at 5: fire 6 drives it out
    // without a draw, fire 2 with a chance of 2 / 5.
    ScenTask* task = Supported(base, kTaskMove, P(1050, 2050), 100);
    SetFire(site, 6);
    // The base task's analysis is made once a minute, with draws of its own.
    baseTask->GetAnalysis();
    ZRRandom::SetSeed(99);
    EXPECT_TRUE(depot.ShouldRedeploy(mission, task, baseTask));
    EXPECT_EQ(ZRRandom::GetSeed(), 99);

    allies->GetIntel()->GetLayer(ScenSideIntel::kEnemyAPerCover)[allies->GetIntel()->GetCellIndex(GridLoc(site))] = 2;
    const CPodFloat p = CPodFloat(2) / CPodFloat(5);
    EXPECT_EQ(p, CPodFloat::FromRaw(1638));
    int moved = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        ZRRandom::SetSeed(seed);
        const bool expected = ZRRandom::Draw() < p;
        ZRRandom::SetSeed(seed);
        const bool result = depot.ShouldRedeploy(mission, task, baseTask);
        EXPECT_EQ(result, expected) << seed;
        moved += result;
    }
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 40);

    // A base whose supported task stands In-Situ never moves.
    task->SetFormationType(kFormationInSitu);
    SetFire(site, 10);
    EXPECT_FALSE(depot.ShouldRedeploy(mission, task, baseTask));
    // Nor does one the player has placed.
    task->SetFormationType(kFormationUnspecified);
    base->SetInPlayerPlan(true);
    EXPECT_FALSE(depot.ShouldRedeploy(mission, task, baseTask));
}

TEST_F(RedeployTest, TheBaseTaskIsADefendTaskOnTheDiscardList)
{
    ScenRealForce* base = BaseUnder(3, site);
    ScenMissionPlan* mission = AddNew<ScenMissionPlan>();
    ScenTask* objective = MakeTask(base->GetSuperForce(), kTaskMove, false);
    objective->SetWaypoints({site});
    objective->SetEndTime(start + ZRDuration(600));
    mission->SetObjectiveTask(objective);
    ScenTask* task = Supported(base, kTaskMove, site);
    task->SetPriority(CPodFloat(2.5));
    task->SetEndTime(start + ZRDuration(600));
    // The interval keeps the new task where the base stands.
    base->GetDepot()->SetTimeLastDeployed(start);

    ScenTask* baseTask = base->GetDepot()->CreateBaseTask(mission, task);
    ASSERT_NE(baseTask, nullptr);
    EXPECT_EQ(baseTask->GetType(), kTaskDefend);
    EXPECT_EQ(baseTask->GetPlanTaskType(), kPlanTaskDepot);
    EXPECT_EQ(baseTask->GetForce(), base);
    EXPECT_EQ(baseTask->GetLocation(), base->GetLocation());
    EXPECT_EQ(baseTask->GetStartTime(), start + ZRDuration(1));
    EXPECT_EQ(baseTask->GetEndTime(), start + ZRDuration(600));
    EXPECT_EQ(baseTask->GetPriority(), CPodFloat(2.5));
    EXPECT_EQ(baseTask->GetMissionPlan(), mission);
    EXPECT_TRUE(mission->IsObsoleteTask(baseTask));

    // A task that ends now gets no base task.
    task->SetEndTime(start);
    EXPECT_EQ(base->GetDepot()->CreateBaseTask(mission, task), nullptr);
}

TEST_F(RedeployTest, ABaseUnderFireIsUnderThreat)
{
    ScenRealForce* base = BaseUnder(3, site);
    SetFire(site, 5);
    EXPECT_FALSE(base->GetDepot()->IsUnderThreat());
    SetFire(site, 1);
    EXPECT_TRUE(base->GetDepot()->IsUnderThreat());
}

} // namespace
