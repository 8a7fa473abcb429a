// The side's forces list, its set-up defaults and the initial orders delay, and
// the repairs of sides read from older files.
#include "ai/intel/ScenSideIntel.h"
#include "app/GamePlan.h"
#include "app/GameTask.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReinforcement.h"
#include "estab/EstabForce.h"

void ScenSide::RepairOldSides(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    if (dataVersion >= 97)
        return;
    std::vector<CPtr<ScenSide>> sides;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next()) {
        if (ScenSide* side = it.Current())
            sides.emplace_back(side);
    }
    for (const CPtr<ScenSide>& side : sides)
        side->SetDefaultDebriefing();
}

void ScenSide::InitialiseIntelGrids()
{
    ScenScenario* scenario = ScenScenario::Get();
    Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!map)
        return;
    const int c = GridLoc::GetCellSize();
    m_intelGridColumns = (map->GetSize().GetX() + c - 1) / c;
    m_intelGridRows = (map->GetSize().GetY() + c - 1) / c;
    m_currentIntel->SetSize(m_intelGridColumns, m_intelGridRows);
    m_pendingIntel->SetSize(m_intelGridColumns, m_intelGridRows);
    SetChanged();
}

CPodFloat ScenSide::GetInitialOrdersDelayFactor() const
{
    const CPodFloat one(1);
    const uint32_t period = m_initialOrdersDelayPeriod.GetMinutes();
    ScenScenario* scenario = ScenScenario::Get();
    if (period == 0 || !scenario)
        return one;
    const ZRDateTime start = scenario->GetStartTime();
    const uint32_t elapsed = (Max(scenario->GetCurrentTime(), start) - start).GetMinutes();
    if (elapsed > period || m_initialOrdersDelayFactor == one)
        return one;
    const CPodFloat t = CPodFloat(int(elapsed)) / CPodFloat(int(period));
    if (m_initialOrdersDelayFactor > one)
        return CPodFloat::Interpolate(t, one, m_initialOrdersDelayFactor, 1);
    return CPodFloat::Interpolate(t, m_initialOrdersDelayFactor, one, 0);
}

void ScenSide::Delete()
{
    CPtr<ScenSide> self(this);
    if (ScenForceGroup* group = GetWholeSideForceGroup())
        group->Delete();
    if (ScenForceGroup* group = GetOnMapForceGroup())
        group->Delete();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenSide::GetOnMapRootForce() const
{
    ScenForceGroup* group = GetOnMapForceGroup();
    return group ? group->GetRootForce() : nullptr;
}

bool ScenSide::IsEliminated() const
{
    return !GetOnMapRootForce() && !m_gameEndForced && CountExitedUnits() == 0;
}

void ScenSide::AddSideTask(ScenTask* task)
{
    m_tasks.PushBack(CPodIDPtr<ScenTask>(task));
    SetChanged();
    SideTaskNotice notice{this, task};
    Notify(kSideTaskAdded, &notice);
}

// ------------------------------------------------------- force and task queries

void ScenSide::CopyWholeSideGroupToPlanOwn(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetWholeSideForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOwnWholeSideGroup));
}

void ScenSide::CopyWholeSideGroupToPlanEnemy(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetWholeSideForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOpposingWholeSideGroup));
}

void ScenSide::CopyOnMapGroupToPlanOwn(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetOnMapForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOwnOnMapGroup));
}

void ScenSide::CopyOnMapGroupToPlanEnemy(GamePlan& plan) const
{
    if (ScenForceGroup* group = GetOnMapForceGroup())
        group->CopyTo(plan.GetGroup(GamePlan::kOpposingOnMapGroup));
}

void ScenSide::RefreshSideTaskForceGroups()
{
    ScenForceGroup* onMap = GetOnMapForceGroup();
    if (!onMap)
        return;
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (ScenForceGroup* group = task ? task->GetForceGroup() : nullptr)
            onMap->CopyTo(*group);
    }
}

int32_t ScenSide::CountActiveTasks() const
{
    int32_t count = 0;
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (task && (task->GetStatus() == 1 || task->GetStatus() == 2))
            ++count;
    }
    return count;
}

ScenTask* ScenSide::FindTaskForGameTask(const GameTask& gameTask) const
{
    for (const CPodIDPtr<ScenTask>& reference : m_tasks) {
        ScenTask* task = reference.Get();
        if (task && task->GetPlayerPlanIndex() == gameTask.GetTaskID())
            return task;
    }
    return nullptr;
}

ScenCommand* ScenSide::GetTopCommand() const
{
    ScenRealForce* top = GetTopForce();
    return top ? top->GetCommand() : nullptr;
}

void ScenSide::DeactivateUnscheduledReinforcements()
{
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 2)
            continue;
        bool scheduled = false;
        for (const CPodIDPtr<ScenReinforcementSchedule>& scheduleReference : m_reinforcementSchedules) {
            ScenReinforcementSchedule* schedule = scheduleReference.Get();
            if (!schedule)
                continue;
            for (const CPodIDPtr<ScenReinforcement>& item : schedule->GetReinforcements()) {
                ScenReinforcement* reinforcement = item.Get();
                if (reinforcement && reinforcement->GetForce() == force) {
                    scheduled = true;
                    break;
                }
            }
            if (scheduled)
                break;
        }
        if (!scheduled)
            force->SetStatus(4);
    }
}

bool ScenSide::HasUnitNear(const ZRPoint<int32_t>& point, int32_t range) const
{
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0)
            continue;
        const int32_t rout = force->GetRoutStatus();
        if (rout != 3 && rout != 5 && !point.IsFartherThan(force->GetLocation(), range))
            return true;
    }
    return false;
}

bool ScenSide::CollectForcesNear(std::vector<ScenRealForce*>& out, const ZRPoint<int32_t>& point,
                                 int32_t range) const
{
    out.clear();
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (force && force->GetStatus() == 0 && !point.IsFartherThan(force->GetLocation(), range))
            out.push_back(force);
    }
    return !out.empty();
}

void ScenSide::CollectAirDefenceUnitsCovering(std::vector<ScenRealForce*>& out, const ZRPoint<int32_t>& point) const
{
    out.clear();
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0 || force->GetRoutStatus() > 1)
            continue;
        EstabForce* type = force->GetEstabForce();
        if (!type)
            continue;
        const int kind = type->GetSubType();
        if (kind != 213 && kind != 214 && kind != 220)
            continue;
        // Guns that must deploy to fire cover nothing until they have deployed.
        if (force->MustDeployToFire(2) && force->GetDeployment() <= 1)
            continue;
        if (ScenEvent* event = force->GetCurrentEvent()) {
            const int code = event->GetTypeCode();
            if (code == 3 || code == 7)
                continue;
        }
        if (point.IsFartherThan(force->GetLocation(), type->GetMaxAAirRange(1)))
            continue;
        out.push_back(force);
    }
}
