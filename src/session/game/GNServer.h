#pragma once
// The server end of a network game, on the host only: it numbers the users,
// tells every logged-in user about every other, relays chat and passwords, and
// starts the game. Its set-up manager, a hook installed at construction, runs
// the lobby's conversation. The host's port is open to anyone during the lobby,
// so a connection still logging in may only say hello, a few at a time, and
// only briefly; those that say nothing make way for new ones.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/ZRException.h"
#include "session/game/GNActions.h"
#include "session/game/GNClient.h"
#include "session/game/GNStepControl.h"
#include "session/net/NetHandler.h"

class GameDocument;
class GNFileSpec;
class GNScenarioOptions;
class GNServerActionManager;
class GNServerGameSetupManager;
class GNStartingNextMinuteMessage;
class GNNewPasswordMessage;
class GNPasswordAnswerMessage;
class ScenHumanPlayer;
class CPodDatabase;
class NetServerConnection;
class ScenScenario;
class ZRWorkingWindowDisplay;

class GNServerUser : public GNUser {
public:
    static constexpr int32_t kNoAnswer = 0;
    static constexpr int32_t kLacksFile = 1;
    static constexpr int32_t kHasFile = 2;

    uint32_t acknowledgedSelection = 0;
    int32_t fileStatus = kNoAnswer;
    // When the connection was added, on the program clock.
    uint32_t addedAt = 0;
    // The player actions, and their bytes, since the last minute was granted.
    size_t actionsThisMinute = 0;
    size_t actionBytesThisMinute = 0;
    // Dropped for what it sent: nothing more it sends is looked at.
    bool dropped = false;
    GNChatPace chatPace{GNClient::kMaxChatLinesPerSecond};
};

class GNServer : public NetServer {
public:
    class NoSuchUserException : public ZRException {
    public:
        NoSuchUserException() : ZRException("No such user") {}
    };

    static constexpr const char* kLostOpponentText = "Connection with your opponent machine has been lost.";
    static constexpr const char* kSyncLostText =
        "Synchronisation with your opponent has been lost, and the game cannot continue.";
    // Connections that have not logged in yet, at most, and how long each may
    // take; a new connection takes the place of the oldest that has sent nothing.
    static constexpr size_t kMaxLoggingIn = 4;
    static constexpr uint32_t kLogInTimeoutMs = 5000;
    // A game that waits for another player's minute says so after a moment,
    // and past the time-out ends as for a lost connection.
    static constexpr const char* kWaitingTitle = "Halberd";
    static constexpr const char* kWaitingText = "Waiting for the other player...";
    static constexpr const char* kStalledOpponentText = "Your opponent's machine has stopped responding.";
    static constexpr uint32_t kWaitNoticeMs = 2000;
    static constexpr uint32_t kStalledOpponentMs = 60000;

    GNServer();
    ~GNServer() override;

    // A user still logging in may only say hello, once; the game's own
    // messages come only from logged-in users once the game has started.
    bool HandleMessage(NetMessage& message) override;
    bool OnMessage(NetMessage& message) override;
    bool AddConnection(NetServerConnection* connection) override;
    void RemoveConnection(NetServerConnection* connection) override;
    void DropConnection(int32_t code, NetServerConnection* connection) override;
    std::unique_ptr<NetUser> CreateUser() override;

    int32_t NextUserId() { return m_nextUserId++; }
    // False, so that the sender is dropped, past the chat pace.
    bool RelayChat(NetMessage& received);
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

    // The start message to everybody, then the host's own client takes it at
    // once; then the lockstep: the action manager, the step control at the
    // scenario's clock and the first grants.
    void StartGame();
    bool IsGameStarted() const { return m_gameStarted; }
    // The start stamp (the game's random seed) is the tick count unless fixed
    // here, so that a test can play the same game twice.
    void FixStartStamp(int32_t stamp) { m_fixedStartStamp = stamp; }

    // One step message to everybody for every minute the step control grants.
    void GrantSteps();
    // A user's report of a finished minute; false (the sender dropped) for a
    // report no honest peer sends. A mismatch ends the host's game and stops
    // the grants.
    bool OnStartingNextMinute(GNStartingNextMinuteMessage& report);
    // When the sender names its own player and no minute has been confirmed
    // yet, kept in the host's game and handed back to the sender alone; false
    // otherwise.
    bool OnNewPassword(GNNewPasswordMessage& message);
    // A saved game's passwords are the host's to check: every user whose
    // player has one is challenged at the start, and no minute is granted
    // until each has answered right. A wrong answer is told, counted and
    // challenged again after a delay that doubles; the fifth drops the user.
    static constexpr int kMaxPasswordTries = 5;
    static constexpr uint32_t kPasswordDelayMs = 1000;
    // False (the sender dropped) for an answer no challenge asked for.
    bool OnPasswordAnswer(GNPasswordAnswerMessage& answer);
    // The timer's: the challenges whose delay is over.
    void SendDueChallenges();
    bool AreClaimsVerified() const;
    GNStepControl& GetStepControl() { return m_stepControl; }
    bool IsSynchronisationLost() const { return m_syncLost; }

    // Whether that human player (class number, object id) is the one of the
    // user's command in the game being played.
    bool IsPlayerOfUser(int32_t userId, int32_t playerClass, int32_t playerId);
    // Whether the action acts for its sender's own player on what that player
    // commands, and stays within the sender's actions of one minute.
    bool MayRelay(GNPlayerAction& action);
    // The most actions one user has sent in one minute of this game.
    size_t GetBusiestMinute() const { return m_busiestMinute; }
    // Notes each logged-in user's human player from the game's database.
    void ResolveUserPlayers(CPodDatabase* database);

    // Disconnects every connection that has not logged in within the time
    // allowed; a timer calls it, and so does every new connection.
    void DropSilentLogIns();
    // Once a second: whether the running game waits for another machine's
    // minute (not while it is paused), with the notice and the time-out.
    void WatchWaitingGame();
    bool IsShowingWaitNotice() const { return m_waitNotice != nullptr; }
    void SetStalledOpponentTimeout(uint32_t ms) { m_stalledOpponentMs = ms; }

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

    // The game the host plays, and its scenario.
    GameDocument* GameDocumentOfHost() const;
    ScenScenario* GameScenario() const;

    int32_t m_nextUserId = 0;
    GNServerGameSetupManager* m_setupManager = nullptr;
    bool m_gameStarted = false;
    bool m_syncLost = false;
    // A player of the game has gone: no minute more is granted.
    bool m_grantsStopped = false;
    std::optional<int32_t> m_fixedStartStamp;
    GNStepControl m_stepControl;
    // User id to the object id of the user's human player, and to what that
    // player commands.
    std::map<int32_t, int32_t> m_userPlayers;
    std::map<int32_t, GNPlayerHoldings> m_userHoldings;
    size_t m_busiestMinute = 0;
    std::unique_ptr<LogInTimer> m_timer;
    struct PasswordClaim {
        int32_t playerId = -1;
        std::string challenge;
        bool awaiting = false;
        bool verified = false;
        int tries = 0;
        uint32_t dueAt = 0;
    };
    void ChallengeSavedGamePasswords(CPodDatabase* database);
    void SendChallenge(int32_t userId, PasswordClaim& claim);
    ScenHumanPlayer* HostPlayer(int32_t playerId) const;
    std::map<int32_t, PasswordClaim> m_claims;

    bool m_waiting = false;
    uint32_t m_waitingSince = 0;
    uint32_t m_waitingMinute = 0;
    uint32_t m_stalledOpponentMs = kStalledOpponentMs;
    std::unique_ptr<ZRWorkingWindowDisplay> m_waitNotice;
    GNChatPace m_relayPace{GNClient::kMaxChatLinesPerSecond};
};
