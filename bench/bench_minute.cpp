// A game minute on the generated 100 x 100 km map with 1,000 units, 200 contacts
// and 25 objectives a side: the clock step with every side's minute update, the
// state digest of the scenario, and the game loop driver's own work over a
// minute in which no event falls due.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/GameEventThread.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/StateDigest.h"

namespace {

using P = ZRPoint<int32_t>;

// Placement draws of the benchmark's own, the same on every machine.
class FixedDraw {
public:
    explicit FixedDraw(uint32_t seed) : m_state(seed) {}
    int32_t Below(int32_t n)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return int32_t((m_state >> 8) % uint32_t(n));
    }

private:
    uint32_t m_state;
};
constexpr int32_t kMapSize = 100000;
constexpr int kUnitsASide = 1000;
constexpr int kContacts = 200;
constexpr int kObjectives = 25;

struct Battle {
    Battle()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
        // Long enough that no benchmark run reaches the end.
        builder->Settings("Minute", start, start + ZRDuration(365 * 1440));
        map = &scentest::GeneratedMap(kMapSize);
        scentest::AttachMap(builder->Root(), *map);
        CPodDatabase& db = builder->Database();
        west = scentest::AddSide(db, estab.allies);
        east = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*west, *east);
        FixedDraw draw(77);
        auto spread = [&](ScenSide& side, int32_t x0) {
            ScenRealForce* top = scentest::AddTopUnit(side, estab.alliedDivisionHQ,
                                                      P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize)));
            for (int i = 1; i < kUnitsASide; ++i)
                scentest::AddUnitUnder(*top, estab.alliedPlatoon,
                                       P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize)));
            for (int i = 0; i < kObjectives; ++i) {
                CPtr<ScenVictoryCondition> objective(new ScenVictoryCondition());
                db.Add(objective.Get());
                objective->SetSide(&side);
                objective->SetOccupationPoints(10);
                side.AddVictoryCondition(objective.Get());
            }
        };
        spread(*west, 0);
        spread(*east, kMapSize / 2);
        for (ScenSide* side : {west, east}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            side->ResizeControlGrid(map->GetMap());
            side->InitialiseIntelGrids();
            scentest::AddEntryPoint(*side, "Road", P(100, 100));
            scentest::SizeToScenarioDays(*side);
        }
        for (ScenSide* side : {west, east}) {
            int shown = 0;
            for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side->GetIntelForces()) {
                ScenIntelEnemyForce* contact = reference.Get();
                contact->SetStatus(shown < kContacts ? 0 : 4);
                contact->SetKnownLocation(contact->GetRealForce()->GetLocation());
                ++shown;
            }
        }
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    sightfixture::SightMap* map = nullptr;
    ScenSide* west = nullptr;
    ScenSide* east = nullptr;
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
