#pragma once
// Arithmetic shared by the unit operations. Products of counts of men by
// fractions are taken in 64 bits, so that large forces keep their figures.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

namespace unitmath {

// The whole part of n x f, held to 32 bits.
inline int32_t WholeTimes(int64_t n, CPodFloat f)
{
    const int64_t whole = (n * f.GetRaw()) >> 12;
    if (whole > INT32_MAX)
        return INT32_MAX;
    if (whole < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(whole);
}

// A 16-bit figure: values beyond its range stop at its ends.
inline int16_t Saturate16(int32_t value)
{
    if (value > INT16_MAX)
        return INT16_MAX;
    if (value < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(value);
}

// held / full as a CPodFloat, both halved together while either exceeds 0x7FFFF;
// 0 when full is 0.
inline CPodFloat ScaledRatio(int64_t held, int64_t full)
{
    while (held > 0x7FFFF || full > 0x7FFFF) {
        held /= 2;
        full /= 2;
    }
    return full == 0 ? CPodFloat() : CPodFloat::Ratio(static_cast<int>(held), static_cast<int>(full));
}

// The compass octant of the unit vector of an angle in the polar convention.
inline int OctantOfAngle(CPodFloat angle)
{
    return ZRSize<CPodFloat>(-CPodFloat::Sine(angle), -CPodFloat::Cosine(angle)).GetOctant();
}

} // namespace unitmath
