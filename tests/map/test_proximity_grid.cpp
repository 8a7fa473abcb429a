#include "map/ProximityGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

using P = ZRPoint<int32_t>;

TEST(ProximityGrid, OctagonalDistance)
{
    const struct { int dx, dy, d; } cases[] = {
        {0, 0, 0}, {10, 0, 10}, {0, -10, 10}, {3, 4, 5}, {-4, 3, 5}, {5, 5, 7}, {-7, -1, 7}};
    for (const auto& c : cases) EXPECT_EQ(OctagonalDistance(c.dx, c.dy), c.d) << c.dx << "," << c.dy;
}

TEST(ProximityGrid, ConeFallsLinearlyToZeroAtTheRadius)
{
    ProximityGrid g(60, 60, 100);
    g.Stamp({P(3050, 3050)}, 2000, 90);  // r = 20, centre cell (30, 30)
    EXPECT_EQ(g.GetValue(30, 30), 90u);
    EXPECT_EQ(g.GetValue(40, 30), 45u);   // 90 * 10 / 20
    EXPECT_EQ(g.GetValue(30, 20), 45u);
    EXPECT_EQ(g.GetValue(31, 30), 85u);   // 90 * 19 / 20 = 85.5 truncated
    EXPECT_EQ(g.GetValue(49, 30), 4u);    // d 19
    EXPECT_EQ(g.GetValue(50, 30), 0u);    // d 20 is not inside
    // Diagonal: (6, 6) lies at octagonal distance 9.
    EXPECT_EQ(g.GetValue(36, 36), 90u * 11 / 20);
    // (14, 14) is at distance 21: outside although well within the square.
    EXPECT_EQ(g.GetValue(44, 44), 0u);
    EXPECT_EQ(g.GetValue(43, 43), 4u);   // 13 + 6 = 19
}

TEST(ProximityGrid, EveryCellMatchesTheConeFormula)
{
    ProximityGrid g(50, 40, 100);
    g.Stamp({P(2000, 1500)}, 1260, 1000);  // r = 13
    for (uint32_t row = 0; row < 40; ++row) {
        for (uint32_t col = 0; col < 50; ++col) {
            const int d = OctagonalDistance(int(col) - 20, int(row) - 15);
            const uint32_t want = d < 13 ? uint32_t(1000 * (13 - d) / 13) : 0u;
            ASSERT_EQ(g.GetValue(col, row), want) << col << "," << row;
        }
    }
}

TEST(ProximityGrid, EveryCellIsTheLargestConeOfThePoints)
{
    // Centres inside, on and beyond the edges, radii rounding either way, a
    // peak whose product needs 64 bits, and radii of more than a thousand
    // cells, whose rows are worked out one at a time.
    const struct { int cell, radius; uint32_t peak; } cases[] = {
        {100, 1260, 1000}, {100, 949, 90}, {100, 150, 7}, {50, 2000, 0xFFFFFFFFu}, {1, 1500, 90}, {3, 3100, 12345}};
    std::mt19937 random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const int columns = 37, rows = 29;
        std::vector<P> points;
        for (int n = 0; n < 7; ++n)
            points.emplace_back(int(random() % uint32_t(67 * c.cell)) - 15 * c.cell,
                                int(random() % uint32_t(59 * c.cell)) - 15 * c.cell);
        points.emplace_back(0, (rows - 1) * c.cell);
        ProximityGrid g(columns, rows, c.cell);
        g.Stamp(points, c.radius, c.peak);
        const int r = (c.radius + c.cell / 2) / c.cell;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                uint32_t want = 0;
                for (const P& p : points) {
                    const int d = OctagonalDistance(col - p.GetX() / c.cell, row - p.GetY() / c.cell);
                    if (d < r) want = std::max(want, uint32_t(uint64_t(c.peak) * uint64_t(r - d) / uint64_t(r)));
                }
                ASSERT_EQ(g.GetValue(uint32_t(col), uint32_t(row)), want) << col << "," << row;
            }
        }
    }
}

TEST(ProximityGrid, OverlappingConesKeepTheLarger)
{
    ProximityGrid g(40, 10, 100);
    g.Stamp({P(1050, 550), P(1650, 550)}, 1000, 100);  // centres 10 and 16, r = 10
    EXPECT_EQ(g.GetValue(10, 5), 100u);
    EXPECT_EQ(g.GetValue(16, 5), 100u);
    EXPECT_EQ(g.GetValue(13, 5), 70u);  // 70 from both, not 140
    EXPECT_EQ(g.GetValue(12, 5), 80u);  // 80 from the first, 60 from the second
    // A later, lower stamp leaves the values alone.
    g.Stamp({P(1050, 550)}, 1000, 10);
    EXPECT_EQ(g.GetValue(10, 5), 100u);
    g.Clear();
    EXPECT_EQ(g.GetValue(10, 5), 0u);
}

TEST(ProximityGrid, PointsNearTheEdgeStampOnlyInside)
{
    ProximityGrid g(10, 8, 100);
    g.Stamp({P(0, 0), P(999, 799)}, 500, 50);  // r = 5
    EXPECT_EQ(g.GetValue(0, 0), 50u);
    EXPECT_EQ(g.GetValue(4, 0), 10u);
    EXPECT_EQ(g.GetValue(9, 7), 50u);
    EXPECT_EQ(g.GetValue(5, 7), 10u);
    EXPECT_EQ(g.GetValue(5, 0), 0u);
    // Centres outside the grid still reach in.
    ProximityGrid h(10, 8, 100);
    h.Stamp({P(-300, 400)}, 500, 50);
    EXPECT_EQ(h.GetValue(0, 4), 20u);  // d 3
    EXPECT_EQ(h.GetValue(1, 4), 10u);
}

TEST(ProximityGrid, RadiusUnderHalfACellStampsNothing)
{
    ProximityGrid g(10, 10, 100);
    g.Stamp({P(500, 500)}, 49, 90);
    for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(g.GetValues()[i], 0u);
    g.Stamp({P(500, 500)}, 50, 90);  // r = 1: only the centre
    EXPECT_EQ(g.GetValue(5, 5), 90u);
    EXPECT_EQ(g.GetValue(6, 5), 0u);
}

TEST(ProximityGrid, HugeRequestFailsAsAllocationFailure)
{
    EXPECT_THROW(ProximityGrid(1u << 15, 1u << 15, 100), std::bad_alloc);
    EXPECT_THROW(ProximityGrid(0xFFFFFFFFu, 0xFFFFFFFFu, 100), std::bad_alloc);
    ProximityGrid empty(0, 0, 100);
    empty.Stamp({P(0, 0)}, 1000, 5);  // nothing to stamp into
    EXPECT_EQ(empty.GetColumns(), 0u);
}
