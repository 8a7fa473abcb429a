#pragma once
// A span of whole minutes. Arithmetic wraps modulo 2^32.
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"

class ZRDuration : public CPodStorable {
public:
    ZRDuration() = default;
    explicit ZRDuration(uint32_t minutes) : m_minutes(minutes) {}
    ZRDuration(uint32_t days, uint32_t hours, uint32_t minutes) { Set(days, hours, minutes); }
    ZRDuration(const ZRDuration&) = default;
    ZRDuration& operator=(const ZRDuration&) = default;

    // The count as one 32-bit word.
    void Serialise(CPodArchive& archive) override;

    void Set(uint32_t days, uint32_t hours, uint32_t minutes)
    {
        m_minutes = days * 1440u + hours * 60u + minutes;
    }

    uint32_t GetMinutes() const { return m_minutes; }
    uint32_t GetDays() const { return m_minutes / 1440u; }
    // Total hours, not the hour of the day.
    uint32_t GetHours() const { return m_minutes / 60u; }

    ZRDuration operator+(const ZRDuration& o) const { return ZRDuration(m_minutes + o.m_minutes); }
    ZRDuration operator-(const ZRDuration& o) const { return ZRDuration(m_minutes - o.m_minutes); }
    ZRDuration& operator+=(const ZRDuration& o) { m_minutes += o.m_minutes; return *this; }
    ZRDuration& operator-=(const ZRDuration& o) { m_minutes -= o.m_minutes; return *this; }

    // count x factor with the fixed-point whole-number product (32 bits), then
    // rounded down: 100 minutes x 0.33 (raw 1352) is 33 minutes.
    ZRDuration operator*(CPodFloat factor) const
    {
        return ZRDuration(static_cast<uint32_t>(CPodFloatToInt(factor * static_cast<int>(m_minutes))));
    }
    ZRDuration& operator*=(CPodFloat factor) { return *this = *this * factor; }
    void Scale(CPodFloat factor) { *this *= factor; }

    bool operator==(const ZRDuration& o) const { return m_minutes == o.m_minutes; }
    bool operator!=(const ZRDuration& o) const { return m_minutes != o.m_minutes; }
    bool operator<(const ZRDuration& o) const { return m_minutes < o.m_minutes; }
    bool operator>(const ZRDuration& o) const { return m_minutes > o.m_minutes; }
    bool operator<=(const ZRDuration& o) const { return m_minutes <= o.m_minutes; }
    bool operator>=(const ZRDuration& o) const { return m_minutes >= o.m_minutes; }

    // "DD:HH:MM", each field at least two digits.
    void GetShortText(std::string& text) const;
    // Overwritten by the next call; user-interface thread only.
    const char* GetShortTextCStr() const;
    // "1 day, 2 hours, 5 minutes"; zero hours and minutes are left out.
    void GetLongText(std::string& text) const;

    // Strict: "H:MM" or "D:H:MM" with optional surrounding white space.
    // The span changes only when the text is accepted.
    bool Parse(const char* text);
    // Lenient: up to three numbers split by anything; never fails.
    void SetFromText(const char* text);

private:
    uint32_t m_minutes = 0;
};

// As on numbers: the first on ties, unsigned order.
inline ZRDuration Min(const ZRDuration& a, const ZRDuration& b) { return b < a ? b : a; }
inline ZRDuration Max(const ZRDuration& a, const ZRDuration& b) { return a < b ? b : a; }
