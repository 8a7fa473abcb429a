/*
 * Checks how a map's cells turn into movement speeds: the blended terrain factor, the slope
 * applied on top of it, and the byte grids built from the result. Tests describe terrain with
 * Layer (the factor for movement class 1, then the one for class 5), place it with Put, and read
 * back a raw factor, where 4096 is 1.0, or a grid byte, where 100 is 1.0 and 0 is closed. Grids
 * keep the terrain they were built from until they are dropped. The last two tests compare the
 * speed memo and the table's slope with a second computation over seeded random maps.
 */
#include "RouteTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "map/MapTerrainQueries.h"
#include "map/MapTerrainView.h"
#include "map/TerrainSpeedMemo.h"

using namespace maptest;
using namespace TerrainCode;

namespace {

// GoogleTest constructs a new fixture for each test, so layers, cells and grids made in one test
// cannot leak into the next.
class MovementTest : public ::testing::Test {
protected:
    MovementTest() : m(8, 8) {}

    // The grid pointer is followed unchecked, and GetMovementGrid returns null for a class outside
    // 0 to 5 or a kind outside 0 to 2, so pass values within those ranges. The first read fixes
    // the bytes: finish the Layer, Put and SetHeight calls before it, or drop the tables
    // afterwards.
    int Byte(int movementClass, int kind, int column, int row)
    {
        return m.Table().GetMovementGrid(movementClass, kind)->GetValue(column, row);
    }

    RouteMap m;
};

}  // namespace

TEST_F(MovementTest, WoodsBlendWithOpenGround)
{
    // An open factor of 0.5 (2048 raw) proves that the share the woods leave free is weighted by
    // the class's own open factor. Weighted by 1.0 it would give (33 x 1229 + 67 x 4096) / 100 =
    // 3149.
    m.map->SetOpenMovementFactor(1, CPodFloat(0.5));
    m.Layer(kWoods, CPodFloat(0.3), CPodFloat(0.3));
    m.Put(2, 2, kWoods, 50);  // level 1: 33 percent
    int dominant = 0;
    int water = 0;
    const CPodFloat f = m.Table().GetTerrainSpeedFactor(1, 2, 2, dominant, water, true);
    // (33 x 1229 + 67 x 2048) / 100 in raw units
    EXPECT_EQ(f.GetRaw(), 1777);
    EXPECT_EQ(dominant, kWoods);
    EXPECT_EQ(water, kGround);
    // 1777 / 4096 is 43.4 percent, stored as 43. The untouched cell (0,0) holds the plain open
    // factor, 2048 / 4096, so 50.
    EXPECT_EQ(Byte(1, 0, 2, 2), 43);
    EXPECT_EQ(Byte(1, 0, 0, 0), 50);
}

TEST_F(MovementTest, SlowestTerrainTakesItsShareFirst)
{
    m.Layer(kMarsh, CPodFloat(0.2), CPodFloat(0.2));
    m.Layer(kWoods, CPodFloat(0.3), CPodFloat(0.3));
    // The shares add up to 167 percent, so one must be cut. Woods are put first and have the
    // larger share, which shows that neither the order of the calls nor the size decides who is
    // served first: the marsh's lower factor does. The sum is 95430 / 100 = 954.
    m.Put(1, 1, kWoods, 100);
    m.Put(1, 1, kMarsh, 67);
    int dominant = 0;
    int water = 0;
    const CPodFloat f = m.Table().GetTerrainSpeedFactor(1, 1, 1, dominant, water, true);
    // Marsh 67 then Woods cut to 33: (819 x 67 + 1229 x 33) / 100
    EXPECT_EQ(f.GetRaw(), (819 * 67 + 1229 * 33) / 100);
    EXPECT_EQ(dominant, kMarsh);
    // Equal shares: the slower code keeps the dominance (only a strictly
    // larger share takes it).
    m.Put(2, 2, kWoods, 33);
    m.Put(2, 2, kMarsh, 33);
    // The two codes take 66 percent, leaving 34 as open ground. That is the largest of the three
    // shares, yet the open ground is not reported as dominant.
    m.Table().GetTerrainSpeedFactor(1, 2, 2, dominant, water, true);
    EXPECT_EQ(dominant, kMarsh);
}

TEST_F(MovementTest, EqualFactorsKeepTheListOrder)
{
    // Heide is both layered and put before Beach, so the expected result cannot come from the
    // order of these calls.
    m.Layer(kHeide, CPodFloat(0.5), CPodFloat(0.5));
    m.Layer(kBeach, CPodFloat(0.5), CPodFloat(0.5));
    m.Put(1, 1, kHeide, 67);
    m.Put(1, 1, kBeach, 67);
    int dominant = 0;
    int water = 0;
    m.Table().GetTerrainSpeedFactor(1, 1, 1, dominant, water, true);
    // Beach comes before Heide and takes 67; Heide is cut to 33.
    EXPECT_EQ(dominant, kBeach);
}

TEST_F(MovementTest, RoadsDecideOnlyWhenAllowed)
{
    m.Layer(kMarsh, CPodFloat(0.2), CPodFloat(0.1));
    m.Layer(kHighway, CPodFloat(1), CPodFloat(1));
    // Factor 0 for class 1 and 0.6 for class 5 let the single cell (4,4) give both outcomes: the
    // marsh beneath decides for class 1, the track for class 5.
    m.Layer(kTrack, CPodFloat(), CPodFloat(0.6));
    m.Put(3, 3, kMarsh, 100);
    m.Put(3, 3, kHighway);
    m.Put(4, 4, kMarsh, 100);
    m.Put(4, 4, kTrack);
    // Raw values are factors times 4096, rounded to the nearest unit: 0.2 gives 819, 0.1 gives 410
    // (from 409.6) and 0.6 gives 2458 (from 2457.6). A road that decides replaces the ground
    // instead of blending with it: the highway over 100 percent marsh yields the full 4096.
    struct Case {
        int column, row, movementClass;
        bool roads;
        int raw, dominant;
    } cases[] = {
        {3, 3, 1, true, 4096, kHighway},
        {3, 3, 1, false, 819, kMarsh},
        {3, 3, 5, false, 410, kMarsh},
        // A line with factor 0 does not decide.
        {4, 4, 1, true, 819, kMarsh},
        {4, 4, 5, true, 2458, kTrack},
    };
    for (const Case& c : cases) {
        int dominant = 0;
        int water = 0;
        const CPodFloat f = m.Table().GetTerrainSpeedFactor(c.movementClass, c.column, c.row, dominant, water, c.roads);
        EXPECT_EQ(f.GetRaw(), c.raw) << c.column << " " << c.movementClass << " " << c.roads;
        EXPECT_EQ(dominant, c.dominant);
    }
}

TEST_F(MovementTest, StreamAndDikeMultiply)
{
    m.Layer(kStream, CPodFloat(0.5), CPodFloat(0.5));
    m.Layer(kDike, CPodFloat(0.8), CPodFloat(0.8));
    m.Put(1, 1, kStream);
    m.Put(2, 1, kStream);
    m.Put(2, 1, kDike);
    m.Put(3, 1, kDike);
    // The three cells isolate the stream, the pair and the dike. Both scale the open ground's 1.0;
    // if one merely replaced the other, the middle cell would read 50 or 80.
    EXPECT_EQ(Byte(1, 0, 1, 1), 50);
    EXPECT_EQ(Byte(1, 0, 2, 1), 40);  // 1.0 x 0.8 x 0.5
    EXPECT_EQ(Byte(1, 0, 3, 1), 80);
}

TEST_F(MovementTest, LakeClosedHeavyBridgeOpenExceptInKindOne)
{
    m.Layer(kLake, CPodFloat(), CPodFloat());
    m.Layer(kHvyBridge, CPodFloat(1), CPodFloat(1));
    m.Put(2, 2, kLake);
    m.Put(3, 2, kLake);
    m.Put(3, 2, kHvyBridge);
    // The bridge restores 100 over the closed lake in kinds 0 and 2, while kind 1 treats the
    // bridged cell like the bare lake.
    for (int movementClass : {1, 5}) {
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(Byte(movementClass, kind, 2, 2), 0);
        }
        EXPECT_EQ(Byte(movementClass, 0, 3, 2), 100);
        EXPECT_EQ(Byte(movementClass, 1, 3, 2), 0);
        EXPECT_EQ(Byte(movementClass, 2, 3, 2), 100);
    }
    int dominant = 0;
    int water = 0;
    // Dominant names the bridge on top and water names what lies beneath it. Both are needed,
    // because the bridge's code alone does not tell what it spans.
    m.Table().GetTerrainSpeedFactor(1, 3, 2, dominant, water, true);
    EXPECT_EQ(dominant, kHvyBridge);
    EXPECT_EQ(water, kMajorRiver);  // a lake shares the major river's mask
}

TEST_F(MovementTest, CrossingPointOpensOnlyKindTwo)
{
    m.Layer(kMinorRiver, CPodFloat(), CPodFloat());
    m.Layer(kCrossingPoint, CPodFloat(1), CPodFloat(1));
    m.Put(4, 4, kMinorRiver);
    m.Put(4, 4, kCrossingPoint);
    EXPECT_EQ(Byte(1, 0, 4, 4), 0);
    EXPECT_EQ(Byte(1, 1, 4, 4), 0);
    // The crossing's factor is 1.0, yet the byte is 1 and not 100. Being above zero it makes the
    // cell passable, at the lowest value that is not closed.
    EXPECT_EQ(Byte(1, 2, 4, 4), 1);
    EXPECT_EQ(Byte(5, 2, 4, 4), 1);
}

TEST_F(MovementTest, CornerPassClosesDiagonalGap)
{
    // The river cells (3,4) and (4,3) touch only at a corner, so a diagonal step from (3,3) to
    // (4,4) would slip across the river. Closing (4,4), the lower of the two gap cells, is enough
    // to stop that step, so (3,3) above it keeps its 100.
    m.Layer(kMinorRiver, CPodFloat(), CPodFloat());
    m.Put(3, 4, kMinorRiver);
    m.Put(4, 3, kMinorRiver);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(Byte(1, kind, 4, 4), 0) << kind;
        EXPECT_EQ(Byte(5, kind, 4, 4), 0) << kind;
    }
    EXPECT_EQ(Byte(1, 0, 3, 3), 100);
    // The cells to the right of and below the closed one stay open: the closure must not spread
    // and close further cells in turn.
    EXPECT_EQ(Byte(1, 0, 5, 4), 100);
    EXPECT_EQ(Byte(1, 0, 4, 5), 100);
}

TEST_F(MovementTest, CornerPassMirrorAndRoadAcrossGap)
{
    m.Layer(kMinorRiver, CPodFloat(), CPodFloat());
    m.Layer(kRoad, CPodFloat(1), CPodFloat(1));
    // River through (4,4) and (3,3) with (4,3) open: (3,4) is closed from the right.
    m.Put(4, 4, kMinorRiver);
    // This diagonal runs the other way, so the gap lies between (4,3) and (3,4). Again the cell in
    // the lower row is the one closed.
    m.Put(3, 3, kMinorRiver);
    // A road cell in the gap of a water line is closed as well: water blocks.
    m.Put(1, 6, kMinorRiver);
    m.Put(0, 7, kMinorRiver);
    m.Put(1, 7, kRoad);
    // In the gap of a woods line, a road keeps the way open.
    m.Layer(kWoods, CPodFloat(), CPodFloat());
    m.Put(6, 0, kWoods, 100);
    m.Put(5, 1, kWoods, 100);
    m.Put(6, 1, kRoad);
    // The same kind of gap without a road: (7,6) is closed, which shows that the pass also acts on
    // closed ground that is not water. It also covers a gap in the last column.
    m.Put(7, 5, kWoods, 100);
    m.Put(6, 6, kWoods, 100);
    EXPECT_EQ(Byte(1, 0, 3, 4), 0);
    EXPECT_EQ(Byte(1, 0, 1, 7), 0);
    EXPECT_EQ(Byte(1, 0, 6, 1), 100);
    EXPECT_EQ(Byte(1, 0, 7, 6), 0);
}

TEST_F(MovementTest, SlopeSlowsAndBlocks)
{
    m.Layer(kRoad, CPodFloat(1), CPodFloat(1));
    m.Layer(kCrossingPoint, CPodFloat(1), CPodFloat(1));
    // Cell (2,2) at 100, its right-hand neighbour at 200: slope 1.0.
    m.SetHeight(2, 2, 100);
    m.SetHeight(3, 2, 200);
    EXPECT_EQ(m.Table().GetCellSlope(2, 2).GetRaw(), 4096);
    // Foot: (1.7 - 1.0) / (1.7 - 0.1) = 0.4375
    EXPECT_EQ(Byte(1, 0, 2, 2), 44);
    bool blocked = false;
    int dominant = 0;
    // A slope of 1.0 is beyond class 5's limit of 0.4, so the speed is zero and blocked is set.
    // Class 1, with its limit of 1.7, still gets through the same cell.
    EXPECT_EQ(m.Table().GetCellSpeed(5, 2, 2, blocked, dominant, true), CPodFloat());
    EXPECT_TRUE(blocked);
    EXPECT_EQ(Byte(5, 0, 2, 2), 0);

    // A road's slope counts as 0.3: (0.4 - 0.3) / (0.4 - 0.1)
    m.SetHeight(5, 5, 100);
    m.SetHeight(6, 5, 200);
    m.Put(5, 5, kRoad);
    // In rounded raw units this is (1638 - 1229) / (1638 - 410), which gives 1364; an exact third
    // would be 1365.
    EXPECT_EQ(m.Table().GetCellSpeed(5, 5, 5, blocked, dominant, true).GetRaw(), 1364);
    // The flag was still true from the blocked cell above, so this also checks that GetCellSpeed
    // clears it for an open cell.
    EXPECT_FALSE(blocked);
    // A crossing ignores the slope.
    m.Put(6, 5, kCrossingPoint);
    EXPECT_EQ(m.Table().GetCellSpeed(5, 6, 5, blocked, dominant, true).GetRaw(), 4096);
}

TEST_F(MovementTest, DiagonalSlopeAndMapEdge)
{
    // A rise of 141 over a straight step of 100 would be a slope of 1.41. Over the diagonal step
    // it is exactly 1.0, or 4096 raw.
    m.SetHeight(7, 7, 141);
    // Neighbours off the map are ignored; the diagonal step is 141.
    EXPECT_EQ(m.Table().GetCellSlope(6, 6).GetRaw(), 4096);
    EXPECT_EQ(m.Table().GetCellSlope(0, 0).GetRaw(), 0);
}

TEST_F(MovementTest, GridBySetAndKind)
{
    MapTerrainTable& t = m.Table();
    EXPECT_EQ(t.GetMovementGrid(6, 0), nullptr);
    EXPECT_EQ(t.GetMovementGrid(-1, 0), nullptr);
    EXPECT_EQ(t.GetMovementGrid(1, 3), nullptr);
    EXPECT_EQ(t.GetMovementGrid(1, -1), nullptr);
    for (int kind = 0; kind < 3; ++kind) {
        // Comparing pointers proves that the classes share one grid object and not just equal
        // bytes. Classes 0, 1 and 3 use the grid of class 1; classes 2, 4 and 5 use that of class
        // 5. This is why other tests probe just 1 and 5.
        for (int movementClass : {0, 1, 3}) {
            EXPECT_EQ(t.GetMovementGrid(movementClass, kind), t.GetMovementGrid(1, kind));
        }
        for (int movementClass : {2, 4, 5}) {
            EXPECT_EQ(t.GetMovementGrid(movementClass, kind), t.GetMovementGrid(5, kind));
        }
        EXPECT_NE(t.GetMovementGrid(1, kind), t.GetMovementGrid(5, kind));
        EXPECT_EQ(t.GetMovementGrid(1, kind)->GetMovementClass(), 1);
        EXPECT_EQ(t.GetMovementGrid(5, kind)->GetMovementClass(), 5);
        EXPECT_EQ(t.GetMovementGrid(1, kind)->GetColumns(), 8);
        EXPECT_EQ(t.GetMovementGrid(1, kind)->GetCellSize(), 100);
    }
}

TEST_F(MovementTest, DroppedTablesAreRebuiltWithNewTerrain)
{
    MapTerrainTable& t = m.Table();
    m.Layer(kLake, CPodFloat(), CPodFloat());
    // This read builds the grid while (1,1) is still open, so the lake put below comes too late
    // for it.
    EXPECT_EQ(Byte(1, 0, 1, 1), 100);
    // Holding the old grid keeps it alive, so its replacement cannot be created at the same
    // address and upset the comparison of pointers further down.
    CPtr<MapMovementTable> kept = t.GetMovementGrid(1, 2);
    m.Put(1, 1, kLake);
    EXPECT_EQ(Byte(1, 0, 1, 1), 100);  // built once, until dropped
    // One call discards the grids of both kinds read here: kind 0 and kind 2 show the lake
    // afterwards.
    t.DropMovementTables();
    EXPECT_EQ(Byte(1, 0, 1, 1), 0);
    EXPECT_NE(t.GetMovementGrid(1, 2), kept.Get());
    EXPECT_EQ(Byte(1, 2, 1, 1), 0);
}

TEST_F(MovementTest, WaterUnderAndBlockingWater)
{
    TerrainCell cell;
    EXPECT_EQ(MapTerrainTable::GetWaterUnder(cell), kGround);
    // Codes pile up on the same cell without being removed, so the later checks are about
    // precedence: the minor river outranks the stream, and the major river's bit outranks both.
    cell.Set(kStream, 100);
    EXPECT_EQ(MapTerrainTable::GetWaterUnder(cell), kStream);
    cell.Set(kMinorRiver, 100);
    EXPECT_EQ(MapTerrainTable::GetWaterUnder(cell), kMinorRiver);
    cell.Set(kLake, 100);  // shares the major river's bit
    EXPECT_EQ(MapTerrainTable::GetWaterUnder(cell), kMajorRiver);

    m.Layer(kMinorRiver, CPodFloat(), CPodFloat(0.5));
    m.Layer(kStream, CPodFloat(0.2), CPodFloat(0.2));
    m.Layer(kWoods, CPodFloat(), CPodFloat());
    m.Layer(kHvyBridge, CPodFloat(1), CPodFloat(1));
    MapTerrainTable& t = m.Table();
    // The cases below fit one rule: water must be involved, as the code itself or beneath it, and
    // the factor of the code or of that water must be 0 for the class.
    EXPECT_FALSE(t.IsBlockingWater(1, kWoods, kGround));  // closed, but not water
    EXPECT_TRUE(t.IsBlockingWater(1, kMinorRiver, kGround));
    EXPECT_FALSE(t.IsBlockingWater(5, kMinorRiver, kGround));
    EXPECT_FALSE(t.IsBlockingWater(1, kStream, kGround));
    EXPECT_TRUE(t.IsBlockingWater(1, kHvyBridge, kMinorRiver));  // by the water under it
    EXPECT_FALSE(t.IsBlockingWater(1, kHvyBridge, kStream));
    EXPECT_FALSE(t.IsBlockingWater(1, kHvyBridge, kGround));
    EXPECT_TRUE(t.IsBlockingWater(1, kWoods, kStream));  // the code's own factor is 0
}

TEST_F(MovementTest, CornerPassSkipsBridgesAndMatchesByTheWaterUnderABridge)
{
    m.Layer(kMinorRiver, CPodFloat(), CPodFloat());
    m.Layer(kHvyBridge, CPodFloat(1), CPodFloat(1));
    // A bridge in a diagonal gap of a river stays open but where bridges close.
    m.Put(1, 2, kMinorRiver);
    m.Put(2, 1, kMinorRiver);
    // A road in the same position is closed by the pass, as the mirror test shows; the bridge is
    // left alone.
    m.Put(2, 2, kHvyBridge);
    // A bridge over the river beside the gap counts as the river it spans,
    // so the open cell in the gap is closed.
    m.Put(6, 5, kMinorRiver);
    m.Put(5, 6, kMinorRiver);
    // Put adds the bridge to the river already in this cell. Judged by the bridge's factor of 1.0
    // alone, the cell would not count as closed beside (6,5), and (6,6) would stay open.
    m.Put(5, 6, kHvyBridge);
    EXPECT_EQ(Byte(1, 0, 2, 2), 100);
    EXPECT_EQ(Byte(1, 1, 2, 2), 0);
    EXPECT_EQ(Byte(1, 2, 2, 2), 100);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(Byte(1, kind, 6, 6), 0) << kind;
    }
    EXPECT_EQ(Byte(1, 0, 5, 6), 100);
    EXPECT_EQ(Byte(1, 0, 5, 5), 100);
}

// The memo is kept through changes of codes, crossings and heights (which it
// does not read) and must answer each time as a fresh computation does; the
// many kinds of cell also push entries out of their slots.
TEST(TerrainSpeedMemoTest, AnswersAsAFreshComputationThroughRandomChanges)
{
    RouteMap m(32, 32);
    // Different open factors for the two classes make an answer kept for one class and handed out
    // for the other show up as a mismatch.
    m.map->SetOpenMovementFactor(1, CPodFloat(0.9));
    m.map->SetOpenMovementFactor(5, CPodFloat(0.7));
    struct Factor {
        int code;
        double foot, motorised;
    };
    const Factor factors[] = {
        {kBeach, 0.6, 0.5},     {kAirField, 1, 1},       {kBroken, 0.4, 0.1},    {kPolder, 0.7, 0.6},
        {kMarsh, 0.2, 0},       {kHeide, 0.8, 0.6},      {kLightWoods, 0.5, 0.3}, {kOrchard, 0.6, 0.4},
        {kWoods, 0.3, 0.1},     {kLake, 0, 0},           {kMajorRiver, 0, 0},    {kMinorRiver, 0.1, 0},
        {kStream, 0.5, 0.3},    {kDike, 0.8, 0.5},       {kHighway, 1, 1.2},     {kRoad, 1, 1},
        {kMinorRoad, 0.9, 0.8}, {kTrack, 0, 0.6},        {kRail, 0.7, 0},        {kFort, 0.3, 0.2},
        {kCity, 0.5, 0.4},      {kIndustrial, 0.6, 0.5}, {kTown, 0.7, 0.6},      {kVillage, 0.8, 0.7},
        {kFactory, 0.6, 0.6},   {kHvyBridge, 1, 1},      {kMedBridge, 1, 0.9},   {kLtBridge, 0.9, 0.5},
        {kFerry, 0.4, 0.3},     {kRailBridge, 0.5, 0},   {kCrossingPoint, 1, 1},
    };
    // The factors are set before the memo is made and stay fixed from then on; what changes during
    // the run is the cells and heights.
    for (const Factor& f : factors) {
        m.Layer(f.code, CPodFloat(f.foot), CPodFloat(f.motorised));
    }
    const int percents[] = {0, 20, 33, 50, 67, 100};
    std::mt19937 rng(1944);
    auto below = [&](int n) { return int(rng() % uint32_t(n)); };
    TerrainSpeedMemo memo(m.Table());
    for (int step = 0; step < 6000; ++step) {
        const int column = below(32);
        const int row = below(32);
        // About one step in four changes a height; the others put a code, sometimes at 0 percent.
        if (below(4) == 0) {
            m.SetHeight(column, row, 10 * below(12));
        } else {
            m.Put(column, row, factors[below(int(std::size(factors)))].code, percents[below(6)]);
        }
        // Probe 0 asks for the cell just changed, where an outdated answer would show at once. The
        // other three revisit random cells, whose answers may date from many steps earlier.
        for (int probe = 0; probe < 4; ++probe) {
            const int c = probe == 0 ? column : below(32);
            const int r = probe == 0 ? row : below(32);
            for (int movementClass : {1, 5}) {
                // Starting from -1 exposes an output that the table leaves unwritten.
                int dominant = -1;
                int water = -1;
                const CPodFloat fresh = m.Table().GetTerrainSpeedFactor(movementClass, c, r, dominant, water, true);
                // The result is a reference, so it is read before the next Get, which may push its
                // entry out.
                const TerrainSpeed& kept = memo.Get(movementClass, c, r);
                ASSERT_EQ(kept.factor, fresh) << step << " " << c << "," << r << " class " << movementClass;
                ASSERT_EQ(kept.dominant, dominant) << step;
                ASSERT_EQ(kept.water, water) << step;
            }
        }
    }
}

// The table's own slope against the terrain query's over random heights, the
// edges and corners included.
TEST(CellSlopeTest, TheTableGivesTheTerrainQuerysSlope)
{
    std::mt19937 rng(5);
    // In the three narrow sizes each cell lies on an edge, and 1 x 1 has no neighbours at all.
    // Only 9 x 7 has inner cells with all eight.
    for (const auto& [columns, rows] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{6, 1}, std::pair{9, 7}}) {
        RouteMap m(columns, rows);
        const int heights[] = {0, 10, 100, 140, 600, 1500, 2000};
        for (int round = 0; round < 12; ++round) {
            for (int i = 0; i < columns * rows; ++i)
                m.SetHeight(i % columns, i / columns, heights[rng() % 7]);
            // The view is made after the round's heights are set, so it makes no difference
            // whether it reads them now or on each query.
            const MapTerrainView view(m.Table());
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    ASSERT_EQ(m.Table().GetCellSlope(column, row), TerrainQuery::GetCellSlope(view, column, row))
                        << columns << "x" << rows << " " << column << "," << row;
        }
    }
}
