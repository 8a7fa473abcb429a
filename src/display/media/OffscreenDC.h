#pragma once
// The double buffer of painting: a memory device context over a bitmap of the
// area being painted, in the target's logical coordinates, copied to the target
// when it ends.
#include "display/media/BetterBitmap.h"

#include "platform/dc.h"
#include "platform/desktop.h"

class OffscreenDC : public platform::DeviceContext {
public:
    // Over the update rectangle of a paint.
    OffscreenDC(platform::DeviceContext& paintDC, const platform::PaintStruct& paint);
    // An all-zero area stands for the client rectangle of the window that owns
    // the target (the whole target when no window does).
    OffscreenDC(platform::DeviceContext& target, const platform::Rect& area);
    OffscreenDC(const OffscreenDC&) = delete;
    OffscreenDC& operator=(const OffscreenDC&) = delete;
    ~OffscreenDC();

    const platform::Rect& GetArea() const { return area; }

private:
    void SetUp();

    platform::DeviceContext& target;
    BetterBitmap bitmap;
    platform::Rect area;
    platform::DrawSurface previousBitmap;
};
