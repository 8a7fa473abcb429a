// Fire among 5,000 units on the map: 200 fire steps by infantry at the enemy
// company in front of it, and 50 bombardments by batteries whose beaten zones
// fall on the enemy line; the targets are restored between rounds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "display/animation/HeadlessAnimation.h"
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
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenBombardEvent.h"
#include "simulation/ScenFireEvent.h"
#include "support/EstabFixture.h"

namespace {

// Two sides of 2,500 units each in facing lines 500 apart, 50 units a row.
struct FireWorld {
    FireWorld()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
        RegisterMapClasses();
        RegisterScenarioClasses();
        estab = estabfixture::BuildSmallEstab(db);
        FPAnimation::SetInstance(std::make_unique<HeadlessAnimation>(false));
        scenario = new ScenScenario();
        db.Add(scenario);
        for (int n = 0; n < 13; ++n)
            if (estab.formations[n])
                scenario->SetFormationEffects(n, estab.formations[n]);
        scenario->SetCurrentTime(ZRDateTime(1000000));
        allies = Add(new ScenSide());
        axis = Add(new ScenSide());
        allies->SetEstabSide(estab.allies);
        axis->SetEstabSide(estab.axis);
        allies->SetOpposingSide(axis);
        axis->SetOpposingSide(allies);
        ScenRealForce* alliedTop = MakeUnit(nullptr, allies, estab.alliedDivisionHQ, {500, 500});
        ScenRealForce* axisTop = MakeUnit(nullptr, axis, estab.axisDivisionHQ, {500, 40000});
        for (int i = 0; i < 2499; ++i) {
            const ZRPoint<int32_t> own(1000 + (i % 50) * 500, 10000 - (i / 50) * 300);
            const ZRPoint<int32_t> their(1000 + (i % 50) * 500, 10500 + (i / 50) * 300);
            ScenRealForce* ally = MakeUnit(alliedTop, allies, i % 50 == 7 ? estab.alliedSPArtillery : estab.alliedInfantry, own);
            ScenRealForce* enemy = MakeUnit(axisTop, axis, estab.axisInfantry, their);
            enemy->SetFacing(ZRPi);
            targets.push_back(enemy);
            if (fires.size() < 200 && i % 50 != 7)
                fires.push_back(MakeFire(ally, enemy));
            if (bombards.size() < 50 && i % 50 == 7)
                bombards.push_back(MakeBombard(ally, their));
        }
    }

    template <class T>
    T* Add(T* object)
    {
        CPtr<T> hold(object);
        db.Add(object);
        return object;
    }

    ScenRealForce* MakeUnit(ScenRealForce* superior, ScenSide* side, EstabForce* type, const ZRPoint<int32_t>& at)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetEstab(type);
        if (superior)
            unit->InitialiseUnder(superior);
        else
            unit->InitialiseAtTop(side);
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        for (EstabAmmo* ammo : {estab.smallArmsAmmo, estab.heShell, estab.apShot})
            unit->AddAmmoHolding(ScenUnitAmmo(ammo, 1000000));
        unit->SetPersonnel(type->GetPersonnel());
        unit->SetStatus(0);
        unit->SetLocation(at);
        unit->SetFormationType(2);
        unit->SetUnitFrontage(400);
        unit->SetUnitDepth(200);
        unit->SetDeployment(2);
        return unit;
    }

    ScenTask* MakeTask(ScenRealForce* unit, int type, const ZRPoint<int32_t>& at)
    {
        ScenTask* task = ScenTask::Create(db);
        ScenForceGroup* group = Add(new ScenForceGroup());
        group->SetRootForce(unit);
        task->SetForceGroup(group);
        task->SetType(type);
        task->SetLocation(at);
        unit->SetCurrentTaskRef(task);
        return task;
    }

    ScenFireEvent* MakeFire(ScenRealForce* unit, ScenRealForce* enemy)
    {
        ScenFireEvent* event = Add(new ScenFireEvent());
        event->BindToTask(MakeTask(unit, kTaskFire, enemy->GetLocation()));
        event->SetTarget(enemy);
        event->SetTargetLocation(enemy->GetLocation());
        return event;
    }

    ScenBombardEvent* MakeBombard(ScenRealForce* unit, const ZRPoint<int32_t>& aim)
    {
        ScenBombardEvent* event = Add(new ScenBombardEvent());
        event->BindToTask(MakeTask(unit, kTaskBombard, aim));
        return event;
    }

    void Restore()
    {
        for (ScenRealForce* unit : targets) {
            unit->SetPersonnel(unit->GetEstabForce()->GetPersonnel());
            unit->SetSuppression(CPodFloat());
            unit->SetCohesion(CPodFloat(0.8));
        }
    }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
    CPtr<ScenScenario> scenario;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    std::vector<ScenRealForce*> targets;
    std::vector<ScenFireEvent*> fires;
    std::vector<ScenBombardEvent*> bombards;
};

void BM_FireAndBombard(benchmark::State& state)
{
    FireWorld world;
    ZRRandom::SetSeed(2024);
    for (auto _ : state) {
        state.PauseTiming();
        world.Restore();
        state.ResumeTiming();
        for (ScenFireEvent* event : world.fires)
            event->ExecuteStep();
        for (ScenBombardEvent* event : world.bombards)
            event->ExecuteStep();
    }
    state.counters["fires"] = double(world.fires.size());
    state.counters["bombards"] = double(world.bombards.size());
}
BENCHMARK(BM_FireAndBombard)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
