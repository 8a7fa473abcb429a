/*
 * Turns a player's strike call into a request object in the database and submits it at once.
 * Requests pass through the player's saved list, so entries already waiting there go out first, in
 * their order.
 */
#include "ai/scheduling/ScenHumanPlayer.h"

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenCommand.h"
#include "simulation/ScenStrikeRequest.h"

void ScenHumanPlayer::RequestStrike(const ZRPoint<int32_t>& target)
{
    CPodDatabase* database = GetDatabase();
    ScenCommand* command = GetCommand();
    ScenScenario* scenario = ScenScenario::Get();
    // A call that lacks a database, a command with a side, or a scenario is dropped without a
    // trace.
    if (!database || !command || !command->GetSide() || !scenario)
        return;
    CPtr<ScenStrikeRequest> request(new ScenStrikeRequest());
    database->Add(request.Get());
    request->SetSide(command->GetSide());
    request->SetTargetLocation(target);
    request->SetStrikeType(0);
    request->SetAllocationKind(2);
    request->SetFlights(1);
    request->SetTime(scenario->GetCurrentTime());
    request->SetComputerRequest(false);
    m_strikeRequests.push_back(CPodIDPtr<ScenStrikeRequest>(request.Get()));
    SubmitStrikeRequests();
    SetChanged();
}

void ScenHumanPlayer::SubmitStrikeRequests()
{
    // Taken off first: a submission may file a report to this player.
    std::vector<CPtr<ScenStrikeRequest>> pending;
    // The strong references keep the requests alive during submission, and entries whose request
    // is gone are left out.
    for (const CPodIDPtr<ScenStrikeRequest>& entry : m_strikeRequests)
        if (entry.Get())
            pending.emplace_back(entry.Get());
    m_strikeRequests.clear();
    for (const CPtr<ScenStrikeRequest>& request : pending)
        request->Submit();
    SetChanged();
}
