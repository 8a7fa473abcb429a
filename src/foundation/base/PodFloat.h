#pragma once
// Fixed-point numbers of the model: CPodFloat (20.12 in 32 bits) and
// CPodLongFloat (48.16 in 64 bits).
//
// Every result must be the same bit for bit on every machine, so all
// arithmetic is integer arithmetic. Overflow wraps in two's complement; it is
// computed through unsigned types so that it is defined behaviour. A zero
// divisor gives 0 (and INT_MIN / -1 wraps to INT_MIN) rather than trapping.
//
// Conversions are explicit, and arithmetic or comparison mixing a CPodFloat
// with a float or double does not compile: a double must never slip into
// simulation arithmetic unnoticed.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iosfwd>

class CPodFloat {
public:
    constexpr CPodFloat() noexcept = default;
    // raw = trunc(d * 4096 + 0.5): the half moves negative values toward
    // zero (-60.0 gives -245759), which stored data depends on.
    constexpr explicit CPodFloat(double d) noexcept : m_raw(FromScaled(d * 4096.0 + 0.5)) {}
    // Whole numbers beyond +-524287 wrap.
    constexpr explicit CPodFloat(int n) noexcept
        : m_raw(static_cast<int32_t>(static_cast<uint32_t>(n) << 12)) {}

    // The raw value is what the archive stores (one signed 32-bit word).
    constexpr int32_t GetRaw() const noexcept { return m_raw; }
    constexpr void SetRaw(int32_t raw) noexcept { m_raw = raw; }
    // Keeps the low 32 bits of a wider intermediate.
    static constexpr CPodFloat FromRaw(int64_t raw) noexcept {
        CPodFloat f;
        f.m_raw = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw)));
        return f;
    }

    // (a * 4096) / b in 64 bits, truncated toward zero.
    static constexpr CPodFloat Ratio(int a, int b) noexcept {
        return b == 0 ? CPodFloat() : FromRaw(static_cast<int64_t>(a) * 4096 / b);
    }

    float ToFloat() const noexcept { return static_cast<float>(m_raw) / 4096.0f; }

    // In place: raw / n, truncated toward zero.
    constexpr void DivideBy(int n) noexcept { m_raw = DivRaw32(m_raw, n); }

    constexpr CPodFloat operator-() const noexcept {
        return FromRaw(static_cast<int32_t>(0u - static_cast<uint32_t>(m_raw)));
    }
    constexpr CPodFloat operator+() const noexcept { return *this; }

    friend constexpr CPodFloat operator+(CPodFloat a, CPodFloat b) noexcept {
        return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.m_raw) + static_cast<uint32_t>(b.m_raw)));
    }
    friend constexpr CPodFloat operator-(CPodFloat a, CPodFloat b) noexcept {
        return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.m_raw) - static_cast<uint32_t>(b.m_raw)));
    }
    friend constexpr CPodFloat operator+(CPodFloat a, int n) noexcept { return a + CPodFloat(n); }
    friend constexpr CPodFloat operator+(int n, CPodFloat a) noexcept { return CPodFloat(n) + a; }
    friend constexpr CPodFloat operator-(CPodFloat a, int n) noexcept { return a - CPodFloat(n); }
    friend constexpr CPodFloat operator-(int n, CPodFloat a) noexcept { return CPodFloat(n) - a; }

    // 64-bit product shifted right 12 (toward minus infinity).
    friend constexpr CPodFloat operator*(CPodFloat a, CPodFloat b) noexcept {
        return FromRaw((static_cast<int64_t>(a.m_raw) * b.m_raw) >> 12);
    }
    // Raw times the whole number, in 32 bits.
    friend constexpr CPodFloat operator*(CPodFloat a, int n) noexcept {
        return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.m_raw) * static_cast<uint32_t>(n)));
    }
    friend constexpr CPodFloat operator*(int n, CPodFloat a) noexcept { return a * n; }

    // (a.raw << 12) / b.raw in 64 bits, truncated toward zero.
    friend constexpr CPodFloat operator/(CPodFloat a, CPodFloat b) noexcept {
        return b.m_raw == 0 ? CPodFloat() : FromRaw(static_cast<int64_t>(a.m_raw) * 4096 / b.m_raw);
    }
    friend constexpr CPodFloat operator/(CPodFloat a, int n) noexcept { return a / CPodFloat(n); }
    friend constexpr CPodFloat operator/(int n, CPodFloat a) noexcept { return CPodFloat(n) / a; }

    constexpr CPodFloat& operator+=(CPodFloat b) noexcept { return *this = *this + b; }
    constexpr CPodFloat& operator-=(CPodFloat b) noexcept { return *this = *this - b; }
    constexpr CPodFloat& operator*=(CPodFloat b) noexcept { return *this = *this * b; }
    constexpr CPodFloat& operator/=(CPodFloat b) noexcept { return *this = *this / b; }
    constexpr CPodFloat& operator+=(int n) noexcept { return *this = *this + n; }
    constexpr CPodFloat& operator-=(int n) noexcept { return *this = *this - n; }
    constexpr CPodFloat& operator*=(int n) noexcept { return *this = *this * n; }
    constexpr CPodFloat& operator/=(int n) noexcept { return *this = *this / n; }

    friend constexpr bool operator==(CPodFloat a, CPodFloat b) noexcept { return a.m_raw == b.m_raw; }
    friend constexpr bool operator!=(CPodFloat a, CPodFloat b) noexcept { return a.m_raw != b.m_raw; }
    friend constexpr bool operator<(CPodFloat a, CPodFloat b) noexcept { return a.m_raw < b.m_raw; }
    friend constexpr bool operator>(CPodFloat a, CPodFloat b) noexcept { return a.m_raw > b.m_raw; }
    friend constexpr bool operator<=(CPodFloat a, CPodFloat b) noexcept { return a.m_raw <= b.m_raw; }
    friend constexpr bool operator>=(CPodFloat a, CPodFloat b) noexcept { return a.m_raw >= b.m_raw; }

    // No floating point in fixed-point arithmetic.
    friend CPodFloat operator+(CPodFloat, double) = delete;
    friend CPodFloat operator+(double, CPodFloat) = delete;
    friend CPodFloat operator-(CPodFloat, double) = delete;
    friend CPodFloat operator-(double, CPodFloat) = delete;
    friend CPodFloat operator*(CPodFloat, double) = delete;
    friend CPodFloat operator*(double, CPodFloat) = delete;
    friend CPodFloat operator/(CPodFloat, double) = delete;
    friend CPodFloat operator/(double, CPodFloat) = delete;
    friend CPodFloat operator+(CPodFloat, float) = delete;
    friend CPodFloat operator+(float, CPodFloat) = delete;
    friend CPodFloat operator-(CPodFloat, float) = delete;
    friend CPodFloat operator-(float, CPodFloat) = delete;
    friend CPodFloat operator*(CPodFloat, float) = delete;
    friend CPodFloat operator*(float, CPodFloat) = delete;
    friend CPodFloat operator/(CPodFloat, float) = delete;
    friend CPodFloat operator/(float, CPodFloat) = delete;
    CPodFloat& operator+=(double) = delete;
    CPodFloat& operator-=(double) = delete;
    CPodFloat& operator*=(double) = delete;
    CPodFloat& operator/=(double) = delete;
    CPodFloat& operator+=(float) = delete;
    CPodFloat& operator-=(float) = delete;
    CPodFloat& operator*=(float) = delete;
    CPodFloat& operator/=(float) = delete;

    // Whole part plus one when a fraction remains (-1.5 gives -1).
    static int Ceiling(CPodFloat x) noexcept;
    // Whole part, or one more with the probability of the fraction. Always
    // takes exactly one draw so that the random sequence stays in step.
    static int RoundRandomly(CPodFloat x);
    // a + (b - a) * t, t clamped to [0, 1] (1 - t when reverse is 1), never
    // more than b.
    static CPodFloat Interpolate(CPodFloat t, CPodFloat a, CPodFloat b, int reverse) noexcept;

    // Table trigonometry: a turn is 25734 raw (twice 12867, not 25736).
    static CPodFloat Sine(CPodFloat angle) noexcept;
    static CPodFloat Cosine(CPodFloat angle) noexcept;
    // Angle of (x, y) in (-pi, pi]; 0 for the zero vector.
    static CPodFloat Atan2(CPodFloat y, CPodFloat x) noexcept;

    static CPodFloat Sqrt(CPodFloat x) noexcept;
    static CPodFloat Hypot(CPodFloat x, CPodFloat y) noexcept;
    static bool HypotLess(CPodFloat x, CPodFloat y, CPodFloat limit) noexcept { return Hypot(x, y) < limit; }
    static bool HypotGreater(CPodFloat x, CPodFloat y, CPodFloat limit) noexcept { return Hypot(x, y) > limit; }

    // The trigonometry's own half and full turn.
    static constexpr int32_t kTrigPiRaw = 12867;
    static constexpr int32_t kTrigTurnRaw = 25734;

private:
    static constexpr int32_t FromScaled(double v) noexcept {
        // NaN gives 0; a value beyond the 64-bit range gives INT_MIN; any
        // other keeps the low 32 bits of its truncation.
        if (!(v == v)) return 0;
        if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return INT32_MIN;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
    }
    static constexpr int32_t DivRaw32(int32_t a, int32_t b) noexcept {
        if (b == 0) return 0;
        if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
        return a / b;
    }

    int32_t m_raw = 0;
};

namespace podfloat_detail {
// The root the seeded Newton loop settles on, for n up to 2^30: the floor
// root, one more from r * (r + 1) on. The double root of such n is exact
// enough that its floor is the floor root; checked for every n in the range.
inline uint32_t HypotRoot(uint32_t n) noexcept {
    const uint32_t r = static_cast<uint32_t>(std::sqrt(static_cast<double>(n)));
    return n > 0 && uint64_t(n) >= uint64_t(r) * r + r ? r + 1 : r;
}
} // namespace podfloat_detail

// In the header: the distance tests call it from every part of the model.
inline CPodFloat CPodFloat::Hypot(CPodFloat x, CPodFloat y) noexcept {
    uint64_t a = x.GetRaw() < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(x.GetRaw())) : static_cast<uint64_t>(x.GetRaw());
    uint64_t b = y.GetRaw() < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(y.GetRaw())) : static_cast<uint64_t>(y.GetRaw());
    // Halved until a + b <= 32768, as one halving at a time would; every
    // shift short of bit width - 17 leaves the sum at 2^17 - 1 or more.
    int c = 0;
    if (a + b > 32768) {
        const int w = int(std::bit_width(a + b)) - 17;
        c = w > 0 ? w : 0;
        a >>= c;
        b >>= c;
        while (a + b > 32768) {
            a >>= 1;
            b >>= 1;
            ++c;
        }
    }
    const uint32_t s = static_cast<uint32_t>(a * a + b * b);
    return FromRaw(static_cast<int64_t>(static_cast<int32_t>(podfloat_detail::HypotRoot(s) << c)));
}

// The program-wide pi: CPodFloat(3.14159265), raw 12868. Distinct from the
// trigonometry's 12867; the model's formulas use this one.
inline constexpr CPodFloat ZRPi = CPodFloat(3.14159265);

// Rounds toward minus infinity (-0.25 gives -1).
constexpr int CPodFloatToInt(CPodFloat x) noexcept { return x.GetRaw() >> 12; }
constexpr double CPodFloatToDouble(CPodFloat x) noexcept { return x.GetRaw() / 4096.0; }

std::ostream& operator<<(std::ostream& os, CPodFloat x);

// The first argument wins ties.
constexpr CPodFloat Min(CPodFloat a, CPodFloat b) noexcept { return b < a ? b : a; }
constexpr CPodFloat Max(CPodFloat a, CPodFloat b) noexcept { return a < b ? b : a; }
constexpr CPodFloat Abs(CPodFloat a) noexcept { return a > CPodFloat() ? a : -a; }

constexpr void Clamp(CPodFloat low, CPodFloat& value, CPodFloat high) noexcept {
    if (value < low) value = low;
    else if (value > high) value = high;
}
constexpr void Clamp(int low, int& value, int high) noexcept {
    if (value < low) value = low;
    else if (value > high) value = high;
}
inline CPodFloat CPodFloat::Interpolate(CPodFloat t, CPodFloat a, CPodFloat b, int reverse) noexcept {
    CPodFloat tt = t;
    Clamp(CPodFloat(0), tt, CPodFloat(1));
    if (reverse == 1) tt = CPodFloat(1) - tt;
    const CPodFloat d = b - a;
    return a + Min(d, d * tt);
}

// Step through a cyclic range (the octants 0..7); a value outside the range
// just moves by one.
constexpr void CycleUp(int low, int& value, int high) noexcept {
    value = value == high ? low : static_cast<int>(static_cast<uint32_t>(value) + 1u);
}
constexpr void CycleDown(int low, int& value, int high) noexcept {
    value = value == low ? high : static_cast<int>(static_cast<uint32_t>(value) - 1u);
}

// Integer square roots: ISqrt from a table seed and a rounding Newton loop
// (nearest, sometimes one more); ISqrt64 exact (floor).
uint32_t ISqrt(int32_t n) noexcept;
uint32_t ISqrt64(int64_t n) noexcept;

class CPodLongFloat {
public:
    constexpr CPodLongFloat() noexcept = default;
    constexpr explicit CPodLongFloat(int n) noexcept : m_raw(static_cast<int64_t>(n) * 65536) {}
    constexpr explicit CPodLongFloat(double d) noexcept : m_raw(FromScaled(d * 65536.0 + 0.5)) {}
    // Exact over the whole CPodFloat range.
    constexpr explicit CPodLongFloat(CPodFloat f) noexcept : m_raw(static_cast<int64_t>(f.GetRaw()) * 16) {}

    constexpr int64_t GetRaw() const noexcept { return m_raw; }
    constexpr void SetRaw(int64_t raw) noexcept { m_raw = raw; }
    static constexpr CPodLongFloat FromRaw(int64_t raw) noexcept {
        CPodLongFloat f;
        f.m_raw = raw;
        return f;
    }

    // Arithmetic shifts: both round toward minus infinity; low 32 bits kept.
    constexpr CPodFloat ToPodFloat() const noexcept { return CPodFloat::FromRaw(m_raw >> 4); }
    constexpr int ToInt() const noexcept {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_raw >> 16)));
    }
    constexpr explicit operator CPodFloat() const noexcept { return ToPodFloat(); }

    static CPodLongFloat Sqrt(CPodLongFloat x) noexcept;

    constexpr CPodLongFloat operator-() const noexcept { return FromRaw(Wrap(0u - static_cast<uint64_t>(m_raw))); }
    friend constexpr CPodLongFloat operator+(CPodLongFloat a, CPodLongFloat b) noexcept {
        return FromRaw(Wrap(static_cast<uint64_t>(a.m_raw) + static_cast<uint64_t>(b.m_raw)));
    }
    friend constexpr CPodLongFloat operator-(CPodLongFloat a, CPodLongFloat b) noexcept {
        return FromRaw(Wrap(static_cast<uint64_t>(a.m_raw) - static_cast<uint64_t>(b.m_raw)));
    }
    friend CPodLongFloat operator*(CPodLongFloat a, CPodLongFloat b) noexcept;
    // (a.raw << 16, wrapping) / b.raw, truncated toward zero.
    friend constexpr CPodLongFloat operator/(CPodLongFloat a, CPodLongFloat b) noexcept {
        const int64_t num = Wrap(static_cast<uint64_t>(a.m_raw) << 16);
        if (b.m_raw == 0) return CPodLongFloat();
        if (b.m_raw == -1) return FromRaw(Wrap(0u - static_cast<uint64_t>(num)));
        return FromRaw(num / b.m_raw);
    }
    constexpr CPodLongFloat& operator+=(CPodLongFloat b) noexcept { return *this = *this + b; }
    constexpr CPodLongFloat& operator-=(CPodLongFloat b) noexcept { return *this = *this - b; }
    CPodLongFloat& operator*=(CPodLongFloat b) noexcept { return *this = *this * b; }
    constexpr CPodLongFloat& operator/=(CPodLongFloat b) noexcept { return *this = *this / b; }

    friend constexpr bool operator==(CPodLongFloat a, CPodLongFloat b) noexcept { return a.m_raw == b.m_raw; }
    friend constexpr bool operator!=(CPodLongFloat a, CPodLongFloat b) noexcept { return a.m_raw != b.m_raw; }
    friend constexpr bool operator<(CPodLongFloat a, CPodLongFloat b) noexcept { return a.m_raw < b.m_raw; }
    friend constexpr bool operator>(CPodLongFloat a, CPodLongFloat b) noexcept { return a.m_raw > b.m_raw; }
    friend constexpr bool operator<=(CPodLongFloat a, CPodLongFloat b) noexcept { return a.m_raw <= b.m_raw; }
    friend constexpr bool operator>=(CPodLongFloat a, CPodLongFloat b) noexcept { return a.m_raw >= b.m_raw; }

    friend CPodLongFloat operator+(CPodLongFloat, double) = delete;
    friend CPodLongFloat operator+(double, CPodLongFloat) = delete;
    friend CPodLongFloat operator-(CPodLongFloat, double) = delete;
    friend CPodLongFloat operator-(double, CPodLongFloat) = delete;
    friend CPodLongFloat operator*(CPodLongFloat, double) = delete;
    friend CPodLongFloat operator*(double, CPodLongFloat) = delete;
    friend CPodLongFloat operator/(CPodLongFloat, double) = delete;
    friend CPodLongFloat operator/(double, CPodLongFloat) = delete;

private:
    static constexpr int64_t Wrap(uint64_t v) noexcept { return static_cast<int64_t>(v); }
    static constexpr int64_t FromScaled(double v) noexcept {
        if (!(v == v)) return 0;
        if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
        return static_cast<int64_t>(v);
    }

    int64_t m_raw = 0;
};

constexpr CPodLongFloat Max(CPodLongFloat a, CPodLongFloat b) noexcept { return a < b ? b : a; }
