#pragma once
// The client's half of the lobby: a hook of the client from its connection
// until the game starts. It records what the host announces (its own user id,
// the chosen file and its options, the players' choices, the lock), answers each
// announcement with whether this machine has the file, and at the start opens
// the file, builds the player list and starts the game through the client (a
// saved game's password is checked by the host, see GNServer).
#include <cstdint>
#include <string>
#include <vector>

#include "session/game/GNGameSettings.h"
#include "session/net/NetHandler.h"

class GNClient;
class GNScenarioDetailsMessage;
class GNStartGameMessage;
class GNUpdatePlayerMessage;
class GNFileHeaderMessage;
class ScenHumanPlayer;

class GNClientGameSetupManager : public NetMessageHook {
public:
    static constexpr const char* kGameAbortedText = "Game aborted!";
    static constexpr const char* kInvalidPasswordText = "Invalid Password entered!";
    static constexpr const char* kNoSideText = "The host has started the game without a side for this player.";

    explicit GNClientGameSetupManager(GNClient& client);
    ~GNClientGameSetupManager() override;

    bool OnMessage(NetMessage& message) override;

    void OnScenarioDetails(const GNScenarioDetailsMessage& message);
    void OnUpdatePlayer(const GNUpdatePlayerMessage& message);
    // A begin header of a file this client asked for installs its receiver;
    // any other header is not handled, so the connection closes.
    bool OnFileHeader(const GNFileHeaderMessage& message);
    void OnStartGame(const GNStartGameMessage& message);

    // Asks the host for the file, and from now on takes one file of that name.
    void RequestFile(const std::string& name);

    uint32_t GetSelectionNumber() const { return m_selectionNumber; }
    const std::string& GetFilePath() const { return m_filePath; }
    const GNScenarioDetails& GetScenarioDetails() const { return m_details; }
    bool IsLocked() const { return m_locked; }
    // The human player of the held document's scenario who commands that command.
    ScenHumanPlayer* FindHumanPlayer(int32_t commandId) const;

private:
    // Whether the users the host announced give this player a side of his
    // own: a host that leaves him out would make him play another's side.
    bool HasOwnSide() const;

    GNClient& m_client;
    uint32_t m_selectionNumber = 0;
    std::string m_filePath;
    GNScenarioDetails m_details;
    bool m_locked = false;
    std::vector<std::string> m_requestedFiles;
};
