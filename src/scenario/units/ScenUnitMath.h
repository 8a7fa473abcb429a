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

// The share of bombardment that reaches a hard target through an average armour
// of a per vehicle: 0.25 unarmoured, 0.15 at 10, just under 0.10 above it, 0.05
// from 20.
inline CPodFloat BombardArmourFactor(CPodFloat a)
{
    if (a <= CPodFloat(10))
        return CPodFloat::Interpolate(a / 10, CPodFloat(0.15), CPodFloat(0.25), 1);
    if (a > CPodFloat(20))
        return CPodFloat(0.05);
    return CPodFloat::Interpolate(a / 20, CPodFloat(0.05), CPodFloat(0.15), 1);
}

} // namespace unitmath
