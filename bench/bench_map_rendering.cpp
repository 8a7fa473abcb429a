// The map display on the demo's map: a 1024 x 1024 block rendered at zoom 1 at
// both scales, one 256 x 256 tile coloured with night shading and smoothed, the
// generated pattern sheets loaded, and the exact test of a road of 200 points.
#include <benchmark/benchmark.h>

#include "BenchDemoMap.h"

#include <memory>
#include <string>
#include <vector>

#include "display/map/MapHitTesters.h"
#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawLayers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "support/MapSupport.h"

namespace {

const std::string kProgramDir = HALBERD_PROGRAM_DIR;
const std::string kSheets = kProgramDir + "/Graphics/Map/Default/Normal/";

using benchmaps::DemoMap;

const MapPatternSet& Patterns()
{
    static MapPatternSet patterns;
    if (!patterns.IsLoaded() && !patterns.Load(kSheets + "MapPat.bmp", kSheets + "MapPatA.bmp"))
        std::abort();
    return patterns;
}

// The block around the wood, the river and the road south of the bridge.
constexpr int32_t kLeft = 1500, kTop = 4000, kSide = 1024;

void BM_Render1024AtZoom1(benchmark::State& state)
{
    Map& map = DemoMap();
    const int scale = int(state.range(0));
    std::vector<uint8_t> raster(size_t(kSide) * kSide * scale * scale);
    for (auto _ : state) {
        Win32MapDrawLayers drawer;
        drawer.Render(map, 1, kLeft, kTop, kLeft + kSide, kTop + kSide, raster.data(), scale);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Render1024AtZoom1)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> Tile(int scale)
{
    std::vector<uint8_t> raster(size_t(256) * 256 * scale * scale);
    Win32MapDrawLayers drawer;
    drawer.Render(DemoMap(), 1, 2816, 4096, 2816 + 256, 4096 + 256, raster.data(), scale);
    return raster;
}

void BM_ConvertRasterNight(benchmark::State& state)
{
    const MapPatternSet& patterns = Patterns();
    const std::vector<uint8_t> raster = Tile(1);
    std::vector<uint16_t> out(256 * 256);
    for (auto _ : state) {
        patterns.ConvertRaster(1, 2816, 4096, 2816 + 256, 4096 + 256, raster.data(), out.data(),
                               MapPatternSet::kNight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertRasterNight)->Unit(benchmark::kMicrosecond);

void BM_ConvertRaster2x(benchmark::State& state)
{
    const MapPatternSet& patterns = Patterns();
    const std::vector<uint8_t> raster = Tile(2);
    std::vector<uint16_t> out(256 * 256);
    for (auto _ : state) {
        patterns.ConvertRaster2x(1, 2816, 4096, 2816 + 256, 4096 + 256, raster.data(), out.data(),
                                 MapPatternSet::kNight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertRaster2x)->Unit(benchmark::kMicrosecond);

void BM_LoadPatternSheets(benchmark::State& state)
{
    for (auto _ : state) {
        MapPatternSet patterns;
        benchmark::DoNotOptimize(patterns.Load(kSheets + "MapPat.bmp", kSheets + "MapPatA.bmp"));
    }
}
BENCHMARK(BM_LoadPatternSheets)->Unit(benchmark::kMillisecond);

// A winding road of 200 vertices, every other one a curve vertex, tested with
// the cursor's square at zoom 3 (half-width 32 map units): inside the road's
// bounds but off the road (every run of the curve is looked at), and on its
// last stretch (found after all the others).
void BM_LineTesterIntersects(benchmark::State& state)
{
    MapLine road;
    for (int i = 0; i < 200; ++i) {
        road.AppendPoint(ZRPoint<int32_t>(i * 80, 4000 + (i % 7) * 60 - (i % 3) * 90), i % 2 == 1);
    }
    MapLineTester tester(road);
    const ZRRect<int32_t> cursor = state.range(0) == 0 ? ZRRect<int32_t>(8000 - 32, 4268, 8000 + 32, 4332)
                                                       : ZRRect<int32_t>(15900 - 32, 4090 - 32, 15900 + 32, 4090 + 32);
    const bool expected = state.range(0) != 0;
    if (tester.Intersects(cursor) != expected)
        std::abort();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tester.Intersects(cursor));
    }
}
BENCHMARK(BM_LineTesterIntersects)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
