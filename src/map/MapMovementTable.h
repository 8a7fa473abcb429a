#pragma once
// One byte per terrain cell telling how fast a movement set crosses it: 0
// impassable, else the speed in percent of the class's normal speed. Built
// from the terrain at run time and never stored.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "map/CellDivider.h"

class MapMovementTable;

// Region labels of a movement table: two cells share a label exactly when a
// chain of passable cells, joined through their eight neighbours, links them.
class MapMovementRegions {
public:
    enum State { kNotLabelled = 0, kLabelled = 1, kOverflowed = 2 };
    static constexpr int kMaxLabels = 65535;

    explicit MapMovementRegions(const MapMovementTable& table);

    int GetState() const { return m_state; }
    // Labels on first use. Once overflowed every lookup answers 1, so that all
    // points count as connected.
    int GetLabel(int index);
    void Label();
    // The labels by cell index once labelled without overflow, else null.
    const uint16_t* GetLabels() const { return m_state == kLabelled ? m_labels.data() : nullptr; }

private:
    int m_state = kNotLabelled;
    const MapMovementTable* m_table;
    int32_t m_columns;
    int32_t m_rows;
    std::vector<uint16_t> m_labels;
};

class MapMovementTable : public CPodPersistent {
    POD_DECLARE_CLASS(MapMovementTable)

public:
    explicit MapMovementTable(int movementClass = 1);
    MapMovementTable(const MapMovementTable&) = delete;
    MapMovementTable& operator=(const MapMovementTable&) = delete;
    ~MapMovementTable() override;

    // Copies columns x rows bytes; drops any region labels of the old values.
    void SetValues(const uint8_t* bytes, int columns, int rows, int cellSize);

    // Cells outside the table read 0 (impassable): callers are meant to clamp
    // their points, and a stray point must not read past the values.
    uint8_t GetValue(int column, int row) const
    {
        return IsInTable(column, row) ? m_values[size_t(column + row * m_columns)] : 0;
    }
    uint8_t GetValue(int index) const
    {
        return index >= 0 && size_t(index) < m_values.size() ? m_values[size_t(index)] : 0;
    }
    uint8_t GetValueAt(const ZRPoint<int32_t>& p) const;
    bool IsPassable(int column, int row) const { return GetValue(column, row) != 0; }
    bool IsPassable(int index) const { return GetValue(index) != 0; }
    bool IsPassableAt(const ZRPoint<int32_t>& p) const { return GetValueAt(p) != 0; }
    bool IsValid() const { return !m_values.empty() && m_columns != 0 && m_rows != 0 && m_cellSize != 0; }

    int GetMovementClass() const { return m_movementClass; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetCellSize() const { return m_cellSize; }
    const uint8_t* GetValues() const { return m_values.data(); }
    // Changes whenever the values do and is never given to two tables, so
    // that what was computed from one set of values can tell it is stale.
    uint64_t GetChangeStamp() const { return m_changeStamp; }
    bool IsInTable(int column, int row) const
    {
        return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
    }

    // Same region, and not the impassable label 0. A point off the table is
    // connected to nothing.
    // Route straightening asks this millions of times a game hour: once the
    // table is labelled it is two reads, the cells found by multiplying.
    bool AreConnected(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
    {
        const uint16_t* labels = m_regions ? m_regions->GetLabels() : nullptr;
        if (!labels)
            return AreConnectedLabelling(a, b);
        if (m_cellSize <= 0 || (a.GetX() | a.GetY() | b.GetX() | b.GetY()) < 0)
            return false;
        const int columnA = m_divider.Divide(a.GetX());
        const int rowA = m_divider.Divide(a.GetY());
        const int columnB = m_divider.Divide(b.GetX());
        const int rowB = m_divider.Divide(b.GetY());
        if (!IsInTable(columnA, rowA) || !IsInTable(columnB, rowB))
            return false;
        const uint16_t la = labels[size_t(columnA + rowA * m_columns)];
        return la != 0 && la == labels[size_t(columnB + rowB * m_columns)];
    }
    // The region label of a cell (0 impassable or off the table).
    int GetRegion(int column, int row)
    {
        const uint16_t* labels = m_regions ? m_regions->GetLabels() : nullptr;
        if (labels && IsInTable(column, row))
            return labels[size_t(column + row * m_columns)];
        return GetRegionLabelling(column, row);
    }

private:
    // The same answers for a table not labelled yet or overflowed.
    bool AreConnectedLabelling(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b);
    int GetRegionLabelling(int column, int row);

    int32_t m_cellSize = 0;
    CellDivider m_divider;
    std::vector<uint8_t> m_values;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::unique_ptr<MapMovementRegions> m_regions;
    int32_t m_movementClass = 1;
    uint64_t m_changeStamp;
};
