/*
 * Supplies the identity of a mission candidate and the comparison functions that rank candidates
 * for the mission choice steps. Each order looks at the selected or victory flag before finer
 * values, since the passes walk the sorted list from the front and may stop early.
 */
#include "ai/scheduling/ScenMissionCandidate.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenForceGroup.h"

int32_t MissionCandidate::GetId() const
{
    // Only a candidate that was never filled, with its id still at -1, asks the plan itself.
    if (planId >= 0)
        return planId;
    return plan ? plan->GetObjectID() : -1;
}

ScenMissionPlan* MissionCandidate::Live() const
{
    return plan && plan->GetDatabase() ? plan.Get() : nullptr;
}

bool MissionCandidateVictoryOrder(const MissionCandidate& a, const MissionCandidate& b)
{
    if (a.victory != b.victory)
        return a.victory;
    if (!a.victory)
        return a.GetId() < b.GetId();
    if (a.objectiveComplete != b.objectiveComplete)
        return !a.objectiveComplete;
    // Rising priority puts the least wanted mission at the front, where surplus missions are
    // released first.
    return a.priority < b.priority;
}

namespace {

bool Shares(const MissionCandidate& c, const ScenForceGroup* group)
{
    // A deleted plan, a plan without a total group or a null group shares nothing.
    const ScenMissionPlan* plan = c.Live();
    const ScenForceGroup* total = plan ? plan->GetTotalForceGroup() : nullptr;
    return group && total && total->SharesForceWith(*group);
}

bool IsHeld(int32_t controlValue) { return controlValue == 2 || controlValue == 3; }

} // namespace

bool MissionCandidateSharingOrder::operator()(const MissionCandidate& a, const MissionCandidate& b) const
{
    // The left candidate is tested first: a sharing one comes first whatever
    // the right one is.
    if (Shares(a, group))
        return true;
    if (Shares(b, group))
        return false;
    if (a.selected != b.selected)
        return !a.selected;
    if (a.selected)
        return a.GetId() < b.GetId();
    if (IsHeld(a.controlValue) != IsHeld(b.controlValue))
        return !IsHeld(a.controlValue);
    return a.priority > b.priority;
}

bool MissionCandidateControlOrder(const MissionCandidate& a, const MissionCandidate& b)
{
    if (a.selected != b.selected)
        return a.selected;
    if (!a.selected)
        return a.GetId() > b.GetId();
    if (IsHeld(a.controlValue) != IsHeld(b.controlValue))
        return IsHeld(a.controlValue);
    // With rising priority, the enemy-held mission that matters least is the first to be dropped
    // when strength runs short.
    return a.priority < b.priority;
}

bool MissionCandidateDistanceOrder(const MissionCandidate& a, const MissionCandidate& b)
{
    if (a.selected != b.selected)
        return a.selected;
    // Only selected candidates get a force distance, so the others need another key.
    if (!a.selected)
        return a.GetId() < b.GetId();
    return a.forceDistance < b.forceDistance;
}
