#include "simulation/ScenStrikeEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenStrikeRequest.h"

POD_IMPLEMENT_CLASS(ScenStrikeEvent, ScenEvent)

ScenStrikeEvent::ScenStrikeEvent() = default;

ScenStrikeEvent::~ScenStrikeEvent() = default;

void ScenStrikeEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(request);
    archive.TransferObject(side);
    archive.TransferObject(target);
    archive.TransferAsByte(strikeType);
    archive.TransferAsByte(allocationKind);
    archive.Transfer(flights);
    archive.TransferObject(duration);
}

void ScenStrikeEvent::Process()
{
    // The mission itself (anti-aircraft fire, bombs, losses) is the
    // simulation's to fly.
}

ScenStrikeRequest* ScenStrikeEvent::GetRequest() const { return request.Get(); }
ScenSide* ScenStrikeEvent::GetSide() const { return side.Get(); }

void ScenStrikeEvent::SetRequest(ScenStrikeRequest* newRequest)
{
    request = newRequest;
    SetChanged();
}

void ScenStrikeEvent::SetSide(ScenSide* newSide)
{
    side = newSide;
    SetChanged();
}

void ScenStrikeEvent::SetTarget(const ZRPoint<int32_t>& point)
{
    target = point;
    SetChanged();
}

void ScenStrikeEvent::SetStrikeType(int32_t type)
{
    strikeType = type;
    SetChanged();
}

void ScenStrikeEvent::SetAllocationKind(int32_t kind)
{
    allocationKind = kind;
    SetChanged();
}

void ScenStrikeEvent::SetFlights(int32_t count)
{
    flights = count;
    SetChanged();
}

void ScenStrikeEvent::SetDuration(const ZRDuration& newDuration)
{
    duration = newDuration;
    SetChanged();
}
