#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>

namespace platform {

namespace {

// Text starts this far into a column, as the header's heading does.
constexpr std::int32_t kTextMargin = 6;


} // namespace

ListViewControl::ListViewControl() : DialogItemWindow("SysListView32") {}

std::int32_t ListViewControl::Border() const
{
    if (ExStyle() & styles::WS_EX_CLIENTEDGE)
        return 2;
    return (Style() & styles::WS_BORDER) ? 1 : 0;
}

std::int32_t ListViewControl::GetRowHeight() const
{
    return GetTextEngine().GetMetrics(WindowFont(*this)).height + 3;
}

std::int32_t ListViewControl::GetHeaderHeight() const
{
    return GetTextEngine().GetMetrics(WindowFont(*this)).height + 7;
}

int ListViewControl::InsertColumn(int index, const std::string& heading, std::int32_t width)
{
    if (index < 0 || index > GetColumnCount())
        index = GetColumnCount();
    columns.insert(columns.begin() + index, Column{heading, std::max<std::int32_t>(0, width)});
    for (Row& row : rows)
        if (static_cast<std::size_t>(index) <= row.texts.size())
            row.texts.insert(row.texts.begin() + index, std::string());
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return index;
}

std::int32_t ListViewControl::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? columns[static_cast<std::size_t>(column)].width : 0;
}

bool ListViewControl::SetColumnWidth(int column, std::int32_t width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    columns[static_cast<std::size_t>(column)].width = std::max<std::int32_t>(0, width);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

int ListViewControl::InsertItem(int index, const std::string& text)
{
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    Row row;
    row.texts.resize(std::max<std::size_t>(1, columns.size()));
    row.texts[0] = text;
    rows.insert(rows.begin() + index, std::move(row));
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return index;
}

bool ListViewControl::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    rows.erase(rows.begin() + item);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

void ListViewControl::DeleteAllItems()
{
    rows.clear();
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

bool ListViewControl::SetItemText(int item, int column, const std::string& text)
{
    if (item < 0 || item >= GetItemCount() || column < 0 || (column >= GetColumnCount() && column > 0))
        return false;
    Row& row = rows[static_cast<std::size_t>(item)];
    if (row.texts.size() <= static_cast<std::size_t>(column))
        row.texts.resize(static_cast<std::size_t>(column) + 1);
    row.texts[static_cast<std::size_t>(column)] = text;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

std::string ListViewControl::GetItemText(int item, int column) const
{
    if (item < 0 || item >= GetItemCount() || column < 0)
        return {};
    const Row& row = rows[static_cast<std::size_t>(item)];
    return static_cast<std::size_t>(column) < row.texts.size() ? row.texts[static_cast<std::size_t>(column)]
                                                               : std::string();
}

bool ListViewControl::SetItemState(int item, std::uint32_t state, std::uint32_t mask)
{
    if (item >= GetItemCount() || item < -1)
        return false;
    const bool single = (Style() & styles::LVS_SINGLESEL) != 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        std::uint32_t& s = rows[static_cast<std::size_t>(i)].state;
        if (item == -1 || i == item) {
            s = (s & ~mask) | (state & mask);
            continue;
        }
        // one focused item, and one selected one in a single-selection list
        if ((mask & state & LVIS_FOCUSED) != 0)
            s &= ~LVIS_FOCUSED;
        if (single && (mask & state & LVIS_SELECTED) != 0)
            s &= ~LVIS_SELECTED;
    }
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

std::uint32_t ListViewControl::GetItemState(int item, std::uint32_t mask) const
{
    if (item < 0 || item >= GetItemCount())
        return 0;
    return rows[static_cast<std::size_t>(item)].state & mask;
}

int ListViewControl::GetNextItem(int start, std::uint32_t flags) const
{
    for (int i = std::max(0, start + 1); i < GetItemCount(); ++i)
        if ((rows[static_cast<std::size_t>(i)].state & flags) == flags)
            return i;
    return -1;
}

bool ListViewControl::GetItemRect(int item, Rect& rect, int part) const
{
    if (item < 0 || item >= GetItemCount())
        return false;
    const std::int32_t b = Border();
    const std::int32_t top = b + GetHeaderHeight() + item * GetRowHeight();
    std::int32_t width = 0;
    for (const Column& c : columns)
        width += c.width;
    if (part == LVIR_LABEL)
        width = GetColumnWidth(0);
    rect = {b, top, b + width, top + GetRowHeight()};
    return true;
}

bool ListViewControl::GetHeaderItemRect(int column, Rect& rect) const
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    std::int32_t left = Border();
    for (int i = 0; i < column; ++i)
        left += columns[static_cast<std::size_t>(i)].width;
    rect = {left, Border(), left + GetColumnWidth(column), Border() + GetHeaderHeight()};
    return true;
}

int ListViewControl::HitTest(Point p) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        Rect r;
        if (GetItemRect(i, r, LVIR_BOUNDS) && r.Contains(p))
            return i;
    }
    return -1;
}

void ListViewControl::SelectAt(Point p)
{
    if (GetFocus() != this)
        SetFocus(this);
    const int item = HitTest(p);
    // a click off the rows clears the selection
    SetItemState(-1, 0, LVIS_SELECTED);
    if (item >= 0)
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ListViewControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_WINDOW));
    const std::int32_t b = Border();
    if (b == 2) {
        Rect edge = client;
        dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
    } else if (b == 1) {
        dc.FrameRect(client, GetSysColor(COLOR_WINDOWTEXT));
    }
    const Rect inside = client.Inflate(-b, -b);
    dc.SaveDC();
    dc.IntersectClipRect(inside);
    dc.SelectFont(WindowFont(*this));
    dc.SetBkMode(BkMode::Transparent);
    // the header: one heading per column, and an empty one filling the rest
    const std::int32_t headerBottom = b + GetHeaderHeight();
    std::int32_t x = b;
    for (int c = 0; c <= GetColumnCount(); ++c) {
        const bool filler = c == GetColumnCount();
        Rect heading{x, b, filler ? inside.right : x + GetColumnWidth(c), headerBottom};
        if (heading.IsEmpty())
            continue;
        dc.FillRect(heading, GetSysColor(COLOR_3DFACE));
        Rect edge = heading;
        dc.DrawEdge(edge, EDGE_RAISED, BF_RECT);
        if (!filler) {
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            Rect text{heading.left + kTextMargin, heading.top, heading.right - 2, heading.bottom};
            dc.DrawText(columns[static_cast<std::size_t>(c)].heading, text,
                        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
        x = heading.right;
    }
    dc.IntersectClipRect({inside.left, headerBottom, inside.right, inside.bottom});
    const bool focused = GetFocus() == this;
    const bool showSelection = focused || (Style() & styles::LVS_SHOWSELALWAYS) != 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        Rect row;
        GetItemRect(i, row, LVIR_BOUNDS);
        if (row.top >= inside.bottom)
            break;
        const bool selected = showSelection && (rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED) != 0;
        if (selected)
            dc.FillRect(row, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
        dc.SetTextColor(GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        std::int32_t left = b;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const std::int32_t width = GetColumnWidth(c);
            Rect cell{left + (c == 0 ? 2 : kTextMargin), row.top, left + width - 2, row.bottom};
            if (!cell.IsEmpty()) {
                dc.SaveDC();
                dc.IntersectClipRect({left, row.top, left + width, row.bottom});
                dc.DrawText(GetItemText(i, c), cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
                dc.RestoreDC(-1);
            }
            left += width;
        }
    }
    dc.RestoreDC(-1);
}

LResult ListViewControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::LButtonDown:
        SelectAt(MousePoint(lParam));
        return 0;
    case msg::KeyDown: {
        const int focused = GetNextItem(-1, LVNI_FOCUSED);
        int to = focused;
        if (wParam == vk::Down)
            to = std::min(GetItemCount() - 1, focused + 1);
        else if (wParam == vk::Up)
            to = std::max(0, focused - 1);
        if (to != focused && to >= 0) {
            SetItemState(-1, 0, LVIS_SELECTED);
            SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        return 0;
    }
    case msg::SetFocus:
    case msg::KillFocus:
        InvalidateRect(*this, nullptr, true);
        return 0;
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
