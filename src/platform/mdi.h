#pragma once
// Windows of several documents inside one main window: the client area that
// holds the documents' child frames and knows which of them is active, and the
// child frame with its own caption (title, minimise, maximise and close boxes)
// and sizing edges. A child frame's client area lies inside them; while it is
// maximised it fills its client and shows neither, as such frames do, and
// minimised it is its caption alone in a row along the client's bottom edge.
//
// Activation moves between the children of one client: the child that loses it
// and then the child that gains it each receive msg::MdiActivate, and a click
// anywhere inside a child activates it.
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/window.h"

#include <cstdint>
#include <string>

namespace platform {

class MdiChildFrame;

class MdiClient : public Window {
public:
    explicit MdiClient(std::string className = "MDIClient");

    // Null when no child is active.
    MdiChildFrame* GetActiveChild() const;
    // The child becomes the active one and comes to the top; the one before
    // hears it first. A maximised child hands its state on to the new one.
    void ActivateChild(MdiChildFrame* child);

    // A new size takes the maximised children with it.
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    friend class MdiChildFrame;
    // The topmost other child takes over from one that goes.
    void ChildGoing(MdiChildFrame* child);

    WindowHandle m_active = 0; // a handle, so that a child deleted unseen leaves nothing dangling
};

class MdiChildFrame : public Window {
public:
    static constexpr std::int32_t kBorder = 4;
    static constexpr std::int32_t kCaptionHeight = 18;
    static constexpr std::int32_t kButtonWidth = 16;
    static constexpr std::int32_t kButtonHeight = 14;
    // How far a corner's sizing reaches along each of its two edges.
    static constexpr std::int32_t kCornerLength = 16;
    // The least a drag of an edge leaves: the edges, the caption with its boxes and a little room.
    static constexpr std::int32_t kMinWidth = 2 * kBorder + 2 * (kButtonWidth + 2) + 48;
    static constexpr std::int32_t kMinHeight = 2 * kBorder + kCaptionHeight;
    // A minimised frame: its caption, this wide.
    static constexpr std::int32_t kIconicWidth = 160;

    explicit MdiChildFrame(std::string className);
    ~MdiChildFrame() override;

    // The client area in the window's own coordinates: inside the caption and
    // the edges, or the whole window while maximised or without them.
    Rect GetFrameClientRect() const;
    bool HasCaption() const;
    bool HasSizingEdges() const;
    bool IsActiveChild() const { return m_active; }
    bool IsMaximized() const { return GetShowState() == ShowState::Maximized; }
    bool IsIconic() const { return m_iconic; }
    // The parent when it is a client of several documents.
    MdiClient* GetMdiClient() const;

    // Makes the frame the active child of its client; outside a client the
    // frame alone hears of its activation.
    void ActivateFrame();
    void MaximizeFrame();
    // Back to the place and size before a maximise or a minimise (a frame
    // minimised from maximised comes back maximised).
    void RestoreFrame();
    void MinimizeFrame();

    // The hit code of a point in the window's own coordinates.
    LResult HitTestFrame(Point p) const;
    // HTCLOSE, HTMAXBUTTON or HTMINBUTTON: where the caption shows that box; empty where it shows none.
    Rect GetCaptionButtonRect(LResult hit) const;
    // The caption and the edges, in the window's own coordinates.
    void DrawFrame(DeviceContext& dc) const;
    // Keeps a rectangle being sized by an edge (a WMSZ_ code) at least the least size, the far edges fixed.
    static void LimitSizingRect(int edge, Rect& rect);

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    void ShowStateChanged();
    void PressCaptionButton(LResult hit);
    // The next free place in the row of minimised frames.
    Rect IconicPlace() const;
    void LeaveIconic();

    bool m_active = false;
    bool m_iconic = false;
    bool m_restoreMaximized = false;
    Rect m_restoreRect;
    LResult m_pressed = HTNOWHERE;
};

} // namespace platform
