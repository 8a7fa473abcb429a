/*
 * Converts between minute counts, calendar fields and English text. Reading runs from Parse
 * through ReadDate and ReadTime to CountOf; writing runs from Split, which takes a count apart, to
 * Format, which the four text methods share. DaysFromCivil and CivilFromDays are inverses and must
 * change together. ReadName, ReadTime and ReadDate move the caller's position and write results
 * only on success, which lets Parse try one reading and fall back to another.
 */
#include "foundation/base/Win32DateTime.h"

#include "foundation/base/TextScan.h"

#include <cstdio>

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

// The platform's date type reaches from the year 100 to 9999.
constexpr int64_t kMinShownYear = 100;
constexpr int64_t kMaxShownYear = 9999;

// Days since 1 March of the year 0 (proleptic Gregorian), in 400-year eras.
constexpr int64_t DaysFromEraBase(int64_t y, int m, int d)
{
    // Years start in March here, so the leap day is the last day of its year, and January and
    // February belong to the year before.
    y -= m <= 2;
    // Division rounds toward zero; taking off 399 first makes negative years round down, so yoe
    // stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before the month, with March as month 0: 0, 31, 61,
    // 92 and so on. For 1 January 1904, y is 1903, era 4, yoe 303, mp 10 and doy 306, so doe is
    // 110973 and the result 695361.
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}
constexpr int64_t kEpochDays = DaysFromEraBase(1904, 1, 1);

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c)
{
    c = Lower(c);
    return c >= 'a' && c <= 'z';
}

// A whole word that is the name or its first three letters; returns the index.
int ReadName(const char*& pos, const char* const* names, int count)
{
    const char* p = pos;
    std::string word;
    while (IsLetter(*p) && word.size() < 16)
        word += Lower(*p++);
    // The longest names have nine letters, so a run of more than sixteen is refused without being
    // collected. "Sept" fails too: only the full name or exactly three letters match.
    if (IsLetter(*p) || word.size() < 3)
        return -1;
    for (int i = 0; i < count; ++i) {
        std::string name;
        for (const char* n = names[i]; *n; ++n)
            name += Lower(*n);
        if (word == name || word == name.substr(0, 3)) {
            pos = p;
            return i;
        }
    }
    return -1;
}

bool ReadSpaces(const char*& pos)
{
    if (!TextScan::IsSpace(*pos))
        return false;
    return TextScan::SkipSpace(pos);
}

bool ReadTime(const char*& pos, int& hour, int& minute)
{
    const char* p = pos;
    int32_t h = 0, m = 0;
    const char* start = p;
    if (!TextScan::ReadNumber(p, h) || p - start > 2 || !TextScan::Expect(p, ':')
        || !TextScan::ReadNumber(p, m, 2) || TextScan::IsDigit(*p))
        return false;
    if (h > 23 || m > 59)
        return false;
    hour = h;
    minute = m;
    pos = p;
    return true;
}

bool ReadDate(const char*& pos, int64_t& year, int& month, int& day)
{
    const char* p = pos;
    int weekday = ReadName(p, kDayNames, 7);
    if (weekday >= 0) {
        TextScan::Expect(p, ',');
        if (!ReadSpaces(p))
            return false;
    }
    int32_t a = 0, y = 0, m = 0, d = 0;
    const char* start = p;
    if (!TextScan::ReadNumber(p, a))
        return false;
    // The length of the first number decides the form: four digits and a hyphen make it the year,
    // one or two digits make it the day. Three digits, or four without a hyphen, fail.
    const auto digits = p - start;
    if (digits == 4 && TextScan::Expect(p, '-')) {
        const char* ms = p;
        if (!TextScan::ReadNumber(p, m) || p - ms > 2 || !TextScan::Expect(p, '-'))
            return false;
        const char* ds = p;
        if (!TextScan::ReadNumber(p, d) || p - ds > 2)
            return false;
        y = a;
    } else if (digits <= 2) {
        d = a;
        if (!ReadSpaces(p))
            return false;
        const int mi = ReadName(p, kMonthNames, 12);
        if (mi < 0 || !ReadSpaces(p))
            return false;
        m = mi + 1;
        const char* ys = p;
        if (!TextScan::ReadNumber(p, y) || p - ys != 4)
            return false;
    } else {
        return false;
    }
    if (TextScan::IsDigit(*p) || IsLetter(*p))
        return false;
    if (y < kMinShownYear || m < 1 || m > 12 || d < 1 || d > Win32DateTime::DaysInMonth(y, m))
        return false;
    if (weekday >= 0) {
        // The remainder of a negative number is negative or zero, so 7 is added before the second
        // remainder. The day before the epoch, -1, gives 4, a Thursday.
        const int64_t days = Win32DateTime::DaysFromCivil(y, m, d);
        // 1 January 1904 was a Friday (5 counting from Sunday).
        if (((days + 5) % 7 + 7) % 7 != weekday)
            return false;
    }
    year = y;
    month = m;
    day = d;
    pos = p;
    return true;
}

void AppendTwo(std::string& s, int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    s += buf;
}

} // namespace

bool Win32DateTime::IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Win32DateTime::DaysInMonth(int64_t year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t Win32DateTime::DaysFromCivil(int64_t year, int month, int day)
{
    return DaysFromEraBase(year, month, day) - kEpochDays;
}

// Undoes DaysFromEraBase step by step. Day 59 gives z 695420, era 4, doe 111032, yoe 303, doy 365
// and mp 11, hence 29 February; the year is 303 + 1600, plus 1 because February belongs to the
// March-based year before, so 1904.
void Win32DateTime::CivilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    const int64_t z = days + kEpochDays;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Dividing doe by 365 alone would drift with the leap days; the three corrections remove them.
    // The last one acts only on the era's final day, 146096, which would otherwise fall into year
    // 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

bool Win32DateTime::Split(uint32_t minutes, int64_t& year, int& month, int& day, int& hour,
                            int& minute, int& dayOfWeek)
{
    // The count is read as a signed number of minutes from the epoch.
    const int64_t total = static_cast<int32_t>(minutes);
    int64_t days = total / 1440;
    int64_t rest = total % 1440;
    // Division rounds toward zero, so a count before the epoch borrows a day: -1 becomes day -1
    // with 1439 minutes left, which is 31 December 1903 23:59.
    if (rest < 0) {
        rest += 1440;
        --days;
    }
    CivilFromDays(days, year, month, day);
    hour = static_cast<int>(rest / 60);
    minute = static_cast<int>(rest % 60);
    dayOfWeek = static_cast<int>(((days + 5) % 7 + 7) % 7) + 1;
    // The outputs are filled even when the result is false, and ToCalendar relies on that. A
    // signed 32-bit count ends in 5987, so in practice only years before 100 fail.
    return year >= kMinShownYear && year <= kMaxShownYear;
}

uint32_t Win32DateTime::FromCalendar(const ZRCalendar& c)
{
    if (c.year < kMinShownYear || c.year > kMaxShownYear || c.month < 1 || c.month > 12 || c.day < 1
        || c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0
        || c.minute > 59)
        return kInvalid;
    Parsed p;
    p.year = c.year;
    p.month = c.month;
    p.day = c.day;
    p.hour = c.hour;
    p.minute = c.minute;
    return CountOf(p);
}

void Win32DateTime::ToCalendar(uint32_t minutes, ZRCalendar& c)
{
    int64_t year;
    int month, day, hour, minute, dow;
    Split(minutes, year, month, day, hour, minute, dow);
    c.year = static_cast<int16_t>(year);
    c.month = static_cast<int16_t>(month);
    c.day = static_cast<int16_t>(day);
    c.hour = static_cast<int16_t>(hour);
    c.minute = static_cast<int16_t>(minute);
    c.dayOfWeek = static_cast<int16_t>(dow);
}

void Win32DateTime::Format(uint32_t minutes, int parts, std::string& text)
{
    int64_t year;
    int month, day, hour, minute, dow;
    text.clear();
    if (!Split(minutes, year, month, day, hour, minute, dow)) {
        text = "Invalid DateTime";
        return;
    }
    char yearText[16];
    std::snprintf(yearText, sizeof yearText, "%lld", static_cast<long long>(year));
    std::string time;
    AppendTwo(time, hour);
    time += ':';
    AppendTwo(time, minute);
    // kLong overrides the other parts. Count 0 gives "00:00, Friday 01 January 1904", which Parse
    // accepts back as Form::DateTime; kDate with kTime gives "01 Jan 1904 00:00".
    if (parts & kLong) {
        text = time + ", " + kDayNames[dow - 1] + ' ';
        AppendTwo(text, day);
        text += std::string(" ") + kMonthNames[month - 1] + ' ' + yearText;
        return;
    }
    if (parts & kDate) {
        AppendTwo(text, day);
        text += ' ';
        text.append(kMonthNames[month - 1], 3);
        text += ' ';
        text += yearText;
    }
    if (parts & kTime) {
        if (!text.empty())
            text += ' ';
        text += time;
    }
}

void Win32DateTime::GetDateText(uint32_t minutes, std::string& text)
{
    Format(minutes, kDate, text);
}

void Win32DateTime::GetTimeText(uint32_t minutes, std::string& text)
{
    Format(minutes, kTime, text);
}

void Win32DateTime::GetDateTimeText(uint32_t minutes, std::string& text)
{
    Format(minutes, kDate | kTime, text);
}

void Win32DateTime::GetLongText(std::string& text, uint32_t minutes)
{
    Format(minutes, kLong, text);
}

bool Win32DateTime::Parse(const char* text, Form form, Parsed& out)
{
    if (text == nullptr)
        return false;
    const char* p = text;
    TextScan::SkipSpace(p);
    Parsed r;
    switch (form) {
    case Form::Time:
        if (!ReadTime(p, r.hour, r.minute))
            return false;
        break;
    case Form::Date:
        if (!ReadDate(p, r.year, r.month, r.day))
            return false;
        break;
    case Form::DateTime: {
        const char* q = p;
        // A time is tried first. A date cannot be taken for one, as no colon follows its first
        // number, and the failed try leaves r and p untouched.
        if (ReadTime(q, r.hour, r.minute)) {
            TextScan::Expect(q, ',');
            TextScan::SkipSpace(q);
            if (!ReadDate(q, r.year, r.month, r.day))
                return false;
            p = q;
        } else {
            if (!ReadDate(p, r.year, r.month, r.day))
                return false;
            // The time is optional: p moves past it only if it was read whole. Otherwise hour and
            // minute stay 0, meaning midnight, and a stray comma is left for the end test to
            // refuse.
            const char* t = p;
            TextScan::Expect(t, ',');
            if (ReadSpaces(t) && ReadTime(t, r.hour, r.minute))
                p = t;
        }
        break;
    }
    }
    TextScan::SkipSpace(p);
    if (!TextScan::Expect(p, '\0'))
        return false;
    out = r;
    return true;
}

uint32_t Win32DateTime::CountOf(const Parsed& p)
{
    // 2 January 1904 01:30 is 1 * 1440 + 60 + 30 = 1530. The fields are not checked here; the
    // callers have done so.
    const int64_t total = DaysFromCivil(p.year, p.month, p.day) * 1440 + p.hour * 60 + p.minute;
    // Counts wrap to 32 bits; only 1904..2030 is meaningful and fits.
    return static_cast<uint32_t>(static_cast<uint64_t>(total));
}

uint32_t Win32DateTime::ParseDate(const char* text)
{
    Parsed p;
    return Parse(text, Form::Date, p) ? CountOf(p) : kInvalid;
}

uint32_t Win32DateTime::ParseTime(const char* text)
{
    // A time alone counts the minutes since midnight.
    Parsed p;
    // "13:05" gives 785, which GetTimeText prints as 13:05 again.
    return Parse(text, Form::Time, p) ? static_cast<uint32_t>(p.hour * 60 + p.minute) : kInvalid;
}

uint32_t Win32DateTime::ParseDateTime(const char* text)
{
    Parsed p;
    return Parse(text, Form::DateTime, p) ? CountOf(p) : kInvalid;
}

bool Win32DateTime::IsValidDate(const char* text)
{
    Parsed p;
    // Narrower than ParseDate, which also gives a count for a date such as 1 January 1850.
    return Parse(text, Form::Date, p) && p.year >= kFirstValidYear && p.year <= kLastValidYear;
}

bool Win32DateTime::IsValidTime(const char* text)
{
    Parsed p;
    return Parse(text, Form::Time, p);
}

bool Win32DateTime::IsValidDateTime(const char* text)
{
    Parsed p;
    return Parse(text, Form::DateTime, p) && p.year >= kFirstValidYear && p.year <= kLastValidYear;
}
