// The layer raster: each layer's masks write its raster values once the layer
// is done, special values replace what lies beneath (but a casing spares
// bridges and roads), area kinds combine with Broken and keep the altitude
// band, lines take their widths from the zoom and scale, and the layered
// drawers leave out what they do not show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapOffscreenCache.h"
#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapDrawLayers.h"
#include "display/media/DIB.h"
#include "map/MapBuilder.h"
#include "map/MapLayers.h"
#include "map/MapSettings.h"
#include "platform/text.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;

// A map built layer by layer in the order a test gives, straight under the
// map root.
class RasterMap {
public:
    explicit RasterMap(int32_t width = 4000, int32_t height = 4000)
    {
        maptest::RegisterClasses();
        db.Create(folder.File("layers.pod").c_str(), 134, 128);
        map = maptest::AddMap(db);
        map->SetSize(ZRSize<int32_t>(width, height));
    }

    template <class Layer>
    Layer* Add(int code)
    {
        return maptest::AddChild<Layer>(db, *map, code, "");
    }
    MapAreaLayer* Areas(int code) { return Add<MapAreaLayer>(code); }
    MapLineLayer* Lines(int code) { return Add<MapLineLayer>(code); }
    MapAltitudeLayer* Band(int band) { return Add<MapAltitudeLayer>(25 + band); }

    MapArea* Rect(MapContainer& layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        return maptest::AddShape<MapArea>(db, layer, {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)});
    }
    MapLine* Line(MapContainer& layer, std::initializer_list<P> points, int embankment = 0)
    {
        MapLine* line = maptest::AddShape<MapLine>(db, layer, points);
        line->SetEmbankmentHeight(embankment);
        return line;
    }

    // The raster of a block of width x height map pixels at the zoom.
    void Render(int zoom, int32_t left, int32_t top, int32_t width, int32_t height, int scale = 1,
                Win32MapDrawLayers* drawer = nullptr)
    {
        Win32MapDrawLayers plain;
        Win32MapDrawLayers& d = drawer ? *drawer : plain;
        rasterWidth = width * scale;
        raster.assign(size_t(rasterWidth) * size_t(height * scale), 0xEE);
        d.Render(*map, zoom, left, top, left + width, top + height, raster.data(), scale);
    }
    int At(int x, int y) const { return raster[size_t(y) * size_t(rasterWidth) + size_t(x)]; }
    int Count(int value) const { return int(std::count(raster.begin(), raster.end(), uint8_t(value))); }
    // The values down one raster column, from row y0 to y1 inclusive.
    std::vector<int> Column(int x, int y0, int y1) const
    {
        std::vector<int> values;
        for (int y = y0; y <= y1; ++y) {
            values.push_back(At(x, y));
        }
        return values;
    }

    maptest::TempFolder folder;
    CPodDatabase db;
    Map* map = nullptr;
    std::vector<uint8_t> raster;
    int32_t rasterWidth = 0;
};

struct RenderingProbe {
    int x, y, value;
};

struct OrderCase {
    const char* name;
    std::function<void(RasterMap&)> build;
    std::vector<RenderingProbe> probes;
};

// Zoom 1, scale 1: a pixel is 2 map units.
const OrderCase kOrderCases[] = {
    {"broken then woods on band 5",
     [](RasterMap& m) {
         m.Rect(*m.Band(5), 0, 0, 200, 200);
         m.Rect(*m.Areas(4), 20, 20, 120, 120);
         m.Rect(*m.Areas(13), 60, 60, 160, 160);
     },
     {{40, 40, 112 + 5}, {15, 15, 48 + 5}, {70, 70, 96 + 5}, {5, 5, 5}}},
    {"woods then broken on band 5",
     [](RasterMap& m) {
         m.Rect(*m.Band(5), 0, 0, 200, 200);
         m.Rect(*m.Areas(13), 60, 60, 160, 160);
         m.Rect(*m.Areas(4), 20, 20, 120, 120);
     },
     {{40, 40, 112 + 5}, {15, 15, 48 + 5}, {70, 70, 96 + 5}}},
    {"light woods on broken keep under a second broken layer",
     [](RasterMap& m) {
         m.Rect(*m.Areas(4), 0, 0, 200, 200);
         m.Rect(*m.Areas(12), 0, 0, 200, 200);
         m.Rect(*m.Areas(4), 0, 0, 100, 100);
     },
     {{20, 20, 80}, {70, 70, 80}}},
    {"heath and orchard over broken",
     [](RasterMap& m) {
         m.Rect(*m.Areas(4), 0, 0, 200, 200);
         m.Rect(*m.Areas(14), 0, 0, 100, 100);
         m.Rect(*m.Areas(15), 100, 100, 200, 200);
     },
     {{20, 20, 144}, {70, 70, 160}}},
    {"a road casing after a bridge spares the bridge",
     [](RasterMap& m) {
         m.Line(*m.Lines(46), {P(0, 40), P(200, 40)});
         m.Line(*m.Lines(43), {P(0, 48), P(200, 48)}, 3);
     },
     // bridge rows 16-23, casing rows 19-28, road rows 22-26
     {{50, 17, 243}, {50, 20, 243}, {50, 24, 249}, {50, 27, 250}, {50, 29, 0}, {50, 15, 0}}},
    {"a road after a river's casing",
     [](RasterMap& m) {
         m.Line(*m.Lines(55), {P(100, 0), P(100, 200)}, 2);
         m.Line(*m.Lines(43), {P(0, 100), P(200, 100)});
     },
     // river columns 47-53, its casing 44-55, the road rows 48-52
     {{45, 50, 249}, {45, 40, 250}, {50, 40, 241}, {50, 50, 249}, {43, 40, 0}}},
    {"a band after a town keeps the town",
     [](RasterMap& m) {
         m.Rect(*m.Areas(18), 0, 0, 200, 200);
         m.Rect(*m.Band(2), 0, 0, 100, 100);
     },
     {{20, 20, 192 + 2}, {70, 70, 192}}},
    {"a town after a lake leaves the water",
     [](RasterMap& m) {
         m.Rect(*m.Areas(9), 40, 40, 120, 120);
         m.Rect(*m.Areas(18), 0, 0, 200, 200);
     },
     {{30, 30, 240}, {19, 30, 241}, {10, 10, 192}}},
    {"a lake has a ring of water edge",
     [](RasterMap& m) { m.Rect(*m.Areas(9), 40, 40, 120, 120); },
     {{20, 20, 240}, {59, 59, 240}, {19, 30, 241}, {60, 30, 241}, {30, 19, 241}, {30, 60, 241}, {19, 19, 0},
      {18, 30, 0}, {61, 30, 0}}},
    {"a fort has an edge of its own",
     [](RasterMap& m) { m.Rect(*m.Areas(23), 40, 40, 120, 120); },
     {{30, 30, 251}, {19, 30, 243}, {60, 59, 243}, {61, 30, 0}}},
};

class LayerOrder : public ::testing::TestWithParam<OrderCase> {};

}  // namespace

TEST_P(LayerOrder, GivesTheRasterValues)
{
    RasterMap m;
    GetParam().build(m);
    m.Render(1, 0, 0, 100, 100);
    for (const RenderingProbe& p : GetParam().probes) {
        EXPECT_EQ(m.At(p.x, p.y), p.value) << "at " << p.x << ", " << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerOrder, ::testing::ValuesIn(kOrderCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
});

TEST(MapRendering, TranslationTablesCombineKindsAndSpareSpecials)
{
    uint8_t t[256];
    MapLayerRasterValues::BuildTranslation(250, t);
    EXPECT_EQ(t[243], 243);
    EXPECT_EQ(t[248], 248);
    EXPECT_EQ(t[249], 249);
    EXPECT_EQ(t[241], 250);
    EXPECT_EQ(t[7], 250);
    MapLayerRasterValues::BuildTranslation(241, t);
    EXPECT_EQ(t[250], 241);
    MapLayerRasterValues::BuildTranslation(48, t);
    EXPECT_EQ(t[64 + 3], 80 + 3);
    EXPECT_EQ(t[192 + 3], 48 + 3);
    EXPECT_EQ(t[112 + 1], 112 + 1);
    EXPECT_EQ(t[240], 240);
    MapLayerRasterValues::BuildTranslation(96, t);
    EXPECT_EQ(t[48 + 4], 112 + 4);
    EXPECT_EQ(t[144 + 4], 112 + 4);
    EXPECT_EQ(t[192 + 4], 96 + 4);
    MapLayerRasterValues::BuildTranslation(176, t);
    EXPECT_EQ(t[48 + 4], 176 + 4);
    MapLayerRasterValues::BuildTranslation(7, t);
    EXPECT_EQ(t[192 + 3], 192 + 7);
    EXPECT_EQ(t[252], 252);
    EXPECT_EQ(t[255], 255);
    // the masks of a few codes; groups write nothing
    EXPECT_EQ(MapLayerRasterValues::Get(25, 1), 0);
    EXPECT_EQ(MapLayerRasterValues::Get(40, 1), 15);
    EXPECT_EQ(MapLayerRasterValues::Get(60, 2), 247);
    EXPECT_EQ(MapLayerRasterValues::Get(41, 1), 0);
    EXPECT_EQ(MapLayerRasterValues::Get(58, 0), 243);
    EXPECT_EQ(MapLayerRasterValues::Get(61, 0), 0);
}

TEST(MapRendering, LineWidthsFollowTheZoomAndScale)
{
    // codes 42-49, 52, 53, 55, 56
    const int codes[] = {42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 55, 56};
    const int shift1[] = {6, 5, 5, 4, 8, 7, 7, 8, 5, 8, 7, 5};
    const int shift6[] = {1, 1, 1, 1, 3, 2, 2, 3, 1, 3, 2, 1};
    for (size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(codes[i], 1, 1), shift1[i]) << codes[i];
        EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(codes[i], 6, 1), shift6[i]) << codes[i];
    }
    // scale 2 is the same formula with k = 2, not the widths doubled
    EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(42, 6, 2), 3);
    for (int code : {43, 44, 45}) {
        EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(code, 6, 2), 1) << code;
    }
    EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(42, 1, 2), 13);
    EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(43, 1, 2), 11);
    EXPECT_EQ(Win32MapDrawLayers::GetLineWidth(50, 1, 1), 4);  // no base width: the zoom's part alone

    // drawn: a highway at shift 1 and scale 2 is 13 raster rows, a road at
    // shift 6 one row
    struct Drawn {
        int code, zoom, scale, rows;
    };
    for (const Drawn& d : {Drawn{42, 1, 2, 13}, Drawn{43, 6, 1, 1}, Drawn{46, 6, 1, 3}, Drawn{55, 3, 2, 10}}) {
        RasterMap m;
        const int32_t y = 50 << d.zoom;
        m.Line(*m.Lines(d.code), {P(0, y), P(100 << d.zoom, y)});
        m.Render(d.zoom, 0, 0, 100, 100, d.scale);
        const int value = MapLayerRasterValues::Get(d.code, 1);
        const std::vector<int> column = m.Column(50 * d.scale, 0, 100 * d.scale - 1);
        EXPECT_EQ(std::count(column.begin(), column.end(), value), d.rows) << d.code << " at " << d.zoom;
    }
}

TEST(MapRendering, DikesAreThreeTwoOrOneBandsByZoom)
{
    struct Case {
        int zoom;
        std::vector<int> rows48to52;
    };
    const Case cases[] = {
        {1, {245, 246, 247, 246, 245}}, {2, {245, 246, 247, 246, 245}}, {3, {0, 245, 246, 245, 0}},
        {4, {0, 245, 246, 245, 0}},     {5, {0, 0, 245, 0, 0}},         {6, {0, 0, 245, 0, 0}},
    };
    for (const Case& c : cases) {
        RasterMap m(8000, 8000);
        const int32_t y = 50 << c.zoom;
        m.Line(*m.Lines(60), {P(0, y), P(100 << c.zoom, y)});
        m.Render(c.zoom, 0, 0, 100, 100);
        EXPECT_EQ(m.Column(50, 48, 52), c.rows48to52) << "zoom " << c.zoom;
        EXPECT_EQ(m.At(50, 47), 0);
        EXPECT_EQ(m.At(50, 53), 0);
    }
}

TEST(MapRendering, TheTrackIsDashed)
{
    RasterMap m;
    m.Line(*m.Lines(45), {P(0, 100), P(200, 100)});
    m.Render(1, 0, 0, 100, 100);
    // width 4: dashes of 8 and gaps of 8 along the line, each dash with round
    // ends 2 pixels beyond it (the first begins at the block's edge)
    std::string row;
    for (int x = 0; x < 40; ++x) {
        row += m.At(x, 50) == 249 ? '#' : '.';
    }
    EXPECT_EQ(row, "##########....############....##########") << row;
    EXPECT_EQ(m.Column(20, 46, 53), (std::vector<int>{0, 0, 249, 249, 249, 249, 0, 0}));
}

TEST(MapRendering, TextsWriteIntoTheFirstMaskUnlessTheirSizeIsZero)
{
    platform::SetTextEngine(platform::CreateFixedTextEngine());
    for (short size : {short(0), short(9)}) {
        RasterMap m;
        MapTextLayer* texts = m.Add<MapTextLayer>(58);
        MapText* label = maptest::AddChild<MapText>(m.db, *texts, "Ab");
        label->SetPosition(P(20, 60));
        label->SetPointSize(size, 0);
        m.Render(1, 0, 0, 100, 100);
        if (size == 0) {
            EXPECT_EQ(m.Count(243), 0);
            continue;
        }
        // glyph boxes of 5 x 9 from the baseline up (row 30), each 4 columns of ink
        EXPECT_EQ(m.At(10, 30), 243);
        EXPECT_EQ(m.At(10, 22), 243);
        EXPECT_EQ(m.At(10, 21), 0);
        EXPECT_EQ(m.At(13, 30), 243);
        EXPECT_EQ(m.At(14, 30), 0);
        EXPECT_EQ(m.At(15, 26), 243);
        EXPECT_EQ(m.Count(243), 2 * 4 * 9);
        // at double scale the font doubles and the baseline moves with the position
        m.Render(1, 0, 0, 100, 100, 2);
        EXPECT_EQ(m.At(20, 60), 243);
        EXPECT_EQ(m.Count(243), 2 * 8 * 18);
    }

    // a text standing just below a block's bottom edge still shows its tops
    // in that block: two blocks give what one drawing of both does
    RasterMap seam;
    MapTextLayer* texts = seam.Add<MapTextLayer>(58);
    maptest::AddChild<MapText>(seam.db, *texts, "Mill")->SetPosition(P(40, 206));
    seam.Render(1, 0, 0, 100, 100);
    const std::vector<uint8_t> upper = seam.raster;
    seam.Render(1, 0, 0, 100, 200);
    EXPECT_GT(std::count(upper.begin(), upper.end(), 243), 0);
    EXPECT_TRUE(std::equal(upper.begin(), upper.end(), seam.raster.begin()));
    platform::SetTextEngine(nullptr);
}

TEST(MapRendering, LayeredDrawersLeaveOutWhatTheyDoNotShow)
{
    // a hidden line layer between shown area layers: no road, and the town
    // after it is drawn
    class NoRoads : public Win32LayeredMapDraw {
    public:
        bool IsLayerShown(int code) override { return code != 43; }
    };
    RasterMap m;
    m.Rect(*m.Areas(13), 0, 0, 100, 200);
    m.Line(*m.Lines(43), {P(0, 100), P(200, 100)});
    m.Rect(*m.Areas(18), 100, 0, 200, 200);
    NoRoads noRoads;
    m.Render(1, 0, 0, 100, 100, 1, &noRoads);
    EXPECT_EQ(m.Count(249), 0);
    EXPECT_EQ(m.At(20, 50), 96);
    EXPECT_EQ(m.At(70, 50), 192);
    Win32LayeredMapDraw all;
    m.Render(1, 0, 0, 100, 100, 1, &all);
    EXPECT_EQ(m.At(20, 50), 249);

    // settings that hide woods at zoom index 2: absent at shift 3 only
    MapSettings settings("Test");
    for (short scale = 0; scale < MapSettings::kScales; ++scale) {
        for (int code = 0; code <= 60; ++code) {
            settings.SetDrawnAtScale(scale, code, true);
        }
    }
    settings.SetDrawnAtScale(2, 13, false);
    RasterMap w(20000, 20000);
    w.Rect(*w.Areas(13), 0, 0, 6400, 6400);
    for (int zoom = 1; zoom <= 6; ++zoom) {
        Win32MapSettingsMapDraw drawer(settings);
        w.Render(zoom, 0, 0, 50, 50, 1, &drawer);
        EXPECT_EQ(w.At(10, 10), zoom == 3 ? 0 : 96) << "zoom " << zoom;
    }
}

TEST(MapRendering, ShapesWithoutVerticesAndShapesElsewhereDrawNothing)
{
    RasterMap m;
    MapAreaLayer* woods = m.Areas(13);
    maptest::AddChild<MapArea>(m.db, *woods);
    MapLineLayer* roads = m.Lines(43);
    maptest::AddChild<MapLine>(m.db, *roads);
    m.Rect(*woods, 1000, 1000, 1200, 1200);  // beyond the block
    m.Line(*roads, {P(0, 300), P(200, 300)});
    m.Render(1, 0, 0, 100, 100);
    EXPECT_EQ(m.Count(0), 100 * 100);
    // a road just below the block still reaches in with its width
    m.Line(*roads, {P(0, 203), P(200, 203)});
    m.Render(1, 0, 0, 100, 100);
    EXPECT_EQ(m.Count(249), 100);

    // so does a casing wider than the 8 pixels lines are looked for round the
    // block (an embanked highway at double scale: 23 pixels): two blocks give
    // what one drawing of both does
    RasterMap wide;
    wide.Line(*wide.Lines(42), {P(0, 210), P(200, 210)}, 5);
    wide.Render(1, 0, 0, 100, 100, 2);
    const std::vector<uint8_t> upper = wide.raster;
    wide.Render(1, 0, 0, 100, 200, 2);
    EXPECT_GT(std::count(upper.begin(), upper.end(), 250), 0);
    EXPECT_TRUE(std::equal(upper.begin(), upper.end(), wide.raster.begin()));
}

TEST(MapRendering, FactoriesMakeDrawersAndKeepSettingsOfTheirOwn)
{
    CPodDatabase db;
    maptest::TempFolder folder;
    maptest::RegisterClasses();
    db.Create(folder.File("default.pod").c_str(), 134, 128);
    MapBuilder builder(db);
    builder.BuildDefaultLayers(10, 0);
    Map& map = *builder.GetMap();
    maptest::AddShape<MapArea>(db, *map.GetLayer(13), {P(0, 0), P(400, 0), P(400, 400), P(0, 400)});

    Win32MapDrawFactory plain;
    std::unique_ptr<Win32MapDrawLayers> drawer = plain.CreateDrawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(dynamic_cast<Win32LayeredMapDraw*>(drawer.get()), nullptr);
    plain.DestroyDrawer(std::move(drawer));
    plain.DestroyDrawer(nullptr);

    // built from the map: its layers present, every one shown at every zoom
    auto owned = std::make_unique<Win32MapSettingsMapDrawFactory>(map);
    Win32MapSettingsMapDrawFactory& factory = *owned;
    EXPECT_TRUE(factory.GetSettings().IsLayerPresent(13));
    EXPECT_FALSE(factory.GetSettings().IsLayerPresent(1));
    EXPECT_TRUE(factory.GetSettings().IsDrawnAtScale(0, 13));
    std::vector<uint8_t> raster(50 * 50);
    factory.CreateDrawer()->Render(map, 1, 0, 0, 50, 50, raster.data(), 1);
    EXPECT_EQ(raster[10 * 50 + 10], 96);

    // new settings are copied in, and the cache's tiles cleared
    MapOffscreenCache cache;
    cache.SetDrawFactory(std::move(owned));
    MapSettings hidden;
    hidden.CopyFrom(factory.GetSettings());
    hidden.SetDrawnAtScale(0, 13, false);
    const int32_t clears = cache.GetTileClearCount();
    factory.UpdateSettings(hidden);
    EXPECT_EQ(cache.GetTileClearCount(), clears + 1);
    hidden.SetDrawnAtScale(0, 13, true);  // the factory's copy stays as given
    EXPECT_FALSE(factory.GetSettings().IsDrawnAtScale(0, 13));
    std::unique_ptr<Win32MapDrawLayers> settingsDrawer = factory.CreateDrawer();
    ASSERT_NE(dynamic_cast<Win32MapSettingsMapDraw*>(settingsDrawer.get()), nullptr);
    settingsDrawer->Render(map, 1, 0, 0, 50, 50, raster.data(), 1);
    EXPECT_EQ(raster[10 * 50 + 10], 0);
    Win32MapSettingsMapDrawFactory empty;
    EXPECT_FALSE(empty.GetSettings().IsDrawnAtScale(0, 13));
    EXPECT_EQ(empty.GetSettings().GetName(), "");

    // the raster coloured into a section's rows
    MapPatternSet none;
    DIBSection section;
    ASSERT_TRUE(section.Create(50, 50, 16));
    section.GetRow(0)[0] = 0x5A;
    factory.ConvertRaster(none, 1, 0, 0, 50, 50, raster.data(), section, 0);
    EXPECT_EQ(section.GetRow(0)[0], 0x5A);  // a set that never loaded writes nothing
}
