// The headless battle scaled to about a thousand units: how many game minutes a
// second one core plays over the first six hours, and whether the game's
// objects and its saved size stay level between the twelfth and the
// forty-eighth hour (no requests, events or reports left behind).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "support/HeadlessBattle.h"
#include "support/StateDigest.h"

namespace {

constexpr int kUnits = 1000;
// The units of one copy of the battle.
constexpr int kUnitsPerCopy = 9;

scentest::HeadlessBattleSetup Setup()
{
    scentest::HeadlessBattleSetup setup;
    setup.mapPath = std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp";
    setup.copies = kUnits / kUnitsPerCopy;
    setup.minutes = 48 * 60;
    return setup;
}

void BM_FirstSixHours(benchmark::State& state)
{
    constexpr int kMinutes = 6 * 60;
    int units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<scentest::HeadlessBattle>(Setup());
        if (!battle->IsReady()) {
            state.SkipWithError("the Valmoro map is built by the content target");
            return;
        }
        units = battle->CountUnits();
        state.ResumeTiming();
        battle->Run(kMinutes, false);
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = units;
    state.counters["game_minutes_per_s"] =
        benchmark::Counter(double(kMinutes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstSixHours)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_LevelOverTwoDays(benchmark::State& state)
{
    for (auto _ : state) {
        scentest::HeadlessBattle battle(Setup());
        if (!battle.IsReady()) {
            state.SkipWithError("the Valmoro map is built by the content target");
            return;
        }
        const auto measure = [&](const char* objects, const char* bytes) {
            battle.Save();
            state.counters[objects] = double(scentest::ComputeStateDigest(battle.Builder().Root()).objectCount);
            state.counters[bytes] = double(std::filesystem::file_size(battle.Builder().Path()));
        };
        battle.Run(12 * 60, false);
        measure("objects_12h", "bytes_12h");
        battle.Run(36 * 60, false);
        measure("objects_48h", "bytes_48h");
    }
    state.counters["objects_ratio"] = state.counters["objects_48h"] / state.counters["objects_12h"];
    state.counters["bytes_ratio"] = state.counters["bytes_48h"] / state.counters["bytes_12h"];
}
BENCHMARK(BM_LevelOverTwoDays)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
