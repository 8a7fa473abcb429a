// The game loop on its thread, over the bundled demo scaled to a thousand units
// with the computer playing both sides, at full speed with this thread as the
// user interface delivering the notifications: the game minutes a wall second
// plays over the first six hours, beside the minute driver's on the same game;
// one cycle of the paused loop without its sleep; and how long a pause from
// full speed takes to return.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/GameSpeedManager.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/message.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilderForces.h"
#include "support/StateDigest.h"

#include "support/ScaledDemo.h"

namespace {

using scaleddemo::BuildScaledDemo;
using scaleddemo::GiveOrders;
using scaleddemo::kUnits;

constexpr int32_t kSeed = 1944;
constexpr int kSixHours = 6 * 60;

class ScaledDemo {
public:
    ScaledDemo()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        m_ready = !m_folder.empty() && BuildScaledDemo(ScenarioPath(), m_copies, kUnits);
    }
    ~ScaledDemo()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    bool IsReady() const { return m_ready; }
    std::string ScenarioPath() const { return m_folder + "/Valmoro1000.hbs"; }

    std::unique_ptr<scentest::OpenedGame> Open() const
    {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.seed = kSeed;
        auto game = std::make_unique<scentest::OpenedGame>(ScenarioPath(), options);
        GiveOrders(*game, m_copies);
        return game;
    }

private:
    std::string m_folder;
    bool m_ready = false;
    int m_copies = 1;
};

const ScaledDemo& Demo()
{
    static const ScaledDemo demo;
    return demo;
}

// Counts the minutes the game thread completes and pauses the game after the
// last one, before another sub-step can run.
class MinuteCounter : public ZRObserver {
public:
    MinuteCounter(GameDocument& document, int last) : document(document), last(last) {}
    void Update(int code, void*) override
    {
        if (code != GameEventThread::kMinuteDone || ++minutes != last)
            return;
        document.SetGameSpeed(0);
    }
    GameDocument& document;
    int last;
    int minutes = 0;
};

// The user interface's part, as the program's message loop does it: wait for
// the wake-up that a queued notification posts, then deliver, until the
// condition holds.
template <class Condition>
void DeliverUntil(Condition condition)
{
    ZRDeferredNotifications::SetWakeThread(platform::CurrentThreadId());
    while (!condition()) {
        platform::Message message;
        while (platform::PeekMessage(message, true)) {
        }
        ZRDeferredNotifications::Deliver();
        if (condition())
            break;
        platform::WaitMessage(10);
    }
    ZRDeferredNotifications::SetWakeThread(0);
}

void BM_ThreadSixHoursAtFullSpeed(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    int played = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
        GNSinglePlayerNetwork network(false);
        MinuteCounter counter(*game, kSixHours);
        game->Attach(&counter);
        game->StartGameLoop();
        state.ResumeTiming();
        game->SetGameSpeed(4);
        DeliverUntil([&] { return counter.minutes >= kSixHours || game->Root().IsGameOver(); });
        state.PauseTiming();
        ZRDeferredNotifications::Deliver();
        played += counter.minutes;
        game->StopGame();
        digest = scentest::ComputeStateDigest(game->Root()).hash;
        game->Detach(&counter);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_minutes_per_s"] = benchmark::Counter(double(played), benchmark::Counter::kIsRate);
    state.counters["digest_bits"] = double(digest & ((uint64_t(1) << 48) - 1));
}
BENCHMARK(BM_ThreadSixHoursAtFullSpeed)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The same six hours through the thread-free minute driver, for the loop's
// overhead on this machine and build.
void BM_DriverSixHours(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    int played = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
        state.ResumeTiming();
        GameEventThread driver;
        driver.Start();
        for (int minute = 0; minute < kSixHours; ++minute, ++played)
            if (!driver.RunMinute())
                break;
        state.PauseTiming();
        digest = scentest::ComputeStateDigest(game->Root()).hash;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_minutes_per_s"] = benchmark::Counter(double(played), benchmark::Counter::kIsRate);
    state.counters["digest_bits"] = double(digest & ((uint64_t(1) << 48) - 1));
}
BENCHMARK(BM_DriverSixHours)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One cycle of the paused loop: the speed polled and applied, the empty action
// list looked at; the loop's sleep of a tick that follows is not counted.
void BM_PausedCycle(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
    GNSinglePlayerNetwork network(false);
    GameSpeedManager manager;
    manager.AddPlayer(0);
    GameEventThread loop(&manager);
    uint32_t lastTick = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(loop.RunOneCycle(lastTick));
}
BENCHMARK(BM_PausedCycle);

// A pause from full speed, asked for by the user interface: the time until it
// returns with the game thread quiet. Full speed runs 200 ms between pauses.
void BM_PauseFromFullSpeed(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
    GNSinglePlayerNetwork network(false);
    game->StartGameLoop();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game->SetGameSpeed(4);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        DeliverUntil([&] { return std::chrono::steady_clock::now() >= until; });
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        game->SetGameSpeed(0);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        longest = std::max(longest, took);
    }
    game->StopGame();
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_PauseFromFullSpeed)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
