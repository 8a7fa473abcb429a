#pragma once
// The standard date-time service: proleptic Gregorian arithmetic over whole
// minutes since 1 January 1904 00:00, English names, no locale.
//
// Texts it reads (letters in any case, white space between the parts):
//   date:  [weekday[,]] D Month YYYY   (Month full or three letters)
//          [weekday[,]] YYYY-M-D
//   time:  H:MM                        (hour 0..23, minute 0..59)
//   date and time: a date, then optionally a time; or a time, an optional
//          comma, then a date (the long text's order).
// A weekday, when given, must be the date's. Years are four digits, 100 and
// later; the validity tests further keep to 1904..2030.
#include "foundation/base/ZRDateTimeImp.h"

class Win32DateTime : public ZRDateTimeImp {
public:
    static constexpr int kFirstValidYear = 1904;
    static constexpr int kLastValidYear = 2030;

    Win32DateTime() = default;
    ~Win32DateTime() override = default;

    uint32_t FromCalendar(const ZRCalendar& calendar) override;
    void ToCalendar(uint32_t minutes, ZRCalendar& calendar) override;
    void GetDateText(uint32_t minutes, std::string& text) override;
    void GetTimeText(uint32_t minutes, std::string& text) override;
    void GetDateTimeText(uint32_t minutes, std::string& text) override;
    void GetLongText(std::string& text, uint32_t minutes) override;
    uint32_t ParseDate(const char* text) override;
    uint32_t ParseTime(const char* text) override;
    uint32_t ParseDateTime(const char* text) override;
    bool IsValidDate(const char* text) override;
    bool IsValidTime(const char* text) override;
    bool IsValidDateTime(const char* text) override;

    // Days from 1 January 1904 to the given civil date (negative before it).
    static int64_t DaysFromCivil(int64_t year, int month, int day);
    static void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);
    static int DaysInMonth(int64_t year, int month);
    static bool IsLeapYear(int64_t year);

private:
    struct Parsed {
        int64_t year = 0;
        int month = 0, day = 0, hour = 0, minute = 0;
    };
    enum class Form { Date, Time, DateTime };
    static bool Parse(const char* text, Form form, Parsed& out);
    static uint32_t CountOf(const Parsed& p);
    // False when the count lies outside the years the platform's date type can show.
    static bool Split(uint32_t minutes, int64_t& year, int& month, int& day, int& hour,
                      int& minute, int& dayOfWeek);
    enum Part { kDate = 1, kTime = 2, kLong = 4 };
    static void Format(uint32_t minutes, int parts, std::string& text);
};
