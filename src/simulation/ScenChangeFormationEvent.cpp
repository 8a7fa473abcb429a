/*
 * Gives a unit a new formation and then charges it the cohesion cost of a facing change, borrowed
 * from that event's static routine.
 */
#include "simulation/ScenChangeFormationEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenChangeFacingEvent.h"

POD_IMPLEMENT_CLASS(ScenChangeFormationEvent, ScenEvent)

ScenChangeFormationEvent::ScenChangeFormationEvent() = default;

ScenChangeFormationEvent::~ScenChangeFormationEvent() = default;

void ScenChangeFormationEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
    archive.TransferAsByte(formationType);
}

void ScenChangeFormationEvent::Cancel()
{
    // The event holds itself here because RemoveEvent may release it before the base Cancel runs.
    CPtr<ScenChangeFormationEvent> self(this);
    if (ScenRealForce* force = unit.Get())
        force->RemoveEvent(this);
    ScenEvent::Cancel();
}

void ScenChangeFormationEvent::Process()
{
    ScenRealForce* force = unit.Get();
    if (!force)
        return;
    force->SetFormationType(formationType);
    // Unlike a facing change, the cost does not depend on deployment: an undeployed unit pays too,
    // and only a current task of reorganisation spares it.
    if (force->GetCurrentTaskType() != kTaskReorg)
        ScenChangeFacingEvent::ApplyChangeCost(*force);
}

ScenRealForce* ScenChangeFormationEvent::GetUnit() const { return unit.Get(); }

void ScenChangeFormationEvent::SetUnit(ScenRealForce* newUnit) { BindUnit(unit, newUnit); }

void ScenChangeFormationEvent::SetFormationType(int32_t type)
{
    formationType = type;
    SetChanged();
}
