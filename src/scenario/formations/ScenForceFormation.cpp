/*
 * Keeps a formation's stored state and the links between it, its sub-groups and the tasks and
 * plans that name them. Sub-groups are listed by id pointers, and most work runs over the list of
 * loaded pointers from LoadSubGroups, so entries that name nothing drop out. Deletion goes through
 * DeleteSubGroupList, which gathers the naming tasks first, then detaches and deletes each
 * sub-group in turn. Removing a force group instead walks its units with
 * RemoveFGFromFormationFunction, which deletes a sub-group only once it is empty.
 */
#include "scenario/formations/ScenForceFormation.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenForceFormation, CPodPersistent)

namespace {

// Data versions at which the stored form grew.
constexpr int32_t kVersionColumnOrder = 149;
constexpr int32_t kVersionColumnComplete = 152;
constexpr int32_t kVersionScaleFactors = 154;

// The objective and mission tasks of each mission plan of the unit's op plan
// forget the formation and the sub-group; the first plan task that names the
// sub-group forgets it and its route.
void DetachFromPlans(ScenRealForce* unit, const ScenForceFormation* formation, const ScenFormationSubGroup* subGroup)
{
    // The unit's own record of the sub-group that holds it goes too.
    if (ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
        scheduling && subGroup && scheduling->GetFormationSubGroup() == subGroup)
        scheduling->SetFormationSubGroup(nullptr);
    ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
    if (!opPlan)
        return;
    for (const auto& planRef : opPlan->GetMissionPlans()) {
        ScenMissionPlan* plan = planRef.Get();
        if (!plan)
            continue;
        for (ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()}) {
            if (!task)
                continue;
            // A null formation, as passed when single units are removed, leaves the task's
            // formation in place and clears only the sub-group.
            if (formation && task->GetFormation() == formation)
                task->SetFormation(nullptr);
            if (task->GetFormationSubGroup() == subGroup)
                task->SetFormationSubGroup(nullptr);
        }
        for (const auto& taskRef : plan->GetPlanTasks()) {
            ScenTask* task = taskRef.Get();
            if (task && task->GetFormationSubGroup() == subGroup) {
                task->SetFormationSubGroup(nullptr);
                task->ClearRoute();
                // Only the first match is handled here; DeleteSubGroupList goes on to the
                // remaining tasks that name the sub-group.
                break;
            }
        }
    }
}

} // namespace

ScenForceFormation::ScenForceFormation() = default;

ScenForceFormation::~ScenForceFormation() = default;

// The order of the transfers is the stored layout, so a new field needs a version of its own and
// belongs at the end. Data of version 150, for example, has the column order and task, while the
// complete flag and both factors keep the values they had before the call.
void ScenForceFormation::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    archive.TransferAsByte(m_formationType);
    archive.TransferObject(m_subGroups);
    archive.Transfer(m_frontage);
    archive.Transfer(m_forwardExtent);
    archive.Transfer(m_depth);
    archive.Transfer(m_slowestSpeed[0]);
    archive.Transfer(m_slowestSpeed[1]);
    // The column order comes before the task although the task is the older member.
    if (version >= kVersionColumnOrder) {
        archive.TransferObject(m_columnOrder);
        archive.TransferObject(m_task);
    }
    if (version >= kVersionColumnComplete)
        archive.Transfer(m_columnOrderComplete);
    if (version >= kVersionScaleFactors) {
        archive.Transfer(m_frontageMod);
        archive.Transfer(m_depthMod);
    }
}

void ScenForceFormation::Delete()
{
    DeleteSubGroups();
    ClearColumnOrder();
    m_task.Set(nullptr);
    // Leaving the database comes last, so nothing here touches the formation afterwards.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

// ----------------------------------------------------------------- accessors

ScenTask* ScenForceFormation::GetTask() const
{
    return m_task.Get();
}

void ScenForceFormation::SetType(int formationType)
{
    m_formationType = formationType;
    SetChanged();
}

// Neither looks for duplicates nor sets the sub-group's link back to this formation; CopyTo sets
// that link itself.
void ScenForceFormation::AddSubGroup(ScenFormationSubGroup* subGroup)
{
    m_subGroups.push_back(CPodIDPtr<ScenFormationSubGroup>(subGroup));
    SetChanged();
}

void ScenForceFormation::SetFrontage(int frontage)
{
    m_frontage = frontage;
    SetChanged();
}

void ScenForceFormation::SetForwardExtent(int forwardExtent)
{
    m_forwardExtent = forwardExtent;
    SetChanged();
}

void ScenForceFormation::SetDepth(int depth)
{
    m_depth = depth;
    SetChanged();
}

void ScenForceFormation::SetSlowestSpeeds(CPodFloat first, CPodFloat second)
{
    m_slowestSpeed[0] = first;
    m_slowestSpeed[1] = second;
    SetChanged();
}

void ScenForceFormation::SetFrontageMod(CPodFloat mod)
{
    m_frontageMod = mod;
    SetChanged();
}

void ScenForceFormation::SetDepthMod(CPodFloat mod)
{
    m_depthMod = mod;
    SetChanged();
}

void ScenForceFormation::SetTask(ScenTask* task)
{
    m_task.Set(task);
    SetChanged();
}

ScenFormationSubGroup* ScenForceFormation::FindSubGroupByRole(int role) const
{
    for (const auto& entry : m_subGroups)
        if (ScenFormationSubGroup* group = entry.Get(); group && group->GetRole() == role)
            return group;
    return nullptr;
}

void ScenForceFormation::RemoveSubGroup(const ScenFormationSubGroup* subGroup)
{
    for (auto it = m_subGroups.begin(); it != m_subGroups.end(); ++it) {
        if (it->Get() == subGroup) {
            // Erasing invalidates the iterator, so the loop has to end here.
            m_subGroups.erase(it);
            break;
        }
    }
    SetChanged();
}

// The result is a snapshot, so a caller may take entries out of m_subGroups while walking it, as
// Process does. Its raw pointers keep nothing alive: a caller that deletes sub-groups must hold
// them by CPodPtr as well.
std::vector<ScenFormationSubGroup*> ScenForceFormation::LoadSubGroups() const
{
    std::vector<ScenFormationSubGroup*> groups;
    groups.reserve(m_subGroups.size());
    for (const auto& entry : m_subGroups)
        if (ScenFormationSubGroup* group = entry.Get())
            groups.push_back(group);
    return groups;
}

// ----------------------------------------------------------------- deletion

void ScenForceFormation::DeleteSubGroupList(const std::vector<ScenFormationSubGroup*>& groups,
                                            const ScenForceFormation* formation, bool detachPlans)
{
    if (groups.empty())
        return;
    // The tasks that name the sub-groups, each in key order. Nothing below ever
    // gives a task a sub-group, so these are all the tasks that can still name
    // one when its turn comes.
    ScenTask::NamersBySubGroup namedBy;
    // Makes an empty entry for each sub-group before the search, so one that no task names still
    // has a list to hand on.
    for (ScenFormationSubGroup* group : groups)
        namedBy[group];
    // The first sub-group's database stands for all of them; without one the lists stay empty.
    if (CPodDatabase* database = groups.front()->GetDatabase())
        ScenTask::FindNamersOfSubGroups(*database, namedBy);
    for (ScenFormationSubGroup* group : groups) {
        const std::vector<ScenTask*>& tasks = namedBy[group];
        if (detachPlans) {
            if (ScenRealForce* root = group->GetRootForce()) {
                DetachFromPlans(root, formation, group);
                for (ScenTask* task : tasks) {
                    // DetachFromPlans may have cleared this link already, so it is tested again.
                    // An objective or mission task cleared there is passed over, and its route is
                    // not cleared here.
                    if (task->GetFormationSubGroup() == group) {
                        task->SetFormationSubGroup(nullptr);
                        task->ClearRoute();
                    }
                }
            }
        }
        group->DeleteNamedBy(tasks);
    }
}

void ScenForceFormation::DeleteSubGroups()
{
    // Each sub-group is kept alive while it is detached and deleted.
    std::vector<CPodPtr<ScenFormationSubGroup>> held;
    const std::vector<ScenFormationSubGroup*> groups = LoadSubGroups();
    for (ScenFormationSubGroup* group : groups)
        held.emplace_back(group);
    DeleteSubGroupList(groups, this, true);
    m_subGroups.clear();
    SetChanged();
}

void ScenForceFormation::Reset()
{
    // A new formation starts with 11 as well; it lies outside the types 1 to 9 that have a layout
    // builder.
    m_formationType = 11;
    std::vector<CPodPtr<ScenFormationSubGroup>> held;
    const std::vector<ScenFormationSubGroup*> groups = LoadSubGroups();
    for (ScenFormationSubGroup* group : groups)
        held.emplace_back(group);
    // Unlike DeleteSubGroups, this does not detach the plans first; the naming tasks are still
    // handed to each sub-group's deletion.
    DeleteSubGroupList(groups, this, false);
    m_subGroups.clear();
    m_frontage = 0;
    m_forwardExtent = 0;
    m_depth = 0;
    m_slowestSpeed[0] = CPodFloat();
    m_slowestSpeed[1] = CPodFloat();
    m_task.Set(nullptr);
    // The flag falls although the column order itself stays in the list.
    m_columnOrderComplete = false;
    m_frontageMod = CPodFloat(1);
    m_depthMod = CPodFloat(1);
    SetChanged();
}

// ------------------------------------------------------------ copy, compare

void ScenForceFormation::CopyTo(ScenForceFormation& destination, ScenTask* task) const
{
    // Copying onto itself would empty the source through Reset before anything was read.
    if (&destination == this)
        return;
    destination.Reset();
    destination.m_formationType = m_formationType;
    CPodDatabase* database = GetDatabase();
    for (ScenFormationSubGroup* group : LoadSubGroups()) {
        CPodPtr<ScenFormationSubGroup> copy(new ScenFormationSubGroup());
        // The copy joins the source's database, not the destination's, before the id pointer to it
        // is made.
        if (database)
            database->Add(copy.Get());
        group->CopyTo(*copy);
        // The copy has to name the formation it now belongs to rather than the source.
        copy->SetFormation(&destination);
        destination.m_subGroups.push_back(CPodIDPtr<ScenFormationSubGroup>(copy.Get()));
    }
    destination.m_frontage = m_frontage;
    destination.m_forwardExtent = m_forwardExtent;
    destination.m_depth = m_depth;
    destination.m_slowestSpeed[0] = m_slowestSpeed[0];
    destination.m_slowestSpeed[1] = m_slowestSpeed[1];
    // The caller's task is used, which may differ from the source's own or be null.
    destination.m_task.Set(task);
    // Needed because Reset left the destination's old column order standing.
    CopyColumnOrder(destination);
    destination.m_columnOrderComplete = m_columnOrderComplete;
    destination.m_frontageMod = m_frontageMod;
    destination.m_depthMod = m_depthMod;
    destination.SetChanged();
}

// Type, extents and speeds are compared first, then the sub-groups. These are matched by the force
// they hold and not by position, so a different list order does not matter. The task, the column
// order and the two factors take no part.
bool ScenForceFormation::IsEquivalent(const ScenForceFormation& other) const
{
    if (m_formationType != other.m_formationType || m_frontage != other.m_frontage ||
        m_forwardExtent != other.m_forwardExtent || m_depth != other.m_depth ||
        m_slowestSpeed[0] != other.m_slowestSpeed[0] || m_slowestSpeed[1] != other.m_slowestSpeed[1])
        return false;
    const std::vector<ScenFormationSubGroup*> others = other.LoadSubGroups();
    for (ScenFormationSubGroup* group : LoadSubGroups()) {
        ScenRealForce* root = group->GetRootForce();
        bool found = false;
        for (ScenFormationSubGroup* candidate : others) {
            if (!candidate->Contains(root))
                continue;
            // Every candidate that holds the root force must be equivalent; one good match does
            // not make up for a bad one.
            if (!candidate->IsEquivalent(*group))
                return false;
            found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

// ------------------------------------------------------------------ removal

bool ScenForceFormation::RemoveForceGroup(ScenForceGroup& group, bool guardsOnly)
{
    // Collects the result over the whole walk, while the units are removed during it.
    RemoveFGFromFormationFunction function(group, *this, guardsOnly);
    // The walk must not run over a tree that the removal changes: when the
    // group is one of the sub-groups, walk a copy of it.
    bool own = false;
    // Compares addresses, so a separate group holding the same units is walked directly.
    for (const auto& entry : m_subGroups)
        own = own || entry.Get() == &group;
    if (own) {
        ScenForceGroup copy;
        group.CopyTo(copy);
        copy.Apply(function);
    } else {
        group.Apply(function);
    }
    return function.GetResult();
}

// Takes one visited unit out of each sub-group that holds it. The return value is false even after
// a removal; the outcome is kept in m_result, which is never set back to false.
bool RemoveFGFromFormationFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (!force)
        return false;
    for (ScenFormationSubGroup* group : m_formation.LoadSubGroups()) {
        if (!group->Contains(force))
            continue;
        // Keeps the sub-group alive through its removal from the list and its deletion below.
        CPodPtr<ScenFormationSubGroup> held(group);
        // RemoveGroup takes a group, so the unit is wrapped as the root of a temporary one.
        ScenForceGroup single;
        single.SetRootForce(force);
        group->RemoveGroup(single);
        DetachFromPlans(force, nullptr, group);
        if (group->HasRootForce())
            m_result = true;
        if (!group->HasRootForce()) {
            // With guardsOnly an emptied filler leaves m_result as it was, yet it is removed and
            // deleted like any other; without guardsOnly it counts as a change.
            if (!m_guardsOnly || group->IsGuard(false))
                m_result = true;
            // Dropped from the list before the deletion, so the formation never lists a deleted
            // sub-group.
            m_formation.RemoveSubGroup(group);
            group->Delete();
        }
    }
    return false;
}

bool ScenForceFormation::AreSubGroupsInPlace(const ScenTask& bossTask, bool skipRearGuard) const
{
    int counted = 0;
    for (const auto& ref : m_subGroups) {
        const ScenFormationSubGroup* subGroup = ref.Get();
        // Entries that name nothing are passed over without counting, so they neither help nor
        // spoil the answer.
        if (!subGroup || (skipRearGuard && subGroup->GetRole() == 2))
            continue;
        ++counted;
        // The sub-group's force carries out its part as a mission of its
        // own under the boss task; it is in place on that mission's point.
        const ScenRealForce* force = subGroup->GetRootForce();
        const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
        const ScenMissionPlan* plan = opPlan ? opPlan->FindByBossTask(&bossTask) : nullptr;
        const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
        // A sub-group without a force, op plan, matching plan or mission task counts as not in
        // place. A mission found implies a force, so the force needs no test of its own here.
        if (!mission || force->GetLocation() != mission->GetLocation())
            return false;
    }
    // If the rear guard is the only sub-group and is skipped, counted stays 0 and the answer is
    // false.
    return counted > 0;
}
