#pragma once
// A cell (column, row) of a side's control grid. The control cell size is
// program-wide, 1000 map units; nothing in the program changes it.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"

class ControlGridLoc : public CPodStorable {
public:
    static constexpr int kDefaultCellSize = 1000;

    ControlGridLoc() = default;
    ControlGridLoc(const ControlGridLoc&) = default;
    ControlGridLoc& operator=(const ControlGridLoc&) = default;
    ControlGridLoc(int32_t column, int32_t row) : m_column(column), m_row(row) {}
    // Truncating division by the cell size.
    explicit ControlGridLoc(const ZRPoint<int32_t>& point);
    virtual ~ControlGridLoc() = default;

    void Serialise(CPodArchive& archive) override;

    int32_t GetColumn() const { return m_column; }
    int32_t GetRow() const { return m_row; }
    // (C x column + C / 2, C / 2 + C x row)
    ZRPoint<int32_t> GetCentre() const;
    bool operator==(const ControlGridLoc& other) const
    {
        return m_column == other.m_column && m_row == other.m_row;
    }
    bool operator!=(const ControlGridLoc& other) const { return !(*this == other); }

    static int GetCellSize();
    static void SetCellSize(int size);

private:
    int32_t m_column = 0;
    int32_t m_row = 0;
};
