/*
 * Checks the conversion between minute counts from 1 January 1904, calendar records and texts,
 * with the C library's calendar as the main reference. A date-time is an unsigned count whose
 * all-ones value stands for unset, which is why unset sorts last and wraps to zero. Text output
 * follows whichever service ZRDateTimeImp::GetInstance returns, so a service made by one test has
 * to be gone before another test compares texts. The file-local helpers build records, texts and
 * reference seconds.
 */
#include "foundation/base/Win32DateTime.h"
#include "foundation/base/ZRDateTime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

namespace {

// The C library's own calendar, as an independent reference: seconds of UTC
// civil time through timegm, texts through strftime in the "C" locale.
time_t ReferenceSeconds(int year, int month, int day, int hour, int minute)
{
    // Zeroing the structure first leaves seconds and the daylight flag at zero. The C structure
    // counts years from 1900 and months from 0, hence the two subtractions.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return timegm(&tm);
}

// Builds a record without checking it, so that tests can pass out-of-range fields on purpose. A
// call without a time means midnight, and dayOfWeek is not set here.
ZRCalendar Cal(int y, int mo, int d, int h = 0, int mi = 0)
{
    ZRCalendar c;
    c.year = static_cast<int16_t>(y);
    c.month = static_cast<int16_t>(mo);
    c.day = static_cast<int16_t>(d);
    c.hour = static_cast<int16_t>(h);
    c.minute = static_cast<int16_t>(mi);
    return c;
}

std::string Text(uint32_t minutes)
{
    std::string s;
    ZRDateTime(minutes).GetDateTimeText(s);
    return s;
}

} // namespace

TEST(ZRDateTime, KnownCounts)
{
    EXPECT_EQ(ZRDateTime(Cal(1904, 1, 1)).GetMinutes(), 0u);
    // 1904 to 1943 is 40 years with 10 leap days, or 14610 days. 14610 * 1440 + 8 * 60 = 21038880.
    EXPECT_EQ(ZRDateTime(Cal(1944, 1, 1, 8, 0)).GetMinutes(), 21038880u);
    ZRCalendar c;
    ZRDateTime(0u).GetCalendar(c);
    EXPECT_EQ(c.year, 1904);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.dayOfWeek, 6); // Friday
    EXPECT_EQ(Text(0), "01 Jan 1904 00:00");
    const ZRDateTime dday(Cal(1944, 6, 5, 6, 30));
    EXPECT_EQ(Text(dday.GetMinutes()), "05 Jun 1944 06:30");
    std::string s;
    dday.GetLongText(s);
    EXPECT_EQ(s, "06:30, Monday 05 June 1944");
    EXPECT_EQ(dday.GetHour(), 6);
    EXPECT_EQ(dday.GetMinute(), 30);
    EXPECT_STREQ(dday.GetDateTimeTextCStr(), "05 Jun 1944 06:30");
}

// Every day of 1904..2030, each at a different minute, against the C library.
TEST(ZRDateTime, EveryDayOfTheRangeMatchesTheReferenceCalendar)
{
    // A null locale only asks for the current name. It is copied into a string because a later
    // setlocale call may overwrite the returned buffer.
    const char* old = std::setlocale(LC_TIME, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_TIME, "C");
    const time_t epoch = ReferenceSeconds(1904, 1, 1, 0, 0);
    int checked = 0, leapDays = 0;
    uint32_t previous = 0;
    for (int y = 1904; y <= 2030; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= Win32DateTime::DaysInMonth(y, m); ++d) {
                // Hour and minute are derived from the date, so they vary without a further loop.
                // 1 January 1904 gets hour 1906 % 24 = 10 and minute 13329 % 60 = 9.
                const int hour = (y + m + d) % 24;
                const int minute = (y * 7 + d) % 60;
                const time_t t = ReferenceSeconds(y, m, d, hour, minute);
                // Both times fall on whole minutes, so the division loses nothing.
                const uint32_t expected = static_cast<uint32_t>((t - epoch) / 60);
                const ZRDateTime dt(Cal(y, m, d, hour, minute));
                ASSERT_EQ(dt.GetMinutes(), expected) << y << "-" << m << "-" << d;
                // Later days must give strictly larger counts. The first day has no predecessor,
                // so it is let through.
                ASSERT_TRUE(checked == 0 || dt.GetMinutes() > previous);
                previous = dt.GetMinutes();

                std::tm tm{};
                gmtime_r(&t, &tm);
                ASSERT_EQ(tm.tm_mday, d) << "reference calendar disagrees on the day";
                ZRCalendar back;
                dt.GetCalendar(back);
                ASSERT_EQ(back.year, y);
                ASSERT_EQ(back.month, m);
                ASSERT_EQ(back.day, d);
                ASSERT_EQ(back.hour, hour);
                ASSERT_EQ(back.minute, minute);
                // tm_wday counts from Sunday as 0, whereas the record counts from Sunday as 1.
                ASSERT_EQ(back.dayOfWeek, tm.tm_wday + 1);

                char ref[64];
                std::strftime(ref, sizeof ref, "%d %b %Y %H:%M", &tm);
                ASSERT_EQ(Text(dt.GetMinutes()), ref);
                // The long form is compared on days 9, 18 and 27 of each month, and parsed back
                // with its weekday name included.
                if (d % 9 == 0) {
                    std::string s;
                    dt.GetLongText(s);
                    std::strftime(ref, sizeof ref, "%H:%M, %A %d %B %Y", &tm);
                    ASSERT_EQ(s, ref);
                    ASSERT_EQ(ZRDateTimeImp::GetInstance().ParseDateTime(s.c_str()), dt.GetMinutes());
                }
                ASSERT_EQ(ZRDateTimeImp::GetInstance().ParseDateTime(Text(dt.GetMinutes()).c_str()),
                          dt.GetMinutes());
                leapDays += (m == 2 && d == 29);
                ++checked;
            }
        }
    }
    std::setlocale(LC_TIME, saved.c_str());
    EXPECT_EQ(leapDays, 32); // 1904..2028, 2000 included
    EXPECT_EQ(checked, 127 * 365 + 32);
}

TEST(ZRDateTime, LeapYearRules)
{
    EXPECT_TRUE(Win32DateTime::IsLeapYear(1904));
    EXPECT_TRUE(Win32DateTime::IsLeapYear(2000));
    EXPECT_FALSE(Win32DateTime::IsLeapYear(1900));
    EXPECT_FALSE(Win32DateTime::IsLeapYear(2100));
    EXPECT_FALSE(Win32DateTime::IsLeapYear(1943));
    EXPECT_EQ(ZRDateTime(Cal(1900, 2, 29)).GetMinutes(), ZRDateTime::kUnset);
    // 29 February 2000 exists, so 1 March comes exactly one day, 1440 minutes, after it.
    EXPECT_EQ(ZRDateTime(Cal(2000, 2, 29)).GetMinutes() + 1440u,
              ZRDateTime(Cal(2000, 3, 1)).GetMinutes());
}

TEST(ZRDateTime, InvalidCalendarRecordsGiveTheUnsetValue)
{
    // Months, days, hours and minutes just outside their ranges, days the month does not have, and
    // a two-digit year. Each must give the unset value and not roll over into a neighbouring date.
    const ZRCalendar bad[] = {Cal(1944, 0, 1),  Cal(1944, 13, 1), Cal(1944, 4, 31),
                              Cal(1943, 2, 29), Cal(1944, 1, 0),  Cal(1944, 1, 1, 24),
                              Cal(1944, 1, 1, 0, 60), Cal(1944, 1, 1, -1), Cal(99, 1, 1)};
    for (const ZRCalendar& c : bad)
        EXPECT_EQ(ZRDateTime(c).GetMinutes(), ZRDateTime::kUnset) << c.year << "-" << c.month;
}

// Unset is also what a default-constructed value holds. Adding one minute wraps it to the epoch,
// and taking one from the epoch gives it back. Text 0x80000000 is -2^31 minutes when read as
// signed, some 4083 years before 1904 and so before year 1.
TEST(ZRDateTime, UnsetValueOrdersLastAndWraps)
{
    const ZRDateTime unset;
    EXPECT_EQ(unset.GetMinutes(), 0xFFFFFFFFu);
    EXPECT_GT(unset, ZRDateTime(Cal(2030, 12, 31, 23, 59)));
    EXPECT_EQ((unset + ZRDuration(1)).GetMinutes(), 0u);
    ZRDateTime t(0u);
    t -= ZRDuration(1);
    EXPECT_EQ(t, unset);
    // Counts read as signed minutes: the unset value shows as the minute before the epoch.
    EXPECT_EQ(Text(0xFFFFFFFFu), "31 Dec 1903 23:59");
    // Far beyond the platform's years, the text says so.
    EXPECT_EQ(Text(0x80000000u), "Invalid DateTime");
}

TEST(ZRDateTime, DifferenceAndComparisonsAreUnsigned)
{
    const ZRDateTime early(100u), late(250u);
    EXPECT_EQ(late.Difference(early).GetMinutes(), 150u);
    // 100 - 250 is -150, which wraps to 2^32 - 150.
    EXPECT_EQ((early - late).GetMinutes(), 0xFFFFFFFFu - 149u);
    EXPECT_TRUE(early < late && late > early && early <= early && late >= late);
    // A signed comparison would turn this round, since 0x80000000 would then be negative.
    EXPECT_TRUE(ZRDateTime(0x80000000u) > ZRDateTime(0x7FFFFFFFu));
    ZRDateTime t(early);
    t += ZRDuration(150);
    EXPECT_EQ(t, late);
    EXPECT_EQ((late - ZRDuration(150)), early);
}

TEST(ZRDateTime, MinAndMaxPutTheUnsetValueLast)
{
    const ZRDateTime t(100u), unset;
    // Both argument orders are tried, as unset must lose in Min and win in Max from either side.
    EXPECT_EQ(Min(t, unset), t);
    EXPECT_EQ(Min(unset, t), t);
    EXPECT_EQ(Max(t, unset), unset);
}

TEST(ZRDateTime, Clamp)
{
    const ZRDateTime low(10u), high(20u);
    struct Case {
        uint32_t in, out;
    };
    const Case cases[] = {{5, 10}, {10, 10}, {15, 15}, {20, 20}, {21, 20}, {0xFFFFFFFFu, 20}};
    for (const Case& c : cases) {
        ZRDateTime v(c.in);
        // Clamp changes its middle argument in place and both bounds are inclusive. An unset value
        // is above every bound, so it comes out as the upper one, here 20, and is no longer unset.
        Clamp(low, v, high);
        EXPECT_EQ(v.GetMinutes(), c.out) << c.in;
    }
}

TEST(ZRDateTime, ParsesTheTextsItShows)
{
    struct Case {
        const char* text;
        uint32_t minutes;
    };
    const uint32_t dday = ZRDateTime(Cal(1944, 6, 5, 6, 30)).GetMinutes();
    const uint32_t ddayMidnight = ZRDateTime(Cal(1944, 6, 5)).GetMinutes();
    // Letter case does not matter, and month and weekday names may be short or full. The time may
    // come before or after the date, and a missing time means midnight.
    const Case cases[] = {
        {"05 Jun 1944 06:30", dday},
        {"  5 june 1944 6:30  ", dday},
        {"06:30, Monday 05 June 1944", dday},
        {"06:30 5 JUN 1944", dday},
        {"Monday, 05 June 1944 06:30", dday},
        {"mon 05 Jun 1944, 06:30", dday},
        {"1944-06-05 06:30", dday},
        {"1944-6-5", ddayMidnight},
        {"05 Jun 1944", ddayMidnight},
        {"01 Jan 1904 00:00", 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ZRDateTime::IsValidText(c.text)) << c.text;
        ZRDateTime t;
        t.SetFromText(c.text);
        EXPECT_EQ(t.GetMinutes(), c.minutes) << c.text;
    }
}

TEST(ZRDateTime, RefusesTextsThatDoNotParseOrLieOutsideTheYears)
{
    // Validity needs both a complete parse and a date within 1904 to 2030. Minutes need two
    // digits, names must be the short or the full form, and a weekday has to agree with its date.
    const char* bad[] = {
        "",
        "   ",
        "06:30",                    // a time alone is not a date-time
        "05 Jun 1944 24:00",
        "05 Jun 1944 06:60",
        "05 Jun 1944 6:5",
        "31 Jun 1944",
        "29 Feb 1943",
        "05 Juni 1944",
        "05 Ju 1944",
        "Tuesday 05 June 1944",     // the wrong weekday
        "05 Jun 44",
        "05 Jun 1944 06:30 x",
        "05Jun1944",
        "1944/06/05",
        "01 Jan 2031 00:00",        // parses, but after the last year
        "31 Dec 1903 23:59",        // before the first
        "2031-01-01",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(ZRDateTime::IsValidText(text)) << text;
    }
    EXPECT_FALSE(ZRDateTime::IsValidText(nullptr));
    EXPECT_TRUE(ZRDateTime::IsValidText("31 Dec 2030 23:59"));
    ZRDateTime t(5u);
    // A text that fails to parse replaces the old count with unset; the 5 does not survive.
    t.SetFromText("not a date");
    EXPECT_EQ(t.GetMinutes(), ZRDateTime::kUnset);
}

TEST(Win32DateTime, OtherSlots)
{
    ZRDateTimeImp& imp = ZRDateTimeImp::GetInstance();
    const uint32_t dday = ZRDateTime(Cal(1944, 6, 5, 6, 30)).GetMinutes();
    std::string s;
    imp.GetDateText(dday, s);
    EXPECT_EQ(s, "05 Jun 1944");
    // The string still holds the date, so this also shows that the getter replaces its contents
    // and does not append.
    imp.GetTimeText(dday, s);
    EXPECT_EQ(s, "06:30");
    // ParseDate gives the count at midnight, 6 * 60 + 30 = 390 minutes before the full date-time.
    EXPECT_EQ(imp.ParseDate("05 Jun 1944"), dday - 390u);
    // A date followed by a time is refused here, although ParseDateTime accepts the same text.
    EXPECT_EQ(imp.ParseDate("05 Jun 1944 06:30"), ZRDateTimeImp::kInvalid);
    EXPECT_EQ(imp.ParseTime("06:30"), 390u);
    EXPECT_EQ(imp.ParseTime("05 Jun 1944"), ZRDateTimeImp::kInvalid);
    // The validity checks apply the last year as well as the syntax, so the next day fails.
    EXPECT_TRUE(imp.IsValidDate("31 Dec 2030"));
    EXPECT_FALSE(imp.IsValidDate("01 Jan 2031"));
    EXPECT_TRUE(imp.IsValidTime("23:59"));
    EXPECT_FALSE(imp.IsValidTime("24:00"));
    // Years beyond the valid range still parse to a wrapped count.
    EXPECT_NE(imp.ParseDateTime("01 Jan 2031 00:00"), ZRDateTimeImp::kInvalid);
}

namespace {
// Overrides a single text method, so that its fixed answer reveals which service was asked.
class FixedService : public Win32DateTime {
public:
    void GetDateTimeText(uint32_t, std::string& text) override { text = "fixed"; }
};
} // namespace

TEST(ZRDateTimeImp, AServiceRegistersWhileItLives)
{
    {
        // Constructing a service makes it the current one. Leaving the block destroys it, after
        // which the ordinary text has to come back.
        FixedService fixed;
        EXPECT_EQ(&ZRDateTimeImp::GetInstance(), &fixed);
        EXPECT_EQ(Text(0), "fixed");
    }
    EXPECT_EQ(Text(0), "01 Jan 1904 00:00");
}

// Texts come from users and files: no byte sequence may read past the end,
// and whatever is accepted shows again as the same date-time.
TEST(ZRDateTime, ArbitraryTextsAreReadSafely)
{
    // Whole dates and valid fragments are mixed with stray punctuation and a byte outside ASCII,
    // so random joins are sometimes accepted and often not.
    const char* const pieces[] = {"05", " ", "Jun", "1944", "06:30", ":", ",", "-", "12", "Monday",
                                  "2030", "1904", "x", "\xE9", "\t", "31", "Feb", "29", "7", "Dec",
                                  "05 Jun 1944", "1944-02-29", "29 Feb 1944", "Friday 1 Jan 1904"};
    const int pieceCount = sizeof pieces / sizeof pieces[0];
    // The fixed seed makes each run try the same texts. The high bits are used because the low
    // bits of such a generator repeat after short cycles.
    uint32_t seed = 12345;
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        seed = seed * 1103515245u + 12345u;
        // Zero to seven pieces, so the empty text is tried too.
        const int length = static_cast<int>((seed >> 16) % 8);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % pieceCount];
        }
        ZRDuration d;
        // The results are ignored: these calls only have to get through arbitrary input.
        d.Parse(text.c_str());
        d.SetFromText(text.c_str());
        if (ZRDateTime::IsValidText(text.c_str())) {
            ZRDateTime t;
            t.SetFromText(text.c_str());
            ZRDateTime again;
            again.SetFromText(t.GetDateTimeTextCStr());
            EXPECT_EQ(again, t) << text;
            ++accepted;
        }
    }
    // Without an accepted text the round trip above would never have been tested.
    EXPECT_GT(accepted, 0);
}
