/*
 * Exercises scanning helpers that take a cursor by reference and move it past what they accept.
 * The tests check the result and also where the cursor ends, because a refused read must leave it
 * in place for the caller's next attempt. The terminator can be matched but not passed.
 */
#include "foundation/base/TextScan.h"

#include <gtest/gtest.h>

TEST(TextScan, SkipSpaceMovesPastWhiteSpaceOnly)
{
    const char* text = " \t\r\n x";
    const char* p = text;
    EXPECT_TRUE(TextScan::SkipSpace(p));
    EXPECT_EQ(*p, 'x');
    EXPECT_TRUE(TextScan::SkipSpace(p));
    EXPECT_EQ(*p, 'x');
}

TEST(TextScan, ReadNumberCountsDigits)
{
    struct Case {
        const char* text;
        int count;
        bool ok;
        int32_t value;
        int consumed;
    };
    // A count of 0 takes as many digits as there are, a positive count exactly that many: "1234"
    // with 2 gives 12 and leaves "34", while "5" with 2 fails, consumes nothing and leaves v at
    // -1.
    const Case cases[] = {
        {"1234x", 0, true, 1234, 4}, {"1234", 2, true, 12, 2}, {"05", 2, true, 5, 2},
        {"5", 2, false, -1, 0},      {"x12", 0, false, -1, 0}, {"", 0, false, -1, 0},
        {"0", 0, true, 0, 1},
        // accumulated in 32 bits: 4294967296 wraps to 0
        {"4294967296", 0, true, 0, 10},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        int32_t v = -1;
        EXPECT_EQ(TextScan::ReadNumber(p, v, c.count), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(p - c.text, c.consumed) << c.text;
    }
}

TEST(TextScan, ReadCharAndExpect)
{
    const char* text = "a:";
    const char* p = text;
    char c = 0;
    EXPECT_TRUE(TextScan::ReadChar(p, c));
    EXPECT_EQ(c, 'a');
    EXPECT_FALSE(TextScan::Expect(p, ';'));
    EXPECT_EQ(p, text + 1);
    EXPECT_FALSE(TextScan::Expect(p, '\0'));
    EXPECT_TRUE(TextScan::Expect(p, ':'));
    EXPECT_FALSE(TextScan::ReadChar(p, c));
    EXPECT_TRUE(TextScan::Expect(p, '\0'));
    EXPECT_EQ(p, text + 2); // the terminator is never stepped over
}

TEST(TextScan, HighBytesAreNotSpaceOrDigits)
{
    // Both bytes are negative where char is signed.
    const char text[] = {static_cast<char>(0xA0), static_cast<char>(0xB2), 0};
    const char* p = text;
    int32_t v = 0;
    TextScan::SkipSpace(p);
    EXPECT_EQ(p, text);
    EXPECT_FALSE(TextScan::ReadNumber(p, v));
}
