/*
 * Runs a bar of picture buttons in one window. Create copies a template's commands and renders
 * their pictures; sizes, button rectangles, hit tests and painting are then worked out from
 * m_commands, m_button and m_dock. WindowProc turns mouse messages into a hot button, a pressed
 * button or a drag: releasing a button posts its command to the frame, and ending a drag goes
 * through DockForDrop to DockAt or FloatAt. Those two set m_dock before they send the frame
 * msg::Size, because DockBars picks the bars of a side by m_dock.
 */
#include "platform/tool_bar.h"

#include <algorithm>

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

namespace platform {

// The tip of the button the mouse rests on, just below the pointer.
class ToolTipWindow : public Window {
public:
    ToolTipWindow() : Window("tooltips_class32") {}
    ~ToolTipWindow() override
    {
        if (IsCreated())
            DestroyWindow(*this);
    }
    void Show(Window& owner, const std::string& tip, Point screen)
    {
        // Size and text are given only at creation, so a tip that is still open is destroyed and
        // made again.
        if (IsCreated())
            DestroyWindow(*this);
        DeviceContext measure;
        // The same font as in Paint, or the measured extent would not fit the drawn text.
        measure.SelectFont(GetStockFont(ANSI_VAR_FONT));
        const Size text = measure.GetTextExtent(tip);
        // A text of 60 by 13 gets a window of 68 by 17; centred in it, the text has 4 pixels free
        // at each side and 2 above and below.
        const Rect rect{screen.x, screen.y, screen.x + text.cx + 8, screen.y + text.cy + 4};
        if (CreateWindowEx(*this, styles::WS_EX_TOPMOST, tip, styles::WS_POPUP, rect, nullptr, 0, nullptr, &owner))
            ShowWindow(*this, ShowState::ShownNoActivate);
    }
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        if (message == msg::Paint) {
            PaintStruct paint;
            DeviceContext dc = BeginPaint(*this, paint);
            Rect client = GetClientRect(*this);
            dc.FillRect(client, RGB(255, 255, 225));
            dc.FrameRect(client, RGB(0, 0, 0));
            dc.SelectFont(GetStockFont(ANSI_VAR_FONT));
            dc.SetBkMode(BkMode::Transparent);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(Text(), client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(*this, paint);
            return 0;
        }
        // Paint fills the whole client area, so erasing is reported as done and nothing is drawn
        // twice.
        if (message == msg::EraseBkgnd)
            return 1;
        return Window::WindowProc(message, wParam, lParam);
    }
};

ToolBar::ToolBar() : Window("ToolbarWindow32") {}

ToolBar::~ToolBar()
{
    // The tip goes first, while the bar that owns its window still exists.
    m_tip.reset();
    if (IsCreated())
        DestroyWindow(*this);
}

bool ToolBar::Create(Window& frame, std::int32_t id, std::int32_t templateId, const std::string& title, Dock side)
{
    // Looked up before any member changes, so an unknown template leaves the bar as it was.
    const ToolBarTemplate* bar = FindToolBarTemplate(templateId);
    if (!bar)
        return false;
    m_frame = &frame;
    m_templateId = templateId;
    m_title = title;
    m_commands = bar->commands;
    // A 16 by 15 picture gives a 23 by 22 button.
    m_button = {bar->buttonWidth + 7, bar->buttonHeight + 7};
    m_pictures.clear();
    // Separators get a blank picture too, so that m_pictures and m_commands share one index. The
    // background is the face colour, which Paint leaves out when it copies the picture.
    for (std::int32_t command : m_commands) {
        Image picture(bar->buttonWidth, bar->buttonHeight, GetSysColor(COLOR_3DFACE));
        if (command != 0 && bar->draw)
            bar->draw(command, picture);
        m_pictures.push_back(std::move(picture));
    }
    // A bar starts docked even when floating is asked for. Together with the check in DockAt this
    // keeps Floating out of m_lastDock.
    m_dock = side == Dock::Floating ? Dock::Top : side;
    m_lastDock = m_dock;
    const Size size = GetSizeFor(m_dock);
    return CreateWindowEx(*this, 0, title, styles::WS_CHILD | styles::WS_VISIBLE, {0, 0, size.cx, size.cy}, &frame, id);
}

// Three buttons of 23 by 22 and one separator are 77 long in a row and 74 in a column. That makes
// 89 by 26 at the top or bottom, 27 by 86 at the left or right, and 83 by 42 floating. A floating
// bar is a row without a gripper, with a caption and a border one pixel wider.
Size ToolBar::GetSizeFor(Dock side) const
{
    const bool vertical = side == Dock::Left || side == Dock::Right;
    std::int32_t along = 0;
    for (std::int32_t command : m_commands)
        along += command == 0 ? kSeparator : vertical ? m_button.cy : m_button.cx;
    if (side == Dock::Floating)
        return {along + 2 * (kEdge + 1), kCaptionHeight + m_button.cy + 2 * (kEdge + 1)};
    if (vertical)
        return {m_button.cx + 2 * kEdge, along + kGripper + 2 * kEdge};
    return {along + kGripper + 2 * kEdge, m_button.cy + 2 * kEdge};
}

// Must agree with the margins in GetSizeFor: (3, 17) floating, (2, 10) in a column, (10, 2) in a
// row.
Point ToolBar::FirstButtonOrigin() const
{
    if (m_dock == Dock::Floating)
        return {kEdge + 1, kCaptionHeight + kEdge + 1};
    return IsVertical() ? Point{kEdge, kEdge + kGripper} : Point{kEdge + kGripper, kEdge};
}

// Walks from the first button, adding up the lengths before the index. In a top bar with a button,
// a separator and a button 23 wide, they start at x 10, 33 and 41. An index past the end gives a
// default rectangle.
Rect ToolBar::GetButtonRect(std::size_t index) const
{
    Point at = FirstButtonOrigin();
    const bool vertical = IsVertical();
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const Size size = m_commands[i] == 0 ? (vertical ? Size{m_button.cx, kSeparator} : Size{kSeparator, m_button.cy})
                                             : m_button;
        if (i == index)
            return {at.x, at.y, at.x + size.cx, at.y + size.cy};
        (vertical ? at.y : at.x) += vertical ? size.cy : size.cx;
    }
    return {};
}

// Separators, the gripper and the caption all give -1, so an index of 0 or more stands for a real
// command.
int ToolBar::ButtonAt(Point point) const
{
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i] != 0 && GetButtonRect(i).Contains(point))
            return static_cast<int>(i);
    return -1;
}

std::string ToolBar::TipOf(std::int32_t command)
{
    std::string text;
    if (command == 0 || !LoadResourceString(command, text))
        return {};
    // "Open a file\nOpen" gives "Open"; a string without a newline has no tip.
    const std::size_t newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

ToolBar::Dock ToolBar::DockForDrop(Point screen) const
{
    if (!m_frame)
        return Dock::Floating;
    const Rect client = GetClientRect(*m_frame);
    const Point p = ScreenToClient(*m_frame, screen);
    if (!client.Contains(p))
        return Dock::Floating;
    // The order of the tests settles the corners: top and bottom win over left and right. In a
    // client area of 800 by 600, the point (5, 590) docks at the bottom, though it is near the
    // left edge too.
    if (p.y < client.top + kMenuBarHeight + kDockReach)
        return Dock::Top;
    if (p.y >= client.bottom - kDockReach)
        return Dock::Bottom;
    if (p.x < client.left + kDockReach)
        return Dock::Left;
    if (p.x >= client.right - kDockReach)
        return Dock::Right;
    return Dock::Floating;
}

void ToolBar::TellFrame()
{
    // Sent, not posted, so the frame has handled it before the bar is invalidated.
    if (m_frame && m_frame->IsCreated())
        SendMessage(m_frame->Handle(), msg::Size, 0, 0);
    if (IsCreated())
        InvalidateRect(*this, nullptr, false);
}

void ToolBar::DockAt(Dock side)
{
    if (side == Dock::Floating || !IsCreated())
        return;
    HideTip();
    m_dock = side;
    m_lastDock = side;
    const Size size = GetSizeFor(side);
    // Only the size counts here; the place along the edge comes from DockBars.
    MoveWindow(*this, {0, 0, size.cx, size.cy}, true);
    TellFrame();
}

void ToolBar::FloatAt(Point screen)
{
    if (!IsCreated() || !m_frame)
        return;
    HideTip();
    // m_lastDock is left alone, so that a double click on the caption can return the bar to its
    // former side.
    m_dock = Dock::Floating;
    const Size size = GetSizeFor(Dock::Floating);
    const Rect client = GetClientRect(*m_frame);
    Point at = ScreenToClient(*m_frame, screen);
    // the whole small frame stays on the screen
    at.x = std::clamp(at.x, client.left, std::max(client.left, client.right - size.cx));
    // The inner max keeps the upper bound from falling below the lower one, which clamp does not
    // allow, when the bar is larger than the client area. In a client area 600 high, a bar 42 high
    // goes no lower than 558.
    at.y = std::clamp(at.y, client.top, std::max(client.top, client.bottom - size.cy));
    MoveWindow(*this, {at.x, at.y, at.x + size.cx, at.y + size.cy}, true);
    BringWindowToTop(*this);
    TellFrame();
}

Rect ToolBar::DockBars(const std::vector<ToolBar*>& bars, Rect area)
{
    // Top and bottom come first and take the full width; the columns at left and right then share
    // the height that remains.
    for (Dock side : {Dock::Top, Dock::Bottom, Dock::Left, Dock::Right}) {
        std::int32_t across = 0, along = 0;
        const bool vertical = side == Dock::Left || side == Dock::Right;
        for (ToolBar* bar : bars) {
            if (!bar || !bar->IsCreated() || bar->m_dock != side || !IsWindowVisible(*bar))
                continue;
            const Size size = bar->GetSizeFor(side);
            Rect place;
            switch (side) {
            case Dock::Top: place = {area.left + along, area.top, area.left + along + size.cx, area.top + size.cy}; break;
            case Dock::Bottom:
                place = {area.left + along, area.bottom - size.cy, area.left + along + size.cx, area.bottom};
                break;
            case Dock::Left: place = {area.left, area.top + along, area.left + size.cx, area.top + along + size.cy}; break;
            default: place = {area.right - size.cx, area.top + along, area.right, area.top + along + size.cy}; break;
            }
            MoveWindow(*bar, place, true);
            // Bars of one side line up by their lengths, and the thickest decides how much area
            // the side takes. Top bars of 89 by 26 and 60 by 30 start at 0 and 89 from the left
            // and lower area.top by 30. A side without bars takes nothing.
            along += vertical ? size.cy : size.cx;
            across = std::max(across, vertical ? size.cx : size.cy);
        }
        switch (side) {
        case Dock::Top: area.top += across; break;
        case Dock::Bottom: area.bottom -= across; break;
        case Dock::Left: area.left += across; break;
        default: area.right -= across; break;
        }
    }
    return area;
}

void ToolBar::SetHot(int index)
{
    // Mouse moves within one button end here, so they neither restart the delay nor close an open
    // tip.
    if (index == m_hot)
        return;
    m_hot = index;
    // Must come before SetTimer below, since HideTip also kills the tip timer.
    HideTip();
    if (m_frame && m_frame->IsCreated())
        SendMessage(m_frame->Handle(), msg::SetMessageString, index >= 0 ? WParam(m_commands[size_t(index)]) : 0, 0);
    if (index >= 0)
        SetTimer(Handle(), kTipTimer, kTipDelay);
    InvalidateRect(*this, nullptr, false);
}

void ToolBar::ShowTip()
{
    // One tick is enough; the timer is not left to repeat while the mouse rests.
    KillTimer(Handle(), kTipTimer);
    if (m_hot < 0)
        return;
    m_shownTip = TipOf(m_commands[size_t(m_hot)]);
    if (m_shownTip.empty())
        return;
    // Made at the first tip and reused for later ones; HideTip destroys only its window.
    if (!m_tip)
        m_tip = std::make_unique<ToolTipWindow>();
    const Rect button = GetButtonRect(size_t(m_hot));
    m_tip->Show(*this, m_shownTip, ClientToScreen(*this, {button.left + 4, button.bottom + 4}));
}

void ToolBar::HideTip()
{
    // Stops a tip that is still waiting, not just one already shown.
    if (IsCreated())
        KillTimer(Handle(), kTipTimer);
    m_shownTip.clear();
    if (m_tip && m_tip->IsCreated())
        DestroyWindow(*m_tip);
}

void ToolBar::Paint()
{
    PaintStruct paint;
    DeviceContext dc = BeginPaint(*this, paint);
    Rect client = GetClientRect(*this);
    const Color face = GetSysColor(COLOR_3DFACE), shadow = GetSysColor(COLOR_3DSHADOW),
                light = GetSysColor(COLOR_3DHIGHLIGHT);
    dc.FillRect(client, face);
    if (m_dock == Dock::Floating) {
        Rect frame = client;
        // BF_ADJUST shrinks the rectangle to the inside of the edge, so the caption does not paint
        // over the border.
        dc.DrawEdge(frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const Rect caption{frame.left, frame.top, frame.right, frame.top + kCaptionHeight - 2};
        dc.FillRect(caption, GetSysColor(COLOR_ACTIVECAPTION));
        dc.SelectFont(GetStockFont(ANSI_VAR_FONT));
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
        Rect title = caption.Inflate(-3, 0);
        dc.DrawText(m_title, title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else if (IsVertical()) {
        for (std::int32_t y : {kEdge + 2, kEdge + 5})
            dc.Draw3dRect({kEdge + 2, y, client.right - kEdge - 2, y + 2}, light, shadow);
    } else {
        // Two raised lines at x 4 to 6 and 7 to 9, which fit before the first button at 10.
        for (std::int32_t x : {kEdge + 2, kEdge + 5})
            dc.Draw3dRect({x, kEdge + 2, x + 2, client.bottom - kEdge - 2}, light, shadow);
    }
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const Rect r = GetButtonRect(i);
        if (m_commands[i] == 0) {
            if (IsVertical())
                dc.Draw3dRect({r.left + 2, r.top + 3, r.right - 2, r.top + 5}, shadow, light);
            else
                dc.Draw3dRect({r.left + 3, r.top + 2, r.left + 5, r.bottom - 2}, shadow, light);
            continue;
        }
        // Asked anew at each paint, so a changed state shows once the bar is repainted. Without a
        // callback every button is enabled and unchecked.
        const MenuItemState state = m_state ? m_state(m_commands[i]) : MenuItemState{true, false};
        // A held button looks pressed only while the pointer is on it, which shows whether letting
        // go would send the command.
        const bool down = state.checked || (m_pressed == int(i) && m_hot == int(i));
        if (down)
            dc.Draw3dRect(r, shadow, light);
        else if (m_hot == int(i) && state.enabled)
            dc.Draw3dRect(r, light, shadow);
        const Image& picture = m_pictures[i];
        // Centred, and moved one pixel right and down while pressed: a 16 wide picture in a 23
        // wide button starts at 3, or at 4 when down.
        const std::int32_t x = r.left + (r.Width() - picture.Width()) / 2 + (down ? 1 : 0);
        const std::int32_t y = r.top + (r.Height() - picture.Height()) / 2 + (down ? 1 : 0);
        for (std::int32_t py = 0; py < picture.Height(); ++py)
            for (std::int32_t px = 0; px < picture.Width(); ++px) {
                const Color c = picture.GetColor(px, py);
                // Pixels of the face colour count as transparent; a disabled button draws all its
                // others in the shadow colour, as a grey silhouette.
                if (c != face)
                    dc.SetPixel(x + px, y + py, state.enabled ? c : shadow);
            }
    }
    EndPaint(*this, paint);
}

LResult ToolBar::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    const Point point = MousePoint(lParam);
    switch (message) {
    case msg::Paint: Paint(); return 0;
    case msg::EraseBkgnd: return 1;
    case msg::MouseMove:
        if (!m_dragging) {
            SetHot(ButtonAt(point));
            TrackMouseLeave(*this);
        }
        return 0;
    case msg::MouseLeave:
        // A held button stays hot when the mouse leaves.
        if (!m_dragging && m_pressed < 0)
            SetHot(-1);
        return 0;
    case msg::Timer:
        if (wParam == kTipTimer)
            ShowTip();
        return 0;
    case msg::LButtonDblClk:
        if (m_dock == Dock::Floating && point.y < kCaptionHeight + kEdge) {
            DockAt(m_lastDock);
            return 0;
        }
        // Elsewhere the second press of a double click arrives as this message, so it is handled
        // as an ordinary press and fast clicks on a button all count.
        [[fallthrough]];
    case msg::LButtonDown: {
        HideTip();
        const int index = ButtonAt(point);
        if (index >= 0) {
            const MenuItemState state = m_state ? m_state(m_commands[size_t(index)]) : MenuItemState{true, false};
            // A press on a disabled button is swallowed: it starts neither a click nor a drag.
            if (state.enabled) {
                m_pressed = index;
                SetCapture(*this);
                InvalidateRect(*this, nullptr, false);
            }
            return 0;
        }
        const bool grip = m_dock == Dock::Floating ? point.y < kCaptionHeight + kEdge
                          : IsVertical()           ? point.y < kEdge + kGripper
                                                   : point.x < kEdge + kGripper;
        if (grip) {
            m_dragging = true;
            SetCapture(*this);
        }
        return 0;
    }
    case msg::LButtonUp: {
        // the capture's end clears both, so they are read first
        const int pressed = m_pressed;
        const bool dragging = m_dragging;
        if (GetCapture() == this)
            ReleaseCapture();
        m_pressed = -1;
        m_dragging = false;
        if (pressed >= 0) {
            InvalidateRect(*this, nullptr, false);
            // Letting go off the pressed button cancels the click.
            if (ButtonAt(point) == pressed && m_frame && m_frame->IsCreated())
                PostMessage(m_frame->Handle(), msg::Command, WParam(m_commands[size_t(pressed)]), 0);
            return 0;
        }
        if (dragging) {
            const Point screen = ClientToScreen(*this, point);
            const Dock side = DockForDrop(screen);
            if (side == Dock::Floating)
                FloatAt(screen);
            else
                DockAt(side);
        }
        return 0;
    }
    // Losing the capture drops a press or drag without a command or a move.
    case msg::CaptureChanged:
        m_dragging = false;
        m_pressed = -1;
        return 0;
    default: return Window::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
