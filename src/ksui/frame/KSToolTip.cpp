/*
 * Shows one small text window near the pointer, driven by NotifyMouseOverTool and a single timer.
 * A tool reported while the tip is hidden starts the timer, whose message shows the pending text;
 * a change of tool while it is shown, or just after it was hidden, shows the new text at once.
 * Tool 0 stops the timer and hides the tip. Painting also moves the window back inside the game's
 * area. Create must come first, since reports before it are ignored.
 */
#include "ksui/frame/KSToolTip.h"

#include "ksui/drawing/KSGraphics.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message.h"

namespace {
const platform::Color kBorder = platform::RGB(32, 32, 16);
const platform::Color kBackground = platform::RGB(255, 255, 224);
} // namespace

KSToolTip::KSToolTip() : platform::Window("KSToolTip") {}

KSToolTip::~KSToolTip()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool KSToolTip::Create(platform::Window*, platform::Window* hooked)
{
    if (!platform::CreateWindowEx(*this, platform::styles::WS_EX_TOPMOST, "ToolTip", platform::styles::WS_POPUP,
                                  {0, 0, 100, 20}, nullptr, 0, nullptr, hooked))
        return false;
    font = platform::LogFont{};
    // As in a LOGFONT, a negative height asks for the height of the characters, not of the whole
    // line cell.
    font.height = -12;
    font.weight = 400;
    font.faceName = "Arial";
    return true;
}

void KSToolTip::Destroy()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool KSToolTip::IsShown() const { return IsCreated() && platform::IsWindowVisible(*this); }

void KSToolTip::Hide()
{
    // The time is taken only when a visible tip really goes, so repeated calls do not prolong the
    // grace period in NotifyMouseOverTool.
    if (IsShown()) {
        platform::ShowWindow(*this, platform::ShowState::Hidden);
        lastHidden = platform::TickCount();
    }
}

void KSToolTip::NotifyMouseOverTool(std::uintptr_t tool, const char* text)
{
    if (!IsCreated())
        return;
    std::string tip = text ? text : "";
    if (tool == 0) {
        currentTool = 0;
        platform::KillTimer(Handle(), kTimerId);
        Hide();
        return;
    }
    if (IsShown()) {
        if (tool == currentTool)
            return;
        currentTool = tool;
        ShowToolTip(tip);
        return;
    }
    currentTool = tool;
    // Bridges the gap between neighbouring tools: a tip hidden at tick 5000 comes back without
    // delay for a tool reached before tick 5100.
    if (platform::TickCount() < lastHidden + 100u) {
        ShowToolTip(tip);
        return;
    }
    pendingText = tip;
    // Setting a timer whose id is in use restarts it, so the delay counts from the last report and
    // a moving pointer keeps postponing the tip.
    platform::SetTimer(Handle(), kTimerId, kDelay);
}

void KSToolTip::ShowToolTip(const std::string& text)
{
    platform::Point at = platform::GetCursorPos();
    at = {at.x + 10, at.y + 10};
    // Nothing is drawn on this image; it only supplies a device context in which the text can be
    // measured.
    platform::Image scratch(1, 1);
    platform::DeviceContext dc(scratch);
    dc.SelectFont(font);
    platform::Rect r = platform::GetClientRect(*this);
    dc.DrawText(text, r, platform::DT_CALCRECT | platform::DT_NOPREFIX);
    // Three pixels on each side for border and margin, the same that OnPaint takes off again: a
    // text of 40 by 12 makes a window of 46 by 18.
    r = r.Inflate(3, 3);
    SetText(text);
    platform::MoveWindow(*this, {at.x, at.y, at.x + r.Width(), at.y + r.Height()}, false);
    platform::InvalidateRect(*this, nullptr, true);
    platform::ShowWindow(*this, platform::ShowState::ShownNoActivate);
}

platform::LResult KSToolTip::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Timer:
        if (wParam == kTimerId) {
            // The timer would repeat, so it is stopped to fire once per rest of the pointer.
            platform::KillTimer(Handle(), kTimerId);
            ShowToolTip(pendingText);
        }
        return 0;
    case msg::MouseMove:
        Hide();
        return 0;
    case msg::Paint:
        OnPaint();
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}

void KSToolTip::OnPaint()
{
    platform::PaintStruct ps;
    // This pair only marks the window as painted, which stops further paint messages; the drawing
    // goes through the window's own context below.
    platform::BeginPaint(*this, ps);
    platform::EndPaint(*this, ps);
    // inside the game's area: moved up, then left, to end on its edges
    platform::Rect screen = platform::GetWindowRect(*this);
    int gameWidth = KSGraphics::GetGameWidth(), gameHeight = KSGraphics::GetGameHeight();
    // With a game height of 600, a tip ending at 610 is moved up by 10. The bottom and right edges
    // are handled separately, so a corner corrects both.
    platform::Rect placed = screen;
    // (a program that never stored its resolution has no area to keep to)
    if (gameHeight > 0 && placed.bottom > gameHeight)
        placed = placed.Offset(0, gameHeight - placed.bottom);
    if (gameWidth > 0 && placed.right > gameWidth)
        placed = placed.Offset(gameWidth - placed.right, 0);
    if (!(placed == screen))
        platform::MoveWindow(*this, placed, false);
    platform::DeviceContext dc = platform::GetWindowDC(*this);
    dc.SelectFont(font);
    platform::Rect client = platform::GetClientRect(*this);
    dc.FrameRect(client, kBorder);
    dc.FillRect(client.Inflate(-1, -1), kBackground);
    dc.SetTextColor(kBorder);
    dc.SetBkMode(platform::BkMode::Transparent);
    platform::Rect text = client.Inflate(-3, -3);
    dc.DrawText(Text(), text, platform::DT_NOPREFIX | platform::DT_LEFT | platform::DT_TOP);
}
