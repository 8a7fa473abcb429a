// A side's supply on a generated 40 x 40 km map, route searches included: the
// determination of 20 bases with 1,000 units drawing on them, and the daily
// allocation of the 20 bases to 10 supply entry points.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/intel/ScenBasesToSEPsAllocation.h"
#include "estab/EstabVehicle.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// Times two pieces of a side's supply work with Google Benchmark, each on a scenario built once on
// a generated map. The first world puts its units under supply bases and is put back to the same
// shortage, outside the timing, before each daily determination. The second hangs its units on
// bases as drawing units and times a complete allocation of those bases to entry points, from
// restocking the points to counting the links. Both benchmarks report an error when the measured
// call produced nothing, so an idle run cannot pass for a fast one.
constexpr int32_t kSupplyMapSize = 40000;
constexpr int kBases = 20;
// Counts the headquarters and the bases too, which leaves 1000 - 1 - 20 = 979 units to be
// supplied.
constexpr int kUnits = 1000;

// One side: a headquarters, 20 bases spread over the map and the rest of its
// 1,000 units around them, every unit short of basic supplies.
struct SupplySide {
    // Builds only the lasting part of the world. The dumps are filled and the units emptied in
    // Reset, so Reset has to run before the first determination.
    SupplySide()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        // The fixture's trucks carry men only; these carry supplies too.
        estab.truck->SetPayloadCapacity(CPodFloat(3000));
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime now = scentest::At(1944, 6, 6, 18, 0);
        // Durations are in minutes: the scenario runs from 17:00 on 6 June to 18:00 on 8 June, and
        // the clock is set one hour in.
        builder->Settings("Supply", now - ZRDuration(60), now + ZRDuration(2 * 1440));
        builder->Root().SetCurrentTime(now);
        scentest::AttachMap(builder->Root(), scentest::GeneratedMap(kSupplyMapSize));
        CPodDatabase& db = builder->Database();
        side = scentest::AddSide(db, estab.axis);
        ScenSide* enemy = scentest::AddSide(db, estab.allies);
        scentest::SetOpponents(*side, *enemy);
        side->InitialiseIntelGrids();
        enemy->InitialiseIntelGrids();
        // The day's supply record lets the determination run.
        scentest::SizeToScenarioDays(*side);
        builder->Root().SetAirDay(1);
        // A fixed seed repeats the same sequence of draws from run to run, so timings stay
        // comparable. An extra draw put in ahead of others would move everything placed after it.
        scentest::FixedDraw draw(31);
        top = scentest::AddTopUnit(*side, estab.axisDivisionHQ, P(20000, 20000));
        for (int i = 0; i < kBases; ++i) {
            ScenRealForce* base = scentest::AddUnitUnder(
                *top, estab.axisSupply, P(2000 + draw.Below(36000), 2000 + draw.Below(36000)));
            base->InitialiseOwnDepot();
            // Enough men to crew columns beyond the 50 a base keeps; at that
            // strength it holds back 30 of its trucks.
            base->SetPersonnel(300);
            base->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 60));
            base->RecountHoldings();
            base->SetDeployment(2);
            bases.push_back(base);
        }
        EstabForce* lines[] = {estab.axisInfantry, estab.axisArmour, estab.axisMortars, estab.axisArtillery};
        // Starts at 21 because the headquarters and the 20 bases already count towards kUnits.
        // Base 0 receives 48 units (40, 60 up to 980) and the other bases 49 each, 979 in all.
        for (int i = kBases + 1; i < kUnits; ++i) {
            ScenRealForce* base = bases[size_t(i % kBases)];
            // Bases lie at least 2000 m in from the low edges and units at most 1500 m from their
            // base, so a unit such as one at 2000 - 1500 = 500 is still on the map.
            const P at = base->GetLocation();
            // As 20 is a multiple of 4, all the units of one base are of one type: base 5 gets
            // units 25, 45, 65 and so on, each with i % 4 == 1, hence armour.
            units.push_back(scentest::AddUnitUnder(
                *base, lines[i % 4], P(at.GetX() - 1500 + draw.Below(3000), at.GetY() - 1500 + draw.Below(3000))));
        }
        BuildOnMapGroup();
    }

    // The on-map group is built once every unit is placed.
    void BuildOnMapGroup() { side->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(top); }

    // Every base back to full stock with no requests or runs, every unit short.
    void Reset()
    {
        for (ScenRealForce* base : bases) {
            ScenDepot& depot = *base->GetDepot();
            // The loop works on a copy, so it stays valid if cancelling a run changes the depot's
            // own list. The check of each entry covers a run that is already gone by its turn. The
            // requests below are handled the same way.
            const std::vector<CPodIDPtr<ScenSupplyTransportEvent>> runs(depot.GetSupplyRuns().begin(),
                                                                         depot.GetSupplyRuns().end());
            for (const auto& run : runs)
                if (run.Get())
                    run.Get()->Cancel();
            const std::vector<CPodIDPtr<ScenResupplyRequest>> requests(depot.GetRequests().begin(),
                                                                        depot.GetRequests().end());
            for (const auto& request : requests)
                if (request.Get())
                    request.Get()->Delete();
            // The columns' men and trucks come home.
            base->SetPersonnel(300);
            // Cleared first so that each round starts from exactly 60 trucks; adding alone would
            // pile another 60 on top of what is left. This comes after the runs are cancelled, so
            // whatever cancelling does to men and trucks is overwritten.
            base->ClearEquipmentHoldings();
            base->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 60));
            base->RecountHoldings();
            depot.GetDump().SetAmmo(50000);
            depot.GetDump().SetBasics(50000);
            depot.GetDump().SetFuel(50000);
        }
        // Covers the 979 line units only; the headquarters and the bases are not in this list.
        for (ScenRealForce* unit : units)
            unit->SetBasicsQuantity(CPodFloat(0));
    }

    // Declared first, so it is constructed before the members that are built from it or point to
    // it, and would be destroyed after them.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    ScenSide* side = nullptr;
    ScenRealForce* top = nullptr;
    std::vector<ScenRealForce*> bases;
    std::vector<ScenRealForce*> units;
};

// Builds the world on the first call and shares it from then on, because the library may call a
// benchmark function several times while it settles the iteration count. The object is never
// deleted, so no teardown runs at exit.
SupplySide& TheSupplySide()
{
    static SupplySide* supply = new SupplySide();
    return *supply;
}

void BM_SideDetermination(benchmark::State& state)
{
    SupplySide& supply = TheSupplySide();
    int64_t runs = 0;
    int64_t requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        supply.Reset();
        state.ResumeTiming();
        supply.side->DetermineDailyResupply();
        state.PauseTiming();
        // Counted with the clock stopped, and before the next Reset cancels the runs and deletes
        // the requests.
        for (ScenRealForce* base : supply.bases) {
            runs += base->GetDepot()->GetSupplyRunCount();
            requests += base->GetDepot()->GetRequestCount();
        }
        state.ResumeTiming();
    }
    // The totals grow over all iterations and kAvgIterations divides them again: 200 runs in 5
    // iterations are shown as 40.
    state.counters["runs"] = benchmark::Counter(double(runs), benchmark::Counter::kAvgIterations);
    state.counters["requests"] = benchmark::Counter(double(requests), benchmark::Counter::kAvgIterations);
    if (runs == 0)
        state.SkipWithError("no base despatched a column");
}

BENCHMARK(BM_SideDetermination)->Unit(benchmark::kMillisecond);



constexpr int32_t kEntryMapSize = 40000;
constexpr int kEntryBases = 20;
constexpr int kEntryPoints = 10;
// Line units only, unlike kUnits: the headquarters and the 20 bases come on top, making 1,021
// forces.
constexpr int kEntryUnits = 1000;

// A world for the allocation alone. Here the units stand directly under the headquarters, anywhere
// on the map, and are tied to their bases only by supply.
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
        // Captures the draw by reference, so every call moves the one sequence on and gives a new
        // place. The margin of 2000 m keeps places off the map's edges.
        const auto anywhere = [&] { return P(2000 + draw.Below(kEntryMapSize - 4000), 2000 + draw.Below(kEntryMapSize - 4000)); };
        ScenRealForce* top = scentest::AddTopUnit(*side, estab.axisDivisionHQ, anywhere());
        for (int i = 0; i < kEntryBases; ++i)
            bases.push_back(scentest::AddUnitUnder(*top, estab.axisSupply, anywhere()));
        EstabForce* lines[] = {estab.axisInfantry, estab.axisArtillery, estab.axisArmour, estab.axisMortars};
        for (int i = 0; i < kEntryUnits; ++i) {
            ScenRealForce* unit = scentest::AddUnitUnder(*top, lines[i % 4], anywhere());
            ScenRealForce* base = bases[size_t(i % kEntryBases)];
            // The link is made from both ends: the unit names its base, and the base's depot lists
            // the unit. Each base ends up with 1000 / 20 = 50 drawing units, all of one type since
            // 4 divides 20.
            unit->SetSupplyBase(base);
            base->GetDepot()->AddDrawingUnit(unit);
        }
        // Every fourth base draws from the one before it.
        for (int i = 1; i < kEntryBases; i += 4)
            bases[size_t(i)]->SetSupplyBase(bases[size_t(i - 1)]);
        // Runs after all the forces have been added, so that the groups are built from the
        // complete side. The enemy has no units but gets its groups and grids as well.
        for (ScenSide* each : {side, enemy}) {
            each->BuildWholeSideForceGroup(false);
            each->BuildOnMapForceGroup();
            each->ResizeControlGrid(map.GetMap());
            each->InitialiseIntelGrids();
            scentest::SizeToScenarioDays(*each);
        }
        builder->Root().SetAirDay(1);
        for (int i = 0; i < kEntryPoints; ++i) {
            // Even points lie 500 m in from the low x edge and odd ones 500 m in from the high
            // one, stepping up the map by 3600: point 0 is at (500, 2000), point 9 at (39500,
            // 34400).
            const P at = i % 2 == 0 ? P(500, 2000 + i * 3600) : P(kEntryMapSize - 500, 2000 + i * 3600);
            ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*side, "Road", at);
            // The second value cycles through 1, 2 and 3, so the points are not all alike.
            point->SetDailyPriority(1, 1 + i % 3);
            points.push_back(point);
        }
        ScenDump& daily = side->GetDailySupplyDump();
        // These totals match what Stock lays out over the 10 points: 10 x 20000 ammo, 10 x 10000
        // basics and 10 x 15000 fuel. Change both together.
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
        // Nothing in this loop is paused, so restocking, creating and deleting the allocation and
        // counting the links are all part of the measured time.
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
        // Set back each time, so the counter shows the links after the last iteration and not a
        // sum. They are read from the points, after the allocation has been deleted.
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
