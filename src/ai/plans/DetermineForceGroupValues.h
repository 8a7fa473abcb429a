#pragma once
// The function object that fills a force group's values record: constructing it
// resets the record; applied over the whole group it adds every unit to it.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "scenario/model/ScenForceGroup.h"

class CPodDatabase;
class EstabForce;
class ForceGroupValues;
class ScenBaseForce;
class ScenSide;
class ScenSideIntel;
struct ForceRatioFigures;

class DetermineForceGroupValuesFunction : public ForceGroupProcessFunction {
public:
    DetermineForceGroupValuesFunction(ScenForceGroup& group, ForceGroupValues& values);
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup& m_group;
    ForceGroupValues& m_values;
    // Read once for the walk, whose units are mostly of one side: adding them
    // up moves neither the time nor a side's on-map root or picture.
    ZRDateTime m_now;
    bool m_sideRead = false;
    const ScenSide* m_side = nullptr;
    const ScenRealForce* m_sideRoot = nullptr;
    const ScenSideIntel* m_intel = nullptr;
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
    // Adds or takes away the units other holds: the parts add as the units'
    // own would.
    void AddTotals(const ForceRatioTotals& other);
    void SubtractTotals(const ForceRatioTotals& other);
    int64_t GetUnitCount() const { return m_parts[kUnits]; }
    // Resets values and fills them as DetermineForceRatioValues would for the
    // units added (averages taken); false, leaving values to the ordered walk,
    // when some sum could have stopped at an end of its range.
    bool Fill(ForceGroupValues& values) const;

private:
    __extension__ using Wide = __int128;
    // The fire tables' 16 bands, men, vehicles, guns and the five values.
    static constexpr int kFieldCount = 25;
    static constexpr int kRatingCount = 8;
    // Every part is a 64-bit word, so that totals add as one run of words. A
    // rating's 64-bit products are summed as their signed high and unsigned
    // low 32 bits apart: the halves of 2^31 units still fit, and give back the
    // wide sum exactly.
    static constexpr int kPositive = 0;
    static constexpr int kNegative = kPositive + kFieldCount;
    static constexpr int kPositiveHigh = kNegative + kFieldCount;
    static constexpr int kPositiveLow = kPositiveHigh + kRatingCount;
    static constexpr int kNegativeHigh = kPositiveLow + kRatingCount;
    static constexpr int kNegativeLow = kNegativeHigh + kRatingCount;
    static constexpr int kUnits = kNegativeLow + kRatingCount;
    // Even, so that the words add two at a time with nothing left over.
    static constexpr int kPartCount = kUnits + 2;
    void Change(const ForceRatioFigures& figures, int sign);
    Wide WeightedPart(int high, int low, int r) const;

    int64_t m_parts[kPartCount];
};

// The force-ratio sums of a list's units kept by the square cells they stand
// in, so that a sum over the units within a range of a point takes the cells
// wholly inside it as they are and looks at single units only in the cells its
// edge crosses. The totals take no order, so cells and units add in any.
class ForceRatioCellSums {
public:
    static constexpr int32_t kCellSize = 500;

    ForceRatioCellSums();
    ~ForceRatioCellSums();
    // Forgets every unit and takes the list's afresh: units[i] is the unit at
    // position i (none null, none twice).
    void Reset(const std::vector<ScenRealForce*>& units);
    // Looks again at the units named (where they stand, whether on the map,
    // their figures), and at every unit when the kept types no longer vouch
    // for the others' figures; changed null: at every unit.
    void Update(const std::vector<const ScenBaseForce*>* changed);
    // Looks again at the units raised after the revision since (as told by
    // each unit's latest raise), as Update does for the units of the raises
    // since then: for when the log no longer reaches back, or names many.
    void UpdateRaisedSince(uint64_t since);
    // Fills values for the units on the map not farther than the range from
    // the point, as DetermineForceRatioValues would for them; false when only
    // the ordered walk can tell. count: how many units that is.
    bool Sum(const ZRPoint<int32_t>& point, int32_t range, ForceGroupValues& values, int64_t& count);

private:
    struct Slot {
        ScenRealForce* unit = nullptr;
        ZRPoint<int32_t> at;
        int32_t cell = -1;  // -1: off the map
        int32_t indexInCell = 0;
        bool listedUnvouched = false;
        uint64_t lookedInRound = 0;
    };
    struct Cell {
        int64_t x = 0;
        int64_t y = 0;
        ForceRatioTotals totals;
        std::vector<int32_t> members;
    };
    struct KeptType {
        const EstabForce* estab;
        int32_t changes;
        const CPodDatabase* database;
        int32_t classNumber;
        uint64_t stamp;
    };
    void LookAll();
    void Look(int32_t position);
    void Unplace(int32_t position);
    void Place(int32_t position, int32_t cell);
    int32_t CellAt(int64_t x, int64_t y, bool create);
    // -1 for a unit not in the list.
    int32_t PositionOf(const ScenBaseForce* unit) const;
    // Spans the dense index over every cell, with room to spare.
    void Span();
    // Notes the type the figures were taken from; false when the kept types
    // cannot vouch for it.
    bool KeepType(const ForceRatioFigures& figures);
    bool TypesHold() const;

    std::vector<Slot> m_slots;
    // Per position: the figures its cell's totals hold for it, and those
    // figures' totals as one unit's.
    std::vector<ForceRatioFigures> m_figures;
    std::vector<ForceRatioTotals> m_shares;
    std::vector<Cell> m_cells;
    // Looked up by cell only, never walked.
    std::unordered_map<int64_t, int32_t> m_cellIndex;
    // The cells of a box by row, -1 for none: the lookups of a sum, while the
    // box holds every cell and is not too large (empty otherwise).
    std::vector<int32_t> m_dense;
    int64_t m_denseX = 0;
    int64_t m_denseY = 0;
    int64_t m_denseWidth = 0;
    int64_t m_denseHeight = 0;
    // The units of the list by address, for finding the changed ones: an open
    // table (null for none) of a power of two at least twice the units, only
    // ever searched.
    std::vector<std::pair<const ScenBaseForce*, int32_t>> m_positionOf;
    int m_positionShift = 64;
    // Updates so far: a unit raised many times is looked at once in each.
    uint64_t m_round = 0;
    // Units whose figures no kept type vouches for: looked at every time.
    std::vector<int32_t> m_unvouched;
    std::vector<KeptType> m_types;
    uint64_t m_liveEpoch = 0;
};
