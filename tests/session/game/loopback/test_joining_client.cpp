// The game client and its set-up manager: the client's own handling in one
// table, then a joining client against a scripted host over loopback TCP,
// which also plays a hostile host.
#include <fstream>

#include "LobbySupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenCommand.h"
#include <algorithm>

#include "session/game/GNActionManagers.h"
#include "session/game/GNActions.h"
#include "session/game/GNClientGameSetup.h"
#include "session/game/PlayerConfigDialog.h"
#include "session/net/GNFileTransfer.h"
#include "support/RecordingAlerts.h"

namespace {

using namespace lobbytest;

CPtr<GNUserUpdateMessage> UserUpdate(uint32_t id, int32_t state, const std::string& name)
{
    CPtr<GNUserUpdateMessage> m(new GNUserUpdateMessage);
    m->userId = id;
    m->state = state;
    m->name = name;
    return m;
}

TEST(GameClient, UpdatesChatShutdownAndTheHeldDocumentBehaveAsTheLobbyExpects)
{
    GNClient client;
    ClientLog log;
    client.Attach(&log);
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);

    // a state-1 update after a choice of command forgets the command
    client.OnUserUpdate(*UserUpdate(1, 1, "Anna"));
    client.FindUser(1).settings.commandId = 42;
    client.OnUserUpdate(*UserUpdate(1, 1, "Anna"));
    EXPECT_EQ(client.FindUser(1).settings.commandId, -1);
    EXPECT_EQ(client.FindUser(1).state, 1);

    // a chat from sender -1 is the bare text; from a user its name first; from
    // someone logging in or unknown nothing
    client.OnUserUpdate(*UserUpdate(2, 0, "Bert"));
    auto chat = [&](uint32_t sender, const std::string& text) {
        CPtr<GNChatMessage> m(new GNChatMessage);
        m->senderId = sender;
        m->text = text;
        client.OnChat(*m);
    };
    chat(0xFFFFFFFFu, "Welcome");
    chat(1, "hi\nthere");
    chat(2, "ignored");
    chat(9, "ignored");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Welcome", "Anna : hi there"}));
    EXPECT_EQ(client.FindUser(2).settings.name, "Logging in...");

    // state 3 leaves the list as it was and still notifies; an unknown removal too
    const size_t codes = log.codes.size();
    client.OnUserUpdate(*UserUpdate(1, 3, "Anna"));
    client.OnUserUpdate(*UserUpdate(7, 2, "Nobody"));
    EXPECT_EQ(client.GetUserList().GetCount(), 2u);
    EXPECT_EQ(log.codes.size(), codes + 2);
    EXPECT_EQ(log.codes.back(), GNClient::kUserUpdated);
    EXPECT_THROW(client.GetUserList().RemoveUser(7), GNUserList::NoSuchUserException);
    EXPECT_THROW(client.GetUserList().FindUserByCommand(99), GNUserList::NoSuchUserException);
    EXPECT_FALSE(client.SendChat(-2, "nobody hears"));

    // a loaded game is stopped before its document goes
    documenttest::ProgramFolder folder;
    std::unique_ptr<GameDocument> document = CreateGameDocumentForScenario(folder.Demo());
    document->SetGameRunning(true);
    client.SetGameDocument(std::move(document));
    client.SetGameDocument(nullptr);
    EXPECT_FALSE(client.HasGameDocument());

    // a lost host halts a loaded game unless the player quit
    std::unique_ptr<GameDocument> running = CreateGameDocumentForScenario(folder.Demo());
    running->SetGameRunning(true);
    GameDocument* held = running.get();
    client.SetGameDocument(std::move(running));
    client.OnDisconnected();
    EXPECT_TRUE(held->IsGameEnded());
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"Connection with the host has been lost."});
    warnings.texts.clear();

    // after Shutdown the disconnect says quitting and shows no lost-host text
    client.Shutdown();
    EXPECT_FALSE(client.HasGameDocument());
    client.OnDisconnected();
    ASSERT_EQ(log.codes.back(), GNClient::kConnectionEnded);
    EXPECT_TRUE(client.IsQuitting());
    EXPECT_TRUE(warnings.texts.empty());
    client.Detach(&log);
}

// A host that says only what the test tells it to.
class ScriptedHost : public NetServer {
public:
    bool OnMessage(NetMessage& message) override
    {
        if (message.GetClassId() == NetDisconnectMessage::kNetClassId)
            return NetServer::OnMessage(message);
        received.push_back(CPtr<NetMessage>(&message));
        return true;
    }
    void Say(NetMessage* message)
    {
        CPtr<NetMessage> hold(message);
        for (NetServerConnection* c : GetConnections())
            c->Send(message);
    }
    template <class T> std::vector<T*> Of() const
    {
        std::vector<T*> found;
        for (const auto& m : received)
            if (m->GetClassId() == T::kNetClassId)
                found.push_back(static_cast<T*>(m.Get()));
        return found;
    }
    std::vector<CPtr<NetMessage>> received;
};

class JoiningClient : public Lobby {
protected:
    void SetUp() override
    {
        Lobby::SetUp();
        // the lobby's own server makes way for the script
        host.reset();
        server.reset();
        PumpFor(20);
        scripted = std::make_unique<ScriptedHost>();
        auto listener = std::make_unique<Win32TCPIPListener>();
        listener->SetPort(port);
        listener->SetBindAddress(kLoopback);
        scripted->AddListener(std::move(listener));
        joiner = std::make_unique<GNClient>();
        joiner->Attach(&joinerLog);
        joiner->SetPlayerName("Joiner");
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        connection->SetAddress(kLoopback, port);
        joiner->Connect(std::move(connection));
        ASSERT_TRUE(PumpUntil([&] { return !scripted->Of<GNClientHelloMessage>().empty(); }));
        auto* accepted = new GNClientAcceptedMessage;
        accepted->userId = 1;
        scripted->Say(accepted);
        for (uint32_t id : {0u, 1u})
            scripted->Say(UserUpdate(id, 1, id ? "Joiner" : "Host").Get());
        ASSERT_TRUE(PumpUntil([&] { return joiner->GetUserList().GetCount() == 2; }));
    }
    void TearDown() override
    {
        if (joiner)
            joiner->Detach(&joinerLog);
        joiner.reset();
        scripted.reset();
        PumpFor(50);
        Lobby::TearDown();
    }
    // The demo announced as the host would: its copy outside the current folder.
    GNScenarioDetailsMessage* Announcement(uint32_t selection)
    {
        auto* details = new GNScenarioDetailsMessage;
        details->fileSpec.Compute(programFolder.Demo());
        details->selectionNumber = selection;
        return details;
    }
    void Start()
    {
        auto* start = new GNStartGameMessage;
        start->startStamp = 12345;
        scripted->Say(start);
    }
    std::vector<GNScenarioAckMessage*> Acks() { return scripted->Of<GNScenarioAckMessage>(); }
    // Each user the side of the demo's sides as the host gives them, or both
    // the same one.
    void GiveSides(bool same = false)
    {
        std::unique_ptr<GameDocument> copy = CreateGameDocumentForScenario(programFolder.Demo());
        GNScenarioDetails details;
        details.ReadFromScenario(*copy->GetScenario());
        const size_t updates = std::count(joinerLog.codes.begin(), joinerLog.codes.end(), GNClient::kPlayerUpdated);
        for (uint32_t id : {0u, 1u}) {
            auto* update = new GNUpdatePlayerMessage;
            update->userId = id;
            update->commandId = details.sides[same ? 0 : id].commands.front().commandId;
            scripted->Say(update);
        }
        ASSERT_TRUE(PumpUntil([&] {
            return size_t(std::count(joinerLog.codes.begin(), joinerLog.codes.end(), GNClient::kPlayerUpdated)) ==
                   updates + 2;
        }));
    }

    std::unique_ptr<ScriptedHost> scripted;
    std::unique_ptr<GNClient> joiner;
    ClientLog joinerLog;
};

TEST_F(JoiningClient, FindsTheAnnouncedFileBySearchAndStartsWithItsOwnPlayerFirst)
{
    testsupport::RecordingAlerts alerts;
    EXPECT_EQ(joiner->GetLocalUserId(), 1);
    scripted->Say(Announcement(1));
    scripted->Say(Announcement(2));
    ASSERT_TRUE(PumpUntil([&] { return Acks().size() == 2; }));
    EXPECT_EQ(Acks()[0]->selectionNumber, 1u);
    EXPECT_EQ(Acks()[1]->selectionNumber, 2u);
    EXPECT_TRUE(Acks()[1]->hasFile);
    EXPECT_EQ(joiner->GetSelectionNumber(), 2u);
    EXPECT_EQ(std::filesystem::canonical(joiner->GetSetupManager()->GetFilePath()),
              std::filesystem::canonical(folder + "/Scenarios/Valmoro.hbs"));

    // the two sides, as the host would read them from its copy
    std::vector<int32_t> sides;
    {
        std::unique_ptr<GameDocument> copy = CreateGameDocumentForScenario(programFolder.Demo());
        GNScenarioDetails details;
        details.ReadFromScenario(*copy->GetScenario());
        for (const GNSideDescription& side : details.sides)
            sides.push_back(side.commands.front().commandId);
    }
    ASSERT_EQ(sides.size(), 2u);

    // a download-or-die changes nothing; a player update sets that user's
    // choice, but not a staff support the game does not have
    for (uint32_t id : {0u, 1u}) {
        auto* update = new GNUpdatePlayerMessage;
        update->userId = id;
        update->commandId = sides[id];
        update->staffSupport = 9;
        scripted->Say(update);
    }
    scripted->Say(new GNDownloadOrDieMessage);
    ASSERT_TRUE(PumpUntil([&] { return std::count(joinerLog.codes.begin(), joinerLog.codes.end(), GNClient::kPlayerUpdated) == 2; }));
    EXPECT_EQ(joiner->FindUser(1).settings.staffSupport, 0);
    EXPECT_EQ(joiner->FindUser(1).settings.commandId, sides[1]);

    // a new scenario starts without the password check: only the new-password dialog shows
    std::vector<std::string> shown;
    SetSessionDialogObserver([&](KSDialog& dialog) {
        shown.push_back(dynamic_cast<NewPasswordDialog*>(&dialog) ? "new password" : "other");
        helper.action = [&dialog] { dialog.CloseCancel(); };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    Start();
    ASSERT_TRUE(PumpUntil([&] { return joiner->GetSetupManager() == nullptr; }));
    EXPECT_EQ(alerts.texts, std::vector<std::string>{});
    ASSERT_TRUE(joiner->HasGameDocument());
    EXPECT_TRUE(joiner->GetGameDocument()->IsGameRunning());
    const GNGameSettings& settings = joiner->GetGameSettings();
    ASSERT_EQ(settings.players.size(), 2u);
    EXPECT_EQ(settings.players[0].name, "Joiner");
    EXPECT_EQ(settings.players[1].name, "Host");
    EXPECT_EQ(settings.players[0].commandId, sides[1]);
    EXPECT_EQ(settings.randomSeed, 12345);
    EXPECT_EQ(shown, std::vector<std::string>{"new password"});
    EXPECT_FALSE(joiner->MayStartNextMinute());
}

// A hostile host: a path out of the current folder, then a start without a file.
TEST_F(JoiningClient, AHostileHostGetsNoFileOutsideTheFolderAndNoGameWithoutAFile)
{
    testsupport::RecordingAlerts alerts;
    auto* details = Announcement(1);
    details->fileSpec.relativePath = "../../x";
    details->fileSpec.name = "x";
    scripted->Say(details);
    ASSERT_TRUE(PumpUntil([&] { return Acks().size() == 1; }));
    EXPECT_FALSE(Acks()[0]->hasFile);
    EXPECT_EQ(joiner->GetSetupManager()->GetFilePath(), "");
    GiveSides();

    Start();
    ASSERT_TRUE(PumpUntil([&] { return joiner->GetSetupManager() == nullptr; }));
    EXPECT_FALSE(joiner->HasGameDocument());
    EXPECT_EQ(alerts.texts.size(), 1u);
    // the first step message is handled by nobody and closes the connection
    scripted->Say(new GNStepNextMinuteMessage);
    ASSERT_TRUE(PumpUntil([&] { return !joiner->IsConnected(); }));
    EXPECT_FALSE(joiner->IsQuitting());
}

// A file comes only when asked for, and then only that one, and only inside
// the folder: a file the host sends unasked, or one of another name, ends the
// connection with nothing written.
TEST_F(JoiningClient, TheJoinerTakesOnlyAFileItAskedFor)
{
    std::ofstream(folder + "/HD.wnd") << "layout";
    const auto send = [&](const std::string& name, int32_t transfer) {
        auto* header = new GNFileHeaderMessage;
        header->transferId = transfer;
        header->fileName = name;
        scripted->Say(header);
        auto* chunk = new GNFileChunkMessage;
        chunk->transferId = transfer;
        const uint8_t bytes[] = {'b', 'a', 'd'};
        chunk->data.Set(bytes, sizeof bytes);
        scripted->Say(chunk);
        auto* end = new GNFileHeaderMessage;
        end->transferId = transfer;
        end->state = GNFileHeaderMessage::kEnd;
        end->fileName = name;
        scripted->Say(end);
    };
    joiner->GetSetupManager()->RequestFile("asked.hbg");
    ASSERT_TRUE(PumpUntil([&] { return !scripted->Of<GNFileRequestMessage>().empty(); }));
    EXPECT_EQ(scripted->Of<GNFileRequestMessage>()[0]->fileName, "asked.hbg");
    send("../asked.hbg", 1);
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(folder + "/asked.hbg"); }));
    EXPECT_TRUE(joiner->IsConnected());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path() / "asked.hbg"));

    // asked once, taken once: the same name again, unasked
    send("asked.hbg", 2);
    ASSERT_TRUE(PumpUntil([&] { return !joiner->IsConnected(); }));
    std::ifstream layout(folder + "/HD.wnd");
    std::string text;
    std::getline(layout, text);
    EXPECT_EQ(text, "layout");
}

// A start whose user list leaves this player out, or gives his side to the
// other user too, would have him play the other's side: he plays nothing.
TEST_F(JoiningClient, AStartWithoutASideOfItsOwnIsRefused)
{
    testsupport::RecordingAlerts alerts;
    scripted->Say(Announcement(1));
    ASSERT_TRUE(PumpUntil([&] { return Acks().size() == 1; }));
    for (const bool leftOut : {true, false}) {
        SCOPED_TRACE(leftOut ? "left out" : "the other's side");
        if (leftOut) {
            GiveSides();
            scripted->Say(UserUpdate(1, 2, "Joiner").Get());
            ASSERT_TRUE(PumpUntil([&] { return !joiner->GetUserList().Contains(1); }));
        } else {
            ASSERT_NO_FATAL_FAILURE(TearDown());
            ASSERT_NO_FATAL_FAILURE(SetUp());
            scripted->Say(Announcement(1));
            ASSERT_TRUE(PumpUntil([&] { return Acks().size() == 1; }));
            GiveSides(true);
        }
        alerts.texts.clear();
        Start();
        ASSERT_TRUE(PumpUntil([&] { return !joiner->IsConnected(); }));
        EXPECT_EQ(alerts.texts, std::vector<std::string>{GNClientGameSetupManager::kNoSideText});
        EXPECT_FALSE(joiner->HasGameDocument());
    }
}

// A host past what a minute or a second may hold: more actions than both
// players may send in one minute, or more chat lines than both may send in
// one second. The joiner ends the connection.
TEST_F(JoiningClient, AFloodingHostIsLeft)
{
    for (const bool chat : {true, false}) {
        SCOPED_TRACE(chat ? "chat" : "actions");
        if (!chat) {
            ASSERT_NO_FATAL_FAILURE(TearDown());
            ASSERT_NO_FATAL_FAILURE(SetUp());
            joiner->InstallActionManager();
        }
        const size_t limit = chat ? 2 * GNClient::kMaxChatLinesPerSecond : GNClientActionManager::kMaxMinuteActions;
        for (size_t i = 0; i < limit; ++i) {
            if (chat) {
                auto* line = new GNChatMessage;
                line->senderId = 0;
                line->text = "x";
                scripted->Say(line);
            } else {
                scripted->Say(new GNOfferSurrenderAction);
            }
        }
        if (chat) {
            ASSERT_TRUE(PumpUntil([&] { return joinerLog.lines.size() == limit; }));
        } else {
            // a new minute may hold as many again
            scripted->Say(new GNStepNextMinuteMessage);
            ASSERT_TRUE(PumpUntil([&] { return joiner->MayStartNextMinute(); }));
            EXPECT_EQ(joiner->GetActionManager()->GetQueuedCount(), limit + 1);
            for (size_t i = 0; i < limit; ++i)
                scripted->Say(new GNOfferSurrenderAction);
        }
        EXPECT_TRUE(joiner->IsConnected());
        scripted->Say(chat ? static_cast<NetMessage*>(new GNChatMessage) : new GNOfferSurrenderAction);
        ASSERT_TRUE(PumpUntil([&] { return !joiner->IsConnected(); }));
    }
}

// A saved game's password is the host's to check: the joiner asks its player
// only when challenged, answers with a proof the host can check against its
// stored form (and that the joiner could make only from the right entry), is
// told of a wrong one and asked again at the next challenge; cancelling aborts
// its game. A challenge for another player, or with a setting this program
// would not make, ends the connection unanswered.
TEST_F(JoiningClient, ASavedGamesPasswordIsProvedToTheHostsChallenge)
{
    testsupport::RecordingAlerts alerts;
    std::unique_ptr<GameDocument> document = CreateGameDocumentForScenario(folder + "/Scenarios/Valmoro.hbs");
    GNScenarioDetails details;
    details.ReadFromScenario(*document->GetScenario());
    ASSERT_EQ(details.sides.size(), 2u);
    const int32_t side = details.sides[1].commands.front().commandId;
    auto* command = dynamic_cast<ScenCommand*>(document->GetScenarioDatabase()->GetObject(PodClassNo::ScenCommand, side));
    ASSERT_NE(command, nullptr);
    CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
    document->GetScenarioDatabase()->Add(player.Get());
    player->Initialise("Joiner");
    player->SetCommand(command);
    command->SetPlayer(player.Get());
    // what the host's copy holds; the joiner's need not
    const std::string stored = MakeProtectedPassword("secret");
    player->SetProtectedPassword(stored);
    const int32_t playerId = player->GetObjectID();
    joiner->SetGameDocument(std::move(document));

    auto* announcement = Announcement(1);
    announcement->savedGame = true;
    scripted->Say(announcement);
    GiveSides();
    auto* update = new GNUpdatePlayerMessage;
    update->userId = 1;
    update->commandId = side;
    scripted->Say(update);
    ASSERT_TRUE(PumpUntil([&] { return joiner->FindUser(1).settings.commandId == side; }));

    std::vector<std::string> entries{"wrong", "secret", ""};
    int shown = 0;
    SetSessionDialogObserver([&](KSDialog& dialog) {
        EXPECT_NE(dynamic_cast<CheckPasswordDialog*>(&dialog), nullptr);
        const std::string entry = entries[size_t(shown++)];
        helper.action = [&dialog, entry] {
            if (entry.empty()) {
                dialog.CloseCancel();
            } else {
                Type(dialog, CheckPasswordDialog::kPasswordField, entry);
                dialog.CloseOK();
            }
        };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    Start();
    ASSERT_TRUE(PumpUntil([&] { return joiner->GetSetupManager() == nullptr; }));
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(joiner->HasGameDocument());
    std::string key;
    ASSERT_TRUE(GetStoredPasswordKey(stored, key));
    const auto challenge = [&](const std::string& text) {
        auto* m = new GNPasswordChallengeMessage;
        m->playerClass = PodClassNo::ScenHumanPlayer;
        m->playerId = playerId;
        m->setting = GetPasswordSetting(stored);
        m->challenge = text;
        scripted->Say(m);
    };
    const auto result = [&](int32_t value) {
        auto* m = new GNPasswordResultMessage;
        m->playerClass = PodClassNo::ScenHumanPlayer;
        m->playerId = playerId;
        m->result = value;
        scripted->Say(m);
    };
    for (const bool right : {false, true}) {
        const std::string text = right ? "second" : "first";
        challenge(text);
        ASSERT_TRUE(PumpUntil([&] { return scripted->Of<GNPasswordAnswerMessage>().size() == size_t(right) + 1; }));
        const GNPasswordAnswerMessage& answer = *scripted->Of<GNPasswordAnswerMessage>().back();
        EXPECT_EQ(answer.playerId, playerId);
        EXPECT_EQ(CheckPasswordProof(key, text, playerId, answer.proof), right);
        result(right ? GNPasswordResultMessage::kAccepted : GNPasswordResultMessage::kWrong);
    }
    // a third challenge, cancelled
    challenge("third");
    ASSERT_TRUE(PumpUntil([&] { return !joiner->HasGameDocument(); }));
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{"Invalid Password entered!", "Game aborted!"}));
    EXPECT_FALSE(joiner->IsConnected());
    EXPECT_EQ(scripted->Of<GNPasswordAnswerMessage>().size(), 2u);
}

TEST_F(JoiningClient, AChallengeForAnotherPlayerOrWithAForeignSettingIsNotAnswered)
{
    testsupport::RecordingAlerts warnings{ZRAlertKind::Warning};
    int shown = 0;
    // A new game started: its password dialog closed without one.
    const auto started = [&]() -> ScenHumanPlayer* {
        SetSessionDialogObserver([&](KSDialog& dialog) {
            shown += dynamic_cast<CheckPasswordDialog*>(&dialog) != nullptr;
            helper.action = [&dialog] { dialog.CloseCancel(); };
            platform::PostMessage(helper.Handle(), platform::msg::User);
        });
        scripted->Say(Announcement(1));
        GiveSides();
        Start();
        EXPECT_TRUE(PumpUntil([&] { return joiner->GetSetupManager() == nullptr; }));
        return joiner->HasGameDocument() ? joiner->GetGameDocument()->GetHumanPlayer() : nullptr;
    };
    const std::string setting = GetPasswordSetting(MakeProtectedPassword("x"));
    ASSERT_TRUE(IsPasswordSetting(setting));
    std::string costly = setting;
    costly.replace(costly.find("m="), costly.find(',') - costly.find("m="), "m=4194304");
    struct Case {
        const char* what;
        bool otherPlayer;
        std::string setting;
    };
    for (const Case& c : {Case{"another player", true, setting}, Case{"a setting too costly", false, costly},
                          Case{"a setting of another kind", false, "$scrypt$ln=4,r=8,p=1$c2FsdA"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsPasswordSetting(c.setting), c.otherPlayer);
        if (!joiner->IsConnected()) {
            ASSERT_NO_FATAL_FAILURE(TearDown());
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        ScenHumanPlayer* own = started();
        ASSERT_NE(own, nullptr);
        auto* m = new GNPasswordChallengeMessage;
        m->playerClass = PodClassNo::ScenHumanPlayer;
        m->playerId = own->GetObjectID() + (c.otherPlayer ? 1 : 0);
        m->setting = c.setting;
        m->challenge = "c";
        scripted->Say(m);
        ASSERT_TRUE(PumpUntil([&] { return !joiner->IsConnected(); }));
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(scripted->Of<GNPasswordAnswerMessage>().empty());
    }
}

TEST_F(JoiningClient, TheHostsOwnClientHasTheFileWithoutSearching)
{
    auto* accepted = new GNClientAcceptedMessage;
    accepted->userId = 0;
    scripted->Say(accepted);
    auto* details = Announcement(1);
    details->fileSpec.name = "nowhere.hbs";
    details->fileSpec.length = 3;
    scripted->Say(details);
    ASSERT_TRUE(PumpUntil([&] { return Acks().size() == 1; }));
    EXPECT_TRUE(Acks()[0]->hasFile);
}

TEST_F(JoiningClient, ARejectionSetsQuittingAndPassesTheTextOn)
{
    auto* rejected = new GNClientRejectedMessage;
    rejected->reason = GNServerGameSetupManager::kLockedText;
    scripted->Say(rejected);
    ASSERT_TRUE(PumpUntil([&] { return !joinerLog.rejections.empty(); }));
    EXPECT_EQ(joinerLog.rejections.front(), GNServerGameSetupManager::kLockedText);
    EXPECT_TRUE(joiner->IsQuitting());
}

} // namespace
