// The game's map view at 1024 x 768 on the demo's map: a paint with twelve
// reports and a sight area of 400 points, one map report, and a palette's
// answer to a changed selection.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ToolPalette.h"
#include "display/tools/selection/ToolViewReports.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "support/ScenarioBuilder.h"

namespace {

// Opens the map and makes its view in the constructor. After a failed open, view stays null and
// ready false, so a user must test ready before touching view; ready also stays false when the
// window can't be made.
struct DemoView {
    DemoView()
    {
        scentest::RegisterClasses();
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        document = std::make_unique<Win32GameDocument>();
        try {
            document->OpenScenario(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the demo did not open: %s\n", e.what());
            return;
        } catch (...) {
            return;
        }
        document->InitialiseMapDrawing(false);
        view = new Win32GameView();
        document->AddView(view);
        view->SetScaleStep(4);
        namespace st = platform::styles;
        ready = platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0);
        view->SetEdgeScrolling(false);
        std::vector<ToolSightElement> area;
        // Lays the points in a 20 x 20 grid, 100 apart, from (8000, 6000) to (9900, 7900). Each
        // fifth point gets -1, the others their column over 20: i = 21 lies at (8100, 6100) with
        // 0.05.
        for (int i = 0; i < 400; ++i)
            area.push_back({ZRPoint<int32_t>(8000 + (i % 20) * 100, 6000 + (i / 20) * 100),
                            CPodFloat(i % 5 == 0 ? -1.0 : (i % 20) / 20.0)});
        view->SetLineOfSightArea(area);
    }
    std::unique_ptr<Win32GameDocument> document;
    Win32GameView* view = nullptr;
    bool ready = false;
};

DemoView& Demo()
{
    // Built on the first call, so opening the map costs nothing until a benchmark asks for it, and
    // a failed open is not tried again.
    static DemoView demo;
    return demo;
}

void BM_GameViewPaint(benchmark::State& state)
{
    DemoView& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo is missing: build the content target");
        return;
    }
    // The reports are static and outlive one run of this function, which the library may call
    // several times; clearing them keeps the count at twelve.
    Win32GameView::ResetReports();
    // i % 10 keeps the minute to one digit, so reports 10 and 11 repeat the texts of 0 and 1.
    for (int i = 0; i < 12; ++i)
        Win32GameView::ShowMapReport(("D1, 06:0" + std::to_string(i % 10) + " - A report of the front line.").c_str(),
                                     1, ZRPoint<int32_t>(0, 0), nullptr, 0x80FF00, 3);
    platform::DeviceContext dc = platform::GetWindowDC(*demo.view);
    demo.view->Draw(dc);  // the map image made once
    for (auto _ : state) {
        demo.view->Draw(dc);
        // Keep the reports from counting down.
        for (const int index : Win32GameView::GetReports().ListVisible(3).indices)
            Win32GameView::GetReports().At(index).life = ToolViewReports::kShowTime;
    }
}
BENCHMARK(BM_GameViewPaint)->Unit(benchmark::kMillisecond);

void BM_ShowMapReport(benchmark::State& state)
{
    // Reports are not cleared between iterations, so the time covers adding to a list already in
    // use.
    for (auto _ : state)
        Win32GameView::ShowMapReport("D1, 06:00 - 78th Infantry Division HQ reports its orders carried out.", 1,
                                     ZRPoint<int32_t>(100, 100), nullptr, 0x250EF8, 2);
}
BENCHMARK(BM_ShowMapReport)->Unit(benchmark::kMicrosecond);

void BM_PaletteSelectionChanged(benchmark::State& state)
{
    // The palette and its window are made before the loop, so the timing covers the notification
    // alone.
    Win32ToolPalette palette;
    if (!palette.Create(nullptr, 4, 2)) {
        state.SkipWithError("no palette window");
        return;
    }
    for (auto _ : state)
        palette.OnNotify(ToolPalette::kSelectionChanged, nullptr);
}
BENCHMARK(BM_PaletteSelectionChanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
