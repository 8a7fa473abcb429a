/*
 * Checks a grid of path costs and the route traced from it. A search would write costs with
 * SetIfLower, which lets a cell's cost only fall; here the tests write them by hand. TraceRoute
 * then starts in the cell at one end of a leg, steps to the cheapest reached neighbour until the
 * costs lead no further down, and turns the cells into points. The route is evaluated against the
 * leg's movement table, which sets the status of the output. Reset returns the grid to unreached
 * cells between uses.
 */
#include "RouteTestSupport.h"

#include "map/MapPathCostGrid.h"

#include <gtest/gtest.h>

#include <random>

using namespace maptest;

namespace {

// Costs row by row; -1 unreached, -2 excluded.
void Fill(MapPathCostGrid& grid, int columns, std::initializer_list<int32_t> costs)
{
    const int rows = int(costs.size()) / columns;
    grid.Reset(columns, rows, 100);
    int i = 0;
    for (int32_t cost : costs) {
        if (cost != MapPathCostGrid::kUnreached) {
            grid.SetIfLower(i, cost);
        }
        ++i;
    }
}

// A 3 x 3 map with a fully open table and a grid for the costs. The costs come from Fill and not
// from the table, so a test can combine costs and terrain that do not belong together.
class TraceTest : public ::testing::Test {
protected:
    TraceTest() : m(3, 3), open(TableFromText({"...", "...", "..."})) {}

    Request Leg(ZRPoint<int32_t> from, ZRPoint<int32_t> to) { return OneLeg(m.map, open, from, to); }
    static std::vector<ZRPoint<int32_t>> Points(const Output& out)
    {
        return std::vector<ZRPoint<int32_t>>(out.GetPoints().begin(), out.GetPoints().end());
    }
    using P = ZRPoint<int32_t>;

    RouteMap m;
    CPtr<MapMovementTable> open;
    MapPathCostGrid grid;
};

}  // namespace

TEST(PathCostGridTest, SetIfLowerAndExcludedCells)
{
    MapPathCostGrid grid;
    grid.Reset(4, 2, 100);
    EXPECT_EQ(grid.GetCost(3, 1), MapPathCostGrid::kUnreached);
    EXPECT_FALSE(grid.IsReached(3, 1));
    EXPECT_TRUE(grid.SetIfLower(3, 1, 500));
    // An equal cost is refused: the return value tells whether the cell was improved, not whether
    // the cost is acceptable.
    EXPECT_FALSE(grid.SetIfLower(3, 1, 500));
    EXPECT_TRUE(grid.SetIfLower(3, 1, 400));
    EXPECT_EQ(grid.GetCost(7), 400);
    // The packed form holds the column in the low 16 bits and the row above them. Column 3, row 1
    // in a grid four columns wide is also index 1 x 4 + 3 = 7.
    EXPECT_EQ(grid.GetCostOfPacked(uint32_t(3) | (uint32_t(1) << 16)), 400);
    // An excluded cell refuses even a cost of 0, so it stays excluded until a reset. It still
    // counts as reached, so IsReached alone does not mean that a cell has a usable cost.
    EXPECT_TRUE(grid.SetIfLower(0, 0, MapPathCostGrid::kExcluded));
    EXPECT_FALSE(grid.SetIfLower(0, 0, 0));
    EXPECT_TRUE(grid.IsReached(0, 0));

    // Same dimensions: the costs stay until a reset.
    grid.Resize(4, 2, 100);
    EXPECT_EQ(grid.GetCost(3, 1), 400);
    grid.Reset(4, 2, 100);
    EXPECT_EQ(grid.GetCost(3, 1), MapPathCostGrid::kUnreached);
    // New dimensions clear the costs as well; (4,2) is the last cell of the larger grid.
    grid.Reset(5, 3, 200);
    EXPECT_EQ(grid.GetColumns(), 5);
    EXPECT_EQ(grid.GetRows(), 3);
    EXPECT_EQ(grid.GetCellSize(), 200);
    EXPECT_EQ(grid.GetCost(4, 2), MapPathCostGrid::kUnreached);
}

// Bursts of writes of every size between resets, and now and then another
// size, against a plain array: a reset after a few writes clears them one by
// one, after many it sweeps the grid, and either way every cell is unreached.
// Writes of kUnreached itself are refused, so no cell is counted twice.
TEST(PathCostGridTest, ResetsClearEveryCellWrittenBefore)
{
    std::mt19937 rng(31);
    MapPathCostGrid grid;
    std::vector<int32_t> model;
    int columns = 0;
    int rows = 0;
    // Resets the grid and its model together. Changing one without the other would make the
    // comparisons below meaningless.
    auto reset = [&](int c, int r) {
        columns = c;
        rows = r;
        grid.Reset(columns, rows, 100);
        model.assign(size_t(columns * rows), MapPathCostGrid::kUnreached);
    };
    reset(23, 17);
    for (int round = 0; round < 300; ++round) {
        const int cells = columns * rows;
        // Three rounds in four make few writes, at most a tenth of the cells; the fourth may make
        // almost twice as many as there are cells. For 23 x 17 = 391 cells that is up to 39 or up
        // to 781, so both ways of clearing are used.
        const int writes = rng() % 4 == 0 ? int(rng() % unsigned(cells * 2)) : int(rng() % unsigned(cells / 10 + 1));
        for (int i = 0; i < writes; ++i) {
            const int index = int(rng() % unsigned(cells));
            const unsigned pick = rng() % 20;
            // About one write in twenty excludes the cell and one in twenty offers kUnreached,
            // which must be refused.
            const int32_t cost = pick == 0 ? MapPathCostGrid::kExcluded
                                           : (pick == 1 ? MapPathCostGrid::kUnreached : int32_t(rng() % 5000));
            int32_t& stored = model[size_t(index)];
            // The model's rule: an unreached cell takes any real cost, otherwise the new one must
            // be strictly lower. kExcluded compares below the ordinary costs, so it replaces them
            // and is not replaced in turn.
            const bool lower = cost != MapPathCostGrid::kUnreached &&
                               (stored == MapPathCostGrid::kUnreached || stored > cost);
            if (lower) {
                stored = cost;
            }
            ASSERT_EQ(grid.SetIfLower(index, cost), lower);
        }
        for (int i = 0; i < cells; ++i) {
            ASSERT_EQ(grid.GetCost(i), model[size_t(i)]);
        }
        // The same size keeps the costs until the reset.
        grid.Resize(columns, rows, 100);
        // About one round in ten changes the size, to between 5 and 34 cells each way. The others
        // reset at the same size, where old costs would survive if a written cell were missed.
        if (rng() % 10 == 0) {
            reset(int(5 + rng() % 30), int(5 + rng() % 30));
        } else {
            reset(columns, rows);
        }
        for (int i = 0; i < columns * rows; ++i) {
            ASSERT_EQ(grid.GetCost(i), MapPathCostGrid::kUnreached) << "round " << round << " cell " << i;
        }
    }
}

TEST_F(TraceTest, VerticalNeighbourWinsATie)
{
    // From (1,2): (1,1) and (0,2) both cost 100; the vertical one is taken.
    Fill(grid, 3, {-1, 0, -1,  //
                   -1, 100, -1,  //
                   100, 200, -1});
    Output out;
    grid.TraceRoute(Leg(P(120, 20), P(160, 270)), out, true);
    // The first and last points are the leg's own; the cell between gives its centre, (150,150).
    // Had the trace gone left instead, (50,250) would stand there.
    EXPECT_EQ(Points(out), (std::vector<P>{P(120, 20), P(150, 150), P(160, 270)}));
    EXPECT_EQ(out.GetStatus(), 0);
}

TEST(TraceOrderTest, CellAboveBeforeCellBelow)
{
    // One column: from row 2 the rows above and below both cost 100; the
    // one above leads on to the start, the one below ends nowhere.
    RouteMap column(1, 5);
    CPtr<MapMovementTable> open = TableFromText({".", ".", ".", ".", "."});
    MapPathCostGrid grid;
    Fill(grid, 1, {0, 100, 200, 100, -1});
    Output out;
    grid.TraceRoute(OneLeg(column.map, open, ZRPoint<int32_t>(50, 50), ZRPoint<int32_t>(50, 250)), out, true);
    const std::vector<ZRPoint<int32_t>> want = {ZRPoint<int32_t>(50, 50), ZRPoint<int32_t>(50, 150),
                                                ZRPoint<int32_t>(50, 250)};
    EXPECT_EQ(std::vector<ZRPoint<int32_t>>(out.GetPoints().begin(), out.GetPoints().end()), want);
}

TEST_F(TraceTest, LowestNeighbourWinsAndExcludedCellsAreSkipped)
{
    // The excluded cell holds -2, the smallest number of all, so a plain search for the minimum
    // would walk straight into it.
    Fill(grid, 3, {-1, -2, 0,  //
                   150, 200, -1,  //
                   50, -1, -1});
    Output out;
    // From (1,1): (1,0) is excluded; (0,1) 150, then (0,2) 50 is lower; (2,0)
    // 0 is lower still and comes last.
    grid.TraceRoute(Leg(P(290, 10), P(120, 110)), out, true);
    EXPECT_EQ(Points(out), (std::vector<P>{P(290, 10), P(120, 110)}));
    Fill(grid, 3, {-1, -2, -1,  //
                   150, 200, -1,  //
                   0, -1, -1});
    // (0,1) at 150 is met on the way, but (0,2) at 0 is lower. Settling for the first improvement
    // would add the centre (50,150) to the route.
    grid.TraceRoute(Leg(P(10, 210), P(120, 110)), out, true);
    EXPECT_EQ(Points(out), (std::vector<P>{P(10, 210), P(120, 110)}));
    Fill(grid, 3, {-1, -2, -1,  //
                   50, 200, -1,  //
                   -1, 0, -1});
    grid.TraceRoute(Leg(P(110, 210), P(120, 110)), out, true);
    // (1,2) at 0 is below (0,1) at 50: straight to the start.
    EXPECT_EQ(Points(out), (std::vector<P>{P(110, 210), P(120, 110)}));
}

TEST_F(TraceTest, RowOfCellsBothWays)
{
    Fill(grid, 3, {0, 100, 200,  //
                   -1, -1, -1,  //
                   -1, -1, -1});
    Output out;
    grid.TraceRoute(Leg(P(10, 10), P(280, 20)), out, true);
    EXPECT_EQ(Points(out), (std::vector<P>{P(10, 10), P(150, 50), P(280, 20)}));
    // Costs that start at the leg's end (searched from the end).
    Fill(grid, 3, {200, 100, 0,  //
                   -1, -1, -1,  //
                   -1, -1, -1});
    // With false the costs fall towards the leg's end, so the walk begins at its start. The points
    // must still come out from start to end, the same as above.
    grid.TraceRoute(Leg(P(10, 10), P(280, 20)), out, false);
    EXPECT_EQ(Points(out), (std::vector<P>{P(10, 10), P(150, 50), P(280, 20)}));
}

TEST_F(TraceTest, OneCellGivesStartAndEnd)
{
    Fill(grid, 3, {-1, -1, -1, -1, 0, -1, -1, -1, -1});
    Output out;
    // The output already holds a point and a failure status, which must both be gone after the
    // trace.
    out.GetPoints().push_back(P(1, 1));
    out.SetStatus(5);
    grid.TraceRoute(Leg(P(110, 120), P(180, 190)), out, true);
    EXPECT_EQ(Points(out), (std::vector<P>{P(110, 120), P(180, 190)}));
    EXPECT_EQ(out.GetStatus(), 0);  // a fresh output
}

TEST_F(TraceTest, UnwrittenStartStops)
{
    Fill(grid, 3, {-1, -1, -1, -1, -1, -1, -1, -1, -1});
    Output out;
    // The walk finds no cost to follow, so no centres are added, but the leg's two points are
    // still written.
    grid.TraceRoute(Leg(P(10, 10), P(250, 250)), out, true);
    EXPECT_EQ(Points(out), (std::vector<P>{P(10, 10), P(250, 250)}));
}

TEST_F(TraceTest, PointsAreClampedToTheMap)
{
    Fill(grid, 3, {0, 100, 200, -1, -1, -1, -1, -1, -1});
    // The map now ends inside the third column, whose centre at x 250 lies outside it. The leg's
    // end at 239 is the last x on the map and must come through unchanged.
    m.map->SetSize(ZRSize<int32_t>(240, 300));
    Output out;
    grid.TraceRoute(Leg(P(10, 10), P(239, 20)), out, true);
    EXPECT_EQ(Points(out), (std::vector<P>{P(10, 10), P(150, 50), P(239, 20)}));
}

TEST_F(TraceTest, FailedEvaluationEmptiesTheRoute)
{
    Fill(grid, 3, {0, 100, 200, -1, -1, -1, -1, -1, -1});
    // The costs lead through (1,0), which this table closes. The trace itself follows the costs,
    // so the conflict appears when the route is evaluated: the points are dropped and the status
    // becomes 5.
    CPtr<MapMovementTable> closed = TableFromText({".#.", "...", "..."});
    Output out;
    grid.TraceRoute(OneLeg(m.map, closed, P(10, 10), P(280, 20)), out, true);
    EXPECT_TRUE(out.GetPoints().empty());
    EXPECT_EQ(out.GetStatus(), 5);
}
