#pragma once
// The lowest cost at which the last route search expanded each terrain cell.
// The searches use it as their closed set; the route is read back from it.
#include <cstddef>
#include <cstdint>
#include <vector>

class MapRouteRequest;
class MapRouteResult;

// Costs read in place of the grid's own, for a trace over costs that were
// computed elsewhere.
class MapPathCostView {
public:
    virtual int32_t GetCost(int column, int row) const = 0;

protected:
    ~MapPathCostView() = default;
};

class MapPathCostGrid {
public:
    static constexpr int32_t kUnreached = -1;
    static constexpr int32_t kExcluded = -2;

    void Resize(int columns, int rows, int cellSize);
    void Reset(int columns, int rows, int cellSize);

    // Writes when the stored cost is unreached or higher. An excluded cell
    // (-2) is lower than every search cost and so never taken. Only a reset
    // makes a reached cell unreached again: kUnreached is never written.
    bool SetIfLower(int column, int row, int32_t cost) { return SetIfLower(column + row * m_columns, cost); }
    bool SetIfLower(int index, int32_t cost)
    {
        int32_t& stored = m_costs[size_t(index)];
        const int32_t before = stored;
        if (cost == kUnreached || (before != kUnreached && before <= cost)) {
            return false;
        }
        stored = cost;
        // Written always, counted only for a cell reached for the first time
        // since the reset: each cell once, and no branch.
        m_written[m_writtenCount] = index;
        m_writtenCount += size_t(before == kUnreached);
        return true;
    }
    int32_t GetCost(int column, int row) const { return m_costs[size_t(column + row * m_columns)]; }
    int32_t GetCost(int index) const { return m_costs[size_t(index)]; }
    const int32_t* GetCosts() const { return m_costs.data(); }
    // Column in the low 16 bits, row in the high 16 bits, both signed.
    int32_t GetCostOfPacked(uint32_t packed) const
    {
        return GetCost(int(int16_t(packed & 0xFFFF)), int(int16_t(packed >> 16)));
    }
    bool IsReached(int column, int row) const { return GetCost(column, row) != kUnreached; }
    bool IsInGrid(int column, int row) const
    {
        return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
    }

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetCellSize() const { return m_cellSize; }

    // Reads the route of one leg back from the costs (the view's, when one is
    // given, over the grid's size) into the output, from the leg's start to
    // its end, and evaluates it.
    void TraceRoute(const MapRouteRequest& calculation, MapRouteResult& output, bool searchedFromStart,
                    const MapPathCostView* view = nullptr) const;

private:
    int32_t m_cellSize = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<int32_t> m_costs;
    // The first m_writtenCount entries are the cells reached since the last
    // reset, each once, so that a reset after a short search clears only
    // those. One entry more than the grid has cells.
    std::vector<int32_t> m_written = std::vector<int32_t>(1);
    size_t m_writtenCount = 0;
};
