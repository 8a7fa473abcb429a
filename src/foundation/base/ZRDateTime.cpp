/*
 * Holds and stores only the minute count, and leaves calendar and text conversions to the
 * ZRDateTimeImp service. The service is looked up on each call, so one registered later also
 * serves existing values.
 */
#include "foundation/base/ZRDateTime.h"

#include "foundation/pod/PodArchive.h"

void ZRDateTime::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    archive.Transfer(m_minutes);
}

void ZRDateTime::GetCalendar(ZRCalendar& calendar) const
{
    ZRDateTimeImp::GetInstance().ToCalendar(m_minutes, calendar);
}

void ZRDateTime::SetFromCalendar(const ZRCalendar& calendar)
{
    m_minutes = ZRDateTimeImp::GetInstance().FromCalendar(calendar);
}

int ZRDateTime::GetHour() const
{
    // The fields start at zero, which is what remains if the service fills nothing in.
    ZRCalendar c;
    GetCalendar(c);
    return c.hour;
}

int ZRDateTime::GetMinute() const
{
    ZRCalendar c;
    GetCalendar(c);
    return c.minute;
}

void ZRDateTime::GetDateTimeText(std::string& text) const
{
    ZRDateTimeImp::GetInstance().GetDateTimeText(m_minutes, text);
}

const char* ZRDateTime::GetDateTimeTextCStr() const
{
    // One buffer serves all date-times, so two calls within one expression end up pointing at the
    // same text.
    static std::string text;
    GetDateTimeText(text);
    return text.c_str();
}

void ZRDateTime::GetLongText(std::string& text) const
{
    ZRDateTimeImp::GetInstance().GetLongText(text, m_minutes);
}

void ZRDateTime::SetFromText(const char* text)
{
    m_minutes = ZRDateTimeImp::GetInstance().ParseDateTime(text);
}

bool ZRDateTime::IsValidText(const char* text)
{
    return ZRDateTimeImp::GetInstance().IsValidDateTime(text);
}
