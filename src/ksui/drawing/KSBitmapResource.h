#pragma once
// One picture of the library, taken from a bitmap resource or a picture file
// when it is first needed, and the device context that draws parts of it.
#include "platform/geom.h"
#include "platform/image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class DeviceContext;
}
class MaskedImage;
class MaskedImageDC;

enum KSBitmapMaskOption : int {
    kKSBitmapMasked = 0, // white (0xFFFFFF) is transparent
    kKSBitmapPlain = 1,  // any non-zero value: opaque
};

// Gives the target a screen-compatible copy of the bitmap resource of that id
// (its low 16 bits), found in the program's resources before the libraries'.
// Leaves the target empty when there is no such resource.
void LoadScreenCompatibleBitmap(platform::Image& target, std::uint32_t id);

class KSBitmapResource {
public:
    KSBitmapResource(std::uint32_t resourceId, KSBitmapMaskOption option);
    KSBitmapResource(const char* fileName, KSBitmapMaskOption option);
    KSBitmapResource(const KSBitmapResource&) = delete;
    KSBitmapResource& operator=(const KSBitmapResource&) = delete;
    ~KSBitmapResource();

    // Loads once. A picture that cannot be loaded is empty (0 x 0) and draws nothing.
    void Load();
    platform::Size GetSize();

    std::uint32_t GetResourceId() const { return resourceId; }
    const std::string& GetFileName() const { return fileName; }
    KSBitmapMaskOption GetMaskOption() const { return maskOption; }
    bool IsMasked() const { return maskOption == kKSBitmapMasked; }
    // Null before loading.
    const MaskedImage* GetMaskedImage() const { return maskedImage.get(); }
    const platform::Image* GetBitmap() const { return bitmap.get(); }

private:
    std::uint32_t resourceId = 0;
    std::string fileName;
    std::unique_ptr<MaskedImage> maskedImage;
    std::unique_ptr<platform::Image> bitmap;
    platform::BitmapInfo pictureSize;
    KSBitmapMaskOption maskOption;
};

// Made for one drawing: holds a loaded entry.
class KSBitmapResourceDC {
public:
    explicit KSBitmapResourceDC(KSBitmapResource& entry);
    KSBitmapResourceDC(const KSBitmapResourceDC&) = delete;
    KSBitmapResourceDC& operator=(const KSBitmapResourceDC&) = delete;
    ~KSBitmapResourceDC();

    // Copies the source rectangle of the picture to (x, y) of the target at its
    // size; a masked picture leaves the target as it was where it is white. Only
    // what lies inside the picture is copied.
    void Draw(const platform::Rect& source, platform::DeviceContext* target, std::int32_t x, std::int32_t y);

private:
    KSBitmapResource& entry;
    std::unique_ptr<MaskedImageDC> maskedDC;
};
