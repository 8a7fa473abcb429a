/*
 * Keeps two lists of markers in step with the model and passes visitors and drawing on to them.
 * Calls about a single game task change or refresh m_orders at once, while SyncObjectives brings
 * m_objectives in line with the player's received orders. MinuteUpdate runs both paths, but only
 * while the current document is a game. Accept walks both lists and drops dead markers on the way,
 * whereas DrawTasksOfUnit looks at the orders alone.
 */
#include "display/animation/GameAnimGameTaskHandler.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/GameAnimTask.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

GameAnimGameTaskHandler::GameAnimGameTaskHandler() { MinuteUpdate(); }

// Clears the document's pointer only when it points here, so a handler that another has replaced
// does not unhook its successor.
GameAnimGameTaskHandler::~GameAnimGameTaskHandler()
{
    // The manager may delete the handler before the document's plan goes:
    // the plan's tasks must not reach it after that.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        if (document->GetGameTaskHandler() == this)
            document->SetGameTaskHandler(nullptr);
}

GameAnimGameTaskHandler* GameAnimGameTaskHandler::Current()
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document ? document->GetGameTaskHandler() : nullptr;
}

void GameAnimGameTaskHandler::AddGameTask(GameTask* task)
{
    // The task itself remembers its marker, so adding the same task twice makes no second one and
    // merely refreshes the list.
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

// Works in three passes: the data of all markers first, then the sort, then the way points, so
// that the last pass meets the markers in their new order. The sort is stable, so markers that
// compare as equal keep their places and do not swap from one refresh to the next.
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
    if (!ScenarioDocument::CurrentIsGame())
        return;
    SyncObjectives();
    RefreshGameTasks();
}

void GameAnimGameTaskHandler::SyncObjectives()
{
    // Any missing link from the document to the plan leaves the plan null and the list empty; the
    // erase below then removes every objective marker.
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenSide* side = document ? document->GetPlayerSide() : nullptr;
    ScenCommand* command = document ? document->GetPlayerCommand() : nullptr;
    auto* player = command ? dynamic_cast<ScenHumanPlayer*>(command->GetPlayer()) : nullptr;
    const ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    std::vector<ScenTask*> listed;
    if (plan)
        for (const CPodIDPtr<ScenTask>& entry : plan->GetReceivedOrders())
            if (ScenTask* task = entry.Get())
                listed.push_back(task);
    // Searches the live list, so a task that is listed twice still gets one marker: the second
    // test finds what the first one added.
    auto shown = [this](const ScenTask* task) {
        return std::any_of(m_objectives.begin(), m_objectives.end(),
                           [task](const CPtr<GameAnimTask>& marker) { return marker->GetScenTask() == task; });
    };
    // Scoring is tested only when a marker is added; the erase below looks only at whether the
    // task is still listed. With tasks A and B listed, both scoring, and markers for B and C, A is
    // added and C removed, which leaves B, A.
    for (ScenTask* task : listed)
        if (side && side->IsTaskObjectiveScoring(task) && !shown(task))
            m_objectives.emplace_back(new GameAnimTask(task, GameAnimTask::kObjective));
    m_objectives.erase(std::remove_if(m_objectives.begin(), m_objectives.end(),
                                      [&listed](const CPtr<GameAnimTask>& marker) {
                                          return std::find(listed.begin(), listed.end(), marker->GetScenTask()) ==
                                                 listed.end();
                                      }),
                       m_objectives.end());
    for (const CPtr<GameAnimTask>& marker : m_objectives) {
        marker->RefreshData();
        marker->RefreshWayPoints(false, nullptr);
    }
}

void GameAnimGameTaskHandler::Accept(GameAnimObjectVisitor& visitor, bool order)
{
    // A visitor that is refused entry also leaves the dead markers in place; they wait for one
    // that enters.
    if (!visitor.EnterContainer(*this))
        return;
    for (std::vector<CPtr<GameAnimTask>>* list : {&m_orders, &m_objectives})
        for (size_t i = 0; i < list->size();) {
            // Held while it is visited: the visit may drop it from the list.
            const CPtr<GameAnimTask> marker = (*list)[i];
            if (marker->IsDead()) {
                // The index stays, because the next marker moves into this slot: with a dead
                // marker at 1 of three, the one from 2 is now at 1 and is handled next.
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            marker->Accept(visitor, order);
            ++i;
        }
}

void GameAnimGameTaskHandler::DrawTasksOfUnit(GameAnimForce& unit, GameAnimRefreshContext& context)
{
    const ScenRealForce* force = dynamic_cast<const ScenRealForce*>(unit.GetForce());
    if (!force)
        return;
    // Copied: a drawing may not change the list, but a marker must outlive it.
    const std::vector<CPtr<GameAnimTask>> markers = m_orders;
    for (const CPtr<GameAnimTask>& marker : markers) {
        bool drawn = false;
        // A game task decides first and must be active as well as belong to the unit; the scenario
        // task is asked only when the marker has no game task.
        if (const GameTask* task = marker->GetGameTask())
            drawn = task->GetForce() == force && task->IsActive();
        else if (const ScenTask* scenTask = marker->GetScenTask())
            drawn = scenTask->GetForce() == force;
        if (!drawn)
            continue;
        marker->DrawLegs(context);
        marker->DrawIcons(context);
    }
}
