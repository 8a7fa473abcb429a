// The mission plan's task lists: each holds a task once, marks the plan only
// when it changes, and the lists are set aside and put back as a plan is tried.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"

namespace {

using namespace schedtest;

// The tests below share one hold plan and read each result through two observers: Of, which turns
// a list into plain pointers so that order can be compared, and Marked, which tells whether the
// plan's change counter moved.
class MissionPlanLists : public SchedulingTest {
protected:
    // The base set-up runs first because Mission is its helper. The baseline in mark is not taken
    // here, so a test calls Marked once and drops the result before the step it wants to judge.
    void SetUp() override
    {
        SchedulingTest::SetUp();
        plan = Mission(kTaskHold);
    }

    // The tasks of a list, in order.
    static std::vector<ScenTask*> Of(const ScenMissionPlan::TaskList& list)
    {
        std::vector<ScenTask*> tasks;
        for (const CPodIDPtr<ScenTask>& entry : list)
            tasks.push_back(entry.Get());
        return tasks;
    }

    // The task is put on no list and given no mission plan, so a test can see what an add does to
    // it.
    ScenTask* Loose(int planTaskType = kPlanTaskUnspecified)
    {
        ScenTask* task = ScenTask::Create(db);
        task->SetForce(hq);
        task->SetPlanTaskType(planTaskType);
        task->SetTaskClass(kTaskClassPlan);
        return task;
    }

    // Whether the plan was marked changed since the last call.
    bool Marked()
    {
        // Compared for inequality, so the size of the counter's step does not matter. The call
        // also moves the baseline: asked twice with nothing in between, it answers false the
        // second time.
        const bool marked = plan->GetChangeCounter() != mark;
        mark = plan->GetChangeCounter();
        return marked;
    }

    ScenMissionPlan* plan = nullptr;
    int32_t mark = 0;
};

TEST_F(MissionPlanLists, AddsHoldEachTaskOnceAndMarkOnlyAChange)
{
    using Add = void (ScenMissionPlan::*)(ScenTask*);
    using Remove = void (ScenMissionPlan::*)(const ScenTask*);
    // One row for each list that shares these rules, held as member function pointers, so the same
    // steps run on the plan, obsolete and linked lists.
    struct Row {
        Add add;
        Remove remove;
        const ScenMissionPlan::TaskList& (ScenMissionPlan::*list)() const;
    };
    const Row rows[] = {{&ScenMissionPlan::AddPlanTask, &ScenMissionPlan::RemovePlanTask, &ScenMissionPlan::GetPlanTasks},
                        {&ScenMissionPlan::AddObsoleteTask, &ScenMissionPlan::RemoveObsoleteTask,
                         &ScenMissionPlan::GetObsoleteTasks},
                        {&ScenMissionPlan::AddLinkedTask, &ScenMissionPlan::RemoveLinkedTask,
                         &ScenMissionPlan::GetLinkedTasks}};
    for (const Row& row : rows) {
        ScenTask* task = Loose();
        ScenTask* stranger = Loose();
        Marked();
        (plan->*row.add)(task);
        EXPECT_TRUE(Marked());
        EXPECT_EQ(task->GetMissionPlan(), plan);
        // Cleared by hand so that the second add can be observed: had it done more than find the
        // task already listed, the plan would be set again.
        task->SetMissionPlan(nullptr);
        (plan->*row.add)(task);
        EXPECT_FALSE(Marked());
        EXPECT_EQ(task->GetMissionPlan(), nullptr) << "a task already listed is left as it is";
        EXPECT_EQ(Of((plan->*row.list)()), std::vector<ScenTask*>{task});
        (plan->*row.remove)(stranger);
        // Removing a task that is not on the list changes nothing, so the plan is not marked.
        EXPECT_FALSE(Marked());
        (plan->*row.remove)(task);
        EXPECT_TRUE(Marked());
        EXPECT_TRUE((plan->*row.list)().empty());
        task->Delete();
        stranger->Delete();
    }
    EXPECT_TRUE(plan->HasNoObsoleteTasks());
    // Drops any mark left by the rows above, so the next check sees the effect of the clear alone.
    Marked();
    plan->ClearObsoleteTasks();
    EXPECT_TRUE(Marked()) << "clearing marks the plan even when the list was empty";
}

TEST_F(MissionPlanLists, PendingListKeepsDuplicatesAndMarksNothing)
{
    ScenTask* task = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    Marked();
    // Two adds give two entries, and each removal takes out one: 2, then 1, when the list still
    // has tasks, then 0. A caller must remove a task as often as it was added.
    plan->AddPendingTask(task);
    plan->AddPendingTask(task);
    EXPECT_EQ(plan->GetPendingTasks().size(), 2u);
    EXPECT_TRUE(plan->HasPendingTask(task));
    plan->RemovePendingTask(task);
    EXPECT_TRUE(plan->HasPendingTasks());
    plan->RemovePendingTask(task);
    EXPECT_FALSE(plan->HasPendingTask(task));
    // The schedule count and the work task are bookkeeping like the pending list. The check below
    // covers everything since the baseline was taken, so none of these calls may mark the plan.
    plan->SetScheduleCount(3);
    plan->SetWorkTask(task);
    EXPECT_FALSE(Marked());
    // The task is a plan task as well, and a deleted plan takes its work task with it, so the slot
    // is emptied again.
    plan->SetWorkTask(nullptr);
}

TEST_F(MissionPlanLists, LeftoverWorkCountsDiscardedTasksButDepots)
{
    // Four discarded tasks, one of each type, give a count of 2: two of these types are left out.
    for (int type : {kPlanTaskDepot, kPlanTaskStaticDefend, kPlanTaskMove, kPlanTaskInterimDefend}) {
        ScenTask* task = Task(plan, kTaskDefend, type, kNow, kNow + 10);
        plan->AddObsoleteTask(task);
    }
    EXPECT_EQ(plan->CountDiscardedNonDepotTasks(), 2);
    EXPECT_TRUE(plan->HasLeftoverWork());
    // The four tasks are still plan tasks after this, yet no work is left over: the discarded list
    // counts here, not the plan tasks.
    plan->ClearObsoleteTasks();
    EXPECT_FALSE(plan->HasLeftoverWork());
    // The schedule count is enough by itself, with the discarded list empty.
    plan->SetScheduleCount(1);
    EXPECT_TRUE(plan->HasLeftoverWork());
}

// Setting the lists aside and putting them back gives the lists as they
// were, the discarded tasks coming back at the end of the plan tasks.
TEST_F(MissionPlanLists, TakeAndRestoreGiveTheListsBack)
{
    ScenTask* first = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10);
    ScenTask* last = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 10);
    // Discarding does not take the task off the plan tasks, so depot is now on both lists, between
    // first and last on the plan's.
    plan->AddObsoleteTask(depot);
    ScenTask* linked = Task(Mission(kTaskHold, ScenMissionPlan::kCurrent, coyA), kTaskMove, kPlanTaskMove, kNow,
                            kNow + 10);
    // Taken off the plan it was made for, so that the linked list is the one that names it when
    // the lists are set aside.
    linked->GetMissionPlan()->RemovePlanTask(linked);
    plan->AddLinkedTask(linked);

    ScenMissionPlan::TaskVector planTasks, linkedTasks, discarded;
    plan->TakeTaskLists(planTasks, linkedTasks, discarded);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    EXPECT_TRUE(plan->GetLinkedTasks().empty());
    EXPECT_TRUE(plan->HasNoObsoleteTasks());
    // Two and not three: depot, being discarded, is handed over in its own vector and left out of
    // this one.
    ASSERT_EQ(planTasks.size(), 2u);
    EXPECT_EQ(planTasks[0].Get(), first);
    EXPECT_EQ(planTasks[1].Get(), last);
    EXPECT_EQ(linkedTasks[0].Get(), linked);
    EXPECT_EQ(discarded[0].Get(), depot);
    // The discarded task waits on the pending list while the plan is tried, and still names its
    // plan.
    EXPECT_TRUE(plan->HasPendingTask(depot));
    EXPECT_EQ(depot->GetMissionPlan(), plan);

    // The tried plan made a task of its own; it goes when the lists come back.
    ScenTask* tried = Keep(Task(plan, kTaskAttack, kPlanTaskAssault, kNow, kNow + 10));
    // The task tried is in none of the three vectors, so it is deleted. The plan tasks stood as
    // first, depot, last and come back as first, last, depot, because the discarded are appended
    // after the saved ones.
    plan->RestoreTaskLists(planTasks, linkedTasks, discarded);
    EXPECT_FALSE(IsLive(tried));
    EXPECT_EQ(Of(plan->GetPlanTasks()), (std::vector<ScenTask*>{first, last, depot}));
    EXPECT_EQ(Of(plan->GetObsoleteTasks()), std::vector<ScenTask*>{depot});
    EXPECT_EQ(Of(plan->GetLinkedTasks()), std::vector<ScenTask*>{linked});
    EXPECT_FALSE(plan->HasPendingTasks());
    EXPECT_TRUE(IsLive(first) && IsLive(depot) && IsLive(linked));
}

// A saved task that the tried plan put back on a list is one that comes back:
// it is not deleted with the tried plan's tasks.
TEST_F(MissionPlanLists, RestoreKeepsASavedTaskThatTheTriedPlanListed)
{
    ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10);
    plan->AddObsoleteTask(depot);
    ScenMissionPlan::TaskVector planTasks, linkedTasks, discarded;
    plan->TakeTaskLists(planTasks, linkedTasks, discarded);
    // Puts depot back before the full restore, as a tried plan may do, and takes it off the
    // pending list.
    plan->RestoreObsoleteTasks(discarded, true);
    EXPECT_FALSE(plan->HasPendingTask(depot));
    EXPECT_EQ(Of(plan->GetObsoleteTasks()), std::vector<ScenTask*>{depot});
    // At this point depot is both on a current list and among the saved tasks. Being saved must
    // win, and it must end up once on each list, not twice.
    plan->RestoreTaskLists(planTasks, linkedTasks, discarded);
    ASSERT_TRUE(IsLive(depot));
    EXPECT_EQ(Of(plan->GetPlanTasks()), std::vector<ScenTask*>{depot});
    EXPECT_EQ(Of(plan->GetObsoleteTasks()), std::vector<ScenTask*>{depot});
}

TEST_F(MissionPlanLists, DeletionsEmptyTheirListAndPurgeTakesCompletedTasksOut)
{
    ScenTask* a = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10, {}, kTaskCompleted));
    ScenTask* b = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10, {}, kTaskCompleted));
    ScenTask* c = Keep(Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kNow + 10, {}, kTaskCurrent));
    ScenTask* d = Keep(Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10, {}, kTaskCompleted));
    plan->AddObsoleteTask(d);
    // This completed task is on two lists, so the purge must clear both entries, as it must for d
    // on the plan and obsolete lists.
    plan->AddLinkedTask(b);
    plan->PurgeCompletedTasks();
    EXPECT_EQ(Of(plan->GetPlanTasks()), std::vector<ScenTask*>{c});
    EXPECT_TRUE(plan->HasNoObsoleteTasks());
    EXPECT_TRUE(plan->GetLinkedTasks().empty());
    EXPECT_FALSE(IsLive(a) || IsLive(b) || IsLive(d));

    ScenTask* e = Keep(Task(plan, kTaskDefend, kPlanTaskDepot, kNow, kNow + 10));
    plan->AddObsoleteTask(e);
    plan->AddLinkedTask(c);
    plan->DeleteLinkedTasks();
    EXPECT_FALSE(IsLive(c));
    // Keep was called on c, so its pointer can still be passed after the deletion. The removals
    // here leave the later DeletePlanTasks just the one task made before it.
    plan->RemovePlanTask(c);
    plan->DeleteObsoleteTasks();
    EXPECT_FALSE(IsLive(e));
    plan->RemovePlanTask(e);
    ScenTask* f = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10));
    ScenMissionPlan::DeleteTasks({CPodPtr<ScenTask>(f)});
    EXPECT_FALSE(IsLive(f));
    plan->RemovePlanTask(f);
    Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10);
    plan->DeletePlanTasks();
    EXPECT_TRUE(plan->GetPlanTasks().empty());
}

TEST_F(MissionPlanLists, SortsAreStable)
{
    // Starts of +50, +10, +20 and +20 sort to early, tieA, tieB, late. The statuses differ too,
    // and the second sort shows their order: current, future, abandoned, completed.
    ScenTask* late = Task(plan, kTaskMove, kPlanTaskMove, kNow + 50, kNow + 60, {}, kTaskCompleted);
    ScenTask* early = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {}, kTaskAbandoned);
    ScenTask* tieA = Task(plan, kTaskMove, kPlanTaskMove, kNow + 20, kNow + 60, {}, kTaskFuture);
    ScenTask* tieB = Task(plan, kTaskMove, kPlanTaskMove, kNow + 20, kNow + 60, {}, kTaskCurrent);
    plan->SortPlanTasksByStart();
    EXPECT_EQ(Of(plan->GetPlanTasks()), (std::vector<ScenTask*>{early, tieA, tieB, late}));
    plan->SortTasksByStatus();
    EXPECT_EQ(Of(plan->GetPlanTasks()), (std::vector<ScenTask*>{tieB, tieA, early, late}));
    // Within a status the lower object id goes first, whatever the list order.
    ScenTask* other = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 60, {}, kTaskCurrent);
    // Moves tieB to the end, behind other. Both are current, and tieB, made earlier, has the lower
    // id, so the sort must bring it back to the front.
    plan->RemovePlanTask(tieB);
    plan->AddPlanTask(tieB);
    plan->SortTasksByStatus();
    EXPECT_EQ(Of(plan->GetPlanTasks()), (std::vector<ScenTask*>{tieB, other, tieA, early, late}));
    EXPECT_TRUE(ScenMissionPlan::TaskStatusBefore(tieB, other));
    EXPECT_FALSE(ScenMissionPlan::TaskStatusBefore(other, tieB));
    // A task is not before itself, as the standard sorts require of a comparison.
    EXPECT_FALSE(ScenMissionPlan::TaskStatusBefore(tieB, tieB));
}

} // namespace
