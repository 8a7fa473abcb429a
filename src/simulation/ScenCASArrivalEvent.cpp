/*
 * Hands itself to its side when processed, and does nothing if the side reference yields no side;
 * the side is transferred after the base event's data, so saving and loading share that one order.
 */
#include "simulation/ScenCASArrivalEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenSide.h"

POD_IMPLEMENT_CLASS(ScenCASArrivalEvent, ScenEvent)

ScenCASArrivalEvent::ScenCASArrivalEvent() = default;

ScenCASArrivalEvent::~ScenCASArrivalEvent() = default;

void ScenCASArrivalEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(side);
}

void ScenCASArrivalEvent::Process()
{
    if (ScenSide* owner = side.Get())
        owner->OnAirStrikeArrival(*this);
}

ScenSide* ScenCASArrivalEvent::GetSide() const { return side.Get(); }

void ScenCASArrivalEvent::SetSide(ScenSide* value)
{
    side.Set(value);
    SetChanged();
}
