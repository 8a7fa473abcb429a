// Tasks of a unit's own for units without orders, and the op plan's force
// group made from the unit's plans.
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Minute 0 and the unset date both ask for no particular time.
bool IsNoTime(const ZRDateTime& time)
{
    return time.GetMinutes() == 0 || time.GetMinutes() == ZRDateTime::kUnset;
}

} // namespace

ScenMissionPlan* ScenPlanScheduling::CreateIndependentTask(int timingMode, int reportNow, int reactionStatus,
                                                           ScenForceGroup* group, const ZRDateTime& time,
                                                           int taskType, const ZRPoint<int32_t>& location)
{
    const ZRDateTime now = ScenarioNow();
    // A group without a root names no force: the plan would have no subject.
    if (group && !group->GetRootForce())
        group = nullptr;
    ScenRealForce* force = group ? group->GetRootForce() : m_owner;
    int type = taskType;
    if (type == kTaskHold && force->IsStatic() && force->CanBombard())
        type = kTaskOnCallSupport;

    ZRDateTime requested = IsNoTime(time) ? ZRDateTime() : time;
    ScenMissionPlan* future = nullptr;
    if (IsNoTime(time)) {
        if (ScenOpPlan* opPlan = m_owner->GetOpPlan())
            future = opPlan->GetNextFuturePlan(nullptr);
        // A future plan without a boss task has no start to end before; it is
        // neither waited for nor linked.
        const ScenTask* boss = future ? future->GetBossTask() : nullptr;
        if (boss)
            requested = Max(now, boss->GetStartTime() - ZRDuration(1));
        else
            future = nullptr;
    }

    force->SetReactionStatus(reactionStatus);
    ScenMissionPlan* plan = CreateOwnMission(group, requested, type, location, reactionStatus);
    if (!plan)
        return nullptr;
    if (ScheduleMission(plan, timingMode, reportNow, reactionStatus, plan->GetMissionTask()) != 0) {
        // One more try where the force stands; there is no third.
        ScenTask* retry = CreateTemporaryTask(plan, IsNoTime(requested) ? ZRDateTime(0) : requested,
                                              force->GetLocation(), type);
        if (ScenTask* objective = plan->GetObjectiveTask())
            objective->SetLocation(force->GetLocation());
        ScheduleMission(plan, 1, 1, reactionStatus, retry);
    }
    if (future) {
        future->SetNextPlan(plan);
        plan->SetPrevPlan(future);
    }
    return plan;
}

void ScenPlanScheduling::RebuildOpPlanGroup(const std::vector<CPodPtr<ScenMissionPlan>>& plans)
{
    ScenForceGroup* group = m_owner->GetOpPlanForceGroup();
    if (!group)
        return;
    group->Clear();
    const ScenSide* side = m_owner->GetSide();
    const ScenHumanPlayer* player = m_owner->GetHumanPlayer();
    if (side && side->GetOnMapRootForce() == m_owner &&
        (!player || player->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement)) {
        if (const ScenForceGroup* onMap = side->GetOnMapForceGroup())
            onMap->CopyTo(*group);
        return;
    }
    for (const CPodPtr<ScenMissionPlan>& entry : plans) {
        const ScenMissionPlan* plan = entry.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        const ScenForceGroup* taskGroup = objective ? objective->GetForceGroup() : nullptr;
        if (!taskGroup)
            continue;
        const ScenRealForce* assigner = objective->GetAssigner();
        if (objective->GetForce() == m_owner || !assigner || assigner == m_owner) {
            group->AddGroup(*taskGroup);
        } else if (objective->GetFormationType() == 12) {
            CPtr<ScenForceGroup> subTree(new ScenForceGroup());
            taskGroup->CopySubTreeTo(m_owner, *subTree);
            group->AddGroup(*subTree);
        } else if (const ScenForceFormation* formation = objective->GetFormation();
                   formation && formation->FindSubGroupOfUnit(m_owner)) {
            // What was merged before gives way to the unit's own sub-group.
            const ScenForceGroup& subGroup = *formation->FindSubGroupOfUnit(m_owner);
            subGroup.CopyTo(*group);
        } else if (!group->HasRootForce()) {
            group->SetRootForce(m_owner);
        }
    }
}

void ScenPlanScheduling::RestartPlanning(int buildMode)
{
    RebuildPlan(buildMode, nullptr);
}
