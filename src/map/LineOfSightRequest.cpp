/*
 * Works out how far a target can be seen under given light and weather, and looks up whether two
 * points' coarse cells are stored as mutually visible.
 */
#include "map/LineOfSightRequest.h"

#include "map/TerrainCodes.h"

namespace SightLine {

int GetEffectiveRange(int baseRange, CPodFloat light, CPodFloat weather)
{
    const int capped = CPodFloatToInt((light * kRangeCap) * weather);
    return baseRange < capped ? baseRange : capped;
}

bool IsPairInVisibilityTable(const uint8_t* bits, size_t byteCount, int coarseColumns,
                             int coarseCellSize, int bytesPerCell, const ZRPoint<int32_t>& from,
                             const ZRPoint<int32_t>& to)
{
    if (coarseColumns == 0) return true;
    if (coarseCellSize <= 0 || bytesPerCell < 0 || bits == nullptr) return false;
    const int64_t s = int64_t(from.GetX() / coarseCellSize) + int64_t(from.GetY() / coarseCellSize) * coarseColumns;
    const int64_t t = int64_t(to.GetX() / coarseCellSize) + int64_t(to.GetY() / coarseCellSize) * coarseColumns;
    if (s < 0 || t < 0) return false;
    // With 8 bytes per cell, s = 12 and t = 21 read byte 12 x 8 + 2 = 98, bit 5.
    const int64_t byte = s * bytesPerCell + t / 8;
    if (byte < 0 || uint64_t(byte) >= byteCount) return false;
    return (bits[byte] >> (t % 8)) & 1;
}

}  // namespace SightLine
