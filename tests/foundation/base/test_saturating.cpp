#include "foundation/base/Saturating.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

namespace {

// The sums stop where the 64-bit sums clamped to 32 bits stop: at either end,
// just inside, exactly on and just past it, from both sides, and for terms of
// one and of the other sign meeting there.
TEST(SaturatingTest, EachSumStopsWhereTheWideSumStops)
{
    struct Case {
        int32_t sum;
        int32_t term;
    };
    const Case cases[] = {
        {0, 0},
        {INT32_MAX, 0},
        {INT32_MIN, 0},
        {INT32_MAX, 1},
        {INT32_MAX - 1, 1},
        {INT32_MAX - 1, 2},
        {INT32_MAX, INT32_MAX},
        {INT32_MIN, -1},
        {INT32_MIN + 1, -1},
        {INT32_MIN + 1, -2},
        {INT32_MIN, INT32_MIN},
        {INT32_MAX, INT32_MIN},
        {INT32_MIN, INT32_MAX},
        {INT32_MAX, -1},
        {INT32_MIN, 1},
        {1 << 30, 1 << 30},
        {-(1 << 30), -(1 << 30) - 1},
        {-5, 3},
    };
    constexpr int kCount = sizeof cases / sizeof cases[0];
    int32_t sums[kCount];
    int32_t terms[kCount];
    for (int k = 0; k < kCount; ++k) {
        sums[k] = cases[k].sum;
        terms[k] = cases[k].term;
    }
    AddEachSaturated(sums, terms);
    for (int k = 0; k < kCount; ++k)
        EXPECT_EQ(sums[k], SaturateToInt32(int64_t(cases[k].sum) + cases[k].term))
            << cases[k].sum << " + " << cases[k].term;

    // Long runs of random terms near the ends keep to the wide sums.
    std::mt19937 random(77);
    int32_t run[8] = {};
    int64_t wide[8] = {};
    for (int step = 0; step < 2000; ++step) {
        int32_t next[8];
        for (int k = 0; k < 8; ++k) {
            next[k] = int32_t(random());
            wide[k] = SaturateToInt32(wide[k] + next[k]);
        }
        AddEachSaturated(run, next);
        for (int k = 0; k < 8; ++k)
            ASSERT_EQ(run[k], wide[k]) << "step " << step << " lane " << k;
    }
}

// The form that adds one set of terms to two sums stops each as the one-sum
// form does, the second sum starting elsewhere than the first.
TEST(SaturatingTest, TwoSumsOfTheSameTermsEachStopWhereTheWideSumStops)
{
    std::mt19937 random(91);
    const int32_t ends[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    int32_t first[8] = {};
    int32_t second[8];
    int64_t wideFirst[8] = {};
    int64_t wideSecond[8];
    for (int k = 0; k < 8; ++k)
        wideSecond[k] = second[k] = ends[k % 7];
    for (int step = 0; step < 2000; ++step) {
        int32_t terms[8];
        for (int k = 0; k < 8; ++k) {
            // Terms at the ends as well as anywhere.
            terms[k] = step % 5 == 0 ? ends[random() % 7] : int32_t(random());
            wideFirst[k] = SaturateToInt32(wideFirst[k] + terms[k]);
            wideSecond[k] = SaturateToInt32(wideSecond[k] + terms[k]);
        }
        AddEachSaturated(first, second, terms);
        for (int k = 0; k < 8; ++k) {
            ASSERT_EQ(first[k], wideFirst[k]) << "step " << step << " lane " << k;
            ASSERT_EQ(second[k], wideSecond[k]) << "step " << step << " lane " << k;
        }
    }
}

} // namespace
