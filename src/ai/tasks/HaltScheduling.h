// Scheduling a halt task into its mission plan.
#pragma once

class ScenMissionPlan;
class ScenPlanScheduling;
class ScenTask;

// A halt the failed scheduling left in no list of the plan would stay in the
// database, held by nothing, and not come back from a save: it is deleted.
void DropUnheldHalt(ScenMissionPlan& plan, ScenTask* halt);

// Schedules the plan with the halt as its task; on failure the halt the plan
// did not take is dropped. Answers the scheduler's reason (0 when scheduled).
int ScheduleHalt(ScenPlanScheduling& scheduling, ScenMissionPlan& plan, ScenTask* halt, int timingMode,
                 int reportNow, int reactionStatus);
