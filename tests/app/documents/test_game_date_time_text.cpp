// Game times as the player reads and types them: day 1 is the scenario's
// start day, whatever the hour it starts at.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/documents/GameDateTimeText.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "scenario/model/ScenScenario.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::At;

// The start at 06:30 lies well after midnight, so a count of days from the start itself would
// differ from one by calendar day. The functions under test are handed no scenario; they take the
// day from the current one, which the builder supplies.
class GameDateTimeText : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        builder.Settings("Text", At(1944, 6, 6, 6, 30), At(1944, 6, 9, 6, 30));
    }
    scentest::ScenarioBuilder builder;
};

TEST_F(GameDateTimeText, FormatsDaysFromTheStartDaysMidnight)
{
    EXPECT_STREQ(FormatGameDateTime(At(1944, 6, 6, 0, 0)), "D1, 00:00");
    EXPECT_STREQ(FormatGameDateTime(At(1944, 6, 6, 6, 30)), "D1, 06:30");
    EXPECT_STREQ(FormatGameDateTime(At(1944, 6, 8, 23, 59)), "D3, 23:59");
    // One minute before day 1's midnight there is no day number to give, so the text is empty
    // rather than a day 0.
    EXPECT_STREQ(FormatGameDateTime(At(1944, 6, 5, 23, 59)), "");
}

TEST_F(GameDateTimeText, EachThreadFormatsIntoItsOwnText)
{
    // The pointer is held while another thread formats. With a text shared by both threads it
    // would read "D3, 08:10" by the time it is compared.
    const char* mine = FormatGameDateTime(At(1944, 6, 7, 7, 5));
    std::string other;
    std::thread thread([&other] { other = FormatGameDateTime(At(1944, 6, 8, 8, 10)); });
    thread.join();
    EXPECT_EQ(other, "D3, 08:10");
    EXPECT_STREQ(mine, "D2, 07:05");
}

TEST_F(GameDateTimeText, ParsesDayAndTimeWithSpacesAroundEveryPart)
{
    struct Case {
        const char* text;
        bool accepted;
        ZRDateTime time;
    };
    const Case cases[] = {
        {"D1, 00:00", true, At(1944, 6, 6, 0, 0)},
        {"d 2 , 7 : 05", true, At(1944, 6, 7, 7, 5)},
        {"  D3,23:59  ", true, At(1944, 6, 8, 23, 59)},
        {"D0, 07:05", false, {}},
        {"D2, 24:00", false, {}},
        {"D2, 07:60", false, {}},
        {"D2, 07:05x", false, {}},
        {"D2 07:05", false, {}},
        {"X2, 07:05", false, {}},
        {"D2, 07", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that a refused text leaves the caller's time untouched.
        ZRDateTime time(12345);
        EXPECT_EQ(ParseGameDateTime(c.text, time), c.accepted) << c.text;
        EXPECT_EQ(time, c.accepted ? c.time : ZRDateTime(12345)) << c.text;
    }
}

// A day far beyond the clock's range would multiply past its 32 bits and come
// back round to an early time; the scanner's own 32-bit value wraps too.
TEST_F(GameDateTimeText, RefusesADayPastTheClocksLastPlayableMinute)
{
    ZRDateTime time(12345);
    EXPECT_FALSE(ParseGameDateTime("D99999999, 00:00", time));
    // 4294967297 is 2^32 + 1 and would wrap to day 1; the 4294967296 hours below would wrap to 0
    // and read as 00:00.
    EXPECT_FALSE(ParseGameDateTime("D4294967297, 00:00", time));
    EXPECT_FALSE(ParseGameDateTime("D1, 4294967296:00", time));
    EXPECT_EQ(time, ZRDateTime(12345));
    // The last playable day is still a day, and leading zeros are no digits.
    const uint32_t lastDay = (ScenScenario::kLastPlayableMinute - At(1944, 6, 6, 0, 0).GetMinutes()) / 1440 + 1;
    // The division drops the part day and the 1 is added because day 1 has offset 0: 1439 minutes
    // past midnight still give day 1, 1440 give day 2.
    const std::string last = "D" + std::to_string(lastDay) + ", 00:00";
    ASSERT_TRUE(ParseGameDateTime(last.c_str(), time)) << last;
    EXPECT_LE(time.GetMinutes(), ScenScenario::kLastPlayableMinute);
    const std::string past = "D" + std::to_string(lastDay + 1) + ", 00:00";
    EXPECT_FALSE(ParseGameDateTime(past.c_str(), time)) << past;
    EXPECT_TRUE(ParseGameDateTime("D0000000000002, 00:00", time));
    EXPECT_EQ(time, At(1944, 6, 7, 0, 0));
}

TEST_F(GameDateTimeText, ParsesSpansOfHoursOrDays)
{
    ZRDuration span;
    ASSERT_TRUE(ParseGameDuration("1:05", span));
    EXPECT_EQ(span.GetMinutes(), 65u);
    ASSERT_TRUE(ParseGameDuration("2:03:07", span));
    // Three parts are days, hours and minutes, 2880 + 180 + 7 = 3067; two parts are hours and
    // minutes.
    EXPECT_EQ(span.GetMinutes(), 2u * 1440 + 3 * 60 + 7);
    EXPECT_FALSE(ParseGameDuration("1:60", span));
    // The refused "1:60" has left the earlier span in place.
    EXPECT_EQ(span.GetMinutes(), 2u * 1440 + 3 * 60 + 7);
}

TEST(GameDateTimeTextWithoutScenario, GivesNoTextAndParsesNothing)
{
    // The fixture's builder ends with each of its tests, so no scenario should be current here.
    ASSERT_EQ(ScenScenario::Get(), nullptr);
    EXPECT_STREQ(FormatGameDateTime(ZRDateTime(1000)), "");
    ZRDateTime time(7);
    EXPECT_FALSE(ParseGameDateTime("D1, 00:00", time));
    EXPECT_EQ(time, ZRDateTime(7));
}

} // namespace
