// The scenario's event list: insertion in processing order and removal.
//
// The order is the one a walk from the back gives: a new event goes directly
// after the last event that is due earlier, or at the same time with a smaller
// ordering value, or equally keyed when the new event keeps scheduling order (it
// is no task event, or has no unit ahead) or when it is a task event whose task
// is carried out by the new event's unit ahead. Equally keyed events stand
// together, so an index of their runs finds that place without the walk.
#include "scenario/model/ScenScenario.h"

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenTaskEvent.h"
#include "simulation/ScenWeatherEvent.h"

ScenEventEntry::ScenEventEntry(ScenEvent* scheduled)
    : event(scheduled),
      objectId(scheduled->GetObjectID()),
      known(true),
      time(scheduled->GetTime()),
      orderingValue(scheduled->GetOrderingValue())
{
}

ScenEvent* ScenEventEntry::GetEvent() const
{
    if (!event)
        event = reference.Get();
    return event.Get();
}

int32_t ScenEventEntry::GetObjectID() const
{
    return objectId != -1 ? objectId : reference.GetHandle().GetObjectID();
}

CPodIDPtr<ScenEvent> ScenEventEntry::GetReference() const
{
    if (!reference.IsNull() || !event)
        return reference;
    return CPodIDPtr<ScenEvent>(event.Get());
}

bool ScenEventEntry::Learn() const
{
    if (known)
        return true;
    const ScenEvent* loaded = GetEvent();
    if (!loaded)
        return false;
    time = loaded->GetTime();
    orderingValue = loaded->GetOrderingValue();
    known = true;
    return true;
}

void ScenScenario::IndexEvent(ScenEventList::iterator position)
{
    // An event that cannot be loaded has no key; the walk passes over it.
    if (!position->Learn())
        return;
    const EventKey key{position->time.GetMinutes(), position->orderingValue.GetRaw()};
    auto [run, added] = eventRuns.try_emplace(key);
    EventRun& r = run->second;
    if (added) {
        r.first = position;
        r.last = position;
    } else {
        if (std::next(position) == r.first)
            r.first = position;
        if (position != events.begin() && std::prev(position) == r.last)
            r.last = position;
    }
    ++r.count;
}

void ScenScenario::UnindexEvent(ScenEventList::iterator position)
{
    if (!position->known)
        return;
    const auto run = eventRuns.find(EventKey{position->time.GetMinutes(), position->orderingValue.GetRaw()});
    if (run == eventRuns.end())
        return;
    EventRun& r = run->second;
    if (--r.count == 0) {
        eventRuns.erase(run);
        return;
    }
    if (r.first == position)
        r.first = std::next(position);
    if (r.last == position)
        r.last = std::prev(position);
}

void ScenScenario::IndexEvents()
{
    eventRuns.clear();
    for (auto it = events.begin(); it != events.end(); ++it)
        IndexEvent(it);
    eventsIndexed = true;
}

void ScenScenario::ScheduleEvent(ScenEvent* event)
{
    if (!event)
        return;
    if (!eventsIndexed)
        IndexEvents();
    ScenEventEntry entry(event);
    const EventKey key{entry.time.GetMinutes(), entry.orderingValue.GetRaw()};
    const ScenTaskEvent* taskEvent = event->AsTaskEvent();
    const bool keepsEqualOrder = !taskEvent || taskEvent->GetUnitAheadRef().IsNull();
    // U: the unit ahead of a task event, by id.
    const int32_t unitAhead = taskEvent ? taskEvent->GetUnitAheadRef().GetHandle().GetObjectID() : -1;

    // The insertion point: after this element, or at the front when none.
    auto after = events.end();
    bool found = false;
    const auto equal = eventRuns.find(key);
    if (equal != eventRuns.end()) {
        if (keepsEqualOrder) {
            after = equal->second.last;
            found = true;
        } else {
            // The last equally keyed task event carried out by U. A task event
            // whose task or force is missing matches no unit.
            for (auto r = equal->second.last;; --r) {
                if (r->known && r->time == entry.time && r->orderingValue == entry.orderingValue) {
                    const ScenEvent* queued = r->GetEvent();
                    const ScenTaskEvent* queuedTask = queued ? queued->AsTaskEvent() : nullptr;
                    const ScenTask* task = queuedTask ? queuedTask->GetTask() : nullptr;
                    const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
                    // The root's stored id rules out the other units without
                    // loading them: runs of a minute's march steps are long.
                    const ScenRealForce* force =
                        group && group->GetForceID() == unitAhead ? group->GetRootForce() : nullptr;
                    if (force && force->GetObjectID() == unitAhead) {
                        after = r;
                        found = true;
                        break;
                    }
                }
                if (r == equal->second.first)
                    break;
            }
        }
    }
    if (!found) {
        // After the last event keyed before the new one.
        auto earlier = eventRuns.lower_bound(key);
        if (earlier != eventRuns.begin()) {
            after = std::prev(earlier)->second.last;
            found = true;
        }
    }
    const auto position = events.insert(found ? std::next(after) : events.begin(), std::move(entry));
    IndexEvent(position);
    SetChanged();
}

void ScenScenario::RemoveEvent(ScenEvent* event)
{
    if (event) {
        const int32_t id = event->GetObjectID();
        auto found = events.end();
        // The first with the id: the front in the common case, else by its run.
        if (!events.empty() && events.front().GetObjectID() == id) {
            found = events.begin();
        } else if (eventsIndexed) {
            const auto run = eventRuns.find(EventKey{event->GetTime().GetMinutes(), event->GetOrderingValue().GetRaw()});
            if (run != eventRuns.end()) {
                for (auto it = run->second.first;; ++it) {
                    if (it->GetObjectID() == id) {
                        found = it;
                        break;
                    }
                    if (it == run->second.last)
                        break;
                }
            }
        }
        // An event whose time moved while queued is found by its id alone.
        if (found == events.end()) {
            for (auto it = events.begin(); it != events.end(); ++it) {
                if (it->GetObjectID() == id) {
                    found = it;
                    break;
                }
            }
        }
        if (found != events.end()) {
            if (eventsIndexed)
                UnindexEvent(found);
            events.erase(found);
        }
    }
    SetChanged();
}

void ScenScenario::CancelAllEvents()
{
    while (!events.empty()) {
        const int32_t id = events.front().GetObjectID();
        if (ScenEvent* front = events.front().GetEvent())
            front->Cancel();
        // An event that cannot be loaded, or whose cancel left it in place,
        // would otherwise be met again for ever.
        if (!events.empty() && events.front().GetObjectID() == id) {
            if (eventsIndexed)
                UnindexEvent(events.begin());
            events.pop_front();
        }
    }
    SetChanged();
}

void ScenScenario::ScheduleWeatherEvents()
{
    if (CPodDatabase* database = GetDatabase()) {
        for (CPodClassIterator<ScenWeatherRegion> it(*database); !it.AtEnd(); it.Next()) {
            if (ScenWeatherRegion* region = it.Current()) {
                region->GenerateWeather(weatherMode);
                region->SetCurrentTime(startTime);
            }
        }
    }
    CPtr<ScenWeatherEvent> first(static_cast<ScenWeatherEvent*>(ScenWeatherEvent::StaticClass().Create()));
    if (CPodDatabase* database = GetDatabase())
        database->Add(first);
    first->SetTime(startTime - ZRDuration(startTime.GetMinute()) + ZRDuration(60));
    ScheduleEvent(first);
}
