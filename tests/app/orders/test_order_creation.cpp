// Giving the selected units an order: the task made, replaced or extended,
// the units it takes from other tasks, the defaults of its type and its times.
#include <gtest/gtest.h>

#include <vector>

#include "OrdersTestSupport.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "scenario/model/ScenTaskCodes.h"

using namespace orderstest;

namespace {

using P = ZRPoint<int32_t>;

// Unit 0 is the command's root over 1 and 3; 1 commands 2.
class OrderCreationTest : public ::testing::Test {
protected:
    // The clock is put an hour after the start, so a time taken from now can't be mistaken for
    // kStart. The plan needs its side and a copy of the on-map group before its groups are
    // rebuilt.
    void SetUp() override
    {
        world.Scenario().SetCurrentTime(Minutes(kStart, 60));
        world.Scenario().SetDelayFactor(CPodFloat(1.0));
        plan.SetSide(world.side);
        world.side->CopyOnMapGroupToPlanOwn(plan);
        plan.RebuildGroups();
        for (ScenRealForce* unit : world.units)
            unit->SetLocation({100, 100});
    }
    // Runs even when an assertion has ended the test early, so a hook set in one test never
    // reaches another.
    void TearDown() override { GamePlan::Services() = GamePlanServices(); }

    // Orders units by index. The task returned belongs to the plan, and a later order may remove
    // it, so a pointer kept from an earlier call can be stale.
    GameTask* Order(const std::vector<int>& units, int32_t type = kTaskMove,
                    const std::vector<GamePlan::SelectedWaypoint>& waypoints = {}, P point = {500, 500})
    {
        std::vector<ScenBaseForce*> selected;
        for (int i : units)
            selected.push_back(world.units[i]);
        return plan.CreateTaskForSelection(type, point, selected, waypoints, true);
    }

    // The units of the task, by index.
    std::vector<int> UnitsOf(const GameTask* task)
    {
        // Indices are collected in ascending order, so a result can be compared directly with a
        // written list.
        std::vector<int> found;
        for (size_t i = 0; i < world.units.size(); ++i)
            if (task->GetForceGroup().Contains(world.units[i]))
                found.push_back(static_cast<int>(i));
        return found;
    }

    ZRDateTime Now() { return world.Scenario().GetCurrentTime(); }

    // Declared before the plan and therefore destroyed after it: the plan's tasks refer to the
    // side and units in here.
    OrdersWorld world;
    GamePlan plan;
};

TEST_F(OrderCreationTest, TheLeadTakesTheSelectionAndTheSubordinatesWithoutOrders)
{
    // A battalion's own order goes when its division is ordered with it.
    GameTask* battalion = Order({2});
    ASSERT_NE(battalion, nullptr);
    EXPECT_EQ(UnitsOf(battalion), (std::vector<int>{2}));
    GameTask* division = Order({1, 2});
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(division->GetForce(), world.units[1]);
    EXPECT_EQ(UnitsOf(division), (std::vector<int>{1, 2}));
    // One task is left, so the battalion's own is gone and its pointer must not be used from here
    // on.
    ASSERT_EQ(plan.GetTasks().size(), 1u);
    EXPECT_EQ(division->GetStatus(), kTaskFuture);
    EXPECT_EQ(division->GetChangeLevel(), 8);
    EXPECT_TRUE(division->IsModified());

    // The root takes every unit no other task holds; a selected unit's own
    // task is emptied and goes.
    Order({3});
    // Unit 0 is named second and still leads: the place in the command tree decides, not the order
    // of selection. Units 1 and 2 stay with the division's task, so only 0 and 3 are covered.
    GameTask* root = Order({3, 0});
    EXPECT_EQ(root->GetForce(), world.units[0]);
    EXPECT_EQ(UnitsOf(root), (std::vector<int>{0, 3}));
    EXPECT_EQ(plan.GetTasks().size(), 2u);
    EXPECT_EQ(UnitsOf(division), (std::vector<int>{1, 2}));

    // Nothing selected in the command tree: nothing made.
    EXPECT_EQ(Order({}), nullptr);
}

TEST_F(OrderCreationTest, OrderingAUnitTakesItOutOfItsSuperiorsTask)
{
    GameTask* root = Order({0});
    EXPECT_EQ(UnitsOf(root), (std::vector<int>{0, 1, 2, 3}));
    GameTask* moved = Order({3});
    EXPECT_EQ(UnitsOf(moved), (std::vector<int>{3}));
    EXPECT_EQ(UnitsOf(root), (std::vector<int>{0, 1, 2}));
    // Wipes the levels left by the first orders, so the 8 found on the root's task below comes
    // from losing unit 2.
    plan.ClearChanges();

    GameTask* battalion = Order({2});
    EXPECT_EQ(UnitsOf(battalion), (std::vector<int>{2}));
    EXPECT_EQ(UnitsOf(root), (std::vector<int>{0, 1}));
    EXPECT_EQ(root->GetChangeLevel(), 8);
    EXPECT_TRUE(root->IsModified());

    // The root ordered again covers only the units without orders.
    GameTask* again = Order({0});
    EXPECT_EQ(UnitsOf(again), (std::vector<int>{0, 1}));
}

TEST_F(OrderCreationTest, ASecondClickExtendsWithASelectedWayPointAndReplacesWithout)
{
    GameTask* first = Order({1}, kTaskMove, {}, {500, 500});
    // The id is copied because replacing the order removes the task. Comparing ids is also
    // reliable where addresses are not, since a new task may be given the old one's memory.
    const int32_t id = first->GetTaskID();
    ASSERT_EQ(first->GetWaypointCount(), 1);

    // The selected way-point is given as a task and an index. The order keeps its object and id,
    // and the new point is added at the end.
    GameTask* extended = Order({1}, kTaskMove, {{first, 0}}, {700, 500});
    EXPECT_EQ(extended, first);
    EXPECT_EQ(extended->GetTaskID(), id);
    EXPECT_EQ(extended->GetWaypoints(), (std::vector<P>{{500, 500}, {700, 500}}));

    // A way-point of another unit's task is no selection for this one.
    GameTask* otherTask = Order({3});
    GameTask* replaced = Order({1}, kTaskMove, {{otherTask, 0}}, {900, 900});
    EXPECT_NE(replaced->GetTaskID(), id);
    EXPECT_EQ(replaced->GetWaypoints(), (std::vector<P>{{900, 900}}));
    // The replacement covers unit 2 as well, since removing the old task left that unit without
    // orders.
    EXPECT_EQ(UnitsOf(replaced), (std::vector<int>{1, 2}));
    EXPECT_EQ(plan.GetTasks().size(), 2u);

    // A fire order always replaces.
    GameTask* fire = Order({1}, kTaskFire, {{replaced, 0}});
    EXPECT_EQ(fire->GetTaskType(), kTaskFire);
    EXPECT_EQ(fire->GetWaypointCount(), 1);
}

TEST_F(OrderCreationTest, ExtendingKeepsTheHHourOnlyForAnAttackOrProbe)
{
    GameTask* move = Order({1});
    // The H-hour is 90 minutes away from now, the start of a new order, so keeping it and
    // resetting it give different results.
    const ZRDateTime later = Minutes(Now(), 90);
    move->SetHHourTime(later);
    move->SetHHourSet(true);
    GameTask* attack = Order({1}, kTaskAttack, {{move, 0}}, {800, 500});
    EXPECT_EQ(attack, move);
    EXPECT_EQ(attack->GetTaskType(), kTaskAttack);
    EXPECT_EQ(attack->GetHHourTime(), later);
    EXPECT_TRUE(attack->IsHHourSet());

    // The attack has two way-points by now, so index 1 is the last. Turning it back into a move
    // keeps the points, adds a third, and drops the H-hour to the start.
    GameTask* back = Order({1}, kTaskMove, {{attack, 1}}, {900, 500});
    EXPECT_EQ(back->GetHHourTime(), back->GetStartTime());
    EXPECT_FALSE(back->IsHHourSet());
    EXPECT_EQ(back->GetWaypointCount(), 3);
}

TEST_F(OrderCreationTest, TheTimesOfANewOrder)
{
    // A fire order has fixed times, with start-at 3 minutes and end 12 minutes from now, while the
    // move below runs to kEnd.
    GameTask* fire = Order({1}, kTaskFire);
    EXPECT_EQ(fire->GetStartTime(), Now());
    EXPECT_EQ(fire->GetStartAtTime(), Minutes(Now(), 3));
    EXPECT_EQ(fire->GetEndTime(), Minutes(Now(), 12));

    GameTask* move = Order({3});
    EXPECT_EQ(move->GetStartTime(), Now());
    EXPECT_EQ(move->GetHHourTime(), Now());
    EXPECT_EQ(move->GetEndTime(), kEnd);
    // These units have no staff: the least delay of five minutes.
    EXPECT_EQ(move->GetStartAtTime(), Minutes(Now(), 5));

    // Half the delay, the fraction dropped.
    world.Scenario().SetDelayFactor(CPodFloat(0.5));
    // Five minutes times 0.5 is 2.5, which becomes 2. A task created without units gets the same
    // delay as one with units.
    GameTask* bare = plan.CreateTask(kTaskMove, {300, 300});
    EXPECT_EQ(bare->GetStartAtTime(), Minutes(Now(), 2));
    GameTask* halved = Order({2});
    EXPECT_EQ(halved->GetStartAtTime(), Minutes(Now(), 2));

    // Near the end the start-at time stops at the scenario's end.
    world.Scenario().SetCurrentTime(Minutes(kEnd, -1));
    GameTask* late = Order({3});
    EXPECT_EQ(late->GetStartAtTime(), kEnd);
}

TEST_F(OrderCreationTest, TheDefaultsOfEachType)
{
    struct Case {
        int32_t type;
        // Compared as the raw number because 0.15 has no exact form in steps of 1/4096: 0.15 times
        // 4096 is 614.4, kept as 614.
        int32_t losses;  // raw
        bool directSupportOnly;
        int32_t routeType;
        bool fullFrontage;
        int32_t formation;
        int32_t restLevel;
    };
    const CPodFloat half(0.5);
    // Move, the last row, is the plain case. Probe changes losses and direct support, Assault the
    // route and frontage, Rest and Reorg the formation, and ConstructBridge the rest level.
    const Case cases[] = {
        {kTaskProbe, 614, true, 5, true, 11, 2},
        {kTaskAssault, half.GetRaw(), false, 4, false, 11, 2},
        {kTaskRest, half.GetRaw(), false, 5, true, 10, 2},
        {kTaskReorg, half.GetRaw(), false, 5, true, 10, 2},
        {kTaskConstructBridge, half.GetRaw(), false, 5, true, 11, 0},
        {kTaskMove, half.GetRaw(), false, 5, true, 11, 2},
    };
    for (const Case& c : cases) {
        // Adds the type to a failure message, as the checks are the same lines for each row.
        SCOPED_TRACE(c.type);
        GameTask* task = plan.CreateTask(c.type, {300, 300});
        EXPECT_EQ(task->GetTaskType(), c.type);
        EXPECT_EQ(task->GetLosses().GetRaw(), c.losses);
        EXPECT_EQ(task->GetArtyDirectSupportOnly(), c.directSupportOnly);
        EXPECT_EQ(task->GetRouteType(), c.routeType);
        EXPECT_EQ(task->HasFullFrontage(), c.fullFrontage);
        EXPECT_EQ(task->GetFormationType(), c.formation);
        EXPECT_EQ(task->GetRestLevel(), c.restLevel);
        EXPECT_EQ(task->GetAggression(), half);
        EXPECT_EQ(task->GetAmmoLevel(), CPodFloat(1.0));
        EXPECT_EQ(task->GetLocation(), P(300, 300));
        EXPECT_EQ(task->GetChangeLevel(), 8);
        EXPECT_TRUE(task->IsModified());
        EXPECT_GT(task->GetTaskID(), 0);
    }

    // This way of creating a task gives it an extent of 1000 by 1000 and no force, and puts it
    // last in the plan's list.
    GameTask* objective = plan.CreateTaskAt(kTaskSecure, {400, 400});
    EXPECT_EQ(objective->GetFrontage(), 1000);
    EXPECT_EQ(objective->GetDepth(), 1000);
    EXPECT_EQ(objective->GetForce(), nullptr);
    EXPECT_EQ(plan.GetTasks().back(), objective);
}

}  // namespace

namespace {

class Symbol : public GameAnimForce {
public:
    // Links both ways: the unit now holds a plain pointer to this object, which has to be taken
    // back before the symbol is destroyed.
    explicit Symbol(ScenRealForce* unit)
    {
        SetForce(unit);
        unit->SetAnimForce(this);
    }
    void BeginMove() override {}
};

// A paused game shows a new order on the side's symbols at once; a running one
// leaves them to its next step.
TEST_F(OrderCreationTest, APausedGameRefreshesTheSidesSymbols)
{
    // The symbol belongs to unit 3, while the orders below go to units 1 and 2, so a refresh must
    // reach the whole side and not just the ordered units.
    Symbol symbol(world.units[3]);
    GameAnimRealForceHandler handler(world.side, 0);
    handler.AddUnit(world.units[3]);
    world.side->SetRealForceAnimHandler(&handler);
    // Static, so that the lambda below can read it without a capture and sees each new value.
    static bool paused = false;
    GamePlan::Services().isGame = [] { return true; };
    GamePlan::Services().isGamePaused = [] { return paused; };

    struct Case {
        bool paused;
        bool refreshed;
    };
    // The running game comes first, and both marks are set again in each round, so neither case
    // can pass on what the other left behind.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        paused = c.paused;
        world.units[3]->SetDisplayChanged(false);
        // The value -7 serves as a marker: if it is still there after the order, the symbol's data
        // was not refreshed.
        symbol.GetData().SetStatus(-7);
        Order({1, 2});
        EXPECT_EQ(symbol.GetData().GetStatus() != -7, c.refreshed) << c.paused;
        // Checks only the paused case, where the refresh must also leave the unit's display flag
        // off.
        EXPECT_FALSE(world.units[3]->IsDisplayChanged() && c.refreshed);
    }
    // Handler and symbol are local to this test, but the side and unit live on in the fixture, so
    // both pointers are cleared before their targets go.
    world.side->SetRealForceAnimHandler(nullptr);
    world.units[3]->SetAnimForce(nullptr);
}

}  // namespace
