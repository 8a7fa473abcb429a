#include "simulation/ScenTaskEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenTaskEvent, ScenEvent)

ScenTaskEvent::ScenTaskEvent() = default;

ScenTaskEvent::~ScenTaskEvent() = default;

void ScenTaskEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(task);
    archive.Transfer(orderingValue);
    if (archive.GetVersion() >= kUnitAheadVersion)
        archive.TransferObject(unitAhead);
}

ScenTask* ScenTaskEvent::GetTask() const { return task.Get(); }

ScenRealForce* ScenTaskEvent::GetUnitAhead() const { return unitAhead.Get(); }

void ScenTaskEvent::SetUnitAhead(ScenRealForce* unit)
{
    unitAhead = unit;
    SetChanged();
}

ScenRealForce* ScenTaskEvent::GetForce() const
{
    ScenTask* owner = task.Get();
    return owner ? owner->GetForce() : nullptr;
}

void ScenTaskEvent::SetTask(ScenTask* newTask)
{
    task = newTask;
    SetChanged();
}

void ScenTaskEvent::SetOrderingValue(CPodFloat value)
{
    orderingValue = value;
    SetChanged();
}
