/*
 * Brings the player plan's orders into line with the game plan. RefreshFromGamePlan first walks
 * the game tasks, creating or updating the order with the same id, then sweeps out orders whose id
 * the game plan no longer lists, and only then rebuilds the force groups. The shared key is the
 * order's player plan index, which holds the game task's id.
 */
#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

void ScenPlayerPlan::RefreshFromGamePlan(GamePlan& gamePlan)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    GamePlan::TaskList gameTasks;
    gamePlan.GetAllTasks(gameTasks);
    for (GameTask* gameTask : gameTasks) {
        ScenRealForce* force = gameTask->GetForce();
        // Tasks of off-map forces are skipped, not removed: an order already made for one stays as
        // long as its id is listed.
        if (!force || !force->IsOnMap())
            continue;
        ScenTask* order = FindTaskByGameId(gameTask->GetTaskID());
        if (gameTask->GetEndTime() <= now) {
            // No plan lists -1, so the sweep below takes the order away.
            if (order)
                order->SetPlayerPlanIndex(-1);
            continue;
        }
        if (!order) {
            ScenPlanScheduling* scheduling = force->GetPlanScheduling();
            order = scheduling ? scheduling->CreateTask(force, gameTask->GetTaskType(), nullptr, kTaskClassPlayer)
                               : nullptr;
            if (!order)
                continue;
            m_orders.push_back(CPodIDPtr<ScenTask>(order));
            order->SetPlayerPlanIndex(gameTask->GetTaskID());
            order->SetChangeKind(gameTask->GetChangeLevel());
        }
        // An unmodified game task leaves its order as it stands.
        if (gameTask->IsModified())
            gameTask->ApplyToScenTask(*order);
    }

    const std::vector<int32_t>& ids = gamePlan.GetTaskIDs();
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        ScenTask* task = it->Get();
        if (task && std::find(ids.begin(), ids.end(), task->GetPlayerPlanIndex()) != ids.end()) {
            ++it;
            continue;
        }
        // The task is taken out of the entry before the erase invalidates it; a null entry is
        // erased with nothing to delete.
        CPtr<ScenTask> gone(task);
        it = m_orders.erase(it);
        if (gone)
            gone->Delete();
    }

    RebuildForceGroups();
    ScenRealForce* top = GetTopUnit();
    const bool topOrdered = std::any_of(m_orders.begin(), m_orders.end(), [top](const CPodIDPtr<ScenTask>& entry) {
        return entry.Get() && entry.Get()->GetForce() == top;
    });
    // A top unit without an order of its own gets the free forces as its op plan group.
    if (top && !topOrdered)
        if (ScenForceGroup* opGroup = top->GetOpPlanForceGroup())
            if (const ScenForceGroup* freeForces = GetFreeForces())
                freeForces->CopyTo(*opGroup);
    SetChanged();
}

// The sweep matches by these ids, so the game plan must list the new ones before the next refresh,
// or it deletes the orders.
void ScenPlayerPlan::RenumberGameIds()
{
    for (const CPodIDPtr<ScenTask>& entry : m_orders)
        if (ScenTask* order = entry.Get())
            order->SetPlayerPlanIndex(NextGameTaskID());
}
