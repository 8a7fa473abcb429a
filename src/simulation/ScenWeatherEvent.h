#pragma once
// The hourly clock of the weather: every region takes its record for the hour,
// and the next event is scheduled an hour later.
#include "simulation/ScenEvent.h"

class ScenWeatherEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenWeatherEvent)

public:
    ScenWeatherEvent();
    ~ScenWeatherEvent() override;

    int GetTypeCode() const override { return kEventWeather; }
    void Process() override;

    // The hour after t, or the first of t's hours after now where that is later.
    static ZRDateTime NextHourAfter(const ZRDateTime& t, const ZRDateTime& now);
};
