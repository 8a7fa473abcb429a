#include "ai/plans/PlanDoctrine.h"

#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kFormationInSitu = 10;

} // namespace

PlanDoctrine* PlanDoctrine::GetForTaskType(int taskType)
{
    switch (taskType) {
    case kTaskDefend:
        return PlanDefend::GetInstance();
    default:
        return nullptr;
    }
}

PlanDefend* PlanDefend::GetInstance()
{
    static PlanDefend instance;
    return &instance;
}

namespace {

// A Defend task of the plan task type at the point for a group split off the
// plan's main group, from the next minute to the mission's end.
ScenTask* CreateIndependentTask(ScenMissionPlan* plan, ScenForceGroup* group, int32_t planTaskType,
                                const ZRPoint<int32_t>& point, int32_t formationType)
{
    ScenTask* mission = plan->GetMissionTask();
    CPodDatabase* database = plan->GetDatabase();
    ScenTask* task = ScenTask::Create(*database);
    task->SetType(kTaskDefend);
    task->SetPlanTaskType(planTaskType);
    task->SetMissionPlan(plan);
    task->SetAssigner(plan->GetPlanSubject());
    task->SetWaypoints({point});
    auto* taskGroup = new ScenForceGroup();
    database->Add(taskGroup);
    group->CopyTo(*taskGroup);
    task->SetForceGroup(taskGroup);
    task->CopySettingsFrom(*mission);
    task->SetFormationType(formationType);

    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    const ZRDateTime start = std::min(now + ZRDuration(1), mission->GetEndTime());
    task->SetStartTime(start);
    task->SetEndTime(mission->GetEndTime());
    task->SetHHourTime(start);

    plan->AddLinkedTask(task);
    if (ScenForceGroup* main = plan->GetMainForceGroup())
        main->RemoveGroup(*group);
    return task;
}

} // namespace

ScenTask* PlanDoctrine::CreateIndependentDefendTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                    int32_t formationType)
{
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!unit || !mission || !plan->GetDatabase())
        return nullptr;
    const ZRPoint<int32_t> point = formationType == kFormationInSitu ? unit->GetLocation() : mission->GetLocation();
    return CreateIndependentTask(plan, group, kPlanTaskIndependentDefend, point, formationType);
}

ScenTask* PlanDoctrine::CreateIndependentMoveTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                  const ZRPoint<int32_t>& target)
{
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!unit || !mission || !plan->GetDatabase())
        return nullptr;
    return CreateIndependentTask(plan, group, kPlanTaskIndependentMove, target, mission->GetFormationType());
}
