#include "map/MapHeightInterpolation.h"
#include "map/TerrainCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TerrainCell> Grid(const std::vector<std::vector<int>>& heights)
{
    std::vector<TerrainCell> cells;
    for (const auto& row : heights) {
        for (int h : row) {
            TerrainCell c;
            c.SetHeight(h);
            cells.push_back(c);
        }
    }
    return cells;
}

std::vector<std::vector<int>> Heights(const std::vector<TerrainCell>& cells, int columns)
{
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i % columns == 0) {
            out.emplace_back();
        }
        out.back().push_back(cells[i].GetHeight());
    }
    return out;
}

}  // namespace

TEST(MapHeightInterpolation, NextAltitude)
{
    std::vector<TerrainCell> none;
    const MapHeightInterpolation bands(none, 0, 0, {140, 100, 120});
    EXPECT_EQ(bands.GetNextAltitude(100), 120);
    EXPECT_EQ(bands.GetNextAltitude(120), 140);
    EXPECT_EQ(bands.GetNextAltitude(140), 141);
    EXPECT_EQ(bands.GetNextAltitude(130), 140);
    EXPECT_EQ(bands.GetNextAltitude(0), 140);
    const MapHeightInterpolation twice(none, 0, 0, {100, 100, 120});
    EXPECT_EQ(twice.GetNextAltitude(100), 100);
    const MapHeightInterpolation empty(none, 0, 0, {});
    EXPECT_EQ(empty.GetNextAltitude(37), 37);
}

TEST(MapHeightInterpolation, RefusesCellsThatDoNotFitTheGrid)
{
    std::vector<TerrainCell> cells(5);
    EXPECT_THROW(MapHeightInterpolation(cells, 2, 3, {}), std::invalid_argument);
    EXPECT_THROW(MapHeightInterpolation(cells, -5, -1, {}), std::invalid_argument);
}

TEST(MapHeightInterpolation, OneFlatBandStaysFlat)
{
    auto cells = Grid(std::vector<std::vector<int>>(6, std::vector<int>(7, 100)));
    MapHeightInterpolation(cells, 7, 6, {100}).Run();
    EXPECT_EQ(Heights(cells, 7), std::vector<std::vector<int>>(6, std::vector<int>(7, 100)));
}

// Band 100 in columns 0-2, band 120 from column 3 (its lower edge). Worked by
// hand through the passes: (1,1) gets fronts 100 at 10 and 120 at 24, so
// 100 + 20 * 10 / 34 = 105; (2,1) 100 at 10 and 120 at 20: 106; (2,2) takes
// 120 from its east neighbour first, then 100 at 20: 120 - 200 / 30 = 114.
// The neighbour order (N first, E before S) makes the lower rows differ: (2,3)
// takes 120 from the east and then 100 at 10 from the south: 110.
TEST(MapHeightInterpolation, CellsBelowABandEdgeRiseTowardIt)
{
    auto cells = Grid({
        {100, 100, 100, 120, 120, 120, 120},
        {100, 100, 100, 120, 120, 120, 120},
        {100, 100, 100, 120, 120, 120, 120},
        {100, 100, 100, 120, 120, 120, 120},
        {100, 100, 100, 120, 120, 120, 120},
    });
    MapHeightInterpolation interpolation(cells, 7, 5, {100, 120});
    interpolation.Run();
    const std::vector<std::vector<int>> expected = {
        {100, 100, 100, 120, 120, 120, 120},
        {100, 105, 106, 120, 120, 120, 120},
        {100, 106, 114, 120, 120, 120, 120},
        {100, 106, 110, 120, 120, 120, 120},
        {100, 100, 100, 120, 120, 120, 120},
    };
    EXPECT_EQ(Heights(cells, 7), expected);
    using F = MapHeightInterpolation::HeightFront;
    const auto& fronts = interpolation.GetFronts();
    EXPECT_EQ(fronts[1 + 1 * 7], (F{100, 10, 120, 24}));
    EXPECT_EQ(fronts[2 + 1 * 7], (F{100, 10, 120, 20}));
    EXPECT_EQ(fronts[2 + 2 * 7], (F{120, 10, 100, 20}));
    EXPECT_EQ(fronts[3 + 2 * 7], (F{120, 0, 0, MapHeightInterpolation::kNoDistance}));
    EXPECT_EQ(fronts[4 + 2 * 7], (F{120, 10, 0, MapHeightInterpolation::kNoDistance}));
}

// A wide band whose inner cells are reached only through the second
// propagation; the seeds (border, edge, water) keep their heights.
TEST(MapHeightInterpolation, SeedsKeepTheirHeightsAndSlopesRiseMonotonically)
{
    const int columns = 12;
    const int rows = 7;
    std::vector<std::vector<int>> h(rows, std::vector<int>(columns, 100));
    for (int r = 0; r < rows; ++r) {
        for (int c = 8; c < columns; ++c) {
            h[r][c] = 200;
        }
    }
    auto cells = Grid(h);
    cells[3 * columns + 3].Set(TerrainCode::kLake, 100);  // water in the low band
    const auto before = cells;
    MapHeightInterpolation(cells, columns, rows, {100, 200}).Run();
    const auto after = Heights(cells, columns);
    for (int c = 0; c < columns; ++c) {
        EXPECT_EQ(after[0][c], h[0][c]);
        EXPECT_EQ(after[rows - 1][c], h[rows - 1][c]);
    }
    for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(after[r][0], 100);
        EXPECT_EQ(after[r][8], 200);  // the upper band's lower edge
        EXPECT_EQ(after[r][columns - 1], 200);
    }
    EXPECT_EQ(after[3][3], 100);  // water
    // along the middle row the slope rises from the water toward the edge
    for (int c = 4; c < 8; ++c) {
        EXPECT_GE(after[3][c], after[3][c - 1]) << c;
        EXPECT_LT(after[3][c], 200) << c;
    }
    EXPECT_GT(after[3][7], 100);
    // coverage bits are untouched
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].GetWord0() & 0x0FFFFFFF, before[i].GetWord0() & 0x0FFFFFFF);
    }
}
