#include "display/animation/GameAnimGameTaskHandler.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"

GameAnimGameTaskHandler::GameAnimGameTaskHandler() { MinuteUpdate(); }

GameAnimGameTaskHandler::~GameAnimGameTaskHandler() = default;

GameAnimGameTaskHandler* GameAnimGameTaskHandler::Current()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetGameTaskHandler() : nullptr;
}

void GameAnimGameTaskHandler::AddGameTask(GameTask* task)
{
    if (!task->GetAnimTask()) {
        CPtr<GameAnimTask> marker(new GameAnimTask(task, GameAnimTask::kPlayerOrder));
        task->SetAnimTask(marker.Get());
        m_orders.push_back(marker);
    }
    RefreshGameTasks();
}

void GameAnimGameTaskHandler::GameTaskChanged(GameTask*) { RefreshGameTasks(); }

void GameAnimGameTaskHandler::RemoveGameTask(GameTask* task)
{
    // A marker whose task has gone already has no task; it goes too.
    m_orders.erase(std::remove_if(m_orders.begin(), m_orders.end(),
                                  [task](const CPtr<GameAnimTask>& marker) {
                                      return marker->GetGameTask() == task || !marker->HasGameTask();
                                  }),
                   m_orders.end());
    RefreshGameTasks();
}

void GameAnimGameTaskHandler::RefreshGameTasks()
{
    for (const CPtr<GameAnimTask>& marker : m_orders)
        marker->RefreshData();
    std::stable_sort(m_orders.begin(), m_orders.end(), [](const CPtr<GameAnimTask>& a, const CPtr<GameAnimTask>& b) {
        return GameAnimTask::StartsBefore(a.Get(), b.Get());
    });
    for (const CPtr<GameAnimTask>& marker : m_orders)
        marker->RefreshWayPoints();
}

void GameAnimGameTaskHandler::MinuteUpdate()
{
    if (ScenarioDocument::CurrentIsGame())
        RefreshGameTasks();
}
