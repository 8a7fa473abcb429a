// A side's close air support: the day's arrivals, the strikes its player and
// its staff hold, and the requests that spend them.
#include <algorithm>

#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenCASArrivalEvent.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenStrikeEvent.h"
#include "simulation/ScenStrikeRequest.h"

namespace {

// Draws a day's air strike arrivals at random times, turns some back for poor visibility, and
// holds the rest as lapse times until a request spends them. ScheduleDailyAirStrikes queues
// arrival events with the scenario; OnAirStrikeArrival answers them and adds to the player's or
// the staff's list. HandleStrikeRequest spends from those lists or from half of the day's flight
// allowance, and a strike event is queued for what it grants. The per-day records must cover the
// air day before arrivals or allowance requests can yield anything.
constexpr uint32_t kLapseMinutes = 30;

// The record of the scenario's air day, or null when the side has none.
ScenAirAvailability* FindDayRecord(CPodVector<ScenAirAvailability>& records, const ScenScenario& scenario)
{
    // Air days count from one: day 3 reads records[2], while day 0 gives index -1 and so null.
    const int index = scenario.GetAirDay() - 1;
    if (index < 0 || index >= int(records.size()))
        return nullptr;
    return &records[size_t(index)];
}

} // namespace

// Grows and shrinks at the tail, so the days that remain keep their values: going from 5 days to 3
// drops days 4 and 5, and going back adds two default records. A negative count empties the list.
void ScenSide::SetAirAvailabilityDays(int days)
{
    const size_t count = size_t(std::max(0, days));
    while (m_airAvailability.size() < count)
        m_airAvailability.push_back(ScenAirAvailability());
    while (m_airAvailability.size() > count)
        m_airAvailability.pop_back();
    // Priorities are synced after the record count is final, the side's own first and then those
    // of its entry points.
    SyncDailySupplyPriorities();
    for (const CPodIDPtr<ScenSupplyEntryPoint>& reference : m_entryPoints)
        if (ScenSupplyEntryPoint* entryPoint = reference.Get())
            entryPoint->SyncDailyPriorities();
    SetChanged();
}

void ScenSide::ScheduleDailyAirStrikes()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    if (scenario->GetCurrentTime() >= scenario->GetEndTime() - ZRDuration(1))
        return;
    // The window is the daylight that the scenario also covers: with high sun at 07:00 and a start
    // at 09:00 it opens at 09:00, and with dusk at 20:00 and an end at 18:00 it closes at 18:00.
    const ZRDateTime from = Max(scenario->GetStartTime(), scenario->GetFirstHighSunTime());
    const ZRDateTime to = Min(scenario->GetEndTime(), scenario->GetFirstDuskTime());
    if (!(from < to))
        return;
    // A day beyond the records brings no flights.
    const ScenAirAvailability* record = FindDayRecord(m_airAvailability, *scenario);
    const int arrivals =
        record ? std::min(record->GetBlock(0).arrivingFlights, ScenAirAvailability::kMaxDailyFlights) : 0;
    for (int i = 0; i < arrivals; ++i)
        ScheduleAirStrikeArrival(from, to);
}

ScenCASArrivalEvent* ScenSide::ScheduleAirStrikeArrival(const ZRDateTime& from, const ZRDateTime& to)
{
    CPodDatabase* database = GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return nullptr;
    auto* event = static_cast<ScenCASArrivalEvent*>(ScenCASArrivalEvent::StaticClass().Create());
    database->Add(event);
    CPtr<ScenCASArrivalEvent> keep(event);
    const int window = std::max(0, int((to - from).GetMinutes()));
    // The draw is in whole minutes from the window's start, then held to 30 minutes before its
    // end. In a window from 06:00 to 20:00 a draw of 835 gives 19:55, which is cut to 19:30.
    event->SetTime(Min(to - ZRDuration(kLapseMinutes), from + ZRDuration(uint32_t(ZRRandom::DrawInt(window)))));
    event->SetSide(this);
    scenario->ScheduleEvent(event);
    return event;
}

// A visibility below w2 aborts the flight, one that reaches both thresholds lets it through, and
// one between them leaves it to a draw. A flight that gets through is stored as the time it
// lapses, which is never later than the scenario's end.
void ScenSide::OnAirStrikeArrival(ScenCASArrivalEvent&)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime lapse = Min(scenario->GetEndTime(), scenario->GetCurrentTime() + ZRDuration(kLapseMinutes));
    const CPodFloat v = scenario->GetVisibilityFactor();
    const Map* map = scenario->GetMap();
    // Without a map both thresholds are equal, so the band decided by a draw is empty.
    const CPodFloat w2 = map ? map->GetWeatherVisibilityFactor(2) : CPodFloat();
    const CPodFloat w1 = map ? map->GetWeatherVisibilityFactor(1) : CPodFloat();
    bool aborted = v < w2;
    if (!aborted && v < w1) {
        // A factor of 1.0 for the worse weather leaves no span to scale by:
        // the flight is never turned back then.
        CPodFloat p;
        if (w2 != CPodFloat(1)) {
            // t is how far v lies from w2 towards 1: with w2 at 0.5 and v at 0.6 it is 0.1 * 2 =
            // 0.2.
            const CPodFloat t = (v - w2) * (CPodFloat(1) / (CPodFloat(1) - w2));
            p = CPodFloat::Interpolate(t, CPodFloat(0), CPodFloat(1), 1);
        }
        aborted = ZRRandom::Draw() < p;
    }
    if (aborted) {
        ScenReport::ReportAirstrikeAborted(this, false, ZRPoint<int32_t>::Null());
        return;
    }
    if (IsPlayedByHuman()) {
        // With the list full the arrival is dropped without a report or a notification.
        if (m_playerAirStrikes.size() < size_t(kMaxAirStrikes)) {
            m_playerAirStrikes.push_back(lapse);
            SetChanged();
            ScenReport::ReportAirstrikeAvailable(this);
            Notify(kAirStrikesChanged, this);
        }
    } else if (m_staffAirStrikes.size() < size_t(kMaxAirStrikes)) {
        m_staffAirStrikes.push_back(lapse);
        SetChanged();
    }
}

void ScenSide::HandleStrikeRequest(ScenStrikeRequest& request)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    // A request the side cannot serve now is refused: nothing re-sends it, so
    // kept it would only pile up.
    if (!ServeStrikeRequest(request, *scenario))
        request.Delete();
}

// Returns true once a strike is scheduled, perhaps with fewer flights than asked, and false when
// nothing can be given, on which the caller deletes the request. Kind 2 spends held strikes and
// kind 3 the day's allowance; other kinds are refused.
bool ScenSide::ServeStrikeRequest(ScenStrikeRequest& request, ScenScenario& scenario)
{
    const int kind = request.GetStrikeType();
    const int asked = request.GetFlights();
    const bool computer = request.IsComputerRequest();
    if (request.GetAllocationKind() == 2) {
        AirStrikeList& list = computer ? m_staffAirStrikes : m_playerAirStrikes;
        // Three flights asked with two held gives two. An empty list or a request for no flights
        // ends in a refusal.
        const int n = std::min(int(list.size()), asked);
        if (n <= 0)
            return false;
        ScheduleStrike(&request, request.GetTime(), request.GetTargetLocation(), kind, 2, n, ZRDuration(0));
        for (int i = 0; i < n; ++i) {
            // Arrivals are appended with a lapse time that grows with the clock, so the front one
            // is the soonest to lapse and goes first.
            list.pop_front();
            if (!computer)
                TestRunHarness::GetInstance().CountEvent(TestRunHarness::kAirStrikeUsed);
        }
        SetChanged();
        if (!computer)
            Notify(kAirStrikesChanged, this);
        return true;
    }
    if (request.GetAllocationKind() == 3) {
        // No record for the day, or a strike type without a block, allows nothing.
        ScenAirAvailability* record = FindDayRecord(m_airAvailability, scenario);
        if (!record || kind < 0 || kind >= ScenAirAvailability::kStrikeTypes)
            return false;
        ScenAirAvailability::Block& block = record->GetBlock(kind);
        int32_t& used = computer ? block.computerUsedFlights : block.playerUsedFlights;
        // Player and computer may each use half of the available flights, counted separately. With
        // 8 available and 1 used, 4 - 1 = 3 are left; a request for 5 gets 3, used becomes 4, and
        // the next request is refused.
        const int allowance = CPodFloatToInt(CPodFloat(block.availableFlights) * CPodFloat(0.5) - CPodFloat(used));
        const int n = std::min(allowance, asked);
        if (n <= 0)
            return false;
        ScheduleStrike(&request, request.GetTime(), request.GetTargetLocation(), kind, 3, n, ZRDuration(0));
        used += n;
        SetChanged();
        return true;
    }
    return false;
}

ScenStrikeEvent* ScenSide::ScheduleStrike(ScenStrikeRequest* request, const ZRDateTime& time,
                                          const ZRPoint<int32_t>& target, int kind, int requestType, int count,
                                          const ZRDuration& duration)
{
    CPodDatabase* database = GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return nullptr;
    auto* event = static_cast<ScenStrikeEvent*>(ScenStrikeEvent::StaticClass().Create());
    database->Add(event);
    CPtr<ScenStrikeEvent> keep(event);
    // The event is filled in completely before ScheduleEvent hands it to the scenario.
    event->SetRequest(request);
    event->SetTime(time);
    event->SetSide(this);
    event->SetTarget(target);
    event->SetStrikeType(kind);
    event->SetAllocationKind(requestType);
    event->SetFlights(count);
    event->SetDuration(duration);
    scenario->ScheduleEvent(event);
    return event;
}

ZRDuration ScenSide::GetTimeToFirstPlayerStrikeLapse() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return ZRDuration(0);
    const ZRDateTime now = scenario->GetCurrentTime();
    // Starting a minute past the scenario's end lets a lapse time equal to the end still count as
    // earlier.
    ZRDateTime result = scenario->GetEndTime() + ZRDuration(1);
    bool taken = false;
    for (const ZRDateTime& lapse : m_playerAirStrikes)
        if (lapse < result) {
            result = lapse;
            taken = true;
        }
    // With no strikes held, or the first lapse already reached, the answer is zero. At 10:00 with
    // lapses at 10:12 and 10:25 it is 12 minutes; the last-lapse method below gives 25.
    return taken && now < result ? ZRDuration((result - now).GetMinutes()) : ZRDuration(0);
}

ZRDuration ScenSide::GetTimeToLastPlayerStrikeLapse() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return ZRDuration(0);
    const ZRDateTime now = scenario->GetCurrentTime();
    // Starting a minute before now passes over strikes that lapsed earlier than that.
    ZRDateTime result = now - ZRDuration(1);
    bool taken = false;
    for (const ZRDateTime& lapse : m_playerAirStrikes)
        if (result < lapse) {
            result = lapse;
            taken = true;
        }
    return taken && now < result ? ZRDuration((result - now).GetMinutes()) : ZRDuration(0);
}

// A side without a top force counts as not human, so its arrivals go to the staff's list.
bool ScenSide::IsPlayedByHuman() const
{
    const ScenRealForce* top = GetTopForce();
    return top && top->IsUnderDirectHumanControl();
}
