// The test-run harness's costs: the per-minute usage sample of a plan of 200
// orders on the demo scaled to a thousand units (it runs every game minute on
// the user-interface thread), appending a bug entry with a 1 MB recording, and
// loading a test data file of 10,000 entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/testing/TestDataFile.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "scenario/model/ScenTaskCodes.h"

#include "BenchScaledGame.h"

namespace {

std::string ScratchFile(const char* name)
{
    return std::string(P_tmpdir) + "/halberd-bench-" + std::to_string(getpid()) + "-" + name;
}

class SampledDemo : public scaleddemo::ScaledDemoGame {
public:
    SampledDemo() : ScaledDemoGame(false)
    {
        if (!IsOpen())
            return;
        const int types[] = {kTaskMove, kTaskDefend, kTaskAttack, kTaskHold, kTaskRest};
        for (int i = 0; i < 200; ++i)
            Plan().CreateTask(types[i % 5], ZRPoint<int32_t>(20000 + 50 * i, 20000));
    }
};

void BM_SampleUsage200Tasks(benchmark::State& state)
{
    static SampledDemo demo;
    if (!demo.IsOpen() || demo.Plan().GetTasks().size() != 200) {
        state.SkipWithError("the scaled demo did not open");
        return;
    }
    ZRMapViewOptions options;
    TestRunHarness& harness = TestRunHarness::GetInstance();
    for (auto _ : state)
        harness.SampleUsage(&demo.Plan(), &options);
}
BENCHMARK(BM_SampleUsage200Tasks)->Unit(benchmark::kMicrosecond);

void BM_AppendEntry1MBRecording(benchmark::State& state)
{
    const std::string path = ScratchFile("append.dat");
    TestDataFile file;
    TestFileEntry_Bug bug;
    bug.info = "benchmark";
    bug.recording.assign(1 << 20, 0x5a);
    int appended = 0;
    file.Create(path, 0);
    for (auto _ : state) {
        // A fresh file now and then, so the disk does not fill.
        if (++appended % 64 == 0) {
            state.PauseTiming();
            file.Create(path, 0);
            state.ResumeTiming();
        }
        file.AppendEntry(bug);
    }
    file.Close();
    std::remove(path.c_str());
}
BENCHMARK(BM_AppendEntry1MBRecording)->Unit(benchmark::kMillisecond);

void BM_Load10000Entries(benchmark::State& state)
{
    const std::string path = ScratchFile("load.dat");
    {
        TestDataFile file;
        file.Create(path, 0);
        TestFileEntry_Comment comment;
        comment.comment = "A comment of a tester about what the game did just then.";
        TestFileEntry_Event event;
        event.eventCode = TestFileEntry_Event::kScenarioStopped;
        for (int i = 0; i < 10000; ++i)
            file.AppendEntry(i % 2 ? static_cast<const TestFileEntry&>(comment) : event);
    }
    for (auto _ : state) {
        TestDataFileReader reader;
        if (reader.Load(path, 0) != kTestDataOk || reader.GetEntryCount() != 10000) {
            state.SkipWithError("the file did not load");
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_Load10000Entries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
