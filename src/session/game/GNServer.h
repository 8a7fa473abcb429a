#pragma once
// The server end of a network game, on the host only: it numbers the users,
// tells every logged-in user about every other, relays chat and passwords, and
// starts the game. Its set-up manager, a hook installed at construction, runs
// the lobby's conversation. The host's port is open to anyone during the lobby,
// so a connection still logging in may only say hello, a few at a time, and
// only briefly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRException.h"
#include "session/game/GNClient.h"
#include "session/net/NetHandler.h"

class GNFileSpec;
class GNScenarioOptions;
class GNServerGameSetupManager;
class NetServerConnection;
class ScenScenario;

class GNServerUser : public GNUser {
public:
    static constexpr int32_t kNoAnswer = 0;
    static constexpr int32_t kLacksFile = 1;
    static constexpr int32_t kHasFile = 2;

    uint32_t acknowledgedSelection = 0;
    int32_t fileStatus = kNoAnswer;
    // When the connection was added, on the program clock.
    uint32_t addedAt = 0;
};

class GNServer : public NetServer {
public:
    class NoSuchUserException : public ZRException {
    public:
        NoSuchUserException() : ZRException("No such user") {}
    };

    static constexpr const char* kLostOpponentText = "Connection with your opponent machine has been lost.";
    // Connections that have not logged in yet, at most, and how long each may take.
    static constexpr size_t kMaxLoggingIn = 4;
    static constexpr uint32_t kLogInTimeoutMs = 15000;

    GNServer();
    ~GNServer() override;

    // A user still logging in may only say hello, once; the game's own
    // messages come only from logged-in users once the game has started.
    bool HandleMessage(NetMessage& message) override;
    bool OnMessage(NetMessage& message) override;
    bool AddConnection(NetServerConnection* connection) override;
    void RemoveConnection(NetServerConnection* connection) override;
    std::unique_ptr<NetUser> CreateUser() override;

    int32_t NextUserId() { return m_nextUserId++; }
    void RelayChat(NetMessage& received);
    // To every user logged in or gone whose connection is still listed.
    void Broadcast(NetMessage* message);
    void SendTo(NetMessage& received, NetMessage* message);
    void BroadcastUserUpdate(NetServerConnection* connection);
    NetServerConnection* FindConnection(int32_t userId) const;
    int32_t UserIdOf(NetMessage& received) const;
    GNServerUser* UserOf(NetMessage& received) const;
    static GNServerUser* UserOf(NetServerConnection* connection);
    size_t CountLoggedInUsers() const;
    size_t GetUserCount() const { return GetConnections().size(); }

    // The start message to everybody, then the host's own client takes it at once.
    void StartGame();
    bool IsGameStarted() const { return m_gameStarted; }

    // Disconnects every connection that has not logged in within the time
    // allowed; a timer calls it, and so does every new connection.
    void DropSilentLogIns();

    // The set-up manager's, for the host's session and lobby.
    bool CheckReadyToStart(std::vector<std::string>& reasons);
    bool IsLocked() const;
    void SetLocked(bool locked);
    void SendDownloadOrDie();
    void TweakScenario(const GNScenarioOptions& options);
    void ChooseFile(ScenScenario* scenario, const std::string& path, bool savedGame);
    const GNFileSpec& GetFileSpec() const;

    GNServerGameSetupManager* GetSetupManager() const { return m_setupManager; }
    void SetSetupManager(GNServerGameSetupManager* manager) { m_setupManager = manager; }

private:
    class LogInTimer;

    int32_t m_nextUserId = 0;
    GNServerGameSetupManager* m_setupManager = nullptr;
    bool m_gameStarted = false;
    std::unique_ptr<LogInTimer> m_timer;
};
