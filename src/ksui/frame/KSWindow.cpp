/*
 * Passes the mouse and key events of a hooked window on to the controls inside it. Three pointers,
 * none of them owning, carry the state: the control that took a button press, the one under the
 * pointer and the one with the focus. Moves and releases with a button down go to the first, keys
 * to the last, and the wheel to whatever lies under the pointer. When a control is hidden or
 * destroyed, the pointers to it and its descendants are dropped so that no later event reaches it.
 */
#include "ksui/frame/KSWindow.h"

#include "ksui/frame/KSCursor.h"
#include "ksui/frame/KSWindowHook.h"

#include "platform/desktop.h"

KSWindow::KSWindow() = default;

KSWindow::~KSWindow() = default;

platform::Window* KSWindow::GetWindow() const { return windowHook ? windowHook->GetHookedWindow() : nullptr; }

// Keeps the top left corner of the normal position and moves only the far edges; without a hooked
// window nothing happens.
void KSWindow::SetWindowSize(const platform::Size& size)
{
    platform::Window* w = GetWindow();
    if (!w)
        return;
    platform::Rect normal = platform::GetWindowPlacement(*w).normal;
    platform::MoveWindow(*w, {normal.left, normal.top, normal.left + size.cx, normal.top + size.cy}, true);
}

void KSWindow::MoveWindow(int x, int y, int width, int height)
{
    if (platform::Window* w = GetWindow())
        platform::MoveWindow(*w, {x, y, x + width, y + height}, true);
}

void KSWindow::EnableZoomAppearance(bool enable)
{
    if (windowHook)
        windowHook->EnableZoomAppearance(enable);
}

platform::Point KSWindow::GetPositionInScreen()
{
    return windowHook ? windowHook->GetPositionInScreen() : KSContainerControl::GetPositionInScreen();
}

platform::CursorHandle KSWindow::GetCursor()
{
    // Excluding the window itself prevents this method from calling itself without end. A control
    // that answers with the default cursor has no wish of its own and gets the arrow.
    if (mouseOverControl && mouseOverControl != this) {
        platform::CursorHandle cursor = mouseOverControl->GetCursor();
        if (cursor != platform::kDefaultCursor)
            return cursor;
    }
    return KSCursor::GetStandardCursor(kKSCursor_Arrow);
}

void KSWindow::Invalidate()
{
    if (windowHook)
        windowHook->Invalidate();
}

// Turns the three trigger codes into a command that starts again at the sender's parent. The
// command is not one of those codes, so when it climbs back here it goes to the base class and is
// not translated twice.
void KSWindow::ReceiveNotification(int code, KSControl* sender)
{
    if ((code == kKSNotify_ButtonTriggered || code == kKSNotify_LeftClickTriggered ||
         code == kKSNotify_RightClickTriggered) &&
        sender && sender->GetParent()) {
        sender->GetParent()->ReceiveNotification(kKSNotify_Command, sender);
        return;
    }
    KSContainerControl::ReceiveNotification(code, sender);
}

// Asking again for a focus already held does nothing, so OnLoseFocus is called only on a real
// change. Null takes the focus away from everyone.
void KSWindow::Notify_WantFocus(KSControl* control)
{
    if (control == focusControl)
        return;
    if (focusControl)
        focusControl->OnLoseFocus();
    focusControl = control;
}

void KSWindow::LetGo(KSControl* control)
{
    if (captureControl && captureControl->IsContainedIn(control) && windowHook)
        windowHook->CancelCapture();
    // the capture-lost call comes back through the hook; without a window it is cleared here
    if (captureControl && captureControl->IsContainedIn(control))
        captureControl = nullptr;
    if (mouseOverControl && mouseOverControl->IsContainedIn(control))
        Delegate_OnMouseLeave();
}

// Unlike hiding, this clears the focus without calling OnLoseFocus, because the control is going
// away.
void KSWindow::Notify_ControlDestroyed(KSControl* control)
{
    KSContainerControl::Notify_ControlDestroyed(control);
    LetGo(control);
    if (focusControl && focusControl->IsContainedIn(control))
        focusControl = nullptr;
}

void KSWindow::Notify_ControlVisibilityChanged(KSControl* control)
{
    KSContainerControl::Notify_ControlVisibilityChanged(control);
    if (control->IsVisible())
        return;
    LetGo(control);
    if (focusControl && focusControl->IsContainedIn(control)) {
        KSControl* lost = focusControl;
        // Cleared before the call, so the handler already finds the window without a focused
        // control.
        focusControl = nullptr;
        lost->OnLoseFocus();
    }
}

// A control at (40, 30) receives the window point (50, 35) as (10, 5).
platform::Point KSWindow::Inside(KSControl* control, platform::Point p)
{
    platform::Point at = control->GetPositionInWindow();
    return {p.x - at.x, p.y - at.y};
}

// A disabled control yields null and so swallows the press; it is not offered to a control
// beneath.
KSControl* KSWindow::ButtonTarget(platform::Point p)
{
    KSControl* control = GetControlFromPoint(p);
    if (!control || !control->IsEnabled())
        return nullptr;
    return control;
}

void KSWindow::Delegate_OnLButtonDown(platform::Point p)
{
    if (KSControl* control = ButtonTarget(p)) {
        // Set before the handler runs, so that a handler which hides or destroys the control finds
        // the capture and drops it. Set afterwards, the pointer would outlive the control.
        captureControl = control;
        control->OnLButtonDown(Inside(control, p));
    }
}

void KSWindow::Delegate_OnLButtonDblClick(platform::Point p)
{
    if (KSControl* control = ButtonTarget(p)) {
        captureControl = control;
        control->OnLButtonDblClick(Inside(control, p));
    }
}

void KSWindow::Delegate_OnRButtonDown(platform::Point p)
{
    if (KSControl* control = ButtonTarget(p)) {
        captureControl = control;
        control->OnRButtonDown(Inside(control, p));
    }
}

// The point may lie outside the control while the button is held, so its coordinates can be
// negative or exceed the size.
void KSWindow::Delegate_OnLButtonMove(platform::Point p)
{
    if (captureControl)
        captureControl->OnLButtonMove(Inside(captureControl, p));
}

void KSWindow::Delegate_OnRButtonMove(platform::Point p)
{
    if (captureControl)
        captureControl->OnRButtonMove(Inside(captureControl, p));
}

void KSWindow::Delegate_OnLButtonUp(platform::Point p)
{
    if (KSControl* control = captureControl) {
        // Cleared first: the release may hide or destroy the control, which must not then count as
        // a lost capture. Nothing touches the control after the call.
        captureControl = nullptr;
        control->OnLButtonUp(Inside(control, p));
    }
}

void KSWindow::Delegate_OnRButtonUp(platform::Point p)
{
    if (KSControl* control = captureControl) {
        captureControl = nullptr;
        control->OnRButtonUp(Inside(control, p));
    }
}

// A loss reported after a normal release finds no captured control and does nothing, so a press
// ends with either a release or a loss, not both.
void KSWindow::Delegate_OnLButtonCaptureLost()
{
    if (KSControl* control = captureControl) {
        captureControl = nullptr;
        control->OnLButtonCaptureLost();
    }
}

void KSWindow::Delegate_OnRButtonCaptureLost()
{
    if (KSControl* control = captureControl) {
        captureControl = nullptr;
        control->OnRButtonCaptureLost();
    }
}

void KSWindow::Delegate_OnMouseMove(platform::Point p)
{
    KSControl* control = GetControlFromPoint(p);
    // The old control hears of the leave before the new one gets its first move, and the pointer
    // is cleared before that call.
    if (mouseOverControl && mouseOverControl != control) {
        KSControl* left = mouseOverControl;
        mouseOverControl = nullptr;
        left->OnMouseLeave();
    }
    if (control && control->IsEnabled()) {
        mouseOverControl = control;
        control->OnMouseMove(Inside(control, p));
    }
}

void KSWindow::Delegate_OnMouseLeave()
{
    if (KSControl* control = mouseOverControl) {
        mouseOverControl = nullptr;
        control->OnMouseLeave();
    }
}

// Ignores both capture and focus.
void KSWindow::Delegate_OnMouseWheel(platform::Point p, MouseWheelDirectionType direction)
{
    KSControl* control = GetControlFromPoint(p);
    if (control && control->IsEnabled())
        control->OnMouseWheel(Inside(control, p), direction);
}

void KSWindow::Delegate_OnKey(int key)
{
    if (focusControl)
        focusControl->OnKey(key);
}
