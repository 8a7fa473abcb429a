#pragma once
// Holds the markers of the player's orders, one per game task of the plan,
// sorted by start time, and refreshes them whenever the plan changes. The
// document owns it; the plan reaches it through the current document.
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/pod/PodPersistent.h"

class GameAnimTask;
class GameTask;

class GameAnimGameTaskHandler : public GameAnimObject {
public:
    GameAnimGameTaskHandler();
    ~GameAnimGameTaskHandler() override;

    // A task that has no marker yet gets one.
    void AddGameTask(GameTask* task);
    void GameTaskChanged(GameTask* task);
    void RemoveGameTask(GameTask* task);
    void RefreshGameTasks();
    // Once a game minute.
    void MinuteUpdate() override;
    // Drawing the markers is theirs, which draw nothing yet.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override {}

    const std::vector<CPtr<GameAnimTask>>& GetOrderMarkers() const { return m_orders; }

    // The current document's handler, or null.
    static GameAnimGameTaskHandler* Current();

private:
    std::vector<CPtr<GameAnimTask>> m_orders;
};
