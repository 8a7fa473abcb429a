#pragma once
// The share of one terrain-table cell that a container's areas cover.
#include <cstddef>
#include <cstdint>

#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"

struct GridIntPcnt : public CPodStorable {
    int32_t column = 0;
    int32_t row = 0;
    uint32_t percentage = 0;  // 0 to 100

    GridIntPcnt() = default;
    GridIntPcnt(int32_t c, int32_t r, uint32_t p) : column(c), row(r), percentage(p) {}
    GridIntPcnt(const GridIntPcnt&) = default;
    GridIntPcnt& operator=(const GridIntPcnt&) = default;
    ~GridIntPcnt() = default;

    // column, row, percentage: three 32-bit words
    void Serialise(CPodArchive& archive) override;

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

// Three words each: a stored count is checked against that much input.
template <>
struct PodMinStoredSize<GridIntPcnt> {
    static constexpr size_t value = 12;
};
