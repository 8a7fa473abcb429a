// A game minute on the generated 100 x 100 km map with 1,000 units, 200 contacts
// and 25 objectives a side: the clock step with every side's minute update, the
// state digest of the scenario, and the game loop driver's own work over a
// minute in which no event falls due.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "BenchBattle.h"
#include "app/documents/GameEventThread.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/StateDigest.h"

namespace {

using benchbattle::FixedDraw;
using benchbattle::kMapSize;
using benchbattle::P;
constexpr int kContacts = 200;
constexpr int kObjectives = 25;

struct Battle : benchbattle::TwoSides {
    Battle()
        : TwoSides([](scentest::ScenarioBuilder& builder) {
              const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
              // Long enough that no benchmark run reaches the end.
              builder.Settings("Minute", start, start + ZRDuration(365 * 1440));
          })
    {
        CPodDatabase& db = builder->Database();
        FixedDraw draw(77);
        for (const auto& [side, x0] : {std::pair{west, 0}, std::pair{east, kMapSize / 2}}) {
            Spread(*side, estab.alliedDivisionHQ, estab.alliedPlatoon, benchbattle::kUnitsASide,
                   [&, x0 = x0] { return InHalf(draw, x0); });
            for (int i = 0; i < kObjectives; ++i) {
                CPtr<ScenVictoryCondition> objective(new ScenVictoryCondition());
                db.Add(objective.Get());
                objective->SetSide(side);
                objective->SetOccupationPoints(10);
                side->AddVictoryCondition(objective.Get());
            }
        }
        for (ScenSide* side : {west, east}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            side->ResizeControlGrid(map->GetMap());
            side->InitialiseIntelGrids();
            scentest::AddEntryPoint(*side, "Road", P(100, 100));
            scentest::SizeToScenarioDays(*side);
        }
        for (ScenSide* side : {west, east})
            ShowContacts(*side, kContacts);
    }
};

Battle& TheBattle()
{
    static Battle* battle = new Battle();
    return *battle;
}

void BM_StepClock(benchmark::State& state)
{
    ScenScenario& root = TheBattle().builder->Root();
    for (auto _ : state)
        benchmark::DoNotOptimize(root.StepClock());
}
BENCHMARK(BM_StepClock)->Unit(benchmark::kMillisecond);

void BM_StateDigest(benchmark::State& state)
{
    ScenScenario& root = TheBattle().builder->Root();
    for (auto _ : state)
        benchmark::DoNotOptimize(scentest::ComputeStateDigest(root).hash);
}
BENCHMARK(BM_StateDigest)->Unit(benchmark::kMillisecond);

// Every sub-step of a minute but the clock step itself, with nothing due: the
// driver's own cost per minute.
void BM_DriverMinuteWithoutEvents(benchmark::State& state)
{
    TheBattle();
    GameEventThread driver;
    driver.Start();
    const int32_t subSteps = driver.GetSubStepsPerMinute();
    const ZRDateTime now = ScenScenario::Get()->GetCurrentTime();
    for (auto _ : state) {
        for (int32_t k = 1; k <= subSteps; ++k)
            driver.ProcessDueEvents(now, CPodFloat(k) / subSteps);
    }
    state.counters["sub_steps"] = double(subSteps);
}
BENCHMARK(BM_DriverMinuteWithoutEvents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
