#pragma once
#include <bit>
#include <cstdint>

// x / d for 0 <= x < 2^31 and d >= 1 by a multiply and a shift: with
// l = ceil(log2 d), s = 32 + l and m = floor(2^s / d) + 1, the error of
// x * m / 2^s against x / d stays below x / 2^s < 1 / d, so the quotients are
// equal; m < 2^33 keeps the product in 64 bits.
class CellDivider {
public:
    CellDivider() = default;
    explicit CellDivider(int divisor)
    {
        if (divisor <= 0)
            return;
        m_divisor = divisor;
        m_shift = 32 + std::bit_width(uint32_t(divisor - 1));
        m_multiplier = ((uint64_t(1) << m_shift) / uint64_t(divisor)) + 1;
    }
    int Divide(int32_t x) const { return int((uint64_t(uint32_t(x)) * m_multiplier) >> m_shift); }
    int GetDivisor() const { return m_divisor; }

private:
    uint64_t m_multiplier = 0;
    int m_shift = 0;
    int m_divisor = 0;
};

// x / d for d >= 2 and 0 <= x with x * d < 2^64 by the high word of a product,
// for a divisor fixed over many quotients (the steps of one sight line): with
// m = ceil(2^64 / d) = m d - e, 0 <= e < d, x m / 2^64 = x / d + x e / (d 2^64),
// and the second term stays below 1 / d, so the quotients are equal.
class StepDivider {
public:
    StepDivider() = default;
    explicit StepDivider(uint32_t divisor) : m_multiplier(divisor >= 2 ? ~uint64_t(0) / divisor + 1 : 0) {}
    uint64_t Divide(uint64_t x) const { return uint64_t((Wide(x) * m_multiplier) >> 64); }

private:
    __extension__ using Wide = unsigned __int128;
    uint64_t m_multiplier = 0;
};
