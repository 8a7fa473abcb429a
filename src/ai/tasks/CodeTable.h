#pragma once
// Lookup of a factor by a stored code; codes past the last row, as damaged
// files may hold, read as the last row.
#include <algorithm>
#include <cstddef>

#include "foundation/base/PodFloat.h"

template <std::size_t N>
CPodFloat ByCode(const double (&table)[N], int code)
{
    return CPodFloat(table[std::size_t(std::clamp(code, 0, int(N) - 1))]);
}
