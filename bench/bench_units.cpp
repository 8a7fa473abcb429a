// Units of a 2,000-unit side: the holdings recount of every unit, the deletion
// of a 500-unit subtree (each unit with its commander, op plan, two force groups
// and intelligence copy), the staff efficiency and orders delay of every
// headquarters, storing and loading every unit through a memory archive, and
// fitting every unit's holdings to its strength; the values of a 1,000-unit
// force group recomputed; a minute of condition steps for every unit, and one
// unit detached from the forces of a side whose companies all plan.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ForceGroupValues.h"
#include "session/game/GNMemoryNetArchive.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using BenchDocument = scentest::TestDocument;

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

    // Every company plans a current mission for itself and its five units: a
    // Move task each, with its pending step, in force groups of their own.
    void GiveTasks()
    {
        for (size_t i = 0; i < units.size(); ++i) {
            ScenRealForce* unit = units[i];
            unit->SetStatus(0);
            unit->SetLocation(ZRPoint<int32_t>(1000 + int32_t(i % 50) * 400, 1000 + int32_t(i / 50) * 400));
        }
        for (ScenRealForce* company : units) {
            if (company->GetEstabForce() != estab.alliedInfantry)
                continue;
            ScenMissionPlan* plan = Add(new ScenMissionPlan());
            plan->SetStatus(ScenMissionPlan::kCurrent);
            plan->SetObjectiveTask(NewTask(kTaskHold));
            plan->SetMissionTask(NewTask(kTaskHold));
            company->GetOpPlan()->AddMissionPlan(plan);
            ScenForceGroup* groups[3] = {Add(new ScenForceGroup()), Add(new ScenForceGroup()),
                                         Add(new ScenForceGroup())};
            for (ScenForceGroup* group : groups)
                group->SetRootForceWithMatchingSubordinates(company);
            plan->SetTotalForceGroup(groups[0]);
            plan->SetCoreForceGroup(groups[1]);
            plan->SetMainForceGroup(groups[2]);
            for (const CPodIDPtr<ScenRealForce>& entry : company->GetSubordinates()) {
                ScenRealForce* unit = entry.Get();
                ScenTask* task = NewTask(kTaskMove);
                task->SetTaskClass(kTaskClassPlan);
                task->SetStatus(kTaskCurrent);
                ScenForceGroup* group = Add(new ScenForceGroup());
                group->SetRootForce(unit);
                task->SetForceGroup(group);
                task->SetAssigner(company);
                plan->AddPlanTask(task);
                unit->SetCurrentTask(task);
                task->SetTaskEvent(Add(new ScenReassessTaskEvent()));
            }
        }
    }

    ScenTask* NewTask(int type)
    {
        ScenTask* task = ScenTask::Create(db);
        task->SetType(type);
        return task;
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

// One minute of condition steps for every unit: each on a task with a pending
// step, stepping its fatigue, morale, the three checks and its suppression.
void BM_ConditionMinute2000(benchmark::State& state)
{
    BenchSide side;
    side.GiveTasks();
    ZRRandom::SetSeed(4242);
    for (auto _ : state) {
        int held = 0;
        for (ScenRealForce* unit : side.units) {
            unit->UpdateFatigue(CPodFloat(0.5));
            unit->StepMorale();
            held += unit->PassesSuppressionCheck(CPodFloat(0.5));
            held += unit->PassesFatigueCheck(CPodFloat(0.5));
            held += unit->PassesMoraleCheck();
            unit->RecoverSuppression(CPodFloat(0.5));
        }
        benchmark::DoNotOptimize(held);
    }
    state.counters["units"] = static_cast<double>(side.units.size());
}
BENCHMARK(BM_ConditionMinute2000)->Unit(benchmark::kMillisecond);

// One unit leaves its company: every mission plan and force group of the
// scenario is searched and the company's plan repaired.
void BM_DetachFromForces2000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<BenchSide>();
        side->GiveTasks();
        side->own->SetWholeSideForceGroup(side->Add(new ScenForceGroup()));
        side->own->SetOnMapForceGroup(side->Add(new ScenForceGroup()));
        side->own->BuildWholeSideForceGroup(false);
        side->own->BuildOnMapForceGroup();
        ScenRealForce* unit = side->units[side->units.size() / 2 + 1];
        state.ResumeTiming();
        unit->DetachFromForces(unit->GetPersonnel(), false, nullptr);
        state.PauseTiming();
        benchmark::DoNotOptimize(side->own->GetOnMapRootForce());
        side.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DetachFromForces2000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
