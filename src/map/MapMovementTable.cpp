#include "map/MapMovementTable.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(MapMovementTable, CPodPersistent)

MapMovementRegions::MapMovementRegions(const MapMovementTable& table)
    : m_table(&table),
      m_columns(table.GetColumns()),
      m_rows(table.GetRows()),
      m_labels(size_t(table.GetColumns()) * size_t(table.GetRows()), 0)
{
}

int MapMovementRegions::GetLabel(int index)
{
    if (m_state == kNotLabelled) {
        Label();
    }
    if (m_state == kOverflowed) {
        return 1;
    }
    if (index < 0 || size_t(index) >= m_labels.size()) {
        return 0;
    }
    return m_labels[size_t(index)];
}

void MapMovementRegions::Label()
{
    const int count = m_columns * m_rows;
    std::fill(m_labels.begin(), m_labels.end(), uint16_t(0));

    // Each passable cell joins those of its eight neighbours already passed
    // (west and the three above) that are not joined to each other yet. A
    // set's root is its first cell in index order, so numbering the roots in
    // that order numbers each region by its first cell.
    std::vector<int> parent(static_cast<size_t>(count), 0);
    // The table's values, as many as its cells when it was given them.
    const uint8_t* values = m_table->GetValues();
    const auto passable = [values](int i) { return values[size_t(i)] != 0; };
    const auto root = [&](int i) {
        while (parent[size_t(i)] != i) {
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    };
    const auto join = [&](int a, int b) {
        a = root(a);
        b = root(b);
        if (a != b) {
            parent[size_t(std::max(a, b))] = std::min(a, b);
        }
    };
    for (int row = 0, i = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column, ++i) {
            if (!passable(i)) {
                continue;
            }
            parent[size_t(i)] = i;
            const int up = i - m_columns;
            // The cell above touches the other three passed neighbours, and
            // the one to the west the cell above that, so those pairs were
            // joined already.
            if (row > 0 && passable(up)) {
                join(i, up);
                continue;
            }
            if (column > 0 && passable(i - 1)) {
                join(i, i - 1);
            } else if (row > 0 && column > 0 && passable(up - 1)) {
                join(i, up - 1);
            }
            if (row > 0 && column < m_columns - 1 && passable(up + 1)) {
                join(i, up + 1);
            }
        }
    }
    int label = 0;
    for (int i = 0; i < count; ++i) {
        if (!passable(i)) {
            continue;
        }
        const int first = root(i);
        if (first != i) {
            m_labels[size_t(i)] = m_labels[size_t(first)];
            continue;
        }
        if (label == kMaxLabels) {
            m_state = kOverflowed;
            return;
        }
        m_labels[size_t(i)] = uint16_t(++label);
    }
    m_state = kLabelled;
}

namespace {

uint64_t NextChangeStamp()
{
    static std::atomic<uint64_t> stamp{0};
    return ++stamp;
}

}  // namespace

MapMovementTable::MapMovementTable(int movementClass)
    : m_movementClass(movementClass), m_changeStamp(NextChangeStamp())
{
}

MapMovementTable::~MapMovementTable() = default;

void MapMovementTable::SetValues(const uint8_t* bytes, int columns, int rows, int cellSize)
{
    const size_t count = columns > 0 && rows > 0 ? size_t(columns) * size_t(rows) : 0;
    m_values.assign(bytes, bytes + (bytes ? count : 0));
    m_values.resize(count, 0);
    m_columns = count ? columns : 0;
    m_rows = count ? rows : 0;
    m_cellSize = cellSize;
    m_divider = CellDivider(cellSize);
    m_regions.reset();
    m_changeStamp = NextChangeStamp();
}

uint8_t MapMovementTable::GetValueAt(const ZRPoint<int32_t>& p) const
{
    if (m_cellSize <= 0 || p.GetX() < 0 || p.GetY() < 0) {
        return 0;
    }
    return GetValue(p.GetX() / m_cellSize, p.GetY() / m_cellSize);
}

int MapMovementTable::GetRegionLabelling(int column, int row)
{
    if (!IsInTable(column, row)) {
        return 0;
    }
    if (!m_regions) {
        m_regions = std::make_unique<MapMovementRegions>(*this);
    }
    return m_regions->GetLabel(column + row * m_columns);
}

bool MapMovementTable::AreConnectedLabelling(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    if (m_cellSize <= 0 || a.GetX() < 0 || a.GetY() < 0 || b.GetX() < 0 || b.GetY() < 0) {
        return false;
    }
    const int la = GetRegion(a.GetX() / m_cellSize, a.GetY() / m_cellSize);
    const int lb = GetRegion(b.GetX() / m_cellSize, b.GetY() / m_cellSize);
    return la != 0 && la == lb;
}
