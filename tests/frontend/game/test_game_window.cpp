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
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolViewReports.h"
#include "frontend/FrontEndResources.h"
#include "frontend/FGSaveInProgress.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGIconRadioButton.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/game/FGStratMapControl.h"
#include "frontend/game/FGToolBars.h"
#include "ksui/controls/KSButtonControl.h"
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
    EXPECT_EQ(Win32GameView::GetReports().At(Win32GameView::GetReports().GetNewest()).text, "Game saved.");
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
    EXPECT_EQ(Win32GameView::GetReports().At(Win32GameView::GetReports().GetNewest()).text, "Game auto saved.");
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

namespace {

// A click at a point of a control, through the desktop's input, and the
// messages it made handled.
void ClickControl(KSControl* control, platform::MouseButton button, bool shift = false, platform::Point at = {5, 5})
{
    auto* root = control->GetParent();
    while (root->GetParent())
        root = root->GetParent();
    const platform::Point inWindow = control->GetPositionInWindow();
    const platform::Window* host = static_cast<KSWindow*>(root)->GetWindow();
    const platform::Point screen = platform::ClientToScreen(*host, {inWindow.x + at.x, inWindow.y + at.y});
    if (shift)
        platform::InjectKey(platform::vk::Shift, true);
    platform::InjectMouseMove(screen);
    platform::InjectMouseButton(button, true, screen);
    platform::InjectMouseButton(button, false, screen);
    PumpGameWindow();
    if (shift)
        platform::InjectKey(platform::vk::Shift, false);
    PumpGameWindow();
}

enum class Click { kLeft, kRight, kShiftLeft };

} // namespace

// Each display button steps its setting one way with a left click and the other
// with a right click or Shift; the message filter steps the other way round.
TEST_F(GameWindowTest, TheDisplayBarsButtonsStepTheirSettingsAndShowTheirNames)
{
    FGDisplayToolBar* bar = window->GetDisplayToolBar();
    Win32ScenarioView* view = game->GetFrontView();
    ASSERT_NE(view, nullptr);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " to " << c.expected);
        c.start();
        bar->RefreshLabels();
        KSLeftRightClickButtonControl* button = bar->GetButton(c.id);
        ASSERT_NE(button, nullptr);
        ClickControl(button, c.click == Click::kRight ? platform::MouseButton::Right : platform::MouseButton::Left,
                     c.click == Click::kShiftLeft);
        EXPECT_EQ(c.value(), c.expected);
        EXPECT_EQ(button->GetControlText(), c.label);
    }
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
        EXPECT_FALSE(ob->IsSelected());
    }
    EXPECT_EQ(std::count(told.codes.begin(), told.codes.end(), FGViewToolBar::kOrderOfBattleChanged), 4);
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
    EXPECT_EQ(opponent->GetSurrenderState(), 0);
    EXPECT_EQ(game->GetPlayerSide()->GetSurrenderState(), 0);
}

TEST_F(GameWindowTest, TheSideBarPassesButtonsButNotOkOrCancelAndIgnoresARightClick)
{
    FGSideBar* bar = window->GetSideBar();
    // The buttons' commands reach the game window's command handling.
    for (std::uint32_t id : {std::uint32_t(FGGameWindow::kDumpWeatherCommand), std::uint32_t(platform::IDOK),
                             std::uint32_t(platform::IDCANCEL)}) {
        SCOPED_TRACE(id);
        std::filesystem::remove_all(std::filesystem::path(temporary.path) / "Dump");
        std::filesystem::create_directories(std::filesystem::path(temporary.path) / "Dump");
        FPDataDump::SetBaseFolder(temporary.path);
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
    ClickControl(speed->GetSpeedButton(3), platform::MouseButton::Left);
    EXPECT_EQ(game->GetLocalSpeed(), 3);
    ClickControl(speed->GetSpeedButton(0), platform::MouseButton::Left);
    EXPECT_EQ(game->GetLocalSpeed(), 0);
    ClickControl(speed->GetSpeedButton(1), platform::MouseButton::Left, true);
    EXPECT_EQ(game->GetLocalSpeed(), 4);
}

TEST(ToolCells, TheFourRowsShareNinetyPixelsTwoApart)
{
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
    static const platform::ResourceModule module = IconTestModule();
    platform::RegisterResourceModule(&module);
    KSContainerControl parent;
    parent.Create({0, 0, 100, 100}, nullptr, "", 1);
    auto* button = new FGIconRadioButton();
    platform::Rect rect{10, 1, 10, 1};
    button->Create(rect, &parent, "", 7391, 9001);
    EXPECT_EQ(rect, (platform::Rect{10, 1, 32, 23}));
    EXPECT_EQ(button->GetControlRect(), rect);

    const struct {
        std::int32_t bitmap;
        bool selected;
        int at;
    } cases[] = {{9001, false, 2}, {9001, true, 1}, {9002, false, 2}, {9002, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitmap << (c.selected ? " selected" : ""));
        button->SetBitmap(c.bitmap);
        button->Select(c.selected);
        EXPECT_EQ(button->GetControlSize(), (platform::Size{22, 22}));
        platform::Image image(22, 22, platform::RGB(1, 2, 3));
        platform::DeviceContext dc(image);
        button->DrawContent(dc);
        EXPECT_EQ(image.GetColor(c.at, c.at), platform::RGB(0, 0, 99)) << "the picture's corner";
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
    platform::Image image(128, 129);
    platform::DeviceContext dc(image);
    map->Draw(dc);
    EXPECT_EQ(image.GetColor(0, 0), platform::RGB(0, 0, 0)) << "the black frame";
    EXPECT_EQ(image.GetColor(127, 128), platform::RGB(0, 0, 0));
    const platform::Rect drawn = map->GetMapRect();
    ASSERT_GT(drawn.Width(), 0);

    Win32ScenarioView* view = window->GetView();
    view->SetZoom(3);
    const ZRPoint<int32_t> before = view->GetScrollPosition();
    ClickControl(map, platform::MouseButton::Left, false, {drawn.right - 3, drawn.bottom - 3});
    EXPECT_TRUE(map->WasPressTaken());
    EXPECT_FALSE(view->GetScrollPosition() == before) << "the view went to the corner pressed";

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
    for (const auto& item : menu->items)
        if (item.id != 0)
            texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Verify &Event Queue", "Display All Your Plan", "Line of Sight",
                                               "Line of Sight Area", "Run Fast &Until ...", "Dump Force",
                                               "Dump Weather", "Dump Player", "Dump Reinforcements"}));
    for (int id : {FGGameWindow::kVerifyEventQueueCommand, FGGameWindow::kDisplayAllPlansCommand}) {
        SCOPED_TRACE(id);
        const bool before = window->IsCommandChecked(id);
        window->WindowProc(msg::Command, static_cast<platform::WParam>(id), 0);
        EXPECT_EQ(window->IsCommandChecked(id), !before);
        window->WindowProc(msg::Command, static_cast<platform::WParam>(id), 0);
        EXPECT_EQ(window->IsCommandChecked(id), before);
    }
    EXPECT_FALSE(window->IsCommandChecked(FGGameWindow::kDumpForceCommand));
}
