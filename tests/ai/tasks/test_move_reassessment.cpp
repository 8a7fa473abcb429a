#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "simulation/ScenEvent.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PlanningWorld.h"
#include "support/StateDigest.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// How many draws took the generator from one seed to the other (-1 beyond 50).
int MoveReassessmentDrawsBetween(int from, int to)
{
    ZRRandom::SetSeed(from);
    for (int n = 0; n <= 50; ++n) {
        if (ZRRandom::GetSeed() == to)
            return n;
        ZRRandom::Draw();
    }
    return -1;
}

// The first battalion on its Move plan task towards the objective across the
// river, current and under way.
class MoveReassessmentTest : public ::testing::Test {
protected:
    MoveReassessmentTest()
    {
        battalion = w.battalions[0];
        task = w.battalionTasks[0];
        task->SetWaypoints({place::kObjective});
        task->SetStatus(kTaskCurrent);
        task->SetStartTime(w.Now());
        task->SetRouteType(kRouteQuickest);
        battalion->SetCurrentTaskRef(task);
        battalion->SetDeployment(0);
        plan = task->GetMissionPlan();
        plan->GetMissionTask()->SetRouteType(kRouteQuickest);
        // An hour into the game.
        w.SetNow(w.Now() + ZRDuration(60));
        task->ComputeRoute();
        ZRRandom::SetSeed(4242);
    }

    // The analysis rebuilt now, with the force ratio given.
    ScenTaskAnalysis& Analyse(double ratio)
    {
        ScenTaskAnalysis& analysis = task->GetAnalysis(true);
        analysis.SetForceRatio(CPodFloat(ratio));
        return analysis;
    }

    void LastMovedMinutesAgo(uint32_t minutes)
    {
        battalion->SetDate(ScenRealForce::kLastMove, w.Now() - ZRDuration(minutes));
    }

    PlanningWorld w;
    ScenRealForce* battalion = nullptr;
    ScenTask* task = nullptr;
    ScenMissionPlan* plan = nullptr;
};

TEST_F(MoveReassessmentTest, AStoppedUnitAboveSevenToOneOnlyResumes)
{
    ASSERT_TRUE(task->HasRoute());
    // Its marching formation is not up for review.
    battalion->GetSOPTimes()->SetActioned(7, w.Now(), ZRDuration(1440));
    struct Case {
        double ratio;
        int code;
        bool halted;
    } cases[] = {{7.0, kReassessStayHalted, true}, {7.01, kReassessCarryOn, false}};
    for (const Case& c : cases) {
        battalion->SetRoutStatus(0);
        LastMovedMinutesAgo(30);
        Analyse(c.ratio);
        ASSERT_FALSE(task->GetAnalysis().IsMoving());
        // At 7.0 the threat reassessment halts the group; above it the unit
        // only goes on.
        EXPECT_EQ(TaskMove::GetInstance()->Reassess(*task), c.code) << c.ratio;
        EXPECT_EQ(battalion->GetRoutStatus() == 1, c.halted) << c.ratio;
    }
}

TEST_F(MoveReassessmentTest, ThresholdTiersOfTheAttackFromTheMove)
{
    struct Case {
        double ratio;
        int tight;
        int loose;
    } cases[] = {
        {0.24, 0, 0}, {0.25, 3, 0}, {0.79, 3, 0}, {0.8, 3, 3}, {1.0, 2, 3},
        {1.99, 2, 3}, {2.0, 2, 2},  {3.0, 1, 2},  {4.0, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskMove::GetAttackTier(CPodFloat(c.ratio), TaskMove::kTightThresholds), c.tight) << c.ratio;
        EXPECT_EQ(TaskMove::GetAttackTier(CPodFloat(c.ratio), TaskMove::kLooseThresholds), c.loose) << c.ratio;
    }
}

TEST_F(MoveReassessmentTest, UnderThreatTheSuperiorIsHastened)
{
    ScenReassessTaskEvent* superior = w.brigade->EnsureReassessTaskEvent();
    ASSERT_NE(superior, nullptr);
    superior->Reschedule(w.Now() + ZRDuration(600));
    // Its marching formation is not up for review.
    battalion->GetSOPTimes()->SetActioned(7, w.Now(), ZRDuration(1440));
    LastMovedMinutesAgo(30);
    Analyse(0.1);
    TaskMove::ReassessUnderThreat(*task, TaskMove::kTightThresholds);
    EXPECT_LT(superior->GetTime(), w.Now() + ZRDuration(600));
}

TEST_F(MoveReassessmentTest, AttackFromTheMoveIsRefusedNearTheEnd)
{
    // Minutes from now to the scenario's end, and whether the procedure gets
    // as far as the attack planner, which leaves its reason.
    struct Case {
        uint32_t toEnd;
        bool planned;
    } cases[] = {{0, false}, {1, false}, {13, false}, {14, true}, {600, true}};
    for (const Case& c : cases) {
        w.Root().SetEndTime(w.Now() + ZRDuration(c.toEnd));
        battalion->GetSOPTimes()->ResetAll();
        int reason = -1;
        const int code = TaskDoctrine::TryAttackFromMove(plan, 2, 1, 0, *task, reason, FPRouteOutput(), false, false);
        EXPECT_EQ(code, 0) << c.toEnd;
        EXPECT_EQ(reason != -1, c.planned) << c.toEnd;
    }
}

TEST_F(MoveReassessmentTest, ASupportUnitNeverAttacksFromTheMove)
{
    ScenRealForce* base = w.base;
    ScenTask* move = w.GiveTask(base, kTaskMove, place::kObjective);
    move->SetMissionPlan(plan);
    const auto tasksBefore = plan->GetPlanTasks().size();
    // Draws of a refusal at the scenario's last minutes against one that gets
    // to the unit's category: the unused draw lies between them.
    int draws[2];
    for (int far = 0; far < 2; ++far) {
        w.Root().SetEndTime(w.Now() + ZRDuration(far ? 600 : 10));
        base->GetSOPTimes()->ResetAll();
        int reason = -1;
        const int seed = ZRRandom::GetSeed();
        EXPECT_EQ(TaskDoctrine::TryAttackFromMove(plan, 2, 1, 0, *move, reason, FPRouteOutput(), true, false), 0);
        draws[far] = MoveReassessmentDrawsBetween(seed, ZRRandom::GetSeed());
        // The mission's group sees no enemy in its targeted cells.
        EXPECT_EQ(reason, far ? int(kReasonNoEnemy) : -1);
    }
    EXPECT_EQ(draws[1] - draws[0], 1) << "the unused draw";
    EXPECT_EQ(plan->GetPlanTasks().size(), tasksBefore);
}

TEST_F(MoveReassessmentTest, RouteTypeChangesNeverGoShortestNorKeepUnspecified)
{
    const int seed = ZRRandom::GetSeed();
    EXPECT_EQ(TaskDoctrine::ChangeRouteType(plan, *task, CPodFloat(1.0), kRouteShortest), 0);
    EXPECT_EQ(ZRRandom::GetSeed(), seed) << "refused before any draw";

    int changed = 0;
    for (int s = 1; s <= 6; ++s) {
        battalion->GetSOPTimes()->ResetAll();
        task->SetRouteType(kRouteQuickest);
        plan->GetMissionTask()->SetRouteType(kRouteUnspecified);
        ZRRandom::SetSeed(s);
        if (TaskDoctrine::ChangeRouteType(plan, *task, CPodFloat(1.0), kRouteUnspecified) == kReassessTaskReplaced) {
            ++changed;
            const int type = plan->GetMissionTask()->GetRouteType();
            EXPECT_TRUE(type == kRouteAvoidance || type == kRouteSafest) << type;
            EXPECT_TRUE(task->GetScheduleFlag());
            EXPECT_TRUE(task->HasRoute());
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(MoveReassessmentTest, ReconsideredRouteCountsADayMoreForABridgeToRebuild)
{
    // A moving unit takes a new route only when it is not much slower: with
    // the bridge down a route over the river costs a day more. A unit that
    // has stopped does not weigh the time.
    struct Case {
        bool blown;
        bool moving;
        bool taken;
    } cases[] = {{false, true, true}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        if (c.blown)
            w.BlowBridge();
        int taken = 0;
        for (int s = 1; s <= 8; ++s) {
            LastMovedMinutesAgo(c.moving ? 0 : 30);
            Analyse(1.0);
            battalion->GetSOPTimes()->ResetAll();
            task->ComputeRoute();
            ZRRandom::SetSeed(s);
            if (TaskDoctrine::ReconsiderRoute(plan, *task, CPodFloat(1.0), kRouteSafest) == kReassessTaskReplaced)
                ++taken;
        }
        EXPECT_EQ(taken > 0, c.taken) << c.blown << c.moving;
    }
}

TEST_F(MoveReassessmentTest, AMoveBehindItsEndHasNoTimeForAnotherRoute)
{
    // Without a route of its own the old time is what is left to the end;
    // an end already past leaves none, never a wrapped difference that would
    // make any new route look quick enough.
    struct Case {
        int32_t endOffset;
        bool taken;
    } cases[] = {{600, true}, {-2, false}, {-600, false}};
    for (const Case& c : cases) {
        int taken = 0;
        for (int s = 1; s <= 8; ++s) {
            task->SetEndTime(c.endOffset > 0 ? w.Now() + ZRDuration(uint32_t(c.endOffset))
                                             : w.Now() - ZRDuration(uint32_t(-c.endOffset)));
            task->ClearRoute();
            LastMovedMinutesAgo(0);
            Analyse(1.0);
            battalion->GetSOPTimes()->ResetAll();
            ZRRandom::SetSeed(s);
            if (TaskDoctrine::ReconsiderRoute(plan, *task, CPodFloat(1.0), kRouteSafest) == kReassessTaskReplaced)
                ++taken;
        }
        EXPECT_EQ(taken > 0, c.taken) << c.endOffset;
    }
}

TEST_F(MoveReassessmentTest, NoAttackFromTheMoveTowardsAnAttackObjective)
{
    // The supply base on the brigade's plan: a unit without members, so the
    // threat reassessment's only draws besides the superior's are those of
    // the attack from the move.
    ScenTask* move = w.GiveTask(w.base, kTaskMove, place::kObjective);
    move->SetMissionPlan(plan);
    ScenTask* objective = plan->GetObjectiveTask();
    ASSERT_NE(objective, nullptr);
    const int objectiveType = objective->GetType();
    int draws[2];
    for (int towardsAttack = 0; towardsAttack < 2; ++towardsAttack) {
        objective->SetType(towardsAttack ? kTaskAttack : objectiveType);
        w.base->GetSOPTimes()->ResetAll();
        move->GetAnalysis(true).SetForceRatio(CPodFloat(5.0));
        const int seed = ZRRandom::GetSeed();
        EXPECT_EQ(TaskMove::ReassessUnderThreat(*move, TaskMove::kTightThresholds), 0);
        draws[towardsAttack] = MoveReassessmentDrawsBetween(seed, ZRRandom::GetSeed());
    }
    objective->SetType(objectiveType);
    // At least the attack's unused draw is missing.
    EXPECT_GT(draws[0], draws[1]);
}

TEST_F(MoveReassessmentTest, WithOneSubUnitAttackingTheMoveWaits)
{
    // The first company is on an Attack mission of its own.
    ScenRealForce* company = w.companies[0][0];
    ScenTask* own = w.GiveTask(company, kTaskAttack, place::kEnemyBattalion);
    auto* attackPlan = w.Add(new ScenMissionPlan());
    attackPlan->SetMissionTask(own);
    own->SetMissionPlan(attackPlan);
    ScenReassessTaskEvent* superior = w.brigade->EnsureReassessTaskEvent();
    ASSERT_NE(superior, nullptr);
    superior->Reschedule(w.Now() + ZRDuration(600));
    // Its marching formation is not up for review.
    battalion->GetSOPTimes()->SetActioned(7, w.Now(), ZRDuration(1440));
    LastMovedMinutesAgo(30);
    ScenTaskAnalysis& analysis = Analyse(0.1);
    ASSERT_TRUE(analysis.AreSubordinatesAttacking());
    ASSERT_EQ(analysis.GetAttackingSubordinateCount(), 1);
    ASSERT_FALSE(analysis.IsListedSubordinateAffected());
    for (int seed = 1; seed <= 5; ++seed) {
        ZRRandom::SetSeed(seed);
        // The guards are not in trouble, so every draw is at least the score.
        EXPECT_EQ(TaskMove::ReassessUnderThreat(*task, TaskMove::kTightThresholds), 0);
        EXPECT_EQ(MoveReassessmentDrawsBetween(seed, ZRRandom::GetSeed()), 1) << seed;
    }
    EXPECT_EQ(superior->GetTime(), w.Now() + ZRDuration(600)) << "the superior is left alone";
}

TEST_F(MoveReassessmentTest, ThePlannersStepMovesOnAndDefendsOnArrival)
{
    ScenPlanScheduling* scheduling = battalion->GetPlanScheduling();
    ASSERT_NE(scheduling, nullptr);
    // Under way: the step is a move along the route.
    scheduling->StepTask(task, true);
    ASSERT_NE(task->GetTaskEvent(), nullptr);
    EXPECT_EQ(task->GetTaskEvent()->GetTypeCode(), kEventMove);
    task->GetTaskEvent()->Cancel();

    // On the destination: a defend, and the route is gone.
    battalion->SetLocation(task->GetLocation());
    scheduling->StepTask(task, true);
    ASSERT_NE(task->GetTaskEvent(), nullptr);
    EXPECT_EQ(task->GetTaskEvent()->GetTypeCode(), kEventDefend);
    EXPECT_FALSE(task->HasRoute());
}

} // namespace

namespace {

// The first battalion marches on its Move for six hours while the enemy
// fires on it every minute; the move is reassessed whenever its
// reassessment falls due. The digest of the whole scenario after each minute.
std::vector<scentest::StateDigest> MarchUnderFire(int seed, int* reassessments, P* end)
{
    PlanningWorld w;
    ScenRealForce* battalion = w.battalions[0];
    ScenTask* task = w.battalionTasks[0];
    task->SetWaypoints({place::kObjective});
    task->SetStatus(kTaskCurrent);
    task->SetStartTime(w.Now());
    battalion->SetCurrentTaskRef(task);
    battalion->SetDeployment(0);
    w.SetNow(w.Now() + ZRDuration(1));
    task->ComputeRoute();
    ZRRandom::SetSeed(seed);
    std::vector<scentest::StateDigest> digests;
    ZRDateTime due = w.Now();
    *reassessments = 0;
    for (int minute = 0; minute < 360; ++minute) {
        const ZRDateTime now = w.Now() + ZRDuration(1);
        w.SetNow(now);
        battalion->DecayThreat();
        battalion->AddSoftThreat(minute % 8, 40);
        battalion->SetDate(ScenRealForce::kLastAPerFireReceived, now);
        if (battalion->GetRoutStatus() == 0 && task->HasRoute()) {
            ScenCrossingPoint* crossing = nullptr;
            int code = 0;
            if (task->GetRoute().PlanStep(crossing, code) && !task->GetRouteNextLocation().IsNull()) {
                battalion->SetLocation(task->GetRouteNextLocation());
                task->CommitRouteStep();
                battalion->SetDate(ScenRealForce::kLastMove, now);
            }
        }
        if (now >= due) {
            const int code = TaskMove::GetInstance()->Reassess(*task);
            ++*reassessments;
            due = now + TaskDoctrine::GetReassessmentInterval(battalion, code);
        }
        digests.push_back(scentest::ComputeStateDigest(w.Root()));
    }
    *end = battalion->GetLocation();
    return digests;
}

TEST(MoveUnderFireTest, SixHoursOfReassessmentsRepeatFromOneSeed)
{
    int first = 0;
    int second = 0;
    P end;
    const std::vector<scentest::StateDigest> a = MarchUnderFire(2024, &first, &end);
    const std::vector<scentest::StateDigest> b = MarchUnderFire(2024, &second, &end);
    // Over the bridge to the objective.
    EXPECT_EQ(end, place::kObjective);
    ASSERT_EQ(a.size(), 360u);
    ASSERT_EQ(b.size(), a.size());
    // A battalion is looked at every four hours or so.
    EXPECT_GE(first, 2);
    EXPECT_EQ(first, second);
    EXPECT_NE(a.front(), a.back());
    for (size_t minute = 0; minute < a.size(); ++minute)
        ASSERT_EQ(a[minute], b[minute]) << "minute " << minute + 1;
}

} // namespace
