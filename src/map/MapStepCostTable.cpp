/*
 * Picks the set of step cost entries that later work uses, and keeps sets filled under earlier
 * inputs for reuse. Both prepare methods look for a set whose recorded inputs and size match, and
 * otherwise take over the one used least recently. They share the use counter and leave their
 * choice in m_active. A separate index maps table columns and rows to the cells of a coarser or
 * finer layer.
 */
#include "map/MapStepCostTable.h"

#include <algorithm>

// Raising the set's stamp outdates the entries without touching them, so a renewal at unchanged
// size normally costs one increment. After a resize the stamp goes from 0 to 1, which no fresh
// entry carries.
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
    // The loop ends with either a match or the set to replace, so the test is repeated: a match
    // keeps its entries.
    if (set->valid && set->key == key && set->entries.size() == count) {
        return;
    }
    set->Renew(count);
    set->key = key;
    set->valid = true;
}

namespace {

size_t LayerCells(int32_t width, int32_t height)
{
    return width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
}

}  // namespace

bool MapStepCostTable::ExposedInputs::Matches(const Key& k, const Exposure& e) const
{
    const Exposure& g = geometry;
    if (!(k == key) || !e.layer || g.width != e.width || g.height != e.height || g.cellSize != e.cellSize ||
        hasControl != (e.control != nullptr) || g.controlWidth != e.controlWidth ||
        g.controlHeight != e.controlHeight || g.controlCellSize != e.controlCellSize ||
        g.tableCellSize != e.tableCellSize || !(g.terms == e.terms))
        return false;
    // The size test comes first because std::equal reads as many cells from e.layer as the copy
    // holds.
    if (layer.size() != LayerCells(e.width, e.height) || !std::equal(layer.begin(), layer.end(), e.layer))
        return false;
    return !e.control || (control.size() == LayerCells(e.controlWidth, e.controlHeight) &&
                          std::equal(control.begin(), control.end(), e.control));
}

void MapStepCostTable::ExposedInputs::Assign(const Key& k, const Exposure& e)
{
    key = k;
    geometry = e;
    // The grids are compared by content against the copies below, so the caller's pointers are not
    // kept.
    geometry.layer = nullptr;
    geometry.control = nullptr;
    hasControl = e.control != nullptr;
    if (e.layer)
        layer.assign(e.layer, e.layer + LayerCells(e.width, e.height));
    else
        layer.clear();
    if (e.control)
        control.assign(e.control, e.control + LayerCells(e.controlWidth, e.controlHeight));
    else
        control.clear();
}

void MapStepCostTable::PrepareExposed(int cells, const Key& key, const Exposure& exposure)
{
    const size_t count = cells > 0 ? size_t(cells) : 0;
    int chosen = 0;
    for (int i = 0; i < kExposedSets; ++i) {
        if (m_exposed[i].valid && m_exposed[i].entries.size() == count && m_exposedInputs[i].Matches(key, exposure)) {
            m_exposed[i].lastUse = ++m_uses;
            m_active = &m_exposed[i];
            return;
        }
        if (m_exposed[i].lastUse < m_exposed[chosen].lastUse)
            chosen = i;
    }
    Entries& set = m_exposed[chosen];
    set.lastUse = ++m_uses;
    set.Renew(count);
    // Without a layer the set serves this call only, and a later search passes it over.
    set.valid = exposure.layer != nullptr;
    m_exposedInputs[chosen].Assign(key, exposure);
    m_active = &set;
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
        // With table cells of 50 and layer cells of 200, column 5 gives 250 / 200 = 1; -1 marks a
        // column outside the layer.
        const int cell = column * g.tableCellSize / g.layerCellSize;
        m_columnCells[size_t(column)] = cell >= 0 && cell < g.layerWidth ? cell : -1;
    }
    m_rowStarts.resize(g.rows > 0 ? size_t(g.rows) : 0);
    for (int row = 0; row < g.rows; ++row) {
        const int cell = row * g.tableCellSize / g.layerCellSize;
        // Holds the index of the row's first layer cell, so adding a column's cell gives the layer
        // index when neither is -1.
        m_rowStarts[size_t(row)] = cell >= 0 && cell < g.layerHeight ? cell * g.layerWidth : -1;
    }
}
