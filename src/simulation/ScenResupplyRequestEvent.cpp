#include "simulation/ScenResupplyRequestEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/units/ScenRealForce.h"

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
    CPtr<ScenResupplyRequestEvent> keep(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenRealForce* force = unit.Get())
        if (force->HasEvent(this))
            force->RemoveEvent(this);
    ScenEvent::Cancel();
}

// The request itself is filed by the supplier's depot, which keeps no request
// list yet: a unit that changed base since the call files nothing either way.
void ScenResupplyRequestEvent::Process() {}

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
