#pragma once
// A control that holds controls: it owns them, draws all of them or only those
// that asked, finds the control under a point, passes notifications up, moves
// the focus on Tab, and frames its client area as its non-client flags ask.
#include "ksui/frame/KSControl.h"

#include <cstdint>
#include <vector>

class KSContainerControl : public KSControl {
public:
    using ControlList = std::vector<KSControl*>;
    using Position = ControlList::const_iterator;

    KSContainerControl();
    // Deletes every child, telling nobody.
    ~KSContainerControl() override;

    platform::Rect GetClientRect() override;
    void ModifyNonClientFlags(std::uint32_t add, std::uint32_t remove) override;
    KSControl* GetControlFromPoint(platform::Point p) override;
    // The frame and caption, then every visible child, first to last.
    void Draw(platform::DeviceContext& dc) override;
    // Everything when all is invalid, else only the children that asked.
    void Redraw(platform::DeviceContext& dc) override;
    // The window background, aligned to the window.
    void DrawBackground(platform::DeviceContext& dc, const platform::Rect& r) override;
    // Depth first in child order, hidden children included.
    KSControl* GetControl(std::uint32_t id) override;

    // Acts on Tab itself; passes every other code to the parent.
    virtual void ReceiveNotification(int code, KSControl* sender);
    virtual void AddControl(KSControl* control);
    virtual void Notify_ControlDestroyed(KSControl* control);
    virtual void Notify_ControlVisibilityChanged(KSControl* control);
    virtual void Notify_WantFocus(KSControl* control);
    virtual void InvalidateControl(KSControl* control);
    virtual void InvalidateAll();
    // Asked first for each dialog control that is being replaced; true when the
    // container supplied the replacement itself (which may stay null).
    virtual bool CreateReplacementControl(std::uint32_t id, KSControl** replacement);
    // A transparent container is no mouse target where none of its children lies.
    virtual bool IsTransparent();

    Position GetFrontPosition() const { return children.begin(); }
    // The child at the position, which moves on; null at the end.
    KSControl* GetNextControl(Position& position) const;
    // Reaches from its own origin to the farthest child edge.
    void ResizeToFit();
    // 0 client area or outside, 1 caption, 2 frame, 4 frame of the second look.
    int GetNonClientItemAt(platform::Point p);
    bool NeedsUpdating() const { return allInvalid || !invalidList.empty(); }

private:
    void MoveFocusOnTab(KSControl* sender);
    // With the origin at each visible control of the list in turn.
    template <typename Paint>
    void DrawChildren(platform::DeviceContext& dc, const ControlList& list, Paint paint);

    ControlList children;
    ControlList invalidList;
    bool allInvalid = false;
};
