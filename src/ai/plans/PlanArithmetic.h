#pragma once
// Figures summed over a large force group can pass the 19 whole bits of a
// CPodFloat. The planner forms its fixed-point products of them in 64 bits and
// stops at the ends of the range instead of wrapping round to nonsense.
#include <algorithm>
#include <cstdint>

#include "foundation/base/PodFloat.h"

// figure x factor, as CPodFloat(figure) x factor gives it while it fits.
inline CPodFloat ScaleFigure(int64_t figure, CPodFloat factor)
{
    figure = std::clamp<int64_t>(figure, INT32_MIN, INT32_MAX);
    return CPodFloat::FromRaw(std::clamp<int64_t>(figure * factor.GetRaw(), INT32_MIN, INT32_MAX));
}

// The figure itself as a fixed-point value.
inline CPodFloat FigureValue(int64_t figure)
{
    return ScaleFigure(figure, CPodFloat(1));
}

// a x b, as the fixed-point product gives it while it fits.
inline CPodFloat ScaleValue(CPodFloat a, CPodFloat b)
{
    return CPodFloat::FromRaw(std::clamp<int64_t>((int64_t(a.GetRaw()) * b.GetRaw()) >> 12, INT32_MIN, INT32_MAX));
}
