#pragma once
// Pictures drawn into rectangles up to their own size by keeping a fixed
// top-left part and taking the rest from the picture's right and bottom ends,
// never stretched or tiled; and a frame drawn the same way, with a gap in its
// top edge for a caption.
#include "ksui/drawing/KSBitmapResource.h"

#include "platform/geom.h"

#include <cstdint>
#include <memory>

namespace platform {
class DeviceContext;
}

class KSSizableBitmap {
public:
    KSSizableBitmap(std::uint32_t resourceId, platform::Size cornerSize, KSBitmapMaskOption option);
    KSSizableBitmap(const char* fileName, platform::Size cornerSize, KSBitmapMaskOption option);
    // A copy takes the definition only and loads its own picture.
    KSSizableBitmap(const KSSizableBitmap& other);
    KSSizableBitmap& operator=(const KSSizableBitmap& other);
    virtual ~KSSizableBitmap();

    void Draw(platform::DeviceContext* dc, const platform::Rect& target);
    platform::Size MinSize() const;
    // The picture's size (loads it).
    platform::Size MaxSize();

private:
    std::unique_ptr<KSBitmapResource> picture;
    platform::Size cornerSize;
};

class KSSizableBorder {
public:
    KSSizableBorder(std::uint32_t resourceId, platform::Size thickness, platform::Point cornerExtent);
    KSSizableBorder(const KSSizableBorder&) = delete;
    KSSizableBorder& operator=(const KSSizableBorder&) = delete;
    virtual ~KSSizableBorder();

    void Load();
    // The frame around r, its top edge left out from gapStart (measured from r's
    // left) over gapWidth columns.
    void Draw(platform::DeviceContext* dc, const platform::Rect& r, std::int32_t gapStart = 0,
              std::int32_t gapWidth = 0);

private:
    std::uint32_t resourceId;
    platform::Point cornerExtent;
    platform::Size thickness;
    platform::Image picture;
    platform::BitmapInfo pictureSize;
};
