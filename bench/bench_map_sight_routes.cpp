// The route and sight tools on the demo's map: a route click across the map
// with a foot route (the search included), the drawing of the route and its
// reached cells at zoom 1 in 1920 x 1080, a sight-line drag step of 100
// samples and a sight-area click of 10 km.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/app/documents/DocumentTestSupport.h"
#include "BenchDemoGame.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolPathDisplay.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

namespace {

using P = ZRPoint<int32_t>;

// A view with no window behind it. It reports no client area and its redraw does nothing, so the
// timings below hold the tools' work and no screen refresh.
class SightRouteBenchView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

// The demo loaded once; the player's two units farthest apart east to west.
class SightRouteDemo {
public:
    // Any early return leaves ready false with the view and the points unset. The benchmarks test
    // that flag before they touch the document, the table or the points.
    SightRouteDemo()
    {
        document = CreateGameDocumentForScenario(folder.Demo());
        if (!document)
            return;
        CPodDatabase& database = *document->GetScenarioDatabase();
        ScenCommand* command = benchgame::LoadDemoAsDivision(*document, false);
        if (!command)
            return;
        view.SetScaleStep(1);
        bool any = false;
        // Only units of the command's side with no subordinates are compared. The first one seeds
        // both ends through the any flag; later ones replace an end only when strictly farther
        // out, so on a tie the earlier unit stays.
        for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            if (!unit || unit->GetSide() != command->GetSide() || !unit->GetSubordinates().empty())
                continue;
            const P at = unit->GetLocation();
            if (!any || at.GetX() < west.GetX())
                west = at;
            if (!any || at.GetX() > east.GetX())
                east = at;
            any = true;
        }
        // A lone unit is both west and east, at distance 0, and so fails the test. The two ends
        // must lie more than 5000 map units apart for the route and the sight line to be long
        // enough to time.
        ready = any && west.DistanceTo(east) > 5000;
    }
    // Halves map coordinates to match the view's scale step of 1, so a map x of 12001 becomes 6000
    // and the odd unit is lost. The 16-bit fields hold the result for map coordinates up to 65535.
    // No scroll offset is taken off.
    ToolEvent At(const P& point)
    {
        ToolEvent event;
        event.x = static_cast<int16_t>(point.GetX() >> 1);
        event.y = static_cast<int16_t>(point.GetY() >> 1);
        event.view = &view;
        return event;
    }
    MapTerrainTable& Table() { return *document->GetScenario()->GetTerrainTable(); }

    // Declaration order matters: the folder and the network exist before the constructor body
    // creates the document, and they are destroyed after it.
    documenttest::ProgramFolder folder;
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    SightRouteBenchView view;
    P west;
    P east;
    bool ready = false;
};

// Built on the first call and shared by every benchmark here, so the load is paid once and outside
// the timed loops.
SightRouteDemo& Demo()
{
    static SightRouteDemo demo;
    return demo;
}

void BM_RouteClickAcrossTheMap(benchmark::State& state)
{
    SightRouteDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo did not load");
        return;
    }
    ToolPath tool(0, 1);
    for (auto _ : state) {
        tool.OnLeftClick(demo.At(demo.west));
        tool.OnLeftClick(demo.At(demo.east));
    }
    // Looked up after the loop, so only the last pair of clicks is judged. SkipWithError does not
    // leave the function, which is why the counter below tests the pointer again.
    if (!ToolSelections::GetInstance().GetRouteDisplay())
        state.SkipWithError("no route was found");
    state.counters["points"] = ToolSelections::GetInstance().GetRouteDisplay()
                                   ? double(ToolSelections::GetInstance().GetRouteDisplay()->GetPoints().size())
                                   : 0.0;
}
BENCHMARK(BM_RouteClickAcrossTheMap)->Unit(benchmark::kMillisecond);

void BM_RouteDisplayDrawing(benchmark::State& state)
{
    SightRouteDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo did not load");
        return;
    }
    ToolPath tool(0, 1);
    // The search runs once, ahead of the loop, so that only the drawing is timed.
    tool.OnLeftClick(demo.At(demo.west));
    tool.OnLeftClick(demo.At(demo.east));
    // The cast gives null both when there is no route and when the display is of another type;
    // either way the benchmark is skipped.
    const auto* display = dynamic_cast<const Win32ToolPathDisplay*>(ToolSelections::GetInstance().GetRouteDisplay());
    if (!display) {
        state.SkipWithError("no route was found");
        return;
    }
    platform::Image image(1920, 1080);
    platform::DeviceContext dc(image);
    ZRMapViewOptions options;
    options.SetScaleStep(1);
    // The window over the route's first part, where its reached cells lie.
    const P from = display->GetPoints().front();
    // Halved as in At, then shifted so that the route's first point falls 200 pixels from the left
    // edge and halfway down the 1080 rows. A first point at (8000, 6000) gives the origin (3800,
    // 2460).
    const int32_t originX = (from.GetX() >> 1) - 200, originY = (from.GetY() >> 1) - 540;
    for (auto _ : state) {
        // The context is made anew in each pass and its construction is timed. The image is not
        // cleared, so each pass draws over the one before.
        Win32GameAnimRefreshContext context(dc, originX, originY, options);
        display->Draw(context);
    }
}
BENCHMARK(BM_RouteDisplayDrawing)->Unit(benchmark::kMillisecond);

void BM_SightLineDragStep(benchmark::State& state)
{
    SightRouteDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo did not load");
        return;
    }
    ToolLOS tool;
    // The drag starts at the west unit once. Each timed step then repeats the same event at the
    // east unit, so the line keeps its full length in every iteration.
    tool.OnLeftDragBegin(demo.At(demo.west));
    const ToolEvent step = demo.At(demo.east);
    for (auto _ : state)
        tool.OnLeftDrag(step);
    state.counters["samples"] = double(demo.view.GetSightLine().size());
}
BENCHMARK(BM_SightLineDragStep)->Unit(benchmark::kMillisecond);

void BM_SightAreaClick(benchmark::State& state)
{
    SightRouteDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo did not load");
        return;
    }
    const ZRSize<int32_t> size = demo.document->GetMap()->GetSize();
    const P middle(size.GetX() / 2, size.GetY() / 2);
    std::vector<P> cells;
    // Gathered only for the cells counter, with the tool's own radius, so that the number seen can
    // be read against the number in reach. It stays outside the timing.
    demo.Table().GetCellsInRadius(middle, ToolLOSArea::kRadius, cells);
    ToolLOSArea tool;
    for (auto _ : state)
        tool.OnLeftSingleClick(demo.At(middle));
    state.counters["cells"] = double(cells.size());
    state.counters["seen"] = double(demo.view.GetSightArea().size());
}
BENCHMARK(BM_SightAreaClick)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
