// The side's control grid on a generated 100 x 100 km map (1,000 x 1,000 terrain
// cells of 100 map units): the seeding flood with 1,000 units a side, the
// per-minute refresh with 1,000 units and 200 contacts, and the nearest known
// enemy with 200 contacts.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <utility>
#include <vector>

#include "BenchBattle.h"
#include "map/Map.h"

namespace {

using benchbattle::FixedDraw;
using benchbattle::kMapSize;
using benchbattle::P;
constexpr int kContacts = 200;

// Two sides of 1,000 units each on the generated map, the first spread over the
// west half and the second over the east half; the first knows 200 of the
// second's units.
struct Battle : benchbattle::TwoSides {
    Battle()
    {
        FixedDraw draw(77);
        for (const auto& [side, x0] : {std::pair{west, 0}, std::pair{east, kMapSize / 2}})
            Spread(*side, estab.alliedDivisionHQ, estab.alliedPlatoon, benchbattle::kUnitsASide,
                   [&, x0 = x0] { return InHalf(draw, x0); });
        west->ResizeControlGrid(map->GetMap());
        east->ResizeControlGrid(map->GetMap());
        ShowContacts(*west, kContacts);
    }
};

Battle& TheBattle()
{
    static Battle* battle = new Battle();
    return *battle;
}

long MaxResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ComputeInitialControl(benchmark::State& state)
{
    Battle& battle = TheBattle();
    const long before = MaxResidentKilobytes();
    // One unit steps a cell to and fro, so that every run floods afresh in place
    // of repeating the last flood.
    ScenRealForce* stepper = battle.west->GetForces()[0].Get();
    const P home = stepper->GetLocation();
    const P away(home.GetX() + 150, home.GetY());
    for (auto _ : state) {
        state.PauseTiming();
        stepper->SetLocation(stepper->GetLocation() == home ? away : home);
        state.ResumeTiming();
        battle.west->ComputeInitialControl(battle.map->GetMap());
        benchmark::DoNotOptimize(battle.west->GetControlGrid().data());
    }
    stepper->SetLocation(home);
    // The growth of the peak resident set over the runs: the flood's own memory.
    state.counters["peak_growth_MB"] = double(MaxResidentKilobytes() - before) / 1024.0;
    state.counters["peak_MB"] = double(MaxResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_ComputeInitialControl)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefreshControlGrid(benchmark::State& state)
{
    Battle& battle = TheBattle();
    for (auto _ : state) {
        battle.west->RefreshControlGrid();
        benchmark::DoNotOptimize(battle.west->GetControlGrid().data());
    }
}
BENCHMARK(BM_RefreshControlGrid)->Unit(benchmark::kMicrosecond);

void BM_GetNearestKnownEnemyDistance(benchmark::State& state)
{
    Battle& battle = TheBattle();
    FixedDraw draw(5);
    std::vector<P> points;
    for (int i = 0; i < 64; ++i)
        points.emplace_back(draw.Below(kMapSize), draw.Below(kMapSize));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(battle.west->GetNearestKnownEnemyDistance(points[next], 10000));
        next = (next + 1) % points.size();
    }
}
BENCHMARK(BM_GetNearestKnownEnemyDistance)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
