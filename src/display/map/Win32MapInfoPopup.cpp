/*
 * Draws a framed box over the map with a leader line to its target, while derived classes supply
 * the content and its size. CreateFont has to come before measuring or drawing, as both use the
 * font it sets. Draw takes the box size from GetSize, and both select that font around the content
 * call so that measured and drawn text agree.
 */
#include "display/map/Win32MapInfoPopup.h"

#include <algorithm>

#include "platform/dc.h"

void Win32MapInfoPopup::CreateFont()
{
    m_font = platform::LogFont();
    m_font.faceName = "Arial";
    m_font.height = -12;
    m_shown = false;
}

void Win32MapInfoPopup::Show(const ZRPoint<int32_t>& point)
{
    m_shown = true;
    m_point = point;
}

platform::Size Win32MapInfoPopup::GetSize(platform::DeviceContext& dc)
{
    // The content measures with the font selected in dc, hence the swap. The 2 added below is one
    // frame pixel per side: content of 75 x 100 gives 77 x 102.
    const platform::LogFont previous = dc.SelectFont(m_font);
    platform::Size size{0, 0};
    GetContentSize(dc, size);
    dc.SelectFont(previous);
    return {size.cx + 2, size.cy + 2};
}

void Win32MapInfoPopup::Draw(platform::DeviceContext& dc, int32_t left, int32_t top, int32_t targetX, int32_t targetY)
{
    if (!m_shown)
        return;
    const platform::Size size = GetSize(dc);
    platform::Rect box{left, top, left + size.cx, top + size.cy};
    const int saved = dc.SaveDC();
    // The leader runs from the box's nearest edge; inside the box it has no length.
    const int32_t fromX = std::clamp(targetX, box.left, box.right);
    const int32_t fromY = std::clamp(targetY, box.top, box.bottom);
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 2, platform::RGB(0, 0, 0)});
    dc.MoveTo(fromX, fromY);
    dc.LineTo(targetX, targetY);
    dc.FrameRect(box, platform::RGB(0, 0, 0));
    box = box.Inflate(-1, -1);
    // Filled after the leader is drawn, so any part of the two-pixel line reaching inside the
    // frame is covered.
    dc.FillRect(box, kFillColour);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(kTextColour);
    // Lets DrawContent work from (0, 0) wherever the box stands.
    dc.OffsetViewportOrigin(left, top);
    const platform::LogFont previous = dc.SelectFont(m_font);
    DrawContent(dc);
    dc.SelectFont(previous);
    dc.OffsetViewportOrigin(-left, -top);
    dc.RestoreDC(saved);
}
