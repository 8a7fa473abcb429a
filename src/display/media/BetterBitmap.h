#pragma once
// The program's bitmaps: 32-bit images in the display's format, loaded from
// bitmap files or made for drawing into.
#include "platform/image.h"

#include <cstdint>
#include <string>

namespace platform {
class DeviceContext;
}

class BetterBitmap : public platform::Image {
public:
    BetterBitmap() = default;

    // Loads a bitmap file; a relative path is taken below the working directory,
    // its names matched without regard to letter case ("\" accepted). False, and
    // nothing attached, when the file cannot be read as a bitmap.
    bool LoadFromFile(const std::string& path);
};

// Gives an empty bitmap a new picture of the given size in the device
// context's format (black at first). False, leaving the bitmap as it was, when
// it already holds a picture or the size is not one a bitmap can have.
bool CreateScreenCompatibleBitmap(platform::Image& bitmap, platform::DeviceContext& dc, std::int32_t width,
                                  std::int32_t height);
