#pragma once
// A cell (column, row) of the model's square grid over the map.
//
// The cell size is program-wide: 300 map units at start; a scenario sets it
// when it opens (600 when its terrain cells are larger than 200, else 300).
#include <atomic>
#include <cstdint>

#include "foundation/base/ZRGeometry.h"

class GridLoc : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr GridLoc() noexcept = default;
    constexpr GridLoc(int32_t column, int32_t row) noexcept : m_column(column), m_row(row) {}
    // Truncating division: -1 falls in column 0.
    explicit GridLoc(const ZRPoint<int32_t>& p) noexcept;

    constexpr int32_t GetColumn() const noexcept { return m_column; }
    constexpr int32_t GetRow() const noexcept { return m_row; }
    constexpr int32_t& ColumnRef() noexcept { return m_column; }
    constexpr int32_t& RowRef() noexcept { return m_row; }

    friend constexpr bool operator==(const GridLoc& a, const GridLoc& b) noexcept {
        return a.m_column == b.m_column && a.m_row == b.m_row;
    }
    friend constexpr bool operator!=(const GridLoc& a, const GridLoc& b) noexcept { return !(a == b); }
    // By row, then column.
    friend constexpr bool operator<(const GridLoc& a, const GridLoc& b) noexcept {
        return a.m_row != b.m_row ? a.m_row < b.m_row : a.m_column < b.m_column;
    }

    // The cell's centre, limited to the current map's last column and row.
    ZRPoint<int32_t> GetCentre() const noexcept;

    static int GetCellSize() noexcept { return s_cellSize.load(std::memory_order_relaxed); }
    static void SetCellSize(int size) noexcept;
    // Whole part of cell size * 0.71 (raw 2908): 212 for 300, 425 for 600.
    static int GetCellRadius() noexcept;

    // The map model lives above this library, so it tells GridLoc the current
    // map's width and height through this function; it returns false when no
    // map is loaded, and then the centre is not limited.
    using MapExtentFunction = bool (*)(int32_t& width, int32_t& height);
    static void SetMapExtentFunction(MapExtentFunction function) noexcept;

private:
    // Read by the game event thread and the user-interface thread; set only
    // when a scenario opens, before either reads it. In the header because
    // every grid conversion reads it.
    static inline std::atomic<int> s_cellSize{300};

    int32_t m_column = 0;
    int32_t m_row = 0;
};
