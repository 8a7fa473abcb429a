#include "display/map/Win32MapInfoPopup.h"

#include <algorithm>
#include <utility>

#include "platform/dc.h"

namespace {
constexpr int32_t kMargin = 4;
}

void Win32MapInfoPopup::Show(const ZRPoint<int32_t>& point, std::vector<std::string> lines)
{
    m_point = point;
    m_lines = std::move(lines);
    m_showing = true;
}

platform::Size Win32MapInfoPopup::GetSize(platform::DeviceContext& dc)
{
    platform::Size size{0, 0};
    for (const std::string& line : m_lines) {
        const platform::Size extent = dc.GetTextExtent(line);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
    }
    return {size.cx + 2 * kMargin, size.cy + 2 * kMargin};
}

void Win32MapInfoPopup::Draw(platform::DeviceContext& dc, const platform::Rect& rect, platform::Point anchor)
{
    const int saved = dc.SaveDC();
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, 0x000000});
    const platform::Point corner{anchor.x < rect.left ? rect.left : rect.right - 1,
                                 anchor.y < rect.top ? rect.top : rect.bottom - 1};
    dc.MoveTo(anchor.x, anchor.y);
    dc.LineTo(corner.x, corner.y);
    dc.FillRect(rect, 0xE0FFFF);
    dc.FrameRect(rect, 0x000000);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(0x000000);
    int32_t y = rect.top + kMargin;
    for (const std::string& line : m_lines) {
        dc.TextOut(rect.left + kMargin, y, line);
        y += dc.GetTextExtent(line).cy;
    }
    dc.RestoreDC(saved);
}
