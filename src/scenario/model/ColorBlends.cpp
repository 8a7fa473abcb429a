/*
 * Blends two colours channel by channel and builds two fixed ramps on that, navy to cyan and black
 * to red. Channels are widened to 16 bits, weighted by fractions scaled to 65535 and passed on as
 * 16-bit values.
 */
#include "scenario/model/ColorBlends.h"

#include <cmath>
#include <cstdint>

namespace {

const ZRColor kNavy(0x800000u);
const ZRColor kCyan(0xFFFF00u);
const ZRColor kBlack(0x000000u);
const ZRColor kRed(0x0000FFu);

// Maps 0 to 255 evenly onto 0 to 65535: 128 becomes 32896.
uint16_t Wide(uint8_t channel) { return static_cast<uint16_t>(channel * 65535 / 255); }

// The weighted channel, truncated toward zero. A value beyond the 32-bit range
// is undefined as a 32-bit conversion, so go through 64 bits, then keep the low 16.
uint16_t Mix(uint8_t a, uint8_t b, float weightA, float weightB)
{
    // Halfway between channels 128 and 255 this is (32896 + 65535) / 2 = 49215.5, cut to 49215.
    const double value = (double(Wide(a)) * double(weightA) + double(Wide(b)) * double(weightB)) / 65535.0;
    const double truncated = std::trunc(value);
    int64_t whole = 0;
    // NaN fails all three tests and leaves 0.
    if (truncated >= 9.2e18)
        whole = INT64_MAX;
    else if (truncated <= -9.2e18)
        whole = INT64_MIN;
    else if (truncated == truncated)
        whole = static_cast<int64_t>(truncated);
    return static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu);
}

float ToFraction(CPodFloat fraction) { return static_cast<float>(CPodFloatToDouble(fraction)); }

} // namespace

ZRColor BlendColors(ZRColor colourA, ZRColor colourB, float fraction)
{
    // Fraction 0 gives colourA and 1 gives colourB; nothing here clamps values outside that range.
    const float weightB = static_cast<float>(fraction * 65535.0);
    const float weightA = static_cast<float>((1.0f - fraction) * 65535.0);
    return ZRColor(Mix(colourA.GetRed(), colourB.GetRed(), weightA, weightB),
                   Mix(colourA.GetGreen(), colourB.GetGreen(), weightA, weightB),
                   Mix(colourA.GetBlue(), colourB.GetBlue(), weightA, weightB));
}

ZRColor NavyToCyanColor(CPodFloat fraction) { return BlendColors(kNavy, kCyan, ToFraction(fraction)); }

ZRColor BlackToRedColor(CPodFloat fraction) { return BlendColors(kBlack, kRed, ToFraction(fraction)); }
