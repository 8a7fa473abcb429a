// The unit symbols as the map draws them: one large symbol with its info box
// and activity marker, one small symbol, and the snapshot's refresh of one
// battalion of the demo and of all units of the demo scaled to a thousand.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchScaledGame.h"
#include "display/animation/GameAnimForceData.h"
#include "display/icons/Win32ForceIcons.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/pod/PodContainers.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// A snapshot filled by hand, so the two drawing benchmarks need no scenario and draw the same
// values on each pass.
GameAnimForceData BenchSnapshot()
{
    GameAnimForceData data;
    data.SetLevel(2, CPodFloat(0.7));
    data.SetCombatPowerRating(4);
    data.SetRecentCombat(2);
    return data;
}

void BM_LargeSymbolWithInfoBox(benchmark::State& state)
{
    platform::Image map(1024, 768, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(map);
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    ZRMapViewOptions options;
    options.SetSymbolType(static_cast<int32_t>(state.range(0)));
    const GameAnimForceData data = BenchSnapshot();
    for (auto _ : state) {
        // The options object is built anew on each pass, so its cost is part of the measured time.
        icons.DrawForceIcon(dc, {400, 300}, data, ForceIconOptions(options, true));
        benchmark::ClobberMemory();
    }
}
// combat power (the default: box, cell and digit) and strength (a gauge)
BENCHMARK(BM_LargeSymbolWithInfoBox)->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

// Leaves the symbol type at its default, so the large symbol's run with argument 3 is the one to
// compare with.
void BM_SmallSymbol(benchmark::State& state)
{
    platform::Image map(1024, 768, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(map);
    Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
    ZRMapViewOptions options;
    const GameAnimForceData data = BenchSnapshot();
    for (auto _ : state) {
        icons.DrawSmallForceIcon(dc, {400, 300}, data, ForceIconOptions(options, true));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SmallSymbol)->Unit(benchmark::kMicrosecond);

// The game opens on the first call and is then shared by the refresh benchmarks. Both reach it
// before their timed loops, so opening it is not measured.
scaleddemo::ScaledDemoGame& Game()
{
    static scaleddemo::ScaledDemoGame game(false);
    return game;
}

// Collects each ScenRealForce in the database without looking at its status; a caller that needs a
// certain kind must filter. The list is empty if the game has no document, and both callers then
// skip their run.
std::vector<ScenRealForce*> OnMapUnits()
{
    std::vector<ScenRealForce*> units;
    if (Game().document)
        for (CPodClassIterator<ScenRealForce> it(*Game().document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
            units.push_back(it.Current());
    return units;
}

void BM_RefreshOneBattalion(benchmark::State& state)
{
    const std::vector<ScenRealForce*> units = OnMapUnits();
    ScenRealForce* battalion = nullptr;
    // Keeps the first match in the database's order, so later matches do not replace it.
    for (ScenRealForce* unit : units)
        if (unit->GetStatus() == 0 && unit->GetEstabForce() && unit->GetIcon().GetForceSizeIcon() == 6)
            battalion = battalion ? battalion : unit;
    if (!battalion) {
        state.SkipWithError("no battalion on the map");
        return;
    }
    // One snapshot is refreshed again and again from an unchanged unit, so passes after the first
    // overwrite data that is already filled in.
    GameAnimForceData data;
    for (auto _ : state) {
        data.Refresh(*battalion);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RefreshOneBattalion)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllUnitsOfTheScaledDemo(benchmark::State& state)
{
    const std::vector<ScenRealForce*> units = OnMapUnits();
    if (units.size() < 1000) {
        state.SkipWithError("the scaled demo did not open");
        return;
    }
    // One snapshot per unit, allocated ahead of the loop to keep the vector's allocation out of
    // the timing.
    std::vector<GameAnimForceData> snapshots(units.size());
    for (auto _ : state) {
        for (size_t i = 0; i < units.size(); ++i)
            snapshots[i].Refresh(*units[i]);
        benchmark::ClobberMemory();
    }
    // The reported time covers a pass over all units, so divide by this count for the cost of one:
    // 2 ms over 1,000 units would be 2 microseconds each.
    state.counters["units"] = static_cast<double>(units.size());
}
BENCHMARK(BM_RefreshAllUnitsOfTheScaledDemo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
