#include "display/animation/GameAnimTask.h"

#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool IsAssault(int32_t type) { return type == kTaskAttack || type == kTaskProbe; }

// The player's own scenario task for a game task, found by task id.
const ScenTask* PlayersScenTask(const GameTask& task)
{
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenCommand* command = document ? document->GetPlayerCommand() : nullptr;
    auto* player = command ? dynamic_cast<ScenHumanPlayer*>(command->GetPlayer()) : nullptr;
    ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    if (!plan)
        return nullptr;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetTasks())
        if (entry.Get() && entry.Get()->GetPlayerPlanIndex() == task.GetTaskID())
            return entry.Get();
    return nullptr;
}

} // namespace

void GameAnimTaskData::ReadFromGameTask(const GameTask& task)
{
    m_type = task.GetTaskType();
    m_status = task.GetStatus();
    m_startTime = task.GetStartTime();
    m_endTime = task.GetEndTime();
    m_hHour = task.GetHHourTime();
    m_hHourSet = task.IsHHourSet();
    m_facingAutomatic = task.IsFacingAutomatic();
    m_frontage = task.GetFrontage();
    m_depth = task.GetDepth();
    m_facing = task.GetFacing();
    ComputeShownGeometry(task);
}

void GameAnimTaskData::ComputeShownGeometry(const GameTask& task)
{
    m_shownFrontage = m_frontage;
    m_shownDepth = m_depth;
    m_shownFacing = m_facing;
    ScenRealForce* force = task.GetForce();
    if (!ScenarioDocument::CurrentIsGame() || !force)
        return;
    if (m_type == kTaskBombard) {
        const ForceGroupValues* values = task.GetForceGroup().GetValues();
        m_shownDepth = values ? 2 * values->maxBombardRange : 0;
        m_shownFrontage = m_shownDepth;
        m_shownFacing = CPodFloat(0.0);
        return;
    }
    if (m_shownFrontage == 0 || m_shownDepth == 0)
        ComputeDefaultExtent(task);
    if (!m_facingAutomatic || !IsAssault(m_type) || task.GetWaypointCount() == 0)
        return;
    const int count = task.GetWaypointCount();
    const ZRPoint<int32_t> to = task.GetWaypoint(count - 1);
    ZRPoint<int32_t> from = force->GetLocation();
    if (count > 1) {
        from = task.GetWaypoint(count - 2);
        if (from == to)
            from = force->GetLocation();
    }
    if (from != to)
        m_shownFacing = ZRPolarCoord<int32_t>(to - from).GetAngle();
}

void GameAnimTaskData::ComputeDefaultExtent(const GameTask& task)
{
    int32_t formation = task.GetFormationType();
    // In-Situ, Unspecified and None are drawn as a Vee.
    if (formation == kFormationInSitu || formation == kFormationUnspecified || formation == kFormationNone)
        formation = kFormationVee;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr;
    if (!effects)
        return;
    const ForceGroupValues* values = task.GetForceGroup().GetValues();
    const int men = std::max(values ? values->personnel : 0, 1);
    const CPodFloat margin(1.1);
    if (m_shownFrontage == 0)
        m_shownFrontage = CPodFloatToInt(effects->ComputeFrontagePerMan(men, true) * men * margin);
    if (m_shownDepth == 0) {
        m_shownDepth = CPodFloatToInt(effects->ComputeDepthPerMan(men, true) * men * margin);
        if (formation == kFormationLine && IsAssault(m_type))
            m_shownDepth += std::max(m_shownDepth / 4, 400);
    }
}

GameAnimWayPoint::GameAnimWayPoint(GameAnimTask* marker, const GameTask& task, int index)
    : m_marker(marker), m_data(this)
{
    m_data.ReadFromGameTask(task, index);
}

int32_t GameAnimWayPointData::GetTaskKind() const { return m_wayPoint->GetTask()->GetKind(); }

void GameAnimWayPointData::ReadFromGameTask(const GameTask& task, int index)
{
    GameAnimTask* marker = m_wayPoint->GetTask();
    const int count = task.GetWaypointCount();
    if (index == count - 2 && IsAssault(task.GetTaskType()))
        m_iconCode = GameAnimWayPoint::kFormingUpIcon;
    else if (index < count - 2)
        m_iconCode = GameAnimWayPoint::kPlainIcon;
    else
        m_iconCode = task.GetTaskType();
    m_index = index;
    m_location = task.GetWaypoint(index);
    // The editor draws no legs.
    if (ScenarioDocument::CurrentIsEditor())
        return;
    m_legs.clear();
    if (index > 0) {
        if (!marker->IsRouteFollowed())
            m_legs.push_back({task.GetWaypoint(index - 1), m_location});
        return;
    }
    marker->SetRouteFollowed(false);
    ScenRealForce* force = task.GetForce();
    if (!force)
        return;
    const ScenTask* current = force->GetCurrentTask();
    if (current && current->HasRoute() && !current->GetRoutePoints().empty() &&
        current->GetRoutePoints().back() == task.GetLocation()) {
        const auto& route = current->GetRoutePoints();
        m_legs.emplace_back(route.begin(), route.end());
        marker->SetRouteFollowed(true);
        return;
    }
    m_legs.push_back({force->GetLocation(), m_location});
}

GameAnimTask::GameAnimTask(GameTask* task, int32_t kind) : m_kind(kind), m_gameTask(task)
{
    if (m_gameTask)
        m_gameTask->Attach(this);
}

GameAnimTask::~GameAnimTask()
{
    Notify(kNotifyDestroyed, this);
    if (m_gameTask && m_gameTask->GetAnimTask() == this)
        m_gameTask->SetAnimTask(nullptr);
}

void GameAnimTask::RefreshData()
{
    if (m_gameTask)
        m_data.ReadFromGameTask(*m_gameTask);
    Notify(kNotifyRefreshed, this);
}

void GameAnimTask::DropPassedWayPoints()
{
    GameTask& task = *m_gameTask;
    if (!ScenarioDocument::CurrentIsGame() || task.GetWaypointCount() <= 1 || m_wayPoints.empty())
        return;
    const ScenTask* scenTask = PlayersScenTask(task);
    if (!scenTask || scenTask->GetWaypointCount() == 0)
        return;
    const ZRPoint<int32_t> start = scenTask->GetWaypoint(0);
    int passed = -1;
    for (int i = 0; i < task.GetWaypointCount(); ++i)
        if (task.GetWaypoint(i) == start) {
            passed = i;
            break;
        }
    for (int i = 0; i < passed; ++i) {
        const int32_t level = task.GetChangeLevel();
        task.RemoveWaypoint(0);
        task.SetChangeLevel(level);
    }
}

void GameAnimTask::RefreshWayPoints()
{
    if (m_gameTask) {
        m_data.ReadFromGameTask(*m_gameTask);
        DropPassedWayPoints();
        const size_t count = static_cast<size_t>(m_gameTask->GetWaypointCount());
        if (m_wayPoints.size() > count)
            m_wayPoints.resize(count);
        for (size_t i = 0; i < m_wayPoints.size(); ++i)
            m_wayPoints[i]->GetData().ReadFromGameTask(*m_gameTask, static_cast<int>(i));
        for (size_t i = m_wayPoints.size(); i < count; ++i)
            m_wayPoints.emplace_back(new GameAnimWayPoint(this, *m_gameTask, static_cast<int>(i)));
    }
    Notify(kNotifyRefreshed, this);
}

bool GameAnimTask::StartsBefore(const GameAnimTask* a, const GameAnimTask* b)
{
    const ZRDateTime& first = a->m_data.GetStartTime();
    const ZRDateTime& second = b->m_data.GetStartTime();
    if (second < first)
        return false;
    if (first < second)
        return true;
    return std::less<const GameAnimTask*>()(a, b);
}

void GameAnimTask::Update(int code, void* argument)
{
    if (code != GameTask::kNotifyDeleted || !m_gameTask || argument != m_gameTask)
        return;
    GameTask* task = m_gameTask;
    // The task is going: nothing may read it again.
    m_gameTask = nullptr;
    if (GameAnimGameTaskHandler* handler = GameAnimGameTaskHandler::Current())
        handler->RemoveGameTask(task);
}
