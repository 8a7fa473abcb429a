// Task creation, work tasks, temporary tasks, a work task's formation and its
// place in the superior's formation.
#include <gtest/gtest.h>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "support/ScenarioBuilderPlans.h"
#include "SchedulingFixture.h"

using namespace schedtest;

// Puts the units at one known spot, (1000, 1000), away from the points given to missions and
// tasks, so a result that equals a unit's location cannot be confused with one of those.
class WorkTaskTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }
};

TEST_F(WorkTaskTest, CreatedTasksCarryTheirClassAssignerFlagsAndVersion)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* planTask = Hq().CreateTask(coyA, kTaskAttack, plan, kTaskClassPlan);
    plan->AddPlanTask(planTask);
    // Counts entries rather than asking whether the task is contained, so a task listed both at
    // creation and by AddPlanTask would show as 2.
    int listed = 0;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        listed += entry.Get() == planTask ? 1 : 0;
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(planTask->GetMissionPlan(), plan);
    EXPECT_EQ(planTask->GetForce(), coyA);
    EXPECT_EQ(planTask->GetRouteType(), kRouteAvoidance);
    // The force and the assigner differ: coyA carries out the task, hq gives it.
    EXPECT_EQ(planTask->GetAssigner(), hq);
    EXPECT_TRUE(planTask->GetAttacks());
    EXPECT_FALSE(planTask->IsAutoExtent());
    EXPECT_EQ(planTask->GetChangeKind(), 8);
    EXPECT_EQ(planTask->GetVersionTime(), ZRDateTime(kNow));

    ScenTask* probe = Hq().CreateTask(coyB, kTaskProbe, plan, kTaskClassDerivedMission);
    // Creating a task for a derived or temporary mission does not put it into the plan, although
    // the plan is passed in.
    EXPECT_FALSE(plan->ContainsTask(probe));
    EXPECT_TRUE(probe->GetAttacks());
    EXPECT_FALSE(probe->IsAutoExtent());
    ScenTask* move = Hq().CreateTask(coyB, kTaskMove, plan, kTaskClassTempMission);
    EXPECT_FALSE(plan->ContainsTask(move));
    EXPECT_FALSE(move->GetAttacks());

    // Without an op plan: the scheduling unit assigns, but not a player's or a side's task.
    struct Case {
        int taskClass;
        ScenRealForce* assigner;
    };
    for (const Case& c : {Case{kTaskClassPlayer, nullptr}, Case{kTaskClassSide, nullptr},
                          Case{kTaskClassTempMission, coyA}}) {
        ScenTask* task = coyA->GetPlanScheduling()->CreateTask(coyA, kTaskHold, nullptr, c.taskClass);
        EXPECT_EQ(task->GetAssigner(), c.assigner) << c.taskClass;
        EXPECT_EQ(task->GetTaskClass(), c.taskClass);
        task->Delete();
    }
    // The task leaves the plan's list before it is deleted, so the plan keeps no entry for it. The
    // other two were not listed and need no such step.
    plan->RemovePlanTask(planTask);
    for (ScenTask* task : {planTask, probe, move})
        task->Delete();
}

TEST_F(WorkTaskTest, AWorkTaskMadeLaterStartsNoEarlierThanTheNextMinuteAndNeverAfterItsEnd)
{
    struct Case {
        uint32_t now;
        uint32_t start;
        uint32_t end;
        uint32_t expectedStart;
    };
    // At the scenario's start minute the objective's times stand; later the
    // start moves to the next minute, but not past the end.
    for (const Case& c : {Case{kStart, kStart, kEnd - 100, kStart}, Case{kNow, kNow - 50, kEnd - 100, kNow + 1},
                          Case{kNow, kNow + 30, kEnd - 100, kNow + 30}, Case{kNow, kNow - 50, kNow, kNow}}) {
        // The clock is set before the work task is made, since the start depends on the current
        // minute.
        scenario->SetCurrentTime(ZRDateTime(c.now));
        ScenMissionPlan* plan = Mission(kTaskHold, ScenMissionPlan::kCurrent, nullptr, c.start, c.end);
        ScenTask* work = Hq().MakeWorkTask(plan, kTimingNoLead, true);
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->GetStartTime().GetMinutes(), c.expectedStart) << c.now << " " << c.start;
        EXPECT_LE(work->GetStartTime(), work->GetEndTime());
        EXPECT_EQ(work->GetStatus(), kTaskCurrent);
        EXPECT_EQ(work->GetTaskClass(), kTaskClassDerivedMission);
        EXPECT_TRUE(work->GetForceGroup()->HasSameForces(*plan->GetTotalForceGroup()));
        work->Delete();
    }
}

TEST_F(WorkTaskTest, AnAssaultWorkTaskIsTimedWithoutLeadWhateverTheMode)
{
    ScenMissionPlan* plan = Mission(kTaskAssault);
    // Same plan, two timing modes: equal start and H-hour show that the requested mode makes no
    // difference for an Assault. Comparing two tasks keeps the test free of fixed minutes.
    ScenTask* assault = Hq().MakeWorkTask(plan, kTimingFromSuperiors, true);
    ScenTask* noLead = Hq().MakeWorkTask(plan, kTimingNoLead, true);
    EXPECT_EQ(assault->GetStartTime(), noLead->GetStartTime());
    EXPECT_EQ(assault->GetHHourTime(), noLead->GetHHourTime());
    assault->Delete();
    noLead->Delete();
}

TEST_F(WorkTaskTest, TheWholeGroupLeavesOutWhatRunningSupportTasksHold)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* support = Task(plan, kTaskDefend, kPlanTaskStaticDefend, kNow, kEnd - 200, {coyB});
    plan->AddObsoleteTask(support);
    // Covers the same minutes as the task above but is completed, so it no longer holds its force:
    // coyA stays in the whole group while coyB is left out.
    ScenTask* finished = Task(plan, kTaskDefend, kPlanTaskStaticDefend, kNow, kEnd - 200, {coyA}, kTaskCompleted);
    plan->AddObsoleteTask(finished);
    ScenTask* whole = Hq().MakeWorkTask(plan, 2, true);
    EXPECT_FALSE(whole->GetForceGroup()->Contains(coyB));
    EXPECT_TRUE(whole->GetForceGroup()->Contains(coyA));
    ScenTask* temporary = Hq().MakeTemporaryWorkTask(plan, 2);
    EXPECT_EQ(temporary->GetTaskClass(), kTaskClassTempMission);
    // A temporary work task is measured against the plan's core group, not against the total
    // group.
    EXPECT_TRUE(temporary->GetForceGroup()->HasSameForces(*plan->GetCoreForceGroup()));
    whole->Delete();
    temporary->Delete();
}

TEST_F(WorkTaskTest, TemporaryTasksEndBeforeTheNextPlanOrWithTheScenarioAndAHoldAsksToStartLater)
{
    scenario->SetDelayFactor(CPodFloat(1.5));
    ScenMissionPlan* plan = Mission(kTaskHold);
    // No later future plan: the scenario's end; a Hold asks 5 x 1.5 = 7 minutes after its start.
    ScenTask* hold = Hq().CreateTemporaryTask(plan, ZRDateTime(0), Point::Null(), kTaskHold);
    EXPECT_EQ(hold->GetEndTime(), ZRDateTime(kEnd));
    EXPECT_EQ(hold->GetStartTime(), ZRDateTime(kNow + 1));
    EXPECT_EQ(hold->GetHHourTime(), hold->GetStartTime());
    // 5 x 1.5 is 7.5 and the fraction is dropped, so the Hold asks to start at kNow + 8.
    EXPECT_EQ(hold->GetStartAtTime(), ZRDateTime(kNow + 1 + 7));
    EXPECT_EQ(hold->GetLocation(), hq->GetLocation());
    EXPECT_EQ(hold->GetFormationType(), kFormationInSitu);
    EXPECT_EQ(hold->GetTaskClass(), kTaskClassTempMission);

    // A later future plan of an order still running: end a minute before it.
    ScenTask* boss = Task(Mission(kTaskMove), kTaskMove, kPlanTaskUnspecified, kNow + 300, kEnd - 100, {coyA});
    ScenMissionPlan* later = scentest::AddSubordinatePlan(*boss, ScenMissionPlan::kFuture);
    ScenMissionPlan* own = scentest::AddMissionPlan(*coyA->GetOpPlan(), scentest::MissionSetup{});
    ScenTask* move = coyA->GetPlanScheduling()->CreateTemporaryTask(own, ZRDateTime(0), Point(9000, 9000), kTaskMove);
    EXPECT_EQ(move->GetEndTime(), later->GetObjectiveStartTime() - ZRDuration(1));
    EXPECT_EQ(move->GetLocation(), Point(9000, 9000));
    EXPECT_NE(move->GetFormationType(), kFormationInSitu);
    // An end time that is given is kept as it is; only a zero one is worked out.
    ScenTask* given = Hq().CreateTemporaryTask(plan, ZRDateTime(kNow + 60), Point::Null(), kTaskDefend);
    EXPECT_EQ(given->GetEndTime(), ZRDateTime(kNow + 60));
    for (ScenTask* task : {hold, move, given})
        task->Delete();
}

TEST_F(WorkTaskTest, ADefendWorkTaskTakesASecureObjectivesFormationButOnlyAMovesFacing)
{
    struct Case {
        int objectiveType;
        int expectedFormation;
        bool facingTaken;
    };
    for (const Case& c : {Case{kTaskSecure, kFormationLine, true}, Case{kTaskMove, kFormationUnspecified, true}}) {
        ScenMissionPlan* plan = Mission(c.objectiveType);
        ScenTask* objective = plan->GetObjectiveTask();
        // The objective carries a formation and a fixed facing in both cases, so an unspecified
        // formation on the work task shows that the Move objective's was not taken over.
        objective->SetFormationType(kFormationLine);
        objective->SetFacing(CPodFloat(1.25));
        objective->SetAutoFacing(false);
        ScenTask* task = Hq().CreateTask(hq, kTaskDefend, plan, kTaskClassTempMission);
        Hq().SetTaskFormation(plan, task);
        EXPECT_EQ(task->GetFormationType(), c.expectedFormation) << c.objectiveType;
        EXPECT_EQ(task->GetFacing(), CPodFloat(1.25));
        EXPECT_FALSE(task->IsAutoFacing());
        task->Delete();
    }
    // A Hold stands where it is.
    ScenMissionPlan* plan = Mission(kTaskHold);
    ScenTask* hold = Hq().CreateTask(hq, kTaskHold, plan, kTaskClassTempMission);
    Hq().SetTaskFormation(plan, hold);
    EXPECT_EQ(hold->GetFormationType(), kFormationInSitu);
    hold->Delete();
}

TEST_F(WorkTaskTest, FormationPositionsOfHoldAndFireTasksAndTheScatterAngle)
{
    ScenMissionPlan* hqMission = Mission(kTaskMove);
    // coyA's plan hangs under a plan task of hq's mission, so the positions below are worked out
    // for a unit that has a superior.
    ScenTask* boss = Task(hqMission, kTaskDefend, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    plan->GetObjectiveTask()->SetLocation(Point(4000, 4000));
    ScenPlanScheduling& coy = *coyA->GetPlanScheduling();
    ScenTask* hold = coy.CreateTask(coyA, kTaskHold, plan, kTaskClassTempMission);
    EXPECT_EQ(coy.GetFormationPosition(plan, hold), coyA->GetLocation());
    ScenTask* fire = coy.CreateTask(coyA, kTaskFire, plan, kTaskClassTempMission);
    EXPECT_EQ(coy.GetFormationPosition(plan, fire), Point(4000, 4000));
    // The same pair always gets the same scattered point.
    plan->GetObjectiveTask()->SetFormationType(kFormationNone);
    ScenTask* defend = coy.CreateTask(coyA, kTaskDefend, plan, kTaskClassTempMission);
    // With no formation the position is scattered away from the objective. The test fixes no
    // coordinates; it only wants the same answer twice, and one other than the objective.
    const Point first = coy.GetFormationPosition(plan, defend);
    EXPECT_EQ(coy.GetFormationPosition(plan, defend), first);
    EXPECT_NE(first, Point(4000, 4000));
    for (ScenTask* task : {hold, fire, defend})
        task->Delete();

    struct Case {
        int32_t a;
        int32_t b;
        int32_t numerator;
    };
    // Products past 2^31 - 1 keep the angle that 64 bits give.
    for (const Case& c : {Case{46340, 46340, 2147395600 % 628}, Case{46341, 46341, 2147488281LL % 628},
                          Case{50000, 60000, 3000000000LL % 628}, Case{200000, 300000, 60000000000LL % 628},
                          Case{7, 9, 63}}) {
        // The numerator is the product modulo 628, so for these inputs it lies between 0 and 627.
        // 46340 squared still fits in 32 signed bits; 46341 squared is 4634 past the limit. 50000
        // x 60000 gives 3000000000 with remainder 40, while the same product wrapped to 32 bits
        // would be negative. 7 x 9 = 63 is below 628 and stays.
        EXPECT_EQ(ScenPlanScheduling::GetScatterAngleNumerator(c.a, c.b), c.numerator) << c.a << " " << c.b;
        EXPECT_GE(c.numerator, 0);
    }
}

TEST_F(WorkTaskTest, AdjustingForAnInSituTaskGivesTheUnitsLocation)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* task = Hq().CreateTask(hq, kTaskDefend, plan, kTaskClassTempMission);
    task->SetFormationType(kFormationInSitu);
    Point point(7000, 7000);
    // In situ overrides the wanted point, which is overwritten with the unit's location; the
    // result is false all the same.
    EXPECT_FALSE(Hq().AdjustTaskLocation(plan, task, point));
    EXPECT_EQ(point, hq->GetLocation());
    // For a Fire objective the point only stays on the map.
    ScenMissionPlan* fire = Mission(kTaskFire);
    Point target(7000, 7000);
    // The task is still in situ, so this shows that the plan's Fire objective takes precedence:
    // the point is kept instead of being replaced by the unit's location.
    EXPECT_FALSE(Hq().AdjustTaskLocation(fire, task, target));
    EXPECT_EQ(target, Point(7000, 7000));
    task->Delete();
}
