#pragma once
// Turns a window's raw mouse, key and timer messages into gestures: click,
// single click (500 ms after the press, or at the release of a button held
// longer), double click, drag begin, drag, drag end, drag cancel, hover, key
// down and key up. The window procedure hands each message to HandleMessage
// before its own handling; the gestures are the virtual operations, which do
// nothing here but pass a button's gesture on to its left or right form.
#include <cstdint>

#include "platform/geom.h"
#include "platform/window.h"

// A mouse message: client pixels and the flags of its key-state word.
struct InteractionMouse {
    int32_t x = 0;
    int32_t y = 0;
    bool control = false;
    bool left = false;
    bool middle = false;
    bool right = false;
    bool shift = false;
};

// A key message: the virtual key and the bits of its data word.
struct InteractionKey {
    uint16_t virtualKey = 0;
    bool alt = false;
    bool wasDown = false;
    bool down = false;
    uint16_t repeat = 0;
};

class InteractionFilter {
public:
    static constexpr uint32_t kClickTimer = 4864;
    static constexpr uint32_t kHoverTimer = 4865;
    static constexpr uint32_t kTimerPeriod = 500;
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    explicit InteractionFilter(platform::Window* window = nullptr);
    virtual ~InteractionFilter() = default;
    InteractionFilter(const InteractionFilter&) = delete;
    InteractionFilter& operator=(const InteractionFilter&) = delete;

    // True when the message was used.
    bool HandleMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam);
    // A tool switch: the gesture in progress is dropped without a word.
    void Reset();

    static InteractionMouse MouseFromMessage(platform::WParam wParam, platform::LParam lParam);
    static InteractionKey KeyFromMessage(platform::WParam wParam, platform::LParam lParam);
    // The click, drag and hover tolerance: the double-click rectangle, read once.
    static platform::Size GetTolerance();

    // The gestures by button; each passes on to its left or right form.
    virtual void OnClick(const InteractionMouse& m, int button);
    virtual void OnSingleClick(const InteractionMouse& m, int button);
    virtual void OnDoubleClick(const InteractionMouse& m, int button);
    virtual void OnDragBegin(const InteractionMouse& m, int button);
    virtual void OnDrag(const InteractionMouse& m, int button);
    virtual void OnDragEnd(const InteractionMouse& m, int button);
    virtual void OnDragCancel(const InteractionMouse& m, int button);
    virtual void OnLeftClick(const InteractionMouse&) {}
    virtual void OnLeftSingleClick(const InteractionMouse&) {}
    virtual void OnLeftDoubleClick(const InteractionMouse&) {}
    virtual void OnLeftDragBegin(const InteractionMouse&) {}
    virtual void OnLeftDrag(const InteractionMouse&) {}
    virtual void OnLeftDragEnd(const InteractionMouse&) {}
    virtual void OnLeftDragCancel(const InteractionMouse& m) { OnLeftDragEnd(m); }
    virtual void OnRightClick(const InteractionMouse&) {}
    virtual void OnRightSingleClick(const InteractionMouse&) {}
    virtual void OnRightDoubleClick(const InteractionMouse&) {}
    virtual void OnRightDragBegin(const InteractionMouse&) {}
    virtual void OnRightDrag(const InteractionMouse&) {}
    virtual void OnRightDragEnd(const InteractionMouse&) {}
    virtual void OnRightDragCancel(const InteractionMouse& m) { OnRightDragEnd(m); }
    virtual void OnHover(const InteractionMouse&) {}
    virtual bool OnFilterKeyDown(const InteractionKey&) { return false; }
    virtual bool OnFilterKeyUp(const InteractionKey&) { return false; }
    virtual bool OnFilterCharacter(const InteractionKey&) { return false; }

    int GetButton() const { return m_button; }
    bool IsDragging() const { return m_dragging; }
    bool IsHoverArmed() const { return m_hoverArmed; }

protected:
    void SetFilterWindow(platform::Window* window) { m_window = window; }
    platform::Window* GetFilterWindow() const { return m_window; }

private:
    bool ButtonDown(const InteractionMouse& m, int button);
    bool ButtonUp(const InteractionMouse& m, int button);
    bool DoubleClickMessage(const InteractionMouse& m, int button);
    bool MouseMove(const InteractionMouse& m);
    bool CaptureChanged();
    void EndClickTimer();
    void HoverTimer();
    bool OutsidePress(const InteractionMouse& m, platform::Size tolerance) const;
    InteractionMouse CursorRecord(bool withFlags) const;
    void TakeCapture();
    void ReleaseCapture();

    platform::Window* m_window;
    int m_button = 0;
    InteractionMouse m_press;
    bool m_dragging = false;
    bool m_double = false;
    int m_clickButton = 0;
    bool m_clickTimerRunning = false;
    bool m_heldPastTimer = false;
    bool m_hoverArmed = false;
    platform::Rect m_hoverRect;
};
