/*
 * Runs the game window: a bar with the clock and the speed buttons across the top, and the map
 * view below it. Clicks go from the speed control to OnSpeedButton, which changes the document's
 * speed, opens a dialog or sends a request to the observers through Notify. The way back is
 * Update, where the document reports minutes, speed changes and the end of the scenario; a button
 * therefore lights when the document reports the speed, not on the click. Create attaches the
 * window and the view to the document, and DestroyGameWindow detaches them before it deletes them.
 */
#include "frontend/FGGameWindow.h"

#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32GameDocument.h"
#include "app/shell/RunUntilDialog.h"
#include "app/testing/FileTypes.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/FGGameDialogs.h"
#include "frontend/FGSaveInProgress.h"
#include "platform/dialogs.h"
#include "platform/dc.h"
#include "platform/text.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "app/views/Win32GameView.h"
#include "ksui/drawing/KSGraphics.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include "platform/desktop.h"
#include "platform/resources.h"

namespace {

// The index is the button number that ButtonRect, m_lit and OnSpeedButton share; speeds 0 to 4
// light the button of the same number.
const char* const kLabels[FGGameSpeedControl::kButtonCount] = {"||", "1", "2", "3", "4", "Until", "Menu", "Exit"};
constexpr platform::Color kBar = platform::RGB(48, 56, 40);
constexpr platform::Color kFace = platform::RGB(96, 104, 80);
constexpr platform::Color kLit = platform::RGB(200, 160, 64);
constexpr platform::Color kText = platform::RGB(255, 255, 224);

} // namespace

void FGGameTimeControl::SetTimeText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

platform::LResult FGGameTimeControl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        const platform::Rect r = platform::GetClientRect(*this);
        dc.FillRect(r, kBar);
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(kText);
        dc.TextOut(8, 5, m_text);
        platform::EndPaint(*this, paint);
        return 0;
    }
    // Paint fills the whole client area, so erasing before it would only flicker; 1 reports the
    // background as done.
    if (message == platform::msg::EraseBkgnd)
        return 1;
    return platform::Window::WindowProc(message, wParam, lParam);
}

platform::Rect FGGameSpeedControl::ButtonRect(int index)
{
    // Each button takes its width plus a gap of 2 pixels: button 5 starts at 2 + 5 * 58 = 292 and
    // ends before 348.
    const int left = 2 + index * (kButtonWidth + 2);
    return {left, 2, left + kButtonWidth, FGGameWindow::kBarHeight - 2};
}

int FGGameSpeedControl::ButtonAt(int x)
{
    // Only x counts, so a click just above or below a button still hits it, while x = 58 or 59
    // lies in the gap after button 0 and gives -1.
    for (int i = 0; i < kButtonCount; ++i) {
        const platform::Rect r = ButtonRect(i);
        if (x >= r.left && x < r.right)
            return i;
    }
    return -1;
}

void FGGameSpeedControl::SetLitSpeed(int speed)
{
    if (speed == m_lit)
        return;
    m_lit = speed;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

platform::LResult FGGameSpeedControl::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam lParam)
{
    namespace msg = platform::msg;
    if (message == msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        dc.FillRect(platform::GetClientRect(*this), kBar);
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(kText);
        for (int i = 0; i < kButtonCount; ++i) {
            platform::Rect r = ButtonRect(i);
            dc.FillRect(r, i == m_lit ? kLit : kFace);
            dc.FrameRect(r, kText);
            dc.DrawText(kLabels[i], r, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        }
        platform::EndPaint(*this, paint);
        return 0;
    }
    if (message == msg::EraseBkgnd)
        return 1;
    if (message == msg::LButtonDown) {
        // In a mouse message the low word of lParam is x in client pixels, the coordinates
        // ButtonRect uses.
        const int button = ButtonAt(platform::LowWord(static_cast<std::uintptr_t>(lParam)));
        if (button >= 0)
            m_window.OnSpeedButton(button);
        return 0;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}

FGGameWindow::FGGameWindow(Win32GameDocument& document) : m_document(document) {}

GameDocument& FGGameWindow::GetDocument() const { return m_document; }

void FGGameWindow::OnSpeedButton(int index)
{
    if (index >= 0 && index <= 4) {
        m_document.SetGameSpeed(index);
    } else if (index == FGGameSpeedControl::kRunUntil) {
        RunUntilDialog::Open();
    } else if (index == FGGameSpeedControl::kMenu) {
        ShowGameMenu();
    } else if (index == FGGameSpeedControl::kExit) {
        Exit();
    }
}

void FGGameWindow::ShowGameMenu()
{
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
        // LoadGame reads the speed after the pause above, so cancelling its file dialog brings
        // back the pause and not the speed from before the menu.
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

void FGGameWindow::LoadGame()
{
    const int32_t speed = m_document.GetLocalSpeed();
    m_document.SetGameSpeed(0);
    std::string path;
    // Observers get the address of a local string, so they may use it only during the call. The
    // earlier speed comes back only when the dialog is cancelled.
    if (ChooseFileToOpen(path, "Choose a saved game to load", kSavedGameFiles))
        Notify(kLoadSavedGame, &path);
    else
        m_document.SetGameSpeed(speed);
}

void FGGameWindow::SaveGameAs()
{
    // The guard lives to the end of the function, so the flag covers the file dialog, the save and
    // the message; a second call meanwhile returns without touching the speed.
    FGSaveInProgress::Scope saving;
    if (!saving.Acquired())
        return;
    const int32_t speed = m_document.GetLocalSpeed();
    // The effective speed decides whether to pause, and the local speed is what gets restored. At
    // effective speed 0 neither is done, so a game that was already paused stays paused.
    const bool pausedHere = m_document.GetEffectiveSpeed() != 0;
    if (pausedHere)
        m_document.SetGameSpeed(0);
    std::string path;
    if (ChooseFileToSave(path, "Save game as", kSavedGameFiles, "")) {
        // Cleared so that the failure message cannot show an error number left by an earlier call.
        errno = 0;
        if (m_document.SaveGame(path)) {
            Win32GameView::ShowMapReport("Game saved.", Win32GameView::kMessageReport, ZRPoint<int32_t>(0, 0), nullptr,
                                         Win32GameView::kReportColour, 1);
        } else {
            platform::MessageBoxRequest request;
            request.text = std::string("Failed trying to save game: ") + std::strerror(errno);
            request.caption = "Save Failed";
            request.flags = platform::MB_OK | platform::MB_ICONERROR;
            request.hasOwner = true;
            platform::ShowMessageBox(request);
        }
    }
    if (pausedHere)
        m_document.SetGameSpeed(speed);
}

void FGGameWindow::Exit()
{
    bool answer = false;
    // Observers answer through the pointer during the call; if none of them sets it, the answer
    // stays false and the game goes on.
    Notify(kQuitQuestion, &answer);
    if (answer)
        Notify(kQuit, nullptr);
}

FGGameWindow::~FGGameWindow()
{
    // Without this the document would keep pointers to a deleted window and view. It also covers a
    // Create that failed at the view, which leaves the host in place.
    if (GetHost())
        DestroyGameWindow();
}

bool FGGameWindow::Create(platform::Window* parent)
{
    const platform::Rect client = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, 1024, 768};
    if (!KSChildWindow::Create(parent, client))
        return false;
    KSGraphics::StoreGameResolution(client.Width(), client.Height());
    m_view = new Win32GameView(GetHost());
    m_document.AddView(m_view);
    namespace st = platform::styles;
    if (!platform::CreateWindowEx(*m_view, 0, "", st::WS_CHILD | st::WS_VISIBLE,
                                  {0, kBarHeight, client.Width(), client.Height()}, GetHost(), 0)) {
        delete m_view;
        m_view = nullptr;
        return false;
    }
    // Eight buttons of 58 pixels plus the left gap make 466, so in a client 1024 wide the clock
    // gets 0 to 558. In one narrower than 466 the clock has no width and the buttons are cut off
    // at the right.
    const int speedWidth = FGGameSpeedControl::kButtonCount * (FGGameSpeedControl::kButtonWidth + 2) + 2;
    m_time = new FGGameTimeControl();
    m_speed = new FGGameSpeedControl(*this);
    platform::CreateWindowEx(*m_time, 0, "", st::WS_CHILD | st::WS_VISIBLE,
                             {0, 0, std::max(0, client.Width() - speedWidth), kBarHeight}, GetHost(), 0);
    platform::CreateWindowEx(*m_speed, 0, "", st::WS_CHILD | st::WS_VISIBLE,
                             {std::max(0, client.Width() - speedWidth), 0, client.Width(), kBarHeight}, GetHost(), 0);
    // Update brings only later changes, which may be long in coming in a paused game, so both
    // controls get their first values here.
    if (ScenScenario* scenario = m_document.GetScenario())
        m_time->SetTimeText(FormatGameDateTime(scenario->GetCurrentTime()));
    m_speed->SetLitSpeed(m_document.GetLocalSpeed());
    m_document.GameDocument::Attach(this);
    // the view redraws at every tick of the running game
    m_document.GameDocument::Attach(m_view);
    platform::SetFocus(m_view);
    return true;
}

void FGGameWindow::Resize(const platform::Rect& rect)
{
    if (GetHost())
        platform::MoveWindow(*GetHost(), rect, true);
    if (m_view)
        platform::MoveWindow(*m_view, {0, kBarHeight, rect.Width(), rect.Height()}, true);
    const int speedWidth = FGGameSpeedControl::kButtonCount * (FGGameSpeedControl::kButtonWidth + 2) + 2;
    if (m_time)
        platform::MoveWindow(*m_time, {0, 0, std::max(0, rect.Width() - speedWidth), kBarHeight}, true);
    if (m_speed)
        platform::MoveWindow(*m_speed, {std::max(0, rect.Width() - speedWidth), 0, rect.Width(), kBarHeight}, true);
}

void FGGameWindow::DestroyGameWindow()
{
    if (!GetHost())
        return;
    // Detached first, so that no report from the document reaches a half-destroyed window.
    m_document.GameDocument::Detach(this);
    if (m_view) {
        m_document.GameDocument::Detach(m_view);
        if (m_view->IsCreated())
            platform::DestroyWindow(*m_view);
        delete m_view;
        m_view = nullptr;
    }
    for (platform::Window* control : {static_cast<platform::Window*>(m_time), static_cast<platform::Window*>(m_speed)})
        if (control && control->IsCreated())
            platform::DestroyWindow(*control);
    delete m_time;
    m_time = nullptr;
    delete m_speed;
    m_speed = nullptr;
    Destroy();
    // Sent last, when the child pointers are null, so an observer that asks for the view gets null
    // and not a deleted object.
    Notify(kDestroyed, this);
}

void FGGameWindow::Update(int code, void* argument)
{
    if (code == GameDocument::kMinuteCompleted && m_time) {
        if (ScenScenario* scenario = m_document.GetScenario())
            m_time->SetTimeText(FormatGameDateTime(scenario->GetCurrentTime()));
    } else if (code == GameDocument::kAppliedSpeedChanged && m_speed) {
        // The speed travels in the pointer value itself, which is never dereferenced: speed 3
        // arrives as address 3.
        m_speed->SetLitSpeed(static_cast<int>(reinterpret_cast<std::intptr_t>(argument)));
    } else if (code == kScenarioOver && !m_endShown) {
        // Set before the dialog opens, so that a second report arriving while it is up does not
        // open another.
        m_endShown = true;
        OnGameOver();
    }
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
