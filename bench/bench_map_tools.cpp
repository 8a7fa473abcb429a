// The map tools' hot paths: a mouse move through the gesture filter to the
// active tool's drag handler, and a burst of selections with a clear and the
// notice after the message (no observers), and the searches for the units
// under the cursor and in a band.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolView.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "platform/message.h"

namespace {

// A view over no window whose scrolling only counts.
class BenchToolView : public Win32ToolView {
public:
    BenchToolView() : Win32ToolView(nullptr) {}
    bool HasClientArea() const override { return true; }
    void Redraw() override {}
    platform::Rect GetScrollLimits() const override { return {-100000, -100000, 100000, 100000}; }
    ZRPoint<int32_t> GetScrollPosition() const override { return scroll; }
    // Adds the offset without holding it to GetScrollLimits, so the position simply sums up all
    // the scrolling asked for.
    void ScrollBy(int32_t dx, int32_t dy) override { scroll = ZRPoint<int32_t>(scroll.GetX() + dx, scroll.GetY() + dy); }
    ZRPoint<int32_t> scroll;
};

void BM_MouseMoveToDragHandler(benchmark::State& state)
{
    maptools::SelectTool(ToolArrow::kCode);
    BenchToolView view;
    // The press and a first move of 20 pixels come before the loop, so the timed moves arrive with
    // the button already down and the pointer already moved.
    view.FilterMessage(platform::msg::RButtonDown, 0x0002, platform::MakeLParam(300, 300));
    view.FilterMessage(platform::msg::MouseMove, 0x0002, platform::MakeLParam(320, 300));
    int32_t x = 0;
    for (auto _ : state) {
        // Runs through 0 to 255 and back to 0, so no two moves in a row carry the same position.
        // The wrap is one jump of 255 pixels in every 256 moves.
        x = (x + 1) & 255;
        benchmark::DoNotOptimize(view.FilterMessage(platform::msg::MouseMove, 0x0002, platform::MakeLParam(x, 300)));
    }
    // Ends the gesture at the last position before the tools are reset, while the view still
    // exists.
    view.FilterMessage(platform::msg::RButtonUp, 0, platform::MakeLParam(x, 300));
    maptools::ResetTools();
}
BENCHMARK(BM_MouseMoveToDragHandler)->Unit(benchmark::kMicrosecond);

struct BenchUnit : GameAnimForce {
    void BeginMove() override {}
};

void BM_SelectTwoHundredClearAndNotify(benchmark::State& state)
{
    // The vector owns the units and the selection is handed plain pointers. They must outlive the
    // loop, and each iteration clears the selection before selecting them again.
    std::vector<std::unique_ptr<BenchUnit>> units;
    for (int i = 0; i < 200; ++i)
        units.push_back(std::make_unique<BenchUnit>());
    ToolSelections& selection = ToolSelections::GetInstance();
    for (auto _ : state) {
        for (const auto& unit : units)
            selection.Select(unit.get(), 4);
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        ToolSelections::DeliverChangeNotice();
    }
    // Released before the vector goes out of scope, so the singleton is gone before the units are
    // destroyed.
    ToolSelections::ReleaseInstance();
}
BENCHMARK(BM_SelectTwoHundredClearAndNotify)->Unit(benchmark::kMicrosecond);

// 1,000 shown units on a 40 x 25 grid 400 map units apart, top-level in the
// animation, seen from the actual perspective.
class FinderBenchView : public ToolView {
public:
    FinderBenchView() { SetPerspective(1); }
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

void AddThousandUnits()
{
    // Starts from a fresh manager, so that objects added by an earlier benchmark do not join the
    // thousand.
    GameAnimManager::DestroyInstance();
    for (int i = 0; i < 1000; ++i) {
        auto* unit = new BenchUnit();
        // The remainder gives the column and the quotient the row. Unit 410 is in column 10, row
        // 10, at (4000, 4000); the last, 999, stands at (15600, 9600).
        const ZRPoint<int32_t> at((i % 40) * 400, (i / 40) * 400);
        unit->SetMovement(at, at);
        unit->GetData().SetReal(true);
        unit->GetData().SetStatus(0);
        GameAnimManager::GetInstance().AddObject(unit, i % 8);
    }
}

void BM_FindForcesAtAmongThousandUnits(benchmark::State& state)
{
    AddThousandUnits();
    FinderBenchView view;
    std::vector<ToolSelectedObject> found;
    ToolSelections& selection = ToolSelections::GetInstance();
    for (auto _ : state) {
        // The point is exactly where unit 410 stands, so the search is aimed at a unit and not at
        // a gap in the grid. The result vector is reused from one iteration to the next.
        selection.FindForcesAt(&view, ZRPoint<int32_t>(4000, 4000), 3, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
    ToolSelections::ReleaseInstance();
    GameAnimManager::DestroyInstance();
}
BENCHMARK(BM_FindForcesAtAmongThousandUnits)->Unit(benchmark::kMicrosecond);

void BM_FindForcesInBandOverThousandUnits(benchmark::State& state)
{
    AddThousandUnits();
    FinderBenchView view;
    std::vector<ToolSelectedObject> found;
    ToolSelections& selection = ToolSelections::GetInstance();
    for (auto _ : state) {
        // The band reaches 400 map units past the last column and row, so every unit's location
        // lies inside it and the search has the whole grid to collect.
        selection.FindForcesIn(&view, ZRRect<int32_t>(0, 0, 16000, 10000), 3, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
    ToolSelections::ReleaseInstance();
    GameAnimManager::DestroyInstance();
}
BENCHMARK(BM_FindForcesInBandOverThousandUnits)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
