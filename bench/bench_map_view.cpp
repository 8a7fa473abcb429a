// The map view on the built demo (its map and cache file), headless, in a
// 1920 x 1080 window: a full redraw and a paint that only copies the back
// buffer, scroll steps with the tiles held and bringing in a new row from the
// cache file, a zoom change with every tile read at scale 2, the tiles rebuilt
// from the vectors without a cache file, one scale-2 tile read, and the cache
// file generated at both scales.
#include <benchmark/benchmark.h>

#include "BenchDemoMap.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapDiskCache.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapView.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "support/MapSupport.h"

namespace {

const std::string kProgramDir = HALBERD_PROGRAM_DIR;

using benchmaps::DemoMap;

// A view on the demo at zoom 3 near the map's middle, the cache reading the
// file (smoothed) or rendering every tile.
struct DemoView {
    explicit DemoView(bool useFile)
    {
        cache.SetProgramFolder(kProgramDir);
        cache.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
        cache.SetMap(&DemoMap(), useFile, "Normal", true);
        cache.SetSmoothing(true);
        if (useFile && !cache.GetDiskCache())
            std::abort();
        namespace st = platform::styles;
        if (!platform::CreateWindowEx(view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1920, 1080}, nullptr, 0))
            std::abort();
        view.SetOffscreenCache(&cache);
        view.ZoomAndCentre(3, ZRPoint<int32_t>(10000, 8000));
        Paint();
    }
    ~DemoView() { platform::DestroyWindow(view); }
    void Paint()
    {
        platform::InvalidateRect(view, nullptr, false);
        view.WindowProc(platform::msg::Paint, 0, 0);
    }

    MapOffscreenCache cache;
    ZRMapViewOptions options;
    Win32MapView view{options};
};

void BM_FullRedrawTilesHeld(benchmark::State& state)
{
    DemoView demo(true);
    for (auto _ : state) {
        demo.view.MarkForRedraw();
        demo.Paint();
    }
}
BENCHMARK(BM_FullRedrawTilesHeld)->Unit(benchmark::kMillisecond);

void BM_PaintBackBufferOnly(benchmark::State& state)
{
    DemoView demo(true);
    for (auto _ : state)
        demo.Paint();
}
BENCHMARK(BM_PaintBackBufferOnly)->Unit(benchmark::kMillisecond);

void BM_ScrollStep64TilesHeld(benchmark::State& state)
{
    DemoView demo(true);
    // Both positions' tiles held: one step there and back.
    demo.view.ScrollBy(64, 0);
    demo.Paint();
    int32_t step = -64;
    for (auto _ : state) {
        demo.view.ScrollBy(step, 0);
        demo.Paint();
        step = -step;
    }
}
BENCHMARK(BM_ScrollStep64TilesHeld)->Unit(benchmark::kMillisecond);

void BM_ScrollBringsARowFromTheFile(benchmark::State& state)
{
    DemoView demo(true);
    // The window's bottom on a tile's edge: the step down needs a new row.
    const ZRPoint<int32_t> centre = demo.view.GetScrollPosition();
    const ZRPoint<int32_t> start(centre.GetX(), (centre.GetY() + 1080) / 256 * 256 - 1080);
    for (auto _ : state) {
        state.PauseTiming();
        demo.cache.ClearTiles();
        demo.view.SetZoomAndScroll(3, start.GetX(), start.GetY());
        demo.Paint();
        state.ResumeTiming();
        demo.view.ScrollBy(0, 64);
        demo.Paint();
    }
}
BENCHMARK(BM_ScrollBringsARowFromTheFile)->Unit(benchmark::kMillisecond);

void BM_ZoomOneLevelFromTheFile(benchmark::State& state)
{
    DemoView demo(true);
    int16_t zoom = 2;
    for (auto _ : state) {
        state.PauseTiming();
        demo.cache.ClearTiles();
        state.ResumeTiming();
        demo.view.SetZoomAboutCentre(zoom);
        demo.Paint();
        zoom = zoom == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_ZoomOneLevelFromTheFile)->Unit(benchmark::kMillisecond);

void BM_RebuildFromTheVectors(benchmark::State& state)
{
    DemoView demo(false);
    const auto zoom = static_cast<int16_t>(state.range(0));
    demo.view.ZoomAndCentre(zoom, ZRPoint<int32_t>(10000, 8000));
    for (auto _ : state) {
        demo.cache.ClearTiles();
        demo.view.MarkForRedraw();
        demo.Paint();
    }
}
BENCHMARK(BM_RebuildFromTheVectors)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ReadTileScale2(benchmark::State& state)
{
    MapDiskCache file;
    if (!file.Open(kProgramDir + "/Maps/Valmoro.hbp.cache", MapOffscreenCache::kTileArea))
        std::abort();
    MapDiskCacheKey key;
    key.zoom = 2;
    key.scale = 2;
    key.row = 3;
    key.column = 4;
    std::vector<uint8_t> tile(4 * MapOffscreenCache::kTileArea);
    for (auto _ : state)
        if (!file.ReadTile(key, tile.data()))
            std::abort();
}
BENCHMARK(BM_ReadTileScale2)->Unit(benchmark::kMicrosecond);

void BM_GenerateCacheFileBothScales(benchmark::State& state)
{
    MapOffscreenCache cache;
    cache.SetProgramFolder(kProgramDir);
    cache.SetMap(&DemoMap(), false, "Normal", true);
    const std::string file = "/tmp/bench-map-view-" + std::to_string(::getpid()) + ".cache";
    for (auto _ : state)
        if (!cache.GenerateCacheFile(file, true, nullptr))
            std::abort();
    std::remove(file.c_str());
}
BENCHMARK(BM_GenerateCacheFileBothScales)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
