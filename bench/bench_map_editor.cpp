// The map editor on a 40 x 40 km map of 8,800 shapes (BenchEditorMap.h): an
// edit through the action list with its undo and redo, one group of 5,000
// created shapes undone and redone, a save after one moved point and an open,
// Map Data moving everything by a kilometre with the crop; and the view in a
// 1280 x 1024 window: a paint from warm tiles, a repaint after the cache is
// dropped, a line scroll, a zoom step, and a repaint over a 4 x 4 underlay of
// 2,000 x 2,000 scans. The draw tool: a find over all layers, a click that
// selects an area, a point drag's move, Simplify of a 4,096-point line and
// Select All in a layer of 5,000 areas. The tables: the passability report on
// the 400 x 400 terrain table, the foot movement table window's picture, and
// the bundled map opened in a document with one view and painted once. Import
// Map of the whole map into an empty map of its size, and that import's Undo.
#include <benchmark/benchmark.h>

#include "BenchEditorMap.h"

#include <filesystem>
#include <memory>

#include "display/map/MapLayerTesters.h"
#include "display/map/MapOffscreenCache.h"
#include "editors/map/BitmapDisplayWindow.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapFinder.h"
#include "editors/map/MapScanSet.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/mdi.h"
#include "platform/message.h"
#include "map/MapTerrainTable.h"

namespace {

// Built on the first call and shared by the benchmarks that follow, so the map file and the
// prompter in it live until the program ends.
benchmaps::EditorMapFolder& Folder()
{
    static benchmaps::EditorMapFolder folder;
    return folder;
}

// A failed open aborts the run, so the benchmarks can use the document and the view without
// checks. The view is declared after the document it was built on and is therefore destroyed
// before it.
struct Editor {
    Editor()
    {
        if (!document.OnOpenDocument(Folder().MapPath()))
            std::abort();
        view = std::make_unique<CChartwrightView>(document);
        // Layer 52 is also where FirstLine looks. Benchmarks that work in another layer must set
        // the current layer again themselves.
        view->GetDrawState().SetCurrentLayer(document.GetMap()->GetLayer(52));
    }
    // Children that are not a MapVector, and vectors of fewer than two points, are passed over.
    // The pointer still belongs to the layer; a map without such a line aborts, so the result is
    // never null.
    MapVector* FirstLine() const
    {
        for (auto& child : document.GetMap()->GetLayer(52)->GetChildren())
            if (auto* line = dynamic_cast<MapVector*>(child.Get()); line && line->GetPointCount() > 1)
                return line;
        std::abort();
    }
    CChartwrightDoc document;
    std::unique_ptr<CChartwrightView> view;
};

// The step alternates between 1 and -1, so the point is never more than one unit from where it
// began, however many iterations run. Nothing is undone here: the actions add up over the loop,
// and creating each one is part of the time.
void BM_AddActionMovePointBy(benchmark::State& state)
{
    Editor editor;
    MapVector* line = editor.FirstLine();
    int32_t step = 1;
    for (auto _ : state) {
        // Set to 1 anew for each action, whereas the 5,000 created shapes pass one variable
        // through all their actions to form a single group.
        uint8_t group = 1;
        editor.document.AddAction(new CWMovePointBy(group, line, 0, ZRSize<int32_t>(step, 0)));
        step = -step;
    }
}
BENCHMARK(BM_AddActionMovePointBy)->Unit(benchmark::kMicrosecond);

// An untimed edit comes before each timed Undo, so there is always one action to take back and the
// point is at its old place after each iteration.
void BM_UndoMovePointBy(benchmark::State& state)
{
    Editor editor;
    MapVector* line = editor.FirstLine();
    for (auto _ : state) {
        state.PauseTiming();
        uint8_t group = 1;
        editor.document.AddAction(new CWMovePointBy(group, line, 0, ZRSize<int32_t>(1, 0)));
        state.ResumeTiming();
        editor.document.Undo();
    }
}
BENCHMARK(BM_UndoMovePointBy)->Unit(benchmark::kMicrosecond);

// The single action is added before the loop. Each iteration undoes it untimed and then times the
// Redo; adding another action inside the loop would leave no undone step to redo.
void BM_RedoMovePointBy(benchmark::State& state)
{
    Editor editor;
    MapVector* line = editor.FirstLine();
    uint8_t group = 1;
    editor.document.AddAction(new CWMovePointBy(group, line, 0, ZRSize<int32_t>(1, 0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.document.Undo();
        state.ResumeTiming();
        editor.document.Redo();
    }
}
BENCHMARK(BM_RedoMovePointBy)->Unit(benchmark::kMicrosecond);

void BM_UndoAndRedo5000CreatedShapes(benchmark::State& state)
{
    Editor editor;
    uint8_t group = 1;
    // The shapes lie side by side from x = 1000 to x = 5999 at y = 2000. They share one group
    // variable, so one Undo in the loop takes back all 5,000 and one Redo brings them back,
    // leaving the state as it was.
    for (int i = 0; i < 5000; ++i)
        editor.document.AddAction(new CWCreateNewShape(group, editor.view->GetDrawState(),
                                                       ZRPoint<int32_t>(1000 + i, 2000), true, false));
    for (auto _ : state) {
        editor.document.Undo();
        editor.document.Redo();
    }
    // The 2.0 stands for the Undo and the Redo of one iteration. The flags multiply it by the
    // iterations, divide by the time and invert the result: 10 iterations in 4 seconds give 4 / 20
    // = 0.2 seconds a step.
    state.counters["per_undo_or_redo_ms"] =
        benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoAndRedo5000CreatedShapes)->Unit(benchmark::kMillisecond);

// The moved point gives each save a change to write. The move is timed with the save, and its
// alternating step keeps the line in place over a long run.
void BM_SaveAfterOneMovedPoint(benchmark::State& state)
{
    Editor editor;
    MapVector* line = editor.FirstLine();
    int32_t step = 1;
    for (auto _ : state) {
        uint8_t group = 1;
        editor.document.AddAction(new CWMovePointBy(group, line, 0, ZRSize<int32_t>(step, 0)));
        step = -step;
        if (!editor.document.OnFileSave())
            std::abort();
    }
}
BENCHMARK(BM_SaveAfterOneMovedPoint)->Unit(benchmark::kMillisecond);

void BM_OpenUntilReady(benchmark::State& state)
{
    // Called before the loop so that making the folder and its map is not counted in the first
    // iteration.
    Folder();
    for (auto _ : state) {
        // The document lives for one iteration, so its construction and destruction are timed
        // along with the open.
        CChartwrightDoc document;
        if (!document.OnOpenDocument(Folder().MapPath()))
            std::abort();
        benchmark::DoNotOptimize(document.GetMap());
    }
}
BENCHMARK(BM_OpenUntilReady)->Unit(benchmark::kMillisecond);

void BM_MapDataShiftWithCrop(benchmark::State& state)
{
    Editor editor;
    // The sign flips after each pass: -1000, then 1000. A shift in one direction only would carry
    // the shapes off the 40,000 metre map after some 40 iterations and leave nothing to measure.
    int32_t shift = -1000;
    for (auto _ : state) {
        MapDialog dialog = editor.document.MakeMapDataDialog();
        dialog.repositionX = shift;
        shift = -shift;
        // The reply has to be waiting before ApplyMapData runs, because no user is there to answer
        // a question.
        Folder().prompter.Answer(platform::IDYES);
        // The dialog's own metresPerLayer is handed back unchanged, so the reposition is the only
        // setting that differs from the document's.
        if (!editor.document.ApplyMapData(dialog, dialog.metresPerLayer))
            std::abort();
    }
}
BENCHMARK(BM_MapDataShiftWithCrop)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ the view

struct ShownEditor : Editor {
    // The Editor base has already opened the map and built the view. The screen size is set before
    // the window is created, the view is put on the middle of the map, and the closing paint does
    // the first-time work before a benchmark starts its loop.
    ShownEditor()
    {
        platform::SetScreenSize({1280, 1024});
        if (!view->Create({0, 0, 1280, 1024}))
            std::abort();
        view->ZoomTo(2);
        view->CenterOn(ZRPoint<int32_t>(20000, 20000));
        Paint();
    }
    // Marks the whole client area as invalid, then hands the paint message straight to the window
    // procedure. The painting is finished on return, without a message loop, which lets a
    // benchmark time it.
    void Paint()
    {
        platform::InvalidateRect(*view, nullptr, false);
        view->WindowProc(platform::msg::Paint, 0, 0);
    }
};

void BM_ViewPaintWarmTiles(benchmark::State& state)
{
    ShownEditor editor;
    for (auto _ : state)
        editor.Paint();
}
BENCHMARK(BM_ViewPaintWarmTiles)->Unit(benchmark::kMillisecond);

void BM_ViewRepaintAfterDropCache(benchmark::State& state)
{
    ShownEditor editor;
    for (auto _ : state) {
        // Dropped inside the timed part: without this, each paint after the first would find its
        // tiles ready, as in the warm benchmark.
        editor.view->DropCache();
        editor.Paint();
    }
}
BENCHMARK(BM_ViewRepaintAfterDropCache)->Unit(benchmark::kMillisecond);

void BM_ViewLineScroll(benchmark::State& state)
{
    ShownEditor editor;
    int code = 1;
    for (auto _ : state) {
        editor.view->OnScroll(false, code, 0);
        editor.Paint();
        // Turns 1 into 0 and 0 into 1, so each line step is taken back by the next and the view
        // stays near the middle of the map.
        code = 1 - code;
    }
}
BENCHMARK(BM_ViewLineScroll)->Unit(benchmark::kMillisecond);

void BM_ViewZoomStep(benchmark::State& state)
{
    ShownEditor editor;
    // ShownEditor leaves the view at zoom 2, so starting with 3 makes even the first ZoomTo a real
    // change; after that the two levels alternate.
    int zoom = 3;
    for (auto _ : state) {
        editor.view->ZoomTo(zoom);
        editor.Paint();
        zoom = zoom == 3 ? 2 : 3;
    }
}
BENCHMARK(BM_ViewZoomStep)->Unit(benchmark::kMillisecond);

void BM_ViewRepaintOverUnderlay(benchmark::State& state)
{
    const std::string folder = Folder().folder.path;
    for (int n = 0; n < 16; ++n) {
        const std::string path = folder + "/" + MapScanSet::FileName(n);
        // The library may call this function several times to settle the iteration count, so scans
        // written by an earlier call are kept.
        if (std::filesystem::exists(path))
            continue;
        // The scan's file name may itself contain a folder, so the parent is created before
        // writing.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Each scan has its own flat colour, and the factors keep the channels within a byte: scan
        // 0 is (40, 200, 120) and scan 15 is (220, 80, 120).
        platform::Image scan(2000, 2000, platform::RGB(40 + 12 * n, 200 - 8 * n, 120));
        platform::WriteBmpFile(scan, path);
    }
    ShownEditor editor;
    editor.view->OnCommand(CChartwrightView::kFourScansAcross);
    editor.view->OnCommand(CChartwrightView::kBitmapUnderlay);
    // One paint with the underlay on before the loop keeps first-time work out of the measured
    // repaints.
    editor.Paint();
    for (auto _ : state) {
        editor.view->DropCache();
        editor.Paint();
    }
}
BENCHMARK(BM_ViewRepaintOverUnderlay)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ the draw tool

const ZRPoint<int32_t> kMiddle(20000, 20000);

// Puts a square area straight into the layer with the given code, not through the action list, so
// Undo does not remove it. Four corners are appended and the first is not repeated. Corner (19800,
// 19800) with side 400 reaches to (20200, 20200), which has kMiddle at its exact centre.
MapVector* AddSquare(Editor& editor, int code, const ZRPoint<int32_t>& corner, int32_t side)
{
    auto* area = static_cast<MapVector*>(
        editor.view->GetDrawState().NewShape(CWDrawState::kAreas, editor.document.GetMap()->GetLayer(code)));
    for (const ZRPoint<int32_t>& p : {corner, ZRPoint<int32_t>(corner.GetX() + side, corner.GetY()),
                                      ZRPoint<int32_t>(corner.GetX() + side, corner.GetY() + side),
                                      ZRPoint<int32_t>(corner.GetX(), corner.GetY() + side)})
        area->AppendPoint(p, false);
    return area;
}

// Plain Editor is enough here: the view is passed to the search, but its window is never created
// or painted.
void BM_MapFinderFindAllLayers(benchmark::State& state)
{
    Editor editor;
    Map& map = *editor.document.GetMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(MapFinder::Find(map, 3, true, false, 0, kMiddle, editor.view.get()));
}
BENCHMARK(BM_MapFinderFindAllLayers)->Unit(benchmark::kMillisecond);

void BM_ClickSelectsAnAreaAndStartsItsMove(benchmark::State& state)
{
    ShownEditor editor;
    AddSquare(editor, 3, ZRPoint<int32_t>(19800, 19800), 400);
    CWDrawState& tool = editor.view->GetDrawState();
    // The square lies in layer 3, while Editor made layer 52 current.
    tool.SetCurrentLayer(editor.document.GetMap()->GetLayer(3));
    for (auto _ : state) {
        editor.view->OnLButtonDown(kMiddle, 0);
        editor.Paint();
        // The release, the deselection and a repaint stay untimed. They bring back an unselected
        // area and a painted view, so the next press again has a selection to make.
        state.PauseTiming();
        editor.view->OnLButtonUp(kMiddle);
        tool.DeselectAll();
        editor.Paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClickSelectsAnAreaAndStartsItsMove)->Unit(benchmark::kMillisecond);

void BM_PointDragMouseMove(benchmark::State& state)
{
    ShownEditor editor;
    MapVector* square = AddSquare(editor, 3, ZRPoint<int32_t>(19800, 19800), 400);
    CWDrawState& tool = editor.view->GetDrawState();
    tool.SetCurrentLayer(editor.document.GetMap()->GetLayer(3));
    // The square is selected before the button goes down on its first corner, so the press takes
    // hold of a point of a selected shape.
    tool.AddToSelection(square, true);
    editor.Paint();
    editor.view->OnLButtonDown(ZRPoint<int32_t>(19800, 19800), 0);
    int step = 0;
    for (auto _ : state) {
        // The x runs from 19880 to 20000 in steps of 8 and then starts over, so each move goes to
        // a place other than the last one.
        editor.view->OnMouseMove(ZRPoint<int32_t>(19800 + 80 + 8 * (step % 16), 19800));
        editor.Paint();
        ++step;
    }
    editor.view->OnLButtonUp(ZRPoint<int32_t>(19800, 19800));
}
BENCHMARK(BM_PointDragMouseMove)->Unit(benchmark::kMillisecond);

void BM_Simplify4096PointLine(benchmark::State& state)
{
    Editor editor;
    CWDrawState& tool = editor.view->GetDrawState();
    auto* line = static_cast<MapVector*>(tool.NewShape(CWDrawState::kLines, editor.document.GetMap()->GetLayer(52)));
    // A zigzag: y alternates between 5000 and 5004 while x grows by 9 a point, ending at 1000 + 9
    // * 4095 = 37855, still inside the map.
    for (int i = 0; i < 4096; ++i)
        line->AppendPoint(ZRPoint<int32_t>(1000 + 9 * i, 5000 + (i % 2) * 4), false);
    for (auto _ : state) {
        tool.AddToSelection(line, false);
        tool.OnCommand(CWDrawState::kSimplify);
        state.PauseTiming();
        // Brings the removed points back. Without it, later iterations would work on a line that
        // is already simplified.
        editor.document.Undo();
        tool.DeselectAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Simplify4096PointLine)->Unit(benchmark::kMillisecond);

void BM_SelectAllIn5000Areas(benchmark::State& state)
{
    ShownEditor editor;
    // A grid of 100 columns and 50 rows at a pitch of 390. With side 200 the squares stay 190
    // apart, and the last one ends at (39010, 19510), inside the map.
    for (int i = 0; i < 5000; ++i)
        AddSquare(editor, 12, ZRPoint<int32_t>(200 + (i % 100) * 390, 200 + (i / 100) * 390), 200);
    CWDrawState& tool = editor.view->GetDrawState();
    tool.SetCurrentLayer(editor.document.GetMap()->GetLayer(12));
    for (auto _ : state) {
        tool.OnCommand(CWDrawState::kSelectAll);
        editor.Paint();
        // Deselecting and repainting untimed gives each Select All the same unselected start.
        state.PauseTiming();
        tool.DeselectAll();
        editor.Paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllIn5000Areas)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ the tables

// The editor with its terrain table built at cells of 100 (400 x 400 on this map).
struct TabledEditor : Editor {
    TabledEditor()
    {
        // the table tests the map's shapes through the display's layer testers
        InstallWin32MapFactory();
        MapTerrainTable& table = document.GetMap()->GetTerrainTable();
        // A table that already has cells of this size is kept. Otherwise the size is set before
        // Build, which then fills 40,000 / 100 = 400 cells a side, 160,000 in all.
        if (table.GetCellSize() != 100 || !table.HasCells()) {
            table.SetCellSize(100);
            table.Build();
        }
    }
};

void BM_ReportPassability(benchmark::State& state)
{
    TabledEditor editor;
    for (auto _ : state) {
        editor.document.ReportPassability();
        // The prompter is shared through Folder(), so it is emptied after each report to keep its
        // contents from growing with the iterations.
        Folder().prompter.Clear();
    }
}
BENCHMARK(BM_ReportPassability)->Unit(benchmark::kMillisecond);

void BM_MoveTablePicture(benchmark::State& state)
{
    TabledEditor editor;
    platform::Window main("BenchTableMain");
    platform::MdiClient client;
    namespace st = platform::styles;
    // The client is a child of the main window, so it is created second, and only if the main
    // window succeeded.
    if (!platform::CreateWindowEx(main, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1280, 1024}, nullptr, 0) ||
        !platform::CreateWindowEx(client, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 0, 1280, 1024}, &main, 0))
        std::abort();
    CChartwrightDoc::SetFrameClient(&client);
    BitmapDisplayWindow* window = editor.document.OpenTableWindow(CChartwrightDoc::kFootTableCommand);
    if (!window)
        std::abort();
    for (auto _ : state) {
        window->Refresh();
        window->WindowProc(platform::msg::Paint, 0, 0);
        benchmark::DoNotOptimize(window->GetPicture().Width());
    }
    // The order matters: the contents go while the frame client and main window still exist. The
    // client pointer is then cleared because it is kept beyond this document and would outlast the
    // local client.
    editor.document.DeleteContents();
    CChartwrightDoc::SetFrameClient(nullptr);
    platform::DestroyWindow(main);
}
BENCHMARK(BM_MoveTablePicture)->Unit(benchmark::kMillisecond);

void BM_OpenBundledMapAndPaintOnce(benchmark::State& state)
{
    Folder();
    platform::SetScreenSize({1280, 1024});
    // a copy: the built map is never opened for writing
    const std::string bundled = Folder().folder.path + "/Valmoro.hbp";
    // Overwriting is allowed because a repeated call of this function finds the copy from the call
    // before.
    std::filesystem::copy_file(std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp", bundled,
                               std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        CChartwrightDoc document;
        if (!document.OnOpenDocument(bundled))
            std::abort();
        // Declared after the document, so it is destroyed first at the end of each iteration. Both
        // teardowns are part of the time.
        CChartwrightView view(document);
        if (!view.Create({0, 0, 1280, 1024}))
            std::abort();
        platform::InvalidateRect(view, nullptr, false);
        view.WindowProc(platform::msg::Paint, 0, 0);
    }
}
BENCHMARK(BM_OpenBundledMapAndPaintOnce)->Unit(benchmark::kMillisecond);

// An empty map of the benchmark map's size, with a view to draw with.
struct EmptyEditor {
    EmptyEditor()
    {
        if (!document.OnNewDocument(benchmaps::EditorMapFolder::kSide, benchmaps::EditorMapFolder::kSide, 10, 0))
            std::abort();
        view = std::make_unique<CChartwrightView>(document);
    }
    // The draw state comes from this object's own view, so the view must exist although it has no
    // window. Both import benchmarks go through here and so use the same arguments.
    bool Import(CChartwrightDoc& source) { return document.ImportMap(source, 0, 0, 25, view->GetDrawState()); }
    CChartwrightDoc document;
    std::unique_ptr<CChartwrightView> view;
};

void BM_ImportWholeMapIntoEmptyMap(benchmark::State& state)
{
    Editor source;
    EmptyEditor target;
    for (auto _ : state) {
        if (!target.Import(source.document))
            std::abort();
        state.PauseTiming();
        // Undo empties the target again, and ClearRedo then drops the undone import, so each pass
        // starts from an empty map without a redo step. The source is opened once and serves all
        // passes.
        target.document.Undo();
        target.document.ClearRedo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportWholeMapIntoEmptyMap)->Unit(benchmark::kMillisecond);

void BM_UndoWholeMapImport(benchmark::State& state)
{
    Editor source;
    EmptyEditor target;
    for (auto _ : state) {
        state.PauseTiming();
        if (!target.Import(source.document))
            std::abort();
        state.ResumeTiming();
        target.document.Undo();
        // Only the Undo is timed. Discarding what it left for Redo happens after the clock stops,
        // just as the import happens before it starts.
        state.PauseTiming();
        target.document.ClearRedo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoWholeMapImport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
