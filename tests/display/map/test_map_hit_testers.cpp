// Map hit tests. The layer testers rasterise a layer, or one line, at one pixel
// per terrain cell and answer per cell; the exact testers decide whether a
// line or an area passes through a rectangle along its smoothed outline.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapHitTesters.h"
#include "display/map/MapLayerTesters.h"
#include "map/MapLayers.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;
using R = ZRRect<int32_t>;

// One outline point. The flag marks a vertex that the outline rounds instead of passing through as
// a corner; left out, it is a plain corner.
struct Vertex {
    P point;
    bool curve = false;
};

template <class Shape>
Shape Make(std::initializer_list<Vertex> vertices)
{
    Shape shape;
    for (const Vertex& v : vertices) {
        shape.AppendPoint(v.point, v.curve);
    }
    return shape;
}

// One row for the exact testers: area chooses between a MapArea and a MapLine built from the same
// kind of vertices, and rect is given as left, top, right, bottom.
struct ExactCase {
    const char* name;
    bool area;
    std::vector<Vertex> vertices;
    R rect;
    bool hit;
};

// Touching the left or top edge is no hit. A diagonal misses when all four corners lie on one side
// of it: for (0, 0) to (800, 800) the nearest corner, (500, 300), is still on the same side as the
// others. The flagged vertex (400, 400) between (0, 0) and (800, 0) pulls the line only to about
// (400, 200), so the rectangle there is hit and the one at the vertex is not. For areas the same
// flag can fill a notch or cut a corner off.
const ExactCase kExactCases[] = {
    {"one vertex inside strictly overlapping bounds", false, {{P(100, 100)}}, R(50, 50, 150, 150), true},
    {"one vertex on the rectangle's left edge", false, {{P(100, 100)}}, R(100, 50, 150, 150), false},
    {"two coincident vertices never cross", false, {{P(0, 0)}, {P(0, 0)}}, R(-10, -10, 10, 10), false},
    {"a coincident pair between crossing segments", false,
     {{P(0, 0)}, {P(400, 400)}, {P(400, 400)}, {P(800, 0)}}, R(390, 380, 410, 420), true},
    {"a straight line through", false, {{P(0, 0)}, {P(800, 0)}}, R(100, -40, 200, 40), true},
    {"a horizontal line on the top edge", false, {{P(0, 0)}, {P(800, 0)}}, R(100, 0, 200, 40), false},
    {"a vertical line on the left edge", false, {{P(0, 0)}, {P(0, 800)}}, R(0, 100, 40, 200), false},
    {"a diagonal with every corner on one side", false, {{P(0, 0)}, {P(800, 800)}}, R(500, 0, 800, 300), false},
    {"a rectangle far away", false, {{P(0, 0)}, {P(800, 800)}}, R(5000, 5000, 5100, 5100), false},
    {"the curve, not the straight legs", false,
     {{P(0, 0)}, {P(400, 400), true}, {P(800, 0)}}, R(380, 180, 420, 220), true},
    {"the straight legs are not hit", false,
     {{P(0, 0)}, {P(400, 400), true}, {P(800, 0)}}, R(380, 370, 420, 420), false},
    {"no vertices", false, {}, R(-1000, -1000, 1000, 1000), false},
    {"inside an area", true, {{P(0, 0)}, {P(800, 0)}, {P(0, 800)}}, R(100, 100, 140, 140), true},
    {"in an area's bounds but off the shape", true, {{P(0, 0)}, {P(800, 0)}, {P(0, 800)}},
     R(600, 600, 700, 700), false},
    {"a curve filling the notch of a flagged inner corner", true,
     {{P(0, 0)}, {P(800, 0)}, {P(800, 800)}, {P(400, 400), true}, {P(0, 800)}}, R(390, 440, 410, 460), true},
    {"a flagged outer corner cut off", true,
     {{P(0, 0), true}, {P(800, 0), true}, {P(800, 800), true}, {P(0, 800), true}}, R(750, 750, 790, 790), false},
    {"an area without vertices", true, {}, R(-1000, -1000, 1000, 1000), false},
};

class ExactTester : public ::testing::TestWithParam<ExactCase> {};

}  // namespace

TEST_P(ExactTester, HitsWhatTheOutlinePassesThrough)
{
    const ExactCase& c = GetParam();
    if (c.area) {
        MapArea area;
        for (const Vertex& v : c.vertices) {
            area.AppendPoint(v.point, v.curve);
        }
        MapAreaTester tester(area);
        EXPECT_EQ(tester.Intersects(c.rect), c.hit);
        EXPECT_EQ(tester.Intersects(c.rect), c.hit);  // the kept region answers alike
    } else {
        MapLine line;
        for (const Vertex& v : c.vertices) {
            line.AppendPoint(v.point, v.curve);
        }
        MapLineTester tester(line);
        EXPECT_EQ(tester.Intersects(c.rect), c.hit);
        // The line tester is asked twice as well, so an answer that changed with a second call on
        // the same tester would show.
        EXPECT_EQ(tester.Intersects(c.rect), c.hit);
    }
}

// Test names may hold only letters, digits and underscores and must be unique, so "no vertices"
// becomes no_vertices, and two cases must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ExactTester, ::testing::ValuesIn(kExactCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) {
        // The cast is needed because isalnum is undefined for a negative char.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
});

// The test is by sides: the bounds must overlap and the rectangle's corners must not all fall on
// one side of the segment's line. In the first case the difference between the ends is already
// 4000000000, past the 32-bit limit of 2147483647, so even the subtraction needs 64 bits.
TEST(SegmentCrossesRect, TakesCornersRelativeToTheFirstPointIn64Bits)
{
    // far coordinates whose cross products overflow 32 bits
    EXPECT_TRUE(SegmentCrossesRect(P(-2000000000, -2000000000), P(2000000000, 2000000000),
                                   R(-10, -10, 10, 10)));
    EXPECT_FALSE(SegmentCrossesRect(P(-2000000000, 2000000000), P(-1000000000, 1999999999),
                                    R(-10, -10, 10, 10)));
    // the segment's bounds are normalised: the same segment either way
    EXPECT_TRUE(SegmentCrossesRect(P(10, 0), P(0, 10), R(4, 4, 6, 6)));
    // Reversing the segment flips the sign of each cross product. Corners (4, 4) and (6, 6) still
    // lie on opposite sides, so the answer stays the same.
    EXPECT_TRUE(SegmentCrossesRect(P(0, 10), P(10, 0), R(4, 4, 6, 6)));
    // a corner exactly on the segment's line counts on the non-negative side,
    // against three below it: a hit; one pixel further, none
    EXPECT_TRUE(SegmentCrossesRect(P(0, 0), P(10, 10), R(5, -5, 15, 5)));
    // The cross product here is 10 * (y - x). Above, the corner (5, 5) gives 0 and the others
    // -100, -200 and -100, so the signs differ; with the left edge at 6 the nearest corner (6, 5)
    // gives -10 and all four are negative.
    EXPECT_FALSE(SegmentCrossesRect(P(0, 0), P(10, 10), R(6, -5, 15, 5)));
}

namespace {

struct LayerCase {
    const char* name;
    int32_t width, height;
    // A function rather than a finished tester, because the table is built before any test runs,
    // while the layer needs the registered classes, database and map that the test body sets up.
    std::function<std::unique_ptr<MapLayerTester>(maptest::TempFolder&, CPodDatabase&, Map&)> make;
    // The width divided by 100 units per cell, rounded up: 1050 gives 11.
    int columns;
    std::vector<std::pair<P, bool>> cells;  // (column, row) and whether it is set
};

// Builds an area layer with one area for each list of points and returns the factory's tester for
// it. An empty list stands for an area without vertices, which is added as a bare child.
std::unique_ptr<MapLayerTester> AreaLayer(CPodDatabase& db, Map& map,
                                          std::initializer_list<std::initializer_list<P>> shapes)
{
    MapAreaLayer* layer = maptest::AddChild<MapAreaLayer>(db, map, 13, "");
    for (const auto& s : shapes) {
        if (s.size() == 0) {
            maptest::AddChild<MapArea>(db, *layer);
        } else {
            maptest::AddShape<MapArea>(db, *layer, s);
        }
    }
    // The tester is asked for only once all shapes are in the layer.
    return InstallWin32MapFactory().CreateLayerTester(map.GetTerrainTable(), *layer);
}

// The same for lines: each list becomes one MapLine, and an empty list a line without vertices.
std::unique_ptr<MapLayerTester> LineLayer(CPodDatabase& db, Map& map,
                                          std::initializer_list<std::initializer_list<P>> shapes)
{
    MapLineLayer* layer = maptest::AddChild<MapLineLayer>(db, map, 43, "");
    for (const auto& s : shapes) {
        if (s.size() == 0) {
            maptest::AddChild<MapLine>(db, *layer);
        } else {
            maptest::AddShape<MapLine>(db, *layer, s);
        }
    }
    return InstallWin32MapFactory().CreateLayerTester(map.GetTerrainTable(), *layer);
}

// Cells are 100 units wide, so a point's cell is its coordinate divided by 100. A line ending at x
// = 500 therefore reaches column 5, though it only touches that cell's left boundary, and column 6
// stays clear.
const LayerCase kLayerCases[] = {
    {"a partial cell adds a column, and a partly covered cell counts", 1050, 1000,
     [](maptest::TempFolder&, CPodDatabase& db, Map& map) {
         // The square spans 150 to 349, cells 1 to 3. Cell 3 is covered only from 300 to 349 and
         // still counts; cell 4 begins at 400.
         return AreaLayer(db, map, {{P(150, 150), P(349, 150), P(349, 349), P(150, 349)}});
     },
     11, {{P(1, 1), true}, {P(3, 3), true}, {P(4, 3), false}, {P(0, 0), false}, {P(10, 0), false}}},
    {"a line's last vertex on a cell boundary", 1000, 1000,
     [](maptest::TempFolder&, CPodDatabase& db, Map& map) { return LineLayer(db, map, {{P(0, 50), P(500, 50)}}); },
     10, {{P(0, 0), true}, {P(5, 0), true}, {P(6, 0), false}}},
    {"every line of a line layer, and nothing for one without vertices", 1000, 1000,
     [](maptest::TempFolder&, CPodDatabase& db, Map& map) {
         // The empty line in the middle must not stop the one after it, whose single vertex (950,
         // 950) sets cell (9, 9).
         return LineLayer(db, map, {{P(0, 50), P(300, 50)}, {}, {P(950, 950)}});
     },
     10, {{P(3, 0), true}, {P(9, 9), true}, {P(5, 5), false}}},
    {"an area without vertices covers nothing", 1000, 1000,
     [](maptest::TempFolder&, CPodDatabase& db, Map& map) { return AreaLayer(db, map, {{}}); },
     10, {{P(0, 0), false}}},
    {"one line of its own", 1000, 1000,
     [](maptest::TempFolder&, CPodDatabase& db, Map& map) {
         // Both lines share a layer, but the tester is made for the first alone: y = 750 sets row
         // 7, while the second line's row 1 must stay clear.
         MapLineLayer* layer = maptest::AddChild<MapLineLayer>(db, map, 46, "");
         MapLine* bridge = maptest::AddShape<MapLine>(db, *layer, {P(100, 750), P(400, 750)});
         maptest::AddShape<MapLine>(db, *layer, {P(100, 150), P(400, 150)});
         return InstallWin32MapFactory().CreateLineTester(map.GetTerrainTable(), *bridge);
     },
     10, {{P(1, 7), true}, {P(4, 7), true}, {P(2, 1), false}}},
};

class LayerTester : public ::testing::TestWithParam<LayerCase> {};

}  // namespace

TEST_P(LayerTester, SetsTheCellsItsShapesReach)
{
    const LayerCase& c = GetParam();
    maptest::RegisterClasses();
    // Locals are destroyed in reverse order, so the tester goes first, then the database, and the
    // folder holding its file last.
    maptest::TempFolder folder;
    CPodDatabase db;
    db.Create(folder.File("testers.pod").c_str(), 134, 128);
    Map* map = maptest::AddMap(db);
    // The size is set before the tester is made, since the expected column count follows from the
    // width.
    map->SetSize(ZRSize<int32_t>(c.width, c.height));
    std::unique_ptr<MapLayerTester> tester = c.make(folder, db, *map);
    ASSERT_TRUE(tester);
    EXPECT_EQ(tester->GetColumns(), c.columns);
    for (const auto& [cell, set] : c.cells) {
        EXPECT_EQ(tester->TestCell(cell.GetX(), cell.GetY()), set) << cell.GetX() << ", " << cell.GetY();
        // the location test takes the cell under the rectangle's top-left corner
        EXPECT_EQ(tester->TestLocation(R(cell.GetX() * 100 + 99, cell.GetY() * 100, 0, 0)), set);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerTester, ::testing::ValuesIn(kLayerCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
});

// The layers are left without shapes, so only their class can decide which tester is made. An
// altitude layer gets the area tester.
TEST(LayerTesters, TheFactoryChoosesByTheLayersClass)
{
    maptest::RegisterClasses();
    maptest::TempFolder folder;
    CPodDatabase db;
    db.Create(folder.File("kinds.pod").c_str(), 134, 128);
    Map* map = maptest::AddMap(db);
    MapLineLayer* roads = maptest::AddChild<MapLineLayer>(db, *map, 43, "");
    MapAreaLayer* woods = maptest::AddChild<MapAreaLayer>(db, *map, 13, "");
    MapAltitudeLayer* band = maptest::AddChild<MapAltitudeLayer>(db, *map, 27, "");
    Win32MapFactory& factory = InstallWin32MapFactory();
    // The returned pointer is a temporary that lives to the end of the statement, long enough for
    // the cast to examine the tester.
    EXPECT_NE(dynamic_cast<MapLineLayerTester*>(factory.CreateLayerTester(map->GetTerrainTable(), *roads).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<MapAreaLayerTester*>(factory.CreateLayerTester(map->GetTerrainTable(), *woods).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<MapAreaLayerTester*>(factory.CreateLayerTester(map->GetTerrainTable(), *band).get()),
              nullptr);
    // Installing the factory also makes it the one GetMapFactory returns: the same object, not a
    // copy.
    EXPECT_EQ(GetMapFactory(), &factory);
}
