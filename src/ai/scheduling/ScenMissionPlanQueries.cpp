// What the planners and units ask of a mission plan's tasks: which task of a
// force comes first, last, before or after another, where its moves and
// bridges stand, and who gave the objective.
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"

#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/Saturating.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

// Current and future tasks are active; a task in another status is passed over by the finders
// below unless they are asked for any status.
bool MissionPlanQueriesIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

// An active task (but the one to skip) whose force group holds the force.
bool EmploysForce(const ScenTask& task, const ScenBaseForce* force, const ScenTask* skip)
{
    if (&task == skip || !MissionPlanQueriesIsActive(task))
        return false;
    // Membership of the group is enough, so a force attached to another force's task counts as
    // employed by it. A task without a group employs nobody.
    const ScenForceGroup* group = task.GetForceGroup();
    return group && group->Contains(force);
}

} // namespace

// True when the objective was assigned by the very force that owns the op plan. A missing
// objective, op plan or assigner gives false, so two nulls never pass as a match.
bool ScenMissionPlan::IsSelfAssigned() const
{
    const ScenTask* objective = GetObjectiveTask();
    const ScenOpPlan* opPlan = GetOpPlan();
    return objective && opPlan && objective->GetAssigner() && objective->GetAssigner() == opPlan->GetForce();
}

// Compares the force that owns the op plan with the subject of this plan; without an op plan the
// answer is false.
bool ScenMissionPlan::IsForOtherSubject() const
{
    const ScenOpPlan* opPlan = GetOpPlan();
    return opPlan && opPlan->GetForce() != GetPlanSubject();
}

// With a task given, only that task is examined, and it must be in this plan's list; with null,
// every move of the plan that is not obsolete is tried. The formation tested is that of the linked
// following move, not that of the plan's own move.
bool ScenMissionPlan::HasLinkedMoveInFormation(int32_t formationType, const ScenTask* task) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        const ScenTask* planTask = entry.Get();
        if (!planTask || (task && planTask != task) || IsObsoleteTask(planTask) || planTask->GetType() != kTaskMove)
            continue;
        for (const CPodIDPtr<ScenTask>& link : planTask->GetFollowingTasks()) {
            const ScenTask* linked = link.Get();
            if (!linked || linked->GetType() != kTaskMove)
                continue;
            const int32_t linkedType = linked->GetFormationType();
            // An unspecified formation matches everything from either side: an unspecified request
            // accepts each linked move, and a linked move without a specified type satisfies each
            // request.
            if (linkedType == formationType || linkedType == kFormationUnspecified || formationType == kFormationUnspecified)
                return true;
        }
    }
    return false;
}

// Starts from the objective's location and adds the subject's place in the formation. The plain
// location is the answer when there is no subject, when the objective belongs to the subject
// itself, or when no formation or sub group holds it. A null point means there is no objective.
ZRPoint<int32_t> ScenMissionPlan::GetSubjectObjectivePosition() const
{
    const ScenTask* objective = GetObjectiveTask();
    if (!objective)
        return ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> location = objective->GetLocation();
    const ScenRealForce* subject = GetPlanSubject();
    if (!subject || objective->GetForce() == subject || !objective->GetFormation())
        return location;
    const ScenFormationSubGroup* subGroup = objective->FindSubGroupOfForce(subject);
    if (!subGroup)
        return location;
    const int formationType = objective->GetFormationType();
    const int role = subGroup->GetRole();
    // These formation types and roles have no use for the offset: the subject's present location
    // is the answer, so the result moves with the subject.
    if (formationType == 10 || formationType == 11 || role == 6 || role == 9)
        return subject->GetLocation();
    // The sub group's angle is relative to the facing of the objective, so both are added before
    // the conversion to x and y: an offset angle of 90 with a facing of 45 points along 135. The
    // sums below are made in 64 bits, since a 32-bit addition could overflow before the clamp sees
    // it.
    const ZRPoint<int32_t> offset =
        ZRPolarCoord<int32_t>(subGroup->GetOffsetAngle() + objective->GetFacing(), subGroup->GetOffsetDistance());
    // A place of a damaged file at the end of the range stops there.
    return ZRPoint<int32_t>(SaturateToInt32(int64_t(location.GetX()) + offset.GetX()),
                            SaturateToInt32(int64_t(location.GetY()) + offset.GetY()));
}

// Answers with the first match in list order, which need not be the one that starts earliest. With
// anyStatus, finished tasks are found too.
ScenTask* ScenMissionPlan::FindPlanTask(int planTaskType, bool anyStatus) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == planTaskType && (anyStatus || MissionPlanQueriesIsActive(*task)))
            return task;
    return nullptr;
}

// Works as FindPlanTask does, but matches the general task type instead of the role the task has
// in the plan.
ScenTask* ScenMissionPlan::FindTaskOfType(int taskType, bool anyStatus) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && task->GetType() == taskType && (anyStatus || MissionPlanQueriesIsActive(*task)))
            return task;
    return nullptr;
}

// Goes by group membership through EmploysForce and takes the first hit in the list, whatever its
// start time.
ScenTask* ScenMissionPlan::FindActiveTaskOfForce(const ScenBaseForce* force) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && EmploysForce(*task, force, nullptr))
            return task;
    return nullptr;
}

// Unlike the other finders for a force, this one wants the task's own force to be the given one;
// being a member of its group is not enough. The earliest start wins, and of equal starts the one
// first in the list. A null force finds nothing.
ScenTask* ScenMissionPlan::FindFirstTaskOfForce(const ScenBaseForce* force) const
{
    ScenTask* first = nullptr;
    // One minute past the end, because the test below is strict: a task that starts exactly at the
    // scenario's end is still found.
    ZRDateTime bound = scheduling::ScenarioEnd() + ZRDuration(1);
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        if (task && force && MissionPlanQueriesIsActive(*task) && task->GetForce() == force && task->GetStartTime() < bound) {
            bound = task->GetStartTime();
            first = task;
        }
    }
    return first;
}

// Finds the latest start among active tasks whose group holds the force, leaving out skip. The
// comparison is strict, so of equal starts the first in the list stays, whereas
// FindPreviousTaskOfForce answers with the last.
ScenTask* ScenMissionPlan::FindLatestTaskOfForce(const ScenBaseForce* force, const ScenTask* skip) const
{
    ScenTask* latest = nullptr;
    ZRDateTime bound(0);
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        if (task && EmploysForce(*task, force, skip) && task->GetStartTime() > bound) {
            bound = task->GetStartTime();
            latest = task;
        }
    }
    return latest;
}

// The next task must start at or after the end of the given one, so overlapping tasks do not
// count. If the task ends at minute 600 and others start at 590, 600 and 660, the one at 600 is
// returned. Starts at or after the scenario's end are ignored.
ScenTask* ScenMissionPlan::FindNextTaskOfForce(const ScenBaseForce* force, const ScenTask* task) const
{
    if (!task)
        return nullptr;
    ScenTask* next = nullptr;
    ZRDateTime bound = scheduling::ScenarioEnd();
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* candidate = entry.Get();
        if (candidate && EmploysForce(*candidate, force, task) && candidate->GetStartTime() >= task->GetEndTime() &&
            candidate->GetStartTime() < bound) {
            bound = candidate->GetStartTime();
            next = candidate;
        }
    }
    return next;
}

ScenTask* ScenMissionPlan::FindPreviousTaskOfForce(const ScenBaseForce* force, const ScenTask* task) const
{
    // Without a task the search covers everything that starts before the scenario's end, and so
    // gives the last task of the force.
    const ZRDateTime before = task ? task->GetStartTime() : scheduling::ScenarioEnd();
    ScenTask* previous = nullptr;
    // A running latest start from minute 0, replaced at or after it: of equal
    // starts the later task in the list answers.
    ZRDateTime latest(0);
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* candidate = entry.Get();
        if (candidate && EmploysForce(*candidate, force, task) && candidate->GetStartTime() < before &&
            candidate->GetStartTime() >= latest) {
            latest = candidate->GetStartTime();
            previous = candidate;
        }
    }
    return previous;
}

void ScenMissionPlan::CollectPreviousTasks(ScenForceGroup& group, TaskVector& tasks, const ScenTask* task)
{
    GetPrevTasks(group, *this, task, tasks);
}

// Each flag leaves out one more kind of task. The zero date-time comes back when no task is left
// to count, so callers can't take the result for a real end without checking.
ZRDateTime ScenMissionPlan::GetLatestTaskEnd(bool skipDiscarded, bool skipLinked, bool skipUnreachable) const
{
    ZRDateTime latest(0);
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        const ScenTask* task = entry.Get();
        if (!task || !MissionPlanQueriesIsActive(*task) || (skipDiscarded && IsObsoleteTask(task)) || (skipLinked && HasTask(task)) ||
            (skipUnreachable && task->GetPlanTaskType() == kPlanTaskUnreachableDefend))
            continue;
        if (task->GetEndTime() > latest)
            latest = task->GetEndTime();
    }
    return latest;
}

bool ScenMissionPlan::HasUnfinishedTasks() const
{
    const ZRDateTime now = scheduling::GameNow();
    // The end must lie after the present minute: a task that ends right now no longer counts as
    // unfinished, even if its status is still current.
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks)
        if (const ScenTask* task = entry.Get(); task && MissionPlanQueriesIsActive(*task) && !IsObsoleteTask(task) && task->GetEndTime() > now)
            return true;
    return false;
}

// Status plays no part here, so a bridge task that is already completed is found as well.
ScenTask* ScenMissionPlan::FindBridgeTask(const ScenCrossingPoint* crossing) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* task = entry.Get();
        if (task && task->GetType() == kTaskConstructBridge && task->GetCrossingPoint() == crossing)
            return task;
    }
    return nullptr;
}

// Goes in two steps: from the task to the interim move among its following tasks, then through the
// plan for the bridge task linked to that move.
ScenTask* ScenMissionPlan::FindBridgeTaskFor(const ScenTask* task) const
{
    if (!task)
        return nullptr;
    const ScenTask* interim = nullptr;
    for (const CPodIDPtr<ScenTask>& link : task->GetFollowingTasks()) {
        const ScenTask* linked = link.Get();
        if (linked && (linked->GetPlanTaskType() == kPlanTaskInterimMove ||
                       linked->GetPlanTaskType() == kPlanTaskFinalInterimMove)) {
            // Only the first interim move is followed. If no bridge task is linked to it the
            // answer is null, even when a later interim move has one.
            interim = linked;
            break;
        }
    }
    if (!interim)
        return nullptr;
    for (const CPodIDPtr<ScenTask>& entry : m_planTasks) {
        ScenTask* bridge = entry.Get();
        if (bridge && bridge->GetPlanTaskType() == kPlanTaskInterimConstructBridge && bridge->IsFollowingTask(interim))
            return bridge;
    }
    return nullptr;
}

bool ScenMissionPlan::IsFormationMove(const ScenTask* task) const
{
    // The given task decides, or else the mission task; the objective is consulted only when both
    // are missing.
    if (const ScenTask* chosen = task ? task : GetMissionTask())
        return chosen->IsFormationMove();
    const ScenTask* objective = GetObjectiveTask();
    return objective && objective->GetForce() != GetPlanSubject() && objective->GetFormationType() != kFormationNone;
}

// Asks for an actual formation object, where the fallback of IsFormationMove looks at the
// formation type. An objective held by the subject itself gives false.
bool ScenMissionPlan::HasObjectiveFormation() const
{
    const ScenTask* objective = GetObjectiveTask();
    return objective && objective->GetForce() != GetPlanSubject() && objective->GetFormation();
}

