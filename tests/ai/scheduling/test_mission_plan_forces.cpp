// The orders a mission plan is made of (the objective copied from the boss
// task, the mission task from the objective) and the forces its tasks employ.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenSide.h"

namespace {

using namespace schedtest;

class MissionPlanForces : public SchedulingTest {
protected:
    // An empty plan of the unit, as the scheduler makes one, serving the boss task.
    ScenMissionPlan* NewPlanOf(ScenRealForce* unit, ScenTask* boss)
    {
        ScenMissionPlan* plan = unit->GetPlanScheduling()->NewMissionPlanForGroup(nullptr);
        unit->GetOpPlan()->AddMissionPlan(plan);
        plan->SetBossTask(boss);
        return plan;
    }

};

TEST_F(MissionPlanForces, ObjectiveIsACopyOfTheBossTask)
{
    ScenMissionPlan* superior = Mission(kTaskAttack);
    ScenTask* boss = Task(superior, kTaskDelay, kPlanTaskUnspecified, kNow + 5, kNow + 300, {coyA});
    boss->LoadWaypoints({Point(100, 100), Point(200, 200), Point(300, 300)});
    ScenMissionPlan* plan = NewPlanOf(coyA, boss);
    const int32_t mark = plan->GetChangeCounter();
    plan->CreateObjectiveTask(coyA);
    ScenTask* objective = plan->GetObjectiveTask();
    ASSERT_NE(objective, nullptr);
    EXPECT_NE(plan->GetChangeCounter(), mark);
    EXPECT_EQ(objective->GetTaskClass(), kTaskClassBlank);
    EXPECT_EQ(objective->GetType(), kTaskDelay);
    EXPECT_EQ(objective->GetMissionPlan(), plan);
    EXPECT_EQ(objective->GetAssigner(), hq);
    EXPECT_EQ(objective->GetForce(), coyA);
    EXPECT_EQ(objective->GetLocation(), Point(300, 300));
    EXPECT_EQ(objective->GetStartTime(), ZRDateTime(kNow + 5));
    EXPECT_EQ(objective->GetWaypointIndex(), 3) << "a delay line for each waypoint";
    EXPECT_FALSE(plan->ContainsTask(objective));

    plan->DeriveMissionTask();
    ScenTask* mission = plan->GetMissionTask();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(objective->GetStatus(), kTaskCurrent);
    EXPECT_EQ(mission->GetTaskClass(), kTaskClassDerivedMission);
    EXPECT_EQ(mission->GetMissionPlan(), plan);
    EXPECT_EQ(mission->GetPlanTaskType(), kPlanTaskUnspecified);
    EXPECT_EQ(mission->GetType(), kTaskDelay);
    EXPECT_TRUE(mission->HasNoPrecedingTasks() && mission->HasNoFollowingTasks());
    EXPECT_TRUE(mission->GetForceGroup()->IsSameTree(*plan->GetTotalForceGroup()));
    EXPECT_NE(mission->GetForceGroup(), plan->GetTotalForceGroup());
}

// A side task's objective is assigned by the side's top unit on the map; a
// player's Exit takes the extent of the side's nearest Exit task.
TEST_F(MissionPlanForces, SideAndPlayerOrdersGetTheirAssignerAndExtent)
{
    auto* side = new ScenSide();
    db.Add(side);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    side->SetOnMapForceGroup(scentest::AddForceGroupOf(db, {hq}));
    ScenTask* far = scentest::AddTask(db, kTaskExit, scentest::AddForceGroupOf(db, {hq}), {Point(9000, 9000)}, 0, 0);
    far->SetFrontage(4000);
    ScenTask* near = scentest::AddTask(db, kTaskExit, scentest::AddForceGroupOf(db, {hq}), {Point(1000, 1100)}, 0, 0);
    near->SetFrontage(300);
    near->SetDepth(500);
    side->AddSideTask(far);
    side->AddSideTask(near);

    ScenTask* sideOrder = scentest::AddTask(db, kTaskHold, scentest::AddForceGroupOf(db, {coyA}), {Point(50, 50)},
                                            kNow, kNow + 100);
    sideOrder->SetTaskClass(kTaskClassSide);
    sideOrder->SetAssigner(coyB);
    ScenMissionPlan* plan = NewPlanOf(coyA, sideOrder);
    plan->CreateObjectiveTask(coyA);
    EXPECT_EQ(plan->GetObjectiveTask()->GetAssigner(), hq);
    ScenMissionPlan* top = NewPlanOf(hq, sideOrder);
    top->CreateObjectiveTask(hq);
    EXPECT_EQ(top->GetObjectiveTask()->GetAssigner(), coyB) << "the top unit keeps the side task's assigner";

    ScenTask* playerExit = scentest::AddTask(db, kTaskExit, scentest::AddForceGroupOf(db, {coyA}),
                                             {Point(1000, 1000)}, kNow, kNow + 100);
    playerExit->SetTaskClass(kTaskClassPlayer);
    ScenMissionPlan* leaving = NewPlanOf(coyA, playerExit);
    leaving->CreateObjectiveTask(coyA);
    EXPECT_EQ(leaving->GetObjectiveTask()->GetFrontage(), 400);
    EXPECT_EQ(leaving->GetObjectiveTask()->GetDepth(), 400);
}

// The forces of a current plan as its tasks employ them now: those of its
// running tasks and of tasks about to start, then each missing force with the
// group of its coming task, or alone.
TEST_F(MissionPlanForces, CurrentForcesFollowTheTasksOfThePlan)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow - 10, kNow + 100, {coyA}, kTaskCurrent);
    Task(plan, kTaskMove, kPlanTaskMove, kNow + 1, kNow + 100, {coyB});
    Task(plan, kTaskMove, kPlanTaskMove, kNow + 30, kNow + 100, {pl1});

    ScenForceGroup destination;
    destination.SetRootForce(hq);
    plan->AddCurrentForces(destination, hq);
    EXPECT_EQ(destination.GetNodeCount(), 5);
    for (const ScenRealForce* unit : {coyA, coyB, pl1, pl2})
        EXPECT_EQ(ParentOf(destination, unit), hq) << unit->GetName();

    // A plan that is not current adds nothing.
    plan->SetStatus(ScenMissionPlan::kFuture);
    ScenForceGroup none;
    none.SetRootForce(hq);
    plan->AddCurrentForces(none, hq);
    EXPECT_EQ(none.GetNodeCount(), 1);
}

TEST_F(MissionPlanForces, IdleForcesHaveNoTaskInThePeriod)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 100, {coyA});
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 200, kNow + 300, {coyB});
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 300, {pl2}, kTaskCompleted);
    ScenForceGroup idle;
    plan->GetIdleForces(idle, ZRDateTime(kNow + 100), ZRDateTime(kNow + 150));
    EXPECT_FALSE(idle.Contains(coyA)) << "a task ending at the period's start counts";
    EXPECT_TRUE(idle.Contains(coyB));
    EXPECT_TRUE(idle.Contains(pl2));
    EXPECT_TRUE(idle.Contains(hq));
    plan->GetIdleForces(idle, ZRDateTime(kNow + 150), ZRDateTime(kNow + 200));
    EXPECT_TRUE(idle.Contains(coyA));
    EXPECT_FALSE(idle.Contains(coyB)) << "a task starting at the period's end counts";
}

} // namespace
