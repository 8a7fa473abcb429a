#pragma once
// A real unit's memory of what it has been doing: its last notable actions and
// the times at which its standard procedures last ran.
#include <cstdint>

#include "foundation/base/ZRDuration.h"
#include "scenario/units/ScenUnitHoldings.h"

class ScenRealForce;

class UnitActionHistory : public CPodStorable {
public:
    static constexpr int kEntryCount = 39;

    explicit UnitActionHistory(ScenRealForce* owner) : m_owner(owner) {}
    UnitActionHistory(const UnitActionHistory&) = delete;
    UnitActionHistory& operator=(const UnitActionHistory&) = delete;
    virtual ~UnitActionHistory() = default;

    ScenRealForce* GetOwner() const { return m_owner; }
    bool IsEmpty() const { return m_count == 0; }
    int32_t GetCount() const { return m_count; }
    int32_t GetStartIndex() const { return m_startIndex; }
    const UnitAction& GetEntry(int index) const { return m_entries[index]; }

private:
    ScenRealForce* m_owner;
    UnitAction m_entries[kEntryCount];
    int32_t m_startIndex = -1;
    int32_t m_count = 0;
};

class SOPLastActionedTimes : public CPodStorable {
public:
    static constexpr int kProcedureCount = 27;

    explicit SOPLastActionedTimes(ScenRealForce* owner);
    SOPLastActionedTimes(const SOPLastActionedTimes&) = delete;
    SOPLastActionedTimes& operator=(const SOPLastActionedTimes&) = delete;
    virtual ~SOPLastActionedTimes() = default;

    ScenRealForce* GetOwner() const { return m_owner; }
    // Every procedure due at once: times minute 0, intervals zero.
    void ResetAll();
    const ZRDateTime& GetLastActionedTime(int procedure) const { return m_times[procedure]; }
    const ZRDuration& GetInterval(int procedure) const { return m_intervals[procedure]; }
    // Stamps a procedure (0 to 26) and the review levels below it; marks the unit changed.
    void SetActioned(int procedure, const ZRDateTime& time, const ZRDuration& interval);
    // The review level (13, 14, 15 or 24) whose time also gates the procedure.
    int GetLevel(int procedure) const;
    // The procedure's own cycle, scaled by the echelon unless it is fixed.
    ZRDuration GetOwnCycle(int procedure) const;
    // Whether the procedure may run again now. With a current task this asks the
    // task's reassessment interval, which takes one draw.
    bool IsDue(int procedure, const ZRDateTime& now, bool ownCycle) const;

private:
    ScenRealForce* m_owner;
    ZRDateTime m_times[kProcedureCount];
    ZRDuration m_intervals[kProcedureCount];
};
