#pragma once
// The host's half of the lobby, a hook of the server: it admits or rejects
// each player that says hello, keeps the chosen file and its options, which
// command each user holds and whether each has the file, locks the set-up and
// starts the game once everything is ready.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "session/game/GNGameSettings.h"
#include "session/net/GNFileSpec.h"
#include "session/net/NetHandler.h"

class GNChangeCommandMessage;
class GNClientHelloMessage;
class GNFileSend;
class GNScenarioAckMessage;
class GNScenarioDetailsMessage;
class GNServer;
class GNServerUser;
class GNUpdatePlayerMessage;
class NetServerConnection;
class ScenScenario;

class GNServerGameSetupManager : public NetMessageHook, public ZRObserver {
public:
    // The texts a joining player is rejected with; peers show them as they are.
    static constexpr const char* kNotTheSameGameText =
        "You cannot join this game because you aren't running the same game!";
    static constexpr const char* kTwoPlayersText = "You cannot join this game because there are already 2 players.";
    static constexpr const char* kLockedText = "You cannot join this game because it is locked.";

    explicit GNServerGameSetupManager(GNServer& server);
    ~GNServerGameSetupManager() override;

    bool OnMessage(NetMessage& message) override;
    // The file sends it follows: a send that completes announces the file again
    // on its connection; a destroyed one leaves the list.
    void Update(int code, void* argument) override;

    void OnClientHello(const GNClientHelloMessage& message);
    void OnScenarioAck(const GNScenarioAckMessage& message);
    void OnUpdatePlayer(const GNUpdatePlayerMessage& message);
    void OnChangeCommand(const GNChangeCommandMessage& message);

    // Throws GNNoScenarioFileException, with nothing changed, when the file
    // cannot be described.
    void ChooseFile(ScenScenario* scenario, const std::string& path, bool savedGame);
    void TweakScenario(const GNScenarioOptions& options);
    void SetLocked(bool locked);
    bool IsLocked() const { return m_locked; }
    void SendDownloadOrDie();
    void StartWhenReady();
    void Start();
    // The reasons the game cannot start yet, for the lobby.
    bool CheckReadyToStart(std::vector<std::string>& reasons);

    GNScenarioDetailsMessage* BuildScenarioDetails() const;
    GNUpdatePlayerMessage* BuildPlayerUpdate(const GNServerUser& user) const;
    NetServerConnection* FindConnectionByCommand(int32_t commandId) const;
    void AssignDefaultCommand(NetServerConnection* connection);
    void SendUserList(NetServerConnection* connection);
    // One command per side, in side order; empty while nothing is chosen.
    const std::vector<int32_t>& AvailableCommands() const { return m_candidates; }

    void AddFileSend(GNFileSend* send);
    size_t GetFileSendCount() const { return m_sends.size(); }

    bool IsFileChosen() const { return m_scenario != nullptr; }
    uint32_t GetSelectionNumber() const { return m_selectionNumber; }
    const GNFileSpec& GetFileSpec() const { return m_fileSpec; }
    const GNScenarioOptions& GetScenarioOptions() const { return m_options; }
    bool IsSavedGame() const { return m_savedGame; }
    const std::string& GetPath() const { return m_path; }
    bool IsStartRequested() const { return m_startRequested; }

    // "%d.%d.%d" of a packed version.
    static std::string VersionText(uint32_t version);

private:
    bool IsCandidate(int32_t commandId) const;

    GNServer& m_server;
    bool m_locked = false;
    uint32_t m_selectionNumber = 0;
    ScenScenario* m_scenario = nullptr;
    GNFileSpec m_fileSpec;
    bool m_savedGame = false;
    std::string m_path;
    GNScenarioOptions m_options;
    bool m_startRequested = false;
    bool m_started = false;
    std::vector<int32_t> m_candidates;
    std::vector<GNFileSend*> m_sends;
};
