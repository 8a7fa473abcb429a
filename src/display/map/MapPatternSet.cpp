#include "display/map/MapPatternSet.h"

#include <algorithm>
#include <cstring>

#include "display/media/AlphaImage.h"
#include "display/media/DIB.h"

const uint8_t MapPatternSet::kTints[11][3] = {
    {244, 235, 190}, {230, 211, 153}, {212, 186, 125}, {204, 170, 102}, {185, 143, 70}, {161, 121, 53},
    {134, 98, 44},   {114, 77, 37},   {102, 62, 31},   {86, 48, 26},    {79, 36, 22},
};

const uint16_t MapPatternSet::kFixedColours[13] = {
    0x1DF4, 0x1D34, 0, 0, 0x6716, 0x1883, 0x3D67, 0x5A0B, 0x5800, 0x71A6, 0x5AD6, 0x4631, 0x7FE0,
};

namespace {

// Sheet rows.
constexpr int kBrokenRow = 13;

int BandRow(int band) { return 30 - band; }

// The sheet row of an area kind (a multiple of 16 below 240, Broken
// combinations taken apart first); -1 for no kind.
int KindRow(int kind)
{
    switch (kind) {
    case 16: return 14;
    case 32: return 12;
    case 48: return 13;
    case 64: return 8;
    case 96: return 7;
    case 128: return 6;
    case 160: return 5;
    case 176: return 4;
    case 192: return 3;
    case 208: return 2;
    case 224: return 0;
    default: return -1;
    }
}

// The rows of the special values 240 to 252.
constexpr int kSpecialRows[13] = {9, 32, 1, 33, 10, 34, 35, 36, 37, 38, 39, 31, 11};

// The rows of overlays 1 to 14 (index 0 unused).
constexpr int kOverlayRows[15] = {-1, 14, 12, 13, 8, 8, 7, 7, 6, 6, 5, 4, 3, 2, 0};

int SizeForWidth(int width)
{
    switch (width) {
    case 199: return 32;
    case 391: return 64;
    case 775: return 128;
    case 1543: return 256;
    default: return 0;
    }
}

// Two 24-bit DIBs of one size: the rows of one copied into the other.
void CopyRows(const DIB& from, DIB& to)
{
    for (int32_t y = 0; y < from.GetHeight(); ++y) {
        std::memcpy(to.GetRow(y), from.GetRow(y), size_t(from.GetStride()));
    }
}

struct FiveBits {
    uint16_t table[256];
    FiveBits()
    {
        for (uint32_t x = 0; x < 256; ++x) {
            table[x] = MapPatternSet::ToFive(x);
        }
    }
};

void StoreFifteenBit(const DIB& dib, uint16_t* out)
{
    static const FiveBits five;
    for (int32_t y = 0; y < dib.GetHeight(); ++y) {
        const uint8_t* p = dib.GetRow(y);
        for (int32_t x = 0; x < dib.GetWidth(); ++x, p += 3) {
            *out++ = uint16_t((five.table[p[2]] << 10) | (five.table[p[1]] << 5) | five.table[p[0]]);
        }
    }
}

int ClampZoom(int zoom) { return std::clamp(zoom, 1, 6); }

// Each 5-bit channel in a field of its own, so that four pixels add up
// without carries: blue in bits 0-6, red in 10-16, green in 21-27.
inline uint32_t Spread(uint16_t p) { return (p & 0x7C1Fu) | (uint32_t(p & 0x03E0u) << 16); }
inline uint16_t MeanOfFour(uint32_t sum)
{
    const uint32_t quarter = sum >> 2;
    return uint16_t((quarter & 0x7C1Fu) | ((quarter >> 16) & 0x03E0u));
}

}  // namespace

uint16_t MapPatternSet::Shade(uint16_t pixel, int shading, bool t)
{
    uint32_t r = (pixel >> 10) & 31, g = (pixel >> 5) & 31, b = pixel & 31;
    if (shading == kTwilight) {
        g = g - g / 4;
        b = b - b / 4;
        r = t ? r - r / 4 + r / 8 : r - r / 4 + r / 16;
    } else if (shading == kNight) {
        auto dim = [t](uint32_t x) { return t ? x - x / 4 - x / 8 : x / 2 + x / 8; };
        r = dim(r);
        g = dim(g);
        b = dim(b);
    } else {
        return pixel;
    }
    return uint16_t((r << 10) | (g << 5) | b);
}

bool MapPatternSet::Load(const std::string& colourPath, const std::string& alphaPath)
{
    AlphaImage sheet;
    // An alpha sheet of another size would put the alpha of other cells
    // under these colours.
    if (!sheet.LoadPair(colourPath, alphaPath, true)) {
        return false;
    }
    return Load(sheet);
}

bool MapPatternSet::Load(const AlphaImage& sheet)
{
    const int size = SizeForWidth(sheet.GetWidth());
    if (size == 0) {
        return false;
    }
    // A short sheet would leave the lower rows' cells outside the picture.
    if (sheet.GetHeight() < kSheetRows * (size + 1) + 1) {
        return false;
    }
    int shift = 0;
    while ((1 << shift) < size) {
        ++shift;
    }
    const size_t area = size_t(size) * size;
    auto patterns = std::make_unique<uint16_t[]>(area * kZooms * kRasterValues);
    auto overlays = std::make_unique<uint32_t[]>(area * kZooms * kOverlays);

    DIB work, base[16], baseBroken[16];
    if (!work.Create(size, size, 24)) {
        return false;
    }
    for (int c = 0; c < kZooms; ++c) {
        AlphaImage cells[kSheetRows];
        for (int r = 0; r < kSheetRows; ++r) {
            const int32_t left = (size + 1) * c + 1, top = (size + 1) * r + 1;
            cells[r].CopyRect(sheet, {left, top, left + size, top + size});
        }

        uint32_t* overlay = overlays.get() + area * size_t(c) * kOverlays;
        for (int j = 1; j < kOverlays; ++j) {
            AlphaImage composed;
            composed.Create(size, size);
            composed.BlendPremultipliedOver(cells[kOverlayRows[j]]);
            if (j == 5 || j == 7 || j == 9) {
                composed.BlendPremultipliedOver(cells[kBrokenRow]);
            }
            std::copy(composed.GetPixels(), composed.GetPixels() + area, overlay + area * size_t(j));
        }

        uint16_t* pattern = patterns.get() + area * size_t(c) * kRasterValues;
        for (int band = 0; band < 16; ++band) {
            cells[BandRow(band)].ToDIB(base[band]);
            baseBroken[band].Create(size, size, 24);
            CopyRows(base[band], baseBroken[band]);
            cells[kBrokenRow].DrawPremultipliedOver(baseBroken[band]);
        }
        for (int v = 0; v < 240; ++v) {
            const int band = v % 16;
            int kind = v - band;
            const bool brokenUnder = kind == 80 || kind == 112 || kind == 144;
            if (brokenUnder) {
                kind -= 16;
            }
            CopyRows(brokenUnder ? baseBroken[band] : base[band], work);
            const int row = KindRow(kind);
            if (row >= 0) {
                cells[row].DrawPremultipliedOver(work);
            }
            StoreFifteenBit(work, pattern + area * size_t(v));
        }
        for (int v = 240; v < kRasterValues; ++v) {
            DIB special;
            cells[kSpecialRows[v - 240]].ToDIB(special);
            StoreFifteenBit(special, pattern + area * size_t(v));
        }
    }
    m_patterns = std::move(patterns);
    m_overlays = std::move(overlays);
    m_size = size;
    m_shift = shift;
    return true;
}

const uint16_t* MapPatternSet::GetPattern(int zoom, int value) const
{
    if (!m_patterns || value < 0 || value >= kRasterValues) {
        return nullptr;
    }
    const size_t area = size_t(m_size) * m_size;
    return m_patterns.get() + area * (size_t(ClampZoom(zoom) - 1) * kRasterValues + size_t(value));
}

const uint32_t* MapPatternSet::GetOverlay(int zoom, int index) const
{
    if (!m_overlays || index < 0 || index >= kOverlays) {
        return nullptr;
    }
    const size_t area = size_t(m_size) * m_size;
    return m_overlays.get() + area * (size_t(ClampZoom(zoom) - 1) * kOverlays + size_t(index));
}

namespace {

// The pattern of every byte value at one zoom; bytes that no raster value
// has read the pattern of 0.
struct PatternTable {
    const uint16_t* of[256];
    PatternTable(const MapPatternSet& set, int zoom)
    {
        for (int v = 0; v < 256; ++v) {
            of[v] = set.GetPattern(zoom, v < MapPatternSet::kRasterValues ? v : 0);
        }
    }
};

template <typename Pixel>
void ForEachOutputPixel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t* out, int shading,
                        Pixel pixel)
{
    const int32_t width = right - left;
    const int32_t stride = width + (width & 1);
    for (int32_t y = top; y < bottom; ++y) {
        uint16_t* o = out + size_t(y - top) * size_t(stride);
        bool t = (y & 1) != 0;
        for (int32_t x = left; x < right; ++x) {
            const uint16_t p = pixel(x, y, o[x - left]);
            o[x - left] = shading == MapPatternSet::kNoShading ? p : MapPatternSet::Shade(p, shading, t);
            t = !t;
        }
    }
}

}  // namespace

void MapPatternSet::ConvertRaster(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  const uint8_t* raster, uint16_t* out, int shading) const
{
    if (!IsLoaded() || shading < kNoShading || shading > kNight || right <= left || bottom <= top) {
        return;
    }
    const PatternTable table(*this, zoom);
    const int32_t mask = m_size - 1;
    const int32_t width = right - left;
    ForEachOutputPixel(left, top, right, bottom, out, shading, [&](int32_t x, int32_t y, uint16_t) {
        const uint8_t v = raster[size_t(y - top) * size_t(width) + size_t(x - left)];
        return table.of[v][((y & mask) << m_shift) + (x & mask)];
    });
}

void MapPatternSet::ConvertRaster2x(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    const uint8_t* raster, uint16_t* out, int shading) const
{
    if (!IsLoaded() || shading < kNoShading || shading > kNight || right <= left || bottom <= top) {
        return;
    }
    const PatternTable table(*this, zoom);
    const int32_t mask = m_size - 1;
    const size_t rowLength = 2 * size_t(right - left);
    ForEachOutputPixel(left, top, right, bottom, out, shading, [&](int32_t x, int32_t y, uint16_t) {
        const uint8_t* s = raster + 2 * size_t(y - top) * rowLength + 2 * size_t(x - left);
        const int32_t at = ((y & mask) << m_shift) + (x & mask);
        return MeanOfFour(Spread(table.of[s[0]][at]) + Spread(table.of[s[1]][at]) +
                          Spread(table.of[s[rowLength]][at]) + Spread(table.of[s[rowLength + 1]][at]));
    });
}

void MapPatternSet::ConvertRasterPacked2x(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                          const uint8_t* raster, uint16_t* out) const
{
    if (!IsLoaded() || right <= left || bottom <= top) {
        return;
    }
    const PatternTable table(*this, zoom);
    const int32_t mask = m_size - 1;
    const size_t width = size_t(right - left);
    ForEachOutputPixel(left, top, right, bottom, out, kNoShading, [&](int32_t x, int32_t y, uint16_t) {
        const uint8_t* s = raster + 4 * (size_t(y - top) * width + size_t(x - left));
        const int32_t at = ((y & mask) << m_shift) + (x & mask);
        return MeanOfFour(Spread(table.of[s[0]][at]) + Spread(table.of[s[1]][at]) + Spread(table.of[s[2]][at]) +
                          Spread(table.of[s[3]][at]));
    });
}

void MapPatternSet::ConvertOverlayRaster(int zoom, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         const uint8_t* raster, uint16_t* out, int shading) const
{
    if (!IsLoaded() || shading < kNoShading || shading > kNight || right <= left || bottom <= top) {
        return;
    }
    const uint32_t* overlays[kOverlays];
    for (int j = 0; j < kOverlays; ++j) {
        overlays[j] = GetOverlay(zoom, j);
    }
    const int32_t mask = m_size - 1;
    const size_t width = size_t(right - left);
    ForEachOutputPixel(left, top, right, bottom, out, shading, [&](int32_t x, int32_t y, uint16_t d) -> uint16_t {
        const uint8_t v = raster[size_t(y - top) * width + size_t(x - left)];
        if (v >= 240) {
            return v < kRasterValues ? kFixedColours[v - 240] : uint16_t(0);
        }
        const int tint = v % 11;
        const int index = v / 11;
        const uint32_t s = index < kOverlays ? overlays[index][((y & mask) << m_shift) + (x & mask)] : 0;
        const uint32_t a = s >> 24;
        const uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
        uint32_t r, g, b;
        if (tint != 0) {
            const uint8_t* c = kTints[tint];
            r = (c[0] * (255 - a) + sr * 256) >> 11;
            g = (c[1] * (255 - a) + sg * 256) >> 11;
            b = (c[2] * (255 - a) + sb * 256) >> 11;
        } else {
            r = (((d >> 10) & 31u) * (255 - a) + sr * 32) >> 8;
            g = (((d >> 5) & 31u) * (255 - a) + sg * 32) >> 8;
            b = ((d & 31u) * (255 - a) + sb * 32) >> 8;
        }
        return uint16_t((std::min(r, 31u) << 10) | (std::min(g, 31u) << 5) | std::min(b, 31u));
    });
}
