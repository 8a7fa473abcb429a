#pragma once
// Figures from a damaged file can sit at the ends of the 32-bit range; sums
// and products over them are taken in 64 bits and stop at those ends instead
// of wrapping round.
#include <algorithm>
#include <cstdint>

inline int32_t SaturateToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Adds each term to its sum as SaturateToInt32 of the 64-bit sum would, in
// 32-bit steps that the compiler takes several at a time: a sum that wraps
// has passed the end on its term's side, and stops there.
inline int32_t AddSaturated(int32_t a, int32_t t)
{
    const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(t));
    const int32_t wraps = ((a ^ wrapped) & (t ^ wrapped)) >> 31;
    const int32_t end = INT32_MAX ^ (t >> 31);
    return (wrapped & ~wraps) | (end & wraps);
}

// Inline where it is used: a call costs as much as the few vector steps.
template <int N>
[[gnu::always_inline]] inline void AddEachSaturated(int32_t (&sums)[N], const int32_t (&terms)[N])
{
    // A copy of the terms, which the sums then cannot overlap.
    int32_t copy[N];
    for (int k = 0; k < N; ++k)
        copy[k] = terms[k];
    for (int k = 0; k < N; ++k)
        sums[k] = AddSaturated(sums[k], copy[k]);
}

// The same terms added to two sums, read once; the two must not be one.
template <int N>
[[gnu::always_inline]] inline void AddEachSaturated(int32_t (&first)[N], int32_t (&second)[N],
                                                    const int32_t (&terms)[N])
{
    int32_t copy[N];
    for (int k = 0; k < N; ++k)
        copy[k] = terms[k];
    for (int k = 0; k < N; ++k)
        first[k] = AddSaturated(first[k], copy[k]);
    for (int k = 0; k < N; ++k)
        second[k] = AddSaturated(second[k], copy[k]);
}
