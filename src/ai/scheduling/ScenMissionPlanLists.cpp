// The mission plan's three stored task lists and its pending list: adding and
// removing tasks, setting the lists aside and back while a plan is tried,
// deleting and sorting them.
#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

using scheduling::Holds;

bool Lists(const ScenMissionPlan::TaskVector& tasks, const ScenTask* task)
{
    for (const CPodPtr<ScenTask>& entry : tasks)
        if (entry.Get() == task)
            return true;
    return false;
}

// A copy of the list without entries that no longer resolve to a task. Callers walk the copy, so
// the stored list may change while tasks are deleted or moved.
ScenMissionPlan::TaskVector Loaded(const ScenMissionPlan::TaskList& list)
{
    ScenMissionPlan::TaskVector tasks;
    tasks.reserve(list.size());
    for (const CPodIDPtr<ScenTask>& entry : list)
        if (ScenTask* task = entry.Get())
            tasks.emplace_back(task);
    return tasks;
}

// Current, Future, Abandoned, Completed; other codes after them.
int StatusRank(int status)
{
    switch (status) {
    case kTaskCurrent:
        return 0;
    case kTaskFuture:
        return 1;
    case kTaskAbandoned:
        return 2;
    case kTaskCompleted:
        return 3;
    default:
        return 4;
    }
}

} // namespace

ScenMissionPlan::TaskList& ScenMissionPlan::ListOf(ListKind kind)
{
    switch (kind) {
    case kDiscardList:
        return m_discardList;
    case kLinkedList:
        return m_linkedTasks;
    default:
        return m_planTasks;
    }
}

// The common way into the three stored lists. Null and duplicates are refused with false and leave
// the plan unmarked; a task that is added, to whichever list, also gets this plan as its mission
// plan.
bool ScenMissionPlan::AddToList(ListKind kind, ScenTask* task)
{
    TaskList& list = ListOf(kind);
    if (!task || Holds(list, task))
        return false;
    list.push_back(CPodIDPtr<ScenTask>(task));
    task->SetMissionPlan(this);
    SetChanged();
    return true;
}

// Takes the task off one list; the task is not deleted and its mission plan is not reset here.
bool ScenMissionPlan::RemoveFromList(ListKind kind, const ScenTask* task)
{
    if (!scheduling::EraseFirst(ListOf(kind), task))
        return false;
    SetChanged();
    return true;
}

void ScenMissionPlan::AddPlanTask(ScenTask* task) { AddToList(kPlanTaskList, task); }
void ScenMissionPlan::RemovePlanTask(const ScenTask* task) { RemoveFromList(kPlanTaskList, task); }
bool ScenMissionPlan::ContainsTask(const ScenTask* task) const { return Holds(m_planTasks, task); }
void ScenMissionPlan::AddObsoleteTask(ScenTask* task) { AddToList(kDiscardList, task); }
void ScenMissionPlan::RemoveObsoleteTask(const ScenTask* task) { RemoveFromList(kDiscardList, task); }
bool ScenMissionPlan::IsObsoleteTask(const ScenTask* task) const { return Holds(m_discardList, task); }
void ScenMissionPlan::AddLinkedTask(ScenTask* task) { AddToList(kLinkedList, task); }
void ScenMissionPlan::RemoveLinkedTask(const ScenTask* task) { RemoveFromList(kLinkedList, task); }
bool ScenMissionPlan::HasTask(const ScenTask* task) const { return Holds(m_linkedTasks, task); }

// Forgets the discarded tasks without deleting them, unlike DeleteObsoleteTasks.
void ScenMissionPlan::ClearObsoleteTasks()
{
    m_discardList.clear();
    SetChanged();
}

// The pending list takes duplicates and does not mark the plan changed; RemovePendingTask drops
// one entry at a time.
void ScenMissionPlan::AddPendingTask(ScenTask* task)
{
    if (task)
        m_pendingTasks.emplace_back(task);
}

void ScenMissionPlan::RemovePendingTask(const ScenTask* task)
{
    for (auto it = m_pendingTasks.begin(); it != m_pendingTasks.end(); ++it) {
        if (task && it->Get() == task) {
            m_pendingTasks.erase(it);
            return;
        }
    }
}

bool ScenMissionPlan::HasPendingTask(const ScenTask* task) const
{
    return task && Lists(m_pendingTasks, task);
}

int ScenMissionPlan::CountDiscardedNonDepotTasks() const
{
    int count = 0;
    // Static-defend tasks are left out as well as depot tasks.
    for (const CPodIDPtr<ScenTask>& entry : m_discardList)
        if (const ScenTask* task = entry.Get())
            if (task->GetPlanTaskType() != kPlanTaskDepot && task->GetPlanTaskType() != kPlanTaskStaticDefend)
                ++count;
    return count;
}

bool ScenMissionPlan::HasLeftoverWork() const
{
    return m_scheduleCount != 0 || CountDiscardedNonDepotTasks() > 0;
}

// First half of a trial: empties the lists into the caller's vectors, appending to them, for
// RestoreTaskLists to bring back. Discarded tasks also go on the pending list, where FindDepotTask
// can still find them. With A and B planned and B discarded, planTasks gets A, discarded gets B,
// and B is pending.
void ScenMissionPlan::TakeTaskLists(TaskVector& planTasks, TaskVector& linkedTasks, TaskVector& discarded)
{
    // A discarded task is kept out of planTasks, since RestoreObsoleteTasks returns it to the plan
    // tasks itself.
    for (const CPodPtr<ScenTask>& task : Loaded(m_planTasks))
        if (!IsObsoleteTask(task.Get()))
            planTasks.push_back(task);
    for (const CPodPtr<ScenTask>& task : Loaded(m_linkedTasks))
        linkedTasks.push_back(task);
    for (const CPodPtr<ScenTask>& task : Loaded(m_discardList)) {
        discarded.push_back(task);
        AddPendingTask(task.Get());
    }
    m_planTasks.clear();
    m_linkedTasks.clear();
    m_discardList.clear();
    SetChanged();
}

void ScenMissionPlan::RestoreTaskLists(const TaskVector& planTasks, const TaskVector& linkedTasks,
                                       const TaskVector& discarded)
{
    // A task that the tried plan put back on a list is one of those to come
    // back: it is kept, not deleted.
    const auto comesBack = [&](const ScenTask* task) {
        return Lists(planTasks, task) || Lists(linkedTasks, task) || Lists(discarded, task);
    };
    // The trial's own tasks are deleted and the lists emptied first; the saved tasks are then
    // added in their saved order, discarded ones last.
    for (ListKind kind : {kPlanTaskList, kLinkedList, kDiscardList}) {
        for (const CPodPtr<ScenTask>& task : Loaded(ListOf(kind)))
            if (!comesBack(task.Get()))
                task->Delete();
        ListOf(kind).clear();
    }
    SetChanged();
    for (const CPodPtr<ScenTask>& task : planTasks)
        AddPlanTask(task.Get());
    for (const CPodPtr<ScenTask>& task : linkedTasks)
        AddLinkedTask(task.Get());
    // Passing true puts the discarded tasks back among the plan tasks as well, and the call takes
    // them off the pending list.
    RestoreObsoleteTasks(discarded, true);
}

void ScenMissionPlan::RestoreObsoleteTasks(const TaskVector& tasks, bool asPlanTasks)
{
    for (const CPodPtr<ScenTask>& task : tasks) {
        if (asPlanTasks)
            AddPlanTask(task.Get());
        AddObsoleteTask(task.Get());
        if (HasPendingTask(task.Get()))
            RemovePendingTask(task.Get());
    }
}

void ScenMissionPlan::DeleteTasks(const TaskVector& tasks)
{
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task)
            task->Delete();
}

void ScenMissionPlan::DeleteList(ListKind kind)
{
    // The deletion runs over a copy, so a task that leaves the list while it is deleted cannot
    // disturb the walk.
    DeleteTasks(Loaded(ListOf(kind)));
    ListOf(kind).clear();
    SetChanged();
}

void ScenMissionPlan::DeletePlanTasks() { DeleteList(kPlanTaskList); }
void ScenMissionPlan::DeleteLinkedTasks() { DeleteList(kLinkedList); }
void ScenMissionPlan::DeleteObsoleteTasks() { DeleteList(kDiscardList); }

void ScenMissionPlan::PurgeCompletedTasks()
{
    size_t index = 0;
    while (index < m_planTasks.size()) {
        // Keeps hold of the task before its entry is erased, as it is still needed to clear the
        // other two lists and to be deleted.
        CPodPtr<ScenTask> task(m_planTasks[index].Get());
        if (!task || task->GetStatus() != kTaskCompleted) {
            ++index;
            continue;
        }
        // The entry that moves into this place is looked at next.
        m_planTasks.erase(m_planTasks.begin() + static_cast<std::ptrdiff_t>(index));
        SetChanged();
        RemoveObsoleteTask(task.Get());
        RemoveLinkedTask(task.Get());
        task->Delete();
    }
}

void ScenMissionPlan::SortPlanTasksByStart()
{
    // The sort is stable: tasks with the same start keep their order in the list.
    StableMergeSort(m_planTasks, [](const CPodIDPtr<ScenTask>& a, const CPodIDPtr<ScenTask>& b) {
        const ScenTask* x = a.Get();
        const ScenTask* y = b.Get();
        return x && y && x->GetStartTime() < y->GetStartTime();
    });
    SetChanged();
}

bool ScenMissionPlan::TaskStatusBefore(const ScenTask* a, const ScenTask* b)
{
    return scheduling::IsRankedBefore(a, b, StatusRank);
}

void ScenMissionPlan::SortTasksByStatus()
{
    // StatusRank sets the order: a list of Completed, Future, Current becomes Current, Future,
    // Completed, and tasks of equal rank keep their order.
    StableMergeSort(m_planTasks, [](const CPodIDPtr<ScenTask>& a, const CPodIDPtr<ScenTask>& b) {
        return TaskStatusBefore(a.Get(), b.Get());
    });
    SetChanged();
}
