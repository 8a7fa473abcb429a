// The lockstep's work per game minute on one machine, on the bundled demo
// scaled to a thousand units: this machine's signature, its report, the host's
// bookkeeping of both users' reports, the grant it leads to, and the client
// taking the minute's actions from its queue. No object is loaded.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchScaledGame.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNActionManagers.h"
#include "session/game/GNClient.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNStepControl.h"
#include "session/game/GNSyncSignature.h"

namespace {

void BM_SignatureOnly(benchmark::State& state)
{
    benchdemo::ScaledDemoGame game(false);
    if (!game.IsOpen()) {
        state.SkipWithError("the scaled demo could not be opened");
        return;
    }
    ScenScenario& scenario = *game.document->GetScenario();
    for (auto _ : state) {
        GNSyncSignature signature;
        signature.Compute(scenario);
        benchmark::DoNotOptimize(signature);
    }
}
BENCHMARK(BM_SignatureOnly)->Unit(benchmark::kMicrosecond);

void BM_SessionWorkPerMinute(benchmark::State& state)
{
    benchdemo::ScaledDemoGame game(false);
    if (!game.IsOpen()) {
        state.SkipWithError("the scaled demo could not be opened");
        return;
    }
    ScenScenario& scenario = *game.document->GetScenario();
    GNClient client;
    client.InstallActionManager();
    GNClientActionManager& queue = *client.GetActionManager();
    GNStepControl steps;
    const uint32_t start = scenario.GetCurrentTime().GetMinutes();
    steps.Init({0, 1}, ZRDateTime(start));
    while (steps.Grant())
        queue.OnStepNextMinute();
    CPtr<GNAction> action(new GNChangeStaffSupportAction);
    std::vector<CPtr<GNAction>> taken;
    uint32_t minute = start;
    for (auto _ : state) {
        ++minute;
        CPtr<GNStartingNextMinuteMessage> report(new GNStartingNextMinuteMessage);
        report->signature.Compute(scenario);
        report->clock = ZRDateTime(minute);
        queue.OnAction(*action);
        taken.clear();
        queue.TakeMinuteActions(taken);
        // both users' reports of the minute on the host, then its grant
        if (steps.Report(0, report->signature, report->clock) != GNStepControl::Result::Accepted ||
            steps.Report(1, report->signature, report->clock) != GNStepControl::Result::Accepted) {
            state.SkipWithError("a report was refused");
            break;
        }
        while (steps.Grant()) {
            CPtr<GNStepNextMinuteMessage> step(new GNStepNextMinuteMessage);
            queue.HandleMessage(*step);
        }
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_SessionWorkPerMinute)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
