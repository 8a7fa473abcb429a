#pragma once
// A real unit's memory of what it has been doing: its last notable actions and
// the times at which its standard procedures last ran.
#include <cstdint>

#include "foundation/base/ZRDuration.h"
#include "scenario/units/ScenUnitHoldings.h"

class ScenRealForce;

// The index after index in a ring of last + 1 entries: last wraps to reset.
inline int32_t AdvanceRingIndex(int32_t reset, int32_t index, int32_t last)
{
    return index == last ? reset : index + 1;
}

class UnitActionHistory : public CPodStorable {
public:
    static constexpr int kEntryCount = 39;

    explicit UnitActionHistory(ScenRealForce* owner) : m_owner(owner) {}
    UnitActionHistory(const UnitActionHistory&) = delete;
    UnitActionHistory& operator=(const UnitActionHistory&) = delete;
    virtual ~UnitActionHistory() = default;

    // Reads from the oldest entry to the newest; index -1 is the end.
    class Iterator {
    public:
        Iterator(const UnitAction* entries, int32_t index, int32_t start, int32_t count)
            : m_entries(entries), m_index(index), m_start(start), m_count(count)
        {
        }
        const UnitAction& operator*() const { return m_entries[m_index]; }
        const UnitAction* operator->() const { return &m_entries[m_index]; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const
        {
            return m_entries == other.m_entries && m_index == other.m_index;
        }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        const UnitAction* m_entries;
        int32_t m_index;
        int32_t m_start;
        int32_t m_count;
        int32_t m_steps = 1;
    };

    void Serialise(CPodArchive& archive) override;

    ScenRealForce* GetOwner() const { return m_owner; }
    bool IsEmpty() const { return m_count == 0; }
    int32_t GetCount() const { return m_count; }
    int32_t GetStartIndex() const { return m_startIndex; }
    const UnitAction& GetEntry(int index) const { return m_entries[index]; }
    Iterator Begin() const;
    Iterator End() const;

    // Codes 12 to 16 and 18 are recorded only once the last one is stale.
    void AddAction(const ZRDateTime& time, int32_t code);
    // The procedure's action code; review levels and unknown numbers record "Resting".
    void RecordActivity(const ZRDateTime& time, int procedure);
    static int32_t GetProcedureActionCode(int procedure);
    // The scenario clock is more than 15 minutes past the range's last entry of the code.
    bool IsCodeStale(const Iterator& first, const Iterator& last, int32_t code) const;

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

    void Serialise(CPodArchive& archive) override;

    ScenRealForce* GetOwner() const { return m_owner; }
    // Every procedure due at once: times minute 0, intervals zero.
    void ResetAll();
    // Minute 0 and zero for a number outside 0 to 26.
    const ZRDateTime& GetLastActionedTime(int procedure) const;
    const ZRDuration& GetInterval(int procedure) const;
    // Stamps a procedure (0 to 26; others are ignored) and the review levels below
    // it; marks the unit changed.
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
