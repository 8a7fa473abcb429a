// The scenario editor on a copy of the demo, headless at 1280 x 1024: opening
// until the document is attached and the map view painted once, a save in
// place after one unit moved, a save under another name (the validation
// after each save included), the event list filled, and the whole demo's
// forces exported as clipboard text and imported back, and the Allied top
// unit's force list written to a file and read back under the side's top unit.
#include <benchmark/benchmark.h>

#include "editors/scenario/EventListWindow.h"
#include "editors/scenario/ForceDataText.h"
#include "editors/scenario/ForceListImport.h"
#include "editors/scenario/ForceListXml.h"
#include "scenario/model/ScenSide.h"
#include "editors/scenario/PlotwrightResources.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;

void PaintMapView(PlotwrightSession& session)
{
    if (Win32PlotwrightDocument* document = session.Document())
        if (document->GetViewFrame() && document->GetViewFrame()->GetView()) {
            platform::Window& view = *document->GetViewFrame()->GetView();
            platform::InvalidateRect(view, nullptr, false);
            platform::UpdateWindow(view);
        }
}

void BM_PlotwrightOpenUntilPainted(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start();
    for (auto _ : state) {
        session.prompter.AnswerFile(session.Demo());
        session.Command(plotwright::kOpen);
        PaintMapView(session);
        state.PauseTiming();
        if (!session.Document())
            state.SkipWithError("the demo did not open");
        session.prompter.Answer(platform::IDNO);
        session.Command(plotwright::kClose);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlotwrightOpenUntilPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlotwrightSaveAfterAMove(benchmark::State& state)
{
    PlotwrightSession session;
    session.Start({session.Demo()});
    // Saved once under a name of its own, so that each save below is in place.
    session.prompter.AnswerFile(session.Path("Scenarios/Bench.hbs"));
    session.Command(plotwright::kSaveAs);
    ScenRealForce* unit = nullptr;
    for (CPodClassIterator<ScenRealForce> it(*session.Document()->GetScenarioDatabase()); !it.AtEnd() && !unit; it.Next())
        if (ScenRealForce* force = it.Current(); force && force->IsOnMap())
            unit = force;
    if (!unit) {
        state.SkipWithError("no unit on the map");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ZRPoint<int32_t> at = unit->GetLocation();
        unit->SetLocation(ZRPoint<int32_t>(at.GetX() + ((++step % 2) ? 100 : -100), at.GetY()));
        state.ResumeTiming();
        session.Command(plotwright::kSave);
    }
}
BENCHMARK(BM_PlotwrightSaveAfterAMove)->Unit(benchmark::kMillisecond)->Iterations(10);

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

ScenRealForce* AlliedTop(PlotwrightSession& session)
{
    ScenScenario* scenario = session.Document() ? session.Document()->GetScenario() : nullptr;
    return scenario && !scenario->GetSides().empty() ? scenario->GetSides()[0].Get()->GetTopForce() : nullptr;
}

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
    session.prompter.AnswerFile(session.Path("Force Lists/Allied.xml"));
    ExportForceList(nullptr, *top, true);
    for (auto _ : state)
        ImportForceListFile(session.Path("Force Lists/Allied.xml"), *top->GetSide(),
                            *session.Document()->GetEstabDatabase());
}
BENCHMARK(BM_PlotwrightForceListImport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
