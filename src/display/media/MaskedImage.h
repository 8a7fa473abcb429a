#pragma once
// A picture with a transparent colour, drawn over any background with two raster
// operations: its monochrome mask (white where the picture has the transparent
// colour) with AND, then the picture, black in those places, with OR.
#include "display/media/BetterBitmap.h"

#include "platform/dc.h"
#include "platform/geom.h"

#include <cstdint>
#include <memory>
#include <string>

class MaskedImageDC;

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

    // One drawing context shared by every holder: made by the first, deleted
    // when the last gives it back.
    MaskedImageDC& AcquireDC();
    void ReleaseDC();
    int GetSharedDCCount() const { return sharedDCCount; }

private:
    void BuildMask();

    BetterBitmap image;
    BetterBitmap mask;
    platform::Color transparentColour;
    std::unique_ptr<MaskedImageDC> sharedDC;
    int sharedDCCount = 0;
};

// The memory context through which a masked image is drawn, and the single
// passes from which callers compose tinted icons. Every pass copies a source
// rectangle of the picture to (x, y) of the target at its size and answers
// whether its last copy was made.
class MaskedImageDC {
public:
    explicit MaskedImageDC(const MaskedImage& image);
    MaskedImageDC(const MaskedImageDC&) = delete;
    MaskedImageDC& operator=(const MaskedImageDC&) = delete;
    virtual ~MaskedImageDC();

    // The picture with the background showing in its transparent parts; leaves
    // the target's text colour black and its background colour white.
    bool DrawMasked(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);
    // The picture as it is (its transparent parts black).
    bool DrawImage(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);
    // The picture on a white ground.
    bool DrawOnWhite(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);
    // The mask through the target's colours (black where opaque with those of PrepareTarget).
    bool DrawMask(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);

    // Text colour black and background white: a monochrome source then copies
    // black where opaque and white where transparent.
    void PrepareTarget(platform::DeviceContext* target);
    void SetTargetColours(platform::DeviceContext* target, platform::Color text, platform::Color background);
    // The mask with AND: the opaque part of the target turns black.
    bool MaskOut(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);
    // The picture with OR: fills the blackened part.
    bool PaintImage(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);
    // The mask with OR: with the target's text colour c and background black it
    // ORs c into the opaque part, so MaskOut then MaskPaint draws the silhouette in c.
    bool MaskPaint(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);

    // The bitmap selected now (what the last pass drew from).
    const platform::Image* GetSelected() const { return selected; }

private:
    void Select(const platform::Image& bitmap);
    bool Copy(const platform::Image& bitmap, const platform::Rect& source, platform::DeviceContext* target,
              std::int32_t x, std::int32_t y, platform::RasterOp op);

    const MaskedImage& image;
    platform::DeviceContext dc;
    const platform::Image* selected = nullptr;
    platform::DrawSurface initialBitmap;
};
