#pragma once
// Points, sizes (extents and displacements), rectangles and polar offsets.
//
// Coordinates are either whole map units (int32_t: the stored 32-bit "long"
// of the data files, also used where curves are drawn) or CPodFloat. A polar
// offset (angle a, distance d) is x = -sine(a) * d, y = -cosine(a) * d: angle
// 0 points toward negative y, a quarter turn toward negative x.
//
// Whole-unit arithmetic wraps in 32 bits like the rest of the model.
//
// Each value stores its members in declaration order, one 32-bit word each
// (a CPodFloat as its raw word).
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"

class CPodArchive;

// Only the instances below exist. A 64-bit long would not match the stored
// 32-bit words, so ZRPoint<long> and the like are refused at compile time.
template <typename T>
class ZRPoint {
    static_assert(sizeof(T) == 0, "coordinates are int32_t (whole map units) or CPodFloat");
};
template <typename T>
class ZRSize {
    static_assert(sizeof(T) == 0, "coordinates are int32_t (whole map units) or CPodFloat");
};
template <typename T>
class ZRRect {
    static_assert(sizeof(T) == 0, "rectangles are in whole map units (int32_t)");
};
template <typename T>
class ZRPolarCoord {
    static_assert(sizeof(T) == 0, "distances are int32_t (whole map units) or CPodFloat");
};

namespace zrgeom {
constexpr int32_t Add(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t Neg(int32_t a) noexcept { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
constexpr int64_t Magnitude(int32_t v) noexcept { return v < 0 ? -static_cast<int64_t>(v) : v; }
} // namespace zrgeom

// ---------------------------------------------------------------- whole units

template <>
class ZRSize<int32_t> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    // Unset coordinates are zero here rather than left undefined.
    constexpr ZRSize() noexcept = default;
    constexpr ZRSize(int32_t x, int32_t y) noexcept : m_x(x), m_y(y) {}

    constexpr int32_t GetX() const noexcept { return m_x; }
    constexpr int32_t GetY() const noexcept { return m_y; }
    constexpr void SetX(int32_t x) noexcept { m_x = x; }
    constexpr void SetY(int32_t y) noexcept { m_y = y; }

    friend constexpr bool operator==(const ZRSize& a, const ZRSize& b) noexcept {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }
    friend constexpr bool operator!=(const ZRSize& a, const ZRSize& b) noexcept { return !(a == b); }

    // Whole part of the length (coordinates beyond +-524287 wrap as CPodFloat).
    int32_t GetLength() const noexcept { return CPodFloatToInt(CPodFloat::Hypot(CPodFloat(m_x), CPodFloat(m_y))); }
    // The direction of the displacement in (-pi, pi]; 0 for the zero size.
    CPodFloat GetAngle() const noexcept;
    bool IsShorterThan(int32_t limit) const noexcept {
        // Cheap box and diamond tests first; only the band between needs the root.
        const int64_t l = limit;
        if (!(-l < m_x && m_x < l && -l < m_y && m_y < l)) return false;
        if (zrgeom::Magnitude(m_x) + zrgeom::Magnitude(m_y) < l) return true;
        return CPodFloat::HypotLess(CPodFloat(m_x), CPodFloat(m_y), CPodFloat(limit));
    }
    bool IsLongerThan(int32_t limit) const noexcept {
        if (zrgeom::Magnitude(m_x) + zrgeom::Magnitude(m_y) == limit) return false;
        return !IsShorterThan(limit);
    }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
};

template <>
class ZRPolarCoord<int32_t> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr ZRPolarCoord() noexcept = default;
    constexpr ZRPolarCoord(CPodFloat angle, int32_t distance) noexcept : m_angle(angle), m_distance(distance) {}
    // The zero size gets angle 0 and distance 0.
    explicit ZRPolarCoord(const ZRSize<int32_t>& s) noexcept;

    constexpr CPodFloat GetAngle() const noexcept { return m_angle; }
    constexpr int32_t GetDistance() const noexcept { return m_distance; }
    constexpr void SetAngle(CPodFloat angle) noexcept { m_angle = angle; }
    constexpr void SetDistance(int32_t distance) noexcept { m_distance = distance; }
    // Raw sum, not brought back into one turn.
    constexpr void AddAngle(CPodFloat delta) noexcept { m_angle += delta; }

    // Rounded toward minus infinity.
    int32_t GetX() const noexcept;
    int32_t GetY() const noexcept;

    friend constexpr bool operator==(const ZRPolarCoord& a, const ZRPolarCoord& b) noexcept {
        return a.m_angle == b.m_angle && a.m_distance == b.m_distance;
    }

private:
    CPodFloat m_angle;
    int32_t m_distance = 0;
};

template <>
class ZRPoint<int32_t> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr ZRPoint() noexcept = default;
    constexpr ZRPoint(int32_t x, int32_t y) noexcept : m_x(x), m_y(y) {}
    // Implicit, so that a point plus a polar offset reads as such.
    ZRPoint(const ZRPolarCoord<int32_t>& p) noexcept : m_x(p.GetX()), m_y(p.GetY()) {}
    constexpr explicit ZRPoint(const ZRSize<int32_t>& s) noexcept : m_x(s.GetX()), m_y(s.GetY()) {}

    // The program-wide "no location": (-1, -1).
    static constexpr ZRPoint Null() noexcept { return ZRPoint(-1, -1); }
    constexpr bool IsNull() const noexcept { return m_x == -1 && m_y == -1; }

    constexpr int32_t GetX() const noexcept { return m_x; }
    constexpr int32_t GetY() const noexcept { return m_y; }
    constexpr void SetX(int32_t x) noexcept { m_x = x; }
    constexpr void SetY(int32_t y) noexcept { m_y = y; }

    friend constexpr bool operator==(const ZRPoint& a, const ZRPoint& b) noexcept {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }
    friend constexpr bool operator!=(const ZRPoint& a, const ZRPoint& b) noexcept { return !(a == b); }

    constexpr ZRPoint operator+(const ZRPoint& o) const noexcept {
        return ZRPoint(zrgeom::Add(m_x, o.m_x), zrgeom::Add(m_y, o.m_y));
    }
    // this - other
    constexpr ZRSize<int32_t> operator-(const ZRPoint& o) const noexcept {
        return ZRSize<int32_t>(zrgeom::Sub(m_x, o.m_x), zrgeom::Sub(m_y, o.m_y));
    }
    constexpr ZRPoint operator-() const noexcept { return ZRPoint(zrgeom::Neg(m_x), zrgeom::Neg(m_y)); }
    constexpr ZRPoint& operator+=(const ZRSize<int32_t>& s) noexcept {
        m_x = zrgeom::Add(m_x, s.GetX());
        m_y = zrgeom::Add(m_y, s.GetY());
        return *this;
    }
    constexpr ZRPoint& operator-=(const ZRSize<int32_t>& s) noexcept {
        m_x = zrgeom::Sub(m_x, s.GetX());
        m_y = zrgeom::Sub(m_y, s.GetY());
        return *this;
    }
    constexpr ZRPoint& operator+=(const ZRPoint& p) noexcept {
        m_x = zrgeom::Add(m_x, p.m_x);
        m_y = zrgeom::Add(m_y, p.m_y);
        return *this;
    }

    // In place; each new coordinate rounded toward minus infinity.
    void Rotate(CPodFloat angle) noexcept;
    int32_t DistanceTo(const ZRPoint& other) const noexcept { return (other - *this).GetLength(); }
    CPodFloat AngleTo(const ZRPoint& other) const noexcept { return (other - *this).GetAngle(); }
    bool IsWithin(const ZRPoint& other, int32_t distance) const noexcept {
        return (other - *this).IsShorterThan(distance);
    }
    bool IsFartherThan(const ZRPoint& other, int32_t distance) const noexcept {
        return (other - *this).IsLongerThan(distance);
    }
    // x * other.y - y * other.x, exact in 64 bits.
    constexpr int64_t Cross(const ZRPoint& o) const noexcept {
        return static_cast<int64_t>(m_x) * o.m_y - static_cast<int64_t>(m_y) * o.m_x;
    }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
};

// Edges belong to the rectangle for Contains but not for Overlaps.
template <>
class ZRRect<int32_t> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr ZRRect() noexcept = default;
    constexpr ZRRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept
        : m_topLeft(left, top), m_bottomRight(right, bottom) {}
    constexpr ZRRect(const ZRPoint<int32_t>& topLeft, const ZRPoint<int32_t>& bottomRight) noexcept
        : m_topLeft(topLeft), m_bottomRight(bottomRight) {}

    constexpr int32_t GetLeft() const noexcept { return m_topLeft.GetX(); }
    constexpr int32_t GetTop() const noexcept { return m_topLeft.GetY(); }
    constexpr int32_t GetRight() const noexcept { return m_bottomRight.GetX(); }
    constexpr int32_t GetBottom() const noexcept { return m_bottomRight.GetY(); }
    constexpr const ZRPoint<int32_t>& GetTopLeft() const noexcept { return m_topLeft; }
    constexpr const ZRPoint<int32_t>& GetBottomRight() const noexcept { return m_bottomRight; }

    friend constexpr bool operator==(const ZRRect& a, const ZRRect& b) noexcept {
        return a.m_topLeft == b.m_topLeft && a.m_bottomRight == b.m_bottomRight;
    }

    constexpr bool Contains(const ZRPoint<int32_t>& p) const noexcept {
        return GetLeft() <= p.GetX() && p.GetX() <= GetRight() && GetTop() <= p.GetY() && p.GetY() <= GetBottom();
    }
    constexpr void Inflate(int32_t dx, int32_t dy) noexcept {
        m_topLeft -= ZRSize<int32_t>(dx, dy);
        m_bottomRight += ZRSize<int32_t>(dx, dy);
    }
    constexpr void Inflate(const ZRSize<int32_t>& d) noexcept { Inflate(d.GetX(), d.GetY()); }
    constexpr void Offset(const ZRSize<int32_t>& d) noexcept {
        m_topLeft += d;
        m_bottomRight += d;
    }
    constexpr bool Overlaps(const ZRRect& o) const noexcept {
        return o.GetLeft() < GetRight() && GetLeft() < o.GetRight() && o.GetTop() < GetBottom() &&
               GetTop() < o.GetBottom();
    }
    // The common part; empty (see IsEmpty) when the two do not overlap.
    constexpr ZRRect Intersection(const ZRRect& o) const noexcept {
        return ZRRect(Larger(GetLeft(), o.GetLeft()), Larger(GetTop(), o.GetTop()),
                      Smaller(GetRight(), o.GetRight()), Smaller(GetBottom(), o.GetBottom()));
    }
    constexpr bool IsEmpty() const noexcept { return GetRight() <= GetLeft() || GetBottom() <= GetTop(); }
    // Width times height in 64 bits; 0 when empty.
    constexpr int64_t GetArea() const noexcept {
        if (IsEmpty()) return 0;
        return (static_cast<int64_t>(GetRight()) - GetLeft()) * (static_cast<int64_t>(GetBottom()) - GetTop());
    }

private:
    static constexpr int32_t Larger(int32_t a, int32_t b) noexcept { return a < b ? b : a; }
    static constexpr int32_t Smaller(int32_t a, int32_t b) noexcept { return b < a ? b : a; }

    ZRPoint<int32_t> m_topLeft;
    ZRPoint<int32_t> m_bottomRight;
};

// ---------------------------------------------------------------- fixed point

template <>
class ZRSize<CPodFloat> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr ZRSize() noexcept = default;
    constexpr ZRSize(CPodFloat x, CPodFloat y) noexcept : m_x(x), m_y(y) {}

    constexpr CPodFloat GetX() const noexcept { return m_x; }
    constexpr CPodFloat GetY() const noexcept { return m_y; }
    constexpr void SetX(CPodFloat x) noexcept { m_x = x; }
    constexpr void SetY(CPodFloat y) noexcept { m_y = y; }

    friend constexpr bool operator==(const ZRSize& a, const ZRSize& b) noexcept {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }

    CPodFloat GetLength() const noexcept { return CPodFloat::Hypot(m_x, m_y); }
    // 0..7 from the negative y axis toward positive x; a diagonal belongs to
    // the octant on its y-axis side.
    int GetOctant() const noexcept;
    // 0 negative y, 1 negative x, 2 positive x, 3 positive y.
    int GetDirectionCode() const noexcept;

private:
    CPodFloat m_x;
    CPodFloat m_y;
};

template <>
class ZRPolarCoord<CPodFloat> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr ZRPolarCoord() noexcept = default;
    constexpr ZRPolarCoord(CPodFloat angle, CPodFloat distance) noexcept : m_angle(angle), m_distance(distance) {}

    constexpr CPodFloat GetAngle() const noexcept { return m_angle; }
    constexpr CPodFloat GetDistance() const noexcept { return m_distance; }
    constexpr void SetAngle(CPodFloat angle) noexcept { m_angle = angle; }
    constexpr void SetDistance(CPodFloat distance) noexcept { m_distance = distance; }

    // Fixed-point products, not rounded to whole units.
    CPodFloat GetX() const noexcept { return -CPodFloat::Sine(m_angle) * m_distance; }
    CPodFloat GetY() const noexcept { return -CPodFloat::Cosine(m_angle) * m_distance; }

    friend constexpr bool operator==(const ZRPolarCoord& a, const ZRPolarCoord& b) noexcept {
        return a.m_angle == b.m_angle && a.m_distance == b.m_distance;
    }

private:
    CPodFloat m_angle;
    CPodFloat m_distance;
};

template <>
class ZRPoint<CPodFloat> : public CPodStorable {
public:
    void Serialise(CPodArchive& archive) override;

    constexpr ZRPoint() noexcept = default;
    constexpr ZRPoint(CPodFloat x, CPodFloat y) noexcept : m_x(x), m_y(y) {}
    ZRPoint(const ZRPolarCoord<CPodFloat>& p) noexcept : m_x(p.GetX()), m_y(p.GetY()) {}
    constexpr explicit ZRPoint(const ZRSize<CPodFloat>& s) noexcept : m_x(s.GetX()), m_y(s.GetY()) {}

    constexpr CPodFloat GetX() const noexcept { return m_x; }
    constexpr CPodFloat GetY() const noexcept { return m_y; }
    constexpr void SetX(CPodFloat x) noexcept { m_x = x; }
    constexpr void SetY(CPodFloat y) noexcept { m_y = y; }

    friend constexpr bool operator==(const ZRPoint& a, const ZRPoint& b) noexcept {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }
    friend constexpr bool operator!=(const ZRPoint& a, const ZRPoint& b) noexcept { return !(a == b); }

    // In place; an offset of polar angle t becomes one of angle t - a.
    void Rotate(CPodFloat angle) noexcept;
    int GetOctant() const noexcept { return ZRSize<CPodFloat>(m_x, m_y).GetOctant(); }
    int GetDirectionCode() const noexcept { return ZRSize<CPodFloat>(m_x, m_y).GetDirectionCode(); }

private:
    CPodFloat m_x;
    CPodFloat m_y;
};

// 0 and 1 give 0 (negative y), 2 and 3 give 2 (positive x), 4 and 5 give 3
// (positive y), 6 and 7 give 1 (negative x), anything else 0.
int OctantToDirectionCode(int octant) noexcept;

// Heading tests on map points; the heading is an angle in the polar convention.
// True when "to" lies strictly in the half-plane ahead of "from".
bool IsTargetAhead(CPodFloat heading, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) noexcept;
// About the cosine of the angle between the heading and the direction from
// "from" to "to", in steps of 1/1000; 0 when the two points are equal.
CPodFloat CosBearingToTarget(CPodFloat heading, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) noexcept;
