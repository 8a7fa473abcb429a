// Tasks a unit gives itself: the plan they live in, their timing before a
// waiting future plan, the second try where the force stands, and the new
// plans the planner makes.
#include <gtest/gtest.h>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"
#include "SchedulingFixture.h"

using namespace schedtest;
using scentest::ScriptedPlanDoctrine;

// Asks the company's plan scheduling for self-given tasks and checks the mission plans it hands
// back. Each test starts with the fixture's units at (1000, 1000), so a task found elsewhere got
// its place from the test's own arguments. FuturePlan stands for an order already waiting with the
// company, and Hold is the plainest request, with no end time and no place. Where the outcome of
// planning matters, a ScriptedPlanDoctrine lives for the length of the test and its script decides
// whether planning succeeds.
class IndependentTaskTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, so the base has to be called by hand, and before
        // the loop that moves the fixture's units.
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    ScenPlanScheduling& Coy() { return *coyA->GetPlanScheduling(); }
    ScenOpPlan& CoyPlan() { return *coyA->GetOpPlan(); }

    // The company's Future plan for an order of the headquarters.
    ScenMissionPlan* FuturePlan(uint32_t bossStart, uint32_t objectiveStart)
    {
        // The order runs from bossStart to kNow + 400. Its start and the objective's start are
        // separate arguments because the timing test needs them to differ: its second case has the
        // order at kNow but the objective at kNow + 60.
        ScenMissionPlan* hqPlan = Mission(kTaskDefend);
        ScenTask* order = Task(hqPlan, kTaskDefend, 0, bossStart, kNow + 400, {coyA});
        order->SetAssigner(hq);
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*order, ScenMissionPlan::kFuture);
        // Set once the subordinate plan exists, so that the objective's start no longer depends on
        // the order's.
        plan->GetObjectiveTask()->SetStartTime(ZRDateTime(objectiveStart));
        return plan;
    }

    ScenMissionPlan* Hold(ScenForceGroup* group = nullptr)
    {
        // The default time asks for no particular end, and the scheduling works one out. A null
        // group falls back on the op plan's group.
        return Coy().CreateIndependentTask(1, 1, 0, group, ZRDateTime(), kTaskHold, Point::Null());
    }
};

TEST_F(IndependentTaskTest, WithoutATimeTheHoldEndsBeforeTheWaitingFuturePlan)
{
    ScriptedPlanDoctrine doctrine(kTaskHold);
    struct Case {
        const char* name;
        bool withFuture;
        uint32_t bossStart;
        uint32_t expectedEnd;
    };
    // The hold's end follows the order's start, less one minute: an order at kNow + 60 gives kNow
    // + 59. An order at kNow would give an end already past, so the hold ends at kNow itself,
    // although the objective starts at kNow + 60. Without a future plan the hold lasts until kEnd.
    for (const Case& c : {Case{"a minute before its boss task", true, kNow + 60, kNow + 59},
                          Case{"at once when that has passed", true, kNow, kNow},
                          Case{"with the scenario without one", false, 0, kEnd}}) {
        SCOPED_TRACE(c.name);
        ScenMissionPlan* future = c.withFuture ? FuturePlan(c.bossStart, kNow + 60) : nullptr;
        ScenMissionPlan* plan = Hold();
        ASSERT_NE(plan, nullptr);
        EXPECT_TRUE(CoyPlan().HasMissionPlan(plan));
        EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
        EXPECT_TRUE(plan->IsSelfAssigned());
        EXPECT_EQ(plan->GetBossTask(), nullptr);
        ASSERT_NE(plan->GetMissionTask(), nullptr);
        EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), ZRDateTime(c.expectedEnd));
        EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime(), ZRDateTime(c.expectedEnd));
        // The new plan is chained behind the waiting one although it ends earlier, and the link
        // has to hold from both sides. In the last case future is null, so the hold has no
        // previous plan.
        EXPECT_EQ(plan->GetPrevPlan(), future);
        if (future) {
            EXPECT_EQ(future->GetNextPlan(), plan);
        }
        // Clear the way for the next case.
        for (ScenMissionPlan* gone : {plan, future})
            if (gone) {
                // Taken out of the op plan before it is deleted. A future plan left over here
                // would still bound the hold in the last case, which expects kEnd.
                CoyPlan().RemoveMissionPlan(gone);
                gone->Delete();
            }
    }
}

TEST_F(IndependentTaskTest, AStaticGunThatCanBombardIsOnCallWhereAHoldWasAsked)
{
    // Changed before the battery is made from this establishment entry. The two assertions on the
    // battery below confirm that it is static and can bombard, the conditions this test is about.
    estab.axisArtillery->SetCombatClass(5);
    ScenRealForce* battery = scentest::AddUnit(db, estab.axisArtillery, hq, "Battery", Point(1500, 1000));
    scentest::AddOpPlan(db, battery);
    ASSERT_TRUE(battery->IsStatic());
    ASSERT_TRUE(battery->CanBombard());
    ScenMissionPlan* plan = battery->GetPlanScheduling()->CreateIndependentTask(1, 1, 0, nullptr, ZRDateTime(),
                                                                                kTaskHold, Point::Null());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetObjectiveTask()->GetType(), kTaskOnCallSupport);
    // A moving unit holds as asked.
    EXPECT_EQ(Hold()->GetObjectiveTask()->GetType(), kTaskHold);
}

TEST_F(IndependentTaskTest, APlanThatCannotBeScheduledIsTriedOnceMoreWhereTheForceStands)
{
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    doctrine.script = ScriptedPlanDoctrine::Script::kFail;
    std::vector<Point> asked;
    std::vector<int> modes;
    // Runs inside each planning call and notes what was asked. On the second call it switches the
    // script, which takes effect in that same call: the first try fails at (3000, 3000), the
    // second creates tasks at (1000, 1000), and no third call follows.
    doctrine.whilePlanning = [&](ScenMissionPlan& plan) {
        asked.push_back(plan.GetMissionTask()->GetLocation());
        modes.push_back(doctrine.lastMode);
        if (doctrine.calls == 2)
            doctrine.script = ScriptedPlanDoctrine::Script::kCreateTasks;
    };
    ScenMissionPlan* plan =
        Coy().CreateIndependentTask(2, 0, 0, nullptr, ZRDateTime(kNow + 120), kTaskDefend, Point(3000, 3000));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(doctrine.calls, 2);
    EXPECT_EQ(asked, (std::vector<Point>{Point(3000, 3000), Point(1000, 1000)}));
    // The first try uses the caller's mode 2, the second drops to mode 1.
    EXPECT_EQ(modes, (std::vector<int>{2, 1}));
    EXPECT_EQ(doctrine.lastReportNow, 1);
    EXPECT_EQ(plan->GetObjectiveTask()->GetLocation(), Point(1000, 1000));
    // The second try's task is the plan's mission now.
    ASSERT_NE(plan->GetMissionTask(), nullptr);
    EXPECT_EQ(plan->GetMissionTask()->GetLocation(), Point(1000, 1000));
    // Only the place gives way on the second try; the end time and the type are still those the
    // caller asked for.
    EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), ZRDateTime(kNow + 120));
    EXPECT_EQ(plan->GetMissionTask()->GetType(), kTaskDefend);
}

TEST_F(IndependentTaskTest, AnOwnMissionIsAnObjectiveCopiedFromItsTemporaryTask)
{
    ScenForceGroup* group = scentest::AddForceGroupOf(db, {coyA, pl1});
    ScenMissionPlan* plan = Coy().CreateOwnMission(group, ZRDateTime(kNow + 200), kTaskDefend, Point(4000, 1000), 3);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(CoyPlan().HasMissionPlan(plan));
    EXPECT_EQ(coyA->GetReactionStatus(), 3);
    const ScenTask* mission = plan->GetMissionTask();
    const ScenTask* objective = plan->GetObjectiveTask();
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(objective, nullptr);
    // Mission and objective are two tasks with equal contents, told apart by their class.
    EXPECT_NE(mission, objective);
    EXPECT_EQ(mission->GetTaskClass(), kTaskClassTempMission);
    EXPECT_EQ(objective->GetTaskClass(), kTaskClassTempObjective);
    for (const ScenTask* task : {mission, objective}) {
        EXPECT_EQ(task->GetType(), kTaskDefend);
        EXPECT_EQ(task->GetMissionPlan(), plan);
        EXPECT_EQ(task->GetAssigner(), coyA);
        EXPECT_EQ(task->GetLocation(), Point(4000, 1000));
        // The caller gives only an end; the start is one minute after the present.
        EXPECT_EQ(task->GetStartTime(), ZRDateTime(kNow + 1));
        EXPECT_EQ(task->GetEndTime(), ZRDateTime(kNow + 200));
        ASSERT_NE(task->GetForceGroup(), nullptr);
        EXPECT_TRUE(task->GetForceGroup()->Contains(pl1));
        EXPECT_FALSE(task->GetForceGroup()->Contains(coyB));
    }
    // Each task has a force group object of its own, and neither is shared with the other.
    EXPECT_NE(mission->GetForceGroup(), objective->GetForceGroup());
    EXPECT_EQ(plan->GetPlanSubject(), coyA);
    EXPECT_TRUE(plan->IsSelfAssigned());
}

TEST_F(IndependentTaskTest, AGroupWithoutARootIsNoGroup)
{
    ScenForceGroup* rootless = Keep(new ScenForceGroup());
    db.Add(rootless);
    ScenMissionPlan* own = Coy().CreateOwnMission(rootless, ZRDateTime(), kTaskDefend, Point::Null(), 0);
    ScenMissionPlan* hold = Hold(rootless);
    // Both ways of making a plan treat a group without a root force as if null had been passed.
    // Platoon pl2 is the proof, since it was never in the rootless group.
    for (ScenMissionPlan* plan : {own, hold}) {
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->GetPlanSubject(), coyA);
        // The op plan's group: the company with its platoons.
        EXPECT_TRUE(plan->GetTotalForceGroup()->Contains(pl2));
    }
}

TEST_F(IndependentTaskTest, NewPlansHaveThreeGroupsOfTheirOwnAndWaitToBeAdded)
{
    // A bare plan gets its database and three empty groups, but no root force yet.
    ScenMissionPlan* bare = Coy().NewMissionPlan();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetDatabase(), CoyPlan().GetDatabase());
    ScenForceGroup* groups[] = {bare->GetTotalForceGroup(), bare->GetCoreForceGroup(), bare->GetMainForceGroup()};
    for (ScenForceGroup* group : groups) {
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->HasRootForce());
    }
    EXPECT_NE(groups[0], groups[1]);
    EXPECT_NE(groups[1], groups[2]);
    EXPECT_NE(groups[0], groups[2]);

    ScenForceGroup* given = scentest::AddForceGroupOf(db, {coyA, pl1});
    struct Case {
        const char* name;
        ScenForceGroup* group;
        bool holdsPl2;
    };
    // The given group holds coyA and pl1 only, so pl2 shows which group was copied: absent in the
    // first case, present in the second.
    for (const Case& c : {Case{"the given group", given, false}, Case{"the op plan's group", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        ScenMissionPlan* plan = Coy().NewMissionPlanForGroup(c.group);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
        // The plan is already Current but not yet in the op plan; adding it is left to the caller.
        EXPECT_FALSE(CoyPlan().HasMissionPlan(plan));
        for (ScenForceGroup* group : {plan->GetTotalForceGroup(), plan->GetCoreForceGroup(), plan->GetMainForceGroup()}) {
            EXPECT_NE(group, c.group);
            EXPECT_EQ(group->GetRootForce(), coyA);
            EXPECT_TRUE(group->Contains(pl1));
            EXPECT_EQ(group->Contains(pl2), c.holdsPl2);
        }
        Keep(plan)->Delete();
    }
    Keep(bare)->Delete();
}
