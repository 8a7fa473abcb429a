// The preceding, following and associated tasks of a task.
#include <vector>

#include <gtest/gtest.h>

#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"

namespace {

// Six blank tasks in a scenario that runs from minute 1000 to 5000 and stands at 1000. The time
// queries are checked against these limits.
class TaskLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        scenario = new ScenScenario();
        db.Add(scenario);
        scenario->SetStartTime(ZRDateTime(1000));
        scenario->SetEndTime(ZRDateTime(5000));
        scenario->SetCurrentTime(ZRDateTime(1000));
        for (int i = 0; i < 6; ++i)
            t.push_back(ScenTask::Create(db));
    }

    // Repeats and order are kept as given, so it is the operation under test that has to filter
    // out duplicates.
    static ScenTask::TaskSet Set(std::initializer_list<ScenTask*> tasks)
    {
        ScenTask::TaskSet set;
        for (ScenTask* task : tasks)
            set.emplace_back(task);
        return set;
    }

    // Unwraps the ID pointers so that a whole list, with its order and repeats, can be compared in
    // one expectation.
    static std::vector<ScenTask*> List(const ScenTask::TaskList& list)
    {
        std::vector<ScenTask*> tasks;
        for (const CPodIDPtr<ScenTask>& entry : list)
            tasks.push_back(entry.Get());
        return tasks;
    }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
    ScenScenario* scenario = nullptr;
    std::vector<ScenTask*> t;
};

} // namespace

TEST_F(TaskLinksTest, SingleAndSetOperations)
{
    ScenTask& a = *t[0];
    // Adding a single task does not look for duplicates, and removing one takes out a single
    // entry: {t1, t1} becomes {t1}.
    a.AddPrecedingTask(t[1]);
    a.AddPrecedingTask(t[1]);
    EXPECT_EQ(List(a.GetPrecedingTasks()), (std::vector<ScenTask*>{t[1], t[1]}));
    a.RemovePrecedingTask(t[1]);
    EXPECT_EQ(List(a.GetPrecedingTasks()), (std::vector<ScenTask*>{t[1]}));

    // Removing a task that was not linked still raises the change counter, so a higher counter
    // does not prove that the list differs.
    const int32_t changes = a.GetChangeCounter();
    a.RemoveFollowingTask(t[2]);
    EXPECT_TRUE(a.HasNoFollowingTasks());
    EXPECT_GT(a.GetChangeCounter(), changes);

    // Unlike the single add, the set versions skip the task itself and whatever is already listed.
    // For associated tasks the task itself is accepted, as the next checks show.
    a.AddFollowingTasks(Set({t[2], t[2], &a, t[3]}));
    EXPECT_EQ(List(a.GetFollowingTasks()), (std::vector<ScenTask*>{t[2], t[3]}));
    a.AddPrecedingTasks(Set({&a, t[1], t[4]}));
    EXPECT_EQ(List(a.GetPrecedingTasks()), (std::vector<ScenTask*>{t[1], t[4]}));
    a.AddAssociatedTasks(Set({&a, t[5]}));
    EXPECT_TRUE(a.IsAssociatedTask(&a));
    a.RemoveAssociatedTasks(Set({&a}));
    EXPECT_EQ(List(a.GetAssociatedTasks()), (std::vector<ScenTask*>{t[5]}));

    // Works from the other end: the links are written into the lists of the tasks in the set. Here
    // t1 gets a once although it is named twice, and a does not become its own follower. The
    // removal below accepts t2, which has no such link.
    a.AddToFollowingOf(Set({&a, t[1], t[1]}));
    EXPECT_EQ(List(t[1]->GetFollowingTasks()), (std::vector<ScenTask*>{&a}));
    a.RemoveFromFollowingOf(Set({t[1], t[2]}));
    EXPECT_TRUE(t[1]->HasNoFollowingTasks());

    ScenTask::TaskSet collected = Set({t[2]});
    // Collecting adds to what the caller passes in and skips entries already there, so t2 is not
    // repeated and t3 comes second.
    a.CollectFollowingTasks(collected);
    EXPECT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[1].Get(), t[3]);
}

TEST_F(TaskLinksTest, InsertingAndDetachingKeepTheChain)
{
    ScenTask& task = *t[0];
    ScenTask& n = *t[1];
    ScenTask& a = *t[2];
    ScenTask& b = *t[3];
    ScenTask& other = *t[4];
    task.AddPrecedingTask(&a);
    task.AddPrecedingTask(&other);
    task.AddPrecedingTask(&b);

    // Tasks in the set move from this task's list to that of n, and n goes to the end: {a, other,
    // b} becomes {other, n}, with a and b now before n.
    task.InsertPrecedingTask(&n, Set({&a, &b}));
    EXPECT_EQ(List(task.GetPrecedingTasks()), (std::vector<ScenTask*>{&other, &n}));
    EXPECT_EQ(List(n.GetPrecedingTasks()), (std::vector<ScenTask*>{&a, &b}));

    // The reverse step empties n's list and appends a and b after what is left. The links are
    // restored but not their first order, which was a, other, b.
    task.DetachPrecedingTask(&n, Set({&a, &b}));
    EXPECT_EQ(List(task.GetPrecedingTasks()), (std::vector<ScenTask*>{&other, &a, &b}));
    EXPECT_TRUE(n.HasNoPrecedingTasks());

    task.AddFollowingTask(&a);
    task.InsertFollowingTask(&n, Set({&a}));
    EXPECT_EQ(List(task.GetFollowingTasks()), (std::vector<ScenTask*>{&n}));
    EXPECT_EQ(List(n.GetFollowingTasks()), (std::vector<ScenTask*>{&a}));
}

TEST_F(TaskLinksTest, ChainsEndAtCyclesAndTimeQueriesHaveBounds)
{
    ScenTask& a = *t[0];
    ScenTask& b = *t[1];
    ScenTask& leaf = *t[2];
    // The two tasks follow each other, so a walk that did not remember its visits would never end.
    // The chain has two entries, because a is reached again through b.
    a.AddFollowingTask(&b);
    b.AddFollowingTask(&a);
    ScenTask::TaskSet chain;
    a.CollectFollowingChain(chain);
    EXPECT_EQ(chain.size(), 2u);

    // A damaged file may link tasks in a loop: the leaf walk and the attack
    // search end all the same.
    b.AddFollowingTask(&leaf);
    ScenTask::TaskSet leaves;
    a.CollectFollowingLeaves(leaves);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].Get(), &leaf);
    EXPECT_FALSE(a.HasFollowingAttack(false));
    // The flag narrows what counts as an attack: a probe planned as an independent attack is found
    // with false but not with true, while an assault is found with true.
    leaf.SetType(kTaskProbe);
    leaf.SetPlanTaskType(kPlanTaskIndependentAttack);
    EXPECT_TRUE(a.HasFollowingAttack(false));
    EXPECT_FALSE(a.HasFollowingAttack(true));
    leaf.SetType(kTaskAssault);
    EXPECT_TRUE(a.HasFollowingAttack(true));

    ScenTask& c = *t[3];
    // With no linked tasks both time queries answer zero, which callers must tell apart from a
    // real time.
    EXPECT_EQ(c.GetLatestPrecedingEnd(false), ZRDateTime(0));
    EXPECT_EQ(c.GetEarliestFollowingStart(), ZRDateTime(0));
    ScenTask& done = *t[4];
    done.SetStatus(kTaskCompleted);
    done.SetEndTime(ZRDateTime(3000));
    c.AddPrecedingTask(&done);
    // The completed task's end of 3000 is not used. The answer is 1000, at once the scenario's
    // start and its current time, so this check does not tell which of them is the lower bound.
    EXPECT_EQ(c.GetLatestPrecedingEnd(false), ZRDateTime(1000));
    ScenTask& unreachable = *t[5];
    unreachable.SetEndTime(ZRDateTime(2000));
    unreachable.SetPlanTaskType(kPlanTaskUnreachableDefend);
    c.AddPrecedingTask(&unreachable);
    EXPECT_EQ(c.GetLatestPrecedingEnd(false), ZRDateTime(2000));
    // Passing true leaves out the unreachable defence, whose end of 2000 counted a moment ago, and
    // the result falls back to 1000.
    EXPECT_EQ(c.GetLatestPrecedingEnd(true), ZRDateTime(1000));

    unreachable.SetStartTime(ZRDateTime(6000));
    c.AddFollowingTask(&unreachable);
    // A start of 6000 lies past the scenario's end and is cut to 5000.
    EXPECT_EQ(c.GetEarliestFollowingStart(), ZRDateTime(5000));
}

TEST_F(TaskLinksTest, FollowingTasksOfAForceAndOfAType)
{
    const auto units = scentest::AddCommandTree(db, {{estab.alliedInfantry, -1, "B"}});
    ScenForceGroup* group = scentest::AddForceGroup(db, units[0]);
    ScenTask* first = scentest::AddTask(db, kTaskMove, group, {{10, 10}}, 1000, 1100);
    ScenTask* second = scentest::AddTask(db, kTaskDefend, group, {{10, 10}}, 1100, 1200);
    ScenTask& task = *t[0];
    task.AddFollowingTask(first);
    task.AddFollowingTask(t[1]);
    task.AddFollowingTask(second);
    // Both first and second belong to this force, and the one further down the list is returned.
    // The task between them was given no force group and has to be passed over.
    EXPECT_EQ(task.FindFollowingTaskOfForce(units[0]), second);

    first->SetFormationType(kFormationLine);
    EXPECT_TRUE(task.HasFollowingMoveInFormation(kFormationLine));
    // The value 11 matches in both directions: asked for, it accepts a move in line, and set on
    // the move, it satisfies a query for a Vee.
    EXPECT_TRUE(task.HasFollowingMoveInFormation(11));
    EXPECT_FALSE(task.HasFollowingMoveInFormation(kFormationVee));
    first->SetFormationType(11);
    EXPECT_TRUE(task.HasFollowingMoveInFormation(kFormationVee));

    EXPECT_EQ(task.GetAssociatedAssault(), nullptr);
    t[2]->SetType(kTaskAssault);
    t[3]->SetType(kTaskAssault);
    task.AddAssociatedTask(t[1]);
    task.AddAssociatedTask(t[2]);
    task.AddAssociatedTask(t[3]);
    // With two assaults associated, the first in list order is returned; t1 is skipped because it
    // was not made an assault.
    EXPECT_EQ(task.GetAssociatedAssault(), t[2]);
}
