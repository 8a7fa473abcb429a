#pragma once
// The document of a running game: the local human player with his command and
// side, the game's loading with its computer players, the game loop's thread
// and speed, the player actions that travel through the game session, the end
// of the game and its summary.
//
// The model reads it through this header alone: its virtual operations are
// defined in the class (see ScenarioDocument.h).
#include <cstdint>
#include <string>
#include <vector>

#include "ai/intel/ScenSavedSightings.h"
#include "app/documents/ScenarioDocument.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"

class GameEventThread;
class GameSpeedManager;
class ScenHumanPlayer;
struct SideEndGameSummary;

class GameDocument : public ScenarioDocument {
public:
    // Sent to the document's observers (null argument unless noted).
    static constexpr int kMinuteCompleted = 9001;
    static constexpr int kPlanChanged = 9002;
    static constexpr int kMinuteCompletedAfter = 9003;
    static constexpr int kSubStepCompleted = 9004;
    static constexpr int kTickEnded = 9005;
    static constexpr int kLocalSpeedChanged = 9006;
    // The applied speed 0 to 4 as the argument.
    static constexpr int kAppliedSpeedChanged = 9007;
    static constexpr int kEndGameOpening = 9009;
    // The alert text as the argument.
    static constexpr int kAlertShown = 9010;
    // The end message (a const char*) or null.
    static constexpr int kGameEnded = 9011;

    // The first resume of a game that was never running.
    static constexpr int32_t kFirstResumeSpeed = 2;

    // Out of line: see SendObjectiveAchievedReport.
    GameDocument();
    // A game still running is stopped first.
    ~GameDocument() override { ReleaseGame(); }

    // The base, then the game plan's changes reach the document.
    void InitialiseAfterOpen() override { ScenarioDocument::InitialiseAfterOpen(); }
    ScenCommand* GetPlayerCommand() const override { return m_playerCommand; }
    ScenSide* GetPlayerSide() const override { return m_playerSide; }
    // The base, then the players are forgotten.
    void Close() override
    {
        ScenarioDocument::Close();
        m_humanPlayer = nullptr;
        m_playerCommand = nullptr;
        m_playerSide = nullptr;
    }
    // The markers of the player's orders; the battle animation builds the
    // units' objects itself, once it draws them.
    void BuildAnimationObjects() override { BuildGameAnimation(); }
    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
    // The forwarding observer of the speed manager and the game thread.
    void Update(int code, void* argument) override { ForwardNotification(code, argument); }

    // The player's orders as one action, the plan tidied before and its
    // change marks cleared after.
    virtual void SendOrders() { SendPlanOrders(); }
    virtual void RefreshPlanFromSide() { RefreshPlan(false); }
    virtual void ResetPlan() { RefreshPlan(true); }
    // The thread stopped and deleted, the speed manager deleted, the sounds
    // stopped; the game is no longer running.
    virtual void StopGame() { StopRunningGame(); }
    // The model's objective report, submitted to every player. The model calls
    // it and cannot link the game library, so the body reaches the submission
    // through the pointer that the document's construction sets.
    virtual void SendObjectiveAchievedReport(CPodPersistent* force, CPodPersistent* objective, bool achieved)
    {
        if (ObjectiveReportSubmitter())
            ObjectiveReportSubmitter()(*this, force, objective, achieved);
    }

    // The current document when it is a game's, else null.
    static GameDocument* GetCurrent() { return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()); }

    // Throws GameStartupException when the database holds no human player;
    // otherwise loads the game with the first one, in a working window.
    void StartSinglePlayerGame(bool savedGame);
    void StartMultiplayerGame(ScenHumanPlayer* humanPlayer, bool savedGame);
    // The game's loading, from the players to the running game loop.
    void LoadGame(ScenHumanPlayer* humanPlayer, bool savedGame);
    // The last steps of the loading: the speed manager with one entry per
    // player of the game session, and the game thread started.
    void StartGameLoop();

    // The human player (none: the computer plays every side) with his command
    // and its side; every command without a player gets a computer player
    // named "Computer".
    void SetupPlayers(ScenHumanPlayer* humanPlayer);
    ScenHumanPlayer* GetHumanPlayer() const { return m_humanPlayer; }

    // A game is running from the end of its loading until it is stopped.
    bool IsGameRunning() const { return m_gameRunning; }
    void SetGameRunning(bool running) { m_gameRunning = running; }
    bool IsGameEnded() const { return m_gameEnded; }
    // Once the program leaves the game, end-of-game messages and alerts stay away.
    void SetClosing() { m_closing = true; }
    bool IsClosing() const { return m_closing; }
    bool IsRestAfterBombard() const { return m_restAfterBombard; }
    void SetRestAfterBombard(bool rest) { m_restAfterBombard = rest; }

    // Marks the game ended and pauses it; the message (if any) in a warning box.
    void EndGame(const char* message);
    // The player leaves the game himself: the end of the session that follows
    // is reported neither as a stop nor as a lost connection.
    void MarkPlayerLeaving() { m_playerLeaving = true; }
    bool IsPlayerLeaving() const { return m_playerLeaving; }
    // The game ended, then the text in an alert box.
    void ShowAlert(const std::string& text);
    // The game's database written as a new file at the path; false when the
    // write fails. The caller pauses the game first.
    bool SaveGame(const std::string& path) { return SaveAs(path); }
    // The file holds the units' sightings besides the running state, until
    // the next minute lets them go. (Inline: the class keeps no key function.)
    bool SaveAs(const std::string& fileName) override
    {
        if (CPodDatabase* database = GetScenarioDatabase())
            ScenSavedSightings::HoldForSave(*database);
        return ScenarioDocument::SaveAs(fileName);
    }
    bool CanGiveOrders() const;
    bool HasOpponentOfferedSurrender() const;
    // The plan tidied and the units' pictures refreshed as asked; then 9002.
    void OnPlanChanged(bool tidyPlan, bool refreshFlag, bool refreshUnits) override;

    // Player actions, submitted through the game session.
    void RequestStrike(const ZRPoint<int32_t>& target);
    void ChangeStaffSupport(int32_t staffSupport);
    void SendLocationAdjustedReport(CPodPersistent* force, bool ownOrders);
    void SendTargetOutOfRangeReport(CPodPersistent* force);
    void OfferSurrender();
    void AcceptSurrender();

    // The texts and the two sides' records of the end-of-game window.
    void GetGameSummaryText(std::string& first, std::string& second, std::string& summary,
                            SideEndGameSummary records[2]);
    // The end-of-game window through the window factory; its result.
    int ShowEndGame();

    // Speed commands; before the loading (and after the stop) they change
    // nothing and read 0.
    void SetGameSpeed(int32_t speed);
    int32_t GetEffectiveSpeed() const;
    bool IsPaused() const { return GetEffectiveSpeed() == 0; }
    int32_t GetLocalSpeed() const;
    void TogglePause();
    void SetRunUntil(const ZRDateTime& time);
    ZRDateTime GetRunUntil(int32_t playerId) const;
    void RestoreRunUntil(int32_t playerId, const ZRDateTime& time);
    void SetPlayerSpeed(int32_t playerId, int32_t speed);

    GameSpeedManager* GetSpeedManager() const { return m_speedManager; }
    GameEventThread* GetEventThread() const { return m_eventThread; }

private:
    using ObjectiveReportFunction = void (*)(GameDocument& document, CPodPersistent* force,
                                             CPodPersistent* objective, bool achieved);
    static ObjectiveReportFunction& ObjectiveReportSubmitter()
    {
        static ObjectiveReportFunction submitter = nullptr;
        return submitter;
    }
    void ReleaseGame();
    void BuildGameAnimation();
    void ForwardNotification(int code, void* argument);
    void SendPlanOrders();
    void RefreshPlan(bool reset);
    void StopRunningGame();
    void SubmitObjectiveAchievedReport(CPodPersistent* force, CPodPersistent* objective, bool achieved);

    ScenHumanPlayer* m_humanPlayer = nullptr;
    ScenCommand* m_playerCommand = nullptr;
    ScenSide* m_playerSide = nullptr;
    bool m_restAfterBombard = true;
    bool m_gameRunning = false;
    bool m_gameEnded = false;
    bool m_closing = false;
    bool m_playerLeaving = false;
    GameEventThread* m_eventThread = nullptr;
    GameSpeedManager* m_speedManager = nullptr;
    int32_t m_rememberedSpeed = 0;
    ZRDateTime m_rememberedRunUntil{0};
};
