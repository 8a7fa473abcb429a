// The group requirement of a base with 1,000 drawing units, 20 of them
// sub-bases with ten drawing units of their own; the resupply needs of 1,000
// units short of each of their eight kinds of ammunition.
#include <benchmark/benchmark.h>

#include <vector>

#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "support/EstabFixture.h"

namespace {

// The sub-bases count among these: 20 sub-bases and 980 line units draw on the base directly. With
// the 200 units below the sub-bases, 1,180 line units are involved.
constexpr int kDrawingUnits = 1000;
constexpr int kSubBases = 20;
constexpr int kUnitsPerSubBase = 10;

struct Bases {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    ScenRealForce* base = nullptr;

    // Makes a unit at its type's full personnel. The database takes it before the local CPtr goes,
    // so the raw pointer returned stays usable.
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
        // The types are dealt out in turn. The ten units of a sub-base come to three infantry,
        // three artillery, two armour and two mortars; the base's own 980 come to 245 of each.
        EstabForce* lines[] = {estab.axisInfantry, estab.axisArtillery, estab.axisArmour, estab.axisMortars};
        for (int i = 0; i < kSubBases; ++i) {
            ScenRealForce* subBase = Make(estab.axisSupply);
            base->GetDepot()->AddDrawingUnit(subBase);
            for (int j = 0; j < kUnitsPerSubBase; ++j)
                subBase->GetDepot()->AddDrawingUnit(Make(lines[j % 4]));
        }
        // Starts at 20, not 0, because the sub-bases already fill the first 20 places.
        for (int i = kSubBases; i < kDrawingUnits; ++i)
            base->GetDepot()->AddDrawingUnit(Make(lines[i % 4]));
    }
};

Bases& TheBases()
{
    // Built at the first call and never deleted, so repeated runs share it and no teardown happens
    // at exit.
    static Bases* bases = new Bases();
    return *bases;
}

void BM_AddGroupRequirement(benchmark::State& state)
{
    Bases& bases = TheBases();
    const ScenDepot& depot = *bases.base->GetDepot();
    // Checks the setup before timing: if units had not been taken on, the loop would report a fast
    // but meaningless figure. The return is needed, since SkipWithError does not leave the
    // function.
    if (depot.GetDrawingUnitCount() != kDrawingUnits || depot.CountDrawingSubBases() != kSubBases) {
        state.SkipWithError("the base does not hold its drawing units");
        return;
    }
    for (auto _ : state) {
        // A new dump for each pass, so that one pass's requirement is not added on top of the
        // last.
        ScenDump dump;
        depot.AddGroupRequirement(dump, CPodFloat(5), CPodFloat(5), CPodFloat(5));
        benchmark::DoNotOptimize(dump.GetTotalStock());
    }
}
BENCHMARK(BM_AddGroupRequirement)->Unit(benchmark::kMicrosecond);

constexpr int kNeedyUnits = 1000;
constexpr int kAmmoKinds = 8;

// Holdings in the establishment's order, as a unit made from its type holds them.
struct NeedyUnits {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    std::vector<ScenRealForce*> units;

    NeedyUnits()
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        // All the units share this one type, so its eight ammunition lines, from 1,000 to 1,700
        // rounds, are set once, before any unit is made.
        EstabForce* type = estab.axisInfantry;
        std::vector<EstabAmmo*> kinds;
        for (int i = 0; i < kAmmoKinds; ++i) {
            CPtr<EstabAmmo> ammo(new EstabAmmo());
            db.Add(ammo);
            ammo->SetMinOrderQty(10);
            ammo->SetMinOrderWeight(CPodFloat(2));
            type->SetUnitAmmo(ammo, 1000 + 100 * i);
            kinds.push_back(ammo);
        }
        for (int i = 0; i < kNeedyUnits; ++i) {
            CPtr<ScenRealForce> unit(new ScenRealForce());
            db.Add(unit);
            unit->SetEstab(type);
            unit->SetPersonnel(type->GetPersonnel());
            // Holdings vary from 600 to 606, below even the smallest establishment line of 1,000,
            // so every unit is short of every kind. Unit 5, for example, holds 601 of kind 3
            // against 1,300.
            for (int k = 0; k < kAmmoKinds; ++k)
                unit->AddAmmoHolding(ScenUnitAmmo(kinds[size_t(k)], 600 + (i + k) % 7));
            unit->SetSmallArmLevel(CPodFloat(1));
            units.push_back(unit);
        }
    }
};

void BM_UnitResupplyNeeds(benchmark::State& state)
{
    static NeedyUnits* needy = new NeedyUnits();
    for (auto _ : state) {
        int64_t total = 0;
        ScenDump need;
        // One dump serves all the units of a pass; its ammunition is read after each unit, so that
        // every result is used.
        for (ScenRealForce* unit : needy->units) {
            unit->ComputeResupplyNeed(need, CPodFloat(1), CPodFloat(1), CPodFloat(1));
            total += need.GetAmmo();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_UnitResupplyNeeds)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
