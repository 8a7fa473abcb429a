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
    if (ScenSide* arriving = side.Get())
        arriving->OnAirStrikeArrival(*this);
}

ScenSide* ScenCASArrivalEvent::GetSide() const { return side.Get(); }

void ScenCASArrivalEvent::SetSide(ScenSide* newSide)
{
    side = newSide;
    SetChanged();
}
