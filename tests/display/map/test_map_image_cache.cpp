// The map image cache's tiles: which tiles a drawing takes and how much of
// each it copies, the order in which tiles are evicted, a drawing larger than
// the list, tiles read from the cache file at the scale there is, the grid,
// the writing of the cache file and the fallback to the default sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/map/MapDiskCache.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawFactory.h"
#include "map/MapLayers.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;
constexpr platform::Color kUnpainted = platform::RGB(255, 0, 255);
const std::string kCacheProgramDir = HALBERD_PROGRAM_DIR;

// A map of 8160 x 7200 units with woods in a wedge, so that every tile looks
// different from its neighbours, and a cache on it with the default sheets.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        maptest::RegisterClasses();
        ASSERT_TRUE(db.Create(folder.File("wedge.pod").c_str(), 134, 128));
        map = maptest::AddMap(db);
        map->SetSize(ZRSize<int32_t>(8160, 7200));
        MapAreaLayer* woods = maptest::AddChild<MapAreaLayer>(db, *map, 13, "");
        maptest::AddShape<MapArea>(db, *woods, {P(0, 0), P(8160, 7200), P(0, 7200)});
        MapAreaLayer* marsh = maptest::AddChild<MapAreaLayer>(db, *map, 5, "");
        maptest::AddShape<MapArea>(db, *marsh, {P(700, 300), P(7000, 900), P(1500, 6600)});
        cache.SetProgramFolder(kCacheProgramDir);
        cache.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
        cache.SetMap(map, false, "Normal", true);
        ASSERT_NE(cache.GetPatternSet(), nullptr);
        ASSERT_TRUE(cache.GetPatternSet()->IsLoaded());
    }

    // The visible rectangle drawn into a picture with its top-left at (0, 0).
    platform::Image Draw(const platform::Rect& visible, int16_t zoom, int32_t width, int32_t height)
    {
        platform::Image image(width, height, kUnpainted);
        platform::DeviceContext dc(image);
        cache.Draw(dc, 0, 0, visible, zoom);
        return image;
    }

    // The map as one picture, rendered by a cache of its own.
    platform::Image Whole(int16_t zoom, int32_t width, int32_t height)
    {
        MapOffscreenCache fresh;
        fresh.SetProgramFolder(kCacheProgramDir);
        fresh.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
        fresh.SetMap(map, false, "Normal", true);
        platform::Image image(width, height, kUnpainted);
        platform::DeviceContext dc(image);
        for (int32_t y = 0; y < height; y += 256)
            for (int32_t x = 0; x < width; x += 256)
                fresh.Draw(dc, x, y, {x, y, std::min(x + 256, width), std::min(y + 256, height)}, zoom);
        return image;
    }

    maptest::TempFolder folder;
    CPodDatabase db;
    Map* map = nullptr;
    MapOffscreenCache cache;
};

TEST_F(ImageCache, ADrawingTakesItsTilesAndCopiesOnlyTheVisiblePart)
{
    // (100, 50, 612, 562) at zoom 3: columns and rows 0 to 2, 100 pixels of
    // column 2's width and 50 of row 2's height.
    const platform::Image drawn = Draw({100, 50, 612, 562}, 3, 600, 600);
    const platform::Image whole = Whole(3, 768, 768);
    EXPECT_EQ(cache.GetTiles().size(), 9u);
    EXPECT_EQ(cache.GetTilesRendered(), 9);
    for (int32_t y = 0; y < 600; y += 7)
        for (int32_t x = 0; x < 600; x += 7) {
            const bool inside = x < 512 && y < 512;
            ASSERT_EQ(drawn.GetColor(x, y), inside ? whole.GetColor(x + 100, y + 50) : kUnpainted) << x << "," << y;
        }
    // A right edge on a multiple of 256 copies nothing of the column there.
    const platform::Image edge = Draw({0, 0, 256, 100}, 3, 300, 100);
    EXPECT_EQ(edge.GetColor(255, 50), whole.GetColor(255, 50));
    EXPECT_EQ(edge.GetColor(256, 50), kUnpainted);
}

TEST_F(ImageCache, TheLeastRecentlyUsedTileGoesFirstAndComesBackRenderedAnew)
{
    // Zoom 1 has 16 x 15 tiles; 65 drawings of one tile each.
    platform::Image image(256, 256);
    platform::DeviceContext dc(image);
    for (int32_t i = 0; i < 65; ++i) {
        const int32_t column = i % 16, row = i / 16;
        cache.Draw(dc, 0, 0, {256 * column, 256 * row, 256 * column + 255, 256 * row + 255}, 1);
    }
    ASSERT_EQ(cache.GetTiles().size(), 64u);
    EXPECT_EQ(cache.GetTilesRendered(), 65);
    // The first is gone, the second is the oldest held.
    EXPECT_EQ(cache.GetTiles().back()->GetColumn(), 1);
    for (const auto& tile : cache.GetTiles())
        EXPECT_FALSE(tile->Matches(0, 0, 1));
    cache.Draw(dc, 0, 0, {0, 0, 255, 255}, 1);
    EXPECT_EQ(cache.GetTilesRendered(), 66);
    EXPECT_TRUE(cache.GetTiles().front()->Matches(0, 0, 1));
    // A held tile is taken again without rendering.
    cache.Draw(dc, 0, 0, {256 * 5, 256 * 3, 256 * 5 + 255, 256 * 3 + 255}, 1);
    EXPECT_EQ(cache.GetTilesRendered(), 66);
}

TEST_F(ImageCache, ADrawingOfMoreThanSixtyFourTilesShowsEveryTileItsOwnPicture)
{
    // 2560 x 1440 at zoom 1 needs 11 x 7 tiles, with their edge columns and rows more.
    const platform::Rect visible{300, 200, 300 + 2560, 200 + 1440};
    const platform::Image drawn = Draw(visible, 1, 2560, 1440);
    EXPECT_GE(cache.GetTileLimit(), 77u);
    const platform::Image whole = Whole(1, 2560 + 512, 1440 + 256);
    for (int32_t y = 0; y < 1440; y += 13)
        for (int32_t x = 0; x < 2560; x += 13)
            ASSERT_EQ(drawn.GetColor(x, y), whole.GetColor(x + 300, y + 200)) << x << "," << y;
}

TEST_F(ImageCache, TheGridHasGreyKilometresAndBlackTensButNoLineAtZero)
{
    // Shift 1 over map units 9000 up to 21000: pixels 4500 to 10500.
    platform::Image image(6001, 5, platform::RGB(255, 255, 255));
    platform::DeviceContext dc(image);
    cache.DrawGrid(dc, {-4500, 0}, {4500, 0, 10500, 5}, 1);
    const platform::Color grey = platform::RGB(160, 160, 160), black = platform::RGB(0, 0, 0),
                          white = platform::RGB(255, 255, 255);
    for (int32_t units = 9000; units <= 21000; units += 500) {
        const int32_t x = units / 2 - 4500;
        const platform::Color expected =
            units == 21000 || units % 1000 != 0 ? white : units % 10000 == 0 ? black : grey;
        EXPECT_EQ(image.GetColor(x, 2), expected) << units;
    }
    // The row of y = 0 is both a kilometre and a multiple of 10000: no line.
    EXPECT_EQ(image.GetColor(4700, 0), white);

    // Drawn with the tiles when the grid is on, at the origin of the drawing.
    cache.SetGridShown(true);
    const platform::Image drawn = Draw({100, 100, 700, 400}, 2, 600, 300);
    EXPECT_EQ(drawn.GetColor(250 - 100, 60), grey);  // 1000 units across
    EXPECT_NE(drawn.GetColor(251 - 100, 60), grey);
    EXPECT_EQ(drawn.GetColor(60, 250 - 100), grey);  // and down
}

TEST_F(ImageCache, TheCacheFileHoldsEveryTileAndTilesLoadAtTheScaleThereIs)
{
    EXPECT_EQ(MapOffscreenCache::CountGenerationWork(8160, 7200, true), 1630);
    EXPECT_EQ(MapOffscreenCache::CountGenerationWork(8160, 7200, false), 326);

    const std::string file = MapOffscreenCache::CacheFileName(db.GetFileName());
    std::vector<std::pair<std::string, double>> reports;
    ASSERT_TRUE(cache.GenerateCacheFile(file, false,
                                        [&](const std::string& text, double done) { reports.push_back({text, done}); }));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), (std::pair<std::string, double>("Generating cache...", 0.0001)));
    EXPECT_EQ(reports.back(), (std::pair<std::string, double>("Done", 1.0)));
    EXPECT_EQ(reports.size(), 2u + 326u / 5u);
    MapDiskCache reader;
    ASSERT_TRUE(reader.Open(file, MapOffscreenCache::kTileArea));
    EXPECT_EQ(reader.GetIndex().size(), 326u);
    MapDiskCacheKey key;
    key.zoom = 1;
    key.scale = 1;
    key.row = 14;
    key.column = 15;
    EXPECT_TRUE(reader.Contains(key));
    key.scale = 2;
    EXPECT_FALSE(reader.Contains(key));
    reader.Close();

    // Smoothing over a scale-1 file: tiles load at scale 1, none rendered,
    // and they look as rendered ones.
    const platform::Image rendered = Draw({0, 0, 512, 512}, 2, 512, 512);
    cache.SetMap(map, true, "Normal", true);
    ASSERT_NE(cache.GetDiskCache(), nullptr);
    cache.SetSmoothing(true);
    const int32_t renderedBefore = cache.GetTilesRendered();
    const platform::Image loaded = Draw({0, 0, 512, 512}, 2, 512, 512);
    EXPECT_EQ(cache.GetTilesRendered(), renderedBefore);
    EXPECT_EQ(cache.GetTilesLoaded(), 4);
    EXPECT_EQ(cache.GetLastLoadScale(), 1);
    EXPECT_EQ(loaded.GetColor(300, 100), rendered.GetColor(300, 100));

    // Both scales: smoothing reads scale 2, without it scale 1.
    ASSERT_TRUE(cache.GenerateCacheFile(file, true, nullptr));
    cache.SetMap(map, true, "Normal", true);
    Draw({0, 0, 256, 256}, 4, 256, 256);
    EXPECT_EQ(cache.GetLastLoadScale(), 2);
    cache.SetSmoothing(false);
    Draw({0, 0, 256, 256}, 4, 256, 256);
    EXPECT_EQ(cache.GetLastLoadScale(), 1);
}

TEST_F(ImageCache, AFailedGenerationKeepsTheOldFile)
{
    const std::string file = MapOffscreenCache::CacheFileName(db.GetFileName());
    ASSERT_TRUE(cache.GenerateCacheFile(file, false, nullptr));
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The new file cannot be written beside the old one.
    std::filesystem::create_directory(file + ".new");
    EXPECT_FALSE(cache.GenerateCacheFile(file, true, nullptr));
    std::ifstream again(file, std::ios::binary);
    const std::vector<char> after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, before);
    // Nor is a folder replaced by a cache file.
    EXPECT_FALSE(cache.GenerateCacheFile(folder.File(""), false, nullptr));
}

TEST_F(ImageCache, SheetsMissingFromTheMapsFolderAreTakenFromTheDefaults)
{
    ASSERT_TRUE(map->SetGraphicsFolder("Graphics\\Map\\Nowhere"));
    cache.SetMap(map, false, "Normal", true);
    ASSERT_NE(cache.GetPatternSet(), nullptr);
    EXPECT_TRUE(cache.GetPatternSet()->IsLoaded());
    // Without the defaults either, the set stays empty, nothing fails and no
    // tile is kept: the picture is left as it was, not painted black.
    cache.SetProgramFolder(folder.File(""));
    cache.SetMap(map, false, "Normal", true);
    EXPECT_FALSE(cache.GetPatternSet()->IsLoaded());
    const platform::Image without = Draw({0, 0, 100, 100}, 3, 100, 100);
    EXPECT_EQ(without.GetColor(50, 50), kUnpainted);
    EXPECT_EQ(cache.GetTilesRendered(), 0);
    // Once the sheets can be read the next drawing takes them and colours the map.
    cache.SetProgramFolder(kCacheProgramDir);
    const platform::Image with = Draw({0, 0, 100, 100}, 3, 100, 100);
    EXPECT_TRUE(cache.GetPatternSet()->IsLoaded());
    int coloured = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const platform::Color c = with.GetColor(x, y);
            coloured += c != kUnpainted && c != platform::RGB(0, 0, 0) ? 1 : 0;
        }
    EXPECT_EQ(coloured, 100 * 100);
}

} // namespace
