/*
 * Holds the state of one leg of a supply run, its stored form and its withdrawal. The units and
 * the request are referred to by ID pointers, while the column, cargo and route belong to the
 * event and are copied in. Each setter marks the event changed; edits made through the non-const
 * getters do not do so by themselves.
 */
#include "simulation/ScenSupplyTransportEvent.h"

#include "ai/intel/FPRouteOutput.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenTransportColumn.h"

POD_IMPLEMENT_CLASS(ScenSupplyTransportEvent, ScenEvent)

ScenSupplyTransportEvent::ScenSupplyTransportEvent()
    : m_column(std::make_unique<ScenTransportColumn>()), m_cargo(std::make_unique<ScenDump>()),
      m_route(std::make_unique<FPRouteOutput>())
{
}

ScenSupplyTransportEvent::~ScenSupplyTransportEvent() = default;

void ScenSupplyTransportEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(m_owner);
    archive.TransferObject(m_origin);
    archive.TransferObject(m_destination);
    // These parts are transferred in place, which relies on the constructor having created them.
    archive.TransferObject(*m_column);
    archive.TransferObject(*m_cargo);
    archive.TransferObject(m_request);
    archive.TransferObject(*m_route);
    if (archive.GetVersion() < kDestinationPointVersion) {
        // Older data has a flag here. It is read and thrown away so that the stream stays aligned,
        // and the destination point keeps its value, Null in a new event.
        bool dropped = false;
        archive.Transfer(dropped);
    } else {
        archive.TransferObject(m_destinationPoint);
    }
}

void ScenSupplyTransportEvent::Cancel()
{
    // Removing the run may drop a reference to this event, and the base Cancel must still run on a
    // live object.
    CPtr<ScenSupplyTransportEvent> keep(GetReferenceCount() > 0 ? this : nullptr);
    // The depot lets go of the run first; an event it does not list skips this step.
    if (ScenRealForce* owner = m_owner.Get())
        if (owner->GetDepot()->HasRun(this))
            owner->GetDepot()->RemoveRun(this);
    ScenEvent::Cancel();
}

ScenRealForce* ScenSupplyTransportEvent::GetOwner() const
{
    return m_owner.Get();
}

void ScenSupplyTransportEvent::SetOwner(ScenRealForce* owner)
{
    m_owner.Set(owner);
    SetChanged();
}

ScenRealForce* ScenSupplyTransportEvent::GetOriginUnit() const
{
    return m_origin.Get();
}

void ScenSupplyTransportEvent::SetOriginUnit(ScenRealForce* origin)
{
    m_origin.Set(origin);
    SetChanged();
}

ScenRealForce* ScenSupplyTransportEvent::GetDestinationUnit() const
{
    return m_destination.Get();
}

void ScenSupplyTransportEvent::SetDestinationUnit(ScenRealForce* destination)
{
    m_destination.Set(destination);
    SetChanged();
}

ScenResupplyRequest* ScenSupplyTransportEvent::GetRequest() const
{
    return m_request.Get();
}

void ScenSupplyTransportEvent::SetRequest(ScenResupplyRequest* request)
{
    m_request.Set(request);
    SetChanged();
}

// Copies into the event's own column, so references from GetColumn stay valid and the caller keeps
// its object.
void ScenSupplyTransportEvent::SetColumn(const ScenTransportColumn& column)
{
    *m_column = column;
    SetChanged();
}

void ScenSupplyTransportEvent::SetCargo(const ScenDump& cargo)
{
    *m_cargo = cargo;
    SetChanged();
}

void ScenSupplyTransportEvent::SetRoute(const FPRouteOutput& route)
{
    m_route->Reset();
    *m_route = route;
    SetChanged();
}

void ScenSupplyTransportEvent::SetDestinationPoint(const ZRPoint<int32_t>& point)
{
    m_destinationPoint = point;
    SetChanged();
}
