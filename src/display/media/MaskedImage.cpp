#include "display/media/MaskedImage.h"

#include "platform/dc.h"
#include "platform/resources.h"

MaskedImage::MaskedImage(std::uint32_t resourceId, platform::Color transparent) : transparentColour(transparent)
{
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

void MaskedImage::BuildMask()
{
    static_cast<platform::Image&>(mask) = platform::MaskFromColorKey(image, transparentColour);
    // the transparent pixels turn black, so that OR leaves the target there
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        const std::uint32_t* m = mask.Row(y);
        std::uint32_t* p = image.Row(y);
        for (std::int32_t x = 0; x < image.Width(); ++x)
            p[x] &= ~m[x] & 0x00FFFFFFu;
    }
}

MaskedImageDC::MaskedImageDC(const MaskedImage& masked) : image(masked) {}

MaskedImageDC::~MaskedImageDC() = default;

void MaskedImageDC::PrepareTarget(platform::DeviceContext* target)
{
    target->SetTextColor(platform::RGB(0, 0, 0));
    target->SetBkColor(platform::RGB(255, 255, 255));
}

namespace {

bool CopyPart(const platform::Image& from, const platform::Rect& source, platform::DeviceContext* target,
              std::int32_t x, std::int32_t y, platform::RasterOp op)
{
    if (from.IsEmpty())
        return false;
    target->BitBlt(x, y, source.Width(), source.Height(), from, source.left, source.top, op);
    return true;
}

} // namespace

bool MaskedImageDC::MaskOut(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                            std::int32_t y)
{
    return CopyPart(image.GetMask(), source, target, x, y, platform::RasterOp::And);
}

bool MaskedImageDC::PaintImage(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                               std::int32_t y)
{
    return CopyPart(image.GetImage(), source, target, x, y, platform::RasterOp::Or);
}

bool MaskedImageDC::DrawMasked(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                               std::int32_t y)
{
    PrepareTarget(target);
    MaskOut(source, target, x, y);
    return PaintImage(source, target, x, y);
}
