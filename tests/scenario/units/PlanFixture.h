#pragma once
// Tasks and mission plans for the unit tests: a unit's current task in a plan,
// and chains of superior plans linked through boss tasks.
#include "UnitsFixture.h"

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"

namespace unitstest {

class PlanTest : public UnitsTest {
protected:
    ScenTask* NewTask(int type, int planTaskType = kPlanTaskUnspecified)
    {
        ScenTask* task = ScenTask::Create(db);
        task->SetType(type);
        task->SetPlanTaskType(planTaskType);
        return task;
    }

    ScenMissionPlan* NewPlan(ScenTask* objective, ScenTask* mission)
    {
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        plan->SetObjectiveTask(objective);
        plan->SetMissionTask(mission);
        return plan;
    }

    // The task becomes the unit's current task, held by the plan.
    ScenTask* GiveTask(ScenRealForce* unit, ScenTask* task, ScenMissionPlan* plan)
    {
        plan->AddPlanTask(task);
        unit->SetCurrentTask(task);
        return task;
    }

    // The superior plan carries boss, the order that plan carries out.
    ScenMissionPlan* LinkSuperior(ScenMissionPlan* plan, ScenTask* boss, ScenMissionPlan* superior)
    {
        superior->AddPlanTask(boss);
        plan->SetBossTask(boss);
        return superior;
    }

    // count superior plans above plan, each with a Hold objective and mission
    // task; the boss tasks are Moves. Returns them, nearest first.
    std::vector<ScenMissionPlan*> BuildChain(ScenMissionPlan* plan, int count)
    {
        std::vector<ScenMissionPlan*> chain;
        for (int n = 0; n < count; ++n) {
            ScenMissionPlan* superior = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
            plan = LinkSuperior(plan, NewTask(kTaskMove), superior);
            chain.push_back(superior);
        }
        return chain;
    }

    // A route of the given points on the task.
    void GiveRoute(ScenTask* task, std::initializer_list<ZRPoint<int32_t>> points)
    {
        FPRouteOutput output;
        for (const ZRPoint<int32_t>& point : points)
            output.GetPoints().push_back(point);
        task->GetRoute().SetRoute(output);
    }
};

} // namespace unitstest
