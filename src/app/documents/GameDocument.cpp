#include "app/documents/GameDocument.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/units/ScenCommand.h"

void GameDocument::SetupPlayers(ScenHumanPlayer* humanPlayer)
{
    m_humanPlayer = humanPlayer;
    m_playerCommand = humanPlayer ? humanPlayer->GetCommand() : nullptr;
    m_playerSide = m_playerCommand ? m_playerCommand->GetSide() : nullptr;
    CPodDatabase& database = *GetScenarioDatabase();
    for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next()) {
        ScenCommand* command = it.Current();
        if (!command || command->GetPlayer())
            continue;
        CPtr<ScenComputerPlayer> player(static_cast<ScenComputerPlayer*>(ScenComputerPlayer::StaticClass().Create()));
        database.Add(player.Get());
        player->SetCommand(command);
        player->SetName("Computer");
    }
}
