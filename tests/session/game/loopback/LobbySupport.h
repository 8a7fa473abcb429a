#pragma once
// The host's lobby over real sockets on 127.0.0.1: the game server listening,
// the host's own client joined in process, and raw test ends that connect as a
// joining player would and send chosen messages. The host's copy of the demo
// lies in a program folder outside the current folder; the current folder
// holds the joining player's copy below "Scenarios".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../../app/documents/DocumentTestSupport.h"
#include "NetTestSupport.h"
#include "SessionDialogSupport.h"
#include "app/documents/GameDocument.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRPlatformServices.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/net.h"
#include "session/game/GNClient.h"
#include "session/game/GNClientGameSetup.h"
#include "session/game/GNServer.h"
#include "session/game/GNServerGameSetup.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNSessionResources.h"
#include "session/net/Win32TCPIP.h"

namespace lobbytest {

constexpr const char* kLoopback = "127.0.0.1";

// Takes whatever arrives and keeps it.
class TestEnd : public NetClient {
public:
    bool OnMessage(NetMessage& message) override
    {
        if (message.GetClassId() == NetDisconnectMessage::kNetClassId) {
            closed = true;
            return NetClient::OnMessage(message);
        }
        received.push_back(CPtr<NetMessage>(&message));
        return true;
    }
    template <class T> std::vector<T*> Of() const
    {
        std::vector<T*> found;
        for (const auto& m : received)
            if (m->GetClassId() == T::kNetClassId)
                found.push_back(static_cast<T*>(m.Get()));
        return found;
    }
    void SendNew(NetMessage* message)
    {
        CPtr<NetMessage> hold(message);
        Send(message);
    }
    void Hello(const std::string& name, uint32_t version = static_cast<uint32_t>(kGNVersion))
    {
        auto* hello = new GNClientHelloMessage;
        hello->playerName = name;
        hello->version = version;
        SendNew(hello);
    }

    std::vector<CPtr<NetMessage>> received;
    bool closed = false;
};

// Every notification of a client, by code.
class ClientLog : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        codes.push_back(code);
        if (code == GNClient::kChatLine)
            lines.push_back(*static_cast<std::string*>(argument));
        if (code == GNClient::kLogInRejected)
            rejections.push_back(*static_cast<std::string*>(argument));
    }
    std::vector<int> codes;
    std::vector<std::string> lines;
    std::vector<std::string> rejections;
};

// What the lobby holds for each user: id, state, name, command, staff support, option.
struct UserState {
    int32_t id, state;
    std::string name;
    int32_t command, staff, option;
    bool operator==(const UserState&) const = default;
};

inline std::vector<UserState> UsersOf(const GNServer& server)
{
    std::vector<UserState> users;
    for (NetServerConnection* c : server.GetConnections())
        if (GNServerUser* u = GNServer::UserOf(c))
            users.push_back({u->userId, u->state, u->settings.name, u->settings.commandId, u->settings.staffSupport,
                             u->settings.playerOption});
    return users;
}

// Headless dialogs, the network's wake window, the joining player's copy of
// the demo below the current folder (the test's own) and a free port on
// 127.0.0.1.
class LoopbackDesk : public sessiontest::SessionDesk {
protected:
    void SetUp() override
    {
        SessionDesk::SetUp();
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        wake = std::make_unique<NetWakeWindow>();
        std::filesystem::create_directories(folder + "/Scenarios");
        std::filesystem::copy_file(documenttest::BundledDemo(), folder + "/Scenarios/Valmoro.hbs");
        changer = std::make_unique<CurrentDirectoryChanger>(folder);
        port = platform::net::FindFreePort(kLoopback);
    }
    void TearDown() override
    {
        wake.reset();
        changer.reset();
        SessionDesk::TearDown();
    }

    documenttest::ProgramFolder programFolder;
    std::unique_ptr<NetWakeWindow> wake;
    std::unique_ptr<CurrentDirectoryChanger> changer;
    int port = 0;
};

class Lobby : public LoopbackDesk {
protected:
    void SetUp() override
    {
        LoopbackDesk::SetUp();
        server = std::make_unique<GNServer>();
        auto listener = std::make_unique<Win32TCPIPListener>();
        listener->SetPort(port);
        listener->SetBindAddress(kLoopback);
        server->AddListener(std::move(listener));
        host = std::make_unique<GNClient>();
        host->Attach(&hostLog);
        host->SetPlayerName("Host");
        host->ConnectLocal(*server);
        ASSERT_TRUE(PumpUntil([&] { return host->GetLocalUserId() == 0; }));
    }
    void TearDown() override
    {
        SetSessionDialogObserver(nullptr);
        ends.clear();
        if (host)
            host->Detach(&hostLog);
        host.reset();
        server.reset();
        PumpFor(50);
        LoopbackDesk::TearDown();
    }

    TestEnd& Connect()
    {
        ends.push_back(std::make_unique<TestEnd>());
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        connection->SetAddress(kLoopback, port);
        ends.back()->Connect(std::move(connection));
        return *ends.back();
    }
    // A joining player logged in: the acceptance has arrived.
    TestEnd& Join(const std::string& name)
    {
        TestEnd& end = Connect();
        end.Hello(name);
        EXPECT_TRUE(PumpUntil([&] { return !end.Of<GNClientAcceptedMessage>().empty() || end.closed; }));
        return end;
    }
    // The host opens the demo of its program folder and chooses it.
    void ChooseDemo()
    {
        std::unique_ptr<GameDocument> document = CreateGameDocumentForScenario(programFolder.Demo());
        ScenScenario* scenario = document->GetScenario();
        host->SetGameDocument(std::move(document));
        server->ChooseFile(scenario, programFolder.Demo(), false);
        PumpFor(20);
    }
    GNServerGameSetupManager& Manager() { return *server->GetSetupManager(); }

    std::unique_ptr<GNServer> server;
    std::unique_ptr<GNClient> host;
    ClientLog hostLog;
    std::vector<std::unique_ptr<TestEnd>> ends;
};

} // namespace lobbytest
