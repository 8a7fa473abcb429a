/*
 * Runs one side's air day and keeps the chain of daily events going. Process hands the stored day
 * to the scenario, lets the side schedule its strikes, then creates a successor for the next
 * midnight. The chain ends if no scenario exists when an event runs.
 */
#include "simulation/ScenDailyAirEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

POD_IMPLEMENT_CLASS(ScenDailyAirEvent, ScenEvent)

ScenDailyAirEvent::ScenDailyAirEvent() = default;

ScenDailyAirEvent::~ScenDailyAirEvent() = default;

void ScenDailyAirEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(side);
    archive.Transfer(day);
}

// Adding a full day and cutting back to that day's start gives a time 1 to 1440 minutes ahead:
// 23:59 leads to 00:00 a minute later, and 00:00 to the next day's 00:00.
ZRDateTime ScenDailyAirEvent::GetNextMidnight(const ZRDateTime& time)
{
    const ZRDateTime later = time + ZRDuration(1440);
    return later - ZRDuration(later.GetMinutes() % 1440);
}

void ScenDailyAirEvent::Process()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    scenario->SetAirDay(day);
    // A missing side skips only the strikes; the day is still set and the successor still
    // scheduled.
    ScenSide* owner = side.Get();
    if (owner)
        owner->ScheduleDailyAirStrikes();
    auto* next = static_cast<ScenDailyAirEvent*>(StaticClass().Create());
    CPtr<ScenDailyAirEvent> keep(next);
    if (CPodDatabase* database = GetDatabase())
        database->Add(next);
    const ZRDateTime when = GetNextMidnight(scenario->GetCurrentTime());
    next->SetTime(when);
    next->SetSide(owner);
    // The day of the successor's own time: the first event runs a minute before
    // a midnight start, and this day + 1 would then run one day ahead.
    next->SetDay(scenario->GetDayNumber(when));
    scenario->ScheduleEvent(next);
}

ScenSide* ScenDailyAirEvent::GetSide() const { return side.Get(); }

void ScenDailyAirEvent::SetSide(ScenSide* value)
{
    side.Set(value);
    SetChanged();
}

void ScenDailyAirEvent::SetDay(int32_t value)
{
    day = value;
    SetChanged();
}
