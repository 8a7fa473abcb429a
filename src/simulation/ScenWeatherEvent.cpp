#include "simulation/ScenWeatherEvent.h"

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"

POD_IMPLEMENT_CLASS(ScenWeatherEvent, ScenEvent)

ScenWeatherEvent::ScenWeatherEvent() = default;

ScenWeatherEvent::~ScenWeatherEvent() = default;

ZRDateTime ScenWeatherEvent::NextHourAfter(const ZRDateTime& t, const ZRDateTime& now)
{
    const ZRDateTime next = t + ZRDuration(60);
    if (next > now)
        return next;
    // A damaged saved game can hold an event far behind the clock (or one whose
    // hour wraps past the end of time): one event catches up, on the hour, rather
    // than one for every hour missed.
    const uint32_t behind = (now.GetMinutes() - t.GetMinutes()) % 60;
    return now + ZRDuration(60 - behind);
}

void ScenWeatherEvent::Process()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    // A shifted scenario can start after the event's time.
    const ZRDateTime t = Max(scenario->GetStartTime(), GetTime());
    for (const CPodIDPtr<ScenWeatherRegion>& reference : scenario->GetWeatherRegions())
        if (ScenWeatherRegion* region = reference.Get())
            region->SetCurrentTime(t);
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime when = NextHourAfter(t, now);
    // At the end of time there is no later hour.
    if (!(when > now))
        return;
    auto* next = static_cast<ScenWeatherEvent*>(StaticClass().Create());
    next->SetTime(when);
    if (CPodDatabase* database = GetDatabase())
        database->Add(next);
    CPtr<ScenWeatherEvent> keep(next);
    scenario->ScheduleEvent(next);
}
