// The battle animation at the sizes a game gives it: a walk over 2,000
// top-level objects with a visitor that does nothing, a route leg of 50 points
// drawn through the map view's context, and an explosion frame of 32 x 32
// blended onto the map.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/win32/Win32GameAnimAlphaSequence.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

class Still : public GameAnimObject {
public:
    bool Refresh(GameAnimRefreshContext&) override { return true; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}
};

void BM_WalkOver2000Objects(benchmark::State& state)
{
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    for (int i = 0; i < 2000; ++i)
        manager.AddObject(new Still(), (i % 10) * 128 - 512);
    DummyGameAnimObjectVisitor visitor;
    for (auto _ : state)
        manager.VisitObjects(visitor);
    GameAnimManager::DestroyInstance();
}
BENCHMARK(BM_WalkOver2000Objects)->Unit(benchmark::kMicrosecond);

void BM_RouteLegOf50Points(benchmark::State& state)
{
    platform::Image map(1024, 768, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(map);
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    Win32GameAnimRefreshContext context(dc, 0, 0, options);
    GameAnimRefreshContext::RouteLeg leg;
    for (int i = 0; i < 50; ++i)
        leg.emplace_back((40 + i * 18) * 64, (300 + (i % 2 ? 25 : -25)) * 64);
    for (auto _ : state) {
        context.DrawRouteWhite(leg);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RouteLegOf50Points)->Unit(benchmark::kMicrosecond);

void BM_ExplosionFrame32Blended(benchmark::State& state)
{
    char pattern[] = "/tmp/halberd-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string base = std::string(pattern) + "/Sml1";
    platform::Image colour(32, 32, platform::RGB(255, 160, 40)), alpha(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            const int a = d >= 256 ? 0 : 255 - d;
            alpha.SetColor(x, y, platform::RGB(a, a, a));
        }
    platform::WriteBmpFile(colour, base + "000.bmp");
    platform::WriteBmpFile(alpha, base + "000A.bmp");
    Win32GameAnimAlphaSequence sequence(base, 32, 32, 16, 16);
    platform::Image map(512, 512, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(map);
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    Win32GameAnimRefreshContext context(dc, 0, 0, options);
    sequence.GetFrameCount();
    for (auto _ : state) {
        sequence.Draw(0, ZRPoint<int32_t>(200 * 64, 200 * 64), context);
        benchmark::ClobberMemory();
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_ExplosionFrame32Blended)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
