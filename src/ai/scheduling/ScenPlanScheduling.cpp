#include "ai/scheduling/ScenPlanScheduling.h"

#include "ai/scheduling/ScenMissionPlan.h"

// Planning comes with its own subsystem: until then orders and re-plans leave
// the unit's plans as they are and report success.

void ScenPlanScheduling::ReceiveOrders(int, const CPodVector<BossTaskVersion>*, ScenRealForce*, int, int,
                                       ScenHumanPlayer*)
{
}

int ScenPlanScheduling::Replan(int, int, bool) { return 0; }

int ScenPlanScheduling::ScheduleMission(ScenMissionPlan*, int, int, int, ScenTask*) { return 0; }

// The mission ends; re-planning after it comes with the plan builder.
void ScenPlanScheduling::DropMission(ScenMissionPlan* plan, int reason, int)
{
    if (plan)
        plan->SetStatus(reason == 0 ? ScenMissionPlan::kCompleted : ScenMissionPlan::kAbandoned);
}
