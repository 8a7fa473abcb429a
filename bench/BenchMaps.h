#pragma once
// Terrain shared by the benchmark maps.
#include <algorithm>
#include <cstdint>
#include <random>

#include "map/SightMapFixture.h"

namespace benchmaps {

// Hills: contour bands 26 to 30 nested around `count` random summits of a square
// map `size` wide, drawn from `at` so the caller's random sequence carries on.
inline void AddHills(sightfixture::SightMap& map, std::mt19937& rng, std::uniform_int_distribution<int>& at,
                     int count, int32_t size)
{
    for (int i = 0; i < count; ++i) {
        const int x = at(rng), y = at(rng);
        for (int band = 26; band <= 30; ++band) {
            const int r = 2500 - (band - 26) * 450;
            map.Rect(band, std::max(0, x - r), std::max(0, y - r), std::min(size - 1, x + r),
                     std::min(size - 1, y + r));
        }
    }
}

} // namespace benchmaps
