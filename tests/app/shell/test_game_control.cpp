// The top-level window on the headless desktop: quitting from the start window
// without a question, the exit question, an abandoned network start ending at
// the start window, and the accelerator table's first match.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/CGameControl.h"
#include "app/shell/GameAccelerators.h"
#include "app/shell/StartupWindow.h"
#include "app/shell/WindowFactory.h"
#include "scenario/model/SideEndGameSummary.h"
#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "ksui/frame/KSNotification.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGGameWindow.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/window.h"
#include "session/game/GNSessionResources.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

namespace {

namespace msg = platform::msg;

// Runs until the queue is empty, including messages posted by the handlers it calls. The tests
// need it wherever a window closes or opens by way of a posted message.
void Pump()
{
    while (platform::PumpOneMessage()) {
    }
}

// Gives each test a visible top-level window, a scripted prompter in place of real message boxes
// and the program's folder as current directory. Closing, loading and leaving take effect in the
// message queue, so a test makes its request, calls Pump and then looks at the windows.
class GameControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = platform::GetCurrentDirectory();
        ASSERT_TRUE(platform::SetCurrentDirectory(HALBERD_PROGRAM_DIR));
        previous = platform::SetPrompter(&prompter);
        // Set before the window is created: its rectangle below is empty, and the first test
        // expects the start window to be 1024 wide, the width given here.
        platform::SetScreenSize({1024, 768});
        control = std::make_unique<CGameControl>();
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(*control, 0, "Halberd", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 0, 0},
                                             nullptr, 0));
    }
    void TearDown() override
    {
        // The window goes first and its leftover messages are pumped while the scripted prompter
        // is still in place. Only then is the earlier prompter put back, which must happen before
        // the fixture and its prompter member are destroyed.
        control.reset();
        Pump();
        platform::SetPrompter(previous);
        platform::SetCurrentDirectory(folder);
    }

    std::string folder;
    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = nullptr;
    std::unique_ptr<CGameControl> control;
};

// Keeps the command ids it receives in order of arrival and passes each message on to the base
// window.
class CommandRecorder : public platform::Window {
public:
    CommandRecorder() : platform::Window("Recorder") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        // The low word holds the id. As in Win32, the high word tells where a command came from,
        // so the whole wParam could differ from the id.
        if (message == msg::Command)
            commands.push_back(platform::LowWord(wParam));
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    std::vector<int> commands;
};

} // namespace

TEST_F(GameControl, QuittingFromTheStartWindowClosesItThenTheTopLevelWindowWithoutAQuestion)
{
    control->StartSession(false, false, "localhost", 1944);
    ASSERT_NE(control->GetStartupWindow(), nullptr);
    EXPECT_EQ(control->GetCurrentChild(), control->GetStartupWindow());
    // The window filled the screen and the start window the window.
    EXPECT_EQ(platform::GetClientRect(*control->GetStartupWindow()).Width(), 1024);
    // The command only records the pending action; both windows are still there until Pump runs.
    // The checks on either side of Pump fix that order.
    control->WindowProc(msg::Command, 1821, 0);
    EXPECT_EQ(control->GetPendingAction(), CGameControl::kQuit);
    EXPECT_TRUE(control->IsCreated()) << "the start window goes first";
    Pump();
    EXPECT_EQ(control->GetStartupWindow(), nullptr);
    EXPECT_FALSE(control->IsCreated());
    EXPECT_EQ(control->GetPendingAction(), CGameControl::kNoAction);
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(GameControl, TheExitQuestionIsAskedAndNoKeepsTheGame)
{
    prompter.Answer(platform::IDNO);
    // Starts as true so that the No answer has to change it. Update takes an untyped pointer, and
    // for this question it must point to a bool.
    bool answer = true;
    control->Update(FGGameWindow::kQuitQuestion, &answer);
    EXPECT_FALSE(answer);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].text, "Do you really want to quit?");
    EXPECT_EQ(prompter.Shown()[0].caption, "Halberd");
    EXPECT_EQ(prompter.Shown()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    // Answers are queued one at a time, just before the question that uses them.
    prompter.Answer(platform::IDYES);
    control->Update(FGGameWindow::kQuitQuestion, &answer);
    EXPECT_TRUE(answer);
}

// A host or a client given on the command line whose start is abandoned ends
// at the start window, silently.
TEST_F(GameControl, AnAbandonedNetworkStartEndsAtTheStartWindow)
{
    // the player cancels the host or join dialog
    SetSessionDialogObserver([](KSDialog&) {
        // The cancel is posted to each open dialog, so it is handled by the dialog's own message
        // loop, as a player's click would be.
        for (platform::Window* w : platform::GetTopLevelWindows())
            if (dynamic_cast<platform::Dialog*>(w))
                platform::PostMessage(w->Handle(), msg::Command, platform::IDCANCEL, 0);
    });
    // Runs once as host and once as client. The abandoned start must leave no network object
    // behind and must show no message.
    for (bool server : {true, false}) {
        control->StartSession(true, server, "somehost", 2000);
        EXPECT_EQ(control->GetNetwork(), nullptr);
        ASSERT_NE(control->GetStartupWindow(), nullptr);
        EXPECT_TRUE(prompter.Shown().empty());
        // Asks for the start window again although it is already there, and lets the queue settle
        // before the next round.
        control->RequestAction(CGameControl::kShowStartWindow);
        Pump();
    }
    // HOST and JOIN from the start window come back to it likewise.
    for (int command : {1577, 1920}) {
        control->WindowProc(msg::Command, static_cast<platform::WParam>(command), 0);
        EXPECT_EQ(control->GetNetwork(), nullptr);
        EXPECT_NE(control->GetStartupWindow(), nullptr);
    }
    // The observer is not tied to the fixture, so it would go on cancelling session dialogs in
    // later tests if it stayed set.
    SetSessionDialogObserver(nullptr);
}

TEST_F(GameControl, AboutShowsTheAboutBoxWithTheProductAndEditionUntilOK)
{
    // The idle hook is a lambda without captures, and static locals are what it can still reach.
    // They keep their values between runs, hence the clearing below.
    static std::string product;
    static std::string edition;
    static int passes = 0;
    product.clear();
    edition.clear();
    passes = 0;
    // The command below does not return until the box closes, so the hook does the reading and the
    // closing from inside the modal loop. The texts are copied first, because the box is gone
    // after CloseOK.
    platform::SetModalIdleHook([] {
        if (FGAboutBox* box = FGAboutBox::GetShown()) {
            product = box->GetProduct();
            edition = box->GetEdition();
            box->CloseOK();
        } else if (++passes > 1000) {
            FAIL() << "no about box";
        }
    });
    control->WindowProc(msg::Command, CGameControl::kAbout, 0);
    platform::SetModalIdleHook(nullptr);
    EXPECT_EQ(product, "Halberd");
    EXPECT_EQ(edition, "") << "no edition; the bundled scenario is not one";
    EXPECT_EQ(FGAboutBox::GetShown(), nullptr);
    EXPECT_TRUE(prompter.Shown().empty()) << "no message box stands in";
}

// The system menu's close is ignored; its restore brings the window back even
// while a modal box has it disabled, which it stays.
TEST_F(GameControl, TheSystemMenusCloseIsIgnoredAndItsRestoreWorksWhileDisabled)
{
    control->StartSession(false, false, "localhost", 1944);
    control->WindowProc(msg::SysCommand, platform::sc::Close, 0);
    Pump();
    EXPECT_TRUE(control->IsCreated());
    EXPECT_NE(control->GetStartupWindow(), nullptr);
    EXPECT_EQ(control->GetPendingAction(), CGameControl::kNoAction);
    platform::ShowWindow(*control, platform::ShowState::Minimized);
    // Puts the window in the state a modal box would leave it in. Restore must change the show
    // state and leave the disabled state alone.
    platform::EnableWindow(control->Handle(), false);
    control->WindowProc(msg::SysCommand, platform::sc::Restore, 0);
    EXPECT_EQ(control->GetShowState(), platform::ShowState::Shown);
    EXPECT_FALSE(platform::IsWindowEnabled(control->Handle()));
    platform::EnableWindow(control->Handle(), true);
    EXPECT_TRUE(prompter.Shown().empty());
}

// A saved game chosen in the start window opens in a game window; one chosen
// in the game window closes that window first and opens in a new one.
// A saved game of the demo with the player on the first side.
std::string SaveDemo(const std::string& name)
{
    // The process id keeps test programs running side by side from writing the same file, and the
    // name prefix keeps the tests within one program apart.
    const std::string saved =
        (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".hbg")).string();
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
    scentest::OpenedGame game(scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"),
                              options);
    // The opened game is local to this function, so it is closed again before a test loads the
    // file.
    EXPECT_TRUE(game.SaveAs(saved));
    return saved;
}

// The documents find the databases in the program's folder.
struct InProgramFolder {
    // Sets the folder for as long as the object lives, so a test must hold one until its game
    // window is closed.
    InProgramFolder() { Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR); }
    ~InProgramFolder() { Win32ScenarioDocument::SetProgramFolder(""); }
};

TEST_F(GameControl, ASavedGameLoadsFromTheStartWindowAndAgainFromTheGameWindow)
{
    const std::string saved = SaveDemo("halberd-load-");
    // This local hides the fixture's folder string inside the test body; TearDown still uses the
    // string to go back to the old directory.
    InProgramFolder folder;
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    control->StartSession(false, false, "localhost", 1944);
    ASSERT_NE(control->GetStartupWindow(), nullptr);
    std::string path = saved;
    // The message carries a pointer to a std::string with the path. The start window gives way to
    // the game window while Pump runs.
    control->Update(FGGameWindow::kLoadSavedGame, &path);
    Pump();
    EXPECT_EQ(control->GetStartupWindow(), nullptr);
    FGGameWindow* first = control->GetGameWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(control->IsGameRunning());

    // The same file again, this time with a game running. The first window is closed on the way,
    // so the pointer first must not be used after this.
    control->Update(FGGameWindow::kLoadSavedGame, &path);
    Pump();
    ASSERT_NE(control->GetGameWindow(), nullptr);
    EXPECT_TRUE(control->IsGameRunning());
    EXPECT_EQ(control->GetStartupWindow(), nullptr);
    // No message box is expected, and one that did appear is reported with its caption and text.
    for (const auto& shown : prompter.Shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
    // Closed here and not left to TearDown, so the game is gone before its file is removed and
    // while the program folder is still set. The reset in TearDown then finds an empty pointer.
    control.reset();
    Pump();
    std::filesystem::remove(saved);
}

// The end of the scenario stops the game and shows the end-of-game dialog once;
// "Review Final Situation" stays on the map, "End Game" leaves for the start window.
TEST_F(GameControl, TheScenariosEndStopsTheGameAndShowsItsResult)
{
    // Nothing below hands this object to the control; constructing a WindowFactory is enough for
    // the game to use it. It has to exist before the scenario ends and outlive the game window.
    struct Factory : WindowFactory {
        ToolPalette* CreateToolPalette() override { return nullptr; }
        int ShowEndGameDialog(const std::string& name, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&, int, int,
                              const SideEndGameSummary results[2]) override
        {
            // Records one line for each dialog, with the scenario's name and both sides in the
            // order of the results array.
            shown.push_back(name + ": " + results[0].sideName + ", " + results[1].sideName);
            return answer;
        }
        void ShowReport(ScenReport*) override {}
        std::vector<std::string> shown;
        // 1 is the answer for staying on the map, 0 the one for leaving.
        int answer = 1;
    } factory;
    const std::string saved = SaveDemo("halberd-end-");
    InProgramFolder folder;
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    control->StartSession(false, false, "localhost", 1944);
    std::string path = saved;
    control->Update(FGGameWindow::kLoadSavedGame, &path);
    Pump();
    FGGameWindow* window = control->GetGameWindow();
    ASSERT_NE(window, nullptr);
    // A running speed, so that the 0 read after the end shows that the game was stopped.
    window->GetDocument().SetGameSpeed(4);

    window->Update(FGGameWindow::kScenarioOver, nullptr);
    Pump();
    ASSERT_EQ(factory.shown.size(), 1u);
    EXPECT_EQ(factory.shown[0], "Valmoro Crossing: Allied, Axis");
    EXPECT_EQ(window->GetDocument().GetLocalSpeed(), 0);
    EXPECT_EQ(window->GetSpeedControl()->GetLitSpeed(), 0) << "the pause is lit";
    EXPECT_EQ(control->GetGameWindow(), window) << "the final situation stays on the map";
    window->Update(FGGameWindow::kScenarioOver, nullptr);
    EXPECT_EQ(factory.shown.size(), 1u) << "shown once";

    factory.answer = 0;
    // Called directly, this shows the dialog a second time, although a repeated kScenarioOver did
    // not. The count becomes 2, and the answer 0 now closes the game window.
    window->OnGameOver();
    Pump();
    EXPECT_EQ(factory.shown.size(), 2u);
    EXPECT_EQ(control->GetGameWindow(), nullptr);
    EXPECT_NE(control->GetStartupWindow(), nullptr);
    EXPECT_FALSE(control->IsGameRunning());
    for (const auto& shown : prompter.Shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
    control.reset();
    Pump();
    std::filesystem::remove(saved);
}

// Menu pauses the game and asks; "Return to Game" (or Escape) goes on at the
// speed it had, "Leave Game" returns to the start window.
TEST_F(GameControl, MenuAsksBeforeTheGameIsLeft)
{
    const std::string saved = SaveDemo("halberd-menu-");
    InProgramFolder folder;
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    control->StartSession(false, false, "localhost", 1944);
    std::string path = saved;
    control->Update(FGGameWindow::kLoadSavedGame, &path);
    Pump();
    FGGameWindow* window = control->GetGameWindow();
    ASSERT_NE(window, nullptr);
    window->GetDocument().SetGameSpeed(2);

    // Static for the same reason as in the About test: the hook cannot capture. press holds the
    // button to use next, and document is valid only while the game window lives.
    static std::uint32_t press;
    static int speedWhileAsked;
    static GameDocument* document;
    document = &window->GetDocument();
    platform::SetModalIdleHook([] {
        if (FGEndGameConfirmationDialog* dialog = FGEndGameConfirmationDialog::GetShown()) {
            // Read while the dialog is still open, because closing it lets the game go on at its
            // earlier speed.
            speedWhileAsked = document->GetLocalSpeed();
            // Cancel goes through the dialog's own method. Another id is looked up as a control
            // and reported as a command, the way a click on that button arrives.
            if (press == platform::IDCANCEL)
                dialog->CloseCancel();
            else
                dialog->ReceiveNotification(kKSNotify_Command, dialog->GetControl(press));
        }
    });
    press = platform::IDCANCEL;
    // -1 is no speed the test expects, so if the dialog never appears the check for 0 fails.
    speedWhileAsked = -1;
    window->ShowGameMenu();
    Pump();
    EXPECT_EQ(speedWhileAsked, 0) << "paused while it asks";
    EXPECT_EQ(control->GetGameWindow(), window);
    EXPECT_EQ(window->GetDocument().GetLocalSpeed(), 2);

    press = FGEndGameConfirmationDialog::kLeaveButton;
    speedWhileAsked = -1;
    window->ShowGameMenu();
    // Removed before Pump, so the hook cannot read document once the game window has closed.
    platform::SetModalIdleHook(nullptr);
    Pump();
    EXPECT_EQ(speedWhileAsked, 0);
    EXPECT_EQ(control->GetGameWindow(), nullptr);
    EXPECT_NE(control->GetStartupWindow(), nullptr);
    for (const auto& shown : prompter.Shown())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
    control.reset();
    Pump();
    std::filesystem::remove(saved);
}

// Of two entries for one key the first acts: Ctrl+N, Ctrl+S and Ctrl+L give
// 57600, 57603 and 2081; Ctrl+Q and Alt+F4 quit.
TEST(GameAccelerators, TheFirstEntryForAKeyWins)
{
    RegisterGameAccelerators();
    auto table = platform::FindAcceleratorTable(kGameAcceleratorTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), 37u);
    // A plain window is enough here: the test looks at which id the table sends, not at what the
    // game does with it.
    CommandRecorder recorder;
    ASSERT_TRUE(platform::CreateWindowEx(recorder, 0, "", platform::styles::WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
    // system selects the message kind. Keys pressed with Alt arrive as SysKeyDown, as in Win32, so
    // Alt+F4 needs it as well as the KeyAlt state.
    struct Key {
        std::uint16_t key;
        std::uint32_t state;
        bool system;
        int command;
    } keys[] = {{'N', platform::KeyControl, false, 57600}, {'S', platform::KeyControl, false, 57603},
                {'L', platform::KeyControl, false, 2081},  {'Q', platform::KeyControl, false, 1821},
                {0x73, platform::KeyAlt, true, 1821},      {'J', platform::KeyControl, false, 1577},
                {'X', platform::KeyControl, false, 57635}, {0x22, platform::KeyControl, false, 2097}};
    for (const Key& k : keys) {
        platform::Message message;
        message.window = recorder.Handle();
        message.message = k.system ? msg::SysKeyDown : msg::KeyDown;
        message.wParam = k.key;
        message.keyState = k.state;
        EXPECT_TRUE(platform::TranslateAccelerator(recorder.Handle(), *table, message)) << k.command;
        // Stops the test before back() is called on an empty vector. The queue is not pumped in
        // between, so the command must have arrived by the time TranslateAccelerator returns.
        ASSERT_FALSE(recorder.commands.empty());
        EXPECT_EQ(recorder.commands.back(), k.command);
    }
    // N without Ctrl is no accelerator.
    platform::Message plain;
    plain.message = msg::KeyDown;
    plain.wParam = 'N';
    EXPECT_FALSE(platform::TranslateAccelerator(recorder.Handle(), *table, plain));
    platform::DestroyWindow(recorder);
}
