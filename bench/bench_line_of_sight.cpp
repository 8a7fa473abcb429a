// 100,000 sight tests between random points of a 40 x 40 km map with woods,
// towns and contoured hills.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "map/LineOfSightRequest.h"
#include "map/Map.h"
#include "map/SightMapFixture.h"

#include "BenchMaps.h"

namespace {

namespace TC = TerrainCode;
using P = ZRPoint<int32_t>;

constexpr int32_t kSize = 40000;
constexpr int kTests = 100000;

sightfixture::SightMap& FixtureMap()
{
    static sightfixture::SightMap* map = [] {
        auto* m = new sightfixture::SightMap(kSize, kSize);
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> at(0, kSize - 1);
        std::uniform_int_distribution<int> extent(200, 1500);
        for (int i = 0; i < 150; ++i) {
            const int x = at(rng), y = at(rng);
            m->Rect(TC::kWoods, x, y, std::min(kSize - 1, x + extent(rng)), std::min(kSize - 1, y + extent(rng)));
        }
        for (int i = 0; i < 40; ++i) {
            const int x = at(rng), y = at(rng);
            const int code = i % 3 == 0 ? TC::kTown : TC::kVillage;
            m->Rect(code, x, y, std::min(kSize - 1, x + extent(rng) / 2), std::min(kSize - 1, y + extent(rng) / 2));
        }
        // Hills: nested contour bands around random summits.
        benchmaps::AddHills(*m, rng, at, 12, kSize);
        m->Build();
        return m;
    }();
    return *map;
}

std::vector<LineOfSightRequest> Requests(int maxDistance)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> at(0, kSize - 1);
    std::uniform_int_distribution<int> offset(-maxDistance, maxDistance);
    std::uniform_int_distribution<int> state(0, 2);
    std::vector<LineOfSightRequest> out(kTests);
    for (LineOfSightRequest& r : out) {
        r.observer = P(at(rng), at(rng));
        if (maxDistance > 0) {
            r.target = P(std::clamp(r.observer.GetX() + offset(rng), 0, kSize - 1),
                         std::clamp(r.observer.GetY() + offset(rng), 0, kSize - 1));
        } else {
            r.target = P(at(rng), at(rng));
        }
        r.light = 6;
        r.targetState = state(rng);
        r.column = r.targetState;
    }
    return out;
}

void RunSightTests(benchmark::State& state, int maxDistance)
{
    MapTerrainTable& table = FixtureMap().Table();
    const std::vector<LineOfSightRequest> requests = Requests(maxDistance);
    int64_t seen = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        digest = 0;
        for (const LineOfSightRequest& r : requests) {
            const int32_t raw = table.GetVisibility(r, 0, 0).GetRaw();
            seen += raw > 0;
            digest = digest * 1000003u + uint32_t(raw);
        }
    }
    benchmark::DoNotOptimize(seen);
    // The low digits of a hash of every visibility: a faster sight line must
    // show the same.
    state.counters["digest"] = double(digest % 1000000007u);
    state.SetItemsProcessed(state.iterations() * kTests);
}

// Anywhere on the map: most pairs are beyond the range cap.
void BM_SightTestsRandomPoints(benchmark::State& state) { RunSightTests(state, 0); }
// Within 3 km of each other: every pair walks its line.
void BM_SightTestsWithin3km(benchmark::State& state) { RunSightTests(state, 3000); }

BENCHMARK(BM_SightTestsRandomPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SightTestsWithin3km)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
