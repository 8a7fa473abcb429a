// Plans of a unit's own making: a Current plan with its own objective and
// mission task, for units that nothing else gives a task.
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kPlanCurrent = 1;

ScenForceGroup* PlanSchedulingOwnMissionNewGroupIn(CPodDatabase& database)
{
    auto* group = new ScenForceGroup();
    database.Add(group);
    return group;
}

// The op plan's database comes first so that new plans and groups land beside it; the unit's own
// is the fallback. The result can be null.
CPodDatabase* DatabaseOf(ScenRealForce* owner)
{
    if (ScenOpPlan* opPlan = owner->GetOpPlan())
        if (opPlan->GetDatabase())
            return opPlan->GetDatabase();
    return owner->GetDatabase();
}

} // namespace

// Builds a bare plan with three separate force groups, all in one database. The plan belongs to no
// op plan yet; adding it is left to the caller. Without a database nothing is allocated and the
// result is null.
ScenMissionPlan* ScenPlanScheduling::NewMissionPlan()
{
    CPodDatabase* database = DatabaseOf(m_owner);
    if (!database)
        return nullptr;
    auto* plan = new ScenMissionPlan();
    database->Add(plan);
    plan->SetTotalForceGroup(PlanSchedulingOwnMissionNewGroupIn(*database));
    plan->SetCoreForceGroup(PlanSchedulingOwnMissionNewGroupIn(*database));
    plan->SetMainForceGroup(PlanSchedulingOwnMissionNewGroupIn(*database));
    return plan;
}

ScenMissionPlan* ScenPlanScheduling::NewMissionPlanForGroup(ScenForceGroup* group)
{
    ScenMissionPlan* plan = NewMissionPlan();
    if (!plan)
        return nullptr;
    // Without a group the unit's op plan group is used; if that is missing too, the total group
    // stays empty and the copies below are made from it. Core and main are copied from the total,
    // so it must be filled first.
    const ScenForceGroup* source = group ? group : m_owner->GetOpPlanForceGroup();
    ScenForceGroup* total = plan->GetTotalForceGroup();
    if (source)
        source->CopyTo(*total);
    total->CopyTo(*plan->GetCoreForceGroup());
    total->CopyTo(*plan->GetMainForceGroup());
    plan->SetStatus(kPlanCurrent);
    return plan;
}

// Null comes back only when no plan could be made. If one of the two tasks fails, the plan is
// still returned, already in the op plan but without objective and mission task, so a caller must
// check for these.
ScenMissionPlan* ScenPlanScheduling::CreateOwnMission(ScenForceGroup* group, const ZRDateTime& time, int taskType,
                                                      const ZRPoint<int32_t>& location, int reactionStatus)
{
    // A group without a root names no force: the plan would have no subject.
    if (group && !group->GetRootForce())
        group = nullptr;
    m_owner->SetReactionStatus(reactionStatus);
    ScenMissionPlan* plan = NewMissionPlanForGroup(group);
    if (!plan)
        return nullptr;
    // The plan joins the op plan before any task is made, because CreateTask asks the plan for its
    // op plan to find the assigner.
    if (ScenOpPlan* opPlan = m_owner->GetOpPlan())
        opPlan->AddMissionPlan(plan);

    ScenTask* objective = CreateTask(m_owner, taskType, plan, kTaskClassTempObjective);
    // Minute 0 leaves the end to the temporary task: before the next future
    // plan, else with the scenario.
    const bool noTime = time.GetMinutes() == ZRDateTime::kUnset || time.GetMinutes() == 0;
    ScenTask* mission = CreateTemporaryTask(plan, noTime ? ZRDateTime(0) : time, location, taskType);
    if (!objective || !mission)
        return plan;
    // The objective takes over the mission task's values, then its class and plan are set again in
    // case the copy replaced them.
    objective->CopyFrom(*mission);
    objective->SetTaskClass(kTaskClassTempObjective);
    objective->SetMissionPlan(plan);

    plan->SetObjectiveTask(objective);
    plan->SetMissionTask(mission);
    plan->UpdateCrossingPoint();
    return plan;
}

// Makes a task with a force group of its own, rooted at the given unit. The database is that of
// the scheduling's owner, even when the task is for another unit.
ScenTask* ScenPlanScheduling::CreateTask(ScenRealForce* unit, int taskType, ScenMissionPlan* plan, int taskClass)
{
    CPodDatabase* database = m_owner ? m_owner->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    ScenTask* task = ScenTask::Create(*database);
    ScenForceGroup* group = PlanSchedulingOwnMissionNewGroupIn(*database);
    task->SetForceGroup(group);
    task->SetMissionPlan(plan);
    task->SetTaskClass(taskClass);
    // Only tasks of the plan class enter the plan's task list. A task of another class merely
    // points to the plan, and the caller must attach it, as CreateOwnMission does.
    if (taskClass == kTaskClassPlan && plan) {
        plan->AddPlanTask(task);
        task->SetRouteType(kRouteAvoidance);
    }
    ScenOpPlan* opPlan = plan ? plan->GetOpPlan() : nullptr;
    if (opPlan && opPlan->GetForce())
        task->SetAssigner(opPlan->GetForce());
    else if (taskClass != kTaskClassPlayer && taskClass != kTaskClassSide)
        task->SetAssigner(m_owner);
    group->SetRootForce(unit);
    task->SetType(taskType);
    if (taskType == kTaskAttack || taskType == kTaskProbe) {
        task->SetAttacks(true);
        task->SetAutoExtent(false);
    }
    task->SetChangeKind(8);
    const ScenScenario* scenario = ScenScenario::Get();
    task->SetVersionStamp(scenario ? scenario->GetCurrentTime() : ZRDateTime(0), false);
    return task;
}
