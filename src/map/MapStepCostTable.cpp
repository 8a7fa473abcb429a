#include "map/MapStepCostTable.h"

void MapStepCostTable::Prepare(int cells, const Key& key, bool shareable)
{
    const size_t count = cells > 0 ? size_t(cells) : 0;
    if (m_entries.size() != count) {
        m_entries.assign(count, Entry{0, 0, 0});
        m_stamp = 0;
        m_shareable = false;
    }
    if (shareable && m_shareable && key == m_key) {
        return;
    }
    // A new stamp stales every entry at once; entries start at stamp 0.
    if (++m_stamp == 0) {
        for (Entry& entry : m_entries) {
            entry.stamp = 0;
        }
        m_stamp = 1;
    }
    m_key = key;
    m_shareable = shareable;
}

void MapLayerCellIndex::Prepare(const Geometry& geometry)
{
    if (m_filled && geometry == m_geometry) {
        return;
    }
    m_geometry = geometry;
    m_filled = true;
    const Geometry& g = geometry;
    m_columnCells.resize(g.columns > 0 ? size_t(g.columns) : 0);
    for (int column = 0; column < g.columns; ++column) {
        const int cell = column * g.tableCellSize / g.layerCellSize;
        m_columnCells[size_t(column)] = cell >= 0 && cell < g.layerWidth ? cell : -1;
    }
    m_rowStarts.resize(g.rows > 0 ? size_t(g.rows) : 0);
    for (int row = 0; row < g.rows; ++row) {
        const int cell = row * g.tableCellSize / g.layerCellSize;
        m_rowStarts[size_t(row)] = cell >= 0 && cell < g.layerHeight ? cell * g.layerWidth : -1;
    }
}
