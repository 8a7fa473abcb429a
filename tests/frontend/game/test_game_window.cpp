// The game window over the demo game on the headless desktop and the manual
// clock: its layout at 1024 x 768, the orders sent half a second after the last
// change, saves that pause and give back the speed and run-until time, the
// automatic save and its paused rule, a failed save that keeps the old file,
// the exit question, the game menu's save, the wheel passed to the side bar,
// the dumps' file names and the hidden close that lets the document go on.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/testing/FPDataDump.h"
#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameSpeedManager.h"
#include "app/views/Win32GameView.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimTask.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/map/MapOffscreenCache.h"
#include "display/media/MaskedImage.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolViewReports.h"
#include "frontend/FrontEndResources.h"
#include "frontend/FGSaveInProgress.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGIconRadioButton.h"
#include "ksui/controls/KSTreeCtrl.h"
#include "frontend/game/FGLevelControls.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGRunUntilDialog.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/game/FGStratMapControl.h"
#include "frontend/game/FGToolBars.h"
#include "frontend/game/FGVictoryMeterControl.h"
#include "frontend/game/FGWeatherControl.h"
#include "frontend/orders/FGToolPalette.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "frontend/panes/FGEstabSummaryPane.h"
#include "frontend/panes/FGForceDataControls.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabVehicle.h"
#include "ksui/frame/KSNotification.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "frontend/summary/FGArtyTab.h"
#include "frontend/summary/FGForceTreeTab.h"
#include "frontend/summary/FGMessageTab.h"
#include "frontend/summary/FGReinforcementTab.h"
#include "frontend/summary/FGScenarioTab.h"
#include "frontend/summary/FGSummaryPane.h"
#include "frontend/summary/FGSupplyTab.h"
#include "ksui/drawing/KSGraphControl.h"
#include "simulation/ScenReport.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/frame/KSNotification.h"
#include "ksui/frame/KSWindow.h"
#include "app/views/Win32ScenarioView.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"
#include "support/TemporaryFolder.h"

namespace {

namespace msg = platform::msg;

// Handles messages until PumpOneMessage() reports that none is left. Controls and timers act on
// their messages, so a test calls this after input or a clock step and before it looks at the
// result.
void PumpGameWindow()
{
    while (platform::PumpOneMessage()) {
    }
}

// The demo with the player on the first side, its orders counted instead of
// sent and its saves counted.
class CountingGame : public scentest::OpenedGame {
public:
    using scentest::OpenedGame::OpenedGame;
    // The base method is not called, so a sending ends here. The count tells whether the window
    // asked for one, and when.
    void SendOrders() override { ++sent; }
    bool SaveAs(const std::string& path) override
    {
        // The fields are filled before the base class writes the file, so they show the state the
        // save began in, and a save that fails is counted too.
        ++saves;
        speedWhileSaving = GetLocalSpeed();
        sentBeforeSave = sent;
        return scentest::OpenedGame::SaveAs(path);
    }
    int sent = 0;
    int saves = 0;
    // The -1 in this field and the next means that no save has run yet; SaveAs replaces both with
    // values of zero or more.
    int speedWhileSaving = -1;
    int sentBeforeSave = -1;
};

// File dialogs answered in turn; each records the game's state while it shows.
class RecordingPrompter : public platform::ScriptedPrompter {
public:
    // Notes the orders sent and the speed at the moment the dialog would open, then lets the base
    // class give the queued answer. Without a game it records nothing and only answers.
    bool FileDialog(const platform::FileDialogRequest& request, std::string& path) override
    {
        if (game) {
            sentAtDialog.push_back(game->sent);
            speedAtDialog.push_back(game->GetLocalSpeed());
        }
        return platform::ScriptedPrompter::FileDialog(request, path);
    }
    CountingGame* game = nullptr;
    std::vector<int> sentAtDialog;
    std::vector<int> speedAtDialog;
};

class TopWindow : public platform::Window {
public:
    TopWindow() : platform::Window("GameWindowTestTop") {}
};

// What the window tells its observer; the exit question is answered as set.
class WindowObserver : public ZRObserver {
public:
    // Keeps the codes in the order received, so a test can compare the whole sequence. For the
    // quit question the argument points to a bool that the window reads back as the answer; it is
    // written only when the pointer is there.
    void Update(int code, void* argument) override
    {
        codes.push_back(code);
        if (code == FGGameWindow::kQuitQuestion && argument)
            *static_cast<bool*>(argument) = answerQuit;
    }
    std::vector<int> codes;
    bool answerQuit = false;
};

// A control at the side bar's bottom that records the wheel.
class WheelRecorder : public KSControl {
public:
    void Draw(platform::DeviceContext&) override {}
    // The point arrives in the control's own coordinates. The wheel test works the same point out
    // again from the control's place in the window.
    void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction) override
    {
        points.push_back(p);
        directions.push_back(direction);
    }
    std::vector<platform::Point> points;
    std::vector<MouseWheelDirectionType> directions;
};

// A unit's picture on the map, as far as the selection needs one.
class UnitPicture : public GameAnimForce {
public:
    // Refresh reports false and the animation steps do nothing. The tests fill such a picture
    // through SetForce and UpdateFromUnit, and use it only as something to select.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}
    void BeginMove() override {}
};

// Reads the whole file in binary, so that two versions compare byte for byte. A file that cannot
// be opened gives an empty vector, which the caller rules out by asking for a minimum size.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameWindowTest : public ::testing::Test {
protected:
    // Opens one game for the whole suite, while SetUp makes a new window for each test. A test
    // therefore sees what earlier ones left in the game, and has to give back the time, names,
    // options and staff support it changes.
    static void SetUpTestSuite()
    {
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::RegisterResourceModule(&FrontEndResources());
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        game = new CountingGame(
            scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"), options);
        game->StartGameLoop();
        game->InitialiseMapDrawing(false);
    }
    static void TearDownTestSuite()
    {
        delete game;
        game = nullptr;
        Win32ScenarioDocument::SetProgramFolder("");
        PumpGameWindow();
    }

    void SetUp() override
    {
        // The current directory belongs to the whole process. It is remembered because TearDown
        // must return to it, and because the pictures are written to test-output below it and not
        // into the temporary folder, which goes away with the test.
        folder = platform::GetCurrentDirectory();
        ASSERT_TRUE(platform::SetCurrentDirectory(temporary.path));
        std::filesystem::create_directories(std::filesystem::path(temporary.path) / "Saved Games");
        FGGameWindow::SetAutoSaveFolder(temporary.path);
        // File dialogs and message boxes go to the test's prompter, so none of them waits for a
        // user, and the boxes shown can be counted and read afterwards.
        previous = platform::SetPrompter(&prompter);
        prompter.game = game;
        // With the manual clock time passes only through Advance(), so the window's timers fall
        // due when a test says so. The clock is in place before the window is created, so that no
        // timer is started on another one.
        platform::SetClock(&clock);
        platform::SetScreenSize({1024, 768});
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(top, 0, "Halberd", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768},
                                             nullptr, 0));
        // The game is paused and the counters are cleared before the window exists, so each test
        // starts at rest with counts of zero, whatever the one before did.
        game->SetGameSpeed(0);
        game->sent = game->saves = 0;
        window = std::make_unique<FGGameWindow>(*game);
        // Attached before Create(), so the list of codes covers the window's whole life. Some
        // tests compare that list in full and would fail on an unexpected notice.
        window->Attach(&observer);
        ASSERT_TRUE(window->Create(&top));
        PumpGameWindow();
    }
    void TearDown() override
    {
        // The window is null when SetUp stopped at a failed assertion. Otherwise it is taken down
        // while the observer is still attached and the game still lives, and the object is freed
        // only after the observer has been detached. A test may have called DestroyGameWindow()
        // already.
        if (window) {
            window->DestroyGameWindow();
            window->Detach(&observer);
            window.reset();
        }
        platform::DestroyWindow(top);
        PumpGameWindow();
        // A test that stops at a fatal assertion does not reach its own removal of the hook. Left
        // in place, the hook would act on the dialogs of the tests that follow.
        platform::SetModalIdleHook(nullptr);
        platform::SetClock(nullptr);
        platform::SetPrompter(previous);
        platform::SetCurrentDirectory(folder);
        FGGameWindow::SetAutoSaveFolder("");
        // The game outlives the test, so its speed and run-until time are put back to rest here. A
        // time of zero minutes is what the run-until test reads when no time is set.
        game->SetGameSpeed(0);
        game->RestoreRunUntil(0, ZRDateTime(0));
    }

    // The clock moves on and every timer that fell due has run.
    void Advance(std::uint32_t ms)
    {
        // Moving the clock runs nothing by itself. The timers do their work while the queue is
        // pumped, so the pump has to come second.
        clock.Advance(ms);
        PumpGameWindow();
    }

    // Static, because GoogleTest's suite setup runs without a fixture object.
    // StoppedGameWindowTest inherits the pointer, but its suite goes through the setup and
    // teardown again and so gets a new game.
    static CountingGame* game;
    testsupport::TemporaryFolder temporary{"game-window"};
    std::string folder;
    RecordingPrompter prompter;
    platform::Prompter* previous = nullptr;
    // Members are destroyed in reverse order, so the window goes before the observer, the top
    // window and the clock declared above it.
    platform::ManualClock clock{1000};
    TopWindow top;
    WindowObserver observer;
    std::unique_ptr<FGGameWindow> window;
};

CountingGame* GameWindowTest::game = nullptr;

// A null window gives the empty rectangle, so a part without a platform window fails its
// comparison instead of being dereferenced.
platform::Rect PlaceOf(const platform::Window* w) { return w ? w->Placement() : platform::Rect{}; }

} // namespace

// The side bar takes 238 pixels of the width, and the tool bars the lowest 30 rows beside it. The
// three bars are 436, 160 and 190 wide, which together with the side bar makes 1024, so nothing is
// left for the filler.
TEST_F(GameWindowTest, At1024By768ThePartsTakeTheirPlacesAndTheFillerIsEmpty)
{
    EXPECT_EQ(PlaceOf(window.get()), (platform::Rect{0, 0, 1024, 768}));
    EXPECT_EQ(PlaceOf(window->GetSideBar()->GetHost()), (platform::Rect{0, 0, 238, 768}));
    EXPECT_EQ(PlaceOf(window->GetView()), (platform::Rect{238, 0, 1024, 738}));
    EXPECT_EQ(PlaceOf(window->GetDisplayToolBar()->GetHost()), (platform::Rect{238, 738, 674, 768}));
    EXPECT_EQ(PlaceOf(window->GetViewToolBar()->GetHost()), (platform::Rect{674, 738, 834, 768}));
    EXPECT_EQ(PlaceOf(window->GetFillerToolBar()->GetHost()), (platform::Rect{834, 738, 834, 768}));
    EXPECT_EQ(PlaceOf(window->GetGameToolBar()->GetHost()), (platform::Rect{834, 738, 1024, 768}));
    EXPECT_TRUE(window->IsViewRegistered());
    EXPECT_EQ(game->GetFrontView(), window->GetView());

    // A wider window widens the filler and the view only; the side bar's
    // controls stay where they were put.
    const platform::Rect clock = window->GetTimeControl()->GetControlRect();
    // At 1280 x 600 the game bar keeps its 190 pixels at the right edge, from 1090 on, and the
    // filler gets the 256 from 834 to there. The view ends at 570, which is 600 less the 30 of the
    // bars.
    window->Resize({0, 0, 1280, 600});
    EXPECT_EQ(PlaceOf(window->GetSideBar()->GetHost()), (platform::Rect{0, 0, 238, 600}));
    EXPECT_EQ(PlaceOf(window->GetView()), (platform::Rect{238, 0, 1280, 570}));
    EXPECT_EQ(PlaceOf(window->GetFillerToolBar()->GetHost()), (platform::Rect{834, 570, 1090, 600}));
    EXPECT_EQ(PlaceOf(window->GetGameToolBar()->GetHost()), (platform::Rect{1090, 570, 1280, 600}));
    EXPECT_EQ(window->GetTimeControl()->GetControlRect(), clock);
    EXPECT_EQ(clock, (platform::Rect{144, 116, 208, 132}));
    EXPECT_EQ(window->GetSpeedControl()->GetControlRect(), (platform::Rect{136, 136, 219, 154}));
    EXPECT_EQ(game->GetViews().size(), 1u) << "registered once";
}

TEST_F(GameWindowTest, ChangesWithinHalfASecondSendTheOrdersOnceAfterTheLast)
{
    // The changes come at 0, 200 and 400 ms and the loop ends at 600 ms. That is more than half a
    // second after the first change but only 200 ms after the last, so a timer that was not
    // restarted would have sent by now.
    for (int i = 0; i < 3; ++i) {
        window->Update(FGGameWindow::kOrdersChanged, nullptr);
        Advance(200);
    }
    EXPECT_EQ(game->sent, 0) << "each change restarts the half second";
    EXPECT_TRUE(window->IsOrdersPending());
    // These 300 ms complete the half second counted from the last change.
    Advance(300);
    EXPECT_EQ(game->sent, 1);
    EXPECT_FALSE(window->IsOrdersPending());
    Advance(2000);
    EXPECT_EQ(game->sent, 1) << "the timer fired once";
}

TEST_F(GameWindowTest, SavingSendsPendingOrdersFirstPausesAndGivesBackSpeedAndRunUntil)
{
    // The save has to pause a running game and then bring back two things, the speed and the
    // run-until time. Both are given values other than their rest values first, so that a lost one
    // is noticed.
    game->SetGameSpeed(2);
    const ZRDateTime until = game->GetScenario()->GetCurrentTime() + ZRDuration(90);
    game->RestoreRunUntil(0, until);
    // A run-until time ahead counts as the fastest speed.
    const int speed = game->GetLocalSpeed();
    // Leaves the orders waiting for their half second, so the save begins with changes not yet
    // sent.
    window->Update(FGGameWindow::kOrdersChanged, nullptr);
    const std::string path = (std::filesystem::path(temporary.path) / "Saved Games" / "first.hbg").string();
    // The answer is queued before the call, because SaveGameAs() opens the dialog and returns only
    // once it has been answered.
    prompter.AnswerFile(path);
    window->SaveGameAs();
    ASSERT_EQ(prompter.sentAtDialog, std::vector<int>{1}) << "the orders went before the dialog opened";
    // Speed 0 here means the pause is already in force while the player chooses a name, not just
    // while the file is written.
    EXPECT_EQ(prompter.speedAtDialog, std::vector<int>{0});
    EXPECT_EQ(game->saves, 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(game->GetLocalSpeed(), speed);
    EXPECT_TRUE(game->GetRunUntil(0) == until);
    EXPECT_EQ(Win32GameView::GetReports().At(Win32GameView::GetReports().GetNewest()).text, "Game saved.");
    // More than half a second passes, so a timer left running by the save would show up as a
    // second sending.
    Advance(1000);
    EXPECT_EQ(game->sent, 1) << "no second sending from the timer";

    // Already paused: the speed is not touched, the run-until time stays.
    game->SetGameSpeed(0);
    const ZRDateTime pausedUntil = game->GetRunUntil(0);
    prompter.AnswerFile("");
    window->SaveGameAs();
    EXPECT_EQ(game->GetLocalSpeed(), 0);
    EXPECT_TRUE(game->GetRunUntil(0) == pausedUntil);

    // A second save while one runs is ignored.
    FGSaveInProgress::Scope busy;
    window->SaveGameAs();
    // The count stays at the two dialogs of the saves above; the call made under the scope added
    // none.
    EXPECT_EQ(prompter.FileDialogsShown().size(), 2u);
    // These saves should bring up no message box. One that appears is reported with its caption
    // and text, which tells more than a wrong count would.
    for (const auto& shown : prompter.Shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
}

TEST_F(GameWindowTest, AutoSavesWhilePausedOnlyOnceUntilTheOrdersChange)
{
    // The notice switches the timer on, as EnableAutoSave() does when the next test calls it
    // directly.
    window->Update(FGGameWindow::kAutoSaveOn, nullptr);
    EXPECT_TRUE(window->IsAutoSaveEnabled());
    const std::uint32_t period = FGGameWindow::kAutoSavePeriod;
    Advance(period);
    EXPECT_EQ(game->saves, 1);
    EXPECT_EQ(game->speedWhileSaving, 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(temporary.path) / "Saved Games" / "AutoSave.hbg"));
    EXPECT_EQ(Win32GameView::GetReports().At(Win32GameView::GetReports().GetNewest()).text, "Game auto saved.");
    // Two more periods pass with the game paused and the orders unchanged. The file already holds
    // that state, so the count must not move.
    Advance(period);
    Advance(period);
    EXPECT_EQ(game->saves, 1) << "a paused game is saved once";
    // The change is what lifts the once-only rule; the game is still paused when the next period
    // ends.
    window->Update(FGGameWindow::kOrdersChanged, nullptr);
    Advance(period);
    EXPECT_EQ(game->saves, 2) << "changed orders allow another";
    EXPECT_EQ(game->sentBeforeSave, 1) << "the pending orders went before the save";

    // Running, every tick saves, paused for the save and running again after.
    game->SetGameSpeed(3);
    // A running game is not held back by the once-only rule: two periods take the count from 2 to
    // 4. SaveAs sees speed 0 and the game is back at 3 afterwards, so the pause lasts just for the
    // save.
    Advance(period);
    Advance(period);
    EXPECT_EQ(game->saves, 4);
    EXPECT_EQ(game->speedWhileSaving, 0);
    EXPECT_EQ(game->GetLocalSpeed(), 3);

    window->Update(FGGameWindow::kAutoSaveOff, nullptr);
    Advance(period);
    EXPECT_EQ(game->saves, 4);
    EXPECT_FALSE(window->IsAutoSaveEnabled());
    for (const auto& shown : prompter.Shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
}

// A save that fails half-way, here at the file size limit, keeps the file of
// the save before whole and says so; the game goes on at its speed.
TEST_F(GameWindowTest, AFailedAutoSaveKeepsTheOldFileAndSaysSo)
{
    const std::filesystem::path file = std::filesystem::path(temporary.path) / "Saved Games" / "AutoSave.hbg";
    game->SetGameSpeed(2);
    window->EnableAutoSave();
    // This save succeeds and makes the file that the next one must not damage.
    Advance(FGGameWindow::kAutoSavePeriod);
    ASSERT_EQ(game->saves, 1);
    const std::vector<std::uint8_t> before = ReadBytes(file);
    // The limit set below is half of this size. With a file of several blocks the write can begin
    // and then fail part-way, which is the case to be tested.
    ASSERT_GT(before.size(), 8192u);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write returns an error instead, which the save can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays as it was, so the process can raise the
    // soft limit again without privileges. The limit holds for the whole process, so it covers
    // this one save and is lifted before the checks.
    small.rlim_cur = before.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Advance(FGGameWindow::kAutoSavePeriod);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousSignal);

    // SaveAs counts on entry, so 2 means that the failing attempt was made, not that it succeeded.
    EXPECT_EQ(game->saves, 2);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].caption, "Auto Save Failed");
    // Searching backwards from position 0 can match only at the very start of the text, so the
    // reason after the fixed words is left open.
    EXPECT_EQ(prompter.Shown()[0].text.rfind("Failed trying to auto save game: ", 0), 0u) << prompter.Shown()[0].text;
    EXPECT_EQ(ReadBytes(file), before) << "the old file is whole";
    EXPECT_EQ(game->GetLocalSpeed(), 2);
    // The folder is listed after the failure. A file that the save wrote into and did not remove
    // would appear here as a second name.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"AutoSave.hbg"}) << "no half-written file is left beside it";
}

TEST_F(GameWindowTest, ExitAnsweredNoGoesOnAtTheSpeedAndYesQuits)
{
    game->SetGameSpeed(2);
    observer.answerQuit = false;
    // The message goes straight to the window procedure, so it has been dealt with when the call
    // returns and the checks need no pump before them.
    window->WindowProc(msg::Command, FGGameWindow::kExitCommand, 0);
    EXPECT_EQ(observer.codes, std::vector<int>{FGGameWindow::kQuitQuestion});
    EXPECT_EQ(game->GetLocalSpeed(), 2);
    observer.answerQuit = true;
    window->WindowProc(msg::Close, 0, 0);
    // The list still holds the question from the exit command. The close message adds a second
    // question and, as that one is answered yes, kQuit after it.
    EXPECT_EQ(observer.codes,
              (std::vector<int>{FGGameWindow::kQuitQuestion, FGGameWindow::kQuitQuestion, FGGameWindow::kQuit}));
}

TEST_F(GameWindowTest, TheMenusSaveLeavesTheGamePausedAndReturnGoesOn)
{
    // Names the button that the hook presses. It is static because the hook's lambda has no
    // captures, and it is set before each opening of the box.
    static std::uint32_t press;
    platform::SetModalIdleHook([] {
        // The box runs its modal loop inside WindowProc(), so the answer has to come from the
        // hook. Cancel is given through CloseCancel(); any other button is pressed by sending its
        // command notification to the dialog.
        if (FGEndGameConfirmationDialog* dialog = FGEndGameConfirmationDialog::GetShown()) {
            if (press == platform::IDCANCEL)
                dialog->CloseCancel();
            else
                dialog->ReceiveNotification(kKSNotify_Command, dialog->GetControl(press));
        }
    });
    game->SetGameSpeed(2);
    press = platform::IDCANCEL;
    window->WindowProc(msg::Command, FGGameWindow::kGameMenuCommand, 0);
    EXPECT_EQ(game->GetLocalSpeed(), 2) << "Return to Game";

    press = FGEndGameConfirmationDialog::kSaveButton;
    // The menu's save button leads to the file dialog, whose answer must be waiting before the
    // command is sent.
    prompter.AnswerFile((std::filesystem::path(temporary.path) / "Saved Games" / "menu.hbg").string());
    window->WindowProc(msg::Command, FGGameWindow::kGameMenuCommand, 0);
    platform::SetModalIdleHook(nullptr);
    EXPECT_EQ(game->saves, 1);
    EXPECT_EQ(game->GetLocalSpeed(), 0) << "paused after the save";
    // Neither returning to the game nor saving from the menu asks the quit question or quits, so
    // the observer has heard nothing.
    EXPECT_TRUE(observer.codes.empty());
}

TEST_F(GameWindowTest, TheWheelGoesToTheSideBarUnchanged)
{
    auto* recorder = new WheelRecorder();
    // The rectangle is chosen around the test's point: (50, 650) in the side bar falls inside {4,
    // 600, 100, 700}.
    recorder->Create({4, 600, 100, 700}, window->GetSideBar(), "", 4242);
    const platform::Point screen = platform::ClientToScreen(*window->GetSideBar()->GetHost(), {50, 650});
    // The turn of the wheel sits in the high word of WParam. The value is cut to 16 bits before
    // the shift, so that the sign bits of -120 do not spread over the rest of the parameter.
    const platform::WParam up = platform::WParam(std::uint16_t(120)) << 16;
    const platform::WParam down = platform::WParam(std::uint16_t(-120)) << 16;
    // A wheel message carries screen coordinates, unlike the mouse button messages, which is why
    // the point was converted to the screen first.
    window->WindowProc(msg::MouseWheel, up, platform::MakeLParam(screen.x, screen.y));
    window->WindowProc(msg::MouseWheel, down, platform::MakeLParam(screen.x, screen.y));
    ASSERT_EQ(recorder->points.size(), 2u);
    const platform::Point at = recorder->GetPositionInWindow();
    // The point must come out relative to the recorder, which is (50, 650) in the side bar less
    // the recorder's place in the window.
    EXPECT_EQ(recorder->points[0], (platform::Point{50 - at.x, 650 - at.y}));
    EXPECT_EQ(recorder->points[1], recorder->points[0]);
    EXPECT_NE(recorder->directions[0], recorder->directions[1]);
}

TEST_F(GameWindowTest, TheDataSummaryBelowThePalettesPlaceShowsTheUnitPickedOnTheMap)
{
    FGDataSummaryControl* summary = window->GetSideBar()->GetDataSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetControlPosition(), (platform::Point{4, 287}));
    EXPECT_EQ(summary->GetControlSize().cx, 224);
    ASSERT_NE(summary->GetCurrentPane(), nullptr);
    EXPECT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kSummaryPaneId);

    // one of the player's battalions
    ScenRealForce* unit = nullptr;
    // Takes the first battalion in the list: once unit is set the condition fails for the entries
    // after it.
    for (const CPodIDPtr<ScenRealForce>& entry : game->GetPlayerSide()->GetForces())
        if (ScenRealForce* real = entry.Get();
            !unit && real && real->GetEstabForce() && real->GetEstabForce()->GetSize() == kSizeBattalion)
            unit = real;
    ASSERT_NE(unit, nullptr);
    UnitPicture picture;
    // The picture is a local object, so it must be out of the selection before the test returns;
    // the selection is cleared near the end.
    picture.SetForce(unit);
    picture.UpdateFromUnit(*unit, true);
    ToolSelections::GetInstance().Select(&picture, 4);
    PumpGameWindow();
    // The change notice is delivered by hand rather than waited for, so the summary control has
    // chosen its pane when the checks run.
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kForcePaneId);
    // The pane id asserted just above is what justifies the static_cast.
    auto* pane = static_cast<FGForceSummaryPane*>(summary->GetCurrentPane());
    EXPECT_EQ(pane->GetHeaderText(FGForceSummaryPane::kNameId), unit->GetName());
    EXPECT_FALSE(pane->GetHeaderText(FGForceSummaryPane::kActivityId).empty());
    // The whole side bar is marked for redrawing and the pump then paints it, so the saved picture
    // shows the pane as it is now.
    platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
    PumpGameWindow();
    std::filesystem::create_directories(folder + "/test-output");
    EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/side-bar-unit-pane.png"));
    // Each tab of the unit, written for the developer to look at; on Gen the
    // rating bars are drawn in their own colour, not the condition bars'.
    KSTabControl* tabs = pane->GetTabControl();
    // The names follow the order of the tabs and are looked up by the tab's number. A new tab in
    // the pane needs a name here, or the index runs past the end.
    const char* const tabNames[] = {"gen", "es", "cmd", "dep", "hist", "log"};
    for (int tab = 0; tab < tabs->GetTabCount(); ++tab) {
        tabs->SetActiveTab(tab);
        platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
        PumpGameWindow();
        EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/unit-pane-" + tabNames[tab] + ".png"));
        if (tab != FGForceSummaryPane::kGeneralTab)
            continue;
        const platform::Image desktop = platform::ComposeDesktop();
        // Samples a bar three pixels from its left edge at half its height. The bar's place is
        // asked for in screen coordinates, because the picture is of the whole desktop.
        auto barPixel = [&](uint32_t id) {
            KSControl* bar = tabs->GetControl(id);
            const platform::Point at = bar->GetPositionInScreen();
            return desktop.GetColor(at.x + 3, at.y + bar->GetControlSize().cy / 2);
        };
        EXPECT_NE(barPixel(6566), barPixel(6552)) << "personnel against experience";
        EXPECT_EQ(barPixel(6566), barPixel(6565)) << "personnel and morale share the default colour";
    }
    tabs->SetActiveTab(FGForceSummaryPane::kGeneralTab);

    // The establishment page of a vehicle the player's units hold, opened by a
    // double click on its row of the E&S list.
    UnitPicture holder;
    bool vehicleShown = false;
    // Goes through the player's units until one has a vehicle among its rows. Each is made the
    // only selected unit first, because the equipment list shows the unit the pane was given by
    // the selection.
    for (const CPodIDPtr<ScenRealForce>& entry : game->GetPlayerSide()->GetForces()) {
        if (!entry.Get() || vehicleShown)
            continue;
        holder.SetForce(entry.Get());
        holder.UpdateFromUnit(*entry.Get(), true);
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
        ToolSelections::GetInstance().Select(&holder, 4);
        ToolSelections::DeliverChangeNotice();
        auto* list = dynamic_cast<FGForceEquipmentListControl*>(tabs->GetControl(6548));
        ASSERT_NE(list, nullptr);
        const auto& rows = list->GetEntries();
        // A row counts when the unit holds at least one of the item and its record is a vehicle;
        // dynamic_cast gives null for a record of another class.
        const auto vehicle = std::find_if(rows.begin(), rows.end(), [](const FGEquipmentItem& item) {
            return item.quantity > 0 && dynamic_cast<const EstabVehicle*>(item.record) != nullptr;
        });
        if (vehicle == rows.end())
            continue;
        tabs->SetActiveTab(1);
        // A row has the same index in the list as in the vector, so the distance from the start
        // selects it.
        list->SetSelectedItem(static_cast<int>(vehicle - rows.begin()));
        // The double click is given as the list's own notification, sent straight to the pane,
        // after the row it refers to has been selected.
        pane->ReceiveNotification(kKSNotify_ListItemDoubleClicked, list);
        ASSERT_EQ(pane->GetEstabPane()->GetShownLayout(), FGEstabSummaryPane::kVehicleLayoutId);
        platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
        PumpGameWindow();
        EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/unit-pane-vehicle-estab.png"));
        vehicleShown = true;
    }
    EXPECT_TRUE(vehicleShown) << "one of the player's units holds a vehicle";
    tabs->SetActiveTab(FGForceSummaryPane::kGeneralTab);

    // A German contact as the player knows it: the same pane, in the enemy's
    // colours, with what has been seen of it.
    UnitPicture contact;
    // Ends as the contact with the greatest known personnel. The strict comparison keeps the
    // earlier one when two are equal, and null is left only when the player knows of no contact.
    ScenIntelEnemyForce* seen = nullptr;
    // the one of most men, as far as he knows
    for (const CPodIDPtr<ScenIntelEnemyForce>& entry : game->GetPlayerSide()->GetIntelForces())
        if (entry.Get() && (!seen || entry.Get()->GetPersonnel() > seen->GetPersonnel()))
            seen = entry.Get();
    ASSERT_NE(seen, nullptr) << "the player knows of a German unit";
    contact.SetForce(seen);
    contact.UpdateFromUnit(*seen, true);
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    ToolSelections::GetInstance().Select(&contact, 5);
    ToolSelections::DeliverChangeNotice();
    // One pane object serves the player's own units and his enemy contacts, so the tab control
    // fetched from it earlier is still the right one.
    ASSERT_EQ(summary->GetCurrentPane(), pane);
    EXPECT_TRUE(tabs->GetControl(6623)->IsVisible()) << "the contact's sighting age";
    platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
    PumpGameWindow();
    EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/unit-pane-german-contact.png"));
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    // The player's own battalion is selected again, because the orders palette checked next works
    // on the selected unit.
    ToolSelections::GetInstance().Select(&picture, 4);
    ToolSelections::DeliverChangeNotice();

    // The palette above offers the orders the unit can take; Attack makes the
    // attack tool current and lights its button.
    // The player gives his own orders (with total staff support none are his).
    FGOrdersTab* orders = window->GetSideBar()->GetToolPalette()->GetOrdersTab();
    FGTaskToolButton* attack = orders->FindTaskButton(3);
    ASSERT_NE(attack, nullptr);
    EXPECT_FALSE(attack->IsEnabled());
    ScenHumanPlayer* human = game->GetHumanPlayer();
    ASSERT_NE(human, nullptr);
    // The human player belongs to the shared game, so his staff support is kept here and set back
    // once the orders have been tried.
    const int32_t support = human->GetStaffSupport();
    human->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    // The selection itself is the same as before. The notice is sent so that the tab works out
    // again which orders the unit can take, now under the changed staff support.
    orders->OnNotify(ToolPalette::kSelectionChanged, nullptr);
    EXPECT_TRUE(attack->IsEnabled());
    EXPECT_STREQ(attack->GetToolTipText(), "A - Attack");
    EXPECT_TRUE(orders->FindTaskButton(0)->IsEnabled()) << "Move";
    attack->OnLButtonDown({5, 5});
    // The tool's code is not the number the button was found by: button 3 makes tool 4 current.
    // Cancel, further down, brings back tool 1.
    EXPECT_EQ(maptools::GetActiveToolCode(), 4);
    EXPECT_TRUE(attack->IsSelected());
    EXPECT_TRUE(orders->GetCancelButton()->IsEnabled());
    platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
    PumpGameWindow();
    EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/side-bar-orders-attack.png"));
    orders->ReceiveNotification(1001, orders->GetCancelButton());
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    // H on the top headquarters, which no order detaches, changes nothing.
    GamePlan* plan = game->GetGamePlan();
    ASSERT_NE(plan, nullptr);
    GameTask* own = nullptr;
    GameTask* above = nullptr;
    ScenRealForce* superior = nullptr;
    // The root force of the player's command has no order above it, so the search fails and
    // superior stays null.
    EXPECT_FALSE(plan->FindParentTasks(plan->GetCommandRootForce(), own, above, superior));
    EXPECT_EQ(superior, nullptr);
    // The key acts on the selected unit. The check has a meaning only when the battalion picked at
    // the beginning is that root force, so it is left out otherwise.
    if (plan->GetCommandRootForce() == unit) {
        const std::size_t tasks = plan->GetTasks().size();
        maptools::ToolNotices().Notify(maptools::kOrdersKey, nullptr);
        EXPECT_EQ(plan->GetTasks().size(), tasks);
    }
    human->SetStaffSupport(support);
    KSTabControl* paletteTabs = window->GetSideBar()->GetToolPalette()->GetTabControl();
    paletteTabs->SetActiveTab(1);
    platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
    PumpGameWindow();
    EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/side-bar-tools-tab.png"));
    // The options mirror their owners: with no stored value the game rests
    // after a bombardment, and clearing the box stores 0 (in a profile of
    // this test's own).
    platform::Profile& profile = platform::GetApplicationProfile();
    const std::string savedProfile = profile.GetPath();
    // The option is stored in the application's profile, so the profile is pointed at a file in
    // the temporary folder until the old path is put back.
    profile.SetPath((std::filesystem::path(temporary.path) / "options-tab.ini").string());
    game->SetRestAfterBombard(true);
    // A second options tab is created after the profile has changed. Its boxes start from the new,
    // empty file, while the side bar's own tab was made under the old one.
    auto* options = new FGOptionsTab();
    options->Create(4, 4, window->GetSideBar()->GetToolPalette()->GetOptionsTab()->GetParent());
    EXPECT_TRUE(options->IsBoxChecked(FGOptionsTab::kRestAfterBombardId));
    EXPECT_TRUE(game->IsRestAfterBombard());
    auto* rest = dynamic_cast<KSCheckBoxControl*>(options->GetControl(FGOptionsTab::kRestAfterBombardId));
    ASSERT_NE(rest, nullptr);
    rest->SetChecked(false);
    // Changing the box in code is only half of a click. The notification is what reaches the tab,
    // which passes the new state on to the game and to the profile.
    options->ReceiveNotification(kKSNotify_CheckBoxToggled, rest);
    EXPECT_FALSE(game->IsRestAfterBombard());
    // The default of -1 tells a stored 0 from an entry that is missing.
    EXPECT_EQ(profile.GetInt("View Options", "Rest After Bombard", -1), 0);
    options->Destroy();
    profile.SetPath(savedProfile);
    // Clearing the box changed the shared game, so the option is switched on again.
    game->SetRestAfterBombard(true);
    paletteTabs->SetActiveTab(2);
    platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
    PumpGameWindow();
    EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/side-bar-options-tab.png"));
    paletteTabs->SetActiveTab(0);

    // Empties the selection, which still points to the local picture, and so also brings the
    // summary pane back for the last check.
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kSummaryPaneId);
    PumpGameWindow();
    EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/side-bar-summary-pane.png"));
}

TEST_F(GameWindowTest, DumpsStayInsideTheDumpFolderWhateverTheUnitIsCalled)
{
    std::filesystem::create_directories(std::filesystem::path(temporary.path) / "Dump");
    FPDataDump::SetBaseFolder(temporary.path);
    ScenRealForce* unit = game->GetPlayerSide()->GetForces().front().Get();
    ASSERT_NE(unit, nullptr);
    const std::string name = unit->GetName();
    // The literal stands for ..\..\x, a name that would lead two folders up if it were taken as a
    // path. In the file name each backslash becomes an underscore, which gives .._.._x.htm.
    unit->SetName("..\\..\\x");
    UnitPicture picture;
    picture.SetForce(unit);
    ToolSelections::GetInstance().Select(&picture, 4);
    window->WindowProc(msg::Command, FGGameWindow::kDumpForceCommand, 0);
    window->WindowProc(msg::Command, FGGameWindow::kDumpWeatherCommand, 0);
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    // The unit belongs to the shared game, so its name is put back as soon as the dumps are
    // written.
    unit->SetName(name.c_str());
    FPDataDump::SetBaseFolder("");

    // The search covers the whole temporary folder and not just Dump, so a file written elsewhere
    // below it would be listed with its path and fail the comparison.
    std::vector<std::string> dumped;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary.path))
        if (entry.path().extension() == ".htm")
            dumped.push_back(std::filesystem::relative(entry.path(), temporary.path).string());
    // A directory is listed in no fixed order, so the names are sorted; a dot comes before a W.
    std::sort(dumped.begin(), dumped.end());
    EXPECT_EQ(dumped, (std::vector<std::string>{"Dump/.._.._x.htm", "Dump/Weather.htm"}));
}

TEST_F(GameWindowTest, TheHiddenCloseLetsTheDocumentsViewsGoAndStoresTheAutoSaveSetting)
{
    window->EnableAutoSave();
    // The window is taken apart while its object lives on: it reports kDestroyed once, and its
    // view and side bar pointers become null. TearDown later calls the same method again on this
    // object.
    window->DestroyGameWindow();
    EXPECT_EQ(observer.codes, std::vector<int>{FGGameWindow::kDestroyed});
    EXPECT_TRUE(game->GetViews().empty());
    EXPECT_EQ(game->GetFrontView(), nullptr);
    // Called with no view registered, to show that the game goes on without the view that was just
    // destroyed.
    game->InvalidateAllViews();
    EXPECT_EQ(window->GetView(), nullptr);
    EXPECT_EQ(window->GetSideBar(), nullptr);
    EXPECT_EQ(platform::GetApplicationProfile().GetInt("View Options", "Auto Save", 0), 1);
    // The setting outlasts the window in the profile, so it is switched off again for the windows
    // of later tests.
    platform::GetApplicationProfile().WriteInt("View Options", "Auto Save", 0);
}

namespace {

// A click at a point of a control, through the desktop's input, and the
// messages it made handled.
void ClickControl(KSControl* control, platform::MouseButton button, bool shift = false, platform::Point at = {5, 5})
{
    // Climbs to the control that has no parent. The cast below relies on that root being a
    // KSWindow, so the function must be given a control that sits in a hosted window, not one in a
    // bare container.
    auto* root = control->GetParent();
    while (root->GetParent())
        root = root->GetParent();
    // The point is counted from the control's corner. The control's place in its window and then
    // the window's place on the screen are added, because the injected input takes screen points.
    const platform::Point inWindow = control->GetPositionInWindow();
    const platform::Window* host = static_cast<KSWindow*>(root)->GetWindow();
    const platform::Point screen = platform::ClientToScreen(*host, {inWindow.x + at.x, inWindow.y + at.y});
    if (shift)
        platform::InjectKey(platform::vk::Shift, true);
    // The move comes before the press, so that the cursor is over the control when the button goes
    // down.
    platform::InjectMouseMove(screen);
    platform::InjectMouseButton(button, true, screen);
    platform::InjectMouseButton(button, false, screen);
    // The click is handled while Shift is still down, because the controls look at the key when
    // they act on the message. The second pump takes in the release.
    PumpGameWindow();
    if (shift)
        platform::InjectKey(platform::vk::Shift, false);
    PumpGameWindow();
}

// How a row of the display bar test presses its button. kShiftLeft is the left button with Shift
// held, which must have the effect of a right click.
enum class Click { kLeft, kRight, kShiftLeft };

} // namespace

// Each display button steps its setting one way with a left click and the other
// with a right click or Shift; the message filter steps the other way round.
TEST_F(GameWindowTest, TheDisplayBarsButtonsStepTheirSettingsAndShowTheirNames)
{
    FGDisplayToolBar* bar = window->GetDisplayToolBar();
    Win32ScenarioView* view = game->GetFrontView();
    ASSERT_NE(view, nullptr);
    // A row sets a start value, names the click, and gives the value and label expected after it.
    // Rows at the ends of a range show the wrap: symbol type 0 goes to 13 on a right click and 13
    // to 0 on a left one, while 5 goes to 4 with Shift.
    const struct Case {
        std::uint32_t id;
        std::function<void()> start;
        Click click;
        std::function<int()> value;
        int expected;
        const char* label;
    } cases[] = {
        {FGDisplayToolBar::kUnitInfo, [&] { view->SetSymbolType(0); }, Click::kRight, [&] { return view->GetSymbolType(); }, 13, "F7 - Supply Line"},
        {FGDisplayToolBar::kUnitInfo, [&] { view->SetSymbolType(13); }, Click::kLeft, [&] { return view->GetSymbolType(); }, 0, "F1 - Task"},
        {FGDisplayToolBar::kUnitInfo, [&] { view->SetSymbolType(5); }, Click::kShiftLeft, [&] { return view->GetSymbolType(); }, 4, "F5 - Deployment"},
        {FGDisplayToolBar::kUnitFilter, [&] { view->SetUnitFilter(0); }, Click::kRight, [&] { return view->GetUnitFilter(); }, 14, "\\ - Recent logs"},
        {FGDisplayToolBar::kUnitFilter, [&] { view->SetUnitFilter(14); }, Click::kLeft, [&] { return view->GetUnitFilter(); }, 0, "1 - All units"},
        {FGDisplayToolBar::kIntelFilter, [&] { while (view->GetEnemyDisplay() != 0) view->NextEnemyDisplay(); }, Click::kShiftLeft, [&] { return view->GetEnemyDisplay(); }, 3, "All"},
        {FGDisplayToolBar::kIntelFilter, [&] { while (view->GetEnemyDisplay() != 3) view->NextEnemyDisplay(); }, Click::kLeft, [&] { return view->GetEnemyDisplay(); }, 0, "None"},
        {FGDisplayToolBar::kDisplayLines, [&] { while (view->GetLinkDisplay() != 0) view->NextLinkDisplay(); }, Click::kRight, [&] { return view->GetLinkDisplay(); }, 2, "None"},
        {FGDisplayToolBar::kDisplayLines, [&] { while (view->GetLinkDisplay() != 0) view->NextLinkDisplay(); }, Click::kLeft, [&] { return view->GetLinkDisplay(); }, 1, "Sup"},
        {FGDisplayToolBar::kRangeRings, [&] { while (view->GetRangeDisplay() != 4) view->NextRangeDisplay(); }, Click::kLeft, [&] { return view->GetRangeDisplay(); }, 0, "All"},
        {FGDisplayToolBar::kRangeRings, [&] { while (view->GetRangeDisplay() != 0) view->NextRangeDisplay(); }, Click::kRight, [&] { return view->GetRangeDisplay(); }, 4, "None"},
        {FGDisplayToolBar::kMessageFilter, [] { Win32GameView::SetReportLevel(0); }, Click::kLeft, [] { return Win32GameView::GetReportLevel(); }, 3, "Routine"},
        {FGDisplayToolBar::kMessageFilter, [] { Win32GameView::SetReportLevel(3); }, Click::kRight, [] { return Win32GameView::GetReportLevel(); }, 0, "None"},
        {FGDisplayToolBar::kMessageFilter, [] { Win32GameView::SetReportLevel(1); }, Click::kShiftLeft, [] { return Win32GameView::GetReportLevel(); }, 2, "Urgent"},
    };
    // The message filter's rows run against the others: a left click counts down, so 0 wraps to 3,
    // and a right click counts up, so 3 wraps to 0. Shift with the left button takes 1 to 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " to " << c.expected);
        c.start();
        // The start value was set without the bar's doing, so the labels are brought up to date
        // before the click. The label compared afterwards then comes from the click.
        bar->RefreshLabels();
        KSLeftRightClickButtonControl* button = bar->GetButton(c.id);
        ASSERT_NE(button, nullptr);
        ClickControl(button, c.click == Click::kRight ? platform::MouseButton::Right : platform::MouseButton::Left,
                     c.click == Click::kShiftLeft);
        EXPECT_EQ(c.value(), c.expected);
        EXPECT_EQ(button->GetControlText(), c.label);
    }
    // The report level is static and not part of a window, so the last row's value would otherwise
    // carry over into later tests.
    Win32GameView::SetReportLevel(3);
}

TEST_F(GameWindowTest, TheViewBarsTogglesSwitchTheLayersAndTheOrderOfBattleButtonCycles)
{
    FGViewToolBar* bar = window->GetViewToolBar();
    Win32ScenarioView* view = game->GetFrontView();
    ASSERT_NE(view, nullptr);
    for (std::uint32_t id : {FGViewToolBar::kGrid, FGViewToolBar::kUnits, FGViewToolBar::kEliminated,
                             FGViewToolBar::kObjectives, FGViewToolBar::kTasks}) {
        const FGIconRadioButton* button = bar->GetButton(id);
        EXPECT_EQ(button->GetControlSize(), (platform::Size{22, 22})) << "an 18 x 18 picture in a 22 x 22 button";
    }
    // Pairs each toggle with the view option it drives. The option is read through a function, so
    // the loop can ask for its current value before and after each click.
    const struct {
        std::uint32_t id;
        std::function<bool()> shown;
    } layers[] = {
        {FGViewToolBar::kGrid, [&] { return view->IsGridShown(); }},
        {FGViewToolBar::kUnits, [&] { return view->GetUnits(); }},
        {FGViewToolBar::kEliminated, [&] { return view->GetEliminatedUnits(); }},
        {FGViewToolBar::kObjectives, [&] { return view->GetObjectives(); }},
        {FGViewToolBar::kTasks, [&] { return view->GetTasks(); }},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.id);
        FGIconRadioButton* button = bar->GetButton(layer.id);
        const bool before = layer.shown();
        EXPECT_EQ(button->IsSelected(), before) << "the toggle follows the options";
        ClickControl(button, platform::MouseButton::Left);
        EXPECT_EQ(layer.shown(), !before);
        EXPECT_EQ(button->IsSelected(), !before);
        // The second click must undo the first, which also leaves the layer as it was found.
        ClickControl(button, platform::MouseButton::Left);
        EXPECT_EQ(layer.shown(), before);
    }

    // The order-of-battle mode: 1, 3, 0, 1; a mode set elsewhere stays.
    struct Told : ZRObserver {
        void Update(int code, void*) override { codes.push_back(code); }
        std::vector<int> codes;
    } told;
    game->GameDocument::Attach(&told);
    FGIconRadioButton* ob = bar->GetButton(FGViewToolBar::kOrderOfBattle);
    EXPECT_STREQ(ob->GetToolTipText(), "OB - Player Structure");
    // A row holds the mode before the click, then the mode, picture and tip expected after it.
    // Mode 2 is not on the path the clicks follow; it stays as it is and looks like the organic
    // structure, mode 0.
    const struct {
        int from;
        int to;
        std::int32_t bitmap;
        const char* tip;
    } modes[] = {{1, 3, kFGBitmap_PlanStructure, "OB - Current Op Plan Structure"},
                 {3, 0, kFGBitmap_OrganicStructure, "OB - Organic Structure"},
                 {0, 1, kFGBitmap_PlayerStructure, "OB - Player Structure"},
                 {2, 2, kFGBitmap_OrganicStructure, "OB - Organic Structure"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.from);
        view->SetReservedValue(m.from);
        ClickControl(ob, platform::MouseButton::Left);
        EXPECT_EQ(view->GetReservedValue(), m.to);
        EXPECT_EQ(ob->GetBitmapId(), m.bitmap);
        EXPECT_STREQ(ob->GetToolTipText(), m.tip);
        // This button is of the same class as the toggles but steps through modes, so it has no
        // pressed state to keep and must be up again after each click.
        EXPECT_FALSE(ob->IsSelected());
    }
    // Four clicks make four notices, so the observers are told even by the click that leaves mode
    // 2 in place.
    EXPECT_EQ(std::count(told.codes.begin(), told.codes.end(), FGViewToolBar::kOrderOfBattleChanged), 4);
    // The observer is a local object, so it has to leave the document's list before it goes out of
    // scope.
    game->GameDocument::Detach(&told);
    view->SetReservedValue(1);
}

TEST_F(GameWindowTest, TheGameBarsSurrenderButtonAsksAndCancelLeavesTheGameAsItWas)
{
    FGGameToolBar* bar = window->GetGameToolBar();
    KSButtonControl* middle = bar->GetButton(FGGameToolBar::kSurrender);
    ScenSide* opponent = game->GetPlayerSide()->GetOpposingSide();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(middle->GetControlText(), "Surrender");
    EXPECT_TRUE(middle->IsEnabled());
    // The surrender question, answered Cancel, leaves the game as it was.
    static int accept;
    // Starts outside the flag's two values, 0 for offering and 1 for accepting, so a dialog that
    // did not open cannot be taken for an offer.
    accept = -1;
    platform::SetModalIdleHook([] {
        if (FGSurrenderDialog* dialog = FGSurrenderDialog::GetShown()) {
            accept = dialog->GetAcceptFlag();
            dialog->CloseCancel();
        }
    });
    game->SetGameSpeed(2);
    ClickControl(middle, platform::MouseButton::Left);
    platform::SetModalIdleHook(nullptr);
    EXPECT_EQ(accept, 0);
    EXPECT_EQ(game->GetLocalSpeed(), 2);
    // Both sides are still at 0: a cancelled question records nothing for the player or for his
    // opponent.
    EXPECT_EQ(opponent->GetSurrenderState(), 0);
    EXPECT_EQ(game->GetPlayerSide()->GetSurrenderState(), 0);
}

// The opponent's offer turns the button into the acceptance until the offer
// lapses; the question then asks to accept.
TEST_F(GameWindowTest, AnOpponentsOfferShowsAcceptSurrenderUntilItLapses)
{
    FGGameToolBar* bar = window->GetGameToolBar();
    KSButtonControl* middle = bar->GetButton(FGGameToolBar::kSurrender);
    ScenSide* opponent = game->GetPlayerSide()->GetOpposingSide();
    ASSERT_NE(opponent, nullptr);
    // An offer stands only before a side whose top command the player leads.
    ScenCommand* top = game->GetPlayerSide()->GetTopForce()->GetCommand();
    ASSERT_NE(top, nullptr);
    // Leader and staff support are parts of the shared game. Both are remembered before they are
    // changed and given back at the end of the test.
    ScenPlayer* leader = top->GetPlayer();
    ScenHumanPlayer* human = game->GetHumanPlayer();
    const int32_t support = human->GetStaffSupport();
    human->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    top->SetPlayer(human);
    opponent->OfferSurrender();
    ASSERT_EQ(opponent->GetSurrenderState(), ScenSide::kSurrenderOffered);
    // The pump stands between the offer and the checks, so that the tool bar has dealt with the
    // change before its button is read.
    PumpGameWindow();
    EXPECT_EQ(middle->GetControlText(), "Accept\n\rSurrender");
    EXPECT_TRUE(middle->IsEnabled());

    static int accept;
    accept = -1;
    platform::SetModalIdleHook([] {
        if (FGSurrenderDialog* dialog = FGSurrenderDialog::GetShown()) {
            accept = dialog->GetAcceptFlag();
            dialog->CloseCancel();
        }
    });
    ClickControl(middle, platform::MouseButton::Left);
    platform::SetModalIdleHook(nullptr);
    // The same button as in the test before opens the same dialog, but with flag 1, because the
    // opponent's offer is open.
    EXPECT_EQ(accept, 1);
    EXPECT_EQ(opponent->GetSurrenderState(), ScenSide::kSurrenderOffered) << "Cancel accepts nothing";

    // The offer stands for an hour of game time.
    for (int minute = 0; minute < 60 && opponent->GetSurrenderState() == ScenSide::kSurrenderOffered; ++minute)
        opponent->UpdateSurrenderOffer();
    // The loop above stops as soon as the state changes and gives up after 60 steps, so the next
    // check fails if the offer still stands by then.
    PumpGameWindow();
    EXPECT_EQ(opponent->GetSurrenderState(), 0);
    EXPECT_EQ(middle->GetControlText(), "Surrender");
    top->SetPlayer(leader);
    human->SetStaffSupport(support);
}

// Alt held over the map gives a tool for the moment; leaving the program
// gives back the one chosen before, as releasing Alt would.
TEST_F(GameWindowTest, LosingTheActivationDropsTheToolHeldForTheMoment)
{
    maptools::SelectTool(1);
    // Tool 3 is laid over the chosen tool 1, which is saved until the temporary one is dropped.
    maptools::PushTemporaryTool(3);
    ASSERT_EQ(maptools::GetActiveToolCode(), 3);
    window->OnAppDeactivated();
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    EXPECT_EQ(maptools::GetSavedTool(), nullptr);
    // With no saved tool left, a second call has nothing to give back and must not disturb the
    // chosen one.
    window->OnAppDeactivated();
    EXPECT_EQ(maptools::GetActiveToolCode(), 1) << "nothing held: the chosen tool stays";
}

// A game of its own, since a stopped game never runs again.
class StoppedGameWindowTest : public GameWindowTest {};

// Once the game has stopped the button keeps its text and takes no click.
TEST_F(StoppedGameWindowTest, TheSurrenderButtonIsDisabledAfterTheGameStops)
{
    KSButtonControl* middle = window->GetGameToolBar()->GetButton(FGGameToolBar::kSurrender);
    game->SetGameSpeed(2);
    game->EndGame(nullptr);
    PumpGameWindow();
    // Ending the game also takes the speed from 2 to 0, which the speed buttons checked further
    // down must show as the pause.
    EXPECT_EQ(game->GetLocalSpeed(), 0);
    EXPECT_EQ(middle->GetControlText(), "Surrender");
    EXPECT_FALSE(middle->IsEnabled());
    static bool asked;
    asked = false;
    platform::SetModalIdleHook([] {
        if (FGSurrenderDialog* dialog = FGSurrenderDialog::GetShown()) {
            asked = true;
            dialog->CloseCancel();
        }
    });
    ClickControl(middle, platform::MouseButton::Left);
    platform::SetModalIdleHook(nullptr);
    EXPECT_FALSE(asked);

    // The speed buttons show the pause, lit, and take no click; "R" stays.
    FGGameSpeedControl* speed = window->GetSideBar()->GetSpeedControl();
    EXPECT_EQ(speed->GetRequestedSpeed(), 0);
    EXPECT_EQ(speed->GetLitSpeed(), 0);
    EXPECT_TRUE(speed->GetSpeedButton(0)->IsSelected());
    // The first button keeps picture row 3, the row of a button both selected and lit, although it
    // is disabled; the other three show row 4.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(speed->GetSpeedButton(i)->IsEnabled());
        EXPECT_EQ(speed->GetSpeedButton(i)->GetPictureRow(), i == 0 ? 3 : 4);
    }
    EXPECT_TRUE(speed->GetRunUntilButton()->IsEnabled());
    // A click on a disabled speed button must not set the stopped game going.
    ClickControl(speed->GetSpeedButton(2), platform::MouseButton::Left);
    EXPECT_EQ(game->GetLocalSpeed(), 0);
}

TEST_F(GameWindowTest, TheSideBarPassesButtonsButNotOkOrCancelAndIgnoresARightClick)
{
    FGSideBar* bar = window->GetSideBar();
    // The buttons' commands reach the game window's command handling.
    for (std::uint32_t id : {std::uint32_t(FGGameWindow::kDumpWeatherCommand), std::uint32_t(platform::IDOK),
                             std::uint32_t(platform::IDCANCEL)}) {
        SCOPED_TRACE(id);
        // Each pass begins with an empty Dump folder, so a file found afterwards can come only
        // from the click of that pass.
        std::filesystem::remove_all(std::filesystem::path(temporary.path) / "Dump");
        std::filesystem::create_directories(std::filesystem::path(temporary.path) / "Dump");
        FPDataDump::SetBaseFolder(temporary.path);
        // Makes a button in the side bar that carries the id under test. The bar passes its click
        // on as a command to the game window, and the weather dump is the visible proof that the
        // command arrived. For OK and Cancel no file may appear.
        KSButtonControl* button = KSButtonControl::New({4, 500, 60, 520}, bar, "x", id);
        ClickControl(button, platform::MouseButton::Left);
        FPDataDump::SetBaseFolder("");
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(temporary.path) / "Dump" / "Weather.htm"),
                  id == std::uint32_t(FGGameWindow::kDumpWeatherCommand));
        button->Destroy();
    }
    // A right click on the background changes nothing.
    game->SetGameSpeed(1);
    const platform::Point screen = platform::ClientToScreen(*bar->GetHost(), {100, 700});
    platform::InjectMouseButton(platform::MouseButton::Right, true, screen);
    platform::InjectMouseButton(platform::MouseButton::Right, false, screen);
    PumpGameWindow();
    EXPECT_EQ(game->GetLocalSpeed(), 1);
    EXPECT_TRUE(observer.codes.empty());

    // A speed button's request becomes the local speed; Shift asks for speed 4.
    FGGameSpeedControl* speed = bar->GetSpeedControl();
    // Without Shift a button asks for the speed of its own index, 3 here and 0 below.
    ClickControl(speed->GetSpeedButton(3), platform::MouseButton::Left);
    EXPECT_EQ(game->GetLocalSpeed(), 3);
    ClickControl(speed->GetSpeedButton(0), platform::MouseButton::Left);
    EXPECT_EQ(game->GetLocalSpeed(), 0);
    // With Shift the button's index does not count: the second button asks for 4 and not for 1.
    ClickControl(speed->GetSpeedButton(1), platform::MouseButton::Left, true);
    EXPECT_EQ(game->GetLocalSpeed(), 4);
}

TEST(ToolCells, TheFourRowsShareNinetyPixelsTwoApart)
{
    // Three gaps of 2 in 96 pixels leave 90 for the four cells, or 22.5 each. In whole pixels the
    // heights come out as 22, 23, 22 and 23.
    const platform::Rect expected[] = {{141, 0, 210, 22}, {141, 24, 210, 47}, {141, 49, 210, 71}, {141, 73, 210, 96}};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(GetToolCellRect(row), expected[row]) << row;
}

namespace {

// A picture of its own colour at every pixel: (x, y) gives red x * 8, green y * 8.
void DrawIconTestPicture(platform::Image& image)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetColor(x, y, platform::RGB(x * 8, y * 8, 99));
}

// Holds two pictures for the button test. The first is 18 x 18 and gives the button its size; the
// second, 30 x 26, is larger than the button in both directions.
platform::ResourceModule IconTestModule()
{
    platform::ResourceModule m;
    m.name = "icon-radio-test";
    m.bitmaps[9001] = {18, 18, 24, DrawIconTestPicture};
    m.bitmaps[9002] = {30, 26, 24, DrawIconTestPicture};
    return m;
}

} // namespace

// The picture is copied from its top-left corner to (2, 2), or to (1, 1) while
// selected; a larger picture set later is clipped to the button, which keeps its size.
TEST(IconRadioButton, TheButtonFollowsItsFirstPictureAndClipsALargerOne)
{
    // The module is registered by its address, so it has to live until it is unregistered; static
    // storage ensures that.
    static const platform::ResourceModule module = IconTestModule();
    platform::RegisterResourceModule(&module);
    KSContainerControl parent;
    parent.Create({0, 0, 100, 100}, nullptr, "", 1);
    auto* button = new FGIconRadioButton();
    // The rectangle gives only the corner and has no size. Create() writes the size back into it:
    // 18 pixels of picture and 2 on either side make 22, so the far corner becomes (32, 23).
    platform::Rect rect{10, 1, 10, 1};
    button->Create(rect, &parent, "", 7391, 9001);
    EXPECT_EQ(rect, (platform::Rect{10, 1, 32, 23}));
    EXPECT_EQ(button->GetControlRect(), rect);

    const struct {
        std::int32_t bitmap;
        bool selected;
        int at;
    } cases[] = {{9001, false, 2}, {9001, true, 1}, {9002, false, 2}, {9002, true, 1}};
    // Drawn from 2 the small picture ends at pixel 19, and from 1 at pixel 18, so (21, 21) keeps
    // the background. The large one covers that pixel in both states, which is what the last check
    // in the loop compares.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitmap << (c.selected ? " selected" : ""));
        button->SetBitmap(c.bitmap);
        button->Select(c.selected);
        EXPECT_EQ(button->GetControlSize(), (platform::Size{22, 22}));
        // The background has blue 3, while the test picture has blue 99 at every pixel, so an
        // untouched pixel cannot be mistaken for a drawn one.
        platform::Image image(22, 22, platform::RGB(1, 2, 3));
        platform::DeviceContext dc(image);
        button->DrawContent(dc);
        EXPECT_EQ(image.GetColor(c.at, c.at), platform::RGB(0, 0, 99)) << "the picture's corner";
        // Five to the right and three down in the picture means red 5 * 8 = 40 and green 3 * 8 =
        // 24. A picture that was shifted or turned would give another colour here.
        EXPECT_EQ(image.GetColor(c.at + 5, c.at + 3), platform::RGB(40, 24, 99));
        EXPECT_EQ(image.GetColor(c.at - 1, c.at - 1), platform::RGB(1, 2, 3)) << "nothing before the corner";
        // The larger picture reaches the button's edge and no further.
        EXPECT_EQ(image.GetColor(21, 21) == platform::RGB(1, 2, 3), c.bitmap == 9001);
    }
    platform::UnregisterResourceModule(&module);
}

TEST_F(GameWindowTest, APressOnTheStrategicMapMovesTheViewAndWithoutAViewIsNotTaken)
{
    FGStratMapControl* map = window->GetSideBar()->GetStratMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetControlRect(), (platform::Rect{4, 4, 132, 133}));
    // The image has the control's own size, 132 - 4 by 133 - 4, so (127, 128) is its last pixel.
    platform::Image image(128, 129);
    platform::DeviceContext dc(image);
    map->Draw(dc);
    EXPECT_EQ(image.GetColor(0, 0), platform::RGB(0, 0, 0)) << "the black frame";
    EXPECT_EQ(image.GetColor(127, 128), platform::RGB(0, 0, 0));
    const platform::Rect drawn = map->GetMapRect();
    ASSERT_GT(drawn.Width(), 0);

    Win32ScenarioView* view = window->GetView();
    // A fixed zoom makes the scroll positions compared below independent of the zoom the window
    // opened with.
    view->SetZoom(3);
    const ZRPoint<int32_t> before = view->GetScrollPosition();
    // The press goes three pixels inside the lower right corner of the map as drawn, which is
    // asked for separately because it need not fill the control.
    ClickControl(map, platform::MouseButton::Left, false, {drawn.right - 3, drawn.bottom - 3});
    EXPECT_TRUE(map->WasPressTaken());
    EXPECT_FALSE(view->GetScrollPosition() == before) << "the view went to the corner pressed";

    // Without a registered view the map has nothing to move. The view object itself lives on, so
    // its scroll position can still be read and compared, and it is registered again at the end.
    game->RemoveView(view);
    const ZRPoint<int32_t> after = view->GetScrollPosition();
    ClickControl(map, platform::MouseButton::Left, false, {drawn.left + 3, drawn.top + 3});
    EXPECT_FALSE(map->WasPressTaken());
    EXPECT_TRUE(view->GetScrollPosition() == after);
    game->AddView(view);
}

// The developer menu's items reach the window's commands; two carry check marks.
TEST_F(GameWindowTest, TheDeveloperMenusChecksFollowTheirFlags)
{
    const platform::MenuTemplate* bar = platform::FindMenuTemplate(FGGameWindow::kDeveloperMenu);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->items.size(), 1u);
    const platform::MenuItemTemplate* menu = &bar->items.front();
    EXPECT_EQ(menu->text, "Developer Menu");
    std::vector<std::string> texts;
    // An entry with id 0 has no command of its own and is left out of the comparison.
    for (const auto& item : menu->items)
        if (item.id != 0)
            texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Verify &Event Queue", "Display All Your Plan", "Line of Sight",
                                               "Line of Sight Area", "Run Fast &Until ...", "Dump Force",
                                               "Dump Weather", "Dump Player", "Dump Reinforcements"}));
    // Each command runs twice. The check must flip and then come back, which also leaves both
    // flags as they were found.
    for (int id : {FGGameWindow::kVerifyEventQueueCommand, FGGameWindow::kDisplayAllPlansCommand}) {
        SCOPED_TRACE(id);
        const bool before = window->IsCommandChecked(id);
        window->WindowProc(msg::Command, static_cast<platform::WParam>(id), 0);
        EXPECT_EQ(window->IsCommandChecked(id), !before);
        window->WindowProc(msg::Command, static_cast<platform::WParam>(id), 0);
        EXPECT_EQ(window->IsCommandChecked(id), before);
    }
    EXPECT_FALSE(window->IsCommandChecked(FGGameWindow::kDumpForceCommand));

    // Ctrl with a right click on the side bar opens the menu at the cursor, its
    // checks as the flags stand; a plain right click opens nothing.
    const platform::MenuPopup& popup = window->GetDeveloperMenu();
    const platform::Point at = platform::ClientToScreen(*window->GetSideBar()->GetHost(), {100, 700});
    // Ctrl is held through the first pump, because the side bar decides about the menu while it
    // handles the click. The second pump takes in the release of the key.
    auto rightClick = [&](bool ctrl) {
        if (ctrl)
            platform::InjectKey(platform::vk::Control, true);
        platform::InjectMouseMove(at);
        platform::InjectMouseButton(platform::MouseButton::Right, true, at);
        platform::InjectMouseButton(platform::MouseButton::Right, false, at);
        PumpGameWindow();
        if (ctrl)
            platform::InjectKey(platform::vk::Control, false);
        PumpGameWindow();
    };
    rightClick(false);
    EXPECT_FALSE(popup.IsCreated());
    // Read before the menu opens, to be compared with the check mark in the popup and to restore
    // the flag at the end.
    const bool plans = game->IsDisplayAllPlan();
    rightClick(true);
    ASSERT_TRUE(popup.IsCreated());
    EXPECT_EQ(popup.Placement().left, at.x);
    EXPECT_EQ(popup.Placement().top, at.y);
    ASSERT_EQ(popup.Items().size(), menu->items.size());
    // Stays -1 when the command is not in the popup. The assertion after the loop stops the test
    // then, since the index is used on the states and the layout.
    int index = -1;
    for (std::size_t i = 0; i < popup.Items().size(); ++i)
        if (popup.Items()[i].id == FGGameWindow::kDisplayAllPlansCommand)
            index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    EXPECT_EQ(popup.States()[index].checked, plans);
    EXPECT_TRUE(popup.States()[index].enabled);
    // Choosing an item runs its command in the game window.
    const platform::Rect item = popup.Layout()[index];
    // The item's rectangle is relative to the popup, which is a window of its own, so the centre
    // is converted with the popup and not with the side bar.
    const platform::Point choice =
        platform::ClientToScreen(popup, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    platform::InjectMouseMove(choice);
    platform::InjectMouseButton(platform::MouseButton::Left, true, choice);
    platform::InjectMouseButton(platform::MouseButton::Left, false, choice);
    PumpGameWindow();
    EXPECT_FALSE(popup.IsCreated());
    // The popup has closed and the command has run once, so the flag is now the opposite of what
    // it was.
    EXPECT_EQ(game->IsDisplayAllPlan(), !plans);
    game->SetDisplayAllPlan(plans);
}

namespace {

// The game thread's notices delivered until the condition holds (at most five seconds).
bool WaitForGame(const std::function<bool()>& condition)
{
    // The game works on a thread of its own, so moving the manual clock does not bring its results
    // any sooner. Each round delivers the waiting notices, handles the messages they caused and
    // only then tests the condition; the sleep gives the other thread time to run.
    for (int i = 0; i < 5000; ++i) {
        ZRDeferredNotifications::Deliver();
        PumpGameWindow();
        if (condition())
            return true;
        platform::SleepReal(1);
    }
    return false;
}

// Gives the index of the lit button, -1 for none and 99 for more than one. Returning at the first
// match would hide a second button that is lit at the same time.
int LitButton(const FGGameSpeedControl* speed)
{
    int lit = -1;
    for (int i = 0; i < 4; ++i)
        if (speed->GetSpeedButton(i)->IsLit())
            lit = lit < 0 ? i : 99;
    return lit;
}

// Works as LitButton() does, for the selected state. The two are asked separately because the
// selected button shows what the player asked for and the lit one what the game runs at.
int SelectedButton(const FGGameSpeedControl* speed)
{
    int selected = -1;
    for (int i = 0; i < 4; ++i)
        if (speed->GetSpeedButton(i)->IsSelected())
            selected = selected < 0 ? i : 99;
    return selected;
}

// Counts the system beeps made since the last call, as taking the log also empties it. To get the
// beeps of a single step, the log must have been emptied just before that step.
int Beeps()
{
    const std::vector<std::string> log = platform::TakeSoundLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("SystemDefault") != std::string::npos;
    }));
}

} // namespace

// Shift asks for the fastest speed, which the fourth button shows lit once the
// game runs at it; the pause lights the first again. Each state draws its own
// row of the speed picture.
TEST_F(GameWindowTest, TheSpeedButtonsLightTheSpeedTheGameRunsAt)
{
    FGGameSpeedControl* speed = window->GetSpeedControl();
    // The lit speed follows the game and not the click, so it is waited for here and after each
    // change.
    ASSERT_TRUE(WaitForGame([&] { return speed->GetLitSpeed() == 0; }));
    EXPECT_EQ(LitButton(speed), 0);
    // The third button is clicked, but Shift turns the request into 4. There are only four
    // buttons, so the fourth one, index 3, shows both speed 3 and speed 4.
    ClickControl(speed->GetSpeedButton(2), platform::MouseButton::Left, true);
    EXPECT_EQ(game->GetLocalSpeed(), 4);
    ASSERT_TRUE(WaitForGame([&] { return speed->GetLitSpeed() == 4; }));
    EXPECT_EQ(LitButton(speed), 3);
    EXPECT_EQ(SelectedButton(speed), 3);
    EXPECT_EQ(speed->GetSpeedButton(3)->GetPictureRow(), 3) << "selected and lit";
    // Row 0 is the picture of a button neither selected nor lit. Together with the rows in the
    // next test, the number is 2 for selected plus 1 for lit: 3 when both hold.
    EXPECT_EQ(speed->GetSpeedButton(0)->GetPictureRow(), 0);

    // The fourth button's cell, copied from the picture: a lit button's sign
    // is amber, the others' dark.
    platform::Image lit(18, 19);
    platform::DeviceContext litDc(lit);
    speed->GetSpeedButton(3)->Draw(litDc);
    platform::Image plain(18, 19);
    platform::DeviceContext plainDc(plain);
    speed->GetSpeedButton(0)->Draw(plainDc);
    // Each image holds one button drawn at the origin, so the same pixel can be compared between
    // the lit and the plain state.
    EXPECT_NE(lit.GetColor(9, 9), plain.GetColor(9, 9));
    EXPECT_EQ(lit.GetColor(0, 0), lit.GetColor(0, 5)) << "the pressed face's dark edge";

    ClickControl(speed->GetSpeedButton(0), platform::MouseButton::Left);
    ASSERT_TRUE(WaitForGame([&] { return speed->GetLitSpeed() == 0; }));
    EXPECT_EQ(LitButton(speed), 0);
    EXPECT_EQ(speed->GetRunUntilButton()->IsEnabled(), true) << "a game of one player offers run until";
}

// With a second player who holds the game paused, the player's own choice stays
// selected while the pause stays lit; the lit button follows the lower speed.
TEST_F(GameWindowTest, WithTwoPlayersTheLitButtonIsTheLowerSpeed)
{
    GameSpeedManager* manager = game->GetSpeedManager();
    ASSERT_NE(manager, nullptr);
    // Stands for a second player who exists only in the speed manager. Nobody else sets his speed,
    // so the test does it by hand.
    constexpr int32_t kOther = 77;
    manager->AddPlayer(kOther);
    FGGameSpeedControl* speed = window->GetSpeedControl();
    ClickControl(speed->GetSpeedButton(3), platform::MouseButton::Left);
    EXPECT_EQ(game->GetLocalSpeed(), 3);
    // The added player begins paused and the game runs at the lower of the two speeds, so it stays
    // at 0 although the local player has asked for 3.
    EXPECT_EQ(game->GetEffectiveSpeed(), 0);
    // The condition never holds, so this waits out the whole limit and delivers whatever the game
    // still sends; the result is of no interest.
    WaitForGame([] { return false; }); // nothing more arrives to change them
    EXPECT_EQ(SelectedButton(speed), 3);
    EXPECT_EQ(LitButton(speed), 0);
    EXPECT_EQ(speed->GetSpeedButton(3)->GetPictureRow(), 2) << "selected, not lit";
    EXPECT_EQ(speed->GetSpeedButton(0)->GetPictureRow(), 1) << "lit, not selected";

    // Of the speeds 3 and 2 the lower one counts, so the third button lights up while the player's
    // own choice is still the fourth.
    manager->SetPlayerSpeed(kOther, 2);
    ASSERT_TRUE(WaitForGame([&] { return speed->GetLitSpeed() == 2; }));
    EXPECT_EQ(LitButton(speed), 2);
    // The other player never holds the game back again.
    manager->SetPlayerSpeed(kOther, GameSpeedManager::kMaxSpeed);
}

// The dialog's steps stop at the clock and at the scenario's end with a beep,
// its time follows the clock past it, Cancel changes nothing, and OK hands the
// time over and presses "R" in until the game reaches it and pauses.
TEST_F(GameWindowTest, TheRunUntilDialogKeepsItsTimeBetweenTheClockAndTheEnd)
{
    FGGameSpeedControl* speed = window->GetSpeedControl();
    KSButtonControl* button = speed->GetRunUntilButton();
    ScenScenario& root = game->Root();
    const ZRDateTime start = root.GetCurrentTime();
    const ZRDateTime end = root.GetEndTime();
    // More than 120 minutes between the two puts end - 30 beyond start + 90, and so beyond the
    // start + 50 that the first steps of the script reach.
    ASSERT_GT(end.GetMinutes(), start.GetMinutes() + 120);
    // Throws away beeps logged by earlier work, so the first step is credited only with its own.
    platform::TakeSoundLog();

    // Collects what a script sees while its dialog is up. The comparisons are made after the
    // dialog has closed, on this record.
    struct Seen {
        bool shown = false;
        std::vector<std::pair<ZRDateTime, int>> steps; // the time and the beeps after each step
        std::string text;
    };
    static Seen seen;
    // The hook's lambda cannot capture, so the script to run is kept in a static object that can.
    // The scripts refer to locals of this test, so the hook must be removed before the test
    // returns.
    static std::function<void(FGRunUntilDialog&)> script;
    seen = Seen();
    // The hook is called again and again while a dialog is up. The shown flag lets the script run
    // once for each fresh record, and it is set before the script starts.
    platform::SetModalIdleHook([] {
        if (FGRunUntilDialog* dialog = FGRunUntilDialog::GetShown(); dialog && !seen.shown) {
            seen.shown = true;
            script(*dialog);
        }
    });
    // Pairs the time after a step with the beeps of that step alone, since reading the beeps also
    // empties the log.
    auto step = [](FGRunUntilDialog& dialog, int minutes) {
        dialog.AdjustTime(minutes);
        seen.steps.emplace_back(dialog.GetChosenTime(), Beeps());
    };

    // Steps within the bounds, then past them.
    script = [&](FGRunUntilDialog& dialog) {
        // The dialog opens at the clock's time, so a minute back is refused with a beep. An hour
        // forward and ten minutes back then give start + 50 in silence.
        step(dialog, -1);
        step(dialog, 60);
        step(dialog, -10);
        // The clock jumps to end - 30, past the chosen start + 50. The step of -1 therefore lands
        // on the clock with a beep and +10 gives end - 20. The last two steps, +60 and +1, both
        // stop at the end, each with a beep.
        root.SetCurrentTime(end - ZRDuration(30));
        step(dialog, -1);
        step(dialog, 10);
        step(dialog, 60);
        step(dialog, 1);
        // The clock goes back before the dialog closes, so the next script starts from the same
        // time as this one.
        root.SetCurrentTime(start);
        dialog.Close();
    };
    ClickControl(button, platform::MouseButton::Left);
    ASSERT_TRUE(seen.shown);
    const std::vector<std::pair<ZRDateTime, int>> expected = {
        {start, 1}, {start + ZRDuration(60), 0}, {start + ZRDuration(50), 0},
        {end - ZRDuration(30), 1}, {end - ZRDuration(20), 0}, {end, 1}, {end, 1}};
    EXPECT_EQ(seen.steps, expected);
    EXPECT_FALSE(button->IsButtonDown()) << "Cancel";
    // Zero minutes is how the game answers when no run-until time is set, so the cancelled dialog
    // handed nothing over.
    EXPECT_EQ(game->GetRunUntil(0).GetMinutes(), 0u);

    // The clock passing the chosen time takes it along at the next minute.
    seen = Seen();
    script = [&](FGRunUntilDialog& dialog) {
        // The dialog now holds start + 5. At start + 3 the clock has not reached it and the time
        // stays; at start + 8 the clock has passed it and the time follows. The test sends the
        // minute notices itself, because it and not the game moves the clock.
        step(dialog, 5);
        root.SetCurrentTime(start + ZRDuration(3));
        game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
        seen.steps.emplace_back(dialog.GetChosenTime(), 0);
        root.SetCurrentTime(start + ZRDuration(8));
        game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
        seen.steps.emplace_back(dialog.GetChosenTime(), 0);
        seen.text = dialog.GetControl(FGRunUntilDialog::kTimeText)->GetControlText();
        root.SetCurrentTime(start);
        dialog.Close();
    };
    ClickControl(button, platform::MouseButton::Left);
    const std::vector<std::pair<ZRDateTime, int>> followed = {
        {start + ZRDuration(5), 0}, {start + ZRDuration(5), 0}, {start + ZRDuration(8), 0}};
    EXPECT_EQ(seen.steps, followed);
    EXPECT_EQ(seen.text, FormatGameDateTime(start + ZRDuration(8)));

    // OK: the game runs at full speed to the time, then the pause is lit and
    // "R" comes up again, learnt from the applied speed alone.
    seen = Seen();
    script = [&](FGRunUntilDialog& dialog) {
        // One minute ahead is enough for the game to run and stop again, and keeps the wait for
        // its thread short.
        step(dialog, 1);
        dialog.CloseOK();
    };
    // The dialog's loop runs inside this click, so when the call returns the time has been handed
    // over and the game may already be running.
    ClickControl(button, platform::MouseButton::Left);
    EXPECT_EQ(game->GetRunUntil(0), start + ZRDuration(1));
    EXPECT_TRUE(button->IsButtonDown());
    // Both conditions are needed. The lit speed can still be the 0 from before the run, and the
    // time can be reached before the pause has come through to the buttons.
    const bool reached =
        WaitForGame([&] { return root.GetCurrentTime() >= start + ZRDuration(1) && speed->GetLitSpeed() == 0; });
    ASSERT_TRUE(reached) << root.GetCurrentTime().GetMinutes() - start.GetMinutes() << " minutes on, lit "
                         << speed->GetLitSpeed() << ", speed " << game->GetEffectiveSpeed();
    EXPECT_FALSE(button->IsButtonDown());
    EXPECT_STREQ(button->GetToolTipText(), "Run Until");
    EXPECT_EQ(LitButton(speed), 0);
    // The hook would otherwise call a script whose captured locals are gone.
    platform::SetModalIdleHook(nullptr);
}

namespace {

// A session object that answers as a game of several players. That answer is the one thing the
// speed control's test needs from it.
class TwoPlayerNetwork : public GNSinglePlayerNetwork {
public:
    TwoPlayerNetwork() : GNSinglePlayerNetwork(false) {}
    int IsMultiplayer() const override { return 1; }
};

} // namespace

// A game of two players offers no run until.
TEST_F(GameWindowTest, TheRunUntilButtonIsDisabledInAGameOfTwoPlayers)
{
    // A session left open by something else would turn the pass without a network into a second
    // multiplayer case.
    ASSERT_EQ(GetGameNetwork(), nullptr);
    KSContainerControl parent;
    parent.Create({0, 0, 100, 30}, nullptr, "", 1);
    for (bool network : {false, true}) {
        SCOPED_TRACE(network);
        // The existence of this object is the whole difference between the two passes. It is made
        // before the speed control, so the control is created with the network already there, and
        // it ends with the pass.
        std::unique_ptr<TwoPlayerNetwork> session = network ? std::make_unique<TwoPlayerNetwork>() : nullptr;
        auto* speed = new FGGameSpeedControl(*game);
        speed->Create(0, 0, &parent);
        EXPECT_EQ(speed->GetRunUntilButton()->IsEnabled(), !network);
        EXPECT_EQ(speed->GetControlRect(), (platform::Rect{0, 0, 83, 18}));
        EXPECT_EQ(speed->GetSpeedButton(3)->GetControlRect(), (platform::Rect{46, 0, 64, 19}));
        speed->Destroy();
    }
}

// The clock follows the game minute by minute; its tip is the whole date.
TEST_F(GameWindowTest, TheClockShowsTheGameTimeEachMinuteAndTheDateAsItsTip)
{
    FGGameTimeControl* clock = window->GetTimeControl();
    ScenScenario& root = game->Root();
    const ZRDateTime start = root.GetCurrentTime();
    EXPECT_EQ(clock->GetControlText(), FormatGameDateTime(start));
    // One day, one hour and 15 minutes on, so the date and the time of day both change and neither
    // could be missed in the texts.
    const ZRDateTime later = start + ZRDuration(24 * 60 + 75);
    root.SetCurrentTime(later);
    game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
    EXPECT_EQ(clock->GetControlText(), FormatGameDateTime(later));
    EXPECT_NE(clock->GetControlText(), FormatGameDateTime(start));
    std::string tip;
    later.GetLongText(tip);
    EXPECT_STREQ(clock->GetToolTipText(), tip.c_str());
    // The time belongs to the shared game. The second notice lets the observers follow it back.
    root.SetCurrentTime(start);
    game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
}

// The balance as the meter's share, limited to the dial.
TEST(VictoryMeter, TheBalanceBecomesAShareOfTheDial)
{
    // A raw value of 4096 is a balance of 1. The expected share is half of the balance plus one,
    // held between 0 and 1: 2048 is 0.5 and gives 0.75, while -10240 is -2.5 and is held at 0.
    const struct {
        std::int32_t raw; // the balance in 4096ths
        float share;
    } cases[] = {{0, 0.5f}, {-4096, 0.0f}, {-10240, 0.0f}, {4096, 1.0f}, {12288, 1.0f}, {2048, 0.75f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FGVictoryMeterControl::ShareOf(CPodFloat::FromRaw(c.raw)), c.share) << c.raw;
    // Each channel on its own: the middle of two colours, and the ends.
    EXPECT_EQ(FGVictoryMeterControl::BlendColours(0x293836, 0x394D4A, 0.5f), 0x314240u);
    // In the halfway case above 0x38 and 0x4D have the mean 66.5 and give 0x42, so a channel is
    // rounded down and nothing spills into its neighbour. Shares 0 and 1 give back the end colours
    // unchanged.
    EXPECT_EQ(FGVictoryMeterControl::BlendColours(0x4B6365, 0xD0FFFE, 0.0f), 0x4B6365u);
    EXPECT_EQ(FGVictoryMeterControl::BlendColours(0x4B6365, 0xD0FFFE, 1.0f), 0xD0FFFEu);
}

// At an even balance the needle stands straight up from (31, 28) to the pixel
// before (31, 7), and both lamps show the middle of their range; a lost
// balance lays it 45 degrees to the left and lights the losing lamp fully.
TEST_F(GameWindowTest, TheVictoryNeedleTurnsWithTheBalance)
{
    FGVictoryMeterControl* meter = window->GetSideBar()->GetVictoryMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetControlRect(), (platform::Rect{144, 70, 208, 112}));
    constexpr platform::Color kRed = platform::RGB(192, 0, 0);
    // the lamps' transparent parts, where the signs leave them
    const platform::Point loseLamp{1 + 1, 28 + 1};
    const platform::Point winLamp{40 + 21, 28 + 11};

    platform::Image even(64, 42, platform::RGB(10, 20, 30));
    platform::DeviceContext evenDc(even);
    meter->DrawMeter(evenDc, 0.5f);
    // The upright needle is one pixel wide. Column 31 is red in each row from 8 to 28, the columns
    // beside it are not red at row 18, and row 7 is its far end, which is not drawn.
    for (int y = 8; y <= 28; ++y)
        EXPECT_EQ(even.GetColor(31, y), kRed) << y;
    EXPECT_NE(even.GetColor(31, 7), kRed);
    EXPECT_NE(even.GetColor(30, 18), kRed);
    EXPECT_NE(even.GetColor(32, 18), kRed);
    // Worked out with the meter's own blend, so this check is about the share each lamp gets; the
    // blend has checks of its own in the test before.
    const platform::Color middle = FGVictoryMeterControl::BlendColours(0x4B6365, 0xD0FFFE, 0.5f);
    EXPECT_EQ(even.GetColor(loseLamp.x, loseLamp.y), middle);
    EXPECT_EQ(even.GetColor(winLamp.x, winLamp.y), middle);
    EXPECT_EQ(even.GetColor(0, 27), platform::RGB(0, 0, 0)) << "the lamp's frame";

    platform::Point from;
    platform::Point to;
    // From (17, 28) to (7, 18) is ten pixels left and ten up, hence the 45 degrees. The point (12,
    // 23) checked below is its middle.
    FGVictoryMeterControl::GetNeedle(0.0f, from, to);
    EXPECT_EQ(from, (platform::Point{17, 28}));
    EXPECT_EQ(to, (platform::Point{7, 18}));
    platform::Image lost(64, 42, platform::RGB(10, 20, 30));
    platform::DeviceContext lostDc(lost);
    meter->DrawMeter(lostDc, 0.0f);
    EXPECT_EQ(lost.GetColor(12, 23), kRed);
    EXPECT_NE(lost.GetColor(31, 18), kRed);
    // At share 0 the losing lamp has the second colour of the range in full and the winning lamp
    // the first. The two lamps use one range in opposite directions, which is why they look alike
    // at an even balance.
    EXPECT_EQ(lost.GetColor(loseLamp.x, loseLamp.y), platform::Color{0xD0FFFE});
    EXPECT_EQ(lost.GetColor(winLamp.x, winLamp.y), platform::Color{0x4B6365});
}

// The zoom control's notch is 6 less the view's zoom: it follows the view, and
// its step buttons stop at either end.
TEST_F(GameWindowTest, TheZoomControlFollowsTheViewAndStepsWithinItsNotches)
{
    FGZoomLevelControl* zoom = window->GetSideBar()->GetZoomControl();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetControlRect(), (platform::Rect{4, 133, 132, 153}));
    Win32ScenarioView* view = window->GetView();
    const int16_t before = view->GetZoom();
    EXPECT_EQ(zoom->GetNotch(), 6 - before) << "the view's zoom at the start";
    view->SetZoomAboutCentre(3);
    EXPECT_EQ(zoom->GetNotch(), 3);

    KSControl* up = zoom->GetControl(FGLevelControl::kStepUp);
    KSControl* down = zoom->GetControl(FGLevelControl::kStepDown);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // The view's zoom runs from 1, the closest, to 6, and the step up button lowers it, as from 3
    // to 2. Up at 1 and down at 6 change nothing, so the notch, 6 less the zoom, stays between 0
    // and 5.
    const struct {
        int16_t from;
        KSControl* button;
        int16_t to;
    } steps[] = {{3, up, 2}, {2, down, 3}, {1, up, 1}, {6, down, 6}, {6, up, 5}, {1, down, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << (s.button == up ? " up" : " down"));
        // The start value is set through the view, so the control first has to follow it; a step
        // from a stale notch would end at the wrong zoom.
        view->SetZoomAboutCentre(s.from);
        ClickControl(s.button, platform::MouseButton::Left);
        EXPECT_EQ(view->GetZoom(), s.to);
        EXPECT_EQ(zoom->GetNotch(), 6 - s.to);
    }
    // A press on the slider's last notch zooms all the way in.
    ClickControl(zoom->GetSlider(), platform::MouseButton::Left, false, {88, 5});
    EXPECT_EQ(zoom->GetNotch(), 5);
    EXPECT_EQ(view->GetZoom(), 1);
    // Returns the view to the zoom it had when the test began.
    view->SetZoomAboutCentre(before);
}

// The step buttons' picture is shared by the controls of a kind: it stays
// while any of them lives, goes with the last, and comes back with the next.
TEST(LevelControls, TheSharedPictureGoesWithItsLastUserAndComesBack)
{
    // The picture comes from a file in the program's folder. This test runs outside the window
    // fixture, so it sets that folder itself and clears it at the end.
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    FGSharedPicture& picture = FGSoundButtonControl::Picture();
    KSContainerControl parent;
    parent.Create({0, 0, 300, 100}, nullptr, "", 1);
    auto* first = new FGSoundLevelControl();
    first->Create(0, 0, &parent);
    auto* second = new FGSoundLevelControl();
    second->Create(0, 30, &parent);
    EXPECT_EQ(picture.GetUsers(), 4) << "two buttons each";
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_EQ(picture.Get()->GetImage().Width(), 19) << "the file was read";
    // Two of the four users go with the first control. The picture must stay, since the buttons of
    // the second one draw from it.
    first->Destroy();
    EXPECT_NE(picture.Get(), nullptr) << "the second control still draws with it";
    // A background of known colour shows two things at once: the middle of the button is drawn
    // over, and its transparent corner is left alone.
    platform::Image image(19, 19, platform::RGB(1, 2, 3));
    platform::DeviceContext dc(image);
    second->GetControl(FGLevelControl::kStepUp)->Draw(dc);
    EXPECT_NE(image.GetColor(9, 9), platform::RGB(1, 2, 3));
    EXPECT_EQ(image.GetColor(0, 0), platform::RGB(1, 2, 3)) << "the corner is transparent";
    second->Destroy();
    EXPECT_EQ(picture.GetUsers(), 0);
    EXPECT_EQ(picture.Get(), nullptr);
    // After the count has come down to zero a new user must be able to load the picture again, so
    // the release may not be final.
    auto* third = new FGSoundLevelControl();
    third->Create(0, 60, &parent);
    EXPECT_NE(picture.Get(), nullptr) << "loaded again";
    third->Destroy();
    Win32ScenarioDocument::SetProgramFolder("");
}

// The sound control starts at the animation's level and sets it.
TEST(LevelControls, TheSoundControlSetsTheVolumeLevel)
{
    FPAnimation* animation = FPAnimation::GetInstance();
    ASSERT_NE(animation, nullptr);
    // The volume level belongs to the animation object that the whole process shares, so it is
    // read here and put back last.
    const int32_t level = animation->GetVolumeLevel();
    // Set before the control exists, because the control takes its first notch from the level at
    // that time.
    animation->SetVolumeLevel(2);
    KSContainerControl parent;
    parent.Create({0, 0, 300, 100}, nullptr, "", 1);
    auto* sound = new FGSoundLevelControl();
    sound->Create(0, 0, &parent);
    EXPECT_EQ(sound->GetControlRect(), (platform::Rect{0, 0, 130, 20}));
    EXPECT_EQ(sound->GetNotch(), 2);
    sound->ReceiveNotification(kKSNotify_Command, sound->GetControl(FGLevelControl::kStepUp));
    EXPECT_EQ(animation->GetVolumeLevel(), 3);
    // Moving the notch from code leaves the animation's level at 3, as the check below shows. From
    // notch 0 a step down has nowhere to go and sends no new level either.
    sound->SetNotch(0);
    sound->ReceiveNotification(kKSNotify_Command, sound->GetControl(FGLevelControl::kStepDown));
    EXPECT_EQ(animation->GetVolumeLevel(), 3) << "nothing below the lowest notch";
    sound->Destroy();
    animation->SetVolumeLevel(level);
}

TEST(WeatherControl, VisibilityIsRoundedToAHundredMetresAHalfDown)
{
    // A half goes down: 1250 gives 1200 and 50 gives 0. One metre more, 1251 or 51, already goes
    // up to the next hundred, and 9999 becomes 10000.
    const struct {
        int metres;
        int rounded;
    } cases[] = {{1250, 1200}, {1251, 1300}, {49, 0}, {50, 0}, {51, 100}, {9999, 10000}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FGWeatherControl::RoundVisibility(c.metres), c.rounded) << c.metres;
}

// The hour is compared with the one held, the default record at first; a new
// sky redraws the picture only, a new ground also the map's drawing; values
// out of their ranges leave their words and layers out.
TEST_F(GameWindowTest, TheWeatherPictureFollowsTheHourAndANewGroundRedrawsTheMap)
{
    ScenScenario& root = game->Root();
    ScenWeatherRegion* region = root.GetDefaultWeatherRegion();
    ASSERT_NE(region, nullptr);
    const ZRDateTime now = root.GetCurrentTime();
    ScenDailyWeather* day = region->GetDayAt(now);
    ASSERT_NE(day, nullptr);
    // A reference into the shared game's own record, so what is written to it below is what the
    // control finds at the next notice. The copy made beside it restores the record at the end.
    ScenHourlyWeather& hour = day->GetHour(now.GetHour());
    const ScenHourlyWeather original = hour;
    // Puts the hour back to a default record, the same as the one a new control holds. The
    // comparison at creation then finds no difference, and the tip stays empty.
    hour = ScenHourlyWeather();
    region->SetCurrentTime(now);

    KSContainerControl parent;
    parent.Create({0, 0, 100, 100}, nullptr, "", 1);
    auto* weather = new FGWeatherControl(*game);
    weather->Create(0, 0, &parent);
    EXPECT_EQ(weather->GetControlRect(), (platform::Rect{0, 0, 64, 64}));
    EXPECT_STREQ(weather->GetToolTipText(), "") << "the hour is the default record";
    EXPECT_EQ(weather->GetVisibility(), 0);

    // Gives the map cache's draw factory as an address to compare. The same address means that the
    // map's drawing was left alone, a different one that it was built again.
    auto drawing = [&] { return game->GetMapImageCache().GetDrawFactory(); };
    const auto* before = drawing();
    hour.strength = 2;
    hour.baseType = 1;
    hour.sunState = 4;
    // The test sends the minute's notice itself, as the game is paused and completes no minute;
    // the control compares the hour when the notice comes.
    game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
    EXPECT_EQ(drawing(), before) << "a new sky leaves the map's drawing";
    EXPECT_EQ(weather->GetHour().strength, 2);
    const std::string tip = weather->GetToolTipText();
    // The tip is cut off before the visibility, whose figure depends on more than the words
    // checked here. The checks below ask only that it is a whole hundred above zero.
    EXPECT_EQ(tip.substr(0, tip.find("Visibility")), "Dusk\nModerate rain\nTemp: 15c\nGround: Normal\n");
    EXPECT_NE(tip.find("\n--------------------\nSunrise: "), std::string::npos);
    EXPECT_EQ(weather->GetVisibility() % 100, 0);
    EXPECT_GT(weather->GetVisibility(), 0);
    platform::Image rain(64, 64);
    platform::DeviceContext rainDc(rain);
    weather->Draw(rainDc);
    EXPECT_EQ(rain.GetColor(0, 0), platform::RGB(0, 0, 0)) << "the frame";
    EXPECT_EQ(rain.GetColor(63, 63), platform::RGB(0, 0, 0));

    hour.groundType = 3;
    game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
    EXPECT_NE(drawing(), before) << "a new ground rebuilds the map's drawing";
    EXPECT_NE(std::string(weather->GetToolTipText()).find("Ground: Snow\n"), std::string::npos);
    platform::Image snow(64, 64);
    platform::DeviceContext snowDc(snow);
    weather->Draw(snowDc);
    // The point (30, 60) lies near the foot of the 64 x 64 picture, where the ground is drawn, so
    // it must change from normal ground to snow.
    EXPECT_NE(snow.GetColor(30, 60), rain.GetColor(30, 60)) << "the ground's layer";

    // Out of range: no word and no layer, and nothing else goes wrong.
    hour.groundType = 9;
    hour.sunState = -2;
    hour.baseType = 7;
    hour.strength = 5;
    // The values now lie outside the ranges that have words. Of the lines before the visibility
    // only the temperature is left, since it needs no lookup by these values.
    game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
    const std::string odd = weather->GetToolTipText();
    EXPECT_EQ(odd.substr(0, odd.find("Visibility")), "Temp: 15c\n");
    platform::Image bare(64, 64);
    platform::DeviceContext bareDc(bare);
    weather->Draw(bareDc);
    // The point must match neither of the earlier pictures: with the ground's layer left out, the
    // sky shows there instead.
    EXPECT_NE(bare.GetColor(30, 60), rain.GetColor(30, 60)) << "no ground drawn over the sky";
    EXPECT_NE(bare.GetColor(30, 60), snow.GetColor(30, 60));
    const auto* odds = drawing();
    // From 9 to 1 the number changes, but the map's drawing must stay. The ground held before was
    // none of the known kinds, so there is nothing to compare the new one with.
    hour.groundType = 1;
    game->GameDocument::Notify(GameDocument::kMinuteCompletedAfter, nullptr);
    EXPECT_EQ(drawing(), odds) << "a ground of no kind was not compared";

    weather->Destroy();
    hour = original;
    region->SetCurrentTime(now);
    // The change to snow rebuilt the map's drawing. Once the record is restored, the drawing is
    // set up again with the call the suite's setup used.
    game->InitialiseMapDrawing(false);
}

// With nothing selected the side bar shows the summary pane: the demo's
// objectives under the destroy-the-enemy row, the briefing, and the allied
// order of battle in the organic, player and plan structures, whose tree
// selects on the map what is clicked in it. Last of the suite: it animates
// the units and fills the plan as the game would.
TEST_F(GameWindowTest, TheSummaryPaneShowsTheObjectivesTheBriefingAndTheAlliedTreeInItsThreeStructures)
{
    FGDataSummaryControl* summary = window->GetSideBar()->GetDataSummary();
    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kSummaryPaneId);
    FGSummaryPane* pane = summary->GetSummaryPane();
    KSTabControl* tabs = pane->GetTabControl();
    std::filesystem::create_directories(folder + "/test-output");
    // Paints the side bar, saves the desktop under the given name and returns it, so that a caller
    // can count colours in the same state that was saved.
    auto picture = [&](const std::string& name) {
        platform::InvalidateRect(*window->GetSideBar()->GetHost(), nullptr, true);
        PumpGameWindow();
        EXPECT_TRUE(platform::SaveDesktopPng(folder + "/test-output/summary-pane-" + name + ".png"));
        return platform::ComposeDesktop();
    };
    // Counts the pixels of exactly one colour inside the control's rectangle; the comparison adds
    // 1 or 0. The checks only ask for more than none, so they do not depend on the exact layout.
    auto countIn = [](const platform::Image& desktop, KSControl* control, platform::Color colour) {
        const platform::Point at = control->GetPositionInScreen();
        const platform::Size size = control->GetControlSize();
        int count = 0;
        for (int y = at.y; y < at.y + size.cy; ++y)
            for (int x = at.x; x < at.x + size.cx; ++x)
                count += desktop.GetColor(x, y) == colour;
        return count;
    };
    const ScenScenario* scenario = ScenScenario::Get();
    ASSERT_NE(scenario, nullptr);
    pane->UpdatePane();
    EXPECT_EQ(pane->GetHeaderText(FGSummaryPane::kTitleId), scenario->GetDisplayName());
    EXPECT_EQ(pane->GetHeaderText(FGSummaryPane::kStartId), FormatGameDateTime(scenario->GetStartTime()));
    EXPECT_EQ(pane->GetHeaderText(FGSummaryPane::kEndId), FormatGameDateTime(scenario->GetEndTime()));

    // Obj: the destroy-the-enemy row stays selected once clicked, the map selection emptied.
    tabs->SetActiveTab(FGSummaryPane::kObjectivesTab);
    FGScenarioTab* objectives = pane->GetScenarioTab();
    FGObjectiveListBoxControl* list = objectives->GetList();
    pane->UpdatePane();
    // A reference to the list's own rows and not a copy, so the sizes and indexes used further
    // down show what the latest Refresh() left.
    const auto& rows = list->GetRows();
    ASSERT_EQ(rows.size(), 1u) << "the orders that bring the objectives have not arrived";
    EXPECT_EQ(rows[0].name, "Destroy the Enemy");
    // The markers the objectives will have once the orders are in.
    std::vector<CPtr<GameAnimTask>> markers;
    for (const auto& condition : game->GetPlayerSide()->GetVictoryConditions())
        if (ScenTask* task = condition.Get() ? condition.Get()->GetTask() : nullptr) {
            // One marker for each victory condition that has a task. The data and the way-points
            // are filled in here by hand, as the rows and the map selection use both.
            markers.emplace_back(new GameAnimTask(task, GameAnimTask::kObjective));
            markers.back()->RefreshData();
            markers.back()->RefreshWayPoints(false, nullptr);
        }
    list->Refresh(game->GetPlayerSide(), markers);
    ASSERT_GE(rows.size(), 2u) << "the demo's objectives";
    // The row without a task is the destroy-the-enemy row, and of the others the first is taken.
    // Both are searched for, so the test does not rely on the order of the list.
    int enemyRow = -1, objectiveRow = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].task)
            enemyRow = int(i);
        else if (objectiveRow < 0)
            objectiveRow = int(i);
    ASSERT_GE(enemyRow, 0);
    ASSERT_GE(objectiveRow, 0);
    list->SetSelectedItem(enemyRow);
    // The row is set first and the list's notification sent after it, because the tab acts on the
    // row that is selected when the notification arrives.
    objectives->ReceiveNotification(kKSNotify_ListItemSelected, list);
    ToolSelections::DeliverChangeNotice();
    EXPECT_FALSE(selection.HasSelection(1));
    // Filling the list again with the same markers must not lose the row the player clicked.
    list->Refresh(game->GetPlayerSide(), markers);
    EXPECT_EQ(list->GetSelectedItem(), enemyRow);
    EXPECT_EQ(objectives->GetDetailText(6512), "% of Kills");
    EXPECT_EQ(objectives->GetDetailText(6503), "0.0 / 0.0");
    // An objective's row selects its last way-point as the side's task mark.
    list->SetSelectedItem(objectiveRow);
    objectives->ReceiveNotification(kKSNotify_ListItemSelected, list);
    ToolSelections::DeliverChangeNotice();
    EXPECT_TRUE(selection.HasSelection(ToolSelections::kTaskMark));
    EXPECT_EQ(tabs->GetActiveTab(), FGSummaryPane::kObjectivesTab);
    // The map now has a task mark selected, but the summary pane stays up, because the pick came
    // from its own list.
    EXPECT_EQ(summary->GetCurrentPane(), pane);
    objectives->Refresh(game->GetPlayerSide(), markers);
    ASSERT_EQ(list->GetSelectedItem(), objectiveRow);
    // The expected times are read from the marker behind the row after the refresh, so the details
    // are compared with the data they were filled from.
    const GameAnimTaskData& shown = rows[size_t(objectiveRow)].task->GetData();
    EXPECT_EQ(objectives->GetDetailText(6499), FormatGameDateTime(shown.GetHHour()));
    EXPECT_EQ(objectives->GetDetailText(6501), FormatGameDateTime(shown.GetEndTime()));
    EXPECT_EQ(objectives->GetDetailText(6512), "No of Units");
    const platform::Image objectivesPicture = picture("objectives");
    EXPECT_GT(countIn(objectivesPicture, list, platform::RGB(168, 168, 128)), 0) << "the bars' frames";
    EXPECT_GT(countIn(objectivesPicture, list, platform::RGB(96, 96, 64)), 0) << "the bars' empty part";
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    ToolSelections::DeliverChangeNotice();

    tabs->SetActiveTab(FGSummaryPane::kBriefingTab);
    pane->UpdatePane();
    const std::string briefing = pane->GetBriefingTab()->GetText();
    EXPECT_EQ(briefing.rfind("Scenario Settings:\n\n", 0), 0u) << briefing;
    EXPECT_NE(briefing.find(" briefing:\n\n"), std::string::npos);
    EXPECT_NE(briefing.find("Scenario briefing:\n\n" + scenario->GetBriefing()), std::string::npos);
    picture("briefing");

    // OB in its three structures, each with units; the filters only in the organic one.
    // The tree lists animated units, which this game without map drawing builds only here.
    struct AnimatedUnits {
        // Install() comes first so that the builder's pictures are made by that class; then the
        // builder makes them for the units of the given side.
        explicit AnimatedUnits(ScenSide* side)
        {
            Win32GameAnimForce::Install();
            GameAnimObjectBuilder(side).BuildForSide();
        }
        // Works at the end of the scope, and so also when a fatal assertion leaves the test early.
        // Later tests then find no animated units.
        ~AnimatedUnits() { GameAnimManager::DestroyInstance(); }
    } animated(game->GetPlayerSide());
    ASSERT_NE(game->GetPlayerSide()->GetOnMapRootForce()->GetAnimForce(), nullptr);
    // The plan's groups, as the game fills them when the player's plan comes in.
    game->RefreshPlanFromSide();
    tabs->SetActiveTab(FGSummaryPane::kOrderOfBattleTab);
    EXPECT_TRUE(pane->IsOrderOfBattleTabActive());
    FGForceTreeTab* ob = pane->GetForceTreeTab();
    FGForceTreeView* tree = ob->GetTree();
    ASSERT_NE(tree, nullptr);
    Win32ScenarioView* view = window->GetView();
    const int32_t before = view->GetReservedValue();
    // The mode is set in the view and then announced through the document with the same notice
    // that the view bar's button sends. The numbers are those the button steps through: organic 0,
    // player 1 and plan 3.
    for (const int32_t structure : {0, 1, 3}) {
        view->SetReservedValue(structure);
        game->GameDocument::Notify(FGViewToolBar::kOrderOfBattleChanged, nullptr);
        ASSERT_GT(ob->GetUnitCount(), 0) << structure;
        EXPECT_EQ(ob->GetUnitCount(), int32_t(tree->GetRecords().size()));
        EXPECT_EQ(ob->GetControl(FGForceTreeTab::kCountId)->GetControlText(), std::to_string(ob->GetUnitCount()));
        EXPECT_EQ(ob->GetFilterButton(FGForceTreeTab::kDeadFilterId)->IsVisible(), structure == 0);
        EXPECT_EQ(tree->GetRecords().front().unit->GetData().GetSide(), game->GetPlayerSide());
        std::printf("structure %d: %d units\n", structure, ob->GetUnitCount());
    }
    // The organic structure's filters: only the arriving units, each below
    // its superior only when that one is listed too; none at all gives 0; a
    // filter hidden with its structure holds until it comes back.
    const auto structureIs = [&](int32_t structure) {
        view->SetReservedValue(structure);
        game->GameDocument::Notify(FGViewToolBar::kOrderOfBattleChanged, nullptr);
    };
    structureIs(0);
    // The unfiltered count of the organic structure. The filtered counts are measured against it,
    // and it must come back when the filters are on again.
    const int32_t everyUnit = ob->GetUnitCount();
    // Sets the button and then sends the notification of a click. The order matters, because the
    // tab reads the state of its buttons when it fills the tree.
    const auto filter = [&](uint32_t id, bool on) {
        FGIconRadioButton* button = ob->GetFilterButton(id);
        button->Select(on);
        ob->ReceiveNotification(kKSNotify_RadioButtonClicked, button);
    };
    // With the on-map and the dead units filtered out only the arriving ones remain, so the count
    // must fall below the full one without reaching zero.
    filter(FGForceTreeTab::kOnMapFilterId, false);
    filter(FGForceTreeTab::kDeadFilterId, false);
    EXPECT_GT(ob->GetUnitCount(), 0) << "the demo's reinforcements";
    EXPECT_LT(ob->GetUnitCount(), everyUnit);
    for (const FGForceTreeView::UnitRecord& record : tree->GetRecords()) {
        EXPECT_EQ(record.unit->GetData().GetStatus(), FGForceTreeTab::kReinforcement) << record.name;
        // An arriving unit hangs either from the root or from another listed unit. In the second
        // case the item above it must have the arriving units' colour as well.
        const KSTreeCtrlItem* parent = record.item->ParentItem();
        if (parent && parent != tree->GetRootItem())
            EXPECT_EQ(parent->GetTextColor(), platform::RGB(180, 180, 134)) << record.name;
    }
    const int32_t arriving = ob->GetUnitCount();
    filter(FGForceTreeTab::kReinforcementFilterId, false);
    EXPECT_EQ(ob->GetUnitCount(), 0);
    EXPECT_EQ(ob->GetControl(FGForceTreeTab::kCountId)->GetControlText(), "0");
    filter(FGForceTreeTab::kReinforcementFilterId, true);
    // The filter buttons go out of sight in the player structure. Back in the organic one the
    // count is the same as before, so their states were kept and not reset.
    structureIs(1);
    EXPECT_FALSE(ob->GetFilterButton(FGForceTreeTab::kReinforcementFilterId)->IsVisible());
    structureIs(0);
    EXPECT_EQ(ob->GetUnitCount(), arriving);
    filter(FGForceTreeTab::kOnMapFilterId, true);
    filter(FGForceTreeTab::kDeadFilterId, true);
    EXPECT_EQ(ob->GetUnitCount(), everyUnit);

    structureIs(1);
    // The first item is opened so that the names below it are on the picture when the colours are
    // counted.
    tree->ExpandItem(tree->GetFirstItem());
    const platform::Image treePicture = picture("order-of-battle");
    EXPECT_GT(countIn(treePicture, tree, platform::RGB(255, 255, 224)), 0) << "an on-map unit's name";

    // A click selects the unit on the map and keeps the summary pane; a double click asks for the unit pane.
    const FGForceTreeView::UnitRecord record = tree->GetRecords().back();
    tree->SetSelectedItem(record.item);
    // The row was selected in the tree first; with this call the two steps stand for the player's
    // click.
    tree->OnSelectForce(record.item);
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(selection.GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(selection.GetSelectedForces().front()), record.unit);
    EXPECT_EQ(summary->GetCurrentPane(), pane);
    EXPECT_EQ(tree->GetSelectedItem(), record.item);
    {
        // The view must have brought the unit into sight. Its map position is shifted right by the
        // scale step to get view pixels, the scroll position is taken off, and both results have
        // to lie within the client area.
        const ZRPoint<int32_t> at = record.unit->GetDisplayPosition();
        const int zoom = view->GetScaleStep();
        const ZRPoint<int32_t> scroll = view->GetScrollPosition();
        const platform::Size client = view->GetClientSize();
        EXPECT_GE((at.GetX() >> zoom) - scroll.GetX(), 0);
        EXPECT_LT((at.GetX() >> zoom) - scroll.GetX(), client.cx);
        EXPECT_GE((at.GetY() >> zoom) - scroll.GetY(), 0);
        EXPECT_LT((at.GetY() >> zoom) - scroll.GetY(), client.cy);
    }
    tree->OnDoubleClickForce(record.item);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kForcePaneId);
    // Nothing selected on the map any more: the pane passes no unit, the
    // tree's row clears, and as the pick was not the tree's the tree is
    // built again around the side's on-map root, which it selects.
    selection.Clear(1);
    ToolSelections::DeliverChangeNotice();
    EXPECT_TRUE(selection.GetSelectedForces().empty());
    const ScenRealForce* root = game->GetPlayerSide()->GetOnMapRootForce();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(tree->GetSelectedItem(), record.item);
    EXPECT_EQ(tree->GetSelectedItem(), tree->FindItemForUnit(root));

    // Two units of one name: a click leaves the last of them selected on the
    // map, a double click the first.
    structureIs(1);
    const std::vector<FGForceTreeView::UnitRecord> records = tree->GetRecords();
    // The last two units are given one name below. A third at least keeps the unit at the head of
    // the tree out of it.
    ASSERT_GE(records.size(), 3u);
    auto* first = dynamic_cast<ScenRealForce*>(records[records.size() - 2].unit->GetForce());
    auto* second = dynamic_cast<ScenRealForce*>(records.back().unit->GetForce());
    ASSERT_TRUE(first && second);
    const std::string secondName = second->GetName();
    // The second unit takes the name of the first, so a search by name now meets two units. The
    // tree is built again after this to show the new name.
    second->SetName(first->GetName());
    structureIs(1);
    KSTreeCtrlItem* named = tree->FindItemForUnit(first);
    ASSERT_NE(named, nullptr);
    tree->SetSelectedItem(named);
    tree->OnSelectForce(named);
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(selection.GetSelectedForces().size(), 1u);
    // The row clicked belongs to the first unit, yet the second is left selected, because it is
    // the later of the two with that name. The double click below ends on the first.
    EXPECT_EQ(ToolSelectedForce::ForceOf(selection.GetSelectedForces().front())->GetForce(), second);
    tree->OnDoubleClickForce(named);
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(selection.GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(selection.GetSelectedForces().front())->GetForce(), first);
    // The units belong to the shared game, so the name kept above is given back.
    second->SetName(secondName.c_str());
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    ToolSelections::DeliverChangeNotice();

    // In the player structure a unit with an order of its own stands at the
    // top level, in the colour of a unit with a task.
    // (the first unit from the foot of the tree that the player commands)
    GameTask* order = nullptr;
    ScenRealForce* ordered = nullptr;
    for (size_t i = records.size(); i-- > 1 && !order;) {
        ordered = dynamic_cast<ScenRealForce*>(records[i].unit->GetForce());
        if (ordered && records[i].item->ParentItem() != tree->GetRootItem())
            order = game->GetGamePlan()->CreateTaskForSelection(kTaskMove, ordered->GetLocation(), {ordered}, {}, true);
    }
    ASSERT_NE(order, nullptr);
    // The order's own force group is headed by the unit it was made for, so the tree has a reason
    // to take the unit out from under its superior.
    ASSERT_EQ(order->GetForceGroup().GetRootForce(), ordered);
    structureIs(1);
    KSTreeCtrlItem* tasked = tree->FindItemForUnit(ordered);
    ASSERT_NE(tasked, nullptr);
    EXPECT_EQ(tasked->ParentItem(), tree->GetRootItem());
    EXPECT_EQ(tasked->GetTextColor(), platform::RGB(223, 161, 225));
    // Takes the order out of the plan again, so that the parts below begin without it.
    game->GetGamePlan()->RemoveTask(order, true, true);

    // A supply base picked on the map: its Dep tab shows the depot's stocks.
    ScenRealForce* depotUnit = nullptr;
    for (const FGForceTreeView::UnitRecord& record : tree->GetRecords())
        if (auto* real = dynamic_cast<ScenRealForce*>(record.unit->GetForce()); real && real->IsBase() && !depotUnit)
            depotUnit = real;
    ASSERT_NE(depotUnit, nullptr) << "the demo's supply base";
    // (away from the tree, which would hold the side bar)
    tabs->SetActiveTab(FGSummaryPane::kObjectivesTab);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedForce(depotUnit->GetAnimForce(), 4));
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kForcePaneId);
    auto* unitPane = static_cast<FGForceSummaryPane*>(summary->GetCurrentPane());
    unitPane->GetTabControl()->SetActiveTab(FGForceSummaryPane::kSupplyTab);
    const GameAnimForceDetail& detail = unitPane->GetShownData().GetDetail();
    EXPECT_TRUE(detail.isBase);
    EXPECT_GT(detail.baseFigures[3], 0) << "the dump holds stock";
    KSControl* ammo = unitPane->GetTabControl()->GetControl(6675);
    ASSERT_NE(ammo, nullptr);
    EXPECT_TRUE(ammo->IsVisible());
    EXPECT_FALSE(unitPane->GetTabControl()->GetControl(6664)->IsVisible());
    picture("base-dep-tab");
    unitPane->GetTabControl()->SetActiveTab(FGForceSummaryPane::kGeneralTab);

    // The pane's other four tabs, each on its page with the demo's content.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(summary->GetCurrentPane(), pane);
    // Reinf: the allies' arrivals, refreshed with the pane.
    tabs->SetActiveTab(FGSummaryPane::kReinforcementTab);
    pane->UpdatePane();
    FGReinforcementTab* reinforcements = pane->GetReinforcementTab();
    ASSERT_NE(reinforcements, nullptr);
    EXPECT_EQ(reinforcements->GetParent(), tabs->GetTabContainer(FGSummaryPane::kReinforcementTab));
    EXPECT_FALSE(reinforcements->GetList()->GetRows().empty()) << "the demo's reinforcements";
    picture("reinforcements");
    // Sup: one series for each entry point.
    tabs->SetActiveTab(FGSummaryPane::kSupplyTab);
    FGSupplyTab* supply = pane->GetSupplyTab();
    ASSERT_NE(supply, nullptr);
    EXPECT_FALSE(supply->GetEntryPoints().empty()) << "the demo's entry points";
    EXPECT_EQ(supply->GetGraph()->GetDataSeries().size(), supply->GetEntryPoints().size());
    picture("supply");

    // FS: an order for a unit that can bombard lists it; Q brings the tab up
    // over the unit pane; a click on its row asks for the summary pane.
    ScenRealForce* gun = nullptr;
    for (const FGForceTreeView::UnitRecord& record : tree->GetRecords())
        if (auto* real = dynamic_cast<ScenRealForce*>(record.unit->GetForce());
            real && !gun && real->GetEstabForce() && real->GetEstabForce()->CanBombard())
            gun = real;
    ASSERT_NE(gun, nullptr) << "the demo's guns";
    // A plain move order is enough, because the tab lists the unit for its ability to bombard and
    // not for the kind of its order.
    GameTask* fireOrder = game->GetGamePlan()->CreateTaskForSelection(kTaskMove, gun->GetLocation(), {gun}, {}, true);
    ASSERT_NE(fireOrder, nullptr);
    // The order was made directly in the plan, so the test tells the document's observers about
    // it; the tab's list is checked only after that.
    game->GameDocument::Notify(GameDocument::kPlanChanged, nullptr);
    FGArtyTab* fireSupport = pane->GetArtyTab();
    ASSERT_NE(fireSupport, nullptr);
    ASSERT_FALSE(fireSupport->GetList()->GetRows().empty());
    EXPECT_EQ(fireSupport->GetList()->GetRows().front(), gun->GetAnimForce());
    // Selecting another unit brings up the unit pane, and a different tab is made active below.
    // The key then has both the pane and the tab to change.
    selection.Select(ToolSelectedForce(depotUnit->GetAnimForce(), 4));
    ToolSelections::DeliverChangeNotice();
    tabs->SetActiveTab(FGSummaryPane::kObjectivesTab);
    ASSERT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kForcePaneId);
    maptools::ToolNotices().Notify(maptools::kSummaryKey, nullptr);
    EXPECT_EQ(tabs->GetActiveTab(), FGSummaryPane::kFireSupportTab);
    EXPECT_EQ(summary->GetCurrentPane(), pane);
    fireSupport->GetList()->SetSelectedItem(0);
    fireSupport->ReceiveNotification(kKSNotify_ListItemSelected, fireSupport->GetList());
    EXPECT_TRUE(fireSupport->AreDetailsShown());
    // The click has also selected the gun on the map, which by itself would call up the unit pane
    // at the next notice. This request keeps the summary pane up instead, and is cleared once it
    // has been used, so it counts for a single notice.
    EXPECT_TRUE(pane->IsFireSupportShowRequested());
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(summary->GetCurrentPane(), pane) << "the request wins over the unit it selected";
    EXPECT_FALSE(pane->IsFireSupportShowRequested());
    picture("fire-support");

    // Msg: a report to the human player reaches the tab; its click selects
    // the unit and keeps the summary pane up.
    tabs->SetActiveTab(FGSummaryPane::kMessageTab);
    FGMessageTab* messages = pane->GetMessageTab();
    ASSERT_NE(messages, nullptr);
    // The list may already hold reports, so the test asks for one more than before and uses the
    // old count as the index of the new row.
    const size_t reportsBefore = messages->GetList()->GetRows().size();
    ScenReport report;
    report.SetKind(ScenReport::kFlash);
    report.SetUnit(gun);
    report.SetTime(scenario->GetCurrentTime());
    report.SetLocation(gun->GetLocation());
    report.SetText("Sir, the guns are in position");
    ASSERT_NE(game->GetHumanPlayer(), nullptr);
    // The report is announced through the human player, whose notices the message tab follows, so
    // the row is added without a report being sent in the game.
    game->GetHumanPlayer()->Notify(ScenHumanPlayer::kNotifyReportAdded, &report);
    ASSERT_EQ(messages->GetList()->GetRows().size(), reportsBefore + 1);
    EXPECT_NE(messages->GetList()->GetRows().back().text.find("Sir, the guns are in position"), std::string::npos);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    // Another unit is selected and the unit pane put up first, so that the click on the message
    // has both a selection and a pane to change.
    selection.Select(ToolSelectedForce(depotUnit->GetAnimForce(), 4));
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(summary->GetCurrentPane()->GetPaneId(), FGDataSummaryPane::kForcePaneId);
    tabs->SetActiveTab(FGSummaryPane::kMessageTab);
    messages->GetList()->SetSelectedItem(int(reportsBefore));
    messages->ReceiveNotification(kKSNotify_ListItemSelected, messages->GetList());
    ToolSelections::DeliverChangeNotice();
    ASSERT_EQ(selection.GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(selection.GetSelectedForces().front()), gun->GetAnimForce());
    EXPECT_EQ(summary->GetCurrentPane(), pane);
    picture("messages");
    // The order made for the gun is taken out again and the observers are told, so that the plan
    // and the lists built from it agree once more.
    game->GetGamePlan()->RemoveTask(fireOrder, true, true);
    game->GameDocument::Notify(GameDocument::kPlanChanged, nullptr);

    view->SetReservedValue(before);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    ToolSelections::DeliverChangeNotice();
    tabs->SetActiveTab(FGSummaryPane::kObjectivesTab);
}
