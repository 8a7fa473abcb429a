// The scenario's event list: insertion in processing order and removal.
#include "scenario/model/ScenScenario.h"

#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenTaskEvent.h"

ScenEventEntry::ScenEventEntry(ScenEvent* scheduled)
    : event(scheduled), known(true), time(scheduled->GetTime()), orderingValue(scheduled->GetOrderingValue())
{
}

bool ScenEventEntry::Learn() const
{
    if (known)
        return true;
    const ScenEvent* loaded = event.Get();
    if (!loaded)
        return false;
    time = loaded->GetTime();
    orderingValue = loaded->GetOrderingValue();
    known = true;
    return true;
}

void ScenScenario::ScheduleEvent(ScenEvent* event)
{
    if (!event)
        return;
    ScenEventEntry entry(event);
    if (events.empty()) {
        events.push_back(std::move(entry));
        SetChanged();
        return;
    }
    const ZRDateTime time = entry.time;
    const CPodFloat value = entry.orderingValue;
    const auto* taskEvent = dynamic_cast<const ScenTaskEvent*>(event);
    const bool keepsEqualOrder = !taskEvent || taskEvent->GetUnitAheadRef().IsNull();
    // U: the unit ahead of a task event, by id.
    const int32_t unitAhead = taskEvent ? taskEvent->GetUnitAheadRef().GetHandle().GetObjectID() : -1;

    // New events are usually due after everything queued: scan from the back.
    auto position = events.end();
    while (position != events.begin()) {
        const auto r = std::prev(position);
        if (r->Learn()) {
            if (r->time < time)
                break;
            if (r->time == time) {
                if (r->orderingValue < value)
                    break;
                if (r->orderingValue == value) {
                    if (keepsEqualOrder)
                        break;
                    // A task event whose task or force is missing matches no unit.
                    const auto* queuedTask = dynamic_cast<const ScenTaskEvent*>(r->event.Get());
                    const ScenRealForce* force = queuedTask ? queuedTask->GetForce() : nullptr;
                    if (force && force->GetObjectID() == unitAhead)
                        break;
                }
            }
        }
        position = r;
    }
    events.insert(position, std::move(entry));
    SetChanged();
}

void ScenScenario::RemoveEvent(ScenEvent* event)
{
    if (event) {
        const int32_t id = event->GetObjectID();
        for (auto it = events.begin(); it != events.end(); ++it) {
            if (it->GetObjectID() == id) {
                events.erase(it);
                break;
            }
        }
    }
    SetChanged();
}

void ScenScenario::CancelAllEvents()
{
    while (!events.empty()) {
        const int32_t id = events.front().GetObjectID();
        if (ScenEvent* front = events.front().event.Get())
            front->Cancel();
        // An event that cannot be loaded, or whose cancel left it in place,
        // would otherwise be met again for ever.
        if (!events.empty() && events.front().GetObjectID() == id)
            events.pop_front();
    }
    SetChanged();
}
