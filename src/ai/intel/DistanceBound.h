#pragma once
// Telling, without the root, that a distance as ZRPoint::DistanceTo works it
// out lies beyond (or within) a length: the nearest-point scans over routes
// and the sighting pass would otherwise take a root for every point.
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

// Offsets and radii under this leave every figure of the sighting pass's
// distance tests unwrapped, and its distance within the room below.
constexpr int32_t kPlainExtent = 1 << 18;

inline bool IsPlain(int64_t value)
{
    return value > -kPlainExtent && value < kPlainExtent;
}

// Whether the distance of a plain displacement certainly exceeds the limit,
// with room for the rounding of the fixed-point distance. The sighting pass
// and the contact index that spares it candidates must settle alike; the
// index tests the squared length it has worked out already.
inline bool IsSquareCertainlyBeyond(int64_t square, int64_t limit)
{
    const int64_t bound = limit + limit / 1000 + 8;
    return square > bound * bound;
}

inline bool CertainlyBeyond(const ZRSize<int32_t>& offset, int64_t limit)
{
    const int64_t x = offset.GetX();
    const int64_t y = offset.GetY();
    return IsSquareCertainlyBeyond(x * x + y * y, limit);
}

// The same room the other way: the distance is certainly under the limit.
inline bool CertainlyShort(const ZRSize<int32_t>& offset, int64_t limit)
{
    const int64_t x = offset.GetX();
    const int64_t y = offset.GetY();
    const int64_t bound = limit - limit / 1000 - 8;
    return bound > 0 && x * x + y * y < bound * bound;
}

// 1 - d / range in fixed point, the clear share of a sighting at distance d.
inline CPodFloat ClearShare(int32_t d, int32_t range)
{
    return CPodFloat(1) - CPodFloat(d) / CPodFloat(range);
}

// Whether ClearShare(d, range) > level, for 0 <= d <= range, without the
// division: below 2^19 neither whole number wraps, the quotient's raw figure
// is floor(4096 d / range), and the share's 4096 less it, so the share
// exceeds the level exactly when 4096 d < (4096 - level's raw) range.
inline bool IsClearShareAbove(int32_t d, int32_t range, CPodFloat level)
{
    if (range >= (1 << 19))
        return ClearShare(d, range) > level;
    const int64_t room = 4096 - int64_t(level.GetRaw());
    return room > 0 && int64_t(d) * 4096 < room * range;
}
