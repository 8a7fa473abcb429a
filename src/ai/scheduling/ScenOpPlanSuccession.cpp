// The op plan's next waiting plan, and the hand-over of its plans to a new
// head of the command.
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

ScenMissionPlan* ScenOpPlan::GetNextFuturePlan(const ZRDateTime& now) const
{
    ScenMissionPlan* next = nullptr;
    ZRDateTime nextStart;
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_missionPlans) {
        ScenMissionPlan* plan = entry.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        if (!objective || plan->GetStatus() != ScenMissionPlan::kFuture || !(objective->GetStartTime() > now))
            continue;
        if (!next || objective->GetStartTime() < nextStart) {
            next = plan;
            nextStart = objective->GetStartTime();
        }
    }
    return next;
}

void ScenOpPlan::ReassignCommander(ScenRealForce* newUnit, ScenRealForce* oldUnit)
{
    CPtr<ScenOpPlan> keep(this);
    std::vector<CPtr<ScenMissionPlan>> setAside;
    const MissionPlanList plans = m_missionPlans;
    for (const CPodIDPtr<ScenMissionPlan>& entry : plans) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan)
            continue;
        const ScenTask* boss = plan->GetBossTask();
        if (boss && boss->GetTaskClass() == kTaskClassSide && plan->GetStatus() != ScenMissionPlan::kCurrent) {
            setAside.emplace_back(plan);
            continue;
        }
        for (ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()}) {
            if (!task)
                continue;
            const ScenRealForce* assigner = task->GetAssigner();
            if (!assigner || assigner == oldUnit)
                task->SetAssigner(newUnit);
        }
    }
    for (const CPtr<ScenMissionPlan>& plan : setAside) {
        RemoveMissionPlan(plan.Get());
        plan->Delete();
    }
}
