/*
 * Keeps an ordered list of tab labels with one current index, and paints them as a row above a
 * raised page. Positions are not stored: GetItemRect measures the labels afresh, and both HitTest
 * and Paint use it, so a press lands on the tab that was drawn. A left press goes from WindowProc
 * through HitTest and SetCurSel to the parent's notification; other messages go to the base class.
 */
#include "platform/tab_control.h"

#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"

namespace platform {

namespace {

constexpr std::int32_t kTabPadding = 6;

std::int32_t TabTextWidth(const Window& control, const std::string& text)
{
    // The one-pixel image only supplies a device context, so text can be measured outside
    // painting. The font must be the one Paint selects.
    Image scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(WindowFont(control));
    return dc.GetTextExtent(text).cx;
}

} // namespace

TabControl::TabControl() : DialogItemWindow("SysTabControl32") {}

int TabControl::InsertItem(int index, const std::string& text)
{
    if (index < 0)
        return -1;
    if (index > GetItemCount())
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, text);
    // The first tab becomes current. Later, inserting at or before the current tab shifts the
    // index so the same tab stays current: with 1 current, inserting at 0 makes it 2.
    if (m_current < 0)
        m_current = 0;
    else if (index <= m_current)
        ++m_current;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return index;
}

std::string TabControl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<std::size_t>(index)] : std::string();
}

int TabControl::SetCurSel(int index)
{
    if (index < 0 || index >= GetItemCount())
        return -1;
    const int before = m_current;
    m_current = index;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return before;
}

Rect TabControl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return {};
    std::int32_t left = 2;
    // Labels 30 and 40 wide take 42 and 52 pixels with padding, so the tabs start at 2 and 44.
    for (int i = 0; i < index; ++i)
        left += TabTextWidth(*this, m_items[static_cast<std::size_t>(i)]) + 2 * kTabPadding;
    const std::int32_t width = TabTextWidth(*this, m_items[static_cast<std::size_t>(index)]) + 2 * kTabPadding;
    return {left, 2, left + width, 2 + kTabHeight};
}

int TabControl::HitTest(Point at) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).Contains(at))
            return i;
    return -1;
}

void TabControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    const Color face = GetSysColor(COLOR_3DFACE);
    dc.FillRect(client, face);
    // the page under the tabs, raised
    Rect page{client.left, 2 + kTabHeight - 1, client.right, client.bottom};
    dc.DrawEdge(page, EDGE_RAISED, BF_RECT);
    dc.SelectFont(WindowFont(*this));
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetItemCount(); ++i) {
        Rect tab = GetItemRect(i);
        const bool current = i == m_current;
        // the current tab stands up out of the row and joins its page
        if (current)
            tab = {tab.left - 2, tab.top - 2, tab.right + 2, tab.bottom + 1};
        // The fill covers the page's top edge under the tab, and no bottom edge is drawn, so the
        // current tab runs into the page.
        dc.FillRect(tab, face);
        Rect edge = tab;
        dc.DrawEdge(edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        Rect text = tab;
        dc.DrawText(m_items[static_cast<std::size_t>(i)], text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LResult TabControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    if (message == msg::LButtonDown) {
        if ((Style() & TCS_FOCUSNEVER) == 0)
            SetFocus(this);
        const int hit = HitTest(MousePoint(lParam));
        if (hit >= 0 && hit != m_current) {
            // The selection changes before the parent hears of it, so a handler calling GetCurSel
            // reads the new tab.
            SetCurSel(hit);
            NotifyParent(*this, TCN_SELCHANGE);
        }
        return 0;
    }
    return DialogItemWindow::WindowProc(message, wParam, lParam);
}

} // namespace platform
