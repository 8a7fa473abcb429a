#include "simulation/ScenSupplyArrivalEvent.h"

#include "ai/intel/FPRouteOutput.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

POD_IMPLEMENT_CLASS(ScenSupplyArrivalEvent, ScenEvent)

ScenSupplyArrivalEvent::ScenSupplyArrivalEvent()
    : cargo(std::make_unique<ScenDump>()), route(std::make_unique<FPRouteOutput>())
{
}

ScenSupplyArrivalEvent::~ScenSupplyArrivalEvent() = default;

void ScenSupplyArrivalEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(side);
    archive.TransferObject(entryPoint);
    archive.TransferObject(base);
    archive.TransferObject(*cargo);
    archive.TransferObject(*route);
    archive.Transfer(rerouted);
}

void ScenSupplyArrivalEvent::Process()
{
    ScenRealForce* receiver = base.Get();
    ScenDepot* depot = receiver ? receiver->GetDepot() : nullptr;
    if (!depot)
        return;
    depot->GetDump().Add(*cargo);
    receiver->SetChanged();
}

ScenSide* ScenSupplyArrivalEvent::GetSide() const { return side.Get(); }
ScenSupplyEntryPoint* ScenSupplyArrivalEvent::GetEntryPoint() const { return entryPoint.Get(); }
ScenRealForce* ScenSupplyArrivalEvent::GetBase() const { return base.Get(); }

void ScenSupplyArrivalEvent::SetSide(ScenSide* newSide)
{
    side = newSide;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetEntryPoint(ScenSupplyEntryPoint* point)
{
    entryPoint = point;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetBase(ScenRealForce* newBase)
{
    base = newBase;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetRoute(const FPRouteOutput& newRoute)
{
    route->Reset();
    *route = newRoute;
    SetChanged();
}

void ScenSupplyArrivalEvent::SetRerouted(bool flag)
{
    rerouted = flag;
    SetChanged();
}
