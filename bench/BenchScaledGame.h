#pragma once
// A game document on the bundled demo scaled to a thousand units, in a scratch
// folder of its own, with the first side's groups in the document's game plan:
// the ground the player's-orders benchmarks start from.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "session/game/GNNetwork.h"

#include "support/ScaledDemo.h"

namespace scaleddemo {

class ScaledDemoGame {
public:
    // buildSideGroups: the side's whole and on-map groups are built afresh
    // before the plan copies them.
    explicit ScaledDemoGame(bool buildSideGroups)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        int copies = 0;
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        if (m_folder.empty() || !BuildScaledDemo(m_folder + "/Valmoro1000.hbs", copies))
            return;
        document = CreateGameDocumentForScenario(m_folder + "/Valmoro1000.hbs");
        if (!document)
            return;
        for (CPodClassIterator<ScenSide> it(*document->GetScenarioDatabase()); !it.AtEnd() && !side; it.Next())
            side = it.Current();
        GamePlan* plan = document->GetGamePlan();
        if (!side || !plan) {
            side = nullptr;
            return;
        }
        if (buildSideGroups) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
        }
        plan->SetSide(side);
        side->CopyWholeSideGroupToPlanOwn(*plan);
        side->CopyOnMapGroupToPlanOwn(*plan);
    }
    ~ScaledDemoGame()
    {
        document.reset();
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    ScaledDemoGame(const ScaledDemoGame&) = delete;
    ScaledDemoGame& operator=(const ScaledDemoGame&) = delete;

    // The plan is set up: the document opened and its first side's groups copied.
    bool IsOpen() const { return side != nullptr; }
    GamePlan& Plan() const { return *document->GetGamePlan(); }

    // The game loaded as a human player's, on the first command of the side,
    // with no staff to give his orders for him; null without such a command.
    CPtr<ScenHumanPlayer> LoadHumanPlayersGame()
    {
        CPodDatabase& database = *document->GetScenarioDatabase();
        ScenCommand* command = nullptr;
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd() && !command; it.Next())
            if (it.Current() && it.Current()->GetSide() == side)
                command = it.Current();
        if (!command)
            return nullptr;
        CPtr<ScenHumanPlayer> player = new ScenHumanPlayer();
        database.Add(player.Get());
        player->SetName("Bench");
        player->SetCommand(command);
        player->SetStaffSupport(0);
        document->LoadGame(player.Get(), false);
        return player;
    }

    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    ScenSide* side = nullptr;

private:
    std::string m_folder;
};

} // namespace scaleddemo
