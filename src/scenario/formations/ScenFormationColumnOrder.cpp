// The march order of a formation's units and the queries that follow it up and
// down nested formations.
#include <vector>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Tolerates a null task and a task without a plan, so callers can pass on whatever they hold.
bool HasBossTask(const ScenTask* task)
{
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    return plan && plan->GetBossTask();
}

// Skips null units, so a missing headquarters or root leaves no gap in the order.
void Append(ScenForceFormation::ColumnOrder& order, ScenRealForce* unit)
{
    if (unit)
        order.push_back(CPodIDPtr<ScenRealForce>(unit));
}

} // namespace

// Finds the formation one level up through the sub-group that this formation's task fills. There
// is none unless the task's plan has a boss task. The out parameter is written only when a
// superior is found, so callers must initialise it.
ScenForceFormation* ScenForceFormation::GetSuperiorFormation(ScenFormationSubGroup** superiorSubGroup) const
{
    ScenTask* task = GetTask();
    if (!HasBossTask(task))
        return nullptr;
    ScenFormationSubGroup* group = task->GetFormationSubGroup();
    ScenForceFormation* superior = group ? group->GetOwnerFormation() : nullptr;
    if (superior && superiorSubGroup)
        *superiorSubGroup = group;
    return superior;
}

void ScenForceFormation::SetColumnOrderComplete(bool complete)
{
    m_columnOrderComplete = complete;
    SetChanged();
}

void ScenForceFormation::CopyColumnOrder(ScenForceFormation& other) const
{
    // Copying onto itself would clear the list before it could be read.
    if (&other == this)
        return;
    other.m_columnOrder.clear();
    for (const auto& unit : m_columnOrder)
        other.m_columnOrder.push_back(unit);
}

int ScenForceFormation::GetColumnIndex(const ScenRealForce* unit) const
{
    // Entries are ID pointers that may resolve to null. Refusing a null unit here keeps it from
    // matching such an entry.
    if (!unit)
        return -1;
    for (size_t i = 0; i < m_columnOrder.size(); ++i)
        if (m_columnOrder[i].Get() == unit)
            return static_cast<int>(i);
    return -1;
}

// The index is unsigned, so a -1 from GetColumnIndex turns into a very large number and gives
// null.
ScenRealForce* ScenForceFormation::GetColumnUnit(uint32_t index) const
{
    return index < m_columnOrder.size() ? m_columnOrder[index].Get() : nullptr;
}

ScenFormationSubGroup* ScenForceFormation::FindSubGroupOfUnit(const ScenRealForce* unit) const
{
    for (ScenFormationSubGroup* group : LoadSubGroups())
        if (group->Contains(unit))
            return group;
    return nullptr;
}

// Returns the stored neighbour in front, so the answer holds only while the sub-groups are in
// march order. The advance guard, the first sub-group and one that isn't in this formation all
// give null.
ScenFormationSubGroup* ScenForceFormation::GetPrecedingSubGroup(const ScenFormationSubGroup* subGroup) const
{
    if (!subGroup || subGroup->GetRole() == kRoleAdvanceGuard)
        return nullptr;
    ScenFormationSubGroup* previous = nullptr;
    for (ScenFormationSubGroup* group : LoadSubGroups()) {
        if (group == subGroup)
            return previous;
        previous = group;
    }
    return nullptr;
}

// Depends on the leading guards being stored ahead of the rest, as the sort in BuildColumnOrder is
// meant to leave them: it returns the sub-group just before the first that isn't a leading guard.
ScenFormationSubGroup* ScenForceFormation::GetLastLeadingGuard() const
{
    ScenFormationSubGroup* previous = nullptr;
    for (ScenFormationSubGroup* group : LoadSubGroups()) {
        if (!group->IsLeadingGuard())
            return previous;
        previous = group;
    }
    return nullptr;
}

ScenFormationSubGroup* ScenForceFormation::GetFirstFollowingSubGroup() const
{
    for (ScenFormationSubGroup* group : LoadSubGroups())
        if (!group->IsLeadingGuard())
            return group;
    return nullptr;
}

// Sorts the sub-groups into march order and flattens them into one list of units, headquarters
// included. If every sub-group could give a definite order, the units are then linked, each to the
// one ahead. Formations below should be built first, since their lists are copied in.
void ScenForceFormation::BuildColumnOrder()
{
    m_columnOrder.clear();
    std::vector<CPodIDPtr<ScenFormationSubGroup>> entries(m_subGroups.begin(), m_subGroups.end());
    MarchOrderLess less{this};
    StableMergeSort(entries, [&less](const CPodIDPtr<ScenFormationSubGroup>& a,
                                     const CPodIDPtr<ScenFormationSubGroup>& b) {
        ScenFormationSubGroup* ga = a.Get();
        ScenFormationSubGroup* gb = b.Get();
        // An entry that names nothing goes before nothing and nothing before it.
        return ga && gb && less(ga, gb);
    });
    // The sorted order is written back and not just used here, because the neighbour and guard
    // queries read the stored sequence.
    m_subGroups.assign(entries.begin(), entries.end());
    SetChanged();

    // These types get no unit list, but their sub-groups have been sorted all the same.
    if (m_formationType == 0 || m_formationType == 10 || m_formationType == 11 || m_formationType == 12)
        return;

    ScenTask* task = GetTask();
    ScenRealForce* headquarters = task ? task->GetForce() : nullptr;
    bool headquartersAdded = false;
    bool complete = true;
    for (ScenFormationSubGroup* group : LoadSubGroups()) {
        // The headquarters marches behind the leading guards and ahead of the first other
        // sub-group: with guards A and B and a following sub-group C, the order is A, B,
        // headquarters, C.
        if (!headquartersAdded && !group->IsLeadingGuard()) {
            Append(m_columnOrder, headquarters);
            headquartersAdded = true;
        }
        if (group->IsSingleUnit()) {
            Append(m_columnOrder, group->GetRootForce());
            continue;
        }
        ScenRealForce* root = group->GetRootForce();
        ScenTask* own = root ? root->GetCurrentTask() : nullptr;
        // The root unit's task may have moved on to something else. Its formation is used only if
        // the task still fills this very sub-group and its plan has a boss task.
        ScenForceFormation* nested = own && own->GetFormationSubGroup() == group && HasBossTask(own)
                                         ? own->GetFormation()
                                         : nullptr;
        // A formation that names itself below (a damaged chain) has no order to lend.
        if (nested && nested != this && nested->IsColumnOrderComplete()) {
            // The nested units are copied in one by one, so this list is flat and goes out of date
            // when the nested order changes. That is why Build rebuilds the superiors afterwards.
            for (const auto& unit : nested->m_columnOrder)
                m_columnOrder.push_back(unit);
            continue;
        }
        // With no nested order to borrow, the units are added as collected. That sequence is not a
        // real march order, so the whole column is marked incomplete and later queries work by
        // sub-group instead of by index.
        std::vector<CPodPtr<ScenRealForce>> units;
        CollectForceGroupUnits(*group, units);
        for (const auto& unit : units)
            Append(m_columnOrder, unit.Get());
        complete = false;
    }
    // Reached when there are no sub-groups or only leading guards; the headquarters then closes
    // the column.
    if (!headquartersAdded)
        Append(m_columnOrder, headquarters);
    SetColumnOrderComplete(complete);
    // An incomplete order changes no links, so units keep whatever unit ahead they had before.
    if (!complete || m_columnOrder.empty())
        return;

    ScenRealForce* previous = nullptr;
    // The head of this column follows the unit that the superior formation places ahead of it. The
    // call starts at depth 2 because this formation is already the first level of the chain.
    if (ScenForceFormation* superior = GetSuperiorFormation())
        previous = superior->GetUnitAhead(m_columnOrder.front().Get(), 2);
    // With a superior unit S and a column A, B, C, A is set to follow S, B to follow A and C to
    // follow B. Without a superior, A gets null. Entries that no longer resolve are passed over,
    // so the next unit links to the last one found.
    for (const auto& entry : m_columnOrder) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        unit->SetUnitAhead(previous);
        previous = unit;
    }
}

ScenRealForce* ScenForceFormation::GetUnitAhead(const ScenRealForce* unit) const
{
    return GetUnitAhead(unit, 1);
}

// Looks in this column first and asks the superior formation only when the unit stands at the
// head.
ScenRealForce* ScenForceFormation::GetUnitAhead(const ScenRealForce* unit, int depth) const
{
    // The depth limit ends the climb even if damaged formations name each other as superiors in a
    // circle.
    auto goUp = [&]() -> ScenRealForce* {
        ScenForceFormation* superior = depth < kMaxChain ? GetSuperiorFormation() : nullptr;
        return superior ? superior->GetUnitAhead(unit, depth + 1) : nullptr;
    };
    const int index = m_columnOrderComplete ? GetColumnIndex(unit) : -1;
    if (index > 0)
        return m_columnOrder[index - 1].Get();
    if (index == 0)
        return goUp();
    // Reached when the order is incomplete or the unit isn't in it. The answer is then
    // approximate: the tail of the last leading guard, or failing that the superior's answer.
    if (ScenFormationSubGroup* guard = GetLastLeadingGuard())
        return guard->GetColumnTail(depth);
    return goUp();
}

bool ScenForceFormation::HasUnitAhead(const ScenRealForce* unit) const
{
    return HasUnitAhead(unit, 1);
}

// Follows the same upward path as GetUnitAhead but needs only a yes or no, so an incomplete order
// can often be settled from the position of the sub-group alone.
bool ScenForceFormation::HasUnitAhead(const ScenRealForce* unit, int depth) const
{
    auto goUp = [&]() -> bool {
        ScenForceFormation* superior = depth < kMaxChain ? GetSuperiorFormation() : nullptr;
        return superior && superior->HasUnitAhead(unit, depth + 1);
    };
    if (m_columnOrderComplete)
        return GetColumnIndex(unit) != 0 || goUp();
    ScenFormationSubGroup* group = FindSubGroupOfUnit(unit);
    if (!group)
        return GetLastLeadingGuard() != nullptr || goUp();
    // A sub-group behind another has that one ahead of it, and the first sub-group after the
    // leading guards has the headquarters ahead of it even when there are no guards.
    if (GetPrecedingSubGroup(group) || group == GetFirstFollowingSubGroup())
        return true;
    // The sub-group is now known to lead this column. A single unit, or a sub-group without an
    // order of its own, leaves the question to the superior formation.
    if (group->IsSingleUnit() || !group->HasColumnOrder())
        return goUp();
    // The root unit's own task names the sub-group and its formation's order is complete.
    ScenForceFormation* nested = group->GetRootForce()->GetCurrentTask()->GetFormation();
    return nested->GetColumnIndex(unit) != 0 || goUp();
}

ScenRealForce* ScenForceFormation::GetLastColumnUnit() const
{
    return GetLastColumnUnit(1);
}

// A complete order gives its last entry directly; otherwise the tail is sought in the last stored
// sub-group.
ScenRealForce* ScenForceFormation::GetLastColumnUnit(int depth) const
{
    if (m_columnOrderComplete)
        return m_columnOrder.empty() ? nullptr : m_columnOrder.back().Get();
    const std::vector<ScenFormationSubGroup*> groups = LoadSubGroups();
    // If nothing follows the leading guards, the headquarters is the last to march, matching where
    // BuildColumnOrder puts it.
    if (groups.empty() || groups.back()->IsLeadingGuard()) {
        ScenTask* task = GetTask();
        return task ? task->GetForce() : nullptr;
    }
    return groups.back()->GetColumnTail(depth);
}

bool ScenForceFormation::IsColumnHead(const ScenFormationSubGroup* subGroup) const
{
    return IsColumnHead(subGroup, 1);
}

// Tells whether a sub-group leads the whole nested column and not just its own formation.
// Formation types other than 1 and 3 have no head in this sense.
bool ScenForceFormation::IsColumnHead(const ScenFormationSubGroup* subGroup, int depth) const
{
    if (!subGroup || (m_formationType != 1 && m_formationType != 3))
        return false;
    const int role = subGroup->GetRole();
    if (role != kRoleAdvanceGuard && role != kRoleMainGuard)
        return false;
    // A main guard leads only when no sub-group is stored before it; behind an advance guard it
    // does not.
    if (role == kRoleMainGuard && GetPrecedingSubGroup(subGroup))
        return false;
    ScenFormationSubGroup* superiorGroup = nullptr;
    ScenForceFormation* superior = GetSuperiorFormation(&superiorGroup);
    if (!superior)
        return true;
    // Leading here is not enough when there is a superior: the sub-group that this formation fills
    // must lead there as well, and so on up to the top. Reaching the depth limit gives false.
    return depth < kMaxChain && superior->IsColumnHead(superiorGroup, depth + 1);
}

// True only if there is at least one guard to check and each one stands exactly on its target. The
// first guard that fails ends the check.
bool ScenForceFormation::AreGuardsInPosition(const ScenTask* task, bool withoutRearGuard) const
{
    int count = 0;
    for (ScenFormationSubGroup* group : LoadSubGroups()) {
        if (!group->IsGuard(false) || (withoutRearGuard && group->GetRole() == kRoleRearGuard))
            continue;
        ++count;
        ScenRealForce* unit = group->GetRootForce();
        if (!unit)
            return false;
        // The target stays null unless the guard's plan serves the given task and its mission is
        // of the same type. A guard busy with something else therefore counts as out of position,
        // wherever it stands.
        ZRPoint<int32_t> target = ZRPoint<int32_t>::Null();
        ScenTask* current = unit->GetCurrentTask();
        ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
        ScenTask* missionTask = plan ? plan->GetMissionTask() : nullptr;
        if (task && plan && plan->GetBossTask() == task && missionTask && missionTask->GetType() == task->GetType())
            target = missionTask->GetLocation();
        if (target.IsNull() || target != unit->GetLocation())
            return false;
    }
    // Without this count a formation that has no guards would pass as having them all in place.
    return count > 0;
}
