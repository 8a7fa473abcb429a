// Curves through control points: corners pass through, runs of control points
// become nine-point quadratic segments in fixed point, the last point wraps
// round to the first, and near-duplicate points pass on their flag.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "frontend/datawindows/Bezier.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

using P = ZRPoint<int32_t>;

std::vector<P> Curve(std::initializer_list<std::pair<P, bool>> input)
{
    Bezier b;
    for (const auto& [point, control] : input) {
        b.AddPoint(point, control);
    }
    b.Finish();
    EXPECT_TRUE(b.GetInput().empty());
    return b.GetPoints();
}

}  // namespace

TEST(Bezier, SamplesInFixedPointAndRoundsTowardsMinusInfinity)
{
    const P q[] = {P(0, 0), P(8, 16), P(16, 0)};
    EXPECT_EQ(Bezier::Sample(q, CPodFloat::Ratio(0, 8)), P(0, 0));
    EXPECT_EQ(Bezier::Sample(q, CPodFloat::Ratio(4, 8)), P(8, 8));
    EXPECT_EQ(Bezier::Sample(q, CPodFloat::Ratio(8, 8)), P(16, 0));
    // t = 1/8: weights 3136, 896 and 64 of 4096; y = 16 * 896 / 4096 = 3.5
    EXPECT_EQ(Bezier::Sample(q, CPodFloat::Ratio(1, 8)), P(2, 3));
    const P negative[] = {P(0, 0), P(-8, -16), P(-16, 0)};
    EXPECT_EQ(Bezier::Sample(negative, CPodFloat::Ratio(1, 8)), P(-2, -4));
}

TEST(Bezier, CornersPassAndControlPointsCurve)
{
    const P a(0, 0), b(8, 16), c(16, 0), d(40, 0);
    // corners only: unchanged
    EXPECT_EQ(Curve({{a, false}, {b, false}, {c, false}}), (std::vector<P>{a, b, c}));

    // one control point between corners: A, nine samples from A to C, C again
    const std::vector<P> one = Curve({{a, false}, {b, true}, {c, false}});
    ASSERT_EQ(one.size(), 11u);
    EXPECT_EQ(one[0], a);
    EXPECT_EQ(one[1], a);
    EXPECT_EQ(one[2], P(2, 3));
    EXPECT_EQ(one[5], P(8, 8));
    EXPECT_EQ(one[9], c);
    EXPECT_EQ(one[10], c);

    // two in a row join at their midpoint
    const std::vector<P> two = Curve({{a, false}, {b, true}, {c, true}, {d, false}});
    ASSERT_EQ(two.size(), 1u + 9u + 9u + 1u);
    EXPECT_EQ(two[9], P(12, 8));
    EXPECT_EQ(two[10], P(12, 8));
    EXPECT_EQ(two[18], d);

    // a last control point curves back to the first point, or to the midpoint
    // with it when that is a control point too
    const std::vector<P> closing = Curve({{a, false}, {d, false}, {b, true}});
    EXPECT_EQ(closing.back(), a);
    const std::vector<P> both = Curve({{P(0, 0), true}, {d, false}, {P(0, 20), true}});
    EXPECT_EQ(both.back(), P(0, 10));

    // a first control point starts the output at its end point, no segment
    const std::vector<P> first = Curve({{b, true}, {c, false}, {d, false}});
    EXPECT_EQ(first, (std::vector<P>{c, c, d}));
}

TEST(Bezier, ANearDuplicateFourthPointHandsItsFlagBack)
{
    Bezier b;
    b.AddPoint(P(0, 0), false);
    b.AddPoint(P(2, 2), true);   // second and third never pass a flag back
    b.AddPoint(P(3, 3), false);
    EXPECT_TRUE(b.GetInput()[1].control);
    b.AddPoint(P(6, 0), true);   // 3 and 3 away: the third takes its flag
    EXPECT_TRUE(b.GetInput()[2].control);
    b.AddPoint(P(10, 0), false); // 4 away: nothing changes
    EXPECT_TRUE(b.GetInput()[3].control);
    b.AddPoint(P(7, -3), false); // 3 and 3 back
    EXPECT_FALSE(b.GetInput()[4].control);
    EXPECT_EQ(b.GetInput().size(), 6u);

    // the output grows with each Finish until cleared; nothing without input
    Bezier grow;
    grow.AddPoint(P(1, 1), false);
    grow.Finish();
    grow.Finish();
    grow.AddPoint(P(2, 2), false);
    grow.Finish();
    EXPECT_EQ(grow.GetPoints(), (std::vector<P>{P(1, 1), P(2, 2)}));
    grow.Clear();
    EXPECT_EQ(grow.GetPointCount(), 0);
}

TEST(Bezier, DrawsOnePolylineWithTheCurrentPen)
{
    platform::Image image(10, 10, platform::RGB(255, 255, 255));
    platform::DeviceContext dc(image);
    dc.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0)});
    Win32Bezier curve;
    curve.AddPoint(P(1, 1), false);
    curve.AddPoint(P(8, 1), false);
    curve.AddPoint(P(8, 8), false);
    curve.Finish();
    curve.Draw(dc);
    EXPECT_EQ(image.GetColor(1, 1), platform::RGB(0, 0, 0));
    EXPECT_EQ(image.GetColor(8, 4), platform::RGB(0, 0, 0));
    EXPECT_EQ(image.GetColor(8, 8), platform::RGB(255, 255, 255));
}
