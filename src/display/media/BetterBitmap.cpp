#include "display/media/BetterBitmap.h"

#include "platform/dc.h"
#include "platform/system.h"

#include <optional>

bool BetterBitmap::LoadFromFile(const std::string& path)
{
    if (path.empty())
        return false;
    std::optional<std::string> found;
    if (platform::IsPathSeparator(path.front()))
        found = platform::ToNativePath(path);
    else
        found = platform::FindCaseInsensitive(".", path);
    if (!found)
        return false;
    try {
        platform::Image picture = platform::ReadBmpFile(*found);
        if (picture.IsEmpty())
            return false;
        static_cast<platform::Image&>(*this) = std::move(picture);
        return true;
    } catch (const platform::ImageError&) {
        return false;
    }
}

bool CreateScreenCompatibleBitmap(platform::Image& bitmap, platform::DeviceContext&, std::int32_t width,
                                  std::int32_t height)
{
    // every device context here is 32 bits per pixel, so the picture only needs its size
    if (!bitmap.IsEmpty() || width <= 0 || height <= 0 || width > platform::kMaxImageSide ||
        height > platform::kMaxImageSide)
        return false;
    bitmap = platform::Image(width, height);
    return true;
}
