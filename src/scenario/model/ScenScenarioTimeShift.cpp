// Moving or stretching a scenario in time: the dated objects follow the start
// and are clamped into the new span.
#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "simulation/ScenDailyAirEvent.h"
#include "simulation/ScenReinforcement.h"

namespace {

// Carries the old and new span of a move, plus the distance between the two starts. The distance
// is held as a magnitude in delta with its direction in forward, so Apply adds or subtracts
// without handling a negative duration.
struct Shift {
    ZRDateTime oldStart, oldEnd, newStart, newEnd;
    bool forward = false;
    ZRDuration delta;

    // A date pinned to the old start or end follows it; any other moves and is
    // clamped into the new span. Unset and minute-0 dates mean "none" and stay.
    ZRDateTime Apply(const ZRDateTime& date, const ZRDateTime& pinned, const ZRDateTime& pinTarget) const
    {
        // This test comes before any arithmetic, because a shifted marker would turn into a real
        // date.
        if (date.GetMinutes() == ZRDateTime::kUnset || date.GetMinutes() == 0)
            return date;
        // With a span of 1000 to 3000 moved to 1500 to 4000, a latest time of 3000 becomes 4000
        // here, not the 3500 that the plain shift would give.
        if (date == pinned)
            return pinTarget;
        // For a start moved from 1000 to 1500 and a new end of 3000, a date of 2000 becomes 2500
        // and one of 2800 is held at 3000.
        if (forward) {
            // Past the last representable minute is past any end.
            if (date.GetMinutes() > ZRDateTime::kUnset - 1 - delta.GetMinutes())
                return newEnd;
            return Min(newEnd, date + delta);
        }
        // The subtraction would go below minute 0. With delta 500, a date of 300 goes straight to
        // the new start.
        if (date.GetMinutes() < delta.GetMinutes())
            return Min(newEnd, newStart);
        // The end is applied last, so it wins should the new end lie before the new start.
        return Min(newEnd, Max(newStart, date - delta));
    }
};

} // namespace

void ScenScenario::ShiftTimes(const ZRDateTime& newStart, const ZRDateTime& newEnd)
{
    // The old times must be copied before the members are overwritten, since everything below
    // measures from them.
    Shift shift;
    shift.oldStart = startTime;
    shift.oldEnd = endTime;
    shift.newStart = newStart;
    shift.newEnd = newEnd;
    startTime = newStart;
    endTime = newEnd;
    currentTime = newStart;
    // With an unchanged start, forward stays false and Apply takes its backward branch, which
    // still clamps to both ends.
    if (newStart != shift.oldStart) {
        shift.forward = newStart > shift.oldStart;
        shift.delta = shift.forward ? newStart - shift.oldStart : shift.oldStart - newStart;
    }
    // Asked only after the new start and end are stored.
    const int days = GetDayCount();
    CPodDatabase* database = GetDatabase();
    if (database) {
        for (CPodClassIterator<ScenWeatherRegion> it(*database); !it.AtEnd(); it.Next())
            if (ScenWeatherRegion* region = it.Current())
                region->SetDayCount(days);
        for (CPodClassIterator<ScenSide> it(*database); !it.AtEnd(); it.Next())
            if (ScenSide* side = it.Current()) {
                side->SetAirAvailabilityDays(days);
                side->ShiftTimes(shift.oldStart, shift.oldEnd);
            }
        // Rescheduled rather than re-timed in place, so that the event list
        // stays in time order.
        std::vector<CPtr<ScenDailyAirEvent>> airEvents;
        for (CPodClassIterator<ScenDailyAirEvent> it(*database); !it.AtEnd(); it.Next())
            if (ScenDailyAirEvent* event = it.Current())
                airEvents.emplace_back(event);
        for (const CPtr<ScenDailyAirEvent>& event : airEvents) {
            const ZRDateTime time = newStart - ZRDuration(1);
            bool queued = false;
            // The search is finished before Reschedule is called, so no loop over the events is
            // open while the list may be reordered.
            for (const ScenEventEntry& entry : events)
                if (entry.GetObjectID() == event->GetObjectID()) {
                    queued = true;
                    break;
                }
            if (queued)
                event->Reschedule(time);
            else
                event->SetTime(time);
        }
    }
    for (const CPodIDPtr<ScenSide>& sideReference : sides) {
        ScenSide* side = sideReference.Get();
        if (!side)
            continue;
        for (const CPodIDPtr<ScenReinforcementSchedule>& scheduleReference : side->GetReinforcementSchedules()) {
            ScenReinforcementSchedule* schedule = scheduleReference.Get();
            if (!schedule)
                continue;
            for (const CPodIDPtr<ScenReinforcement>& reference : schedule->GetReinforcements()) {
                ScenReinforcement* reinforcement = reference.Get();
                if (!reinforcement)
                    continue;
                // Both times are worked out before either is set, so neither calculation sees a
                // value already moved.
                const ZRDateTime b =
                    shift.Apply(reinforcement->GetLatestTime(), shift.oldEnd, newEnd);
                const ZRDateTime a =
                    shift.Apply(reinforcement->GetEarliestTime(), shift.oldStart, newStart);
                reinforcement->SetEarliestTime(a);
                reinforcement->SetLatestTime(b);
            }
        }
    }
    SetChanged();
}
