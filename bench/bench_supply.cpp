// A side's supply on a generated 40 x 40 km map: the determination of 20
// bases with 1,000 units drawing on them, route searches included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "estab/EstabVehicle.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

constexpr int32_t kSupplyMapSize = 40000;
constexpr int kBases = 20;
constexpr int kUnits = 1000;

// One side: a headquarters, 20 bases spread over the map and the rest of its
// 1,000 units around them, every unit short of basic supplies.
struct SupplySide {
    SupplySide()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        // The fixture's trucks carry men only; these carry supplies too.
        estab.truck->SetPayloadCapacity(CPodFloat(3000));
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime now = scentest::At(1944, 6, 6, 18, 0);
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
        for (int i = kBases + 1; i < kUnits; ++i) {
            ScenRealForce* base = bases[size_t(i % kBases)];
            const P at = base->GetLocation();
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
            base->ClearEquipmentHoldings();
            base->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 60));
            base->RecountHoldings();
            depot.GetDump().SetAmmo(50000);
            depot.GetDump().SetBasics(50000);
            depot.GetDump().SetFuel(50000);
        }
        for (ScenRealForce* unit : units)
            unit->SetBasicsQuantity(CPodFloat(0));
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    ScenSide* side = nullptr;
    ScenRealForce* top = nullptr;
    std::vector<ScenRealForce*> bases;
    std::vector<ScenRealForce*> units;
};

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
        for (ScenRealForce* base : supply.bases) {
            runs += base->GetDepot()->GetSupplyRunCount();
            requests += base->GetDepot()->GetRequestCount();
        }
        state.ResumeTiming();
    }
    state.counters["runs"] = benchmark::Counter(double(runs), benchmark::Counter::kAvgIterations);
    state.counters["requests"] = benchmark::Counter(double(requests), benchmark::Counter::kAvgIterations);
    if (runs == 0)
        state.SkipWithError("no base despatched a column");
}

BENCHMARK(BM_SideDetermination)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
