// The demo map drawn and coloured as the map view will show it: the block
// around the bridge at Valmoro at each zoom, from the built map file and the
// generated "Normal" sheets, plain, smoothed at double resolution, at twilight
// and at night. The pictures go to test-output/demo-map-zoom<N>.png (plain top
// left, smoothed top right, twilight bottom left, night bottom right); a wood,
// the road and the river are checked at known pixels against the sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapDiskCache.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapDrawLayers.h"
#include "display/media/AlphaImage.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "support/MapSupport.h"

namespace {

const std::string kProgramDir = HALBERD_PROGRAM_DIR;
const std::string kSheets = kProgramDir + "/Graphics/Map/Default/Normal/";

// Map units of the block: the road from the bridge south, the river, a wood.
constexpr int32_t kLeft = 3100, kTop = 8000, kRight = 6600, kBottom = 10300;

struct Probe {
    const char* name;
    ZRPoint<int32_t> at;
    int kind;  // the raster value, or the area kind for values below 240
};
const Probe kProbes[] = {
    {"wood", ZRPoint<int32_t>(4000, 9800), 96},
    {"road", ZRPoint<int32_t>(6052, 9400), 249},
    {"river", ZRPoint<int32_t>(5000, 8336), 240},
};

uint16_t Fifteen(uint32_t argb)
{
    return uint16_t((MapPatternSet::ToFive((argb >> 16) & 0xFF) << 10) |
                    (MapPatternSet::ToFive((argb >> 8) & 0xFF) << 5) | MapPatternSet::ToFive(argb & 0xFF));
}

class DemoMapPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        maptest::RegisterClasses();
        s_db = std::make_unique<CPodDatabase>();
        ASSERT_TRUE(s_db->Open((kProgramDir + "/Maps/Valmoro.hbp").c_str(), CPodDatabase::kReadOnly));
        s_map = dynamic_cast<Map*>(s_db->GetObject(PodClassNo::Map, 1));
        ASSERT_NE(s_map, nullptr);
        s_patterns = std::make_unique<MapPatternSet>();
        ASSERT_TRUE(s_patterns->Load(kSheets + "MapPat.bmp", kSheets + "MapPatA.bmp"));
        s_sheet = std::make_unique<AlphaImage>();
        ASSERT_TRUE(s_sheet->LoadPair(kSheets + "MapPat.bmp", kSheets + "MapPatA.bmp"));
    }
    static void TearDownTestSuite()
    {
        s_map = nullptr;
        s_db.reset();
        s_patterns.reset();
        s_sheet.reset();
    }

    // The colour of raster value v at map pixel (x, y) of the zoom, composed
    // from the sheet's cells as the sheet's layout says: a special value's
    // cell alone, else the band's cell, Broken under a Broken combination and
    // the kind's cell over it.
    static uint16_t SheetColour(int zoom, int v, int32_t x, int32_t y)
    {
        auto cell = [&](int row) {
            return s_sheet->GetPixel(65 * (zoom - 1) + 1 + (x & 63), 65 * row + 1 + (y & 63));
        };
        static const int specials[] = {9, 32, 1, 33, 10, 34, 35, 36, 37, 38, 39, 31, 11};
        if (v >= 240) {
            return Fifteen(cell(specials[v - 240]));
        }
        int kind = v & 0xF0;
        uint32_t p = cell(30 - (v & 15)) | 0xFF000000u;
        if (kind == 80 || kind == 112 || kind == 144) {
            p = PremultipliedOver(p, cell(13));
            kind -= 16;
        }
        const int rows[] = {-1, 14, 12, 13, 8, -1, 7, -1, 6, -1, 5, 4, 3, 2, 0};
        if (kind != 0) {
            p = PremultipliedOver(p, cell(rows[kind / 16]));
        }
        return Fifteen(p);
    }

    static std::unique_ptr<CPodDatabase> s_db;
    static Map* s_map;
    static std::unique_ptr<MapPatternSet> s_patterns;
    static std::unique_ptr<AlphaImage> s_sheet;
};

std::unique_ptr<CPodDatabase> DemoMapPictures::s_db;
Map* DemoMapPictures::s_map = nullptr;
std::unique_ptr<MapPatternSet> DemoMapPictures::s_patterns;
std::unique_ptr<AlphaImage> DemoMapPictures::s_sheet;

}  // namespace

TEST_F(DemoMapPictures, EachZoomShowsTheWoodTheRoadAndTheRiverInTheSheetsColours)
{
    std::filesystem::create_directories("test-output");
    for (int zoom = 1; zoom <= 6; ++zoom) {
        const int32_t l = kLeft >> zoom, t = kTop >> zoom, r = kRight >> zoom, b = kBottom >> zoom;
        const int32_t w = r - l, h = b - t;
        const int32_t stride = w + (w & 1);
        std::vector<uint8_t> raster(size_t(w) * h), fine(size_t(4) * w * h);
        Win32MapDrawLayers drawer;
        drawer.Render(*s_map, zoom, l, t, r, b, raster.data(), 1);
        drawer.Render(*s_map, zoom, l, t, r, b, fine.data(), 2);
        std::vector<uint16_t> plain(size_t(stride) * h), smooth(plain.size()), dusk(plain.size()),
            night(plain.size());
        s_patterns->ConvertRaster(zoom, l, t, r, b, raster.data(), plain.data(), MapPatternSet::kNoShading);
        s_patterns->ConvertRaster2x(zoom, l, t, r, b, fine.data(), smooth.data(), MapPatternSet::kNoShading);
        s_patterns->ConvertRaster(zoom, l, t, r, b, raster.data(), dusk.data(), MapPatternSet::kTwilight);
        s_patterns->ConvertRaster(zoom, l, t, r, b, raster.data(), night.data(), MapPatternSet::kNight);

        for (const Probe& probe : kProbes) {
            // the probe's pixel, or the nearest of its kind (a one-pixel road
            // at the far zooms lies within a pixel of the point)
            const int32_t px = (probe.at.GetX() >> zoom) - l, py = (probe.at.GetY() >> zoom) - t;
            int32_t fx = -1, fy = -1;
            for (int d = 0; d <= 1 && fx < 0; ++d) {
                for (int32_t y = py - d; y <= py + d && fx < 0; ++y) {
                    for (int32_t x = px - d; x <= px + d && fx < 0; ++x) {
                        const int v = raster[size_t(y) * w + x];
                        if ((probe.kind >= 240 ? v : v & 0xF0) == probe.kind) {
                            fx = x;
                            fy = y;
                        }
                    }
                }
            }
            ASSERT_GE(fx, 0) << probe.name << " at zoom " << zoom;
            const int v = raster[size_t(fy) * w + fx];
            const int32_t mx = l + fx, my = t + fy;
            const uint16_t expected = SheetColour(zoom, v, mx, my);
            const size_t at = size_t(fy) * stride + fx;
            EXPECT_EQ(plain[at], expected) << probe.name << " at zoom " << zoom;
            const bool toggle = ((fy + t) & 1) != ((fx & 1) != 0);
            EXPECT_EQ(dusk[at], MapPatternSet::Shade(expected, MapPatternSet::kTwilight, toggle))
                << probe.name << " at zoom " << zoom;
            EXPECT_EQ(night[at], MapPatternSet::Shade(expected, MapPatternSet::kNight, toggle))
                << probe.name << " at zoom " << zoom;
            // smoothed: the mean of the four samples' colours, channel by channel
            int sum[3] = {};
            for (int k = 0; k < 4; ++k) {
                const int s = fine[size_t(2 * fy + k / 2) * 2 * w + 2 * fx + k % 2];
                const uint16_t c = SheetColour(zoom, s, mx, my);
                sum[0] += (c >> 10) & 31;
                sum[1] += (c >> 5) & 31;
                sum[2] += c & 31;
            }
            EXPECT_EQ(smooth[at], uint16_t((sum[0] / 4) << 10 | (sum[1] / 4) << 5 | sum[2] / 4))
                << probe.name << " at zoom " << zoom;
        }

        // the four pictures side by side for a look
        platform::Image picture(2 * w + 4, 2 * h + 4, platform::RGB(255, 255, 255));
        const std::vector<uint16_t>* panels[] = {&plain, &smooth, &dusk, &night};
        for (int p = 0; p < 4; ++p) {
            const int32_t ox = (p % 2) * (w + 4), oy = (p / 2) * (h + 4);
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    picture.SetPixelWord(ox + x, oy + y, platform::Expand555((*panels[p])[size_t(y) * stride + x]));
                }
            }
        }
        EXPECT_TRUE(platform::WritePngFile(picture, "test-output/demo-map-zoom" + std::to_string(zoom) + ".png"));
    }
}

// The build writes the demo's image cache file with every tile at both
// scales; its tiles are the map as rendered from the vectors.
TEST_F(DemoMapPictures, TheBuiltCacheFileHoldsEveryTileOfTheMapAsItRenders)
{
    MapDiskCache file;
    ASSERT_TRUE(file.Open(s_db->GetFileName() + ".cache", MapOffscreenCache::kTileArea));
    const ZRSize<int32_t> size = s_map->GetSize();
    EXPECT_EQ(int64_t(file.GetIndex().size()) * 5,
              MapOffscreenCache::CountGenerationWork(size.GetX(), size.GetY(), true) * 2);
    file.Close();

    const auto draw = [&](bool useFile, bool smoothing, int16_t zoom) {
        MapOffscreenCache cache;
        cache.SetProgramFolder(kProgramDir);
        cache.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
        cache.SetMap(s_map, useFile, "Normal", true);
        cache.SetSmoothing(smoothing);
        platform::Image image(700, 500);
        platform::DeviceContext dc(image);
        cache.Draw(dc, 0, 0, {300, 200, 1000, 700}, zoom);
        EXPECT_EQ(cache.GetTilesRendered(), useFile ? 0 : 9);  // columns 1 to 3, rows 0 to 2
        EXPECT_EQ(cache.GetLastLoadScale(), useFile ? (smoothing ? 2 : 1) : 0);
        return image;
    };
    const platform::Image rendered = draw(false, false, 2);
    const platform::Image loaded = draw(true, false, 2);
    EXPECT_TRUE(std::equal(loaded.Data(), loaded.Data() + 700 * 500, rendered.Data()));
    // Smoothed tiles differ only where kinds meet.
    const platform::Image smoothed = draw(true, true, 2);
    EXPECT_FALSE(std::equal(smoothed.Data(), smoothed.Data() + 700 * 500, rendered.Data()));
}
