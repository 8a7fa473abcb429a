#pragma once
// Per-cell coverage of a set of closed outlines: each outline is rasterised at
// one pixel per 10 map units and its set pixels are counted per cell.
#include "foundation/base/ZRGeometry.h"
#include "map/GridIntPcnt.h"

#include <cstdint>
#include <span>
#include <vector>

namespace MapCoverage {

constexpr int kUnitsPerPixel = 10;

using Outline = std::vector<ZRPoint<int32_t>>;  // map units

// The coverage list of the outlines over a map of width x height map units cut
// into cells of cellSize units, sorted by (row, column). Only cells of the
// table (the partial last column and row included) get entries. Nothing can be
// counted with cells under 10 units or an empty map: the list is then empty.
std::vector<GridIntPcnt> Compute(std::span<const Outline> outlines, int32_t width, int32_t height,
                                 int32_t cellSize);

// Percentage of a cell in a list sorted by (row, column); 0 without an entry.
uint32_t Find(std::span<const GridIntPcnt> coverage, int32_t column, int32_t row);

}  // namespace MapCoverage
