// A side's daily allocation of 20 supply bases, drawn on by 1,000 units, to 10
// supply entry points on the generated 40 x 40 km map, route searches included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/intel/ScenBasesToSEPsAllocation.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

constexpr int32_t kEntryMapSize = 40000;
constexpr int kEntryBases = 20;
constexpr int kEntryPoints = 10;
constexpr int kEntryUnits = 1000;

struct EntryPointWorld {
    EntryPointWorld()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime start = scentest::At(1944, 6, 6, 18, 0);
        builder->Settings("Supply", start, start + ZRDuration(3 * 1440));
        sightfixture::SightMap& map = scentest::GeneratedMap(kEntryMapSize);
        scentest::AttachMap(builder->Root(), map);
        CPodDatabase& db = builder->Database();
        side = scentest::AddSide(db, estab.axis);
        ScenSide* enemy = scentest::AddSide(db, estab.allies);
        scentest::SetOpponents(*side, *enemy);

        scentest::FixedDraw draw(41);
        const auto anywhere = [&] { return P(2000 + draw.Below(kEntryMapSize - 4000), 2000 + draw.Below(kEntryMapSize - 4000)); };
        ScenRealForce* top = scentest::AddTopUnit(*side, estab.axisDivisionHQ, anywhere());
        for (int i = 0; i < kEntryBases; ++i)
            bases.push_back(scentest::AddUnitUnder(*top, estab.axisSupply, anywhere()));
        EstabForce* lines[] = {estab.axisInfantry, estab.axisArtillery, estab.axisArmour, estab.axisMortars};
        for (int i = 0; i < kEntryUnits; ++i) {
            ScenRealForce* unit = scentest::AddUnitUnder(*top, lines[i % 4], anywhere());
            ScenRealForce* base = bases[size_t(i % kEntryBases)];
            unit->SetSupplyBase(base);
            base->GetDepot()->AddDrawingUnit(unit);
        }
        // Every fourth base draws from the one before it.
        for (int i = 1; i < kEntryBases; i += 4)
            bases[size_t(i)]->SetSupplyBase(bases[size_t(i - 1)]);
        for (ScenSide* each : {side, enemy}) {
            each->BuildWholeSideForceGroup(false);
            each->BuildOnMapForceGroup();
            each->ResizeControlGrid(map.GetMap());
            each->InitialiseIntelGrids();
            scentest::SizeToScenarioDays(*each);
        }
        builder->Root().SetAirDay(1);
        for (int i = 0; i < kEntryPoints; ++i) {
            const P at = i % 2 == 0 ? P(500, 2000 + i * 3600) : P(kEntryMapSize - 500, 2000 + i * 3600);
            ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*side, "Road", at);
            point->SetDailyPriority(1, 1 + i % 3);
            points.push_back(point);
        }
        ScenDump& daily = side->GetDailySupplyDump();
        daily.SetAmmo(200000);
        daily.SetBasics(100000);
        daily.SetFuel(150000);
    }

    // The day's consignments, as the side's supply run leaves them.
    void Stock()
    {
        for (ScenSupplyEntryPoint* point : points) {
            point->GetDump().SetAmmo(20000);
            point->GetDump().SetBasics(10000);
            point->GetDump().SetFuel(15000);
        }
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    ScenSide* side = nullptr;
    std::vector<ScenRealForce*> bases;
    std::vector<ScenSupplyEntryPoint*> points;
};

EntryPointWorld& TheEntryPointWorld()
{
    static EntryPointWorld* world = new EntryPointWorld();
    return *world;
}

void BM_BasesToEntryPoints(benchmark::State& state)
{
    EntryPointWorld& world = TheEntryPointWorld();
    CPodDatabase& db = world.builder->Database();
    int linked = 0;
    for (auto _ : state) {
        world.Stock();
        auto* allocation =
            static_cast<ScenBasesToSEPsAllocation*>(ScenBasesToSEPsAllocation::StaticClass().Create());
        db.Add(allocation);
        CPtr<ScenBasesToSEPsAllocation> keep(allocation);
        allocation->AddForces(ScenAllocation::ForceList(world.bases.begin(), world.bases.end()));
        allocation->SetSide(world.side);
        allocation->SetDay(1);
        allocation->Setup(nullptr);
        allocation->Run(true);
        benchmark::DoNotOptimize(allocation->GetAmmoRatio());
        benchmark::DoNotOptimize(allocation->GetBasicsRatio());
        benchmark::DoNotOptimize(allocation->GetFuelRatio());
        allocation->Delete();
        linked = 0;
        for (ScenSupplyEntryPoint* point : world.points)
            linked += point->GetForceCount();
    }
    if (linked == 0)
        state.SkipWithError("no base was linked to an entry point");
    state.counters["linked"] = linked;
}
BENCHMARK(BM_BasesToEntryPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
