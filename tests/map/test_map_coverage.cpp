/*
 * Checks how MapCoverage::Compute turns outlines into a list of grid cells with the percentage of
 * each that is covered, and how Find reads that list. Outlines are counted in pixels of 10 map
 * units, border pixels included, and the counts of all outlines are added per cell. The expected
 * numbers are therefore pixel counts that can be worked out by hand, plus an allowance in edge
 * cells that reach beyond the map.
 */
#include "map/MapCoverage.h"

#include <gtest/gtest.h>

#include <vector>

using MapCoverage::Outline;

namespace {

// Both corners are inclusive once reduced to pixels, so a full 100-unit cell is 0 to 90, not 0 to
// 100, which would touch the next cell. The first point is not repeated at the end.
Outline Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace

TEST(MapCoverage, WholeMapRectangleCoversEveryCell)
{
    // 990 falls in pixel 99, the last one of a 1000-unit side.
    const std::vector<Outline> areas = {Box(0, 0, 990, 990)};
    const auto list = MapCoverage::Compute(areas, 1000, 1000, 100);
    ASSERT_EQ(list.size(), 100u);
    for (size_t i = 0; i < list.size(); ++i) {
        // The list runs row by row: entry 37 must be column 7, row 3.
        EXPECT_EQ(list[i].column, int(i % 10));
        EXPECT_EQ(list[i].row, int(i / 10));
        EXPECT_EQ(list[i].percentage, 100u);
    }
}

TEST(MapCoverage, CellsNoOutlineReachesHaveNoEntry)
{
    // pixels 0..4 x 0..9 of cell (0, 0): half of it
    const std::vector<Outline> areas = {Box(0, 0, 40, 90)};
    const auto list = MapCoverage::Compute(areas, 1000, 1000, 100);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].percentage, 50u);
    EXPECT_EQ(MapCoverage::Find(list, 0, 0), 50u);
    // Find answers 0 for a cell without an entry, so callers need not tell "absent" from "not
    // covered".
    EXPECT_EQ(MapCoverage::Find(list, 1, 0), 0u);
    EXPECT_EQ(MapCoverage::Find(list, 0, 1), 0u);
}

TEST(MapCoverage, TwoHalvesAddUpInOneEntry)
{
    // Pixel columns 0 to 4 and 5 to 9 share nothing, so 50 + 50 gives 100 in a single merged
    // entry.
    const std::vector<Outline> areas = {Box(0, 0, 40, 90), Box(50, 0, 90, 90)};
    const auto list = MapCoverage::Compute(areas, 1000, 1000, 100);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].percentage, 100u);
}

TEST(MapCoverage, TriangleCountsByCell)
{
    // pixels (0,0) (19,0) (0,19): lattice points with x + y <= 19
    const std::vector<Outline> areas = {{{0, 0}, {190, 0}, {0, 190}}};
    const auto list = MapCoverage::Compute(areas, 1000, 1000, 100);
    // The farthest pixel of this cell is (9, 9), and 9 + 9 = 18 is still within 19, so the cell is
    // full.
    EXPECT_EQ(MapCoverage::Find(list, 0, 0), 100u);
    EXPECT_EQ(MapCoverage::Find(list, 1, 0), 55u);  // x 10..19, y <= 19 - x: 10+9+...+1
    EXPECT_EQ(MapCoverage::Find(list, 0, 1), 55u);
    EXPECT_EQ(MapCoverage::Find(list, 1, 1), 0u);   // x + y >= 20 everywhere
}

// The edge allowances: W = 1030 gives a last column 10 with EX = 70, H = 1060
// a last row 10 with EY = 40; one pixel in each edge cell.
TEST(MapCoverage, EdgeCellsCountThePartBeyondTheMap)
{
    const std::vector<Outline> lastColumn = {Box(1000, 0, 1009, 9)};
    // One covered pixel plus the allowance of 70 gives 71.
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(lastColumn, 1030, 1000, 100), 10, 0), 71u);

    const std::vector<Outline> lastRow = {Box(0, 1000, 9, 1009)};
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(lastRow, 1000, 1060, 100), 0, 10), 41u);

    const std::vector<Outline> corner = {Box(1000, 1000, 1009, 1009)};
    // 70 + 40 + 1 - 70 * 40 / 100
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(corner, 1030, 1060, 100), 10, 10), 83u);

    // interior cells of such a map are untouched by the allowance
    const std::vector<Outline> inner = {Box(0, 0, 40, 90)};
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(inner, 1030, 1060, 100), 0, 0), 50u);
}

TEST(MapCoverage, AllowanceIsClampedToAFullCell)
{
    // 30 pixels of the 3 columns inside the map + 70 beyond
    const std::vector<Outline> areas = {Box(1000, 0, 1029, 90)};
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(areas, 1030, 1000, 100), 10, 0), 100u);
}

TEST(MapCoverage, LargerCellsNormaliseByTheirPixelCount)
{
    // 300-unit cells: 900 pixels each; a half-covered cell reads 50, also on a
    // map whose width is no multiple of the cell
    const std::vector<Outline> areas = {Box(0, 0, 140, 290)};
    // 15 by 30 pixels are covered, 450 of 900. Without dividing by the cell's own pixel count this
    // would not read as a percentage.
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(areas, 900, 900, 300), 0, 0), 50u);
    EXPECT_EQ(MapCoverage::Find(MapCoverage::Compute(areas, 1000, 900, 300), 0, 0), 50u);
    const std::vector<Outline> full = {Box(0, 0, 990, 890)};
    const auto list = MapCoverage::Compute(full, 1000, 900, 300);
    EXPECT_EQ(MapCoverage::Find(list, 1, 1), 100u);
}

TEST(MapCoverage, OutlinesBeyondTheMapOnlyCountInsideTheTable)
{
    // Walking all of this box would mean some 200 million pixel rows, so the work has to be
    // limited to the table: 3 columns by 2 rows, six full cells.
    const std::vector<Outline> areas = {Box(-100000, -100000, 2000000000, 2000000000)};
    const auto list = MapCoverage::Compute(areas, 300, 200, 100);
    ASSERT_EQ(list.size(), 6u);
    for (const GridIntPcnt& e : list) {
        EXPECT_EQ(e.percentage, 100u);
    }
}

TEST(MapCoverage, NothingToCountGivesAnEmptyList)
{
    const std::vector<Outline> areas = {Box(0, 0, 90, 90), Outline{}};
    // A cell of 9 units is smaller than one pixel. The box would cover a cell on a valid grid, so
    // the empty results here come from the cell size, the zero width and the negative height.
    EXPECT_TRUE(MapCoverage::Compute(areas, 1000, 1000, 9).empty());
    EXPECT_TRUE(MapCoverage::Compute(areas, 0, 1000, 100).empty());
    EXPECT_TRUE(MapCoverage::Compute(areas, 1000, -1, 100).empty());
    EXPECT_TRUE(MapCoverage::Find({}, 0, 0) == 0u);
}

TEST(MapCoverage, ListIsSortedByRowThenColumn)
{
    // Given in the order (1, 1), (0, 1), (1, 0) as column and row, so the sorted result cannot
    // simply echo the input.
    const std::vector<Outline> areas = {Box(150, 150, 160, 160), Box(0, 150, 10, 160),
                                        Box(150, 0, 160, 10)};
    const auto list = MapCoverage::Compute(areas, 1000, 1000, 100);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].row, 0);
    EXPECT_EQ(list[0].column, 1);
    EXPECT_EQ(list[1].column, 0);
    EXPECT_EQ(list[1].row, 1);
    EXPECT_EQ(list[2].column, 1);
    EXPECT_EQ(list[2].row, 1);
}
