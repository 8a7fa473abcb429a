/*
 * Turns a sheet of pattern cells into lookup tables and colours map rasters with them. Loading
 * composes, for each zoom, a square 15-bit pattern per raster byte value and a square
 * premultiplied 32-bit picture per overlay; sets loaded from the same file bytes share these
 * read-only tables. The Convert methods then look up each raster byte at the map position wrapped
 * to the pattern size and shade the result for the hour. A conversion before a successful load
 * writes nothing, and a failed load leaves the tables already held in place.
 */
#include "display/map/MapPatternSet.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "display/media/AlphaImage.h"
#include "display/media/BetterBitmap.h"
#include "display/media/DIB.h"

// Indexed by the overlay raster value modulo 11. Entry 0 is not read by ConvertOverlayRaster,
// where tint 0 means the colour already in the output.
const uint8_t MapPatternSet::kTints[11][3] = {
    {244, 235, 190}, {230, 211, 153}, {212, 186, 125}, {204, 170, 102}, {185, 143, 70}, {161, 121, 53},
    {134, 98, 44},   {114, 77, 37},   {102, 62, 31},   {86, 48, 26},    {79, 36, 22},
};

// Packed 15-bit colours, red in bits 10-14, green in 5-9, blue in 0-4, for overlay raster values
// from 240 up. They bypass the overlay pictures but are still shaded like other pixels.
const uint16_t MapPatternSet::kFixedColours[13] = {
    0x1DF4, 0x1D34, 0, 0, 0x6716, 0x1883, 0x3D67, 0x5A0B, 0x5800, 0x71A6, 0x5AD6, 0x4631, 0x7FE0,
};

namespace {

// Sheet rows.
constexpr int kBrokenRow = 13;

// The sixteen bands fill rows 15 to 30 upside down: band 0 is row 30, band 15 is row 15.
int BandRow(int band) { return 30 - band; }

// The sheet row of an area kind (a multiple of 16 below 240, Broken
// combinations taken apart first); -1 for no kind.
int KindRow(int kind)
{
    // Kind 0 falls to the default, so Load leaves the band's own cell uncovered for values 0 to
    // 15. The kinds 80, 112 and 144 have no case here because Load lowers them by 16 before
    // asking.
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

// The cell size follows from six zoom columns, each a cell and a one-pixel line, plus a closing
// line: 6 * (32 + 1) + 1 = 199. The sizes are all powers of two, which the wrapping by mask and
// shift in the Convert methods depends on. A width not listed gives 0, which Load rejects.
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
    // Copies whole strides, row padding included, so both DIBs need the same width and depth.
    for (int32_t y = 0; y < from.GetHeight(); ++y) {
        std::memcpy(to.GetRow(y), from.GetRow(y), size_t(from.GetStride()));
    }
}

// (x * 31 + 128) / 255 without a division: n / 255 is (n + 1 + n / 256) / 256
// for every n below 65535.
inline uint32_t FiveOf(uint32_t x)
{
    // With x = 255, n is 8033 and the result (8034 + 31) >> 8 = 31; with x = 128, n is 4096 and
    // the result 16. The largest n is thus far below the limit of the shortcut.
    const uint32_t n = x * 31 + 128;
    return (n + 1 + (n >> 8)) >> 8;
}

// Ignores the top byte, so a word with alpha packs the same as one without: 0xFFFF8000 gives 31,
// 16 and 0, packed as 0x7E00.
inline uint16_t FifteenOf(uint32_t word)
{
    return uint16_t((FiveOf((word >> 16) & 0xFF) << 10) | (FiveOf((word >> 8) & 0xFF) << 5) | FiveOf(word & 0xFF));
}

// A 24-bit DIB's pixels as 0x00RRGGBB words.
void WordsOf(const DIB& dib, uint32_t* out)
{
    for (int32_t y = 0; y < dib.GetHeight(); ++y) {
        const uint8_t* p = dib.GetRow(y);
        for (int32_t x = 0; x < dib.GetWidth(); ++x, p += 3) {
            *out++ = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    }
}

// Gives the same pixels as WordsOf followed by FifteenOf, straight from the blue, green, red
// bytes. The output is packed without row padding, so the source pointer is taken afresh for each
// row while the output just advances by the width. The two buffers must not overlap.
void StoreFifteenBit(const DIB& dib, uint16_t* __restrict out)
{
    const int32_t width = dib.GetWidth(), height = dib.GetHeight();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* __restrict p = dib.GetRow(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t b = p[3 * x], g = p[3 * x + 1], r = p[3 * x + 2];
            out[x] = uint16_t((FiveOf(r) << 10) | (FiveOf(g) << 5) | FiveOf(b));
        }
        out += width;
    }
}

int ClampZoom(int zoom) { return std::clamp(zoom, 1, 6); }

// Each 5-bit channel in a field of its own, so that four pixels add up
// without carries: blue in bits 0-6, red in 10-16, green in 21-27.
inline uint32_t Spread(uint16_t p) { return (p & 0x7C1Fu) | (uint32_t(p & 0x03E0u) << 16); }
// Takes the sum of four Spread words. The shift pushes each channel's remainder below its field,
// where the masks drop it, so the mean is rounded down: 31 + 31 + 31 + 30 = 123 gives 30.
inline uint16_t MeanOfFour(uint32_t sum)
{
    const uint32_t quarter = sum >> 2;
    return uint16_t((quarter & 0x7C1Fu) | ((quarter >> 16) & 0x03E0u));
}

// The shading of a packed 15-bit pixel on all three channels at once: each
// channel's X / n taken by shifting the word and masking off what crossed
// from the channel above, no sum or difference leaving its field.
template <int Shading>
inline uint16_t ShadeWord(uint32_t p, bool t)
{
    // Twilight takes a quarter off every channel and gives some back to red alone, an eighth or a
    // sixteenth by turns, which warms the picture. A channel of 31 becomes 31 - 7 = 24, and a red
    // of 31 becomes 27 when t is set and 25 when not.
    if constexpr (Shading == MapPatternSet::kTwilight) {
        const uint32_t quarter = (p >> 2) & 0x1CE7u;
        const uint32_t redEighth = (p >> 3) & 0x0C00u, redSixteenth = (p >> 4) & 0x0400u;
        return uint16_t(p - quarter + (t ? redEighth : redSixteenth));
    } else if constexpr (Shading == MapPatternSet::kNight) {
        // Night alternates between two levels near 5/8 of the channel: 31 gives 31 - 7 - 3 = 21
        // when t is set and 15 + 3 = 18 when not. Each part is rounded down on its own, so the
        // masks must match the shifts bit for bit.
        const uint32_t half = (p >> 1) & 0x3DEFu, quarter = (p >> 2) & 0x1CE7u, eighth = (p >> 3) & 0x0C63u;
        return uint16_t(t ? p - quarter - eighth : half + eighth);
    } else {
        return uint16_t(p);
    }
}

}  // namespace

// The single-pixel form of the shading the Convert methods apply; the caller supplies t, which
// they flip from pixel to pixel. An unknown shading returns the pixel unchanged.
uint16_t MapPatternSet::Shade(uint16_t pixel, int shading, bool t)
{
    switch (shading) {
    case kTwilight: return ShadeWord<kTwilight>(pixel, t);
    case kNight: return ShadeWord<kNight>(pixel, t);
    default: return pixel;
    }
}

namespace {

// The last pair of sheet files composed, by their whole bytes, which are all
// that the composition reads; its tables only while some set holds them.
struct LastSheetComposition {
    std::vector<uint8_t> colour, alpha;
    // Weak, so that this record does not keep the large tables alive once the last set using them
    // is gone. The file bytes above do stay, and a later load of the same files then composes
    // again.
    std::weak_ptr<const uint16_t[]> patterns;
    std::weak_ptr<const uint32_t[]> overlays;
    int size = 0;
    int shift = 0;
};

// Guards every field of g_lastSheets. Load holds it for the comparison and for the store but not
// while composing, so two threads may compose the same sheets at once; the later store simply
// replaces the earlier.
std::mutex g_lastSheetsMutex;
LastSheetComposition g_lastSheets;

} // namespace

bool MapPatternSet::Load(const std::string& colourPath, const std::string& alphaPath)
{
    // Both files are read on every call, even when the tables can be shared, because comparing
    // contents is what notices a file changed under the same name.
    std::optional<std::vector<uint8_t>> colourBytes = BetterBitmap::ReadFileBytes(colourPath);
    std::optional<std::vector<uint8_t>> alphaBytes = BetterBitmap::ReadFileBytes(alphaPath);
    if (!colourBytes || !alphaBytes)
        return false;
    {
        std::lock_guard<std::mutex> lock(g_lastSheetsMutex);
        if (*colourBytes == g_lastSheets.colour && *alphaBytes == g_lastSheets.alpha) {
            auto patterns = g_lastSheets.patterns.lock();
            auto overlays = g_lastSheets.overlays.lock();
            // Both tables are needed: if either has expired, the sheets are composed again. The
            // strong pointers taken here keep the tables alive while they are handed to this set.
            if (patterns && overlays) {
                m_patterns = std::move(patterns);
                m_overlays = std::move(overlays);
                m_size = g_lastSheets.size;
                m_shift = g_lastSheets.shift;
                return true;
            }
        }
    }
    AlphaImage sheet;
    try {
        const platform::Image colour = platform::ReadBmp(*colourBytes);
        const platform::Image alpha = platform::ReadBmp(*alphaBytes);
        // An alpha sheet of another size would put the alpha of other cells
        // under these colours.
        if (colour.IsEmpty() || alpha.IsEmpty() || !sheet.LoadPair(colour, alpha, true))
            return false;
    } catch (const platform::ImageError&) {
        return false;
    }
    if (!Load(sheet))
        return false;
    // Recorded only after a successful composition, so a bad pair of files never displaces the
    // last good one. The bytes may be moved out now, as the images have already been read from
    // them.
    std::lock_guard<std::mutex> lock(g_lastSheetsMutex);
    g_lastSheets.colour = std::move(*colourBytes);
    g_lastSheets.alpha = std::move(*alphaBytes);
    g_lastSheets.patterns = m_patterns;
    g_lastSheets.overlays = m_overlays;
    g_lastSheets.size = m_size;
    g_lastSheets.shift = m_shift;
    return true;
}

// Composes everything into local tables and adopts them at the end, so each early return leaves
// the set as it was. Table order is zoom, then value, then pixel row by row, which GetPattern and
// GetOverlay must match.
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
    // The base-2 logarithm of the size, 5 for 32, so that a row's offset in a cell is a shift
    // instead of a multiplication.
    int shift = 0;
    while ((1 << shift) < size) {
        ++shift;
    }
    const size_t area = size_t(size) * size;
    // every entry is written below, overlay 0 as zeros
    auto patterns = std::make_unique_for_overwrite<uint16_t[]>(area * kZooms * kRasterValues);
    auto overlays = std::make_unique_for_overwrite<uint32_t[]>(area * kZooms * kOverlays);

    DIB base[16], baseBroken[16];
    // The bands are kept in two forms, index 1 having Broken on top: 24-bit words for blending at
    // full precision, and finished 15-bit pixels for copying where nothing covers them.
    std::vector<uint32_t> under[2][16];
    std::vector<uint16_t> under15[2][16];
    for (int k = 0; k < 2; ++k) {
        for (int band = 0; band < 16; ++band) {
            under[k][band].resize(area);
            under15[k][band].resize(area);
        }
    }
    for (int c = 0; c < kZooms; ++c) {
        AlphaImage cells[kSheetRows];
        for (int r = 0; r < kSheetRows; ++r) {
            // Skips the separating line before each cell: at size 32, column 2 and row 3 start at
            // left 67 and top 100.
            const int32_t left = (size + 1) * c + 1, top = (size + 1) * r + 1;
            cells[r].CopyRect(sheet, {left, top, left + size, top + size});
        }

        uint32_t* overlay = overlays.get() + area * size_t(c) * kOverlays;
        // Overlay 0 is fully transparent, so raster values 0 to 10 show just the tint or the
        // colour below. The memory was left uninitialised, which makes this fill necessary.
        std::fill_n(overlay, area, 0u);
        for (int j = 1; j < kOverlays; ++j) {
            AlphaImage composed;
            composed.Create(size, size);
            composed.BlendPremultipliedOver(cells[kOverlayRows[j]]);
            // These share a sheet row with the overlay just before them (4, 6 and 8) and differ
            // from it by the Broken cell laid on top.
            if (j == 5 || j == 7 || j == 9) {
                composed.BlendPremultipliedOver(cells[kBrokenRow]);
            }
            std::copy(composed.GetPixels(), composed.GetPixels() + area, overlay + area * size_t(j));
        }

        // each band's cell as opaque colours, alone and with Broken over it
        uint16_t* pattern = patterns.get() + area * size_t(c) * kRasterValues;
        for (int band = 0; band < 16; ++band) {
            cells[BandRow(band)].ToDIB(base[band]);
            baseBroken[band].Create(size, size, 24);
            // Broken is drawn into a copy because the plain band is still needed for the kinds
            // without it.
            CopyRows(base[band], baseBroken[band]);
            cells[kBrokenRow].DrawPremultipliedOver(baseBroken[band]);
            WordsOf(base[band], under[0][band].data());
            WordsOf(baseBroken[band], under[1][band].data());
            StoreFifteenBit(base[band], under15[0][band].data());
            StoreFifteenBit(baseBroken[band], under15[1][band].data());
        }
        // a kind's cell over them: where the cell is clear the colour below
        // stays, where it is opaque its own colour shows, and only between
        // are the two composed (the same words DrawPremultipliedOver gives)
        for (int v = 0; v < 240; ++v) {
            const int band = v % 16;
            int kind = v - band;
            // Value 85 is band 5 with kind 80: Broken goes over the band first, then kind 64 (row
            // 8) over both. Without lowering the kind, KindRow would find no row and the area
            // would be lost.
            const int brokenUnder = (kind == 80 || kind == 112 || kind == 144) ? 1 : 0;
            if (brokenUnder) {
                kind -= 16;
            }
            uint16_t* out = pattern + area * size_t(v);
            const uint16_t* below15 = under15[brokenUnder][band].data();
            const int row = KindRow(kind);
            if (row < 0) {
                std::copy_n(below15, area, out);
                continue;
            }
            const uint32_t* below = under[brokenUnder][band].data();
            const uint32_t* over = cells[row].GetPixels();
            for (size_t i = 0; i < area; ++i) {
                const uint32_t s = over[i];
                if (s == 0) {
                    out[i] = below15[i];
                } else if ((s >> 24) == 255) {
                    out[i] = FifteenOf(s);
                } else {
                    // WordsOf leaves the top byte zero, so full alpha is set on the colour below
                    // to make it an opaque base for the blend.
                    out[i] = FifteenOf(PremultipliedOver(below[i] | 0xFF000000u, s));
                }
            }
        }
        // Special values carry no band: their cell alone is the whole pattern.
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

// Returns the first pixel of a square of m_size by m_size, or null when nothing is loaded or the
// value is out of range. A zoom outside 1 to 6 is clamped, not refused. The pointer is valid only
// while some set holds these tables.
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
    // Filled for all 256 bytes so that the inner loops can index with a raw raster byte and need
    // no range check.
    const uint16_t* of[256];
    PatternTable(const MapPatternSet& set, int zoom)
    {
        for (int v = 0; v < 256; ++v) {
            of[v] = set.GetPattern(zoom, v < MapPatternSet::kRasterValues ? v : 0);
        }
    }
};

template <int Shading, typename Pixel>
void ShadedRows(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t* out, Pixel pixel)
{
    const int32_t width = right - left;
    // Rows are padded to an even number of 16-bit words, which keeps them 4-byte aligned as DIB
    // rows are. The spare word is not written.
    const int32_t stride = width + (width & 1);
    for (int32_t y = top; y < bottom; ++y) {
        uint16_t* o = out + size_t(y - top) * size_t(stride);
        // Makes a checkerboard of the two shading levels. It starts from the parity of y at the
        // left edge whatever left is, so neighbouring rectangles continue it when their left edges
        // are even, as those of 256-pixel tiles are.
        bool t = (y & 1) != 0;
        for (int32_t x = left; x < right; ++x) {
            // The callback gets the pixel the output held before it is overwritten;
            // ConvertOverlayRaster relies on this to blend with the picture below.
            o[x - left] = ShadeWord<Shading>(pixel(x, y, o[x - left]), t);
            t = !t;
        }
    }
}

// Each output pixel from pixel (x, y, what the output holds), shaded; rows of
// (right - left) words and a spare one when that is odd.
template <typename Pixel>
void ForEachOutputPixel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t* out, int shading,
                        Pixel pixel)
{
    // The choice is made once here, outside the loops, so each instantiation runs with its shading
    // fixed at compile time.
    switch (shading) {
    case MapPatternSet::kTwilight:
        ShadedRows<MapPatternSet::kTwilight>(left, top, right, bottom, out, pixel);
        break;
    case MapPatternSet::kNight:
        ShadedRows<MapPatternSet::kNight>(left, top, right, bottom, out, pixel);
        break;
    default:
        ShadedRows<MapPatternSet::kNoShading>(left, top, right, bottom, out, pixel);
        break;
    }
}

}  // namespace

// Takes one byte per output pixel, with no padding between raster rows although the output may
// have it. An invalid shading or an empty rectangle leaves the output untouched.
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
        // The position is wrapped in map pixels, not counted from the rectangle's corner, so
        // patterns run on without a seam between tiles. At size 32, x = 70 reads column 6, and x =
        // -1 reads column 31.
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
        // Each output pixel covers a 2 by 2 block of a raster twice as wide and high. For a width
        // of 4, the pixel at column 3 of row 1 starts at byte 2 * 8 + 6 = 22 and reads 22, 23, 30
        // and 31.
        const uint8_t* s = raster + 2 * size_t(y - top) * rowLength + 2 * size_t(x - left);
        const int32_t at = ((y & mask) << m_shift) + (x & mask);
        // Raster bytes are codes and cannot be averaged, so each is turned into its colour first.
        // All four use the same pattern position, which smooths edges between areas but keeps the
        // pattern itself sharp.
        return MeanOfFour(Spread(table.of[s[0]][at]) + Spread(table.of[s[1]][at]) +
                          Spread(table.of[s[rowLength]][at]) + Spread(table.of[s[rowLength + 1]][at]));
    });
}

// Like ConvertRaster2x without shading, but the four samples of an output pixel lie together in
// the raster: for a width of 4, column 3 of row 1 reads bytes 28 to 31.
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

// The output must already hold the picture below, since tint 0 blends with it. Shading is applied
// to the blended result, so a picture that was shaded beforehand would be darkened a second time.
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
        // The byte is overlay * 11 + tint: 58 is overlay 5 over tint 3. An overlay number beyond
        // the table counts as transparent and leaves just the tint or the colour below.
        const int tint = v % 11;
        const int index = v / 11;
        const uint32_t s = index < kOverlays ? overlays[index][((y & mask) << m_shift) + (x & mask)] : 0;
        const uint32_t a = s >> 24;
        const uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
        uint32_t r, g, b;
        if (tint != 0) {
            const uint8_t* c = kTints[tint];
            // The overlay is premultiplied, so only the colour below is scaled by 255 - a. The
            // shift by 11 divides by 256 and drops 8 bits to 5 in one step: an opaque 255 gives
            // 65280 >> 11 = 31.
            r = (c[0] * (255 - a) + sr * 256) >> 11;
            g = (c[1] * (255 - a) + sg * 256) >> 11;
            b = (c[2] * (255 - a) + sb * 256) >> 11;
        } else {
            // Here the colour below is already 5-bit, so the 8-bit overlay channel is weighted by
            // 32 instead of 256 to bring both to one scale before the shift by 8.
            r = (((d >> 10) & 31u) * (255 - a) + sr * 32) >> 8;
            g = (((d >> 5) & 31u) * (255 - a) + sg * 32) >> 8;
            b = ((d & 31u) * (255 - a) + sb * 32) >> 8;
        }
        // The cap at 31 keeps a channel from spilling into the bits of its neighbour.
        return uint16_t((std::min(r, 31u) << 10) | (std::min(g, 31u) << 5) | std::min(b, 31u));
    });
}
