// Opening a scenario on the generated 100 x 100 km map with 1,000 units a side
// and 3,000 tasks: the checks against the establishment (run in full each
// time, as after a new save of its file) and the map binding with its crossing
// points, terrain codes and the fitting of every stored location; and the
// force groups that the game start builds for a side of 5,000 and of 20,000
// units in one flat tree.
#include <benchmark/benchmark.h>

#include <memory>

#include "map/Map.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using P = ZRPoint<int32_t>;

using scentest::FixedDraw;
constexpr int32_t kMapSize = 100000;
// Counts the top unit too: one headquarters and 999 platoons below it.
constexpr int kUnitsASide = 1000;
constexpr int kTasks = 3000;

// Builds the scenario that the three opening benchmarks share: establishment, settings, sides with
// their units, tasks, and at the very end the map.
struct Opening {
    Opening()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
        builder->Settings("Opening", start, start + ZRDuration(2, 0, 0));
        map = &scentest::GeneratedMap(kMapSize);
        CPodDatabase& db = builder->Database();
        west = scentest::AddSide(db, estab.allies);
        east = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*west, *east);
        // One sequence places the west, the east and then the task points, so a change to an
        // earlier step moves everything after it.
        FixedDraw draw(91);
        // Places one side in its half of the map, the west from x = 0 and the east from x = 50000.
        // The force groups are built after the last unit has been added, so that they can take in
        // the whole tree.
        auto spread = [&](ScenSide& side, int32_t x0) {
            ScenRealForce* top = scentest::AddTopUnit(side, estab.alliedDivisionHQ,
                                                      P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize)));
            for (int i = 1; i < kUnitsASide; ++i)
                scentest::AddUnitUnder(*top, estab.alliedPlatoon,
                                       P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize)));
            side.BuildWholeSideForceGroup(false);
            side.BuildOnMapForceGroup();
            scentest::AddEntryPoint(side, "Road", P(x0 + 100, 100));
            scentest::SizeToScenarioDays(side);
        };
        spread(*west, 0);
        spread(*east, kMapSize / 2);
        for (int i = 0; i < kTasks; ++i) {
            // Three points for each of the 3000 tasks give 9000 stored locations in addition to
            // those of the units. The tasks have no force group.
            auto point = [&] { return P(draw.Below(kMapSize), draw.Below(kMapSize)); };
            scentest::AddTask(db, kTaskMove, nullptr, {point(), point(), point()}, start.GetMinutes(),
                              start.GetMinutes() + 600);
        }
        // Attached after units and tasks exist, so that their locations are there to be fitted.
        builder->Root().AttachMap(&map->GetMap());
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    sightfixture::SightMap* map = nullptr;
    ScenSide* west = nullptr;
    ScenSide* east = nullptr;
};

// Built on first use and then shared, as setting it up is costly. It is deliberately never
// deleted, so nothing is torn down at exit. Each benchmark must leave it in a state the next one
// can use.
Opening& TheOpening()
{
    static Opening* opening = new Opening();
    return *opening;
}

void BM_ValidateForPlay(benchmark::State& state)
{
    Opening& opening = TheOpening();
    ScenScenario& root = opening.builder->Root();
    for (auto _ : state) {
        // Reset in every pass, so that each one checks against the establishment in full and not
        // just the first.
        root.SetEstabSaveStamp(-1);
        root.ValidateForPlay(opening.estabDb);
    }
}
BENCHMARK(BM_ValidateForPlay)->Unit(benchmark::kMillisecond);

// The constructor has attached the same map before, so the passes bind a scenario whose locations
// have already been through the fitting once.
void BM_AttachMap(benchmark::State& state)
{
    Opening& opening = TheOpening();
    ScenScenario& root = opening.builder->Root();
    for (auto _ : state) {
        // Has to be repeated before each attach, so that the map counts as changed and the whole
        // binding is done again.
        root.SetMapSaveStamp(-1);
        root.AttachMap(&opening.map->GetMap());
    }
}
BENCHMARK(BM_AttachMap)->Unit(benchmark::kMillisecond);

// Both, as the document opens a scenario.
void BM_OpenScenario(benchmark::State& state)
{
    Opening& opening = TheOpening();
    ScenScenario& root = opening.builder->Root();
    for (auto _ : state) {
        // Both stamps are reset, so neither the checks nor the binding is cut short. The checks
        // against the establishment come first and the map second.
        root.SetEstabSaveStamp(-1);
        root.SetMapSaveStamp(-1);
        root.ValidateForPlay(opening.estabDb);
        root.AttachMap(&opening.map->GetMap());
    }
}
BENCHMARK(BM_OpenScenario)->Unit(benchmark::kMillisecond);

// A side of one top unit with every other unit directly below it, its force
// groups built as the game start builds them: the whole side, then the units on
// the map.
struct FlatSide {
    // The number includes the top unit: 5000 means 4999 platoons directly below one headquarters.
    // There is no opponent and no map, as building the groups is all that is measured.
    explicit FlatSide(int units)
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
        builder->Settings("Flat", start, start + ZRDuration(2, 0, 0));
        side = scentest::AddSide(builder->Database(), estab.allies);
        FixedDraw draw(17);
        ScenRealForce* top = scentest::AddTopUnit(*side, estab.alliedDivisionHQ, P(draw.Below(kMapSize), 5000));
        for (int i = 1; i < units; ++i)
            scentest::AddUnitUnder(*top, estab.alliedPlatoon, P(draw.Below(kMapSize), draw.Below(kMapSize)));
    }

    // Declared first and so destroyed last: the document holds this database's address.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    ScenSide* side = nullptr;
};

void BM_BuildFlatForceGroups(benchmark::State& state)
{
    // The tree is built once for each size and outside the loop; only the groups are new in each
    // pass.
    FlatSide flat(static_cast<int>(state.range(0)));
    CPodDatabase& db = flat.builder->Database();
    for (auto _ : state) {
        // Making the two empty groups and handing them to the side is setup, so the clock is
        // stopped for it.
        state.PauseTiming();
        CPtr<ScenForceGroup> whole(new ScenForceGroup());
        CPtr<ScenForceGroup> onMap(new ScenForceGroup());
        // The groups enter the database and are given to the side before the build calls, which
        // take no group as an argument and work on those the side has.
        db.Add(whole.Get());
        db.Add(onMap.Get());
        flat.side->SetWholeSideForceGroup(whole.Get());
        flat.side->SetOnMapForceGroup(onMap.Get());
        state.ResumeTiming();
        flat.side->BuildWholeSideForceGroup(false);
        flat.side->BuildOnMapForceGroup();
        state.PauseTiming();
        // Every unit was given a location, so the group on the map must hold the top unit and all
        // those below it: 5000 nodes for 5000 units. Any other count would make the time
        // meaningless.
        if (onMap->GetNodeCount() != state.range(0))
            state.SkipWithError("not every unit is in the group on the map");
        // Removes this pass's groups with the clock stopped, so they are neither timed nor left to
        // pile up in the database.
        whole->Delete();
        onMap->Delete();
        state.ResumeTiming();
    }
}
// One pass for each size: the figure is a single build, as at a game start, and the two sizes show
// how the cost grows when the units are four times as many.
BENCHMARK(BM_BuildFlatForceGroups)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
