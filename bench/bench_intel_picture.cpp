// The sides' intelligence pictures on a generated 100 x 100 km map with 1,000
// units a side: one minute's pictures (strength and fire cover of every unit
// and every contact, both sides), and the sighting pass of 1,000 units against
// 1,000 contacts.
#include <benchmark/benchmark.h>

#include "BenchBattle.h"
#include "ai/intel/GridOffsetTable.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"

namespace {

using benchbattle::FixedDraw;
using benchbattle::P;

// Two sides of 1,000 units facing each other across a 20 km band in the middle
// of the map; every unit is known to the other side.
struct Battle : benchbattle::TwoSides {
    Battle()
        : TwoSides([](scentest::ScenarioBuilder& builder) {
              const ZRDateTime now = scentest::At(1944, 6, 6, 12, 0);
              builder.Settings("Pictures", now - ZRDuration(60), now + ZRDuration(2 * 1440));
              builder.Root().SetCurrentTime(now);
          })
    {
        FixedDraw draw(77);
        auto inBand = [&draw](int32_t x0) {
            return [&draw, x0] { return P(x0 + draw.Below(10000), 20000 + draw.Below(60000)); };
        };
        Spread(*west, estab.alliedDivisionHQ, estab.alliedPlatoon, benchbattle::kUnitsASide, inBand(40000));
        Spread(*east, estab.axisDivisionHQ, estab.axisMortars, benchbattle::kUnitsASide, inBand(50000));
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
