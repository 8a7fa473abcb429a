// Units of an attacking force that make their own way to the forming-up
// place instead of marching in the column, and the tasks that take them there.
#include <algorithm>

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

bool PlanDoctrine::SplitIndependentApproachGroups(ScenMissionPlan*, const std::vector<ScenTask*>& tasks,
                                                  const ForceGroupValues& values,
                                                  std::vector<ScenForceGroup*>& groups, const FPRouteOutput*)
{
    ScenTask* approach = tasks.empty() ? nullptr : tasks.front();
    ScenForceGroup* group = approach ? approach->GetForceGroup() : nullptr;
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    CPodDatabase* database = approach ? approach->GetDatabase() : nullptr;
    if (!unit || !database)
        return false;
    const ZRPoint<int32_t> objective = approach->GetLocation();
    std::vector<ScenRealForce*> subordinates;
    for (const ScenForceNode* child : group->GetChildren())
        if (ScenRealForce* force = child->GetObject())
            subordinates.push_back(force);
    for (ScenRealForce* force : subordinates) {
        const EstabForce* type = force->GetEstabForce();
        const int category = type ? type->GetCombatClass() : -1;
        if ((category != 0 && category != 3) || force->GetLocation() == unit->GetLocation())
            continue;
        // Already within reach of the forming-up place: it goes there itself.
        if (!IsWithinReach(force->GetLocation(), objective, values.personnel, false))
            continue;
        auto* part = new ScenForceGroup();
        database->Add(part);
        group->CopySubTreeTo(force, *part);
        for (ScenTask* task : tasks)
            if (ScenForceGroup* taskGroup = task ? task->GetForceGroup() : nullptr)
                taskGroup->RemoveGroup(*part);
        groups.push_back(part);
    }
    // Groups whose roots stand together move as one.
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = groups.size(); j-- > i + 1;) {
            ScenRealForce* a = groups[i]->GetRootForce();
            ScenRealForce* b = groups[j]->GetRootForce();
            if (a && b && a->GetLocation() == b->GetLocation()) {
                groups[i]->AddGroup(*groups[j]);
                groups[j]->Delete();
                groups.erase(groups.begin() + std::ptrdiff_t(j));
            }
        }
    return !groups.empty();
}

void PlanDoctrine::CreateIndependentApproachTasks(ScenMissionPlan* plan, const std::vector<ScenForceGroup*>& groups,
                                                  const std::vector<CPodPtr<ScenTask>>& predecessors,
                                                  const std::vector<CPodPtr<ScenTask>>& successors, int taskType,
                                                  ScenTask* source, const ZRDateTime& endTime)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!source) {
        source = plan ? plan->GetObjectiveTask() : nullptr;
        const int objectiveType = source ? source->GetType() : -1;
        const bool holdInstead = (objectiveType == kTaskSecure || objectiveType == kTaskExit ||
                                  objectiveType == kTaskSecureCrossing || objectiveType == kTaskDenyCrossing ||
                                  objectiveType == kTaskDelay) &&
                                 mission && mission->GetType() == kTaskMove;
        if (holdInstead) {
            source = mission;
            if (taskType == kTaskBlank)
                taskType = kTaskDefend;
        }
    }
    if (!source)
        return;
    if (taskType == kTaskBlank)
        taskType = source->GetType();
    ZRDateTime end = source->GetEndTime();
    ZRDateTime start = std::min(end, source->GetStartTime());
    if (endTime != ZRDateTime(0)) {
        end = endTime;
        start = std::min(end, mission ? mission->GetStartTime() : source->GetStartTime());
    }
    for (ScenForceGroup* group : groups) {
        ScenRealForce* root = group ? group->GetRootForce() : nullptr;
        ScenRealForce* planner = plan ? plan->GetPlanSubject() : nullptr;
        ScenPlanScheduling* scheduling = planner ? planner->GetPlanScheduling() : nullptr;
        if (!scheduling && root)
            scheduling = root->GetPlanScheduling();
        ScenTask* task = root && scheduling ? scheduling->CreateTask(root, taskType, plan, kTaskClassPlan) : nullptr;
        if (!task)
            continue;
        if (ScenForceGroup* own = task->GetForceGroup())
            group->CopyTo(*own);
        task->SetLocation(source->GetLocation());
        task->SetStartTimeClamped(start);
        task->SetEndTimeClamped(end);
        task->SetHHourTimeClamped(start);
        task->SetFormationFrom(*source, true, true);
        if (!predecessors.empty()) {
            task->AddPrecedingTasks(predecessors);
            task->AddToFollowingOf(predecessors);
        }
        if (!successors.empty()) {
            task->AddFollowingTasks(successors);
            task->AddToPrecedingOf(successors);
        }
        if (source->GetPlanTaskType() == kPlanTaskAdvanceToFUP)
            task->SetPlanTaskType(kPlanTaskIndependentAdvanceToFUP);
    }
}
