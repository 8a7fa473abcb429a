// Units of a 2,000-unit side: the holdings recount of every unit, the deletion
// of a 500-unit subtree (each unit with its commander, op plan, two force groups
// and intelligence copy), the staff efficiency and orders delay of every
// headquarters, storing and loading every unit through a memory archive, and
// fitting every unit's holdings to its strength; the values of a 1,000-unit
// force group recomputed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ForceGroupValues.h"
#include "session/game/GNMemoryNetArchive.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"

namespace {

class BenchDocument : public ScenarioDocument {
public:
    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
    CPodDatabase* GetEstabDatabase() override { return estab; }
    CPodDatabase* estab = nullptr;
};

// A side of 2,000 units: a top HQ, four divisions of 499 units each (a division HQ
// over 498 units in companies of six), and an opposing side that keeps the copies.
struct BenchSide {
    BenchSide()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
        RegisterMapClasses();
        RegisterScenarioClasses();
        estab = estabfixture::BuildSmallEstab(db);
        document.estab = &db;
        scenario = new ScenScenario();
        db.Add(scenario);
        own = Add(new ScenSide());
        enemy = Add(new ScenSide());
        own->SetEstabSide(estab.allies);
        enemy->SetEstabSide(estab.axis);
        own->SetOpposingSide(enemy);
        enemy->SetOpposingSide(own);
        top = MakeUnit(nullptr, estab.alliedDivisionHQ);
        for (int d = 0; d < 4; ++d) {
            ScenRealForce* division = MakeUnit(top, estab.alliedDivisionHQ);
            divisions.push_back(division);
            ScenRealForce* company = nullptr;
            for (int i = 0; i < 498; ++i) {
                if (i % 6 == 0)
                    company = MakeUnit(division, estab.alliedInfantry);
                else
                    MakeUnit(company, i % 2 ? estab.alliedArmour : estab.alliedSPArtillery);
            }
        }
        for (int i = 0; i < 3; ++i)
            MakeUnit(top, estab.alliedPlatoon);
    }

    template <class T>
    T* Add(T* object)
    {
        CPtr<T> hold(object);
        db.Add(object);
        return object;
    }

    ScenRealForce* MakeUnit(ScenRealForce* superior, EstabForce* type)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetEstab(type);
        if (superior)
            unit->InitialiseUnder(superior);
        else
            unit->InitialiseAtTop(own);
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        for (auto it = type->GetUnitAmmoIterator(); !it.AtEnd(); it.Next())
            unit->AddAmmoHolding(ScenUnitAmmo(it.Current().GetAmmo(), it.Current().GetQuantity()));
        unit->SetPersonnel(type->GetPersonnel());
        units.push_back(unit);
        return unit;
    }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
    BenchDocument document;
    CPtr<ScenScenario> scenario;
    ScenSide* own = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* top = nullptr;
    std::vector<ScenRealForce*> divisions;
    std::vector<ScenRealForce*> units;
};

void BM_RecountHoldings2000(benchmark::State& state)
{
    BenchSide side;
    for (auto _ : state) {
        for (ScenRealForce* unit : side.units)
            unit->RecountHoldings();
        benchmark::DoNotOptimize(side.units.back()->GetAmmoLevel());
    }
    state.counters["units"] = static_cast<double>(side.units.size());
}
BENCHMARK(BM_RecountHoldings2000)->Unit(benchmark::kMillisecond);

void BM_DeleteSubtree500(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<BenchSide>();
        ScenRealForce* division = side->divisions[1];
        state.ResumeTiming();
        division->Delete();
        state.PauseTiming();
        benchmark::DoNotOptimize(side->own->GetForces().size());
        side.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteSubtree500)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every headquarters on the map with its subordinates in its op-plan group, in
// a game whose orders take time.
void BM_StaffAndDelays2000(benchmark::State& state)
{
    BenchSide side;
    side.scenario->SetDelayFactor(CPodFloat(1));
    std::vector<ScenRealForce*> headquarters;
    for (ScenRealForce* unit : side.units) {
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        if (ScenRealForce* superior = unit->GetSuperForce())
            superior->GetOpPlanForceGroup()->AddChild(unit);
    }
    for (ScenRealForce* unit : side.units)
        if (unit->GetOpPlanForceGroup() && unit->GetOpPlanForceGroup()->GetChildCount() > 0)
            headquarters.push_back(unit);
    int64_t minutes = 0;
    for (auto _ : state) {
        for (ScenRealForce* hq : headquarters) {
            benchmark::DoNotOptimize(hq->GetStaffEfficiency());
            minutes += hq->GetUnitOrdersDelay(false).GetMinutes();
        }
    }
    benchmark::DoNotOptimize(minutes);
    state.counters["headquarters"] = static_cast<double>(headquarters.size());
    state.counters["delay_minutes"] = benchmark::Counter(double(minutes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StaffAndDelays2000)->Unit(benchmark::kMillisecond);

// A forced recomputation of the values of a whole 1,000-unit force group.
void BM_ForceGroupValues1000(benchmark::State& state)
{
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    RegisterScenarioClasses();
    CPodDatabase db;
    const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(db);
    CPtr<ScenScenario> scenario(new ScenScenario());
    db.Add(scenario);
    const scentest::LargeSide side = scentest::BuildLargeSide(db, estab, 1000, 1944);
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    db.Add(group);
    group->SetRootForceWithMatchingSubordinates(side.top);
    int32_t personnel = 0;
    for (auto _ : state)
        personnel = group->GetValues(true)->personnel;
    benchmark::DoNotOptimize(personnel);
    state.counters["units"] = static_cast<double>(group->GetValues()->unitCount);
}
BENCHMARK(BM_ForceGroupValues1000)->Unit(benchmark::kMicrosecond);

void BM_StoreAndLoad2000(benchmark::State& state)
{
    BenchSide side;
    std::vector<CPtr<ScenRealForce>> copies;
    for (size_t i = 0; i < side.units.size(); ++i)
        copies.emplace_back(new ScenRealForce());
    size_t bytesStored = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        {
            GNMemoryOutputNetWriteArchive out(bytes, 163);
            for (ScenRealForce* unit : side.units)
                out.TransferObject(*unit, &side.db);
        }
        GNMemoryInputNetReadArchive in(bytes, 163);
        for (CPtr<ScenRealForce>& copy : copies)
            in.TransferObject(*copy, &side.db);
        bytesStored = bytes.size();
        benchmark::DoNotOptimize(copies.back()->GetPersonnel());
    }
    state.counters["bytes"] = static_cast<double>(bytesStored);
}
BENCHMARK(BM_StoreAndLoad2000)->Unit(benchmark::kMillisecond);

void BM_FitHoldingsToStrength2000(benchmark::State& state)
{
    BenchSide side;
    // Every unit a fifth short of men, so that every step has work.
    for (ScenRealForce* unit : side.units) {
        unit->SetPersonnel(unit->GetPersonnel() * 4 / 5);
        unit->RecountHoldings();
    }
    for (auto _ : state) {
        for (ScenRealForce* unit : side.units)
            unit->FitHoldingsToStrength();
        benchmark::DoNotOptimize(side.units.back()->GetAmmoTotal());
    }
}
BENCHMARK(BM_FitHoldingsToStrength2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
