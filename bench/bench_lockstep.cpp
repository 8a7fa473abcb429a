// The lockstep's work per game minute on one machine, on the bundled demo
// scaled to a thousand units: this machine's signature, its report, the host's
// bookkeeping of both users' reports, the grant it leads to, and the client
// taking the minute's actions from its queue. No object is loaded. Then the
// whole game at the top speed on the same scaled demo: played alone in one
// process, and by two player processes over 127.0.0.1, in game minutes per
// second.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchScaledGame.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNActionManagers.h"
#include "session/game/GNClient.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNStepControl.h"
#include "session/game/GNSyncSignature.h"
#include "platform/net.h"
#include "platform/process_start.h"

namespace {

void BM_SignatureOnly(benchmark::State& state)
{
    scaleddemo::ScaledDemoGame game(false);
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
    scaleddemo::ScaledDemoGame game(false);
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

// The play time a peer wrote after its last minute, in seconds; 0 when none.
double PlaySeconds(const std::string& path)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("play: ", 0) == 0)
            return std::stod(line.substr(6)) / 1000.0;
    return 0;
}

// A peer plays in its own scratch folder, laid out as a program folder with
// the scaled demo as its one scenario, so that its chooser (and the joiner's
// search for the host's choice) finds that demo as a player's copy would be.
bool GivePeerTheDemo(const std::string& digests, const std::string& demo)
{
    const std::filesystem::path scenarios = std::filesystem::path(digests + ".d") / "Scenarios";
    std::error_code error;
    std::filesystem::create_directories(scenarios, error);
    return !error && std::filesystem::copy_file(demo, scenarios / std::filesystem::path(demo).filename(),
                                                std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
}

// Argument: 1 plays alone, 2 plays host against joiner. The time is the play
// from the first minute's end to the last's, without the start. The peers
// write no digests: the test harness's hash of the whole state each minute is
// no part of the game (which still checks the two machines' minutes).
void BM_GameMinutesPerSecond(benchmark::State& state)
{
    // The six hours the headless benchmark plays, so that the two rates
    // compare the same game.
    constexpr int kMinutes = 360;
    const bool two = state.range(0) == 2;
    static const scaleddemo::ScaledDemoFile demo;
    if (!demo.IsReady()) {
        state.SkipWithError("the scaled demo could not be built");
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "halberd-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    double played = 0;
    for (auto _ : state) {
        const int port = platform::net::FindFreePort("127.0.0.1");
        const std::string first = folder + "/first.txt", second = folder + "/second.txt";
        if (!GivePeerTheDemo(first, demo.Path()) || (two && !GivePeerTheDemo(second, demo.Path()))) {
            state.SkipWithError("the scaled demo could not be given to the peers");
            break;
        }
        platform::ChildProcess host, joiner;
        const std::string length = std::to_string(kMinutes);
        if (!host.Start(HALBERD_SESSION_PEER, {two ? "host" : "solo", std::to_string(port), "Hosta", length, first,
                                               "", "ownfolder", "nodigests"}) ||
            (two && !joiner.Start(HALBERD_SESSION_PEER, {"join", std::to_string(port), "Joan", length, second, "",
                                                         "ownfolder", "nodigests"}))) {
            state.SkipWithError("the peer program could not be started");
            break;
        }
        const int status = host.Wait(600000);
        if (two)
            joiner.Wait(60000);
        const double seconds = PlaySeconds(first);
        if (status != 0 || seconds <= 0) {
            state.SkipWithError("the game was not played to its end");
            break;
        }
        state.SetIterationTime(seconds);
        played += kMinutes;
    }
    state.counters["minutes_per_second"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_GameMinutesPerSecond)->Arg(1)->Arg(2)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
