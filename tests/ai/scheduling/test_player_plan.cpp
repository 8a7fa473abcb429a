// The human player's plan of orders: the force groups its orders arrange, the
// orders sent to units and withdrawn from them, the player tasks taken in from
// the game plan, the orders its top unit receives, and its stored form.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "scenario/model/ScenPostLoad.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using namespace schedtest;

class PlayerPlanTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        side->GetWholeSideForceGroup()->SetRootForceWithMatchingSubordinates(hq);
        AddPlayer();
        player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        plan = player->GetPlayerPlan();
        plan->RebuildForceGroups();
    }

    // An order of the player for the unit's command, stamped now as a new order
    // (update level 8, no minor versions) unless told otherwise.
    ScenTask* Order(ScenRealForce* unit, int type, int gameId)
    {
        ScenTask* order = unit->GetPlanScheduling()->CreateTask(unit, type, nullptr, kTaskClassPlayer);
        order->GetForceGroup()->SetRootForceWithMatchingSubordinates(unit);
        order->SetStartTime(ZRDateTime(kNow));
        order->SetEndTime(ZRDateTime(kEnd - 100));
        order->LoadWaypoints({Point(4000, 4000)});
        order->SetStatus(kTaskCurrent);
        order->SetPlayerPlanIndex(gameId);
        plan->GetTasks().push_back(CPodIDPtr<ScenTask>(order));
        return order;
    }

    std::vector<ScenReceiveOrdersEvent*> PlayerEvents(ScenRealForce* unit) const
    {
        std::vector<ScenReceiveOrdersEvent*> found;
        for (const CPodIDPtr<ScenEvent>& entry : unit->GetEvents())
            if (auto* event = dynamic_cast<ScenReceiveOrdersEvent*>(entry.Get());
                event && event->GetReceiver() == unit && event->GetHumanPlayer() == player)
                found.push_back(event);
        return found;
    }

    static std::vector<const ScenTask*> BossTasks(const ScenReceiveOrdersEvent& event)
    {
        std::vector<const ScenTask*> tasks;
        for (const BossTaskVersion& entry : event.GetBossTaskVersions())
            tasks.push_back(entry.task.Get());
        return tasks;
    }

    ScenPlayerPlan* plan = nullptr;
};

TEST_F(PlayerPlanTest, TheForceGroupsHangEachOrdersGroupBelowTheRootAndKeepTheRestFree)
{
    EXPECT_EQ(plan->GetTopUnit(), hq);
    EXPECT_TRUE(plan->GetFreeForces()->HasSameForces(*side->GetOnMapForceGroup()));
    Order(coyA, kTaskDefend, 1);
    plan->RebuildForceGroups();
    const ScenForceGroup& free = *plan->GetFreeForces();
    for (ScenRealForce* unit : {coyA, pl1, pl2})
        EXPECT_FALSE(free.Contains(unit)) << unit->GetName();
    EXPECT_TRUE(free.Contains(hq));
    EXPECT_TRUE(free.Contains(coyB));
    const ScenForceGroup& group = *plan->GetForceGroup();
    EXPECT_TRUE(group.HasSameForces(*side->GetOnMapForceGroup()));
    EXPECT_EQ(ParentOf(group, coyA), hq);
    EXPECT_EQ(ParentOf(group, pl1), coyA);
}

// Two orders of one unit changed this minute: one event, for the first, with
// both as boss tasks; a unit ordered last time and not now is released.
TEST_F(PlayerPlanTest, OneEventPerUnitCarriesAllItsOrdersAndAnUnorderedUnitIsReleased)
{
    ScenTask* first = Order(coyA, kTaskDefend, 1);
    ScenTask* second = Order(coyA, kTaskHold, 2);
    ScenTask* other = Order(coyB, kTaskDefend, 3);
    plan->SendOrders(nullptr);
    const auto events = PlayerEvents(coyA);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(BossTasks(*events[0]), (std::vector<const ScenTask*>{first, second}));
    EXPECT_EQ(events[0]->GetSender(), hq);
    EXPECT_EQ(events[0]->GetSource(), ScenReceiveOrdersEvent::kPlayerPlan);
    EXPECT_TRUE(coyA->IsInPlayerPlan());
    EXPECT_TRUE(coyB->IsInPlayerPlan());
    EXPECT_EQ(plan->GetOrderedUnits().size(), 2u);

    // B Company's order is gone: its event is cancelled and it plans on its own.
    ScenReceiveOrdersEvent* pending = PlayerEvents(coyB).at(0);
    CPtr<ScenReceiveOrdersEvent> keep(pending);
    plan->RemoveTask(other);
    other->Delete();
    plan->SendOrders(nullptr);
    EXPECT_FALSE(coyB->IsInPlayerPlan());
    EXPECT_TRUE(PlayerEvents(coyB).empty());
    ASSERT_EQ(plan->GetOrderedUnits().size(), 1u);
    EXPECT_EQ(plan->GetOrderedUnits()[0].Get(), coyA);
}

// A new order goes out even past a pending event; a minor change waits for the
// pending one, then goes with refresh 1 and no delay.
TEST_F(PlayerPlanTest, ANewOrderPassesAPendingEventAndAMinorChangeWaitsForIt)
{
    ScenTask* order = Order(coyA, kTaskDefend, 1);
    plan->SendOrders(nullptr);
    ASSERT_EQ(PlayerEvents(coyA).size(), 1u);
    EXPECT_EQ(PlayerEvents(coyA)[0]->GetDelayFlag(), 1);
    EXPECT_EQ(PlayerEvents(coyA)[0]->GetRevisionFlag(), 0);
    plan->SendOrders(nullptr);
    EXPECT_EQ(PlayerEvents(coyA).size(), 2u);

    order->SetVersionStamp(ZRDateTime(kNow), true);
    order->SetChangeKind(3);
    plan->SendOrders(nullptr);
    EXPECT_EQ(PlayerEvents(coyA).size(), 2u);
    for (ScenReceiveOrdersEvent* event : PlayerEvents(coyA))
        event->Cancel();
    plan->SendOrders(nullptr);
    const auto events = PlayerEvents(coyA);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetRevisionFlag(), 1);
    EXPECT_EQ(events[0]->GetDelayFlag(), 0);
}

// An order not stamped this minute, or one whose change its mission plan has
// seen, sends nothing; the game plan's without-delay flag clears the delay.
TEST_F(PlayerPlanTest, OnlyFreshUnseenOrdersGoOutAndTheWithoutDelayFlagClearsTheDelay)
{
    ScenTask* order = Order(coyA, kTaskDefend, 1);
    struct Case {
        const char* name;
        bool stale;
        bool seen;
        bool committed;
        size_t events;
        int delayFlag;
    };
    for (const Case& c : {Case{"stale", true, false, false, 0, 0}, Case{"seen", false, true, false, 0, 0},
                          Case{"with delay", false, false, false, 1, 1},
                          Case{"without delay", false, false, true, 1, 0}}) {
        SCOPED_TRACE(c.name);
        scenario->SetCurrentTime(ZRDateTime(c.stale ? kNow + 1 : kNow));
        CPtr<ScenMissionPlan> mission;
        if (c.seen) {
            scentest::MissionSetup setup;
            setup.boss = order;
            mission = scentest::AddMissionPlan(*coyA->GetOpPlan(), setup);
            mission->SetSeenVersion(order->GetVersionCount());
            mission->SetSeenMajorVersion(order->GetMajorVersionCount());
        }
        GamePlan gamePlan(side);
        auto* gameTask = new GameTask(&gamePlan, 1);
        gamePlan.AppendTask(gameTask);
        if (c.committed)
            gameTask->MarkCommitted();
        plan->SendOrders(&gamePlan);
        const auto events = PlayerEvents(coyA);
        ASSERT_EQ(events.size(), c.events);
        if (c.events) {
            EXPECT_EQ(events[0]->GetDelayFlag(), c.delayFlag);
        }
        for (ScenReceiveOrdersEvent* event : events)
            event->Cancel();
        if (mission) {
            coyA->GetOpPlan()->RemoveMissionPlan(mission.Get());
            mission->Delete();
        }
    }
    scenario->SetCurrentTime(ZRDateTime(kNow));
}

TEST_F(PlayerPlanTest, TheGamePlansTasksBecomeOrdersAndEndedOrDroppedTasksLoseThem)
{
    GamePlan gamePlan(side);
    auto add = [&](ScenRealForce* unit, int id, uint32_t end) {
        auto* task = new GameTask(&gamePlan, id);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(unit);
        task->SetType(kTaskDefend);
        task->SetStartTime(ZRDateTime(kNow));
        task->SetEndTime(ZRDateTime(end));
        task->SetLocation({3000, 3000});
        gamePlan.AppendTask(task);
        return task;
    };
    add(coyA, 21, kEnd - 100);
    add(coyB, 22, kEnd - 100);
    coyB->SetStatus(ScenBaseForce::kStatusReinforcement);
    GamePlan sent;
    gamePlan.MakeSendCopy(sent);
    plan->RefreshFromGamePlan(sent);
    // B Company is not on the map: its task is passed over.
    ASSERT_EQ(plan->GetTasks().size(), 1u);
    ScenTask* order = plan->FindTaskByGameId(21);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetTaskClass(), kTaskClassPlayer);
    EXPECT_EQ(order->GetForce(), coyA);
    EXPECT_EQ(order->GetType(), kTaskDefend);
    EXPECT_EQ(order->GetWaypoints().back(), Point(3000, 3000));
    EXPECT_EQ(plan->FindTaskByGameId(22), nullptr);
    // The top unit has no order: its op plan's group copies the free forces.
    EXPECT_TRUE(hq->GetOpPlanForceGroup()->HasSameForces(*plan->GetFreeForces()));
    EXPECT_FALSE(hq->GetOpPlanForceGroup()->Contains(coyA));

    // The task has ended by the next refresh: its order goes.
    scenario->SetCurrentTime(ZRDateTime(kEnd - 100));
    CPtr<ScenTask> kept(order);
    gamePlan.MakeSendCopy(sent);
    plan->RefreshFromGamePlan(sent);
    EXPECT_TRUE(plan->GetTasks().empty());
    EXPECT_EQ(order->GetDatabase(), nullptr);
    scenario->SetCurrentTime(ZRDateTime(kNow));
}

TEST_F(PlayerPlanTest, IdsAreRenumberedInOrderAndClearingReleasesTheUnits)
{
    ScenTask* first = Order(coyA, kTaskDefend, 7);
    ScenTask* second = Order(coyB, kTaskDefend, 7);
    EXPECT_EQ(plan->FindTaskByGameId(7), first);
    EXPECT_EQ(plan->FindTaskByGameId(8), nullptr);
    ResetGameTaskIDs(40);
    plan->RenumberGameIds();
    EXPECT_EQ(first->GetPlayerPlanIndex(), 40);
    EXPECT_EQ(second->GetPlayerPlanIndex(), 41);

    plan->SendOrders(nullptr);
    ASSERT_TRUE(coyA->IsInPlayerPlan());
    CPtr<ScenTask> keep(first);
    plan->ClearOrders();
    EXPECT_FALSE(coyA->IsInPlayerPlan());
    EXPECT_FALSE(coyB->IsInPlayerPlan());
    EXPECT_TRUE(plan->GetTasks().empty());
    EXPECT_TRUE(plan->GetOrderedUnits().empty());
    EXPECT_EQ(first->GetDatabase(), nullptr);
    for (ScenRealForce* unit : {coyA, coyB})
        for (ScenReceiveOrdersEvent* event : PlayerEvents(unit))
            event->Cancel();
}

// The top unit's orders from its side: with No Staff Support the player's own
// orders go out; with Total Staff Management the top unit plans from them.
TEST_F(PlayerPlanTest, TheTopUnitsSideOrdersGoToThePlayerOrToTheStaff)
{
    ScenTask* sideTask = scentest::AddSideTask(*side, kTaskDefend, hq, Point(5000, 5000), kNow, kNow, kEnd - 100);
    sideTask->SetStatus(kTaskCurrent);
    // What the vector held before goes.
    std::vector<CPodPtr<ScenTask>> collected{CPodPtr<ScenTask>(sideTask)};
    plan->CollectSideOrders(collected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].Get(), sideTask);

    Order(coyA, kTaskDefend, 1);
    plan->ReceiveOrders(ScenReceiveOrdersEvent::kOwnPlan, nullptr, 0, 1, nullptr);
    ASSERT_EQ(plan->GetReceivedOrders().size(), 1u);
    EXPECT_EQ(plan->GetReceivedOrders()[0].Get(), sideTask);
    EXPECT_EQ(PlayerEvents(coyA).size(), 1u);
    EXPECT_EQ(HqPlan().FindByBossTask(sideTask), nullptr);

    player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    plan->ReceiveOrders(ScenReceiveOrdersEvent::kOwnPlan, nullptr, 0, 1, nullptr);
    EXPECT_NE(HqPlan().FindByBossTask(sideTask), nullptr);
    for (ScenReceiveOrdersEvent* event : PlayerEvents(coyA))
        event->Cancel();
}

TEST_F(PlayerPlanTest, DeletingThePlanTakesItsGroupsAndOrdersAlong)
{
    ScenTask* order = Order(coyA, kTaskDefend, 1);
    CPtr<ScenTask> keepOrder(order);
    CPtr<ScenForceGroup> group(plan->GetForceGroup());
    CPtr<ScenForceGroup> free(plan->GetFreeForces());
    CPtr<ScenPlayerPlan> keep(plan);
    player->Delete();
    for (const CPodPersistent* object : {static_cast<const CPodPersistent*>(plan), static_cast<const CPodPersistent*>(order),
                                         static_cast<const CPodPersistent*>(group.Get()),
                                         static_cast<const CPodPersistent*>(free.Get()),
                                         static_cast<const CPodPersistent*>(player)})
        EXPECT_EQ(object->GetDatabase(), nullptr);
    EXPECT_FALSE(command->HasPlayer(player));
}

// The stored form round-trips; a file of 104 has no free forces, and the step
// after loading gives the plan a new, empty group.
TEST_F(PlayerPlanTest, TheStoredFormRoundTripsAndAnOldFileGetsAnEmptyFreeForcesGroup)
{
    Order(coyA, kTaskDefend, 1);
    plan->ReceiveOrders(ScenReceiveOrdersEvent::kOwnPlan, nullptr, 0, 1, nullptr);
    for (int32_t version : {163, 105, 104}) {
        SCOPED_TRACE(version);
        CPtr<ScenPlayerPlan> copy(new ScenPlayerPlan());
        db.Add(copy);
        ASSERT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*plan, version, &db), version, &db), 0u);
        EXPECT_EQ(copy->GetPlayer(), player);
        EXPECT_EQ(copy->GetForceGroup(), plan->GetForceGroup());
        EXPECT_EQ(copy->GetTasks().size(), 1u);
        EXPECT_EQ(copy->GetOrderedUnits().size(), 1u);
        EXPECT_EQ(copy->GetFreeForces(), version > 104 ? plan->GetFreeForces() : nullptr);
        ScenPlayerPlan::RepairOldPlans(db, *scenario, version);
        ASSERT_NE(copy->GetFreeForces(), nullptr);
        if (version <= 104) {
            EXPECT_NE(copy->GetFreeForces(), plan->GetFreeForces());
            EXPECT_FALSE(copy->GetFreeForces()->HasRootForce());
            EXPECT_EQ(copy->GetFreeForces()->GetDatabase(), &db);
            copy->GetFreeForces()->Delete();
        }
        db.Remove(copy);
    }
    for (ScenReceiveOrdersEvent* event : PlayerEvents(coyA))
        event->Cancel();
}

} // namespace
