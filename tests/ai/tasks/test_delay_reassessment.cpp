#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/DelayReassessment.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"
#include "support/StateDigest.h"
#include "scenario/units/DrawCounter.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

// The brigade delays westward along the road of row 15 on the generated
// ground: its order is a Delay to the west, its plan holds a Blocking phase
// for each battalion (the first nearer the route's start) and a Reserve.
struct DelayWorld {
    static constexpr P kStart{30000, 20000};
    static constexpr P kEnd{6000, 20000};

    DelayWorld() : w(PlanningWorld::Ground::kGenerated)
    {
        ZRRandom::SetSeed(4711);
        w.brigade->SetLocation(kStart);
        const uint32_t now = w.Now().GetMinutes();
        order = scentest::AddPlanTask(*w.mission, kTaskDelay, kPlanTaskUnspecified, now, now + 720,
                                      w.GroupOf(w.brigade), kTaskCurrent);
        order->SetLocation(kEnd);
        scentest::MissionSetup setup;
        setup.boss = order;
        plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
        objective = plan->GetObjectiveTask();
        mission = plan->GetMissionTask();
        objective->SetLocation(kEnd);
        mission->SetLocation(kEnd);
        objective->ComputeRoute();
        // The phases stand on the route, which winds round the high ground.
        const auto& points = objective->GetRoute().GetRouteOutput().GetPoints();
        for (size_t b = 0; b < w.battalions.size(); ++b) {
            const P at = points[15 + 25 * b];
            w.battalions[b]->SetLocation(at);
            for (ScenRealForce* company : w.companies[b])
                company->SetLocation(at);
            ScenTask* t = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskBlocking, now, now + 720,
                                                w.GroupOf(w.battalions[b]), kTaskCurrent);
            t->SetLocation(at);
            blocking.push_back(t);
        }
        reserve = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskReserve, now, now + 720,
                                        w.GroupOf(w.companies[1][2]));
        reserve->SetLocation(points[80]);
        intel = w.allies->GetIntel();
        intel->Clear();
    }

    // Enemy strength painted into the cell of the point.
    void PaintEnemy(const P& at, uint16_t men)
    {
        const GridLoc cell(at);
        intel->AddValueAt(ScenSideIntel::kEnemyAPer, cell, men);
        intel->AddValueAt(ScenSideIntel::kEnemyPersonnel, cell, men);
        intel->AddValueAt(ScenSideIntel::kEnemyStrength, cell, men);
    }
    void PaintFriends(const P& at, uint16_t men)
    {
        const GridLoc cell(at);
        intel->AddValueAt(ScenSideIntel::kFriendlyAPer, cell, men);
        intel->AddValueAt(ScenSideIntel::kFriendlyPersonnel, cell, men);
        intel->AddValueAt(ScenSideIntel::kFriendlyStrength, cell, men);
    }
    const FPRouteOutput& ObjectiveRoute() { return objective->GetRoute().GetRouteOutput(); }

    PlanningWorld w;
    ScenTask* order = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* mission = nullptr;
    std::vector<ScenTask*> blocking;
    ScenTask* reserve = nullptr;
    ScenSideIntel* intel = nullptr;
};

class DelayTest : public ::testing::Test {
protected:
    // A fresh world for each case of a table.
    void Fresh()
    {
        d.reset();
        d = std::make_unique<DelayWorld>();
    }
    std::unique_ptr<DelayWorld> d = std::make_unique<DelayWorld>();
};

// The planners that schedule what the delay asks for answer as scripted.
struct AcceptingPlanners {
    explicit AcceptingPlanners(bool accept)
    {
        for (int type : {kTaskMove, kTaskDefend, kTaskWithdraw}) {
            doctrines.push_back(std::make_unique<scentest::ScriptedPlanDoctrine>(type));
            if (!accept)
                doctrines.back()->script = scentest::ScriptedPlanDoctrine::Script::kFail;
        }
    }
    int Calls() const
    {
        int n = 0;
        for (const auto& d : doctrines)
            n += d->calls;
        return n;
    }
    std::vector<std::unique_ptr<scentest::ScriptedPlanDoctrine>> doctrines;
};

TEST_F(DelayTest, NotDueOrWithoutARouteNothingHappens)
{
    AcceptingPlanners planners(true);
    d->PaintEnemy(d->blocking[0]->GetLocation() + P(0, 600), 400);
    d->PaintEnemy(d->blocking[1]->GetLocation() + P(0, 600), 400);
    const P held = d->blocking[0]->GetLocation();
    ScenRealForce* unit = d->w.battalions[0];
    unit->GetSOPTimes()->SetActioned(19, d->w.Now(), ZRDuration(600));
    int reason = -1;
    EXPECT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), 0);
    EXPECT_EQ(reason, 0);

    unit->GetSOPTimes()->ResetAll();
    d->objective->ClearRoute();
    EXPECT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), 0);
    EXPECT_EQ(d->blocking[0]->GetLocation(), held);
    EXPECT_EQ(planners.Calls(), 0);
}

// Without another Blocking phase a position given up always becomes a
// Withdraw phase; the planner's answer alone decides 5 or 6.
TEST_F(DelayTest, AlonePositionGivenUpWithdraws)
{
    d->blocking[1]->SetStatus(kTaskCompleted);
    d->PaintEnemy(d->blocking[0]->GetLocation() + P(0, 600), 400);
    d->objective->SetFormationType(kFormationInSitu);
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        AcceptingPlanners planners(accept);
        d->w.battalions[0]->GetSOPTimes()->ResetAll();
        int reason = -1;
        const int outcome = DelayReassessment::Reassess(*d->blocking[0], reason);
        EXPECT_EQ(outcome, accept ? 5 : 6);
        EXPECT_EQ(reason == 0, accept);
        EXPECT_EQ(planners.Calls(), 1);
        EXPECT_EQ(d->objective->GetFormationType(), accept ? kFormationUnspecified : kFormationInSitu);
        const SOPLastActionedTimes* sop = d->w.battalions[0]->GetSOPTimes();
        EXPECT_EQ(sop->GetLastActionedTime(15), d->w.Now());
        EXPECT_EQ(sop->GetLastActionedTime(20) == d->w.Now(), accept);
    }
}

// A held position the enemy has not come near is kept.
TEST_F(DelayTest, PositionsWithoutEnemyAreKept)
{
    AcceptingPlanners planners(true);
    d->blocking[1]->SetStatus(kTaskCompleted);
    int reason = -1;
    EXPECT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), 0);
    d->blocking[1]->SetStatus(kTaskCurrent);
    d->w.battalions[0]->GetSOPTimes()->ResetAll();
    EXPECT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), 0);
    EXPECT_EQ(planners.Calls(), 0);
}

// The Blocking phase behind stands within 550 of the end: the delay is held
// there again rather than phases moved. Farther back (by more than a bound,
// which would end at the objective too) the phases move, the Reserve 5 route
// points behind the nearer phase's new position.
TEST_F(DelayTest, PhasesMoveBackOrTheDelayIsHeldAgainNearItsEnd)
{
    const P end = d->objective->GetLocation();
    struct Case {
        int32_t shortOfEnd;
        int outcome;
    };
    for (const Case c : {Case{0, 5}, Case{500, 5}, Case{5000, 3}}) {
        SCOPED_TRACE(c.shortOfEnd);
        Fresh();
        AcceptingPlanners planners(true);
        const int index = d->ObjectiveRoute().FindNearestPointIndex(end + P(c.shortOfEnd, 0));
        const P behind = d->ObjectiveRoute().GetPoints()[size_t(index)];
        d->blocking[1]->SetLocation(behind);
        d->w.battalions[1]->SetLocation(behind);
        d->PaintEnemy(d->blocking[0]->GetLocation() + P(0, 600), 400);
        const P held = d->blocking[0]->GetLocation();
        int reason = -1;
        ASSERT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), c.outcome);
        EXPECT_EQ(reason, 0);
        if (c.outcome == 5) {
            // The hold is scheduled afresh; no phase was moved before.
            EXPECT_EQ(planners.Calls(), 1);
            EXPECT_EQ(d->w.battalions[0]->GetSOPTimes()->GetLastActionedTime(20), d->w.Now());
            EXPECT_NE(d->w.battalions[0]->GetSOPTimes()->GetLastActionedTime(19), d->w.Now());
            continue;
        }
        EXPECT_EQ(planners.Calls(), 0);
        ASSERT_NE(d->blocking[0]->GetLocation(), held);
        const FPRouteOutput& route = d->ObjectiveRoute();
        ASSERT_TRUE(route.HasPoints());
        const int at = route.FindPointIndex(d->blocking[0]->GetLocation());
        const int last = route.GetPointCount() - 1;
        EXPECT_EQ(d->reserve->GetLocation(), route.GetPoints()[size_t(std::min(at + 5, last))]);
        EXPECT_EQ(d->w.battalions[0]->GetSOPTimes()->GetLastActionedTime(19), d->w.Now());
    }
}

// The unit alone under pressure falls back from where it stands; a bound
// that would carry it past the route's last six points ends at the objective,
// so the delay is held there again and nothing moves.
TEST_F(DelayTest, BoundPastTheRoutesEndHoldsTheDelayAgain)
{
    AcceptingPlanners planners(true);
    d->w.Root().SetStartTime(d->w.Now());
    ScenRealForce* unit = d->w.battalions[0];
    unit->SetCurrentTask(d->blocking[0]);
    unit->SetReactionStatus(4);
    const FPRouteOutput& route = d->ObjectiveRoute();
    unit->SetLocation(route.GetPoints()[size_t(route.GetPointCount() - 9)]);
    int reason = -1;
    EXPECT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), 5);
    EXPECT_EQ(planners.Calls(), 1);
    const SOPLastActionedTimes* sop = unit->GetSOPTimes();
    EXPECT_EQ(sop->GetLastActionedTime(20), d->w.Now());
    EXPECT_NE(sop->GetLastActionedTime(19), d->w.Now());
}


// A bound whose rebuilt route came back without points (here: no core group
// to evaluate it for) cannot place the Reserve by its index; the delay is
// held again instead.
TEST_F(DelayTest, ABoundWithoutARouteHoldsTheDelayAgain)
{
    AcceptingPlanners planners(true);
    d->w.Root().SetStartTime(d->w.Now());
    ScenRealForce* unit = d->w.battalions[0];
    unit->SetCurrentTask(d->blocking[0]);
    unit->SetReactionStatus(4);
    unit->SetLocation(d->ObjectiveRoute().GetPoints()[30]);
    d->plan->SetCoreForceGroup(nullptr);
    int reason = -1;
    EXPECT_EQ(DelayReassessment::Reassess(*d->blocking[0], reason), 5);
    EXPECT_EQ(planners.Calls(), 1);
    EXPECT_NE(unit->GetSOPTimes()->GetLastActionedTime(19), d->w.Now());
}

// The position test alone, with no route to check: the draws it takes say
// whether it got as far as its random decision.
TEST_F(DelayTest, PositionTestByTheLocalPicture)
{
    TaskDelay* doctrine = TaskDelay::GetInstance();
    const FPRouteOutput none;
    ScenTask& task = *d->blocking[0];
    const P here = task.GetLocation();
    // The unit stands away from the position: no pressure of its own counts.
    d->w.battalions[0]->SetLocation(here + P(-1500, 0));
    struct Case {
        const char* what;
        P position;
        uint16_t enemy;
        P enemyAt;
        uint16_t friends;
        bool leave;
        int draws;
    };
    const P end = d->objective->GetLocation();
    // The analysis of this minute, whose rebuild takes draws of its own.
    task.GetAnalysis(true);
    const Case cases[] = {
        {"the objective is never left", end, 400, end + P(0, 600), 0, false, 0},
        {"no enemy near", here, 0, here, 0, false, 0},
        {"enemy and no friend", here, 400, here + P(0, 900), 0, true, 0},
        {"the odds hold", here, 50, here + P(0, 900), 2000, false, 0},
        {"enemy in the position's cell", here, 400, here, 50, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d->intel->Clear();
        if (c.enemy)
            d->PaintEnemy(c.enemyAt, c.enemy);
        if (c.friends)
            d->PaintFriends(here + P(0, -300), c.friends);
        P out = P::Null();
        const unitstest::DrawCounter draws;
        EXPECT_EQ(doctrine->ShouldLeavePosition(c.position, task, none, out, nullptr), c.leave);
        EXPECT_EQ(draws.Count(), c.draws);
        EXPECT_TRUE(out.IsNull());
    }
    // Outmatched but not in the cell itself: the jitter and the decision.
    d->intel->Clear();
    d->PaintEnemy(here + P(0, 900), 400);
    d->PaintFriends(here + P(0, -300), 50);
    P out = P::Null();
    const unitstest::DrawCounter draws;
    doctrine->ShouldLeavePosition(here, task, none, out, nullptr);
    EXPECT_EQ(draws.Count(), 2);
}

TEST(DelayPositionTest, ChanceAndDeploymentFactors)
{
    // Odds of 1.33 or better with no jitter leave no chance at all.
    EXPECT_EQ(TaskDelay::GetLeaveBase(CPodFloat(1.33), CPodFloat()), CPodFloat());
    EXPECT_EQ(TaskDelay::GetLeaveBase(CPodFloat(2.0), CPodFloat(0.0625)), CPodFloat());
    EXPECT_EQ(TaskDelay::GetLeaveBase(CPodFloat(1.0), CPodFloat()), CPodFloat(0.33));
    EXPECT_EQ(TaskDelay::GetLeaveBase(CPodFloat(1.0), CPodFloat() - CPodFloat(0.0625)),
              CPodFloat(1.33) - CPodFloat(0.0625) - CPodFloat(1.0));
    const double expected[] = {1.0, 1.0, 0.95, 0.9, 0.8, 0.75, 0.75, 0.75};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(TaskDelay::GetDeploymentFactor(code), CPodFloat(expected[code])) << code;
}

// Enemy off the route ahead that the friends beside it cannot hold off sets
// the point out to its block; strong friends cover it.
TEST_F(DelayTest, RouteAheadIsThreatenedByEnemyTheFriendsCannotHold)
{
    TaskDelay* doctrine = TaskDelay::GetInstance();
    const FPRouteOutput& route = d->ObjectiveRoute();
    const P beside = route.GetPoints()[10];
    // The unit stands well down the route: enemy right by it would not count.
    d->w.battalions[0]->SetLocation(route.GetPoints()[70]);
    for (uint16_t friends : {uint16_t(10), uint16_t(4000)}) {
        SCOPED_TRACE(friends);
        d->intel->Clear();
        d->PaintEnemy(beside + P(0, 1200), 400);
        d->PaintFriends(beside + P(0, 600), friends);
        P out = P::Null();
        const bool threatened = doctrine->IsRouteAheadThreatened(*d->blocking[0], route, out);
        EXPECT_EQ(threatened, friends == 10);
        EXPECT_EQ(out.IsNull(), !threatened);
        if (threatened) {
            EXPECT_LE(out.DistanceTo(beside + P(0, 1200)), 3 * GridLoc::GetCellSize());
        }
    }
    // Enemy on the route beyond the unit cuts it off whatever the friends.
    d->intel->Clear();
    d->PaintEnemy(route.GetPoints()[60], 400);
    d->PaintFriends(route.GetPoints()[60] + P(0, 600), 4000);
    P out = P::Null();
    EXPECT_TRUE(doctrine->IsRouteAheadThreatened(*d->blocking[0], route, out));
    EXPECT_TRUE(out.IsNull());
}


// Four hours of the brigade's delay as the enemy comes on along its route: each minute the picture shows the enemy and the brigade's
// battalions where they stand, the first battalion's task is reassessed and
// the battalions march 300 m a minute to their phases. The delay is given up
// only at its end, so the phases are moved back time and again.
struct DelayRun {
    std::vector<scentest::StateDigest> digests;
    std::vector<int32_t> holds; // the eastern phase after each move
    int moves = 0;
    int endOutcome = 0;
};

DelayRun RunDelay(int seed)
{
    DelayWorld d;
    ZRRandom::SetSeed(seed);
    AcceptingPlanners planners(true);
    DelayRun run;
    // The enemy comes on along the delay's first route, a point a minute.
    const FPRouteOutput path = d.ObjectiveRoute();
    P enemy = path.GetPoints().front();
    const auto march = [](ScenRealForce* unit, const P& to) {
        P at = unit->GetLocation();
        const int32_t gap = at.DistanceTo(to);
        at = gap <= 300 ? to : at + P((to.GetX() - at.GetX()) * 300 / gap, (to.GetY() - at.GetY()) * 300 / gap);
        unit->SetLocation(at);
    };
    for (int minute = 0; minute < 240 && run.endOutcome == 0; ++minute) {
        d.w.SetNow(d.w.Now() + ZRDuration(1));
        enemy = path.GetPoints()[size_t(std::min(minute, path.GetPointCount() - 1))];
        d.intel->Clear();
        d.PaintEnemy(enemy, 1500);
        for (size_t b = 0; b < d.w.battalions.size(); ++b) {
            march(d.w.battalions[b], d.blocking[b]->GetLocation());
            for (ScenRealForce* company : d.w.companies[b])
                company->SetLocation(d.w.battalions[b]->GetLocation());
            d.PaintFriends(d.w.battalions[b]->GetLocation(), 360);
        }
        int reason = 0;
        const int outcome = DelayReassessment::Reassess(*d.blocking[0], reason);
        if (outcome == 3) {
            ++run.moves;
            run.holds.push_back(std::max(d.blocking[0]->GetLocation().GetX(), d.blocking[1]->GetLocation().GetX()));
        } else if (outcome != 0) {
            run.endOutcome = outcome;
        }
        run.digests.push_back(scentest::ComputeStateDigest(d.w.Root()));
    }
    return run;
}

TEST(DelayRunTest, TheBrigadeFallsBackPositionByPositionAndTwoRunsAgree)
{
    const DelayRun first = RunDelay(321);
    EXPECT_GE(first.moves, 3);
    for (size_t i = 1; i < first.holds.size(); ++i)
        EXPECT_LT(first.holds[i], first.holds[i - 1]) << i;
    const DelayRun second = RunDelay(321);
    ASSERT_EQ(first.digests.size(), second.digests.size());
    for (size_t i = 0; i < first.digests.size(); ++i)
        ASSERT_EQ(first.digests[i], second.digests[i]) << "minute " << i + 1;
    EXPECT_EQ(first.moves, second.moves);
}
} // namespace
