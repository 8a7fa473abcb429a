#include "foundation/base/ZRRandom.h"

// A zero seed stays zero: until someone seeds the generator every draw is 0.
int32_t ZRRandom::s_seed = 0;
bool ZRRandom::s_flag = false;

CPodFloat ZRRandom::Draw() noexcept {
    uint32_t seed = static_cast<uint32_t>(s_seed);
    // Drawn again while the top 15 bits are all ones, so the result is never 1.0.
    do {
        seed = (seed * 62089911u) & 0x7FFFFFFFu;
    } while ((seed >> 16) == 0x7FFFu);
    s_seed = static_cast<int32_t>(seed);
    return CPodFloat(static_cast<int>(seed >> 16)) / CPodFloat(32767);
}

int ZRRandom::DrawInt(int n) noexcept {
    const int count = static_cast<int>(static_cast<uint32_t>(n) + 1u);
    return CPodFloatToInt(Draw() * count);
}

CPodFloat ZRRandom::DrawScaled(CPodFloat x) noexcept {
    return x * Draw();
}
