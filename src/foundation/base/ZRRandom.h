#pragma once
// The simulation's one random source. Two machines that start from the same
// seed and run the same steps draw the same numbers; the seed is compared
// between the players of a network game every minute.
#include <cstdint>

#include "foundation/base/PodFloat.h"

class ZRRandom {
public:
    virtual ~ZRRandom() = default;
    ZRRandom() = delete;

    // A fraction in [0, 1).
    static CPodFloat Draw() noexcept;
    // 0..n for n >= 0.
    static int DrawInt(int n) noexcept;
    // x times one draw.
    static CPodFloat DrawScaled(CPodFloat x) noexcept;

    static void SetSeed(int seed) noexcept { s_seed = seed; }
    static int GetSeed() noexcept { return s_seed; }
    // Set while the simulation's deterministic work runs.
    static void SetFlag(bool flag) noexcept { s_flag = flag; }
    static bool GetFlag() noexcept { return s_flag; }

private:
    static int32_t s_seed;
    static bool s_flag;
};
