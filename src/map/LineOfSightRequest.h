#pragma once
// What a caller asks of a sight line, and one sample of a visibility profile.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "map/TerrainCodes.h"

struct LineOfSightRequest {
    ZRPoint<int32_t> observer;
    ZRPoint<int32_t> target;
    int32_t weather = 0;          // obscuration level of the hour, 0 Clear .. 4
    int32_t light = 6;            // light level of the hour, 6 Daylight
    int32_t targetKind = 0;       // 0 personnel, 1 vehicles, 2 guns (enters through column)
    int32_t targetState = 0;      // 0 deployed, 1 moving, 2 firing
    int32_t column = 0;           // 3 x kind + state, or 9 without a class
    int32_t targetFormation = 0;  // 1 Road Column
};

// The target's cell as a line's reach test read it, kept for the line itself
// to take up. Reads the table's cell at the target point and its layers' codes:
// good for the same target point while the table stays as it was, which the
// one caller holds between the two (only the target's classes are worked out
// between).
struct SightTargetCell {
    ZRPoint<int32_t> target;
    int height = 0;
    int hiding = 0;  // the code that hides the target
    bool known = false;
};

// What a line's reach test reads of the light and weather alone: the same for
// every line under the same conditions, so that a sighting pass works it out
// once for all its targets (SightLine::GetSightReach).
struct SightReach {
    int cap = 0;  // the effective range of a target nothing hides
};

// What a sight line's run of cells reads of the layer of one cell code, kept
// by the table for each code (see MapTerrainTable::GetSightCodeFigures): the
// layer's obstacle height plus the clearance and one, its visibility
// reduction by column (a column outside the layer's reads 0, as at
// kOtherColumn), and whether its group is the urban one. A code without a
// layer is not present, with every figure 0.
struct SightCodeFigures {
    static constexpr int kColumns = 10;
    static constexpr int kOtherColumn = kColumns;
    int64_t limit = 0;
    bool present = false;
    bool urban = false;
    // Whether the table keeps the figures; those it does not are read again.
    bool kept = false;
    CPodFloat reduction[kColumns + 1];
};

struct VisibilityProfilePoint {
    ZRPoint<int32_t> point;
    CPodFloat visibility;
};

namespace SightLine {

constexpr int kRangeCap = 9999;
constexpr int kEyeHeight = 2;
constexpr int kClearance = 2;
constexpr int kMaxUrbanCells = 3;  // the fourth blocks
constexpr int kRoadColumn = 1;
// Firing: no state has a longer base range under any hiding code.
constexpr int kMostExposedState = 2;
inline constexpr CPodFloat kMaskingPenalty = CPodFloat(0.2);
inline constexpr CPodFloat kCutOff = CPodFloat(0.01);

// Range before light and weather by the code that hides the target (the
// target cell's area group, or its vegetation unless the group is Urban) and
// the target's state: 9999 where nothing hides it, 0 for an unknown state.
// Inline: the reach test asks it for nearly every line of a sighting pass.
inline int GetBaseRangeFor(int hidingCode, int targetState)
{
    if (targetState < 0 || targetState > 2) return 0;
    static constexpr int kLightWoods[3] = {2000, 3000, 4000};
    static constexpr int kDense[3] = {1000, 1500, 2000};
    switch (hidingCode) {
    case TerrainCode::kLightWoods:
        return kLightWoods[targetState];
    case TerrainCode::kWoods:
    case TerrainCode::kOrchard:
    case TerrainCode::kUrban:
        return kDense[targetState];
    default:
        return kRangeCap;
    }
}
// min(base, whole part of 9999 x light x weather): the light product first,
// as a whole number times the fixed-point factor.
int GetEffectiveRange(int baseRange, CPodFloat light, CPodFloat weather);

// The precomputed pairwise visibility: for coarse cell s a bit set over all
// coarse cells t starting at byte s x bytesPerCell; bit t % 8 of byte
// s x bytesPerCell + t / 8. An absent table (coarse columns 0) holds every
// pair; a bit beyond the stored bytes (a damaged table) is not held.
bool IsPairInVisibilityTable(const uint8_t* bits, size_t byteCount, int coarseColumns,
                             int coarseCellSize, int bytesPerCell, const ZRPoint<int32_t>& from,
                             const ZRPoint<int32_t>& to);

}  // namespace SightLine
