/*
 * Turns window messages into clicks, single and double clicks, drags and hovers, and passes them
 * to the On... handlers. One gesture runs at a time: m_button names its button, 0 meaning none,
 * and m_press holds its position. A press starts the click timer and takes the capture; leaving
 * the tolerance box makes it a drag, and the release decides what is reported. A click is reported
 * at release, but a single click waits until the timer has ended without a double click. Losing
 * the capture cancels the gesture.
 */
#include "display/tools/InteractionFilter.h"

#include "platform/desktop.h"
#include "platform/message.h"

namespace {

constexpr uint16_t kFilterF10 = 0x79;

// The 1 by 1 rectangle at a point grown by a tolerance on each side.
platform::Rect ToleranceBox(int32_t x, int32_t y, platform::Size tolerance)
{
    // The point (100, 50) with a tolerance of 4 by 4 gives the box 96, 46, 105, 55.
    return platform::Rect{x, y, x + 1, y + 1}.Inflate(tolerance.cx, tolerance.cy);
}

} // namespace

InteractionFilter::InteractionFilter(platform::Window* window) : m_window(window)
{
    // Called for its effect: the first call reads the system's double-click size, and the static
    // keeps that value for later calls.
    GetTolerance();
}

platform::Size InteractionFilter::GetTolerance()
{
    static const platform::Size tolerance = platform::GetDoubleClickSize();
    return tolerance;
}

InteractionMouse InteractionFilter::MouseFromMessage(platform::WParam wParam, platform::LParam lParam)
{
    const platform::Point p = platform::MousePoint(lParam);
    InteractionMouse m;
    m.x = p.x;
    m.y = p.y;
    m.left = (wParam & 0x0001) != 0;
    m.right = (wParam & 0x0002) != 0;
    m.shift = (wParam & 0x0004) != 0;
    m.control = (wParam & 0x0008) != 0;
    m.middle = (wParam & 0x0010) != 0;
    return m;
}

InteractionKey InteractionFilter::KeyFromMessage(platform::WParam wParam, platform::LParam lParam)
{
    // Bit 31 is set on a release, hence the inverted test for down. For example, 0x40000003 means
    // a key that was already down, is down now, and has a repeat count of 3.
    const auto data = static_cast<uint32_t>(lParam);
    InteractionKey k;
    k.virtualKey = static_cast<uint16_t>(wParam);
    k.alt = (data & (1u << 29)) != 0;
    k.wasDown = (data & (1u << 30)) != 0;
    k.down = (data & (1u << 31)) == 0;
    k.repeat = static_cast<uint16_t>(data & 0xFFFF);
    return k;
}

// ------------------------------------------------------------ by button

void InteractionFilter::OnClick(const InteractionMouse& m, int button)
{
    // Any value other than kLeft goes to the right button's handler, here and in the dispatchers
    // below, so 0 must not be passed.
    button == kLeft ? OnLeftClick(m) : OnRightClick(m);
}
void InteractionFilter::OnSingleClick(const InteractionMouse& m, int button)
{
    button == kLeft ? OnLeftSingleClick(m) : OnRightSingleClick(m);
}
void InteractionFilter::OnDoubleClick(const InteractionMouse& m, int button)
{
    button == kLeft ? OnLeftDoubleClick(m) : OnRightDoubleClick(m);
}
void InteractionFilter::OnDragBegin(const InteractionMouse& m, int button)
{
    button == kLeft ? OnLeftDragBegin(m) : OnRightDragBegin(m);
}
void InteractionFilter::OnDrag(const InteractionMouse& m, int button)
{
    button == kLeft ? OnLeftDrag(m) : OnRightDrag(m);
}
void InteractionFilter::OnDragEnd(const InteractionMouse& m, int button)
{
    button == kLeft ? OnLeftDragEnd(m) : OnRightDragEnd(m);
}
void InteractionFilter::OnDragCancel(const InteractionMouse& m, int button)
{
    button == kLeft ? OnLeftDragCancel(m) : OnRightDragCancel(m);
}

// ------------------------------------------------------------- messages

bool InteractionFilter::HandleMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Create:
        // The hover timer runs for the window's whole life, while the click timer is set anew by a
        // press.
        if (m_window)
            platform::SetTimer(m_window->Handle(), kHoverTimer, kTimerPeriod);
        return false;
    case msg::Destroy:
        if (m_window) {
            platform::KillTimer(m_window->Handle(), kClickTimer);
            platform::KillTimer(m_window->Handle(), kHoverTimer);
        }
        return false;
    case msg::KeyDown:
        return OnFilterKeyDown(KeyFromMessage(wParam, lParam));
    case msg::KeyUp:
        return OnFilterKeyUp(KeyFromMessage(wParam, lParam));
    case msg::SysKeyDown:
    case msg::SysKeyUp: {
        const auto key = static_cast<uint16_t>(wParam);
        // Windows sends Alt and F10 as system keys even when pressed alone. Other keys held
        // together with Alt are left unhandled.
        if (key != platform::vk::Menu && key != kFilterF10)
            return false;
        return message == msg::SysKeyDown ? OnFilterKeyDown(KeyFromMessage(wParam, lParam))
                                          : OnFilterKeyUp(KeyFromMessage(wParam, lParam));
    }
    case msg::Char:
        return OnFilterCharacter(KeyFromMessage(wParam, lParam));
    case msg::Timer:
        if (wParam == kClickTimer) {
            EndClickTimer();
            return true;
        }
        if (wParam == kHoverTimer) {
            HoverTimer();
            return true;
        }
        return false;
    case msg::MouseMove:
        return MouseMove(MouseFromMessage(wParam, lParam));
    case msg::LButtonDown:
    case msg::RButtonDown:
        return ButtonDown(MouseFromMessage(wParam, lParam), message == msg::LButtonDown ? kLeft : kRight);
    case msg::LButtonUp:
    case msg::RButtonUp:
        return ButtonUp(MouseFromMessage(wParam, lParam), message == msg::LButtonUp ? kLeft : kRight);
    case msg::LButtonDblClk:
    case msg::RButtonDblClk:
        return DoubleClickMessage(MouseFromMessage(wParam, lParam), message == msg::LButtonDblClk ? kLeft : kRight);
    case msg::CaptureChanged:
        return CaptureChanged();
    default:
        return false;
    }
}

bool InteractionFilter::ButtonDown(const InteractionMouse& m, int button)
{
    m_hoverArmed = false;
    // Must run before m_press is overwritten: a single click still waiting from the previous press
    // is reported now, at its old position.
    EndClickTimer();
    // A second button pressed during a gesture is ignored, and ButtonUp ignores its release in the
    // same way.
    if (m_button != 0)
        return false;
    m_button = button;
    m_double = false;
    m_dragging = false;
    m_press = m;
    m_clickTimerRunning = true;
    m_clickButton = button;
    if (m_window) {
        platform::SetTimer(m_window->Handle(), kClickTimer, kTimerPeriod);
        platform::SetFocus(m_window);
    }
    TakeCapture();
    return true;
}

bool InteractionFilter::ButtonUp(const InteractionMouse& m, int button)
{
    m_hoverArmed = false;
    if (button != m_button)
        return false;
    if (m_dragging) {
        m_press.x = m.x;
        m_press.y = m.y;
        OnDragEnd(m_press, button);
    } else if (m_double) {
        OnDoubleClick(m, button);
    } else {
        OnClick(m, button);
        // If the timer ran out while the button was held, the single click follows the click at
        // once. After a quick release it comes later, from EndClickTimer.
        if (m_heldPastTimer) {
            m_heldPastTimer = false;
            OnSingleClick(m, button);
        }
    }
    // Cleared before the capture is released, because the resulting CaptureChanged would otherwise
    // report a finished drag as cancelled.
    m_button = 0;
    m_dragging = false;
    ReleaseCapture();
    return true;
}

bool InteractionFilter::DoubleClickMessage(const InteractionMouse& m, int button)
{
    m_hoverArmed = false;
    // Drops the waiting single click instead of reporting it, since it has become part of a double
    // click. OnDoubleClick itself follows at the release, unless the pointer is dragged first.
    m_clickTimerRunning = false;
    if (m_button != 0)
        return false;
    m_button = button;
    m_double = true;
    m_dragging = false;
    m_press = m;
    TakeCapture();
    return true;
}

bool InteractionFilter::OutsidePress(const InteractionMouse& m, platform::Size tolerance) const
{
    return !ToleranceBox(m_press.x, m_press.y, tolerance).Contains({m.x, m.y});
}

bool InteractionFilter::MouseMove(const InteractionMouse& m)
{
    if (m_hoverArmed && !m_hoverRect.Contains({m.x, m.y}))
        m_hoverArmed = false;
    // With no button down, leaving the box around the last press reports a waiting single click
    // immediately rather than at the timer.
    if (OutsidePress(m, GetTolerance())) {
        // Ending the timer while the button is down marks it held; a pointer
        // that moved away makes no single click, so the mark goes after.
        EndClickTimer();
        m_heldPastTimer = false;
    }
    if (m_button == 0)
        return false;
    if (!m_dragging && OutsidePress(m, GetTolerance())) {
        // The drag begins at the press position, and OnDrag follows in the same call with the
        // current one. With a tolerance of 4, a press at x = 100 moved to 110 gives OnDragBegin at
        // 100, then OnDrag at 110.
        OnDragBegin(m_press, m_button);
        // The handler may have ended the gesture (a tool switch resets it).
        if (m_button != 0)
            m_dragging = true;
    }
    if (!m_dragging)
        return true;
    m_clickTimerRunning = false;
    // Only the position is updated, so drag events keep the button and modifier flags of the
    // original press.
    m_press.x = m.x;
    m_press.y = m.y;
    OnDrag(m_press, m_button);
    return true;
}

void InteractionFilter::EndClickTimer()
{
    if (m_clickTimerRunning) {
        m_clickTimerRunning = false;
        // While the same button is still down there is no click yet, so the mark leaves the single
        // click to ButtonUp. Otherwise the press has been released and its single click is due
        // now.
        if (m_button == m_clickButton)
            m_heldPastTimer = true;
        else
            OnSingleClick(m_press, m_clickButton);
    }
    if (m_window)
        platform::KillTimer(m_window->Handle(), kClickTimer);
}

InteractionMouse InteractionFilter::CursorRecord(bool withFlags) const
{
    InteractionMouse m;
    if (m_window) {
        // Timer and capture messages carry no mouse position, so the cursor is asked for directly.
        const platform::Point p = platform::ScreenToClient(*m_window, platform::GetCursorPos());
        m.x = p.x;
        m.y = p.y;
    }
    if (withFlags) {
        m.control = platform::IsKeyDown(platform::vk::Control);
        m.shift = platform::IsKeyDown(platform::vk::Shift);
        m.left = platform::IsKeyDown(0x01);
        m.right = platform::IsKeyDown(0x02);
    }
    return m;
}

void InteractionFilter::HoverTimer()
{
    const InteractionMouse at = CursorRecord(true);
    // The first tick arms the box and the next one reports the hover if the pointer is still
    // inside. The box is then set again around the current position, so a resting pointer is
    // reported repeatedly.
    if (m_hoverArmed && m_hoverRect.Contains({at.x, at.y}))
        OnHover(at);
    const platform::Rect client = m_window ? platform::GetClientRect(*m_window) : platform::Rect{};
    if (client.Contains({at.x, at.y})) {
        m_hoverArmed = true;
        m_hoverRect = ToleranceBox(at.x, at.y, GetTolerance());
    } else {
        m_hoverArmed = false;
    }
}

bool InteractionFilter::CaptureChanged()
{
    m_hoverArmed = false;
    if (m_dragging)
        OnDragCancel(CursorRecord(false), m_button);
    // Without a gesture the click timer is left alone: ButtonUp's own release of the capture
    // arrives here with m_button at 0, and the single click it is waiting for must survive.
    if (m_button != 0) {
        m_clickTimerRunning = false;
        m_button = 0;
        m_dragging = false;
    }
    return true;
}

void InteractionFilter::TakeCapture()
{
    if (m_window)
        platform::SetCapture(*m_window);
}

void InteractionFilter::ReleaseCapture()
{
    // Releases the capture only while this window holds it, so that another window's capture is
    // not taken away.
    if (m_window && platform::GetCapture() == m_window)
        platform::ReleaseCapture();
}

void InteractionFilter::Reset()
{
    // State first: the capture's release sends its change back here.
    m_button = 0;
    // Drops the gesture without calling a handler, so a handler may call it in the middle of one;
    // MouseMove checks for that after OnDragBegin. The hover timer keeps running and arms the box
    // again at a later tick.
    m_double = false;
    m_dragging = false;
    m_clickTimerRunning = false;
    m_heldPastTimer = false;
    m_hoverArmed = false;
    ReleaseCapture();
    if (m_window)
        platform::KillTimer(m_window->Handle(), kClickTimer);
}
