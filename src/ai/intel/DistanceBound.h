#pragma once
// Telling, without the root, that a distance as ZRPoint::DistanceTo works it
// out lies beyond a length: the nearest-point scans over routes would
// otherwise take a root for every point.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"

// True only when from.DistanceTo(to) > length; false says nothing. The root's
// halving (CPodFloat::Hypot) loses less than a 4096th of the length and the
// truncations less than 2, so a squared offset beyond (length + 2) widened by a
// 2048th settles it. Offsets of 2^18 or more, where the conversion to fixed
// point wraps, are never settled here.
inline bool IsSurelyFartherThan(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, int32_t length)
{
    const ZRSize<int32_t> offset = to - from;
    const int64_t x = offset.GetX();
    const int64_t y = offset.GetY();
    constexpr int64_t kLimit = int64_t(1) << 18;
    if (length < 0 || x <= -kLimit || x >= kLimit || y <= -kLimit || y >= kLimit)
        return false;
    const int64_t reach = int64_t(length) + 2;
    const int64_t widened = reach + reach / 2048 + 1;
    return x * x + y * y > widened * widened;
}
