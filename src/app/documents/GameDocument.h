#pragma once
// The document of a running game: the local human player with his command and
// side, whether a game is running, and the player actions the model submits
// through it.
//
// The model reads it through this header alone: its virtual operations are
// defined in the class (see ScenarioDocument.h).
#include <cstdint>
#include <vector>

#include "app/documents/ScenarioDocument.h"
#include "foundation/pod/PodPersistent.h"

class ScenHumanPlayer;

class GameDocument : public ScenarioDocument {
public:
    // An objective report on its way to every player: the unit's and the
    // objective's object ids and whether the objective was achieved or lost.
    struct ObjectiveReportAction {
        int32_t forceId;
        int32_t objectiveId;
        bool achieved;
    };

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
    // The animation objects come with the game's loading, which builds them
    // for the player's side.
    void BuildAnimationObjects() override {}
    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }

    // The current document when it is a game's, else null.
    static GameDocument* GetCurrent() { return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()); }

    // The human player (none: the computer plays every side) with his command
    // and its side; every command without a player gets a computer player
    // named "Computer".
    void SetupPlayers(ScenHumanPlayer* humanPlayer);
    ScenHumanPlayer* GetHumanPlayer() const { return m_humanPlayer; }

    // A game is running from the end of its loading until it is stopped.
    bool IsGameRunning() const { return m_gameRunning; }
    void SetGameRunning(bool running) { m_gameRunning = running; }
    // The lowest speed any player has set, 0 while paused. No game loop
    // paces the game yet, so it is paused.
    int32_t GetEffectiveSpeed() const { return 0; }

    // Submits the action; the game session carries it to every player.
    void SendObjectiveAchievedReport(CPodPersistent* force, CPodPersistent* objective, bool achieved)
    {
        m_objectiveReports.push_back(ObjectiveReportAction{force ? force->GetObjectID() : 0,
                                                           objective ? objective->GetObjectID() : 0, achieved});
    }
    // The session takes the submitted actions in order.
    std::vector<ObjectiveReportAction> TakeObjectiveReports()
    {
        std::vector<ObjectiveReportAction> actions;
        actions.swap(m_objectiveReports);
        return actions;
    }

private:
    ScenHumanPlayer* m_humanPlayer = nullptr;
    ScenCommand* m_playerCommand = nullptr;
    ScenSide* m_playerSide = nullptr;
    bool m_gameRunning = false;
    std::vector<ObjectiveReportAction> m_objectiveReports;
};
