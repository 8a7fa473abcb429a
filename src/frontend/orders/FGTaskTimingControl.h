#pragma once
// The three steppers (days, hours, minutes) with which an order's times are
// set: a left click on a part steps it up, a right click down; minutes go in
// fives, or ones with Ctrl. A duration stays between a minute and the
// scenario's length in days; a time between its minimum and the scenario's
// end, counted in days from the start day's midnight.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "ksui/frame/KSContainerControl.h"

class KSLeftRightClickButtonControl;

class FGTaskTimingControl : public KSContainerControl {
public:
    static constexpr std::uint32_t kControlId = 1148;
    static constexpr std::uint32_t kDayId = 1004;
    static constexpr std::uint32_t kHourId = 1005;
    static constexpr std::uint32_t kMinuteId = 1006;

    void Create(const platform::Rect& rect, KSContainerControl* parent);
    void ReceiveNotification(int code, KSControl* sender) override;
    virtual void UpdateText(KSControl* day, KSControl* hour, KSControl* minute) = 0;
    virtual void Step(int days, int hours, int minutes) = 0;
    void Refresh();
    void OnLeftClick(KSControl* sender);
    void OnRightClick(KSControl* sender);

    KSLeftRightClickButtonControl* GetDayButton() const { return m_day; }
    KSLeftRightClickButtonControl* GetHourButton() const { return m_hour; }
    KSLeftRightClickButtonControl* GetMinuteButton() const { return m_minute; }

private:
    void StepBy(KSControl* sender, int sign);

    KSLeftRightClickButtonControl* m_day = nullptr;
    KSLeftRightClickButtonControl* m_hour = nullptr;
    KSLeftRightClickButtonControl* m_minute = nullptr;
};

class FGTaskDurationControl : public FGTaskTimingControl {
public:
    void UpdateText(KSControl* day, KSControl* hour, KSControl* minute) override;
    void Step(int days, int hours, int minutes) override;
    void SetDuration(const ZRDuration& duration);
    const ZRDuration& GetDuration() const { return m_duration; }

private:
    ZRDuration m_duration{0};
};

class FGTaskDateTimeControl : public FGTaskTimingControl {
public:
    // Blank when the minimum is the zero date-time, which also means no time.
    FGTaskDateTimeControl(const ZRDateTime& minimum, const ZRDateTime& value);
    void UpdateText(KSControl* day, KSControl* hour, KSControl* minute) override;
    void Step(int days, int hours, int minutes) override;
    void SetValue(const ZRDateTime& value);
    void SetMinimum(const ZRDateTime& minimum) { m_minimum = minimum; }
    void SetBlank(bool blank);
    const ZRDateTime& GetValue() const { return m_value; }
    const ZRDateTime& GetMinimum() const { return m_minimum; }
    bool IsBlank() const { return m_blank; }

private:
    ZRDateTime m_minimum;
    ZRDateTime m_value;
    bool m_blank = false;
};
