// A joining peer's messages during play, decoded from the bytes at the
// connection's version, into the host's server with the game started, and
// whatever the server relays to the host into the host's own client. Whatever
// the peer sends, the host stays logged in and connected, no more than three
// minutes are granted beyond the first unconfirmed one, the host's client
// queues only actions of the joiner's own player, and hears only speeds of the
// joiner from 0 to 4; the host's own player never gets a password.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/debug_output.h"
#include "scenario/model/ScenScenario.h"
#include "platform/sound.h"
#include "session/game/GNActionManagers.h"
#include "session/game/GNActions.h"
#include "session/game/GNClient.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNSendOrdersAction.h"
#include "session/game/GNServer.h"
#include "session/game/GNServerGameSetup.h"
#include "session/game/GNSessionMessages.h"
#include "session/net/NetConnection.h"
#include "support/GameOpening.h"

namespace {

// Swallows alerts so that a run never waits for a user. Ask leaves the caller's answer variable as
// it was.
class QuietAlerts : public ZRAlertImp {
public:
    void Ask(const std::string&, int*) override {}
    void Show(const std::string&) override {}
};

// A user's end on the host: what the host sends it is kept, never written.
class UserConnection : public NetServerConnection {
public:
    // The CPtr holds a reference, so a message outlives the call that sent it. The list only
    // grows, which lets the input loop keep a plain index into it.
    void Send(NetMessage* message) override { sent.push_back(CPtr<NetMessage>(message)); }
    // Closing only sets the flag. The object stays valid until the end of the input, where it is
    // deleted by hand.
    void Close() override { closed = true; }
    void CloseTransport() override { closed = true; }
    void WriteBytes(const uint8_t*, size_t) override {}

    std::vector<CPtr<NetMessage>> sent;
    bool closed = false;
};

// The opened scenario with its two players, built once and shared by every input. In sides and
// playerIds, index 0 is the host and 1 the joiner.
struct Game {
    std::unique_ptr<scentest::OpenedGame> game;
    std::vector<int32_t> sides;
    int32_t playerIds[2] = {-1, -1};
};

// Gives null when the demo is absent, fails to open, has fewer than two commands to play, or a
// player can't be made.
Game* OpenGame()
{
    if (fuzz::DemoProgramFolder().empty())
        return nullptr;
    auto* game = new Game;
    scentest::OpeningOptions options;
    options.programFolder = fuzz::DemoProgramFolder();
    try {
        game->game = std::make_unique<scentest::OpenedGame>(fuzz::DemoScenarioPath(), options);
    } catch (const ZRException&) {
        return nullptr;
    }
    // The two human players of a started game.
    GNServer chooser;
    // This server serves only to list the playable commands; each input builds its own.
    chooser.ChooseFile(&game->game->Root(), fuzz::DemoScenarioPath(), false);
    game->sides = chooser.GetSetupManager()->AvailableCommands();
    if (game->sides.size() < 2)
        return nullptr;
    for (int i = 0; i < 2; ++i) {
        GNPlayerSettings settings;
        settings.name = i == 0 ? "Host" : "Joiner";
        settings.commandId = game->sides[size_t(i)];
        ScenHumanPlayer* player = settings.ApplyToScenario(*game->game->Root().GetDatabase());
        if (!player)
            return nullptr;
        // The id is kept rather than the pointer, because relayed actions name their player by
        // class and id.
        game->playerIds[i] = player->GetObjectID();
    }
    return game;
}

// Logs in through ReceiveMessage, the same entry the fuzzed messages use, then runs the queued
// events so that their effects are in place on return.
void LogIn(GNServer& server, UserConnection& connection, const char* name)
{
    CPtr<GNClientHelloMessage> hello(new GNClientHelloMessage);
    hello->playerName = name;
    hello->SetConnection(&connection);
    server.ReceiveMessage(*hello);
    NetEventQueue::ProcessEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietAlerts alerts;
    // Runs on the first input only. A null result is kept too, so without the demo each later
    // input ends at once.
    static Game* game = [] {
        fuzz::RegisterModelClasses();
        RegisterNetMessageClasses();
        RegisterGNSessionMessageClasses();
        RegisterGNActionClasses();
        RegisterGNSendOrdersAction();
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::SetDebugSink([](const std::string&) {});
        for (ZRAlertKind kind : {ZRAlertKind::Alert, ZRAlertKind::Warning, ZRAlertKind::Info})
            RegisterAlertImp(kind, &alerts);
        return OpenGame();
    }();
    if (!game)
        return 0;

    auto server = std::make_unique<GNServer>();
    auto* host = new UserConnection;
    auto* joiner = new UserConnection;
    if (!server->AddConnection(host) || !server->AddConnection(joiner))
        __builtin_trap();
    // The host logs in first. The speed check below counts on this order, as it expects the joiner
    // to be user 1.
    LogIn(*server, *host, "Host");
    LogIn(*server, *joiner, "Joiner");
    // The commands are set directly on the users, with no set-up messages, and before StartGame.
    GNServer::UserOf(host)->settings.commandId = game->sides[0];
    GNServer::UserOf(joiner)->settings.commandId = game->sides[1];
    server->StartGame();
    GNClient client;
    client.InstallActionManager();
    GNClientActionManager& queue = *client.GetActionManager();
    const ScenHumanPlayer* hostPlayer = dynamic_cast<ScenHumanPlayer*>(
        game->game->Root().GetDatabase()->GetObject(PodClassNo::ScenHumanPlayer, game->playerIds[0]));

    GNMemoryInputNetReadArchive in(data, size, NetArchive::kConnectionVersion);
    size_t delivered = 0;
    // Stops at the end of the bytes, at a message that can't be decoded, or once the server has
    // closed the joiner.
    while (in.GetRemaining() > 0 && !joiner->closed) {
        CPtr<NetMessage> message;
        try {
            in.TransferMessage(message);
        } catch (const std::exception&) {
            break;
        }
        if (!message)
            break;
        message->SetConnection(joiner);
        server->ReceiveMessage(*message);
        NetEventQueue::ProcessEvents();
        // What reached the host's end goes into the host's client.
        for (; delivered < host->sent.size(); ++delivered) {
            // The index lives outside the loop, so each message is handed over once. The first
            // pass also delivers what login and the start sent: with 5 of those, it begins at 0
            // and the next new one is number 5.
            NetMessage& relayed = *host->sent[delivered];
            if (relayed.GetClassId() == GNChangeGameSpeedMessage::kNetClassId) {
                const auto& speed = static_cast<GNChangeGameSpeedMessage&>(relayed);
                if (speed.userId != 1 || speed.speed < 0 || speed.speed > 4)
                    __builtin_trap();
            }
            if (auto* action = dynamic_cast<GNPlayerAction*>(&relayed))
                if (action->GetActingPlayerClass() != PodClassNo::ScenHumanPlayer ||
                    action->GetActingPlayerId() != game->playerIds[1])
                    __builtin_trap();
            client.HandleMessage(relayed);
        }
        GNStepControl& steps = server->GetStepControl();
        // The limits are inclusive. With a kLead of 3 and minute 100 unconfirmed, a grant of 103
        // passes and 104 traps; 4 pending steps pass and 5 trap.
        if (host->closed || GNServer::UserOf(host)->state != GNUser::kLoggedIn ||
            steps.GetGranted().GetMinutes() > steps.GetFirstUnconfirmed().GetMinutes() + GNStepControl::kLead ||
            steps.GetPending().size() > GNStepControl::kLead + 1)
            __builtin_trap();
        if (hostPlayer && hostPlayer->HasPassword())
            __builtin_trap();
    }
    std::vector<CPtr<GNAction>> taken;
    // Takes the actions minute by minute while a step marker remains; Clear then drops those
    // behind the last marker.
    while (queue.HasStepMarker())
        queue.TakeMinuteActions(taken);
    queue.Clear();
    // Both connections leave the server before they are deleted, since it was given plain pointers
    // to them.
    server->RemoveConnection(joiner);
    server->RemoveConnection(host);
    delete joiner;
    delete host;
    server.reset();
    // The event queue is shared by the whole process, so it is run once more to keep this input's
    // events out of the next.
    NetEventQueue::ProcessEvents();
    return 0;
}
