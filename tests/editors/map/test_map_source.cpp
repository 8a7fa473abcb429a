// Map sources: what a well-formed source builds, and the line each fault names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editors/map/MapSource.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;

// The classes are registered before each test, ahead of any read into a database. FailingLine
// serves the tests that only care about where and why a source is refused.
class MapSourceTest : public ::testing::Test {
protected:
    void SetUp() override { maptest::RegisterClasses(); }

    // The fault's line, or -1 when the source was read.
    int FailingLine(const std::string& body, std::string* message = nullptr)
    {
        // Each call has its own database, because a database that already holds a map refuses
        // another and would hide the fault under test.
        CPodDatabase db;
        try {
            MapSource::Read("<map name=\"M\" width=\"2000\" height=\"1000\">\n" + body + "</map>\n", db);
        } catch (const MapSourceError& e) {
            // The message is written only on a fault; after a successful read the caller's string
            // is unchanged.
            if (message)
                *message = e.what();
            return e.GetLine();
        }
        return -1;
    }
};

TEST_F(MapSourceTest, ShapesGoToTheLayersTheirTerrainNames)
{
    CPodDatabase db;
    Map* map = MapSource::Read(R"(<map name="Ford" width="3000" height="2000" height-step="10" base-height="100">
  <area terrain="Woods" points="0,0 1000,0 1000,900"/>
  <line terrain="Road" points="0,1500 2900,1500"/>
  <line terrain="Hvy Bridge" points="1500,1400 1500,1600"/>
  <height metres="130" points="2000,0 2900,0 2900,900"/>
  <label x="500" y="600" size="14">Mill</label>
</map>)",
                               db);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetName(), "Ford");
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(3000, 2000));
    EXPECT_EQ(map->GetBaseAltitude(), 100);
    EXPECT_EQ(map->GetLayer(TerrainCode::kWoods)->GetChildren().size(), 1u);
    EXPECT_EQ(map->GetLayer(TerrainCode::kRoad)->GetChildren().size(), 1u);
    EXPECT_EQ(map->GetLayer(TerrainCode::kHvyBridge)->GetChildren().size(), 1u);
    // 130 m over a base of 100 in steps of 10 is the fourth band.
    EXPECT_EQ(map->GetLayer(TerrainCode::kFirstAltitudeBand + 3)->GetChildren().size(), 1u);
    // The size is asserted, not just expected, because the next line takes element 0.
    ASSERT_EQ(map->GetLayer(TerrainCode::kText)->GetChildren().size(), 1u);
    auto* label = dynamic_cast<MapText*>(map->GetLayer(TerrainCode::kText)->GetChildren()[0].Get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Mill");
    EXPECT_EQ(label->GetPosition(), P(500, 600));
    EXPECT_EQ(label->GetPointSize(0), 14);

    // The terrain table has to be built before its cells are looked up; the checks above need only
    // the layers.
    maptest::BuildTerrainTable(*map);
    const MapTerrainTable& table = map->GetTerrainTable();
    // The long side of the woods runs along y = 0.9x, so at x 100 the area covers y 0 to 90 and
    // the point at y 50 is inside. The second point is far outside the triangle.
    EXPECT_TRUE(table.GetCell(P(100, 50)).Has(TerrainCode::kWoods));
    EXPECT_FALSE(table.GetCell(P(2500, 1800)).Has(TerrainCode::kWoods));
}

TEST_F(MapSourceTest, EachFaultNamesItsLine)
{
    // A case pairs one faulty body with a fragment of the message it must give, so the rest of the
    // wording is free to change.
    struct Case {
        const char* body;
        const char* says;
    } cases[] = {
        {"<area terrain=\"Woods\" points=\"0,0 10,0 10,10\"/>\n<forest/>\n", "Unknown element <forest>"},
        {"<area terrain=\"Forest\" points=\"0,0 10,0 10,10\"/>\n", "Unknown area terrain \"Forest\""},
        {"<line terrain=\"Woods\" points=\"0,0 10,0\"/>\n", "Unknown line terrain \"Woods\""},
        {"<area terrain=\"Woods\" points=\"0,0 10,0 3000,10\"/>\n", "The point 3000,10 lies off the map"},
        {"<area terrain=\"Woods\" points=\"0,0 10,0\"/>\n", "needs at least 3 points"},
        {"<area terrain=\"Woods\" points=\"0,0 10;0 5,5\"/>\n", "is not a point"},
        {"<area points=\"0,0 10,0 5,5\"/>\n", "needs the attribute \"terrain\""},
        {"<height metres=\"35\" points=\"0,0 10,0 5,5\"/>\n", "not one of the map's height bands"},
        {"<height metres=\"400\" points=\"0,0 10,0 5,5\"/>\n", "not one of the map's height bands"},
        {"<label x=\"5\" y=\"5\" colour=\"red\">A</label>\n", "Unknown attribute \"colour\""},
        {"<label x=\"5\" y=\"5\"></label>\n", "A label needs its text"},
        {"stray words\n", "Text outside an element"},
    };
    for (const Case& c : cases) {
        std::string message;
        const int line = FailingLine(std::string("\n") + c.body, &message);
        // The body starts on line 3; a second element on line 4.
        EXPECT_GE(line, 3) << c.body;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The line in the text must be the same as the one GetLine returns, whichever line that
        // is.
        EXPECT_NE(message.find("on line " + std::to_string(line)), std::string::npos) << message;
    }
    EXPECT_EQ(FailingLine("\n<area terrain=\"Woods\" points=\"0,0 10,0 10,10\"/>\n<forest/>\n"), 4);
}

TEST_F(MapSourceTest, TheWholeDocumentIsRefusedWhenItIsNoMap)
{
    CPodDatabase db;
    // These four are a wrong root element, a missing height, a width that is too small and a
    // document that breaks off inside a tag.
    EXPECT_THROW(MapSource::Read("<chart/>", db), MapSourceError);
    EXPECT_THROW(MapSource::Read("<map name=\"M\" width=\"2000\"/>", db), MapSourceError);
    // A width of 20 is refused while 200 is accepted further down, and a height of 1000 is valid
    // elsewhere in these tests, so the width is the cause.
    EXPECT_THROW(MapSource::Read("<map name=\"M\" width=\"20\" height=\"1000\"/>", db), MapSourceError);
    EXPECT_THROW(MapSource::Read("<map name=", db), MapSourceError);
    // Entities are refused, so a source can never reach outside itself.
    EXPECT_THROW(MapSource::Read("<!DOCTYPE map [<!ENTITY e \"x\">]><map name=\"&e;\" width=\"200\" height=\"200\"/>",
                                 db),
                 MapSourceError);
    // A database that already holds a map is left alone.
    CPodDatabase full;
    MapSource::Read("<map name=\"A\" width=\"200\" height=\"200\"/>", full);
    // This source differs from the accepted one only in its name, so the refusal comes from the
    // database being occupied. The check after it shows that the first map was not replaced.
    EXPECT_THROW(MapSource::Read("<map name=\"B\" width=\"200\" height=\"200\"/>", full), MapSourceError);
    EXPECT_EQ(dynamic_cast<Map*>(full.GetObject(PodClassNo::Map, 1))->GetName(), "A");
}

// Edges from the top of the map to its foot and back, so that each of the
// raster's rows crosses every edge.
std::string Zigzag(const char* terrain, int side, int points)
{
    std::string text = std::string("<area terrain=\"") + terrain + "\" points=\"";
    // Even points lie at y 0 and odd ones at side - 1, while x is spread evenly. Side 101 with 5
    // points gives 0,0 25,100 50,0 75,100 100,0. The product is taken in 64 bits because side
    // 100000 times i 30000 is already past a 32-bit int. At least 2 points are needed, or the
    // division is by zero.
    for (int i = 0; i < points; ++i)
        text += std::to_string(int64_t(side - 1) * i / (points - 1)) + "," + std::to_string(i % 2 ? side - 1 : 0) + " ";
    // The closing line break gives each shape a line of its own, which the expected fault line
    // depends on.
    return text + "\"/>\n";
}

// A source within the reader's limits that would take minutes to build is
// refused at the shape that passes the limit of the build's work, while the
// largest map with a little on it is read.
TEST_F(MapSourceTest, ASourceAskingTooMuchBuildingIsRefusedAtTheShapeThatPassesTheLimit)
{
    const std::string side = std::to_string(MapSource::kMaxSide);
    const std::string head = "<map name=\"Big\" width=\"" + side + "\" height=\"" + side + "\">\n";
    std::string source = head;
    for (int i = 0; i < 40; ++i)
        source += Zigzag("Woods", MapSource::kMaxSide / 2, MapSource::kMaxPoints);
    CPodDatabase db;
    try {
        MapSource::Read(source + "</map>\n", db);
        // A source that is read without an exception would otherwise pass the test silently.
        ADD_FAILURE() << "read";
    } catch (const MapSourceError& e) {
        EXPECT_EQ(e.GetLine(), 3) << e.what();
        EXPECT_NE(std::string(e.what()).find("too large or have too many points to build"), std::string::npos);
    }
    CPodDatabase small;
    // The side is still the largest and the area still has the most points, but it is only 20000
    // across and there is just one. The bridge's end at 199999 is written out, so it lies on the
    // map only while kMaxSide is at least 200000.
    const Map* map = MapSource::Read(head + Zigzag("Woods", 20000, MapSource::kMaxPoints) +
                                         "<line terrain=\"Hvy Bridge\" points=\"0,0 199999,199999\"/></map>",
                                     small);
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(MapSource::kMaxSide, MapSource::kMaxSide));
}

// The work the table's build is bounded by grows with what it rasterises: a
// shape's raster and edges, a crossing's bounds, the map's cells.
TEST_F(MapSourceTest, TheBuildWorkGrowsWithAreaEdgesAndCells)
{
    const ZRSize<int32_t> map(40000, 40000);
    // The two squares are about 1000 and 10000 to a side, so the areas differ by a factor of 100.
    // Asking for only 50 leaves room for work that does not grow with the area.
    const std::vector<P> square = {P(0, 0), P(999, 0), P(999, 999), P(0, 999)};
    const std::vector<P> wide = {P(0, 0), P(9999, 0), P(9999, 9999), P(0, 9999)};
    const auto work = [&](int code, const std::vector<P>& points) {
        return MapTerrainTable::GetShapeBuildWork(code, points, map, 100);
    };
    EXPECT_GT(work(TerrainCode::kWoods, wide), 50 * work(TerrainCode::kWoods, square));
    // The points are the same, so the difference comes from the terrain code alone.
    EXPECT_GT(work(TerrainCode::kWoods, square), work(TerrainCode::kTown, square));
    // Going from 4 points to 1004 inside the same bounds leaves the raster as it was, so the
    // growth must come from the edges.
    std::vector<P> many = square;
    for (int i = 0; i < 1000; ++i)
        many.push_back(P(500, 999 - i % 1000));
    EXPECT_GT(work(TerrainCode::kTown, many), 100 * work(TerrainCode::kTown, square));
    // A corner to corner line has the whole map as its bounds. The bridge is charged for those
    // bounds, and so costs over 100 times what the road does with the same two points.
    const std::vector<P> span = {P(0, 0), P(39999, 39999)};
    EXPECT_GT(work(TerrainCode::kHvyBridge, span), 100 * work(TerrainCode::kRoad, span));
    // Points off the map count only as far as the map.
    EXPECT_EQ(work(TerrainCode::kWoods, {P(-900000, 0), P(999, 0), P(999, 999)}),
              work(TerrainCode::kWoods, {P(0, 0), P(999, 0), P(999, 999)}));
    // Twice the side is four times the cells, and the equality is exact, so the table's work has
    // no fixed part.
    EXPECT_EQ(MapTerrainTable::GetTableBuildWork(ZRSize<int32_t>(20000, 20000), 100) * 4,
              MapTerrainTable::GetTableBuildWork(map, 100));
}

TEST_F(MapSourceTest, TheBundledMapReadsAndBuildsItsTerrain)
{
    // Binary mode hands the file to the reader byte for byte, with no translation of line ends.
    std::ifstream in(std::string(HALBERD_SOURCE_DIR) + "/data/maps/Valmoro.xml", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    CPodDatabase db;
    Map* map = MapSource::Read(text.str(), db);
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(20000, 16000));
    maptest::BuildTerrainTable(*map);
    const MapTerrainTable& table = map->GetTerrainTable();
    int river = 0, bridges = 0, towns = 0;
    for (const TerrainCell& cell : table.GetCells()) {
        river += cell.Has(TerrainCode::kMajorRiver);
        // A cell that has both kinds of bridge counts once.
        bridges += cell.Has(TerrainCode::kHvyBridge) || cell.Has(TerrainCode::kMedBridge);
        towns += cell.Has(TerrainCode::kTown);
    }
    // Only the presence of each terrain is asked for, so the map's shapes can be redrawn freely.
    // Its size and its single ferry are fixed here and must be changed together with the data.
    EXPECT_GT(river, 0);
    EXPECT_GT(bridges, 0);
    EXPECT_GT(towns, 0);
    EXPECT_EQ(map->GetLayer(TerrainCode::kFerry)->GetChildren().size(), 1u);
}

}  // namespace
