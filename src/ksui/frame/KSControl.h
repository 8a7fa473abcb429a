#pragma once
// The base of every control of the library: a light object drawn by the
// library, not a window. It sits in one container, receives points in its own
// coordinates (origin at its top-left) and draws with the device context's
// origin there.
#include "ksui/frame/KSNotification.h"

#include "platform/geom.h"
#include "platform/window.h"

#include <cstdint>
#include <string>

namespace platform {
class DeviceContext;
struct DialogControl;
} // namespace platform

class KSContainerControl;

// Non-client flags: what DrawNonClientArea draws and containers take off their client rect.
enum KSNonClientFlags : std::uint32_t {
    kKSNonClient_Caption = 1, // a caption bar 16 pixels high inside the frame, showing the text
    kKSNonClient_Frame = 2,   // a frame 3 pixels wide
    kKSNonClient_Frame4 = 4,  // a frame 3 pixels wide in the second look
};

class KSControl {
public:
    KSControl();
    KSControl(const KSControl&) = delete;
    KSControl& operator=(const KSControl&) = delete;
    // Frees the texts and tells nobody (Destroy tells the containers).
    virtual ~KSControl();

    // Stores the rect, parent, text and id, makes the control visible and no tab
    // stop, and hands it to the parent, which owns it from then on.
    virtual void Create(const platform::Rect& rect, KSContainerControl* parent, const char* text, std::uint32_t id);
    // (0, 0, width, height) for a plain control; containers take off their frame and caption.
    virtual platform::Rect GetClientRect();
    // The value in decimal, through the text form.
    virtual void SetControlText(std::int32_t value);
    virtual void SetControlText(const char* text);
    virtual platform::Point GetPositionInScreen();
    virtual void ModifyNonClientFlags(std::uint32_t add, std::uint32_t remove);
    // Itself when the point (own coordinates) lies in the control rect, else null.
    virtual KSControl* GetControlFromPoint(platform::Point p);
    // Takes the place of a dialog's control: its rect, id, enabled and visible
    // state and tab stop, and its text unless this control already has one.
    virtual void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control);
    virtual void Draw(platform::DeviceContext& dc) = 0;
    // The background over the non-client rect, then Draw.
    virtual void Redraw(platform::DeviceContext& dc);
    // The parent's background, so that a plain control shows its container's behind it.
    virtual void DrawBackground(platform::DeviceContext& dc, const platform::Rect& r);
    virtual KSControl* GetControl(std::uint32_t id);
    virtual void OnLButtonDown(platform::Point p);
    virtual void OnLButtonDblClick(platform::Point p);
    virtual void OnLButtonUp(platform::Point p);
    virtual void OnLButtonMove(platform::Point p);
    virtual void OnLButtonCaptureLost();
    virtual void OnRButtonDown(platform::Point p);
    virtual void OnRButtonUp(platform::Point p);
    virtual void OnRButtonMove(platform::Point p);
    virtual void OnRButtonCaptureLost();
    virtual void OnMouseMove(platform::Point p);
    virtual void OnMouseLeave();
    virtual void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction);
    // A character 0 to 255 or a KSKeyCode.
    virtual void OnKey(int key);
    virtual void OnLoseFocus();
    // Null when the control has no tool tip.
    virtual const char* GetToolTipText();
    virtual void SetToolTipText(const char* text);
    // The cursor to show over the control; platform::kDefaultCursor for the window's own.
    virtual platform::CursorHandle GetCursor();
    // Asks the parent to redraw this control in the next pass.
    virtual void Invalidate();
    // Tab moved here; nothing in the base.
    virtual void ReceiveFocusFromTab();

    // Tells the containers, then deletes the control.
    void Destroy();

    const std::string& GetControlText() const { return text; }
    void Show(bool show);
    void Enable(bool enable);
    bool IsVisible() const { return visible; }
    bool IsEnabled() const { return enabled; }
    bool IsATabStop() const { return tabStop; }
    std::uint32_t GetControlID() const { return id; }
    void SetControlID(std::uint32_t value) { id = value; }
    KSContainerControl* GetParent() const { return parent; }
    std::uint32_t GetNonClientFlags() const { return nonClientFlags; }

    const platform::Rect& GetControlRect() const { return rect; }
    platform::Point GetControlPosition() const { return {rect.left, rect.top}; }
    platform::Size GetControlSize() const { return {rect.Width(), rect.Height()}; }
    // Each repaints the parent when the control is visible in one, because the
    // area the control left must be drawn again too.
    void SetControlRect(const platform::Rect& r);
    void SetControlPosition(const platform::Point& p);
    void SetControlSize(const platform::Size& s);
    platform::Rect GetNonClientRect() const { return {0, 0, rect.Width(), rect.Height()}; }
    // In the coordinates of the window control at the root of the tree.
    platform::Point GetPositionInWindow();
    // True when this control is the other one or lies inside it.
    bool IsContainedIn(const KSControl* other) const;

    void DrawNonClientArea(platform::DeviceContext& dc, const platform::Rect& r, std::uint32_t flags,
                           const std::string& caption);
    void TakeFocus();

protected:
    void SetTabStop(bool value) { tabStop = value; }

private:
    // Where the control lies, given where its parent lies.
    platform::Point InsideParent(platform::Point parentPosition) const;

    bool visible = true;
    bool tabStop = false;
    bool enabled = true;
    KSContainerControl* parent = nullptr;
    platform::Rect rect;
    std::string text = "@@";
    std::uint32_t id = 0;
    std::uint32_t nonClientFlags = 0;
    std::string toolTipText;
};

// A control whose Draw does nothing: it carries a bare id. The library holds one
// for its whole lifetime (_GetKSControlWithID).
class KSDummyCommandControl : public KSControl {
public:
    void Draw(platform::DeviceContext& dc) override;
};

// The same shape, for the window hook's commands.
class KSCommandDummyControl : public KSControl {
public:
    void Draw(platform::DeviceContext& dc) override;
};

// The library's one dummy control, carrying the given id until the next call.
KSControl* _GetKSControlWithID(std::uint32_t id);
