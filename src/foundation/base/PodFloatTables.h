#pragma once
// Read-only tables behind the fixed-point trigonometry and square roots.
#include <cstdint>

namespace podfloat_tables {

extern const int32_t kQuarterCosine[2049];
extern const int32_t kTangent[1025];
extern const int32_t kSqrtSeed[256];

} // namespace podfloat_tables
