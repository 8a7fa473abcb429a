// A host's messages, decoded from the bytes at the connection's version, into
// a joining player's client and its set-up manager, in a scratch current
// folder. Whatever the host sends, the users it can announce stay bounded, a
// player's name and values stay within what the game holds, and no file is
// written outside the folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRAlert.h"
#include "platform/debug_output.h"
#include "session/game/GNClient.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNSessionMessages.h"
#include "session/net/GNFileTransfer.h"
#include "session/net/NetConnection.h"

namespace {

class QuietAlerts : public ZRAlertImp {
public:
    void Ask(const std::string&, int*) override {}
    void Show(const std::string&) override {}
};

// The joiner's end: what it sends is counted, never written.
class HostConnection : public NetClientConnection {
public:
    void Send(NetMessage* message) override
    {
        CPtr<NetMessage> hold(message);
        ++sent;
    }
    void CloseTransport() override {}
    void WriteBytes(const uint8_t*, size_t) override {}
    size_t sent = 0;
};

bool UsersAreWhole(GNClient& client)
{
    const GNUserList& users = client.GetUserList();
    if (users.GetCount() > GNClient::kMaxUsers)
        return false;
    for (const auto& [id, user] : users.GetUsers()) {
        const GNPlayerSettings& s = user.settings;
        if (s.name.size() > kMaxPlayerName || s.staffSupport < 0 || s.staffSupport > 1 || s.playerOption < 0 ||
            s.playerOption > 255)
            return false;
        for (char c : s.name)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietAlerts alerts;
    static const std::string folder = [] {
        RegisterNetMessageClasses();
        RegisterGNSessionMessageClasses();
        RegisterFileTransferMessageClasses();
        platform::SetDebugSink([](const std::string&) {});
        for (ZRAlertKind kind : {ZRAlertKind::Alert, ZRAlertKind::Warning, ZRAlertKind::Info})
            RegisterAlertImp(kind, &alerts);
        // A folder of its own below the scratch one: received files land in it.
        const std::string path = fuzz::ScratchPath("-client") + ".d";
        std::filesystem::create_directories(path + "/inner");
        if (chdir((path + "/inner").c_str()) != 0)
            return std::string();
        return path;
    }();
    if (folder.empty())
        return 0;

    {
        HostConnection connection;
        GNClient client;
        client.SetPlayerName("Joiner");
        // As when the connection exists: the hello goes nowhere, the set-up manager is installed.
        client.OnConnected();
        GNMemoryInputNetReadArchive in(data, size, NetArchive::kConnectionVersion);
        while (in.GetRemaining() > 0) {
            CPtr<NetMessage> message;
            try {
                in.TransferMessage(message);
            } catch (const std::exception&) {
                break;
            }
            if (!message)
                break;
            message->SetConnection(&connection);
            client.ReceiveMessage(*message);
            NetEventQueue::ProcessEvents();
            if (!UsersAreWhole(client) || client.HasGameDocument())
                __builtin_trap();
        }
    }
    // Nothing beside the folder the client works in.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "inner")
            __builtin_trap();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/inner", ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return 0;
}
