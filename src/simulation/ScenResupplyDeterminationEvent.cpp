/*
 * Runs the recurring supply review. Process has the sides determine their daily resupply and then
 * calls ScheduleNextDetermination, so the events form a chain in which each one creates its
 * successor until the scenario's end is reached.
 */
#include "simulation/ScenResupplyDeterminationEvent.h"

#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

POD_IMPLEMENT_CLASS(ScenResupplyDeterminationEvent, ScenEvent)

ScenResupplyDeterminationEvent::ScenResupplyDeterminationEvent() = default;

ScenResupplyDeterminationEvent::~ScenResupplyDeterminationEvent() = default;

void ScenResupplyDeterminationEvent::Process()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    // At the very first minute nothing has been drawn yet.
    if (scenario->GetCurrentTime() > scenario->GetStartTime())
        for (const CPodIDPtr<ScenSide>& entry : scenario->GetSides())
            if (ScenSide* side = entry.Get())
                side->DetermineDailyResupply();
    // Runs even when the draw above was skipped, since the chain stops if no successor is
    // scheduled.
    ScheduleNextDetermination(false);
}

ScenResupplyDeterminationEvent* ScheduleNextDetermination(bool first)
{
    ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = scenario ? scenario->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    const ZRDateTime now = scenario->GetCurrentTime();
    ZRDateTime next = now + ZRDuration(720);
    if (first) {
        ZRCalendar calendar;
        now.GetCalendar(calendar);
        const int hour = calendar.hour;
        // From 05:59 this gives 06:00, and from 06:00 sharp it gives 18:00. From 18:30 it gives
        // 06:00 of the same day, already past, so a day of 1440 minutes is added below.
        calendar.hour = hour < 6 ? 6 : hour < 18 ? 18 : 6;
        calendar.minute = 0;
        next = ZRDateTime(calendar);
        if (hour >= 18)
            next += ZRDuration(1440);
    }
    if (!(next < scenario->GetEndTime()))
        return nullptr;
    auto* event = static_cast<ScenResupplyDeterminationEvent*>(ScenResupplyDeterminationEvent::StaticClass().Create());
    // Holds a reference while the database and the queue take up the new event.
    CPtr<ScenResupplyDeterminationEvent> keep(event);
    database->Add(event);
    event->SetTime(next);
    scenario->ScheduleEvent(event);
    return event;
}
