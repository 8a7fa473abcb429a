#pragma once
// The root container of a control tree, bound to one real window through its
// hook: it routes the window's input to the right control and keeps track of
// which control has the mouse capture, which is under the mouse and which has
// the keyboard focus.
#include "ksui/frame/KSContainerControl.h"

namespace platform {
class Window;
}

class KSWindowHook;

class KSWindow : public KSContainerControl {
public:
    KSWindow();
    ~KSWindow() override;

    platform::Window* GetWindow() const;
    // Keeps the top-left of the window's normal-position rectangle.
    void SetWindowSize(const platform::Size& size);
    void MoveWindow(int x, int y, int width, int height);
    void EnableZoomAppearance(bool enable);
    bool HasGotCapture() const { return captureControl != nullptr; }
    void SetWindowHook(KSWindowHook* hook) { windowHook = hook; }
    KSWindowHook* GetWindowHook() const { return windowHook; }
    KSControl* GetCaptureControl() const { return captureControl; }
    KSControl* GetMouseOverControl() const { return mouseOverControl; }
    KSControl* GetFocusControl() const { return focusControl; }

    platform::Point GetPositionInScreen() override;
    platform::CursorHandle GetCursor() override;
    void Invalidate() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void Notify_ControlDestroyed(KSControl* control) override;
    void Notify_ControlVisibilityChanged(KSControl* control) override;
    void Notify_WantFocus(KSControl* control) override;

    // Input from the hook, in the window control's coordinates.
    void Delegate_OnLButtonDown(platform::Point p);
    void Delegate_OnLButtonDblClick(platform::Point p);
    void Delegate_OnRButtonDown(platform::Point p);
    void Delegate_OnLButtonMove(platform::Point p);
    void Delegate_OnRButtonMove(platform::Point p);
    void Delegate_OnLButtonUp(platform::Point p);
    void Delegate_OnRButtonUp(platform::Point p);
    void Delegate_OnLButtonCaptureLost();
    void Delegate_OnRButtonCaptureLost();
    void Delegate_OnMouseMove(platform::Point p);
    void Delegate_OnMouseLeave();
    void Delegate_OnMouseWheel(platform::Point p, MouseWheelDirectionType direction);
    void Delegate_OnKey(int key);

private:
    // The enabled control under the point that takes a button, or null.
    KSControl* ButtonTarget(platform::Point p);
    static platform::Point Inside(KSControl* control, platform::Point p);
    // A destroyed or hidden control gives up capture and mouse-over.
    void LetGo(KSControl* control);

    KSWindowHook* windowHook = nullptr;
    KSControl* captureControl = nullptr;
    KSControl* mouseOverControl = nullptr;
    KSControl* focusControl = nullptr;
};
