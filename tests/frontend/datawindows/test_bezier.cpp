// Curves through control points: corners pass through, runs of control points
// become nine-point quadratic segments in fixed point, the last point wraps
// round to the first, and near-duplicate points pass on their flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/datawindows/Bezier.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

using P = ZRPoint<int32_t>;
using Input = std::vector<std::pair<P, bool>>;

std::vector<P> Curve(const Input& input)
{
    Bezier b;
    for (const auto& [point, control] : input) {
        b.AddPoint(point, control);
    }
    b.Finish();
    EXPECT_TRUE(b.GetInput().empty());
    return b.GetPoints();
}

// The nine samples of a segment through the general sampler.
std::vector<P> Segment(P start, P control, P end)
{
    std::vector<P> samples;
    const P q[] = {start, control, end};
    for (int k = 0; k <= 8; ++k) {
        samples.push_back(Bezier::Sample(q, CPodFloat::Ratio(k, 8)));
    }
    return samples;
}

std::vector<P> Join(std::initializer_list<std::vector<P>> parts)
{
    std::vector<P> all;
    for (const std::vector<P>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The raw weights of t = k / 8 as the fixed-point steps give them (each sums to 4096):
// k 0: 4096 0 0; 1: 3136 896 64; 2: 2304 1536 256; 3: 1600 1920 576; 4: 1024 2048 1024;
// 5: 576 1920 1600; 6: 256 1536 2304; 7: 64 896 3136; 8: 0 0 4096.
constexpr int64_t kWeights[9][3] = {{4096, 0, 0},       {3136, 896, 64},    {2304, 1536, 256},
                                    {1600, 1920, 576},  {1024, 2048, 1024}, {576, 1920, 1600},
                                    {256, 1536, 2304},  {64, 896, 3136},    {0, 0, 4096}};

} // namespace

TEST(Bezier, TheShapesOfInputComeOutAsTheirPolylines)
{
    const P a(0, 0), b(8, 16), c(16, 0), d(40, 0);
    const P mid(12, 8); // of b and c
    // a ring of control points: each segment ends at the midpoint with the
    // next, the last one with the first, where the output began
    const P r0(0, 0), r1(40, 0), r2(40, 40), r3(0, 40);
    const P m01(20, 0), m12(40, 20), m23(20, 40), m30(0, 20);
    struct Case {
        const char* name;
        Input input;
        std::vector<P> output;
    } cases[] = {
        {"corners only", {{a, false}, {b, false}, {c, false}}, {a, b, c}},
        {"one control point between corners", {{a, false}, {b, true}, {c, false}},
         Join({{a}, Segment(a, b, c), {c}})},
        {"two control points join at their midpoint", {{a, false}, {b, true}, {c, true}, {d, false}},
         Join({{a}, Segment(a, b, mid), Segment(mid, c, d), {d}})},
        {"a last control point curves back to the first", {{a, false}, {d, false}, {b, true}},
         Join({{a, d}, Segment(d, b, a)})},
        {"a last control point ends halfway to a first one", {{b, true}, {d, false}, {P(0, 20), true}},
         Join({{d, d}, Segment(d, P(0, 20), P(4, 18))})},
        {"a closed ring of control points", {{r0, true}, {r1, true}, {r2, true}, {r3, true}},
         Join({{m01}, Segment(m01, r1, m12), Segment(m12, r2, m23), Segment(m23, r3, m30)})},
        {"a first control point starts at its end point", {{b, true}, {c, false}, {d, false}}, {c, c, d}},
        // the fourth point is within 3 of the third and hands it its flag
        {"a near-duplicate fourth point", {{a, false}, {b, false}, {c, false}, {P(19, 3), true}},
         Join({{a, b}, Segment(b, c, P(17, 1)), Segment(P(17, 1), P(19, 3), a)})},
        // the second and third never pass a flag back
        {"near-duplicate second and third points", {{a, false}, {P(2, 2), true}, {P(4, 4), false}},
         Join({{a}, Segment(a, P(2, 2), P(4, 4)), {P(4, 4)}})},
        {"a point 4 away keeps its predecessor's flag", {{a, false}, {b, false}, {c, false}, {P(20, 0), true}},
         Join({{a, b, c}, Segment(c, P(20, 0), a)})},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(Curve(t.input), t.output) << t.name;
    }
}

TEST(Bezier, SegmentsSampleInFixedPointRoundingTowardsMinusInfinity)
{
    struct Case {
        P start, control, end;
        std::vector<P> samples; // worked out from the weights above
    } cases[] = {
        {P(0, 0), P(8, 16), P(16, 0),
         {P(0, 0), P(2, 3), P(4, 6), P(6, 7), P(8, 8), P(10, 7), P(12, 6), P(14, 3), P(16, 0)}},
        // x at k = 1: (-31360 + 4480 - 64) / 4096 = -6.58, so -7
        {P(-10, -3), P(5, -20), P(-1, 7),
         {P(-10, -3), P(-7, -7), P(-4, -9), P(-2, -10), P(-1, -9), P(0, -8), P(0, -4), P(0, 0), P(-1, 7)}},
        {P(100, -50), P(-33, 71), P(-7, -9),
         {P(100, -50), P(69, -23), P(43, -3), P(22, 12), P(6, 20), P(-5, 22), P(-11, 18), P(-12, 7), P(-7, -9)}},
    };
    for (const Case& c : cases) {
        // the segment after a corner: the corner, then the nine samples
        const std::vector<P> out = Curve({{c.start, false}, {c.control, true}, {c.end, false}});
        ASSERT_EQ(out.size(), 11u);
        EXPECT_EQ(std::vector<P>(out.begin() + 1, out.end() - 1), c.samples);
        EXPECT_EQ(Segment(c.start, c.control, c.end), c.samples);
    }
}

TEST(Bezier, PointsAtTheEndsOfTheRangeSumInSixtyFourBits)
{
    constexpr int32_t big = int32_t(1) << 30;
    const P start(-big, big), control(big - 1, -big), end(big - 1, big - 1);
    const std::vector<P> out = Curve({{start, false}, {control, true}, {end, false}});
    ASSERT_EQ(out.size(), 11u);
    const P q[] = {start, control, end};
    for (int k = 0; k <= 8; ++k) {
        int64_t x = 0, y = 0;
        for (int j = 0; j < 3; ++j) {
            x += int64_t(q[j].GetX()) * kWeights[k][j];
            y += int64_t(q[j].GetY()) * kWeights[k][j];
        }
        const P expected(int32_t(x >> 12), int32_t(y >> 12));
        EXPECT_EQ(out[size_t(k) + 1], expected) << "k = " << k;
        EXPECT_EQ(Bezier::Sample(q, CPodFloat::Ratio(k, 8)), expected) << "k = " << k;
    }
    EXPECT_EQ(out[5], P(536870911, -1));
}

TEST(Bezier, TheOutputGrowsUntilClearedAndRoomIsReserved)
{
    Bezier grow;
    grow.Finish(); // nothing without input
    EXPECT_EQ(grow.GetPointCount(), 0);
    grow.AddPoint(P(1, 1), false);
    grow.Finish();
    grow.Finish();
    grow.AddPoint(P(2, 2), false);
    grow.Finish();
    EXPECT_EQ(grow.GetPoints(), (std::vector<P>{P(1, 1), P(2, 2)}));
    grow.Clear();
    EXPECT_EQ(grow.GetPointCount(), 0);

    Bezier room;
    room.Reserve(100);
    EXPECT_GE(room.GetInput().capacity(), 100u);
    EXPECT_GE(room.GetPoints().capacity(), 125u);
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
    // the polyline's last point is not drawn, and it does not close
    EXPECT_EQ(image.GetColor(8, 8), platform::RGB(255, 255, 255));
    EXPECT_EQ(image.GetColor(4, 4), platform::RGB(255, 255, 255));
}
