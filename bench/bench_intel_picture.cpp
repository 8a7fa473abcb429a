// The sides' intelligence pictures on a generated 100 x 100 km map with 1,000
// units a side: one minute's pictures (strength and fire cover of every unit
// and every contact, both sides), and the sighting pass of 1,000 units against
// 1,000 contacts.
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/intel/GridOffsetTable.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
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

// Two sides of 1,000 units facing each other across a 20 km band in the middle
// of the map; every unit is known to the other side.
struct Battle {
    Battle()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime now = scentest::At(1944, 6, 6, 12, 0);
        builder->Settings("Pictures", now - ZRDuration(60), now + ZRDuration(2 * 1440));
        builder->Root().SetCurrentTime(now);
        map = &scentest::GeneratedMap(kMapSize);
        scentest::AttachMap(builder->Root(), *map);
        CPodDatabase& db = builder->Database();
        west = scentest::AddSide(db, estab.allies);
        east = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*west, *east);
        FixedDraw draw(77);
        auto spread = [&](ScenSide& side, EstabForce* hq, EstabForce* type, int32_t x0) {
            ScenRealForce* top =
                scentest::AddTopUnit(side, hq, P(x0 + draw.Below(10000), 20000 + draw.Below(60000)));
            for (int i = 1; i < kUnitsASide; ++i)
                scentest::AddUnitUnder(*top, type, P(x0 + draw.Below(10000), 20000 + draw.Below(60000)));
        };
        spread(*west, estab.alliedDivisionHQ, estab.alliedPlatoon, 40000);
        spread(*east, estab.axisDivisionHQ, estab.axisMortars, 50000);
        west->InitialiseIntelGrids();
        east->InitialiseIntelGrids();
        GridOffsetTable::Get().Build(GridLoc::GetCellSize(), GridOffsetTable::kFireCoverRadius);
        for (ScenSide* side : {west, east}) {
            for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side->GetIntelForces()) {
                ScenIntelEnemyForce* contact = reference.Get();
                contact->UpdateFromRealForce(CPodFloat(0.7), true);
                contact->SetStatus(0);
            }
        }
    }

    // Keeps every contact current, as the sightings of a running game do.
    void Refresh(ScenSide& side)
    {
        const ZRDateTime now = builder->Root().GetCurrentTime();
        for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side.GetIntelForces()) {
            reference.Get()->SetLastSeenTime(now);
            reference.Get()->SetStatus(0);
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

// Each unit to its own side's picture being built and, through its contact, to
// the other side's; then both sides swap.
void BM_BuildBothPictures(benchmark::State& state)
{
    Battle& battle = TheBattle();
    for (auto _ : state) {
        state.PauseTiming();
        battle.Refresh(*battle.west);
        battle.Refresh(*battle.east);
        state.ResumeTiming();
        for (ScenSide* side : {battle.west, battle.east}) {
            ScenSide* other = side->GetOpposingSide();
            for (const CPodIDPtr<ScenRealForce>& reference : side->GetForces()) {
                ScenRealForce* unit = reference.Get();
                side->GetPendingIntel()->AddFriendlyForce(unit);
                other->GetPendingIntel()->AddEnemyForce(unit->GetIntelForce());
            }
        }
        battle.west->SwapIntel();
        battle.east->SwapIntel();
        benchmark::DoNotOptimize(battle.west->GetIntel()->GetLayer(0));
    }
}
BENCHMARK(BM_BuildBothPictures)->Unit(benchmark::kMillisecond);

void BM_SightingPass(benchmark::State& state)
{
    Battle& battle = TheBattle();
    ZRRandom::SetSeed(99);
    for (auto _ : state) {
        for (const CPodIDPtr<ScenRealForce>& reference : battle.west->GetForces())
            reference.Get()->GetPlanScheduling()->UpdateVisibleThreats();
    }
}
BENCHMARK(BM_SightingPass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
