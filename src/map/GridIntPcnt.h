#pragma once
// The share of one terrain-table cell that a container's areas cover.
#include <cstdint>

struct GridIntPcnt {
    int32_t column = 0;
    int32_t row = 0;
    uint32_t percentage = 0;  // 0 to 100

    // Kept in (row, column) order; equal when the cell is the same.
    friend bool operator<(const GridIntPcnt& a, const GridIntPcnt& b)
    {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    }
    friend bool operator==(const GridIntPcnt& a, const GridIntPcnt& b)
    {
        return a.column == b.column && a.row == b.row;
    }
};
