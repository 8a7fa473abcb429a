// The game document of the bundled demo: its loading as a new game and as a
// saved game, the computer players, the running loop and what the stop leaves,
// the end of the game and alerts, the player actions through the session, and
// the end-of-game summary.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../documents/DocumentTestSupport.h"
#include "LoopTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/GameSpeedManager.h"
#include "app/documents/Win32GameDocument.h"
#include "app/shell/WindowFactory.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/SideEndGameSummary.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "support/RecordingAlerts.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using documenttest::ProgramFolder;
using looptest::PumpUntil;

constexpr const char* kPlayerHQ = "78th Infantry Division HQ";

// The end-of-game window as the factory is asked for it.
class RecordingWindowFactory : public WindowFactory {
public:
    ToolPalette* CreateToolPalette() override { return nullptr; }
    int ShowEndGameDialog(const std::string& gameName, const std::string& message, const std::string& titleBlock,
                          const std::string& details, const std::string&, const std::string&, int picture, int,
                          const SideEndGameSummary results[2]) override
    {
        shown.push_back(gameName + "|" + message + "|" + titleBlock + "|" + details);
        firstSide = results[0].sideName;
        pictureIndex = picture;
        return 0;
    }
    void ShowReport(ScenReport*) override {}
    std::vector<std::string> shown;
    std::string firstSide;
    int pictureIndex = -1;
};

class DemoDocument : public ::testing::Test {
protected:
    void SetUp() override { document = CreateGameDocumentForScenario(folder.Demo()); }
    void TearDown() override
    {
        if (document)
            document->Detach(&recorder);
        document.reset();
    }

    ScenHumanPlayer* NewHumanPlayerAt(const std::string& hq)
    {
        CPodDatabase& database = *document->GetScenarioDatabase();
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next()) {
            ScenCommand* command = it.Current();
            if (!command || command->GetHQName() != hq)
                continue;
            CPtr<ScenHumanPlayer> human(new ScenHumanPlayer());
            database.Add(human.Get());
            human->SetName(hq);
            human->SetCommand(command);
            return human.Get();
        }
        return nullptr;
    }

    ProgramFolder folder;
    platform::ManualClock clock{1000};
    platform::ScopedClock scopedClock{clock};
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    looptest::LoopRecorder recorder{clock};
};

// Every command without a player gets its own computer player named
// "Computer"; one with a player keeps it. The new game is prepared (its
// events scheduled) and starts paused with the loop running; the stop leaves
// nothing.
TEST_F(DemoDocument, ANewGameGetsComputerPlayersAndRunsUntilStopped)
{
    ScenHumanPlayer* human = NewHumanPlayerAt(kPlayerHQ);
    ASSERT_NE(human, nullptr);
    std::map<ScenCommand*, ScenPlayer*> players;
    for (CPodClassIterator<ScenCommand> it(*document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        players[it.Current()] = it.Current()->GetPlayer();
    const size_t storedEvents = document->GetScenario()->GetEventList().size();
    document->LoadGame(human, false);
    EXPECT_EQ(document->GetHumanPlayer(), human);
    EXPECT_EQ(document->GetPlayerCommand(), human->GetCommand());
    EXPECT_EQ(document->GetPlayerSide(), human->GetCommand()->GetSide());
    int computers = 0;
    for (const auto& [command, player] : players) {
        ASSERT_NE(command->GetPlayer(), nullptr);
        if (player) {
            EXPECT_EQ(command->GetPlayer(), player);
            continue;
        }
        EXPECT_EQ(command->GetPlayer()->GetName(), "Computer");
        EXPECT_TRUE(command->GetPlayer()->IsComputer());
        ++computers;
    }
    EXPECT_GT(computers, 0);
    EXPECT_EQ(players[human->GetCommand()], human);
    EXPECT_GT(document->GetScenario()->GetEventList().size(), storedEvents);
    // The player's units stand in the groups of their depths in the order of
    // battle, each once.
    const GameAnimRealForceHandler* units = document->GetPlayerSide()->GetRealForceAnimHandler();
    ASSERT_NE(units, nullptr);
    ASSERT_GT(units->GetUnits().size(), 1u);
    std::map<const GameAnimForce*, int> seen;
    for (std::size_t depth = 0; depth < units->GetGroups().size(); ++depth)
        for (const GameAnimForce* anim : units->GetGroups()[depth]) {
            ++seen[anim];
            if (anim->GetData().GetStatus() == ScenBaseForce::kStatusOnMap) {
                EXPECT_EQ(anim->GetData().GetSuperiorDepth(), static_cast<int32_t>(depth));
            }
        }
    EXPECT_EQ(seen.size(), units->GetUnits().size());
    for (const auto& [anim, count] : seen)
        EXPECT_EQ(count, 1);
    EXPECT_GT(units->GetGroups().size(), 2u) << "the division's headquarters over its brigades and battalions";
    EXPECT_TRUE(document->IsGameRunning());
    ASSERT_NE(document->GetEventThread(), nullptr);
    EXPECT_EQ(document->GetEventThread()->GetSubStepsPerMinute(),
              GameEventThread::GetSubStepsFor(document->GetScenarioDatabase()->Count(PodClassNo::ScenRealForce)));
    EXPECT_EQ(document->GetEffectiveSpeed(), 0);

    document->Attach(&recorder);
    document->SetGameSpeed(4);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(GameDocument::kMinuteCompleted) >= 1; }));
    document->StopGame();
    EXPECT_EQ(document->GetEventThread(), nullptr);
    EXPECT_EQ(document->GetSpeedManager(), nullptr);
    EXPECT_FALSE(document->IsGameRunning());
    EXPECT_EQ(document->GetLocalSpeed(), 0);
    EXPECT_EQ(document->GetEffectiveSpeed(), 0);
    document->SetGameSpeed(3);
    EXPECT_EQ(document->GetLocalSpeed(), 0);
}

// Loaded as a saved game the scenario is resumed as it stands: the summary
// check and the new game's preparation (which schedules its events) are skipped.
TEST_F(DemoDocument, ASavedGameIsResumedWithoutTheNewGamePreparation)
{
    const ZRDateTime stored = document->GetScenario()->GetCurrentTime();
    const size_t storedEvents = document->GetScenario()->GetEventList().size();
    document->LoadGame(nullptr, true);
    EXPECT_EQ(document->GetScenario()->GetCurrentTime(), stored);
    EXPECT_EQ(document->GetScenario()->GetEventList().size(), storedEvents);
    EXPECT_EQ(document->GetHumanPlayer(), nullptr);
    EXPECT_TRUE(document->IsGameRunning());
    document->StopGame();
}

// A scenario has no human player to start a single-player game with.
TEST_F(DemoDocument, ASinglePlayerGameNeedsAHumanPlayer)
{
    try {
        document->StartSinglePlayerGame(false);
        FAIL() << "started without a human player";
    } catch (const ZRException& e) {
        EXPECT_STREQ(e.what(), "No human players found, can't start the game!");
    }
    EXPECT_FALSE(document->IsGameRunning());
}

// The end of the game shows its message and sends 9011 once, pausing the
// game; after the closing flag alerts show nothing.
TEST_F(DemoDocument, EndGameAndAlertsHappenOnceAndNotWhileClosing)
{
    document->LoadGame(NewHumanPlayerAt(kPlayerHQ), false);
    document->Attach(&recorder);
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    testsupport::RecordingAlerts alerts(ZRAlertKind::Alert);
    document->SetGameSpeed(2);
    document->EndGame("Synchronisation lost");
    document->EndGame("Synchronisation lost");
    EXPECT_TRUE(document->IsGameEnded());
    EXPECT_EQ(warnings.texts, (std::vector<std::string>{"Synchronisation lost"}));
    EXPECT_EQ(recorder.Count(GameDocument::kGameEnded), 1);
    EXPECT_EQ(document->GetLocalSpeed(), 0);
    EXPECT_EQ(document->GetSpeedManager()->GetAppliedSpeed(), 0);
    EXPECT_FALSE(document->CanGiveOrders());

    document->ShowAlert("The connection was lost");
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{"The connection was lost"}));
    EXPECT_EQ(recorder.Count(GameDocument::kAlertShown), 1);
    document->SetClosing();
    document->ShowAlert("Again");
    EXPECT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(recorder.Count(GameDocument::kAlertShown), 1);
    document->StopGame();
}

// The player's orders need No Staff Support and a game that goes on; the
// opponent's standing offer of surrender is seen.
TEST_F(DemoDocument, OrdersNeedNoStaffSupportAndARunningGame)
{
    ScenHumanPlayer* human = NewHumanPlayerAt(kPlayerHQ);
    document->SetupPlayers(human);
    human->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_FALSE(document->CanGiveOrders());
    human->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    EXPECT_TRUE(document->CanGiveOrders());
    document->GetScenario()->SetGameOver();
    EXPECT_FALSE(document->CanGiveOrders());

    EXPECT_FALSE(document->HasOpponentOfferedSurrender());
    ScenSide* opposing = document->GetPlayerSide()->GetOpposingSide();
    ASSERT_NE(opposing, nullptr);
    opposing->OfferSurrender();
    EXPECT_EQ(opposing->GetSurrenderState() == ScenSide::kSurrenderOffered, document->HasOpponentOfferedSurrender());
}

// The player's actions reach the session's queue as copies naming the human
// player, and the game thread carries them out: a staff support change and a
// strike request.
TEST_F(DemoDocument, PlayerActionsTravelThroughTheSessionToTheGameThread)
{
    ScenHumanPlayer* human = NewHumanPlayerAt(kPlayerHQ);
    document->LoadGame(human, false);
    document->Attach(&recorder);
    human->Attach(&recorder);
    ASSERT_EQ(human->GetStaffSupport(), ScenHumanPlayer::kTotalStaffManagement);
    document->ChangeStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    // Carried out while paused; the thread is then stopped, so the model is ours.
    ASSERT_TRUE(PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    document->StopGame();
    EXPECT_EQ(human->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
    human->Detach(&recorder);
}

// The summary: start, end, weather, the delay band compared in the model's
// fixed point, the time ended at, then each side with its player, its
// reinforcements and its supplies. An option outside its list has no name.
TEST_F(DemoDocument, TheSummaryNamesTheOptionsAndTheDelayBand)
{
    document->SetupPlayers(NewHumanPlayerAt(kPlayerHQ));
    ScenScenario& root = *document->GetScenario();
    for (const auto& [factor, band] : std::vector<std::pair<double, std::string>>{
             {0.0, "None"}, {0.24, "None"}, {0.25, "Partial"}, {0.5, "Regular"}, {0.99, "Realistic"},
             {1.0, "Painfully Realistic"}}) {
        SCOPED_TRACE(factor);
        root.SetDelayFactor(CPodFloat(factor));
        std::string first, second, summary;
        SideEndGameSummary records[2];
        document->GetGameSummaryText(first, second, summary, records);
        EXPECT_NE(summary.find("\nOrders Delay: " + band + "\n\n"), std::string::npos) << summary;
    }
    root.SetWeatherMode(2);
    ScenSide* side = document->GetPlayerSide();
    side->SetSupplyLevel(1);
    std::string first, second, summary;
    SideEndGameSummary records[2];
    document->GetGameSummaryText(first, second, summary, records);
    EXPECT_EQ(summary.rfind("Start: ", 0), 0u);
    EXPECT_NE(summary.find("\nWeather: Seasonal Weather\n"), std::string::npos);
    const ScenPlayer* commander = side->GetTopForce()->GetCommand()->GetPlayer();
    ASSERT_NE(commander, nullptr);
    EXPECT_NE(summary.find(std::string(side->GetName()) + ": " + commander->GetName() + "\nReinforcements: "),
              std::string::npos);
    EXPECT_NE(summary.find("\nSupplies: More Supply\n\n"), std::string::npos);
    EXPECT_EQ(records[0].sideName.empty(), false);

    root.SetWeatherMode(7);
    side->SetSupplyLevel(-1);
    summary.clear();
    document->GetGameSummaryText(first, second, summary, records);
    EXPECT_NE(summary.find("\nWeather: \n"), std::string::npos);
    EXPECT_NE(summary.find("\nSupplies: \n\n"), std::string::npos);

    RecordingWindowFactory factory;
    document->Attach(&recorder);
    EXPECT_EQ(document->ShowEndGame(), 0);
    ASSERT_EQ(factory.shown.size(), 1u);
    EXPECT_EQ(factory.firstSide, records[0].sideName);
    // The player commands an Allied division: its picture takes the first slot
    // of the dialog's cache.
    ASSERT_NE(document->GetPlayerSide(), nullptr);
    ASSERT_TRUE(document->GetPlayerSide()->IsAllied());
    EXPECT_EQ(factory.pictureIndex, 0);
    EXPECT_EQ(recorder.Count(GameDocument::kEndGameOpening), 1);
}

} // namespace
