#include "ksui/frame/KSControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSContainerControl.h"

#include "platform/dialogs.h"
#include "platform/resources.h"

#include <string>

KSControl::KSControl() = default;

KSControl::~KSControl() = default;

void KSControl::Create(const platform::Rect& r, KSContainerControl* container, const char* caption, std::uint32_t value)
{
    rect = r;
    parent = container;
    text = caption ? caption : "";
    id = value;
    visible = true;
    tabStop = false;
    if (parent)
        parent->AddControl(this);
}

void KSControl::ReplaceControl(KSContainerControl* container, const platform::DialogControl& control)
{
    parent = container;
    rect = control.rect;
    id = static_cast<std::uint32_t>(control.item.id);
    // a control class that set its own text in its constructor keeps it
    if (text == "@@")
        text = control.text;
    enabled = !(control.item.style & platform::styles::WS_DISABLED);
    visible = control.visible;
    tabStop = (control.item.style & platform::styles::WS_TABSTOP) != 0;
    if (parent)
        parent->AddControl(this);
}

void KSControl::Destroy()
{
    if (parent)
        parent->Notify_ControlDestroyed(this);
    delete this;
}

void KSControl::SetControlText(std::int32_t value) { SetControlText(std::to_string(value).c_str()); }

void KSControl::SetControlText(const char* caption)
{
    text = caption ? caption : "";
    Invalidate();
}

void KSControl::Show(bool show)
{
    if (show == visible)
        return;
    visible = show;
    if (parent)
        parent->Notify_ControlVisibilityChanged(this);
}

void KSControl::Enable(bool enable)
{
    if (enable == enabled)
        return;
    enabled = enable;
    Invalidate();
}

void KSControl::SetControlRect(const platform::Rect& r)
{
    rect = r;
    if (parent && visible)
        parent->InvalidateAll();
}

void KSControl::SetControlPosition(const platform::Point& p)
{
    SetControlRect({p.x, p.y, p.x + rect.Width(), p.y + rect.Height()});
}

void KSControl::SetControlSize(const platform::Size& s)
{
    SetControlRect({rect.left, rect.top, rect.left + s.cx, rect.top + s.cy});
}

platform::Rect KSControl::GetClientRect() { return GetNonClientRect(); }

platform::Point KSControl::InsideParent(platform::Point parentPosition) const
{
    const platform::Rect client = parent->GetClientRect();
    return {parentPosition.x + client.left + rect.left, parentPosition.y + client.top + rect.top};
}

platform::Point KSControl::GetPositionInWindow()
{
    return parent ? InsideParent(parent->GetPositionInWindow()) : GetControlPosition();
}

platform::Point KSControl::GetPositionInScreen()
{
    // a tree that is not rooted in a window has no screen: its window position stands in
    return parent ? InsideParent(parent->GetPositionInScreen()) : GetControlPosition();
}

bool KSControl::IsContainedIn(const KSControl* other) const
{
    for (const KSControl* c = this; c; c = c->parent)
        if (c == other)
            return true;
    return false;
}

KSControl* KSControl::GetControlFromPoint(platform::Point p)
{
    return rect.Contains({p.x + rect.left, p.y + rect.top}) ? this : nullptr;
}

KSControl* KSControl::GetControl(std::uint32_t) { return nullptr; }

void KSControl::ModifyNonClientFlags(std::uint32_t add, std::uint32_t remove)
{
    nonClientFlags = (nonClientFlags & ~remove) | add;
}

void KSControl::Redraw(platform::DeviceContext& dc)
{
    DrawBackground(dc, GetNonClientRect());
    Draw(dc);
}

void KSControl::DrawBackground(platform::DeviceContext& dc, const platform::Rect& r)
{
    if (parent)
        parent->DrawBackground(dc, r);
}

void KSControl::DrawNonClientArea(platform::DeviceContext& dc, const platform::Rect& r, std::uint32_t flags,
                                  const std::string& caption)
{
    KSGraphics::DrawNonClient(&dc, r, flags, caption.c_str());
}

void KSControl::Invalidate()
{
    if (parent)
        parent->InvalidateControl(this);
}

void KSControl::TakeFocus()
{
    if (parent)
        parent->Notify_WantFocus(this);
}

void KSControl::ReceiveFocusFromTab() {}
void KSControl::OnLoseFocus() {}
void KSControl::OnLButtonDown(platform::Point) {}
void KSControl::OnLButtonDblClick(platform::Point p) { OnLButtonDown(p); }
void KSControl::OnLButtonUp(platform::Point) {}
void KSControl::OnLButtonMove(platform::Point) {}
void KSControl::OnLButtonCaptureLost() { OnLButtonUp({-1, -1}); }
void KSControl::OnRButtonDown(platform::Point) {}
void KSControl::OnRButtonUp(platform::Point) {}
void KSControl::OnRButtonMove(platform::Point) {}
void KSControl::OnRButtonCaptureLost() { OnRButtonUp({-1, -1}); }
void KSControl::OnMouseMove(platform::Point) {}
void KSControl::OnMouseLeave() {}
void KSControl::OnMouseWheel(platform::Point, MouseWheelDirectionType) {}
void KSControl::OnKey(int) {}

void KSControl::SetToolTipText(const char* tip) { toolTipText = tip ? tip : ""; }

const char* KSControl::GetToolTipText() { return toolTipText.empty() ? nullptr : toolTipText.c_str(); }

platform::CursorHandle KSControl::GetCursor() { return platform::kDefaultCursor; }

void KSDummyCommandControl::Draw(platform::DeviceContext&) {}

void KSCommandDummyControl::Draw(platform::DeviceContext&) {}
