/*
 * A control that owns a list of child controls, draws them, finds the one under a point and passes
 * notifications up through its parents. Child rects are relative to the client area, so drawing
 * and hit-testing both shift by the client origin and then by the child's own. List order is
 * stacking order: drawn front to back of the list, searched in reverse. Repaint requests collect
 * either as single children in invalidList or as allInvalid, which replaces the list; Redraw
 * serves them and a full Draw clears them.
 */
#include "ksui/frame/KSContainerControl.h"

#include "ksui/drawing/KSGraphics.h"

#include "platform/dc.h"

#include <algorithm>

KSContainerControl::KSContainerControl() = default;

KSContainerControl::~KSContainerControl()
{
    // The children are owned, so a control passed to AddControl must come from new and must not be
    // deleted again after this.
    for (KSControl* child : children)
        delete child;
}

platform::Rect KSContainerControl::GetClientRect()
{
    platform::Rect r = GetNonClientRect();
    KSGraphics::AdjustClientRect(r, GetNonClientFlags());
    return r;
}

void KSContainerControl::ModifyNonClientFlags(std::uint32_t add, std::uint32_t remove)
{
    KSControl::ModifyNonClientFlags(add, remove);
    // Changed flags can move the client area and with it every child, so repainting single
    // children would not do.
    InvalidateAll();
}

KSControl* KSContainerControl::GetControl(std::uint32_t id)
{
    // Depth first: a child's own descendants are searched before its next sibling, and the first
    // match wins if ids repeat. The container's own id is not compared.
    for (KSControl* child : children) {
        if (child->GetControlID() == id)
            return child;
        if (KSControl* found = child->GetControl(id))
            return found;
    }
    return nullptr;
}

KSControl* KSContainerControl::GetNextControl(Position& position) const
{
    if (position == children.end())
        return nullptr;
    // Gives the current child and moves on. Adding or removing children during such a walk can
    // invalidate the position.
    return *position++;
}

void KSContainerControl::ResizeToFit()
{
    // Children reaching to (40, 20) and (30, 50) give a size of (40, 50). Hidden children count
    // too, and no children give (0, 0).
    std::int32_t right = 0, bottom = 0;
    for (const KSControl* child : children) {
        right = std::max(right, child->GetControlRect().right);
        bottom = std::max(bottom, child->GetControlRect().bottom);
    }
    SetControlSize({right, bottom});
}

bool KSContainerControl::IsTransparent() { return GetParent() != nullptr; }

bool KSContainerControl::CreateReplacementControl(std::uint32_t, KSControl**) { return false; }

int KSContainerControl::GetNonClientItemAt(platform::Point p)
{
    return KSGraphics::HitTestNonClient(GetNonClientRect(), GetNonClientFlags(), p);
}

void KSContainerControl::DrawBackground(platform::DeviceContext& dc, const platform::Rect& r)
{
    KSGraphics::DrawWindowBackground(&dc, r);
}

void KSContainerControl::AddControl(KSControl* control)
{
    children.push_back(control);
    InvalidateAll();
}

void KSContainerControl::ReceiveNotification(int code, KSControl* sender)
{
    // Tab is dealt with by the first container it reaches and goes no further; other codes climb
    // until a parent handles them or the root is reached.
    if (code == kKSNotify_TextTab) {
        MoveFocusOnTab(sender);
        return;
    }
    if (GetParent())
        GetParent()->ReceiveNotification(code, sender);
}

void KSContainerControl::MoveFocusOnTab(KSControl* sender)
{
    auto at = std::find(children.begin(), children.end(), sender);
    if (at == children.end())
        return;
    // the sender itself comes last; neither visibility nor the enabled flag counts
    std::size_t from = static_cast<std::size_t>(at - children.begin());
    // Starts after the sender and wraps round: with four children and the sender at 2, the order
    // is 3, 0, 1, 2.
    for (std::size_t step = 1; step <= children.size(); ++step) {
        KSControl* next = children[(from + step) % children.size()];
        if (next->IsATabStop()) {
            next->ReceiveFocusFromTab();
            return;
        }
    }
}

void KSContainerControl::Notify_ControlDestroyed(KSControl* control)
{
    // The parents are told first and whether or not the control is a direct child here, so each
    // level can drop its own references. The pointer is only compared in this method, not
    // followed.
    if (GetParent())
        GetParent()->Notify_ControlDestroyed(control);
    auto at = std::find(children.begin(), children.end(), control);
    if (at == children.end())
        return;
    children.erase(at);
    // also empties the invalid list, which must not keep the destroyed control
    InvalidateAll();
}

void KSContainerControl::Notify_ControlVisibilityChanged(KSControl* control)
{
    if (GetParent())
        GetParent()->Notify_ControlVisibilityChanged(control);
    // Hiding a child uncovers what lies behind it, and InvalidateControl ignores hidden controls,
    // so everything is repainted.
    if (std::find(children.begin(), children.end(), control) != children.end())
        InvalidateAll();
}

void KSContainerControl::Notify_WantFocus(KSControl* control)
{
    // a window at the root takes it
    if (GetParent())
        GetParent()->Notify_WantFocus(control);
}

void KSContainerControl::InvalidateControl(KSControl* control)
{
    // Nothing more is passed up in these cases: either a full repaint is already requested, or
    // there is nothing to show.
    if (allInvalid || !control->IsVisible())
        return;
    if (std::find(invalidList.begin(), invalidList.end(), control) != invalidList.end())
        return;
    invalidList.push_back(control);
    Invalidate();
}

void KSContainerControl::InvalidateAll()
{
    allInvalid = true;
    // The full repaint covers the listed children.
    invalidList.clear();
    Invalidate();
}

template <typename Paint>
void KSContainerControl::DrawChildren(platform::DeviceContext& dc, const ControlList& list, Paint paint)
{
    const platform::Rect client = GetClientRect();
    // Each child draws as if its top left were (0, 0): with the client area at (2, 2) and the
    // child at (10, 5), that point lands on (12, 7). Every shift is undone afterwards, so the next
    // child and the caller find the origin unchanged.
    dc.OffsetViewportOrigin(client.left, client.top);
    for (KSControl* child : list) {
        if (!child->IsVisible())
            continue;
        const platform::Rect& r = child->GetControlRect();
        dc.OffsetViewportOrigin(r.left, r.top);
        paint(*child);
        dc.OffsetViewportOrigin(-r.left, -r.top);
    }
    dc.OffsetViewportOrigin(-client.left, -client.top);
}

void KSContainerControl::Draw(platform::DeviceContext& dc)
{
    DrawNonClientArea(dc, GetNonClientRect(), GetNonClientFlags(), GetControlText());
    DrawChildren(dc, children, [&dc](KSControl& child) { child.Draw(dc); });
    // All visible children have just been painted, which settles the requests still pending.
    invalidList.clear();
    allInvalid = false;
}

void KSContainerControl::Redraw(platform::DeviceContext& dc)
{
    if (allInvalid) {
        KSControl::Redraw(dc);
        allInvalid = false;
        return;
    }
    // requests made while the listed children draw wait for the next pass
    ControlList pending;
    pending.swap(invalidList);
    // Calls Redraw rather than Draw, so that a nested container can limit itself to its own
    // invalid children.
    DrawChildren(dc, pending, [&dc](KSControl& child) { child.Redraw(dc); });
}

KSControl* KSContainerControl::GetControlFromPoint(platform::Point p)
{
    if (!KSControl::GetControlFromPoint(p))
        return nullptr;
    platform::Rect client = GetClientRect();
    platform::Point inner{p.x - client.left, p.y - client.top};
    // Last child first, so where children overlap, the one drawn on top gets the point.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        KSControl* child = *it;
        if (!child->IsVisible())
            continue;
        const platform::Rect& r = child->GetControlRect();
        if (KSControl* hit = child->GetControlFromPoint({inner.x - r.left, inner.y - r.top}))
            return hit;
    }
    // A nested container gives up a point that none of its children wants, so the parent can try
    // the siblings beneath; the root answers for itself.
    return IsTransparent() ? nullptr : this;
}
