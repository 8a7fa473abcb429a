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
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/testing/FPDataDump.h"
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/ToolSelections.h"
#include "display/tools/ToolViewReports.h"
#include "frontend/FrontEndResources.h"
#include "frontend/FGSaveInProgress.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/game/FGToolBars.h"
#include "ksui/frame/KSNotification.h"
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
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"
#include "support/TemporaryFolder.h"

namespace {

namespace msg = platform::msg;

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
    void SendOrders() override { ++sent; }
    bool SaveAs(const std::string& path) override
    {
        ++saves;
        speedWhileSaving = GetLocalSpeed();
        sentBeforeSave = sent;
        return scentest::OpenedGame::SaveAs(path);
    }
    int sent = 0;
    int saves = 0;
    int speedWhileSaving = -1;
    int sentBeforeSave = -1;
};

// File dialogs answered in turn; each records the game's state while it shows.
class RecordingPrompter : public platform::ScriptedPrompter {
public:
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
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}
    void BeginMove() override {}
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameWindowTest : public ::testing::Test {
protected:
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
        folder = platform::GetCurrentDirectory();
        ASSERT_TRUE(platform::SetCurrentDirectory(temporary.path));
        std::filesystem::create_directories(std::filesystem::path(temporary.path) / "Saved Games");
        FGGameWindow::SetAutoSaveFolder(temporary.path);
        previous = platform::SetPrompter(&prompter);
        prompter.game = game;
        platform::SetClock(&clock);
        platform::SetScreenSize({1024, 768});
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(top, 0, "Halberd", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768},
                                             nullptr, 0));
        game->SetGameSpeed(0);
        game->sent = game->saves = 0;
        window = std::make_unique<FGGameWindow>(*game);
        window->Attach(&observer);
        ASSERT_TRUE(window->Create(&top));
        PumpGameWindow();
    }
    void TearDown() override
    {
        if (window) {
            window->DestroyGameWindow();
            window->Detach(&observer);
            window.reset();
        }
        platform::DestroyWindow(top);
        PumpGameWindow();
        platform::SetModalIdleHook(nullptr);
        platform::SetClock(nullptr);
        platform::SetPrompter(previous);
        platform::SetCurrentDirectory(folder);
        FGGameWindow::SetAutoSaveFolder("");
        game->SetGameSpeed(0);
        game->RestoreRunUntil(0, ZRDateTime(0));
    }

    // The clock moves on and every timer that fell due has run.
    void Advance(std::uint32_t ms)
    {
        clock.Advance(ms);
        PumpGameWindow();
    }

    static CountingGame* game;
    testsupport::TemporaryFolder temporary{"game-window"};
    std::string folder;
    RecordingPrompter prompter;
    platform::Prompter* previous = nullptr;
    platform::ManualClock clock{1000};
    TopWindow top;
    WindowObserver observer;
    std::unique_ptr<FGGameWindow> window;
};

CountingGame* GameWindowTest::game = nullptr;

platform::Rect PlaceOf(const platform::Window* w) { return w ? w->Placement() : platform::Rect{}; }

} // namespace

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
    for (int i = 0; i < 3; ++i) {
        window->Update(FGGameWindow::kOrdersChanged, nullptr);
        Advance(200);
    }
    EXPECT_EQ(game->sent, 0) << "each change restarts the half second";
    EXPECT_TRUE(window->IsOrdersPending());
    Advance(300);
    EXPECT_EQ(game->sent, 1);
    EXPECT_FALSE(window->IsOrdersPending());
    Advance(2000);
    EXPECT_EQ(game->sent, 1) << "the timer fired once";
}

TEST_F(GameWindowTest, SavingSendsPendingOrdersFirstPausesAndGivesBackSpeedAndRunUntil)
{
    game->SetGameSpeed(2);
    const ZRDateTime until = game->GetScenario()->GetCurrentTime() + ZRDuration(90);
    game->RestoreRunUntil(0, until);
    // A run-until time ahead counts as the fastest speed.
    const int speed = game->GetLocalSpeed();
    window->Update(FGGameWindow::kOrdersChanged, nullptr);
    const std::string path = (std::filesystem::path(temporary.path) / "Saved Games" / "first.hbg").string();
    prompter.AnswerFile(path);
    window->SaveGameAs();
    ASSERT_EQ(prompter.sentAtDialog, std::vector<int>{1}) << "the orders went before the dialog opened";
    EXPECT_EQ(prompter.speedAtDialog, std::vector<int>{0});
    EXPECT_EQ(game->saves, 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(game->GetLocalSpeed(), speed);
    EXPECT_TRUE(game->GetRunUntil(0) == until);
    EXPECT_EQ(Win32GameView::GetReports().GetVisible(3).back()->text, "Game saved.");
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
    EXPECT_EQ(prompter.FileDialogsShown().size(), 2u);
    for (const auto& shown : prompter.Shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
}

TEST_F(GameWindowTest, AutoSavesWhilePausedOnlyOnceUntilTheOrdersChange)
{
    window->Update(FGGameWindow::kAutoSaveOn, nullptr);
    EXPECT_TRUE(window->IsAutoSaveEnabled());
    const std::uint32_t period = FGGameWindow::kAutoSavePeriod;
    Advance(period);
    EXPECT_EQ(game->saves, 1);
    EXPECT_EQ(game->speedWhileSaving, 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(temporary.path) / "Saved Games" / "AutoSave.hbg"));
    EXPECT_EQ(Win32GameView::GetReports().GetVisible(3).back()->text, "Game auto saved.");
    Advance(period);
    Advance(period);
    EXPECT_EQ(game->saves, 1) << "a paused game is saved once";
    window->Update(FGGameWindow::kOrdersChanged, nullptr);
    Advance(period);
    EXPECT_EQ(game->saves, 2) << "changed orders allow another";
    EXPECT_EQ(game->sentBeforeSave, 1) << "the pending orders went before the save";

    // Running, every tick saves, paused for the save and running again after.
    game->SetGameSpeed(3);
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
    Advance(FGGameWindow::kAutoSavePeriod);
    ASSERT_EQ(game->saves, 1);
    const std::vector<std::uint8_t> before = ReadBytes(file);
    ASSERT_GT(before.size(), 8192u);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = before.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Advance(FGGameWindow::kAutoSavePeriod);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(game->saves, 2);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].caption, "Auto Save Failed");
    EXPECT_EQ(prompter.Shown()[0].text.rfind("Failed trying to auto save game: ", 0), 0u) << prompter.Shown()[0].text;
    EXPECT_EQ(ReadBytes(file), before) << "the old file is whole";
    EXPECT_EQ(game->GetLocalSpeed(), 2);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"AutoSave.hbg"}) << "no half-written file is left beside it";
}

TEST_F(GameWindowTest, ExitAnsweredNoGoesOnAtTheSpeedAndYesQuits)
{
    game->SetGameSpeed(2);
    observer.answerQuit = false;
    window->WindowProc(msg::Command, FGGameWindow::kExitCommand, 0);
    EXPECT_EQ(observer.codes, std::vector<int>{FGGameWindow::kQuitQuestion});
    EXPECT_EQ(game->GetLocalSpeed(), 2);
    observer.answerQuit = true;
    window->WindowProc(msg::Close, 0, 0);
    EXPECT_EQ(observer.codes,
              (std::vector<int>{FGGameWindow::kQuitQuestion, FGGameWindow::kQuitQuestion, FGGameWindow::kQuit}));
}

TEST_F(GameWindowTest, TheMenusSaveLeavesTheGamePausedAndReturnGoesOn)
{
    static std::uint32_t press;
    platform::SetModalIdleHook([] {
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
    prompter.AnswerFile((std::filesystem::path(temporary.path) / "Saved Games" / "menu.hbg").string());
    window->WindowProc(msg::Command, FGGameWindow::kGameMenuCommand, 0);
    platform::SetModalIdleHook(nullptr);
    EXPECT_EQ(game->saves, 1);
    EXPECT_EQ(game->GetLocalSpeed(), 0) << "paused after the save";
    EXPECT_TRUE(observer.codes.empty());
}

TEST_F(GameWindowTest, TheWheelGoesToTheSideBarUnchanged)
{
    auto* recorder = new WheelRecorder();
    recorder->Create({4, 600, 100, 700}, window->GetSideBar(), "", 4242);
    const platform::Point screen = platform::ClientToScreen(*window->GetSideBar()->GetHost(), {50, 650});
    const platform::WParam up = platform::WParam(std::uint16_t(120)) << 16;
    const platform::WParam down = platform::WParam(std::uint16_t(-120)) << 16;
    window->WindowProc(msg::MouseWheel, up, platform::MakeLParam(screen.x, screen.y));
    window->WindowProc(msg::MouseWheel, down, platform::MakeLParam(screen.x, screen.y));
    ASSERT_EQ(recorder->points.size(), 2u);
    const platform::Point at = recorder->GetPositionInWindow();
    EXPECT_EQ(recorder->points[0], (platform::Point{50 - at.x, 650 - at.y}));
    EXPECT_EQ(recorder->points[1], recorder->points[0]);
    EXPECT_NE(recorder->directions[0], recorder->directions[1]);
}

TEST_F(GameWindowTest, DumpsStayInsideTheDumpFolderWhateverTheUnitIsCalled)
{
    std::filesystem::create_directories(std::filesystem::path(temporary.path) / "Dump");
    FPDataDump::SetBaseFolder(temporary.path);
    ScenRealForce* unit = game->GetPlayerSide()->GetForces().front().Get();
    ASSERT_NE(unit, nullptr);
    const std::string name = unit->GetName();
    unit->SetName("..\\..\\x");
    UnitPicture picture;
    picture.SetForce(unit);
    ToolSelections::GetInstance().Select(&picture, 4);
    window->WindowProc(msg::Command, FGGameWindow::kDumpForceCommand, 0);
    window->WindowProc(msg::Command, FGGameWindow::kDumpWeatherCommand, 0);
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    unit->SetName(name.c_str());
    FPDataDump::SetBaseFolder("");

    std::vector<std::string> dumped;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary.path))
        if (entry.path().extension() == ".htm")
            dumped.push_back(std::filesystem::relative(entry.path(), temporary.path).string());
    std::sort(dumped.begin(), dumped.end());
    EXPECT_EQ(dumped, (std::vector<std::string>{"Dump/.._.._x.htm", "Dump/Weather.htm"}));
}

TEST_F(GameWindowTest, TheHiddenCloseLetsTheDocumentsViewsGoAndStoresTheAutoSaveSetting)
{
    window->EnableAutoSave();
    window->DestroyGameWindow();
    EXPECT_EQ(observer.codes, std::vector<int>{FGGameWindow::kDestroyed});
    EXPECT_TRUE(game->GetViews().empty());
    EXPECT_EQ(game->GetFrontView(), nullptr);
    game->InvalidateAllViews();
    EXPECT_EQ(window->GetView(), nullptr);
    EXPECT_EQ(window->GetSideBar(), nullptr);
    EXPECT_EQ(platform::GetApplicationProfile().GetInt("View Options", "Auto Save", 0), 1);
    platform::GetApplicationProfile().WriteInt("View Options", "Auto Save", 0);
}
