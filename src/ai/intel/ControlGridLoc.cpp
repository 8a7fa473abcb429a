/*
 * Converts between map points and control grid cells using one shared cell size, so changing that
 * size changes which place every existing cell stands for.
 */
#include "ai/intel/ControlGridLoc.h"

#include "foundation/pod/PodArchive.h"

namespace {

int s_cellSize = ControlGridLoc::kDefaultCellSize;

} // namespace

ControlGridLoc::ControlGridLoc(const ZRPoint<int32_t>& point)
    : m_column(point.GetX() / s_cellSize), m_row(point.GetY() / s_cellSize)
{
}

void ControlGridLoc::Serialise(CPodArchive& archive)
{
    archive.Transfer(m_column);
    archive.Transfer(m_row);
}

ZRPoint<int32_t> ControlGridLoc::GetCentre() const
{
    // With a size of 1000, cell (2, 3) has its centre at (2500, 3500).
    return ZRPoint<int32_t>(s_cellSize * m_column + s_cellSize / 2, s_cellSize / 2 + s_cellSize * m_row);
}

int ControlGridLoc::GetCellSize()
{
    return s_cellSize;
}

void ControlGridLoc::SetCellSize(int size)
{
    // A cell size of 0 or less would divide by zero in every lookup.
    if (size > 0)
        s_cellSize = size;
}
