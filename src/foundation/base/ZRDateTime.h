#pragma once
// A point in game time: whole minutes since 1 January 1904 00:00. The unset
// value 0xFFFFFFFF sorts after every real time; comparisons are unsigned and
// arithmetic wraps modulo 2^32 (unset plus one minute is the epoch).
#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPersistent.h"

#include <cstdint>
#include <string>

class ZRDateTime : public CPodStorable {
public:
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;

    ZRDateTime() = default;
    explicit ZRDateTime(uint32_t minutes) : m_minutes(minutes) {}
    explicit ZRDateTime(const ZRCalendar& calendar) { SetFromCalendar(calendar); }
    ZRDateTime(const ZRDateTime&) = default;
    ZRDateTime& operator=(const ZRDateTime&) = default;
    virtual ~ZRDateTime() = default;

    // The count as one 32-bit word.
    void Serialise(CPodArchive& archive) override;

    uint32_t GetMinutes() const { return m_minutes; }

    void GetCalendar(ZRCalendar& calendar) const;
    void SetFromCalendar(const ZRCalendar& calendar);
    int GetHour() const;
    int GetMinute() const;

    // "05 Jun 1944 06:30"
    void GetDateTimeText(std::string& text) const;
    // Overwritten by the next call; user-interface thread only.
    const char* GetDateTimeTextCStr() const;
    // "06:30, Monday 05 June 1944"
    void GetLongText(std::string& text) const;
    // Texts that do not parse give the unset value; test with IsValidText first.
    void SetFromText(const char* text);
    static bool IsValidText(const char* text);

    ZRDateTime operator+(const ZRDuration& d) const { return ZRDateTime(m_minutes + d.GetMinutes()); }
    ZRDateTime operator-(const ZRDuration& d) const { return ZRDateTime(m_minutes - d.GetMinutes()); }
    ZRDateTime& operator+=(const ZRDuration& d) { m_minutes += d.GetMinutes(); return *this; }
    ZRDateTime& operator-=(const ZRDuration& d) { m_minutes -= d.GetMinutes(); return *this; }
    // This time minus the other; an earlier minus a later time wraps.
    ZRDuration Difference(const ZRDateTime& other) const { return ZRDuration(m_minutes - other.m_minutes); }
    ZRDuration operator-(const ZRDateTime& other) const { return Difference(other); }

    bool operator==(const ZRDateTime& o) const { return m_minutes == o.m_minutes; }
    bool operator!=(const ZRDateTime& o) const { return m_minutes != o.m_minutes; }
    bool operator<(const ZRDateTime& o) const { return m_minutes < o.m_minutes; }
    bool operator>(const ZRDateTime& o) const { return m_minutes > o.m_minutes; }
    bool operator<=(const ZRDateTime& o) const { return m_minutes <= o.m_minutes; }
    bool operator>=(const ZRDateTime& o) const { return m_minutes >= o.m_minutes; }

private:
    uint32_t m_minutes = kUnset;
};

// As on numbers: the first on ties, unsigned order.
inline ZRDateTime Min(const ZRDateTime& a, const ZRDateTime& b) { return b < a ? b : a; }
inline ZRDateTime Max(const ZRDateTime& a, const ZRDateTime& b) { return a < b ? b : a; }

// In place: low when value < low, else high when value > high. An unset value
// therefore becomes high.
inline void Clamp(const ZRDateTime& low, ZRDateTime& value, const ZRDateTime& high)
{
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}
