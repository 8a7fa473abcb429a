#include "ai/scheduling/ScenPlanScheduling.h"

// Planning comes with its own subsystem: until then orders, re-plans and task
// steps leave the unit's plans as they are and report success.

void ScenPlanScheduling::ReceiveOrders(int, const CPodVector<BossTaskVersion>*, ScenRealForce*, int, int,
                                       ScenHumanPlayer*)
{
}

void ScenPlanScheduling::RebuildPlan(int, ScenRealForce*) {}

int ScenPlanScheduling::Replan(int, int, bool) { return 0; }

int ScenPlanScheduling::StepTask(ScenTask*, bool) { return 0; }
