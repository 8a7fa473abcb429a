/*
 * Two scroll bars, one per axis, run on the same file-local helpers over a KSScrollBarValues, so a
 * change to a helper changes both. A press is hit-tested against the thumb geometry and either
 * steps the value or starts a drag; moves then set the value from the state saved at the press
 * until the button is released. Steps, wheel turns and direct calls go through SetScrollValue,
 * which limits the value and asks for a repaint when it changed. The geometry helpers count from
 * 0, so the minimum is subtracted before they are called and added back after a drag.
 */
#include "ksui/drawing/KSScrollBarControl.h"

#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSNotification.h"

#include <cstdint>

namespace {

// True when the value changed.
bool ClampInto(KSScrollBarValues& s, int v)
{
    // The highest value is maximum - page, where the last page is just in view: with 0 to 100 and
    // a page of 10, asking for 95 gives 90. The sum is taken in 64 bits so that a huge v cannot
    // wrap round and pass the test.
    if (v < s.minimum)
        v = s.minimum;
    else if (static_cast<std::int64_t>(v) + s.page > s.maximum)
        v = s.maximum - s.page;
    if (v == s.value)
        return false;
    s.value = v;
    return true;
}

int MaxValue(const KSScrollBarValues& s) { return s.maximum - s.page < 0 ? 0 : s.maximum - s.page; }

void DrawBar(KSControl& c, const KSScrollBarValues& s, platform::DeviceContext& dc, bool vertical)
{
    if (!c.IsVisible())
        return;
    platform::Rect b = c.GetClientRect();
    if (vertical)
        b.right = b.left + 14;
    else
        b.bottom = b.top + 14;
    // The thumb is measured along the control's full client rect, as in Press and Drag, so the
    // drawn thumb and the one that is hit agree; b only narrows the other axis.
    const platform::Rect r = c.GetClientRect();
    int offset = 0, length = 0;
    KSGraphics::ScrollBar_GetThumb(vertical ? r.Height() : r.Width(), s.value - s.minimum, s.maximum - s.minimum,
                                   s.page, offset, length);
    if (vertical)
        KSGraphics::ScrollBar_DrawVertical(&dc, b, offset, length);
    else
        KSGraphics::ScrollBar_DrawHorizontal(&dc, b, offset, length);
}

// The step of a press, or the start of a drag.
template <typename Bar>
void Press(Bar& b, KSScrollBarValues& s, platform::Point p, bool vertical, int code)
{
    const platform::Rect r = b.GetClientRect();
    const int L = vertical ? r.Height() : r.Width();
    const int v = s.value - s.minimum, R = s.maximum - s.minimum, c = vertical ? p.y : p.x;
    switch (KSGraphics::ScrollBar_HitTest(L, v, R, s.page, c)) {
    case kKSScrollBar_Thumb:
        // The value stays as it is here; later moves are measured from this saved state.
        s.drag = KSGraphics::ScrollBar_BeginDrag(L, v, R, s.page, c);
        s.scrolling = true;
        break;
    case kKSScrollBar_PageBack: b.ChangeScrollValueBy(-s.page); break;
    case kKSScrollBar_PageForward: b.ChangeScrollValueBy(s.page); break;
    case kKSScrollBar_ArrowBack: b.ChangeScrollValueBy(-s.line); break;
    case kKSScrollBar_ArrowForward: b.ChangeScrollValueBy(s.line); break;
    case kKSScrollBar_None: break;
    }
    // Sent after the switch, so a parent that reads the value in its handler gets the stepped one.
    // It goes out for every press that gets here, even one that only takes hold of the thumb.
    if (b.GetParent())
        b.GetParent()->ReceiveNotification(code, &b);
}

// The value is set directly: a drag sends nothing until the press or release does.
bool Drag(KSScrollBarValues& s, platform::Point p, bool vertical)
{
    if (!s.scrolling)
        return false;
    // ScrollBar_DragTo answers in the 0-based range. With a minimum of -50, an answer of 30 stores
    // -20.
    s.value = s.minimum + KSGraphics::ScrollBar_DragTo(s.drag, vertical ? p.y : p.x);
    return true;
}

int WheelStep(const KSScrollBarValues& s, MouseWheelDirectionType direction)
{
    // A wheel turned towards the user moves on by one line, any other direction moves back by one.
    // The wheel handlers send the parent no notification.
    return direction == kMouseWheelTowards ? s.line : -s.line;
}

} // namespace

KSScrollBarControl::~KSScrollBarControl() = default;

void KSScrollBarControl::Create(const platform::Rect& rect, KSContainerControl* parent)
{
    KSControl::Create(rect, parent, "", 0xFFFFFFFF);
}

void KSScrollBarControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    KSControl::ReplaceControl(parent, control);
}

void KSScrollBarControl::SetScrollParams(int minimum, int maximum, int page, int line, int value)
{
    // The limits and the page must be stored before SetScrollValue, which clamps against them; the
    // other way round, the new value would be cut to the old range.
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.page = page;
    bar.line = line;
    SetScrollValue(value);
    // Needed even when the value stays the same, because a new range or page changes the thumb's
    // length and place.
    Invalidate();
}

void KSScrollBarControl::SetScrollValue(int v)
{
    if (ClampInto(bar, v))
        Invalidate();
}

void KSScrollBarControl::ChangeScrollValueBy(int d) { SetScrollValue(bar.value + d); }

int KSScrollBarControl::GetMaxScrollValue() const { return MaxValue(bar); }

// If the page is larger than the range, maximum - page lies below the minimum and the clamp gives
// the minimum instead.
void KSScrollBarControl::ScrollToEnd() { SetScrollValue(bar.maximum - bar.page); }

bool KSScrollBarControl::IsScrolling() { return bar.scrolling; }

void KSScrollBarControl::Draw(platform::DeviceContext& dc) { DrawBar(*this, bar, dc, true); }

void KSScrollBarControl::OnLButtonDown(platform::Point p) { Press(*this, bar, p, true, kKSNotify_VerticalScroll); }

void KSScrollBarControl::OnLButtonUp(platform::Point) { bar.scrolling = false; }

void KSScrollBarControl::OnLButtonMove(platform::Point p)
{
    if (Drag(bar, p, true))
        Invalidate();
}

void KSScrollBarControl::OnMouseWheel(platform::Point, MouseWheelDirectionType direction)
{
    ChangeScrollValueBy(WheelStep(bar, direction));
}

KSScrollBarHorizontalControl::~KSScrollBarHorizontalControl() = default;

void KSScrollBarHorizontalControl::Create(const platform::Rect& rect, KSContainerControl* parent)
{
    KSControl::Create(rect, parent, "", 0xFFFFFFFF);
}

void KSScrollBarHorizontalControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    KSControl::ReplaceControl(parent, control);
}

void KSScrollBarHorizontalControl::SetScrollParams(int minimum, int maximum, int page, int line, int value)
{
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.page = page;
    bar.line = line;
    // Clamped against the limits just stored, so it has to follow them.
    SetScrollValue(value);
    Invalidate();
}

void KSScrollBarHorizontalControl::SetScrollValue(int v)
{
    if (ClampInto(bar, v))
        Invalidate();
}

void KSScrollBarHorizontalControl::ChangeScrollValueBy(int d) { SetScrollValue(bar.value + d); }

int KSScrollBarHorizontalControl::GetMaxScrollValue() const { return MaxValue(bar); }

void KSScrollBarHorizontalControl::Draw(platform::DeviceContext& dc) { DrawBar(*this, bar, dc, false); }

void KSScrollBarHorizontalControl::OnLButtonDown(platform::Point p)
{
    Press(*this, bar, p, false, kKSNotify_HorizontalScroll);
}

void KSScrollBarHorizontalControl::OnLButtonUp(platform::Point)
{
    // The parent is told before the flag is cleared, so its handler still finds IsScrolling()
    // true. A release without a drag sends nothing.
    if (bar.scrolling && GetParent())
        GetParent()->ReceiveNotification(kKSNotify_HorizontalScroll, this);
    bar.scrolling = false;
}

void KSScrollBarHorizontalControl::OnLButtonMove(platform::Point p)
{
    // Each move during a drag repaints, even if the value comes out the same; moves without a drag
    // are ignored.
    if (Drag(bar, p, false))
        Invalidate();
}

void KSScrollBarHorizontalControl::OnMouseWheel(platform::Point, MouseWheelDirectionType direction)
{
    ChangeScrollValueBy(WheelStep(bar, direction));
}
