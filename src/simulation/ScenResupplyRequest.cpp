/*
 * Stores one supply request and rates how pressing it is. The setters mark the object changed, so
 * a new value should go through them rather than straight into the field. ComputePriority reads
 * the kind, the entry point and the requesting unit, which must therefore be set before it is
 * called. Delete detaches the request from the depot of its supplying base before it leaves the
 * database.
 */
#include "simulation/ScenResupplyRequest.h"

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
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
    // The order of the transfers is the stored format and must not change. New fields go at the
    // end behind a version gate: data of version 84 to 90 holds kind and route but no entry point.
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
    // The depot or the database may hold the last reference, so this one keeps the request alive
    // until both have let go.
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

ScenSupplyEntryPoint* ScenResupplyRequest::GetEntryPoint() const
{
    return m_entryPoint.Get();
}

void ScenResupplyRequest::SetEntryPoint(ScenSupplyEntryPoint* entryPoint)
{
    m_entryPoint.Set(entryPoint);
    SetChanged();
}

bool ScenResupplyRequest::IsFromEntryPoint() const
{
    return m_entryPoint.Get() != nullptr;
}

void ScenResupplyRequest::ComputePriority(CPodLongFloat stockFraction)
{
    // An entry point's request ignores stock and threat: it rates 2 as an emergency and 1
    // otherwise.
    if (IsFromEntryPoint()) {
        SetPriority(m_kind == kEmergency ? CPodFloat(2.0) : CPodFloat(1.0));
        return;
    }
    // Both floors are the fixed-point 0.1, raw 410.
    const CPodFloat floor = CPodFloat::FromRaw(410);
    const CPodFloat one(1.0);
    ScenRealForce* unit = GetRequestingUnit();
    // Without a requesting unit this floor and the neutral factors stand, and the priority is 0.1.
    CPodFloat value = floor;
    CPodFloat a = one;
    CPodFloat b = one;
    CPodFloat c = one;
    const CPodFloat d = one;
    if (unit) {
        const EstabForce* estab = unit->GetEstabForce();
        if (unit->IsBase()) {
            // A base is rated by what its stock lacks: a fraction of 0.25 gives 0.75. A fraction
            // above one turns negative here and is lifted to the floor at the end.
            value = (CPodLongFloat(1) - stockFraction).ToPodFloat();
        } else {
            CPodFloat ammo = unit->GetAmmoLevel();
            const CPodFloat basics = unit->GetBasicsLevel();
            // A unit without vehicles counts as fully fuelled, so fuel can't raise its need.
            const CPodFloat fuel = unit->GetAFVCount() + unit->GetNonAFVCount() > 0 ? unit->GetFuelLevel() : one;
            if (estab && estab->GetType() == 2 && unit->GetGunCount() != 0)
                ammo = Min(ammo, unit->GetBombardAmmoLevel());
            // The scarcest supply decides: ammo 0.5, basics 0.8 and fuel 0.6 give 0.5.
            value = Max(floor, one - Min(ammo, Min(basics, fuel)));
        }
        // A unit faltering under fire on its current task needs its supplies first.
        if (ScenTask* task = unit->GetCurrentTask())
            if (task->GetAnalysis().IsUnitFaltering())
                a = CPodFloat(1.5);
        const int32_t distance = unit->GetVisibleThreats()
                                     ? unit->GetVisibleThreats()->GetNearestActiveDistance(false)
                                     : ScenVisibleThreats::kNoThreatDistance;
        // The bounds are strict, so a threat at exactly 1000 falls in the 1.15 band, and one at
        // 3000 or more adds nothing.
        if (distance < 1000)
            b = CPodFloat(1.25);
        else if (distance < 2000)
            b = CPodFloat(1.15);
        else if (distance < 3000)
            b = CPodFloat(1.1);
        if (estab && estab->GetType() == 2 && estab->GetCombatClass() == 2 && unit->GetBombardmentValue(1) != 0)
            c = CPodFloat(1.25);
    }
    // The factors multiply: a need of 0.5 in a faltering unit with a threat at 1500 becomes 0.5 *
    // 1.5 * 1.15, about 0.86. The result has no upper limit here.
    SetPriority(Max(floor, value * (((a * b) * c) * d)));
}
