// A joining peer's messages, decoded from the bytes at the connection's
// version, into the host's lobby: the game server with the host's own client
// joined in process and the demo chosen. Whatever the peer sends, at most two
// users are logged in, the host stays logged in and connected, its side stays
// one the game offers, the lock and the choice stay the host's, and the peer
// leaves nothing behind once it has gone.
#include <cstdint>
#include <memory>
#include <string>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRException.h"
#include "platform/debug_output.h"
#include "platform/sound.h"
#include "session/game/GNClient.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNServer.h"
#include "session/game/GNServerGameSetup.h"
#include "session/game/GNSessionMessages.h"
#include "session/net/NetConnection.h"
#include "support/GameOpening.h"

namespace {

// No box is ever shown.
class QuietAlerts : public ZRAlertImp {
public:
    void Ask(const std::string&, int*) override {}
    void Show(const std::string&) override {}
};

// The peer's end on the host: what the host sends it is counted, never written.
class PeerConnection : public NetServerConnection {
public:
    void Send(NetMessage* message) override
    {
        CPtr<NetMessage> hold(message);
        ++sent;
    }
    void Close() override { closed = true; }
    void CloseTransport() override { closed = true; }
    void WriteBytes(const uint8_t*, size_t) override {}

    size_t sent = 0;
    bool closed = false;
};

struct Lobby {
    std::unique_ptr<scentest::OpenedGame> game;
    std::unique_ptr<GNServer> server;
    std::unique_ptr<GNClient> host;
    uint32_t selection = 0;
};

Lobby* OpenLobby()
{
    if (fuzz::DemoProgramFolder().empty())
        return nullptr;
    auto* lobby = new Lobby;
    scentest::OpeningOptions options;
    options.programFolder = fuzz::DemoProgramFolder();
    try {
        lobby->game = std::make_unique<scentest::OpenedGame>(fuzz::DemoScenarioPath(), options);
    } catch (const ZRException&) {
        return nullptr;
    }
    lobby->server = std::make_unique<GNServer>();
    lobby->host = std::make_unique<GNClient>();
    lobby->host->SetPlayerName("Host");
    lobby->host->ConnectLocal(*lobby->server);
    NetEventQueue::ProcessEvents();
    lobby->server->ChooseFile(&lobby->game->Root(), fuzz::DemoScenarioPath(), false);
    NetEventQueue::ProcessEvents();
    lobby->selection = lobby->server->GetSetupManager()->GetSelectionNumber();
    return lobby;
}

bool HostIsWhole(Lobby& lobby)
{
    GNServer& server = *lobby.server;
    GNServerGameSetupManager* setup = server.GetSetupManager();
    if (!setup || setup->IsLocked() || setup->GetSelectionNumber() != lobby.selection || server.IsGameStarted())
        return false;
    if (server.CountLoggedInUsers() > 2 || !lobby.host->IsConnected() || lobby.host->GetLocalUserId() != 0)
        return false;
    GNServerUser* host = GNServer::UserOf(server.FindConnection(0));
    if (!host || host->state != GNUser::kLoggedIn || host->settings.name != "Host")
        return false;
    const std::vector<int32_t>& sides = setup->AvailableCommands();
    const int32_t command = host->settings.commandId;
    if (command != -1 && std::find(sides.begin(), sides.end(), command) == sides.end())
        return false;
    return lobby.host->GetUserList().GetCount() <= GNClient::kMaxUsers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietAlerts alerts;
    // Never destroyed: at exit the model's program-wide lists may be gone first.
    static Lobby* lobby = [] {
        fuzz::RegisterModelClasses();
        RegisterNetMessageClasses();
        RegisterGNSessionMessageClasses();
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::SetDebugSink([](const std::string&) {});
        for (ZRAlertKind kind : {ZRAlertKind::Alert, ZRAlertKind::Warning, ZRAlertKind::Info})
            RegisterAlertImp(kind, &alerts);
        return OpenLobby();
    }();
    if (!lobby)
        return 0;

    GNServer& server = *lobby->server;
    auto* peer = new PeerConnection;
    if (!server.AddConnection(peer)) {
        delete peer;
        __builtin_trap();
    }
    GNMemoryInputNetReadArchive in(data, size, NetArchive::kConnectionVersion);
    while (in.GetRemaining() > 0 && !peer->closed) {
        CPtr<NetMessage> message;
        try {
            in.TransferMessage(message);
        } catch (const std::exception&) {
            break;
        }
        if (!message)
            break;
        message->SetConnection(peer);
        server.ReceiveMessage(*message);
        NetEventQueue::ProcessEvents();
        if (!HostIsWhole(*lobby))
            __builtin_trap();
    }
    // The peer goes as a closed connection does.
    server.RemoveConnection(peer);
    delete peer;
    NetEventQueue::ProcessEvents();
    if (!HostIsWhole(*lobby) || server.GetUserCount() != 1 || lobby->host->GetUserList().GetCount() != 1)
        __builtin_trap();
    return 0;
}
