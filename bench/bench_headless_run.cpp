// The bundled demo scaled to a thousand units and played headless through the
// minute driver with the computer commanding both sides and no orders given:
// how many game minutes a second one core plays over the first six hours and
// over the whole two days, the slowest minute, and whether the game's objects and its saved size stay level
// between the twelfth and the forty-eighth hour (no requests, events or
// reports left behind) with the change of each class that moves, and how many
// resupply requests stay open after each supply round.
//
// The demo's source is read, every formation below each side's top unit is
// repeated a little to the side of the original until the sides hold a
// thousand units between them (the last repeat only in part), and the result
// is built and opened the way the game opens a scenario.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "estab/ZRFormationType.h"
#include "editors/scenario/ScenarioSource.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/xml.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/HeadlessBattle.h"
#include "support/HeadlessDemo.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/StateDigest.h"

#include "support/ScaledDemo.h"

namespace {

using scaleddemo::BuildScaledDemo;
using scaleddemo::kUnits;

constexpr int32_t kSeed = 1944;

class ScaledDemo {
public:
    explicit ScaledDemo(int units = kUnits)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        m_ready = !m_folder.empty() && BuildScaledDemo(ScenarioPath(), m_copies, units);
    }
    ~ScaledDemo()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    bool IsReady() const { return m_ready; }
    std::string ScenarioPath() const { return m_folder + "/Valmoro1000.hbs"; }
    std::string SavePath() const { return m_folder + "/Valmoro1000.hbg"; }

    std::unique_ptr<scentest::OpenedGame> Open() const
    {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.seed = kSeed;
        // Every mission comes from the sides' own tasks: no order is given.
        return std::make_unique<scentest::OpenedGame>(ScenarioPath(), options);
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

// The demo scaled to other sizes, each built once.
const ScaledDemo& DemoOf(int units)
{
    if (units == kUnits)
        return Demo();
    static std::map<int, std::unique_ptr<ScaledDemo>> demos;
    std::unique_ptr<ScaledDemo>& demo = demos[units];
    if (!demo)
        demo = std::make_unique<ScaledDemo>(units);
    return *demo;
}

int CountGameUnits(scentest::OpenedGame& game)
{
    int count = 0;
    for (CPodClassIterator<ScenRealForce> it(game.Database()); !it.AtEnd(); it.Next())
        ++count;
    return count;
}

// Plays the minutes through the game loop's driver; the minutes played, fewer
// when the game ends first. With a list, the requests not yet home after each
// morning's and evening's supply round are added to it.
int Play(int minutes, std::vector<int>* openRequests = nullptr)
{
    GameEventThread driver;
    driver.Start();
    for (int minute = 0; minute < minutes; ++minute) {
        const bool running = driver.RunMinute();
        if (ScenScenario* scenario = openRequests ? ScenScenario::Get() : nullptr) {
            const ZRDateTime now = scenario->GetCurrentTime();
            const uint32_t minuteOfDay = now.GetMinutes() % (24 * 60);
            if ((minuteOfDay == 6 * 60 + 1 || minuteOfDay == 18 * 60 + 1) &&
                now > scenario->GetStartTime() + ZRDuration(60))
                openRequests->push_back(scentest::HeadlessDemo::CountOpenRequests(*scenario->GetDatabase()));
        }
        if (!running)
            return minute + 1;
    }
    return minutes;
}

// The live objects of each class, as the digest counts them (a save's held
// sightings left out).
std::map<std::string, int> CountObjectsByClass(scentest::OpenedGame& game)
{
    std::map<std::string, int> counts;
    for (CPodEntryIterator it(*game.Root().GetDatabase()); !it.AtEnd(); it.Next())
        if (it.GetClassNumber() != PodClassNo::ScenSavedSightings)
            ++counts[it.GetClassName()];
    return counts;
}

// The low 48 bits of a state hash, which a counter's double holds exactly.
double DigestBits(uint64_t hash)
{
    return double(hash & ((uint64_t(1) << 48) - 1));
}

void BM_FirstSixHours(benchmark::State& state)
{
    constexpr int kMinutes = 6 * 60;
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    int units = 0;
    int played = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
        units = CountGameUnits(*game);
        state.ResumeTiming();
        played += Play(kMinutes);
        state.PauseTiming();
        digest = scentest::ComputeStateDigest(game->Root()).hash;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = units;
    state.counters["game_minutes_per_s"] = benchmark::Counter(double(played), benchmark::Counter::kIsRate);
    // The end state's hash, so that speed work can show it changed no result.
    state.counters["digest_bits"] = DigestBits(digest);
}
BENCHMARK(BM_FirstSixHours)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_LevelOverTwoDays(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
        const auto measure = [&](const char* objects, const char* bytes) {
            state.counters[objects] = double(scentest::ComputeStateDigest(game->Root()).objectCount);
            if (game->SaveAs(Demo().SavePath()))
                state.counters[bytes] = double(std::filesystem::file_size(Demo().SavePath()));
        };
        // The twelfth hour ends just before the first evening's determination,
        // when most units first ask for supplies, and the evening's
        // reinforcements: the day after shows whether anything piles up.
        std::vector<int> openRequests;
        int played = Play(12 * 60, &openRequests);
        measure("objects_12h", "bytes_12h");
        const std::map<std::string, int> classesAt12 = CountObjectsByClass(*game);
        played += Play(12 * 60, &openRequests);
        measure("objects_24h", "bytes_24h");
        played += Play(24 * 60, &openRequests);
        measure("objects_48h", "bytes_48h");
        // What grows or shrinks from the twelfth hour, class by class, so that
        // a rise in the objects names its class.
        std::map<std::string, int> change;
        for (const auto& [name, count] : classesAt12)
            change[name] -= count;
        for (const auto& [name, count] : CountObjectsByClass(*game))
            change[name] += count;
        for (const auto& [name, difference] : change)
            if (difference != 0)
                state.counters["objects_change_" + name] = difference;
        state.counters["hours_played"] = played / 60.0;
        // The requests still open after each supply round: a count that grows
        // from round to round is supply left behind.
        for (size_t round = 0; round < openRequests.size(); ++round)
            state.counters["open_requests_round_" + std::to_string(round + 1)] = openRequests[round];
        if (!openRequests.empty() && openRequests.front() > 0)
            state.counters["open_requests_ratio"] = double(openRequests.back()) / openRequests.front();
    }
    state.counters["objects_ratio"] = state.counters["objects_48h"] / state.counters["objects_12h"];
    state.counters["bytes_ratio"] = state.counters["bytes_48h"] / state.counters["bytes_12h"];
    state.counters["objects_ratio_24h"] = state.counters["objects_48h"] / state.counters["objects_24h"];
    state.counters["bytes_ratio_24h"] = state.counters["bytes_48h"] / state.counters["bytes_24h"];
}
BENCHMARK(BM_LevelOverTwoDays)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The longest a minute of the two-day run may take.
constexpr double kMinuteBudgetSeconds = 0.25;

// The whole two days, each minute timed: the rate over all of them, the
// slowest (the evenings' sunset and supply rounds included) and how many
// minutes took longer than the budget.
void BM_WholeTwoDays(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    int played = 0;
    double slowest = 0;
    uint32_t slowestMinute = 0;
    int overBudget = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::OpenedGame> game = Demo().Open();
        const ZRDateTime start = game->Root().GetCurrentTime();
        state.ResumeTiming();
        GameEventThread driver;
        driver.Start();
        // With HALBERD_MINUTE_LOG naming a file, each minute's number, its
        // start and end on the steady clock (ns) and its length (ms) go to it
        // a line at a time, so that a profile taken on the same clock can be
        // cut to the slow minutes, and a stopped run keeps the minutes it played.
        std::ofstream minuteLog;
        if (const char* path = getenv("HALBERD_MINUTE_LOG"))
            minuteLog.open(path);
        for (int minute = 0; minute < 48 * 60; ++minute) {
            const auto before = std::chrono::steady_clock::now();
            const bool running = driver.RunMinute();
            const auto after = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(after - before).count();
            if (minuteLog.is_open()) {
                using std::chrono::nanoseconds;
                minuteLog << minute << ' '
                          << std::chrono::duration_cast<nanoseconds>(before.time_since_epoch()).count() << ' '
                          << std::chrono::duration_cast<nanoseconds>(after.time_since_epoch()).count() << ' '
                          << seconds * 1000 << std::endl;
            }
            if (seconds > kMinuteBudgetSeconds)
                ++overBudget;
            if (seconds > slowest) {
                slowest = seconds;
                slowestMinute = (game->Root().GetCurrentTime() - start).GetMinutes();
            }
            ++played;
            if (!running)
                break;
        }
        state.PauseTiming();
        digest = scentest::ComputeStateDigest(game->Root()).hash;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_minutes_per_s"] = benchmark::Counter(double(played), benchmark::Counter::kIsRate);
    // The end state's hash, so that work on the slow minutes can show it
    // changed no result of the second day either.
    state.counters["digest_bits"] = DigestBits(digest);
    state.counters["slowest_minute_ms"] = slowest * 1000;
    state.counters["slowest_minute_at"] = slowestMinute;
    // How far the run is from the goal of no minute over the budget, which the
    // slowest minute alone does not show.
    state.counters["minutes_over_250ms"] = overBudget;
}
BENCHMARK(BM_WholeTwoDays)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The builder's battle on the same ground, a hundred and eleven copies of its
// nine units all under orders in a narrow strip of the valley: far denser than
// the demo, so that the sighting pass and the searches dominate.
// Plays the first minutes of the dense battle of that many units once per
// iteration, timing only the play; the digest of the last run's end goes to
// digest when asked for.
void PlayDenseBattle(benchmark::State& state, int units, int minutes, uint64_t* digest)
{
    scentest::HeadlessBattleSetup setup;
    setup.mapPath = std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp";
    setup.copies = units / 9;
    int counted = 0;
    int played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<scentest::HeadlessBattle>(setup);
        if (!battle->IsReady()) {
            state.SkipWithError("the Valmoro map is built by the content target");
            return;
        }
        counted = battle->CountUnits();
        state.ResumeTiming();
        battle->Run(minutes, false);
        played += minutes;
        state.PauseTiming();
        if (digest)
            *digest = scentest::ComputeStateDigest(battle->Builder().Root()).hash;
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = counted;
    state.counters["game_minutes_per_s"] = benchmark::Counter(double(played), benchmark::Counter::kIsRate);
}

void BM_DenseBattleFirstSixHours(benchmark::State& state)
{
    uint64_t digest = 0;
    PlayDenseBattle(state, kUnits, 6 * 60, &digest);
    state.counters["digest_bits"] = DigestBits(digest);
}
BENCHMARK(BM_DenseBattleFirstSixHours)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// How the cost of a minute grows with the battle: the first hour of the dense
// battle and of the scaled demo at 1,000, 2,000 and 4,000 units.
void BM_DenseBattleFirstHourBySize(benchmark::State& state)
{
    PlayDenseBattle(state, int(state.range(0)), 60, nullptr);
}
BENCHMARK(BM_DenseBattleFirstHourBySize)
    ->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ScaledDemoFirstHourBySize(benchmark::State& state)
{
    constexpr int kMinutes = 60;
    const ScaledDemo& demo = DemoOf(int(state.range(0)));
    if (!demo.IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    int units = 0;
    int played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::OpenedGame> game = demo.Open();
        units = CountGameUnits(*game);
        state.ResumeTiming();
        played += Play(kMinutes);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = units;
    state.counters["game_minutes_per_s"] = benchmark::Counter(double(played), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScaledDemoFirstHourBySize)
    ->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The opening alone (the game start with its first allocation of units to
// tasks), which the first-hour figures above leave out of their timing.
void BM_ScaledDemoOpeningBySize(benchmark::State& state)
{
    const ScaledDemo& demo = DemoOf(int(state.range(0)));
    if (!demo.IsReady()) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        return;
    }
    int units = 0;
    for (auto _ : state) {
        std::unique_ptr<scentest::OpenedGame> game = demo.Open();
        state.PauseTiming();
        units = CountGameUnits(*game);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = units;
}
BENCHMARK(BM_ScaledDemoOpeningBySize)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
