/*
 * Gives controls that paint their own faces one message path: the erase message is claimed, and a
 * paint message becomes a call of the virtual Paint between BeginPaint and EndPaint. The dial
 * draws from its stored angle, while the layer list here fills its empty field. Registration ties
 * a class name to a factory, and for the layer list it first draws the shared images and sets the
 * font, so it has to run before the getters are of use.
 */
#include "display/map/CustomCtrl.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <memory>

platform::LResult CustomCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::EraseBkgnd)
        return 1; // no background brush: the face is painted whole
    if (message == platform::msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        // Paint gets the whole client rectangle and not the damaged part, so an override has to
        // cover every pixel; nothing has erased the old face.
        Paint(dc, platform::GetClientRect(*this));
        platform::EndPaint(*this, paint);
        return 0;
    }
    return platform::DialogItemWindow::WindowProc(message, wParam, lParam);
}

bool AngleCtrl::RegisterWindowClass()
{
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<AngleCtrl>(); });
}

void AngleCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    dc.FillRect(client, platform::GetSysColor(platform::COLOR_3DFACE));
    // The 2 taken off keeps the circle inside the window: a client area of 40 by 30 gives size 28
    // and r 14, and the ellipse covers 29 rows.
    const int size = std::min(client.Width(), client.Height()) - 2;
    if (size <= 0)
        return;
    const int cx = client.left + client.Width() / 2;
    const int cy = client.top + client.Height() / 2;
    const int r = size / 2;
    dc.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0)});
    dc.SelectBrush({platform::BrushStyle::Solid, platform::GetSysColor(platform::COLOR_WINDOW)});
    dc.Ellipse({cx - r, cy - r, cx + r + 1, cy + r + 1});
    if (m_hasAngle) {
        dc.MoveTo(cx, cy);
        // Angle 0 ends at (cx, cy - r), straight up; a quarter turn ends at (cx - r, cy), on the
        // left. Both terms are subtracted because y grows downwards.
        dc.LineTo(cx - static_cast<int>(std::lround(r * std::sin(m_angle))),
                  cy - static_cast<int>(std::lround(r * std::cos(m_angle))));
    }
}

namespace {

struct MapLayerResources {
    platform::Image pattern{8, 8};
    platform::Image collapsed{9, 9};
    platform::Image expanded{9, 9};
    platform::LogFont font;
};

MapLayerResources& Resources()
{
    static MapLayerResources resources;
    return resources;
}

void DrawBox(platform::Image& image, bool plus)
{
    platform::DeviceContext dc(image);
    dc.FillRect({0, 0, 9, 9}, platform::RGB(255, 255, 255));
    dc.FrameRect({0, 0, 9, 9}, platform::RGB(128, 128, 128));
    dc.FillRect({2, 4, 7, 5}, platform::RGB(0, 0, 0));
    if (plus)
        dc.FillRect({4, 2, 5, 7}, platform::RGB(0, 0, 0));
}

} // namespace

bool MapLayerCtrl::RegisterWindowClass()
{
    MapLayerResources& res = Resources();
    {
        platform::DeviceContext dc(res.pattern);
        // Grey where x + y is even and white where it is odd, so the 8 by 8 tile repeats without a
        // seam.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                dc.SetPixel(x, y, (x + y) % 2 ? platform::RGB(255, 255, 255) : platform::RGB(128, 128, 128));
    }
    DrawBox(res.collapsed, true);
    DrawBox(res.expanded, false);
    res.font.faceName = "Arial";
    res.font.height = -10;
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<MapLayerCtrl>(); });
}

const platform::Image& MapLayerCtrl::GetPattern() { return Resources().pattern; }
const platform::Image& MapLayerCtrl::GetCollapsedBox() { return Resources().collapsed; }
const platform::Image& MapLayerCtrl::GetExpandedBox() { return Resources().expanded; }
const platform::LogFont& MapLayerCtrl::GetRowFont() { return Resources().font; }

void MapLayerCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    // The list's white field; no layers have been given, so no rows.
    dc.FillRect(client, platform::GetSysColor(platform::COLOR_WINDOW));
    dc.SelectFont(Resources().font);
}
