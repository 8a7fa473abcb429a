/*
 * Splits a loaded picture into a one-bit mask and a copy blackened in the transparent places, then
 * combines the two on a target with raster operations. The constructors build that pair once; the
 * drawing passes only read it, through one memory context that switches between picture and mask
 * as needed. Passes that draw from the mask depend on the target's text and background colours,
 * which stay as set from one pass to the next.
 */
#include "display/media/MaskedImage.h"

#include "platform/resources.h"

namespace {
constexpr platform::Color kBlack = platform::RGB(0, 0, 0);
constexpr platform::Color kMaskedWhite = platform::RGB(255, 255, 255);
} // namespace

MaskedImage::MaskedImage(std::uint32_t resourceId, platform::Color transparent) : transparentColour(transparent)
{
    // The upper half of the id is dropped: 0x00020065 loads resource 0x65, which is 101.
    if (!platform::LoadBitmapResource(static_cast<std::int32_t>(resourceId & 0xFFFF), image))
        return;
    BuildMask();
}

MaskedImage::MaskedImage(const std::string& path, platform::Color transparent) : transparentColour(transparent)
{
    if (!image.LoadFromFile(path))
        return;
    BuildMask();
}

MaskedImage::~MaskedImage() = default;

// The mask has to be taken while the picture still holds its transparent colour, as the second
// blit wipes that colour out. With (255, 0, 255) as transparent, such a pixel turns the mask white
// and ends as (0, 0, 0); a pixel of (10, 20, 30) turns the mask black and is kept by the AND with
// white.
void MaskedImage::BuildMask()
{
    if (image.IsEmpty())
        return;
    static_cast<platform::Image&>(mask) = platform::Image(image.Width(), image.Height());
    mask.SetDepth(1);
    platform::DeviceContext maskDC;
    platform::DeviceContext imageDC;
    const platform::DrawSurface maskBefore = maskDC.Select(mask);
    const platform::DrawSurface imageBefore = imageDC.Select(image);
    // colour to monochrome: the background colour becomes white, all else black
    imageDC.SetBkColor(transparentColour);
    maskDC.BitBlt(0, 0, image.Width(), image.Height(), imageDC, 0, 0, platform::RasterOp::Copy);
    // monochrome to colour: white turns black and black white, so AND blackens
    // the transparent pixels and keeps the rest
    imageDC.SetTextColor(kMaskedWhite);
    imageDC.SetBkColor(kBlack);
    imageDC.BitBlt(0, 0, image.Width(), image.Height(), maskDC, 0, 0, platform::RasterOp::And);
    // Both bitmaps are deselected before the local contexts end.
    maskDC.Select(maskBefore);
    imageDC.Select(imageBefore);
}

// Each call needs its own ReleaseDC: after two calls the first release leaves the count at 1 and
// the context alive, the second deletes it and ends the reference returned here.
MaskedImageDC& MaskedImage::AcquireDC()
{
    if (sharedDCCount == 0)
        sharedDC = std::make_unique<MaskedImageDC>(*this);
    ++sharedDCCount;
    return *sharedDC;
}

void MaskedImage::ReleaseDC()
{
    if (sharedDCCount == 0)
        return;
    if (--sharedDCCount == 0)
        sharedDC.reset();
}

MaskedImageDC::MaskedImageDC(const MaskedImage& masked) : image(masked), initialBitmap(dc.GetSurface()) {}

MaskedImageDC::~MaskedImageDC() { dc.Select(initialBitmap); }

void MaskedImageDC::Select(const platform::Image& bitmap)
{
    if (selected == &bitmap)
        return;
    // only ever read through this context
    dc.Select(const_cast<platform::Image&>(bitmap));
    selected = &bitmap;
}

bool MaskedImageDC::Copy(const platform::Image& bitmap, const platform::Rect& source, platform::DeviceContext* target,
                         std::int32_t x, std::int32_t y, platform::RasterOp op)
{
    Select(bitmap);
    return target->BitBlt(x, y, source.Width(), source.Height(), dc, source.left, source.top, op);
}

void MaskedImageDC::PrepareTarget(platform::DeviceContext* target) { SetTargetColours(target, kBlack, kMaskedWhite); }

void MaskedImageDC::SetTargetColours(platform::DeviceContext* target, platform::Color text, platform::Color background)
{
    target->SetTextColor(text);
    target->SetBkColor(background);
}

// Sets no colours itself, so PrepareTarget has to come first; with the two colours swapped it
// would blacken the transparent part instead.
bool MaskedImageDC::MaskOut(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                            std::int32_t y)
{
    return Copy(image.GetMask(), source, target, x, y, platform::RasterOp::And);
}

bool MaskedImageDC::PaintImage(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                               std::int32_t y)
{
    return Copy(image.GetImage(), source, target, x, y, platform::RasterOp::Or);
}

bool MaskedImageDC::MaskPaint(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                              std::int32_t y)
{
    return Copy(image.GetMask(), source, target, x, y, platform::RasterOp::Or);
}

// A background value of 200 under an opaque 30 goes 200 AND 0 = 0, then 0 OR 30 = 30; under a
// transparent pixel it goes 200 AND 255 = 200, then 200 OR 0 = 200.
bool MaskedImageDC::DrawMasked(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                               std::int32_t y)
{
    PrepareTarget(target);
    MaskOut(source, target, x, y);
    return PaintImage(source, target, x, y);
}

bool MaskedImageDC::DrawImage(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                              std::int32_t y)
{
    return Copy(image.GetImage(), source, target, x, y, platform::RasterOp::Copy);
}

bool MaskedImageDC::DrawOnWhite(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                                std::int32_t y)
{
    SetTargetColours(target, kBlack, kMaskedWhite);
    // The plain copy lays the white ground with a black hole in the picture's shape, so nothing of
    // the target's former content remains for the OR to mix with.
    if (!Copy(image.GetMask(), source, target, x, y, platform::RasterOp::Copy))
        return false;
    return Copy(image.GetImage(), source, target, x, y, platform::RasterOp::Or);
}

bool MaskedImageDC::DrawMask(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                             std::int32_t y)
{
    return Copy(image.GetMask(), source, target, x, y, platform::RasterOp::Copy);
}
