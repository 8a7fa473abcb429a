/*
 * Builds a small fight on the base scenario: SetUp installs a recorder as the shared animation,
 * then places one unit under each side's top. A test arms a unit, then asks for a fire or bombard
 * event, which comes bound to a fresh task. The events stay in db, so the raw pointers handed back
 * outlast the helpers' own references.
 */
#pragma once
// Two opposing units facing each other across open ground, a recording
// animation, and helpers that arm them and make their fire and bombard events.
#include <memory>

#include "SimFixture.h"
#include "display/animation/HeadlessAnimation.h"
#include "estab/EstabWeapon.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenBombardEvent.h"
#include "simulation/ScenFireEvent.h"

namespace simtest {

class CombatTest : public SimTest {
public:
    void SetUp() override
    {
        SimTest::SetUp();
        auto recorder = std::make_unique<HeadlessAnimation>(true);
        // Taken before the move below gives the recorder away.
        animation = recorder.get();
        FPAnimation::SetInstance(std::move(recorder));
        shooter = Place(MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn"), ZRPoint<int32_t>(5000, 5000));
        // Same x and 400 less in y than the shooter. Place resets the facing, so the turn has to
        // follow it.
        target = Place(MakeUnder(axisTop, estab.axisInfantry, "I. Btl"), ZRPoint<int32_t>(5000, 4600));
        // The target faces the shooter.
        target->SetFacing(ZRPi);
    }

    // The instance is shared beyond this object, so the next test must not inherit this recorder.
    void TearDown() override { FPAnimation::SetInstance(nullptr); }

    // Men and equipment of its establishment, in position.
    ScenRealForce* Place(ScenRealForce* unit, const ZRPoint<int32_t>& at)
    {
        EstabForce* type = unit->GetEstabForce();
        // Placing a unit a second time would otherwise add to what it already holds.
        unit->ClearEquipmentHoldings();
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->SetPersonnel(type->GetPersonnel());
        unit->RecountHoldings();
        unit->SetLocation(at);
        unit->SetFacing(CPodFloat());
        unit->SetFormationType(2);
        unit->SetUnitFrontage(400);
        unit->SetUnitDepth(200);
        unit->SetDeployment(2);
        return unit;
    }

    // Sets the quantity and does not top it up: arming with 50 and then 20 leaves 20.
    void Arm(ScenRealForce* unit, EstabAmmo* ammo, int32_t quantity)
    {
        if (unit->HasAmmo(ammo))
            unit->SetAmmoQuantity(ammo, quantity);
        else
            unit->AddAmmoHolding(ScenUnitAmmo(ammo, quantity));
    }

    // MakeTask also makes the new task the unit's current one, replacing the last. The point is
    // passed separately, so it may differ from where the enemy stands.
    ScenFireEvent* MakeFire(ScenRealForce* unit, ScenRealForce* enemy, const ZRPoint<int32_t>& at)
    {
        ScenTask* task = MakeTask(unit, kTaskFire);
        CPtr<ScenFireEvent> event(new ScenFireEvent());
        db.Add(event);
        event->BindToTask(task);
        event->SetTarget(enemy);
        event->SetTargetLocation(at);
        return event;
    }

    // The aim goes on the task before binding, whereas MakeFire puts its point on the event.
    ScenBombardEvent* MakeBombard(ScenRealForce* unit, const ZRPoint<int32_t>& aim)
    {
        ScenTask* task = MakeTask(unit, kTaskBombard);
        task->SetLocation(aim);
        CPtr<ScenBombardEvent> event(new ScenBombardEvent());
        db.Add(event);
        event->BindToTask(task);
        return event;
    }

    HeadlessAnimation* animation = nullptr;
    ScenRealForce* shooter = nullptr;
    ScenRealForce* target = nullptr;
};

} // namespace simtest
