// What the planners ask of a mission plan's tasks: the tasks of a force in
// time order, ends, moves and bridges, and who gave the objective.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"
#include "estab/ZRFormationType.h"
#include "support/ScenarioBuilderForces.h"

namespace {

using namespace schedtest;

// The tests start from one attack plan without extra tasks and add their own. Times are offsets
// from kNow, so the answer to a query can be worked out from the offsets.
class MissionPlanQueries : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        plan = Mission(kTaskAttack);
    }
    ScenMissionPlan* plan = nullptr;
};

TEST_F(MissionPlanQueries, FindersByTypeSkipInactiveTasksUnlessAsked)
{
    // A completed task is inactive: it is found when the flag asks for inactive tasks too, both by
    // plan task type and by task type.
    ScenTask* done = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {}, kTaskCompleted);
    EXPECT_EQ(plan->FindPlanTask(kPlanTaskAssault, false), nullptr);
    EXPECT_EQ(plan->FindPlanTask(kPlanTaskAssault, true), done);
    EXPECT_EQ(plan->FindTaskOfType(kTaskAssault, false), nullptr);
    EXPECT_EQ(plan->FindTaskOfType(kTaskAssault, true), done);
    // The future task is listed before the current one and is the one found, so list order decides
    // and a running task gets no preference.
    ScenTask* first = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {}, kTaskFuture);
    Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {}, kTaskCurrent);
    EXPECT_EQ(plan->FindPlanTask(kPlanTaskAssault, false), first);
    EXPECT_EQ(plan->FindTaskOfType(kTaskAssault, false), first);
    // With inactive tasks allowed, the completed task wins because it is first in the list.
    EXPECT_EQ(plan->FindAssaultTask(true), done);
    EXPECT_EQ(plan->GetAssaultForce(false), hq);
}

// The tasks of a force by time: the first of its own, the latest, the next
// after a task and the previous before one, each among the active tasks whose
// group holds the force.
TEST_F(MissionPlanQueries, TasksOfAForceInTimeOrder)
{
    // The group holds both units but the task's force is coyA. Queries that look into the group
    // therefore find this task for pl1, while those for a force's own tasks do not.
    ScenTask* a = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 20, {coyA, pl1});
    ScenTask* b = Task(plan, kTaskMove, kPlanTaskMove, kNow + 30, kNow + 40, {pl1});
    ScenTask* tie = Task(plan, kTaskMove, kPlanTaskMove, kNow + 30, kNow + 45, {coyA});
    ScenTask* b2 = Task(plan, kTaskMove, kPlanTaskMove, kNow + 30, kNow + 35, {pl1});
    ScenTask* c = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 50, kEnd + 10, {coyA});
    // Starts at +5, before all the others, but is completed. If it were counted, it would be the
    // first task of coyA and the one previous to a.
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 5, kNow + 60, {coyA}, kTaskCompleted);
    ScenTask* whole = Task(plan, kTaskHold, kPlanTaskReserve, kEnd, kEnd + 20, {coyA});

    EXPECT_EQ(plan->FindActiveTaskOfForce(pl1), a);
    EXPECT_EQ(plan->FindActiveTaskOfForce(pl2), nullptr);
    // Its own tasks: a's force is coyA, b's pl1.
    EXPECT_EQ(plan->FindFirstTaskOfForce(coyA), a);
    EXPECT_EQ(plan->FindFirstTaskOfForce(pl1), b);
    // Equal latest starts keep the earlier in the list.
    EXPECT_EQ(plan->FindLatestTaskOfForce(pl1, nullptr), b);
    EXPECT_EQ(plan->FindLatestTaskOfForce(coyA, nullptr), whole);
    // The second argument is left out of the search, so the answer drops from whole, at kEnd, to
    // c, at +50.
    EXPECT_EQ(plan->FindLatestTaskOfForce(coyA, whole), c);
    // The next starts at or after the task's end and before the scenario end.
    EXPECT_EQ(plan->FindNextTaskOfForce(coyA, a), tie);
    EXPECT_EQ(plan->FindNextTaskOfForce(coyA, tie), c);
    EXPECT_EQ(plan->FindNextTaskOfForce(coyA, c), nullptr);
    // The previous starts before the task; of equal starts the later in the list.
    EXPECT_EQ(plan->FindPreviousTaskOfForce(coyA, c), tie);
    EXPECT_EQ(plan->FindPreviousTaskOfForce(pl1, c), b2);
    EXPECT_EQ(plan->FindPreviousTaskOfForce(coyA, a), nullptr);
    // Without a task to count back from, whole is passed over although it starts latest, and c is
    // the answer.
    EXPECT_EQ(plan->FindPreviousTaskOfForce(coyA, nullptr), c);

    ScenMissionPlan::TaskVector previous;
    ScenForceGroup* group = scentest::AddForceGroupOf(db, {coyA, pl1, pl2});
    // Looks up the previous task for each unit of the group: tie for coyA, b2 for pl1 and nothing
    // for pl2, which has no task.
    plan->CollectPreviousTasks(*group, previous, c);
    ASSERT_EQ(previous.size(), 2u);
    EXPECT_EQ(previous[0].Get(), tie);
    EXPECT_EQ(previous[1].Get(), b2);
    plan->CollectPreviousTasks(*group, previous, c);
    EXPECT_EQ(previous.size(), 2u) << "each task once";
    // The group was made for this test and belongs to no task, so the test deletes it.
    group->Delete();
}

TEST_F(MissionPlanQueries, LatestEndAndUnfinishedWorkSkipWhatTheyAreAskedTo)
{
    // A plan without tasks of its own answers with time 0, so a caller must not take the result
    // for a real end.
    EXPECT_EQ(plan->GetLatestTaskEnd(false, false, false), ZRDateTime(0));
    EXPECT_FALSE(plan->HasUnfinishedTasks());
    Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    ScenTask* discarded = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 40);
    plan->AddObsoleteTask(discarded);
    ScenTask* linked = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 30);
    plan->AddLinkedTask(linked);
    Task(plan, kTaskDefend, kPlanTaskUnreachableDefend, kNow, kNow + 20);
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 90, {}, kTaskAbandoned);
    // Each flag leaves out one more kind: discarded (+40), then linked (+30), then unreachable
    // defence (+20), down to the move at +10. The abandoned task, ending at +90, is inactive and
    // does not count even with no flag set.
    EXPECT_EQ(plan->GetLatestTaskEnd(false, false, false), ZRDateTime(kNow + 40));
    EXPECT_EQ(plan->GetLatestTaskEnd(true, false, false), ZRDateTime(kNow + 30));
    EXPECT_EQ(plan->GetLatestTaskEnd(true, true, false), ZRDateTime(kNow + 20));
    EXPECT_EQ(plan->GetLatestTaskEnd(true, true, true), ZRDateTime(kNow + 10));
    EXPECT_TRUE(plan->HasUnfinishedTasks());
    // The linked task ends at exactly +30, and an end equal to the current time counts as
    // finished.
    scenario->SetCurrentTime(ZRDateTime(kNow + 30));
    EXPECT_FALSE(plan->HasUnfinishedTasks()) << "only the discarded task ends later";
}

TEST_F(MissionPlanQueries, MovesInFormationAndBridgesOfInterimMoves)
{
    ScenTask* move = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    ScenTask* column = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 20);
    column->SetFormationType(kFormationRoadColumn);
    scentest::LinkTasks(*move, *column);
    EXPECT_TRUE(plan->HasLinkedMoveInFormation(kFormationRoadColumn, nullptr));
    EXPECT_TRUE(plan->HasLinkedMoveInFormation(kFormationUnspecified, move));
    EXPECT_FALSE(plan->HasLinkedMoveInFormation(kFormationLine, nullptr));
    // The column is in the right formation itself but has no move linked after it, so asking from
    // it fails.
    EXPECT_FALSE(plan->HasLinkedMoveInFormation(kFormationRoadColumn, column));
    // Discarding the first move of the pair is enough to hide it, though the column is still an
    // active plan task.
    plan->AddObsoleteTask(move);
    EXPECT_FALSE(plan->HasLinkedMoveInFormation(kFormationRoadColumn, nullptr));

    ScenTask* feeder = Task(plan, kTaskMove, kPlanTaskFeederMove, kNow, kNow + 10);
    ScenTask* interim = Task(plan, kTaskMove, kPlanTaskInterimMove, kNow + 10, kNow + 20);
    // Same type and times as the bridge below and listed before it, but linked to nothing, so a
    // search by type alone would pick the wrong task.
    ScenTask* otherBridge = Task(plan, kTaskConstructBridge, kPlanTaskInterimConstructBridge, kNow, kNow + 10);
    ScenTask* bridge = Task(plan, kTaskConstructBridge, kPlanTaskInterimConstructBridge, kNow, kNow + 10);
    scentest::LinkTasks(*feeder, *interim);
    scentest::LinkTasks(*bridge, *interim);
    // The way from the feeder to its bridge goes through the interim move that both are linked to.
    // The interim move itself gets no answer, though the bridge is linked directly to it.
    EXPECT_EQ(plan->FindBridgeTaskFor(feeder), bridge);
    EXPECT_EQ(plan->FindBridgeTaskFor(interim), nullptr);
    EXPECT_EQ(plan->FindBridgeTaskFor(otherBridge), nullptr);
}

TEST_F(MissionPlanQueries, WhoGaveTheObjectiveAndWhoCarriesItOut)
{
    EXPECT_TRUE(plan->IsSelfAssigned());
    EXPECT_FALSE(plan->IsForOtherSubject());
    ScenMissionPlan* other = Mission(kTaskHold, ScenMissionPlan::kCurrent, coyA);
    EXPECT_TRUE(other->IsForOtherSubject());
    // Changes the assigner alone, which is enough for the plan to count as given by another.
    other->GetObjectiveTask()->SetAssigner(coyB);
    EXPECT_FALSE(other->IsSelfAssigned());

    // The mission task's flag decides, or the task's; without a mission task
    // an objective of another force in a formation type other than None.
    plan->GetMissionTask()->SetFormationMove(true);
    EXPECT_TRUE(plan->IsFormationMove(nullptr));
    ScenTask* move = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    // A task that is passed in answers for itself: its own flag is not set, so the mission task's
    // flag does not carry over to it.
    EXPECT_FALSE(plan->IsFormationMove(move));
    other->GetMissionTask()->Delete();
    // The pointer is cleared as well as the task deleted, so that the query falls back on the
    // objective.
    other->SetMissionTask(nullptr);
    other->GetObjectiveTask()->SetForce(hq);
    other->GetObjectiveTask()->SetFormationType(kFormationLine);
    EXPECT_TRUE(other->IsFormationMove(nullptr));
    // Between the two checks the formation type is all that changes, so it alone turns the answer
    // from true to false.
    other->GetObjectiveTask()->SetFormationType(kFormationNone);
    EXPECT_FALSE(other->IsFormationMove(nullptr));
    EXPECT_FALSE(other->HasObjectiveFormation());
}

} // namespace
