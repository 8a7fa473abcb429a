// The host's server and its set-up manager driven over loopback TCP by test
// ends that speak as joining players do, and by hostile ones.
#include <functional>

#include "LobbySupport.h"
#include "platform/clock.h"
#include "session/game/GNNetwork.h"
#include "support/RecordingAlerts.h"

namespace {

using namespace lobbytest;

std::vector<int32_t> AcceptedIds(const TestEnd& end)
{
    std::vector<int32_t> ids;
    for (auto* m : end.Of<GNClientAcceptedMessage>())
        ids.push_back(static_cast<int32_t>(m->userId));
    return ids;
}

TEST_F(Lobby, UsersAreNumberedFromZeroAndChatReachesEveryoneAsFromItsSender)
{
    TestEnd& first = Join("Joiner");
    EXPECT_EQ(AcceptedIds(first), std::vector<int32_t>{1});
    // the host's client heard of the new user
    ASSERT_TRUE(PumpUntil([&] { return host->GetUserList().Contains(1); }));
    EXPECT_EQ(host->FindUser(1).settings.name, "Joiner");

    auto* chat = new GNChatMessage;
    chat->senderId = 7;
    chat->recipient = 0;
    chat->text = "hello\r\nHost : forged";
    first.SendNew(chat);
    ASSERT_TRUE(PumpUntil([&] { return !first.Of<GNChatMessage>().empty() && !hostLog.lines.empty(); }));
    GNChatMessage* relayed = first.Of<GNChatMessage>().front();
    EXPECT_EQ(relayed->senderId, 1u);
    EXPECT_EQ(relayed->recipient, GNChatMessage::kEverybody);
    EXPECT_EQ(hostLog.lines, std::vector<std::string>{"Joiner : hello  Host : forged"});

    first.Close();
    ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
    EXPECT_FALSE(host->GetUserList().Contains(1));
    TestEnd& second = Join("Second");
    EXPECT_EQ(AcceptedIds(second), std::vector<int32_t>{2});
}

// Every sender keeps to its own pace, but a joiner that leaves and comes back
// is a new sender: together they must not send the host's own client past what
// it takes in a second, or it would leave its own game.
TEST_F(Lobby, JoinersThatComeAndGoCannotFloodTheHostOffItsGame)
{
    for (int round = 0; round < 4; ++round) {
        TestEnd& end = Join("Joiner");
        for (size_t i = 0; i < GNClient::kMaxChatLinesPerSecond; ++i) {
            auto* chat = new GNChatMessage;
            chat->text = "x";
            end.SendNew(chat);
        }
        // the lines on their way before the connection goes
        PumpFor(100);
        end.Close();
        ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
    }
    PumpFor(50);
    EXPECT_GE(hostLog.lines.size(), GNClient::kMaxChatLinesPerSecond);
    EXPECT_TRUE(host->IsConnected());
    EXPECT_EQ(host->GetLocalUserId(), 0);
}

// A peer's line shows as what it says: control characters and the marks that
// turn text around go, line breaks become blanks and the line is cut at its
// bound, while the letters of the code page stay.
TEST_F(Lobby, AChatLineShowsNoControlCharactersAndHasABound)
{
    TestEnd& end = Join("Joiner");
    struct Case {
        std::string sent, shown;
    };
    const std::vector<Case> cases = {
        {"\x1b[2J\x1b]0;owned\x07 red", "[2J]0;owned red"},
        {"back\x08\x08\x7f\x01space", "backspace"},
        {"tab\there\r\nnext", "tab here  next"},
        {"abc\xe2\x80\xae" "def\xe2\x81\xa6g\xc2\x9bh", "abcdefgh"},
        {"und\x81\x8d\x8f\x90\x9d" "efined", "undefined"},
        {"caf\xe9 \x80 5 \xab\xbb \xe2\x82\xac", "caf\xe9 \x80 5 \xab\xbb \xe2\x82\xac"},
        {std::string(300, 'x'), std::string(kMaxChatLine, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        hostLog.lines.clear();
        const size_t relayed = end.Of<GNChatMessage>().size();
        auto* chat = new GNChatMessage;
        chat->text = c.sent;
        end.SendNew(chat);
        ASSERT_TRUE(PumpUntil([&] { return end.Of<GNChatMessage>().size() > relayed && !hostLog.lines.empty(); }));
        EXPECT_EQ(end.Of<GNChatMessage>().back()->text, c.shown);
        EXPECT_EQ(hostLog.lines, std::vector<std::string>{"Joiner : " + c.shown});
        // a second apart: the pace is not what this case is about
        clock.Advance(1000);
    }
}

// Five lines a second are relayed; a peer past that is dropped, and what it
// sent after goes nowhere: 60,000 one-letter lines cost the host six.
TEST_F(Lobby, APeerPastFiveChatLinesASecondIsDropped)
{
    TestEnd& end = Join("Joiner");
    for (int second = 0; second < 2; ++second) {
        for (int i = 0; i < 5; ++i) {
            auto* chat = new GNChatMessage;
            chat->text = "line";
            end.SendNew(chat);
        }
        ASSERT_TRUE(PumpUntil([&] { return hostLog.lines.size() == 5u * (second + 1); }));
        clock.Advance(1000);
    }
    EXPECT_FALSE(end.closed);
    for (int i = 0; i < 60000; ++i) {
        auto* chat = new GNChatMessage;
        chat->text = "x";
        end.SendNew(chat);
    }
    ASSERT_TRUE(PumpUntil([&] { return end.closed; }));
    EXPECT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
    EXPECT_EQ(hostLog.lines.size(), 15u);
    EXPECT_FALSE(host->GetUserList().Contains(1));
}

TEST_F(Lobby, ABroadcastStillReachesAUserThatIsLeaving)
{
    TestEnd& end = Join("Joiner");
    ASSERT_EQ(server->GetUserCount(), 2u);
    NetServerConnection* leaving = server->FindConnection(1);
    GNServer::UserOf(leaving)->state = GNUser::kGone;
    auto* lock = new GNGameSetupLockMessage;
    CPtr<NetMessage> hold(lock);
    server->Broadcast(lock);
    EXPECT_TRUE(PumpUntil([&] { return !end.Of<GNGameSetupLockMessage>().empty(); }));
    EXPECT_THROW(server->FindConnection(5), GNServer::NoSuchUserException);
}

// Each hello is answered by the first rejection that applies, then closed.
TEST_F(Lobby, HellosAreRejectedByTheFirstRuleThatApplies)
{
    struct Case {
        const char* what;
        uint32_t programId;
        uint32_t version;
        int joinedBefore;
        bool locked;
        std::string text;
    };
    const uint32_t v = static_cast<uint32_t>(kGNVersion);
    const std::vector<Case> cases = {
        {"another program", 0x12345678, v, 0, true, GNServerGameSetupManager::kNotTheSameGameText},
        {"an older version", GNClientHelloMessage::kProgramId, static_cast<uint32_t>(MakeGNVersion(4, 1, 234)), 0,
         false,
         "Your version of the game (4.1.234) is incompatible with the version running on the host (4.1.235)."},
        {"a third player, also locked", GNClientHelloMessage::kProgramId, v, 1, true,
         GNServerGameSetupManager::kTwoPlayersText},
        {"locked", GNClientHelloMessage::kProgramId, v, 0, true, GNServerGameSetupManager::kLockedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->SetLocked(false);
        std::vector<TestEnd*> joined;
        for (int i = 0; i < c.joinedBefore; ++i)
            joined.push_back(&Join("Joiner"));
        server->SetLocked(c.locked);
        const std::vector<UserState> before = UsersOf(*server);
        TestEnd& end = Connect();
        auto* hello = new GNClientHelloMessage;
        hello->programId = c.programId;
        hello->version = c.version;
        hello->playerName = "Late";
        end.SendNew(hello);
        ASSERT_TRUE(PumpUntil([&] { return end.closed; }));
        ASSERT_EQ(end.Of<GNClientRejectedMessage>().size(), 1u);
        EXPECT_EQ(end.Of<GNClientRejectedMessage>().front()->reason, c.text);
        EXPECT_TRUE(end.Of<GNClientAcceptedMessage>().empty());
        ASSERT_TRUE(PumpUntil([&] { return UsersOf(*server) == before; }));
        for (TestEnd* j : joined)
            j->Close();
        ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
    }
}

// A joined player gets its id, learns every user, the chosen file and
// everyone's settings; its own settings go to everyone.
TEST_F(Lobby, AnAcceptedPlayerLearnsTheUsersTheChoiceAndTheSettings)
{
    ChooseDemo();
    const std::vector<int32_t> candidates = Manager().AvailableCommands();
    ASSERT_EQ(candidates.size(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return GNServer::UserOf(server->FindConnection(0))->fileStatus == 2; }));
    EXPECT_EQ(GNServer::UserOf(server->FindConnection(0))->settings.commandId, candidates[0]);

    TestEnd& end = Join("Joiner");
    ASSERT_TRUE(PumpUntil([&] { return end.Of<GNUpdatePlayerMessage>().size() >= 2; }));
    std::vector<std::pair<uint32_t, int32_t>> users;
    for (auto* u : end.Of<GNUserUpdateMessage>())
        users.push_back({u->userId, u->state});
    // the new user as everyone hears it, then the whole list
    EXPECT_EQ(users, (std::vector<std::pair<uint32_t, int32_t>>{{1, 1}, {0, 1}, {1, 1}}));
    ASSERT_EQ(end.Of<GNScenarioDetailsMessage>().size(), 1u);
    EXPECT_EQ(end.Of<GNScenarioDetailsMessage>().front()->selectionNumber, 1u);
    EXPECT_EQ(end.Of<GNScenarioDetailsMessage>().front()->fileSpec.relativePath, "");
    EXPECT_EQ(end.Of<GNScenarioDetailsMessage>().front()->fileSpec.name, "Valmoro.hbs");
    EXPECT_EQ(GNServer::UserOf(server->FindConnection(1))->settings.commandId, candidates[1]);

    std::vector<std::string> reasons;
    EXPECT_FALSE(server->CheckReadyToStart(reasons));
    EXPECT_EQ(reasons, std::vector<std::string>{"Joiner doesn't have this scenario."});
}

TEST_F(Lobby, WithOnlyTheHostTheReasonsEndWithWaitingForAnOpponent)
{
    std::vector<std::string> reasons;
    EXPECT_FALSE(server->CheckReadyToStart(reasons));
    EXPECT_EQ(reasons, (std::vector<std::string>{"No scenario or saved-game chosen.", "Waiting for an opponent."}));
    ChooseDemo();
    EXPECT_FALSE(server->CheckReadyToStart(reasons));
    EXPECT_EQ(reasons, std::vector<std::string>{"Waiting for an opponent."});
}

// Sides, acknowledgements and player updates, each checked on the host's state.
TEST_F(Lobby, SidesSwapStaleAnswersChangeNothingAndTheGameIsReadyOnlyWhenAllIsAnswered)
{
    ChooseDemo();
    TestEnd& end = Join("Joiner");
    const std::vector<int32_t> sides = Manager().AvailableCommands();
    GNServerUser& hostUser = *GNServer::UserOf(server->FindConnection(0));
    GNServerUser& joiner = *GNServer::UserOf(server->FindConnection(1));
    ASSERT_TRUE(PumpUntil([&] { return hostUser.fileStatus == 2; }));

    // a change of side by the joiner swaps the two, and both hear both updates
    const size_t updates = end.Of<GNUpdatePlayerMessage>().size();
    auto* change = new GNChangeCommandMessage;
    change->selectionNumber = 1;
    change->userId = 1;
    end.SendNew(change);
    ASSERT_TRUE(PumpUntil([&] { return end.Of<GNUpdatePlayerMessage>().size() == updates + 2; }));
    EXPECT_EQ(joiner.settings.commandId, sides[0]);
    EXPECT_EQ(hostUser.settings.commandId, sides[1]);

    // asking for the side the host holds is answered to the sender alone, with its own side
    auto* update = new GNUpdatePlayerMessage;
    update->selectionNumber = 1;
    update->userId = 1;
    update->commandId = sides[1];
    end.SendNew(update);
    ASSERT_TRUE(PumpUntil([&] { return end.Of<GNUpdatePlayerMessage>().size() == updates + 3; }));
    EXPECT_EQ(end.Of<GNUpdatePlayerMessage>().back()->commandId, sides[0]);
    EXPECT_EQ(joiner.settings.commandId, sides[0]);

    // an answer to an older choice: no file status, no start
    Manager().SetLocked(true);
    Manager().SendDownloadOrDie();
    EXPECT_TRUE(Manager().IsStartRequested());
    auto* stale = new GNScenarioAckMessage;
    stale->selectionNumber = 0;
    stale->hasFile = true;
    end.SendNew(stale);
    ASSERT_TRUE(PumpUntil([&] { return joiner.acknowledgedSelection == 0 && end.Of<GNUpdatePlayerMessage>().size() == updates + 4; }));
    EXPECT_EQ(joiner.fileStatus, 0);
    EXPECT_FALSE(server->IsGameStarted());
    // an answer to a choice not made yet is not taken
    auto* future = new GNScenarioAckMessage;
    future->selectionNumber = 9;
    future->hasFile = true;
    end.SendNew(future);
    PumpFor(50);
    EXPECT_EQ(joiner.acknowledgedSelection, 0u);

    std::vector<std::string> reasons;
    EXPECT_FALSE(server->CheckReadyToStart(reasons));
    EXPECT_EQ(reasons, std::vector<std::string>{"Joiner doesn't have this scenario."});

    // the right answer completes the ready check and starts the game: the start message follows
    SetSessionDialogObserver([this](KSDialog& dialog) {
        helper.action = [&dialog] { dialog.CloseCancel(); };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    auto* ack = new GNScenarioAckMessage;
    ack->selectionNumber = 1;
    ack->hasFile = true;
    end.SendNew(ack);
    ASSERT_TRUE(PumpUntil([&] { return !end.Of<GNStartGameMessage>().empty(); }));
    EXPECT_TRUE(server->IsGameStarted());
    EXPECT_LE(end.Of<GNStartGameMessage>().front()->startStamp, 268435455);
    EXPECT_TRUE(host->HasGameDocument() && host->GetGameDocument()->IsGameRunning());
    // the first four minutes are granted to both at once
    EXPECT_TRUE(PumpUntil([&] { return end.Of<GNStepNextMinuteMessage>().size() == 4; }));
    EXPECT_TRUE(host->MayStartNextMinute());
}

// A hostile peer's message sequence: each is dropped or answered as the rule
// says, and the lobby is otherwise as it was.
TEST_F(Lobby, HostilePeersAreDroppedOrAnsweredAndTheLobbyStaysAsItWas)
{
    ChooseDemo();
    struct Case {
        const char* what;
        std::function<void(TestEnd&)> send;
        bool loggedIn;   // the sequence starts after a hello
        bool dropped;
    };
    auto chat = [](TestEnd& end) {
        auto* m = new GNChatMessage;
        m->text = "before hello";
        end.SendNew(m);
    };
    const std::vector<Case> cases = {
        {"chat before logging in", chat, false, true},
        {"51 before logging in", [](TestEnd& e) { e.SendNew(new GNStartingNextMinuteMessage); }, false, true},
        {"52 before logging in", [](TestEnd& e) { e.SendNew(new GNChangeGameSpeedMessage); }, false, true},
        {"53 before logging in", [](TestEnd& e) { e.SendNew(new GNNewPasswordMessage); }, false, true},
        {"53 before the game", [](TestEnd& e) { e.SendNew(new GNNewPasswordMessage); }, true, true},
        {"a second hello", [](TestEnd& e) { e.Hello("Again"); }, true, true},
        {"an update for another user",
         [](TestEnd& e) {
             auto* m = new GNUpdatePlayerMessage;
             m->selectionNumber = 1;
             m->userId = 0;
             m->commandId = -1;
             m->staffSupport = 1;
             e.SendNew(m);
         },
         true, false},
        {"a change of side for another user",
         [](TestEnd& e) {
             auto* m = new GNChangeCommandMessage;
             m->selectionNumber = 1;
             m->userId = 0;
             e.SendNew(m);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<UserState> before = UsersOf(*server);
        const bool locked = server->IsLocked();
        const uint32_t selection = Manager().GetSelectionNumber();
        const size_t hostCodes = hostLog.codes.size();
        TestEnd& end = Connect();
        if (c.loggedIn) {
            end.Hello("Joiner");
            ASSERT_TRUE(PumpUntil([&] { return end.Of<GNUpdatePlayerMessage>().size() >= 2; }));
        }
        const std::vector<UserState> joined = UsersOf(*server);
        const size_t received = end.received.size();
        c.send(end);
        if (c.dropped) {
            ASSERT_TRUE(PumpUntil([&] { return end.closed; }));
        } else {
            PumpFor(100);
            EXPECT_FALSE(end.closed);
            EXPECT_EQ(end.received.size(), received);
            EXPECT_EQ(UsersOf(*server), joined);
        }
        end.Close();
        ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
        EXPECT_EQ(UsersOf(*server), before);
        EXPECT_EQ(server->IsLocked(), locked);
        EXPECT_EQ(Manager().GetSelectionNumber(), selection);
        EXPECT_TRUE(host->IsConnected());
        if (!c.loggedIn) {
            // the host heard of a user logging in and of its going, nothing else
            for (size_t i = hostCodes; i < hostLog.codes.size(); ++i)
                EXPECT_EQ(hostLog.codes[i], GNClient::kUserUpdated);
        }
        EXPECT_TRUE(hostLog.lines.empty());
    }
}

TEST_F(Lobby, APlayersNameIsCutAndCleanedAndItsValuesStayWithinRange)
{
    ChooseDemo();
    TestEnd& end = Connect();
    end.Hello(std::string(299, 'n') + "\n");
    ASSERT_TRUE(PumpUntil([&] { return end.Of<GNUpdatePlayerMessage>().size() >= 2; }));
    GNServerUser& joiner = *GNServer::UserOf(server->FindConnection(1));
    EXPECT_EQ(joiner.settings.name, std::string(256, 'n'));
    ASSERT_TRUE(PumpUntil([&] { return host->GetUserList().Contains(1); }));
    EXPECT_EQ(host->FindUser(1).settings.name, std::string(256, 'n'));

    struct Values {
        uint32_t staff, option;
        int32_t staffAfter, optionAfter;
    };
    for (const Values& v : {Values{7, 2, 0, 2}, Values{1, 4096, 0, 2}, Values{1, 3, 1, 3}}) {
        const size_t updates = end.Of<GNUpdatePlayerMessage>().size();
        auto* m = new GNUpdatePlayerMessage;
        m->selectionNumber = 1;
        m->userId = 1;
        m->commandId = joiner.settings.commandId;
        m->staffSupport = v.staff;
        m->playerOption = v.option;
        end.SendNew(m);
        ASSERT_TRUE(PumpUntil([&] { return end.Of<GNUpdatePlayerMessage>().size() == updates + 1; }));
        EXPECT_EQ(joiner.settings.staffSupport, v.staffAfter);
        EXPECT_EQ(joiner.settings.playerOption, v.optionAfter);
        EXPECT_EQ(end.Of<GNUpdatePlayerMessage>().back()->staffSupport, uint32_t(v.staffAfter));
    }
}

// Our own writer cannot send it: the bytes go out through a plain socket.
TEST_F(Lobby, AHelloWithANameLongerThanATextMayBeIsInvalidDataAndClosesTheConnection)
{
    ChooseDemo();
    const std::vector<UserState> before = UsersOf(*server);
    CPtr<GNClientHelloMessage> hello(new GNClientHelloMessage);
    std::vector<uint8_t> bytes = EncodeMessage(*hello);
    ASSERT_GE(bytes.size(), 4u);
    const uint32_t length = 70000;
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = uint8_t(length >> (8 * i));
    bytes.insert(bytes.end(), length, 'x');
    platform::net::Socket raw;
    ASSERT_EQ(raw.Connect(kLoopback, port), 0);
    ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 2; }));
    raw.SendAll(bytes.data(), bytes.size());
    ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
    EXPECT_EQ(UsersOf(*server), before);
    EXPECT_FALSE(host->GetUserList().Contains(1));
}

// Four connections that say nothing wait at most five seconds; a fifth takes
// the place of the oldest of them.
TEST_F(Lobby, SilentConnectionsWaitAtMostFiveSecondsAndTheOldestMakesWay)
{
    std::vector<TestEnd*> silent;
    for (int i = 0; i < 5; ++i)
        silent.push_back(&Connect());
    ASSERT_TRUE(PumpUntil([&] { return silent[0]->closed; }));
    PumpFor(50);
    EXPECT_EQ(server->GetUserCount(), 5u);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(silent[i]->closed);
    clock.Advance(GNServer::kLogInTimeoutMs - 10);
    server->DropSilentLogIns();
    PumpFor(50);
    EXPECT_FALSE(silent[1]->closed);
    clock.Advance(10);
    ASSERT_TRUE(PumpUntil([&] {
        server->DropSilentLogIns();
        return silent[1]->closed && silent[4]->closed && server->GetUserCount() == 1;
    }));
    EXPECT_TRUE(host->IsConnected());
    EXPECT_EQ(UsersOf(*server).size(), 1u);
}

// Four silent connections, each opened again the moment it closes, keep no
// honest joiner out: each of five is answered at once, one after another.
TEST_F(Lobby, FourSilentConnectionsOpenedAgainWhenClosedKeepNoJoinerOut)
{
    std::vector<TestEnd*> silent;
    for (int i = 0; i < 4; ++i)
        silent.push_back(&Connect());
    const auto reopen = [&] {
        for (TestEnd*& end : silent)
            if (end->closed)
                end = &Connect();
    };
    ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 5; }));
    for (int joiner = 0; joiner < 5; ++joiner) {
        SCOPED_TRACE(joiner);
        TestEnd& end = Connect();
        end.Hello("Joiner");
        ASSERT_TRUE(PumpUntil([&] {
            reopen();
            return !end.Of<GNClientAcceptedMessage>().empty();
        }));
        const int32_t id = static_cast<int32_t>(end.Of<GNClientAcceptedMessage>().front()->userId);
        end.Close();
        // gone before the next one comes, so that there is room for a player
        ASSERT_TRUE(PumpUntil([&] {
            reopen();
            const std::vector<UserState> users = UsersOf(*server);
            return std::none_of(users.begin(), users.end(), [id](const UserState& u) { return u.id == id; });
        }));
    }
}

TEST_F(Lobby, AnOpponentLostWhileTheHostsGameIsLoadedHaltsIt)
{
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    TestEnd& end = Join("Joiner");
    GNSinglePlayerNetwork network(false);
    std::unique_ptr<GameDocument> document = CreateGameDocumentForScenario(programFolder.Demo());
    document->SetGameRunning(true);
    GameDocument* held = document.get();
    network.SetGameDocument(std::move(document));
    end.Close();
    ASSERT_TRUE(PumpUntil([&] { return server->GetUserCount() == 1; }));
    EXPECT_TRUE(held->IsGameEnded());
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"Connection with your opponent machine has been lost."});
    held->SetGameRunning(false);
}

// The joining client's own start opens a second document in this process, so
// here it only takes the start message; its start is tested against a script.
class JoinerWithoutStart : public GNClient {
public:
    bool HandleMessage(NetMessage& message) override
    {
        if (message.GetClassId() == GNStartGameMessage::kNetClassId) {
            started = true;
            return true;
        }
        return GNClient::HandleMessage(message);
    }
    bool started = false;
};

TEST_F(Lobby, TheHostsClientAndAJoiningClientGoFromTheChoiceToTheStart)
{
    SetSessionDialogObserver([this](KSDialog& dialog) {
        helper.action = [&dialog] { dialog.CloseCancel(); };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    JoinerWithoutStart joiner;
    joiner.SetPlayerName("Joiner");
    auto connection = std::make_unique<Win32TCPIPClientConnection>();
    connection->SetAddress(kLoopback, port);
    joiner.Connect(std::move(connection));
    ASSERT_TRUE(PumpUntil([&] { return joiner.GetLocalUserId() == 1 && joiner.GetUserList().GetCount() == 2; }));

    ChooseDemo();
    std::vector<std::string> reasons;
    ASSERT_TRUE(PumpUntil([&] { return server->CheckReadyToStart(reasons); }));
    EXPECT_TRUE(reasons.empty());
    const std::vector<int32_t> sides = Manager().AvailableCommands();
    ASSERT_NE(joiner.GetSetupManager(), nullptr);
    // the host's copy lies outside the current folder: the joiner's is found by the search
    EXPECT_EQ(std::filesystem::canonical(joiner.GetSetupManager()->GetFilePath()),
              std::filesystem::canonical(folder + "/Scenarios/Valmoro.hbs"));
    EXPECT_EQ(joiner.GetSelectionNumber(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return joiner.FindUser(0).settings.commandId == sides[0]; }));
    EXPECT_EQ(joiner.FindUser(1).settings.commandId, sides[1]);
    EXPECT_EQ(host->FindUser(1).settings.commandId, sides[1]);

    server->SetLocked(true);
    server->SendDownloadOrDie();
    ASSERT_TRUE(PumpUntil([&] { return joiner.started; }));
    EXPECT_TRUE(joiner.GetSetupManager()->IsLocked());
    EXPECT_TRUE(server->IsGameStarted());
    ASSERT_TRUE(host->HasGameDocument());
    EXPECT_TRUE(host->GetGameDocument()->IsGameRunning());
    EXPECT_EQ(host->GetSetupManager(), nullptr);
    EXPECT_EQ(host->GetGameSettings().players.size(), 2u);
    EXPECT_EQ(host->GetGameSettings().players[0].name, "Host");
}

} // namespace
