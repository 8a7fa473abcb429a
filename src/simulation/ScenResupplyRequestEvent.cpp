/*
 * Turns a unit's call for help into an emergency request at its supply base. The event remembers
 * the supplier from the time of the call, and Process compares it with the unit's present base
 * before it touches the depot. It then reuses the unit's open request or creates one.
 */
#include "simulation/ScenResupplyRequestEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenResupplyRequest.h"

POD_IMPLEMENT_CLASS(ScenResupplyRequestEvent, ScenEvent)

ScenResupplyRequestEvent::ScenResupplyRequestEvent() = default;

ScenResupplyRequestEvent::~ScenResupplyRequestEvent() = default;

void ScenResupplyRequestEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(unit);
    archive.TransferObject(supplier);
}

void ScenResupplyRequestEvent::Cancel()
{
    // An event nobody references is not wrapped, since this local pointer would then be its only
    // holder and its release the last one.
    CPtr<ScenResupplyRequestEvent> keep(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenRealForce* force = unit.Get())
        if (force->HasEvent(this))
            force->RemoveEvent(this);
    ScenEvent::Cancel();
}

// A unit that has changed base since the call files nothing.
void ScenResupplyRequestEvent::Process()
{
    ScenRealForce* force = unit.Get();
    ScenRealForce* base = force ? force->GetSupplyBase() : nullptr;
    if (!base || base != supplier.Get())
        return;
    // A unit holds one request at its base: one still open there (filed since
    // the call, or suspended, even as not required) is taken up again rather
    // than joined by another.
    ScenDepot* depot = base->GetDepot();
    ScenResupplyRequest* request = depot->FindOpenRequestFrom(force);
    if (!request) {
        request = depot->CreateRequest(force);
        if (!request)
            return;
    } else if (request->IsSuspended()) {
        // A suspended request goes back to the start with a fresh request time, as if it had just
        // been filed.
        request->SetStatus(ScenResupplyRequest::kUnprocessed);
        if (const ScenScenario* scenario = ScenScenario::Get())
            request->SetTimeRequested(scenario->GetCurrentTime());
    }
    // Only a request not yet acted on follows the unit to its present place; in any other state it
    // keeps its location.
    if (request->GetStatus() == ScenResupplyRequest::kUnprocessed)
        request->SetLocation(force->GetLocation());
    // Applies to new and reused requests alike, so an open routine request becomes an emergency.
    request->SetKind(ScenResupplyRequest::kEmergency);
}

ScenRealForce* ScenResupplyRequestEvent::GetUnit() const
{
    return unit.Get();
}

void ScenResupplyRequestEvent::SetUnit(ScenRealForce* newUnit)
{
    BindUnit(unit, newUnit);
}

ScenRealForce* ScenResupplyRequestEvent::GetSupplier() const
{
    return supplier.Get();
}

void ScenResupplyRequestEvent::SetSupplier(ScenRealForce* newSupplier)
{
    supplier.Set(newSupplier);
    SetChanged();
}
