// The scroll bars' thumb arithmetic and pictures, shared by both axes.
#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSGraphicsSet.h"

#include "platform/dc.h"

#include <algorithm>
#include <cstdint>

namespace {

// The arrow buttons' length along the bar. It is taken off both ends to get the track, so drawing,
// hit-testing and dragging all depend on it.
constexpr int kArrow = 14;
constexpr int kLeastThumb = 16;

int ThumbLength(int track, int range, int page)
{
    // a range of 0 has no proportion to show; the least thumb stands for it
    if (range == 0)
        return kLeastThumb;
    // The thumb takes the same share of the track as the page takes of the range, but stays big
    // enough to grab: a track of 200, a range of 1000 and a page of 50 give 10, raised to 16.
    const std::int64_t length = static_cast<std::int64_t>(page) * track / range;
    return static_cast<int>(std::max<std::int64_t>(length, kLeastThumb));
}

} // namespace

void KSGraphics::ScrollBar_GetThumb(int length, int value, int range, int page, int& offset, int& thumbLength)
{
    const int track = length - 2 * kArrow;
    thumbLength = ThumbLength(track, range, page);
    if (range == 0) {
        offset = 0;
        return;
    }
    // The last value, range - page, puts the thumb flush with the track's end. For length 228,
    // range 100 and page 25, the track is 200 and the thumb 50, so value 30 gives 30 * 150 / 75 =
    // 60, counted from the end of the first arrow. The 1 avoids dividing by zero when the page
    // fills the range.
    const int divisor = range - page > 0 ? range - page : 1;
    offset = static_cast<int>(static_cast<std::int64_t>(value) * (track - thumbLength) / divisor);
}

KSScrollBarPart KSGraphics::ScrollBar_HitTest(int length, int value, int range, int page, int c)
{
    int offset = 0, thumb = 0;
    ScrollBar_GetThumb(length, value, range, page, offset, thumb);
    const int start = offset + kArrow;
    const int end = start + thumb;
    // The arrows are tested before the track, since the test for c < start would also catch the
    // first arrow. With length 228, offset 60 and thumb 50, 0 to 13 is the back arrow, 14 to 73
    // page back, 74 to 123 the thumb, 124 to 213 page forward and 214 to 227 the forward arrow.
    if (c < 0)
        return kKSScrollBar_None;
    if (c < kArrow)
        return kKSScrollBar_ArrowBack;
    if (c >= length - kArrow && c < length)
        return kKSScrollBar_ArrowForward;
    if (c < start)
        return kKSScrollBar_PageBack;
    if (c >= end)
        return kKSScrollBar_PageForward;
    return kKSScrollBar_Thumb;
}

KSScrollDragState KSGraphics::ScrollBar_BeginDrag(int length, int value, int range, int page, int c)
{
    return {length, value, range, page, c};
}

int KSGraphics::ScrollBar_ValueFromThumb(int length, int thumbOffset, int range, int page)
{
    const int track = length - 2 * kArrow;
    const int thumb = ThumbLength(track, range, page);
    // The inverse of ScrollBar_GetThumb, with the same thumb length and the fraction turned over.
    // Both divisions drop the remainder, so a value may not survive the round trip exactly when
    // there are more values than pixels.
    const int divisor = track - thumb > 0 ? track - thumb : 1;
    std::int64_t u = static_cast<std::int64_t>(thumbOffset) * (range - page) / divisor;
    u = std::max<std::int64_t>(u, 0);
    u = std::min<std::int64_t>(u, range - page);
    return static_cast<int>(u);
}

int KSGraphics::ScrollBar_DragTo(const KSScrollDragState& drag, int c)
{
    int offset = 0, thumb = 0;
    ScrollBar_GetThumb(drag.length, drag.value, drag.range, drag.page, offset, thumb);
    // The thumb's offset at the press plus the distance moved since. Starting from the press each
    // time, not from the last move, keeps rounding errors from adding up.
    return ScrollBar_ValueFromThumb(drag.length, c + offset - drag.pressedAt, drag.range, drag.page);
}

void KSGraphics::ScrollBar_DrawVertical(platform::DeviceContext* dc, platform::Rect b, int offset, int length)
{
    LoadGUIGraphics();
    KSGraphicsSet& set = KSGetGraphicsSet();
    KSDrawBitmap(dc, &set.arrows[0], {b.left, b.top}, {kArrow, kArrow});
    KSDrawBitmap(dc, &set.arrows[1], {b.left, b.bottom - kArrow}, {kArrow, kArrow});
    // The track goes down before the thumb, which lies on top of it, inset by 2 pixels on each
    // side. The offset counts from the track's start, hence the added kArrow.
    set.verticalScrollTrack.Draw(dc, {b.left, b.top + kArrow, b.right, b.bottom - kArrow});
    set.verticalScrollThumb.Draw(dc, {b.left + 2, b.top + kArrow + offset, b.right - 2,
                                      b.top + kArrow + offset + length});
}

void KSGraphics::ScrollBar_DrawHorizontal(platform::DeviceContext* dc, platform::Rect b, int offset, int length)
{
    LoadGUIGraphics();
    KSGraphicsSet& set = KSGetGraphicsSet();
    KSDrawBitmap(dc, &set.arrows[2], {b.left, b.top}, {kArrow, kArrow});
    KSDrawBitmap(dc, &set.arrows[3], {b.right - kArrow, b.top}, {kArrow, kArrow});
    set.horizontalScrollTrack.Draw(dc, {b.left + kArrow, b.top, b.right - kArrow, b.bottom});
    set.horizontalScrollThumb.Draw(dc, {b.left + kArrow + offset, b.top + 2, b.left + kArrow + offset + length,
                                        b.bottom - 2});
}
