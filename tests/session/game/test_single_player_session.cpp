// The single player's session on the bundled demo, as the program runs it: the
// scenario chosen in the chooser, the game set up in the set-up dialog, loaded
// and started on the game thread. Actions run at the game thread's next cycle,
// never where they are submitted; a seed gives the same game every time; a
// preset saved game starts without a dialog and leaves the profile alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../../app/documents/DocumentTestSupport.h"
#include "SessionDialogSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/base/ZRRandom.h"
#include "ksui/frame/KSDialog.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNNewSelectionDialog.h"
#include "session/game/GNSessionResources.h"
#include "session/game/ScenarioSetupDialog.h"
#include "support/GameOpening.h"
#include "support/StateDigest.h"

namespace {

constexpr const char* kDemoTitle = "Valmoro Crossing";

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 120000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ZRDeferredNotifications::Deliver();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
}

// Records the digest of every minute that the game thread completes.
class MinuteDigests : public ZRObserver {
public:
    MinuteDigests(GameDocument& document, int minutes) : document(document), minutes(minutes) {}
    void Update(int code, void*) override
    {
        if (code != GameEventThread::kMinuteDoneAfter || digests.size() >= size_t(minutes))
            return;
        digests.push_back(scentest::ComputeStateDigest(*document.GetScenario()).ToString());
        if (digests.size() == size_t(minutes))
            document.SetGameSpeed(0);
    }
    GameDocument& document;
    int minutes;
    std::vector<std::string> digests;
};

class SinglePlayerGame : public sessiontest::SessionDesk {
protected:
    void SetUp() override
    {
        SessionDesk::SetUp();
        profile.SetPath(programFolder.path + "/profile.ini");
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        changer = std::make_unique<CurrentDirectoryChanger>(programFolder.path);
        // The chooser takes the demo, the set-up dialog begins the game as it
        // stands; each after its modal loop has started.
        SetSessionDialogObserver([this](KSDialog& dialog) {
            shown.push_back(dynamic_cast<GNNewSelectionDialog*>(&dialog) ? "chooser" : "set-up");
            helper.action = [this, &dialog] {
                if (auto* chooser = dynamic_cast<GNNewSelectionDialog*>(&dialog))
                    for (size_t line = 0; line < chooser->GetEntries().size(); ++line)
                        if (chooser->GetEntries()[line].title == kDemoTitle)
                            chooser->ClickLine(int(line));
                if (auto* setup = dynamic_cast<SinglePlayerSetupDialog*>(&dialog))
                    setupOptions = setup->GetOptions();
                dialog.CloseOK();
            };
            platform::PostMessage(helper.Handle(), platform::msg::User);
        });
    }
    void TearDown() override
    {
        SetSessionDialogObserver(nullptr);
        changer.reset();
        SessionDesk::TearDown();
    }

    // A new game of the demo through the session; its digests for the minutes.
    std::vector<std::string> PlayDemo(int minutes)
    {
        platform::ManualClock gameClock(5000);
        platform::ScopedClock scoped(gameClock);
        GNSinglePlayerNetwork network(false);
        EXPECT_TRUE(network.Start());
        GameDocument* document = network.GetGameDocument();
        EXPECT_NE(document, nullptr);
        if (!document)
            return {};
        MinuteDigests watcher(*document, minutes);
        document->Attach(&watcher);
        document->SetGameSpeed(4);
        EXPECT_TRUE(PumpUntil([&] { return watcher.digests.size() == size_t(minutes); }, 900000));
        document->Detach(&watcher);
        network.Stop();
        return watcher.digests;
    }

    documenttest::ProgramFolder programFolder;
    std::unique_ptr<CurrentDirectoryChanger> changer;
    std::vector<std::string> shown;
    GNScenarioOptions setupOptions;
};

// Chosen and set up in the two dialogs, the game starts with the player at the
// first side's top command. Orders, a strike request and a staff-support change
// are queued as copies and applied at the game thread's next cycle.
TEST_F(SinglePlayerGame, TheDemoIsChosenSetUpAndPlayedWithActionsAtTheNextCycle)
{
    platform::ManualClock gameClock(5000);
    platform::ScopedClock scoped(gameClock);
    GNSinglePlayerNetwork network(false);
    ASSERT_TRUE(network.Start());
    EXPECT_FALSE(GameFileChosenFlag());
    EXPECT_EQ(shown, (std::vector<std::string>{"chooser", "set-up"}));
    GameDocument* document = network.GetGameDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsGameRunning());
    ScenHumanPlayer* player = document->GetHumanPlayer();
    ASSERT_NE(player, nullptr);
    ScenScenario& scenario = *document->GetScenario();
    ScenCommand* top = scenario.GetSides()[0].Get()->GetTopCommand();
    EXPECT_EQ(player->GetCommand(), top);
    EXPECT_EQ(player->GetName(), "Human");
    EXPECT_EQ(player->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
    ASSERT_NE(player->GetPlayerPlan(), nullptr);
    GNGameSettings settings;
    network.GetGameSettings(settings);
    EXPECT_EQ(settings.randomSeed, 5000);
    EXPECT_EQ(settings.players.size(), 1u);
    EXPECT_EQ(scenario.GetWeatherMode(), setupOptions.weather);
    // A new game writes the chosen orders delay (0 here) to the profile.
    EXPECT_EQ(profile.GetInt("Scenario Settings", "Orders Delay", -1), 0);

    // One order for the first unit of the player's command, a strike and the
    // staff support: nothing changes before the game thread's next cycle.
    GamePlan& plan = *document->GetGamePlan();
    ScenRealForce* unit = top->GetHQUnit();
    ASSERT_NE(unit, nullptr);
    auto* task = new GameTask(&plan, 9001);
    task->GetForceGroup().SetRootForceWithMatchingSubordinates(unit);
    task->SetType(kTaskDefend);
    task->SetStartTime(scenario.GetCurrentTime());
    task->SetEndTime(scenario.GetCurrentTime() + ZRDuration(600));
    task->SetLocation(unit->GetLocation() + ZRPoint<int32_t>(200, 0));
    plan.AppendTask(task);
    const size_t ordersBefore = player->GetPlayerPlan()->GetTasks().size();
    {
        // The running game would otherwise take the first action while the
        // others are still being queued.
        GNNetwork::ActionHold hold(network);
        document->SendOrders();
        document->RequestStrike(unit->GetLocation());
        document->ChangeStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
        EXPECT_EQ(network.GetQueuedActionCount(), 3u);
        EXPECT_EQ(player->GetStaffSupport(), ScenHumanPlayer::kNoStaffSupport);
        EXPECT_EQ(player->GetPlayerPlan()->GetTasks().size(), ordersBefore);
    }
    ASSERT_TRUE(PumpUntil([&] { return network.GetQueuedActionCount() == 0; }));
    ASSERT_TRUE(PumpUntil([&] { return player->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement; }));
    // The staff took over after the orders went in: the player's orders are
    // cleared, and with them the local player's game plan (the setting is
    // stored before the orders are cleared on the game thread).
    EXPECT_TRUE(PumpUntil([&] { return player->GetPlayerPlan()->GetTasks().empty(); }));
    EXPECT_TRUE(PumpUntil([&] { return plan.GetTasks().empty(); }));
    EXPECT_FALSE(unit->IsInPlayerPlan());
    network.Stop();
    EXPECT_FALSE(network.HasGameDocument());
}

// The seed is the tick stamp at the start: two games started at the same tick
// are the same game, minute by minute, for four hours.
TEST_F(SinglePlayerGame, OneSeedGivesTheSameGameEveryMinute)
{
    const std::vector<std::string> first = PlayDemo(240);
    const std::vector<std::string> second = PlayDemo(240);
    ASSERT_EQ(first.size(), 240u);
    ASSERT_EQ(second.size(), 240u);
    for (size_t minute = 0; minute < first.size(); ++minute)
        ASSERT_EQ(first[minute], second[minute]) << "minute " << minute + 1;
}

// A saved game handed over by the shell starts with no chooser and no set-up
// dialog, and writes nothing to the profile; its player is the saved one.
TEST_F(SinglePlayerGame, APresetSavedGameShowsNoDialogAndWritesNoProfileValue)
{
    const std::string saved = programFolder.path + "/Saved.hbg";
    {
        scentest::OpeningOptions options;
        options.programFolder = programFolder.path;
        options.humanCommandHQ = "78th Infantry Division HQ";
        scentest::OpenedGame game(programFolder.Demo(), options);
        ASSERT_TRUE(game.SaveAs(saved));
    }
    const bool hadProfile = std::filesystem::exists(profile.GetPath());
    GNSinglePlayerNetwork network(true);
    network.SetPresetFile(saved);
    ASSERT_TRUE(network.Start());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(std::filesystem::exists(profile.GetPath()), hadProfile);
    EXPECT_EQ(profile.GetInt("Scenario Settings", "Orders Delay", -1), -1);
    std::vector<int32_t> ids;
    network.GetUserIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{0}));
    ASSERT_NE(network.GetGameDocument(), nullptr);
    ScenHumanPlayer* player = network.GetGameDocument()->GetHumanPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->GetCommand()->GetHQName(), "78th Infantry Division HQ");
    network.Stop();
}

// Nothing chosen (the chooser cancelled, or busy) ends the start quietly; a
// file that cannot be opened says why and ends it too.
TEST_F(SinglePlayerGame, AStartWithNothingChosenOrAFileThatFailsReturnsFalse)
{
    SetSessionDialogObserver([this](KSDialog& dialog) {
        helper.action = [&dialog] { dialog.CloseCancel(); };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    {
        GNSinglePlayerNetwork network(false);
        EXPECT_FALSE(network.Start());
        EXPECT_FALSE(network.HasGameDocument());
    }
    GameFileChosenFlag() = true;
    std::string path;
    EXPECT_FALSE(ChooseGameFile(false, path));
    GameFileChosenFlag() = false;

    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = platform::SetPrompter(&prompter);
    {
        GNSinglePlayerNetwork network(false);
        network.SetPresetFile(programFolder.path + "/missing.hbs");
        EXPECT_FALSE(network.Start());
    }
    platform::SetPrompter(previous);
}

} // namespace
