#pragma once
// The double buffer of painting: a device context over a bitmap of the area
// being painted, in the target's logical coordinates, copied to the target when
// it ends.
#include "platform/dc.h"
#include "platform/image.h"

namespace detail {
// Constructed before the device context that draws into it.
struct OffscreenBitmap {
    platform::Image bitmap;
};
} // namespace detail

class OffscreenDC : private detail::OffscreenBitmap, public platform::DeviceContext {
public:
    // An all-zero area stands for the whole of the target.
    OffscreenDC(platform::DeviceContext& target, const platform::Rect& area);
    OffscreenDC(const OffscreenDC&) = delete;
    OffscreenDC& operator=(const OffscreenDC&) = delete;
    ~OffscreenDC();

    const platform::Rect& GetArea() const { return area; }

private:
    platform::DeviceContext& target;
    platform::Rect area;
};
