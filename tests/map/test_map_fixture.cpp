/*
 * Checks the sample terrain and the MapSketch helper against the terrain table they produce:
 * codes, river and bridge cells, heights, labels and a round trip through a file. The fixture
 * builds the sample anew for each test in a database that is never given a file, and the table can
 * be read at once because building the sample also builds its table. Most expectations are tied to
 * the named sample places, so moving a place or shape means revisiting the cell numbers here.
 */
#include "support/MapSupport.h"

#include "map/MapTerrainTable.h"

#include <gtest/gtest.h>

using namespace maptest;

namespace {

class SampleTerrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClasses();
        map = BuildSampleTerrain(db);
    }

    // Takes a point in map units, not a column and row, and returns a copy of the cell.
    TerrainCell At(const ZRPoint<int32_t>& p) { return map->GetTerrainTable().GetCell(p); }

    CPodDatabase db;
    // Points to an object in db and is valid only as long as db is; the fixture does not delete
    // it.
    Map* map = nullptr;
};

}  // namespace

TEST_F(SampleTerrainTest, EachPlaceHasItsTerrain)
{
    MapTerrainTable& table = map->GetTerrainTable();
    // 3000 units at 100 per cell. The dimensions are asserted first because the tests below rely
    // on fixed columns and rows.
    ASSERT_EQ(table.GetColumns(), 30);
    ASSERT_EQ(table.GetRows(), 30);

    struct Place {
        ZRPoint<int32_t> at;
        int area, vegetation, line, crossing;
        const char* text;
    };
    // Code 1 means nothing special in that column, so three of them read "Clear", and the text
    // joins the other names with a slash. On the bridge the line code is the road's, 43, and the
    // bridge itself shows only as crossing class 2. The hill top is "Clear" because height adds no
    // terrain name.
    const Place places[] = {
        {sample::kOpenGround, 1, 1, 1, 0, "Clear"},
        {sample::kWestBank, 1, 1, 1, 0, "Clear"},
        {sample::kEastBank, 1, 1, 1, 0, "Clear"},
        {sample::kWoods, 1, 13, 1, 0, "Woods"},
        {sample::kTown, 18, 1, 1, 0, "Town"},
        {sample::kRiver, 10, 1, 1, 0, "Major River"},
        {sample::kBridge, 10, 1, 43, 2, "Major River / Road"},
        {sample::kRoad, 1, 1, 43, 0, "Road"},
        {sample::kTrack, 1, 1, 45, 0, "Track"},
        {sample::kHillTop, 1, 1, 1, 0, "Clear"},
    };
    for (const Place& p : places) {
        // Adds the terrain text found at the place to any failure, which tells the table's rows
        // apart.
        SCOPED_TRACE(table.GetTerrainText(p.at));
        const TerrainCell cell = At(p.at);
        EXPECT_EQ(cell.GetAreaCode(), p.area);
        EXPECT_EQ(cell.GetVegetationCode(), p.vegetation);
        EXPECT_EQ(cell.GetLineCode(), p.line);
        EXPECT_EQ(cell.GetCrossingClass(), p.crossing);
        EXPECT_EQ(table.GetTerrainText(p.at), p.text);
    }
    EXPECT_EQ(At(sample::kWoods).GetCoverage(13), 100);
}

TEST_F(SampleTerrainTest, RiverCellsAndAdjacentCells)
{
    MapTerrainTable& table = map->GetTerrainTable();
    EXPECT_TRUE(table.IsRiverAt(sample::kRiver));
    EXPECT_TRUE(table.IsRiverAt(sample::kBridge));
    EXPECT_FALSE(table.IsRiverAt(sample::kWestBank));
    EXPECT_FALSE(table.IsRiverAt(sample::kRoad));

    // This is cell (10, 10). A cell counts as adjacent to itself and to diagonal neighbours:
    // (1199, 900) is cell (11, 9). One unit further, x 1200 is column 12 and y 899 is row 8, both
    // two cells away.
    const ZRPoint<int32_t> at(1050, 1050);
    EXPECT_TRUE(map->AreAdjacentCells(at, at));
    EXPECT_TRUE(map->AreAdjacentCells(at, ZRPoint<int32_t>(1199, 900)));
    EXPECT_FALSE(map->AreAdjacentCells(at, ZRPoint<int32_t>(1200, 1050)));
    EXPECT_FALSE(map->AreAdjacentCells(at, ZRPoint<int32_t>(1050, 899)));
}

TEST_F(SampleTerrainTest, RiverRunsTheWholeMapAndTheBridgeSpansIt)
{
    MapTerrainTable& table = map->GetTerrainTable();
    for (int row = 0; row < 30; ++row) {
        EXPECT_TRUE(table.GetCell(14, row).Has(TerrainCode::kMajorRiver)) << row;
        EXPECT_TRUE(table.GetCell(15, row).Has(TerrainCode::kMajorRiver)) << row;
        EXPECT_FALSE(table.GetCell(13, row).Has(TerrainCode::kMajorRiver)) << row;
    }
    for (int column = 0; column < 30; ++column) {
        EXPECT_TRUE(table.GetCell(column, 15).Has(TerrainCode::kRoad)) << column;
        // The river fills columns 14 and 15, and the bridge reaches one cell onto each bank, hence
        // 13 to 16.
        EXPECT_EQ(table.GetCell(column, 15).Has(TerrainCode::kHvyBridge), column >= 13 && column <= 16)
            << column;
    }
    auto* bridges = map->GetLayer(TerrainCode::kHvyBridge);
    // Asserted before the first child is read, since indexing an empty list would be undefined.
    ASSERT_EQ(bridges->GetChildren().size(), 1u);
    auto* bridge = dynamic_cast<MapLine*>(bridges->GetChildren()[0].Get());
    ASSERT_NE(bridge, nullptr);
    // Copied into a vector so it can be compared with the expected list in order. The entries are
    // column and row pairs, not map units.
    const std::vector<ZRPoint<int32_t>> crossed(bridge->GetCrossedCells().begin(),
                                                bridge->GetCrossedCells().end());
    EXPECT_EQ(crossed, (std::vector<ZRPoint<int32_t>>{{13, 15}, {14, 15}, {15, 15}, {16, 15}}));
}

TEST_F(SampleTerrainTest, HillRisesFromItsEdgeToItsTop)
{
    MapTerrainTable& table = map->GetTerrainTable();
    EXPECT_EQ(table.GetHeight(sample::kHillTop), 20);
    EXPECT_EQ(table.GetHeight(sample::kRiver), 0);
    // the lower edge of each band is a seed at the band's height
    EXPECT_EQ(table.GetHeight(5, 22), 10);
    // Column 6, checked next, lies halfway between the seeds in columns 5 and 7: (10 + 20) / 2 =
    // 15.
    EXPECT_EQ(table.GetHeight(7, 22), 20);
    // inside band 26 the ground climbs toward band 27
    EXPECT_EQ(table.GetHeight(6, 22), 15);
    // the lowest band slopes from the river and the map's edge up to the hill
    for (int column = 1; column < 5; ++column) {
        // Equal neighbours are allowed; the ground just may not drop on the way to column 5.
        EXPECT_LE(table.GetHeight(column, 22), table.GetHeight(column + 1, 22)) << column;
    }
}

TEST_F(SampleTerrainTest, SketchGivesWholeCellRectanglesAndLabels)
{
    CPodDatabase other;
    // Width, height, band step and base altitude. Band 26 is one step above the base, so its name
    // must be 100 + 20 = "120 Meters".
    MapSketch sketch(other, 1000, 800, 20, 100);
    // First column and row, then last column and row, all inclusive: columns 1 to 2, rows 1 to 3.
    sketch.AreaCells(TerrainCode::kVillage, 1, 1, 2, 3);
    sketch.AreaCells(TerrainCode::kLightWoods, 5, 0, 9, 7);
    sketch.ColumnLine(TerrainCode::kStream, 4, 0, 7);
    MapText* label = sketch.Text("Mill", CellCentre(1, 1));
    // Everything is drawn before Build(), which returns the table that the cell checks read.
    MapTerrainTable& table = sketch.Build();
    EXPECT_EQ(table.GetColumns(), 10);
    EXPECT_EQ(table.GetRows(), 8);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 10; ++column) {
            const TerrainCell cell = table.GetCell(column, row);
            EXPECT_EQ(cell.Has(TerrainCode::kVillage), column >= 1 && column <= 2 && row >= 1 && row <= 3);
            // Exactly 100 or 0: a rectangle drawn up to the cell border must not spill into column
            // 4.
            EXPECT_EQ(cell.GetCoverage(TerrainCode::kLightWoods), column >= 5 ? 100 : 0);
            EXPECT_EQ(cell.Has(TerrainCode::kStream), column == 4);
        }
    }
    EXPECT_EQ(label->GetText(), "Mill");
    EXPECT_EQ(label->GetParent(), sketch.GetMap().GetLayer(TerrainCode::kText));
    EXPECT_EQ(sketch.GetMap().GetBaseAltitude(), 100);
    EXPECT_EQ(sketch.GetMap().GetLayer(26)->GetName(), "120 Meters");
}

TEST(SampleTerrainFile, ReopensWithItsTreeAndCells)
{
    RegisterClasses();
    TempFolder folder;
    const std::string path = folder.File("sample.hbp");
    std::vector<TerrainCell> built;
    {
        CPodDatabase db;
        // The cells are copied out because this database, and the map in it, end with the block.
        built = BuildSampleTerrain(db, 250)->GetTerrainTable().GetCells();
    }
    ASSERT_TRUE(WriteSampleTerrain(path, 250));
    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    EXPECT_EQ(db.GetDataVersion(), 134);
    auto* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(3000, 3000));
    EXPECT_EQ(map->GetBaseAltitude(), 250);
    // Compares every cell with the sample built in memory at the same base altitude; the test
    // itself makes no Build() call on the reopened map.
    EXPECT_EQ(map->GetTerrainTable().GetCells(), built);
    // Altitude includes the base and height does not: 250 + 20 = 270.
    EXPECT_EQ(map->GetTerrainTable().GetAltitude(sample::kHillTop), 270);
    EXPECT_EQ(map->GetTerrainTable().GetTerrainText(sample::kWoods), "Woods");
    EXPECT_EQ(map->GetLayer(TerrainCode::kHvyBridge)->GetChildren().size(), 1u);
    EXPECT_NE(db.GetObject(PodClassNo::MapSettings, 1), nullptr);
}
