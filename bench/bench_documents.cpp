// Opening the bundled demo scaled to a thousand units as a game document: the
// whole creation (the file opened, its versions and summary checked, the
// establishment and map databases opened, the post-load repairs, the binding
// and the validation), and the validation alone on an opened document.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"

#include "support/ScaledDemo.h"

namespace {

const scaleddemo::ScaledDemoFile& Demo()
{
    static const scaleddemo::ScaledDemoFile demo;
    return demo;
}

void BM_CreateGameDocumentForScenario(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<Win32GameDocument> document = CreateGameDocumentForScenario(Demo().Path());
        benchmark::DoNotOptimize(document.get());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateGameDocumentForScenario)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ValidateScenario(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    Win32GameDocument document;
    document.OpenScenario(Demo().Path());
    size_t errors = 0;
    for (auto _ : state) {
        std::vector<std::string> list;
        document.ValidateScenario(list);
        errors = list.size();
    }
    state.counters["errors"] = double(errors);
}
BENCHMARK(BM_ValidateScenario)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
