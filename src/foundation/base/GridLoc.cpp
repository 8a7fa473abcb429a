#include "foundation/base/GridLoc.h"

#include <atomic>

#include "foundation/pod/PodArchive.h"

namespace {

// Read by the game event thread and the user-interface thread; set only when
// a scenario opens, before either reads it.
std::atomic<GridLoc::MapExtentFunction> s_mapExtent{nullptr};

int32_t DivideByCell(int32_t v, int size) noexcept {
    // A zero cell size is never set by the model; it must not trap either.
    if (size == 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(v) / size);
}

} // namespace

void GridLoc::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    archive.Transfer(m_column);
    archive.Transfer(m_row);
}

GridLoc::GridLoc(const ZRPoint<int32_t>& p) noexcept {
    const int size = GetCellSize();
    m_column = DivideByCell(p.GetX(), size);
    m_row = DivideByCell(p.GetY(), size);
}

ZRPoint<int32_t> GridLoc::GetCentre() const noexcept {
    const int size = GetCellSize();
    int32_t x = zrgeom::Add(zrgeom::Mul(m_column, size), size / 2);
    int32_t y = zrgeom::Add(zrgeom::Mul(m_row, size), size / 2);
    int32_t width = 0;
    int32_t height = 0;
    const MapExtentFunction extent = s_mapExtent.load(std::memory_order_relaxed);
    if (extent != nullptr && extent(width, height)) {
        // No lower limit: only the far edges are clipped.
        if (x > zrgeom::Sub(width, 1)) x = zrgeom::Sub(width, 1);
        if (y > zrgeom::Sub(height, 1)) y = zrgeom::Sub(height, 1);
    }
    return ZRPoint<int32_t>(x, y);
}

void GridLoc::SetCellSize(int size) noexcept { s_cellSize.store(size, std::memory_order_relaxed); }

int GridLoc::GetCellRadius() noexcept {
    return CPodFloatToInt(GetCellSize() * CPodFloat(0.71));
}

void GridLoc::SetMapExtentFunction(MapExtentFunction function) noexcept {
    s_mapExtent.store(function, std::memory_order_relaxed);
}
