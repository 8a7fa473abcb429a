#pragma once
// An attack on the planners' world: the first battalion's (or the brigade's)
// own attack on the objective east of the river.
#include "ai/attack/PlanAttack.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace attacktest {

using planworld::PlanningWorld;

// An attack of the subject (the first battalion unless given) on the objective
// east of the river, its own order.
struct AttackWorld {
    explicit AttackWorld(bool brigade = false, uint32_t length = 600, int taskType = kTaskAttack)
    {
        subject = brigade ? w.brigade : w.battalions[0];
        ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), subject);
        scentest::MissionSetup setup;
        setup.taskType = taskType;
        setup.location = planworld::place::kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + length;
        setup.subject = subject;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
        objective = plan->GetObjectiveTask();
        mission->SetHHourTime(mission->GetStartTime());
        mission->SetMoveRate(1);
    }

    int MakePlan() { return PlanAttack::GetInstance()->MakePlan(plan, 2, 0, 0); }

    int Count(int planTaskType) const
    {
        int n = 0;
        for (const auto& entry : plan->GetPlanTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == planTaskType)
                ++n;
        return n;
    }

    void EndAt(const ZRDateTime& end)
    {
        objective->SetEndTime(end);
        mission->SetEndTime(end);
    }

    PlanningWorld w;
    ScenRealForce* subject = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ScenTask* objective = nullptr;
};

} // namespace attacktest
