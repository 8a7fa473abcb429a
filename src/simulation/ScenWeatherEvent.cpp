#include "simulation/ScenWeatherEvent.h"

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"

POD_IMPLEMENT_CLASS(ScenWeatherEvent, ScenEvent)

ScenWeatherEvent::ScenWeatherEvent() = default;

ScenWeatherEvent::~ScenWeatherEvent() = default;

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
    auto* next = static_cast<ScenWeatherEvent*>(StaticClass().Create());
    next->SetTime(t + ZRDuration(60));
    if (CPodDatabase* database = GetDatabase())
        database->Add(next);
    CPtr<ScenWeatherEvent> keep(next);
    scenario->ScheduleEvent(next);
}
