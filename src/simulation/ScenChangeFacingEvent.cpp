/*
 * Sets a unit's facing when the event is processed and then, at a deployment value of 2 or more,
 * takes a tenth of its cohesion through a static cost routine that needs only the unit.
 */
#include "simulation/ScenChangeFacingEvent.h"

#include <algorithm>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenChangeFacingEvent, ScenEvent)

ScenChangeFacingEvent::ScenChangeFacingEvent() = default;

ScenChangeFacingEvent::~ScenChangeFacingEvent() = default;

void ScenChangeFacingEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
    archive.Transfer(facing);
}

void ScenChangeFacingEvent::Cancel()
{
    // The local reference keeps this event alive if RemoveEvent drops another one, since the base
    // Cancel still has to run on it.
    CPtr<ScenChangeFacingEvent> self(this);
    if (ScenRealForce* force = unit.Get())
        force->RemoveEvent(this);
    ScenEvent::Cancel();
}

void ScenChangeFacingEvent::ApplyChangeCost(ScenRealForce& force)
{
    // The cut is relative, not a fixed step: 0.8 becomes 0.72, and a second change takes it to
    // 0.648.
    const CPodFloat cohesion = force.GetCohesion() * CPodFloat(0.9);
    force.SetCohesion(std::clamp(cohesion, CPodFloat(0), CPodFloat(1)));
}

void ScenChangeFacingEvent::Process()
{
    ScenRealForce* force = unit.Get();
    if (!force)
        return;
    force->SetFacing(facing);
    // Undeployed units and units only taking cover turn freely.
    if (force->GetDeployment() >= 2)
        ApplyChangeCost(*force);
}

ScenRealForce* ScenChangeFacingEvent::GetUnit() const { return unit.Get(); }

void ScenChangeFacingEvent::SetUnit(ScenRealForce* newUnit) { BindUnit(unit, newUnit); }

void ScenChangeFacingEvent::SetFacing(CPodFloat newFacing)
{
    facing = newFacing;
    SetChanged();
}
