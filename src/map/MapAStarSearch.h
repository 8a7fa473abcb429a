#pragma once
// Best-first search over the terrain cells. The parameter class decides the
// start, the goal test, the successors, their costs and the estimate; the
// terrain table's path-cost grid is the closed set.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "map/MapPathCostGrid.h"
#include "map/MapRouteRequest.h"

class MapLayerCellIndex;
class MapMovementTable;
class MapStepCostTable;
class MapTerrainTable;

// States go by value: built in registers, a state passed by reference would
// be stored field by field and read back whole at once, which the processor
// cannot forward from the stores and so waits for.
template <class State>
class SearchExpandContext {
public:
    virtual void AddSuccessor(State state) = 0;

protected:
    ~SearchExpandContext() = default;
};

template <class P>
class AStarSearch final : public SearchExpandContext<typename P::State> {
public:
    using State = typename P::State;

    explicit AStarSearch(const P& parameters) : m_parameters(parameters) { m_open.Swap(SpareOpenList()); }
    virtual ~AStarSearch()
    {
        OpenList& spare = SpareOpenList();
        if (m_open.slots.size() > spare.slots.size()) {
            m_open.Clear();
            m_open.Swap(spare);
        }
    }
    AStarSearch(const AStarSearch&) = delete;
    AStarSearch& operator=(const AStarSearch&) = delete;

    // True when a state at the goal left the open list. No limit on the
    // number of expansions: callers test connectivity first.
    bool Search()
    {
        m_expansions = 0;
        m_open.Clear();
        State s{};
        if (!m_parameters.GetStart(s)) {
            return false;
        }
        Push(s);
        while (m_open.count != 0) {
            s = Pop();
            if (m_parameters.IsGoal(s)) {
                return true;
            }
            m_parameters.Expand(s, *this);
            ++m_expansions;
        }
        return false;
    }

    void AddSuccessor(State state) override { Push(state); }
    bool IsForward() const { return m_parameters.IsForward(); }
    int32_t GetExpansionCount() const { return m_expansions; }
    P& GetParameters() { return m_parameters; }

private:
    // The open list is a binary heap with the smallest f on top and no second
    // key. Insertion sifts up; removal moves the last state into the root's
    // place by first sinking the hole to a leaf along the better child (the
    // right one unless the left is strictly better) and then sifting the moved
    // state up. This fixes which of several equal-f states leaves first, so a
    // route is the same on every machine.
    //
    // The f of each state is kept in a list of its own, which the sifts'
    // comparisons wait on level after level, beside a list of the rest of the
    // state packed into one 64-bit word: a slot moves in one load and one
    // store, and a state read from the heap never goes through memory as a
    // struct whose wider read back the processor cannot forward from its
    // narrower stores.
    using Key = decltype(State::f);
    static_assert(sizeof(State::column) == 2 && sizeof(State::row) == 2 && sizeof(State::g) == 4);
    static_assert(std::is_same_v<Key, int32_t>);

    static uint64_t Pack(const State& s)
    {
        return uint64_t(uint16_t(s.column)) | (uint64_t(uint16_t(s.row)) << 16) | (uint64_t(uint32_t(s.g)) << 32);
    }
    static State Unpack(uint64_t slot, Key f)
    {
        State s{};
        s.column = int16_t(uint16_t(slot));
        s.row = int16_t(uint16_t(slot >> 16));
        s.g = int32_t(uint32_t(slot >> 32));
        s.f = f;
        return s;
    }

    // Counted from 1, so that a parent is half its child and the children of
    // a cell sit at twice it and the one after; the lists' first entries go
    // unused. Their sizes are their capacities.
    struct OpenList {
        std::vector<Key> keys;
        std::vector<uint64_t> slots;
        size_t count = 0;

        void Clear() { count = 0; }
        void Swap(OpenList& other)
        {
            keys.swap(other.keys);
            slots.swap(other.slots);
            std::swap(count, other.count);
        }
        [[gnu::noinline]] void Grow()
        {
            const size_t size = keys.size() < 64 ? 64 : keys.size() * 2;
            keys.resize(size);
            slots.resize(size);
        }
    };

    // The largest open list of the searches before, lent to the next one so
    // that a search does not grow its own from nothing.
    static OpenList& SpareOpenList()
    {
        thread_local OpenList spare;
        return spare;
    }

    void SiftUp(size_t hole, Key key, uint64_t slot)
    {
        Key* keys = m_open.keys.data();
        uint64_t* slots = m_open.slots.data();
        while (hole > 1) {
            const size_t parent = hole / 2;
            if (!(keys[parent] > key)) {
                break;
            }
            keys[hole] = keys[parent];
            slots[hole] = slots[parent];
            hole = parent;
        }
        keys[hole] = key;
        slots[hole] = slot;
    }

    // Inline into the expansion, where the state's fields are still in
    // registers.
    [[gnu::always_inline]] void Push(State state)
    {
        const size_t hole = ++m_open.count;
        if (hole >= m_open.keys.size()) {
            m_open.Grow();
        }
        SiftUp(hole, state.f, Pack(state));
    }

    // `ifBelow` when a < b, else `otherwise`. Which child moves up in the
    // sink is a coin toss to the branch predictor, and the compilers turn a
    // plain choice into a branch: a conditional move on the one comparison.
    static size_t SelectIfBelow(Key a, Key b, size_t ifBelow, size_t otherwise)
    {
#if defined(__x86_64__)
        asm("cmpl %[b], %[a]\n\tcmovl %[x], %[r]"
            : [r] "+r"(otherwise)
            : [a] "r"(a), [b] "r"(b), [x] "r"(ifBelow)
            : "cc");
        return otherwise;
#else
        return a < b ? ifBelow : otherwise;
#endif
    }

    // What a level of the sink moves up: the chosen child's two children,
    // the chosen child and its key. Filled for the right child and changed
    // to the left one's values when the left is strictly better.
    struct Level {
        Key first;
        Key second;
        size_t child;
        Key best;
    };
    // All four on the one comparison.
    static void ChooseChild(Key left, Key right, Key leftFirst, Key leftSecond, size_t leftChild, Level& level)
    {
#if defined(__x86_64__)
        asm("cmpl %[right], %[left]\n\t"
            "cmovl %[leftFirst], %[first]\n\t"
            "cmovl %[leftSecond], %[second]\n\t"
            "cmovl %[leftChild], %[child]\n\t"
            "cmovl %[left], %[best]"
            : [first] "+r"(level.first), [second] "+r"(level.second), [child] "+r"(level.child),
              [best] "+r"(level.best)
            : [left] "r"(left), [right] "r"(right), [leftFirst] "r"(leftFirst), [leftSecond] "r"(leftSecond),
              [leftChild] "r"(leftChild)
            : "cc");
#else
        if (left < right) {
            level = Level{leftFirst, leftSecond, leftChild, left};
        }
#endif
    }

    // Inline into the search's loop, where the state stays in registers.
    [[gnu::always_inline]] State Pop()
    {
        Key* keys = m_open.keys.data();
        uint64_t* slots = m_open.slots.data();
        const State top = Unpack(slots[1], keys[1]);
        const size_t last = m_open.count;
        const size_t n = --m_open.count;
        if (n == 0) {
            return top;
        }
        // The sink walks a byte offset, eight per cell: the offset of a hole's
        // left child among the keys and of the hole itself among the slots.
        // The next offset is twice this one, or that and eight, picked by one
        // comparison; no multiplication stands between the loads.
        char* const keyBytes = reinterpret_cast<char*>(keys);
        char* const slotBytes = reinterpret_cast<char*>(slots);
        const size_t inner = 8 * ((n - 1) / 2);  // the last cell with two children
        size_t offset = 8;
        // Two levels a turn while a hole has four grandchildren: their keys
        // sit side by side and load without waiting for the children's
        // comparison, so a turn waits on one load where two levels one by
        // one wait on two. The same children move up as one level at a time.
        const size_t outer = n >= 3 ? 8 * ((n - 3) / 4) : 0;  // the last cell with four grandchildren
        while (offset <= outer) {
            const Key left = *reinterpret_cast<const Key*>(keyBytes + offset);
            const Key right = *reinterpret_cast<const Key*>(keyBytes + offset + sizeof(Key));
            const size_t twice = 2 * offset;
            const Key leftLeft = *reinterpret_cast<const Key*>(keyBytes + twice);
            const Key leftRight = *reinterpret_cast<const Key*>(keyBytes + twice + sizeof(Key));
            const Key rightLeft = *reinterpret_cast<const Key*>(keyBytes + twice + 2 * sizeof(Key));
            const Key rightRight = *reinterpret_cast<const Key*>(keyBytes + twice + 3 * sizeof(Key));
            // The children's comparison picks the child and, among the
            // grandchildren loaded beside them, that child's two, which one
            // more comparison decides between.
            Level level{rightLeft, rightRight, twice + 8, right};
            ChooseChild(left, right, leftLeft, leftRight, twice, level);
            const size_t grandchild = SelectIfBelow(level.first, level.second, 2 * level.child, 2 * level.child + 8);
            *reinterpret_cast<Key*>(keyBytes + offset / 2) = level.best;
            *reinterpret_cast<Key*>(keyBytes + level.child / 2) =
                level.first < level.second ? level.first : level.second;
            const uint64_t childSlot = *reinterpret_cast<const uint64_t*>(slotBytes + level.child);
            *reinterpret_cast<uint64_t*>(slotBytes + offset) = childSlot;
            *reinterpret_cast<uint64_t*>(slotBytes + level.child) =
                *reinterpret_cast<const uint64_t*>(slotBytes + grandchild);
            offset = grandchild;
        }
        while (offset <= inner) {
            const Key left = *reinterpret_cast<const Key*>(keyBytes + offset);
            const Key right = *reinterpret_cast<const Key*>(keyBytes + offset + sizeof(Key));
            // The right child moves up unless the left is strictly better.
            const size_t twice = 2 * offset;
            const size_t next = SelectIfBelow(left, right, twice, twice + 8);
            *reinterpret_cast<Key*>(keyBytes + offset / 2) = left < right ? left : right;
            *reinterpret_cast<uint64_t*>(slotBytes + offset) = *reinterpret_cast<const uint64_t*>(slotBytes + next);
            offset = next;
        }
        size_t hole = offset / 8;
        if (2 * hole == n) {
            keys[hole] = keys[n];
            slots[hole] = slots[n];
            hole = n;
        }
        // The last state is read only now: the sink writes no further than
        // the cell before it, and a value held across the sink's loop would
        // be one register too many there.
        SiftUp(hole, keys[last], slots[last]);
        return top;
    }

    P m_parameters;
    OpenList m_open;
    int32_t m_expansions = 0;
};

// Tenths of a cell: 10 for a straight neighbour, 15 for a diagonal one.
// Inline, as the estimate of every successor asks for it.
inline int MapCellDistance(int column1, int row1, int column2, int row2)
{
    const int dc1 = column1 - column2;
    const int dr1 = row1 - row2;
    const unsigned dc = unsigned(dc1 < 0 ? -dc1 : dc1);
    const unsigned dr = unsigned(dr1 < 0 ? -dr1 : dr1);
    // Ten for each cell of the longer side and five for each of the shorter,
    // with one choice and no halving.
    return int(5u * (dc + dr + (dc > dr ? dc : dr)));
}

// The eight neighbours in the order every search visits them.
struct MapSearchNeighbour {
    int8_t dc;
    int8_t dr;
    int8_t weight;
};
extern const MapSearchNeighbour kMapSearchNeighbours[8];

struct MapDirectPathSearchState {
    int16_t column = 0;
    int16_t row = 0;
    int32_t g = 0;
    int32_t f = 0;
};

// No parent: the route is read back from the path-cost grid, and each byte
// less is a byte less for the open list's sifts to move.
struct MapAStarSearchState {
    int16_t column = 0;
    int16_t row = 0;
    int32_t g = 0;
    int32_t f = 0;
};

// The shortest way over passable cells: every step costs the same whatever
// the terrain (100 straight, 140 diagonal).
class MapDirectPathSearchParams {
public:
    using State = MapDirectPathSearchState;

    MapDirectPathSearchParams(MapTerrainTable& table, const MapRouteRequest& request);

    bool GetStart(State& s);
    bool IsGoal(const State& s);
    // A template, so that the search's own type comes in and its successors
    // go straight onto its open list, not through a virtual call.
    template <class Context>
    void Expand(const State& s, Context& context);
    void SetEstimate(State& s) const;
    bool IsForward() const { return true; }

private:
    MapTerrainTable* m_table;
    MapPathCostGrid* m_grid = nullptr;  // the table's, from the start on
    MapMovementTable* m_movementTable;
    int32_t m_startColumn;
    int32_t m_startRow;
    int32_t m_goalColumn;
    int32_t m_goalRow;
};

// The quickest way by estimated travel time: the table's speeds, lowered by
// threat, covered mode and the slowdown grid. The request must outlive the
// search.
class MapAStarSearchParams {
public:
    using State = MapAStarSearchState;

    MapAStarSearchParams(MapTerrainTable& table, const MapRouteRequest& request);
    // The parameters keep the request: a temporary would not live long enough.
    MapAStarSearchParams(MapTerrainTable& table, const MapRouteRequest&& request) = delete;

    bool GetStart(State& s);
    bool IsGoal(const State& s)
    {
        return s.column == m_goalColumn && s.row == m_goalRow && ReachGoal(s);
    }
    // Most states leave the open list after their cell was expanded at a
    // lower cost: they are turned away here, without a call.
    template <class Context>
    void Expand(const State& s, Context& context)
    {
        MapPathCostGrid& grid = m_grid ? *m_grid : TableGrid();
        if (grid.SetIfLower(s.column, s.row, s.g)) {
            ExpandCell(s, context, grid);
        }
    }
    void SetEstimate(State& s) const
    {
        const int64_t f = int64_t(MapCellDistance(s.column, s.row, m_goalColumn, m_goalRow)) * 10 + s.g;
        s.f = f > INT32_MAX ? INT32_MAX : int32_t(f);
    }
    // Distance (tenths of a cell) and travel time of the walk from one cell
    // to another; false when the target cell is impassable.
    bool GetStepCost(int fromColumn, int fromRow, int toColumn, int toRow, int& distance, int& time);
    bool IsForward() const { return m_forward != 0; }
    // The leg's ends in the order the search runs: exchanged when it runs
    // from the end.
    const ZRPoint<int32_t>& GetStartPoint() const { return m_startPoint; }
    const ZRPoint<int32_t>& GetEndPoint() const { return m_endPoint; }
    const MapRouteRequest& GetRequest() const { return *m_request; }
    // The times of a straight and of a diagonal step into every cell of the
    // table, as this search costs them; kImpassable where it cannot enter.
    void FillStepTimes(std::vector<int32_t>& straight, std::vector<int32_t>& diagonal);

protected:
    bool ReachGoal(const State& s);
    MapPathCostGrid& TableGrid();
    // Pushes the successors of a cell just written to the grid. Instantiated
    // for the searches of both parameter classes and for the plain context.
    template <class Context>
    void ExpandCell(const State& s, Context& context, MapPathCostGrid& grid);
    // The times of a straight and of a diagonal step into a cell;
    // kImpassable straight where the search cannot enter.
    void CostSteps(int column, int row, int32_t& straight, int32_t& diagonal) const;
    // The cell's speed after threat, covered mode and slowdown, as prepared.
    CPodFloat GetCellSpeed(int column, int row) const;
    // Makes the terrain table's step-cost table serve this search.
    void PrepareStepCosts();
    // Reads the request's options that the cell speeds depend on once for
    // the search, and points the exposure and control lookups at the
    // terrain table's, made for its layers; null for a layer not read.
    void PrepareCellSpeeds();
    void SelectCoverIndex();

    MapTerrainTable* m_table;
    const MapRouteRequest* m_request;
    MapMovementTable* m_movement;
    ZRPoint<int32_t> m_startPoint;
    ZRPoint<int32_t> m_endPoint;
    uint8_t m_forward = 1;
    int32_t m_threatCellSize = 0;
    int32_t m_threatTableCellSize = 0;
    int32_t m_codeCellSize = 0;
    int32_t m_codeTableCellSize = 0;
    int16_t m_startColumn = 0;
    int16_t m_startRow = 0;
    int16_t m_goalColumn = 0;
    int16_t m_goalRow = 0;
    int32_t m_startDistance = 0;
    int32_t m_coverIndex = 0;
    MapStepCostTable* m_stepCosts = nullptr;
    const uint32_t* m_slowdown = nullptr;  // the request's, as prepared
    bool m_covered = false;
    const MapLayerCellIndex* m_exposureCells = nullptr;
    const MapLayerCellIndex* m_controlCells = nullptr;
    MapPathCostGrid* m_grid = nullptr;  // the table's, from the start on
};

// The quickest way that touches no cell of the exclusion circles.
class MapExclusionSearch : public MapAStarSearchParams {
public:
    MapExclusionSearch(MapTerrainTable& table, const MapRouteRequest& request);
    MapExclusionSearch(MapTerrainTable& table, const MapRouteRequest&& request) = delete;

    bool GetStart(State& s);
    std::vector<RouteExclusion>& GetExclusions() { return m_exclusions; }

private:
    std::vector<RouteExclusion> m_exclusions;
};
