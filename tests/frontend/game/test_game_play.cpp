// The demo played in the game program's own loop, as a player plays it: the
// application starts in-process on the headless desktop and the manual clock
// in a test run that the player drives, and a script in its idle work clicks an
// allied battalion, presses M and clicks 2 km ahead of it, clicks "Fastest" in
// the task edit pane that shows for the new way-point, runs the clock with
// Shift and the fastest speed button, and after half an hour of game time
// leaves by Menu and "Quit Halberd". Its picture is
// test-output/game-play-ordered.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/shell/CGameControl.h"
#include "app/shell/GameApplication.h"
#include "app/shell/GameResources.h"
#include "app/testing/TestRunHarness.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ScenarioView.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/icons/IconResources.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodRegistration.h"
#include "frontend/FrontEndResources.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/game/FGToolBars.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGDataSummaryPane.h"
#include "frontend/panes/FGTaskEditPane.h"
#include "ksui/frame/KSControl.h"
#include "map/MapRegistration.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNSessionResources.h"
#include "support/PlayersMapLog.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// The task edit pane's "Fastest" move button.
constexpr std::int32_t kFastestButtonId = 1150;

// The program's folder: the built one's entries linked into a folder of the
// test's own, where the game writes its preferences as it does beside itself.
class PlayProgramServices : public ZRApplicationServices {
public:
    explicit PlayProgramServices(const std::string& into) : folder(into + "/program")
    {
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(HALBERD_PROGRAM_DIR))
            if (entry.path().filename() != CGameControl::kPreferencesFile)
                fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    }
    std::string GetProgramFilePath() override { return folder + "/Halberd"; }
    std::string folder;
};

// Counts the game minutes the document completes.
class PlayMinuteCounter : public ZRObserver {
public:
    void Update(int code, void*) override { minutes += code == GameDocument::kMinuteCompletedAfter ? 1 : 0; }
    int minutes = 0;
};

platform::Point PlayControlCentre(KSControl& control)
{
    const platform::Point at = control.GetPositionInScreen();
    return {at.x + control.GetControlSize().cx / 2, at.y + control.GetControlSize().cy / 2};
}

void PlayerClick(platform::Point screen)
{
    platform::InjectMouseMove(screen);
    platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
    platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
}

void PlayerKey(std::uint16_t key, char character)
{
    platform::InjectKey(key, true);
    if (character)
        platform::InjectChar(static_cast<std::uint8_t>(character));
    platform::InjectKey(key, false);
}

// The Menu box's "Quit Halberd" clicked once the box shows; a box's own loop
// does not run the application's idle work.
void (*g_previousModalHook)() = nullptr;
void ClickQuitInTheMenuBox()
{
    if (g_previousModalHook)
        g_previousModalHook();
    FGEndGameConfirmationDialog* box = FGEndGameConfirmationDialog::GetShown();
    KSControl* quit = box ? box->GetControl(FGEndGameConfirmationDialog::kQuitButton) : nullptr;
    static FGEndGameConfirmationDialog* clicked = nullptr;
    if (quit && clicked != box) {
        clicked = box;
        PlayerClick(PlayControlCentre(*quit));
    }
}

// The application with the player's script in its idle work. Each step waits
// for what it needs, acts, and hands over to the next; the clock moves 10 ms
// on every idle call, so the timed parts of the window (the orders' delay,
// the repaint) come round as they would.
class ScriptedPlayGame : public GameApplication {
public:
    explicit ScriptedPlayGame(platform::ManualClock& clock) : m_clock(clock) {}

    bool OnIdle(long count) override
    {
        GameApplication::OnIdle(count);
        m_clock.Advance(10);
        // The game thread gets the processor while the script waits.
        platform::SleepReal(1);
        // A script that stalls ends the run instead of hanging the test.
        if (std::chrono::steady_clock::now() - m_started > std::chrono::minutes(5) && !stalled) {
            stalled = true;
            platform::PostQuitMessage(3);
        }
        if (step < steps.size() && steps[step]())
            ++step;
        return true;
    }

    std::vector<std::function<bool()>> steps;
    std::size_t step = 0;
    bool stalled = false;

private:
    platform::ManualClock& m_clock;
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

std::string ReadPlayLog(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(GamePlay, ABattalionClickedThenMAndAClickAheadMarchesThereAndMenuQuitsTheGame)
{
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    RegisterScenarioClasses();
    RegisterGameResources();
    RegisterIconResources();
    platform::RegisterResourceModule(&FrontEndResources());
    RegisterSessionResources();
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    platform::SetScreenSize({1024, 768});
    platform::ManualClock clock(1000);
    platform::ScopedClock scopedClock(clock);
    platform::ScriptedPrompter prompter;
    platform::Prompter* previousPrompter = platform::SetPrompter(&prompter);

    const fs::path start = fs::current_path();
    const std::string output = (start / "test-output").string();
    fs::create_directories(output);
    testsupport::TemporaryFolder folder("game-play");
    const std::string previousProfile = platform::GetApplicationProfile().GetPath();
    platform::GetApplicationProfile().SetPath(folder.path + "/profile.ini");
    FGGameWindow::SetAutoSaveFolder(folder.path);
    const std::string log = folder.path + "/run.log";
    TestRunHarness& harness = TestRunHarness::GetInstance();
    PlayProgramServices services(folder.path);
    ASSERT_TRUE(harness.ConfigureTestRun("scenario=" + services.folder +
                                         "/Scenarios/Valmoro.hbs;minutes=600;human=1;seed=3;log=" + log));
    ZRApplication::SetServices(&services);
    Win32ScenarioDocument::SetProgramFolder(services.folder);

    ScriptedPlayGame game(clock);
    game.SetHeadless(true);
    ASSERT_TRUE(game.InitInstance());

    FGGameWindow* window = nullptr;
    GameDocument* document = nullptr;
    ScenRealForce* unit = nullptr;
    std::string unitName;
    GameAnimForce* picture = nullptr;
    ZRPoint<int32_t> unitStart, clickedPoint;
    platform::Point unitScreen{}, aheadScreen{};
    PlayMinuteCounter minutes;
    testsupport::PlayersMapLog map;
    platform::Point viewScreen{};
    bool paneShown = false, editPaneShown = false, maxRate = false, moveTask = false, speedLit = false, pausedAtStart = false;
    int tasksAfterClick = -1;
    int markerPixels = 0;
    platform::Image beforeOrder;

    auto view = [&]() { return window ? window->GetView() : nullptr; };
    auto idleFor = [&](int calls) {
        auto left = std::make_shared<int>(calls);
        return [left]() { return --*left <= 0; };
    };
    game.steps = {
        // The game window over the demo, paused for the player.
        [&]() {
            CGameControl* control = game.GetControl();
            window = control ? control->GetGameWindow() : nullptr;
            if (!window || !view() || !GameAnimManager::HasInstance())
                return false;
            document = &window->GetDocument();
            if (!document->GetScenario() || !document->GetGamePlan())
                return false;
            // The units' pictures come with the first drawing of the map.
            const ScenSide* side = document->GetPlayerSide();
            if (!side)
                return false;
            for (const CPodIDPtr<ScenRealForce>& force : side->GetForces())
                if (force.Get() && force.Get()->GetAnimForce())
                    return true;
            return false;
        },
        idleFor(200),
        // One of the player's battalions in the fresh view, with 2 km of the view
        // ahead of it (north, toward the enemy), as the run's log gives them; its
        // screen point from its map location by the view's rule, which the view
        // itself must agree with.
        [&]() {
            pausedAtStart = document->GetLocalSpeed() == 0;
            if (!map.Read(ReadPlayLog(log)))
                return true;
            const testsupport::PlayersMapLog::Battalion* chosen = map.WithRoomAhead(2000, 20);
            ScenSide* side = document->GetPlayerSide();
            for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces())
                if (ScenRealForce* real = entry.Get(); chosen && real && real->GetName() == chosen->name)
                    unit = real;
            if (!unit)
                return true;
            unitName = chosen->name;
            picture = unit->GetAnimForce();
            unitStart = unit->GetLocation();
            const auto here = map.OnScreen(chosen->x, chosen->y);
            const auto ahead = map.OnScreen(chosen->x, chosen->y - 2000);
            unitScreen = {here.x, here.y};
            aheadScreen = {ahead.x, ahead.y};
            viewScreen = platform::ClientToScreen(*view(), view()->MapToWindow(unitStart));
            PlayerClick(unitScreen);
            return true;
        },
        // Selected, with its pane in the side bar; then M and a click ahead.
        [&]() {
            if (!unit)
                return true;
            const auto& selected = ToolSelections::GetInstance().GetSelectedForces();
            if (selected.size() != 1 || ToolSelectedForce::ForceOf(selected.front()) != picture)
                return false;
            FGDataSummaryPane* pane = window->GetSideBar()->GetDataSummary()->GetCurrentPane();
            paneShown = pane && pane->GetPaneId() == FGDataSummaryPane::kForcePaneId;
            platform::InjectMouseMove(aheadScreen);
            beforeOrder = platform::ComposeDesktop();
            PlayerKey('M', 'm');
            PlayerClick(aheadScreen);
            clickedPoint = view()->ScreenToMap(aheadScreen);
            return true;
        },
        // The order in the plan and on the map; then Shift and the fastest speed.
        [&]() {
            if (!unit)
                return true;
            const GamePlan* plan = document->GetGamePlan();
            if (plan->GetTasks().empty())
                return false;
            tasksAfterClick = static_cast<int>(plan->GetTasks().size());
            const GameTask* task = plan->GetTasks().front();
            moveTask = task->GetForce() == unit && task->GetTaskType() == kTaskMove && task->GetAnimTask() != nullptr;
            EXPECT_TRUE(platform::SaveDesktopPng(output + "/game-play-ordered.png"));
            // The order's marker drawn at the clicked point.
            const platform::Image ordered = platform::ComposeDesktop();
            for (int y = aheadScreen.y - 8; y <= aheadScreen.y + 8; ++y)
                for (int x = aheadScreen.x - 8; x <= aheadScreen.x + 8; ++x)
                    markerPixels += ordered.GetPixelWord(x, y) != beforeOrder.GetPixelWord(x, y) ? 1 : 0;
            // The new way-point is selected and the task edit pane shows; its
            // "Fastest" button where the pane's template puts it.
            FGDataSummaryPane* pane = window->GetSideBar()->GetDataSummary()->GetCurrentPane();
            editPaneShown = pane && pane->GetPaneId() == FGDataSummaryPane::kTaskEditPaneId;
            const platform::DialogTemplate* layout = platform::FindDialogTemplate(FGTaskEditPane::kTemplate);
            if (!editPaneShown || !layout)
                return true;
            for (const platform::DialogItemTemplate& item : layout->items)
                if (item.id == kFastestButtonId) {
                    const platform::Rect r = platform::DialogUnitsToPixels(item.box, layout->pointSize);
                    const platform::Point at = pane->GetPositionInScreen();
                    PlayerClick({at.x + (r.left + r.right) / 2, at.y + (r.top + r.bottom) / 2});
                }
            return true;
        },
        // The order runs at the fastest rate; then Shift and the fastest game speed.
        [&]() {
            if (!unit || !editPaneShown)
                return true;
            const GamePlan* plan = document->GetGamePlan();
            if (plan->GetTasks().empty() || plan->GetTasks().front()->GetMoveRate() != 0)
                return false;
            maxRate = true;
            FGGameSpeedRadioButton* fastest = window->GetSideBar()->GetSpeedControl()->GetSpeedButton(3);
            platform::InjectKey(platform::vk::Shift, true);
            PlayerClick(PlayControlCentre(*fastest));
            return true;
        },
        // The key is let go once the click has been taken.
        [&]() {
            platform::InjectKey(platform::vk::Shift, false);
            document->Attach(&minutes);
            return true;
        },
        // Half an hour of game time; then Menu, whose box the modal hook answers.
        [&]() {
            if (unit && minutes.minutes < 30)
                return false;
            speedLit = window->GetSideBar()->GetSpeedControl()->GetLitSpeed() == 4;
            document->Detach(&minutes);
            g_previousModalHook = platform::GetModalIdleHook();
            platform::SetModalIdleHook(&ClickQuitInTheMenuBox);
            KSControl* menu = window->GetGameToolBar()->GetControl(FGGameToolBar::kMenu);
            if (menu)
                PlayerClick(PlayControlCentre(*menu));
            else
                platform::PostQuitMessage(4);
            return true;
        },
    };

    const int code = game.Run();
    platform::SetModalIdleHook(g_previousModalHook);
    ZRApplication::SetServices(nullptr);
    Win32ScenarioDocument::SetProgramFolder("");
    platform::SetPrompter(previousPrompter);
    platform::GetApplicationProfile().SetPath(previousProfile);
    std::error_code ignored;
    fs::current_path(start, ignored);

    ASSERT_GE(map.zoom, 0) << "the log gives the map view\n" << ReadPlayLog(log);
    ASSERT_NE(unit, nullptr) << "an allied battalion in the fresh view, 2 km from its top\n" << ReadPlayLog(log);
    EXPECT_EQ(unitScreen.x, viewScreen.x) << "the logged view places the unit where the view draws it";
    EXPECT_EQ(unitScreen.y, viewScreen.y);
    EXPECT_FALSE(game.stalled) << "the script stalled at step " << game.step;
    EXPECT_EQ(game.step, game.steps.size());
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(pausedAtStart) << "the game waits, paused, for the player";
    EXPECT_TRUE(paneShown) << "the unit pane shows for " << unitName;
    EXPECT_EQ(tasksAfterClick, 1);
    EXPECT_TRUE(moveTask) << "one Move order for the battalion, with its marker";
    EXPECT_GE(markerPixels, 20) << "the marker shows at the clicked point";
    EXPECT_TRUE(editPaneShown) << "the task edit pane shows for the new way-point";
    EXPECT_TRUE(maxRate) << "\"Fastest\" in the pane gives the order the move rate Max";
    EXPECT_TRUE(speedLit) << "the fastest speed runs the game";

    const std::string text = ReadPlayLog(log);
    EXPECT_NE(text.find("Plan sent with 1 orders"), std::string::npos) << text;
    EXPECT_NE(text.find("Test run passed"), std::string::npos) << text;
    const std::string ordered = "Order for " + unitName + " at ";
    const std::size_t orderAt = text.find(ordered);
    ASSERT_NE(orderAt, std::string::npos) << text;
    int x0 = 0, y0 = 0, wx = 0, wy = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + orderAt + ordered.size(), "%d,%d to %d,%d", &x0, &y0, &wx, &wy), 4);
    EXPECT_EQ(x0, unitStart.GetX());
    EXPECT_EQ(y0, unitStart.GetY());
    // The way-point is the clicked place, moved only as far as the ground asks.
    EXPECT_LT(std::hypot(wx - clickedPoint.GetX(), wy - clickedPoint.GetY()), 300.0)
        << "clicked " << clickedPoint.GetX() << "," << clickedPoint.GetY();
    const std::size_t lastOrder = text.rfind(ordered);
    EXPECT_NE(text.find(" move rate 0\n", lastOrder), std::string::npos) << "the plan sent again with the rate\n"
                                                                         << text;
    const std::string place = "Ordered unit " + unitName + " at ";
    const std::size_t placeAt = text.find(place);
    ASSERT_NE(placeAt, std::string::npos) << text;
    int x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + placeAt + place.size(), "%d,%d", &x1, &y1), 2);
    EXPECT_LT(std::hypot(wx - x1, wy - y1), std::hypot(wx - x0, wy - y0)) << "marched toward its way-point\n" << text;
    harness.EndTestRun();
}
