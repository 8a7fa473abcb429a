// The task edit pane in the game window over the demo: a Move the plan makes
// for one of the player's battalions, its way-point selected, is edited in the
// pane; half a second after the last edit the window sends the plan once, and
// the order the game carries out is the one edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../app/gameloop/LoopTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/FGNotificationCodes.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/orders/FGAngleControl.h"
#include "frontend/orders/FGTaskTimingControl.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGTaskEditPane.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

namespace {

// Drains the queue before returning: the empty loop body is enough, since PumpOneMessage handles
// one message per call and returns false when none is left. Checks made afterwards see the window
// with its posted work done.
void PumpDemoWindow()
{
    while (platform::PumpOneMessage()) {
    }
}

// The demo with the player's orders really sent, and each send counted.
class SendingGame : public scentest::OpenedGame {
public:
    using scentest::OpenedGame::OpenedGame;
    // Counts and stamps before handing on to the base, so the orders still reach the game as usual
    // and the test only observes. The count goes up at the call itself, before anything is known
    // of how the send went.
    void SendOrders() override
    {
        ++sent;
        // Read through the platform clock, which SetUp points at the fixture's manual clock, so
        // the value can be subtracted from clock.Ticks() in the test.
        sentAt = platform::GetClock().Ticks();
        scentest::OpenedGame::SendOrders();
    }
    // A running total for the whole life of the game object. A test therefore takes its own
    // baseline first and compares against that, not against zero.
    int sent = 0;
    std::uint32_t sentAt = 0;
};

class DemoTop : public platform::Window {
public:
    DemoTop() : platform::Window("EditPaneDemoTop") {}
};

class TaskEditPaneOnTheDemo : public ::testing::Test {
protected:
    // The platform is prepared before anything that uses it: sound, resources, clock and screen
    // size first, then the game, then the window that is built over the game. A failed ASSERT ends
    // SetUp early and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::RegisterResourceModule(&FrontEndResources());
        platform::SetClock(&clock);
        platform::SetScreenSize({1024, 768});
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
        game = std::make_unique<SendingGame>(
            scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"), options);
        game->StartGameLoop();
        game->InitialiseMapDrawing(false);
        game->SetGameSpeed(0);
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(top, 0, "Halberd", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768},
                                             nullptr, 0));
        window = std::make_unique<FGGameWindow>(*game);
        ASSERT_TRUE(window->Create(&top));
        PumpDemoWindow();
    }
    // Takes things down from the user inward. The selection goes first, as it refers to the
    // way-point; then the window, which holds a reference to the game; then the task markers, and
    // the game last of all. The null check covers a SetUp that stopped before the window was made.
    void TearDown() override
    {
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        ToolSelections::DeliverChangeNotice();
        if (window) {
            window->DestroyGameWindow();
            window.reset();
        }
        platform::DestroyWindow(top);
        PumpDemoWindow();
        wayPoint = nullptr;
        marker = nullptr;
        game.reset();
        // The platform holds a bare pointer to the clock, a member of this fixture. It has to be
        // taken back here, or it would dangle once the fixture is destroyed.
        platform::SetClock(nullptr);
        Win32ScenarioDocument::SetProgramFolder("");
    }
    // Moves the manual clock first and pumps second, so that work which has fallen due by the new
    // time is handled before the caller checks anything.
    void Advance(std::uint32_t ms)
    {
        clock.Advance(ms);
        PumpDemoWindow();
    }

    // Members are destroyed in reverse order of declaration, so the network and the clock outlive
    // the game and the window declared below them.
    GNSinglePlayerNetwork network{true};
    platform::ManualClock clock{1000};
    std::unique_ptr<SendingGame> game;
    DemoTop top;
    std::unique_ptr<FGGameWindow> window;
    // Filled only when the plan gave the new task no animation object of its own; otherwise it
    // stays null and the task's own is used.
    CPtr<GameAnimTask> marker;
    CPtr<GameAnimWayPoint> wayPoint;
};

// Finds the order by the id it has in the player's plan, skipping empty entries, and gives nullptr
// when no order has that id. The player must already have a plan, as the result of GetPlayerPlan
// is used unchecked; the test creates one if the demo brings none.
const ScenTask* PlayerOrder(const ScenHumanPlayer& player, int32_t id)
{
    for (const CPodIDPtr<ScenTask>& entry : player.GetPlayerPlan()->GetTasks())
        if (entry.Get() && entry.Get()->GetPlayerPlanIndex() == id)
            return entry.Get();
    return nullptr;
}

} // namespace

TEST_F(TaskEditPaneOnTheDemo, APlannedMoveEditedInThePaneIsSentOnceAndCarriedOutAsEdited)
{
    GamePlan* plan = game->GetGamePlan();
    ASSERT_NE(plan, nullptr);
    ScenRealForce* battalion = nullptr;
    // Takes the first battalion in the side's list, so the test depends on no unit name. Empty
    // entries and units without an establishment record are passed over before the size is read.
    for (const CPodIDPtr<ScenRealForce>& entry : game->GetPlayerSide()->GetForces())
        if (ScenRealForce* unit = entry.Get(); unit && unit->GetEstabForce() &&
                                               unit->GetEstabForce()->GetSize() == kSizeBattalion) {
            battalion = unit;
            break;
        }
    ASSERT_NE(battalion, nullptr) << "the player commands a battalion";
    // with the staff's support none of the units would be the player's to order
    game->GetHumanPlayer()->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    // the player's standing orders, into which the game carries what is sent
    ScenHumanPlayer* human = game->GetHumanPlayer();
    if (!human->GetPlayerPlan()) {
        CPtr<ScenPlayerPlan> orders(new ScenPlayerPlan());
        game->GetScenarioDatabase()->Add(orders.Get());
        orders->Initialise(human);
        human->SetPlayerPlan(orders.Get());
    }
    // orders take their time to come down (the demo's opening runs without it)
    ScenScenario::Get()->SetDelayFactor(CPodFloat(1.0));
    game->RefreshPlanFromSide();
    plan->RebuildGroups();
    ZRPoint<int32_t> goal = battalion->GetLocation();
    goal.SetX(goal.GetX() + 1500);
    GameTask* task = plan->CreateTaskForSelection(kTaskMove, goal, {battalion}, {}, true);
    ASSERT_NE(task, nullptr);
    // The way-point below needs an animation task to belong to. If the plan made none, the test
    // builds one and fills it from the task, so both paths end with a usable object in shown.
    if (!task->GetAnimTask()) {
        marker = new GameAnimTask(task, GameAnimTask::kPlayerOrder);
        marker->GetData().ReadFromGameTask(*task);
    }
    GameAnimTask* shown = task->GetAnimTask() ? task->GetAnimTask() : marker.Get();
    wayPoint = new GameAnimWayPoint(shown, *task, 0);
    // Wipes the marks left by creating the task. Without this the later checks for the modified
    // flag could pass before the pane had changed anything.
    task->ClearChanges();
    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedWayPoint(wayPoint.Get(), 14));
    // The selection change reaches the pane through this notice. The pane's id is then checked
    // before the static_cast below, which would not notice a wrong type by itself.
    ToolSelections::DeliverChangeNotice();
    PumpDemoWindow();
    FGDataSummaryControl* summary = window->GetSideBar()->GetDataSummary();
    ASSERT_NE(summary->GetCurrentPane(), nullptr);
    ASSERT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kTaskEditPaneId);
    auto* pane = static_cast<FGTaskEditPane*>(summary->GetCurrentPane());
    // The earliest start offered waits for the orders to come down to the
    // battalion: its inherited and force delays from the order's start.
    const uint32_t now = ScenScenario::Get()->GetCurrentTime().GetMinutes();
    const uint32_t delay = (battalion->GetInheritedOrdersDelay(true) +
                            battalion->GetForceOrdersDelay(&task->GetForceGroup(), CPodFloat(1.0), true))
                               .GetMinutes();
    // The delay must exceed five minutes for the next check to mean much. With now and the start
    // both at 100, a delay of 20 gives max(105, 120) = 120, whereas a delay of 3 would give 105
    // and leave the delay untested.
    ASSERT_GT(delay, 5u) << "the orders take time to pass down";
    ASSERT_TRUE(pane->GetStartAtControl()->IsEnabled());
    EXPECT_EQ(pane->GetStartAtControl()->GetMinimum().GetMinutes(),
              std::max(now + 5, task->GetStartTime().GetMinutes() + delay));
    // Lets a send still waiting from the setup go out before the baseline is taken, so that the
    // count afterwards belongs to the edits below.
    Advance(1000);
    const int sentBefore = game->sent;

    // formation, speed, route, the end a step later and the facing, each
    // reaching the task at once with its change level and the modified flag
    auto radio = [&](std::uint32_t id) {
        auto* button = dynamic_cast<KSRadioButtonControl*>(pane->GetControl(id));
        ASSERT_NE(button, nullptr) << id;
        button->Select(true);
        pane->ReceiveNotification(kKSNotify_RadioButtonClicked, button);
    };
    FGFormationButtonControl* arrowhead = nullptr;
    for (FGFormationButtonControl* button : pane->GetFormationButtons())
        if (button->GetFormation() == 5)
            arrowhead = button;
    ASSERT_NE(arrowhead, nullptr);
    arrowhead->Select(true);
    pane->ReceiveNotification(kKSNotify_RadioButtonClicked, arrowhead);
    EXPECT_EQ(task->GetFormationType(), 5);
    EXPECT_TRUE(task->IsModified());
    EXPECT_GT(task->GetChangeLevel(), 0);
    radio(1150);
    radio(1160);
    EXPECT_EQ(task->GetMoveRate(), 0);
    EXPECT_EQ(task->GetRouteType(), 4);
    // Kept from before the edit, because the value given to the control, the task's new end and
    // the final order are all measured from it: an end of 600 minutes becomes 540 in all three.
    const ZRDateTime end = task->GetEndTime();
    FGTaskDateTimeControl* endControl = pane->GetEndControl();
    endControl->SetValue(ZRDateTime(end.GetMinutes() - 60));
    pane->ReceiveNotification(kFGNotify_TaskTimingChanged, endControl);
    EXPECT_EQ(task->GetEndTime().GetMinutes(), end.GetMinutes() - 60);
    pane->GetFacingDial()->SetAuto(false);
    pane->GetFacingDial()->SetAngle(1.0);
    // Read before the last notification, so that the gap measured later cannot come out shorter
    // than the true one, even if the game thread moves the clock meanwhile.
    const std::uint32_t lastEdit = clock.Ticks();
    pane->ReceiveNotification(kFGNotify_FacingChanged, pane->GetFacingDial());
    EXPECT_FALSE(task->IsFacingAutomatic());
    EXPECT_TRUE(task->IsModified());
    EXPECT_GT(task->GetChangeLevel(), 0);
    // The facing and the id are noted now, before the send, for comparison with the order that the
    // game makes from this task.
    const CPodFloat facing = task->GetFacing();
    const int32_t id = task->GetTaskID();

    // nothing goes at the edits themselves; once, half a second after the last
    // (the game thread moves the clock too, so the send's time is compared)
    EXPECT_EQ(game->sent, sentBefore);
    EXPECT_TRUE(window->IsOrdersPending());
    Advance(500);
    EXPECT_EQ(game->sent, sentBefore + 1);
    EXPECT_GE(game->sentAt - lastEdit, 500u);
    // A further two seconds without edits show that the send does not repeat. The modified flag is
    // then down, so the task no longer counts as changed.
    Advance(2000);
    EXPECT_EQ(game->sent, sentBefore + 1);
    EXPECT_FALSE(task->IsModified());

    // The sent orders pass through the network's action queue, so the test waits for it to empty.
    // Only then is the game stopped, which lets the order be read without the game thread working
    // on it.
    ASSERT_TRUE(looptest::PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    game->StopGame();
    const ScenTask* order = PlayerOrder(*game->GetHumanPlayer(), id);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetType(), kTaskMove);
    EXPECT_EQ(order->GetFormationType(), 5);
    EXPECT_EQ(order->GetMoveRate(), 0);
    EXPECT_EQ(order->GetRouteType(), 4);
    EXPECT_EQ(order->GetEndTime().GetMinutes(), end.GetMinutes() - 60);
    EXPECT_EQ(order->GetFacing(), facing);
    EXPECT_EQ(order->GetForce(), battalion);
}
