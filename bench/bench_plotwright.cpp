// The scenario editor on a copy of the demo, headless at 1280 x 1024: opening
// until the document is attached and the map view painted once, a save in
// place after one unit moved, a save under another name (the validation
// after each save included), the event list filled, and the whole demo's
// forces exported as clipboard text and imported back, and the Allied top
// unit's force list written to a file and read back under the side's top unit;
// at 1024 x 768, a unit dropped on the map until the view repainted, Set
// Morale on the Allied top unit and its sub-units, and the drag marker
// following one mouse move; the document attached again with the whole side
// bar (its palettes, the tabbed pages and the establishment tree); the force
// tree filled with every unit of the demo, and the tree showing the map's
// selection of ten units, each until painted.
#include <benchmark/benchmark.h>

#include "display/animation/GameAnimForce.h"
#include "editors/scenario/PWForceTreeCtrl.h"

#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/EventListWindow.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "frontend/datawindows/DragDrop.h"
#include "editors/scenario/ForceDataText.h"
#include "editors/scenario/ForceListImport.h"
#include "editors/scenario/ForceListXml.h"
#include "editors/scenario/PWPaletteTab.h"
#include "scenario/model/ScenSide.h"
#include "editors/scenario/PlotwrightResources.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;

// Forces one whole paint at once: a null rectangle marks the entire view as dirty, and
// UpdateWindow paints it before returning, so the cost falls inside the caller's timed span.
// Without a document, frame or view it returns having done nothing.
void PaintMapView(PlotwrightSession& session)
{
    if (Win32PlotwrightDocument* document = session.Document())
        if (document->GetViewFrame() && document->GetViewFrame()->GetView()) {
            platform::Window& view = *document->GetViewFrame()->GetView();
            platform::InvalidateRect(view, nullptr, false);
            platform::UpdateWindow(view);
        }
}

// The timed span is the open command plus one forced paint. Starting the session lies outside the
// loop, and closing the document happens with the timer paused.
void BM_PlotwrightOpenUntilPainted(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start();
    for (auto _ : state) {
        // The answer is laid down before the command, because the command asks for its file while
        // it runs.
        session.prompter.AnswerFile(session.Demo());
        session.Command(plotwright::kOpen);
        PaintMapView(session);
        state.PauseTiming();
        if (!session.Document())
            state.SkipWithError("the demo did not open");
        // The document is closed again so that the next pass opens into a session without one. The
        // No is ready in advance for a question on closing.
        session.prompter.Answer(platform::IDNO);
        session.Command(plotwright::kClose);
        state.ResumeTiming();
    }
}
// A fixed count keeps the library from searching for one, which would call the whole function,
// session start included, several times with growing counts.
BENCHMARK(BM_PlotwrightOpenUntilPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

// Times only the save command; the change that gives it something to save is made with the timer
// paused.
void BM_PlotwrightSaveAfterAMove(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    // Saved once under a name of its own, so that each save below is in place.
    session.prompter.AnswerFile(session.Path("Scenarios/Bench.hbs"));
    session.Command(plotwright::kSaveAs);
    ScenRealForce* unit = nullptr;
    // Takes the first unit that stands on the map. The loop condition ends the search as soon as
    // one is found, and null entries are passed over.
    for (CPodClassIterator<ScenRealForce> it(*session.Document()->GetScenarioDatabase()); !it.AtEnd() && !unit; it.Next())
        if (ScenRealForce* force = it.Current(); force && force->IsOnMap())
            unit = force;
    if (!unit) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the null unit from being used below.
        state.SkipWithError("no unit on the map");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ZRPoint<int32_t> at = unit->GetLocation();
        // Odd passes go 100 east and even ones 100 back: from x = 5000 the unit goes to 5100, then
        // 5000, then 5100. It changes place before each save yet doesn't drift, however many
        // passes run.
        unit->SetLocation(ZRPoint<int32_t>(at.GetX() + ((++step % 2) ? 100 : -100), at.GetY()));
        state.ResumeTiming();
        session.Command(plotwright::kSave);
    }
}
BENCHMARK(BM_PlotwrightSaveAfterAMove)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every pass saves under a name not yet used in this run, Bench1.hbs to Bench10.hbs, so a pass
// doesn't write over the file of an earlier one.
void BM_PlotwrightSaveAs(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    int n = 0;
    for (auto _ : state) {
        session.prompter.AnswerFile(session.Path("Scenarios/Bench" + std::to_string(++n) + ".hbs"));
        session.Command(plotwright::kSaveAs);
    }
}
BENCHMARK(BM_PlotwrightSaveAs)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlotwrightEventListFilled(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    // The list belongs to the frame and is filled again in place on each pass; the event count is
    // read once afterwards, from the last fill.
    EventListWindow* events = session.Frame() ? session.Frame()->GetEventList() : nullptr;
    if (!events) {
        state.SkipWithError("no event list");
        return;
    }
    for (auto _ : state)
        events->FillList();
    state.counters["events"] = events->GetList().GetItemCount();
}
BENCHMARK(BM_PlotwrightEventListFilled)->Unit(benchmark::kMillisecond)->Iterations(20);

// Each pass turns the scenario into text and applies that text to the same scenario, so a later
// pass works on what the one before it left.
void BM_PlotwrightForceDataRoundTrip(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    ScenScenario* scenario = session.Document() ? session.Document()->GetScenario() : nullptr;
    if (!scenario) {
        state.SkipWithError("the demo did not open");
        return;
    }
    for (auto _ : state) {
        const std::string text = ForceDataText(*scenario);
        benchmark::DoNotOptimize(ApplyForceDataText(*scenario, text));
    }
}
BENCHMARK(BM_PlotwrightForceDataRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(10);

// The top unit of the first side in the scenario's list. Gives null when there is no document, no
// scenario or no side, which callers test before going on.
ScenRealForce* AlliedTop(PlotwrightSession& session)
{
    ScenScenario* scenario = session.Document() ? session.Document()->GetScenario() : nullptr;
    return scenario && !scenario->GetSides().empty() ? scenario->GetSides()[0].Get()->GetTopForce() : nullptr;
}

// Counts the unit itself and everything below it by recursion; a null subordinate adds nothing. A
// unit with two subordinates, one of which has one of its own, gives 1 + 2 + 1 = 4.
int CountTree(const ScenRealForce& unit)
{
    int count = 1;
    for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it)
        count += it->Get() ? CountTree(*it->Get()) : 0;
    return count;
}

void BM_PlotwrightForceListExport(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    ScenRealForce* top = AlliedTop(session);
    if (!top) {
        state.SkipWithError("the demo did not open");
        return;
    }
    for (auto _ : state) {
        // Each export asks for its file again, so the answer is given once per pass. The name
        // stays the same, so passes after the first write to an existing path.
        session.prompter.AnswerFile(session.Path("Force Lists/Allied.xml"));
        ExportForceList(nullptr, *top, true);
    }
    state.counters["units"] = CountTree(*top);
}
BENCHMARK(BM_PlotwrightForceListExport)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlotwrightForceListImport(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    ScenRealForce* top = AlliedTop(session);
    if (!top) {
        state.SkipWithError("the demo did not open");
        return;
    }
    // The list is written once, before the loop, so that the timing holds the import alone. The
    // import takes the path directly and needs no answer from the prompter.
    session.prompter.AnswerFile(session.Path("Force Lists/Allied.xml"));
    ExportForceList(nullptr, *top, true);
    for (auto _ : state)
        ImportForceListFile(session.Path("Force Lists/Allied.xml"), *top->GetSide(),
                            *session.Document()->GetEstabDatabase());
}
BENCHMARK(BM_PlotwrightForceListImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The demo open at 1024 x 768, its view and the Allied top unit.
struct EditedView {
    // The screen size is set before the session starts, so that the windows are laid out for it.
    // If the document, its frame or a view of the expected type is lacking, the pointers stay
    // null; each benchmark tests those it uses.
    EditedView() : session()
    {
        platform::SetScreenSize({1024, 768});
        session.Start({session.Demo()});
        if (session.Document() && session.Document()->GetViewFrame())
            view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
        if (session.Document())
            top = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
    }
    // A screen point 30 pixels right of the view's centre on odd steps and 30 left on even ones.
    // For a view from x = 200 to 800 that gives 530, then 470, so successive moves really shift
    // the mouse. The view must not be null.
    platform::Point ViewPoint(int step) const
    {
        const platform::Rect r = platform::GetWindowRect(*view);
        return {(r.left + r.right) / 2 + (step % 2 ? 30 : -30), (r.top + r.bottom) / 2};
    }
    // Owns the document and windows that the two pointers below refer to; they hold only while
    // this session lives and its document stays open.
    PlotwrightSession session;
    Win32PlotwrightView* view = nullptr;
    ScenRealForce* top = nullptr;
};

// Starting the drag and bringing the mouse over the map are left out of the timing; what counts is
// the button release, the handling of its messages and the repaint.
void BM_PlotwrightDropUntilRepainted(benchmark::State& state)
{
    EditedView edited;
    if (!edited.view || !edited.top) {
        state.SkipWithError("the demo's view did not open");
        return;
    }
    ScenRealForce* unit = edited.top->GetSubordinateIterator()->Get();
    // Painted once beforehand, so that the first pass doesn't carry the cost of the first drawing.
    PaintMapView(edited.session);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The drop at the end of a pass finishes its drag, so every pass begins a new one with a
        // new drag object for the same unit.
        DragDrop::BeginDrag(*edited.session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(unit));
        const platform::Point at = edited.ViewPoint(++step);
        platform::InjectMouseMove(at);
        edited.session.Pump();
        state.ResumeTiming();
        // False means the button goes up: the release over the map is what drops the unit.
        platform::InjectMouseButton(platform::MouseButton::Left, false, at);
        edited.session.Pump();
        PaintMapView(edited.session);
    }
}
BENCHMARK(BM_PlotwrightDropUntilRepainted)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlotwrightSetMoraleWithSubUnits(benchmark::State& state)
{
    EditedView edited;
    if (!edited.top || !edited.top->GetAnimForce()) {
        state.SkipWithError("no Allied top unit");
        return;
    }
    // The commands below act on the selection, so the unit is selected before any is sent; this is
    // why its anim force must exist.
    ToolSelections::GetInstance().Select(ToolSelectedForce(edited.top->GetAnimForce(), 4));
    edited.session.Command(2260); // +/- 20 %: a draw for every unit
    int step = 0;
    for (auto _ : state) {
        edited.session.prompter.Answer(platform::IDYES);
        // The two commands take turns, 2245 on odd passes and 2250 on even ones, so no pass
        // repeats the one before it. The Yes is given anew for each.
        edited.session.Command((++step % 2) ? 2245 : 2250);
    }
}
BENCHMARK(BM_PlotwrightSetMoraleWithSubUnits)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlotwrightMarkerFollowsAMove(benchmark::State& state)
{
    EditedView edited;
    if (!edited.view || !edited.top) {
        state.SkipWithError("the demo's view did not open");
        return;
    }
    PaintMapView(edited.session);
    // One drag stays open for the whole run, so a pass holds just a mouse move and its messages,
    // without the start of a drag or a drop.
    DragDrop::BeginDrag(*edited.session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(edited.top));
    int step = 0;
    for (auto _ : state) {
        platform::InjectMouseMove(edited.ViewPoint(++step));
        edited.session.Pump();
    }
    // The input handler is a single shared instance that outlives this function, so the drag still
    // under way is ended before the session goes.
    DragDrop::InputHandler::GetInstance().CancelDrag();
}
BENCHMARK(BM_PlotwrightMarkerFollowsAMove)->Unit(benchmark::kMillisecond)->Iterations(200);

// Counts a unit and all below it, and accepts null as zero, so a side without a top unit can be
// passed straight in.
int CountForceTreeUnits(const ScenRealForce* unit)
{
    int count = unit ? 1 : 0;
    if (unit)
        for (const auto& sub : unit->GetSubordinates())
            count += CountForceTreeUnits(sub.Get());
    return count;
}

void BM_PlotwrightForceTreeFilled(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    ScenScenario* scenario = session.Document() ? session.Document()->GetScenario() : nullptr;
    if (!scenario) {
        state.SkipWithError("the demo did not open");
        return;
    }
    // Declared after the session and so destroyed before it, while the side bar that is its parent
    // window still exists.
    PWForceTreeCtrl tree;
    if (!tree.Create(session.Document()->GetEstabDatabase(), scenario, {0, 300, 258, 688},
                     session.Frame()->GetSideBar())) {
        state.SkipWithError("no tree");
        return;
    }
    int units = 0;
    // Counts the units of every side, not just the first, and does so before the loop to keep it
    // out of the timing.
    for (const auto& side : scenario->GetSides())
        units += CountForceTreeUnits(side.Get()->GetTopForce());
    for (auto _ : state) {
        tree.Fill();
        platform::UpdateWindow(tree);
        benchmark::DoNotOptimize(tree.GetCount());
    }
    state.counters["units"] = units;
}
BENCHMARK(BM_PlotwrightForceTreeFilled)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlotwrightForceTreeShowSelection(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    ScenScenario* scenario = session.Document() ? session.Document()->GetScenario() : nullptr;
    if (!scenario) {
        state.SkipWithError("the demo did not open");
        return;
    }
    PWForceTreeCtrl tree;
    if (!tree.Create(session.Document()->GetEstabDatabase(), scenario, {0, 300, 258, 688},
                     session.Frame()->GetSideBar())) {
        state.SkipWithError("no tree");
        return;
    }
    // ten units picked on the map, one after another
    ToolSelections& selections = ToolSelections::GetInstance();
    // Picks from the second level below the first side's top unit, passing over units without an
    // anim force. After ten the loops run on but select no more; the counter reports the number
    // really picked, which can be lower.
    int picked = 0;
    for (const auto& sub : scenario->GetSides()[0].Get()->GetTopForce()->GetSubordinates())
        for (const auto& unit : sub.Get()->GetSubordinates())
            if (picked < 10 && unit.Get()->GetAnimForce()) {
                selections.Select(ToolSelectedForce(unit.Get()->GetAnimForce(), 4));
                ++picked;
            }
    // The selection is made once and stays the same, so each pass shows the same units in the tree
    // again.
    for (auto _ : state) {
        tree.ShowSelection();
        platform::UpdateWindow(tree);
    }
    state.counters["selected"] = picked;
}
BENCHMARK(BM_PlotwrightForceTreeShowSelection)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

// Detaching runs with the timer paused, so the timing covers attaching the same, still open
// document and handling the messages that follow.
void BM_PlotwrightAttachWithSideBar(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    if (!session.Document() || !session.Frame()->GetSideBar()) {
        state.SkipWithError("the demo did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        session.Frame()->DetachDocument();
        state.ResumeTiming();
        session.Frame()->AttachDocument(session.Document());
        session.Pump();
    }
    // The side bar is fetched from the frame afresh after the last attach, so a run that ended
    // without it or its palette tab is reported as an error and not as a good time.
    if (!session.Frame()->GetSideBar() || !session.Frame()->GetSideBar()->GetPaletteTab())
        state.SkipWithError("the side bar was not made");
}
BENCHMARK(BM_PlotwrightAttachWithSideBar)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
