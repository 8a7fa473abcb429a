/*
 * Puts the game screen together around one document: the side bar, the tool bars along the bottom
 * and the map view, laid out again at each new size. Window messages, commands and the document's
 * notices all end in the same few actions, such as saving, loading and leaving. Leaving and
 * loading are not done here but passed on through Notify. Actions that open a dialog or save first
 * take the local speed, then pause, and mostly give the speed back afterwards. Create attaches the
 * window and the view to the document, and OnClose or the destructor undoes that.
 */
#include "frontend/game/FGGameWindow.h"

#include "app/documents/Win32GameDocument.h"
#include "app/shell/RunUntilDialog.h"
#include "app/shell/WindowFactory.h"
#include "app/testing/FPDataDump.h"
#include "app/testing/FileTypes.h"
#include "app/testing/TestRunHarness.h"
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/media/text/LastSystemError.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/FGSaveInProgress.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/game/FGToolBars.h"
#include "ksui/drawing/KSGraphics.h"
#include "platform/Profile.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

#include <cerrno>
#include <vector>

namespace {

namespace msg = platform::msg;

int32_t LocalPlayerId()
{
    const GNNetwork* network = GetGameNetwork();
    return network ? network->GetLocalUserId() : 0;
}

// The speed and run-until time of the local player, given back when the scope
// ends if it was asked to.
class FGRememberedSpeed {
public:
    // Speed and run-until time are taken here, so the object must be made before the caller pauses
    // the game; made later, it would remember the pause.
    explicit FGRememberedSpeed(GameDocument& document)
        : m_document(document), m_speed(document.GetLocalSpeed()), m_runUntil(document.GetRunUntil(LocalPlayerId()))
    {
    }
    ~FGRememberedSpeed()
    {
        // Nothing is given back unless RestoreAtEnd was called, so a save that returns early
        // without pausing leaves the document untouched.
        if (m_restore) {
            m_document.SetGameSpeed(m_speed);
            m_document.RestoreRunUntil(LocalPlayerId(), m_runUntil);
        }
    }
    FGRememberedSpeed(const FGRememberedSpeed&) = delete;
    FGRememberedSpeed& operator=(const FGRememberedSpeed&) = delete;
    void RestoreAtEnd() { m_restore = true; }
    int32_t GetSpeed() const { return m_speed; }

private:
    GameDocument& m_document;
    int32_t m_speed;
    ZRDateTime m_runUntil;
    bool m_restore = false;
};

// The error number comes from the caller, which reads errno directly after the failed save; its
// system text is added to the message.
void ShowSaveFailure(const char* text, const char* caption, int error)
{
    platform::MessageBoxRequest request;
    request.text = std::string(text) + LastSystemError(error).GetText();
    request.caption = caption;
    request.flags = platform::MB_OK | platform::MB_ICONERROR;
    request.hasOwner = true;
    platform::ShowMessageBox(request);
}

// A dump file, "Dump\" and the name made safe, written by the routine.
template <typename Write>
void WriteDump(const std::string& name, Write write)
{
    // When the file does not open, the routine is not run and there is nothing to close.
    if (!FPDataDump::Open("Dump\\" + FPDataDump::MakeSafeFileName(name) + ".htm"))
        return;
    write();
    FPDataDump::Close();
}

// A test run's log says what was saved.
void LogSave(const std::string& line)
{
    TestRunHarness& harness = TestRunHarness::GetInstance();
    if (harness.IsTestRunActive())
        harness.LogLine() << line << std::endl;
}

// A static inside a function exists from its first use on, whatever the order in which other
// statics are set up. While the folder is empty, GetAutoSaveFile uses the program folder.
std::string& AutoSaveFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

void FGGameWindow::SetAutoSaveFolder(const std::string& folder) { AutoSaveFolder() = folder; }

std::string FGGameWindow::GetAutoSaveFile()
{
    const std::string base = AutoSaveFolder().empty() ? platform::ProgramFolder() : AutoSaveFolder();
    return base + "/" + platform::ToNativePath(kAutoSavePath);
}

FGGameWindow::FGGameWindow(Win32GameDocument& document) : platform::Window("FGGameWindow"), m_document(document) {}

// DestroyGameWindow normally does all the work through OnClose. The two steps after it cover a
// window that was not created, and they do no harm after a full close: the part pointers are null
// and m_observing is false by then.
FGGameWindow::~FGGameWindow()
{
    if (IsCreated())
        DestroyGameWindow();
    TearDownParts();
    if (m_observing)
        m_document.GameDocument::Detach(this);
}

GameDocument& FGGameWindow::GetDocument() const { return m_document; }

FGGameTimeControl* FGGameWindow::GetTimeControl() const { return m_sideBar ? m_sideBar->GetTimeControl() : nullptr; }

FGGameSpeedControl* FGGameWindow::GetSpeedControl() const
{
    return m_sideBar ? m_sideBar->GetSpeedControl() : nullptr;
}

// Stops at the first part that cannot be created. The parts made so far stay in their members,
// where TearDownParts finds them.
bool FGGameWindow::Create(platform::Window* parent)
{
    namespace st = platform::styles;
    if (!platform::CreateWindowEx(*this, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 0, 0, 0}, parent, 0))
        return false;
    // Read after the window exists, because the auto-save timer is set on its handle. OnClose
    // writes the setting back.
    if (platform::GetApplicationProfile().GetInt(kProfileSection, kAutoSaveKey, 0) != 0)
        EnableAutoSave();
    else
        DisableAutoSave();

    // Each part is 10 pixels wide until the first resize gives it its place.
    m_sideBar = new FGSideBar(m_document);
    if (!m_sideBar->Create(this))
        return false;
    m_displayBar = new FGDisplayToolBar(m_document);
    if (!m_displayBar->Create(this))
        return false;
    m_viewBar = new FGViewToolBar(m_document);
    if (!m_viewBar->Create(this))
        return false;
    m_gameBar = new FGGameToolBar(m_document);
    if (!m_gameBar->Create(this))
        return false;
    m_fillerBar = new FGFillerToolBar();
    if (!m_fillerBar->Create(this))
        return false;

    m_view = new Win32GameView(this);
    if (!m_view->Create({0, 0, 0, 0}, this))
        return false;
    platform::SetFocus(m_view);
    maptools::SelectTool(ToolArrow::kCode);
    m_document.GameDocument::Attach(this);
    // the view redraws at every tick of the running game
    m_document.GameDocument::Attach(m_view);
    // Set after the attaching, so that an earlier failed return does not make the destructor
    // detach an observer that was not attached.
    m_observing = true;
    platform::ShowWindow(*this, platform::ShowState::Maximized);
    if (parent)
        Resize(platform::GetClientRect(*parent));
    return true;
}

void FGGameWindow::Resize(const platform::Rect& rect)
{
    if (!IsCreated())
        return;
    // Taken before the move, since a move that keeps the size brings no Size message and OnSize
    // must then be called by hand.
    const platform::Rect before = platform::GetClientRect(*this);
    platform::MoveWindow(*this, rect, true);
    // The layout follows every size, also one the window already had.
    if (before.Width() == rect.Width() && before.Height() == rect.Height())
        OnSize(rect.Width(), rect.Height());
}

// The side bar takes the left edge at full height. The display and view bars follow it along the
// bottom, with x moving on by each width, while the game bar is fixed to the right edge. The
// filler takes what lies between, and the view gets the area above the bars.
void FGGameWindow::OnSize(int cx, int cy)
{
    KSGraphics::StoreGameResolution(cx, cy);
    int x = 0;
    if (m_sideBar && m_sideBar->GetHost()) {
        platform::MoveWindow(*m_sideBar->GetHost(), {0, 0, kSideBarWidth, cy}, true);
        x = kSideBarWidth;
    }
    const int top = cy - kBarHeight;
    auto place = [top](KSChildWindow* bar, int left, int width) {
        if (bar && bar->GetHost())
            platform::MoveWindow(*bar->GetHost(), {left, top, left + width, top + kBarHeight}, true);
    };
    if (m_displayBar) {
        place(m_displayBar, x, kDisplayBarWidth);
        x += kDisplayBarWidth;
    }
    if (m_viewBar) {
        place(m_viewBar, x, kViewBarWidth);
        x += kViewBarWidth;
    }
    // In a window too narrow for all the bars the difference is negative, and the filler shrinks
    // to width 0.
    if (m_fillerBar)
        place(m_fillerBar, x, std::max(0, cx - x - kGameBarWidth));
    if (m_gameBar)
        place(m_gameBar, cx - kGameBarWidth, kGameBarWidth);
    if (m_view && m_view->IsCreated()) {
        platform::MoveWindow(*m_view,
                             {kSideBarWidth, 0, kSideBarWidth + std::max(0, cx - kSideBarWidth), std::max(0, top)},
                             true);
        // The view joins the document's list once, at the first layout that finds it created, so
        // it already has its real size. Later layouts just move it.
        if (!m_viewRegistered) {
            m_viewRegistered = true;
            m_document.AddView(m_view);
        }
    }
}

// ------------------------------------------------------------------ orders

void FGGameWindow::StartOrderTimer()
{
    // Setting a running timer again restarts it, so a quick series of order changes goes out
    // together, kOrderDelay after the last one. New orders also make another auto save worthwhile
    // while paused, hence the cleared flag.
    platform::SetTimer(Handle(), kOrderTimer, kOrderDelay);
    m_ordersPending = true;
    m_pausedAutoSave = false;
}

void FGGameWindow::SendPendingOrders()
{
    if (!m_ordersPending)
        return;
    // Cleared before sending, so that a change reported during SendOrders can mark orders as
    // pending again instead of being wiped out. A save may call this ahead of the timer, which
    // then finds nothing pending.
    m_ordersPending = false;
    m_document.SendOrders();
}

void FGGameWindow::OnTimer(std::uint32_t id)
{
    if (id == kOrderTimer) {
        // Timers repeat until killed; the order timer is wanted once per change, while the
        // auto-save timer is left running.
        platform::KillTimer(Handle(), kOrderTimer);
        SendPendingOrders();
    } else if (id == kAutoSaveTimer) {
        AutoSave();
    }
}

// ------------------------------------------------------------------ saves

void FGGameWindow::SaveGameAs()
{
    // If the scope is not acquired, the method returns before it pauses the game or asks for a
    // file.
    FGSaveInProgress::Scope saving;
    if (!saving.Acquired())
        return;
    FGRememberedSpeed remembered(m_document);
    // A game that already stands still is neither paused nor given a speed back. Otherwise the
    // speed returns when the method ends, also after a cancelled file choice.
    if (m_document.GetEffectiveSpeed() != 0) {
        m_document.SetGameSpeed(0);
        remembered.RestoreAtEnd();
    }
    // A saved game holds the orders already sent.
    SendPendingOrders();
    std::string path;
    if (!ChooseFileToSave(path, "Save game as", kSavedGameFiles, ""))
        return;
    // Cleared so that a failure is not reported with the reason of some earlier call.
    errno = 0;
    if (m_document.SaveGame(path)) {
        LogSave("The game was saved to " + path);
        Win32GameView::ShowMapReport("Game saved.", Win32GameView::kMessageReport, ZRPoint<int32_t>(0, 0), nullptr,
                                     Win32GameView::kReportColour, 1);
    } else {
        ShowSaveFailure("Failed trying to save game: ", "Save Failed", errno);
    }
}

void FGGameWindow::AutoSave()
{
    FGSaveInProgress::Scope saving;
    if (!saving.Acquired())
        return;
    // Declared after the save scope and therefore destroyed before it: the speed is back before
    // the next save can begin.
    FGRememberedSpeed remembered(m_document);
    if (remembered.GetSpeed() == 0) {
        // A paused player's game changes no more: one save is enough.
        if (m_pausedAutoSave)
            return;
        // The first timer tick of a paused player saves and sets the flag, and the next one
        // returns above. StartOrderTimer and switching auto save on or off clear it again.
        m_pausedAutoSave = true;
    }
    m_document.SetGameSpeed(0);
    remembered.RestoreAtEnd();
    // Orders still waiting for their timer are sent first, as in SaveGameAs, so that the file
    // holds them.
    SendPendingOrders();
    errno = 0;
    if (m_document.SaveGame(GetAutoSaveFile())) {
        LogSave("The game was saved automatically to " + GetAutoSaveFile());
        Win32GameView::ShowMapReport("Game auto saved.", Win32GameView::kMessageReport, ZRPoint<int32_t>(0, 0),
                                     nullptr, Win32GameView::kReportColour, 1);
    } else {
        ShowSaveFailure("Failed trying to auto save game: ", "Auto Save Failed", errno);
    }
}

// Calling it while auto save is already on starts the period afresh.
void FGGameWindow::EnableAutoSave()
{
    m_autoSave = true;
    m_pausedAutoSave = false;
    platform::SetTimer(Handle(), kAutoSaveTimer, kAutoSavePeriod);
}

void FGGameWindow::DisableAutoSave()
{
    // OnClose stores this flag in the profile, so the choice lasts beyond the current game.
    m_autoSave = false;
    m_pausedAutoSave = false;
    platform::KillTimer(Handle(), kAutoSaveTimer);
}

void FGGameWindow::LoadGame()
{
    // Called from ShowGameMenu the game is already paused, so the speed remembered here is 0 and a
    // cancelled choice leaves it paused. Called from a command it gives back the running speed.
    const int32_t speed = m_document.GetLocalSpeed();
    m_document.SetGameSpeed(0);
    std::string path;
    // The path is a local variable: whoever receives the notice must copy it before the call
    // returns. The game stays paused after the notice.
    if (ChooseFileToOpen(path, "Choose a saved game to load", kSavedGameFiles))
        Notify(kLoadSavedGame, &path);
    else
        m_document.SetGameSpeed(speed);
}

// ------------------------------------------------------------------ leaving

void FGGameWindow::OnClose()
{
    // A visible window is not closed here, the player is asked instead. Whoever handles
    // kQuitQuestion writes the answer into the bool; if it stays false, the game goes on at its
    // old speed. A hidden window skips the question and is taken down below.
    if (platform::IsWindowVisible(*this)) {
        const int32_t speed = m_document.GetLocalSpeed();
        m_document.SetGameSpeed(0);
        bool quit = false;
        Notify(kQuitQuestion, &quit);
        if (quit)
            Notify(kQuit, nullptr);
        else
            m_document.SetGameSpeed(speed);
        return;
    }
    // The view and bars go while their parent window and the document link still exist. The window
    // follows, and kDestroyed is sent last, when all of that is gone.
    TearDownParts();
    platform::GetApplicationProfile().WriteInt(kProfileSection, kAutoSaveKey, m_autoSave ? 1 : 0);
    if (m_observing) {
        m_document.GameDocument::Detach(this);
        m_observing = false;
    }
    platform::DestroyWindow(*this);
    Notify(kDestroyed, this);
}

// May run twice, from OnClose and then from the destructor: each pointer is set to null after its
// delete, so the second pass finds no parts.
void FGGameWindow::TearDownParts()
{
    m_developerMenu.Close();
    if (m_view) {
        // The document's list lets go of the view before it goes.
        m_document.RemoveView(m_view);
        m_document.GameDocument::Detach(m_view);
        if (m_view->IsCreated())
            platform::DestroyWindow(*m_view);
        delete m_view;
        m_view = nullptr;
    }
    // Takes the pointer by reference, so that the member itself becomes null and not a copy of it.
    auto destroy = [](auto*& bar) {
        if (bar) {
            bar->Destroy();
            delete bar;
            bar = nullptr;
        }
    };
    destroy(m_sideBar);
    destroy(m_displayBar);
    destroy(m_viewBar);
    destroy(m_gameBar);
    destroy(m_fillerBar);
}

void FGGameWindow::DestroyGameWindow()
{
    if (!IsCreated())
        return;
    // Hiding must come first, because OnClose on a visible window would ask the player instead of
    // destroying it.
    platform::ShowWindow(*this, platform::ShowState::Hidden);
    OnClose();
}

void FGGameWindow::OnAppDeactivated()
{
    // Alt's release never arrives once another program has the keyboard, so a
    // tool held while Alt was down would stay.
    maptools::PopTemporaryTool();
}

void FGGameWindow::ShowDeveloperMenu(platform::Point screen)
{
    // The commands lie in the submenu of the template's first entry, and front() needs that entry
    // to exist, hence the test for an empty list.
    const platform::MenuTemplate* menu = platform::FindMenuTemplate(kDeveloperMenu);
    if (!menu || menu->items.empty())
        return;
    // The menu asks for each command's state through this function. It holds a pointer to the
    // window, and TearDownParts closes the menu before anything else.
    m_developerMenu.Open(*this, menu->items.front().items, screen, [this](std::int32_t id) {
        platform::MenuItemState state;
        state.checked = IsCommandChecked(id);
        return state;
    });
}

void FGGameWindow::ShowGameMenu()
{
    // Taken before the pause; it is given back when the dialog ends without one of the four
    // choices.
    const int32_t speed = m_document.GetLocalSpeed();
    m_document.SetGameSpeed(0);
    FGEndGameConfirmationDialog dialog(ZRApplication::GetMainWindow());
    // After a choice that stays in the game (a save, a cancelled load) the game stays paused.
    switch (dialog.Run()) {
    case FGEndGameConfirmationDialog::kLeaveGame:
        Notify(kBackToStart, nullptr);
        break;
    case FGEndGameConfirmationDialog::kQuit:
        Notify(kQuit, nullptr);
        break;
    case FGEndGameConfirmationDialog::kLoadGame:
        LoadGame();
        break;
    case FGEndGameConfirmationDialog::kSaveGame:
        SaveGameAs();
        break;
    default:
        m_document.SetGameSpeed(speed);
        break;
    }
}

void FGGameWindow::OnSurrenderButton()
{
    const ScenScenario* scenario = m_document.GetScenario();
    // Once the game is over the button opens the end display again, and a result of 0 leads back
    // to the start.
    if (scenario && scenario->IsGameOver()) {
        if (m_document.ShowEndGame() == 0)
            Notify(kBackToStart, nullptr);
        return;
    }
    const int32_t speed = m_document.GetLocalSpeed();
    m_document.SetGameSpeed(0);
    // The dialog is given 1 when the opponent has already offered to surrender, otherwise 0.
    FGSurrenderDialog dialog(m_document.HasOpponentOfferedSurrender() ? 1 : 0, ZRApplication::GetMainWindow());
    if (dialog.Run()) {
        // The offer may have lapsed while the player thought it over.
        if (m_document.HasOpponentOfferedSurrender())
            m_document.AcceptSurrender();
        else
            m_document.OfferSurrender();
    }
    // Reached after an acceptance, an offer or a cancel alike, so the pause lasts just as long as
    // the dialog.
    m_document.SetGameSpeed(speed);
}

void FGGameWindow::OnGameOver()
{
    if (m_view && m_view->IsCreated())
        platform::InvalidateRect(*m_view, nullptr, true);
    // Nothing moves any more: the speed buttons say so.
    m_document.SetGameSpeed(0);
    if (m_document.ShowEndGame() == 0)
        Notify(kBackToStart, nullptr);
}

void FGGameWindow::Minimise()
{
    // The game window is a child, so its parent is minimised; without a parent nothing happens.
    if (platform::Window* top = Parent())
        platform::ShowWindow(*top, platform::ShowState::Minimized);
}

void FGGameWindow::ShowAbout() { Notify(kAbout, nullptr); }

void FGGameWindow::ShowRunUntil() { RunUntilDialog::Open(); }

// ------------------------------------------------------------------ developer

void FGGameWindow::ToggleVerifyEventQueue() { FPDataDump::ToggleEventQueueVerified(); }

void FGGameWindow::ToggleDisplayAllPlans() { m_document.SetDisplayAllPlan(!m_document.IsDisplayAllPlan()); }

void FGGameWindow::DumpPlayer()
{
    // Without a side for the player no file is opened. The routine runs inside WriteDump, so its
    // references to local variables stay valid.
    if (ScenSide* side = m_document.GetPlayerSide())
        WriteDump(std::string(side->GetName()) + " Player",
                  [&] { FPDataDump::DumpPlayer(*side, m_document.GetHumanPlayer(), m_document.GetGamePlan()); });
}

void FGGameWindow::DumpReinforcements()
{
    if (ScenSide* side = m_document.GetPlayerSide())
        WriteDump(std::string(side->GetName()) + " Reinforcements",
                  [&] { FPDataDump::DumpReinforcements(*side, side->GetReinforcementSchedule()); });
}

void FGGameWindow::DumpWeather()
{
    WriteDump("Weather", [] { FPDataDump::DumpWeather(); });
}

void FGGameWindow::DumpForce()
{
    if (!ToolSelections::HasInstance())
        return;
    const std::vector<ToolSelectedObject> selected = ToolSelections::GetInstance().GetSelectedForces();
    // The first selected object decides for the whole selection: if its kind is neither 4 nor 17,
    // nothing is dumped.
    if (selected.empty() || (selected.front().GetKind() != 4 && selected.front().GetKind() != 17))
        return;
    for (const ToolSelectedObject& record : selected) {
        // The object is cast to its animation base first, so that dynamic_cast can test its real
        // type. Records that are not a GameAnimForce with a ScenRealForce behind it give null and
        // are skipped.
        auto* unit = dynamic_cast<GameAnimForce*>(static_cast<GameAnimObject*>(record.GetObject()));
        auto* real = unit ? dynamic_cast<ScenRealForce*>(unit->GetForce()) : nullptr;
        if (real)
            WriteDump(real->GetName(), [real] { FPDataDump::DumpForce(real); });
    }
}

// ------------------------------------------------------------------ messages

bool FGGameWindow::OnCommand(int id)
{
    // The view sees each command first, and an id it handles does not reach the switch. False at
    // the end lets WindowProc pass the command to the base class.
    if (m_view && m_view->OnViewCommand(id))
        return true;
    switch (id) {
    case kSideBarRightClick:
        // A plain right click does nothing; with Ctrl it is the developer's way in.
        if (platform::IsKeyDown(platform::vk::Control))
            ShowDeveloperMenu(platform::GetCursorPos());
        return true;
    case kLoadCommand:
    case kLoadMenuCommand:
        LoadGame();
        return true;
    case kSaveCommand:
        SaveGameAs();
        return true;
    case kMinimiseCommand:
        Minimise();
        return true;
    case kExitCommand:
        // Exit takes the same way as closing the window, so a visible game asks before it quits.
        OnClose();
        return true;
    case kAboutCommand:
        ShowAbout();
        return true;
    case kGameMenuCommand:
        ShowGameMenu();
        return true;
    case kSurrenderCommand:
        OnSurrenderButton();
        return true;
    case kVerifyEventQueueCommand:
        ToggleVerifyEventQueue();
        return true;
    case kDisplayAllPlansCommand:
        ToggleDisplayAllPlans();
        return true;
    case kDumpForceCommand:
        DumpForce();
        return true;
    case kDumpWeatherCommand:
        DumpWeather();
        return true;
    case kDumpPlayerCommand:
        DumpPlayer();
        return true;
    case kDumpReinforcementsCommand:
        DumpReinforcements();
        return true;
    case kLineOfSightCommand:
        maptools::SelectTool(9);
        return true;
    case kLineOfSightAreaCommand:
        maptools::SelectTool(10);
        return true;
    case kRunUntilCommand:
        ShowRunUntil();
        return true;
    default:
        return false;
    }
}

// Two commands are switches with a state to show; any other id is reported as unchecked.
bool FGGameWindow::IsCommandChecked(int id) const
{
    if (id == kVerifyEventQueueCommand)
        return FPDataDump::IsEventQueueVerified();
    if (id == kDisplayAllPlansCommand)
        return m_document.IsDisplayAllPlan();
    return false;
}

void FGGameWindow::Update(int code, void* argument)
{
    switch (code) {
    case kOrdersChanged:
        StartOrderTimer();
        break;
    case kScenarioOver:
        // The flag is set before the end is shown, so a repeated notice, even one arriving during
        // OnGameOver, does not show it a second time.
        if (!m_endShown) {
            m_endShown = true;
            OnGameOver();
        }
        break;
    case kGameEndedWithMessage:
        // Goes straight back to the start, without the end display that kScenarioOver brings up.
        Notify(kBackToStart, nullptr);
        break;
    case kAutoSaveOn:
        EnableAutoSave();
        break;
    case kAutoSaveOff:
        DisableAutoSave();
        break;
    case kSaveRequested:
        SaveGameAs();
        break;
    default:
        ZRObserver::Update(code, argument);
        break;
    }
}

platform::LResult FGGameWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case msg::Size:
        // The low word holds the width and the high word the height: 0x03000400 gives 0x0400 =
        // 1024 by 0x0300 = 768.
        OnSize(platform::LowWord(static_cast<std::uintptr_t>(lParam)),
               platform::HighWord(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case msg::Timer:
        if (wParam == kOrderTimer || wParam == kAutoSaveTimer) {
            OnTimer(static_cast<std::uint32_t>(wParam));
            return 0;
        }
        break;
    case msg::Close:
        OnClose();
        return 0;
    case msg::Command:
        if (OnCommand(platform::LowWord(wParam)))
            return 0;
        break;
    case msg::MouseWheel:
        // Wheel turns that reach this window are handed to the side bar, and its answer is
        // returned. Without a side bar the message ends here.
        if (m_sideBar && m_sideBar->GetHost())
            return platform::SendMessage(m_sideBar->GetHost()->Handle(), msg::MouseWheel, wParam, lParam);
        return 0;
    case msg::SetFocus:
        // The frame passes the keyboard focus on, so that keys go to the map view.
        if (m_view && m_view->IsCreated())
            platform::SetFocus(m_view);
        return 0;
    case msg::EraseBkgnd:
        // Reports the background as erased, which spares the flicker of filling an area that the
        // view and the bars cover.
        return 1;
    case msg::Paint: {
        platform::PaintStruct paint;
        // Nothing is drawn, but the pair marks the window as painted; without it Paint messages
        // would keep coming.
        platform::BeginPaint(*this, paint);
        platform::EndPaint(*this, paint);
        return 0;
    }
    default:
        break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
