/*
 * Implements the larger fixed-point operations: rounding, table trigonometry, square roots and the
 * 48.16 product. They work on raw integers, with doubles used just for printing. Sine and Cosine
 * reduce the angle to a table step first, while the two Sqrt functions rescale the result of an
 * integer root. RoundRandomly also advances the random sequence, so its calls must keep their
 * order.
 */
#include "foundation/base/PodFloat.h"

#include <bit>
#include <ostream>

#include "foundation/base/PodFloatTables.h"
#include "foundation/base/ZRRandom.h"

using podfloat_tables::kQuarterCosine;
using podfloat_tables::kSqrtSeed;
using podfloat_tables::kTangent;

namespace {

// Seed of the Newton loop, picked by the size of n.
uint32_t SqrtSeed(uint32_t n) noexcept {
    // Dividing n by 16 divides its root by 4, so each branch shifts n four bits less and the seed
    // two bits more. For n = 10000 it reads entry 39 and shifts it right by 8.
    if (n >= (1u << 28)) return kSqrtSeed[n >> 24];
    if (n >= (1u << 24)) return kSqrtSeed[n >> 20] >> 2;
    if (n >= (1u << 20)) return kSqrtSeed[n >> 16] >> 4;
    if (n >= (1u << 16)) return kSqrtSeed[n >> 12] >> 6;
    if (n >= (1u << 12)) return kSqrtSeed[n >> 8] >> 8;
    if (n >= (1u << 8)) return kSqrtSeed[n >> 4] >> 10;
    if (n >= 16) return kSqrtSeed[n] >> 12;
    return kSqrtSeed[n * 16] >> 14;
}

// Rounding Newton steps until the guess stops changing. The guess never drops
// below 1 once n > 0, and the loop settles within a few steps; the bound is
// only a backstop.
uint32_t NewtonRoot(uint32_t n, uint32_t g) noexcept {
    uint32_t p = 0;
    for (int i = 0; g != p && i < 64; ++i) {
        p = g;
        // The added 1 rounds the mean up. For n = 12 the guess settles on 4, though the root is
        // 3.46.
        g = (p + n / p + 1) / 2;
    }
    return p;
}

// Step of a turn of 8192 (always even).
uint32_t TurnStep(CPodFloat angle) noexcept {
    // Truncates to one of 4096 steps per turn; raw 12867 gives 2048, doubled to 4096, half of
    // 8192.
    const int64_t q64 = static_cast<int64_t>(angle.GetRaw()) * 4096 / CPodFloat::kTrigTurnRaw;
    const uint32_t q = static_cast<uint32_t>(static_cast<uint64_t>(q64));
    // The mask folds negative angles and further turns into 0 to 8191: -4096 becomes 4096, the
    // same half turn.
    return (q * 2u) & 0x1FFFu;
}

int32_t Wrap32(uint32_t v) noexcept { return static_cast<int32_t>(v); }

} // namespace

int CPodFloat::Ceiling(CPodFloat x) noexcept {
    // Rounds down first, so the remainder is never negative: 2.25 leaves 0.25 and gives 3.
    const int n = CPodFloatToInt(x);
    return x - n != CPodFloat() ? Wrap32(static_cast<uint32_t>(n) + 1u) : n;
}

int CPodFloat::RoundRandomly(CPodFloat x) {
    const int n = CPodFloatToInt(x);
    const CPodFloat f = x - n;
    // Drawn before f is looked at; skipping it for whole numbers would shift the later draws.
    const CPodFloat r = ZRRandom::Draw();
    if (f != CPodFloat() && r < f) return Wrap32(static_cast<uint32_t>(n) + 1u);
    return n;
}

CPodFloat CPodFloat::Sine(CPodFloat angle) noexcept {
    const uint32_t k = TurnStep(angle);
    int32_t v;
    // One quarter of the cosine serves the whole turn by mirroring and sign, with indices from 0
    // to 2048.
    if (k < 2048) v = kQuarterCosine[2048 - k];
    else if (k < 4096) v = kQuarterCosine[k - 2048];
    else if (k < 6144) v = -kQuarterCosine[6144 - k];
    else v = -kQuarterCosine[k - 6144];
    // The shift rounds toward minus infinity, so a negative result can be one raw unit further
    // from zero than its positive twin.
    return FromRaw(v >> 4);
}

CPodFloat CPodFloat::Cosine(CPodFloat angle) noexcept {
    const uint32_t k = TurnStep(angle);
    int32_t v;
    if (k < 2048) v = kQuarterCosine[k];
    else if (k < 4096) v = -kQuarterCosine[4096 - k];
    else if (k < 6144) v = -kQuarterCosine[k - 4096];
    else v = kQuarterCosine[8192 - k];
    return FromRaw(v >> 4);
}

CPodFloat CPodFloat::Atan2(CPodFloat y, CPodFloat x) noexcept {
    const bool yNeg = y.GetRaw() < 0;
    const bool xNeg = x.GetRaw() < 0;
    // Widened before negating, because the magnitude of INT32_MIN does not fit in 32 bits.
    int64_t ay = yNeg ? -static_cast<int64_t>(y.GetRaw()) : y.GetRaw();
    int64_t ax = xNeg ? -static_cast<int64_t>(x.GetRaw()) : x.GetRaw();
    const bool exchanged = ay > ax;
    int64_t s = exchanged ? ax : ay;
    int64_t l = exchanged ? ay : ax;
    // The direction of the zero vector is undefined; take angle 0 as the
    // polar conversion does.
    if (l == 0) return CPodFloat();
    // Halving both keeps their ratio nearly unchanged; l stays at least as large as s, so it
    // cannot reach zero here.
    while (s >= 32768) {
        s >>= 1;
        l >>= 1;
    }
    const int32_t f = static_cast<int32_t>(s * 65536 / l);
    // Finds the last tangent not above f. Entries 0 and 1025 are bounds that are not read.
    int lo = 0;
    int hi = 1025;
    while (lo < hi - 1) {
        const int mid = lo + (hi - lo) / 2;
        if (f < kTangent[mid]) hi = mid;
        else lo = mid;
    }
    // Undoes the exchange, then places the angle in its quadrant. On the positive y axis lo goes
    // from 0 to 2048, which gives raw 6433.
    if (exchanged) lo = 2048 - lo;
    if (xNeg && !yNeg) lo = 4096 - lo;
    else if (xNeg && yNeg) lo = lo - 4096;
    else if (yNeg) lo = -lo;
    return FromRaw(static_cast<int64_t>(lo) * 2 * kTrigPiRaw / 8192);
}

uint32_t ISqrt(int32_t n) noexcept {
    if (n <= 0) return 0;
    const uint32_t u = static_cast<uint32_t>(n);
    return NewtonRoot(u, SqrtSeed(u));
}

uint32_t ISqrt64(int64_t n) noexcept {
    if (n <= 0) return 0;
    const uint64_t v = static_cast<uint64_t>(n);
    uint64_t bits = v;
    uint64_t rem = 0;
    uint64_t root = 0;
    // Takes two bits of n per step and settles one root bit. For 10 (binary 1010) the last two
    // steps give remainders 1 and 1, and root 3.
    for (int i = 0; i < 32; ++i) {
        rem = (rem << 2) | (bits >> 62);
        bits <<= 2;
        root <<= 1;
        const uint64_t trial = (root << 1) | 1u;
        if (rem >= trial) {
            rem -= trial;
            root |= 1u;
        }
    }
    // The even count matters: for 15 the steps run 3, 4, 3, 4, 3.
    if (root > 2) {
        // Four steps leave the floor root where it was; kept because the
        // result is defined as what they give.
        for (int i = 0; i < 4; ++i) root = (root + v / root) / 2;
    }
    return static_cast<uint32_t>(root);
}

CPodFloat CPodFloat::Sqrt(CPodFloat x) noexcept {
    if (x.GetRaw() <= 0) return CPodFloat();
    // The root of a raw value carries a factor of 64, so another 64 restores the scale. For 2, raw
    // 8192 gives 91, then 5824, about 1.42.
    return FromRaw(static_cast<int64_t>(Wrap32(ISqrt(x.GetRaw()) * 64u)));
}

std::ostream& operator<<(std::ostream& os, CPodFloat x) {
    return os << CPodFloatToDouble(x);
}

namespace {

// Least k with v <= 2^k; 0 for v <= 1.
int BitLength(uint64_t v) noexcept {
    return v <= 1 ? 0 : 64 - std::countl_zero(v - 1);
}

} // namespace

CPodLongFloat operator*(CPodLongFloat a, CPodLongFloat b) noexcept {
    // Works on magnitudes and restores the sign last, so dropped bits round toward zero.
    const bool negative = (a.m_raw < 0) != (b.m_raw < 0);
    const uint64_t A = a.m_raw < 0 ? 0u - static_cast<uint64_t>(a.m_raw) : static_cast<uint64_t>(a.m_raw);
    const uint64_t B = b.m_raw < 0 ? 0u - static_cast<uint64_t>(b.m_raw) : static_cast<uint64_t>(b.m_raw);
    const int la = BitLength(A);
    const int lb = BitLength(B);
    const int s = la + lb;
    uint64_t p;
    // The bit lengths bound the product by 2^s. From 48 on, the longer operand (b on a tie) loses
    // its fraction bits before multiplying; from 64 on, both do.
    if (s < 48) p = (A * B) >> 16;
    else if (s < 64) p = la > lb ? (A >> 16) * B : (B >> 16) * A;
    else if (s < 80) p = ((A >> 16) * (B >> 16)) << 16;
    else p = (A * B) >> 16; // does not fit: the low 64 bits of the product
    return CPodLongFloat::FromRaw(CPodLongFloat::Wrap(negative ? 0u - p : p));
}

CPodLongFloat CPodLongFloat::Sqrt(CPodLongFloat x) noexcept {
    if (x.m_raw <= 0) return CPodLongFloat();
    // Same rescaling with 256: for 2, raw 131072 gives 362, then 92672, about 1.414.
    const uint32_t r = ISqrt64(x.m_raw) << 8;
    return FromRaw(static_cast<int64_t>(r));
}
