// Forces that newly came under a unit, against the missions it already has;
// and the side's orders for its top force.
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool Shares(const ScenForceGroup& a, const ScenForceGroup* b)
{
    return b && b->HasRootForce() && a.SharesForceWith(*b);
}

// The same forces in both groups: every node of each is in the other.
class ContainedIn : public ForceGroupProcessFunction {
public:
    explicit ContainedIn(const ScenForceGroup& other) : m_other(other) {}
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        if (force && !m_other.Contains(force))
            all = false;
        return true;
    }
    bool all = true;

private:
    const ScenForceGroup& m_other;
};

bool IsSameAs(ScenForceGroup& a, ScenForceGroup& b)
{
    if (&a == &b)
        return true;
    if (a.GetNodeCount() != b.GetNodeCount())
        return false;
    ContainedIn test(b);
    a.Apply(test);
    return test.all;
}

} // namespace

bool ScenPlanScheduling::IsMinorDetachment(ScenMissionPlan* plan, ScenForceGroup* group, ScenForceGroup* joining)
{
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    if (!plan || !root)
        return false;
    if (root->IsResting() || root->IsReorging() || root->IsRefueling())
        return true;
    if (plan->IsAssaultUnderway())
        return true;
    if (const ScenTask* bridge = plan->FindTaskOfType(kTaskConstructBridge, false);
        bridge && bridge->GetStatus() == kTaskCurrent)
        return true;
    if (!joining)
        return false;
    ScenForceGroup part;
    group->CopyTo(part);
    CullUnitsNotAssignedTo(*joining, part);
    const ForceGroupValues* whole = group->GetValues(true);
    const ForceGroupValues* share = part.HasRootForce() ? part.GetValues(true) : nullptr;
    const CPodFloat partPower = share ? share->combatPower : CPodFloat();
    CPodFloat ratio = whole ? partPower / whole->combatPower : CPodFloat(1);
    if (ratio > CPodFloat(1))
        ratio = CPodFloat(1);
    return ratio <= CPodFloat(0.25);
}

int ScenPlanScheduling::ClassifyJoiningGroup(ScenMissionPlan* plan, ScenForceGroup* group, ScenForceGroup* joining,
                                             ScenForceGroup* remainder)
{
    if (!joining || !joining->HasRootForce() || !group || !plan)
        return 0;
    const bool withRemainder = Shares(*group, remainder);
    const bool withJoining = Shares(*group, joining);
    if (withRemainder && !withJoining) {
        ScenForceGroup* total = plan->GetTotalForceGroup();
        return plan->GetMissionTask() && !plan->GetPlanTasks().empty() && total && IsSameAs(*group, *total) ? 2 : 0;
    }
    if (withRemainder == withJoining && !joining->Contains(group->GetRootForce()) && plan->GetMissionTask() &&
        IsMinorDetachment(plan, group, joining))
        return 1;
    return 0;
}

void ScenPlanScheduling::CollectCurrentSideTasks(TaskList& tasks)
{
    tasks.clear();
    ScenSide* side = m_owner->GetSide();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!side || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    for (const CPodIDPtr<ScenTask>& entry : side->GetTaskList()) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        if (task->GetStatus() == kTaskAbandoned)
            task->SetStatus(task->GetStartTime() > now ? kTaskFuture
                            : task->GetEndTime() <= now ? kTaskCompleted
                                                        : kTaskCurrent);
        if (task->GetStatus() == kTaskCurrent && task->GetEndTime() > now)
            tasks.push_back(CPodPtr<ScenTask>(task));
    }
}
