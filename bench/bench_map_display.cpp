// The map display's windows beside the map view, headless, on the built demo:
// a strategic-map redraw (the overview copy, 1,000 unit dots and the outline's
// two frames), the overview made once, a paint of the layer control with 60
// rows, sizing a frame that holds a 1920 x 1080 view (its paint excluded), and
// the print drawer on the demo at zoom 4 into one tile.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ScenarioViewFrame.h"
#include "BenchDemoMap.h"
#include "display/map/MapLayerCtrl.h"
#include "display/map/Win32MapDraw.h"
#include "display/map/Win32StratMapBase.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/image.h"
#include "platform/window.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderSides.h"

namespace {

namespace st = platform::styles;

// Redraw does nothing here, since the benchmarks call Draw themselves with their own device
// context.
class BenchStratMap : public Win32StratMapBase {
public:
    void Redraw() override {}
};

// The demo's game with the first side the player's, without starting it.
class BenchGameDocument : public Win32GameDocument {
public:
    ScenSide* GetPlayerSide() const override { return side; }
    // Null until DemoGame sets it, which can only happen once the scenario is open and its sides
    // exist.
    ScenSide* side = nullptr;
};

// The demo as a game with its map's graphics, a game view as the main view,
// and units added until 1,000 stand on the map.
struct DemoGame {
    // Builds in a fixed order: the graphics are copied before the document opens, the view joins
    // the document before its window is created, and units are added last. Failures abort, because
    // a benchmark on a half-built game would report a meaningless time.
    DemoGame()
    {
        namespace fs = std::filesystem;
        // The recursive copy creates its own target folder but not that folder's parents, so these
        // have to exist first.
        fs::create_directories(folder.path + "/Graphics/Map");
        fs::copy(documenttest::BundledFolder() + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default",
                 fs::copy_options::recursive);
        document = std::make_unique<BenchGameDocument>();
        document->OpenScenario(folder.Demo());
        document->InitialiseMapDrawing(false);
        view = new Win32GameView();
        document->AddView(view);
        if (!platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0))
            std::abort();
        // Edge scrolling off and a fixed zoom and position give every run the same view.
        view->SetEdgeScrolling(false);
        view->SetZoomAndScroll(3, 500, 400);
        static_cast<ZRMapViewOptions&>(*view).SetPerspective(1);
        ScenScenario* scenario = document->GetScenario();
        document->side = scenario->GetSides()[0];
        // Counts the units of all sides that stand on the map and keeps the last one found as the
        // model, whose establishment the added units share.
        int onMap = 0;
        ScenRealForce* model = nullptr;
        for (ScenSide* side : scenario->GetSides())
            for (const auto& force : side->GetForces())
                if (force && force->IsOnMap()) {
                    ++onMap;
                    model = force;
                }
        if (!model)
            std::abort();
        ScenSide& side = *scenario->GetSides()[0];
        const ZRSize<int32_t> size = document->GetMap()->GetSize();
        // Starts at the number already there, so the total comes to 1,000, and nothing is added if
        // the demo has that many. The units stand on a grid of 40 columns and 30 rows: on a map of
        // 40,000 x 30,000, unit 85 is in column 5, row 2, at (5000, 2000). As i stays below 1,000,
        // the row is at most 24 and no two added units share a cell.
        for (int i = onMap; i < 1000; ++i)
            scentest::AddTopUnit(side, model->GetEstabForce(),
                                 ZRPoint<int32_t>(size.GetX() / 40 * (i % 40), size.GetY() / 30 * (i / 40 % 30)), 0);
    }
    ~DemoGame()
    {
        // The window goes before the view object that stands for it.
        platform::DestroyWindow(*view);
        delete view;
    }
    // Declared before the document, and so destroyed after it: the folder outlasts the document
    // opened from it.
    documenttest::ProgramFolder folder;
    std::unique_ptr<BenchGameDocument> document;
    Win32GameView* view = nullptr;
};

// Kept to the program's end: its documents outlive every benchmark.
DemoGame& Demo()
{
    // Built on the first call, so a run that filters out the game's benchmarks does not pay for
    // it. Each caller asks for it before its timed loop.
    static DemoGame* demo = new DemoGame();
    return *demo;
}

// The dots drawn: own and enemy units on the map.
int CountDots()
{
    int dots = 0;
    for (ScenSide* side : Demo().document->GetScenario()->GetSides())
        for (const auto& force : side->GetForces())
            dots += force && force->IsOnMap() ? 1 : 0;
    return dots;
}

void BM_StratMapRedraw(benchmark::State& state)
{
    // Called only for its effect: the game and its view must exist before Attach, which is handed
    // neither.
    Demo();
    BenchStratMap strat;
    strat.Attach();
    platform::Image picture(126, 127);
    platform::DeviceContext dc(picture);
    // This untimed draw makes the overview, so the timed ones measure the copy, the dots and the
    // outline.
    strat.Draw(dc, {0, 0, 126, 127});
    // Stops the run if the overview was not made exactly once or if there are too few dots, as the
    // time would then stand for different work.
    if (strat.GetOverviewCount() != 1 || CountDots() < 1000)
        std::abort();
    for (auto _ : state)
        strat.Draw(dc, {0, 0, 126, 127});
    state.counters["dots"] = CountDots();
}
BENCHMARK(BM_StratMapRedraw)->Unit(benchmark::kMicrosecond);

void BM_StratMapOverviewMadeOnce(benchmark::State& state)
{
    Demo();
    platform::Image picture(126, 127);
    platform::DeviceContext dc(picture);
    for (auto _ : state) {
        // A new strategic map in every pass has no overview yet, so each draw has to make one.
        BenchStratMap strat;
        strat.Attach();
        strat.Draw(dc, {0, 0, 126, 127});
    }
}
BENCHMARK(BM_StratMapOverviewMadeOnce)->Unit(benchmark::kMillisecond);

void BM_LayerControlPaint60Rows(benchmark::State& state)
{
    // The class has to be registered first, since the control's window is then made from the class
    // name alone.
    MapLayerCtrl::RegisterWindowClass();
    platform::Window parent("BenchLayerParent");
    if (!platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 400, 1800}, nullptr, 0))
        std::abort();
    std::unique_ptr<platform::DialogItemWindow> owned = platform::MakeClassWindow(MapLayerCtrl::kClassName);
    if (!platform::CreateWindowEx(*owned, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 0, 380, 60 * 28}, &parent, 1295))
        std::abort();
    auto* control = dynamic_cast<MapLayerCtrl*>(owned.get());
    // A window that deletes itself when destroyed must not be freed by the unique_ptr too, so
    // ownership is let go here. The plain control pointer stays usable until the parent is
    // destroyed.
    if (owned->DeletesItself())
        owned.release();
    // Ten groups of one heading and five layers make 10 * (1 + 5) = 60 rows. Layer numbers run on
    // across groups: group 3, item 2 is layer 17. The control is handed the list's address, and
    // the list lives until after the window is destroyed.
    LayerList rows;
    for (int h = 0; h < 10; ++h) {
        rows.emplace_back("Group " + std::to_string(h), h, 1);
        for (int i = 0; i < 5; ++i)
            rows.back().items.emplace_back("Layer " + std::to_string(h * 5 + i), h * 5 + i);
    }
    control->Enable();
    control->SetLayers(nullptr, &rows);
    if (control->GetRowCount() != 60)
        std::abort();
    for (auto _ : state) {
        // Marks the whole control as needing paint, so that the update that follows has something
        // to do; without it only the first pass would paint.
        platform::InvalidateRect(*control, nullptr, true);
        platform::UpdateWindow(*control);
    }
    platform::DestroyWindow(parent);
}
BENCHMARK(BM_LayerControlPaint60Rows)->Unit(benchmark::kMicrosecond);

void BM_FrameSizing1920x1080(benchmark::State& state)
{
    Demo();
    platform::Window main("BenchFrameMain");
    if (!platform::CreateWindowEx(main, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1921, 1080}, nullptr, 0))
        std::abort();
    auto frame = std::make_unique<Win32GameViewFrame>();
    if (!frame->Create(&main))
        std::abort();
    platform::MoveWindow(*frame, {0, 0, 1920, 1080}, false);
    int32_t width = 1920;
    for (auto _ : state) {
        // The width alternates, 1919 in the first pass and 1920 in the second, so that each move
        // really changes the size. A move to the same size could skip the layout being measured.
        width = width == 1920 ? 1919 : 1920;
        platform::MoveWindow(*frame, {0, 0, width, 1080}, false);
    }
    // The frame goes before its parent window, so the parent's destruction does not reach a frame
    // still held here.
    frame.reset();
    platform::DestroyWindow(main);
}
BENCHMARK(BM_FrameSizing1920x1080)->Unit(benchmark::kMicrosecond);

void BM_PrintDrawerDemoZoom4(benchmark::State& state)
{
    Map& map = benchmaps::DemoMap();
    // Striped patterns and their masks, drawn here.
    std::vector<std::unique_ptr<platform::Image>> images;
    Win32MapDraw::PatternSet set;
    for (int i = 0; i < Win32MapDraw::kPatterns; ++i) {
        images.push_back(std::make_unique<platform::Image>(128, 128));
        // The references stay valid when images grows, because only the pointers move, not the
        // pictures. The set keeps plain pointers, so images must outlive its use.
        platform::Image& pattern = *images.back();
        images.push_back(std::make_unique<platform::Image>(128, 128));
        platform::Image& mask = *images.back();
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Diagonal stripes 6 pixels wide in every 16: at (10, 7) the sum 17 leaves 1,
                // which is ink; at (4, 3) it leaves 7, which is not. 128 is a multiple of 16, so
                // the stripes join up when the pattern repeats.
                const bool ink = ((x + y) & 15) < 6;
                pattern.SetColor(x, y, ink ? platform::RGB(20 + 8 * i, 180, 40) : platform::RGB(0, 0, 0));
                mask.SetColor(x, y, ink ? platform::RGB(0, 0, 0) : platform::RGB(255, 255, 255));
            }
        set.patterns[i] = &pattern;
        set.masks[i] = &mask;
    }
    // A shift by 4 divides by 16 and must agree with the zoom set below, so that the one tile
    // holds the whole map. A map 40,000 wide gives a tile 2,500 wide.
    const int32_t width = map.GetSize().GetX() >> 4, height = map.GetSize().GetY() >> 4;
    platform::Image tile(width, height);
    platform::DeviceContext dc(tile);
    int32_t areas = 0;
    for (auto _ : state) {
        // A new drawer for each pass, so the area count reported at the end is that of a single
        // pass.
        Win32MapDraw drawer;
        drawer.SetTiles({{&dc, {0, 0, width, height}}});
        drawer.SetZoom(4);
        drawer.SetPatterns(&set);
        map.Accept(drawer);
        areas = drawer.GetAreasDrawn();
    }
    state.counters["areas"] = areas;
}
BENCHMARK(BM_PrintDrawerDemoZoom4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
