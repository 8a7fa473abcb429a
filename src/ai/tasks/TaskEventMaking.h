#pragma once
// The making of the task events a doctrine starts: each is added to the task's
// database and bound to the task, the caller sets its own fields, and then it
// is scheduled behind the unit ahead.
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenTaskEvent.h"

namespace taskevents {

// Null when the task is in no database or no scenario is current.
template <class Event>
Event* NewTaskEvent(ScenTask& task)
{
    CPodDatabase* database = task.GetDatabase();
    if (!database || !ScenScenario::Get())
        return nullptr;
    CPtr<Event> event(new Event());
    database->Add(event.Get());
    event->BindToTask(&task);
    return event.Get();
}

inline void Schedule(ScenTaskEvent& event, ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    event.SetUnitAhead(unit ? unit->GetUnitAhead() : nullptr);
    ScenScenario::Get()->ScheduleEvent(&event);
}

} // namespace taskevents
