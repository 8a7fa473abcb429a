/*
 * The tests fix the exact results of two fixed-point types: a 32-bit one with 12 fraction bits,
 * where raw 4096 is 1.0, and a 64-bit one with 16, where raw 65536 is 1.0. They mostly compare raw
 * integers, because a difference in the last bit counts as a change in behaviour. Rounding differs
 * by operation, overflow wraps, and a zero divisor gives 0. The later tests build on the earlier
 * ones: trigonometry and roots rest on the lookup tables, and the fast vector length is compared
 * with a plain reference loop.
 */
#include "foundation/base/PodFloat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "foundation/base/PodFloatTables.h"
#include "foundation/base/ZRRandom.h"

namespace {

CPodFloat PodFloatRaw(int32_t r) { return CPodFloat::FromRaw(r); }

// Mixed floating-point arithmetic must not compile.
template <typename A, typename B>
concept CanAdd = requires(A a, B b) { a + b; };
template <typename A, typename B>
concept CanMul = requires(A a, B b) { a * b; };
template <typename A, typename B>
concept CanDiv = requires(A a, B b) { a / b; };
template <typename A, typename B>
concept CanSub = requires(A a, B b) { a - b; };
template <typename A, typename B>
concept CanLess = requires(A a, B b) { a < b; };
template <typename A, typename B>
concept CanMulAssign = requires(A a, B b) { a *= b; };

// Both operand orders are checked, since an overload or conversion could admit one and not the
// other.
static_assert(!CanAdd<CPodFloat, double> && !CanAdd<double, CPodFloat>);
static_assert(!CanSub<CPodFloat, double> && !CanSub<double, CPodFloat>);
static_assert(!CanMul<CPodFloat, double> && !CanMul<double, CPodFloat>);
static_assert(!CanDiv<CPodFloat, double> && !CanDiv<double, CPodFloat>);
static_assert(!CanMul<CPodFloat, float> && !CanMul<float, CPodFloat>);
static_assert(!CanAdd<CPodFloat, float> && !CanDiv<float, CPodFloat>);
static_assert(!CanLess<CPodFloat, double> && !CanLess<double, CPodFloat>);
static_assert(!CanMulAssign<CPodFloat&, double> && !CanMulAssign<CPodFloat&, float>);
static_assert(!CanMul<CPodLongFloat, double> && !CanAdd<double, CPodLongFloat>);
// Construction from a double is possible but explicit. An implicit conversion would let the mixed
// expressions above compile. Whole numbers do not convert implicitly either; their arithmetic
// comes from overloads of its own.
static_assert(!std::is_convertible_v<double, CPodFloat>);
static_assert(!std::is_convertible_v<int, CPodFloat>);
static_assert(std::is_constructible_v<CPodFloat, double>);
static_assert(CanMul<CPodFloat, int> && CanMul<CPodFloat, CPodFloat>);
static_assert(sizeof(CPodFloat) == 4 && sizeof(CPodLongFloat) == 8);

TEST(PodFloat, ConstructionFromDoubleAddsAHalfAndTruncates) {
    struct Case { double d; int32_t raw; };
    const Case cases[] = {
        {-60.0, -245759}, {-0.05, -204}, {0.71, 2908}, {1.0, 4096}, {0.0, 0},
        {3.14159265, 12868}, {1.5, 6144}, {-1.5, -6143}, {0.33, 1352}, {2.98, 12206},
    };
    for (const Case& c : cases) EXPECT_EQ(CPodFloat(c.d).GetRaw(), c.raw) << c.d;
}

TEST(PodFloat, ConversionsFromAndToWholeNumbers) {
    EXPECT_EQ(CPodFloat(5).GetRaw(), 5 * 4096);
    // Whole numbers are scaled without the added half, so -3 gives -12288, whereas the double -3.0
    // would give -12287.
    EXPECT_EQ(CPodFloat(-3).GetRaw(), -3 * 4096);
    EXPECT_EQ(CPodFloat(524287).GetRaw(), 524287 * 4096);
    EXPECT_EQ(CPodFloat(524288).GetRaw(), INT_MIN);  // wraps
    // The fraction is shifted out, which rounds down: raw -1023 becomes -1, not 0.
    EXPECT_EQ(CPodFloatToInt(CPodFloat(-0.25)), -1);
    EXPECT_EQ(CPodFloatToInt(CPodFloat(1.999)), 1);
    EXPECT_EQ(CPodFloatToInt(CPodFloat(-60.0)), -60);  // raw -245759 is just above -60
    EXPECT_DOUBLE_EQ(CPodFloatToDouble(PodFloatRaw(6144)), 1.5);
    EXPECT_FLOAT_EQ(PodFloatRaw(-2048).ToFloat(), -0.5f);
    // 4096 / 3 is 1365.33, cut toward zero for either sign. A zero denominator gives 0.
    EXPECT_EQ(CPodFloat::Ratio(1, 3).GetRaw(), 1365);
    EXPECT_EQ(CPodFloat::Ratio(-1, 3).GetRaw(), -1365);
    EXPECT_EQ(CPodFloat::Ratio(1, 0).GetRaw(), 0);
    std::ostringstream os;
    os << CPodFloat(2.5);
    EXPECT_EQ(os.str(), "2.5");
}

TEST(PodFloat, OutOfRangeDoublesDoNotTrap) {
    // In C++ a cast from NaN, or from a double too large for the integer type, is undefined, so
    // these results cannot be left to a bare cast.
    EXPECT_EQ(CPodFloat(std::nan("")).GetRaw(), 0);
    EXPECT_EQ(CPodFloat(1e300).GetRaw(), INT_MIN);
    EXPECT_EQ(CPodFloat(524288.0).GetRaw(), INT_MIN);  // low 32 bits of 2^31
}

TEST(PodFloat, ArithmeticKeepsTheLow32Bits) {
    // 200000.0 * 4.0: 64-bit product >> 12 is 800000 * 4096, which wraps.
    EXPECT_EQ((CPodFloat(200000) * CPodFloat(4)).GetRaw(),
              static_cast<int32_t>(static_cast<uint32_t>(800000u * 4096u)));
    // 800000 * 4096 is 3276800000; less 2^32 that is -1018167296, the same by the whole-number
    // overload as by the fixed-point one.
    EXPECT_EQ((CPodFloat(200000) * 4).GetRaw(),
              static_cast<int32_t>(static_cast<uint32_t>(800000u * 4096u)));
    // Signed overflow is undefined in C++, so wrapping here is a promise of the type and not
    // something plain int arithmetic would grant.
    EXPECT_EQ((PodFloatRaw(INT_MAX) + PodFloatRaw(1)).GetRaw(), INT_MIN);
    EXPECT_EQ((PodFloatRaw(INT_MIN) - PodFloatRaw(1)).GetRaw(), INT_MAX);
    EXPECT_EQ((-PodFloatRaw(INT_MIN)).GetRaw(), INT_MIN);
}

// The 64-bit product is shifted right by 12. -1 * 2048 is -2048, which shifts to -1, while
// dividing by 4096 would give 0; swapping one for the other changes negative results.
TEST(PodFloat, ProductsRoundTowardMinusInfinity) {
    EXPECT_EQ((PodFloatRaw(1) * PodFloatRaw(2048)).GetRaw(), 0);     // 0.5 raw units
    EXPECT_EQ((PodFloatRaw(-1) * PodFloatRaw(2048)).GetRaw(), -1);   // -0.5 raw units
    EXPECT_EQ((CPodFloat(1.5) * CPodFloat(2)).GetRaw(), 12288);
    EXPECT_EQ((PodFloatRaw(3) * 5).GetRaw(), 15);            // int product of the raw
    EXPECT_EQ((5 * PodFloatRaw(3)).GetRaw(), 15);
    CPodFloat x(2);
    x *= CPodFloat(0.5);
    EXPECT_EQ(x, CPodFloat(1));
}

TEST(PodFloat, QuotientsTruncateTowardZero) {
    // The dividend is first shifted up by 12: 4096 * 4096 / 12288 is 1365.33. Unlike products,
    // quotients cut toward zero, so the negative case mirrors this one.
    EXPECT_EQ((CPodFloat(1) / CPodFloat(3)).GetRaw(), 1365);
    EXPECT_EQ((CPodFloat(-1) / CPodFloat(3)).GetRaw(), -1365);
    EXPECT_EQ((CPodFloat(7) / 2).GetRaw(), 14336);
    EXPECT_EQ((3 / CPodFloat(2)).GetRaw(), 6144);
    EXPECT_EQ((CPodFloat(1) / 1000).GetRaw(), 4);
    CPodFloat d = PodFloatRaw(-7);
    d.DivideBy(2);
    EXPECT_EQ(d.GetRaw(), -3);
}

TEST(PodFloat, ZeroDivisorsAndMinOverMinusOneDoNotTrap) {
    EXPECT_EQ((CPodFloat(5) / CPodFloat()).GetRaw(), 0);
    EXPECT_EQ((CPodFloat(5) / 0).GetRaw(), 0);
    CPodFloat d = CPodFloat(5);
    d.DivideBy(0);
    EXPECT_EQ(d.GetRaw(), 0);
    // INT_MIN / -1 does not fit an int and can stop the program on common processors; here it
    // wraps back to INT_MIN.
    CPodFloat m = PodFloatRaw(INT_MIN);
    m.DivideBy(-1);
    EXPECT_EQ(m.GetRaw(), INT_MIN);
    // The 64-bit quotient of INT_MIN / -1.0 is 2^31, whose low bits wrap.
    EXPECT_EQ((PodFloatRaw(INT_MIN) / CPodFloat(-1)).GetRaw(), INT_MIN);
}

TEST(PodFloat, MixedIntSumsShiftTheInt) {
    // In sums the int counts as whole units: 2048 + 4096 = 6144. In products it multiplies the raw
    // value unscaled, so the two kinds of overload must not share a conversion.
    EXPECT_EQ((CPodFloat(0.5) + 1).GetRaw(), 6144);
    EXPECT_EQ((1 - CPodFloat(0.25)).GetRaw(), 3072);
    EXPECT_EQ((2 + CPodFloat(0.5)).GetRaw(), 10240);
    EXPECT_EQ((CPodFloat(0.5) - 1).GetRaw(), -2048);
}

TEST(PodFloat, Helpers) {
    EXPECT_EQ(Min(CPodFloat(1), CPodFloat(2)), CPodFloat(1));
    EXPECT_EQ(Max(CPodFloat(1), CPodFloat(2)), CPodFloat(2));
    EXPECT_EQ(Abs(CPodFloat(-1.5)).GetRaw(), 6143);  // -1.5 converts to raw -6143
    EXPECT_EQ(Abs(CPodFloat(1.5)).GetRaw(), 6144);
    CPodFloat v(5);
    // The order is low, value, high, and the middle argument is changed in place.
    Clamp(CPodFloat(0), v, CPodFloat(1));
    EXPECT_EQ(v, CPodFloat(1));
    v = CPodFloat(-1);
    Clamp(CPodFloat(0), v, CPodFloat(1));
    EXPECT_EQ(v, CPodFloat(0));
    int i = 9;
    Clamp(0, i, 7);
    EXPECT_EQ(i, 7);
    i = -2;
    Clamp(0, i, 7);
    EXPECT_EQ(i, 0);
}

TEST(PodFloat, CycleSteps) {
    struct Case { int from, up, down; };
    // Wrapping happens at the bound itself, not beyond it: 7 goes up to 0, but 9 goes on to 10 and
    // down to 8. A value outside the range is not pulled back in.
    const Case cases[] = {{7, 0, 6}, {3, 4, 2}, {0, 1, 7}, {5, 6, 4}, {9, 10, 8}};
    for (const Case& c : cases) {
        int u = c.from, d = c.from;
        CycleUp(0, u, 7);
        CycleDown(0, d, 7);
        EXPECT_EQ(u, c.up) << c.from;
        EXPECT_EQ(d, c.down) << c.from;
    }
}

TEST(PodFloat, Ceiling) {
    // The results agree with (raw + 4095) >> 12: 8192 stays at 2, 4097 reaches 2, and -1 gives
    // 4094 >> 12 = 0.
    EXPECT_EQ(CPodFloat::Ceiling(CPodFloat(2.0)), 2);
    EXPECT_EQ(CPodFloat::Ceiling(CPodFloat(-1.5)), -1);
    EXPECT_EQ(CPodFloat::Ceiling(PodFloatRaw(4097)), 2);
    EXPECT_EQ(CPodFloat::Ceiling(PodFloatRaw(-1)), 0);
}

TEST(PodFloat, RoundRandomlyTakesOneDrawEveryCall) {
    ZRRandom::SetSeed(131313);
    // 3.0 has no fraction to decide, yet a draw is taken. Skipping it would shift the random
    // sequence for whatever draws next.
    EXPECT_EQ(CPodFloat::RoundRandomly(CPodFloat(3.0)), 3);
    EXPECT_EQ(ZRRandom::GetSeed(), 1364555335);

    // The draws from 131313 are raws 2602, 502, 560, 1590: below 0.75 (3072) each time.
    ZRRandom::SetSeed(131313);
    // -1.25 has raw -5119: whole part -2 and fraction 3073. A draw below the fraction adds one, so
    // these four draws give -1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CPodFloat::RoundRandomly(CPodFloat(-1.25)), -1);
    // The fifth draw is 3015, above 0.5: stays at the whole part.
    EXPECT_EQ(CPodFloat::RoundRandomly(CPodFloat(2.5)), 2);
    // The sixth is 4004, below 0.9999 (4095).
    EXPECT_EQ(CPodFloat::RoundRandomly(PodFloatRaw(4095)), 1);

    // The expected value is x, also for negative x.
    ZRRandom::SetSeed(4242);
    int sum = 0;
    for (int i = 0; i < 4000; ++i) sum += CPodFloat::RoundRandomly(CPodFloat(-1.25));
    // Going up from -2 with a chance of 0.75 averages -1.25. The standard error over 4000 draws is
    // about 0.007, so 0.05 leaves ample room.
    EXPECT_NEAR(sum / 4000.0, -1.25, 0.05);
    ZRRandom::SetSeed(0);
}

TEST(PodFloat, Interpolate) {
    struct Case { double t, a, b; int reverse; double expected; };
    // Forward is a + t * (b - a), reversed is b - t * (b - a): 1.25 and 1.75 for t = 0.25. A t
    // outside 0 to 1 ends at the nearer bound. When a lies above b, the three cases give b
    // whatever t is.
    const Case cases[] = {
        {0.25, 1.0, 2.0, 0, 1.25}, {0.25, 1.0, 2.0, 1, 1.75}, {1.5, 1.0, 2.0, 0, 2.0},
        {-1.0, 1.0, 2.0, 0, 1.0},  {0.0, 2.0, 1.0, 0, 1.0},   {0.5, 2.0, 1.0, 0, 1.0},
        {1.0, 2.0, 1.0, 1, 1.0},   {0.5, 0.5, 1.0, 0, 0.75},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPodFloat::Interpolate(CPodFloat(c.t), CPodFloat(c.a), CPodFloat(c.b), c.reverse),
                  CPodFloat(c.expected))
            << c.t << " " << c.a << " " << c.b << " " << c.reverse;
    }
}

TEST(PodFloat, TablesFollowTheirRules) {
    using namespace podfloat_tables;
    const long double pi = 3.141592653589793238462643383279L;
    for (int i = 0; i < 2048; ++i)
        EXPECT_EQ(kQuarterCosine[i], static_cast<int32_t>(65536.0L * std::cos(i * pi / 4096))) << i;
    // The cosine table reaches a quarter turn at 2048 and the tangent table 45 degrees at 1024.
    // These end entries are checked as constants: a computed tangent a hair under 1 would be cut
    // to 65535.
    EXPECT_EQ(kQuarterCosine[0], 65536);
    EXPECT_EQ(kQuarterCosine[2048], 0);
    for (int i = 0; i < 1024; ++i)
        EXPECT_EQ(kTangent[i], static_cast<int32_t>(65536.0L * std::tan(i * pi / 4096))) << i;
    EXPECT_EQ(kTangent[1024], 65536);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(kSqrtSeed[i], static_cast<int32_t>(4096.0L * std::sqrt(i + 0.5L))) << i;
    // A seed is the root at the middle of its interval, i + 0.5: 4096 * sqrt(0.5) is 2896.3, cut
    // to 2896.
    EXPECT_EQ(kSqrtSeed[0], 2896);
    EXPECT_EQ(kSqrtSeed[255], 65471);
}

TEST(PodFloat, SineAndCosine) {
    struct Case { int32_t angle, sine, cosine; };
    // Angles are raws with 12867 as the half turn. A quarter turn is 6433.5, between two raws:
    // 6433 still has cosine 6, while 6434 has 0. Negative angles and double turns must reduce to
    // the same values.
    const Case cases[] = {
        {0, 0, 4096},          {12867, 0, -4096},     {25734, 0, 4096},
        {6434, 4096, 0},       {6433, 4095, 6},       {-6433, -4096, 6},
        {-12867, 0, -4096},    {-25734, 0, 4096},     {3216, 2891, 2900},
        {19300, -4096, -7},    {51468, 0, 4096},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPodFloat::Sine(PodFloatRaw(c.angle)).GetRaw(), c.sine) << c.angle;
        EXPECT_EQ(CPodFloat::Cosine(PodFloatRaw(c.angle)).GetRaw(), c.cosine) << c.angle;
    }
}

TEST(PodFloat, Atan2) {
    struct Case { int32_t y, x, angle; };
    // y comes first. Results run from minus to plus a half turn, and an exact quarter turn is cut
    // to 6433. INT_MIN has no positive counterpart in 32 bits, so its magnitude needs wider
    // arithmetic; the zero vector gives 0.
    const Case cases[] = {
        {4096, 4096, 3216},   {0, -4096, 12867},  {-4096, 0, -6433}, {-4096, -4096, -9650},
        {0, 4096, 0},         {4096, 0, 6433},    {4096, -4096, 9650}, {4096, -4096 * 2, 10969},
        {INT_MIN, INT_MIN, -9650}, {1, 0, 6433},  {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPodFloat::Atan2(PodFloatRaw(c.y), PodFloatRaw(c.x)).GetRaw(), c.angle) << c.y << "," << c.x;
}

TEST(PodFloat, IntegerSquareRoot) {
    struct Case { int32_t n; uint32_t root; };
    // The root steps up from r to r + 1 at r * r + r, not at the next square: 6 gives 3 though its
    // root is 2.45, and 8192 gives 91 for 90.5. Negative input gives 0.
    const Case cases[] = {
        {0, 0}, {-5, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {6, 3}, {8, 3}, {15, 4},
        {16, 4}, {24, 5}, {8192, 91}, {65536, 256}, {2147483647, 46341},
    };
    for (const Case& c : cases) EXPECT_EQ(ISqrt(c.n), c.root) << c.n;
    // Nearest root or one more, over a spread of magnitudes.
    for (int64_t n = 1; n < INT_MAX; n = n * 3 / 2 + 7) {
        // n is held in 64 bits, so the growth step can pass INT_MAX and end the loop without
        // overflowing.
        const uint32_t r = ISqrt(static_cast<int32_t>(n));
        const double exact = std::sqrt(static_cast<double>(n));
        EXPECT_GE(r, std::floor(exact)) << n;
        EXPECT_LE(r, std::floor(exact) + 1) << n;
    }
}

TEST(PodFloat, SquareRootAndHypot) {
    // The root of raw 8192 is 91, shifted up by 6 to 5824, since a root halves the 12 fraction
    // bits. The true value is 5792.6; Hypot(1, 1) below keeps full precision and gives 5793.
    EXPECT_EQ(CPodFloat::Sqrt(CPodFloat(2.0)).GetRaw(), 5824);
    EXPECT_EQ(CPodFloat::Sqrt(CPodFloat(4.0)).GetRaw(), 8192);
    EXPECT_EQ(CPodFloat::Sqrt(CPodFloat(-4.0)).GetRaw(), 0);
    EXPECT_EQ(CPodFloat::Hypot(CPodFloat(3.0), CPodFloat(4.0)), CPodFloat(5.0));
    EXPECT_EQ(CPodFloat::Hypot(CPodFloat(-3), CPodFloat(4.0)), CPodFloat(5.0));
    EXPECT_EQ(CPodFloat::Hypot(CPodFloat(1.0), CPodFloat(1.0)).GetRaw(), 5793);
    EXPECT_EQ(CPodFloat::Hypot(CPodFloat(), CPodFloat()).GetRaw(), 0);
    // Long vectors lose a low bit per halving but stay within a few raws.
    EXPECT_EQ(CPodFloat::Hypot(CPodFloat(3000), CPodFloat(4000)), CPodFloat(5000));
    const CPodFloat h = CPodFloat::Hypot(CPodFloat(300), CPodFloat(400));
    // The raw sides add up to 2867200 and are halved seven times to get within 32768. The result
    // is thus a multiple of 128, and the tolerance allows two such steps.
    EXPECT_NEAR(h.GetRaw(), 500 * 4096, 256);
    EXPECT_TRUE(CPodFloat::HypotLess(CPodFloat(3), CPodFloat(4), CPodFloat(6)));
    // Both comparisons are strict: a length equal to the limit is neither less nor greater.
    EXPECT_FALSE(CPodFloat::HypotLess(CPodFloat(3), CPodFloat(4), CPodFloat(5)));
    EXPECT_TRUE(CPodFloat::HypotGreater(CPodFloat(3), CPodFloat(4), PodFloatRaw(5 * 4096 - 1)));
    EXPECT_FALSE(CPodFloat::HypotGreater(CPodFloat(3), CPodFloat(4), CPodFloat(5)));
}

// The distance as the halving loop and the seeded square root give it, which
// the quicker form must equal bit for bit: results depend on every bit.
int32_t HalvingHypotRaw(int32_t x, int32_t y) {
    // Widened before negating, as -INT32_MIN does not fit 32 bits.
    uint64_t a = x < 0 ? uint64_t(-int64_t(x)) : uint64_t(x);
    uint64_t b = y < 0 ? uint64_t(-int64_t(y)) : uint64_t(y);
    int c = 0;
    // With a + b at most 32768, a * a + b * b is at most 2^30 and fits the int that ISqrt takes.
    while (a + b > 32768) {
        a >>= 1;
        b >>= 1;
        ++c;
    }
    // The shift is unsigned and may pass INT_MAX. Two sides of INT32_MIN are halved 17 times to
    // 16384, the root is 23170, and 23170 << 17 wraps to -1258029056. The quicker form must wrap
    // in the same way.
    return int32_t(ISqrt(int32_t(a * a + b * b)) << c);
}

TEST(PodFloat, HypotEqualsTheHalvingLoopAndSeededRoot) {
    // A failed ASSERT_EQ leaves this lambda and not the test, so the loops go on and report
    // further pairs.
    auto check = [](int32_t x, int32_t y) {
        ASSERT_EQ(CPodFloat::Hypot(PodFloatRaw(x), PodFloatRaw(y)).GetRaw(), HalvingHypotRaw(x, y)) << x << ", " << y;
    };
    // Where the root turns from r to r + 1 (r * r + r) and to the next square.
    for (int32_t a = 0; a <= 32768; ++a)
        for (int32_t b : {0, 1, 2, 7, 100})
            if (a + b <= 32768)
                for (int32_t d : {-1, 0, 1})
                    check(a + d, b);
    for (int64_t r = 1; r < 32768; r += 37) {
        const int64_t target = r * r + r;
        // Splits r * r + r into two squares: a * a takes about half and b * b the rest without
        // exceeding it. Using b and then b + 1 lands on both sides of the turning point. Up to r
        // of about 23170 no halving interferes.
        const int32_t a = int32_t(std::sqrt(double(target) / 2));
        const int64_t rest = target - int64_t(a) * a;
        const int32_t b = int32_t(std::sqrt(double(rest)));
        check(a, b);
        check(-a, b + 1);
    }
    // Every size of vector, through the shift bounds, and the extremes.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        // Picking the number of bits first spreads the lengths evenly. Plain 32-bit draws would
        // nearly always be huge and leave the small shifts untested.
        const int bits = int(next() % 32);
        const int32_t x = int32_t(uint32_t(next()) >> (31 - bits)) * (next() & 1 ? -1 : 1);
        const int32_t y = int32_t(uint32_t(next()) >> (31 - int(next() % 32)));
        check(x, y);
        check(y, x);
    }
    for (int32_t x : {INT32_MIN, INT32_MIN + 1, INT32_MAX, -1, 0, 1, 16384, 32768, 32769, 65536})
        for (int32_t y : {INT32_MIN, INT32_MAX, 0, 1, 32767, 32768})
            check(x, y);
}

TEST(PodFloat, ProgramWidePiIsOneAboveTheTrigonometrysPi) {
    // Pi * 4096 is 12867.96. The constant built from a double gets 12868, while the trigonometry
    // uses 12867. Code that reduces or compares angles must use the latter, or it drifts by two
    // raws per turn.
    EXPECT_EQ(ZRPi.GetRaw(), 12868);
    EXPECT_EQ(CPodFloat::kTrigPiRaw, 12867);
    EXPECT_EQ(CPodFloat::kTrigTurnRaw, 25734);
    // The bombard area factor: pi * 10.0 = raw 128680.
    EXPECT_EQ((ZRPi * CPodFloat(10.0)).GetRaw(), 128680);
}

TEST(PodLongFloat, Conversions) {
    EXPECT_EQ(CPodLongFloat(3).GetRaw(), 3 * 65536);
    EXPECT_EQ(CPodLongFloat(-0.5).GetRaw(), -32767);  // the half moves toward zero
    EXPECT_EQ(CPodLongFloat(CPodFloat(40000.0)), CPodLongFloat(40000));
    // Going from 12 to 16 fraction bits multiplies the raw by 16 and loses nothing; the way back
    // drops four bits and rounds down.
    EXPECT_EQ(CPodLongFloat(PodFloatRaw(-1024)).GetRaw(), -16384);
    EXPECT_EQ(CPodLongFloat::FromRaw(-1).ToPodFloat().GetRaw(), -1);  // arithmetic shift
    EXPECT_EQ(CPodLongFloat::FromRaw(-1).ToInt(), -1);
    EXPECT_EQ(CPodLongFloat(7.75).ToInt(), 7);
    EXPECT_EQ(CPodLongFloat::FromRaw(int64_t{1} << 48).ToInt(), 0);  // low 32 bits of 2^32
    EXPECT_EQ(static_cast<CPodFloat>(CPodLongFloat(2.5)), CPodFloat(2.5));
}

TEST(PodLongFloat, SumsQuotientsAndComparisons) {
    EXPECT_EQ(CPodLongFloat(2) + CPodLongFloat(3), CPodLongFloat(5));
    EXPECT_EQ(CPodLongFloat(2) - CPodLongFloat(3), CPodLongFloat(-1));
    EXPECT_EQ((-CPodLongFloat::FromRaw(INT64_MIN)).GetRaw(), INT64_MIN);
    EXPECT_EQ((CPodLongFloat(1) / CPodLongFloat(3)).GetRaw(), 21845);
    EXPECT_EQ((CPodLongFloat(-1) / CPodLongFloat(3)).GetRaw(), -21845);
    EXPECT_EQ((CPodLongFloat(1) / CPodLongFloat()).GetRaw(), 0);
    // The dividend is shifted up by 16 and becomes INT64_MIN, so dividing by -1 meets the 64-bit
    // form of the overflow and must wrap as well.
    EXPECT_EQ((CPodLongFloat::FromRaw(INT64_MIN >> 16) / CPodLongFloat::FromRaw(-1)).GetRaw(), INT64_MIN);
    CPodLongFloat acc;
    acc += CPodLongFloat(4);
    acc -= CPodLongFloat(1);
    EXPECT_EQ(acc, CPodLongFloat(3));
    EXPECT_LT(CPodLongFloat(-1), CPodLongFloat());
    EXPECT_EQ(Max(CPodLongFloat(1), CPodLongFloat(2)), CPodLongFloat(2));
}

TEST(PodLongFloat, ProductTakesItsPathByBitLengths) {
    auto P = [](int64_t a, int64_t b) { return (CPodLongFloat::FromRaw(a) * CPodLongFloat::FromRaw(b)).GetRaw(); };
    // Small: exact product >> 16.
    EXPECT_EQ(P(2 * 65536, 3 * 65536), 6 * 65536);
    EXPECT_EQ(P(-2 * 65536, 3 * 65536), -6 * 65536);
    EXPECT_EQ(P(1, 65535), 0);
    // A plain shift of -65535 would give -1, as the 32-bit type does; here the sign is put on
    // afterwards and the result is 0.
    EXPECT_EQ(P(-1, 65535), 0);  // magnitudes are multiplied, then negated
    // Medium: the longer operand drops its fraction first.
    EXPECT_EQ(P(1000000LL * 65536 + 1, 3 * 65536), 3000000LL * 65536);
    // An exact product would be 3 raws larger; the lone low bit is lost with the fraction. Which
    // operand is the longer one decides, not its position, so both orders agree.
    EXPECT_EQ(P(3 * 65536, 1000000LL * 65536 + 1), 3000000LL * 65536);
    // Large: both drop their fractions.
    EXPECT_EQ(P((int64_t{1} << 40) + 0xFFFF, int64_t{1} << 35), int64_t{1} << 59);
    // Too large: the low 64 bits of the product.
    EXPECT_EQ(P(int64_t{1} << 50, int64_t{1} << 40), 0);
    // Multiplying in place must give the same result as the plain product: 3 * 0.5 is exactly 1.5.
    CPodLongFloat x(3);
    x *= CPodLongFloat(0.5);
    EXPECT_EQ(x, CPodLongFloat(1.5));
}

TEST(PodLongFloat, SquareRoots) {
    // Unlike ISqrt, the 64-bit root rounds down: 8 gives 2 here but 3 there, so the two cannot
    // replace each other.
    EXPECT_EQ(ISqrt64(8), 2u);
    EXPECT_EQ(ISqrt64(48), 6u);
    EXPECT_EQ(ISqrt64(49), 7u);
    EXPECT_EQ(ISqrt64(0), 0u);
    EXPECT_EQ(ISqrt64(-9), 0u);
    EXPECT_EQ(ISqrt64(INT64_MAX), 3037000499u);
    for (int64_t n = 1; n > 0 && n < INT64_MAX / 5; n = n * 5 / 3 + 11) {
        const uint64_t r = ISqrt64(n);
        // Together the two checks say that r * r <= n < (r + 1) * (r + 1), the exact definition of
        // the rounded-down root.
        EXPECT_LE(r * r, static_cast<uint64_t>(n)) << n;
        EXPECT_GT((r + 1) * (r + 1), static_cast<uint64_t>(n)) << n;
    }
    EXPECT_EQ(CPodLongFloat::Sqrt(CPodLongFloat(4)), CPodLongFloat(2));
    EXPECT_EQ(CPodLongFloat::Sqrt(CPodLongFloat(2)).GetRaw(), 92672);  // 362 << 8
    EXPECT_EQ(CPodLongFloat::Sqrt(CPodLongFloat(-4)).GetRaw(), 0);
    // Raw 2^32 has the root 2^16, shifted up by 8 to 2^24, which is 256.0. The result keeps just
    // 32 bits, and a root of 2^24 would already shift to 2^32.
    EXPECT_EQ(CPodLongFloat::Sqrt(CPodLongFloat(65536)), CPodLongFloat(256));
    // From 2^32 on the shifted root loses its top bits.
    EXPECT_EQ(CPodLongFloat::Sqrt(CPodLongFloat::FromRaw(int64_t{1} << 48)).GetRaw(), 0);
}

} // namespace
