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
    request->Submit();
    SetChanged();
}
