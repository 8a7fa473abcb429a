#pragma once
// The column header of a table window and the vertical scroll bar a window
// makes for itself, with the few drawing helpers that go with them.
#include "platform/controls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

namespace msg {
constexpr std::uint32_t Notify = 0x004E;  // wParam the control id, lParam a HeaderNotify*
constexpr std::uint32_t VScroll = 0x0115; // low word of wParam the code, high word the position; lParam the bar's handle
} // namespace msg

// Scroll codes.
constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_ENDSCROLL = 8;

// Header notifications.
constexpr int HDN_BEGINTRACK = -306, HDN_TRACK = -308, HDN_ENDTRACK = -307, HDN_DIVIDERDBLCLICK = -305;
struct HeaderNotify {
    int code = 0;
    int item = -1;
    std::int32_t width = 0; // the tracked width
};

// Item formats.
constexpr std::uint32_t HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_STRING = 0x4000;
// Header styles.
constexpr std::uint32_t HDS_BUTTONS = 0x2;

// Inverts every pixel of the rectangle (clipped to the surface).
void InvertRect(DeviceContext& dc, const Rect& r);
// The drop arrow of a combo box: a raised button face with a black triangle.
void DrawComboArrowFrame(DeviceContext& dc, const Rect& r);
// The width of a horizontal scroll bar's thumb, as the system measures it.
std::int32_t HorizontalThumbWidth();

// Items side by side from the left, each a text and a width. Dragging a
// divider (the right edge of an item, 3 pixels either side) resizes the item
// on its left, telling the parent as it begins, at each move and at the end;
// a double click on a divider only tells the parent. With HDS_BUTTONS an item
// shows pressed while the button is held over it.
class HeaderControl : public DialogItemWindow {
public:
    HeaderControl();

    int InsertItem(int position, const std::string& text, std::int32_t width, std::uint32_t format);
    int GetItemCount() const { return static_cast<int>(items.size()); }
    std::int32_t GetItemWidth(int item) const;
    void SetItemWidth(int item, std::int32_t width);
    std::uint32_t GetItemFormat(int item) const;
    void SetItemFormat(int item, std::uint32_t format);
    std::string GetItemText(int item) const;
    // The divider at a client x (the item left of it), -1 for none.
    int DividerAt(std::int32_t x) const;
    bool IsTracking() const { return tracking >= 0; }
    // The item drawn pressed, -1 for none.
    int GetPressedItem() const { return pressed >= 0 && pressedOver ? pressed : -1; }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    struct Item {
        std::string text;
        std::int32_t width = 0;
        std::uint32_t format = 0;
    };
    std::int32_t ItemLeft(int item) const;
    void Tell(int code, int item, std::int32_t width);
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

    std::vector<Item> items;
    int ItemAt(std::int32_t x) const;

    int tracking = -1;
    std::int32_t trackWidth = 0;
    int pressed = -1;
    bool pressedOver = false;
};

struct ScrollInfo {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t page = 0;
    std::int32_t pos = 0;
};

// A vertical bar (or, made horizontal, one lying along the bottom that tells
// its parent through WM_HSCROLL): arrows at both ends, the thumb between. Presses tell the
// parent line and page moves, repeated while the button is held (after
// kRepeatDelay ms, then every kRepeatInterval ms, a page move only while the
// thumb has not reached the pointer); dragging the thumb tells it the tracked
// position, and the release tells it the final position and the end.
class ScrollBarControl : public DialogItemWindow {
public:
    static constexpr std::uint32_t kRepeatDelay = 400, kRepeatInterval = 50;
    explicit ScrollBarControl(bool horizontal = false);

    bool IsHorizontal() const { return horizontal; }
    void SetScrollInfo(const ScrollInfo& info);
    const ScrollInfo& GetScrollInfo() const { return info; }
    void EnableArrows(bool enable);
    bool AreArrowsEnabled() const { return arrows; }
    // The thumb's extent in client coordinates, empty when the bar has no thumb.
    Rect ThumbRect() const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    // Client coordinates along the bar's length.
    std::int32_t Along(Point p) const { return horizontal ? p.x : p.y; }
    std::int32_t Length() const;
    std::int32_t Arrow() const;
    std::int32_t PositionAt(std::int32_t thumbTop) const;
    // The scroll code of a press at the point: a line or page move, SB_THUMBTRACK
    // on the thumb, -1 elsewhere.
    int PartAt(Point p) const;
    void Tell(int code, std::int32_t pos);
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

    bool horizontal = false;
    ScrollInfo info;
    bool arrows = true;
    bool dragging = false;
    std::int32_t grab = 0; // the press's offset inside the thumb
    static constexpr std::uint32_t kRepeatTimer = 1;
    int repeating = -1;    // the held line or page code
    Point held;            // where the pointer is while it is held
};

} // namespace platform
