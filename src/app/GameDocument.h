#pragma once
// The game's document as the model sees it: whether a game is running, and the
// player actions the model submits through it.
//
// Header-only: the model reads it and cannot link the application library.
#include <cstdint>
#include <vector>

#include "app/ScenarioDocument.h"
#include "foundation/pod/PodPersistent.h"

class GameDocument : public ScenarioDocument {
public:
    // An objective report on its way to every player: the unit's and the
    // objective's object ids and whether the objective was achieved or lost.
    struct ObjectiveReportAction {
        int32_t forceId;
        int32_t objectiveId;
        bool achieved;
    };

    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }

    // The current document when it is a game's, else null.
    static GameDocument* GetCurrent() { return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()); }
    // A game is running from the end of its loading until it is stopped.
    bool IsGameRunning() const { return m_gameRunning; }
    void SetGameRunning(bool running) { m_gameRunning = running; }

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
    bool m_gameRunning = false;
    std::vector<ObjectiveReportAction> m_objectiveReports;
};
