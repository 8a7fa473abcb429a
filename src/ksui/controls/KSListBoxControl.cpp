#include "ksui/controls/KSListBoxControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"
#include "platform/image.h"

namespace {

constexpr int kRowExtra = 4;

// What measures when no drawing is under way.
struct ScreenDC {
    platform::Image image{1, 1};
    platform::DeviceContext dc{image};
};

} // namespace

void KSListBoxControl::Create(const platform::Rect& rect, KSContainerControl* parent, const char* text,
                              std::uint32_t id)
{
    KSControl::Create(rect, parent, text, id);
    CreateScrollBar();
}

void KSListBoxControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    KSControl::ReplaceControl(parent, control);
    CreateScrollBar();
}

void KSListBoxControl::CreateScrollBar()
{
    const platform::Rect c = GetClientRect();
    scrollBar = new KSScrollBarControl;
    scrollBar->Create({c.right - 1 - KSScrollBarControl::GetDefaultWidth(), c.top + 1, c.right - 1, c.bottom - 1},
                      this);
    layoutValid = false;
}

bool KSListBoxControl::IsTransparent() { return false; }

void KSListBoxControl::Redraw(platform::DeviceContext& dc) { KSControl::Redraw(dc); }

platform::Rect KSListBoxControl::ListArea()
{
    platform::Rect a = GetClientRect().Inflate(-1, -1);
    a.right -= KSScrollBarControl::GetDefaultWidth();
    return a;
}

int KSListBoxControl::GetVisibleItemWidth() { return ListArea().Width(); }

int KSListBoxControl::GetItemHeight(platform::DeviceContext& dc, int)
{
    if (itemHeight == -1) {
        platform::Rect r{0, 0, 0, 0};
        dc.DrawText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", r,
                    platform::DT_CALCRECT | platform::DT_NOPREFIX | platform::DT_SINGLELINE);
        itemHeight = r.Height();
    }
    return itemHeight;
}

void KSListBoxControl::DrawItem(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    if (index == selected)
        dc.FillRect(r.Inflate(4, 2), 0x000000);
    DrawItemContent(dc, r, index);
}

void KSListBoxControl::DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    platform::Rect text = r;
    dc.DrawText(items[static_cast<std::size_t>(index)].text, text, platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}

void KSListBoxControl::UpdateLayout(platform::DeviceContext& dc)
{
    if (layoutValid || !scrollBar)
        return;
    const platform::Rect a = ListArea();
    int total = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (items[static_cast<std::size_t>(i)].visible)
            total += GetItemHeight(dc, i) + kRowExtra;
    if (total < a.Height())
        total = a.Height();
    scrollBar->SetScrollParams(0, total, a.Height(), 15, scrollBar->GetScrollValue());
    layoutValid = true;
}

void KSListBoxControl::Draw(platform::DeviceContext& dc)
{
    const platform::Rect c = GetClientRect();
    dc.Draw3dRect(c, 0x102020, 0x102020);
    KSGraphics::DrawPanelBackground(&dc, c.Inflate(-1, -1));
    UpdateLayout(dc);
    const platform::Rect a = ListArea();
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(a);
    dc.SetTextColor(0xC0FFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    int y = -GetScrollPosition();
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!items[static_cast<std::size_t>(i)].visible)
            continue;
        const int h = GetItemHeight(dc, i) + kRowExtra;
        const platform::Rect row{0, y, a.Width(), y + h};
        y += h;
        // a row wholly outside the list area would be clipped away entirely
        if (row.bottom <= a.top || row.top >= a.bottom)
            continue;
        DrawItem(dc, {row.left + 4, row.top + 2, row.right - 4, row.bottom - 2}, i);
    }
    dc.RestoreDC(saved);
    KSContainerControl::Draw(dc);
}

int KSListBoxControl::GetItemFromPoint(platform::Point p)
{
    ScreenDC screen;
    int y = -GetScrollPosition();
    const int width = ListArea().Width();
    if (p.x < 0 || p.x >= width)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (!items[static_cast<std::size_t>(i)].visible)
            continue;
        const int h = GetItemHeight(screen.dc, i) + kRowExtra;
        if (p.y >= y && p.y < y + h)
            return i;
        y += h;
        if (y > p.y)
            return -1;
    }
    return -1;
}

void KSListBoxControl::OnLButtonDown(platform::Point p)
{
    const int i = GetItemFromPoint(p);
    if (i == -1)
        return;
    SetSelectedItem(i);
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_ListItemSelected, this);
}

void KSListBoxControl::OnLButtonDblClick(platform::Point p)
{
    if (GetItemFromPoint(p) != selected) {
        OnLButtonDown(p);
        return;
    }
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_ListItemDoubleClicked, this);
}

void KSListBoxControl::OnMouseWheel(platform::Point p, MouseWheelDirectionType direction)
{
    if (scrollBar)
        scrollBar->OnMouseWheel(p, direction);
}

void KSListBoxControl::AddItem(const char* text)
{
    items.push_back({text ? text : "", 0, true});
    layoutValid = false;
    Invalidate();
}

void KSListBoxControl::InsertItem(int index, const char* text)
{
    if (index < 0 || index > GetItemCount())
        return;
    items.insert(items.begin() + index, Item{text ? text : "", 0, true});
    layoutValid = false;
    Invalidate();
}

void KSListBoxControl::DeleteItem(int index)
{
    if (!Valid(index))
        return;
    if (selected > index)
        --selected;
    else if (selected == index)
        selected = -1;
    items.erase(items.begin() + index);
    layoutValid = false;
    Invalidate();
}

void KSListBoxControl::DeleteAllItems()
{
    items.clear();
    layoutValid = false;
    selected = -1;
    Invalidate();
}

const char* KSListBoxControl::GetItemText(int index) const
{
    return Valid(index) ? items[static_cast<std::size_t>(index)].text.c_str() : "";
}

std::uint32_t KSListBoxControl::GetItemData(int index) const
{
    return Valid(index) ? items[static_cast<std::size_t>(index)].data : 0;
}

void KSListBoxControl::SetItemData(int index, std::uint32_t data)
{
    if (Valid(index))
        items[static_cast<std::size_t>(index)].data = data;
}

bool KSListBoxControl::IsItemVisible(int index) const
{
    return Valid(index) && items[static_cast<std::size_t>(index)].visible;
}

void KSListBoxControl::ShowItem(int index, bool visible)
{
    if (!Valid(index))
        return;
    items[static_cast<std::size_t>(index)].visible = visible;
    if (index == selected)
        selected = -1;
    layoutValid = false;
    Invalidate();
}

void KSListBoxControl::ShowAll(bool visible)
{
    for (Item& item : items)
        item.visible = visible;
    layoutValid = false;
    Invalidate();
}

int KSListBoxControl::GetLastVisible() const
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (items[static_cast<std::size_t>(i)].visible)
            return i;
    return -1;
}

void KSListBoxControl::SetSelectedItem(int index)
{
    selected = Valid(index) ? index : -1;
    Invalidate();
}

int KSListBoxControl::GetScrollPosition() const { return scrollBar ? scrollBar->GetScrollValue() : 0; }

void KSListBoxControl::SetScrollPosition(int position)
{
    if (scrollBar)
        scrollBar->SetScrollValue(position);
    Invalidate();
}

void KSListBoxControl::ScrollToItem(int index)
{
    if (!scrollBar)
        return;
    ScreenDC screen;
    // items added since the last drawing would otherwise be clamped to the old range
    UpdateLayout(screen.dc);
    int top = 0;
    for (int i = 0; i < index && i < GetItemCount(); ++i)
        if (items[static_cast<std::size_t>(i)].visible)
            top += GetItemHeight(screen.dc, i) + kRowExtra;
    scrollBar->SetScrollValue(top);
}

void KSListBoxControl::ScrollToEnd()
{
    if (!scrollBar)
        return;
    ScreenDC screen;
    layoutValid = false;
    UpdateLayout(screen.dc);
    scrollBar->ScrollToEnd();
}

bool KSListBoxControl::IsScrolling() const { return scrollBar && scrollBar->IsScrolling(); }
