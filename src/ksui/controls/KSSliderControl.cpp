#include "ksui/controls/KSSliderControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"

void KSSliderControl::SetNotchCount(int count)
{
    notchCount = count;
    Invalidate();
}

void KSSliderControl::SetSelectedNotch(int notch)
{
    selectedNotch = notch;
    Invalidate();
}

void KSSliderControl::Draw(platform::DeviceContext& dc)
{
    const platform::Rect r = GetClientRect();
    KSGraphics::Slider_Draw(&dc, {r.left, r.top}, r.Width(), notchCount, selectedNotch, IsEnabled());
}

void KSSliderControl::OnLButtonDown(platform::Point p) { SelectClosestNotch(p); }

void KSSliderControl::OnLButtonMove(platform::Point p) { SelectClosestNotch(p); }

void KSSliderControl::SelectClosestNotch(platform::Point p)
{
    const int n = KSGraphics::Slider_FindClosestNotch(GetClientRect().Width(), notchCount, p.x);
    if (n == selectedNotch)
        return;
    selectedNotch = n;
    Invalidate();
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_SliderNotchChanged, this);
}

void KSTabControl::AddTab(const char* label)
{
    platform::Rect pageRect = GetClientRect();
    pageRect.top += kHeaderHeight;
    pageRect = pageRect.Inflate(-kPageInset, -kPageInset);
    auto* page = new KSContainerControl;
    page->Create(pageRect, this, "", 0xFFFFFFFF);
    page->Show(false);
    tabs.push_back({label ? label : "", page, 0, 0});
    InvalidateAll();
}

KSContainerControl* KSTabControl::GetTabContainer(int index)
{
    if (index < 0 || index >= GetTabCount())
        return nullptr;
    return tabs[static_cast<std::size_t>(index)].page;
}

void KSTabControl::SetActiveTab(int index)
{
    if (index < -1 || index >= GetTabCount())
        index = -1;
    if (index == activeTab)
        return;
    if (KSContainerControl* page = GetTabContainer(activeTab))
        page->Show(false);
    activeTab = index;
    if (KSContainerControl* page = GetTabContainer(activeTab))
        page->Show(true);
    InvalidateAll();
}

int KSTabControl::TabHitTest(platform::Point p) const
{
    // the header's 15 rows and the one below it
    if (p.y < 0 || p.y > kHeaderHeight)
        return -1;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].left <= p.x && p.x < tabs[i].right)
            return static_cast<int>(i);
    return -1;
}

void KSTabControl::OnLButtonDown(platform::Point p)
{
    const int i = TabHitTest(p);
    if (i != -1)
        SetActiveTab(i);
}

KSControl* KSTabControl::GetControlFromPoint(platform::Point p)
{
    if (TabHitTest(p) != -1)
        return this;
    return KSContainerControl::GetControlFromPoint(p);
}

void KSTabControl::Draw(platform::DeviceContext& dc)
{
    KSContainerControl::Draw(dc);
    const platform::Rect c = GetClientRect();
    platform::Rect frame = c;
    frame.top += kHeaderHeight;
    KSGraphics::DrawGroupFrame(&dc, frame, nullptr);
    int x = c.left + 1;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const int width = KSGraphics::GetTabWidth(&dc, tabs[i].label.c_str());
        const platform::Rect header{x, c.top, x + width, c.bottom};
        if (static_cast<int>(i) == activeTab)
            KSGraphics::DrawActiveTab(&dc, header, tabs[i].label.c_str());
        else
            KSGraphics::DrawTab(&dc, header, tabs[i].label.c_str());
        tabs[i].left = x;
        tabs[i].right = x + width;
        x += width;
    }
}
