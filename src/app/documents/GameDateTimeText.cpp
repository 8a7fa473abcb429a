/*
 * Turns clock times into the player's day-and-time text and back again. Both directions count from
 * midnight of the scenario's start day, worked out afresh on each call, so they agree on which
 * date is day 1; without a scenario one gives empty text and the other fails.
 */
#include "app/documents/GameDateTimeText.h"

#include <cstdint>
#include <cstdio>

#include "foundation/base/TextScan.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "scenario/model/ScenScenario.h"

namespace {

constexpr uint32_t kMinutesPerDay = 1440;
// More digits than this may have wrapped in the scanner's 32-bit value; no day,
// hour or minute of the clock's range needs them.
constexpr int kMaxSignificantDigits = 9;

// A scenario that starts at 06:30 still has its day 1 begin at 00:00 of that date.
bool StartMidnight(ZRDateTime& midnight)
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return false;
    ZRCalendar calendar;
    scenario->GetStartTime().GetCalendar(calendar);
    calendar.hour = 0;
    calendar.minute = 0;
    midnight = ZRDateTime(calendar);
    return true;
}

// Leading zeros do not count towards the limit: "0000000007" reads as 7, while ten significant
// digits are refused. The position may have moved even when the result is false.
bool ReadPart(const char*& pos, int32_t& value)
{
    TextScan::SkipSpace(pos);
    const char* start = pos;
    if (!TextScan::ReadNumber(pos, value))
        return false;
    while (start < pos && *start == '0')
        ++start;
    return pos - start <= kMaxSignificantDigits;
}

bool Expect(const char*& pos, char c)
{
    TextScan::SkipSpace(pos);
    return TextScan::Expect(pos, c);
}

} // namespace

const char* FormatGameDateTime(const ZRDateTime& time)
{
    thread_local char text[128];
    text[0] = '\0';
    ZRDateTime midnight;
    if (!StartMidnight(midnight) || time < midnight)
        return text;
    ZRCalendar calendar;
    time.GetCalendar(calendar);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", calendar.hour, calendar.minute);
    // After a 06:30 start, 07:05 on the next date is one whole day past the first midnight, so the
    // day is 1 + 1: "D2, 07:05".
    std::snprintf(text, sizeof text, "D%u, %s", (time - midnight).GetDays() + 1, clock);
    return text;
}

bool ParseGameDateTime(const char* text, ZRDateTime& time)
{
    if (!text)
        return false;
    const char* pos = text;
    char letter = 0;
    int32_t day = 0, hour = 0, minute = 0;
    TextScan::SkipSpace(pos);
    if (!TextScan::ReadChar(pos, letter) || (letter != 'd' && letter != 'D'))
        return false;
    if (!ReadPart(pos, day) || day < 1 || !Expect(pos, ',') || !ReadPart(pos, hour) || hour < 0 || hour > 23 ||
        !Expect(pos, ':') || !ReadPart(pos, minute) || minute < 0 || minute > 59 || !Expect(pos, '\0'))
        return false;
    ZRDateTime midnight;
    if (!StartMidnight(midnight))
        return false;
    // In whole numbers: a far day must not wrap the clock round to the epoch.
    const uint64_t minutes = uint64_t(midnight.GetMinutes()) + uint64_t(day - 1) * kMinutesPerDay +
                             uint64_t(hour) * 60 + uint64_t(minute);
    // Tested before the value is narrowed to 32 bits: day 999999999 comes to about 1.44 million
    // million minutes.
    if (minutes > ScenScenario::kLastPlayableMinute)
        return false;
    time = ZRDateTime(uint32_t(minutes));
    return true;
}

bool ParseGameDuration(const char* text, ZRDuration& span) { return span.Parse(text); }
