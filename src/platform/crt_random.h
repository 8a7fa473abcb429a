#pragma once
// The C runtime's generator as the stored games' platform had it: 15-bit values
// (0 to 32767) from one process-wide seed, the same sequence on every machine.
#include <cstdint>

namespace platform {

constexpr int kRandMax = 32767;

void SeedRand(uint32_t seed);
int Rand();

} // namespace platform
