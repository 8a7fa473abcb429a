#pragma once
// The chance that an attack at a force ratio succeeds, by bands of the ratio.
#include <cstdint>

#include "foundation/base/PodFloat.h"

// 1.0 above 10, 0.95 above 7, down to 0.05 above 0.25 and 0.005 below.
CPodFloat GetSuccessChance(CPodFloat ratio);

class GridLoc;
// The distance between the centres of two cells.
int32_t GetGridLocDistance(const GridLoc& a, const GridLoc& b);
