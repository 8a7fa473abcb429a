#include "map/MapMovementTable.h"

#include <atomic>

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

    // Each region takes the next label when its first cell in index order is
    // reached, so regions are numbered by their first cells.
    std::vector<int> stack;
    int label = 0;
    for (int first = 0; first < count; ++first) {
        if (m_labels[size_t(first)] != 0 || !m_table->IsPassable(first)) {
            continue;
        }
        if (label == kMaxLabels) {
            m_state = kOverflowed;
            return;
        }
        ++label;
        m_labels[size_t(first)] = uint16_t(label);
        stack.assign(1, first);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            const int column = cell % m_columns;
            for (int dc = -1; dc <= 1; ++dc) {
                if (column + dc < 0 || column + dc > m_columns - 1) {
                    continue;
                }
                for (int dr = -1; dr <= 1; ++dr) {
                    const int n = cell + dc + dr * m_columns;
                    if (n < 0 || n >= count || m_labels[size_t(n)] != 0 || !m_table->IsPassable(n)) {
                        continue;
                    }
                    m_labels[size_t(n)] = uint16_t(label);
                    stack.push_back(n);
                }
            }
        }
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

int MapMovementTable::GetRegion(int column, int row)
{
    if (!IsInTable(column, row)) {
        return 0;
    }
    if (!m_regions) {
        m_regions = std::make_unique<MapMovementRegions>(*this);
    }
    return m_regions->GetLabel(column + row * m_columns);
}

bool MapMovementTable::AreConnected(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    if (m_cellSize <= 0 || a.GetX() < 0 || a.GetY() < 0 || b.GetX() < 0 || b.GetY() < 0) {
        return false;
    }
    const int la = GetRegion(a.GetX() / m_cellSize, a.GetY() / m_cellSize);
    const int lb = GetRegion(b.GetX() / m_cellSize, b.GetY() / m_cellSize);
    return la != 0 && la == lb;
}
