// The GUI library's hottest drawings: the window background behind a whole
// screen, a button face at a usual size, and the partial redraw of a pane of
// 200 controls of which one asked to be drawn again.
#include <benchmark/benchmark.h>

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControl.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <vector>

namespace {

void BM_WindowBackground(benchmark::State& state)
{
    platform::Image screen(1024, 768);
    platform::DeviceContext dc(screen);
    KSGraphics::DrawWindowBackground(&dc, {0, 0, 1024, 768}); // the pictures load once
    for (auto _ : state) {
        KSGraphics::DrawWindowBackground(&dc, {0, 0, 1024, 768});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowBackground)->Unit(benchmark::kMillisecond);

void BM_ButtonFace(benchmark::State& state)
{
    platform::Image screen(320, 240);
    platform::DeviceContext dc(screen);
    dc.SetViewportOrigin({40, 60});
    KSGraphics::DrawButtonFace(&dc, {0, 0, 160, 35});
    for (auto _ : state) {
        KSGraphics::DrawButtonFace(&dc, {0, 0, 160, 35});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ButtonFace)->Unit(benchmark::kMicrosecond);

// A control whose own drawing costs nothing, so that what is measured is the redraw around it.
class Blank : public KSControl {
public:
    void Draw(platform::DeviceContext&) override {}
};

void BM_RedrawOneOfTwoHundred(benchmark::State& state)
{
    platform::Image screen(1024, 768);
    platform::DeviceContext dc(screen);
    KSContainerControl window;
    window.SetControlRect({0, 0, 1024, 768});
    auto* pane = new KSContainerControl;
    pane->Create({10, 10, 1010, 750}, &window, "", 1);
    std::vector<KSControl*> children;
    for (int i = 0; i < 200; ++i) {
        auto* child = new Blank;
        const int x = (i % 20) * 50, y = (i / 20) * 30;
        child->Create({x, y, x + 40, y + 20}, pane, "", static_cast<std::uint32_t>(100 + i));
        children.push_back(child);
    }
    window.DrawBackground(dc, {0, 0, 1024, 768});
    window.Draw(dc);
    KSControl* changed = children[137];
    for (auto _ : state) {
        changed->Invalidate();
        window.Redraw(dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawOneOfTwoHundred)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
