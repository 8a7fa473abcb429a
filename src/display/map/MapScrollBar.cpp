/*
 * Turns mouse input on a scroll bar inside a map window into scroll messages for that window, and
 * paints the bar on the window's context. A press is hit-tested: the thumb goes to the library bar
 * to start a drag, while arrows and track send one step each. While the drag lasts, moves send
 * tracking messages, and the release sends the final position. SetWindow has to come first,
 * because without a created window nothing is sent.
 */
#include "display/map/MapScrollBar.h"

#include "ksui/drawing/KSGraphics.h"
#include "platform/dc.h"
#include "platform/message.h"

template <typename Bar, std::uint32_t Message>
void MapScrollBar<Bar, Message>::Send(int request, int thumb)
{
    // Both values are cut to 16 bits, so a thumb position above 65535 arrives wrapped. The
    // receiver must read lParam as a KSControl pointer, the type it is cast to here, before
    // casting further.
    if (m_window && m_window->IsCreated())
        platform::SendMessage(m_window->Handle(), Message,
                              platform::WParam(uint32_t(request & 0xFFFF) | (uint32_t(thumb & 0xFFFF) << 16)),
                              reinterpret_cast<platform::LParam>(static_cast<KSControl*>(this)));
}

template <typename Bar, std::uint32_t Message>
void MapScrollBar<Bar, Message>::OnLButtonDown(platform::Point p)
{
    if (!this->IsEnabled())
        return;
    // 0x0115 is WM_VSCROLL; the other instantiation uses WM_HSCROLL, 0x0114.
    constexpr bool vertical = Message == 0x0115u;
    const KSScrollBarValues& s = this->GetValues();
    const platform::Rect r = this->GetClientRect();
    // The hit test works from zero, so value and maximum are passed less the minimum: 150 in a
    // range of 100 to 300 becomes 50 of 200.
    switch (KSGraphics::ScrollBar_HitTest(vertical ? r.Height() : r.Width(), s.value - s.minimum,
                                          s.maximum - s.minimum, s.page, vertical ? p.y : p.x)) {
    case kKSScrollBar_Thumb: Bar::OnLButtonDown(p); break;
    case kKSScrollBar_ArrowBack: Send(kLineUp, 0); break;
    case kKSScrollBar_ArrowForward: Send(kLineDown, 0); break;
    case kKSScrollBar_PageBack: Send(kPageUp, 0); break;
    case kKSScrollBar_PageForward: Send(kPageDown, 0); break;
    case kKSScrollBar_None: break;
    }
}

template <typename Bar, std::uint32_t Message>
void MapScrollBar<Bar, Message>::OnLButtonMove(platform::Point p)
{
    Bar::OnLButtonMove(p);
    if (this->IsScrolling())
        Send(kThumbTrack, this->GetScrollValue());
}

template <typename Bar, std::uint32_t Message>
void MapScrollBar<Bar, Message>::OnLButtonUp(platform::Point p)
{
    // Read before the base class handles the release, since that can end the drag and the final
    // position would then not be sent.
    const bool dragged = this->IsScrolling();
    Bar::OnLButtonUp(p);
    if (dragged)
        Send(kThumbPosition, this->GetScrollValue());
}

template <typename Bar, std::uint32_t Message>
void MapScrollBar<Bar, Message>::PaintAt(platform::DeviceContext& dc)
{
    if (!this->IsVisible())
        return;
    const platform::Rect r = this->GetControlRect();
    // The saved state brings back both origin and clip, so the window's further painting is not
    // shifted or cut.
    const int saved = dc.SaveDC();
    dc.OffsetViewportOrigin(r.left, r.top);
    dc.IntersectClipRect(this->GetClientRect());
    this->Draw(dc);
    dc.RestoreDC(saved);
}

// The member bodies are in this source file, so a bar with another base or message needs its own
// instantiation here.
template class MapScrollBar<KSScrollBarHorizontalControl, 0x0114u>;
template class MapScrollBar<KSScrollBarControl, 0x0115u>;

