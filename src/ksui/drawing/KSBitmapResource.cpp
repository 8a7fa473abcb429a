/*
 * Loads one picture, from a resource when the id is not 0 and otherwise from a file, and draws
 * parts of it. Load fills either the masked or the plain image according to the mask option.
 * GetSize and the drawing object call it themselves, so a caller need not. The drawing object then
 * chooses how to copy by which of the two images exists.
 */
#include "ksui/drawing/KSBitmapResource.h"

#include "display/media/BetterBitmap.h"
#include "display/media/MaskedImage.h"

#include "platform/dc.h"
#include "platform/resources.h"

namespace {
constexpr platform::Color kWhite = platform::RGB(255, 255, 255);
}

void LoadScreenCompatibleBitmap(platform::Image& target, std::uint32_t id)
{
    platform::Image picture;
    platform::LoadBitmapResource(static_cast<std::int32_t>(id & 0xFFFF), picture);
    target = std::move(picture);
}

KSBitmapResource::KSBitmapResource(std::uint32_t id, KSBitmapMaskOption option) : resourceId(id), maskOption(option) {}

KSBitmapResource::KSBitmapResource(const char* name, KSBitmapMaskOption option)
    : fileName(name ? name : ""), maskOption(option)
{
}

KSBitmapResource::~KSBitmapResource() = default;

void KSBitmapResource::Load()
{
    // A picture that failed to load still leaves an image object behind, so this test also stops a
    // second attempt.
    if (maskedImage || bitmap)
        return;
    if (maskOption != kKSBitmapMasked) {
        bitmap = std::make_unique<platform::Image>();
        if (resourceId != 0) {
            LoadScreenCompatibleBitmap(*bitmap, resourceId);
        } else {
            // a file named with the plain option is read as it is, opaque
            BetterBitmap file;
            if (file.LoadFromFile(fileName))
                *bitmap = std::move(file);
        }
        pictureSize = bitmap->Info();
        return;
    }
    if (resourceId != 0)
        maskedImage = std::make_unique<MaskedImage>(resourceId, kWhite);
    else
        maskedImage = std::make_unique<MaskedImage>(fileName, kWhite);
    pictureSize = maskedImage->GetImage().Info();
}

platform::Size KSBitmapResource::GetSize()
{
    Load();
    return {pictureSize.width, pictureSize.height};
}

KSBitmapResourceDC::KSBitmapResourceDC(KSBitmapResource& e) : entry(e)
{
    // Loading has to come first: until then GetMaskedImage is null, and a masked picture would get
    // no maskedDC and draw nothing.
    entry.Load();
    if (entry.GetMaskedImage())
        maskedDC = std::make_unique<MaskedImageDC>(*entry.GetMaskedImage());
}

KSBitmapResourceDC::~KSBitmapResourceDC() = default;

void KSBitmapResourceDC::Draw(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x,
                              std::int32_t y)
{
    if (maskedDC)
        maskedDC->DrawMasked(source, target, x, y);
    else if (const platform::Image* bitmap = entry.GetBitmap())
        target->BitBlt(x, y, source.Width(), source.Height(), *bitmap, source.left, source.top,
                       platform::RasterOp::Copy);
}
