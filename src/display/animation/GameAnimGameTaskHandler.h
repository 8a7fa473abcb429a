#pragma once
// Holds the markers of the player's orders, one per game task of the plan,
// sorted by start time, and the markers of the player's objectives, and
// refreshes them whenever the plan changes and once a game minute. The
// manager holds it once it is built; the plan reaches it through the current
// document.
#include <vector>

#include "display/animation/GameAnimObject.h"
#include "foundation/pod/PodPersistent.h"

class GameAnimForce;
class GameAnimRefreshContext;
class GameAnimTask;
class GameTask;

class GameAnimGameTaskHandler : public GameAnimObject {
public:
    // Over units, under entry points.
    static constexpr int32_t kLayer = 128;

    GameAnimGameTaskHandler();
    ~GameAnimGameTaskHandler() override;

    // A task that has no marker yet gets one.
    void AddGameTask(GameTask* task);
    void GameTaskChanged(GameTask* task);
    void RemoveGameTask(GameTask* task);
    void RefreshGameTasks();
    // The objective markers follow the scoring side tasks of the player's
    // received orders: new ones get a marker, those gone from the list lose it.
    void SyncObjectives();
    // Once a game minute.
    void MinuteUpdate() override;
    // The markers draw themselves when a visitor enters the handler.
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override {}
    bool StepsBesideInterface() const override { return true; }
    // The order markers, then the objective markers; dead ones are dropped.
    void Accept(GameAnimObjectVisitor& visitor, bool order) override;

    // The legs and icons of the live orders of the unit.
    void DrawTasksOfUnit(GameAnimForce& unit, GameAnimRefreshContext& context);

    const std::vector<CPtr<GameAnimTask>>& GetOrderMarkers() const { return m_orders; }
    // The objective markers.
    const std::vector<CPtr<GameAnimTask>>& GetTasks() const { return m_objectives; }

    // The current document's handler, or null.
    static GameAnimGameTaskHandler* Current();

private:
    std::vector<CPtr<GameAnimTask>> m_orders;
    std::vector<CPtr<GameAnimTask>> m_objectives;
};
