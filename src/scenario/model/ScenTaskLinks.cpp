// The preceding, following and associated tasks of a task.
#include <algorithm>

#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace {

bool TaskLinksListHolds(const ScenTask::TaskList& list, const ScenTask* task)
{
    for (const CPodIDPtr<ScenTask>& entry : list)
        if (entry == const_cast<ScenTask*>(task))
            return true;
    return false;
}

// Takes out one entry only. The single-task Add methods do not check for duplicates, so a task
// added twice needs two removals.
void TaskLinksRemoveFirst(ScenTask::TaskList& list, const ScenTask* task)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == const_cast<ScenTask*>(task)) {
            list.erase(it);
            return;
        }
    }
}

// Compares addresses in a linear search. The set type does not keep its entries unique by itself,
// so code that fills one asks here first.
bool SetHolds(const ScenTask::TaskSet& set, const ScenTask* task)
{
    for (const CPodPtr<ScenTask>& entry : set)
        if (entry.Get() == task)
            return true;
    return false;
}

// Adds to whatever the caller's set already holds and skips links that no longer resolve to a
// task.
void CollectInto(const ScenTask::TaskList& list, ScenTask::TaskSet& set)
{
    for (const CPodIDPtr<ScenTask>& entry : list) {
        ScenTask* task = entry.Get();
        if (task && !SetHolds(set, task))
            set.emplace_back(task);
    }
}

// Without a scenario this is time zero, which lets any later end time win the Max in
// GetLatestPrecedingEnd.
ZRDateTime ScenarioStart()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetStartTime() : ZRDateTime(0);
}

ZRDateTime ScenarioEnd()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(ZRDateTime::kUnset);
}

} // namespace

bool ScenTask::IsPrecedingTask(const ScenTask* task) const { return TaskLinksListHolds(m_precedingTasks, task); }
bool ScenTask::IsFollowingTask(const ScenTask* task) const { return TaskLinksListHolds(m_followingTasks, task); }
bool ScenTask::IsAssociatedTask(const ScenTask* task) const { return TaskLinksListHolds(m_associatedTasks, task); }

// Changes this task's list only. A full link needs the other side as well: if A precedes B, then B
// lists A as preceding and A lists B as following. AddToFollowingOf and its siblings write that
// other half.
void ScenTask::AddPrecedingTask(ScenTask* task)
{
    m_precedingTasks.push_back(CPodIDPtr<ScenTask>(task));
    SetChanged();
}

void ScenTask::AddFollowingTask(ScenTask* task)
{
    m_followingTasks.push_back(CPodIDPtr<ScenTask>(task));
    SetChanged();
}

void ScenTask::AddAssociatedTask(ScenTask* task)
{
    m_associatedTasks.push_back(CPodIDPtr<ScenTask>(task));
    SetChanged();
}

// Marks the task changed even when the list did not hold the other task.
void ScenTask::RemovePrecedingTask(const ScenTask* task)
{
    TaskLinksRemoveFirst(m_precedingTasks, task);
    SetChanged();
}

void ScenTask::RemoveFollowingTask(const ScenTask* task)
{
    TaskLinksRemoveFirst(m_followingTasks, task);
    SetChanged();
}

void ScenTask::RemoveAssociatedTask(const ScenTask* task)
{
    TaskLinksRemoveFirst(m_associatedTasks, task);
    SetChanged();
}

// Each check sees the entries added just before it, so a task that occurs twice in the argument is
// still linked once. This task is never made its own predecessor here.
void ScenTask::AddPrecedingTasks(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task.Get() != this && !IsPrecedingTask(task))
            AddPrecedingTask(task);
}

void ScenTask::AddFollowingTasks(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task.Get() != this && !IsFollowingTask(task))
            AddFollowingTask(task);
}

void ScenTask::AddAssociatedTasks(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (!IsAssociatedTask(task))
            AddAssociatedTask(task);
}

void ScenTask::RemovePrecedingTasks(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task.Get() != this && IsPrecedingTask(task))
            RemovePrecedingTask(task);
}

void ScenTask::RemoveFollowingTasks(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (IsFollowingTask(task))
            RemoveFollowingTask(task);
}

void ScenTask::RemoveAssociatedTasks(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (IsAssociatedTask(task))
            RemoveAssociatedTask(task);
}

// The mirror of AddPrecedingTasks: this task is written into the lists of the others, so they are
// marked changed and this one is not. Null entries are skipped because each entry is called on.
void ScenTask::AddToPrecedingOf(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task.Get() != this && !task->IsPrecedingTask(this))
            task->AddPrecedingTask(this);
}

void ScenTask::AddToFollowingOf(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task.Get() != this && !task->IsFollowingTask(this))
            task->AddFollowingTask(this);
}

void ScenTask::AddToAssociatedOf(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task.Get() != this && !task->IsAssociatedTask(this))
            task->AddAssociatedTask(this);
}

// Asks each task first, so that those which do not list this one are not marked changed.
void ScenTask::RemoveFromPrecedingOf(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task.Get() != this && task->IsPrecedingTask(this))
            task->RemovePrecedingTask(this);
}

void ScenTask::RemoveFromFollowingOf(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task.Get() != this && task->IsFollowingTask(this))
            task->RemoveFollowingTask(this);
}

void ScenTask::RemoveFromAssociatedOf(const TaskSet& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task.Get() != this && task->IsAssociatedTask(this))
            task->RemoveAssociatedTask(this);
}

// The set is a copy of the links, so a caller can walk it while adding or removing links on this
// task.
void ScenTask::CollectPrecedingTasks(TaskSet& tasks) const { CollectInto(m_precedingTasks, tasks); }
void ScenTask::CollectFollowingTasks(TaskSet& tasks) const { CollectInto(m_followingTasks, tasks); }
void ScenTask::CollectAssociatedTasks(TaskSet& tasks) const { CollectInto(m_associatedTasks, tasks); }

// Puts a task between this one and the given predecessors: if Q1 and Q2 preceded this task,
// afterwards the new task does and Q1 and Q2 precede the new task. Only preceding lists are
// touched; the following lists need their own calls.
void ScenTask::InsertPrecedingTask(ScenTask* task, const TaskSet& tasks)
{
    AddPrecedingTask(task);
    for (const CPodPtr<ScenTask>& q : tasks) {
        // When the inserted task is itself in the set and was already linked, the add above made a
        // second entry and this takes one away, leaving one. The next test keeps the task from
        // preceding itself.
        if (IsPrecedingTask(q))
            RemovePrecedingTask(q);
        if (q.Get() != task && task)
            task->AddPrecedingTask(q);
    }
}

// The same step for following lists: this task leads to the new one, which takes over the links to
// the given followers.
void ScenTask::InsertFollowingTask(ScenTask* task, const TaskSet& tasks)
{
    AddFollowingTask(task);
    for (const CPodPtr<ScenTask>& q : tasks) {
        if (IsFollowingTask(q))
            RemoveFollowingTask(q);
        if (q.Get() != task && task)
            task->AddFollowingTask(q);
    }
}

// Undoes InsertPrecedingTask: the task leaves the list and its predecessors come back to this one.
// The adds do not look for duplicates, so the set should hold none that already precede this task.
void ScenTask::DetachPrecedingTask(ScenTask* task, const TaskSet& tasks)
{
    RemovePrecedingTask(task);
    for (const CPodPtr<ScenTask>& q : tasks) {
        if (task && task->IsPrecedingTask(q))
            task->RemovePrecedingTask(q);
        AddPrecedingTask(q);
    }
}

void ScenTask::DetachFollowingTask(ScenTask* task, const TaskSet& tasks)
{
    RemoveFollowingTask(task);
    for (const CPodPtr<ScenTask>& q : tasks) {
        if (task && task->IsFollowingTask(q))
            task->RemoveFollowingTask(q);
        AddFollowingTask(q);
    }
}

// Depth first over all later tasks. A task enters the set before its own followers are visited,
// which ends the recursion on a loop; with A to B and B back to A, starting at A yields B and A.
// Tasks already in the caller's set are not descended into.
void ScenTask::CollectFollowingChain(TaskSet& tasks) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_followingTasks) {
        ScenTask* task = entry.Get();
        if (!task || SetHolds(tasks, task))
            continue;
        tasks.emplace_back(task);
        task->CollectFollowingChain(tasks);
    }
}

void ScenTask::CollectFollowingLeaves(TaskSet& tasks) const
{
    // Starting with this task as seen keeps a loop that leads back here from being walked again.
    std::vector<const ScenTask*> seen{this};
    CollectFollowingLeavesFrom(tasks, seen);
}

// Plan building keeps the following lists acyclic; a damaged file may not, so
// every task is descended into once.
void ScenTask::CollectFollowingLeavesFrom(TaskSet& tasks, std::vector<const ScenTask*>& seen) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_followingTasks) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        // A leaf is a task whose following list is empty. One whose links no longer resolve still
        // has entries, so it is descended into and adds nothing. Leaves are kept unique by the set
        // itself, so with B and C both leading to D, D is added once.
        if (!task->m_followingTasks.empty()) {
            if (std::find(seen.begin(), seen.end(), task) != seen.end())
                continue;
            seen.push_back(task);
            task->CollectFollowingLeavesFrom(tasks, seen);
        } else if (!SetHolds(tasks, task)) {
            tasks.emplace_back(task);
        }
    }
}

// No links at all gives time zero, while links of which none count give the scenario start.
// Completed and abandoned tasks are passed over: with a current task ending at 09:00 and an
// abandoned one at 11:00, the answer is 09:00.
ZRDateTime ScenTask::GetLatestPrecedingEnd(bool skipUnreachable) const
{
    if (m_precedingTasks.empty())
        return ZRDateTime(0);
    ZRDateTime latest = ScenarioStart();
    for (const CPodIDPtr<ScenTask>& entry : m_precedingTasks) {
        const ScenTask* task = entry.Get();
        if (!task || (task->m_status != kTaskCurrent && task->m_status != kTaskFuture))
            continue;
        if (skipUnreachable && task->m_planTaskType == kPlanTaskUnreachableDefend)
            continue;
        latest = Max(latest, task->m_endTime);
    }
    return latest;
}

// Status plays no part here, unlike in GetLatestPrecedingEnd. An empty list gives time zero, but a
// list whose links all fail to resolve gives the scenario end.
ZRDateTime ScenTask::GetEarliestFollowingStart() const
{
    if (m_followingTasks.empty())
        return ZRDateTime(0);
    ZRDateTime earliest = ScenarioEnd();
    for (const CPodIDPtr<ScenTask>& entry : m_followingTasks)
        if (const ScenTask* task = entry.Get())
            earliest = Min(earliest, task->m_startTime);
    return earliest;
}

// If several followers belong to the force, the last one in the list wins. A null force finds
// nothing.
ScenTask* ScenTask::FindFollowingTaskOfForce(const ScenBaseForce* force) const
{
    ScenTask* found = nullptr;
    for (const CPodIDPtr<ScenTask>& entry : m_followingTasks) {
        ScenTask* task = entry.Get();
        if (task && force && task->GetForce() == force)
            found = task;
    }
    return found;
}

bool ScenTask::HasFollowingAttack(bool excludeIndependent) const
{
    std::vector<const ScenTask*> seen{this};
    return HasFollowingAttackFrom(excludeIndependent, seen);
}

// The type is tested before the seen list, so a loop back to an attacking start task counts as a
// hit. An assault counts whatever the flag says. An independent attack that is excluded does not
// end the search, and its own followers are still examined.
bool ScenTask::HasFollowingAttackFrom(bool excludeIndependent, std::vector<const ScenTask*>& seen) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_followingTasks) {
        const ScenTask* task = entry.Get();
        if (!task)
            continue;
        if (task->m_type == kTaskAssault)
            return true;
        if ((task->m_type == kTaskAttack || task->m_type == kTaskProbe) &&
            !(excludeIndependent && task->m_planTaskType == kPlanTaskIndependentAttack))
            return true;
        if (std::find(seen.begin(), seen.end(), task) != seen.end())
            continue;
        seen.push_back(task);
        if (task->HasFollowingAttackFrom(excludeIndependent, seen))
            return true;
    }
    return false;
}

// Looks at direct followers only. Code 11 acts as a wildcard on both sides: asking for it accepts
// any move, and a move that holds it satisfies any request.
bool ScenTask::HasFollowingMoveInFormation(int formationType) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_followingTasks) {
        const ScenTask* task = entry.Get();
        if (!task || task->m_type != kTaskMove)
            continue;
        if (formationType == 11 || task->m_formationType == formationType || task->m_formationType == 11)
            return true;
    }
    return false;
}

// The first assault in list order, or null when no associated task is one.
ScenTask* ScenTask::GetAssociatedAssault() const
{
    for (const CPodIDPtr<ScenTask>& entry : m_associatedTasks) {
        ScenTask* task = entry.Get();
        if (task && task->m_type == kTaskAssault)
            return task;
    }
    return nullptr;
}
