#include "platform/list_box.h"

#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/text.h"

#include <algorithm>

namespace platform {

ListBoxControl::ListBoxControl() : DialogItemWindow("ListBox") {}

int ListBoxControl::AddString(const std::string& text)
{
    listStrings.push_back(text);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return GetCount() - 1;
}

int ListBoxControl::InsertString(int index, const std::string& text)
{
    if (index == -1)
        index = GetCount();
    if (index < 0 || index > GetCount())
        return LB_ERR;
    listStrings.insert(listStrings.begin() + index, text);
    if (selection >= index)
        ++selection;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return index;
}

int ListBoxControl::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    listStrings.erase(listStrings.begin() + index);
    if (selection == index)
        selection = -1;
    else if (selection > index)
        --selection;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return GetCount();
}

void ListBoxControl::ResetContent()
{
    listStrings.clear();
    selection = -1;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

std::string ListBoxControl::GetText(int index) const
{
    return index >= 0 && index < GetCount() ? listStrings[static_cast<std::size_t>(index)] : std::string();
}

int ListBoxControl::SetCurSel(int index)
{
    if (index < -1 || index >= GetCount())
        return LB_ERR;
    if (index != selection && IsCreated())
        InvalidateRect(*this, nullptr, true);
    selection = index;
    return index;
}

std::int32_t ListBoxControl::GetItemHeight() const { return GetTextEngine().GetMetrics(WindowFont(*this)).height; }

namespace {
// The rows start inside the border.
std::int32_t ListBoxInset(const Window& list) { return (list.Style() & styles::WS_BORDER) ? 1 : 0; }
} // namespace

Rect ListBoxControl::GetItemRect(int index) const
{
    const Rect client = GetClientRect(*this);
    const std::int32_t inset = ListBoxInset(*this);
    const std::int32_t top = inset + index * GetItemHeight();
    return {client.left + inset, top, client.right - inset, top + GetItemHeight()};
}

int ListBoxControl::ItemFromPoint(Point p, bool& outside) const
{
    const Rect client = GetClientRect(*this);
    outside = !client.Contains(p);
    if (GetCount() == 0)
        return LB_ERR;
    const std::int32_t row = (p.y - ListBoxInset(*this)) / std::max(1, GetItemHeight());
    if (p.y < ListBoxInset(*this) || row >= GetCount())
        outside = true;
    return std::clamp(static_cast<int>(p.y < ListBoxInset(*this) ? 0 : row), 0, GetCount() - 1);
}

void ListBoxControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    const ControlColours colours =
        AskControlColours(*this, msg::CtlColorListBox, dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    dc.FillRect(client, colours.fill);
    if (Style() & styles::WS_BORDER)
        dc.FrameRect(client, GetSysColor(COLOR_WINDOWTEXT));
    dc.SelectFont(WindowFont(*this));
    dc.SetBkMode(BkMode::Transparent);
    for (int i = 0; i < GetCount(); ++i) {
        const Rect r = GetItemRect(i);
        if (r.top >= client.bottom)
            break;
        const bool selected = i == selection;
        if (Style() & LBS_OWNERDRAWFIXED) {
            DrawItemStruct draw;
            draw.controlType = ODT_LISTBOX;
            draw.controlId = Id();
            draw.itemId = i;
            draw.itemState = selected ? ODS_SELECTED : 0;
            draw.item = this;
            draw.dc = &dc;
            draw.rect = r;
            DrawItem(draw);
            continue;
        }
        if (selected)
            dc.FillRect(r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colours.text);
        dc.TextOut(r.left + 2, r.top, listStrings[static_cast<std::size_t>(i)]);
    }
}

LResult ListBoxControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
