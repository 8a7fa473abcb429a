#pragma once
// The date-time service: everything calendar-related about minute counts.
// One implementation registers itself when it is constructed; ZRDateTime
// reaches it through GetInstance.
#include <cstdint>
#include <string>

// Calendar fields exchanged with the service.
struct ZRCalendar {
    int16_t year = 0;
    int16_t month = 0;     // 1..12
    int16_t day = 0;       // 1..31
    int16_t hour = 0;      // 0..23
    int16_t minute = 0;    // 0..59
    int16_t dayOfWeek = 0; // 1 Sunday .. 7 Saturday; filled on output only
};

class ZRDateTimeImp {
public:
    // The count that a failed conversion or parse yields: the unset date-time.
    static constexpr uint32_t kInvalid = 0xFFFFFFFFu;

    virtual ~ZRDateTimeImp();

    virtual uint32_t FromCalendar(const ZRCalendar& calendar) = 0;
    virtual void ToCalendar(uint32_t minutes, ZRCalendar& calendar) = 0;
    virtual void GetDateText(uint32_t minutes, std::string& text) = 0;
    virtual void GetTimeText(uint32_t minutes, std::string& text) = 0;
    virtual void GetDateTimeText(uint32_t minutes, std::string& text) = 0;
    virtual void GetLongText(std::string& text, uint32_t minutes) = 0;
    virtual uint32_t ParseDate(const char* text) = 0;
    virtual uint32_t ParseTime(const char* text) = 0;
    virtual uint32_t ParseDateTime(const char* text) = 0;
    virtual bool IsValidDate(const char* text) = 0;
    virtual bool IsValidTime(const char* text) = 0;
    virtual bool IsValidDateTime(const char* text) = 0;

    // The program's service; the standard one is made on first use when
    // nothing has registered.
    static ZRDateTimeImp& GetInstance();

protected:
    ZRDateTimeImp();
    ZRDateTimeImp(const ZRDateTimeImp&) = delete;
    ZRDateTimeImp& operator=(const ZRDateTimeImp&) = delete;
};
