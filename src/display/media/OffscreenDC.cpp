/*
 * Redirects painting into a bitmap the size of the painted area, then copies it to the target in
 * one blit from the destructor.
 */
#include "display/media/OffscreenDC.h"

namespace {

platform::Rect AreaOf(platform::DeviceContext& target, const platform::Rect& area)
{
    if (area != platform::Rect{})
        return area;
    if (platform::Window* window = target.GetWindow())
        return platform::GetClientRect(*window);
    return target.GetSurface().Bounds();
}

} // namespace

OffscreenDC::OffscreenDC(platform::DeviceContext& paintDC, const platform::PaintStruct& paint)
    : target(paintDC), area(paint.paint)
{
    SetUp();
}

OffscreenDC::OffscreenDC(platform::DeviceContext& to, const platform::Rect& r) : target(to), area(AreaOf(to, r))
{
    SetUp();
}

void OffscreenDC::SetUp()
{
    // a failed creation leaves the painting without effect on the screen
    CreateScreenCompatibleBitmap(bitmap, target, area.Width(), area.Height());
    previousBitmap = Select(bitmap);
    // With an area starting at (40, 30), logical point (40, 30) falls on the bitmap's pixel (0,
    // 0).
    SetWindowOrigin({area.left, area.top});
}

OffscreenDC::~OffscreenDC()
{
    // Painting may have moved the origins; the blit's source coordinates hold only with these.
    SetWindowOrigin({area.left, area.top});
    SetViewportOrigin({0, 0});
    target.BitBlt(area.left, area.top, bitmap.Width(), bitmap.Height(), *this, area.left, area.top,
                  platform::RasterOp::Copy);
    // Members are destroyed before the base context, so the bitmap is deselected first.
    Select(previousBitmap);
}
