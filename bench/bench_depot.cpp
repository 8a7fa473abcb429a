// The group requirement of a base with 1,000 drawing units, 20 of them
// sub-bases with ten drawing units of their own.
#include <benchmark/benchmark.h>

#include <vector>

#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "support/EstabFixture.h"

namespace {

constexpr int kDrawingUnits = 1000;
constexpr int kSubBases = 20;
constexpr int kUnitsPerSubBase = 10;

struct Bases {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    ScenRealForce* base = nullptr;

    ScenRealForce* Make(EstabForce* type)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        db.Add(unit);
        unit->SetEstab(type);
        unit->SetPersonnel(type->GetPersonnel());
        return unit;
    }

    Bases()
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        base = Make(estab.axisSupply);
        EstabForce* lines[] = {estab.axisInfantry, estab.axisArtillery, estab.axisArmour, estab.axisMortars};
        for (int i = 0; i < kSubBases; ++i) {
            ScenRealForce* subBase = Make(estab.axisSupply);
            base->GetDepot()->AddDrawingUnit(subBase);
            for (int j = 0; j < kUnitsPerSubBase; ++j)
                subBase->GetDepot()->AddDrawingUnit(Make(lines[j % 4]));
        }
        for (int i = kSubBases; i < kDrawingUnits; ++i)
            base->GetDepot()->AddDrawingUnit(Make(lines[i % 4]));
    }
};

Bases& TheBases()
{
    static Bases* bases = new Bases();
    return *bases;
}

void BM_AddGroupRequirement(benchmark::State& state)
{
    Bases& bases = TheBases();
    const ScenDepot& depot = *bases.base->GetDepot();
    if (depot.GetDrawingUnitCount() != kDrawingUnits || depot.CountDrawingSubBases() != kSubBases) {
        state.SkipWithError("the base does not hold its drawing units");
        return;
    }
    for (auto _ : state) {
        ScenDump dump;
        depot.AddGroupRequirement(dump, CPodFloat(5), CPodFloat(5), CPodFloat(5));
        benchmark::DoNotOptimize(dump.GetTotalStock());
    }
}
BENCHMARK(BM_AddGroupRequirement)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
