// The crossing a mission is about and the further crossings it bridges, with
// the plan lists that the crossing points keep of it.
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

bool ScenMissionPlan::HasLinkedCrossing(const ScenCrossingPoint* crossing) const
{
    return scheduling::Holds(m_linkedCrossings, crossing);
}

// Keeps the link on both sides: the crossing enters this plan's list and the plan enters the
// crossing's bridging plans. A crossing that is already linked is not added twice, though the plan
// is still marked changed.
void ScenMissionPlan::AddLinkedCrossing(ScenCrossingPoint* crossing)
{
    if (!crossing)
        return;
    if (!HasLinkedCrossing(crossing)) {
        m_linkedCrossings.push_back(CPodIDPtr<ScenCrossingPoint>(crossing));
        if (!crossing->HasBridgingPlan(this))
            crossing->AddBridgingPlan(this, true);
    }
    SetChanged();
}

void ScenMissionPlan::RemoveLinkedCrossing(ScenCrossingPoint* crossing)
{
    if (!crossing)
        return;
    for (auto it = m_linkedCrossings.begin(); it != m_linkedCrossings.end(); ++it) {
        if (it->Get() != crossing)
            continue;
        // The mission's own crossing keeps its bridging entry, because that entry goes with the
        // crossing point itself and is dropped in ReleaseCrossingPoint.
        if (crossing != GetCrossingPoint() && crossing->HasBridgingPlan(this))
            crossing->RemoveBridgingPlan(this);
        m_linkedCrossings.erase(it);
        // Erasing invalidates the iterator, so the loop must end here; AddLinkedCrossing lets in
        // no second entry for the same crossing.
        break;
    }
    SetChanged();
}

void ScenMissionPlan::ReleaseLinkedCrossings()
{
    const ScenCrossingPoint* own = GetCrossingPoint();
    // The own crossing is skipped as in RemoveLinkedCrossing, and the list is cleared after the
    // walk, since the loop still reads it.
    for (const CPodIDPtr<ScenCrossingPoint>& entry : m_linkedCrossings)
        if (ScenCrossingPoint* crossing = entry.Get(); crossing && crossing != own && crossing->HasBridgingPlan(this))
            crossing->RemoveBridgingPlan(this);
    m_linkedCrossings.clear();
    SetChanged();
}

bool ScenMissionPlan::NeedsCrossingPoint(const ScenTask* task) const
{
    if (!task)
        return false;
    switch (task->GetType()) {
    case kTaskSecureCrossing:
    case kTaskConstructBridge:
    case kTaskDenyCrossing:
        return true;
    case kTaskHold: {
        // A Hold needs a crossing when the plan's subject is static; without a subject the answer
        // is false.
        const ScenRealForce* subject = GetPlanSubject();
        return subject && subject->IsStatic();
    }
    case kTaskAttack:
    case kTaskProbe:
        return task->IsSecureCrossing();
    default:
        return false;
    }
}

void ScenMissionPlan::FindCrossingPoint()
{
    const ScenTask* objective = GetObjectiveTask();
    // NeedsCrossingPoint is false for a null task, so objective needs no check of its own below. A
    // crossing already set is left as it is.
    if (GetCrossingPoint() || !NeedsCrossingPoint(objective))
        return;
    ScenCrossingPoint* crossing = objective->GetCrossingPoint();
    // A task that names no crossing falls back on the one nearest its location.
    if (!crossing)
        if (const ScenScenario* scenario = ScenScenario::Get())
            crossing = scenario->FindNearestCrossingPoint(objective->GetLocation());
    if (crossing)
        SetCrossingPoint(crossing);
}

void ScenMissionPlan::UpdateCrossingPoint()
{
    ScenCrossingPoint* old = GetCrossingPoint();
    FindCrossingPoint();
    ScenCrossingPoint* crossing = GetCrossingPoint();
    if (old && old != crossing) {
        ReleaseCrossingPoint();
        SetCrossingPoint(crossing);
    }
    // Registering by the objective's type is the crossing point's own rule: a
    // plain crossing point (kind 0) lists no holding or assault plan.
    if (crossing)
        crossing->RegisterPlan(this);
}

void ScenMissionPlan::ReleaseCrossingPoint()
{
    ScenCrossingPoint* crossing = GetCrossingPoint();
    if (!crossing)
        return;
    if (crossing->HasDenyingPlan(this))
        crossing->RemoveDenyingPlan(this);
    if (crossing->HasSecuringPlan(this))
        crossing->RemoveSecuringPlan(this);
    // A crossing that is also linked is still bridged by this plan, so its entry stays until the
    // link is removed.
    if (crossing->HasBridgingPlan(this) && !HasLinkedCrossing(crossing))
        crossing->RemoveBridgingPlan(this);
    SetCrossingPoint(nullptr);
}
