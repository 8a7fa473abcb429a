// The scenario editor on a copy of the demo, headless at 1280 x 1024: opening
// until the document is attached and the map view painted once, a save in
// place after one unit moved, and a save under another name (the validation
// after each save included).
#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
