/*
 * Keeps the storage of a side's picture: sizing, clearing, cell arithmetic, bounded reads and
 * adds, and the footprint of a radius. SetSize must come first, as until then the layers are
 * empty, reads give 0 and adds are dropped. The paths here that change layers or hand them out for
 * writing raise one revision counter shared by all pictures.
 */
#include "ai/intel/ScenSideIntel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "foundation/base/GridLoc.h"

namespace {

std::atomic<uint64_t> g_intelLayersRevision{0};

} // namespace

uint64_t ScenSideIntel::GetLayersRevision() { return g_intelLayersRevision.load(std::memory_order_acquire); }

void ScenSideIntel::NoteLayersChange() { g_intelLayersRevision.fetch_add(1, std::memory_order_acq_rel); }

// Negative extents count as 0. Pointers from GetLayer do not survive this call.
void ScenSideIntel::SetSize(int32_t width, int32_t height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    NoteLayersChange();
    const size_t cells = size_t(m_width) * size_t(m_height);
    for (std::vector<uint16_t>& layer : m_layers) {
        // The swap frees the old buffer, which assign alone would keep at its larger capacity.
        std::vector<uint16_t>().swap(layer);
        layer.assign(cells, 0);
    }
}

// Zeroes in place, so the size and layer pointers stay valid.
void ScenSideIntel::Clear()
{
    NoteLayersChange();
    for (std::vector<uint16_t>& layer : m_layers) {
        std::fill(layer.begin(), layer.end(), uint16_t(0));
    }
}

// Test IsInGrid first: at width 10, column 10 of row 0 gives index 10, which is column 0 of row 1.
int32_t ScenSideIntel::GetCellIndex(const GridLoc& cell) const
{
    return cell.GetColumn() + cell.GetRow() * m_width;
}

GridLoc ScenSideIntel::GetCellLoc(int32_t index) const
{
    // Guards the division below; otherwise index 23 at width 10 gives column 3, row 2.
    if (m_width == 0) {
        return GridLoc();
    }
    return GridLoc(index % m_width, index / m_width);
}

bool ScenSideIntel::IsInGrid(const GridLoc& cell) const
{
    return cell.GetColumn() >= 0 && cell.GetColumn() < m_width && cell.GetRow() >= 0 && cell.GetRow() < m_height;
}

uint16_t* ScenSideIntel::GetLayer(int layer)
{
    // Counts the handing out, not the later writes, so fetch the pointer anew for each round of
    // changes.
    NoteLayersChange();
    return const_cast<uint16_t*>(static_cast<const ScenSideIntel*>(this)->GetLayer(layer));
}

const uint16_t* ScenSideIntel::GetLayer(int layer) const
{
    if (layer < 0 || layer >= kLayers || m_layers[layer].empty()) {
        return nullptr;
    }
    return m_layers[layer].data();
}

ScenSideIntel::Footprint ScenSideIntel::GetFootprint(int32_t radius) const
{
    const int cell = GridLoc::GetCellSize();
    Footprint footprint;
    // An exact half rounds down: with cells of 10, radius 15 gives 19 / 10 = 1 and radius 16 gives
    // 20 / 10 = 2, whose weight is 1 / 25. The 64-bit sum keeps a huge radius from overflowing.
    footprint.radius = cell > 0 ? std::max(0, int((int64_t(radius) + cell / 2 - 1) / cell)) : 0;
    // The divisor table ends at 7 cells.
    footprint.radius = std::min(footprint.radius, kMaxFootprintRadius);
    footprint.weight = CPodFloat(1.0) / CPodFloat(kFootprintDivisors[footprint.radius]);
    return footprint;
}

uint16_t ScenSideIntel::GetValueAt(int layer, const GridLoc& cell) const
{
    if (layer < 0 || layer >= kLayers || !IsInGrid(cell) || m_layers[layer].empty()) {
        return 0;
    }
    return m_layers[layer][size_t(GetCellIndex(cell))];
}

void ScenSideIntel::AddValueAt(int layer, const GridLoc& cell, uint16_t value)
{
    if (layer < 0 || layer >= kLayers || !IsInGrid(cell) || m_layers[layer].empty()) {
        return;
    }
    NoteLayersChange();
    AddToCell(m_layers[layer].data(), GetCellIndex(cell), value);
}

bool ScenSideIntel::IsInNeighbourhood(const GridLoc& cell, const GridLoc& centre) const
{
    return IsInGrid(cell) && std::abs(cell.GetColumn() - centre.GetColumn()) <= 1 &&
           std::abs(cell.GetRow() - centre.GetRow()) <= 1;
}
