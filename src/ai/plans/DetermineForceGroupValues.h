#pragma once
// The function object that fills a force group's values record: constructing it
// resets the record; applied over the whole group it adds every unit to it.
#include <cstdint>
#include <utility>
#include <vector>

#include "scenario/model/ScenForceGroup.h"

class CPodDatabase;
class EstabForce;
class ForceGroupValues;
class ScenBaseForce;
struct ForceRatioFigures;

class DetermineForceGroupValuesFunction : public ForceGroupProcessFunction {
public:
    DetermineForceGroupValuesFunction(ScenForceGroup& group, ForceGroupValues& values);
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup& m_group;
    ForceGroupValues& m_values;
};

// Resets the record and adds every unit of the group to it (the averages and
// the date are the caller's).
void DetermineForceGroupValues(ScenForceGroup& group, ForceGroupValues& values);

// Resets the record and adds the units to it as DetermineForceGroupValues does
// for a group of them, but only in the figures that the force ratios read
// (ForceRatio.h): men, vehicles, guns, recon, infantry, armour, combat power,
// bombardment, the fire tables of index 1 and the ratings of the condition;
// the averages are taken. A unit listed twice counts once, as in a group.
// The sums do not depend on the order of the units, so no tree is needed.
void DetermineForceRatioValues(const std::vector<ScenRealForce*>& units, ForceGroupValues& values);

// One unit's figures as DetermineForceRatioValues adds them (the unit's memo,
// brought up to date).
const ForceRatioFigures& GetForceRatioFigures(const ScenRealForce& force);

// The sums DetermineForceRatioValues takes, kept exactly while units join and
// leave, so that a set of units that changes by a few needs only those few
// added or taken away. Each sum keeps its positive and negative parts apart:
// while both fit in the sum's range, no order of adding the units could have
// stopped at an end of the range, so the total is what the ordered walk finds.
class ForceRatioTotals {
public:
    ForceRatioTotals() { Clear(); }
    void Clear();
    void Add(const ForceRatioFigures& figures) { Change(figures, 1); }
    void Remove(const ForceRatioFigures& figures) { Change(figures, -1); }
    // Resets values and fills them as DetermineForceRatioValues would for the
    // units added (averages taken); false, leaving values to the ordered walk,
    // when some sum could have stopped at an end of its range.
    bool Fill(ForceGroupValues& values) const;

private:
    __extension__ using Wide = __int128;
    // The fire tables' 16 bands, men, vehicles, guns and the five values.
    static constexpr int kFieldCount = 25;
    static constexpr int kRatingCount = 8;
    void Change(const ForceRatioFigures& figures, int sign);

    int64_t m_positive[kFieldCount];
    int64_t m_negative[kFieldCount];
    Wide m_weightedPositive[kRatingCount];
    Wide m_weightedNegative[kRatingCount];
    int64_t m_units;
};

// The force-ratio sums over a set of units named by their positions in a list
// (each unit at one position), kept from one set to the next: the units that
// joined are added, those that left are taken away as they were added.
class ForceRatioPositionSums {
public:
    ForceRatioPositionSums();
    ~ForceRatioPositionSums();
    // Forgets every unit: the list has changed; units[i] is the unit at position i.
    void Reset(const std::vector<const ScenRealForce*>& units);
    // Makes the units at the positions (below the list size) the set and fills
    // values as DetermineForceRatioValues would for them (forces[k] is the unit
    // at positions[k], on the map); false when only the ordered walk can tell.
    // figuresMoved: some unit's figures may have changed since the last call;
    // changed, when given with it, names every unit whose ratio figures stamp
    // moved since then (others' stamps held), so that only those are looked at.
    bool Sum(const std::vector<int32_t>& positions, const std::vector<ScenRealForce*>& forces, bool figuresMoved,
             const std::vector<const ScenBaseForce*>* changed, ForceGroupValues& values);
    // The position of the unit in the list last handed over; -1 when not in it.
    int32_t PositionOf(const ScenBaseForce* unit) const;

private:
    void ForgetSet();
    // Notes the type the figures were taken from; false when the kept types
    // cannot vouch for it.
    bool KeepType(const ForceRatioFigures& figures);
    // Whether every type kept still is what its units' figures were taken from.
    bool TypesHold() const;

    // Per position: the epoch of the set holding it, and the figures added for it.
    std::vector<uint32_t> m_marks;
    std::vector<ForceRatioFigures> m_added;
    uint32_t m_epoch = 1;
    std::vector<int32_t> m_members;
    std::vector<int32_t> m_next;
    std::vector<size_t> m_joining;
    ForceRatioTotals m_totals;
    // The units of the list by address, with their positions, for finding the
    // changed ones; the order is only for the search.
    std::vector<std::pair<const ScenBaseForce*, int32_t>> m_positionOf;
    // Per position: the call that found its unit changed.
    std::vector<uint32_t> m_changedMarks;
    uint32_t m_call = 0;
    // A staying unit's figures hold while its stamp holds and its type is the
    // same object unchanged: the type's entry keeps its object while the
    // database's stamp of the type's class and the live epoch hold, and its
    // contents while its change counter holds. Recorded when the figures were
    // taken; typesHold false when some figures came from no type or from a
    // type recorded otherwise, so that every staying unit is looked at.
    struct KeptType {
        const EstabForce* estab;
        int32_t changes;
        const CPodDatabase* database;
        int32_t classNumber;
        uint64_t stamp;
    };
    std::vector<KeptType> m_types;
    uint64_t m_liveEpoch = 0;
    bool m_typesHold = false;
};
