// Route requests on a 40 x 40 km map (400 x 400 terrain cells) with woods,
// towns, marsh, hills, rivers with a few bridges and a road net.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/SightMapFixture.h"

#include "BenchMaps.h"

namespace {

namespace TC = TerrainCode;
using P = ZRPoint<int32_t>;

constexpr int32_t kSize = 40000;
constexpr int kRequests = 50;

sightfixture::SightMap& FixtureMap()
{
    static sightfixture::SightMap* map = [] {
        auto* m = new sightfixture::SightMap(kSize, kSize);
        std::mt19937 rng(4321);
        std::uniform_int_distribution<int> at(0, kSize - 1);
        std::uniform_int_distribution<int> extent(300, 2500);
        for (int i = 0; i < 200; ++i) {
            const int x = at(rng), y = at(rng);
            const int code = i % 5 == 0 ? TC::kMarsh : TC::kWoods;
            m->Rect(code, x, y, std::min(kSize - 1, x + extent(rng)), std::min(kSize - 1, y + extent(rng)));
        }
        for (int i = 0; i < 40; ++i) {
            const int x = at(rng), y = at(rng);
            m->Rect(i % 3 == 0 ? TC::kTown : TC::kVillage, x, y, std::min(kSize - 1, x + 600),
                    std::min(kSize - 1, y + 600));
        }
        benchmaps::AddHills(*m, rng, at, 12, kSize);
        // Two rivers across the map, drawn diagonally in places, with bridges.
        m->Line(TC::kMajorRiver, {P(0, 12000), P(15000, 14000), P(25000, 22000), P(39999, 24000)});
        m->Line(TC::kMinorRiver, {P(20000, 0), P(22000, 15000), P(18000, 30000), P(21000, 39999)});
        for (int x : {5000, 20000, 33000}) {
            const int y = x < 15000 ? 12000 + x * 2000 / 15000 : (x < 25000 ? 14000 + (x - 15000) * 8000 / 10000 : 22000 + (x - 25000) * 2000 / 15000);
            m->Line(TC::kHvyBridge, {P(x, y - 300), P(x, y + 300)});
        }
        for (int i = 0; i < 8; ++i) {
            m->Line(TC::kRoad, {P(at(rng), 0), P(at(rng), 20000), P(at(rng), kSize - 1)});
            m->Line(TC::kMinorRoad, {P(0, at(rng)), P(20000, at(rng)), P(kSize - 1, at(rng))});
        }
        m->Build();
        return m;
    }();
    return *map;
}

// Pairs of points about 5 to 15 km apart that the table connects.
std::vector<std::pair<P, P>> Pairs(MapMovementTable& table)
{
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> at(0, kSize - 1);
    std::uniform_int_distribution<int> offset(-15000, 15000);
    std::vector<std::pair<P, P>> out;
    while (int(out.size()) < kRequests) {
        const P a(at(rng), at(rng));
        const P b(std::clamp(a.GetX() + offset(rng), 0, kSize - 1), std::clamp(a.GetY() + offset(rng), 0, kSize - 1));
        if (a.DistanceTo(b) >= 5000 && table.AreConnected(a, b)) {
            out.emplace_back(a, b);
        }
    }
    return out;
}

void RunRequests(benchmark::State& state, int kind, int movementClass, bool covered)
{
    sightfixture::SightMap& fixture = FixtureMap();
    MapTerrainTable& table = fixture.Table();
    MapMovementTable* grid = table.GetMovementGrid(movementClass, 0);
    const auto pairs = Pairs(*grid);
    int found = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : pairs) {
            RouteCalculation c;
            c.SetMap(&fixture.GetMap());
            c.SetStartPoint(from);
            c.SetStartJoinPoint(from);
            c.SetEndJoinPoint(to);
            c.SetEndPoint(to);
            c.SetMainLegGrid(grid);
            c.SetOccupancyOption(covered ? 1 : 0);
            if (kind == MapTerrainTable::kAvoidingRoute) {
                c.GetExcludedPoints().push_back({P((from.GetX() + to.GetX()) / 2, (from.GetY() + to.GetY()) / 2), 1500});
            }
            FPRouteOutput out;
            found += table.FindRouteOfKind(kind, c, out) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["found"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_BuildMovementTables(benchmark::State& state)
{
    MapTerrainTable& table = FixtureMap().Table();
    for (auto _ : state) {
        table.DropMovementTables();
        table.BuildMovementTables();
    }
}

void BM_QuickestRoutesFoot(benchmark::State& state) { RunRequests(state, 0, 1, false); }
void BM_QuickestRoutesMotorisedCovered(benchmark::State& state) { RunRequests(state, 0, 5, true); }
void BM_ShortestRoutes(benchmark::State& state) { RunRequests(state, 2, 5, false); }
void BM_AvoidingRoutes(benchmark::State& state) { RunRequests(state, 3, 1, false); }

BENCHMARK(BM_BuildMovementTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesFoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesMotorisedCovered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortestRoutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvoidingRoutes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
