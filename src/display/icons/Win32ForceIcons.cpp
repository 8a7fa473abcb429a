#include "display/icons/Win32ForceIcons.h"

#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRImage.h"

Win32ForceIcons::Win32ForceIcons() : GameIcons(kUnitSheetBitmap) {}

Win32ForceIcons& Win32ForceIcons::GetInstance()
{
    static Win32ForceIcons icons;
    return icons;
}

bool Win32ForceIcons::ConvertImageToBitmap(ZRImage& image, BetterBitmap& bitmap)
{
    platform::DeviceContext screen;
    if (!CreateScreenCompatibleBitmap(bitmap, screen, image.GetWidth(), image.GetHeight()))
        return false;
    platform::DeviceContext memory;
    const platform::DrawSurface before = memory.Select(bitmap);
    // Only the rows that the block holds: a damaged record may hold fewer than its height.
    int rows = 0;
    if (const uint16_t* words = image.GetPixels(rows)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(words);
        const int wordsPerRow = image.GetRowBytes() / 2;
        auto widen = [](unsigned v) { return static_cast<uint8_t>(v * 255 / 31); };
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < image.GetWidth(); ++j) {
                // stored high byte first
                const uint8_t* p = bytes + 2 * (static_cast<size_t>(j) + static_cast<size_t>(i) * wordsPerRow);
                const unsigned v = (static_cast<unsigned>(p[0]) << 8) | p[1];
                memory.SetPixel(j, i, platform::RGB(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31)));
            }
        image.ReleasePixels();
    }
    memory.Select(before);
    return true;
}
