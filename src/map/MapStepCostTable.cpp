#include "map/MapStepCostTable.h"

void MapStepCostTable::Entries::Renew(size_t count)
{
    if (entries.size() != count) {
        entries.assign(count, Entry{0, 0, 0});
        stamp = 0;
    }
    // Entries start at stamp 0; a wrapped stamp clears them all.
    if (++stamp == 0) {
        for (Entry& entry : entries) {
            entry.stamp = 0;
        }
        stamp = 1;
    }
}

void MapStepCostTable::Prepare(int cells, const Key& key, bool shareable)
{
    const size_t count = cells > 0 ? size_t(cells) : 0;
    if (!shareable) {
        m_active = &m_oneOff;
        m_oneOff.Renew(count);
        return;
    }
    // The set of the key, else the one used least lately.
    Entries* set = &m_shared[0];
    for (Entries& candidate : m_shared) {
        if (candidate.valid && candidate.key == key && candidate.entries.size() == count) {
            set = &candidate;
            break;
        }
        if (candidate.lastUse < set->lastUse) {
            set = &candidate;
        }
    }
    set->lastUse = ++m_uses;
    m_active = set;
    if (set->valid && set->key == key && set->entries.size() == count) {
        return;
    }
    set->Renew(count);
    set->key = key;
    set->valid = true;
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
