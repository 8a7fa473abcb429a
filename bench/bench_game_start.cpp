// Starting a game of the generated scenario: 1,000 units a side in command
// trees on the 100 x 100 km map, each side with tasks, an entry point and a
// weather region. Timed: the opening's binding to the establishment and the map
// (crossing points, terrain codes, locations fitted), the strongest unit type,
// the intelligence grids and PrepareNewGame, whose placement builds the
// movement tables. The scenario is built afresh, untimed, for each iteration.
// Then the start of games of many units in one flat tree below each side's top
// unit: 5,000 spread over the map and 20,000 in one row, where every unit's
// first Hold sums the units around it.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;
using scentest::FixedDraw;

constexpr int32_t kMapSize = 100000;
constexpr int kUnitsASide = 1000;

struct Estab {
    Estab()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(db);
        document = std::make_unique<scentest::TestDocument>(&db);
    }
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
};

Estab& TheEstab()
{
    static Estab* estab = new Estab();
    return *estab;
}

// Battalions under a division headquarters, companies under the battalions.
void BuildSide(ScenSide& side, const estabfixture::SmallEstab& estab, bool allied, int32_t x0, FixedDraw& draw)
{
    auto place = [&] { return P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize)); };
    ScenRealForce* top = scentest::AddTopUnit(side, allied ? estab.alliedDivisionHQ : estab.axisDivisionHQ, place());
    std::vector<ScenRealForce*> battalions;
    for (int i = 1; i < kUnitsASide; ++i) {
        if (battalions.empty() || i % 10 == 1)
            battalions.push_back(
                scentest::AddUnitUnder(*top, allied ? estab.alliedInfantry : estab.axisInfantry, place()));
        else
            scentest::AddUnitUnder(*battalions.back(), allied ? estab.alliedArmour : estab.axisArmour, place());
    }
    scentest::AddEntryPoint(side, "Road", P(x0 + 100, 100));
    scentest::SizeToScenarioDays(side);
    const uint32_t start = ScenScenario::Get()->GetStartTime().GetMinutes();
    const uint32_t end = ScenScenario::Get()->GetEndTime().GetMinutes();
    for (int i = 0; i < 20; ++i)
        scentest::AddSideTask(side, allied ? kTaskAttack : kTaskDefend, nullptr, place(), start, end, end);
    side.BuildWholeSideForceGroup(false);
    side.BuildOnMapForceGroup();
}

std::unique_ptr<scentest::ScenarioBuilder> BuildScenario()
{
    Estab& estab = TheEstab();
    auto builder = std::make_unique<scentest::ScenarioBuilder>();
    const ZRDateTime start = scentest::At(1944, 5, 12, 6, 0);
    builder->Settings("Generated", start, start + ZRDuration(2 * 1440));
    builder->AddWeatherRegion("Everywhere");
    CPodDatabase& db = builder->Database();
    ScenSide* west = scentest::AddSide(db, estab.estab.allies);
    ScenSide* east = scentest::AddSide(db, estab.estab.axis);
    scentest::SetOpponents(*west, *east);
    FixedDraw draw(1944);
    BuildSide(*west, estab.estab, true, 0, draw);
    BuildSide(*east, estab.estab, false, kMapSize / 2, draw);
    return builder;
}

// Every unit below the side's top unit; spread over the side's half of the
// map, or in rows 50 m apart.
void BuildFlatSide(ScenSide& side, const estabfixture::SmallEstab& estab, bool allied, int32_t x0, int units,
                   bool spread, FixedDraw& draw)
{
    int placed = 0;
    auto place = [&] {
        const int i = placed++;
        return spread ? P(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize))
                      : P(x0 + 1000 + 50 * (i % 800), 20000 + 50 * (i / 800));
    };
    ScenRealForce* top = scentest::AddTopUnit(side, allied ? estab.alliedDivisionHQ : estab.axisDivisionHQ, place());
    for (int i = 1; i < units; ++i)
        scentest::AddUnitUnder(*top, allied ? estab.alliedArmour : estab.axisArmour, place());
    scentest::AddEntryPoint(side, "Road", P(x0 + 100, 100));
    scentest::SizeToScenarioDays(side);
    side.BuildWholeSideForceGroup(false);
    side.BuildOnMapForceGroup();
}

std::unique_ptr<scentest::ScenarioBuilder> BuildFlatScenario(int units, bool spread)
{
    Estab& estab = TheEstab();
    auto builder = std::make_unique<scentest::ScenarioBuilder>();
    const ZRDateTime start = scentest::At(1944, 5, 12, 6, 0);
    builder->Settings("Flat", start, start + ZRDuration(2 * 1440));
    builder->AddWeatherRegion("Everywhere");
    CPodDatabase& db = builder->Database();
    ScenSide* west = scentest::AddSide(db, estab.estab.allies);
    ScenSide* east = scentest::AddSide(db, estab.estab.axis);
    scentest::SetOpponents(*west, *east);
    FixedDraw draw(1944);
    BuildFlatSide(*west, estab.estab, true, 0, units / 2, spread, draw);
    BuildFlatSide(*east, estab.estab, false, kMapSize / 2, units - units / 2, spread, draw);
    return builder;
}

void StartGame(ScenScenario& root, Estab& estab, sightfixture::SightMap& map)
{
    root.ValidateForPlay(estab.db);
    root.AttachMap(&map.GetMap());
    root.ComputeMaxCombatPower();
    for (const CPodIDPtr<ScenSide>& side : root.GetSides())
        side.Get()->InitialiseIntelGrids();
    root.PrepareNewGame();
    benchmark::DoNotOptimize(root.GetEventList().size());
}

void BM_GameStart(benchmark::State& state)
{
    Estab& estab = TheEstab();
    sightfixture::SightMap& map = scentest::GeneratedMap(kMapSize);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::ScenarioBuilder> builder = BuildScenario();
        ScenScenario& root = builder->Root();
        ZRRandom::SetSeed(1944);
        ZRRandom::SetFlag(true);
        state.ResumeTiming();
        StartGame(root, estab, map);

        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: the units of both sides, and 1 when they are spread over the map.
void BM_FlatGameStart(benchmark::State& state)
{
    Estab& estab = TheEstab();
    sightfixture::SightMap& map = scentest::GeneratedMap(kMapSize);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<scentest::ScenarioBuilder> builder = BuildFlatScenario(int(state.range(0)), state.range(1) != 0);
        ZRRandom::SetSeed(1944);
        ZRRandom::SetFlag(true);
        state.ResumeTiming();
        StartGame(builder->Root(), estab, map);
        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = double(state.range(0));
}
BENCHMARK(BM_FlatGameStart)->Args({5000, 1})->Args({20000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
