#pragma once
// The demo opened as a game in which a person commands the 78th Infantry
// Division, for the benchmarks of what a player does on the map.
#include <string>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenCommand.h"

namespace benchgame {

// The division's command once the game is loaded; null when the demo has none.
// With ownOrders the player gives every order himself (staff support 0).
inline ScenCommand* LoadDemoAsDivision(Win32GameDocument& document, bool ownOrders)
{
    CPodDatabase& database = *document.GetScenarioDatabase();
    ScenCommand* command = nullptr;
    for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
        if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ")
            command = it.Current();
    if (!command)
        return nullptr;
    CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
    database.Add(player.Get());
    player->SetName("78th Infantry Division HQ");
    player->SetCommand(command);
    if (ownOrders)
        player->SetStaffSupport(0);
    document.LoadGame(player.Get(), false);
    return command;
}

} // namespace benchgame
