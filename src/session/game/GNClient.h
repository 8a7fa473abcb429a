#pragma once
// The client end of a network game, one on every player machine (the host's is
// joined to its own server in process): it logs the player in, keeps the users
// the server announces, relays chat, holds the game document once a game is
// chosen and tells the lobby what happens through its notifications.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRException.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPersistent.h"
#include "session/game/GNGameSettings.h"
#include "session/net/NetHandler.h"

class GameDocument;
class GNAction;
class GNClientActionManager;
class GNClientGameSetupManager;
class GNUserUpdateMessage;
class GNChatMessage;

// What a peer sends as a player's name or a chat line is shown in the lobby and
// the name is stored in the saved game: a name keeps the name rule's characters
// (others become "?") and at most kMaxPlayerName of them. A chat line keeps at
// most kMaxChatLine bytes; its line breaks and tabs become blanks, so a line
// cannot pose as the log's own, and control characters and the marks that
// turn the direction of text are dropped, so the line shows as what it says.
constexpr size_t kMaxPlayerName = 256;
constexpr size_t kMaxChatLine = 256;
std::string SanitisePlayerName(const std::string& name);
std::string SanitiseChatText(const std::string& text);

// At most that many lines in any second; what comes past is a flood.
class GNChatPace {
public:
    explicit GNChatPace(size_t linesPerSecond) : m_limit(linesPerSecond) {}
    // Notes a line at the tick; false when the last second holds too many.
    bool Take(uint32_t now);
    // Notes the line only when the last second has room for it.
    bool Admit(uint32_t now);

private:
    size_t m_limit;
    std::deque<uint32_t> m_times;
};

class GNUser : public NetUser {
public:
    static constexpr int32_t kLoggingIn = 0;
    static constexpr int32_t kLoggedIn = 1;
    static constexpr int32_t kGone = 2;

    int32_t userId = -1;
    int32_t state = kLoggingIn;
    GNPlayerSettings settings;
};

class GNUserList {
public:
    class NoSuchUserException : public ZRException {
    public:
        NoSuchUserException() : ZRException("No such user") {}
    };

    // A fresh entry: state 0, default settings, the earlier choices forgotten.
    void SetUser(int32_t id, const std::string& name);
    void RemoveUser(int32_t id);
    bool Contains(int32_t id) const { return m_users.count(id) != 0; }
    GNUser& FindUser(int32_t id);
    // The first in id order whose chosen command is the one given.
    GNUser& FindUserByCommand(int32_t commandId);
    // In ascending user id.
    const std::map<int32_t, GNUser>& GetUsers() const { return m_users; }
    size_t GetCount() const { return m_users.size(); }

private:
    std::map<int32_t, GNUser> m_users;
};

// The argument of kUserUpdated.
struct GNUserUpdateNotice {
    int32_t userId = -1;
    std::string name;
    int32_t state = 0;
};

// The argument of kScenarioDetails.
struct GNScenarioDetailsNotice {
    const GNScenarioDetails* details = nullptr;
    const GNScenarioOptions* options = nullptr;
    bool savedGame = false;
};

// The argument of kScenarioOptionsChanged.
struct GNScenarioOptionsNotice {
    const GNScenarioOptions* options = nullptr;
};

class GNClient : public NetClient, public ZRSubject {
public:
    static constexpr int kChatLine = 131275000;
    static constexpr int kUserUpdated = 131275001;
    static constexpr int kConnectionEnded = 131275002;
    static constexpr int kLogInRejected = 131275003;
    static constexpr int kScenarioDetails = 131275004;
    static constexpr int kScenarioOptionsChanged = 131275005;
    static constexpr int kPlayerUpdated = 131275006;
    static constexpr int kGameStarting = 131275007;

    static constexpr const char* kLostHostText = "Connection with the host has been lost.";
    static constexpr const char* kUnknownUserText = "Received information about an unknown user!";
    // A hostile host could announce users without end.
    static constexpr size_t kMaxUsers = 64;
    // A user's chat lines in one second at most; a client takes both users'.
    static constexpr size_t kMaxChatLinesPerSecond = 5;

    // The lobby and the game view observe the client.
    using ZRSubject::Attach;
    using ZRSubject::Detach;

    GNClient();
    // The set-up hooks go first (they point back here), then the document.
    ~GNClient() override;

    bool OnMessage(NetMessage& message) override;
    // The hello, then the set-up manager as a hook.
    void OnConnected() override;
    // The connection released, 131275002; a lost host halts a loaded game
    // unless the player quit.
    void OnDisconnected() override;
    // False when not connected.
    virtual bool SendChat(int32_t recipient, const std::string& text);
    // The action queue emptied, the document closed, quitting set, the connection closed.
    virtual void Shutdown();
    // Every session class leaves it empty.
    virtual void ReportError(const std::string& text) { (void)text; }

    void OnUserUpdate(const GNUserUpdateMessage& message);
    // False, so that the connection closes, for a host past the chat pace.
    bool OnChat(const GNChatMessage& message);

    GNUser& FindUser(int32_t id) { return m_users.FindUser(id); }
    GNUserList& GetUserList() { return m_users; }
    uint32_t GetSelectionNumber() const;

    bool HasGameDocument() const { return m_document != nullptr; }
    GameDocument* GetGameDocument() const { return m_document.get(); }
    // The held document is closed first.
    void SetGameDocument(std::unique_ptr<GameDocument> document);
    // A loaded game is stopped first; then the document goes.
    void CloseGameDocument();
    // The settings applied to the loaded document and the game started.
    void StartLocalGame();

    // The action manager joins the hooks, once: from the start message on,
    // grants and actions may arrive while a dialog waits.
    void InstallActionManager();
    // A minute may start while a grant is queued; never before the game starts.
    bool MayStartNextMinute() const;
    // On the game thread after a finished minute: the report with this
    // machine's signature, then that minute's actions into the list (without
    // the report once the connection is lost).
    bool StartNextMinute(std::vector<CPtr<GNAction>>& actions);

    int32_t GetLocalUserId() const { return m_localUserId; }
    void SetLocalUserId(int32_t id) { m_localUserId = id; }
    const std::string& GetPlayerName() const { return m_playerName; }
    void SetPlayerName(std::string name) { m_playerName = std::move(name); }
    bool IsQuitting() const { return m_quitting; }
    void SetQuitting(bool quitting) { m_quitting = quitting; }
    GNGameSettings& GetGameSettings() { return m_settings; }

    // The host's own client: the path of the file the host chose, which its
    // session keeps.
    const std::string& GetHostChosenPath() const { return m_hostChosenPath; }
    void SetHostChosenPath(std::string path) { m_hostChosenPath = std::move(path); }

    GNClientGameSetupManager* GetSetupManager() const { return m_setupManager; }
    void SetSetupManager(GNClientGameSetupManager* manager) { m_setupManager = manager; }
    GNClientActionManager* GetActionManager() const { return m_actionManager; }

private:
    std::unique_ptr<GameDocument> m_document;
    int32_t m_localUserId = -1;
    std::string m_playerName;
    GNUserList m_users;
    bool m_quitting = false;
    GNClientGameSetupManager* m_setupManager = nullptr;
    GNClientActionManager* m_actionManager = nullptr;
    GNGameSettings m_settings;
    std::string m_hostChosenPath;
    GNChatPace m_chatPace{2 * kMaxChatLinesPerSecond};
};
