#pragma once
// A picture with a transparent colour, drawn over any background with two raster
// operations: its mask (white where the picture has the transparent colour)
// with AND, then the picture, black in those places, with OR.
#include "display/media/BetterBitmap.h"

#include "platform/geom.h"

#include <cstdint>
#include <string>

namespace platform {
class DeviceContext;
}

class MaskedImage {
public:
    // From a bitmap resource (by the low 16 bits of the id) or a bitmap file; a
    // picture that cannot be loaded leaves the image and the mask empty.
    MaskedImage(std::uint32_t resourceId, platform::Color transparentColour);
    MaskedImage(const std::string& path, platform::Color transparentColour);
    MaskedImage(const MaskedImage&) = delete;
    MaskedImage& operator=(const MaskedImage&) = delete;
    virtual ~MaskedImage();

    const BetterBitmap& GetImage() const { return image; }
    const BetterBitmap& GetMask() const { return mask; }
    platform::Color GetTransparentColour() const { return transparentColour; }

private:
    void BuildMask();

    BetterBitmap image;
    BetterBitmap mask;
    platform::Color transparentColour;
};

// Draws parts of one masked image into device contexts.
class MaskedImageDC {
public:
    explicit MaskedImageDC(const MaskedImage& image);
    virtual ~MaskedImageDC();

    // Copies the source rectangle of the picture to (x, y) of the target at its
    // size, the target unchanged where the picture is transparent; only what lies
    // inside the picture is copied. Leaves the target's text colour black and its
    // background colour white. False when the picture is empty.
    bool DrawMasked(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);

    void PrepareTarget(platform::DeviceContext* target);
    // The mask with AND: the opaque part of the target turns black.
    bool MaskOut(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);
    // The picture with OR: fills the blackened part.
    bool PaintImage(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);

private:
    const MaskedImage& image;
};
