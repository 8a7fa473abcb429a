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
class NeighbourWalker {
public:
    NeighbourWalker(int32_t column, int32_t row, int32_t width, int32_t height)
        : m_centreColumn(column), m_centreRow(row), m_width(width), m_height(height)
    {
        Next();
    }
    bool IsDone() const { return m_step >= 8; }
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

// One entry of the flood's queue: who reaches the cell and at what cost.
struct FloodEntry {
    FloodEntry() = default;
    FloodEntry(uint8_t owner_, int32_t cost_, int32_t column_, int32_t row_)
        : owner(owner_), cost(cost_), column(column_), row(row_)
    {
    }
    uint8_t owner = 0;
    int32_t cost = 0;
    int32_t column = 0;
    int32_t row = 0;
};

// A binary heap of flood entries, least cost on top, ordered by cost alone.
// Push sifts up and pop moves the last entry to the root and sifts it down, the
// textbook way, so that entries of equal cost leave in the same order on every
// machine and with every standard library.
class FloodQueue {
public:
    bool IsEmpty() const { return m_entries.empty(); }
    size_t GetSize() const { return m_entries.size(); }
    void Reserve(size_t count) { m_entries.reserve(count); }
    const FloodEntry& Top() const { return m_entries.front(); }
    void Push(const FloodEntry& entry)
    {
        m_entries.push_back(entry);
        size_t child = m_entries.size() - 1;
        while (child > 0) {
            const size_t parent = (child - 1) / 2;
            if (!(m_entries[parent].cost > m_entries[child].cost))
                break;
            std::swap(m_entries[parent], m_entries[child]);
            child = parent;
        }
    }
    void Pop()
    {
        m_entries.front() = m_entries.back();
        m_entries.pop_back();
        const size_t count = m_entries.size();
        size_t parent = 0;
        for (;;) {
            const size_t left = 2 * parent + 1;
            if (left >= count)
                break;
            const size_t right = left + 1;
            size_t least = left;
            if (right < count && m_entries[left].cost > m_entries[right].cost)
                least = right;
            if (!(m_entries[parent].cost > m_entries[least].cost))
                break;
            std::swap(m_entries[parent], m_entries[least]);
            parent = least;
        }
    }

private:
    std::vector<FloodEntry> m_entries;
};
