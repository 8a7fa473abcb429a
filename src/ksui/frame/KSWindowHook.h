#pragma once
// Sees every message of one real window before the window's own class does:
// it removes the system frame and caption (the library draws its own), keeps an
// off-screen image of the whole window redrawn only where controls changed,
// answers the paint by copying it, hit-tests the library's frame and caption,
// turns input into calls on the window control, detects double clicks, sets the
// cursor, drives the tool tip and passes commands on as notifications.
#include "ksui/frame/KSToolTip.h"

#include "display/media/BetterBitmap.h"

#include "platform/geom.h"
#include "platform/window.h"

#include <cstdint>
#include <memory>

class KSWindow;

class KSWindowHook {
public:
    explicit KSWindowHook(platform::Window* hooked = nullptr);
    KSWindowHook(const KSWindowHook&) = delete;
    KSWindowHook& operator=(const KSWindowHook&) = delete;
    virtual ~KSWindowHook();

    void SetHookedWindow(platform::Window* window) { hookedWindow = window; }
    platform::Window* GetHookedWindow() const { return hookedWindow; }
    void SetDelegate(KSWindow* window);
    KSWindow* GetDelegate() const { return delegateWindow; }
    void SetDialogResourceID(std::uint32_t id) { dialogResourceId = id; }
    std::uint32_t GetDialogResourceID() const { return dialogResourceId; }
    void EnableZoomAppearance(bool enable) { zoomAppearance = enable; }
    bool IsZoomAppearanceEnabled() const { return zoomAppearance; }

    // The whole window again, erase requested.
    void Invalidate();
    // The next paint redraws every control.
    void InvalidateComplete();
    void CancelCapture();
    platform::Point GetPositionInScreen();
    // The saved layout and the replacement of the template's controls, once.
    void ReplaceWin32Controls();
    KSToolTip& GetToolTip() { return toolTip; }
    const platform::Image& GetWindowImage() const { return windowImage; }
    // How many steps the last zoom-in took.
    int GetZoomSteps() const { return zoomSteps; }

    // True when the message was handled here; the host then does nothing more with it.
    virtual bool HookWndMsg(std::uint32_t message, platform::WParam wParam, platform::LParam lParam,
                            platform::LResult* result);

private:
    void OnNcCreate(platform::LParam lParam);
    void OnNcHitTest(platform::LParam lParam, platform::LResult* result);
    void OnNcPaint();
    void OnPaint();
    void OnButtonDown(int button, platform::Point p);
    void OnButtonUp(int button, platform::Point p);
    void OnCaptureChanged();
    void OnMouseMove(platform::Point p);
    void OnMouseLeave();
    void OnMouseWheel(platform::WParam wParam, platform::LParam lParam);
    void UpdateWindowImage();
    void ZoomIn();
    platform::Rect DelegateRect() const;
    platform::Point Convert(platform::Point p) const;

    void StartDoubleClick(platform::Point p);
    void UpdateDoubleClick(platform::Point p);
    bool TestDoubleClick(platform::Point p);
    void ResetDoubleClick() { doubleClickArmed = false; }

    bool controlsReplaced = false;
    std::uint32_t dialogResourceId = 0;
    bool zoomAppearance = false;
    bool replacing = false;
    bool imageValid = false;
    BetterBitmap windowImage;
    std::uint32_t mouseButton = 0;
    bool mouseInside = false;
    platform::Point doubleClickPoint;
    std::uint32_t doubleClickTime = 0;
    bool doubleClickArmed = false;
    platform::Window* hookedWindow;
    platform::FontHandle font = nullptr;
    KSWindow* delegateWindow = nullptr;
    KSToolTip toolTip;
    int zoomSteps = 0;
};
