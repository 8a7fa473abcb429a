// The print drawer: patterned areas clipped by their outline and aligned
// across tiles, the small areas it skips, the line pens, dikes by zoom, the
// embankment casing and texts on every tile; and the demo's map at zoom 4 in
// one tile with 27 patterns and masks drawn here, written to
// tests/map-print-demo.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/map/Win32MapDraw.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;

// Pattern i: diagonal stripes in its own colour over black. Its mask is white
// (keep) where the pattern is black and black where it has colour.
struct CodePatterns {
    CodePatterns()
    {
        for (int i = 0; i < Win32MapDraw::kPatterns; ++i) {
            patterns.push_back(std::make_unique<platform::Image>(128, 128));
            masks.push_back(std::make_unique<platform::Image>(128, 128));
            const platform::Color colour = Colour(i);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const bool ink = Ink(x, y);
                    patterns.back()->SetColor(x, y, ink ? colour : platform::RGB(0, 0, 0));
                    masks.back()->SetColor(x, y, ink ? platform::RGB(0, 0, 0) : platform::RGB(255, 255, 255));
                }
            set.patterns[i] = patterns.back().get();
            set.masks[i] = masks.back().get();
        }
    }
    static bool Ink(int32_t x, int32_t y) { return ((x + y) & 15) < 6 || (x & 127) == 0; }
    static platform::Color Colour(int i) { return platform::RGB(40 + 8 * i, 200 - 5 * i, 30 + 7 * i); }
    std::vector<std::unique_ptr<platform::Image>> patterns, masks;
    Win32MapDraw::PatternSet set;
};

// A map of one group with an area, a line and a text layer.
struct PrintMap {
    explicit PrintMap(int areaCode = 9, int lineCode = 43)
    {
        maptest::RegisterClasses();
        map = maptest::AddMap(db, "Print");
        map->SetSize(ZRSize<int32_t>(4000, 2000));
        auto* group = maptest::AddChild<MapLayer>(db, *map, 2, "Group");
        areas = maptest::AddChild<MapAreaLayer>(db, *group, areaCode, "Areas");
        lines = maptest::AddChild<MapLineLayer>(db, *group, lineCode, "Lines");
        texts = maptest::AddChild<MapTextLayer>(db, *group, 56, "Texts");
    }
    MapArea* Area(std::initializer_list<P> points) { return maptest::AddShape<MapArea>(db, *areas, points); }
    MapLine* Line(std::initializer_list<P> points) { return maptest::AddShape<MapLine>(db, *lines, points); }
    CPodDatabase db;
    Map* map = nullptr;
    MapAreaLayer* areas = nullptr;
    MapLineLayer* lines = nullptr;
    MapTextLayer* texts = nullptr;
};

// Draws the map into the images, each a tile at its logical left-top.
struct Tiles {
    Tiles(std::vector<platform::Point> origins, int32_t width, int32_t height)
    {
        for (const platform::Point& o : origins) {
            images.push_back(std::make_unique<platform::Image>(width, height));
            dcs.push_back(std::make_unique<platform::DeviceContext>(*images.back()));
            dcs.back()->SetViewportOrigin({-o.x, -o.y});
            tiles.push_back({dcs.back().get(), {o.x, o.y, o.x + width, o.y + height}});
        }
    }
    void Draw(Map& map, int16_t zoom, const Win32MapDraw::PatternSet* set, Win32MapDraw* drawer = nullptr)
    {
        Win32MapDraw own;
        Win32MapDraw& d = drawer ? *drawer : own;
        d.SetTiles(tiles);
        d.SetZoom(zoom);
        d.SetPatterns(set);
        map.Accept(d);
    }
    // The colour at a logical point, from the tile that holds it.
    platform::Color At(int32_t x, int32_t y) const
    {
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].rect.Contains({x, y}))
                return images[i]->GetColor(x - tiles[i].rect.left, y - tiles[i].rect.top);
        return 0xFFFFFFFF;
    }
    std::vector<std::unique_ptr<platform::Image>> images;
    std::vector<std::unique_ptr<platform::DeviceContext>> dcs;
    std::vector<Win32MapDraw::Tile> tiles;
};

TEST(MapPrintDrawer, FillPatternAlignsBlocksTo128AndMasksWithAndThenOr)
{
    CodePatterns p;
    platform::Image image(300, 300);
    platform::DeviceContext dc(image);
    dc.FillRect({0, 0, 300, 300}, platform::RGB(9, 9, 9));
    FillPattern(dc, 130, 5, 140, 10, 0, 0, *p.set.patterns[3], p.set.masks[3]);
    // The block from (128, 0) is whole; nothing left of it or below.
    EXPECT_EQ(image.GetColor(128, 0), CodePatterns::Colour(3));
    EXPECT_EQ(image.GetColor(128 + 10, 0), platform::RGB(9, 9, 9));  // the mask kept the target
    EXPECT_EQ(image.GetColor(255, 127), CodePatterns::Ink(127, 127) ? CodePatterns::Colour(3) : platform::RGB(9, 9, 9));
    EXPECT_EQ(image.GetColor(127, 0), platform::RGB(9, 9, 9));
    EXPECT_EQ(image.GetColor(128, 128), platform::RGB(9, 9, 9));
    // Without a mask the block is copied as it is, black and all.
    FillPattern(dc, 0, 200, 1, 201, 0, 0, *p.set.patterns[4], nullptr);
    EXPECT_EQ(image.GetColor(10, 128), platform::RGB(0, 0, 0));
    EXPECT_EQ(image.GetColor(0, 128), CodePatterns::Colour(4));
}

TEST(MapPrintDrawer, SmallAreasAreSkippedAndNoSetDrawsOutlinesOnly)
{
    CodePatterns p;
    struct Case {
        std::initializer_list<P> points;
        bool drawn;
    };
    // At zoom 1: 4 x 4 pixels skipped, 5 x 1 drawn, 1 x 5 drawn.
    const Case cases[] = {
        {{{100, 100}, {108, 100}, {108, 108}, {100, 108}}, false},
        {{{100, 100}, {110, 100}, {110, 102}, {100, 102}}, true},
        {{{100, 100}, {102, 100}, {102, 110}, {100, 110}}, true},
    };
    for (const Case& c : cases) {
        PrintMap m;
        m.Area(c.points);
        Tiles t({{0, 0}}, 100, 100);
        Win32MapDraw drawer;
        t.Draw(*m.map, 1, &p.set, &drawer);
        EXPECT_EQ(drawer.GetAreasDrawn(), c.drawn ? 1 : 0);
    }
    // Without a pattern set a lake has its outline and no fill; woods nothing.
    for (const int code : {9, 13}) {
        PrintMap m(code);
        m.Area({{40, 40}, {160, 40}, {160, 160}, {40, 160}});
        Tiles t({{0, 0}}, 100, 100);
        t.Draw(*m.map, 1, nullptr);
        EXPECT_EQ(t.At(50, 50), Win32MapDraw::kBackground) << code;
        EXPECT_EQ(t.At(20, 50), code == 9 ? platform::RGB(58, 76, 166) : Win32MapDraw::kBackground) << code;
    }
}

TEST(MapPrintDrawer, AnAreaOverTwoTilesIsClippedAndItsPatternMeetsAcrossThem)
{
    CodePatterns p;
    for (const int code : {9, 13}) {  // plain, and through its mask
        PrintMap m(code);
        // A diamond at zoom 1 over logical x 30 to 170, y 10 to 90.
        m.Area({{60, 100}, {200, 20}, {340, 100}, {200, 180}});
        Tiles two({{0, 0}, {100, 0}}, 100, 100);
        two.Draw(*m.map, 1, &p.set);
        Tiles one({{0, 0}}, 200, 100);
        one.Draw(*m.map, 1, &p.set);
        int inside = 0;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                ASSERT_EQ(two.At(x, y), one.At(x, y)) << code << " at " << x << ", " << y;
                inside += one.At(x, y) != Win32MapDraw::kBackground;
            }
        // Inside the diamond the pattern at its logical place; outside its corners nothing.
        const int index = Win32MapDraw::GetPatternIndex(code);
        const platform::Color ink = CodePatterns::Colour(index);
        for (const platform::Point q : {platform::Point{96, 50}, platform::Point{104, 50}, platform::Point{130, 45}}) {
            const platform::Color expected = CodePatterns::Ink(q.x, q.y) ? ink
                                             : code == 13                 ? Win32MapDraw::kBackground
                                                                          : platform::RGB(0, 0, 0);
            EXPECT_EQ(two.At(q.x, q.y), expected) << code << " " << q.x;
        }
        EXPECT_EQ(two.At(35, 15), Win32MapDraw::kBackground);
        EXPECT_EQ(two.At(165, 85), Win32MapDraw::kBackground);
        EXPECT_GT(inside, 2000);
        EXPECT_LT(inside, 8000);
    }
}

TEST(MapPrintDrawer, DikesThinOutByZoomAndEmbankedRoadsHaveACasing)
{
    struct Case {
        int code;
        int16_t zoom;
        bool embanked;
        // Colours at rows centre, centre +- 1, centre +- 2 across a horizontal line.
        platform::Color at0, at1, at2;
    };
    const platform::Color bg = Win32MapDraw::kBackground, road = platform::RGB(232, 110, 48);
    const platform::Color grey = platform::RGB(184, 184, 184);
    const Case cases[] = {
        {60, 1, false, platform::RGB(51, 36, 23), platform::RGB(127, 87, 56), platform::RGB(183, 133, 92)},
        {60, 3, false, platform::RGB(51, 36, 23), platform::RGB(127, 87, 56), bg},
        {60, 4, false, platform::RGB(51, 36, 23), platform::RGB(127, 87, 56), bg},
        {60, 8, false, platform::RGB(51, 36, 23), bg, bg},
        {60, 9, false, bg, bg, bg},
        {43, 1, false, road, bg, bg},
        {43, 1, true, road, grey, bg},
    };
    for (const Case& c : cases) {
        PrintMap m(9, c.code);
        const int32_t y = 50 << c.zoom;
        MapLine* line = m.Line({{0, y}, {120 << c.zoom, y}});
        if (c.embanked)
            line->SetEmbankmentHeight(2);
        Tiles t({{0, 0}}, 100, 100);
        t.Draw(*m.map, c.zoom, nullptr);
        // A pen of width w covers w rows about the line: find the rows of each colour.
        std::vector<platform::Color> column;
        for (int32_t row = 45; row <= 55; ++row)
            column.push_back(t.At(50, row));
        auto count = [&](platform::Color colour) { return int(std::count(column.begin(), column.end(), colour)); };
        SCOPED_TRACE(std::to_string(c.code) + " zoom " + std::to_string(c.zoom) + (c.embanked ? " embanked" : ""));
        if (c.at0 == bg) {
            EXPECT_EQ(count(bg), 11);
            continue;
        }
        EXPECT_GE(count(c.at0), 1);
        if (c.code == 60) {
            // Widths 5, 3, 1 drawn wide first: the rings that show.
            EXPECT_EQ(count(c.at0), 1);
            EXPECT_EQ(count(platform::RGB(127, 87, 56)), c.at1 == bg ? 0 : 2);
            EXPECT_EQ(count(platform::RGB(183, 133, 92)), c.at2 == bg ? 0 : 2);
        } else {
            EXPECT_EQ(count(road), 2);
            EXPECT_EQ(count(grey), c.embanked ? 2 : 0);
        }
    }
}

TEST(MapPrintDrawer, ATextIsDrawnOnEveryTile)
{
    PrintMap m;
    auto* text = maptest::AddChild<MapText>(m.db, *m.texts, "Valmoro");
    text->SetPosition(P(180, 100));  // logical (90, 50) at zoom 1, over the boundary at 100
    text->SetPointSize(16, 0);
    Tiles t({{0, 0}, {100, 0}, {0, 100}}, 100, 100);
    t.Draw(*m.map, 1, nullptr);
    int left = 0, right = 0, below = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            left += t.images[0]->GetColor(x, y) != Win32MapDraw::kBackground;
            right += t.images[1]->GetColor(x, y) != Win32MapDraw::kBackground;
            below += t.images[2]->GetColor(x, y) != Win32MapDraw::kBackground;
        }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_EQ(below, 0);
    // With handles: four black squares at the text's corners besides the text.
    auto blacks = [&](bool handles) {
        platform::Image image(200, 100);
        platform::DeviceContext dc(image);
        dc.FillRect({0, 0, 200, 100}, platform::RGB(255, 255, 255));
        Win32MapDraw::DrawTextInTile(dc, *text, 1, handles);
        int n = 0;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 200; ++x)
                n += image.GetColor(x, y) == platform::RGB(0, 0, 0);
        return n;
    };
    EXPECT_GE(blacks(true) - blacks(false), 4 * 9);
    // A text without a size at the zoom is not drawn.
    text->SetPointSize(0, 0);
    EXPECT_EQ(blacks(true), 0);
}

TEST(MapPrintDrawer, TheDemoAtZoom4InOneTile)
{
    maptest::RegisterClasses();
    CPodDatabase db;
    ASSERT_TRUE(db.Open((std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp").c_str(), CPodDatabase::kReadOnly));
    Map* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    CodePatterns p;
    const int32_t width = map->GetSize().GetX() >> 4, height = map->GetSize().GetY() >> 4;
    Tiles t({{0, 0}}, width, height);
    Win32MapDraw drawer;
    t.Draw(*map, 4, &p.set, &drawer);
    EXPECT_TRUE(platform::WritePngFile(*t.images[0], std::string(HALBERD_PROGRAM_DIR) + "/../tests/map-print-demo.png"));
    EXPECT_GT(drawer.GetAreasDrawn(), 10);
    // The road south of the bridge in its pen, somewhere within a pixel of its point.
    const platform::Color road = platform::RGB(232, 110, 48), highway = platform::RGB(179, 0, 0);
    bool found = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const platform::Color c = t.At((6052 >> 4) + dx, (9400 >> 4) + dy);
            found = found || c == road || c == highway;
        }
    EXPECT_TRUE(found);
}

} // namespace
