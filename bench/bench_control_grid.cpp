// The side's control grid on a generated 100 x 100 km map (1,000 x 1,000 terrain
// cells of 100 map units): the seeding flood with 1,000 units a side, the
// per-minute refresh with 1,000 units and 200 contacts, and the nearest known
// enemy with 200 contacts.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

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

// Two sides of 1,000 units each on the generated map, the first spread over the
// west half and the second over the east half; the first knows 200 of the
// second's units.
struct Battle {
    Battle()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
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
        };
        spread(*west, 0);
        spread(*east, kMapSize / 2);
        west->ResizeControlGrid(map->GetMap());
        east->ResizeControlGrid(map->GetMap());
        // The west side knows 200 of the east side's units.
        int shown = 0;
        for (const CPodIDPtr<ScenIntelEnemyForce>& reference : west->GetIntelForces()) {
            ScenIntelEnemyForce* contact = reference.Get();
            contact->SetStatus(shown < kContacts ? 0 : 4);
            contact->SetKnownLocation(contact->GetRealForce()->GetLocation());
            ++shown;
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

long MaxResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ComputeInitialControl(benchmark::State& state)
{
    Battle& battle = TheBattle();
    const long before = MaxResidentKilobytes();
    for (auto _ : state) {
        battle.west->ComputeInitialControl(battle.map->GetMap());
        benchmark::DoNotOptimize(battle.west->GetControlGrid().data());
    }
    // The growth of the peak resident set over the runs: the flood's own memory.
    state.counters["peak_growth_MB"] = double(MaxResidentKilobytes() - before) / 1024.0;
    state.counters["peak_MB"] = double(MaxResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_ComputeInitialControl)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefreshControlGrid(benchmark::State& state)
{
    Battle& battle = TheBattle();
    for (auto _ : state) {
        battle.west->RefreshControlGrid();
        benchmark::DoNotOptimize(battle.west->GetControlGrid().data());
    }
}
BENCHMARK(BM_RefreshControlGrid)->Unit(benchmark::kMicrosecond);

void BM_GetNearestKnownEnemyDistance(benchmark::State& state)
{
    Battle& battle = TheBattle();
    FixedDraw draw(5);
    std::vector<P> points;
    for (int i = 0; i < 64; ++i)
        points.emplace_back(draw.Below(kMapSize), draw.Below(kMapSize));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(battle.west->GetNearestKnownEnemyDistance(points[next], 10000));
        next = (next + 1) % points.size();
    }
}
BENCHMARK(BM_GetNearestKnownEnemyDistance)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
