#include "platform/MonoRaster.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

using platform::MonoRaster;
using P = platform::Point;

namespace {

// The raster as text, '#' for a set pixel, one line per row.
std::string Picture(const MonoRaster& r)
{
    std::string s;
    for (int y = 0; y < r.Height(); ++y) {
        for (int x = 0; x < r.Width(); ++x) {
            s += r.GetPixel(x, y) ? '#' : '.';
        }
        s += '\n';
    }
    return s;
}

}  // namespace

TEST(MonoRaster, StartsClearWithWordPaddedRows)
{
    MonoRaster r(17, 3);
    EXPECT_EQ(r.BytesPerRow(), 4);
    EXPECT_EQ(r.Bits().size(), 12u);
    EXPECT_EQ(r.CountSet(), 0);
    EXPECT_EQ(MonoRaster(16, 1).BytesPerRow(), 2);
    EXPECT_EQ(MonoRaster(0, 0).Bits().size(), 0u);
}

TEST(MonoRaster, LeftmostPixelIsTheHighBitOfItsRowsFirstByte)
{
    MonoRaster r(17, 3);
    r.SetPixel(0, 0);
    r.SetPixel(9, 1);
    r.SetPixel(16, 2);
    const std::vector<uint8_t> expected = {0x80, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0x80, 0};
    EXPECT_EQ(r.Bits(), expected);
    r.SetPixel(9, 1, false);
    EXPECT_EQ(r.Bits()[5], 0);
}

TEST(MonoRaster, PixelsOutsideAreIgnored)
{
    MonoRaster r(4, 4);
    r.SetPixel(-1, 0);
    r.SetPixel(4, 0);
    r.SetPixel(0, 4);
    EXPECT_EQ(r.CountSet(), 0);
    EXPECT_FALSE(r.GetPixel(-1, -1));
}

TEST(MonoRaster, RefusesImpossibleSizes)
{
    EXPECT_THROW(MonoRaster(-1, 1), std::length_error);
    EXPECT_THROW(MonoRaster(1 << 20, 1 << 20), std::length_error);
}

// Hand-counted lattice points: a vertex at (x, y) is the pixel (x, y); the
// outline is always set, the inside by the even-odd rule.
struct PolygonCase {
    const char* name;
    std::vector<P> points;
    int64_t count;
    friend void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }
};

class PolygonCount : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonCount, SetsExactlyTheHandCountedPixels)
{
    MonoRaster r(12, 12);
    r.FillPolygon(GetParam().points);
    EXPECT_EQ(r.CountSet(), GetParam().count) << Picture(r);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonCount,
    ::testing::Values(
        // 5 x 5 lattice points
        PolygonCase{"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 25},
        // x + y <= 4: 5 + 4 + 3 + 2 + 1
        PolygonCase{"triangle", {{0, 0}, {4, 0}, {0, 4}}, 15},
        // same triangle the other way round
        PolygonCase{"triangleReversed", {{0, 4}, {4, 0}, {0, 0}}, 15},
        // rows 0-2 full (3 x 7), rows 3-6 two legs of 3 (4 x 6)
        PolygonCase{"concaveU", {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}}, 45},
        // 9 x 9 square with the 3 x 3 inside of an inner square left open
        PolygonCase{"holeByEvenOdd",
                    {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {2, 6}, {6, 6}, {6, 2}, {2, 2}},
                    72},
        // one point, and a flat polygon that is only its outline
        PolygonCase{"point", {{3, 3}}, 1},
        PolygonCase{"flat", {{1, 1}, {5, 1}}, 5},
        // mostly outside the raster: only (0..2, 0..2) lies inside
        PolygonCase{"clipped", {{-5, -5}, {2, -5}, {2, 2}, {-5, 2}}, 9},
        // far beyond 32-bit products
        PolygonCase{"huge", {{-2000000000, -2000000000}, {2000000000, -2000000000},
                             {2000000000, 2000000000}, {-2000000000, 2000000000}}, 144}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonoRaster, EvenOddLeavesTheCentreOfAPentagramOpen)
{
    MonoRaster r(11, 11);
    r.FillPolygon(std::vector<P>{{5, 0}, {8, 10}, {0, 3}, {10, 3}, {2, 10}});
    EXPECT_FALSE(r.GetPixel(5, 5));
    EXPECT_TRUE(r.GetPixel(5, 1));   // a point of the star
    EXPECT_TRUE(r.GetPixel(5, 3));   // on the outline
}

TEST(MonoRaster, ConcaveShapeShownPixelByPixel)
{
    MonoRaster r(7, 5);
    r.FillPolygon(std::vector<P>{{0, 0}, {6, 0}, {6, 4}, {3, 1}, {0, 4}});
    EXPECT_EQ(Picture(r),
              "#######\n"
              "#######\n"
              "###.###\n"
              "##...##\n"
              "#.....#\n")
        << Picture(r);
}

TEST(MonoRaster, LineRoundsHalfUpAndIsTheSameBothWays)
{
    MonoRaster a(6, 3);
    a.DrawLine({0, 0}, {5, 2}, true);
    EXPECT_EQ(Picture(a),
              "##....\n"
              "..##..\n"
              "....##\n");
    MonoRaster b(6, 3);
    b.DrawLine({5, 2}, {0, 0}, true);
    EXPECT_EQ(a.Bits(), b.Bits());
}

TEST(MonoRaster, SteepLineSetsOnePixelPerRow)
{
    MonoRaster r(3, 6);
    r.DrawLine({0, 0}, {2, 5}, true);
    EXPECT_EQ(Picture(r),
              "#..\n"
              "#..\n"
              ".#.\n"
              ".#.\n"
              "..#\n"
              "..#\n");
}

TEST(MonoRaster, LineToLeavesOutItsEndPixel)
{
    MonoRaster r(6, 3);
    r.MoveTo({0, 0});
    r.LineTo({5, 2});
    EXPECT_EQ(r.CountSet(), 5);
    EXPECT_FALSE(r.GetPixel(5, 2));
    // a polyline's later segment starts on the end the earlier one left out
    r.LineTo({5, 0});
    EXPECT_EQ(r.CountSet(), 7);
    EXPECT_TRUE(r.GetPixel(5, 2));
    EXPECT_FALSE(r.GetPixel(5, 0));
}

TEST(MonoRaster, LineToTheCurrentPositionDrawsNothing)
{
    MonoRaster r(4, 4);
    r.MoveTo({2, 2});
    r.LineTo({2, 2});
    EXPECT_EQ(r.CountSet(), 0);
    r.DrawLine({2, 2}, {2, 2}, true);
    EXPECT_EQ(r.CountSet(), 1);
}

TEST(MonoRaster, LongLinesVisitOnlyTheRaster)
{
    MonoRaster r(8, 4);
    r.DrawLine({-2000000000, 1}, {2000000000, 1}, true);
    r.DrawLine({3, -2000000000}, {3, 2000000000}, true);
    EXPECT_EQ(r.CountSet(), 8 + 4 - 1);
}

TEST(MonoRaster, CountSetClipsItsRectangle)
{
    MonoRaster r(10, 10);
    r.FillPolygon(std::vector<P>{{0, 0}, {9, 0}, {9, 9}, {0, 9}});
    EXPECT_EQ(r.CountSet(), 100);
    EXPECT_EQ(r.CountSet(5, 5, 20, 20), 25);
    EXPECT_EQ(r.CountSet(-3, 0, 2, 1), 2);
    EXPECT_EQ(r.CountSet(4, 4, 4, 9), 0);
}

namespace {

// Even-odd by a ray to the right from a lattice point that is not on the outline.
bool InsideByRay(const std::vector<P>& poly, int px, int py)
{
    bool inside = false;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P a = poly[i];
        const P b = poly[(i + 1) % poly.size()];
        if ((a.y > py) == (b.y > py)) {
            continue;
        }
        // px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y), without division
        const int64_t lhs = int64_t(px - a.x) * (b.y - a.y);
        const int64_t rhs = int64_t(py - a.y) * (b.x - a.x);
        if (b.y > a.y ? lhs < rhs : lhs > rhs) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

// Random polygons, self-crossing ones included: every pixel off the outline is
// set exactly when a ray test puts it inside, and every lattice point on an
// edge is part of the outline.
TEST(MonoRaster, FillAgreesWithARayTestOnRandomPolygons)
{
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<P> poly(3 + next(8));
        for (P& p : poly) {
            p = {next(40) - 5, next(40) - 5};
        }
        MonoRaster filled(30, 30);
        filled.FillPolygon(poly);
        MonoRaster outline(30, 30);
        for (size_t i = 0; i < poly.size(); ++i) {
            outline.DrawLine(poly[i], poly[(i + 1) % poly.size()], true);
        }
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (outline.GetPixel(x, y)) {
                    ASSERT_TRUE(filled.GetPixel(x, y));
                    continue;
                }
                ASSERT_EQ(filled.GetPixel(x, y), InsideByRay(poly, x, y))
                    << "round " << round << " at " << x << "," << y;
                for (size_t i = 0; i < poly.size(); ++i) {
                    const P a = poly[i];
                    const P b = poly[(i + 1) % poly.size()];
                    const bool onSegment =
                        int64_t(x - a.x) * (b.y - a.y) == int64_t(y - a.y) * (b.x - a.x) &&
                        x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) &&
                        y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
                    ASSERT_FALSE(onSegment) << "round " << round << " at " << x << "," << y;
                }
            }
        }
    }
}
