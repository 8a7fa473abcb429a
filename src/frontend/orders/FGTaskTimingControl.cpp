/*
 * Lays out three buttons and turns their clicks into steps of a duration or of a date and time. A
 * click arrives at ReceiveNotification and goes through StepBy to the subclass's Step, which
 * changes and limits the value; then Refresh has UpdateText write the captions, and the parent is
 * told. The base class holds the buttons and the subclasses hold the values, so a value may be set
 * before Create has made the buttons.
 */
#include "frontend/orders/FGTaskTimingControl.h"

#include <cstdio>

#include "foundation/base/ZRDateTimeImp.h"
#include "frontend/FGNotificationCodes.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSNotification.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"

namespace {

KSLeftRightClickButtonControl* MakeTimingButton(const platform::Rect& r, KSContainerControl* parent, std::uint32_t id)
{
    auto* button = new KSLeftRightClickButtonControl();
    button->Create(r, parent, "", id);
    return button;
}

void SetTimingCaption(KSControl* button, const char* text)
{
    // The button is null until Create has run, as when SetDuration is called early. An unchanged
    // caption is left alone, which spares a needless set on each refresh.
    if (button && button->GetControlText() != text)
        button->SetControlText(text);
}

} // namespace

void FGTaskTimingControl::Create(const platform::Rect& rect, KSContainerControl* parent)
{
    KSContainerControl::Create(rect, parent, "", kControlId);
    const int h = rect.Height();
    // The width less 10 pixels for gaps and colon is cut into four shares, two of them for the
    // day. At 130 wide a share is 30: day 0 to 60, hour 62 to 92, colon 94 to 98, minute 100 to
    // 130.
    const int u = (rect.Width() - 2 - 8) / 4;
    m_day = MakeTimingButton({0, 0, 2 * u, h}, this, kDayId);
    m_hour = MakeTimingButton({2 * u + 2, 0, 3 * u + 2, h}, this, kHourId);
    KSStaticTextControl::New({3 * u + 4, 0, 3 * u + 8, h}, this, ":", KSStaticTextControl::kStyle_Centred,
                             static_cast<std::uint32_t>(-1));
    m_minute = MakeTimingButton({3 * u + 10, 0, 4 * u + 10, h}, this, kMinuteId);
    Refresh();
}

void FGTaskTimingControl::Refresh() { UpdateText(m_day, m_hour, m_minute); }

void FGTaskTimingControl::ReceiveNotification(int code, KSControl* sender)
{
    const bool part = sender && (sender == m_day || sender == m_hour || sender == m_minute);
    if (part && code == kKSNotify_LeftClickTriggered)
        OnLeftClick(sender);
    else if (part && code == kKSNotify_RightClickTriggered)
        OnRightClick(sender);
    else
        KSContainerControl::ReceiveNotification(code, sender);
}

void FGTaskTimingControl::OnLeftClick(KSControl* sender) { StepBy(sender, 1); }

void FGTaskTimingControl::OnRightClick(KSControl* sender) { StepBy(sender, -1); }

void FGTaskTimingControl::StepBy(KSControl* sender, int sign)
{
    if (!IsEnabled())
        return;
    if (sender == m_day)
        Step(sign, 0, 0);
    else if (sender == m_hour)
        Step(0, sign, 0);
    else if (sender == m_minute)
        Step(0, 0, sign * (platform::IsKeyDown(platform::vk::Control) ? 1 : 5));
    else
        return;
    // The captions come first and the notice last, so the parent finds the new value on asking.
    // The notice also goes out when Step met a limit and left the value as it was.
    Refresh();
    if (GetParent())
        GetParent()->ReceiveNotification(kFGNotify_TaskTimingChanged, this);
}

void FGTaskDurationControl::SetDuration(const ZRDuration& duration)
{
    m_duration = duration;
    Refresh();
}

void FGTaskDurationControl::Step(int days, int hours, int minutes)
{
    const int64_t span = int64_t(days) * 1440 + int64_t(hours) * 60 + minutes;
    const uint32_t now = m_duration.GetMinutes();
    if (days < 0 || hours < 0 || minutes < 0) {
        // the duration is unsigned: compare before taking away
        const uint64_t down = uint64_t(-span);
        // The floor is one minute: 60 less a day gives 1, not a wrapped number.
        m_duration = ZRDuration(now > down ? uint32_t(now - down) : 1u);
        return;
    }
    const uint64_t next = uint64_t(now) + uint64_t(span);
    const ScenScenario* scenario = ScenScenario::Get();
    const int dayCount = scenario ? scenario->GetDayCount() : 0;
    // A step past the limit is refused, not cut back. The limit compares whole days: with a
    // scenario of 3 days, 5759 minutes still passes since 5759 / 1440 is 3, and 5760 does not.
    if (next <= 0xFFFFFFFFu && (!scenario || next / 1440 <= uint64_t(dayCount > 0 ? dayCount : 0)))
        m_duration = ZRDuration(uint32_t(next));
}

void FGTaskDurationControl::UpdateText(KSControl* day, KSControl* hour, KSControl* minute)
{
    const uint32_t m = m_duration.GetMinutes();
    char text[21];
    // For 1505 minutes the captions are "1 day", then 25 % 24 = 1 as "01", and 5 as "05".
    const uint32_t days = m / 1440;
    std::snprintf(text, sizeof text, "%u day%s", days, days == 1 ? "" : "s");
    SetTimingCaption(day, text);
    std::snprintf(text, sizeof text, "%02u", (m / 60) % 24);
    SetTimingCaption(hour, text);
    std::snprintf(text, sizeof text, "%02u", m % 60);
    SetTimingCaption(minute, text);
}

FGTaskDateTimeControl::FGTaskDateTimeControl(const ZRDateTime& minimum, const ZRDateTime& value)
    : m_minimum(minimum), m_value(value), m_blank(minimum.GetMinutes() == 0)
{
}

void FGTaskDateTimeControl::SetValue(const ZRDateTime& value)
{
    m_value = value;
    m_blank = value.GetMinutes() == 0;
    Refresh();
}

void FGTaskDateTimeControl::SetBlank(bool blank)
{
    m_blank = blank;
    Refresh();
}

void FGTaskDateTimeControl::Step(int days, int hours, int minutes)
{
    // Zero stands for no time, so the first step starts at the minimum: with a minimum of 600, one
    // plain click up on the minutes gives 605. Unlike a duration's step up, one that passes a
    // limit stops at it.
    if (m_value.GetMinutes() == 0)
        m_value = m_minimum;
    const int64_t span = int64_t(days) * 1440 + int64_t(hours) * 60 + minutes;
    const int64_t value = int64_t(m_value.GetMinutes());
    int64_t next = value + span;
    if (span < 0) {
        if (next < int64_t(m_minimum.GetMinutes()))
            next = m_minimum.GetMinutes();
    } else if (const ScenScenario* scenario = ScenScenario::Get()) {
        if (next > int64_t(scenario->GetEndTime().GetMinutes()))
            next = scenario->GetEndTime().GetMinutes();
    }
    if (next < 0)
        next = 0;
    m_value = ZRDateTime(uint32_t(next > 0xFFFFFFFFll ? 0xFFFFFFFFll : next));
    m_blank = false;
}

void FGTaskDateTimeControl::UpdateText(KSControl* day, KSControl* hour, KSControl* minute)
{
    if (m_blank) {
        SetTimingCaption(day, "");
        SetTimingCaption(hour, "");
        SetTimingCaption(minute, "");
        return;
    }
    // days count from midnight of the scenario's start day
    int64_t base = 0;
    if (const ScenScenario* scenario = ScenScenario::Get()) {
        ZRCalendar calendar;
        scenario->GetStartTime().GetCalendar(calendar);
        calendar.hour = 0;
        calendar.minute = 0;
        ZRDateTime midnight;
        midnight.SetFromCalendar(calendar);
        base = midnight.GetMinutes();
    }
    // A value 1500 minutes past the start day's midnight shows Day 2, 01 and 00, since 1500 / 1440
    // + 1 is 2 and 25 % 24 is 1. Without a scenario the base stays 0.
    const int64_t d = int64_t(m_value.GetMinutes()) - base;
    char text[21];
    std::snprintf(text, sizeof text, "Day %lld", static_cast<long long>(d / 1440 + 1));
    SetTimingCaption(day, text);
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>((d / 60) % 24));
    SetTimingCaption(hour, text);
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(d % 60));
    SetTimingCaption(minute, text);
}
