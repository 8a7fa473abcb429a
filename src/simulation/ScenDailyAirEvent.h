#pragma once
// Opens a side's air day: the scenario learns which air day it is, the side
// schedules the day's close-air-support arrivals, and the next midnight's
// event is scheduled.
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenSide;

class ScenDailyAirEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenDailyAirEvent)

public:
    ScenDailyAirEvent();
    ~ScenDailyAirEvent() override;

    void Serialise(CPodArchive& archive) override;
    int GetTypeCode() const override { return kEventDailyAir; }
    void Process() override;

    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    // 1 for the scenario's first day.
    int32_t GetDay() const { return day; }
    void SetDay(int32_t value);

    // Midnight of the calendar day that holds time + 1440 minutes.
    static ZRDateTime GetNextMidnight(const ZRDateTime& time);

private:
    CPodIDPtr<ScenSide> side;
    int32_t day = 0;
};
