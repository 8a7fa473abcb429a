/*
 * Keeps a ring of a unit's last 39 actions and, for 27 procedures, the last time and interval from
 * which it decides whether one may run again. RecordActivity turns a procedure into an action code
 * and passes it to AddAction, which drops some codes that come too soon; SetActioned stamps the
 * times separately. IsDue joins the stamped times with a cycle that depends on the unit's task,
 * echelon and commander. Both classes read shorter layouts from older archive versions.
 */
#include "scenario/units/UnitActionHistory.h"

#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Own-cycle minutes of the 27 procedures; 0, 10 and 22 are not scaled by echelon.
constexpr int32_t kOwnCycleMinutes[SOPLastActionedTimes::kProcedureCount] = {
    720, 240, 240, 120, 120, 120, 60, 120, 240, 720, 240, 60, 60, 120,
    240, 240, 120, 120, 240, 120, 120, 120, 1440, 120, 240, 120, 5,
};

bool IsFixedCycle(int procedure) { return procedure == 0 || procedure == 10 || procedure == 22; }

int EstabEchelon(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    // Without an establishment the echelon is 8, which gives a cycle factor of 1.0 and puts
    // procedures 7 and 9 on levels 14 and 15.
    return estab ? estab->GetSize() : 8;
}

int EchelonOfGroup(ScenForceGroup* group, int fallback)
{
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    return values ? GetEchelonForPersonnel(values->personnel) : fallback;
}

// The echelon of the rules: the unit type's, or with a current task that of the
// whole force of the task's mission (levels) or of the task's own group (cycles).
int LevelEchelon(const ScenRealForce* unit)
{
    const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    if (!task)
        return EstabEchelon(unit);
    const ScenMissionPlan* plan = task->GetMissionPlan();
    return EchelonOfGroup(plan ? plan->GetTotalForceGroup() : nullptr, EstabEchelon(unit));
}

int CycleEchelon(const ScenRealForce* unit)
{
    const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
    if (!task || !task->GetForce())
        return EstabEchelon(unit);
    return EchelonOfGroup(task->GetForceGroup(), EstabEchelon(unit));
}

bool IsProcedure(int procedure) { return procedure >= 0 && procedure < SOPLastActionedTimes::kProcedureCount; }

// Actions recorded at most once per quarter of an hour.
bool IsThrottledCode(int32_t code) { return (code >= 12 && code <= 16) || code == 18; }

const ZRDateTime& Epoch()
{
    // Static because the getters return it by reference for an unknown procedure number.
    static const ZRDateTime epoch(0);
    return epoch;
}

const ZRDuration& ZeroSpan()
{
    static const ZRDuration zero(0);
    return zero;
}

} // namespace

// --- The action history ---

UnitActionHistory::Iterator& UnitActionHistory::Iterator::operator++()
{
    if (m_index < 0)
        return *this;
    // With three entries from index 0, m_steps is 1, 2 and 3 while 0, 1 and 2 are visited; the
    // next increment finds 3 >= 3 and turns the iterator into End().
    m_index = AdvanceRingIndex(0, m_index, kEntryCount - 1);
    // The step count ends a ring whose start and count disagree; it never passes
    // the entries held.
    if (m_steps >= m_count || m_index == m_start)
        m_index = -1;
    else
        ++m_steps;
    return *this;
}

UnitActionHistory::Iterator UnitActionHistory::Begin() const
{
    if (m_count <= 0 || m_startIndex < 0)
        return End();
    return Iterator(m_entries, m_startIndex, m_startIndex, m_count);
}

UnitActionHistory::Iterator UnitActionHistory::End() const
{
    return Iterator(m_entries, -1, m_startIndex, m_count);
}

bool UnitActionHistory::IsCodeStale(const Iterator& first, const Iterator& last, int32_t code) const
{
    // The range runs from oldest to newest, so the last match is the latest. A code that was not
    // found leaves minute 0 and is stale once the clock passes minute 15.
    ZRDateTime latest(0);
    for (Iterator it = first; it != last; ++it)
        if (it->GetActionCode() == code)
            latest = it->GetTime();
    // Staleness is measured against the scenario clock, not the time given to AddAction.
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    return now > latest + ZRDuration(15);
}

void UnitActionHistory::AddAction(const ZRDateTime& time, int32_t code)
{
    if (IsThrottledCode(code) && !IsCodeStale(Begin(), End(), code))
        return;
    if (m_count == kEntryCount) {
        // A full ring overwrites its oldest entry and moves the start on, so the newest entry sits
        // just before the start.
        m_entries[m_startIndex] = UnitAction(time, code);
        m_startIndex = AdvanceRingIndex(0, m_startIndex, kEntryCount - 1);
    } else if (m_count != 0) {
        // A ring filled by this method starts at 0 until it is full, so the count is also the next
        // free index.
        m_entries[m_count] = UnitAction(time, code);
        ++m_count;
    } else {
        m_startIndex = 0;
        m_entries[0] = UnitAction(time, code);
        m_count = 1;
    }
}

int32_t UnitActionHistory::GetProcedureActionCode(int procedure)
{
    static const int32_t kCodes[SOPLastActionedTimes::kProcedureCount] = {
        0, 0, 1, 3, 4, 5, 6, 8, 8, 9, 25, 26, 27, 0, 0, 0, 2, 29, 30, 19, 31, 32, 33, 34, 36, 37, 38,
    };
    return IsProcedure(procedure) ? kCodes[procedure] : 0;
}

void UnitActionHistory::RecordActivity(const ZRDateTime& time, int procedure)
{
    AddAction(time, GetProcedureActionCode(procedure));
}

void UnitActionHistory::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    const int32_t version = archive.GetVersion();
    // A stream for an older version holds what that version reads.
    int entries = kEntryCount;
    if (version < 102)
        entries = 21;
    else if (version < 103)
        entries = 35;
    else if (version < 147)
        entries = 36;
    else if (version < 158)
        entries = 38;
    for (int i = 0; i < entries; ++i)
        archive.TransferObject(m_entries[i]);
    archive.Transfer(m_startIndex);
    archive.Transfer(m_count);
    if (!archive.IsLoading())
        return;
    // Runs before the range check, so an older stream with a count of 50 loads as 39 instead of
    // throwing.
    if (version < 158) {
        if (m_count <= 0) {
            m_startIndex = -1;
            m_count = 0;
        } else if (m_count < kEntryCount) {
            m_startIndex = 0;
        } else {
            m_count = kEntryCount;
        }
    }
    // A ring position outside the ring would index past the entries.
    if (m_startIndex < -1 || m_startIndex >= kEntryCount || m_count < 0 || m_count > kEntryCount)
        throw CPodBadDataException();
}

// --- The procedure times ---

SOPLastActionedTimes::SOPLastActionedTimes(ScenRealForce* owner) : m_owner(owner)
{
    ResetAll();
}

void SOPLastActionedTimes::ResetAll()
{
    for (int i = 0; i < kProcedureCount; ++i) {
        m_times[i] = ZRDateTime(0);
        m_intervals[i] = ZRDuration(0);
    }
}

void SOPLastActionedTimes::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    const int32_t version = archive.GetVersion();
    // Before version 80 the stream holds 11 times and no intervals; the intervals and the other
    // times keep the values they had.
    if (version < 80) {
        for (int i = 0; i < 11; ++i)
            archive.TransferObject(m_times[i]);
        return;
    }
    int pairs = kProcedureCount;
    if (version < 100)
        pairs = 12;
    else if (version < 102)
        pairs = 13;
    else if (version < 107)
        pairs = 24;
    else if (version < 147)
        pairs = 25;
    else if (version < 158)
        pairs = 26;
    for (int i = 0; i < pairs; ++i) {
        archive.TransferObject(m_times[i]);
        archive.TransferObject(m_intervals[i]);
    }
}

const ZRDateTime& SOPLastActionedTimes::GetLastActionedTime(int procedure) const
{
    return IsProcedure(procedure) ? m_times[procedure] : Epoch();
}

const ZRDuration& SOPLastActionedTimes::GetInterval(int procedure) const
{
    return IsProcedure(procedure) ? m_intervals[procedure] : ZeroSpan();
}

void SOPLastActionedTimes::SetActioned(int procedure, const ZRDateTime& time, const ZRDuration& interval)
{
    if (!IsProcedure(procedure))
        return;
    m_times[procedure] = time;
    m_intervals[procedure] = interval;
    // The levels nest: stamping 15 at minute 600 also sets 14 and 13 to minute 600 with zero
    // intervals, so procedures gated by those levels count from then too.
    if (procedure == 14 || procedure == 15) {
        m_times[13] = time;
        m_intervals[13] = ZRDuration(0);
    }
    if (procedure == 15) {
        m_times[14] = time;
        m_intervals[14] = ZRDuration(0);
    }
    if (m_owner)
        m_owner->SetChanged();
}

int SOPLastActionedTimes::GetLevel(int procedure) const
{
    // The result is also an index into m_times, because the levels are procedures themselves; 13,
    // 14, 15 and 24 each return their own number.
    switch (procedure) {
    case 0: case 8: case 15:
        return 15;
    case 1: case 2: case 10: case 11: case 12: case 14: case 17: case 18: case 20: case 22: case 23:
        return 14;
    case 3: case 4: case 5: case 6: case 13: case 16: case 19: case 21: case 25: case 26:
        return 13;
    case 24:
        return 24;
    case 7:
        return LevelEchelon(m_owner) > 5 ? 14 : 13;
    case 9:
        return LevelEchelon(m_owner) > 6 ? 15 : 14;
    default:
        return 15;
    }
}

ZRDuration SOPLastActionedTimes::GetOwnCycle(int procedure) const
{
    if (procedure < 0 || procedure >= kProcedureCount)
        return ZRDuration(120);
    const ZRDuration base(kOwnCycleMinutes[procedure]);
    if (IsFixedCycle(procedure))
        return base;
    // Low echelon numbers wait longer: procedure 1 has a base of 240 minutes, which at echelon 2
    // becomes 960. An echelon outside the table leaves the base as it is.
    static const double kEchelonFactors[9] = {6.0, 5.0, 4.0, 3.0, 2.0, 1.5, 1.0, 1.0, 1.0};
    const int echelon = CycleEchelon(m_owner);
    const CPodFloat factor(echelon >= 0 && echelon < 9 ? kEchelonFactors[echelon] : 1.0);
    return base * factor;
}

bool SOPLastActionedTimes::IsDue(int procedure, const ZRDateTime& now, bool ownCycle) const
{
    const int level = GetLevel(procedure);
    const CPodFloat levelFactor = level == 14 ? CPodFloat(0.67) : level == 13 ? CPodFloat(0.33) : CPodFloat(1);
    ZRDuration cycle;
    if (m_owner && m_owner->GetCurrentTask()) {
        cycle = TaskDoctrine::GetReassessmentInterval(m_owner, 4);
    } else {
        const ScenCommander* commander = m_owner ? m_owner->GetCommander() : nullptr;
        // No commander counts as efficiency 0, which stretches the cycle to 1.25 times; full
        // efficiency shortens it to 0.75.
        const CPodFloat efficiency = commander ? commander->GetEfficiency() : CPodFloat(0);
        cycle = m_owner ? GetStandingProcedureInterval(*m_owner) : ZRDuration(120);
        cycle = cycle * CPodFloat::Interpolate(efficiency, CPodFloat(0.75), CPodFloat(1.25), 1);
    }
    cycle = cycle * levelFactor + GetInterval(procedure);
    // The cap covers the stored interval but not the own cycle, which is added afterwards.
    if (procedure == 24 && cycle.GetMinutes() > 240)
        cycle = ZRDuration(240);
    ZRDateTime reference = GetLastActionedTime(procedure);
    // With ownCycle the level's time is ignored and the wait grows instead. Otherwise the later
    // stamp counts: procedure at minute 100, level at 160 and a cycle of 40 make it due after
    // minute 200, not at it.
    if (ownCycle) {
        cycle += GetOwnCycle(procedure);
    } else if (level >= 0 && level < kProcedureCount) {
        reference = Max(reference, m_times[level]);
    }
    return now > reference + cycle;
}
