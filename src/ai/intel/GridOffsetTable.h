#pragma once
// The program-wide table of intelligence-cell offsets within a radius, sorted
// by distance and each linked to the offset one step nearer the centre, so
// that one unit's fire cover is spread in a single pass: each cell's view is
// judged from the heights and obstructions already stored along its chain.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base/AddressTable.h"
#include "foundation/base/PodFloat.h"

class GridLoc;
class Map;
class ScenBaseForce;
class ScenSideIntel;

struct GridOffsetEntry {
    int32_t column = 0;
    int32_t row = 0;
    int32_t distance = 0;
    int32_t parent = 0;
    // Scratch of the current fire-cover pass.
    int32_t height = 0;
    CPodFloat obstruction;

    bool IsCloser(const GridOffsetEntry& other) const { return distance < other.distance; }
};

// The cells of a straight line from the origin toward an offset.
class GridLineStepper {
public:
    void Start(int32_t dx, int32_t dy);
    void Step();
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    int32_t GetRemaining() const { return m_remaining; }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_mainX = 0;
    int32_t m_mainY = 0;
    int32_t m_sideX = 0;
    int32_t m_sideY = 0;
    int32_t m_long = 0;
    int32_t m_short = 0;
    int32_t m_error = 0;
    int32_t m_remaining = 0;
};

class GridOffsetTable {
public:
    static constexpr int32_t kFireCoverRadius = 3000;

    static GridOffsetTable& Get();

    // Replaces the entries with every offset within the radius.
    uint32_t Build(int32_t cellSize, int32_t radius);
    int32_t GetCellSize() const { return m_cellSize; }
    const std::vector<GridOffsetEntry>& GetEntries() const { return m_entries; }

    // The unit's fire cover into the enemy (or friendly) cover layers of the
    // picture being built.
    void AddEnemyFireCover(const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit);
    void AddFriendlyFireCover(const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit);

    // Firepower of set 1 by range band and the armour value, each value above 1
    // scaled by the condition (halved when retreating) and kept at least 1.
    static void GetFireValues(const ScenBaseForce& unit, int16_t (&antiPersonnel)[8], int16_t (&antiArmour)[8],
                              int16_t& armour);
    // 1.2 for a firer 4 or more height steps above the cell, 0.8 for one 4 or
    // more below, else 1.0.
    static CPodFloat GetHeightFactor(int32_t firerAboveCell);
    static int32_t GetOffsetDistance(int32_t cellSize, int32_t columnOffset, int32_t rowOffset);
    static bool IsInsideGrid(const ScenSideIntel& intel, const GridLoc& cell);
    // The first entry with the offsets; 0 when none.
    int32_t FindOffset(int32_t columnOffset, int32_t rowOffset) const;
    void LinkParent(size_t index);

private:
    void AddFireCover(const Map& map, ScenSideIntel& intel, const ScenBaseForce& unit, int firstLayer);

    // Everything a unit's pass reads: equal inputs spread equal cover.
    struct FireCoverInputs {
        const void* table = nullptr;
        uint64_t terrainStamp = 0;
        const Map* map = nullptr;
        uint64_t entriesVersion = 0;
        int32_t gridCellSize = 0;
        int32_t tableCellSize = 0;
        int32_t width = 0;
        int32_t height = 0;
        // The pass reads the unit's place only as its cell and the ground's
        // height there: a unit moving inside one cell of level ground spreads
        // the same cover.
        int32_t column = 0;
        int32_t row = 0;
        int32_t ownHeight = 0;
        // The unit's radius in whole cells of the offsets, all of it the pass reads.
        int32_t footprint = 0;
        int32_t range = 0;
        std::array<int16_t, 17> values{};

        bool operator==(const FireCoverInputs&) const = default;
    };
    struct FireCoverAdd {
        int32_t index;
        uint32_t values[3];
    };
    // A cell the last full pass reached, in pass order: band -1 for the
    // footprint, else the view's factor.
    struct FireCoverView {
        int32_t index;
        int32_t band;
        CPodFloat factor;
    };
    // The cells and amounts of a unit's last pass into one of the two sets of
    // layers, replayed in the same order while its inputs hold: most units
    // neither move nor change from one minute's pictures to the next. One
    // allocation: the inputs, then the adds, then the views, so that the read
    // of the inputs brings in the head of the adds.
    // The views hang on the ground, the unit's place, footprint and the range
    // alone (every input but the values), so a unit whose values alone change
    // (its condition, say) spreads them over the views of its last pass.
    struct FireCoverMemo {
        FireCoverInputs inputs;
        uint32_t addCount = 0;
        // Room for as many adds as views: a pass adds at most once a view.
        // Packed with the bands, so that the adds begin in the inputs' second
        // line.
        uint32_t viewCount : 24 = 0;
        // The bands of cells the last full pass left unjudged for want of any
        // value there (or more): one needs a full pass once the unit has one.
        uint32_t unjudgedBands : 8 = 0;

        FireCoverAdd* Adds() { return reinterpret_cast<FireCoverAdd*>(this + 1); }
        FireCoverView* Views() { return reinterpret_cast<FireCoverView*>(Adds() + viewCount); }
    };
    struct FreeMemo {
        void operator()(FireCoverMemo* memo) const;
    };
    using MemoBlock = std::unique_ptr<FireCoverMemo, FreeMemo>;
    // A memo for the pass's adds and views, the unit's own while it has room.
    // False (and no memo) for more views than the count holds.
    static bool KeepPass(MemoBlock& memo, const std::vector<FireCoverAdd>& adds,
                         const std::vector<FireCoverView>& views);
    // The range band of each entry for one snapped footprint radius; kept
    // while the entries hold (the entries' version and the radius are all it
    // reads).
    struct BandTable {
        int32_t snapped = 0;
        // Per entry: -1 within the footprint, -2 beyond the reach, else the band.
        std::vector<int8_t> bands;
        // One past the last entry within the footprint, and of each band.
        int32_t footprintEnd = 1;
        std::array<int32_t, 8> ends{};
        uint32_t present = 0;
    };
    const BandTable& GetBandTable(int32_t snapped);
    std::vector<BandTable> m_bandTables;
    uint64_t m_bandTablesVersion = 0;
    static bool SameGround(const FireCoverInputs& a, const FireCoverInputs& b);
    // The unit's memos into the enemy and the friendly cover layers, found by
    // its address (the units' order is never read). The memo's inputs, not the
    // key, decide whether it holds, so a new unit at a freed one's address is
    // only a miss.
    AddressTable<const ScenBaseForce*, std::array<MemoBlock, 2>> m_memos;
    uint64_t m_entriesVersion = 0;

    int32_t m_cellSize = 0;
    std::vector<GridOffsetEntry> m_entries;
    // Per entry, whether this pass has given it its cell's height and
    // obstruction, and its chain; a cell is read only when a view is judged
    // through it.
    std::vector<uint8_t> m_ready;
    struct SightChain {
        int64_t obstruction = 0;
        // The steepest rise above the firer over its run, 0 for none.
        int64_t rise = 0;
        int64_t run = 0;
    };
    std::vector<SightChain> m_chains;
    // A pass's adds and views, before the memo takes its copy.
    std::vector<FireCoverAdd> m_addScratch;
    std::vector<FireCoverView> m_viewScratch;
};
