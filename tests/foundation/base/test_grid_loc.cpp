/*
 * The tests pin down how a point becomes a grid cell, how a cell gives back its centre, and how
 * cells compare. Cell size and the map-extent callback are static state shared by the process, so
 * each test sets what it needs and the fixture resets both afterwards.
 */
#include "foundation/base/GridLoc.h"

#include <gtest/gtest.h>

namespace {

// Every test leaves the program-wide cell size and map as a fresh program has them.
class GridLocTest : public ::testing::Test {
protected:
    void TearDown() override {
        GridLoc::SetCellSize(300);
        GridLoc::SetMapExtentFunction(nullptr);
    }
};

bool Map1000x800(int32_t& width, int32_t& height) {
    width = 1000;
    height = 800;
    return true;
}

bool NoMap(int32_t&, int32_t&) { return false; }

TEST_F(GridLocTest, StartsWithCellsOf300) {
    EXPECT_EQ(GridLoc::GetCellSize(), 300);
    // Half a cell's diagonal is 212.13 for 300 and 424.26 for 600. The expected 212 and 425 rule
    // out both plain truncation and plain rounding up.
    EXPECT_EQ(GridLoc::GetCellRadius(), 212);
    GridLoc::SetCellSize(600);
    EXPECT_EQ(GridLoc::GetCellRadius(), 425);
}

TEST_F(GridLocTest, CellOfAPointTruncatesTowardZero) {
    GridLoc::SetCellSize(600);
    EXPECT_EQ(GridLoc(ZRPoint<int32_t>(-1, 1199)), GridLoc(0, 1));
    EXPECT_EQ(GridLoc(ZRPoint<int32_t>(-601, 1200)), GridLoc(-1, 2));
    GridLoc::SetCellSize(300);
    EXPECT_EQ(GridLoc(ZRPoint<int32_t>(299, 300)), GridLoc(0, 1));
    GridLoc::SetCellSize(0);  // never set by the model; must not trap
    EXPECT_EQ(GridLoc(ZRPoint<int32_t>(5, 5)), GridLoc(0, 0));
}

TEST_F(GridLocTest, CentreIsLimitedToTheMap) {
    GridLoc::SetCellSize(600);
    EXPECT_EQ(GridLoc(0, 1).GetCentre(), ZRPoint<int32_t>(300, 900));

    GridLoc::SetCellSize(300);
    GridLoc::SetMapExtentFunction(&Map1000x800);
    EXPECT_EQ(GridLoc(0, 0).GetCentre(), ZRPoint<int32_t>(150, 150));
    // Column 3 centres at 3 * 300 + 150 = 1050, past the width of 1000, so x is cut to 999; y =
    // 750 fits.
    EXPECT_EQ(GridLoc(3, 2).GetCentre(), ZRPoint<int32_t>(999, 750));  // last column
    EXPECT_EQ(GridLoc(2, 3).GetCentre(), ZRPoint<int32_t>(750, 799));  // last row
    EXPECT_EQ(GridLoc(-1, -1).GetCentre(), ZRPoint<int32_t>(-150, -150));  // no lower limit

    GridLoc::SetMapExtentFunction(&NoMap);
    // A callback that returns false means no limit, so 1050 survives.
    EXPECT_EQ(GridLoc(3, 3).GetCentre(), ZRPoint<int32_t>(1050, 1050));
}

TEST_F(GridLocTest, ValueOperations) {
    GridLoc g;
    EXPECT_EQ(g, GridLoc(0, 0));
    g.ColumnRef() = 4;
    g.RowRef() += 2;
    EXPECT_EQ(g.GetColumn(), 4);
    EXPECT_EQ(g.GetRow(), 2);
    EXPECT_NE(g, GridLoc(4, 3));
    const GridLoc copy = g;
    EXPECT_EQ(copy, GridLoc(4, 2));
    // Ordered by row, then column.
    EXPECT_TRUE(GridLoc(9, 1) < GridLoc(0, 2));
    EXPECT_TRUE(GridLoc(1, 2) < GridLoc(2, 2));
    EXPECT_FALSE(GridLoc(2, 2) < GridLoc(2, 2));
}

} // namespace
