/*
 * Checks the text helpers of the media layer against tables of literal inputs: numbers and
 * percentages in both directions, splitting at separators, the text of a system error, and the
 * handing out of command ids. The integer reader leaves its output alone when it refuses a text,
 * while the real and percentage readers write 0. The number writers return a pointer into a buffer
 * shared by later calls on the same thread, so a result needed for longer is copied first.
 */
#include "display/media/text/CommandIdPool.h"
#include "display/media/text/LastSystemError.h"
#include "display/media/text/TextConversions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST(TextConversions, TextToIntTakesOneSignedDecimalNumberInThe32BitRange)
{
    struct Case {
        const char* text;
        bool read;
        std::int32_t value;
    };
    const Case cases[] = {
        {"  -42  ", true, -42},
        {"17", true, 17},
        {"\t007\n", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"4 2", false, 0},
        {"+4", false, 0},
        {"4x", false, 0},
        {"- 4", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999", false, 0}, // wraps in the scanner: refused
        {"4294967338", false, 0},  // would wrap to 42
    };
    for (const Case& c : cases) {
        // No case reads as 1234, so finding it afterwards proves that a refused text did not touch
        // the output.
        std::int32_t value = 1234;
        EXPECT_EQ(TextToInt(c.text, value), c.read) << '"' << c.text << '"';
        EXPECT_EQ(value, c.read ? c.value : 1234) << '"' << c.text << '"';
    }
    std::int32_t untouched = 5;
    EXPECT_FALSE(TextToInt(nullptr, untouched));
    EXPECT_EQ(untouched, 5);
}

TEST(TextConversions, NumbersBecomeTextInOneBufferPerThread)
{
    EXPECT_STREQ(IntToText(-17), "-17");
    EXPECT_STREQ(IntToText(INT32_MIN), "-2147483648");
    struct Case {
        double value;
        const char* text;
    };
    // 1e-7 is too small for the decimals kept and gives "0.0", while 1.0625 keeps all four of its
    // own; one digit stays after the point even for whole numbers.
    for (const Case& c : {Case{0, "0.0"}, Case{10, "10.0"}, Case{0.125, "0.125"}, Case{2.5, "2.5"},
                          Case{-3, "-3.0"}, Case{1e-7, "0.0"}, Case{1.0625, "1.0625"}})
        EXPECT_STREQ(RealToText(c.value), c.text) << c.value;
    EXPECT_STREQ(PercentToText(0.125), "12.5");
    EXPECT_STREQ(PercentToText(0.5), "50.0");
    EXPECT_STREQ(PercentToText(0.123456), "12.35");

    // the largest numbers fit whole
    const std::string huge = RealToText(1e300);
    // 1e300 has 301 digits before the point, and ".0" makes 303. The longest case adds a sign to
    // 309 digits: 1 + 309 + 2 = 312.
    EXPECT_EQ(huge.size(), 303u);
    EXPECT_EQ(huge.substr(huge.size() - 2), ".0");
    EXPECT_EQ(std::strlen(RealToText(-DBL_MAX)), 312u);

    // each thread has its own buffer
    const char* mine = IntToText(1);
    // Copied inside the thread, since a buffer that belongs to it cannot be relied on once it has
    // ended.
    std::string theirs;
    std::thread([&] { theirs = IntToText(2); }).join();
    EXPECT_STREQ(mine, "1");
    EXPECT_EQ(theirs, "2");
}

TEST(TextConversions, RealsAndPercentagesAreReadWithTheirFallback)
{
    double value = 9;
    // Unlike the integer reader, this one stops at the trailing "x" and keeps what came before:
    // 2.5e1 is 25.
    EXPECT_TRUE(TextToReal(" 2.5e1x", value));
    EXPECT_DOUBLE_EQ(value, 25);
    EXPECT_FALSE(TextToReal("abc", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(PercentTextToReal("12.5", value));
    EXPECT_DOUBLE_EQ(value, 0.125);
    value = 3;
    EXPECT_FALSE(PercentTextToReal("", value));
    EXPECT_EQ(value, 0);
}

TEST(TextConversions, SplitsAtEachSeparatorKeepingEmptyPieces)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Only the pair "\r\n" separates; a lone "\r" or "\n" stays in its piece. A separator at the
    // very end opens no further piece, so "a\r\n" gives one line.
    const Case cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"", {}},
        {"\r\n", {""}},
        {"one", {"one"}},
        {"a\nb\r\nc\r", {"a\nb", "c\r"}},
    };
    for (const Case& c : cases) {
        // The old entry must vanish in every case, even for the empty text, which has no line to
        // put in its place.
        std::vector<std::string> lines = {"left over"};
        SplitLines(c.text, lines);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    std::vector<std::string> fields;
    SplitTabs("name\t\t3\t", fields);
    EXPECT_EQ(fields, (std::vector<std::string>{"name", "", "3"}));
}

TEST(SystemText, NamesTheErrorOfTheLastCall)
{
    errno = 0;
    EXPECT_EQ(std::fopen("/nonexistent-folder/x", "r"), nullptr);
    const LastSystemError error(errno);
    EXPECT_EQ(error.GetText(), std::strerror(ENOENT));
    EXPECT_FALSE(error.GetText().empty());
}

TEST(CommandIds, ThePoolHandsOutBlocksOnceAndNeverTakesThemBack)
{
    CommandIdPool pool(CommandIdPool::kFirst, CommandIdPool::kLast);
    std::int32_t first = 0;
    EXPECT_TRUE(pool.Take(2, first));
    EXPECT_EQ(first, 32881);
    EXPECT_TRUE(pool.Take(2, first));
    EXPECT_EQ(first, 32883);
    EXPECT_TRUE(pool.GiveBack(32881));
    // Asking for 0 ids succeeds and reports the next free one, 32885, without using it up. The
    // pair given back just before is not offered again.
    EXPECT_TRUE(pool.Take(0, first));
    EXPECT_EQ(first, 32885);
    // exactly what is left succeeds, one more fails
    EXPECT_FALSE(pool.Take(33999 - 32885 + 2, first));
    EXPECT_EQ(first, 32885);
    EXPECT_TRUE(pool.Take(33999 - 32885 + 1, first));
    EXPECT_FALSE(pool.Take(1, first));
    EXPECT_FALSE(pool.Take(-5, first));
    EXPECT_EQ(&CommandIdPool::GetInstance(), &CommandIdPool::GetInstance());
}
