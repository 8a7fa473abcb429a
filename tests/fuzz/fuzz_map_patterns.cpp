// The map's pattern sheets and the layer rasters they colour, from untrusted
// bytes. The first byte chooses: even, a pair of sheet files (a 32-bit length,
// the colour file's bytes, the alpha file's bytes) that must load or be refused
// leaving the set as it was; odd, a raster (a damaged cache file's) coloured by
// every conversion of a set built in code, whatever its bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "display/map/MapPatternSet.h"
#include "display/media/AlphaImage.h"

namespace {

// A sheet of 32-pixel cells, each pixel of its own colour and alpha.
const MapPatternSet& BuiltSet()
{
    static MapPatternSet set;
    if (!set.IsLoaded()) {
        AlphaImage sheet;
        sheet.Create(199, 40 * 33 + 1);
        for (int32_t y = 0; y < sheet.GetHeight(); ++y)
            for (int32_t x = 0; x < sheet.GetWidth(); ++x) {
                const uint32_t a = uint32_t(x * 7 + y * 3) & 0xFF;
                sheet.SetPixel(x, y, (a << 24) | (((a * uint32_t(x)) / 199) << 16) | (((a * uint32_t(y)) / 1321) << 8));
            }
        if (!set.Load(sheet))
            __builtin_trap();
    }
    return set;
}

void Sheets(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    uint32_t length;
    std::memcpy(&length, data, 4);
    data += 4;
    size -= 4;
    if (length > size)
        length = uint32_t(size);
    const std::string& colour = fuzz::ScratchPath(".colour.bmp");
    const std::string& alpha = fuzz::ScratchPath(".alpha.bmp");
    if (!fuzz::WriteFile(colour, data, length) || !fuzz::WriteFile(alpha, data + length, size - length))
        return;
    MapPatternSet set;
    if (!set.Load(colour, alpha)) {
        if (set.IsLoaded())
            __builtin_trap();
        return;
    }
    const uint8_t raster[4] = {0, 117, 240, 252};
    uint16_t out[4];
    set.ConvertRaster(1, 0, 0, 2, 2, raster, out, 2);
}

void Raster(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const int zoom = int(data[0] % 8);
    const int shading = int(data[1] % 4);
    const int32_t width = 1 + data[2] % 16;
    data += 3;
    size -= 3;
    const int32_t height = int32_t(size / size_t(4 * width));
    if (height == 0)
        return;
    const int32_t left = int32_t(data[0]) - 128, top = int32_t(size % 97) - 48;
    const MapPatternSet& set = BuiltSet();
    std::vector<uint16_t> out(size_t(width + 1) * size_t(height));
    set.ConvertRaster(zoom, left, top, left + width, top + height, data, out.data(), shading);
    set.ConvertOverlayRaster(zoom, left, top, left + width, top + height, data, out.data(), shading);
    set.ConvertRaster2x(zoom, left, top, left + width / 2, top + height / 2, data, out.data(), shading);
    set.ConvertRasterPacked2x(zoom, left, top, left + width, top + height, data, out.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        Sheets(data + 1, size - 1);
    else
        Raster(data + 1, size - 1);
    return 0;
}
