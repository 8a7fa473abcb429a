#include "display/media/OffscreenDC.h"

#include "display/media/BetterBitmap.h"

namespace {

platform::Rect AreaOf(platform::DeviceContext& target, const platform::Rect& area)
{
    return area == platform::Rect{} ? target.GetClipBox() : area;
}

platform::Image BitmapFor(platform::DeviceContext& target, const platform::Rect& area)
{
    platform::Image bitmap;
    CreateScreenCompatibleBitmap(bitmap, target, area.Width(), area.Height());
    return bitmap;
}

} // namespace

OffscreenDC::OffscreenDC(platform::DeviceContext& to, const platform::Rect& r)
    : detail::OffscreenBitmap{BitmapFor(to, AreaOf(to, r))}, platform::DeviceContext(bitmap), target(to),
      area(AreaOf(to, r))
{
    SetWindowOrigin({area.left, area.top});
}

OffscreenDC::~OffscreenDC()
{
    target.BitBlt(area.left, area.top, bitmap.Width(), bitmap.Height(), bitmap, 0, 0, platform::RasterOp::Copy);
}
