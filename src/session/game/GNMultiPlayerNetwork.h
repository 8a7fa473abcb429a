#pragma once
// The sessions of a network game. Both players' sessions are a game client; the
// host's is also the game server, its client joined to it in process, and the
// server listens on a TCP port for the other player until the lobby closes.
// During play the session carries the player's actions and speed to the server
// and runs the lockstep for the game thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/game/GNClient.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNServer.h"

class NetClientRemoteConnection;
class NetServerListener;

class GNMultiPlayerNetwork : public GNNetwork, public GNClient {
public:
    static constexpr const char* kProgramTitle = "Halberd";
    static constexpr int kDefaultPort = 1944;

    // The saved-game flag of a network game travels in its settings.
    bool IsSavedGame() const override { return false; }
    int IsMultiplayer() const override { return 1; }
    int32_t GetLocalUserId() const override { return GNClient::GetLocalUserId(); }
    void GetUserIds(std::vector<int32_t>& ids) const override;
    void GetScenarioOptions(GNScenarioOptions& options) const override;
    void SetScenarioOptions(const GNScenarioOptions& options) override { (void)options; }
    void GetGameSettings(GNGameSettings& settings) const override;
    // The action list emptied, then the client shut down.
    void Stop() override;
    void Shutdown() override;
    // A copy goes to the server; nothing while not connected.
    void SubmitAction(GNAction& action) override;
    void SetGameSpeed(int32_t speed) override;
    GameDocument* GetGameDocument() const override { return GNClient::GetGameDocument(); }
    bool HasGameDocument() const override { return GNClient::HasGameDocument(); }
    bool MayStartNextMinute() override;
    bool HasGrantedMinutes() override { return GNClient::MayStartNextMinute(); }
    // The report, then the next minute's actions into the action list.
    void OnMinuteCompleted() override;
    virtual bool IsRemoteClient() const = 0;

protected:
    // The lobby, modal; true when it closed with OK (the game is starting).
    virtual bool RunMultiplayerLobby();
};

class GNSlaveNetwork : public GNMultiPlayerNetwork {
public:
    static constexpr const char* kConnectingText = "Connecting to host.";
    static constexpr const char* kConnectingStatus = "Please wait while connecting to host...";
    static constexpr const char* kUnableToConnectText = "Unable to connect to host! They might not be ready.";

    static GNSlaveNetwork* Create(int32_t port, const std::string& host) { return new GNSlaveNetwork(port, host); }
    GNSlaveNetwork(int port, std::string hostAddress) : m_port(port), m_hostAddress(std::move(hostAddress)) {}
    int32_t GetPort() const { return m_port; }
    const std::string& GetHost() const { return m_hostAddress; }

    // The join dialog until a connection is made (or the player cancels), then the lobby.
    bool Start() override;
    bool IsRemoteClient() const override { return true; }

private:
    int m_port;
    std::string m_hostAddress;
};

class GNMasterNetwork : public GNMultiPlayerNetwork, public GNServer {
public:
    static constexpr const char* kCouldNotStartText = "Could not start server: ";

    static GNMasterNetwork* Create(int32_t port) { return new GNMasterNetwork(port); }
    explicit GNMasterNetwork(int listenPort) : m_listenPort(listenPort) {}
    int32_t GetPort() const { return m_listenPort; }
    // The client goes before the server it is joined to.
    ~GNMasterNetwork() override;

    // The host dialog, the listener and the in-process client, then the lobby;
    // once the lobby closes with OK nobody else can connect.
    bool Start() override;
    bool IsRemoteClient() const override { return false; }
    void SetScenarioOptions(const GNScenarioOptions& options) override { TweakScenario(options); }

    // The lobby's choice: the file opened with nothing current, then held and
    // announced. A file that cannot be opened or announced leaves the previous
    // document and choice in force, its text shown.
    void OpenChosenFile(const std::string& path, bool savedGame);
    const std::string& GetChosenFile() const { return m_chosenFile; }
    // A graceful close of that user's connection; NoSuchUserException for an unknown id.
    void DisconnectUser(int32_t userId);

    // The listener and the in-process client, without dialogs; throws a
    // NetException when the listener cannot listen.
    void Open(std::unique_ptr<NetServerListener> listener);
    // From now on nobody can connect.
    void RemoveListeners();

private:
    int m_listenPort;
    std::string m_chosenFile;
    NetServerListener* m_listener = nullptr;
};
