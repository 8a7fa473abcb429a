#pragma once
// Figures from a damaged file can sit at the ends of the 32-bit range; sums
// and products over them are taken in 64 bits and stop at those ends instead
// of wrapping round.
#include <algorithm>
#include <cstdint>

inline int32_t SaturateToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
