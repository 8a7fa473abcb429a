/*
 * Checks a duration held as an unsigned count of minutes: its parts, wrapping arithmetic, two text
 * forms and two ways of reading text. Parse is strict and leaves the value alone on failure, while
 * SetFromText takes whatever numbers it can find and always sets a result in the cases here.
 */
#include "foundation/base/ZRDuration.h"

#include <gtest/gtest.h>

TEST(ZRDuration, ConstructionAndParts)
{
    EXPECT_EQ(ZRDuration().GetMinutes(), 0u);
    ZRDuration d(1, 2, 5);
    // 1 * 1440 + 2 * 60 + 5 = 1565.
    EXPECT_EQ(d.GetMinutes(), 1565u);
    EXPECT_EQ(d.GetDays(), 1u);
    EXPECT_EQ(d.GetHours(), 26u); // total hours
    d.Set(0, 0, 59);
    EXPECT_EQ(d.GetMinutes(), 59u);
}

TEST(ZRDuration, ArithmeticWraps)
{
    ZRDuration a(10), b(20);
    EXPECT_EQ((a - b).GetMinutes(), 0xFFFFFFF6u);
    EXPECT_EQ((a + b).GetMinutes(), 30u);
    a += b;
    EXPECT_EQ(a.GetMinutes(), 30u);
    // 30 - 31 wraps to the largest count, which then compares above 20.
    a -= ZRDuration(31);
    EXPECT_EQ(a.GetMinutes(), 0xFFFFFFFFu);
    EXPECT_TRUE(a > b); // unsigned
    EXPECT_TRUE(b <= b && b >= b && b == ZRDuration(20) && b != a);
}

TEST(ZRDuration, ShortText)
{
    struct Case {
        uint32_t minutes;
        const char* text;
    };
    // Days take at least two digits and grow as needed. The largest count, 4294967295, is 2982616
    // days and 255 minutes, or 04:15.
    const Case cases[] = {{0, "00:00:00"},          {1565, "01:02:05"},
                          {150 * 1440, "150:00:00"}, {9 * 1440 + 23 * 60 + 59, "09:23:59"},
                          {10 * 1440, "10:00:00"},  {0xFFFFFFFFu, "2982616:04:15"}};
    for (const Case& c : cases) {
        std::string s;
        ZRDuration(c.minutes).GetShortText(s);
        EXPECT_EQ(s, c.text);
        EXPECT_STREQ(ZRDuration(c.minutes).GetShortTextCStr(), c.text);
    }
}

TEST(ZRDuration, LongText)
{
    struct Case {
        uint32_t minutes;
        const char* text;
    };
    // Days are shown even when zero, but zero hours or minutes are left out. Each unit drops its
    // plural ending at exactly 1.
    const Case cases[] = {{0, "0 days"},
                          {1, "0 days, 1 minute"},
                          {1500, "1 day, 1 hour"},
                          {61, "0 days, 1 hour, 1 minute"},
                          {2 * 1440 + 2 * 60 + 2, "2 days, 2 hours, 2 minutes"},
                          {1440 + 30, "1 day, 30 minutes"}};
    for (const Case& c : cases) {
        std::string s;
        ZRDuration(c.minutes).GetLongText(s);
        EXPECT_EQ(s, c.text);
    }
}

TEST(ZRDuration, StrictParse)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t minutes;
    };
    // Minutes need exactly two digits below 60, but hours may pass 23: "30:15" is 30 * 60 + 15 =
    // 1815. Blanks around the text are allowed.
    const Case cases[] = {
        {"  2:05 ", true, 125},  {"1:00:00", true, 1440},     {"30:15", true, 1815},
        {"0:00", true, 0},       {"1:25:59", true, 1440 + 25 * 60 + 59},
        {"2:5", false, 0},       {"2:60", false, 0},         {"1:2:3:45", false, 0},
        {"2:05x", false, 0},     {"", false, 0},             {"   ", false, 0},
        {":05", false, 0},       {"1:2:60", false, 0},       {"-1:05", false, 0},
        {"2:055", false, 0},     {"1::05", false, 0},
    };
    for (const Case& c : cases) {
        // 777 is a marker that a refused text must leave unchanged.
        ZRDuration d(777);
        EXPECT_EQ(d.Parse(c.text), c.ok) << c.text;
        EXPECT_EQ(d.GetMinutes(), c.ok ? c.minutes : 777u) << c.text;
    }
    ZRDuration d(5);
    EXPECT_FALSE(d.Parse(nullptr));
    EXPECT_EQ(d.GetMinutes(), 5u);
}

TEST(ZRDuration, LenientSetFromText)
{
    struct Case {
        const char* text;
        uint32_t minutes;
    };
    // How many numbers are found decides their meaning: one is minutes, two are hours and minutes,
    // three are days, hours and minutes. An empty number counts as zero, so "1 day" reads as 1, 0,
    // 0.
    const Case cases[] = {
        {"1:30", 90},
        {"2:01:30", 2 * 1440 + 60 + 30},
        {"", 0},
        {"45", 45},
        {"1:2:3:4", 1440 + 120 + 3}, // stops after the third number
        {" 5", 5},                   // the leading space makes an empty first number
        {"1 day", 1440},             // "1", then each letter ends an empty number
        {"::7", 7},
    };
    for (const Case& c : cases) {
        ZRDuration d(999);
        d.SetFromText(c.text);
        EXPECT_EQ(d.GetMinutes(), c.minutes) << c.text;
    }
}

TEST(ZRDuration, MinAndMaxAreUnsigned)
{
    // 1 - 2 wraps to 0xFFFFFFFF, the largest value and not a negative one.
    const ZRDuration small(5), wrapped(ZRDuration(1) - ZRDuration(2));
    EXPECT_EQ(Min(small, wrapped), small);
    EXPECT_EQ(Max(small, wrapped), wrapped);
    EXPECT_EQ(Max(small, ZRDuration(5)), small);
}
