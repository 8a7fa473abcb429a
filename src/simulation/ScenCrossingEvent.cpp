#include "simulation/ScenCrossingEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenCrossingPoint.h"

POD_IMPLEMENT_CLASS(ScenCrossingEvent, ScenEvent)

ScenCrossingEvent::ScenCrossingEvent() = default;

ScenCrossingEvent::~ScenCrossingEvent() = default;

void ScenCrossingEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(crossingPoint);
}

void ScenCrossingEvent::Cancel()
{
    CPtr<ScenCrossingEvent> self(this);
    if (ScenCrossingPoint* crossing = crossingPoint.Get())
        if (crossing->GetCrossingEvent() == this)
            crossing->SetCrossingEvent(nullptr);
    ScenEvent::Cancel();
}

void ScenCrossingEvent::Process()
{
    // The works of the crossing's plans are the simulation's; until they are
    // built the event only keeps itself going while a plan needs it.
    ScenCrossingPoint* crossing = crossingPoint.Get();
    if (!crossing)
        return;
    if (!crossing->IsDenyingListEmpty() || !crossing->IsSecuringListEmpty() || !crossing->IsBridgingListEmpty())
        crossing->ScheduleCrossingEvent(GetTime() + ZRDuration(1));
}

ScenCrossingPoint* ScenCrossingEvent::GetCrossingPoint() const { return crossingPoint.Get(); }

void ScenCrossingEvent::SetCrossingPoint(ScenCrossingPoint* crossing)
{
    crossingPoint = crossing;
    SetChanged();
}
