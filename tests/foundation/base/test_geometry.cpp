/*
 * Checks points, sizes, rectangles and polar offsets over whole numbers and over fixed-point
 * numbers, and the heading functions built on them. Angles are radians in units of 1/4096, with
 * zero along negative y and positive angles turning towards negative x. Subtracting two points
 * gives a size, which supplies lengths, angles and octants and can be turned into a polar offset
 * and back. Much of the table data pins rounding and boundary cases, so an expected value one unit
 * off the exact result is deliberate.
 */
#include "foundation/base/ZRGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

using Point = ZRPoint<int32_t>;
using Size = ZRSize<int32_t>;
using IntRect = ZRRect<int32_t>;
using Polar = ZRPolarCoord<int32_t>;
using FPoint = ZRPoint<CPodFloat>;
using FSize = ZRSize<CPodFloat>;
using FPolar = ZRPolarCoord<CPodFloat>;

// Takes the number in units of 1/4096, so exact fixed-point results can be written down.
CPodFloat Raw(int32_t r) { return CPodFloat::FromRaw(r); }

TEST(Geometry, PointArithmetic) {
    const Point a(10, 20), b(3, -4);
    EXPECT_EQ(a + b, Point(13, 16));
    EXPECT_EQ(a - b, Size(7, 24));  // this minus the other
    EXPECT_EQ(-a, Point(-10, -20));
    Point c = a;
    c += Size(1, 2);
    EXPECT_EQ(c, Point(11, 22));
    c -= Size(1, 2);
    EXPECT_EQ(c, a);
    c += b;
    EXPECT_EQ(c, Point(13, 16));
    EXPECT_NE(c, a);
    EXPECT_EQ(Point(Size(5, 6)), Point(5, 6));
    EXPECT_EQ(Point(INT_MAX, 0) + Point(1, 0), Point(INT_MIN, 0));  // wraps
    EXPECT_EQ(Point(2, 3).Cross(Point(4, 5)), 2 * 5 - 3 * 4);
    // Each product is near 2^62, so the cross product has to be worked out in 64 bits.
    EXPECT_EQ(Point(INT_MAX, INT_MIN).Cross(Point(INT_MAX, INT_MAX)),
              int64_t{INT_MAX} * INT_MAX - int64_t{INT_MIN} * INT_MAX);
}

TEST(Geometry, DefaultsAreZero) {
    EXPECT_EQ(Point(), Point(0, 0));
    EXPECT_EQ(FPoint(), FPoint(CPodFloat(), CPodFloat()));
    EXPECT_EQ(FPolar().GetDistance(), CPodFloat());
    EXPECT_EQ(Polar().GetAngle(), CPodFloat());
    EXPECT_EQ(Polar().GetDistance(), 0);
}

TEST(Geometry, LengthsAndDistanceTests) {
    EXPECT_EQ(Size(3000, 4000).GetLength(), 5000);
    EXPECT_EQ(Size(-3, 4).GetLength(), 5);
    EXPECT_EQ(Size(1, 1).GetLength(), 1);
    EXPECT_EQ(Point(1, 1).DistanceTo(Point(4, 5)), 5);

    struct Case { int32_t x, y, limit; bool shorter, longer; };
    // The two tests are not opposites: for (5, 0) and limit 5 both are false. In the case (2, 2)
    // with limit 3 the sum 4 is over the limit and each side is under it, so only the true length
    // decides.
    const Case cases[] = {
        {3, 4, 5, false, true},  // exactly the limit counts as longer
        {3, 4, 6, true, false},
        {5, 0, 5, false, false}, // |x| + |y| equal to the limit is never longer
        {0, 0, 1, true, false},
        {6, 0, 5, false, true},  {-4, -4, 6, true, false},
        {2, 2, 3, true, false},  // 2.83 needs the root
        {0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Size(c.x, c.y).IsShorterThan(c.limit), c.shorter) << c.x << "," << c.y << " " << c.limit;
        EXPECT_EQ(Size(c.x, c.y).IsLongerThan(c.limit), c.longer) << c.x << "," << c.y << " " << c.limit;
    }
    // The offset is (3, 4), length 5. The limit itself is outside, so 6 accepts it and 5 does not.
    EXPECT_TRUE(Point(100, 100).IsWithin(Point(103, 104), 6));
    EXPECT_FALSE(Point(100, 100).IsWithin(Point(103, 104), 5));
    EXPECT_TRUE(Point(100, 100).IsFartherThan(Point(103, 104), 4));
    EXPECT_FALSE(Point(100, 100).IsFartherThan(Point(103, 104), 6));
    // The magnitude of INT_MIN does not fit in 32 bits, yet it must still count as long.
    EXPECT_FALSE(Size(INT_MIN, 0).IsShorterThan(INT_MAX));
}

TEST(Geometry, AnglesFollowThePolarConvention) {
    struct Case { int32_t dx, dy, angle; };
    // A quarter turn is 6433.98 units and half a turn 12867.96. The results drop the fraction
    // towards zero, which gives 6433 and -6433.
    const Case cases[] = {
        {0, -100, 0},       // straight ahead: negative y
        {-100, 0, 6433},    // a quarter turn: negative x
        {0, 100, 12867},    // half a turn
        {100, 0, -6433},
        {-100, -100, 3216},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Size(c.dx, c.dy).GetAngle().GetRaw(), c.angle) << c.dx << "," << c.dy;
        // The same offset from another origin must give the same angle.
        EXPECT_EQ(Point(7, 7).AngleTo(Point(7 + c.dx, 7 + c.dy)).GetRaw(), c.angle);
    }
}

TEST(Geometry, PolarOffsets) {
    EXPECT_EQ(Point(Polar(CPodFloat(), 100)), Point(0, -100));
    // 6434 is the nearest unit to a quarter turn, and close enough to land exactly on the axis.
    EXPECT_EQ(Point(Polar(Raw(6434), 100)), Point(-100, 0));
    EXPECT_EQ(Point(Polar(Raw(12867), 100)), Point(0, 100));
    // Rounded toward minus infinity: cosine of raw 6433 is raw 6, so y is
    // whole part of -6 * 100 / 4096.
    EXPECT_EQ(Polar(Raw(6433), 100).GetY(), -1);

    // A zero offset has no direction, so the angle is defined as zero.
    const Polar zero{Size(0, 0)};
    EXPECT_EQ(zero.GetAngle(), CPodFloat());
    EXPECT_EQ(zero.GetDistance(), 0);

    const Polar p{Size(3000, -4000)};
    EXPECT_EQ(p.GetDistance(), 5000);
    const Point back(p);
    // The round trip is not exact: one unit of angle moves a point at distance 5000 by 5000 /
    // 4096, about 1.2.
    EXPECT_LE(std::abs(back.GetX() - 3000), 3);
    EXPECT_LE(std::abs(back.GetY() + 4000), 3);

    // A point plus a polar offset.
    EXPECT_EQ(Point(50, 50) + Polar(Raw(6434), 100), Point(-50, 50));

    Polar turned(CPodFloat(), 10);
    turned.AddAngle(Raw(25734));
    EXPECT_EQ(turned.GetAngle().GetRaw(), 25734);  // not reduced to one turn

    const FPolar f(Raw(6434), CPodFloat(2.5));
    EXPECT_EQ(f.GetX(), -CPodFloat(2.5));
    EXPECT_EQ(f.GetY(), CPodFloat());
    EXPECT_EQ(FPoint(f), FPoint(-CPodFloat(2.5), CPodFloat()));
    EXPECT_EQ(FPolar(CPodFloat(), CPodFloat(1.5)).GetY().GetRaw(), -6144);
}

TEST(Geometry, Rotation) {
    Point p(100, 0);
    // Rotation runs against the polar angle: positive x goes to positive y here, while a growing
    // polar angle turns from positive y to positive x.
    p.Rotate(Raw(6434));
    EXPECT_EQ(p, Point(0, 100));
    Point q(0, -100);
    q.Rotate(Raw(12867));
    EXPECT_EQ(q, Point(0, 100));
    Point r(3, 4);
    r.Rotate(CPodFloat());
    EXPECT_EQ(r, Point(3, 4));

    FPoint f(CPodFloat(1), CPodFloat(0));
    f.Rotate(Raw(12867));
    EXPECT_EQ(f, FPoint(CPodFloat(-1), CPodFloat()));
    // A rotation by a turns an offset of angle t into one of angle t - a.
    FPoint g(FPolar(Raw(6434), CPodFloat(100)));
    g.Rotate(Raw(6434));
    EXPECT_EQ(g, FPoint(FPolar(CPodFloat(), CPodFloat(100))));
    // Rounding toward minus infinity after the fixed-point rotation.
    Point h(100, 100);
    h.Rotate(Raw(3216));  // cosine raw 2900, sine raw 2891
    // x is 100 * (2900 - 2891) / 4096 = 0.2 and y is 100 * (2900 + 2891) / 4096 = 141.4, both
    // rounded down.
    EXPECT_EQ(h, Point(0, 141));
}

TEST(Geometry, OctantsAndDirectionCodes) {
    struct Case { double x, y; int octant, code; };
    // Octants start just on the negative x side of negative y and run through positive x, positive
    // y and negative x. Codes are 0 for negative y, 1 for negative x, 2 for positive x and 3 for
    // positive y. Exact diagonals go to the y direction, and the zero offset falls into octant 0.
    const Case cases[] = {
        {0, 0, 0, 0},   {1, 1, 4, 3},   {1, -1, 1, 0},  {1, 0, 2, 2},    {-1, 0, 7, 1},
        {2, 1, 3, 2},   {1, 2, 4, 3},   {2, -1, 2, 2},  {1, -2, 1, 0},   {-2, 1, 6, 1},
        {-1, 2, 5, 3},  {-2, -1, 7, 1}, {-1, -2, 0, 0}, {-1, -1, 0, 0},  {-1, 1, 5, 3},
        {0, 1, 5, 3},   {0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const FSize s(CPodFloat(static_cast<int>(c.x)), CPodFloat(static_cast<int>(c.y)));
        EXPECT_EQ(s.GetOctant(), c.octant) << c.x << "," << c.y;
        EXPECT_EQ(s.GetDirectionCode(), c.code) << c.x << "," << c.y;
        const FPoint p(s);
        EXPECT_EQ(p.GetOctant(), c.octant);
        EXPECT_EQ(p.GetDirectionCode(), c.code);
    }
    const int codes[] = {0, 0, 2, 2, 3, 3, 1, 1};
    for (int o = 0; o < 8; ++o) EXPECT_EQ(OctantToDirectionCode(o), codes[o]) << o;
    // Octants outside 0 to 7 give code 0, the same as octants 0 and 1, so a caller can't detect a
    // bad one from the result.
    EXPECT_EQ(OctantToDirectionCode(8), 0);
    EXPECT_EQ(OctantToDirectionCode(-1), 0);
    EXPECT_EQ(FSize(CPodFloat(3), CPodFloat(4)).GetLength(), CPodFloat(5));
}

TEST(Geometry, Rectangles) {
    const IntRect r(0, 0, 10, 10);
    // All four edges and the corners belong to the rectangle, unlike in Overlaps, where merely
    // touching does not count.
    for (const Point& p : {Point(0, 5), Point(10, 5), Point(5, 0), Point(5, 10), Point(0, 0), Point(10, 10)})
        EXPECT_TRUE(r.Contains(p)) << p.GetX() << "," << p.GetY();
    EXPECT_FALSE(r.Contains(Point(11, 5)));
    EXPECT_FALSE(r.Contains(Point(5, -1)));

    EXPECT_FALSE(r.Overlaps(IntRect(10, 0, 20, 10)));  // a shared edge
    EXPECT_FALSE(r.Overlaps(IntRect(10, 10, 20, 20))); // a shared corner
    EXPECT_TRUE(r.Overlaps(IntRect(9, 9, 20, 20)));
    EXPECT_TRUE(r.Overlaps(IntRect(2, 2, 3, 3)));      // inside

    IntRect g = r;
    // Each side moves by the given amount, so the width grows by 4 and the height by 6. Negative
    // amounts shrink it again.
    g.Inflate(2, 3);
    EXPECT_EQ(g, IntRect(-2, -3, 12, 13));
    g.Inflate(Size(-2, -3));
    EXPECT_EQ(g, r);
    g.Offset(Size(5, -5));
    EXPECT_EQ(g, IntRect(Point(5, -5), Point(15, 5)));
    EXPECT_EQ(g.GetLeft(), 5);
    EXPECT_EQ(g.GetTop(), -5);
    EXPECT_EQ(g.GetRight(), 15);
    EXPECT_EQ(g.GetBottom(), 5);
}

TEST(Geometry, RectangleIntersectionAndArea) {
    const IntRect r(0, 0, 10, 10);
    EXPECT_EQ(r.GetArea(), 100);
    // The larger left and top and the smaller right and bottom are kept: 5, 0, 10 and 4, an area
    // of 5 * 4 = 20.
    EXPECT_EQ(r.Intersection(IntRect(5, -5, 20, 4)), IntRect(5, 0, 10, 4));
    EXPECT_EQ(r.Intersection(IntRect(5, -5, 20, 4)).GetArea(), 20);
    EXPECT_TRUE(r.Intersection(IntRect(10, 0, 20, 10)).IsEmpty());  // a shared edge
    EXPECT_EQ(r.Intersection(IntRect(10, 0, 20, 10)).GetArea(), 0);
    // Picking corners alone would give extents of -20 and -20, whose product is 400, so the empty
    // case has to be recognised before an area comes out.
    EXPECT_EQ(r.Intersection(IntRect(30, 30, 40, 40)).GetArea(), 0);
    // 200000 * 200000 does not fit in 32 bits, so the area is 64-bit.
    EXPECT_EQ(IntRect(-100000, -100000, 100000, 100000).GetArea(), int64_t{40000000000});
}

TEST(Geometry, NullPoint) {
    // Null is the ordinary value (-1, -1), so a real point there can't be told from it. A default
    // point is (0, 0) and not null.
    EXPECT_EQ(Point::Null(), Point(-1, -1));
    EXPECT_TRUE(Point(-1, -1).IsNull());
    EXPECT_FALSE(Point(-1, 0).IsNull());
    EXPECT_FALSE(Point().IsNull());
}

TEST(Geometry, HeadingTests) {
    const Point a(0, 0);
    EXPECT_TRUE(IsTargetAhead(CPodFloat(), a, Point(0, -5000)));
    EXPECT_FALSE(IsTargetAhead(CPodFloat(), a, Point(5000, 0)));  // abeam
    EXPECT_FALSE(IsTargetAhead(CPodFloat(), a, Point(0, 5000)));
    // A target at the observer's own position has no bearing and does not count as ahead.
    EXPECT_FALSE(IsTargetAhead(CPodFloat(), a, a));
    EXPECT_TRUE(IsTargetAhead(Raw(6434), a, Point(-5000, 0)));  // a quarter turn faces negative x

    EXPECT_EQ(CosBearingToTarget(CPodFloat(), a, Point(0, -5000)), CPodFloat(1));
    EXPECT_EQ(CosBearingToTarget(CPodFloat(), a, Point(0, 5000)), CPodFloat(-1));
    EXPECT_EQ(CosBearingToTarget(CPodFloat(), a, Point(5000, 0)), CPodFloat());
    // dot 4000000 / distance 5000 = 800; 800 / 1000 in fixed point is raw 3276.
    EXPECT_EQ(CosBearingToTarget(CPodFloat(), a, Point(3000, -4000)).GetRaw(), 3276);
    // With zero distance there is nothing to divide by, and the result is zero.
    EXPECT_EQ(CosBearingToTarget(CPodFloat(), Point(7, 7), Point(7, 7)), CPodFloat());
}

} // namespace
