#pragma once
// The game session as the game sees it: the one object through which the
// player's actions travel to every player's game loop, which takes them from
// its locked action list between two sub-steps, and which says whether the
// next game minute may start.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/Thread.h"
#include "foundation/pod/PodPointers.h"
#include "session/game/GNActions.h"
#include "session/game/GNGameSettings.h"
#include "session/game/GNMemoryNetArchive.h"

class GameDocument;

class GNNetwork {
public:
    // The new object is the program's session until it is destroyed.
    GNNetwork();
    GNNetwork(const GNNetwork&) = delete;
    GNNetwork& operator=(const GNNetwork&) = delete;
    // Releases every queued action.
    virtual ~GNNetwork();

    virtual bool IsSavedGame() const = 0;
    // 1 in a network game, 0 otherwise.
    virtual int IsMultiplayer() const = 0;
    virtual int32_t GetLocalUserId() const = 0;
    // Appends the ids of all players.
    virtual void GetUserIds(std::vector<int32_t>& ids) const = 0;
    // True when a game has been started.
    virtual bool Start() = 0;
    virtual void GetScenarioOptions(GNScenarioOptions& options) const = 0;
    virtual void SetScenarioOptions(const GNScenarioOptions& options) = 0;
    virtual void GetGameSettings(GNGameSettings& settings) const = 0;
    // Empties the action list.
    virtual void Stop();
    // The session takes its own copy; the caller keeps the action.
    virtual void SubmitAction(GNAction& action) = 0;
    virtual void SetGameSpeed(int32_t speed) { (void)speed; }
    virtual GameDocument* GetGameDocument() const = 0;
    virtual bool HasGameDocument() const = 0;
    // On the game thread before the first sub-step of every minute.
    virtual bool MayStartNextMinute() = 0;
    virtual void OnStepCompleted() {}
    virtual void OnMinuteCompleted() {}
    // Whether the game holds a granted minute it has not begun.
    virtual bool HasGrantedMinutes() { return false; }

    void QueueAction(const CPtr<GNAction>& action);
    // The oldest queued action, or null. It never blocks: an empty list is seen
    // without the lock, and while another thread holds the lock for its one
    // append the action waits for the next cycle.
    CPtr<GNAction> PopNextAction();
    size_t GetQueuedActionCount();

    // While one exists, the game thread takes no queued action; its owner's
    // thread may still queue them.
    class ActionHold {
    public:
        explicit ActionHold(GNNetwork& network) : m_lock(network.m_actionLock, true) {}

    private:
        ThreadResourceLock m_lock;
    };

    // Where a game whose opponent was lost is saved; by default
    // "Saved Games/Connection Lost.hbg" in the program folder.
    void SetLostConnectionSavePath(const std::string& path) { m_lostConnectionSavePath = path; }
    std::string GetLostConnectionSavePath() const;
    // Ends the game with the lost-connection text, then saves it so that it
    // can be played on as a two-player saved game. Nothing when the game had
    // ended already. False when the save failed. Both machines save the same
    // state: a game still holding minutes it was granted plays them first (at
    // the top speed, paused or not), as the other machine does with the same
    // grants and actions, and only then ends and saves.
    bool EndGameAfterLostConnection(GameDocument& document, const char* text);
    bool IsHaltPending() const { return m_haltDocument != nullptr; }

    void SetGameActive(bool active) { m_gameActive = active; }
    bool IsGameActive() const { return m_gameActive; }
    bool IsMultiplayerGame() const { return IsMultiplayer() == 1; }

protected:
    // On the game thread, at a minute's start without a grant: a pending halt
    // is finished on the main thread.
    void OnGrantsUsed();

private:
    class HaltEvent;
    bool HaltAndSave(GameDocument& document, const char* text);

    std::deque<CPtr<GNAction>> m_actions;
    GameDocument* m_haltDocument = nullptr;
    const char* m_haltText = nullptr;
    std::atomic<bool> m_halting{false};
    std::atomic<size_t> m_actionCount{0};
    ThreadResource m_actionLock;
    bool m_gameActive = false;
    std::string m_lostConnectionSavePath;
};

// The program's session, or null when none exists.
GNNetwork* GetGameNetwork();

// Asks the player for the file of a new game: a saved game through the
// open-file chooser, a scenario through the scenario chooser. False at once
// while the chooser-busy flag is set; the caller clears the flag.
bool ChooseGameFile(bool savedGame, std::string& path);
// The open-file chooser for saved games (path out, title, file kind): the
// program's file dialog unless another is installed; without one (null) no
// saved game can be chosen.
using SavedGameFileChooser = std::function<bool(std::string&, const std::string&, int)>;
void SetSavedGameFileChooser(SavedGameFileChooser chooser);

// A single player's session: his one user id is 0, every minute may start at
// once, and an action is queued as a copy made through the message encoding,
// so that it is executed exactly as a received one would be.
class GNSinglePlayerNetwork : public GNNetwork {
public:
    explicit GNSinglePlayerNetwork(bool savedGame);
    // The held document goes with the session.
    ~GNSinglePlayerNetwork() override;

    bool IsSavedGame() const override { return m_settings.savedGame; }
    int IsMultiplayer() const override { return 0; }
    int32_t GetLocalUserId() const override { return 0; }
    void GetUserIds(std::vector<int32_t>& ids) const override { ids.push_back(0); }
    // Chooses the file, loads it, sets the game up and starts it; false when
    // nothing was chosen or the start failed (its text in a message box unless
    // the failure is silent).
    bool Start() override;
    void GetScenarioOptions(GNScenarioOptions& options) const override { options = m_settings.options; }
    void SetScenarioOptions(const GNScenarioOptions& options) override { m_settings.options = options; }
    void GetGameSettings(GNGameSettings& settings) const override { settings = m_settings; }
    // The base, then the held game is stopped and its document deleted.
    void Stop() override;
    void SubmitAction(GNAction& action) override;
    GameDocument* GetGameDocument() const override { return m_document.get(); }
    bool HasGameDocument() const override { return m_document != nullptr; }
    bool MayStartNextMinute() override { return true; }

    // The session holds the document of its game from now on.
    void SetGameDocument(std::unique_ptr<GameDocument> document);
    // A saved game chosen before the session started: no chooser runs.
    void SetPresetFile(const std::string& path)
    {
        m_presetFile = path;
        m_hasPreset = true;
    }
    // The preset path, or the player's choice; false when nothing was chosen.
    bool ChooseGame(std::string& path);

    // The action written as one message and read back as a new object, its
    // references resolved in the current game's scenario. Its kept bytes are
    // of the version given: a copy sent at the version it was made at goes
    // out as those bytes, never decoded again on the sending thread.
    static CPtr<GNAction> Clone(GNAction& action,
                                int32_t version = GNMemoryOutputNetWriteArchive::kCloneVersion);

private:
    std::string m_presetFile;
    bool m_hasPreset = false;
    GNGameSettings m_settings;
    std::unique_ptr<GameDocument> m_document;
};
