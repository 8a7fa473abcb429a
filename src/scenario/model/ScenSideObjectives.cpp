// A side's task registers, its list of objectives and the link groups of its
// objectives.
#include <algorithm>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"

namespace {

// Keeps a side's registers of attack, reorganisation and delay tasks, and answers questions about
// its objectives by walking the objective list. The registers share three small list helpers,
// which hold each task at most once. Questions that start from a task go through
// FindVictoryConditionForTask, and those about an objective's partners through
// CollectLinkPartners. Linked objectives are treated as one: the best figure in the group stands
// for all. MayCountLinked reads flags that ClearLinkCounts resets, so the reset belongs at the
// start of a counting pass.
bool ListHolds(const ScenSide::TaskList& list, const ScenTask* task)
{
    for (const CPodIDPtr<ScenTask>& entry : list)
        if (entry == const_cast<ScenTask*>(task))
            return true;
    return false;
}

void AddOnce(ScenSide::TaskList& list, ScenTask* task)
{
    if (!ListHolds(list, task))
        list.PushBack(CPodIDPtr<ScenTask>(task));
}

// Removing one entry is enough because AddOnce keeps duplicates out. A task that is not in the
// list is ignored.
void RemoveFirst(ScenSide::TaskList& list, const ScenTask* task)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == const_cast<ScenTask*>(task)) {
            // The erase invalidates the iterator, so the loop must end here.
            list.erase(it);
            return;
        }
    }
}

// Both ends count: a task from 10:00 to 12:00 is running at exactly 10:00 and at exactly 12:00.
bool IsRunningAt(const ScenTask& task, const ZRDateTime& now)
{
    return task.GetStartTime() <= now && now <= task.GetEndTime();
}

} // namespace

// ------------------------------------------------------------ task registers

void ScenSide::RemoveSideTask(ScenTask* task)
{
    // Only the side's main task list is touched; the attack, reorganisation and delay registers
    // keep their entries. The notice goes out after the erase, so receivers find the task already
    // gone from the list. A task that is not listed causes neither a change nor a notice.
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
        if (*it == task) {
            m_tasks.erase(it);
            SetChanged();
            // The notice lives on the stack and is valid only while Notify runs.
            SideTaskNotice notice{this, task};
            Notify(kSideTaskRemoved, &notice);
            return;
        }
    }
}

void ScenSide::AddAttackTask(ScenTask* task)
{
    AddOnce(m_offensiveTasks, task);
    // The side is marked as changed even if the register already held the task. The other
    // registers do the same, on removal too.
    SetChanged();
}

void ScenSide::RemoveAttackTask(const ScenTask* task)
{
    RemoveFirst(m_offensiveTasks, task);
    SetChanged();
}

bool ScenSide::HasAttackTask(const ScenTask* task) const
{
    return ListHolds(m_offensiveTasks, task);
}

void ScenSide::AddFupReorgTask(ScenTask* task)
{
    AddOnce(m_fupReorgTasks, task);
    SetChanged();
}

void ScenSide::RemoveFupReorgTask(const ScenTask* task)
{
    RemoveFirst(m_fupReorgTasks, task);
    SetChanged();
}

bool ScenSide::HasFupReorgTask(const ScenTask* task) const
{
    return ListHolds(m_fupReorgTasks, task);
}

void ScenSide::AddDelayTask(ScenTask* task)
{
    AddOnce(m_delayTasks, task);
    SetChanged();
}

void ScenSide::RemoveDelayTask(const ScenTask* task)
{
    RemoveFirst(m_delayTasks, task);
    SetChanged();
}

bool ScenSide::HasDelayTask(const ScenTask* task) const
{
    return ListHolds(m_delayTasks, task);
}

// ---------------------------------------------------------------- objectives

void ScenSide::RemoveVictoryCondition(ScenVictoryCondition* condition)
{
    for (auto it = m_victoryConditions.begin(); it != m_victoryConditions.end(); ++it) {
        if (*it == condition) {
            // A null argument matches an empty entry, which has no side to clear. An objective
            // that is not in this list keeps its side.
            if (condition)
                condition->SetSide(nullptr);
            m_victoryConditions.erase(it);
            SetChanged();
            return;
        }
    }
}

// The whole list is walked and the last match wins: if the first and third objectives both name
// the task, the third is returned. Stopping at the first match would change the answer. A null
// task matches an objective that has no task.
ScenVictoryCondition* ScenSide::FindVictoryConditionForTask(const ScenTask* task) const
{
    ScenVictoryCondition* found = nullptr;
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        ScenVictoryCondition* condition = entry.Get();
        if (condition && condition->GetTask() == task)
            found = condition;
    }
    return found;
}

bool ScenSide::IsTaskObjectiveScoring(const ScenTask* task) const
{
    const ScenVictoryCondition* condition = FindVictoryConditionForTask(task);
    return condition && condition->HasPoints();
}

bool ScenSide::IsActiveObjectivePursued() const
{
    const ZRDateTime now = ScenarioNow();
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        const ScenVictoryCondition* condition = entry.Get();
        const ScenTask* task = condition ? condition->GetTask() : nullptr;
        // The task test must stay first: a task can only have come from a non-null condition, so
        // the later tests may use both.
        if (!task || condition->GetPointsRemaining() == 0 || condition->IsAchieved() || !IsRunningAt(*task, now))
            continue;
        std::vector<ScenMissionPlan*> plans;
        condition->CollectObjectivePlans(plans);
        // One current plan on one open objective settles the answer for the whole side.
        for (const ScenMissionPlan* plan : plans)
            if (plan->GetStatus() == ScenMissionPlan::kCurrent)
                return true;
    }
    return false;
}

bool ScenSide::DoAllTasksHaveObjectives() const
{
    // Equal counts are required as well as a match for each task: three tasks and four objectives
    // fail even if every task has its own. With both lists empty the answer is true.
    if (m_victoryConditions.size() != m_tasks.size())
        return false;
    for (const CPodIDPtr<ScenTask>& entry : m_tasks)
        if (!FindVictoryConditionForTask(entry.Get()))
            return false;
    return true;
}

bool ScenSide::CollectLinkPartners(const ScenVictoryCondition* condition,
                                   std::vector<ScenVictoryCondition*>& out) const
{
    // Group 0 means not linked. Without this test all unlinked objectives would be taken as
    // partners of each other.
    if (!condition || condition->GetLinkGroup() == 0)
        return false;
    bool found = false;
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        ScenVictoryCondition* other = entry.Get();
        if (other && other != condition && other->GetLinkGroup() == condition->GetLinkGroup()) {
            // Partners are appended without clearing the list, and the condition itself is left
            // out. The result tells whether this call added any.
            out.push_back(other);
            found = true;
        }
    }
    return found;
}

// Unlike CollectLinkPartners, this takes every member of the group and does not refuse group 0,
// which yields the unlinked objectives.
bool ScenSide::CollectLinkGroup(int32_t group, std::vector<ScenVictoryCondition*>& out) const
{
    bool found = false;
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        ScenVictoryCondition* condition = entry.Get();
        if (condition && condition->GetLinkGroup() == group) {
            out.push_back(condition);
            found = true;
        }
    }
    return found;
}

int ScenSide::GetLinkGroupOccupationAchieved(const ScenVictoryCondition* condition) const
{
    if (!condition)
        return 0;
    // Starts from the objective's own points, so one without partners returns just those. The
    // group's best is taken, not its sum: 30 and 50 give 50.
    int best = condition->GetOccupationPointsAchieved();
    std::vector<ScenVictoryCondition*> partners;
    CollectLinkPartners(condition, partners);
    for (const ScenVictoryCondition* partner : partners)
        best = std::max(best, partner->GetOccupationPointsAchieved());
    return best;
}

int ScenSide::GetLinkGroupCompletionAchieved(const ScenVictoryCondition* condition) const
{
    if (!condition)
        return 0;
    // Works as for occupation: linked objectives are not added together.
    int best = condition->GetCompletionPointsAchieved();
    std::vector<ScenVictoryCondition*> partners;
    CollectLinkPartners(condition, partners);
    for (const ScenVictoryCondition* partner : partners)
        best = std::max(best, partner->GetCompletionPointsAchieved());
    return best;
}

// -------------------------------------------------------------- link groups

void ScenSide::ClearLinkCounts()
{
    // Flags of unlinked objectives are left as they are; MayCountLinked turns those objectives
    // away before it looks at any flag.
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions)
        if (ScenVictoryCondition* condition = entry.Get(); condition && condition->IsLinked())
            condition->SetCountedThisPass(false);
}

bool ScenSide::MayCountLinked(const ScenVictoryCondition* condition) const
{
    if (!condition || !condition->IsLinked())
        return false;
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        const ScenVictoryCondition* other = entry.Get();
        // Only the other members' flags are tested. An objective that is itself already counted
        // still gets true here.
        if (other && other != condition && other->GetLinkGroup() == condition->GetLinkGroup() &&
            other->IsCountedThisPass())
            return false;
    }
    return true;
}

void ScenSide::EqualiseLinkGroup(ScenVictoryCondition* condition)
{
    std::vector<ScenVictoryCondition*> partners;
    // This also turns away a null condition, for which CollectLinkPartners returns false, so the
    // reads below need no test of their own.
    if (!CollectLinkPartners(condition, partners))
        return;
    auto isExit = [](const ScenVictoryCondition* c) { return c->IsExit(); };
    int32_t completion = condition->GetCompletionPoints();
    int32_t occupation = condition->GetOccupationPoints();
    int32_t personnel = condition->GetExitPersonnelTarget();
    int32_t armour = condition->GetExitArmourTarget();
    int32_t bombard = condition->GetExitBombardTarget();
    int32_t exitedPersonnel = condition->GetExitedPersonnel();
    int32_t exitedArmour = condition->GetExitedArmour();
    int32_t exitedBombard = condition->GetExitedBombard();
    CPodFloat earned = condition->GetCompletionEarned();
    // The highest of each figure is found before anything is written. With 40 on the condition and
    // 10 and 25 on its partners, both partners end at 40.
    for (const ScenVictoryCondition* partner : partners) {
        completion = std::max(completion, partner->GetCompletionPoints());
        occupation = std::max(occupation, partner->GetOccupationPoints());
        // A partner that is not an exit objective neither adds to the exit figures nor receives
        // them.
        if (!isExit(partner))
            continue;
        personnel = std::max(personnel, partner->GetExitPersonnelTarget());
        armour = std::max(armour, partner->GetExitArmourTarget());
        bombard = std::max(bombard, partner->GetExitBombardTarget());
        exitedPersonnel = std::max(exitedPersonnel, partner->GetExitedPersonnel());
        exitedArmour = std::max(exitedArmour, partner->GetExitedArmour());
        exitedBombard = std::max(exitedBombard, partner->GetExitedBombard());
        earned = std::max(earned, partner->GetCompletionEarned());
    }
    for (ScenVictoryCondition* partner : partners) {
        partner->SetCompletionPoints(completion);
        partner->SetOccupationPoints(occupation);
        if (!isExit(partner))
            continue;
        partner->SetExitPersonnelTarget(personnel);
        partner->SetExitArmourTarget(armour);
        partner->SetExitBombardTarget(bombard);
        partner->SetExitedPersonnel(exitedPersonnel);
        partner->SetExitedArmour(exitedArmour);
        partner->SetExitedBombard(exitedBombard);
        partner->SetCompletionEarned(earned);
    }
}

// True only if the running objectives with points have at least one plan between them and every
// such plan is abandoned. With no plans at all the answer is false.
bool ScenSide::AreActiveObjectivePlansAbandoned() const
{
    const ZRDateTime now = ScenarioNow();
    bool result = false;
    for (const CPodIDPtr<ScenTask>& entry : m_tasks) {
        const ScenTask* task = entry.Get();
        // A null task must not reach the lookup, where it would match an objective without a task.
        const ScenVictoryCondition* condition = task ? FindVictoryConditionForTask(task) : nullptr;
        if (!condition || !condition->HasPoints() || !IsRunningAt(*task, now))
            continue;
        std::vector<ScenMissionPlan*> plans;
        condition->CollectObjectivePlans(plans);
        if (!plans.empty())
            result = true;
        // A single plan in another state decides the answer, whatever was found before.
        for (const ScenMissionPlan* plan : plans)
            if (plan->GetStatus() != ScenMissionPlan::kAbandoned)
                return false;
    }
    return result;
}
