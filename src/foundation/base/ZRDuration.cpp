/*
 * Writes a minute count as text and reads it back, either strictly with Parse or leniently with
 * SetFromText. Both readers accept what GetShortText writes, such as "01:02:05" for 1565 minutes.
 */
#include "foundation/base/ZRDuration.h"

#include "foundation/base/TextScan.h"
#include "foundation/pod/PodArchive.h"

#include <cstdio>

void ZRDuration::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(m_minutes);
}

void ZRDuration::GetShortText(std::string& text) const
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", static_cast<unsigned>(m_minutes / 1440u),
                  static_cast<unsigned>(m_minutes / 60u % 24u), static_cast<unsigned>(m_minutes % 60u));
    text = buf;
}

const char* ZRDuration::GetShortTextCStr() const
{
    static std::string text;
    GetShortText(text);
    return text.c_str();
}

void ZRDuration::GetLongText(std::string& text) const
{
    char buf[48];
    const unsigned days = m_minutes / 1440u;
    const unsigned hours = m_minutes / 60u % 24u;
    const unsigned minutes = m_minutes % 60u;
    // Days are written even when zero, so the text is never empty: 0 gives "0 days" and 1441 gives
    // "1 day, 1 minute".
    std::snprintf(buf, sizeof buf, "%u day%s", days, days == 1 ? "" : "s");
    text = buf;
    if (hours != 0) {
        std::snprintf(buf, sizeof buf, ", %u hour%s", hours, hours == 1 ? "" : "s");
        text += buf;
    }
    if (minutes != 0) {
        std::snprintf(buf, sizeof buf, ", %u minute%s", minutes, minutes == 1 ? "" : "s");
        text += buf;
    }
}

namespace {

// The common tail of both strict forms. Minutes above 59 or trailing characters other than white
// space refuse the text.
bool ReadMinutesAndEnd(const char*& p, int32_t& minutes)
{
    return TextScan::ReadNumber(p, minutes, 2) && minutes <= 59 && TextScan::SkipSpace(p)
           && TextScan::Expect(p, '\0');
}

} // namespace

bool ZRDuration::Parse(const char* text)
{
    if (text == nullptr)
        return false;
    int32_t days = 0, hours = 0, minutes = 0;

    const char* p = text;
    TextScan::SkipSpace(p);
    // "1:02:05" fails here because a colon follows the 02, and is then tried as days. Hours may
    // pass 23: "30:15" gives 1815 minutes.
    if (TextScan::ReadNumber(p, hours) && TextScan::Expect(p, ':') && ReadMinutesAndEnd(p, minutes)) {
        m_minutes = static_cast<uint32_t>(hours) * 60u + static_cast<uint32_t>(minutes);
        return true;
    }

    // The first attempt has moved p, so the second starts again from the beginning.
    p = text;
    TextScan::SkipSpace(p);
    if (TextScan::ReadNumber(p, days) && TextScan::Expect(p, ':') && TextScan::ReadNumber(p, hours)
        && TextScan::Expect(p, ':') && ReadMinutesAndEnd(p, minutes)) {
        Set(static_cast<uint32_t>(days), static_cast<uint32_t>(hours), static_cast<uint32_t>(minutes));
        return true;
    }
    return false;
}

void ZRDuration::SetFromText(const char* text)
{
    uint32_t numbers[3] = {0, 0, 0};
    int count = 0;
    uint32_t current = 0;
    const char* p = text != nullptr ? text : "";
    for (;; ++p) {
        if (TextScan::IsDigit(*p)) {
            current = current * 10u + static_cast<uint32_t>(*p - '0');
        } else {
            // Each non-digit closes a number, even an empty one: "1, 2" yields 1, 0 and 2, that is
            // 1 day and 2 minutes.
            numbers[count++] = current;
            current = 0;
            // Stopping at three keeps the index inside the array and ignores the rest of the text.
            // Null or empty text ends here with a single zero.
            if (count == 3 || *p == '\0')
                break;
        }
    }
    uint32_t days = 0, hours = 0, minutes = 0;
    // The last number is the minutes: "90" is 90 minutes, "1:30" is 1 hour 30.
    if (count == 3) {
        days = numbers[0];
        hours = numbers[1];
        minutes = numbers[2];
    } else if (count == 2) {
        hours = numbers[0];
        minutes = numbers[1];
    } else {
        minutes = numbers[0];
    }
    Set(days, hours, minutes);
}
