/*
 * Draws a horizontal slider and turns mouse input into a whole position from m_min to m_max.
 * PositionX maps positions to pixels and PositionAt maps them back; painting and hit tests rest on
 * PositionX. Moves by the user go through MoveTo, which tells the parent by msg::HScroll, while
 * SetPos and SetRange change the position silently.
 */
#include "platform/track_bar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"

namespace platform {

namespace {

// Half a thumb and two pixels, so the thumb stays inside at both ends.
constexpr std::int32_t kTrackMargin = TrackBarControl::kThumbWidth / 2 + 2;

} // namespace

TrackBarControl::TrackBarControl() : DialogItemWindow("msctls_trackbar32") {}

void TrackBarControl::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    m_min = minimum;
    // A maximum below the minimum becomes the minimum, as clamp needs ordered bounds.
    m_max = std::max(minimum, maximum);
    m_pos = std::clamp(m_pos, m_min, m_max);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

void TrackBarControl::SetPos(std::int32_t pos)
{
    m_pos = std::clamp(pos, m_min, m_max);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

std::int32_t TrackBarControl::PositionX(std::int32_t pos) const
{
    const Rect client = GetClientRect(*this);
    const std::int32_t width = std::max<std::int32_t>(0, client.Width() - 2 * kTrackMargin);
    // A range of one value would divide by zero below.
    if (m_max == m_min)
        return kTrackMargin;
    // Multiplied before dividing to lose less: position 3 of 0 to 7 over 200 pixels is 85, not 84.
    return kTrackMargin + (pos - m_min) * width / (m_max - m_min);
}

// Tries each position, so it matches the rounding of PositionX. A tie goes to the lower position,
// and an x beyond either end gives that end.
std::int32_t TrackBarControl::PositionAt(std::int32_t x) const
{
    std::int32_t best = m_min;
    for (std::int32_t pos = m_min; pos <= m_max; ++pos)
        if (std::abs(PositionX(pos) - x) < std::abs(PositionX(best) - x))
            best = pos;
    return best;
}

Rect TrackBarControl::ThumbRect() const
{
    const Rect client = GetClientRect(*this);
    const std::int32_t x = PositionX(m_pos);
    const std::int32_t height = std::max<std::int32_t>(6, client.Height() * 2 / 3);
    return {x - kThumbWidth / 2, 1, x - kThumbWidth / 2 + kThumbWidth, 1 + height};
}

void TrackBarControl::Tell(int code)
{
    if (Parent())
        SendMessage(Parent()->Handle(), msg::HScroll, CommandWParam(code, m_pos), static_cast<LParam>(Handle()));
}

void TrackBarControl::MoveTo(std::int32_t pos, int code)
{
    pos = std::clamp(pos, m_min, m_max);
    // The parent hears only of real changes, and m_pos is already new when it does.
    if (pos == m_pos)
        return;
    m_pos = pos;
    InvalidateRect(*this, nullptr, true);
    Tell(code);
}

void TrackBarControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_3DFACE));
    const Rect thumb = ThumbRect();
    // the channel the thumb runs in, sunken, through the thumb's middle
    const std::int32_t channelY = (thumb.top + thumb.bottom) / 2 - 2;
    Rect channel{kTrackMargin - 2, channelY, client.right - kTrackMargin + 2, channelY + 4};
    dc.DrawEdge(channel, EDGE_SUNKEN, BF_RECT);
    if (Style() & TBS_AUTOTICKS)
        for (std::int32_t pos = m_min; pos <= m_max; ++pos) {
            const std::int32_t x = PositionX(pos);
            dc.FillRect({x, thumb.bottom + 1, x + 1, std::min(client.bottom, thumb.bottom + 4)}, RGB(0, 0, 0));
        }
    // Drawn last, over the channel.
    dc.FillRect(thumb, GetSysColor(COLOR_3DFACE));
    Rect edge = thumb;
    dc.DrawEdge(edge, EDGE_RAISED, BF_RECT);
}

LResult TrackBarControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::LButtonDown: {
        const Point p = MousePoint(lParam);
        if (ThumbRect().Contains(p)) {
            m_dragging = true;
            SetCapture(*this);
        } else {
            // A fifth of the range but at least 1: 20 for 0 to 100, 1 for 0 to 3.
            const std::int32_t page = std::max<std::int32_t>(1, (m_max - m_min) / 5);
            const bool up = p.x < PositionX(m_pos);
            MoveTo(m_pos + (up ? -page : page), up ? TB_PAGEUP : TB_PAGEDOWN);
        }
        return 0;
    }
    case msg::MouseMove:
        if (m_dragging)
            MoveTo(PositionAt(MousePoint(lParam).x), TB_THUMBTRACK);
        return 0;
    case msg::LButtonUp:
        if (m_dragging) {
            m_dragging = false;
            if (GetCapture() == this)
                ReleaseCapture();
            Tell(TB_THUMBPOSITION);
        }
        // Also ends a page click, which sends no TB_THUMBPOSITION.
        Tell(TB_ENDTRACK);
        return 0;
    // A drag cut short keeps the last position reached.
    case msg::CaptureChanged:
        m_dragging = false;
        return 0;
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
