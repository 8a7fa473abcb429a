#include "support/MapSupport.h"
#include "support/RouteMapSupport.h"

#include "display/map/MapLayerTesters.h"
#include "foundation/base/GridLoc.h"
#include "map/MapTerrainQueries.h"
#include "map/MapTerrainTable.h"
#include "map/MapTerrainView.h"
#include "session/game/GNMemoryNetArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace maptest;

namespace {

std::vector<uint8_t> TerrainTableWords(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(w >> (8 * i)));
        }
    }
    return bytes;
}

void Load(MapTerrainTable& table, const std::vector<uint8_t>& bytes)
{
    GNMemoryInputNetReadArchive archive(bytes, 134);
    table.Serialise(archive);
}

std::vector<uint8_t> Store(MapTerrainTable& table)
{
    std::vector<uint8_t> bytes;
    GNMemoryOutputNetWriteArchive archive(bytes, 134);
    table.Serialise(archive);
    return bytes;
}

}  // namespace

TEST(MapTerrainTable, StoredFormRoundTrips)
{
    RegisterClasses();
    Map map("t");
    MapTerrainTable& table = map.GetTerrainTable();
    // cell size, 2 cells, columns 2, rows 1, grid 1 x 1, 3 visibility bytes, 5 parameters
    std::vector<uint8_t> bytes = TerrainTableWords({100, 2, 0x80000001, 0x05000000, 0x10000000, 0xFF000000, 2, 1, 1, 1, 3});
    bytes.insert(bytes.end(), {9, 8, 7});
    const std::vector<uint8_t> tail = TerrainTableWords({4, 11, 12, 600, 9});
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    Load(table, bytes);
    EXPECT_EQ(table.GetCellSize(), 100);
    EXPECT_EQ(table.GetColumns(), 2);
    EXPECT_EQ(table.GetRows(), 1);
    EXPECT_EQ(table.GetGridCellCount(), 1);
    EXPECT_EQ(table.GetCell(0, 0), TerrainCell(0x80000001, 0x05000000));
    EXPECT_EQ(table.GetHeight(1, 0), 0x1FF);
    EXPECT_EQ(table.GetVisibilityTable().size(), 3u);
    EXPECT_EQ(table.GetVisibilityParameter(1), 11);
    EXPECT_EQ(table.GetVisibilityParameter(4), 9);
    EXPECT_EQ(Store(table), bytes);

    MapTerrainTable copy(table);
    EXPECT_EQ(Store(copy), bytes);
}

TEST(MapTerrainTable, CountsThatDoNotDescribeTheCellsAreCorrupt)
{
    Map map("t");
    MapTerrainTable& table = map.GetTerrainTable();
    const std::vector<uint8_t> cases[] = {
        // 2 cells, but 3 x 1
        TerrainTableWords({100, 2, 0, 0, 0, 0, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0}),
        // cells at cell size 0
        TerrainTableWords({0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}),
        // negative counts
        TerrainTableWords({100, 0, uint32_t(-1), 0, 1, 1, 0, 0, 0, 0, 0, 0}),
        // more cells than the input holds
        TerrainTableWords({100, 0x10000000, 0, 0}),
    };
    for (const auto& bytes : cases) {
        EXPECT_THROW(Load(table, bytes), CPodBadDataException);
        EXPECT_EQ(table.GetCellCount(), 0);
        EXPECT_TRUE(table.GetCells().empty());
    }
    // a reset table keeps its counts without cells
    Load(table, TerrainTableWords({100, 0, 10, 9, 3, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(table.GetColumns(), 10);
    EXPECT_TRUE(table.GetCells().empty());
}

TEST(MapTerrainTable, StepLengthsAndIndices)
{
    Map map("t");
    map.SetSize(ZRSize<int32_t>(1050, 700));
    MapTerrainTable& table = map.GetTerrainTable();
    EXPECT_EQ(table.GetDiagonalStepLength(), 141);
    EXPECT_EQ(table.GetMeanStepLength(), 120);
    EXPECT_EQ(table.GetColumns(), 11);
    EXPECT_EQ(table.GetRows(), 7);
    EXPECT_EQ(table.GetCellIndex(ZRPoint<int32_t>(250, 130)), 2 + 11);
    EXPECT_TRUE(table.IsCellInTable(10, 6));
    EXPECT_FALSE(table.IsCellInTable(11, 6));
    EXPECT_FALSE(table.IsCellInTable(0, -1));
}

class TerrainBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClasses();
        ASSERT_TRUE(db.Create(folder.File("build.pod").c_str(), 134, 128));
        map = AddMap(db);
        map->SetSize(ZRSize<int32_t>(1000, 1000));
        auto* vegetation = AddChild<MapLayer>(db, *map, 11, "Vegitation");
        auto* woods = AddChild<MapAreaLayer>(db, *vegetation, 13, "Woods");
        AddShape<MapArea>(db, *woods, {{0, 0}, {490, 0}, {490, 990}, {0, 990}});
        // half of column 5: graded, so level 1 (50 -> 33)
        AddShape<MapArea>(db, *woods, {{500, 0}, {540, 0}, {540, 90}, {500, 90}});
        auto* water = AddChild<MapLayer>(db, *map, 8, "Water");
        auto* lake = AddChild<MapAreaLayer>(db, *water, 9, "Lake");
        AddShape<MapArea>(db, *lake, {{600, 600}, {790, 600}, {790, 790}, {600, 790}});
        auto* roads = AddChild<MapLayer>(db, *map, 41, "Roads");
        auto* heavy = AddChild<MapLineLayer>(db, *roads, 46, "Hvy Bridge");
        bridge = AddShape<MapLine>(db, *heavy, {{0, 950}, {950, 950}});
        auto* crossing = AddChild<MapLineLayer>(db, *roads, 50, "Crossing Point");
        AddShape<MapLine>(db, *crossing, {{0, 950}, {300, 950}});
        AddShape<MapLine>(db, *crossing, {{0, 850}, {300, 850}});
        auto* altitudes = AddChild<MapLayer>(db, *map, 24, "Altitudes");
        AddChild<MapAltitudeLayer>(db, *altitudes, 25, "0 Meters");
        auto* band = AddChild<MapAltitudeLayer>(db, *altitudes, 26, "20 Meters");
        band->SetHeight(20);
        AddShape<MapArea>(db, *band, {{200, 200}, {490, 200}, {490, 490}, {200, 490}});
    }

    TempFolder folder;
    CPodDatabase db;
    Win32MapFactory factory;
    Map* map = nullptr;
    MapLine* bridge = nullptr;
};

TEST_F(TerrainBuildTest, BuildWritesEveryLayerIntoTheCells)
{
    MapTerrainTable& table = map->GetTerrainTable();
    EXPECT_FALSE(table.EnsureBuilt());
    EXPECT_TRUE(table.EnsureBuilt());
    ASSERT_EQ(table.GetCellCount(), 100);

    EXPECT_EQ(table.GetCell(0, 0).GetCoverage(13), 100);
    EXPECT_EQ(table.GetCell(4, 9).GetCoverage(13), 100);
    EXPECT_EQ(table.GetCell(5, 0).GetCoverage(13), 33);
    EXPECT_FALSE(table.GetCell(6, 0).Has(13));

    // lakes are all or nothing, through the area tester
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 10; ++r) {
            const bool inLake = c >= 6 && c <= 7 && r >= 6 && r <= 7;
            EXPECT_EQ(table.GetCell(c, r).GetCoverage(9), inLake ? 100 : 0) << c << "," << r;
        }
    }
    EXPECT_EQ(table.GetCell(6, 6).GetAreaCode(), 10);

    // the heavy bridge is rasterised after the crossing point and wins
    EXPECT_EQ(table.GetCell(2, 9).GetCrossingClass(), 2);
    EXPECT_EQ(table.GetCell(9, 9).GetCrossingClass(), 2);
    EXPECT_EQ(table.GetCell(2, 8).GetCrossingClass(), 1);
    EXPECT_EQ(table.GetCell(5, 8).GetCrossingClass(), 0);
    ASSERT_EQ(bridge->GetCrossedCells().size(), 10u);
    EXPECT_EQ(bridge->GetCrossedCells()[3], ZRPoint<int32_t>(3, 9));

    // the band's lower edge takes the band's height; ground outside it stays 0
    EXPECT_EQ(table.GetHeight(2, 2), 20);
    EXPECT_EQ(table.GetHeight(0, 0), 0);
    EXPECT_EQ(table.GetHeight(9, 9), 0);
}

TEST_F(TerrainBuildTest, CellCodesOutsideTheTableAreIgnored)
{
    MapTerrainTable& table = map->GetTerrainTable();
    table.Build();
    const std::vector<TerrainCell> before = table.GetCells();
    table.SetCellCode(-1, 13, 100);
    table.SetCellCode(100, 13, 100);
    EXPECT_EQ(table.GetCells(), before);
    table.SetCellCode(55, 26, 100);
    EXPECT_EQ(table.GetHeight(5, 5), 20);
}

TEST_F(TerrainBuildTest, FactoryChoosesTheTesterByLayerClass)
{
    MapTerrainTable& table = map->GetTerrainTable();
    auto line = factory.CreateLayerTester(table, *map->GetLayer(46));
    EXPECT_NE(dynamic_cast<MapLineLayerTester*>(line.get()), nullptr);
    auto area = factory.CreateLayerTester(table, *map->GetLayer(9));
    EXPECT_NE(dynamic_cast<MapAreaLayerTester*>(area.get()), nullptr);
    auto band = factory.CreateLayerTester(table, *map->GetLayer(26));
    EXPECT_NE(dynamic_cast<MapAreaLayerTester*>(band.get()), nullptr);
    EXPECT_TRUE(band->TestCell(2, 2));
    EXPECT_TRUE(band->TestCell(4, 4));
    EXPECT_FALSE(band->TestCell(5, 4));
    auto one = factory.CreateLineTester(table, *bridge);
    EXPECT_EQ(one->GetColumns(), 10);
    EXPECT_TRUE(one->TestCell(9, 9));
    EXPECT_EQ(GetMapFactory(), &factory);
}

TEST_F(TerrainBuildTest, ObjectsInNoMapGiveAnEmptyTester)
{
    MapLine loose;
    loose.AppendPoint({0, 0}, false);
    auto tester = factory.CreateLineTester(map->GetTerrainTable(), loose);
    EXPECT_EQ(tester->GetColumns(), 0);
    EXPECT_FALSE(tester->TestCell(0, 0));
}

TEST_F(TerrainBuildTest, CellInfoLayersAndTerrainText)
{
    MapTerrainTable& table = map->GetTerrainTable();
    table.Build();
    const TerrainCellInfo& woods = table.GetCellInfo(ZRPoint<int32_t>(250, 250));
    EXPECT_EQ(woods.state, 0);
    EXPECT_EQ(woods.vegetationLayer, map->GetLayer(13));
    EXPECT_EQ(woods.areaLayer, nullptr);
    EXPECT_EQ(woods.lineLayer, nullptr);
    EXPECT_EQ(woods.height, 20);
    EXPECT_EQ(table.GetTerrainText({150, 150}), "Woods");
    EXPECT_EQ(table.GetTerrainText({850, 150}), "Clear");
    EXPECT_EQ(table.GetTerrainText(ZRPoint<int32_t>::Null()), "");
    EXPECT_EQ(table.GetTerrainText({150, 950}), "Woods / Hvy Bridge");
    EXPECT_EQ(table.GetCellLayer(table.GetCellIndex(1, 9), false), map->GetLayer(46));
    EXPECT_EQ(table.GetCellLayer(table.GetCellIndex(1, 9), true), map->GetLayer(13));
    // a lake answers as Major River, which this map has no layer for
    EXPECT_EQ(table.GetCellInfo(table.GetCellIndex(6, 6)).areaLayer, nullptr);
    map->SetBaseAltitude(100);
    EXPECT_EQ(table.GetAltitude({250, 250}), 120);
}

TEST_F(TerrainBuildTest, CellsInRadiusAndRectangle)
{
    MapTerrainTable& table = map->GetTerrainTable();
    std::vector<ZRPoint<int32_t>> points;
    table.GetCellsInRadius({550, 550}, 100, points);
    ASSERT_EQ(points.size(), 9u);  // raised to 150: the diagonals count 150
    EXPECT_EQ(points.front(), ZRPoint<int32_t>(450, 450));
    EXPECT_EQ(points[1], ZRPoint<int32_t>(550, 450));
    EXPECT_EQ(points.back(), ZRPoint<int32_t>(650, 650));
    table.GetCellsInRadius({550, 550}, 0, points);
    EXPECT_EQ(points, std::vector<ZRPoint<int32_t>>{ZRPoint<int32_t>(550, 550)});
    table.GetCellsInRadius({0, 0}, 100, points);
    EXPECT_EQ(points.size(), 4u);
    table.GetCellsInRadius({550, 550}, 200, points);
    // d = larger + smaller / 2: (2, 0) is 200, (2, 1) already 250
    EXPECT_EQ(points.size(), 13u);
    table.GetCellsInRectangle({500, 500}, 200, 100, points);
    EXPECT_EQ(points.size(), 15u);
    table.GetCellsInRectangle({950, 50}, 200, 200, points);
    EXPECT_EQ(points.size(), 3u * 3u);  // x 750..950, y 50..250
    const ZRPoint<int32_t> random = table.GetRandomPointInRadius({550, 550}, 100);
    EXPECT_TRUE(random.GetX() >= 450 && random.GetX() <= 650 && random.GetY() >= 450 && random.GetY() <= 650);
}

TEST_F(TerrainBuildTest, GridMeanHeightAveragesTheCellsOfAGridCell)
{
    GridLoc::SetCellSize(300);
    MapTerrainTable& table = map->GetTerrainTable();
    table.Build();
    // grid cell (1, 1) spans 300..599: heights of cells 3..5 x 3..5
    int sum = 0;
    for (int r = 3; r <= 5; ++r) {
        for (int c = 3; c <= 5; ++c) {
            sum += table.GetHeight(c, r);
        }
    }
    EXPECT_EQ(table.GetGridMeanHeight(GridLoc(1, 1)), sum / 9);
    // the last grid cell's centre is held inside the map (999, 999), so its
    // lattice starts at 849: cells 8 and 9 both ways
    const int corner =
        (table.GetHeight(8, 8) + table.GetHeight(9, 8) + table.GetHeight(8, 9) + table.GetHeight(9, 9)) / 4;
    EXPECT_EQ(table.GetGridMeanHeight(GridLoc(3, 3)), corner);
    EXPECT_EQ(table.GetGridMeanHeight(GridLoc(4, 0)), 0);  // outside the grid
}

// By the definition through the lattice: more than 0.3 of the lattice of
// radius 0 about the point is cover.
bool CountsAsMostlyCover(const MapTerrainTable& t, const ZRPoint<int32_t>& p, std::vector<ZRPoint<int32_t>>& cell)
{
    t.GetCellsInRadius(p, 0, cell);
    int cover = 0;
    for (const ZRPoint<int32_t>& q : cell)
        cover += TerrainQuery::IsCoverCell(t.GetCell(q)) ? 1 : 0;
    return cover > int((int64_t(cell.size()) * 1229) >> 12);
}

// The open share of a ring and the one-cell cover test against their
// definitions through the lattices, on random ground with rings that reach
// over the map's edges and centres off it.
TEST(MapTerrainTable, OpenRingShareCountsTheLatticePointsThatAreNotMostlyCover)
{
    RouteMap m(23, 17);
    std::mt19937 rng(3);
    const int codes[] = {TerrainCode::kWoods, TerrainCode::kTown,  TerrainCode::kMarsh,
                         TerrainCode::kOrchard, TerrainCode::kRoad, TerrainCode::kLightWoods};
    for (int i = 0; i < 150; ++i)
        m.Put(int(rng() % 23), int(rng() % 17), codes[rng() % 6], int(rng() % 101));
    MapTerrainTable& t = m.Table();
    std::vector<ZRPoint<int32_t>> points;
    std::vector<ZRPoint<int32_t>> cell;
    for (int probe = 0; probe < 400; ++probe) {
        const ZRPoint<int32_t> centre(int(rng() % 2700) - 200, int(rng() % 2100) - 200);
        const int radius = int(rng() % 600);
        t.GetCellsInRadius(centre, radius + t.GetCellSize(), points);
        int open = 0;
        for (const ZRPoint<int32_t>& p : points) {
            const bool mostlyCover = CountsAsMostlyCover(t, p, cell);
            ASSERT_EQ(t.IsMostlyCover(p, 0), mostlyCover) << p.GetX() << "," << p.GetY();
            if (centre.IsFartherThan(p, radius) && !mostlyCover)
                ++open;
        }
        ASSERT_EQ(t.GetOpenRingShare(centre, radius), CPodFloat::Ratio(open, int(points.size())))
            << centre.GetX() << "," << centre.GetY() << " " << radius;
    }
}

// One of the random changes the kept terrain answers are tested against: a
// cell given one of the first codeCount codes, a band the map lacks (the stamp
// moves, no cell changes), another spacing rebuilt, the map resized (sometimes
// left unbuilt: the lattice follows the map's size alone), or nothing.
namespace {

void ApplyRandomTerrainChange(RouteMap& m, MapTerrainTable& t, std::mt19937& rng, const int* codes, uint32_t codeCount)
{
    const int columns = t.GetColumns();
    const int rows = t.GetRows();
    switch (rng() % 8) {
    case 0:
    case 1:
    case 2:
        m.Put(int(rng() % uint32_t(columns)), int(rng() % uint32_t(rows)), codes[rng() % codeCount], int(rng() % 101));
        break;
    case 3:
        // A band the map lacks: the stamp moves, no cell changes.
        t.SetCellCode(int(rng() % uint32_t(columns * rows)), TerrainCode::kFirstAltitudeBand, 100);
        break;
    case 4:
        if (rng() % 8 == 0) {
            t.SetCellSize(rng() % 2 ? 100 : 50);
            t.Build();
        }
        break;
    case 5:
        if (rng() % 4 == 0) {
            m.map->SetSize(ZRSize<int32_t>(rng() % 2 ? 2300 : 1900, rng() % 2 ? 1700 : 1300));
            if (rng() % 2)
                t.Build();
        }
        break;
    default: break;
    }
}

}  // namespace

// The kept ring shares against a fresh count after each of a random run of
// changes: cells given cover or open ground, a height band the map lacks
// (nothing the rings read), a lattice of another spacing rebuilt and the map
// resized, rebuilt or not. The rings
// asked for repeat, so most answers come from what was kept.
TEST(MapTerrainTable, KeptOpenRingSharesFollowEveryChangeOfWhatTheyRead)
{
    RouteMap m(23, 17);
    MapTerrainTable& t = m.Table();
    std::mt19937 rng(11);
    const int codes[] = {TerrainCode::kWoods, TerrainCode::kTown, TerrainCode::kMarsh, TerrainCode::kRoad,
                         TerrainCode::kLightWoods};
    struct Ring {
        ZRPoint<int32_t> centre;
        int radius;
    };
    std::vector<Ring> rings;
    for (int i = 0; i < 24; ++i)
        rings.push_back({ZRPoint<int32_t>(int(rng() % 2500) - 100, int(rng() % 1900) - 100), int(rng() % 500)});
    const auto fresh = [&t](const Ring& ring) {
        std::vector<ZRPoint<int32_t>> points;
        std::vector<ZRPoint<int32_t>> cell;
        t.GetCellsInRadius(ring.centre, ring.radius + t.GetCellSize(), points);
        int open = 0;
        for (const ZRPoint<int32_t>& p : points) {
            if (ring.centre.IsFartherThan(p, ring.radius) && !CountsAsMostlyCover(t, p, cell))
                ++open;
        }
        return CPodFloat::Ratio(open, int(points.size()));
    };
    for (int step = 0; step < 600; ++step) {
        ApplyRandomTerrainChange(m, t, rng, codes, 5);
        for (int k = 0; k < 4; ++k) {
            const Ring& ring = rings[rng() % rings.size()];
            ASSERT_EQ(t.GetOpenRingShare(ring.centre, ring.radius), fresh(ring))
                << "step " << step << " at " << ring.centre.GetX() << "," << ring.centre.GetY() << " " << ring.radius;
        }
    }
}

// By the definition through the lattice: more than 0.3 of the lattice of the
// radius about the point passes the test.
template <class Test>
bool CountsAsMostly(const MapTerrainTable& t, const ZRPoint<int32_t>& p, int radius, Test&& test)
{
    std::vector<ZRPoint<int32_t>> points;
    t.GetCellsInRadius(p, radius, points);
    int passing = 0;
    for (const ZRPoint<int32_t>& q : points)
        passing += test(t.GetCell(q)) ? 1 : 0;
    return passing > int((int64_t(points.size()) * 1229) >> 12);
}

// The kept urban and cover answers against a fresh count after each of a
// random run of the changes the rings are tested with: cells given town,
// woods or open ground, a band the map lacks, another spacing rebuilt and the
// map resized, rebuilt or not. Places and radii repeat, an urban and a cover
// question are asked of the same place and radius (so that one's answer cannot
// stand for the other's), and some centres lie off the map.
TEST(MapTerrainTable, KeptMostlyUrbanAndCoverAnswersFollowEveryChangeOfWhatTheyRead)
{
    RouteMap m(23, 17);
    MapTerrainTable& t = m.Table();
    std::mt19937 rng(29);
    const int codes[] = {TerrainCode::kWoods, TerrainCode::kTown, TerrainCode::kMarsh, TerrainCode::kRoad,
                         TerrainCode::kLightWoods, TerrainCode::kOrchard};
    // Towns in a block, so that some places are mostly urban and some answers
    // turn with one cell.
    for (int column = 4; column < 10; ++column)
        for (int row = 3; row < 8; ++row)
            m.Put(column, row, TerrainCode::kTown, 100);
    for (int i = 0; i < 120; ++i)
        m.Put(int(rng() % 23), int(rng() % 17), codes[rng() % 6], int(rng() % 101));
    struct Place {
        ZRPoint<int32_t> centre;
        int radius;
    };
    std::vector<Place> places;
    for (int i = 0; i < 32; ++i)
        places.push_back({ZRPoint<int32_t>(int(rng() % 2500) - 100, int(rng() % 1900) - 100), 1 + int(rng() % 400)});
    int urbanSeen = 0;
    int coverSeen = 0;
    for (int step = 0; step < 800; ++step) {
        ApplyRandomTerrainChange(m, t, rng, codes, 6);
        for (int k = 0; k < 4; ++k) {
            const Place& place = places[rng() % places.size()];
            const bool urban = CountsAsMostly(t, place.centre, place.radius, TerrainQuery::IsUrbanCell);
            const bool cover = CountsAsMostly(t, place.centre, place.radius, TerrainQuery::IsCoverCell);
            urbanSeen += urban;
            coverSeen += cover;
            // Either order of asking, so that the first answer kept is either's.
            if (rng() % 2) {
                ASSERT_EQ(t.IsMostlyUrban(place.centre, place.radius), urban) << "step " << step;
                ASSERT_EQ(t.IsMostlyCover(place.centre, place.radius), cover) << "step " << step;
            } else {
                ASSERT_EQ(t.IsMostlyCover(place.centre, place.radius), cover) << "step " << step;
                ASSERT_EQ(t.IsMostlyUrban(place.centre, place.radius), urban) << "step " << step;
            }
        }
    }
    // Far more questions than answers kept, each place asked at many radii, so
    // that questions of one place meet where their answers are kept.
    std::vector<Place> many;
    for (int i = 0; i < 3000; ++i) {
        const ZRPoint<int32_t> centre(int(rng() % 2500) - 100, int(rng() % 1900) - 100);
        for (int k = 0; k < 24; ++k)
            many.push_back({centre, 40 + 20 * k});
    }
    for (int round = 0; round < 2; ++round) {
        for (const Place& place : many) {
            ASSERT_EQ(t.IsMostlyUrban(place.centre, place.radius),
                      CountsAsMostly(t, place.centre, place.radius, TerrainQuery::IsUrbanCell));
            ASSERT_EQ(t.IsMostlyCover(place.centre, place.radius),
                      CountsAsMostly(t, place.centre, place.radius, TerrainQuery::IsCoverCell));
        }
    }
    // Both answers were met, or the run tested nothing of the kind.
    EXPECT_GT(urbanSeen, 0);
    EXPECT_GT(coverSeen, 0);
}

// The mean terrain factor in a radius, walked by rows, against the point by
// point mean over GetCellsInRadius on a copy of the table given the same
// changes: cells given other ground (after some were read, so that their kept
// words are the old ones), the layers' hit effects, another spacing and
// another map size rebuilt. Centres lie off the map and near its edges, radii
// below, about and above a cell, with the kinds, deployments and formations.
// At the end every cell is given new ground and both tables must read it
// alike: the means kept the words of the same cells.
TEST(MapTerrainTable, MeanTerrainFactorInRadiusIsTheMeanOverTheLatticeAndKeepsItsWords)
{
    Win32MapFactory factory;
    RouteMap m(23, 17);
    MapTerrainTable& t = m.Table();
    std::mt19937 rng(5);
    const int codes[] = {TerrainCode::kWoods, TerrainCode::kTown, TerrainCode::kMarsh, TerrainCode::kRoad,
                         TerrainCode::kLightWoods, TerrainCode::kOrchard};
    const auto hit = [&rng] { return CPodFloat::FromRaw(int32_t(rng() % 12000)); };
    for (int code : codes)
        for (int kind = 0; kind < 2; ++kind)
            m.Layer(code).SetHitEffect(kind, hit());
    for (int i = 0; i < 200; ++i)
        m.Put(int(rng() % 23), int(rng() % 17), codes[rng() % 6], int(rng() % 101));
    auto reference = std::make_unique<MapTerrainTable>(t);
    uint64_t stamp = t.GetTerrainStamp();
    // The map rebuilds or resets its own table as its layers and size change;
    // both drop every kept word, so a fresh copy stands for the table again.
    const auto follow = [&] {
        if (t.GetTerrainStamp() != stamp)
            reference = std::make_unique<MapTerrainTable>(t);
    };
    const auto both = [&](auto&& change) {
        follow();
        change(t);
        change(*reference);
        stamp = t.GetTerrainStamp();
    };
    const auto point = [&rng] { return ZRPoint<int32_t>(int(rng() % 2700) - 200, int(rng() % 2100) - 200); };
    for (int step = 0; step < 800; ++step) {
        const int cells = t.GetColumns() * t.GetRows();
        const int change = int(rng() % 8);
        switch (change) {
        case 0:
        case 1: {
            const int index = int(rng() % uint32_t(cells));
            const int code = codes[rng() % 6];
            const int percent = int(rng() % 101);
            both([&](MapTerrainTable& table) { table.SetCellCode(index, code, percent); });
            break;
        }
        case 2:
            m.Layer(codes[rng() % 6]).SetHitEffect(int(rng() % 2), hit());
            break;
        case 3:
            if (rng() % 10 == 0) {
                const int size = rng() % 2 ? 100 : 50;
                both([size](MapTerrainTable& table) {
                    table.SetCellSize(size);
                    table.Build();
                });
            }
            break;
        case 4:
            // A reset table is asked nothing before it is built again.
            if (rng() % 5 == 0) {
                m.map->SetSize(ZRSize<int32_t>(rng() % 2 ? 2330 : 1900, rng() % 2 ? 1700 : 1260));
                both([](MapTerrainTable& table) { table.Build(); });
            }
            break;
        case 5:
            // A cell read alone keeps its word in both.
            both([at = point()](MapTerrainTable& table) { table.GetTerrainFactor(0, at, 2, 9); });
            break;
        default: break;
        }
        follow();
        stamp = t.GetTerrainStamp();
        for (int k = 0; k < 3; ++k) {
            const ZRPoint<int32_t> centre = point();
            const int radius = int(rng() % 700) - 20;
            const int kind = int(rng() % 2);
            const int deployment = rng() % 3 ? 2 : int(rng() % 6);
            const int formation = rng() % 3 ? 9 : int(rng() % 12);
            ASSERT_EQ(t.GetMeanTerrainFactorInRadius(kind, centre, deployment, formation, radius),
                      TerrainQuery::GetMeanTerrainFactorInRadius(MapTerrainView(*reference), kind, centre,
                                                                 deployment, formation, radius))
                << "step " << step << " after change " << change << " at " << centre.GetX() << ","
                << centre.GetY() << " radius " << radius << " kind " << kind << " deployment " << deployment
                << " formation " << formation;
        }
    }
    for (int index = 0; index < t.GetColumns() * t.GetRows(); ++index)
        both([index](MapTerrainTable& table) { table.SetCellCode(index, TerrainCode::kTown, 100); });
    for (int row = 0; row < t.GetRows(); ++row)
        for (int column = 0; column < t.GetColumns(); ++column) {
            const ZRPoint<int32_t> at(column * t.GetCellSize(), row * t.GetCellSize());
            ASSERT_EQ(t.GetTerrainFactor(0, at, 2, 9), reference->GetTerrainFactor(0, at, 2, 9))
                << column << "," << row;
        }
}
