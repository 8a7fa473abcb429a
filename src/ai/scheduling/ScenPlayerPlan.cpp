#include "ai/scheduling/ScenPlayerPlan.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenPlayerPlan, CPodPersistent)

ScenPlayerPlan::ScenPlayerPlan() = default;

ScenPlayerPlan::~ScenPlayerPlan() = default;

void ScenPlayerPlan::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_player);
    archive.TransferObject(m_forceGroup);
    archive.TransferObject(m_receivedOrders);
    archive.TransferObject(m_orders);
    archive.TransferObject(m_orderedUnits);
    if (archive.GetVersion() >= kFreeForcesVersion)
        archive.TransferObject(m_freeForces);
}

ScenHumanPlayer* ScenPlayerPlan::GetPlayer() const
{
    return m_player.Get();
}

void ScenPlayerPlan::SetPlayer(ScenHumanPlayer* player)
{
    m_player.Set(player);
    SetChanged();
}

ScenForceGroup* ScenPlayerPlan::GetForceGroup() const
{
    return m_forceGroup.Get();
}

void ScenPlayerPlan::CollectOrdersFor(const ScenRealForce* unit, std::vector<CPodPtr<ScenTask>>& tasks) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    for (const CPodIDPtr<ScenTask>& entry : m_orders) {
        ScenTask* task = entry.Get();
        if (task && unit && task->GetForce() == unit && task->GetStatus() != kTaskCompleted &&
            task->GetEndTime() >= now)
            tasks.push_back(CPodPtr<ScenTask>(task));
    }
}

// Rebuilding the groups from the orders and sending the orders come with the
// player's plan; until then the groups and the units' orders stay as they are.
void ScenPlayerPlan::RebuildForceGroups()
{
    SetChanged();
}

void ScenPlayerPlan::SendOrders(GamePlan*) {}
