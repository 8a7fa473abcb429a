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
    CPodPersistent::Serialise(archive);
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
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenSide* ScenStrikeRequest::GetSide() const { return side.Get(); }

void ScenStrikeRequest::SetSide(ScenSide* newSide)
{
    side = newSide;
    SetChanged();
}

void ScenStrikeRequest::SetTargetLocation(const ZRPoint<int32_t>& point)
{
    target = point;
    SetChanged();
}

void ScenStrikeRequest::SetStrikeType(int32_t type)
{
    strikeType = type;
    SetChanged();
}

void ScenStrikeRequest::SetAllocationKind(int32_t kind)
{
    allocationKind = kind;
    SetChanged();
}

void ScenStrikeRequest::SetFlights(int32_t count)
{
    flights = count;
    SetChanged();
}

void ScenStrikeRequest::SetTime(const ZRDateTime& newTime)
{
    time = newTime;
    SetChanged();
}

void ScenStrikeRequest::SetComputerRequest(bool computer)
{
    computerRequest = computer;
    SetChanged();
}

void ScenStrikeRequest::Submit()
{
    ScenSide* requester = side.Get();
    ScenScenario* scenario = ScenScenario::Get();
    if (!requester || !scenario)
        return;
    const ZRDateTime earliest = scenario->GetCurrentTime() + requester->GetAirStrikeDelay();
    if (time < earliest)
        SetTime(earliest);
    requester->HandleStrikeRequest(*this);
}
