#include "simulation/ScenResupplyRequest.h"

#include "ai/intel/FPRouteOutput.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

POD_IMPLEMENT_CLASS(ScenResupplyRequest, CPodPersistent)

ScenResupplyRequest::ScenResupplyRequest()
    : m_cargo(std::make_unique<ScenDump>()), m_route(std::make_unique<FPRouteOutput>())
{
}

ScenResupplyRequest::~ScenResupplyRequest() = default;

void ScenResupplyRequest::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_location);
    archive.TransferObject(m_requestingUnit);
    archive.TransferObject(m_supplyingUnit);
    archive.Transfer(m_priority);
    archive.TransferObject(m_timeRequested);
    archive.TransferObject(m_timeDespatched);
    archive.TransferObject(m_timeDelivered);
    archive.TransferObject(*m_cargo);
    archive.TransferAsByte(m_status);
    if (archive.GetVersion() >= kKindAndRouteVersion) {
        archive.TransferAsByte(m_kind);
        archive.TransferObject(*m_route);
    }
    if (archive.GetVersion() >= kEntryPointVersion)
        archive.TransferObject(m_entryPoint);
}

void ScenResupplyRequest::Delete()
{
    CPtr<ScenResupplyRequest> keep(this);
    if (ScenRealForce* base = GetSupplyingUnit())
        if (base->GetDepot()->HasRequest(this))
            base->GetDepot()->RemoveRequest(this);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenResupplyRequest::SetLocation(const ZRPoint<int32_t>& location)
{
    m_location = location;
    SetChanged();
}

ScenRealForce* ScenResupplyRequest::GetRequestingUnit() const
{
    return m_requestingUnit.Get();
}

void ScenResupplyRequest::SetRequestingUnit(ScenRealForce* unit)
{
    m_requestingUnit.Set(unit);
    SetChanged();
}

ScenRealForce* ScenResupplyRequest::GetSupplyingUnit() const
{
    return m_supplyingUnit.Get();
}

void ScenResupplyRequest::SetSupplyingUnit(ScenRealForce* unit)
{
    m_supplyingUnit.Set(unit);
    SetChanged();
}

void ScenResupplyRequest::SetPriority(CPodFloat priority)
{
    m_priority = priority;
    SetChanged();
}

void ScenResupplyRequest::SetTimeRequested(const ZRDateTime& time)
{
    m_timeRequested = time;
    SetChanged();
}

void ScenResupplyRequest::SetTimeDespatched(const ZRDateTime& time)
{
    m_timeDespatched = time;
    SetChanged();
}

void ScenResupplyRequest::SetTimeDelivered(const ZRDateTime& time)
{
    m_timeDelivered = time;
    SetChanged();
}

void ScenResupplyRequest::SetStatus(int32_t status)
{
    m_status = status;
    SetChanged();
}

void ScenResupplyRequest::SetKind(int32_t kind)
{
    m_kind = kind;
    SetChanged();
}
