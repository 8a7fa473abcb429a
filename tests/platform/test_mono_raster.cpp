#include "platform/MonoRaster.h"
#include "platform/image.h"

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
    EXPECT_EQ(std::vector<uint8_t>(r.Bits().begin(), r.Bits().end()), expected);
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
    EXPECT_TRUE(std::equal(a.Bits().begin(), a.Bits().end(), b.Bits().begin(), b.Bits().end()));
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

// ---------------------------------------------------------------- regions

TEST(MonoRasterRegion, HoldsThePixelsWhoseCentresLieInsideAndNoOutline)
{
    MonoRaster r(14, 14);
    r.FillRegion(platform::Region::FromPolygon(std::vector<P>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(r.CountSet(), 100);
    EXPECT_EQ(r.CountSet(0, 0, 10, 10), 100);

    // centres (x + 1/2, y + 1/2) with x + y + 1 < 4; those on the slanted right
    // edge stay out, as the right side of every run does
    MonoRaster t(5, 5);
    t.FillRegion(platform::Region::FromPolygon(std::vector<P>{{0, 0}, {4, 0}, {0, 4}}));
    EXPECT_EQ(Picture(t),
              "###..\n"
              "##...\n"
              "#....\n"
              ".....\n"
              ".....\n")
        << Picture(t);

    // even-odd: the inner square of a figure that runs round twice stays open,
    // and two figures of one path do the same
    MonoRaster hole(10, 10);
    hole.FillRegion(platform::Region::FromPolygons(
        {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{3, 3}, {6, 3}, {6, 6}, {3, 6}}}));
    EXPECT_EQ(hole.CountSet(), 81 - 9);
    EXPECT_FALSE(hole.GetPixel(4, 4));
}

TEST(MonoRasterRegion, MovesTestsRectanglesAndCostsOnlyTheRowsUsed)
{
    platform::Region region = platform::Region::FromPolygon(std::vector<P>{{2, 2}, {6, 2}, {6, 6}, {2, 6}});
    EXPECT_EQ(region.GetBounds(), (platform::Rect{2, 2, 6, 6}));
    EXPECT_TRUE(region.IntersectsRect({5, 5, 9, 9}));
    EXPECT_FALSE(region.IntersectsRect({6, 0, 9, 9}));  // only touches its right side
    EXPECT_FALSE(region.IntersectsRect({0, 0, 2, 9}));
    region.Offset(1, -1);
    EXPECT_TRUE(region.IntersectsRect({6, 0, 7, 2}));
    MonoRaster r(8, 8);
    r.FillRegion(region, -1, 1);
    EXPECT_EQ(r.CountSet(2, 2, 6, 6), 16);
    EXPECT_EQ(r.CountSet(), 16);

    // a shape of a damaged file: enormous, yet filling a small raster is quick
    const platform::Region huge = platform::Region::FromPolygon(
        std::vector<P>{{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}});
    MonoRaster small(16, 16);
    small.FillRegion(huge);
    EXPECT_EQ(small.CountSet(), 256);
    EXPECT_TRUE(platform::Region().IsEmpty());
    EXPECT_FALSE(platform::Region().IntersectsRect({0, 0, 100, 100}));
}

// ---------------------------------------------------------------- wide pens

namespace {

int CountColumn(const MonoRaster& r, int x)
{
    int n = 0;
    for (int y = 0; y < r.Height(); ++y) {
        n += r.GetPixel(x, y) ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(MonoRasterStroke, AStrokeIsAsWideAsItsPenWithRoundEnds)
{
    // across a horizontal stroke, w rows; along it, round ends reaching w / 2
    // beyond the end points
    for (int w = 1; w <= 8; ++w) {
        MonoRaster r(40, 20);
        r.DrawPolyline(std::vector<P>{{10, 10}, {30, 10}}, platform::StrokeStyle{w});
        EXPECT_EQ(CountColumn(r, 20), w) << "width " << w << "\n" << Picture(r);
        if (w >= 2) {
            EXPECT_TRUE(r.GetPixel(10 - w / 2, 10)) << w;
            EXPECT_FALSE(r.GetPixel(10 - w / 2 - 1, 10)) << w;
            EXPECT_TRUE(r.GetPixel(30 + (w - 1) / 2, 10)) << w;
            EXPECT_FALSE(r.GetPixel(30 + (w - 1) / 2 + 1, 10)) << w;
        }
    }
    // a width-5 dot is the disc of radius 2.5: 21 pixels
    MonoRaster dot(9, 9);
    dot.DrawPolyline(std::vector<P>{{4, 4}, {4, 4}}, platform::StrokeStyle{5});
    EXPECT_EQ(dot.CountSet(), 21) << Picture(dot);
    // a vertical stroke of even width takes its extra column on the left
    MonoRaster v(10, 10);
    v.DrawPolyline(std::vector<P>{{5, 2}, {5, 8}}, platform::StrokeStyle{4});
    EXPECT_TRUE(v.GetPixel(3, 5));
    EXPECT_TRUE(v.GetPixel(6, 5));
    EXPECT_FALSE(v.GetPixel(7, 5));
}

TEST(MonoRasterStroke, JoinsAreRoundAndDiagonalsKeepTheirWidth)
{
    MonoRaster r(30, 30);
    r.DrawPolyline(std::vector<P>{{5, 5}, {20, 5}, {20, 20}}, platform::StrokeStyle{5});
    // the outside of the corner is a quarter disc round (20, 5): (22, 4) and
    // (21, 3) lie sqrt(5) from it, (22, 3) sqrt(8), beyond 2.5, where a
    // square join would have reached
    EXPECT_TRUE(r.GetPixel(22, 4));
    EXPECT_TRUE(r.GetPixel(21, 3));
    EXPECT_FALSE(r.GetPixel(22, 3));
    // a diagonal of width 3 covers the pixels within 1.5 of it: |y - x| up to
    // 2.12, five pixels down every column
    MonoRaster d(30, 30);
    d.DrawPolyline(std::vector<P>{{2, 2}, {27, 27}}, platform::StrokeStyle{3});
    for (int x = 6; x < 24; ++x) {
        EXPECT_EQ(CountColumn(d, x), 5) << x << "\n" << Picture(d);
    }
}

TEST(MonoRasterStroke, DashesRunOnAcrossVertices)
{
    // width 1, 2 on and 2 off: pixel centres of dashes [0, 2], [4, 6], ... with
    // round ends of radius 1/2 reaching the pixels at both ends
    MonoRaster r(20, 3);
    r.DrawPolyline(std::vector<P>{{0, 1}, {16, 1}}, platform::StrokeStyle{1, 2, 2});
    std::string row;
    for (int x = 0; x < 20; ++x) {
        row += r.GetPixel(x, 1) ? '#' : '.';
    }
    EXPECT_EQ(row, "###.###.###.###.....") << Picture(r);
    // the same pattern bent at x = 5, in the middle of the second dash: that
    // dash ends one pixel down the second leg, the gap takes the next two and
    // the third dash starts at (5, 4)
    MonoRaster bent(12, 12);
    bent.DrawPolyline(std::vector<P>{{0, 1}, {5, 1}, {5, 11}}, platform::StrokeStyle{1, 2, 2});
    EXPECT_TRUE(bent.GetPixel(5, 1));
    EXPECT_TRUE(bent.GetPixel(5, 2));
    EXPECT_FALSE(bent.GetPixel(5, 3));
    EXPECT_TRUE(bent.GetPixel(5, 4));
    EXPECT_TRUE(bent.GetPixel(5, 6));
    EXPECT_FALSE(bent.GetPixel(5, 7));
}

TEST(MonoRasterStroke, ThinSolidPensDrawTheOnePixelLine)
{
    for (int w : {0, 1}) {
        MonoRaster r(6, 3);
        r.DrawPolyline(std::vector<P>{{0, 0}, {5, 2}, {5, 0}}, platform::StrokeStyle{w});
        MonoRaster same(6, 3);
        same.MoveTo({0, 0});
        same.LineTo({5, 2});
        same.LineTo({5, 0});
        EXPECT_TRUE(std::equal(r.Bits().begin(), r.Bits().end(), same.Bits().begin())) << w;
    }
}

TEST(MonoRaster, DrawsIntoTheRowsOfAOneBitSection)
{
    MonoRaster padded(33, 2, MonoRaster::RowPadding::Word32);
    EXPECT_EQ(padded.BytesPerRow(), 8);
    std::vector<uint8_t> bytes(2 * 8, 0);
    const platform::SectionBits section{bytes.data(), 33, 2, 8, 1};
    MonoRaster over(section);
    over.FillRun(1, 6, 33);
    EXPECT_EQ(bytes[8], 0x03);
    EXPECT_EQ(bytes[9], 0xFF);
    EXPECT_EQ(bytes[12], 0x80);
    EXPECT_EQ(bytes[13], 0x00);
    EXPECT_EQ(over.CountSet(), 27);
    const platform::SectionBits colour{bytes.data(), 4, 2, 16, 32};
    EXPECT_EQ(MonoRaster(colour).Width(), 0);
}
