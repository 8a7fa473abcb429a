// Taking detachments that stand on their holding positions back into the
// task's force group.
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

using namespace taskprocedures;

int TaskDoctrine::AbsorbArrivedDetachments(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenForceGroup* group = task.GetForceGroup();
    if (!unit || !plan || !group || unit->IsResting() || unit->IsReorging())
        return 0;
    ZRPoint<int32_t> point;
    bool hHourPending = false;
    if (unit->FindAttackObjective(point, hHourPending, plan, nullptr, false, false))
        return 0;
    int result = 0;
    // Taken-back tasks are deleted: walk a copy of the list.
    const ScenMissionPlan::TaskList walk = plan->GetPlanTasks();
    for (const CPodIDPtr<ScenTask>& entry : walk) {
        CPodPtr<ScenTask> detached(entry.Get());
        if (!detached || detached.Get() == &task)
            continue;
        const int status = detached->GetStatus();
        const int type = detached->GetPlanTaskType();
        if (status == 0 || status == 3 || plan->IsObsoleteTask(detached.Get()) || type == kPlanTaskFirebase ||
            type == kPlanTaskIndependentDefend)
            continue;
        ScenRealForce* force = detached->GetForce();
        const ScenTask* current = force ? force->GetCurrentTask() : nullptr;
        const ScenForceGroup* detachedGroup = detached->GetForceGroup();
        if (!force || force == unit || group->Contains(force) || !current || current->GetType() != kTaskHold ||
            detached->GetLocation() != current->GetLocation() || !detachedGroup)
            continue;
        group->AddGroup(*detachedGroup);
        plan->RemovePlanTask(detached.Get());
        detached->Delete();
        task.SetScheduleFlag(true);
        MarkChanged(task, 8, Now());
        result = 4;
    }
    return result;
}
