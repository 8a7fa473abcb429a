#include "foundation/base/ZRRandom.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_default_constructible_v<ZRRandom>);

// Every test leaves the generator as a fresh program has it.
class ZRRandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        ZRRandom::SetSeed(0);
        ZRRandom::SetFlag(false);
    }
};

TEST_F(ZRRandomTest, ZeroSeedStaysZero) {
    ZRRandom::SetSeed(0);
    EXPECT_EQ(ZRRandom::Draw(), CPodFloat());
    EXPECT_EQ(ZRRandom::GetSeed(), 0);
    EXPECT_EQ(ZRRandom::DrawInt(10), 0);
    EXPECT_EQ(ZRRandom::GetSeed(), 0);
}

TEST_F(ZRRandomTest, SequenceFromSeed131313) {
    struct Step { int seed; int32_t raw; };
    // seed = (seed * 62089911 mod 2^32) & 0x7FFFFFFF; raw = (seed >> 16) * 4096 / 32767
    const Step steps[] = {
        {1364555335, 2602}, {263582401, 502}, {294089207, 560},
        {834125201, 1590},  {1580829863, 3015}, {2099622241, 4004},
    };
    ZRRandom::SetSeed(131313);
    for (const Step& s : steps) {
        EXPECT_EQ(ZRRandom::Draw().GetRaw(), s.raw);
        EXPECT_EQ(ZRRandom::GetSeed(), s.seed);
    }
    // A second run from the same seed draws the same numbers.
    ZRRandom::SetSeed(131313);
    for (const Step& s : steps) EXPECT_EQ(ZRRandom::Draw().GetRaw(), s.raw);
}

TEST_F(ZRRandomTest, TopValueIsSkippedSoADrawIsNeverOne) {
    // 781802348 * 62089911 gives 0x7FFF1234 (top 15 bits all ones), which is
    // drawn past to 1933282092.
    ZRRandom::SetSeed(781802348);
    EXPECT_EQ(ZRRandom::Draw().GetRaw(), 3687);
    EXPECT_EQ(ZRRandom::GetSeed(), 1933282092);
    ZRRandom::SetSeed(781802348);
    EXPECT_EQ(ZRRandom::DrawInt(5), 5);  // 3687 * 6 >> 12
}

TEST_F(ZRRandomTest, DrawsStayInRange) {
    ZRRandom::SetSeed(99);
    for (int i = 0; i < 20000; ++i) {
        const CPodFloat d = ZRRandom::Draw();
        ASSERT_GE(d.GetRaw(), 0);
        ASSERT_LT(d.GetRaw(), 4096);
        ASSERT_GE(ZRRandom::GetSeed(), 0);
        const int n = ZRRandom::DrawInt(6);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 6);
    }
}

TEST_F(ZRRandomTest, DrawIntAndDrawScaled) {
    ZRRandom::SetSeed(131313);
    // 2602 * 11 >> 12 = 6
    EXPECT_EQ(ZRRandom::DrawInt(10), 6);
    EXPECT_EQ(ZRRandom::GetSeed(), 1364555335);
    // DrawInt(0) is 0 and still advances the seed.
    EXPECT_EQ(ZRRandom::DrawInt(0), 0);
    EXPECT_EQ(ZRRandom::GetSeed(), 263582401);
    // 8.0 * raw 560 = raw 4480
    EXPECT_EQ(ZRRandom::DrawScaled(CPodFloat(8)).GetRaw(), 4480);
}

TEST_F(ZRRandomTest, Flag) {
    EXPECT_FALSE(ZRRandom::GetFlag());
    ZRRandom::SetFlag(true);
    EXPECT_TRUE(ZRRandom::GetFlag());
}

} // namespace
