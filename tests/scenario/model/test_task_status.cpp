// A task's status with the side registers, its classification, its copy, the
// walks over its links and plans, and its deletion.
#include <gtest/gtest.h>

#include <vector>

#include "ScenTestEvents.h"
#include "SideTestSupport.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Sets up two opposing sides and one allied headquarters unit. Tests create tasks, plans and
// events in the builder's database, which is separate from estabDb.
class TaskStatus : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Status", start, start + ZRDuration(1440));
        // Points into the builder, so it is valid only as long as the builder member lives.
        db = &builder.Database();
        allies = scentest::AddSide(*db, estab.allies);
        axis = scentest::AddSide(*db, estab.axis);
        scentest::SetOpponents(*allies, *axis);
        hq = scentest::AddTopUnit(*allies, estab.alliedInfantry, P(1000, 1000));
    }

    // Without a force the task has no force group and so no side. With one, each call makes a new
    // group, so two tasks for hq share the unit but not the group.
    ScenTask* NewTask(int type, ScenRealForce* force = nullptr)
    {
        ScenForceGroup* group = force ? scentest::AddForceGroup(*db, force) : nullptr;
        return scentest::AddTask(*db, type, group, {P(5000, 5000)}, start.GetMinutes(), start.GetMinutes() + 600);
    }

    ScenMissionPlan* NewPlan()
    {
        return sidetest::AddNew<ScenMissionPlan>(*db);
    }

    // Looks an object up by class number and id. Tests save the id before a deletion and can then
    // ask about the object without touching its old pointer.
    template <class T>
    bool Holds(int32_t id)
    {
        return db->GetObject(T::StaticClassNumber(), id) != nullptr;
    }

    // Unwraps the id pointers into plain ones, so that a whole link list can be compared at once,
    // including its order and any duplicates.
    static std::vector<ScenTask*> List(const ScenTask::TaskList& list)
    {
        std::vector<ScenTask*> tasks;
        for (const CPodIDPtr<ScenTask>& entry : list)
            tasks.push_back(entry.Get());
        return tasks;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    CPodDatabase* db = nullptr;
    ZRDateTime start;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* hq = nullptr;
};

// Which register a running task joins follows its type and its plan role;
// finished tasks leave every side's registers and come back when restarted.
TEST_F(TaskStatus, RegistersFollowTypeRoleAndStatus)
{
    struct Case {
        int type;
        int planTaskType;
        bool attack, fupReorg, delay;
    };
    // Bombard and assault join the attack register by type. Hold joins a register only through its
    // FUPReorg role: the same type with an unspecified role joins none.
    const Case cases[] = {
        {kTaskBombard, kPlanTaskUnspecified, true, false, false},
        {kTaskAssault, kPlanTaskUnspecified, true, false, false},
        {kTaskDelay, kPlanTaskUnspecified, false, false, true},
        {kTaskHold, kPlanTaskFUPReorg, false, true, false},
        {kTaskHold, kPlanTaskUnspecified, false, false, false},
        {kTaskDefend, kPlanTaskUnspecified, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScenTask* task = NewTask(c.type, hq);
        task->SetPlanTaskType(c.planTaskType);
        // Type and role are already set here, so the status change has to pick the right register
        // from both.
        task->SetStatus(kTaskCurrent);
        EXPECT_EQ(allies->HasAttackTask(task), c.attack);
        EXPECT_EQ(allies->HasFupReorgTask(task), c.fupReorg);
        EXPECT_EQ(allies->HasDelayTask(task), c.delay);
        EXPECT_FALSE(axis->HasAttackTask(task) || axis->HasFupReorgTask(task) || axis->HasDelayTask(task));

        task->SetStatus(kTaskCompleted);
        EXPECT_FALSE(allies->HasAttackTask(task) || allies->HasFupReorgTask(task) || allies->HasDelayTask(task));
        // A future task counts as active for the registers, so leaving the completed status puts
        // it back.
        task->SetStatus(kTaskFuture);
        EXPECT_EQ(allies->HasAttackTask(task), c.attack);
        task->SetStatus(kTaskAbandoned);
        EXPECT_FALSE(allies->HasAttackTask(task) || allies->HasFupReorgTask(task) || allies->HasDelayTask(task));
    }

    // Without a force group a task never joins.
    ScenTask* loose = NewTask(kTaskAttack);
    loose->SetStatus(kTaskCurrent);
    // The list is empty altogether because the loop left each of its tasks abandoned.
    EXPECT_TRUE(allies->GetAttackTasks().empty());

    // Changing type or role moves the task between registers.
    ScenTask* task = NewTask(kTaskMove, hq);
    task->SetStatus(kTaskCurrent);
    task->SetType(kTaskAttack);
    EXPECT_TRUE(allies->HasAttackTask(task));
    task->SetType(kTaskDelay);
    EXPECT_FALSE(allies->HasAttackTask(task));
    EXPECT_TRUE(allies->HasDelayTask(task));
    // The role alone is enough to join this register while the task is running, and the next role
    // change has to take the task out again.
    task->SetPlanTaskType(kPlanTaskFUPReorg);
    EXPECT_TRUE(allies->HasFupReorgTask(task));
    task->SetPlanTaskType(kPlanTaskAssault);
    EXPECT_FALSE(allies->HasFupReorgTask(task));
}

// Adding is safe to repeat, and removal raises the side's change counter even when the task was
// not in the register.
TEST_F(TaskStatus, RegistersHoldATaskOnceAndAlwaysMarkTheSide)
{
    ScenTask* task = NewTask(kTaskAttack, hq);
    allies->AddAttackTask(task);
    allies->AddAttackTask(task);
    EXPECT_EQ(allies->GetAttackTasks().size(), 1u);
    ScenTask* other = NewTask(kTaskAttack, hq);
    // Read after the second task is created, so that only the removal can account for the
    // increase.
    const int32_t changes = allies->GetChangeCounter();
    allies->RemoveAttackTask(other);
    EXPECT_GT(allies->GetChangeCounter(), changes);
    EXPECT_EQ(allies->GetAttackTasks().size(), 1u);
}

// Checks the role ranges over all numbers from 0 to 35, then what makes a task count as a plan
// task of its plan's lists.
TEST_F(TaskStatus, ClassificationByRoleAndPlanLists)
{
    ScenTask* task = NewTask(kTaskMove, hq);
    for (int role = 0; role <= 35; ++role) {
        task->SetPlanTaskType(role);
        EXPECT_EQ(task->IsAttackRole(), (role >= 1 && role <= 11) || role == 34) << role;
        EXPECT_EQ(task->IsInterimMoveRole(), role >= 25 && role <= 27) << role;
        // The interim roles are the three interim moves plus 29 and 30; 28 lies between them but
        // does not belong.
        EXPECT_EQ(task->IsInterimRole(), (role >= 25 && role <= 27) || role == 29 || role == 30) << role;
    }

    // A plan task counts through any of its plan's lists, the linked-task list
    // included.
    ScenMissionPlan* plan = NewPlan();
    task->SetTaskClass(kTaskClassPlan);
    task->SetMissionPlan(plan);
    // The class and the plan link are both set, but no list of the plan holds the task yet, so
    // that is not enough.
    EXPECT_FALSE(task->IsPlanTaskOfPlanList());
    plan->AddLinkedTask(task);
    EXPECT_TRUE(task->IsPlanTaskOfPlanList());
    plan->RemoveLinkedTask(task);
    plan->AddObsoleteTask(task);
    // Now held by the obsolete list alone, which counts just as the linked list did.
    EXPECT_TRUE(task->IsPlanTaskOfPlanList());
    task->SetTaskClass(kTaskClassPlayer);
    // The task is still in the obsolete list; changing its class is enough to make the answer
    // false.
    EXPECT_FALSE(task->IsPlanTaskOfPlanList());
}

// Deleting the middle of A -> B -> C joins A to C once, even when they were
// joined already.
TEST_F(TaskStatus, DeletingTheMiddleOfAChainJoinsItsNeighbours)
{
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined);
        ScenTask* a = NewTask(kTaskMove);
        ScenTask* b = NewTask(kTaskMove);
        ScenTask* c = NewTask(kTaskMove);
        scentest::LinkTasks(*a, *b);
        scentest::LinkTasks(*b, *c);
        // In the second round A already leads to C, so the join made by the deletion must not add
        // a second link.
        if (joined)
            scentest::LinkTasks(*a, *c);
        b->Delete();
        // Comparing the whole list catches both a leftover link to the deleted task and a doubled
        // one to C.
        EXPECT_EQ(List(a->GetFollowingTasks()), std::vector<ScenTask*>{c});
        EXPECT_EQ(List(c->GetPrecedingTasks()), std::vector<ScenTask*>{a});
        EXPECT_TRUE(a->GetPrecedingTasks().empty());
        EXPECT_TRUE(c->GetFollowingTasks().empty());
    }
}

// A deleted task leaves nothing behind: its side, its objective, its plans,
// its events, its force and its links all forget it.
TEST_F(TaskStatus, DeleteLeavesNoReferenceBehind)
{
    scentest::Recorder sideNotices;
    allies->Attach(&sideNotices);
    ScenTask* task = scentest::AddSideTask(*allies, kTaskAttack, hq, P(5000, 5000), start.GetMinutes(),
                                           start.GetMinutes(), start.GetMinutes() + 600);
    task->SetStatus(kTaskCurrent);
    ASSERT_TRUE(allies->HasAttackTask(task));
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *task, {10, 20});
    const int32_t objectiveId = objective->GetObjectID();

    ScenMissionPlan* derived = NewPlan();
    derived->SetBossTask(task);
    ScenReceiveOrdersEvent* orders = sidetest::AddNew<ScenReceiveOrdersEvent>(*db);
    orders->AddBossTask(task);
    // The event and the task are linked from both sides, so deleting the task has to clear the
    // event's list of boss tasks as well.
    task->AddReceiveOrdersEvent(orders);
    ScenAbandonMissionEvent* running = sidetest::AddNew<ScenAbandonMissionEvent>(*db);
    running->SetTask(task);
    // Marks this event as being processed. It has to survive the deletion with its task cleared,
    // while the two pending events are deleted with the task.
    running->SetBeingProcessed(1);
    ScenAbandonMissionEvent* pendingAbandon = sidetest::AddNew<ScenAbandonMissionEvent>(*db);
    pendingAbandon->SetTask(task);
    const int32_t pendingId = pendingAbandon->GetObjectID();
    ScenCompleteMissionEvent* pendingComplete = sidetest::AddNew<ScenCompleteMissionEvent>(*db);
    pendingComplete->SetTask(task);
    const int32_t completeId = pendingComplete->GetObjectID();
    TestMoveEvent* step = sidetest::AddNew<TestMoveEvent>(*db);
    hq->SetCurrentTask(task);
    // Set after the task has become the unit's current one; the assertion below confirms that the
    // unit then reports this event as its own.
    task->SetTaskEvent(step);
    ASSERT_EQ(hq->GetCurrentEvent(), step);
    ScenTask* next = NewTask(kTaskMove);
    scentest::LinkTasks(*task, *next);
    const int32_t groupId = task->GetForceGroup()->GetObjectID();

    scentest::Recorder taskNotices;
    // Attached just before the deletion, so the first code recorded belongs to the deletion and
    // not to the setup.
    task->Attach(&taskNotices);
    const int32_t taskId = task->GetObjectID();
    task->Delete();

    EXPECT_FALSE(Holds<ScenTask>(taskId));
    EXPECT_TRUE(allies->GetTaskList().empty());
    EXPECT_TRUE(allies->GetAttackTasks().empty());
    EXPECT_TRUE(allies->GetVictoryConditions().empty());
    EXPECT_FALSE(Holds<ScenVictoryCondition>(objectiveId));
    // The force group goes with the task, but the unit in it stays: hq is still used below.
    EXPECT_FALSE(Holds<ScenForceGroup>(groupId));
    EXPECT_EQ(derived->GetBossTask(), nullptr);
    EXPECT_FALSE(orders->HasBossTask(task));
    EXPECT_EQ(running->GetTask(), nullptr);
    // Reads the surviving event through its pointer, which is valid because this one was not
    // deleted.
    EXPECT_TRUE(Holds<ScenAbandonMissionEvent>(running->GetObjectID()));
    EXPECT_FALSE(Holds<ScenAbandonMissionEvent>(pendingId));
    EXPECT_FALSE(Holds<ScenCompleteMissionEvent>(completeId));
    EXPECT_EQ(hq->GetCurrentTask(), nullptr);
    EXPECT_EQ(hq->GetCurrentEvent(), nullptr);
    EXPECT_TRUE(next->GetPrecedingTasks().empty());
    ASSERT_FALSE(taskNotices.codes.empty());
    // Listeners are told of the deletion before any other notice the task sends while it is being
    // taken apart.
    EXPECT_EQ(taskNotices.codes.front(), ScenTask::kNotifyDeleted);
    ASSERT_FALSE(sideNotices.codes.empty());
    EXPECT_EQ(sideNotices.codes.back(), ScenSide::kSideTaskRemoved);
    // The recorder is a local variable and ends before the fixture's side does, so it must be
    // detached or the side would keep a pointer to a dead object.
    allies->Detach(&sideNotices);
}

// A plan task's own plan forgets it in its discard and linked lists; a mission
// task only stops being its plan's working task.
TEST_F(TaskStatus, DeleteLeavesTheTasksMissionPlan)
{
    ScenMissionPlan* plan = NewPlan();
    ScenTask* planTask = NewTask(kTaskMove, hq);
    planTask->SetTaskClass(kTaskClassPlan);
    plan->AddObsoleteTask(planTask);
    // The task is in two lists of the same plan at once, and deletion must clear both.
    plan->AddLinkedTask(planTask);
    planTask->Delete();
    EXPECT_TRUE(plan->GetObsoleteTasks().empty());
    EXPECT_TRUE(plan->GetLinkedTasks().empty());

    ScenTask* missionTask = NewTask(kTaskMove, hq);
    missionTask->SetTaskClass(kTaskClassDerivedMission);
    missionTask->SetMissionPlan(plan);
    // The working task is a single pointer in the plan, not a list entry, so it has to be reset to
    // null when the task goes.
    plan->SetWorkTask(missionTask);
    missionTask->Delete();
    EXPECT_EQ(plan->GetWorkTask(), nullptr);
}

// Fills the original with values that differ from the target's and checks which ones cross over.
// Links and the start-reported mark stay behind.
TEST_F(TaskStatus, CopyTakesTheOtherTasksOrderButNotItsLinks)
{
    ScenTask* original = NewTask(kTaskBombard, hq);
    original->SetStatus(kTaskCurrent);
    original->SetPriority(CPodFloat(2.0));
    original->SetRestLevel(3);
    original->SetStartReported(true);
    original->SetFinalFlag(true);
    ScenTask* linked = NewTask(kTaskMove);
    scentest::LinkTasks(*original, *linked);

    // The target starts on the other side with another type and force, so a match after the copy
    // cannot come from its own setup.
    ScenTask* copy = NewTask(kTaskMove, scentest::AddTopUnit(*axis, estab.axisInfantry, P(9000, 9000)));
    copy->CopyFrom(*original);
    EXPECT_EQ(copy->GetType(), kTaskBombard);
    EXPECT_EQ(copy->GetStatus(), kTaskCurrent);
    EXPECT_EQ(copy->GetForce(), hq);
    EXPECT_EQ(copy->GetPriority(), CPodFloat(2.0));
    EXPECT_EQ(copy->GetRestLevel(), 3);
    EXPECT_TRUE(copy->GetFinalFlag());
    // The original has its start reported, but the copy does not take that over, unlike the final
    // flag just above.
    EXPECT_FALSE(copy->IsStartReported());
    EXPECT_EQ(copy->GetChangeKind(), 8);
    EXPECT_EQ(copy->GetVersionCount(), 0);
    EXPECT_TRUE(copy->GetFollowingTasks().empty());
    EXPECT_EQ(copy->GetLocation(), original->GetLocation());
    // Attached with the copied status to the side of its copied force.
    EXPECT_TRUE(allies->HasAttackTask(copy));
    // The copy was made for an axis unit, but once its force is replaced it must not appear in the
    // axis register.
    EXPECT_FALSE(axis->HasAttackTask(copy));
}

// Links A to B to C and associates D with C, then checks the search backwards along the links and
// the collection of all connected tasks.
TEST_F(TaskStatus, LinkWalks)
{
    ScenTask* a = NewTask(kTaskMove);
    ScenTask* b = NewTask(kTaskMove);
    ScenTask* c = NewTask(kTaskMove);
    ScenTask* d = NewTask(kTaskMove);
    scentest::LinkTasks(*a, *b);
    scentest::LinkTasks(*b, *c);
    c->AddAssociatedTask(d);
    // A is found through B, so the search follows the whole chain and not just the direct
    // predecessors.
    EXPECT_TRUE(c->IsLinkedAfter(a));
    EXPECT_FALSE(a->IsLinkedAfter(c));

    // Running tasks only, each once.
    b->SetStatus(kTaskCompleted);
    ScenTask::TaskSet linked;
    c->CollectLinkedTasks(linked);
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0].Get(), d);
    // The walk comes back to c through b, so c is listed too.
    b->SetStatus(kTaskCurrent);
    linked.clear();
    c->CollectLinkedTasks(linked);
    // All four: A and B along the links, D by association, and C itself.
    EXPECT_EQ(linked.size(), 4u);

    // Links read from a file may run in a circle: the walk still ends.
    scentest::LinkTasks(*c, *a);
    // D is associated with C but does not precede it, so the search finds nothing and has to go
    // round the whole circle of A, B and C before it can answer.
    EXPECT_FALSE(c->IsLinkedAfter(d));
    EXPECT_TRUE(a->IsLinkedAfter(c));
}

// Walks up the chain of boss tasks end on a plan cycle, which only damaged
// files contain.
TEST_F(TaskStatus, PlanWalksEndOnACycle)
{
    ScenTask* lower = NewTask(kTaskDefend, hq);
    ScenTask* upper = NewTask(kTaskDefend, hq);
    ScenMissionPlan* lowerPlan = NewPlan();
    ScenMissionPlan* upperPlan = NewPlan();
    lower->SetMissionPlan(lowerPlan);
    // Lower's plan has upper as its boss and upper's plan has lower, so going from task to plan to
    // boss task leads back to the start.
    lowerPlan->SetBossTask(upper);
    upper->SetMissionPlan(upperPlan);
    upperPlan->SetBossTask(lower);
    // A negative answer is the hard case on a cycle: nothing stops the walk early, so it must
    // notice that it has come back.
    EXPECT_FALSE(lower->IsInScoringObjective());
    EXPECT_FALSE(lower->IsArtyDirectSupportInherited());
    upper->SetArtyDirectSupportOnly(true);
    // Inherited from the boss task: lower does not have the flag itself, but finds it one step up.
    EXPECT_TRUE(lower->IsArtyDirectSupportInherited());

    // Clearing a formation through derived plans that lead back.
    ScenForceFormation* formation = sidetest::AddNew<ScenForceFormation>(*db);
    // Each plan's objective is the task below its boss, so clearing upper's formation passes
    // through lowerPlan to lower, and from there through upperPlan back to upper.
    lowerPlan->SetObjectiveTask(lower);
    upperPlan->SetObjectiveTask(upper);
    lower->SetFormation(formation);
    upper->SetFormation(formation);
    upper->SetFormation(nullptr);
    EXPECT_EQ(upper->GetFormation(), nullptr);
    EXPECT_EQ(lower->GetFormation(), nullptr);
}

// A task inside the area of a side task with a scoring objective scores; one
// outside it, or under an objective without points, does not.
TEST_F(TaskStatus, ScoringObjectiveOfTheGoverningSideTask)
{
    ScenTask* sideTask = scentest::AddSideTask(*allies, kTaskSecure, hq, P(5000, 5000), start.GetMinutes(),
                                               start.GetMinutes(), start.GetMinutes() + 600);
    sideTask->SetFrontage(800);
    sideTask->SetDepth(400); // area radius 300
    ScenVictoryCondition* objective = scentest::AddObjective(*allies, *sideTask, {0, 0});
    ScenMissionPlan* plan = NewPlan();
    plan->SetBossTask(sideTask);
    ScenTask* near = NewTask(kTaskMove, hq);
    // Exactly 300 from the side task's centre. The edge of the area counts as inside, and one unit
    // further on, at 5301, is outside.
    near->SetLocation(P(5300, 5000));
    near->SetMissionPlan(plan);
    ScenTask* far = NewTask(kTaskMove, hq);
    far->SetLocation(P(5301, 5000));
    far->SetMissionPlan(plan);

    // The objective exists already but has no points, so it does not score yet. Giving it
    // completion points is enough to change the answer.
    EXPECT_FALSE(sideTask->IsInScoringObjective());
    objective->SetCompletionPoints(5);
    EXPECT_TRUE(sideTask->IsInScoringObjective());
    EXPECT_TRUE(near->IsInScoringObjective());
    EXPECT_FALSE(far->IsInScoringObjective());
    // The near task scores through the side task that governs its plan, yet it has no victory
    // condition of its own.
    EXPECT_EQ(near->GetVictoryCondition(), nullptr);
    EXPECT_EQ(sideTask->GetVictoryCondition(), objective);
    EXPECT_EQ(sideTask->FindOwningSide(), allies);
}

TEST_F(TaskStatus, AttackWithoutAssaultLooksAtTheServingPlan)
{
    ScenOpPlan* opPlan = sidetest::AddNew<ScenOpPlan>(*db);
    // The links the check relies on: the unit has the operational plan, that plan holds the
    // mission plan, and the mission plan names the order as its boss task.
    hq->SetOpPlan(opPlan);
    ScenTask* order = NewTask(kTaskAttack, hq);
    order->SetTaskClass(kTaskClassPlayer);
    ScenMissionPlan* plan = NewPlan();
    opPlan->AddMissionPlan(plan);
    plan->SetBossTask(order);
    // The serving plan has no tasks yet, and an empty plan does not count as an attack without an
    // assault.
    EXPECT_FALSE(order->IsAttackWithoutAssault());
    ScenTask* attack = NewTask(kTaskAttack, hq);
    plan->AddPlanTask(attack);
    EXPECT_TRUE(order->IsAttackWithoutAssault());
    plan->AddPlanTask(NewTask(kTaskAssault, hq));
    // A single assault task in the plan is enough to turn the answer back, even though the attack
    // task is still there.
    EXPECT_FALSE(order->IsAttackWithoutAssault());
    // A task that is not an attack gives false whatever its plans hold.
    EXPECT_FALSE(NewTask(kTaskDefend, hq)->IsAttackWithoutAssault());
}

} // namespace
