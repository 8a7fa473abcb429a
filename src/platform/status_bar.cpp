/*
 * Paints a row of sunken panes and keeps the lock key indicators current by polling. Create stores
 * the pane ids, makes the child window and starts a timer; each tick packs the key states into a
 * bit mask and repaints when the mask differs from the last one. Painting asks GetPaneRect and
 * GetPaneText for one pane at a time, and an indicator's text comes from its key at that moment,
 * not from the mask.
 */
#include "platform/status_bar.h"

#include <algorithm>
#include <iterator>

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

namespace platform {

namespace {

// The indicator's text and the lock key it shows.
struct Indicator {
    std::int32_t pane;
    const char* text;
    std::uint16_t key;
};
constexpr Indicator kIndicators[] = {{StatusBar::kCapsPane, "CAP", vk::Capital},
                                     {StatusBar::kNumPane, "NUM", vk::NumLock},
                                     {StatusBar::kScrollPane, "SCRL", vk::Scroll}};

// Null means that the id is no lock indicator; GetPaneText then shows the message.
const Indicator* FindIndicator(std::int32_t pane)
{
    for (const Indicator& indicator : kIndicators)
        if (indicator.pane == pane)
            return &indicator;
    return nullptr;
}

} // namespace

StatusBar::StatusBar() : Window("msctls_statusbar32") {}

StatusBar::~StatusBar()
{
    if (IsCreated())
        DestroyWindow(*this);
}

bool StatusBar::Create(Window& frame, std::int32_t id, const std::vector<std::int32_t>& panes)
{
    m_panes = panes;
    const Rect client = GetClientRect(frame);
    if (!CreateWindowEx(*this, 0, "", styles::WS_CHILD | styles::WS_VISIBLE,
                        {0, client.bottom - kHeight, client.right, client.bottom}, &frame, id))
        return false;
    // the lock keys are looked at four times a second
    SetTimer(Handle(), kLockTimer, 250);
    return true;
}

Rect StatusBar::DockInto(const Rect& area)
{
    Rect rest = area;
    // With an area from 0 to 300 the rest ends at 280 and the bar takes 280 to 300; an area only
    // 12 high leaves an empty rest and a bar 12 high.
    rest.bottom = std::max(area.top, area.bottom - kHeight);
    if (IsCreated())
        MoveWindow(*this, {area.left, rest.bottom, area.right, area.bottom}, true);
    return rest;
}

void StatusBar::SetMessage(std::string text)
{
    if (text == m_message)
        return;
    m_message = std::move(text);
    if (IsCreated())
        InvalidateRect(*this, nullptr, false);
}

Rect StatusBar::GetPaneRect(std::size_t index) const
{
    const Rect client = IsCreated() ? GetClientRect(*this) : Rect{};
    // the indicators from the right edge, the message pane in what is left
    std::int32_t right = client.right - 2;
    // With four panes in a client 200 wide, right starts at 198: pane 3 spans 158 to 198, pane 2
    // spans 116 to 156, and the message pane gets 2 to 72 after three steps of 42.
    for (std::size_t i = m_panes.size(); i-- > index + 1;)
        right -= kIndicatorWidth + 2;
    const std::int32_t left = index == 0 ? 2 : right - kIndicatorWidth;
    // On a bar too narrow for its indicators the message pane's right falls below its left; the
    // max makes it empty instead of negative.
    return {left, client.top + 2, std::max(left, right), client.bottom - 1};
}

std::string StatusBar::GetPaneText(std::size_t index) const
{
    if (index >= m_panes.size())
        return {};
    if (const Indicator* indicator = FindIndicator(m_panes[index]))
        return IsKeyToggled(indicator->key) ? indicator->text : "";
    return m_message;
}

void StatusBar::Paint()
{
    PaintStruct paint;
    DeviceContext dc = BeginPaint(*this, paint);
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_3DFACE));
    dc.FillRect({client.left, client.top, client.right, client.top + 1}, GetSysColor(COLOR_3DHIGHLIGHT));
    dc.SelectFont(GetStockFont(ANSI_VAR_FONT));
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        Rect pane = GetPaneRect(i);
        Rect edge = pane;
        dc.DrawEdge(edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        Rect text = edge.Inflate(-2, 0);
        dc.DrawText(GetPaneText(i), text,
                    (i == 0 ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(*this, paint);
}

LResult StatusBar::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::Paint: Paint(); return 0;
    // Paint fills the whole client itself, so erasing first would only add flicker.
    case msg::EraseBkgnd: return 1;
    case msg::Timer: {
        if (wParam != kLockTimer)
            break;
        std::uint32_t locks = 0;
        // Bit i stands for entry i of the table: Caps Lock and Scroll Lock on give 1 + 4 = 5.
        for (std::size_t i = 0; i < std::size(kIndicators); ++i)
            locks |= IsKeyToggled(kIndicators[i].key) ? 1u << i : 0u;
        if (locks != m_locks) {
            m_locks = locks;
            InvalidateRect(*this, nullptr, false);
        }
        return 0;
    }
    default: break;
    }
    return Window::WindowProc(message, wParam, lParam);
}

} // namespace platform
