#include "ai/scheduling/ScenPlanScheduling.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

// Dropping missions and abandoning tasks. Orders are taken in in
// ScenPlanSchedulingReceive.cpp, re-planning is in ScenPlanSchedulingReplan.cpp
// and mission scheduling in ScenPlanSchedulingMission.cpp.




// The mission ends; re-planning after it comes with the plan builder.
void ScenPlanScheduling::DropMission(ScenMissionPlan* plan, int reason, int)
{
    if (plan)
        plan->SetStatus(reason == 0 ? ScenMissionPlan::kCompleted : ScenMissionPlan::kAbandoned);
}

// The task's closing (its report and the release of its formation) comes with
// the task's finishing; here the task, its plan and the re-plan.
int ScenPlanScheduling::AbandonTask(ScenTask* task, int reason, ScenRealForce* force, ScenMissionPlan* plan)
{
    ScenOpPlan* opPlan = m_owner ? m_owner->GetOpPlan() : nullptr;
    bool listed = false;
    if (plan && opPlan && plan->ContainsTask(task))
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
            listed = listed || entry == plan;
    if (task && (!force || listed)) {
        task->SetStatus(kTaskAbandoned);
        if (plan && listed) {
            if (plan->GetPlanSubject() == m_owner && force == m_owner) {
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
    return Replan(0, 1, false);
}
