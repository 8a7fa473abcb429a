#include "ai/intel/LocationSearch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/RouteMapSupport.h"

using namespace maptest;
using P = ZRPoint<int32_t>;

namespace {

// A map drawn as text, one character a cell: '#' a lake that nothing
// crosses, anything else open ground.
class DrawnMap {
public:
    explicit DrawnMap(std::initializer_list<const char*> rows)
        : m(int(std::strlen(*rows.begin())), int(rows.size()))
    {
        m.Layer(TerrainCode::kLake, CPodFloat(), CPodFloat());
        int r = 0;
        for (const char* row : rows) {
            for (int c = 0; row[c]; ++c) {
                if (row[c] == '#') {
                    m.Put(c, r, TerrainCode::kLake);
                }
            }
            ++r;
        }
    }
    MapTerrainTable& Table() { return m.Table(); }

    RouteMap m;
};

// Ring 1 around the lake cell (3,3) holds two open cells: (4,2) on its top
// row and (2,4) on its bottom row.
DrawnMap RingMap()
{
    return DrawnMap({
        ".......",
        ".......",
        "..##...",
        "..###.#",
        "...##..",
        ".......",
        ".......",
    });
}

}  // namespace

TEST(LocationSearchTest, SnapToPassableLocation)
{
    DrawnMap d = RingMap();
    // The first passable cell in ring order, at its centre.
    P p = CellCentre(3, 3) + P(7, -3);
    SnapToPassableLocation(d.Table(), p, 1, 0);
    EXPECT_EQ(p, CellCentre(4, 2));
    // A passable point is only clamped, not moved to its cell's centre.
    p = P(10, 620);
    SnapToPassableLocation(d.Table(), p, 5, 0);
    EXPECT_EQ(p, P(10, 620));
    p = P(-40, 350);
    SnapToPassableLocation(d.Table(), p, 1, 0);
    EXPECT_EQ(p, P(0, 350));
    // Off the map: clamped to the last column, then searched from there.
    p = P(900, 350);
    SnapToPassableLocation(d.Table(), p, 1, 0);
    EXPECT_EQ(p, CellCentre(5, 2));
}

TEST(LocationSearchTest, NearestOfARingAndItsTies)
{
    DrawnMap d = RingMap();
    // Both ring cells are as near to the target: the first in ring order wins.
    P p = CellCentre(3, 3);
    EXPECT_TRUE(FindNearestConnectedLocation(d.Table(), p, CellCentre(6, 6), 1, 0, false, 0, P::Null()));
    EXPECT_EQ(p, CellCentre(4, 2));
    p = CellCentre(3, 3);
    EXPECT_TRUE(FindNearestConnectedLocation(d.Table(), p, CellCentre(0, 6), 1, 0, false, 0, P::Null()));
    EXPECT_EQ(p, CellCentre(2, 4));
    p = CellCentre(3, 3);
    SnapToPassableLocationOffCrossing(d.Table(), p, CellCentre(0, 6), 1, 0, true, false);
    EXPECT_EQ(p, CellCentre(2, 4));
    // An acceptable point stays.
    p = P(20, 30);
    EXPECT_TRUE(FindNearestConnectedLocation(d.Table(), p, CellCentre(6, 6), 1, 0, false, 0, P::Null()));
    EXPECT_EQ(p, P(20, 30));
}

TEST(LocationSearchTest, ConnectedAndNearTheKeepNearPoint)
{
    DrawnMap d({
        "...#...",
        "...#...",
        "...#...",
    });
    const P target = CellCentre(5, 1);
    P p = CellCentre(1, 1);
    EXPECT_TRUE(FindNearestConnectedLocation(d.Table(), p, target, 1, 0, false, 0, P::Null()));
    EXPECT_EQ(p, CellCentre(4, 1));
    // Every cell across the lake is 300 or more from the keep-near point.
    p = CellCentre(1, 1);
    EXPECT_FALSE(FindNearestConnectedLocation(d.Table(), p, target, 1, 0, false, 250, CellCentre(1, 1)));
    EXPECT_EQ(p, CellCentre(1, 1));
    p = CellCentre(1, 1);
    EXPECT_TRUE(FindNearestConnectedLocation(d.Table(), p, target, 1, 0, false, 300, CellCentre(1, 1)));
    EXPECT_EQ(p, CellCentre(4, 1));
}

TEST(LocationSearchTest, NearestReachable)
{
    DrawnMap d = RingMap();
    const P anchor = CellCentre(4, 2);
    // The anchor lies in the ring, but another cell of it wins.
    P p = CellCentre(3, 3);
    EXPECT_TRUE(FindNearestReachableLocation(d.Table(), p, 1, anchor, 0, P::Null(), 0, P::Null(), false, nullptr, 0));
    EXPECT_EQ(p, CellCentre(2, 4));
    // Kept away from (2,4), only the anchor is left.
    const std::vector<P> avoid = {CellCentre(2, 5)};
    p = CellCentre(3, 3);
    EXPECT_TRUE(FindNearestReachableLocation(d.Table(), p, 1, anchor, 0, P::Null(), 0, P::Null(), false, &avoid, 101));
    EXPECT_EQ(p, anchor);
    // Without the anchor as a choice the next ring is searched.
    p = CellCentre(3, 3);
    EXPECT_TRUE(FindNearestReachableLocation(d.Table(), p, 1, anchor, 0, P::Null(), 0, P::Null(), true, &avoid, 101));
    EXPECT_EQ(p, CellCentre(4, 1));  // as near to the anchor as (5,2), and met first
    // Only cells near the keep-near point: the third ring reaches it.
    p = CellCentre(3, 3);
    EXPECT_TRUE(FindNearestReachableLocation(d.Table(), p, 1, anchor, 0, P::Null(), 50, CellCentre(0, 0), false,
                                             nullptr, 0));
    EXPECT_EQ(p, CellCentre(0, 0));
    // A passable, acceptable point stays; so does the anchor itself.
    p = CellCentre(0, 0);
    EXPECT_TRUE(FindNearestReachableLocation(d.Table(), p, 1, anchor, 0, P::Null(), 0, P::Null(), false, nullptr, 0));
    EXPECT_EQ(p, CellCentre(0, 0));
    p = anchor;
    EXPECT_TRUE(FindNearestReachableLocation(d.Table(), p, 1, anchor, 0, P::Null(), 0, P::Null(), true, nullptr, 0));
    EXPECT_EQ(p, anchor);
    // An anchor on a closed cell: no search at all.
    p = CellCentre(0, 0);
    EXPECT_FALSE(FindNearestReachableLocation(d.Table(), p, 1, CellCentre(3, 3), 0, P::Null(), 0, P::Null(), false,
                                              nullptr, 0));
    EXPECT_EQ(p, CellCentre(0, 0));
}

TEST(LocationSearchTest, ReachableOnlyOnOpenGroundJoinedToTheReference)
{
    // The lake cuts the right-hand column off from the rest.
    DrawnMap d({
        "....#..",
        "....#..",
        "....#..",
    });
    EXPECT_TRUE(IsReachableLocation(d.Table(), CellCentre(0, 0), 1, CellCentre(3, 2), 0, false));
    EXPECT_FALSE(IsReachableLocation(d.Table(), CellCentre(4, 1), 1, CellCentre(3, 2), 0, false)); // in the lake
    EXPECT_FALSE(IsReachableLocation(d.Table(), CellCentre(6, 0), 1, CellCentre(3, 2), 0, false)); // across it
    EXPECT_TRUE(IsReachableLocation(d.Table(), CellCentre(6, 0), 1, CellCentre(5, 2), 0, false));
}

TEST(LocationSearchTest, TrimAlongALine)
{
    DrawnMap d({"....#...."});
    P p = CellCentre(8, 0);
    TrimToPassableAlongLine(d.Table(), 1, CellCentre(0, 0), p, false, 0);
    EXPECT_EQ(p, CellCentre(3, 0));
    p = CellCentre(4, 0);
    TrimToPassableAlongLine(d.Table(), 1, CellCentre(0, 0), p, true, 0);
    EXPECT_EQ(p, CellCentre(3, 0));
    // From the point's side a passable point stays.
    p = CellCentre(8, 0);
    TrimToPassableAlongLine(d.Table(), 1, CellCentre(0, 0), p, true, 0);
    EXPECT_EQ(p, CellCentre(8, 0));
}

TEST(LocationSearchTest, OffTheBridgeOfTheSampleTerrain)
{
    TempFolder folder;
    RegisterClasses();
    CPodDatabase db;
    ASSERT_TRUE(db.Create(folder.File("sample.pod").c_str(), 134, 128));
    Map* map = BuildSampleTerrain(db);
    MapTerrainTable& table = map->GetTerrainTable();
    // On the bridge and told to leave it: the nearest open cell off the
    // bridge, preferring those that reach the target with bridges closed.
    P p = sample::kBridge;
    SnapToPassableLocationOffCrossing(table, p, sample::kEastBank, 5, 0, true, true);
    EXPECT_EQ(p, CellCentre(16, 14));
    p = sample::kBridge;
    SnapToPassableLocationOffCrossing(table, p, CellCentre(12, 25), 5, 0, true, true);
    EXPECT_EQ(p, CellCentre(16, 16));
    // Without the flag it stays.
    p = sample::kBridge;
    SnapToPassableLocationOffCrossing(table, p, sample::kEastBank, 5, 0, true, false);
    EXPECT_EQ(p, sample::kBridge);
    // On the west bank, told to reach the east bank with bridges closed: the
    // point crosses to the east bank, unless it must stay near where it was.
    p = sample::kWestBank;
    EXPECT_FALSE(FindNearestConnectedLocation(table, p, sample::kEastBank, 5, 1, false, 300, sample::kWestBank));
    EXPECT_EQ(p, sample::kWestBank);
    EXPECT_TRUE(FindNearestConnectedLocation(table, p, sample::kEastBank, 5, 1, false, 0, P::Null()));
    EXPECT_EQ(p, CellCentre(16, 5));
    // With the bridges open the west bank is acceptable as it is.
    p = sample::kWestBank;
    EXPECT_TRUE(FindNearestConnectedLocation(table, p, sample::kEastBank, 5, 0, false, 0, P::Null()));
    EXPECT_EQ(p, sample::kWestBank);

    // Reachable: passable, joined to the reference on the table's variant
    // and, when asked, off the bridge.
    struct Case {
        P point;
        P reference;
        int variant;
        bool offCrossing;
        bool expected;
    };
    const Case cases[] = {
        {sample::kWestBank, sample::kEastBank, 0, false, true},
        {sample::kWestBank, sample::kEastBank, 1, false, false}, // bridges closed
        {sample::kBridge, sample::kEastBank, 0, false, true},
        {sample::kBridge, sample::kEastBank, 0, true, false},
        {CellCentre(16, 14), sample::kEastBank, 0, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReachableLocation(table, c.point, 5, c.reference, c.variant, c.offCrossing), c.expected)
            << c.point.GetX() << "," << c.point.GetY() << " variant " << c.variant << " off " << c.offCrossing;
}
