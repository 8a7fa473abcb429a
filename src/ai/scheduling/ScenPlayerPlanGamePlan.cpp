#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommand.h"

void ScenPlayerPlan::RefreshFromGamePlan(GamePlan& gamePlan)
{
    ScenHumanPlayer* player = GetPlayer();
    ScenCommand* command = player ? player->GetCommand() : nullptr;
    ScenSide* side = command ? command->GetSide() : gamePlan.GetSide();
    for (GameTask* gameTask : gamePlan.GetTasks()) {
        ScenTask* order = nullptr;
        for (const CPodIDPtr<ScenTask>& entry : m_orders)
            if (entry.Get() && entry.Get()->GetPlayerPlanIndex() == gameTask->GetTaskID()) {
                order = entry.Get();
                break;
            }
        if (!order) {
            order = side ? side->CreateSideTask(gameTask->GetTaskType()) : nullptr;
            if (!order)
                continue;
            order->SetPlayerPlanIndex(gameTask->GetTaskID());
            order->SetChangeKind(gameTask->GetChangeLevel());
            m_orders.push_back(CPodIDPtr<ScenTask>(order));
        }
        gameTask->ApplyToScenTask(*order);
    }
    const std::vector<int32_t>& ids = gamePlan.GetTaskIDs();
    std::vector<ScenTask*> gone;
    for (const CPodIDPtr<ScenTask>& entry : m_orders)
        if (entry.Get() && std::find(ids.begin(), ids.end(), entry.Get()->GetPlayerPlanIndex()) == ids.end())
            gone.push_back(entry.Get());
    for (ScenTask* task : gone) {
        RemoveTask(task);
        task->Delete();
    }
    SetChanged();
}

void ScenPlayerPlan::RenumberGameIds()
{
    for (const CPodIDPtr<ScenTask>& entry : m_orders)
        if (ScenTask* order = entry.Get())
            order->SetPlayerPlanIndex(NextGameTaskID());
}
