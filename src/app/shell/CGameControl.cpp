/*
 * Runs the main window and the moves between start window, game and quit. CreateMainWindow stores
 * the screen size that StartSession applies before it starts a network game or shows the start
 * window. A command there creates a session, and StartGame opens the game window on that session's
 * document. Leaving goes in steps: the wanted action is stored, the child windows are asked to
 * close, and the action runs once both are gone. A test run adds an observer that counts the
 * document's minutes and ends the run; it is dropped before the network is stopped.
 */
#include "app/shell/CGameControl.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/shell/GamePreferences.h"
#include "app/shell/GameStartupOptionsDialog.h"
#include "app/shell/StartupWindow.h"
#include "app/testing/TestRunHarness.h"
#include "app/views/Win32GameView.h"
#include "display/animation/FPAnimation.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRException.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/game/FGGameWindow.h"
#include "platform/debug_output.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "display/media/DirectDraw.h"
#include "platform/display.h"
#include "platform/message.h"
#include "platform/process_start.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNMasterNetwork.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSlaveNetwork.h"

namespace {

// Set by the constructor and cleared by the destructor, so GetInstance gives null outside the
// control's lifetime.
CGameControl* g_instance = nullptr;
// The extended style that gives the window a task-bar button.
constexpr std::uint32_t kShowOnTaskBar = 0x00040000u;

int MessageBox(const std::string& text, const std::string& caption, std::uint32_t flags, bool owned)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    request.hasOwner = owned;
    return platform::ShowMessageBox(request);
}

} // namespace

// A test run in the program: the speed once the game window is up (unless a
// player drives it), a line of
// progress every game hour, and at the end of its minutes (or of the
// scenario) the summary, the snapshot and the quit.
class TestRunProgress : public ZRObserver {
public:
    // Reads the harness settings once the observer is attached. A run driven by a player keeps the
    // document's own speed. The places of the player's units are noted at the start, so that the
    // first completed minute already has something to compare with; without a log nothing is
    // noted.
    TestRunProgress(CGameControl& control, GameDocument& document) : m_control(control), m_document(document)
    {
        m_document.Attach(this);
        const TestRunSettings& settings = TestRunHarness::GetInstance().GetSettings();
        if (!settings.human)
            m_document.SetGameSpeed(settings.speed);
        if (const ScenSide* side = m_document.GetPlayerSide(); side && !settings.log.empty())
            for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces())
                if (const ScenRealForce* unit = entry.Get(); unit && unit->IsOnMap())
                    m_unitsAt.emplace(unit, unit->GetLocation());
    }
    // Detaches through the stored reference, so the document must still exist here. That is why
    // the control resets the test run before it stops or replaces the network.
    ~TestRunProgress() override { m_document.Detach(this); }

    void Update(int code, void*) override
    {
        // Notices can still arrive after the end, such as the game-over notice following the last
        // wanted minute; the summary and the quit must not happen twice.
        if (m_finished)
            return;
        if (code == GameDocument::kMinuteCompletedAfter) {
            ++m_minutes;
            LogUnitMoves();
            if (m_minutes % 60 == 0)
                PrintProgress();
            // Zero sets no limit: such a run goes on until the scenario is over or the player
            // leaves.
            const uint32_t wanted = TestRunHarness::GetInstance().GetSettings().minutes;
            if (wanted > 0 && m_minutes >= wanted)
                Finish();
        } else if (code == ScenScenario::kGameOverNotice) {
            Finish();
        }
    }

    // "Day 1, 07:00  Allies: 10234 men, 12 points  Axis: 8120 men, 30 points"
    static std::string ProgressLine(ScenScenario& scenario)
    {
        std::ostringstream line;
        line << FormatGameDateTime(scenario.GetCurrentTime());
        for (const CPodIDPtr<ScenSide>& entry : scenario.GetSides()) {
            ScenSide* side = entry.Get();
            if (!side)
                continue;
            // Sums the personnel of the units on the map alone, so men of units that are not on
            // the map are missing from the total.
            int64_t men = 0;
            for (const CPodIDPtr<ScenRealForce>& force : side->GetForces())
                if (const ScenRealForce* unit = force.Get(); unit && unit->IsOnMap())
                    men += unit->GetPersonnel();
            line << "  " << side->GetName() << ": " << men << " men, " << side->GetPointsAchieved() << " points";
        }
        return line.str();
    }

    // "Result: Allied 120 points, Marginal Victory; Axis 45 points, Marginal Defeat"
    static std::string ResultLine(ScenScenario& scenario)
    {
        std::ostringstream line;
        line << "Result:";
        // The first side follows "Result:" after a blank, the later ones after "; ". The separator
        // changes after a side is written, so a side that is skipped leaves no stray semicolon.
        const char* separator = " ";
        for (const CPodIDPtr<ScenSide>& entry : scenario.GetSides()) {
            ScenSide* side = entry.Get();
            if (!side)
                continue;
            const int points = side->GetPointsAchieved();
            line << separator << side->GetName() << " " << points << (points == 1 ? " point, " : " points, ")
                 << ScenSide::GetVictoryResultLabel(side->GetVictoryResult());
            separator = "; ";
        }
        return line.str();
    }

private:
    // The player's units that moved in the minute, where they stand now, so
    // that a script can follow a symbol: "Minute 12, unit NAME at x,y". The
    // game thread waits while the minute's notices are delivered, so the units
    // hold still while they are read.
    void LogUnitMoves()
    {
        TestRunHarness& harness = TestRunHarness::GetInstance();
        const ScenSide* side = m_document.GetPlayerSide();
        if (harness.GetSettings().log.empty() || !side)
            return;
        for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces()) {
            const ScenRealForce* unit = entry.Get();
            if (!unit || !unit->IsOnMap())
                continue;
            const ZRPoint<int32_t> at = unit->GetLocation();
            // A unit seen for the first time, for instance one that has just come onto the map, is
            // stored with its present place. The comparison below then finds no difference, so its
            // arrival is not logged as a move. A unit stored at 100,200 and now at 150,200 is
            // logged once and stored with the new place.
            const auto known = m_unitsAt.try_emplace(unit, at).first;
            if (known->second == at)
                continue;
            known->second = at;
            harness.LogLine() << "Minute " << m_minutes << ", unit " << unit->GetName() << " at " << at.GetX()
                              << "," << at.GetY() << std::endl;
        }
    }

    void PrintProgress()
    {
        ScenScenario* scenario = m_document.GetScenario();
        if (!scenario)
            return;
        const std::string line = ProgressLine(*scenario);
        std::cout << line << std::endl;
        TestRunHarness::GetInstance().LogLine() << line << std::endl;
    }

public:
    // The player left a run that he drives before its minutes were played:
    // the run ends there, with its summary and the ordered units' places.
    void PlayerLeft()
    {
        // A run without a player at the controls writes nothing here. The finished flag also keeps
        // a run that already ended by itself from getting a second summary.
        if (m_finished || !TestRunHarness::GetInstance().GetSettings().human)
            return;
        // Set before the speed changes, so that a notice raised from here on is ignored by Update.
        // No quit is posted, because LeaveGame posts the command the player chose.
        m_finished = true;
        m_document.SetGameSpeed(0);
        if (ScenScenario* scenario = m_document.GetScenario())
            WriteEnd(*scenario, true);
    }

private:
    // Shared by both ways to end a run; the flag passes on to the summary whether the player ended
    // it.
    void WriteEnd(ScenScenario& scenario, bool endedByPlayer)
    {
        TestRunHarness& harness = TestRunHarness::GetInstance();
        // Full hours were already printed by Update. A run of 120 minutes gets its lines at 60 and
        // 120 and none here; one of 125 minutes gets a third line here, since 125 % 60 is 5.
        if (m_minutes % 60 != 0)
            PrintProgress();
        harness.WriteRunSummary(scenario, m_minutes, endedByPlayer);
        // Where each unit that had one of the player's orders stands now.
        if (const GamePlan* plan = m_document.GetGamePlan())
            for (const GameTask* task : plan->GetTasks())
                if (const ScenRealForce* unit = task ? task->GetForce() : nullptr)
                    harness.LogLine() << "Ordered unit " << unit->GetName() << " at " << unit->GetLocation().GetX()
                                      << "," << unit->GetLocation().GetY() << std::endl;
        std::cout << ResultLine(scenario) << std::endl;
    }

    // The end of a run by its minutes or by game over. The game is halted first, then the results
    // are written, and the quit comes last so that the snapshot still shows the game window.
    void Finish()
    {
        m_finished = true;
        TestRunHarness& harness = TestRunHarness::GetInstance();
        ScenScenario* scenario = m_document.GetScenario();
        m_document.SetGameSpeed(0);
        // Without a scenario there is nothing to sum up, so the run counts as failed.
        if (scenario)
            WriteEnd(*scenario, false);
        else
            harness.SetFailed();
        std::cout << harness.GetText() << std::endl;
        const std::string& snapshot = harness.GetSettings().snapshot;
        if (!snapshot.empty() && !platform::SaveDesktopPng(snapshot))
            harness.LogLine() << "The snapshot " << snapshot << " could not be written" << std::endl;
        // Posted rather than called: this runs inside a notice of the document, and quitting
        // destroys this observer and stops the network. The message is handled after the notice
        // has returned.
        platform::PostMessage(m_control.Handle(), platform::msg::Command, CGameControl::kQuitCommand);
    }

    CGameControl& m_control;
    GameDocument& m_document;
    // Completed game minutes since this observer was attached, not the scenario's clock.
    uint32_t m_minutes = 0;
    // Once true it stays true, and Update does nothing more.
    bool m_finished = false;
    // Only looked up, never walked: where each unit was last logged (or stood
    // when the game window showed).
    std::unordered_map<const ScenRealForce*, ZRPoint<int32_t>> m_unitsAt;
};

namespace {

// What a script playing the run needs to find the player's units on the
// screen: the fresh map view's zoom, scroll, the screen point of its map
// pixel (0, 0) and its client rect on the screen, and where the player's
// battalions and his other units stand. A map point (x, y)
// shows at ((x >> zoom) + originX, (y >> zoom) + originY).
void LogPlayersMap(FGGameWindow& window, GameDocument& document)
{
    TestRunHarness& harness = TestRunHarness::GetInstance();
    if (Win32GameView* view = window.GetView()) {
        // The view gives its map origin in client coordinates, and the log needs screen
        // coordinates. With zoom 2 and a logged origin of 10,20, the map point 400,800 shows at
        // 100 + 10, 200 + 20, which is 110,220.
        const platform::Point origin = platform::ClientToScreen(*view, view->GetMapOrigin());
        const platform::Rect client = platform::GetClientRect(*view);
        const platform::Point topLeft = platform::ClientToScreen(*view, {client.left, client.top});
        const platform::Point bottomRight = platform::ClientToScreen(*view, {client.right, client.bottom});
        harness.LogLine() << "The map view shows zoom " << view->GetZoom() << ", scroll "
                          << view->GetScrollPosition().GetX() << "," << view->GetScrollPosition().GetY()
                          << ", its map origin at screen " << origin.x << "," << origin.y << ", its client "
                          << topLeft.x << "," << topLeft.y << " to " << bottomRight.x << "," << bottomRight.y
                          << std::endl;
    }
    if (const ScenSide* side = document.GetPlayerSide())
        for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces()) {
            const ScenRealForce* unit = entry.Get();
            // A null unit gives a null estab, so the one test below covers both before the unit is
            // used.
            const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
            if (estab && unit->IsOnMap())
                harness.LogLine() << (estab->GetSize() == kSizeBattalion ? "Battalion " : "Unit ") << unit->GetName()
                                  << " at " << unit->GetLocation().GetX() << "," << unit->GetLocation().GetY()
                                  << std::endl;
        }
}

} // namespace

CGameControl::CGameControl() : platform::Window("HalberdGameControl") { g_instance = this; }

// The test run goes first because it refers to the document, and the network goes after the game
// window, which was built on that document. Each window member is cleared and the control detached
// before the window is destroyed, so that its closing cannot come back through OnChildWindowClosed
// and start a pending action.
CGameControl::~CGameControl()
{
    m_testRun.reset();
    if (m_gameWindow) {
        FGGameWindow* window = m_gameWindow;
        m_gameWindow = nullptr;
        window->Detach(this);
        window->DestroyGameWindow();
        delete window;
    }
    if (m_startWindow) {
        m_startWindow->Detach(this);
        StartupWindow* window = m_startWindow;
        m_startWindow = nullptr;
        window->DestroyStartupWindow();
    }
    if (IsCreated())
        platform::DestroyWindow(*this);
    SetNetwork(nullptr);
    DirectDraw::GetInstance().RestoreDisplayMode();
    // A control created later has replaced the pointer and must keep its place.
    if (g_instance == this)
        g_instance = nullptr;
}

CGameControl* CGameControl::GetInstance() { return g_instance; }

// Returns false without creating a window when the options dialog is cancelled. The window starts
// with an empty rectangle; SetDisplayMode gives it its size when StartSession runs.
bool CGameControl::CreateMainWindow(bool networked)
{
    GameStartupOptionsDialog dialog;
    if (!dialog.DoModal())
        return false;
    {
        ZRWorkingWindowDisplay working("Loading", "Loading Halberd...");
    }
    namespace st = platform::styles;
    const std::string title = ZRApplication::GetApplication() ? ZRApplication::GetApplication()->GetApplicationName()
                                                               : std::string("Halberd");
    const bool created = platform::CreateWindowEx(*this, kShowOnTaskBar, title, st::WS_POPUP | st::WS_VISIBLE,
                                                  {0, 0, 0, 0}, nullptr, 0);
    // A networked start skips the intro, which would hold it up until the player program has
    // ended.
    if (!networked)
        RunIntroPlayer();
    // Kept for StartSession, which applies the size each time it runs, also on the way back from a
    // game.
    m_chosenWidth = dialog.GetChosenWidth();
    m_chosenHeight = dialog.GetChosenHeight();
    ZRApplication::SetMainWindow(this);
    return created;
}

void CGameControl::RunIntroPlayer()
{
    // Only the program folder's own file, by its absolute path: never one found
    // on the search path or in the current folder.
    const std::string path = platform::ProgramFolder() + "/intro.dat";
    platform::RunProcessAndWait(path, "intro.dat", {});
}

// The host matters only to a client, and the port only to a networked start. The offline branch
// opens the start window and waits for a command from it, so StartGame can fall back to that
// branch after a failure without looping.
void CGameControl::StartSession(bool networked, bool server, const std::string& host, int32_t port)
{
    SetDisplayMode(m_chosenWidth, m_chosenHeight, 16);
    if (networked && server) {
        SetNetwork(GNMasterNetwork::Create(port));
        StartGame();
    } else if (networked) {
        SetNetwork(GNSlaveNetwork::Create(port, host));
        StartGame();
    } else {
        auto* window = new StartupWindow();
        // Attached and stored before the creation, so that notices and messages arriving during it
        // already find the window. A failed creation undoes both before the window is deleted.
        window->Attach(this);
        m_startWindow = window;
        if (!window->Create(this)) {
            m_startWindow = nullptr;
            window->Detach(this);
            delete window;
        }
    }
}

bool CGameControl::SetDisplayMode(int width, int height, int bitsPerPixel)
{
    // Width 0 leaves the display mode alone: the window just covers the present screen, and the
    // stored 0 tells the activation handler not to set a mode either. When the mode cannot be set,
    // the applied values keep their former contents.
    if (width != 0) {
        DirectDraw& directDraw = DirectDraw::GetInstance();
        directDraw.SetCooperativeLevel(this, DirectDraw::kFullScreen | DirectDraw::kExclusive);
        if (!directDraw.SetDisplayMode(width, height, bitsPerPixel))
            return false;
    }
    m_appliedWidth = width;
    m_appliedHeight = height;
    m_appliedBits = bitsPerPixel;
    if (IsCreated()) {
        const platform::Size screen = platform::GetScreenSize();
        platform::MoveWindow(*this, {0, 0, screen.cx, screen.cy}, true);
        platform::ShowWindow(*this, platform::ShowState::Maximized);
    }
    return true;
}

// Starts the session held in m_network, which must be set beforehand. A failure at any step
// throws, and the handler at the end undoes the start in one place.
void CGameControl::StartGame()
{
    TestRunHarness& harness = TestRunHarness::GetInstance();
    try {
        // The handler shows no message box for a failure that reports itself silent.
        if (!m_network || !m_network->Start())
            throw FPSilentException();
        ZRWorkingWindowDisplay working("Starting game", "Starting the game...");
        auto* document = dynamic_cast<Win32GameDocument*>(m_network->GetGameDocument());
        if (!document)
            throw ZRException("The game could not be started.");
        document->InitialiseMapDrawing(false);
        // Called only after the session has started and has its document, so a start that fails
        // before this point leaves the start window in place. It also comes before m_gameWindow is
        // set, because it would otherwise close the new window.
        CloseChildWindows();
        auto* window = new FGGameWindow(*document);
        window->Attach(this);
        if (!window->Create(this)) {
            window->Detach(this);
            delete window;
            throw ZRException("The game window could not be created.");
        }
        // Stored only after the creation succeeded, so the failure path has no member to clear for
        // a window it deleted.
        m_gameWindow = window;
        m_network->SetGameActive(true);
        LoadPreferences();
        if (harness.IsTestRunActive()) {
            if (ScenScenario* scenario = document->GetScenario())
                harness.LogLine() << "The game window shows " << scenario->GetDisplayName() << std::endl;
            LogPlayersMap(*window, *document);
            // Comes last: its constructor sets the speed, and by then the window, the preferences
            // and the logged map position are in place.
            m_testRun = std::make_unique<TestRunProgress>(*this, *document);
        }
    } catch (const ZRException& failure) {
        // Undoes the start in reverse: the observer leaves the document, then the network is
        // stopped and released.
        m_testRun.reset();
        if (m_network) {
            m_network->SetGameActive(false);
            m_network->Stop();
        }
        SetNetwork(nullptr);
        if (!failure.IsSilent())
            MessageBox(failure.what(), "Halberd Error", platform::MB_OK, false);
        if (harness.IsTestRunActive()) {
            // A test run that cannot start its game ends at once.
            harness.SetFailed();
            harness.LogLine() << "The game cannot be started: " << failure.what() << std::endl;
            std::cout << "The game cannot be started." << std::endl;
            platform::PostMessage(Handle(), platform::msg::Command, kQuitCommand);
            return;
        }
        // A start made from the start window normally still has it to return to. A networked start
        // from StartSession has none, and so falls back to an offline start window.
        if (!m_startWindow)
            StartSession(false, false, "localhost", kDefaultPort);
    }
}

// Hides both windows at once but leaves their destruction to posted messages, so it can be called
// from within a window's own command. The start window gets its close directly; the game window's
// request goes to this control, which owns and deletes it.
void CGameControl::CloseChildWindows()
{
    if (m_startWindow && m_startWindow->IsCreated()) {
        platform::ShowWindow(*m_startWindow, platform::ShowState::Hidden);
        platform::PostMessage(m_startWindow->Handle(), platform::msg::Close);
    }
    if (m_gameWindow && m_gameWindow->IsCreated()) {
        platform::ShowWindow(*m_gameWindow, platform::ShowState::Hidden);
        platform::PostMessage(Handle(), kCloseGameWindow);
    }
}

// The action is stored before the windows are asked to close, because OnChildWindowClosed reads it
// when they are gone. A second request before that replaces the first.
void CGameControl::RequestAction(PendingAction action)
{
    m_pendingAction = action;
    if (m_startWindow || m_gameWindow)
        CloseChildWindows();
    else
        PerformPendingAction();
}

// The pointer is used for comparison alone, since the window behind it is being destroyed.
void CGameControl::OnChildWindowClosed(void* window)
{
    if (window == m_startWindow)
        m_startWindow = nullptr;
    if (window == m_gameWindow) {
        m_testRun.reset();
        m_gameWindow = nullptr;
    }
    // The start window also closes when a game begins. No action is pending then, so nothing is
    // performed; otherwise the action waits for the last of the two windows.
    if (m_pendingAction != kNoAction && !m_startWindow && !m_gameWindow)
        PerformPendingAction();
}

// Runs with no child window left. The old session is ended completely before a new start window or
// game is set up.
void CGameControl::PerformPendingAction()
{
    if (m_network) {
        m_testRun.reset();
        m_network->SetGameActive(false);
        GameFileChosenFlag() = false;
        m_network->Stop();
        SetNetwork(nullptr);
    }
    switch (m_pendingAction) {
    case kQuit:
        platform::PostMessage(Handle(), platform::msg::Close);
        break;
    case kShowStartWindow:
        StartSession(false, false, "localhost", kDefaultPort);
        break;
    case kLoadSavedGame:
        StartSession(false, false, "localhost", kDefaultPort);
        // OnCommand recognises a chosen save by the pending action still being kLoadSavedGame, so
        // the action may be reset only after this call. StartSession comes first so that a failed
        // load finds a start window to return to.
        OnCommand(kLoadGame);
        break;
    default:
        break;
    }
    m_pendingAction = kNoAction;
}

// Takes ownership of the session and releases the previous one, so any pointer to the old document
// is dead afterwards.
void CGameControl::SetNetwork(GNNetwork* network) { m_network.reset(network); }

bool CGameControl::IsGameRunning() const { return m_network && m_network->HasGameDocument(); }

GameDocument* CGameControl::GetGameDocument() const { return m_network ? m_network->GetGameDocument() : nullptr; }

bool CGameControl::IsAutoSaveEnabled() const { return m_gameWindow && m_gameWindow->IsAutoSaveEnabled(); }

platform::Window* CGameControl::GetCurrentChild() const
{
    // While a game starts, both windows can exist until the start window's posted close is
    // handled; the start window then comes first.
    if (m_startWindow)
        return m_startWindow;
    return m_gameWindow && m_gameWindow->IsCreated() ? m_gameWindow : nullptr;
}

bool CGameControl::ConfirmQuit()
{
    return MessageBox("Do you really want to quit?", "Halberd", platform::MB_YESNO | platform::MB_ICONQUESTION, true) ==
           platform::IDYES;
}

// Needs a current document with view options and must therefore run before the game is closed, as
// in LeaveGame.
bool CGameControl::SavePreferences()
{
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr;
    if (!options)
        return false;
    FPAnimation* animation = FPAnimation::GetInstance();
    const std::string text = FormatGamePreferences(*options, Win32GameView::GetReportLevel(),
                                                   animation ? animation->GetVolumeLevel() : 0);
    if (platform::ReplaceFileAtomically(kPreferencesFile, std::vector<std::uint8_t>(text.begin(), text.end())))
        return true;
    // A file that could not be replaced is removed, so that the next game does not load outdated
    // settings.
    platform::RemoveRegularFile(kPreferencesFile);
    return false;
}

// Preferences are optional: a missing file or absent view options leave the settings as they are,
// and every path returns true. At most 65536 bytes are accepted.
bool CGameControl::LoadPreferences()
{
    const auto bytes = platform::ReadWholeFile(kPreferencesFile, 1u << 16);
    if (!bytes)
        return true;
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    ZRMapViewOptions* options = document ? document->GetViewOptions() : nullptr;
    if (!options)
        return true;
    FPAnimation* animation = FPAnimation::GetInstance();
    // Report level, volume and symbol style start from their present values, because
    // ApplyGamePreferences may leave them untouched. It works on the view options directly, while
    // these three are handed on below.
    int32_t reportLevel = Win32GameView::GetReportLevel();
    int32_t volume = animation ? animation->GetVolumeLevel() : 0;
    bool military = options->GetMilitarySymbols();
    const GamePreferenceValues values = ParseGamePreferences(std::string(bytes->begin(), bytes->end()));
    const GamePreferenceResult result = ApplyGamePreferences(values, *options, reportLevel, volume, military);
    for (const std::string& refused : result.refused)
        platform::DebugOutput(refused);
    // The file is a list read by position, and a shorter one sets fewer things. With 12 values the
    // report level and the volume are handed on, but not the symbol style, which needs a
    // thirteenth.
    if (values.values.size() > 3)
        Win32GameView::SetReportLevel(reportLevel);
    if (animation && values.values.size() > 11 && volume != animation->GetVolumeLevel())
        animation->SetVolumeLevel(volume);
    if (values.values.size() > 12)
        if (auto* scenarioDocument = dynamic_cast<ScenarioDocument*>(document))
            scenarioDocument->SetUseMilitarySymbols(military);
    return true;
}

// The order matters: the test run's summary and the preferences need the document, which goes once
// the command is handled. The command is posted so that the game window's notice, from which this
// is called, returns before the window is closed.
void CGameControl::LeaveGame(int command)
{
    if (m_testRun)
        m_testRun->PlayerLeft();
    SavePreferences();
    if (IsGameRunning())
        if (GameDocument* document = GetGameDocument())
            document->MarkPlayerLeaving();
    platform::PostMessage(Handle(), platform::msg::Command, static_cast<platform::WParam>(command));
}

void CGameControl::Update(int code, void* argument)
{
    switch (code) {
    case StartupWindow::kDestroyed:
        OnChildWindowClosed(argument);
        break;
    case FGGameWindow::kAbout:
        OnCommand(kAbout);
        break;
    case FGGameWindow::kQuitQuestion:
        // The answer goes back through the argument, which the sender reads after the notice.
        if (argument)
            *static_cast<bool*>(argument) = ConfirmQuit();
        break;
    case FGGameWindow::kQuit:
        LeaveGame(kQuitCommand);
        break;
    case FGGameWindow::kBackToStart:
        LeaveGame(kBackToStart);
        break;
    case FGGameWindow::kLoadSavedGame:
        // Copied, because the load happens much later, after the game window has closed and the
        // old session has stopped.
        if (argument)
            m_loadPath = *static_cast<const std::string*>(argument);
        LeaveGame(kLoadChosen);
        break;
    default:
        break;
    }
}

void CGameControl::OnCommand(int command)
{
    switch (command) {
    case kNewGame: {
        auto* network = new GNSinglePlayerNetwork(false);
        TestRunHarness& harness = TestRunHarness::GetInstance();
        if (harness.IsTestRunActive()) {
            // A path that starts with a slash is used as it stands; any other is taken from the
            // program folder, so "a/b" becomes the folder's a/b. The test for an empty string must
            // come before front().
            const std::string& scenario = harness.GetSettings().scenario;
            network->SetPresetFile(!scenario.empty() && scenario.front() == '/'
                                       ? scenario
                                       : platform::ProgramFolder() + "/" + platform::ToNativePath(scenario));
        }
        SetNetwork(network);
        StartGame();
        break;
    }
    case kLoadGame: {
        auto* network = new GNSinglePlayerNetwork(true);
        // A load that follows a running game already has its file in m_loadPath; a load from the
        // start window sets none.
        if (m_pendingAction == kLoadSavedGame)
            network->SetPresetFile(m_loadPath);
        SetNetwork(network);
        StartGame();
        break;
    }
    case kHostGame:
        SetNetwork(GNMasterNetwork::Create(kDefaultPort));
        StartGame();
        break;
    case kJoinGame:
        SetNetwork(GNSlaveNetwork::Create(kDefaultPort, ""));
        StartGame();
        break;
    case kAbout:
        ShowGameAboutBox("Halberd", "");
        break;
    case kQuitCommand:
        RequestAction(kQuit);
        break;
    case kBackToStart:
        RequestAction(kShowStartWindow);
        break;
    case kLoadChosen:
        RequestAction(kLoadSavedGame);
        break;
    case kOptions:
        MessageBox("Sorry, currently there are no options available.", "", platform::MB_OK, true);
        break;
    case kSaveGame:
        // Saving itself is left to the document's observers; without a running game the command
        // does nothing.
        if (IsGameRunning())
            if (GameDocument* document = GetGameDocument())
                document->Notify(9014, nullptr);
        break;
    default:
        break;
    }
}

platform::LResult CGameControl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Command:
        OnCommand(platform::LowWord(wParam));
        return 0;
    case msg::SysCommand:
        switch (platform::sc::Of(wParam)) {
        case platform::sc::Close:
            // The game is left through its own commands, which save and ask.
            return 0;
        case platform::sc::Restore: {
            // A modal box may have disabled the window; it comes back all the same.
            const bool disabled = !platform::IsWindowEnabled(Handle());
            if (disabled)
                platform::EnableWindow(Handle(), true);
            const platform::LResult result = platform::Window::WindowProc(message, wParam, lParam);
            if (disabled)
                platform::EnableWindow(Handle(), false);
            return result;
        }
        default:
            return platform::Window::WindowProc(message, wParam, lParam);
        }
    case msg::Size: {
        // The base class handles the message first, so the show state and client area read below
        // are the new ones.
        const platform::LResult result = platform::Window::WindowProc(message, wParam, lParam);
        if (GetShowState() == platform::ShowState::Minimized) {
            // The desktop gets its own mode back while the program is minimised; the activation
            // handler sets the game's mode again.
            DirectDraw::GetInstance().RestoreDisplayMode();
        } else {
            const platform::Rect client = platform::GetClientRect(*this);
            if (m_gameWindow)
                m_gameWindow->Resize(client);
            else if (m_startWindow && m_startWindow->IsCreated())
                platform::MoveWindow(*m_startWindow, client, true);
        }
        return result;
    }
    case msg::SetFocus:
        // The main window keeps no focus for itself but hands it to the child that fills it.
        if (platform::Window* child = GetCurrentChild())
            platform::SetFocus(child);
        return 0;
    case msg::Activate: {
        const platform::LResult result = platform::Window::WindowProc(message, wParam, lParam);
        // The low word is zero when the window loses activation. On activation the mode is set
        // again only if SetDisplayMode had changed it.
        if (platform::LowWord(wParam) != 0) {
            if (m_appliedWidth != 0)
                DirectDraw::GetInstance().SetDisplayMode(m_appliedWidth, m_appliedHeight, m_appliedBits);
        } else if (m_gameWindow) {
            m_gameWindow->OnAppDeactivated();
        }
        return result;
    }
    case kWakeMessage:
        return 0;
    case kCloseGameWindow:
        if (FGGameWindow* window = m_gameWindow) {
            // Detached only after the destruction, so that a closing notice can still reach
            // OnChildWindowClosed. That call may clear m_gameWindow, hence the local pointer for
            // the detach and the delete.
            window->DestroyGameWindow();
            window->Detach(this);
            delete window;
        }
        return 0;
    case msg::Close:
        // Reached by the quit action, which posts this message once the session has ended.
        // Destroying the window leads to the Destroy message, which ends the message loop.
        platform::DestroyWindow(*this);
        return 0;
    case msg::Destroy:
        platform::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
