// The orders a mission plan is made from (its objective copied from the boss
// task, its mission task from the objective) and the forces its tasks employ.
#include <set>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool MissionPlanForcesIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

} // namespace

void ScenMissionPlan::CreateObjectiveTask(ScenRealForce* force)
{
    ScenTask* boss = GetBossTask();
    if (!boss)
        return;
    // The boss task's own force carries the objective; the force passed in steps in when the boss
    // task names none.
    ScenRealForce* carrier = boss->GetForce() ? boss->GetForce() : force;
    ScenPlanScheduling* scheduling = carrier ? carrier->GetPlanScheduling() : nullptr;
    ScenTask* objective = scheduling ? scheduling->CreateTask(carrier, boss->GetType(), this, kTaskClassBlank) : nullptr;
    if (!objective)
        return;
    SetObjectiveTask(objective);
    objective->CopyFrom(*boss);
    // Class, assigner and plan are set after the copy, so that they hold whatever the copy brought
    // over from the boss task.
    objective->SetTaskClass(kTaskClassBlank);
    ScenRealForce* assigner = boss->GetAssigner();
    if (boss->IsSideTask()) {
        const ScenSide* side = force ? force->GetSide() : nullptr;
        ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
        // The side's orders are passed on by its on-map root force. When the force is that root
        // itself, or there is no root, the boss task's assigner stays.
        if (root && force != root)
            assigner = root;
    }
    objective->SetAssigner(assigner);
    objective->SetMissionPlan(this);
    // The delay-line count: one line a waypoint.
    if (boss->GetType() == kTaskDelay)
        objective->SetWaypointIndex(boss->GetWaypointCount());
    if (boss->GetTaskClass() == kTaskClassPlayer && boss->GetType() == kTaskExit) {
        const ScenSide* side = force ? force->GetSide() : nullptr;
        if (const ScenTask* exit = side ? side->FindNearestTaskOfType(kTaskExit, boss->GetLocation()) : nullptr) {
            // Twice the radius of the exit area becomes frontage and depth, so a radius of 250
            // gives 500 by 500.
            objective->SetFrontage(2 * exit->GetAreaRadius());
            objective->SetDepth(2 * exit->GetAreaRadius());
        }
    }
    SetChanged();
}

void ScenMissionPlan::DeriveMissionTask()
{
    ScenTask* objective = GetObjectiveTask();
    ScenRealForce* force = objective ? objective->GetForce() : nullptr;
    ScenPlanScheduling* scheduling = force ? force->GetPlanScheduling() : nullptr;
    ScenTask* mission =
        scheduling ? scheduling->CreateTask(force, objective->GetType(), this, kTaskClassDerivedMission) : nullptr;
    if (!mission)
        return;
    // Set before the copy, so that the mission task is copied from an objective that is already
    // Current.
    objective->SetStatus(kTaskCurrent);
    mission->CopyFrom(*objective);
    mission->SetTaskClass(kTaskClassDerivedMission);
    mission->SetMissionPlan(this);
    mission->SetTaskClass(kTaskClassDerivedMission);
    // The mission task must not keep a place in a sequence of tasks. Each set of links is gathered
    // in full before it is removed, and emptied in between so that the second removal deals with
    // following tasks alone.
    ScenTask::TaskSet links;
    mission->CollectPrecedingTasks(links);
    mission->RemovePrecedingTasks(links);
    links.clear();
    mission->CollectFollowingTasks(links);
    mission->RemoveFollowingTasks(links);
    SetMissionTask(mission);
    if (ScenForceGroup* total = GetTotalForceGroup(); total && mission->GetForceGroup())
        total->CopyTo(*mission->GetForceGroup());
    mission->SetPlanTaskType(kPlanTaskUnspecified);
}

void ScenMissionPlan::AddCurrentForces(ScenForceGroup& destination, ScenRealForce* force)
{
    ScenRealForce* subject = GetPlanSubject();
    if (m_status != kCurrent || !subject)
        return;
    // A Future task due within a minute counts as running: at 600 a start at 601 is employed, one
    // at 602 is not.
    const ZRDateTime soon = scheduling::GameNow() + ZRDuration(1);
    ScenForceGroup employed;
    employed.SetRootForce(subject);
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        const ScenTask* task = entry.Get();
        if (!task || !(task->GetStatus() == kTaskCurrent || (task->GetStatus() == kTaskFuture && task->GetStartTime() <= soon)))
            continue;
        // A formation on the subject's own task supplies its sub-groups one by one; other tasks
        // bring their force group whole.
        const ScenForceFormation* formation = task->GetForce() == subject ? task->GetFormation() : nullptr;
        if (formation) {
            for (const CPodIDPtr<ScenFormationSubGroup>& sub : formation->GetSubGroups())
                if (const ScenFormationSubGroup* group = sub.Get())
                    employed.GraftGroup(subject, *group);
        } else if (const ScenForceGroup* group = task->GetForceGroup()) {
            employed.GraftGroup(subject, *group);
        }
    }
    const ScenForceGroup* total = GetTotalForceGroup();
    if (total && !employed.HasSameForces(*total)) {
        ScenForceGroup lacking;
        // Forces of the total group that no running task employs still belong to the plan. They
        // are brought in with the group of their active task, or alone below the subject when
        // there is none.
        total->CopyTo(lacking);
        lacking.RemoveGroup(employed);
        std::vector<CPodPtr<ScenRealForce>> units;
        CollectForceGroupUnits(lacking, units);
        std::set<int32_t> placed;
        for (const CPodPtr<ScenRealForce>& unit : units) {
            // One task group can bring in several of the lacking units, so IDs already placed are
            // skipped and no unit is grafted a second time.
            if (!unit || placed.count(unit->GetObjectID()))
                continue;
            const ScenTask* task = FindActiveTaskOfForce(unit.Get());
            const ScenForceGroup* taskGroup = task ? task->GetForceGroup() : nullptr;
            if (!taskGroup) {
                scheduling::AttachAloneBelow(employed, subject, {unit});
                placed.insert(unit->GetObjectID());
                continue;
            }
            ScenForceGroup bring;
            taskGroup->CopyTo(bring);
            // What is already employed is taken out before grafting, so that it does not appear
            // twice; a remainder without a root force has nothing to add.
            bring.RemoveGroup(employed);
            if (!bring.HasRootForce())
                continue;
            employed.GraftGroup(subject, bring);
            for (const ScenForceNode* node : bring.GetNodeIndex())
                placed.insert(node->GetForceID());
        }
    }
    destination.GraftGroup(force, employed);
}

void ScenMissionPlan::GetIdleForces(ScenForceGroup& destination, const ZRDateTime& from, const ZRDateTime& to) const
{
    ScenForceGroup busy;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        const ScenTask* task = entry.Get();
        const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
        // Both ends of the window count: a task from 100 to 200 makes its group busy for a window
        // from 200 to 300.
        if (group && MissionPlanForcesIsActive(*task) && task->GetStartTime() <= to && task->GetEndTime() >= from)
            busy.AddGroup(*group);
    }
    if (const ScenForceGroup* total = GetTotalForceGroup())
        total->CopyTo(destination);
    else
        destination.Clear();
    if (busy.HasRootForce())
        destination.RemoveGroup(busy);
}
