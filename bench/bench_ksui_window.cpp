// The window hook's two hot paths: a paint of a whole 1024 x 768 window from its
// image, and a mouse move through the hook to the control under it in a window
// of 200 controls.
#include <benchmark/benchmark.h>

#include "ksui/frame/KSChildWindow.h"
#include "ksui/frame/KSControl.h"

#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/message.h"

namespace {

class Blank : public KSControl {
public:
    void Draw(platform::DeviceContext&) override {}
    void OnMouseMove(platform::Point) override { ++moves; }
    int moves = 0;
};

struct Screen {
    Screen()
    {
        platform::CreateWindowEx(frame, 0, "", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                 {0, 0, 1024, 768}, nullptr, 0);
        window.Create(&frame, {0, 0, 1024, 768});
        for (int i = 0; i < 200; ++i) {
            auto* control = new Blank;
            control->Create({(i % 20) * 50, (i / 20) * 40, (i % 20) * 50 + 45, (i / 20) * 40 + 35}, &window, "",
                            static_cast<std::uint32_t>(i + 1));
            if (i == 0)
                first = control;
        }
        while (platform::PumpOneMessage()) {
        }
    }
    ~Screen()
    {
        window.Destroy();
        platform::DestroyWindow(frame);
    }
    platform::Window frame{"Frame"};
    KSChildWindow window;
    Blank* first = nullptr;
};

void BM_PaintWholeWindowFromImage(benchmark::State& state)
{
    Screen screen;
    platform::WindowHandle host = screen.window.GetHost()->Handle();
    for (auto _ : state) {
        platform::SendMessage(host, platform::msg::Paint);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintWholeWindowFromImage)->Unit(benchmark::kMillisecond);

// The first control added is the last one the hit test reaches.
void BM_MouseMoveToControlOf200(benchmark::State& state)
{
    Screen screen;
    platform::WindowHandle host = screen.window.GetHost()->Handle();
    int x = 0;
    for (auto _ : state) {
        x = (x + 1) % 40;
        platform::SendMessage(host, platform::msg::MouseMove, 0, platform::MakeLParam(2 + x, 10));
    }
    benchmark::DoNotOptimize(screen.first->moves);
}
BENCHMARK(BM_MouseMoveToControlOf200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
