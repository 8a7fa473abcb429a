// The pattern set: sheets of the four widths and at least 40 rows of cells are
// composed into patterns and overlays; every other sheet is refused and the
// patterns in use stay. Conversions colour rasters by map position, smooth at
// double resolution, shade for twilight and night, and lay overlays on tints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "display/map/MapPatternSet.h"
#include "display/media/AlphaImage.h"
#include "platform/image.h"
#include "support/MapSupport.h"

namespace {

constexpr int kSize = 32;
constexpr int kWidth = 6 * (kSize + 1) + 1;  // 199

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// A sheet whose cells tell their zoom column and row: base rows opaque in a
// colour of their own that runs along x, so that positions can be told apart;
// the area rows premultiplied, half their pixels (a checker) at alpha 128.
AlphaImage MakeSheet(int rows = MapPatternSet::kSheetRows, int width = kWidth)
{
    AlphaImage sheet;
    sheet.Create(width, rows * (kSize + 1) + 1);
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < rows; ++r) {
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const bool area = r <= 8 || (r >= 12 && r <= 14);
                    uint32_t pixel;
                    if (!area) {
                        pixel = Argb(255, uint32_t(r * 6), uint32_t(c * 40 + x), uint32_t(y * 7));
                    } else if ((x + y) % 2 == 0) {
                        pixel = Argb(128, uint32_t(r * 8), uint32_t(100 - c), 64);
                    } else {
                        pixel = 0;
                    }
                    sheet.SetPixel((kSize + 1) * c + 1 + x, (kSize + 1) * r + 1 + y, pixel);
                }
            }
        }
    }
    return sheet;
}

uint32_t Cell(const AlphaImage& sheet, int c, int r, int x, int y)
{
    return sheet.GetPixel((kSize + 1) * c + 1 + (x & (kSize - 1)), (kSize + 1) * r + 1 + (y & (kSize - 1)));
}

uint16_t PatternFifteen(uint32_t argb)
{
    return uint16_t((MapPatternSet::ToFive((argb >> 16) & 0xFF) << 10) |
                    (MapPatternSet::ToFive((argb >> 8) & 0xFF) << 5) | MapPatternSet::ToFive(argb & 0xFF));
}

// Opaque base, then layers composed over it with premultiplied alpha.
uint16_t Composed(uint32_t base, std::initializer_list<uint32_t> over)
{
    uint32_t p = base | 0xFF000000u;
    for (uint32_t o : over) {
        p = PremultipliedOver(p, o);
    }
    return PatternFifteen(p);
}

class PatternSetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(set.Load(sheet)); }
    AlphaImage sheet = MakeSheet();
    MapPatternSet set;
};

}  // namespace

TEST_F(PatternSetTest, RefusesSheetsOfOtherWidthsShortSheetsAndOddAlphaSheets)
{
    const uint16_t before = set.GetPattern(1, 0)[0];
    const uint16_t* table = set.GetPattern(1, 0);
    EXPECT_FALSE(set.Load(MakeSheet(40, 200)));
    EXPECT_FALSE(set.Load(MakeSheet(39)));
    EXPECT_EQ(set.GetPattern(1, 0), table);
    EXPECT_EQ(set.GetPattern(1, 0)[0], before);
    EXPECT_EQ(set.GetPatternSize(), 32);
    EXPECT_EQ(set.GetPatternShift(), 5);

    // from files: a pair of the right size loads, an alpha sheet of another
    // size does not, and neither does a missing file
    maptest::TempFolder folder;
    platform::Image colour(kWidth, 40 * 33 + 1), alpha(kWidth, 40 * 33 + 1), wide(kWidth + 5, 40 * 33 + 1);
    for (int y = 0; y < colour.Height(); ++y) {
        for (int x = 0; x < colour.Width(); ++x) {
            colour.SetPixelWord(x, y, sheet.GetPixel(x, y) & 0xFFFFFF);
            alpha.SetPixelWord(x, y, (sheet.GetPixel(x, y) >> 24) * 0x010101u);
        }
    }
    ASSERT_TRUE(platform::WriteBmpFile(colour, folder.File("MapPat.bmp")));
    ASSERT_TRUE(platform::WriteBmpFile(alpha, folder.File("MapPatA.bmp")));
    ASSERT_TRUE(platform::WriteBmpFile(wide, folder.File("Wide.bmp")));
    MapPatternSet fromFiles;
    EXPECT_FALSE(fromFiles.Load(folder.File("MapPat.bmp"), folder.File("Wide.bmp")));
    EXPECT_FALSE(fromFiles.Load(folder.File("MapPat.bmp"), folder.File("None.bmp")));
    EXPECT_FALSE(fromFiles.IsLoaded());
    ASSERT_TRUE(fromFiles.Load(folder.File("MapPat.bmp"), folder.File("MapPatA.bmp")));
    EXPECT_EQ(std::vector<uint16_t>(fromFiles.GetPattern(3, 117), fromFiles.GetPattern(3, 117) + kSize * kSize),
              std::vector<uint16_t>(set.GetPattern(3, 117), set.GetPattern(3, 117) + kSize * kSize));
}

TEST_F(PatternSetTest, EachRasterValueComposesItsCells)
{
    struct Case {
        int zoom, value, x, y;
        uint16_t expected;
    };
    const Case cases[] = {
        // value 0: altitude band 0, sheet row 30
        {1, 0, 3, 4, Composed(Cell(sheet, 0, 30, 3, 4), {})},
        // 117 = 112 + 5: woods (row 7) over broken (row 13) over band 5 (row 25)
        {2, 117, 4, 6, Composed(Cell(sheet, 1, 25, 4, 6), {Cell(sheet, 1, 13, 4, 6), Cell(sheet, 1, 7, 4, 6)})},
        {2, 117, 5, 6, Composed(Cell(sheet, 1, 25, 5, 6), {})},  // a transparent pixel of both
        // broken alone (48) is its own kind over the band
        {6, 48 + 2, 0, 0, Composed(Cell(sheet, 5, 28, 0, 0), {Cell(sheet, 5, 13, 0, 0)})},
        // town on band 15
        {4, 192 + 15, 7, 9, Composed(Cell(sheet, 3, 15, 7, 9), {Cell(sheet, 3, 3, 7, 9)})},
        // specials are their cell alone: water, road, beach
        {1, 240, 9, 1, Composed(Cell(sheet, 0, 9, 9, 1), {})},
        {5, 249, 31, 31, Composed(Cell(sheet, 4, 38, 31, 31), {})},
        {3, 252, 2, 2, Composed(Cell(sheet, 2, 11, 2, 2), {})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.GetPattern(c.zoom, c.value)[c.y * kSize + c.x], c.expected)
            << "zoom " << c.zoom << " value " << c.value;
    }
    // overlays: light woods on broken (5) has broken on top; 0 is empty
    const uint32_t* five = set.GetOverlay(1, 5);
    EXPECT_EQ(five[0], PremultipliedOver(Cell(sheet, 0, 8, 0, 0), Cell(sheet, 0, 13, 0, 0)));
    EXPECT_EQ(set.GetOverlay(1, 0)[0], 0u);
    EXPECT_EQ(set.GetOverlay(2, 14)[0], Cell(sheet, 1, 0, 0, 0));
    // eight bits to five, rounded
    EXPECT_EQ(MapPatternSet::ToFive(255), 31);
    EXPECT_EQ(MapPatternSet::ToFive(4), 0);
    EXPECT_EQ(MapPatternSet::ToFive(5), 1);
    EXPECT_EQ(PatternFifteen(0xFFFFFF), 0x7FFF);
}

TEST_F(PatternSetTest, ConversionFollowsTheMapPositionAcrossTiles)
{
    // a raster of woods on band 3 next to water, three tiles wide in one piece
    const int32_t w = 768 - 256, h = 64;
    std::vector<uint8_t> raster(size_t(w) * h);
    for (size_t i = 0; i < raster.size(); ++i) {
        raster[i] = (i / 7) % 2 ? 99 : 240;
    }
    std::vector<uint16_t> whole(size_t(w) * h);
    set.ConvertRaster(2, 256, 0, 768, h, raster.data(), whole.data(), MapPatternSet::kNoShading);
    // the same raster converted as two tiles gives the same pixels on both
    // sides of the seam at x = 512
    std::vector<uint8_t> half(size_t(256) * h);
    std::vector<uint16_t> left(half.size()), right(half.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(raster.begin() + y * w, 256, half.begin() + y * 256);
    }
    set.ConvertRaster(2, 256, 0, 512, h, half.data(), left.data(), MapPatternSet::kNoShading);
    for (int y = 0; y < h; ++y) {
        std::copy_n(raster.begin() + y * w + 256, 256, half.begin() + y * 256);
    }
    set.ConvertRaster(2, 512, 0, 768, h, half.data(), right.data(), MapPatternSet::kNoShading);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(left[size_t(y) * 256 + x], whole[size_t(y) * w + x]) << x << ", " << y;
            ASSERT_EQ(right[size_t(y) * 256 + x], whole[size_t(y) * w + 256 + x]) << x << ", " << y;
        }
    }
    // and each pixel is its value's pattern at (x mod 32, y mod 32)
    EXPECT_EQ(right[size_t(40) * 256 + 0], set.GetPattern(2, raster[size_t(40) * w + 256])[8 * kSize + 0]);
    EXPECT_EQ(left[size_t(40) * 256 + 255], set.GetPattern(2, raster[size_t(40) * w + 255])[8 * kSize + 31]);
}

TEST_F(PatternSetTest, NightAndTwilightShadeAlternateColumns)
{
    // every pixel, both toggles: each 5-bit channel X as X / n rounded down
    for (uint32_t p = 0; p < 0x8000; ++p) {
        for (bool t : {false, true}) {
            const uint32_t r = p >> 10, g = (p >> 5) & 31, b = p & 31;
            auto night = [t](uint32_t x) { return t ? x - x / 4 - x / 8 : x / 2 + x / 8; };
            const uint32_t dusk = ((t ? r - r / 4 + r / 8 : r - r / 4 + r / 16) << 10) | ((g - g / 4) << 5) | (b - b / 4);
            ASSERT_EQ(MapPatternSet::Shade(uint16_t(p), MapPatternSet::kTwilight, t), dusk) << p;
            ASSERT_EQ(MapPatternSet::Shade(uint16_t(p), MapPatternSet::kNight, t),
                      (night(r) << 10) | (night(g) << 5) | night(b))
                << p;
        }
    }
    EXPECT_EQ(MapPatternSet::Shade(0x7FFF, MapPatternSet::kNight, true), 0x56B5);
    EXPECT_EQ(MapPatternSet::Shade(0x7FFF, MapPatternSet::kNight, false), 0x4A52);
    EXPECT_EQ(MapPatternSet::Shade(0x7FFF, MapPatternSet::kTwilight, true), 0x6F18);
    EXPECT_EQ(MapPatternSet::Shade(0x7FFF, MapPatternSet::kTwilight, false), 0x6718);
    EXPECT_EQ(MapPatternSet::Shade(0x1234, MapPatternSet::kNoShading, true), 0x1234);

    // a white cell: the toggle starts each row at y mod 2 and flips every pixel
    AlphaImage white = MakeSheet();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            white.SetPixel(1 + x, (kSize + 1) * 30 + 1 + y, 0xFFFFFFFFu);
        }
    }
    MapPatternSet lit;
    ASSERT_TRUE(lit.Load(white));
    EXPECT_EQ(lit.GetPattern(1, 0)[0], 0x7FFF);
    const std::vector<uint8_t> raster(4 * 2, 0);
    std::vector<uint16_t> night(8), twilight(8), wrong(8, 0xABCD);
    lit.ConvertRaster(1, 10, 6, 14, 8, raster.data(), night.data(), MapPatternSet::kNight);
    lit.ConvertRaster(1, 10, 6, 14, 8, raster.data(), twilight.data(), MapPatternSet::kTwilight);
    EXPECT_EQ(night, (std::vector<uint16_t>{0x4A52, 0x56B5, 0x4A52, 0x56B5, 0x56B5, 0x4A52, 0x56B5, 0x4A52}));
    EXPECT_EQ(twilight, (std::vector<uint16_t>{0x6718, 0x6F18, 0x6718, 0x6F18, 0x6F18, 0x6718, 0x6F18, 0x6718}));
    // another shading mode, or a set never loaded, writes nothing
    lit.ConvertRaster(1, 10, 6, 14, 8, raster.data(), wrong.data(), 3);
    MapPatternSet().ConvertRaster(1, 10, 6, 14, 8, raster.data(), wrong.data(), 0);
    MapPatternSet().ConvertOverlayRaster(1, 10, 6, 14, 8, raster.data(), wrong.data(), 0);
    EXPECT_EQ(wrong, std::vector<uint16_t>(8, 0xABCD));
}

TEST_F(PatternSetTest, RowsOfAnOddWidthEndInASpareWord)
{
    const std::vector<uint8_t> raster = {0, 240, 249, 16, 32, 48};
    std::vector<uint16_t> out(8, 0xABCD);
    set.ConvertRaster(1, 0, 0, 3, 2, raster.data(), out.data(), MapPatternSet::kNoShading);
    EXPECT_EQ(out[0], set.GetPattern(1, 0)[0]);
    EXPECT_EQ(out[2], set.GetPattern(1, 249)[2]);
    EXPECT_EQ(out[3], 0xABCD);  // the spare word
    EXPECT_EQ(out[4], set.GetPattern(1, 16)[kSize]);
    EXPECT_EQ(out[6], set.GetPattern(1, 48)[kSize + 2]);
    EXPECT_EQ(out[7], 0xABCD);
}

TEST_F(PatternSetTest, DoubleResolutionTakesTheMeanOfFourSamples)
{
    // one output pixel at (5, 7) from four raster bytes of different values
    const std::vector<uint8_t> raster = {0, 240, 249, 252};
    std::vector<uint16_t> out(2, 0);
    set.ConvertRaster2x(3, 5, 7, 6, 8, raster.data(), out.data(), MapPatternSet::kNoShading);
    const int at = 7 * kSize + 5;
    auto channel = [&](int shift) {
        int sum = 0;
        for (int v : {0, 240, 249, 252}) {
            sum += (set.GetPattern(3, v)[at] >> shift) & 31;
        }
        return sum / 4;
    };
    const uint16_t mean = uint16_t((channel(10) << 10) | (channel(5) << 5) | channel(0));
    EXPECT_EQ(out[0], mean);
    // the packed form holds the four samples of a pixel one after another
    std::vector<uint16_t> packed(2, 0);
    set.ConvertRasterPacked2x(3, 5, 7, 6, 8, raster.data(), packed.data());
    EXPECT_EQ(packed[0], mean);
    // shading applies to the mean
    set.ConvertRaster2x(3, 5, 7, 6, 8, raster.data(), out.data(), MapPatternSet::kNight);
    EXPECT_EQ(out[0], MapPatternSet::Shade(mean, MapPatternSet::kNight, true));
}

TEST_F(PatternSetTest, OverlaysLieOnTheirTintOrOnWhatIsThere)
{
    // overlay 12 (town, row 3) at a covered and at a transparent pixel
    const uint32_t covered = set.GetOverlay(2, 12)[0];
    const uint32_t clear = set.GetOverlay(2, 12)[1];
    ASSERT_EQ(covered >> 24, 128u);
    ASSERT_EQ(clear, 0u);
    auto mix = [](uint32_t back, uint32_t s, int shift, int scale, int down) {
        return (back * (255 - (s >> 24)) + ((s >> shift) & 0xFF) * scale) >> down;
    };
    // tint 5 (161, 121, 53): (C x (255 - a) + S x 256) >> 11 per channel
    const uint8_t* tint = MapPatternSet::kTints[5];
    auto onTint = [&](uint32_t s) {
        return uint16_t((mix(tint[0], s, 16, 256, 11) << 10) | (mix(tint[1], s, 8, 256, 11) << 5) |
                        mix(tint[2], s, 0, 256, 11));
    };
    // tint 0: (D x (255 - a) + S x 32) >> 8 over the destination's channels
    const uint16_t d = 0x2D6B;
    auto onDestination = [&](uint32_t s) {
        return uint16_t((mix((d >> 10) & 31, s, 16, 32, 8) << 10) | (mix((d >> 5) & 31, s, 8, 32, 8) << 5) |
                        mix(d & 31, s, 0, 32, 8));
    };
    const std::vector<uint8_t> raster = {12 * 11 + 5, 12 * 11 + 5, 12 * 11, 12 * 11, 240, 250, 200, 255};
    std::vector<uint16_t> out(8, d);
    set.ConvertOverlayRaster(2, 0, 0, 8, 1, raster.data(), out.data(), MapPatternSet::kNoShading);
    EXPECT_EQ(out[0], onTint(covered));
    EXPECT_EQ(out[1], onTint(clear));
    EXPECT_EQ(out[1], uint16_t((161 * 255 >> 11) << 10 | (121 * 255 >> 11) << 5 | (53 * 255 >> 11)));
    EXPECT_EQ(out[2], onDestination(covered));
    EXPECT_EQ(out[3], onDestination(clear));  // what was there, a little darker
    EXPECT_EQ(out[4], 0x1DF4);
    EXPECT_EQ(out[5], 0x5AD6);
    // a damaged raster: 200 names no overlay (its tint 2 alone), 255 no colour
    const uint8_t* two = MapPatternSet::kTints[200 % 11];
    EXPECT_EQ(out[6], uint16_t((two[0] * 255 >> 11) << 10 | (two[1] * 255 >> 11) << 5 | (two[2] * 255 >> 11)));
    EXPECT_EQ(out[7], 0);
    // bytes above 252 colour as 0 does in the plain conversion
    const std::vector<uint8_t> damaged = {253, 255};
    std::vector<uint16_t> plain(2, 0);
    set.ConvertRaster(1, 0, 0, 2, 1, damaged.data(), plain.data(), MapPatternSet::kNoShading);
    EXPECT_EQ(plain[0], set.GetPattern(1, 0)[0]);
    EXPECT_EQ(plain[1], set.GetPattern(1, 0)[1]);
}

namespace {

bool SameTables(const MapPatternSet& a, const MapPatternSet& b)
{
    if (!a.IsLoaded() || !b.IsLoaded() || a.GetPatternSize() != b.GetPatternSize() ||
        a.GetPatternShift() != b.GetPatternShift())
        return false;
    const size_t area = size_t(a.GetPatternSize()) * size_t(a.GetPatternSize());
    for (int zoom = 1; zoom <= MapPatternSet::kZooms; ++zoom) {
        for (int v = 0; v < MapPatternSet::kRasterValues; ++v)
            if (!std::equal(a.GetPattern(zoom, v), a.GetPattern(zoom, v) + area, b.GetPattern(zoom, v)))
                return false;
        for (int o = 0; o < MapPatternSet::kOverlays; ++o)
            if (!std::equal(a.GetOverlay(zoom, o), a.GetOverlay(zoom, o) + area, b.GetOverlay(zoom, o)))
                return false;
    }
    return true;
}

}  // namespace

// Sets loaded from files share the composition of the same bytes loaded
// before. A random run of file rewrites (one pixel of either sheet, or a file
// the sets never read), loads and releases: every load equals a composition
// made afresh from what the files hold, and every set still held keeps what
// it loaded.
TEST_F(PatternSetTest, LoadsFromFilesEqualAFreshCompositionOfWhatTheFilesHold)
{
    maptest::TempFolder folder;
    const std::string colourFile = folder.File("MapPat.bmp"), alphaFile = folder.File("MapPatA.bmp");
    // variants 1 and 2 change a base cell's colour, or an area cell's alpha
    platform::Image colours[3], alphas[3];
    for (int k = 0; k < 3; ++k) {
        colours[k] = platform::Image(kWidth, 40 * 33 + 1);
        alphas[k] = platform::Image(kWidth, 40 * 33 + 1);
        for (int y = 0; y < colours[k].Height(); ++y) {
            for (int x = 0; x < colours[k].Width(); ++x) {
                colours[k].SetPixelWord(x, y, sheet.GetPixel(x, y) & 0xFFFFFF);
                alphas[k].SetPixelWord(x, y, (sheet.GetPixel(x, y) >> 24) * 0x010101u);
            }
        }
    }
    colours[1].SetPixelWord(33 * 2 + 5, 33 * 20 + 7, 0x123456);
    colours[2].SetPixelWord(33 * 4 + 9, 33 * 30 + 2, 0x654321);
    alphas[1].SetPixelWord(33 * 1 + 2, 33 * 3 + 2, 0x404040);
    alphas[2].SetPixelWord(33 * 5 + 3, 33 * 13 + 1, 0xC0C0C0);

    std::mt19937 random(17);
    int colourNow = -1, alphaNow = -1;
    auto rewrite = [&](bool colour, int k) {
        ASSERT_TRUE(platform::WriteBmpFile(colour ? colours[k] : alphas[k], colour ? colourFile : alphaFile));
        (colour ? colourNow : alphaNow) = k;
    };
    rewrite(true, 0);
    rewrite(false, 0);
    struct Held {
        std::unique_ptr<MapPatternSet> set;
        std::unique_ptr<MapPatternSet> fresh;
    };
    std::vector<Held> held;
    int loads = 0;
    for (int step = 0; step < 60; ++step) {
        switch (random() % 5) {
        case 0:
            rewrite(true, int(random() % 3));
            break;
        case 1:
            rewrite(false, int(random() % 3));
            break;
        case 2: // a file beside them and a set loaded from a sheet already read
            ASSERT_TRUE(platform::WriteBmpFile(colours[random() % 3], folder.File("Other.bmp")));
            held.push_back({std::make_unique<MapPatternSet>(), std::make_unique<MapPatternSet>()});
            ASSERT_TRUE(held.back().set->Load(MakeSheet()));
            ASSERT_TRUE(held.back().fresh->Load(MakeSheet()));
            break;
        case 3:
            if (!held.empty())
                held.erase(held.begin() + std::ptrdiff_t(random() % held.size()));
            break;
        default: {
            AlphaImage current;
            ASSERT_TRUE(current.LoadPair(platform::ReadBmpFile(colourFile), platform::ReadBmpFile(alphaFile), true));
            Held next{std::make_unique<MapPatternSet>(), std::make_unique<MapPatternSet>()};
            ASSERT_TRUE(next.fresh->Load(current));
            ASSERT_TRUE(next.set->Load(colourFile, alphaFile));
            EXPECT_TRUE(SameTables(*next.set, *next.fresh)) << "step " << step << ": colour " << colourNow
                                                            << ", alpha " << alphaNow;
            held.push_back(std::move(next));
            ++loads;
            break;
        }
        }
        for (const Held& h : held)
            ASSERT_TRUE(SameTables(*h.set, *h.fresh)) << "step " << step;
    }
    EXPECT_GE(loads, 8);
}
