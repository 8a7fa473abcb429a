/*
 * Ends a unit's mission or one of its tasks and decides how much planning must follow. Abandoning
 * a task either reschedules the unit's own mission in place or passes the plan to the drop path,
 * and finishes with a re-plan whose code is returned. Dropping ends the plan first, then chooses
 * between no re-plan, a full rebuild, a defending mission handed to the subject, or a new division
 * of forces among the current plans.
 */
#include "ai/scheduling/ScenPlanScheduling.h"

#include <algorithm>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/UnitActionHistory.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

// Dropping missions and abandoning tasks. Orders are taken in in
// ScenPlanSchedulingReceive.cpp, re-planning is in ScenPlanSchedulingReplan.cpp
// and mission scheduling in ScenPlanSchedulingMission.cpp.




namespace {

// Standard procedure 14 gates a hand-over and the draw for a self-assigned
// re-plan.
bool IsProcedure14Due(const ScenRealForce& unit)
{
    const SOPLastActionedTimes* times = unit.GetSOPTimes();
    // A unit with no times record counts as due, which rules out both the hand-over and the draw.
    return !times || times->IsDue(14, scheduling::GameNow(), false);
}

bool HoldsVictoryStake(const ScenTask* boss)
{
    const ScenVictoryCondition* condition = boss && boss->IsSideTask() ? boss->GetVictoryCondition() : nullptr;
    return condition && condition->GetCompletionPoints() + condition->GetOccupationPoints() > 0;
}

} // namespace

void ScenPlanScheduling::DropMission(ScenMissionPlan* plan, int reason, int replanFlag)
{
    if (!plan)
        return;
    CPtr<ScenMissionPlan> keep(plan);
    ScenRealForce* subject = plan->GetPlanSubject();
    // Status and self-assignment are read before the plan is ended, since ending it may change
    // them.
    const int status = plan->GetStatus();
    const bool selfAssigned = plan->IsSelfAssigned();
    // Read now: the plan may be gone by the time the draw needs it.
    const ScenTask* objective = plan->GetObjectiveTask();
    const CPodFloat priority = objective ? objective->GetPriority() : CPodFloat(0);

    const bool kept = EndMissionPlan(plan, reason, nullptr) != nullptr;
    // A plan that had not started, or a caller passing 0, gets the ending alone with no planning
    // after it.
    if (status == ScenMissionPlan::kFuture || replanFlag == 0)
        return;
    if (!kept) {
        RebuildPlan(2, nullptr);
        return;
    }
    if (HoldsVictoryStake(plan->GetBossTask())) {
        if (subject && subject != m_owner && !IsProcedure14Due(*m_owner)) {
            // The subject takes the stake over and holds it.
            EndMissionPlan(plan, reason, nullptr);
            const ScenTask* ending = plan->GetObjectiveTask();
            const ZRDateTime end = ending ? ending->GetEndTime() : ZRDateTime(0);
            ScenMissionPlan* defend =
                CreateOwnMission(plan->GetTotalForceGroup(), end, kTaskDefend, ZRPoint<int32_t>::Null(), 0);
            if (defend)
                HandOverMission(defend);
        } else {
            RebuildPlan(2, nullptr);
        }
        return;
    }

    bool choice = false;
    if (!selfAssigned) {
        // This pass runs with the flag set, so it revives no abandoned plans, and finished ones
        // are gone before the current plans are counted.
        ReviewMissionPlans(true, nullptr);
        DeleteCompletedPlans();
        const ScenOpPlan* opPlan = m_owner->GetOpPlan();
        // The lower the priority, the likelier the choice: priority 2 needs a draw above 0.4,
        // while 5 or more caps the threshold at 1.
        if (opPlan && opPlan->CountCurrent() > 1 && !IsProcedure14Due(*m_owner))
            choice = ZRRandom::Draw() > std::min(CPodFloat(1), priority / CPodFloat(5));
    }
    // When the choice is false, this pass may also revive abandoned plans whose orders still live.
    ReviewMissionPlans(choice, nullptr);
    DeletePlansWithoutBossTask();
    DeleteCompletedPlans();
    std::vector<CPodPtr<ScenMissionPlan>> current;
    GetCurrentMissionPlans(current);
    if (current.empty())
        RebuildPlan(2, nullptr);
    else
        BuildPlan(choice ? 1 : 0, 2, nullptr, nullptr, nullptr);
}

int ScenPlanScheduling::AbandonTask(ScenTask* task, int reason, ScenRealForce* force, ScenMissionPlan* plan)
{
    ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    // Worked out before the task's status changes; when a force is given, the task is abandoned
    // only if its plan is still held and contains it.
    const bool listed = plan && opPlan && opPlan->HasMissionPlan(plan) && plan->ContainsTask(task);
    if (task && (!force || listed)) {
        CPtr<ScenTask> keep(task);
        task->SetStatus(kTaskAbandoned);
        if (task->GetForce() == m_owner)
            FinishTask(task, 1, reason, 0);
        // A plan the op plan no longer holds is not dropped again.
        if (plan && opPlan && opPlan->HasMissionPlan(plan)) {
            // With no force given this test fails for a unit that has an owner, so the plan is
            // dropped even when the owner is its subject.
            if (plan->GetPlanSubject() == m_owner && force == m_owner) {
                if (!plan->GetObsoleteTasks().empty())
                    plan->ClearObsoleteTasks();
                ScenForceGroup* total = plan->GetTotalForceGroup();
                ScenForceGroup* core = plan->GetCoreForceGroup();
                if (total && core && total != core)
                    total->CopyTo(*core);
                ScheduleMission(plan, 2, 1, 0, nullptr);
            } else {
                DropMission(plan, reason, 1);
            }
        }
    }
    // Reached even when nothing was abandoned, so the caller gets a re-plan either way.
    return Replan(0, 1, false);
}
