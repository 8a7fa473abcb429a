#pragma once
// Small walkers over the cells of a grid, and the queue entry of the control
// grid's movement-cost flood.
#include <cstdint>
#include <utility>
#include <vector>

// The cells of a width x height block, row by row.
class CellWalker {
public:
    CellWalker(int32_t width, int32_t height) : m_width(width), m_height(height)
    {
        if (m_width <= 0)
            m_row = m_height;
    }
    bool IsDone() const { return m_row >= m_height; }
    void Next()
    {
        ++m_index;
        if (++m_column >= m_width) {
            m_column = 0;
            ++m_row;
        }
    }
    int32_t GetColumn() const { return m_column; }
    int32_t GetRow() const { return m_row; }
    int32_t GetIndex() const { return m_index; }

private:
    int32_t m_column = 0;
    int32_t m_row = 0;
    int32_t m_index = 0;
    int32_t m_width;
    int32_t m_height;
};

// The eight neighbours of a cell that lie in the grid, in the order north, north-
// east, east, south-east, south, south-west, west, north-west (north is row - 1).
// The state is -1 before the first step, 0 to 7 for the neighbour reached, 8
// once every neighbour has been passed.
class NeighbourWalker {
public:
    NeighbourWalker(int32_t column, int32_t row, int32_t width, int32_t height)
        : m_centreColumn(column), m_centreRow(row), m_width(width), m_height(height)
    {
        Next();
    }
    bool IsDone() const { return m_step >= 8; }
    int32_t GetState() const { return m_step; }
    // North-east, south-east, south-west and north-west.
    bool IsDiagonal() const { return m_step >= 0 && m_step < 8 && (m_step & 1) != 0; }
    void Next()
    {
        static constexpr int8_t kColumnStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        static constexpr int8_t kRowStep[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        while (++m_step < 8) {
            m_column = m_centreColumn + kColumnStep[m_step];
            m_row = m_centreRow + kRowStep[m_step];
            if (m_column >= 0 && m_column < m_width && m_row >= 0 && m_row < m_height)
                return;
        }
    }
    int32_t GetColumn() const { return m_column; }
    int32_t GetRow() const { return m_row; }
    int32_t GetIndex() const { return m_row * m_width + m_column; }

private:
    int32_t m_step = -1;
    int32_t m_centreColumn;
    int32_t m_centreRow;
    int32_t m_column = 0;
    int32_t m_row = 0;
    int32_t m_width;
    int32_t m_height;
};

// One entry of the flood's queue: who reaches the cell and at what cost, in
// eight bytes so that the heap's deep levels cost fewer cache lines.
struct FloodEntry {
    static constexpr uint32_t kMaxCells = uint32_t(1) << 30;
    FloodEntry() = default;
    FloodEntry(uint8_t owner, int32_t cost_, uint32_t cell) : cost(cost_), packed(cell << 2 | (owner & 3u)) {}
    uint8_t GetOwner() const { return uint8_t(packed & 3u); }
    uint32_t GetCell() const { return packed >> 2; }
    int32_t cost = 0;
    uint32_t packed = 0;
};

// A binary heap of flood entries, least cost on top, ordered by cost alone.
// Push sifts up and pop moves the last entry to the root and sifts it down, the
// textbook way, so that entries of equal cost leave in the same order on every
// machine and with every standard library. The sifts carry a hole in place of
// swapping, which moves the same entries to the same places.
class FloodQueue {
public:
    bool IsEmpty() const { return m_entries.empty(); }
    size_t GetSize() const { return m_entries.size(); }
    void Reserve(size_t count) { m_entries.reserve(count); }
    const FloodEntry& Top() const { return m_entries.front(); }
    void Push(const FloodEntry& entry)
    {
        m_entries.push_back(entry);
        FloodEntry* entries = m_entries.data();
        size_t child = m_entries.size() - 1;
        while (child > 0) {
            const size_t parent = (child - 1) / 2;
            if (!(entries[parent].cost > entry.cost))
                break;
            entries[child] = entries[parent];
            child = parent;
        }
        entries[child] = entry;
    }
    void Pop()
    {
        const FloodEntry moved = m_entries.back();
        m_entries.pop_back();
        const size_t count = m_entries.size();
        if (count == 0)
            return;
        FloodEntry* entries = m_entries.data();
        size_t parent = 0;
        for (;;) {
            const size_t left = 2 * parent + 1;
            if (left >= count)
                break;
            const size_t right = left + 1;
            size_t least = left;
            if (right < count && entries[left].cost > entries[right].cost)
                least = right;
            if (!(moved.cost > entries[least].cost))
                break;
            entries[parent] = entries[least];
            parent = least;
        }
        entries[parent] = moved;
    }

private:
    std::vector<FloodEntry> m_entries;
};

// Floods the owners of a columns x rows grid of fine cells: every owned cell
// (non-zero) hands its owner at cost 0 to its unowned neighbours, and from
// there the least costly entry claims its cell and offers each unowned
// passable neighbour (speed not 0) at 101 - speed more; without speeds only
// the first ring is claimed. Cells are taken row by row and neighbours in the
// walker's order, so that ties go the same way every time.
void FloodOwners(std::vector<uint8_t>& owners, const uint8_t* speeds, int32_t columns, int32_t rows);
