#pragma once
// A plan doctrine whose planning a test scripts: it makes the plan tasks it is
// given, ends the plan from inside its own planning, or fails with a reason
// (after making its tasks, when it is given some). It answers every lookup of
// one task type while it lives.
#include <functional>
#include <vector>

#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace scentest {

class ScriptedPlanDoctrine : public PlanDoctrine {
public:
    enum class Script { kCreateTasks, kEndPlan, kFail };
    struct TaskOrder {
        ScenRealForce* unit = nullptr;
        int taskType = kTaskDefend;
        int planTaskType = kPlanTaskUnspecified;
    };

    explicit ScriptedPlanDoctrine(int taskType) : m_taskType(taskType) { InstallForTaskType(taskType, this); }
    ~ScriptedPlanDoctrine() override { InstallForTaskType(m_taskType, nullptr); }

    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override
    {
        ++calls;
        lastMode = mode;
        lastReportNow = flag;
        lastReaction = value;
        if (whilePlanning)
            whilePlanning(*plan);
        ScenRealForce* subject = plan->GetPlanSubject();
        ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
        if (script == Script::kEndPlan) {
            if (scheduling)
                scheduling->EndMissionPlan(plan, endReason, nullptr);
            return 0;
        }
        for (const TaskOrder& order : orders) {
            if (!scheduling)
                break;
            ScenTask* task = scheduling->CreateTask(order.unit, order.taskType, plan, kTaskClassPlan);
            task->SetPlanTaskType(order.planTaskType);
            task->SetStatus(kTaskFuture);
            made.emplace_back(task);
        }
        return script == Script::kFail ? failReason : 0;
    }

    Script script = Script::kCreateTasks;
    std::vector<TaskOrder> orders;
    int failReason = 17;
    int endReason = 5;
    // Run at the start of each planning, to look at the plan as the doctrine sees it.
    std::function<void(ScenMissionPlan&)> whilePlanning;

    int calls = 0;
    int lastMode = -1;
    int lastReportNow = -1;
    int lastReaction = -1;
    std::vector<CPtr<ScenTask>> made;

private:
    int m_taskType;
};

} // namespace scentest
