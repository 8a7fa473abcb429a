/*
 * Checks the passable regions of a MapMovementTable, a grid of speed bytes in which 0 is
 * impassable. SetValues replaces the bytes and the cell size; passable cells that touch by side or
 * corner then share a region number, counted from 1, and 0 marks impassable or outside cells.
 * AreConnected turns two points into cells and compares their regions. Small drawn tables pin down
 * single rules, and seeded random tables are compared with a plain model or with the table's own
 * region numbers.
 */
#include "RouteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace maptest;

TEST(MovementTableTest, ValuesAndPoints)
{
    CPtr<MapMovementTable> t = TableFromText({"#5.", "f.#"}, 5);
    EXPECT_TRUE(t->IsValid());
    EXPECT_EQ(t->GetMovementClass(), 5);
    EXPECT_EQ(t->GetValue(0, 0), 0);
    EXPECT_EQ(t->GetValue(1, 0), 50);
    // The one-argument form takes a running index: 3 in a table three columns wide is column 0 of
    // row 1, the f, which stands for 200.
    EXPECT_EQ(t->GetValue(3), 200);
    // With cells of 100, x 199 and y 99 are the last coordinates of column 1, row 0. One more on
    // both axes lands in column 2, row 1, which is closed.
    EXPECT_EQ(t->GetValueAt(ZRPoint<int32_t>(199, 99)), 50);
    EXPECT_EQ(t->GetValueAt(ZRPoint<int32_t>(200, 100)), 0);
    EXPECT_TRUE(t->IsPassableAt(ZRPoint<int32_t>(0, 150)));
    EXPECT_FALSE(t->IsPassable(0, 0));
    // Off the table reads impassable rather than past the values.
    EXPECT_EQ(t->GetValue(3, 0), 0);
    EXPECT_EQ(t->GetValueAt(ZRPoint<int32_t>(-1, 0)), 0);
    EXPECT_EQ(t->GetValue(-1), 0);
    EXPECT_FALSE(MapMovementTable().IsValid());
    EXPECT_EQ(MapMovementTable().GetMovementClass(), 1);
}

TEST(MovementTableTest, RegionsNumberedInRowMajorOrder)
{
    CPtr<MapMovementTable> t = TableFromText({
        "..#..",
        "..#..",
        "#####",
        "#...#",
    });
    // Numbers follow the first cell met row by row: (0,0) opens region 1, (3,0) region 2 and (1,3)
    // region 3.
    EXPECT_EQ(t->GetRegion(0, 0), 1);
    EXPECT_EQ(t->GetRegion(1, 1), 1);
    EXPECT_EQ(t->GetRegion(3, 0), 2);
    EXPECT_EQ(t->GetRegion(4, 1), 2);
    EXPECT_EQ(t->GetRegion(2, 3), 3);
    EXPECT_EQ(t->GetRegion(2, 0), 0);
    EXPECT_TRUE(t->AreConnected(CellCentre(0, 0), CellCentre(1, 1)));
    EXPECT_FALSE(t->AreConnected(CellCentre(0, 0), CellCentre(3, 0)));
    EXPECT_FALSE(t->AreConnected(CellCentre(1, 3), CellCentre(4, 4)));  // off the table
}

TEST(MovementTableTest, DiagonalChainIsOneRegion)
{
    CPtr<MapMovementTable> t = TableFromText({
        "#..#",
        "##.#",
        "#.##",
        ".###",
    });
    // The way down runs (2,1), (1,2), (0,3), touching only at corners, so labelling must also join
    // cells to the lower left.
    EXPECT_TRUE(t->AreConnected(CellCentre(1, 0), CellCentre(0, 3)));
    EXPECT_EQ(t->GetRegion(0, 3), 1);
}

TEST(MovementTableTest, RegionsDoNotWrapAroundRows)
{
    // The last cell of row 0 and the first of row 1 are neighbours by index only.
    CPtr<MapMovementTable> t = TableFromText({
        "##.",
        ".##",
    });
    EXPECT_FALSE(t->AreConnected(CellCentre(2, 0), CellCentre(0, 1)));
}

TEST(MovementTableTest, ImpassableCellConnectsNothing)
{
    CPtr<MapMovementTable> t = TableFromText({".#."});
    // Both points lie in the same closed cell. Their regions are equal, but both are 0, so
    // comparing the numbers alone would wrongly connect them.
    EXPECT_FALSE(t->AreConnected(ZRPoint<int32_t>(110, 10), ZRPoint<int32_t>(150, 50)));
}

TEST(MovementTableTest, NewValuesRelabel)
{
    CPtr<MapMovementTable> t = TableFromText({".#."});
    // This query makes the table label its cells, so the SetValues call below has old labels to
    // discard.
    EXPECT_FALSE(t->AreConnected(CellCentre(0, 0), CellCentre(2, 0)));
    const uint8_t open[3] = {100, 100, 100};
    t->SetValues(open, 3, 1, 100);
    EXPECT_TRUE(t->AreConnected(CellCentre(0, 0), CellCentre(2, 0)));
}

TEST(MovementTableTest, TooManyRegionsConnectEverything)
{
    // Isolated cells at even columns and rows: 256 x 256 regions, one more
    // than the labels hold.
    const int n = 512;
    std::vector<uint8_t> bytes(size_t(n) * n, 0);
    for (int r = 0; r < n; r += 2) {
        for (int c = 0; c < n; c += 2) {
            bytes[size_t(c + r * n)] = 100;
        }
    }
    MapMovementTable t;
    t.SetValues(bytes.data(), n, n, 100);
    // 256 x 256 is 65536 regions, while the labels run from 1 to 65535 because 0 means no region.
    // Past that the table answers true for every pair tried here, even from the closed cell (1,1).
    EXPECT_TRUE(t.AreConnected(CellCentre(0, 0), CellCentre(510, 510)));
    EXPECT_TRUE(t.AreConnected(CellCentre(1, 1), CellCentre(0, 0)));

    // One region fewer fits.
    bytes[size_t(510 + 510 * n)] = 0;
    t.SetValues(bytes.data(), n, n, 100);
    EXPECT_FALSE(t.AreConnected(CellCentre(0, 0), CellCentre(2, 0)));
    EXPECT_EQ(t.GetRegion(508, 510), 65535);
}

// Random tables of every density against regions joined cell pair by cell
// pair (eight neighbours, no wrap) and numbered by their first cells.
TEST(MovementTableTest, RegionsMatchNeighbourPairsJoinedOneByOne)
{
    std::mt19937 rng(8);
    for (int round = 0; round < 60; ++round) {
        const int columns = 1 + int(rng() % 40);
        const int rows = 1 + int(rng() % 30);
        // The share of open cells is drawn per round from 0 to 100 percent, so nearly closed and
        // nearly open tables both occur.
        const int open = int(rng() % 101);
        std::vector<uint8_t> bytes(size_t(columns * rows));
        for (uint8_t& b : bytes)
            b = int(rng() % 100) < open ? uint8_t(1 + rng() % 200) : 0;
        std::vector<int> parent(bytes.size());
        for (size_t i = 0; i < parent.size(); ++i)
            parent[i] = int(i);
        // Follows parents up to a cell that is its own parent. Joins hang the larger root under
        // the smaller, so parents never have a higher index and the root is the region's first
        // cell in row order.
        const auto root = [&](int i) {
            while (parent[size_t(i)] != i)
                i = parent[size_t(i)];
            return i;
        };
        // Four of the eight directions are enough, since the other four are covered when the loop
        // stands on the neighbour. None of them goes up, so the row needs no check against zero.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}}) {
                    const int nc = c + dc, nr = r + dr;
                    if (nc < 0 || nc >= columns || nr >= rows || !bytes[size_t(c + r * columns)] ||
                        !bytes[size_t(nc + nr * columns)])
                        continue;
                    const int a = root(c + r * columns), b = root(nc + nr * columns);
                    parent[size_t(std::max(a, b))] = std::min(a, b);
                }
        std::vector<int> number(bytes.size(), 0);
        int next = 0;
        MapMovementTable t;
        t.SetValues(bytes.data(), columns, rows, 100);
        for (int i = 0; i < columns * rows; ++i) {
            int expected = 0;
            if (bytes[size_t(i)]) {
                // A region gets its number when the scan first meets one of its cells, which
                // reproduces the row by row numbering.
                int& n = number[size_t(root(i))];
                if (n == 0)
                    n = ++next;
                expected = n;
            }
            ASSERT_EQ(t.GetRegion(i % columns, i / columns), expected) << round << " cell " << i;
        }
    }
}

// Points anywhere, on the table or off it (negative, past its edges, near the
// largest coordinates), for cell sizes that no shift divides: connected exactly
// when both lie on the table in one passable region, before the first labelling
// and after it, and again after new values of another cell size.
TEST(MovementTableTest, ConnectedPointsMatchTheirCellsRegions)
{
    std::mt19937 rng(21);
    // Half of the draws fall between 0 and the extent, including the extent itself, the first
    // coordinate off the table. The others are negative, at or just past the edge, or within 1000
    // of the largest int32_t.
    const auto coordinate = [&](int extent) {
        switch (rng() % 6) {
        case 0:
            return -int32_t(rng() % 1000) - 1;
        case 1:
            return INT32_MAX - int32_t(rng() % 1000);
        case 2:
            return extent + int32_t(rng() % 300);
        default:
            return int32_t(rng() % uint32_t(extent + 1));
        }
    };
    MapMovementTable t;
    for (int round = 0; round < 40; ++round) {
        const int columns = 1 + int(rng() % 30);
        const int rows = 1 + int(rng() % 20);
        const int cellSize = std::vector<int>{1, 3, 37, 100, 125, 999, 4097}[rng() % 7];
        std::vector<uint8_t> bytes(size_t(columns * rows));
        for (uint8_t& b : bytes)
            b = rng() % 3 != 0 ? uint8_t(1 + rng() % 200) : 0;
        // The same table object is reused through all rounds, so labels and cell size left from
        // the previous round would show up as mismatches.
        t.SetValues(bytes.data(), columns, rows, cellSize);
        for (int k = 0; k < 300; ++k) {
            const ZRPoint<int32_t> a(coordinate(columns * cellSize), coordinate(rows * cellSize));
            // One pair in four is a point with itself, which is connected only if its cell is
            // passable.
            const ZRPoint<int32_t> b(k % 4 == 0 ? a.GetX() : coordinate(columns * cellSize),
                                     k % 4 == 0 ? a.GetY() : coordinate(rows * cellSize));
            // Asked before any GetRegion call of the round, so AreConnected has to label the new
            // values itself.
            const bool connected = t.AreConnected(a, b);
            const auto region = [&](const ZRPoint<int32_t>& p) {
                // Negative points are sorted out before dividing, because integer division rounds
                // towards zero: -1 / 100 is 0 and would count as the first column.
                return p.GetX() < 0 || p.GetY() < 0 ? 0 : t.GetRegion(p.GetX() / cellSize, p.GetY() / cellSize);
            };
            const int la = region(a);
            ASSERT_EQ(connected, la != 0 && la == region(b))
                << round << " (" << a.GetX() << ", " << a.GetY() << ") (" << b.GetX() << ", " << b.GetY() << ")";
        }
    }
}

TEST(MovementTableTest, RegisteredAndStoresNothing)
{
    // Registration comes first, so that the registry lookup at the end has class 24 to find.
    RegisterClasses();
    EXPECT_STREQ(MapMovementTable::StaticClassName(), "MapMovementTable");
    EXPECT_EQ(MapMovementTable::StaticClassNumber(), 24);
    EXPECT_TRUE(CPodClassRegistry::Get().IsRegistered(24));
}
