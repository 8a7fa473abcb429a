// The player's orders on the bundled demo: the plan filled from the human
// player's orders when the game is loaded, a task edited and sent through the
// single-player session, and the orders carried out by the game loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../documents/DocumentTestSupport.h"
#include "../gameloop/LoopTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "simulation/ScenReport.h"
#include "session/game/GNSendOrdersAction.h"
#include "support/PodArchiveSupport.h"

namespace {

using documenttest::ProgramFolder;
using looptest::PumpUntil;

constexpr const char* kPlayerHQ = "78th Infantry Division HQ";

const ScenTask* OrderWithId(const ScenPlayerPlan& plan, int32_t id)
{
    for (const CPodIDPtr<ScenTask>& entry : plan.GetTasks())
        if (entry.Get() && entry.Get()->GetPlayerPlanIndex() == id)
            return entry.Get();
    return nullptr;
}

class OrdersOnTheDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = CreateGameDocumentForScenario(folder.Demo());
        ASSERT_NE(document, nullptr);
        CPodDatabase& database = *document->GetScenarioDatabase();
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && std::string(it.Current()->GetHQName()) == kPlayerHQ)
                command = it.Current();
        ASSERT_NE(command, nullptr);
        CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
        database.Add(player.Get());
        player->SetName(kPlayerHQ);
        player->SetCommand(command);
        human = player.Get();
        CPtr<ScenPlayerPlan> orders(new ScenPlayerPlan());
        database.Add(orders.Get());
        orders->Initialise(human);
        human->SetPlayerPlan(orders.Get());
        // Two standing orders of the headquarters' own unit, with game-task ids
        // that a saved game does not keep.
        ScenSide* side = command->GetSide();
        for (int type : {kTaskDefend, kTaskMove}) {
            ScenTask* order = side->CreateSideTask(type);
            order->GetForceGroup()->SetRootForce(command->GetHQUnit());
            order->SetStartTime(document->GetScenario()->GetCurrentTime());
            order->SetEndTime(document->GetScenario()->GetEndTime());
            order->SetPlayerPlanIndex(77);
            orders->GetTasks().push_back(CPodIDPtr<ScenTask>(order));
        }
    }
    void TearDown() override { document.reset(); }

    ProgramFolder folder;
    GNSinglePlayerNetwork network{true};
    std::unique_ptr<Win32GameDocument> document;
    ScenCommand* command = nullptr;
    ScenHumanPlayer* human = nullptr;
};

TEST_F(OrdersOnTheDemo, TheLoadedPlanIsEditedSentAndCarriedOut)
{
    ResetGameTaskIDs(500);
    document->LoadGame(human, true);
    ScenPlayerPlan& orders = *human->GetPlayerPlan();
    GamePlan& plan = *document->GetGamePlan();

    // Numbered afresh from 1 and copied into the plan, each with its marker.
    ASSERT_EQ(plan.GetTasks().size(), 2u);
    EXPECT_EQ(plan.GetSide(), command->GetSide());
    for (int i = 0; i < 2; ++i) {
        const GameTask& task = *plan.GetTasks()[i];
        EXPECT_EQ(task.GetTaskID(), i + 1);
        EXPECT_EQ(orders.GetTasks()[i].Get()->GetPlayerPlanIndex(), i + 1);
        EXPECT_EQ(task.GetTaskType(), orders.GetTasks()[i].Get()->GetType());
        EXPECT_EQ(task.GetForce(), command->GetHQUnit());
        EXPECT_FALSE(task.IsModified());
        ASSERT_NE(task.GetAnimTask(), nullptr);
        EXPECT_EQ(task.GetAnimTask()->GetGameTask(), &task);
    }
    EXPECT_EQ(plan.GetGroup(GamePlan::kOwnOnMapGroup).GetRootForce(),
              command->GetSide()->GetOnMapForceGroup()->GetRootForce());

    GameTask& edited = *plan.GetTasks()[1];
    edited.SetPriority(CPodFloat(2.5));
    edited.SetAggression(CPodFloat(0.9));
    edited.SetRestLevel(0);
    edited.NotifyEdited();

    // What the session receives is the plan written and read back.
    GNSendOrdersAction sent;
    sent.CaptureOrders(plan);
    CPtr<GNAction> received = GNSinglePlayerNetwork::Clone(sent);
    ASSERT_NE(received.Get(), nullptr);
    auto& receivedPlan = static_cast<GNSendOrdersAction*>(received.Get())->GetPlan();
    EXPECT_EQ(podtest::StoreBytes(receivedPlan), podtest::StoreBytes(sent.GetPlan()));
    ASSERT_EQ(receivedPlan.GetTasks().size(), 1u);
    EXPECT_EQ(receivedPlan.GetTaskIDs(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(receivedPlan.GetSide(), command->GetSide());

    document->SendOrders();
    EXPECT_FALSE(edited.IsModified());
    EXPECT_EQ(edited.GetChangeLevel(), 0);
    // The game loop carries the orders out at its next cycle, paused or not.
    ASSERT_TRUE(PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    document->StopGame();
    const ScenTask* order = OrderWithId(orders, 2);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetPriority(), CPodFloat(2.5));
    EXPECT_EQ(order->GetAggression(), CPodFloat(0.9));
    EXPECT_EQ(order->GetRestLevel(), 0);
    ASSERT_NE(OrderWithId(orders, 1), nullptr);
    EXPECT_EQ(OrderWithId(orders, 1)->GetPriority(), CPodFloat(1.0));
}

// A fire task that has run out becomes a Defend at the next game minute, and
// the orders go out by themselves.
TEST_F(OrdersOnTheDemo, AnExpiredFireTaskIsSentAtTheNextMinute)
{
    document->LoadGame(human, true);
    GamePlan& plan = *document->GetGamePlan();
    auto* fire = new GameTask(&plan);
    fire->GetForceGroup().SetRootForce(command->GetHQUnit());
    fire->SetType(kTaskFire);
    fire->SetStartTime(document->GetScenario()->GetCurrentTime());
    fire->SetEndTime(document->GetScenario()->GetCurrentTime());
    fire->SetLocation(command->GetHQUnit()->GetLocation());
    plan.AppendTask(fire);
    const int32_t id = fire->GetTaskID();
    plan.ClearChanges();

    document->SetGameSpeed(4);
    ASSERT_TRUE(PumpUntil([&] { return fire->GetTaskType() == kTaskDefend; }));
    EXPECT_FALSE(fire->IsModified());
    EXPECT_TRUE(fire->IsCommitted());
    // Submitted with the expiry; the model is read once the loop has stopped.
    ASSERT_TRUE(PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    document->StopGame();
    const ScenTask* order = OrderWithId(*human->GetPlayerPlan(), id);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetType(), kTaskDefend);
}

// The player's headquarters and two of its units are given a Move by a click;
// a way-point dragged onto ground they cannot use comes back moved, the
// player is told at the next cycle, and the order goes out.
TEST_F(OrdersOnTheDemo, AClickedOrderIsAdjustedReportedAndSent)
{
    // A new game: the sides' forces on the map are found as it starts.
    document->LoadGame(human, false);
    GamePlan& plan = *document->GetGamePlan();
    ScenRealForce* hq = command->GetHQUnit();
    const ScenForceGroup& tree = plan.GetGroup(GamePlan::kCommandTreeGroup);
    // Its units as the side has them: the standing orders hold the
    // headquarters' unit alone.
    const ScenForceNode* hqNode = plan.GetGroup(GamePlan::kOwnOnMapGroup).FindNode(hq);
    ASSERT_NE(hqNode, nullptr);
    std::vector<ScenBaseForce*> selected;
    for (const ScenForceNode* child : hqNode->GetChildren())
        if (selected.size() < 2 && child->GetObject() && tree.Contains(child->GetObject()))
            selected.push_back(child->GetObject());
    // The headquarters last: the most senior leads whatever the order of picking.
    selected.push_back(hq);
    ASSERT_EQ(selected.size(), 3u);

    const ZRPoint<int32_t> click = hq->GetLocation();
    GameTask* task = plan.CreateTaskForSelection(kTaskMove, click, selected, {}, true);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetForce(), hq);
    for (ScenBaseForce* unit : selected)
        EXPECT_TRUE(task->GetForceGroup().Contains(unit));
    EXPECT_TRUE(task->IsModified());
    ASSERT_NE(task->GetAnimTask(), nullptr);

    // Ground the headquarters' group cannot use, nearest first.
    const int movementClass = task->GetForceGroup().GetValues()->GetMovementClass();
    const MapMovementTable* table = document->GetScenario()->GetMovementTable(movementClass, 0);
    ASSERT_NE(table, nullptr);
    ZRPoint<int32_t> blocked = ZRPoint<int32_t>::Null();
    for (int r = 100; r < 20000 && blocked.IsNull(); r += 100)
        for (int dx = -r; dx <= r && blocked.IsNull(); dx += 100)
            for (int dy : {-r, r}) {
                const ZRPoint<int32_t> p(click.GetX() + dx, click.GetY() + dy);
                if (p.GetX() > 0 && p.GetY() > 0 && !table->IsPassableAt(p)) {
                    blocked = p;
                    break;
                }
            }
    ASSERT_FALSE(blocked.IsNull());
    const size_t reportsBefore = human->GetReports().size();
    task->ClearChanges();
    task->MoveWaypoint(task->GetWaypointCount() - 1, blocked);
    EXPECT_NE(task->GetLocation(), blocked);
    EXPECT_TRUE(table->IsPassableAt(task->GetLocation()) ||
                document->GetScenario()->GetMovementTable(movementClass, 2)->IsPassableAt(task->GetLocation()));
    EXPECT_EQ(task->GetChangeLevel(), 8);

    document->SendOrders();
    EXPECT_FALSE(task->IsModified());
    ASSERT_TRUE(PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    document->StopGame();
    ASSERT_GT(human->GetReports().size(), reportsBefore);
    EXPECT_STREQ(human->GetReports()[reportsBefore].Get()->GetText(),
                 "Sir, 78th Infantry Division HQ's orders have been adjusted to the nearest reachable location.");
    const ScenTask* order = OrderWithId(*human->GetPlayerPlan(), task->GetTaskID());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetType(), kTaskMove);
    EXPECT_EQ(order->GetForceGroup()->GetRootForce(), hq);
}

// Orders the player sends for what his command does not hold, forged on the
// way: another side's unit leading the task or below the player's own, or the
// plan named as the other side's. The game gives no such order and the
// other unit stays out of every player's plan; the honest order goes out.
TEST_F(OrdersOnTheDemo, OrdersNamingAnotherCommandsUnitsOrSideAreRefused)
{
    document->LoadGame(human, true);
    GamePlan& plan = *document->GetGamePlan();
    ScenRealForce* hq = command->GetHQUnit();
    ScenSide* otherSide = command->GetSide()->GetOpposingSide();
    ASSERT_NE(otherSide, nullptr);
    ScenRealForce* foreign = nullptr;
    for (CPodClassIterator<ScenCommand> it(*document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        if (it.Current()->GetSide() == otherSide && it.Current()->GetHQUnit())
            foreign = it.Current()->GetHQUnit();
    ASSERT_NE(foreign, nullptr);
    enum Forgery { kNone, kForeignLead, kForeignBelow, kForeignSide };
    std::vector<std::pair<Forgery, int32_t>> sent;
    for (const Forgery forgery : {kForeignLead, kForeignBelow, kForeignSide, kNone}) {
        auto* move = new GameTask(&plan);
        move->GetForceGroup().SetRootForce(forgery == kForeignLead ? foreign : hq);
        if (forgery == kForeignBelow)
            move->GetForceGroup().AddChild(foreign);
        move->SetType(kTaskMove);
        move->SetStartTime(document->GetScenario()->GetCurrentTime());
        move->SetEndTime(document->GetScenario()->GetEndTime());
        move->SetWaypoints({hq->GetLocation() + ZRPoint<int32_t>(150, -250)});
        move->MarkChanged(8);
        plan.AppendTask(move);
        GNSendOrdersAction action;
        action.SetActingPlayer();
        action.CaptureOrders(plan);
        if (forgery == kForeignSide)
            action.GetPlan().SetSide(otherSide);
        network.SubmitAction(action);
        // Each action carries its own task alone.
        move->SetModified(false);
        sent.emplace_back(forgery, move->GetTaskID());
    }
    ASSERT_TRUE(PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    document->StopGame();
    for (const auto& [forgery, id] : sent)
        EXPECT_EQ(OrderWithId(*human->GetPlayerPlan(), id) != nullptr, forgery == kNone) << forgery;
    EXPECT_FALSE(foreign->IsInPlayerPlan());
}

} // namespace
