/*
 * Carries a call for an air strike to the side that will handle it. The caller fills the request
 * in through the setters, each of which marks it changed, and then calls Submit, which settles the
 * time and passes the request on. Side and current scenario must both exist by then, or Submit
 * does nothing.
 */
#include "simulation/ScenStrikeRequest.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

POD_IMPLEMENT_CLASS(ScenStrikeRequest, CPodPersistent)

ScenStrikeRequest::ScenStrikeRequest() = default;

ScenStrikeRequest::~ScenStrikeRequest() = default;

void ScenStrikeRequest::Serialise(CPodArchive& archive)
{
    archive.TransferObject(side);
    archive.TransferObject(target);
    archive.TransferAsByte(strikeType);
    archive.TransferAsByte(allocationKind);
    archive.Transfer(flights);
    archive.TransferObject(time);
    archive.Transfer(computerRequest);
}

void ScenStrikeRequest::Delete()
{
    // Holds a reference so that removal cannot destroy the request while this method still runs.
    // At a count of zero none is taken, since releasing it would bring the count back to zero.
    CPtr<ScenStrikeRequest> keep(GetReferenceCount() > 0 ? this : nullptr);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenStrikeRequest::Submit()
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenSide* requester = side.Get();
    if (!scenario || !requester)
        return;
    const ZRDateTime earliest = scenario->GetCurrentTime() + requester->GetAirStrikeDelay();
    // Only a time that is too early moves: with a delay of two hours at 10:00, a request for 11:00
    // becomes 12:00, while one for 15:00 stays.
    if (time < earliest)
        SetTime(earliest);
    requester->HandleStrikeRequest(*this);
}

ScenSide* ScenStrikeRequest::GetSide() const { return side.Get(); }

void ScenStrikeRequest::SetSide(ScenSide* value)
{
    side.Set(value);
    SetChanged();
}

void ScenStrikeRequest::SetTargetLocation(const ZRPoint<int32_t>& point)
{
    target = point;
    SetChanged();
}

void ScenStrikeRequest::SetStrikeType(int32_t value)
{
    strikeType = value;
    SetChanged();
}

void ScenStrikeRequest::SetAllocationKind(int32_t value)
{
    allocationKind = value;
    SetChanged();
}

void ScenStrikeRequest::SetFlights(int32_t value)
{
    flights = value;
    SetChanged();
}

void ScenStrikeRequest::SetTime(const ZRDateTime& value)
{
    time = value;
    SetChanged();
}

void ScenStrikeRequest::SetComputerRequest(bool value)
{
    computerRequest = value;
    SetChanged();
}
