/*
 * Implements two child controls, a column header and a scroll bar, plus helpers that invert an
 * area and draw a drop-down arrow. In both controls a press records what was hit and captures the
 * mouse, moves update that state, and the release clears it and gives up the capture. Each reports
 * to its parent through its own Tell, the header with Notify and the scroll bar with HScroll or
 * VScroll. The scroll bar does not change its own position; the parent sets it with SetScrollInfo.
 */
#include "platform/header_control.h"

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/text.h"
#include "platform/track_bar.h"

#include <algorithm>

namespace platform {

// Flips the colour bits, so a second call with the same rectangle and clip restores the picture.
// When the rectangle and the clip box do not meet, the bounds are reversed and nothing is drawn.
void InvertRect(DeviceContext& dc, const Rect& r)
{
    const Rect clip = dc.GetClipBox();
    const Rect area{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
                    std::min(r.bottom, clip.bottom)};
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            dc.SetPixel(x, y, dc.GetPixel(x, y) ^ 0x00FFFFFFu);
}

void DrawComboArrowFrame(DeviceContext& dc, const Rect& r)
{
    Rect face = r;
    dc.FillRect(face, GetSysColor(COLOR_3DFACE));
    dc.DrawEdge(face, EDGE_RAISED, BF_RECT);
    const std::int32_t cx = (r.left + r.right) / 2;
    const std::int32_t cy = (r.top + r.bottom) / 2 - 1;
    // Each row loses one pixel at both ends: widths 7, 5, 3 and 1 form a triangle pointing down.
    for (std::int32_t i = 0; i < 4; ++i)
        dc.FillRect({cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, RGB(0, 0, 0));
}

std::int32_t HorizontalThumbWidth() { return kScrollBarWidth; }

// ---- header ----

namespace {
constexpr std::int32_t kDividerReach = 3;
}

HeaderControl::HeaderControl() : DialogItemWindow("SysHeader32") {}

// A position outside 0 to the item count appends, and the index actually used is returned. Items
// may be added before the window exists, hence the IsCreated test before the repaint.
int HeaderControl::InsertItem(int position, const std::string& text, std::int32_t width, std::uint32_t format)
{
    if (position < 0 || position > GetItemCount())
        position = GetItemCount();
    items.insert(items.begin() + position, Item{text, std::max<std::int32_t>(0, width), format});
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return position;
}

std::int32_t HeaderControl::GetItemWidth(int item) const
{
    return item >= 0 && item < GetItemCount() ? items[static_cast<std::size_t>(item)].width : 0;
}

void HeaderControl::SetItemWidth(int item, std::int32_t width)
{
    if (item < 0 || item >= GetItemCount())
        return;
    items[static_cast<std::size_t>(item)].width = std::max<std::int32_t>(0, width);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

std::uint32_t HeaderControl::GetItemFormat(int item) const
{
    return item >= 0 && item < GetItemCount() ? items[static_cast<std::size_t>(item)].format : 0;
}

void HeaderControl::SetItemFormat(int item, std::uint32_t format)
{
    if (item >= 0 && item < GetItemCount())
        items[static_cast<std::size_t>(item)].format = format;
}

std::string HeaderControl::GetItemText(int item) const
{
    return item >= 0 && item < GetItemCount() ? items[static_cast<std::size_t>(item)].text : std::string{};
}

// Sums the widths before item, so ItemLeft(i + 1) is the right edge of item i. An index past the
// end gives the total width.
std::int32_t HeaderControl::ItemLeft(int item) const
{
    std::int32_t x = 0;
    for (int i = 0; i < item && i < GetItemCount(); ++i)
        x += items[static_cast<std::size_t>(i)].width;
    return x;
}

// A zero-width item has equal edges and cannot be hit. Past the last item the result is -1.
int HeaderControl::ItemAt(std::int32_t x) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (x >= ItemLeft(i) && x < ItemLeft(i + 1))
            return i;
    return -1;
}

int HeaderControl::DividerAt(std::int32_t x) const
{
    // the last divider within reach wins, so that a zero-width item can be widened again
    int found = -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        // With widths 50, 0 and 40 the edges lie at 50, 50 and 90; x = 48 reaches the first two
        // and the result is 1, the zero-width item.
        const std::int32_t edge = ItemLeft(i + 1);
        if (x >= edge - kDividerReach && x <= edge + kDividerReach)
            found = i;
    }
    return found;
}

// The notice lives on this stack frame, so a handler must copy what it needs and not keep the
// pointer.
void HeaderControl::Tell(int code, int item, std::int32_t width)
{
    HeaderNotify note{code, item, width};
    if (Parent())
        SendMessage(Parent()->Handle(), msg::Notify, static_cast<WParam>(Id()), reinterpret_cast<LParam>(&note));
}

void HeaderControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_3DFACE));
    const LogFont font = WindowFont(*this);
    dc.SelectFont(font);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    std::int32_t x = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const Rect r{x, 0, x + item.width, client.bottom};
        if (item.width > 0) {
            Rect edge = r;
            const bool down = GetPressedItem() == static_cast<int>(i);
            dc.DrawEdge(edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            // a pressed face moves its text down and right, as a button's does
            const std::int32_t shift = down ? 1 : 0;
            Rect text{r.left + 4 + shift, r.top + shift, r.right - 4 + shift, r.bottom + shift};
            std::uint32_t format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
            if ((item.format & 3) == HDF_RIGHT)
                format |= DT_RIGHT;
            else if ((item.format & 3) == HDF_CENTER)
                format |= DT_CENTER;
            dc.DrawText(item.text, text, format);
        }
        x += item.width;
    }
}

LResult HeaderControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::LButtonDown: {
        // The divider is tried first, so a press near an edge resizes an item even when items act
        // as buttons. One press therefore never sets both tracking and pressed.
        const int divider = DividerAt(MousePoint(lParam).x);
        if (divider >= 0) {
            tracking = divider;
            trackWidth = GetItemWidth(divider);
            SetCapture(*this);
            Tell(HDN_BEGINTRACK, divider, trackWidth);
        } else if ((Style() & HDS_BUTTONS) != 0 && (pressed = ItemAt(MousePoint(lParam).x)) >= 0) {
            pressedOver = true;
            SetCapture(*this);
            InvalidateRect(*this, nullptr, false);
        }
        return 0;
    }
    case msg::MouseMove:
        if (tracking >= 0) {
            // For an item starting at 50, a pointer at 130 gives 80, and left of 50 the width
            // stops at 0. Only trackWidth changes here; the item keeps its stored width until the
            // release.
            trackWidth = std::max<std::int32_t>(0, MousePoint(lParam).x - ItemLeft(tracking));
            Tell(HDN_TRACK, tracking, trackWidth);
        } else if (pressed >= 0) {
            const Point p = MousePoint(lParam);
            const bool over = ItemAt(p.x) == pressed && p.y >= 0 && p.y < GetClientRect(*this).bottom;
            if (over != pressedOver) {
                pressedOver = over;
                InvalidateRect(*this, nullptr, false);
            }
        }
        return 0;
    case msg::LButtonUp:
        if (pressed >= 0) {
            pressed = -1;
            pressedOver = false;
            if (GetCapture() == this)
                ReleaseCapture();
            InvalidateRect(*this, nullptr, false);
        }
        if (tracking >= 0) {
            const int item = tracking;
            tracking = -1;
            if (GetCapture() == this)
                ReleaseCapture();
            // Stored before HDN_ENDTRACK goes out, so a parent that calls GetItemWidth in its
            // handler gets the final value.
            SetItemWidth(item, trackWidth);
            Tell(HDN_ENDTRACK, item, trackWidth);
        }
        return 0;
    case msg::LButtonDblClk: {
        const int divider = DividerAt(MousePoint(lParam).x);
        if (divider >= 0)
            Tell(HDN_DIVIDERDBLCLICK, divider, GetItemWidth(divider));
        return 0;
    }
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

// ---- scroll bar ----

ScrollBarControl::ScrollBarControl(bool horizontal) : DialogItemWindow("ScrollBar"), horizontal(horizontal) {}

std::int32_t ScrollBarControl::Length() const
{
    const Rect client = GetClientRect(*this);
    return horizontal ? client.Width() : client.Height();
}

void ScrollBarControl::SetScrollInfo(const ScrollInfo& newInfo)
{
    info = newInfo;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

// Turning arrows off also removes the thumb and makes presses do nothing, because ThumbRect and
// the LButtonDown case test the same flag.
void ScrollBarControl::EnableArrows(bool enable)
{
    arrows = enable;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

// On a bar too short for two full arrows each takes half, so they never overlap and at most one
// pixel of track is left.
std::int32_t ScrollBarControl::Arrow() const
{
    return std::min<std::int32_t>(kScrollBarWidth, Length() / 2);
}

// The range includes both ends, so min 0 and max 99 make 100. With a track of 100, page 25 and pos
// 30, the thumb is 25 long, travel is 75, and it starts 75 * 30 / 75 = 30 past the arrow.
Rect ScrollBarControl::ThumbRect() const
{
    const Rect client = GetClientRect(*this);
    const std::int32_t track = Length() - 2 * Arrow();
    const std::int64_t range = static_cast<std::int64_t>(info.max) - info.min + 1;
    // Rejecting a page as large as the range keeps travel at 1 or more, so the division below
    // cannot hit zero.
    if (!arrows || track <= 0 || range <= 0 || info.page <= 0 || info.page >= range)
        return {};
    const std::int32_t length =
        std::max<std::int32_t>(8, static_cast<std::int32_t>(static_cast<std::int64_t>(track) * info.page / range));
    const std::int64_t travel = range - info.page;
    const std::int64_t offset = std::clamp<std::int64_t>(info.pos - info.min, 0, travel);
    const std::int32_t top = Arrow() + static_cast<std::int32_t>((track - length) * offset / travel);
    if (horizontal)
        return {top, 0, top + length, client.Height()};
    return {0, top, client.Width(), top + length};
}

// The reverse of ThumbRect, from a thumb start in pixels to a scroll position. Adding free / 2
// rounds to the nearest: with free 60, travel 100 and a thumb 31 past the arrow, (3100 + 30) / 60
// gives 52, where plain division gives 51. With no room or nothing to scroll it returns min.
std::int32_t ScrollBarControl::PositionAt(std::int32_t thumbTop) const
{
    const Rect thumb = ThumbRect();
    const std::int32_t free = Length() - 2 * Arrow() - (horizontal ? thumb.Width() : thumb.Height());
    const std::int64_t travel = static_cast<std::int64_t>(info.max) - info.min + 1 - info.page;
    if (free <= 0 || travel <= 0)
        return info.min;
    const std::int64_t at = std::clamp<std::int64_t>(thumbTop - Arrow(), 0, free);
    return info.min + static_cast<std::int32_t>((at * travel + free / 2) / free);
}

// Returns -1 outside the control and on a track without a thumb; the arrows are tested first and
// still answer then. SB_LINEUP is 0, so a hit is part >= 0.
int ScrollBarControl::PartAt(Point p) const
{
    const Rect client = GetClientRect(*this);
    const Rect thumb = ThumbRect();
    if (p.x < 0 || p.x >= client.right || p.y < 0 || p.y >= client.bottom)
        return -1;
    const std::int32_t at = Along(p);
    if (at < Arrow())
        return SB_LINEUP;
    if (at >= Length() - Arrow())
        return SB_LINEDOWN;
    if (thumb.IsEmpty())
        return -1;
    if (at < Along({thumb.left, thumb.top}))
        return SB_PAGEUP;
    if (at >= Along({thumb.right, thumb.bottom}))
        return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

void ScrollBarControl::Tell(int code, std::int32_t pos)
{
    if (Parent())
        SendMessage(Parent()->Handle(), horizontal ? msg::HScroll : msg::VScroll, CommandWParam(code, pos),
                    static_cast<LParam>(Handle()));
}

void ScrollBarControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_3DLIGHT));
    const Color arrowColour = arrows ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
    for (int end = 0; end < 2; ++end) {
        Rect r = end == 0 ? Rect{0, 0, client.right, Arrow()} : Rect{0, client.bottom - Arrow(), client.right, client.bottom};
        if (horizontal)
            r = end == 0 ? Rect{0, 0, Arrow(), client.bottom} : Rect{client.right - Arrow(), 0, client.right, client.bottom};
        dc.FillRect(r, GetSysColor(COLOR_3DFACE));
        Rect edge = r;
        dc.DrawEdge(edge, EDGE_RAISED, BF_RECT);
        const std::int32_t cx = (r.left + r.right) / 2;
        const std::int32_t cy = (r.top + r.bottom) / 2;
        // Slices of 1, 3, 5 and 7 pixels build each arrow. The first end grows forwards from its
        // tip and the other backwards, so both tips point outwards.
        for (std::int32_t i = 0; i < 4; ++i) {
            if (horizontal) {
                const std::int32_t x = end == 0 ? cx - 2 + i : cx + 1 - i;
                dc.FillRect({x, cy - i, x + 1, cy + i + 1}, arrowColour);
                continue;
            }
            const std::int32_t y = end == 0 ? cy - 2 + i : cy + 1 - i;
            dc.FillRect({cx - i, y, cx + i + 1, y + 1}, arrowColour);
        }
    }
    const Rect thumb = ThumbRect();
    if (!thumb.IsEmpty()) {
        Rect edge = thumb;
        dc.FillRect(thumb, GetSysColor(COLOR_3DFACE));
        dc.DrawEdge(edge, EDGE_RAISED, BF_RECT);
    }
}

LResult ScrollBarControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::LButtonDown: {
        if (!arrows)
            return 0;
        const Point p = MousePoint(lParam);
        const int part = PartAt(p);
        if (part == SB_THUMBTRACK) {
            dragging = true;
            const Rect thumb = ThumbRect();
            // Remembers where the thumb was grabbed, so it does not jump to the pointer: with the
            // thumb at 40 and the press at 47, grab is 7, and moving to 60 asks for a start of 53.
            grab = Along(p) - Along({thumb.left, thumb.top});
            SetCapture(*this);
        } else if (part >= 0) {
            // The first step goes out at once; the timer then waits kRepeatDelay, and later ticks
            // follow at kRepeatInterval.
            Tell(part, 0);
            repeating = part;
            held = p;
            SetCapture(*this);
            SetTimer(Handle(), kRepeatTimer, kRepeatDelay);
        }
        return 0;
    }
    case msg::MouseMove:
        if (dragging)
            Tell(SB_THUMBTRACK, PositionAt(Along(MousePoint(lParam)) - grab));
        else if (repeating >= 0)
            held = MousePoint(lParam);
        return 0;
    case msg::Timer:
        if (wParam != kRepeatTimer)
            return DialogItemWindow::WindowProc(message, wParam, lParam);
        if (repeating < 0) {
            KillTimer(Handle(), kRepeatTimer);
            return 0;
        }
        // held off the part (or reached by the thumb) it waits, and goes on when the pointer is back
        if (PartAt(held) == repeating)
            Tell(repeating, 0);
        SetTimer(Handle(), kRepeatTimer, kRepeatInterval);
        return 0;
    case msg::LButtonUp:
        if (repeating >= 0) {
            repeating = -1;
            KillTimer(Handle(), kRepeatTimer);
            if (GetCapture() == this)
                ReleaseCapture();
        }
        if (dragging) {
            dragging = false;
            if (GetCapture() == this)
                ReleaseCapture();
            Tell(SB_THUMBPOSITION, PositionAt(Along(MousePoint(lParam)) - grab));
        }
        Tell(SB_ENDSCROLL, 0);
        return 0;
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
