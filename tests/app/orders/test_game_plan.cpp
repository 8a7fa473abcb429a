// The game plan: the send copy, the fire-task expiry, lost units, the side's
// tasks both ways and the send-orders body.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "support/PodArchiveSupport.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/model/ScenTaskCodes.h"

using namespace orderstest;

namespace {

// The plan works on the world's side and units, so world is declared first and outlives it.
class GamePlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.SetSide(world.side);
        world.side->CopyOnMapGroupToPlanOwn(plan);
    }
    // The services are shared by all plans, and several tests hook them; a fresh set keeps those
    // hooks out of the next test.
    void TearDown() override { GamePlan::Services() = GamePlanServices(); }

    // The task takes in the force and its subordinates, so a task for unit 1 covers unit 2 as
    // well. It counts as modified until ClearChanges is called, which is why the round-trip test
    // finds both of its new tasks in the send copy.
    GameTask* AddTask(ScenRealForce* force, int32_t id, int type = kTaskMove)
    {
        auto* task = new GameTask(&plan, id);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(force);
        task->SetType(type);
        task->SetStartTime(kStart);
        task->SetEndTime(kEnd);
        task->SetLocation({100, 100});
        plan.AppendTask(task);
        return task;
    }

    OrdersWorld world;
    GamePlan plan;
};

TEST_F(GamePlanTest, SendingCopiesTheModifiedTasksAndEveryId)
{
    AddTask(world.units[1], 11);
    AddTask(world.units[3], 12);
    AddTask(world.units[2], 13);
    plan.ClearChanges();
    // After the reset this is the only change, so of the ids 11, 12 and 13 just the task at index
    // 1, id 12, is copied whole. The other two are sent as ids alone.
    plan.GetTasks()[1]->SetPriority(CPodFloat(2.0));

    GamePlan sent;
    plan.MakeSendCopy(sent);
    ASSERT_EQ(sent.GetTasks().size(), 1u);
    EXPECT_EQ(sent.GetTasks()[0]->GetTaskID(), 12);
    EXPECT_EQ(sent.GetTasks()[0]->GetPlan(), &sent);
    EXPECT_EQ(sent.GetTaskIDs(), (std::vector<int32_t>{11, 12, 13}));
    EXPECT_EQ(sent.GetSide(), world.side);

    plan.ClearChanges();
    for (const GameTask* task : plan.GetTasks()) {
        EXPECT_FALSE(task->IsModified());
        EXPECT_EQ(task->GetChangeLevel(), 0);
    }
    // The same target is used again: the task left from the first copy has to go, while the id
    // list is filled anew and not doubled.
    plan.MakeSendCopy(sent);
    EXPECT_TRUE(sent.GetTasks().empty());
    EXPECT_EQ(sent.GetTaskIDs(), (std::vector<int32_t>{11, 12, 13}));
}

TEST_F(GamePlanTest, ExpiredFireTasksBecomeOrdinaryTasks)
{
    struct Case {
        int type;
        bool restAfterBombard;
        bool pendingChange;
        int becomes;
    };
    // A fire task turns to defend even with the rest option on; a bombardment rests only when the
    // option is on. The pending change has no say in the new type, only in whether the task ends
    // up committed.
    const Case cases[] = {
        {kTaskFire, false, false, kTaskDefend},
        {kTaskBombard, false, false, kTaskDefend},
        {kTaskBombard, true, true, kTaskRest},
        {kTaskFire, true, true, kTaskDefend},
    };
    for (const Case& c : cases) {
        static bool rest;
        // Assigned on each pass because a static's initialiser runs only once; the hook captures
        // nothing and reads the case's value from here.
        rest = c.restAfterBombard;
        GamePlan::Services().restAfterBombard = [] { return rest; };
        plan.RemoveAllTasks(false);
        // The case before left the clock at minute 31, so it goes back before the next task is
        // made.
        world.Scenario().SetCurrentTime(kStart);
        GameTask* task = AddTask(world.units[1], 1, c.type);
        task->SetEndTime(Minutes(kStart, 30));
        // Clears the marks left by setting the task up, so that a pending change exists only where
        // the case asks for one.
        task->ClearChanges();
        if (c.pendingChange)
            task->SetPriority(CPodFloat(2.0));
        world.units[1]->SetLocation({400, 500});
        // The task ends at minute 30, so minute 31 is the first at which it has expired.
        world.Scenario().SetCurrentTime(Minutes(kStart, 31));

        EXPECT_TRUE(plan.ExpireFireTasks());
        EXPECT_EQ(task->GetTaskType(), c.becomes);
        EXPECT_EQ(task->GetFormationType(), 10);
        // The end moves from minute 30 to the end of the scenario, and the location from 100, 100
        // to where the unit stands.
        EXPECT_EQ(task->GetEndTime(), kEnd);
        EXPECT_EQ(task->GetLocation(), ZRPoint<int32_t>(400, 500));
        EXPECT_EQ(task->GetChangeLevel(), 8);
        // A task without pending changes comes out committed; one the player had already altered
        // stays uncommitted.
        EXPECT_EQ(task->IsCommitted(), !c.pendingChange);
        // The task is no longer a fire task, so a second call finds nothing to expire.
        EXPECT_FALSE(plan.ExpireFireTasks());
    }
}

TEST_F(GamePlanTest, TheMinuteNoticeSendsOnlyWhenATaskExpired)
{
    static int sends;
    sends = 0;
    GamePlan::Services().sendOrders = [] { ++sends; };
    GameTask* task = AddTask(world.units[1], 1, kTaskFire);
    task->SetEndTime(kStart);
    // The end equals the current time here, and that does not yet count as expired.
    plan.Update(GamePlan::kNotifyMinute, nullptr);
    EXPECT_EQ(sends, 0);
    world.Scenario().SetCurrentTime(Minutes(kStart, 1));
    plan.Update(GamePlan::kNotifyMinute, nullptr);
    // The notice before this one already turned the task into an ordinary one, so the count stays
    // at 1.
    plan.Update(GamePlan::kNotifyMinute, nullptr);
    EXPECT_EQ(sends, 1);
}

TEST_F(GamePlanTest, ALostUnitsTaskIsDropped)
{
    AddTask(world.units[1], 1);
    AddTask(world.units[3], 2);
    world.units[3]->SetStatus(3);
    plan.RemoveTasksOfLostForces();
    ASSERT_EQ(plan.GetTasks().size(), 1u);
    EXPECT_EQ(plan.GetTasks()[0]->GetTaskID(), 1);
}

TEST_F(GamePlanTest, RebuildGroupsHangsTheTasksAndTheRestUnderTheRoot)
{
    AddTask(world.units[1], 1);
    // Unit 1's task covers unit 2 too, so both leave the unassigned group and unit 3 stays in it.
    // The command tree holds all four whether they have a task or not.
    plan.RebuildGroups();
    const ScenForceGroup& unassigned = plan.GetGroup(GamePlan::kUnassignedGroup);
    EXPECT_FALSE(unassigned.Contains(world.units[1]));
    EXPECT_FALSE(unassigned.Contains(world.units[2]));
    EXPECT_TRUE(unassigned.Contains(world.units[3]));
    const ScenForceGroup& tree = plan.GetGroup(GamePlan::kCommandTreeGroup);
    EXPECT_EQ(plan.GetCommandRootForce(), world.units[0]);
    for (ScenRealForce* unit : world.units)
        EXPECT_TRUE(tree.Contains(unit));
}

TEST_F(GamePlanTest, ApplyToSideCreatesAndDeletes)
{
    // Index 99 matches no task of the plan, so this one must go. The kept one, index 1, matches
    // and changes from move to defend, and the plan's task 2 has no counterpart and is created.
    ScenTask* stale = world.side->CreateSideTask(kTaskMove);
    stale->SetPlayerPlanIndex(99);
    world.side->AddSideTask(stale);
    ScenTask* kept = world.side->CreateSideTask(kTaskMove);
    kept->SetPlayerPlanIndex(1);
    world.side->AddSideTask(kept);
    AddTask(world.units[1], 1, kTaskDefend);
    AddTask(world.units[3], 2, kTaskAttack);

    plan.ApplyToSide(*world.side);
    std::vector<int> ids;
    std::vector<int> types;
    for (const CPodIDPtr<ScenTask>& entry : world.side->GetTaskList()) {
        // An entry of the list may point to nothing, so empty ones are skipped before the
        // comparison.
        if (!entry.Get())
            continue;
        ids.push_back(entry.Get()->GetPlayerPlanIndex());
        types.push_back(entry.Get()->GetType());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(types, (std::vector<int>{kTaskDefend, kTaskAttack}));
}

TEST_F(GamePlanTest, RefreshFromSideRenumbersAnIdZero)
{
    // The next id handed out is 50. The side's task comes with 0, so it is given 50, and the
    // number is written back to the side's task as well as to the plan's.
    ResetGameTaskIDs(50);
    ScenTask* task = world.side->CreateSideTask(kTaskDefend);
    task->SetPlayerPlanIndex(0);
    world.side->AddSideTask(task);
    plan.RefreshFromSide(*world.side);
    ASSERT_EQ(plan.GetTasks().size(), 1u);
    EXPECT_EQ(task->GetPlayerPlanIndex(), 50);
    EXPECT_EQ(plan.GetTasks()[0]->GetTaskID(), 50);
    EXPECT_EQ(plan.GetTasks()[0]->GetTaskType(), kTaskDefend);
}

// A force tree's tasks go with its subordinates' and no others; a cancelled
// force's task holds in place from now on.
TEST_F(GamePlanTest, AForceTreesTasksGoAndAForcesTaskIsCancelled)
{
    AddTask(world.units[1], 1);
    AddTask(world.units[2], 2);
    GameTask* other = AddTask(world.units[3], 3);
    plan.RemoveTasksOfForceTree(world.units[1]);
    ASSERT_EQ(plan.GetTasks().size(), 1u);
    EXPECT_EQ(plan.GetTasks()[0], other);

    world.Scenario().SetCurrentTime(Minutes(kStart, 45));
    // Unit 1's task went with the tree above, so this call finds none and must leave unit 3's task
    // alone.
    plan.CancelTaskOfForce(world.units[1]);
    EXPECT_EQ(other->GetTaskType(), kTaskMove);
    plan.CancelTaskOfForce(world.units[3]);
    EXPECT_EQ(other->GetTaskType(), kTaskHold);
    EXPECT_EQ(other->GetEndTime(), Minutes(kStart, 45));
    EXPECT_EQ(other->GetFormationType(), 10);
    EXPECT_FALSE(other->IsActive());
}

TEST_F(GamePlanTest, TheLastWaypointCancelsInAGameAndDeletesInTheEditor)
{
    static bool game;
    GamePlan::Services().isGame = [] { return game; };
    world.Scenario().SetCurrentTime(Minutes(kStart, 20));
    game = true;
    GameTask* task = AddTask(world.units[1], 1);
    // The task has the single waypoint set by AddTask, so removing index 0 would leave it without
    // any. In a game it is kept and turned into a hold that ends now.
    plan.RemoveWaypointOrTask(*task, 0);
    EXPECT_EQ(task->GetTaskType(), kTaskHold);
    EXPECT_EQ(task->GetEndTime(), Minutes(kStart, 20));
    EXPECT_EQ(task->GetFormationType(), 10);

    game = false;
    // The same call on the same task, now outside a game, removes it from the plan, so only the
    // plan is looked at afterwards.
    plan.RemoveWaypointOrTask(*task, 0);
    EXPECT_TRUE(plan.GetTasks().empty());
}

TEST_F(GamePlanTest, TheBodyRoundTripsAndAnOlderOneDerivesItsSide)
{
    AddTask(world.units[1], 11);
    AddTask(world.units[3], 12);
    GamePlan sent;
    plan.MakeSendCopy(sent);
    static ScenSide* playerSide;
    playerSide = world.side;
    GamePlan::Services().playerSide = [] { return playerSide; };
    ASSERT_EQ(world.units[3]->GetSide(), world.side);
    // The order matters: the pass for 160 clears the player's side hook, and it stays cleared for
    // the rest of the loop.
    for (int32_t version : {163, 160}) {
        // An older body has no side: it comes from the first task's unit.
        if (version < 161)
            GamePlan::Services().playerSide = nullptr;
        const std::vector<uint8_t> bytes = podtest::StoreBytes(sent, version, &world.Db());
        GamePlan received;
        EXPECT_EQ(podtest::LoadBytes(received, bytes, version, &world.Db()), 0u);
        ASSERT_EQ(received.GetTasks().size(), 2u) << version;
        EXPECT_EQ(received.GetTasks()[1]->GetTaskID(), 12);
        EXPECT_EQ(received.GetTasks()[1]->GetForce(), world.units[3]);
        EXPECT_EQ(received.GetTaskIDs(), sent.GetTaskIDs());
        EXPECT_EQ(received.GetSide(), world.side) << version;
    }
}

TEST_F(GamePlanTest, ADamagedBodyLeavesThePlanEmpty)
{
    AddTask(world.units[1], 11);
    GamePlan sent;
    plan.MakeSendCopy(sent);
    std::vector<uint8_t> bytes = podtest::StoreBytes(sent, 163, &world.Db());
    std::vector<uint8_t> hugeTasks = bytes;
    // Byte 3 is the high byte of the leading task count, so a count of 1 becomes 0x40000001, over
    // a billion. Loading has to throw and leave no tasks behind.
    hugeTasks[3] = 0x40;
    GamePlan a;
    EXPECT_THROW(podtest::LoadBytes(a, hugeTasks, 163, &world.Db()), CPodBadDataException);
    EXPECT_TRUE(a.GetTasks().empty());

    std::vector<uint8_t> hugeIds(bytes.begin(), bytes.end() - 8);  // the side reference off
    // With the side reference cut off, the last four bytes are id 11 and the four before them the
    // count, whose high byte lies fifth from the end.
    hugeIds[hugeIds.size() - 5] = 0x40;                             // the id count's high byte
    GamePlan b;
    EXPECT_THROW(podtest::LoadBytes(b, hugeIds, 163, &world.Db()), CPodBadDataException);
    // The task list comes before the ids and is itself intact, yet it must not remain when the ids
    // fail.
    EXPECT_TRUE(b.GetTasks().empty());
    EXPECT_TRUE(b.GetTaskIDs().empty());

    // Twenty bytes stop short of the full body, so the load runs out of data.
    std::vector<uint8_t> shortBody(bytes.begin(), bytes.begin() + 20);
    GamePlan c;
    EXPECT_THROW(podtest::LoadBytes(c, shortBody, 163, &world.Db()), CPodBadDataException);
    EXPECT_TRUE(c.GetTasks().empty());
}

TEST_F(GamePlanTest, NoSideNoTaskAndNoDocumentStoresNoSide)
{
    GamePlan empty;
    const std::vector<uint8_t> bytes = podtest::StoreBytes(empty, 163, &world.Db());
    // Four bytes for the task count, four for the id count and four for the missing side; a side
    // that is present takes eight.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    GamePlan loaded;
    EXPECT_EQ(podtest::LoadBytes(loaded, bytes, 163, &world.Db()), 0u);
    EXPECT_EQ(loaded.GetSide(), nullptr);
}

TEST_F(GamePlanTest, RefreshTimesSkipsASideWithoutAPlayersPlan)
{
    GameTask* task = AddTask(world.units[1], 1);
    task->ClearChanges();
    // The side has no player's plan to take times from, so the start time stays and the task is
    // not marked as changed.
    plan.RefreshTimesFromSide();
    EXPECT_EQ(task->GetStartTime(), kStart);
    EXPECT_FALSE(task->IsModified());
}

}  // namespace

namespace {

TEST_F(GamePlanTest, TheParentTasksOfADetachedUnitAreItsOwnAndItsSuperiorsTasks)
{
    // 0 commands 1 and 3, 1 commands 2: 0's task holds 0 and 3, 1's task holds 1 and 2.
    world.units[1]->SetSuperForce(world.units[0]);
    world.units[2]->SetSuperForce(world.units[1]);
    world.units[3]->SetSuperForce(world.units[0]);
    GameTask* top = AddTask(world.units[0], 1);
    ScenForceGroup sub;
    // The top task first covers all four units. Taking out the subtree of 1 leaves it 0 and 3, so
    // the new task for 1 overlaps nothing.
    top->GetForceGroup().CopySubTreeTo(world.units[1], sub);
    top->GetForceGroup().RemoveGroup(sub);
    GameTask* detached = AddTask(world.units[1], 2);
    plan.RebuildGroups();
    GameTask* own = nullptr;
    GameTask* above = nullptr;
    ScenRealForce* superior = nullptr;
    // Own is the task that holds the unit, above the task that holds its superior.
    ASSERT_TRUE(plan.FindParentTasks(world.units[1], own, above, superior));
    EXPECT_EQ(own, detached);
    EXPECT_EQ(above, top);
    EXPECT_EQ(superior, world.units[0]);
    // a unit inside a detached group is reattached out of that group
    ASSERT_TRUE(plan.FindParentTasks(world.units[2], own, above, superior));
    EXPECT_EQ(own, detached);
    EXPECT_EQ(above, detached) << "its superior, 1, is in the same task";
    EXPECT_EQ(superior, world.units[1]);
    // a superior off the map is passed over for the next one up
    world.units[1]->SetStatus(4);
    // With 1 passed over, the search goes from 2 up to 0, and above changes from 1's task to the
    // top one.
    ASSERT_TRUE(plan.FindParentTasks(world.units[2], own, above, superior));
    EXPECT_EQ(above, top);
    EXPECT_EQ(superior, world.units[0]);
    world.units[1]->SetStatus(0);
    // the root has no parent, and its outputs are cleared
    EXPECT_FALSE(plan.FindParentTasks(world.units[0], own, above, superior));
    // The variables still held the results of the call before, so null shows that the failed call
    // resets them.
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(above, nullptr);
    EXPECT_EQ(superior, nullptr);
}

} // namespace
