// The send-orders action: its plan on the wire, and the received plan applied
// to the player's orders.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenTaskCodes.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNSendOrdersAction.h"
#include "support/PodArchiveSupport.h"

using namespace orderstest;

namespace {

// Builds a plan of three defend tasks, numbered 11 to 13 and placed at (100, 100), (200, 100) and
// (300, 100), and follows it to a player's orders. One test sends it as a network message through
// a byte buffer and reads it back; the other makes the send copy directly and applies it twice,
// before and after edits. Both rest on the change flags: a task whose changes are cleared is left
// out of the copy, so the place of ClearChanges decides what travels.
class SendOrdersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.SetSide(world.side);
        world.side->CopyOnMapGroupToPlanOwn(plan);
        for (int i = 1; i <= 3; ++i) {
            auto* task = new GameTask(&plan, 10 + i);
            task->GetForceGroup().SetRootForceWithMatchingSubordinates(world.units[i]);
            task->SetType(kTaskDefend);
            task->SetStartTime(kStart);
            task->SetEndTime(kEnd);
            task->SetLocation({100 * i, 100});
            plan.AppendTask(task);
        }
    }

    OrdersWorld world;
    GamePlan plan;
};

TEST_F(SendOrdersTest, TheActionCarriesTheSendCopyAcrossTheWire)
{
    plan.GetTasks()[0]->ClearChanges();
    GNSendOrdersAction action;
    action.CaptureOrders(plan);
    EXPECT_EQ(action.GetPlan().GetTasks().size(), 2u);

    // The holder below starts empty, so the reading archive has to make the action itself; the
    // type is registered before either transfer.
    RegisterGNSendOrdersAction();
    std::vector<uint8_t> bytes;
    CPtr<NetMessage> sent(new GNSendOrdersAction());
    static_cast<GNSendOrdersAction&>(*sent).CaptureOrders(plan);
    GNMemoryOutputNetWriteArchive out(bytes, 163);
    out.TransferMessage(sent);
    CPtr<NetMessage> holder;
    GNMemoryInputNetReadArchive in(bytes, 163);
    in.TransferMessage(holder);
    // Nothing left over means the reader took exactly what the writer wrote; a field handled on
    // one side alone would show here.
    EXPECT_EQ(in.GetRemaining(), 0u);
    auto* receivedAction = dynamic_cast<GNSendOrdersAction*>(holder.Get());
    ASSERT_NE(receivedAction, nullptr);
    GNSendOrdersAction& received = *receivedAction;
    ASSERT_EQ(received.GetPlan().GetTasks().size(), 2u);
    EXPECT_EQ(received.GetPlan().GetTasks()[0]->GetTaskID(), 12);
    EXPECT_EQ(received.GetPlan().GetTasks()[1]->GetLocation(), ZRPoint<int32_t>(300, 100));
    // The ID list still names 11, though that task did not travel, so an unchanged task can be
    // told from a removed one.
    EXPECT_EQ(received.GetPlan().GetTaskIDs(), (std::vector<int32_t>{11, 12, 13}));
    // The side resolves in the running scenario, the receiver's own.
    EXPECT_EQ(received.GetPlan().GetSide(), world.side);
}

TEST_F(SendOrdersTest, TheReceivedPlanBecomesThePlayersOrders)
{
    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>(world.Db());
    ScenPlayerPlan* orders = AddNew<ScenPlayerPlan>(world.Db());
    orders->Initialise(player);

    GNPlan sent;
    plan.MakeSendCopy(sent);
    orders->RefreshFromGamePlan(sent);
    ASSERT_EQ(orders->GetTasks().size(), 3u);
    EXPECT_EQ(orders->GetTasks()[2]->GetPlayerPlanIndex(), 13);
    EXPECT_EQ(orders->GetTasks()[2]->GetForce(), world.units[3]);
    EXPECT_EQ(orders->GetTasks()[2]->GetType(), kTaskDefend);

    // An edit reaches its order; a task gone from the plan takes its order with it.
    plan.ClearChanges();
    plan.GetTasks()[0]->SetFrontage(1200);
    plan.RemoveTask(plan.GetTasks()[2], true, true);
    // The copy is used a second time and must lose its old tasks: it ends with task 11 alone.
    plan.MakeSendCopy(sent);
    ASSERT_EQ(sent.GetTasks().size(), 1u);
    orders->RefreshFromGamePlan(sent);
    std::vector<int> ids;
    // Entries that resolve to null are skipped, so this gathers the surviving orders. Order 12
    // stays although the copy held no task for it.
    for (const CPodIDPtr<ScenTask>& entry : orders->GetTasks())
        if (entry.Get())
            ids.push_back(entry.Get()->GetPlayerPlanIndex());
    EXPECT_EQ(ids, (std::vector<int>{11, 12}));
    EXPECT_EQ(orders->GetTasks()[0]->GetFrontage(), 1200);
}

}  // namespace
