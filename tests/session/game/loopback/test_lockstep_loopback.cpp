// The lockstep between the host's session (its server and its own client in
// one object, its game thread paced by the grants) and a scripted joiner over
// real sockets on 127.0.0.1. The joiner reports each minute with the values
// the host reported, or with others, or sends what no honest peer sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LobbySupport.h"
#include "support/RecordingAlerts.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameSpeedManager.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNActionManagers.h"
#include "session/game/GNActions.h"
#include "session/game/GNMultiPlayerNetwork.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "session/game/PlayerConfigDialog.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "session/game/GNSendOrdersAction.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GameTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

namespace lobbytest {
namespace {

// The loop as the program's: the game thread's notices are delivered too.
bool Until(const std::function<bool()>& condition) { return PumpUntil(condition, [] { ZRDeferredNotifications::Deliver(); }); }
void For(int ms) { PumpFor(ms, [] { ZRDeferredNotifications::Deliver(); }); }

class Lockstep : public LoopbackDesk {
public:
    void SetUp() override
    {
        LoopbackDesk::SetUp();
        OpenHost();
    }
    // The host's session listening on the port, its own client logged in.
    void OpenHost()
    {
        master = std::make_unique<GNMasterNetwork>(port);
        master->SetPlayerName("Host");
        auto listener = std::make_unique<Win32TCPIPListener>();
        listener->SetPort(port);
        listener->SetBindAddress(kLoopback);
        master->Open(std::move(listener));
        ASSERT_TRUE(Until([&] { return master->GNClient::GetLocalUserId() == 0; }));
    }
    // The host's session stopped and a fresh one opened on a fresh port.
    void ReopenHost()
    {
        master->Stop();
        ends.clear();
        master.reset();
        For(20);
        port = platform::net::FindFreePort(kLoopback);
        OpenHost();
    }
    void TearDown() override
    {
        SetSessionDialogObserver(nullptr);
        if (master)
            master->Stop();
        ends.clear();
        master.reset();
        For(50);
        LoopbackDesk::TearDown();
    }

    // The demo (or the saved game) chosen, a joiner with its default side and
    // the file, and the game started; the host's new password is the one given
    // (none: its dialog is cancelled), and a saved game's check is answered
    // with it. A new game waits for its grants, a saved one for its start.
    TestEnd& StartGame(const std::string& savedGame = "", const std::string& hostPassword = "")
    {
        master->OpenChosenFile(savedGame.empty() ? programFolder.Demo() : savedGame, !savedGame.empty());
        ends.push_back(std::make_unique<TestEnd>());
        TestEnd& end = *ends.back();
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        connection->SetAddress(kLoopback, port);
        end.Connect(std::move(connection));
        end.Hello("Joiner");
        EXPECT_TRUE(Until([&] { return !end.Of<GNScenarioDetailsMessage>().empty(); }));
        GNServerUser& hostUser = *GNServer::UserOf(master->FindConnection(0));
        EXPECT_TRUE(Until([&] { return hostUser.fileStatus == GNServerUser::kHasFile; }));
        master->SetLocked(true);
        master->SendDownloadOrDie();
        SetSessionDialogObserver([this, hostPassword](KSDialog& dialog) {
            helper.action = [&dialog, hostPassword] {
                if (hostPassword.empty()) {
                    dialog.CloseCancel();
                    return;
                }
                for (std::uint32_t field : {NewPasswordDialog::kPasswordField, NewPasswordDialog::kConfirmField})
                    if (field == NewPasswordDialog::kPasswordField || dynamic_cast<NewPasswordDialog*>(&dialog))
                        Type(dialog, field, hostPassword);
                dialog.CloseOK();
            };
            platform::PostMessage(helper.Handle(), platform::msg::User);
        });
        auto* ack = new GNScenarioAckMessage;
        ack->selectionNumber = end.Of<GNScenarioDetailsMessage>().back()->selectionNumber;
        ack->hasFile = true;
        end.SendNew(ack);
        if (!savedGame.empty()) {
            EXPECT_TRUE(Until([&] { return !end.Of<GNStartGameMessage>().empty(); }));
            return end;
        }
        EXPECT_TRUE(Until([&] { return end.Of<GNStepNextMinuteMessage>().size() == 4; }));
        start = master->GetStepControl().GetGranted().GetMinutes() - 4;
        return end;
    }
    // A saved network game whose players have these passwords: a game played
    // a few minutes, its joiner lost and the halt saved.
    std::string SavedGameWithPasswords(const std::string& host, const std::string& joiner)
    {
        TestEnd& end = StartGame();
        RunAtTopSpeed(end);
        WaitForTheHost();
        PlayerOf(0)->SetPassword(host);
        PlayerOf(1)->SetPassword(joiner);
        const std::string path = master->GetLostConnectionSavePath();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        end.Close();
        EXPECT_TRUE(Until([&] { return std::filesystem::exists(path); }));
        warnings.texts.clear();
        ReopenHost();
        return path;
    }

    GameDocument& HostGame() { return *master->GetGameDocument(); }
    // Both players at the top speed: the slower one paces the game.
    void RunAtTopSpeed(TestEnd& end)
    {
        HostGame().SetGameSpeed(4);
        auto* speed = new GNChangeGameSpeedMessage;
        speed->userId = 1;
        speed->speed = 4;
        end.SendNew(speed);
        ASSERT_TRUE(Until([&] { return HostGame().GetSpeedManager()->GetPlayerSpeed(1) == 4; }));
    }
    // The host's reports of minutes not yet confirmed, oldest first.
    const std::deque<GNStepControl::Pending>& Pending() { return master->GetStepControl().GetPending(); }
    uint32_t FirstUnconfirmed() { return master->GetStepControl().GetFirstUnconfirmed().GetMinutes(); }
    // The joiner's report of the minute ending at clock, with the host's values.
    void ReportAsHostDid(TestEnd& end, uint32_t clock)
    {
        ASSERT_TRUE(Until([&] { return clock - FirstUnconfirmed() < Pending().size(); }));
        auto* report = new GNStartingNextMinuteMessage;
        report->signature = Pending()[clock - FirstUnconfirmed()].signature;
        report->clock = ZRDateTime(clock);
        end.SendNew(report);
    }
    // A human player of the host's game, the host's own or the joiner's; read
    // while the host waits for a grant.
    ScenHumanPlayer* PlayerOf(int32_t userId)
    {
        const int32_t command = GNServer::UserOf(master->FindConnection(userId))->settings.commandId;
        for (CPodClassIterator<ScenHumanPlayer> it(*HostGame().GetScenario()->GetDatabase()); !it.AtEnd(); it.Next())
            if (it.Current() && it.Current()->GetCommandRef().GetStoredObjectID() == command)
                return it.Current();
        return nullptr;
    }
    // The host has run every granted minute and waits.
    void WaitForTheHost()
    {
        ASSERT_TRUE(Until([&] {
            return FirstUnconfirmed() + Pending().size() - 1 == master->GetStepControl().GetGranted().GetMinutes() &&
                   !master->MayStartNextMinute();
        }));
    }

    std::unique_ptr<GNMasterNetwork> master;
    std::vector<std::unique_ptr<TestEnd>> ends;
    uint32_t start = 0;
    testsupport::RecordingAlerts alerts{ZRAlertKind::Alert};
    testsupport::RecordingAlerts warnings{ZRAlertKind::Warning};
};

TEST_F(Lockstep, TheHostRunsFourMinutesAheadThenOneMorePerConfirmedMinuteAndActionsReachBothInOrder)
{
    TestEnd& end = StartGame();
    RunAtTopSpeed(end);
    // the host's speed reaches the joiner; the joiner's own does not come back
    ASSERT_TRUE(Until([&] { return !end.Of<GNChangeGameSpeedMessage>().empty(); }));
    EXPECT_EQ(end.Of<GNChangeGameSpeedMessage>().front()->userId, 0u);
    EXPECT_EQ(end.Of<GNChangeGameSpeedMessage>().size(), 1u);

    // four minutes, then the host waits for the joiner
    WaitForTheHost();
    EXPECT_EQ(Pending().size(), 4u);
    For(200);
    EXPECT_EQ(Pending().size(), 4u);
    EXPECT_EQ(end.Of<GNStepNextMinuteMessage>().size(), 4u);

    // the joiner orders its own staff support; the host relays it to both
    ScenHumanPlayer* joiner = PlayerOf(1);
    ASSERT_NE(joiner, nullptr);
    const int32_t support = joiner->GetStaffSupport();
    auto* action = new GNChangeStaffSupportAction;
    action->SetActingPlayer(joiner);
    action->staffSupport = 1 - support;
    end.SendNew(action);
    ASSERT_TRUE(Until([&] { return !end.Of<GNChangeStaffSupportAction>().empty(); }));

    for (uint32_t minute = 1; minute <= 20; ++minute) {
        ReportAsHostDid(end, start + minute);
        ASSERT_TRUE(Until([&] { return FirstUnconfirmed() > start + minute; })) << minute;
        EXPECT_LE(master->GetStepControl().GetGranted().GetMinutes(), FirstUnconfirmed() + 3);
    }
    ASSERT_TRUE(Until([&] { return end.Of<GNStepNextMinuteMessage>().size() == 24; }));
    WaitForTheHost();
    EXPECT_EQ(HostGame().GetScenario()->GetCurrentTime().GetMinutes(), start + 24);
    EXPECT_EQ(joiner->GetStaffSupport(), 1 - support);
    EXPECT_FALSE(master->IsSynchronisationLost());
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_TRUE(warnings.texts.empty());
}

TEST_F(Lockstep, ADifferentEventCountEndsTheHostsGameAndNothingMoreIsGranted)
{
    TestEnd& end = StartGame();
    RunAtTopSpeed(end);
    ASSERT_TRUE(Until([&] { return !Pending().empty(); }));
    auto* report = new GNStartingNextMinuteMessage;
    report->signature = Pending().front().signature;
    report->signature.eventCount += 1;
    report->clock = ZRDateTime(start + 1);
    end.SendNew(report);
    ASSERT_TRUE(Until([&] { return master->IsSynchronisationLost(); }));
    EXPECT_EQ(alerts.texts, std::vector<std::string>{GNServer::kSyncLostText});
    EXPECT_TRUE(HostGame().IsGameEnded());
    // the true report after it changes nothing: the game stays halted
    ReportAsHostDid(end, start + 1);
    For(200);
    EXPECT_EQ(end.Of<GNStepNextMinuteMessage>().size(), 4u);
    EXPECT_FALSE(end.closed);
}

// What a hostile joiner may try against the host's game: each drops it, and the
// host's own player, speed and password stay as they were.
TEST_F(Lockstep, AHostileJoinerIsDroppedAndTheHostsGameIsUntouched)
{
    struct Case {
        const char* what;
        std::function<NetMessage*(Lockstep&)> make;
    };
    const std::vector<Case> cases = {
        {"an action for the host's player",
         [](Lockstep& t) {
             auto* a = new GNChangeStaffSupportAction;
             a->SetActingPlayer(t.PlayerOf(0));
             a->staffSupport = 1 - t.PlayerOf(0)->GetStaffSupport();
             return static_cast<NetMessage*>(a);
         }},
        {"the host's speed",
         [](Lockstep&) {
             auto* m = new GNChangeGameSpeedMessage;
             m->userId = 0;
             m->speed = 3;
             return static_cast<NetMessage*>(m);
         }},
        {"its own speed out of range",
         [](Lockstep&) {
             auto* m = new GNChangeGameSpeedMessage;
             m->userId = 1;
             m->speed = 9;
             return static_cast<NetMessage*>(m);
         }},
        {"a password for the host's player",
         [](Lockstep& t) {
             auto* m = new GNNewPasswordMessage;
             m->SetPlayer(t.PlayerOf(0));
             m->password = "AAAAAAAA";
             return static_cast<NetMessage*>(m);
         }},
        {"a report past the grants",
         [](Lockstep& t) {
             auto* m = new GNStartingNextMinuteMessage;
             m->clock = ZRDateTime(t.start + 5);
             return static_cast<NetMessage*>(m);
         }},
        // its own player's actions on what the host's player commands
        {"orders for the host's headquarters",
         [](Lockstep& t) {
             auto* a = new GNSendOrdersAction;
             a->SetActingPlayer(t.PlayerOf(1));
             GNPlan& plan = a->GetPlan();
             auto* move = new GameTask(&plan);
             ScenRealForce* hq = t.PlayerOf(0)->GetCommand()->GetHQUnit();
             move->GetForceGroup().SetRootForce(hq);
             move->SetType(kTaskMove);
             move->SetStartTime(t.HostGame().GetScenario()->GetCurrentTime());
             move->SetEndTime(t.HostGame().GetScenario()->GetEndTime());
             move->SetWaypoints({hq->GetLocation() + ZRPoint<int32_t>(150, -250)});
             move->MarkChanged(8);
             plan.AppendTask(move);
             return static_cast<NetMessage*>(a);
         }},
        {"a report on the host's headquarters",
         [](Lockstep& t) {
             auto* a = new GNSendTargetOutOfRangeReportAction;
             a->SetActingPlayer(t.PlayerOf(1));
             a->unitId = t.PlayerOf(0)->GetCommand()->GetHQUnit()->GetObjectID();
             return static_cast<NetMessage*>(a);
         }},
        {"an objective report for the host's side",
         [](Lockstep& t) {
             auto* a = new GNSendObjectiveAchievedReportAction;
             a->SetActingPlayer(t.PlayerOf(1));
             a->unitId = t.PlayerOf(1)->GetCommand()->GetHQUnit()->GetObjectID();
             for (CPodClassIterator<ScenVictoryCondition> it(*t.HostGame().GetScenario()->GetDatabase()); !it.AtEnd();
                  it.Next())
                 if (it.Current()->GetSide() == t.PlayerOf(0)->GetCommand()->GetSide())
                     a->objectiveId = it.Current()->GetObjectID();
             EXPECT_NE(a->objectiveId, 0);
             return static_cast<NetMessage*>(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnd& end = StartGame();
        RunAtTopSpeed(end);
        WaitForTheHost();
        ScenHumanPlayer* host = PlayerOf(0);
        ASSERT_NE(host, nullptr);
        const int32_t support = host->GetStaffSupport();
        const size_t reports = host->GetReports().size();
        ScenHumanPlayer* joiner = PlayerOf(1);
        end.SendNew(c.make(*this));
        ASSERT_TRUE(Until([&] { return end.closed; }));
        ASSERT_TRUE(Until([&] { return HostGame().IsGameEnded(); }));
        EXPECT_EQ(warnings.texts.back(), GNServer::kLostOpponentText);
        EXPECT_EQ(host->GetStaffSupport(), support);
        EXPECT_FALSE(host->HasPassword());
        EXPECT_EQ(host->GetReports().size(), reports);
        EXPECT_TRUE(joiner->GetPlayerPlan()->GetTasks().empty());
        // the halt paused the host; a relayed speed would have come after it
        For(100);
        EXPECT_EQ(HostGame().GetSpeedManager()->GetPlayerSpeed(0), 0);
        EXPECT_FALSE(master->IsSynchronisationLost());
        // a fresh session for the next case
        ASSERT_NO_FATAL_FAILURE(ReopenHost());
    }
}

// A lost joiner's halt saves the host's game where the session says, by
// default in the program's saved games; a save that cannot be written says
// why after the halt's text.
TEST_F(Lockstep, TheHostsGameIsSavedWhenItsJoinerIsLostOrSaysWhyItCannotBe)
{
    const std::string blocker = programFolder.path + "/not a folder";
    std::ofstream(blocker) << "x";
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "not writable");
        if (!writable) {
            ASSERT_NO_FATAL_FAILURE(ReopenHost());
            master->SetLostConnectionSavePath(blocker + "/Lost.hbg");
        }
        const std::string path = master->GetLostConnectionSavePath();
        EXPECT_EQ(writable, path.find("Saved Games/Connection Lost.hbg") != std::string::npos) << path;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        TestEnd& end = StartGame();
        RunAtTopSpeed(end);
        WaitForTheHost();
        warnings.texts.clear();
        auto* report = new GNStartingNextMinuteMessage;
        report->clock = ZRDateTime(start + 5);
        end.SendNew(report);
        ASSERT_TRUE(Until([&] { return HostGame().IsGameEnded(); }));
        ASSERT_FALSE(warnings.texts.empty());
        EXPECT_EQ(warnings.texts.front(), GNServer::kLostOpponentText);
        EXPECT_EQ(std::filesystem::exists(path, ignored), writable);
        if (writable)
            EXPECT_EQ(warnings.texts.size(), 1u);
        else
            EXPECT_EQ(warnings.texts.back().rfind("Failed trying to save game: ", 0), 0u) << warnings.texts.back();
    }
}

// A joiner that floods the host with its own player's valid actions is dropped
// once it passes a minute's limit: neither machine holds more than that limit
// of them, and the host's game halts and is saved as for a lost connection.
TEST_F(Lockstep, AFloodOfTheJoinersOwnActionsIsCutAtTheMinutesLimit)
{
    TestEnd& end = StartGame();
    RunAtTopSpeed(end);
    WaitForTheHost();
    ScenHumanPlayer* joiner = PlayerOf(1);
    const uint32_t minute = HostGame().GetScenario()->GetCurrentTime().GetMinutes();
    for (int i = 0; i < 100000; ++i) {
        auto* action = new GNChangeStaffSupportAction;
        action->SetActingPlayer(joiner);
        action->staffSupport = i % 2;
        end.SendNew(action);
    }
    ASSERT_TRUE(Until([&] { return end.closed; }));
    ASSERT_TRUE(Until([&] { return HostGame().IsGameEnded(); }));
    EXPECT_EQ(warnings.texts.back(), GNServer::kLostOpponentText);
    // what the host relayed, to the joiner and to its own client, stops at the limit
    EXPECT_GT(end.Of<GNChangeStaffSupportAction>().size(), 0u);
    EXPECT_LE(end.Of<GNChangeStaffSupportAction>().size(), GNServerActionManager::kMaxPlayerActionsPerMinute);
    EXPECT_EQ(master->GetBusiestMinute(), GNServerActionManager::kMaxPlayerActionsPerMinute + 1);
    EXPECT_LE(master->GetQueuedActionCount() + master->GetActionManager()->GetQueuedCount(),
              GNServerActionManager::kMaxPlayerActionsPerMinute + 1);
    EXPECT_EQ(HostGame().GetScenario()->GetCurrentTime().GetMinutes(), minute);
}

// A new game's password is kept in the host's game and handed back to its own
// player's machine: the other player never receives it.
TEST_F(Lockstep, ANewPasswordReachesTheHostsGameAndItsOwnMachineOnly)
{
    TestEnd& end = StartGame("", "hostpass");
    ASSERT_TRUE(Until([&] { return PlayerOf(0)->HasPassword(); }));
    auto* own = new GNNewPasswordMessage;
    own->SetPlayer(PlayerOf(1));
    own->password = MakeProtectedPassword("joinpass");
    end.SendNew(own);
    ASSERT_TRUE(Until([&] { return PlayerOf(1)->HasPassword(); }));
    ASSERT_TRUE(Until([&] { return !end.Of<GNNewPasswordMessage>().empty(); }));
    For(100);
    ASSERT_EQ(end.Of<GNNewPasswordMessage>().size(), 1u);
    EXPECT_EQ(end.Of<GNNewPasswordMessage>()[0]->playerId, PlayerOf(1)->GetObjectID());
    EXPECT_TRUE(PlayerOf(0)->CheckPassword("hostpass"));
    EXPECT_TRUE(PlayerOf(1)->CheckPassword("joinpass"));
    EXPECT_FALSE(end.closed);
}

// The host checks a saved game's passwords: each machine is challenged with
// the setting of its player's stored form (never the hash) and no minute is
// granted until both have proved theirs. A wrong proof is told, and the next
// challenge waits a second, then two; the fifth wrong one drops the joiner.
TEST_F(Lockstep, TheHostChecksASavedGamesPasswordsByChallenge)
{
    const std::string saved = SavedGameWithPasswords("hostpass", "joinpass");
    for (const bool persists : {false, true}) {
        SCOPED_TRACE(persists ? "five wrong answers" : "wrong twice, then right");
        if (persists) {
            ASSERT_NO_FATAL_FAILURE(ReopenHost());
        }
        TestEnd& end = StartGame(saved, "hostpass");
        const auto challenges = [&] { return end.Of<GNPasswordChallengeMessage>(); };
        ASSERT_TRUE(Until([&] { return challenges().size() == 1; }));
        const GNPasswordChallengeMessage challenge = *challenges()[0];
        EXPECT_EQ(challenge.playerId, PlayerOf(1)->GetObjectID());
        EXPECT_EQ(challenge.setting, PlayerOf(1)->GetPasswordSetting());
        // the kind, costs and salt of the form, and nothing after them
        EXPECT_EQ(std::count(challenge.setting.begin(), challenge.setting.end(), '$'), 4);
        EXPECT_TRUE(end.Of<GNNewPasswordMessage>().empty());
        const auto answer = [&](const std::string& entry) {
            std::string key;
            ASSERT_TRUE(DerivePasswordKey(challenge.setting, entry, key));
            auto* m = new GNPasswordAnswerMessage;
            m->playerClass = challenge.playerClass;
            m->playerId = challenge.playerId;
            m->proof = MakePasswordProof(key, challenges().back()->challenge, challenge.playerId);
            end.SendNew(m);
        };
        const auto results = [&] { return end.Of<GNPasswordResultMessage>().size(); };
        for (size_t wrong = 1; wrong <= (persists ? 5u : 2u); ++wrong) {
            // the program clock, which the host's waiting game moves on too
            const uint32_t answered = platform::TickCount();
            answer("joinpas");
            ASSERT_TRUE(Until([&] { return results() == wrong; }));
            if (wrong == 5)
                break;
            EXPECT_EQ(end.Of<GNPasswordResultMessage>().back()->result, GNPasswordResultMessage::kWrong);
            // the next challenge a second later, then two, then four
            ASSERT_TRUE(Until([&] { return challenges().size() == wrong + 1; }));
            EXPECT_GE(platform::TicksSince(platform::TickCount(), answered), GNServer::kPasswordDelayMs << (wrong - 1));
            EXPECT_NE(challenges().back()->challenge, challenges()[wrong - 1]->challenge);
            EXPECT_TRUE(end.Of<GNStepNextMinuteMessage>().empty());
        }
        if (persists) {
            EXPECT_EQ(end.Of<GNPasswordResultMessage>().back()->result, GNPasswordResultMessage::kRefused);
            ASSERT_TRUE(Until([&] { return end.closed; }));
            EXPECT_TRUE(end.Of<GNStepNextMinuteMessage>().empty());
            continue;
        }
        answer("joinpass");
        ASSERT_TRUE(Until([&] { return results() == 3; }));
        EXPECT_EQ(end.Of<GNPasswordResultMessage>().back()->result, GNPasswordResultMessage::kAccepted);
        ASSERT_TRUE(Until([&] { return end.Of<GNStepNextMinuteMessage>().size() == 4; }));
        EXPECT_FALSE(end.closed);
        EXPECT_TRUE(alerts.texts.empty());
    }
}

// A joiner lost while the host's game, paused, still holds minutes it was
// granted: the host plays them first, as the joiner does with the same
// grants, then halts and saves that state.
TEST_F(Lockstep, ALostJoinerLeavesTheHostToPlayItsGrantedMinutesBeforeItSaves)
{
    const std::string save = master->GetLostConnectionSavePath();
    std::error_code ignored;
    std::filesystem::remove(save, ignored);
    TestEnd& end = StartGame();
    // nobody has resumed the game: it has played nothing of its four minutes
    For(100);
    EXPECT_EQ(HostGame().GetScenario()->GetCurrentTime().GetMinutes(), start);
    end.Close();
    ASSERT_TRUE(Until([&] { return HostGame().IsGameEnded(); }));
    EXPECT_EQ(warnings.texts, std::vector<std::string>{GNServer::kLostOpponentText});
    EXPECT_EQ(HostGame().GetScenario()->GetCurrentTime().GetMinutes(), start + 4);
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(HostGame().GetSpeedManager()->GetPlayerSpeed(0), 0);
}

// What the program's working window would show.
class NoticeWindow : public ZRWorkingWindow {
public:
    void Hide() override { shown = false; }
    void Show() override { shown = true; }
    void SetTitleAndText(const std::string&, const std::string& t) override { text = t; }
    void SetStatus(const std::string&) override {}
    bool shown = false;
    std::string text;
};

// A joiner that stays connected but reports no more minutes: the host shows
// that it waits, each report starting the wait anew, never while the game is
// paused, and past the time-out it halts and saves as for a lost connection.
TEST_F(Lockstep, AJoinerThatStopsReportingIsWaitedForThenTheHostHaltsAndSaves)
{
    NoticeWindow notice;
    ZRWorkingWindow* before = ZRWorkingWindow::GetRegistered();
    ZRWorkingWindow::Register(&notice);
    struct Restore {
        ZRWorkingWindow* window;
        ~Restore() { ZRWorkingWindow::Register(window); }
    } restore{before};
    constexpr uint32_t kTimeout = 20000;
    master->SetStalledOpponentTimeout(kTimeout);
    const std::string save = master->GetLostConnectionSavePath();
    std::error_code ignored;
    std::filesystem::remove(save, ignored);
    TestEnd& end = StartGame();
    RunAtTopSpeed(end);
    WaitForTheHost();
    master->WatchWaitingGame();
    Advance(GNServer::kWaitNoticeMs - 1000);
    EXPECT_FALSE(master->IsShowingWaitNotice());
    Advance(1000);
    ASSERT_TRUE(master->IsShowingWaitNotice());
    EXPECT_TRUE(notice.shown);
    EXPECT_EQ(notice.text, GNServer::kWaitingText);

    // a report: the host plays on, and waits anew
    Advance(kTimeout - 5000);
    ReportAsHostDid(end, start + 1);
    ASSERT_TRUE(Until([&] { return FirstUnconfirmed() > start + 1; }));
    WaitForTheHost();
    master->WatchWaitingGame();
    Advance(kTimeout - 5000);
    EXPECT_FALSE(HostGame().IsGameEnded());
    EXPECT_TRUE(master->IsShowingWaitNotice());

    // paused, nobody waits
    HostGame().SetGameSpeed(0);
    Advance(1000);
    EXPECT_FALSE(master->IsShowingWaitNotice());
    Advance(kTimeout);
    EXPECT_FALSE(HostGame().IsGameEnded());
    HostGame().SetGameSpeed(4);

    Advance(kTimeout - 1000);
    EXPECT_FALSE(HostGame().IsGameEnded());
    Advance(1000);
    ASSERT_TRUE(Until([&] { return HostGame().IsGameEnded(); }));
    EXPECT_EQ(warnings.texts, std::vector<std::string>{GNServer::kStalledOpponentText});
    EXPECT_FALSE(master->IsShowingWaitNotice());
    EXPECT_FALSE(notice.shown);
    EXPECT_TRUE(std::filesystem::exists(save));
    ASSERT_TRUE(Until([&] { return end.closed; }));
    For(100);
    EXPECT_EQ(warnings.texts.size(), 1u);
}

} // namespace
} // namespace lobbytest
