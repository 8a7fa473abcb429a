// The side's lists that others edit and walk: reinforcement options, entry
// points and the schedules that use them, daily supply priorities, and the
// hand-over of air strikes the player let lapse.
#include <algorithm>
#include <string>
#include <vector>

#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenReinforcement.h"

namespace {

// Compares entry by entry and stops at the first match. The const_cast only gives the comparison
// the pointer type it takes; nothing is written through it.
template <class T>
bool SideReinforcementOptionsListHolds(const CPodVector<CPodIDPtr<T>>& list, const T* object)
{
    for (const CPodIDPtr<T>& entry : list)
        if (entry == const_cast<T*>(object))
            return true;
    return false;
}

// Erases one entry at most and returns at once, because the erase invalidates the iterator the
// loop runs on. A list of A, B, A asked to drop A becomes B, A; an object that is not listed
// leaves the list as it was.
template <class T>
void SideReinforcementOptionsEraseFirst(CPodVector<CPodIDPtr<T>>& list, T* object)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == object) {
            list.erase(it);
            return;
        }
    }
}

// Makes no test for duplicates, so adding an object twice gives two entries.
template <class T>
void SideReinforcementOptionsAppend(CPodVector<CPodIDPtr<T>>& list, T* object)
{
    CPodIDPtr<T> entry;
    entry.Set(object);
    list.push_back(entry);
}

} // namespace

void ScenSide::AddReinforcementSchedule(ScenReinforcementSchedule* schedule)
{
    SideReinforcementOptionsAppend(m_reinforcementSchedules, schedule);
    SetChanged();
}

void ScenSide::RemoveReinforcementSchedule(ScenReinforcementSchedule* schedule)
{
    SideReinforcementOptionsEraseFirst(m_reinforcementSchedules, schedule);
    SetChanged();
}

// Appends to out without clearing it. Each favour from 0 to 2 appears once, in ascending order,
// however many schedules share it: favours 2, 0, 2 give 0, 2.
void ScenSide::GetReinforcementOptions(std::vector<int>& out) const
{
    bool kinds[3] = {false, false, false};
    for (const CPodIDPtr<ScenReinforcementSchedule>& entry : m_reinforcementSchedules) {
        ScenReinforcementSchedule* schedule = entry.Get();
        // The range test guards the index into the three flags; a schedule with another favour is
        // not offered.
        if (schedule && schedule->GetFavour() >= 0 && schedule->GetFavour() < 3)
            kinds[schedule->GetFavour()] = true;
    }
    for (int kind = 0; kind < 3; ++kind)
        if (kinds[kind])
            out.push_back(kind);
    // One force with status 0 that is not static is enough to offer going without reinforcements;
    // the break keeps the code from being added again for the next such force.
    for (const CPodIDPtr<ScenRealForce>& entry : m_forces) {
        ScenRealForce* force = entry.Get();
        if (force && force->GetStatus() == 0 && !force->IsStatic()) {
            out.push_back(kNoReinforcements);
            break;
        }
    }
}

// Clears the chosen schedule for kNoReinforcements, otherwise draws one at random from the
// schedules whose favour equals the code. A false return means the earlier choice still stands.
bool ScenSide::ChooseReinforcementOption(int code)
{
    if (code == kNoReinforcements) {
        m_reinforcementSchedule.SetNull();
        SetChanged();
        return true;
    }
    std::vector<ScenReinforcementSchedule*> ofKind;
    for (const CPodIDPtr<ScenReinforcementSchedule>& entry : m_reinforcementSchedules) {
        ScenReinforcementSchedule* schedule = entry.Get();
        if (schedule && schedule->GetFavour() == code)
            ofKind.push_back(schedule);
    }
    // A code the side did not offer (a peer's, a stale set-up) has nothing to
    // draw from: drawing anyway would move the game's sequence and index nothing.
    if (ofKind.empty())
        return false;
    // The argument is the last valid index, 2 when three schedules match; the empty test above
    // keeps it from being -1.
    const int index = ZRRandom::DrawInt(int(ofKind.size()) - 1);
    m_reinforcementSchedule.Set(ofKind[size_t(index)]);
    SetChanged();
    return true;
}

// Listeners are told once the point is in the list. The notice is a local, so its address is good
// only until this method returns.
void ScenSide::AddEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    SideReinforcementOptionsAppend(m_entryPoints, entryPoint);
    SetChanged();
    EntryPointNotice notice{this, entryPoint};
    Notify(kEntryPointAdded, &notice);
}

// Sends the notice whether or not the point was listed, so RemoveEntryPoint tests membership
// before calling. Listeners find the point already gone from the list.
void ScenSide::RemoveFromEntryPoints(ScenSupplyEntryPoint* entryPoint)
{
    SideReinforcementOptionsEraseFirst(m_entryPoints, entryPoint);
    SetChanged();
    EntryPointNotice notice{this, entryPoint};
    Notify(kEntryPointRemoved, &notice);
}

// Sends no notice, unlike AddEntryPoint; only the changed mark is set.
void ScenSide::AddSupplyEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    SideReinforcementOptionsAppend(m_supplyEntryPoints, entryPoint);
    SetChanged();
}

void ScenSide::RemoveSupplyEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    SideReinforcementOptionsEraseFirst(m_supplyEntryPoints, entryPoint);
    SetChanged();
}

bool ScenSide::HasEntryPoint(const ScenSupplyEntryPoint* entryPoint) const
{
    return SideReinforcementOptionsListHolds(m_entryPoints, entryPoint);
}

bool ScenSide::HasSupplyEntryPoint(const ScenSupplyEntryPoint* entryPoint) const
{
    return SideReinforcementOptionsListHolds(m_supplyEntryPoints, entryPoint);
}

// The membership test makes this repeatable: a second call with the same point adds nothing.
void ScenSide::AddEntryPointToSchedules(ScenSupplyEntryPoint* entryPoint)
{
    for (const CPodIDPtr<ScenReinforcementSchedule>& entry : m_reinforcementSchedules) {
        ScenReinforcementSchedule* schedule = entry.Get();
        if (schedule && !schedule->HasEntryPoint(entryPoint))
            schedule->AddEntryPoint(entryPoint);
    }
}

// Takes the point out of both of the side's lists and out of each schedule that uses it. The tests
// come first so that kEntryPointRemoved goes out only for a point that was in m_entryPoints.
void ScenSide::RemoveEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    if (HasEntryPoint(entryPoint))
        RemoveFromEntryPoints(entryPoint);
    if (HasSupplyEntryPoint(entryPoint))
        RemoveSupplyEntryPoint(entryPoint);
    for (const CPodIDPtr<ScenReinforcementSchedule>& entry : m_reinforcementSchedules) {
        ScenReinforcementSchedule* schedule = entry.Get();
        if (schedule && schedule->HasEntryPoint(entryPoint))
            schedule->RemoveEntryPoint(entryPoint);
    }
    SetChanged();
}

// A chosen schedule's points replace the side's own supply points rather than adding to them. The
// result refers to the list itself, so it must not be edited during a walk.
const ScenSide::EntryPointList& ScenSide::GetEntryPointList() const
{
    if (ScenReinforcementSchedule* schedule = GetReinforcementSchedule())
        return schedule->GetEntryPoints();
    return m_supplyEntryPoints;
}

void ScenSide::AddDailySupplyPriority(ScenDailySupplyPriority* priority)
{
    SideReinforcementOptionsAppend(m_dailySupplyPriorities, priority);
    SetChanged();
}

// Returns the first record for the day, or null when there is none; entries that no longer resolve
// are skipped.
ScenDailySupplyPriority* ScenSide::FindDailySupplyPriority(int day) const
{
    for (const CPodIDPtr<ScenDailySupplyPriority>& entry : m_dailySupplyPriorities) {
        ScenDailySupplyPriority* priority = entry.Get();
        if (priority && priority->GetDay() == day)
            return priority;
    }
    return nullptr;
}

// Without a scenario the day count is 0, which makes the overload trim the list to nothing.
void ScenSide::SyncDailySupplyPriorities()
{
    ScenScenario* scenario = ScenScenario::Get();
    SyncDailySupplyPriorities(scenario ? scenario->GetDayCount() : 0);
}

// Grows or trims the list at its end until it has one record per day. With three records, 5 days
// adds days 4 and 5, and 2 days deletes the third. Without a database nothing can be added, but
// trimming still works.
void ScenSide::SyncDailySupplyPriorities(int days)
{
    CPodDatabase* database = GetDatabase();
    while (database && int(m_dailySupplyPriorities.size()) < days) {
        CPtr<ScenDailySupplyPriority> priority(new ScenDailySupplyPriority());
        database->Add(priority.Get());
        // The size is read before the append, so the first record of an empty list gets day 1 and
        // position i holds day i + 1.
        priority->SetDay(int32_t(m_dailySupplyPriorities.size()) + 1);
        priority->SetPriority(CPodFloat(1.0));
        priority->SetRestricted(false);
        priority->SetSide(this);
        AddDailySupplyPriority(priority.Get());
    }
    // The empty test matters for a negative day count: a size of 0 is still greater than -1, and
    // back() must not be called on an empty list.
    while (int(m_dailySupplyPriorities.size()) > days && !m_dailySupplyPriorities.empty()) {
        // The reference is copied before the pop so that the record can still be reached and
        // deleted once the list no longer names it.
        CPodIDPtr<ScenDailySupplyPriority> last = m_dailySupplyPriorities.back();
        m_dailySupplyPriorities.pop_back();
        if (ScenDailySupplyPriority* priority = last.Get())
            priority->Delete();
    }
    SetChanged();
}

// Moves each player strike whose time has passed to the staff's list with a new limit of now +
// ZRDuration(5), then drops staff strikes whose own limit has passed. Looking only at the front
// relies on ascending order. A strike timed exactly now stays.
void ScenSide::AgeAirSorties()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    while (!m_playerAirStrikes.empty() && m_playerAirStrikes.front() < now) {
        TestRunHarness::GetInstance().CountEvent(TestRunHarness::kAirStrikeTimeout);
        m_playerAirStrikes.pop_front();
        m_staffAirStrikes.push_back(now + ZRDuration(5));
        // Sorting puts the earliest limit in front, where the loop below looks.
        if (m_staffAirStrikes.size() > 1)
            m_staffAirStrikes.sort();
    }
    // Strikes handed over in this call have a limit later than now, so they survive this loop.
    while (!m_staffAirStrikes.empty() && m_staffAirStrikes.front() < now)
        m_staffAirStrikes.pop_front();
    SetChanged();
    Notify(kAirStrikesChanged, this);
}

// Brings the daily priorities of each side in the database to the scenario's length and, for data
// versions below 84, also fills in supply entry points. The length is checked before a side is
// touched.
void ScenSide::RepairDailySupplyPriorities(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion)
{
    const int days = scenario.GetDayCount();
    // Only a damaged file spans more: its records for every day would fill memory.
    if (days > kMaxRepairedDays)
        throw CPodBadDataException("the scenario's start and end times are " + std::to_string(days) +
                                   " days apart, more than the " + std::to_string(kMaxRepairedDays) +
                                   " a scenario may last; one of them is wrong");
    // The sides are gathered first because the sync below adds and deletes database records, which
    // must not happen while the iterator is walking the database.
    std::vector<CPtr<ScenSide>> sides;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next())
        if (ScenSide* side = it.Current())
            sides.emplace_back(side);
    for (const CPtr<ScenSide>& side : sides) {
        if (int(side->m_dailySupplyPriorities.size()) != days)
            side->SyncDailySupplyPriorities(days);
        if (dataVersion >= 84)
            continue;
        // In older data a supply list longer than the entry point list is discarded and refilled
        // below: 3 supply points against 2 entry points become those 2, while 1 against 2 is kept.
        if (side->m_supplyEntryPoints.size() > side->m_entryPoints.size())
            side->m_supplyEntryPoints.clear();
        if (side->m_supplyEntryPoints.empty()) {
            const EntryPointList all = side->m_entryPoints;
            for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : all)
                side->m_supplyEntryPoints.push_back(entry);
            side->SetChanged();
        }
    }
}
