/*
 * Keeps one unit's mission plans, the postponed ones, its force group and the current force group,
 * with the queries and clean-up that work on them. The mission plan list is the shared state:
 * lookups by task, the status counts and the rebuild of the current force group walk it in list
 * order, so that order decides which match wins. Entries are references that can yield null, and
 * the walks allow for that. Setters and list changes call SetChanged. Serialise and RepairOldPlans
 * belong together: what the first can't read from an older file, the second makes after loading.
 */
#include "ai/scheduling/ScenOpPlan.h"

#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenOpPlan, CPodPersistent)

namespace {

// The tests use "greater than", so each number is the last version without the field: a version
// 141 file has no postponed list and 142 has one; 143 has no current force group and 144 has one.
constexpr int32_t kVersionPostponed = 141;
constexpr int32_t kVersionCurrentGroup = 143;

// Gives the plans that can be resolved, in list order, and drops null entries. The counted
// pointers keep the plans alive while a caller deletes them, and the separate vector keeps its
// loop valid if m_missionPlans changes meanwhile.
std::vector<CPtr<ScenMissionPlan>> OpPlanLoaded(const ScenOpPlan::MissionPlanList& list)
{
    std::vector<CPtr<ScenMissionPlan>> plans;
    plans.reserve(list.size());
    for (const CPodIDPtr<ScenMissionPlan>& entry : list)
        if (ScenMissionPlan* plan = entry.Get())
            plans.emplace_back(plan);
    return plans;
}

} // namespace

// A new plan is stamped with the current game time instead of the header's zero; loading then
// overwrites it in Serialise.
ScenOpPlan::ScenOpPlan() : m_creationTime(scheduling::GameNow()) {}

ScenOpPlan::~ScenOpPlan() = default;

void ScenOpPlan::Serialise(CPodArchive& archive)
{
    // The order of these transfers is the file layout for reading and writing alike. A new field
    // needs its own version test, or older files would be read out of step.
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_force);
    archive.TransferObject(m_forceGroup);
    // An older file makes its current force group in the repair after loading.
    if (archive.GetVersion() > kVersionCurrentGroup)
        archive.TransferObject(m_currentForceGroup);
    archive.TransferObject(m_missionPlans);
    if (archive.GetVersion() > kVersionPostponed)
        archive.TransferObject(m_postponed);
    else if (archive.IsLoading())
        m_postponed.clear();
    archive.TransferObject(m_creationTime);
}

void ScenOpPlan::RepairOldPlans(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    // Data of version 144 or higher brought its own current force group in Serialise, so only 143
    // and lower go on.
    if (dataVersion > kVersionCurrentGroup)
        return;
    // The plans are gathered before anything is added, so the database isn't extended while the
    // iterator runs over it. Plans that already have a current force group are passed over, so a
    // second run doesn't replace it.
    std::vector<CPtr<ScenOpPlan>> plans;
    for (CPodClassIterator<ScenOpPlan> it(database); !it.AtEnd(); it.Next())
        if (ScenOpPlan* plan = it.Current(); plan && !plan->GetCurrentForceGroup())
            plans.emplace_back(plan);
    for (const CPtr<ScenOpPlan>& plan : plans) {
        const ScenRealForce* unit = plan->GetForce();
        // The new group goes into the unit's database if the unit has one, otherwise into the
        // plan's. With neither, the plan stays without a current force group.
        CPodDatabase* home = unit && unit->GetDatabase() ? unit->GetDatabase() : plan->GetDatabase();
        if (!home)
            continue;
        CPtr<ScenForceGroup> current(new ScenForceGroup());
        home->Add(current);
        // A plan without a force group still gets a current one, only with nothing copied into it.
        if (const ScenForceGroup* group = plan->GetForceGroup())
            group->CopyTo(*current);
        plan->SetCurrentForceGroup(current);
    }
}

void ScenOpPlan::Delete()
{
    // Holds a reference to this object until the end, because taking it out of the database at the
    // bottom may release the last other one.
    CPtr<ScenOpPlan> keep(this);
    ClearPostponedMissionPlans();
    // Runs over the copied list, so a deletion that takes entries off m_missionPlans doesn't
    // disturb the loop.
    for (const CPtr<ScenMissionPlan>& plan : OpPlanLoaded(m_missionPlans))
        plan->Delete();
    m_missionPlans.clear();
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    if (ScenForceGroup* group = GetCurrentForceGroup())
        group->Delete();
    // The references are cleared after the groups are deleted, so this plan no longer points at
    // them while it leaves the database.
    m_forceGroup.SetNull();
    m_currentForceGroup.SetNull();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenOpPlan::GetForce() const
{
    return m_force.Get();
}

void ScenOpPlan::SetForce(ScenRealForce* force)
{
    m_force.Set(force);
    SetChanged();
}

ScenForceGroup* ScenOpPlan::GetForceGroup() const
{
    return m_forceGroup.Get();
}

void ScenOpPlan::SetForceGroup(ScenForceGroup* group)
{
    m_forceGroup.Set(group);
    SetChanged();
}

ScenForceGroup* ScenOpPlan::GetCurrentForceGroup() const
{
    return m_currentForceGroup.Get();
}

void ScenOpPlan::SetCurrentForceGroup(ScenForceGroup* group)
{
    m_currentForceGroup.Set(group);
    SetChanged();
}

void ScenOpPlan::SetCreationTime(const ZRDateTime& time)
{
    m_creationTime = time;
    SetChanged();
}

void ScenOpPlan::AddMissionPlan(ScenMissionPlan* plan)
{
    if (!plan)
        return;
    // Duplicates aren't looked for: a plan added twice has two entries, and one call of
    // RemoveMissionPlan takes off just one of them.
    m_missionPlans.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    plan->SetOpPlan(this);
    SetChanged();
}

void ScenOpPlan::RemoveMissionPlan(const ScenMissionPlan* plan)
{
    // Only the entry goes: the plan isn't deleted, and its own reference to this operation plan is
    // not changed here.
    if (scheduling::EraseFirst(m_missionPlans, plan))
        SetChanged();
}

void ScenOpPlan::AddPostponedMissionPlan(ScenMissionPlan* plan)
{
    if (!plan)
        return;
    // Unlike AddMissionPlan, this leaves the plan's operation plan as it is; the list only notes
    // which plans are held back.
    m_postponed.push_back(CPodIDPtr<ScenMissionPlan>(plan));
    SetChanged();
}

void ScenOpPlan::RemovePostponedMissionPlan(const ScenMissionPlan* plan)
{
    if (scheduling::EraseFirst(m_postponed, plan))
        SetChanged();
}

bool ScenOpPlan::IsPostponed(const ScenMissionPlan* plan) const
{
    return scheduling::Holds(m_postponed, plan);
}

void ScenOpPlan::ClearPostponedMissionPlans()
{
    // Drops the entries without deleting the plans they refer to.
    m_postponed.clear();
    SetChanged();
}

void ScenOpPlan::CollectBossTasks(std::vector<CPodPtr<ScenTask>>& tasks) const
{
    tasks.clear();
    for (const CPodIDPtr<ScenMissionPlan>& entry : m_missionPlans) {
        const ScenMissionPlan* plan = entry.Get();
        if (ScenTask* boss = plan ? plan->GetBossTask() : nullptr)
            tasks.push_back(CPodPtr<ScenTask>(boss));
    }
}

ScenMissionPlan* ScenOpPlan::FindByBossTask(const ScenTask* task) const
{
    // Without this test a null task would match the first plan that has no boss task.
    if (!task)
        return nullptr;
    for (const auto& entry : m_missionPlans)
        if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetBossTask() == task)
            return plan;
    return nullptr;
}

ScenMissionPlan* ScenOpPlan::FindPlanForTask(const ScenTask* task) const
{
    if (!task)
        return nullptr;
    // The tolerance applies when either the task looked for or the plan's boss task is of the
    // player class. With an objective 300 away such a pair matches; for other classes only the
    // identical location does. At exactly 500 it still matches, as the test is "not farther than".
    // List order decides, so an earlier plan within reach wins over a later one at the exact
    // place.
    constexpr int32_t kPlayerReach = 500;
    const ZRPoint<int32_t> location = task->GetLocation();
    for (const auto& entry : m_missionPlans) {
        ScenMissionPlan* plan = entry.Get();
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        if (!objective || objective->GetType() != task->GetType())
            continue;
        const ZRPoint<int32_t> at = objective->GetLocation();
        if (at == location)
            return plan;
        const ScenTask* boss = plan->GetBossTask();
        const bool player = task->GetTaskClass() == kTaskClassPlayer || (boss && boss->GetTaskClass() == kTaskClassPlayer);
        if (player && !at.IsFartherThan(location, kPlayerReach))
            return plan;
    }
    return nullptr;
}

bool ScenOpPlan::HasMissionPlan(const ScenMissionPlan* plan) const
{
    return scheduling::Holds(m_missionPlans, plan);
}

int ScenOpPlan::CountCurrent() const
{
    int count = 0;
    for (const auto& entry : m_missionPlans)
        if (const ScenMissionPlan* plan = entry.Get(); plan && plan->GetStatus() == ScenMissionPlan::kCurrent)
            ++count;
    return count;
}

int ScenOpPlan::CountCurrentOrAbandoned() const
{
    int count = 0;
    for (const auto& entry : m_missionPlans)
        if (const ScenMissionPlan* plan = entry.Get();
            plan && (plan->GetStatus() == ScenMissionPlan::kCurrent || plan->GetStatus() == ScenMissionPlan::kAbandoned))
            ++count;
    return count;
}

bool ScenOpPlan::HasCurrentPlanFor(const ScenRealForce* unit) const
{
    // The plan's own unit is refused before the search, so its own current plans don't count here.
    if (!unit || unit == GetForce())
        return false;
    for (const auto& entry : m_missionPlans)
        if (const ScenMissionPlan* plan = entry.Get();
            plan && plan->GetStatus() == ScenMissionPlan::kCurrent && plan->GetPlanSubject() == unit)
            return true;
    return false;
}

bool ScenOpPlan::IsAssaultUnderway() const
{
    const ScenRealForce* unit = GetForce();
    for (const auto& entry : m_missionPlans) {
        const ScenMissionPlan* plan = entry.Get();
        if (!plan || plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        const ScenRealForce* subject = plan->GetPlanSubject();
        // A plan for the unit itself is asked directly. For another subject the plan's first task
        // is looked up as boss task in that subject's operation plan, and the mission plan found
        // there is asked instead. Missing links on the way count as no assault.
        if (subject == unit) {
            if (plan->IsAssaultUnderway())
                return true;
            continue;
        }
        const ScenTask* first = plan->GetPlanTasks().empty() ? nullptr : plan->GetPlanTasks().front().Get();
        const ScenOpPlan* subjectPlan = subject ? subject->GetOpPlan() : nullptr;
        const ScenMissionPlan* ordered = first && subjectPlan ? subjectPlan->FindByBossTask(first) : nullptr;
        if (ordered && ordered->IsAssaultUnderway())
            return true;
    }
    return false;
}

void ScenOpPlan::RebuildCurrentForceGroup()
{
    ScenRealForce* unit = GetForce();
    ScenForceGroup* current = GetCurrentForceGroup();
    const ScenForceGroup* group = GetForceGroup();
    if (!unit || !current)
        return;
    // Starts from the bare unit, so forces from an earlier build don't stay behind.
    current->Clear();
    current->SetRootForce(unit);
    const std::vector<CPtr<ScenMissionPlan>> plans = OpPlanLoaded(m_missionPlans);
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        if (plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        // Plans the unit carries out itself add their forces to the tree; those of other subjects
        // are grafted below the unit as whole groups.
        if (plan->GetPlanSubject() == unit)
            plan->AddCurrentForces(*current, unit);
        else if (const ScenForceGroup* total = plan->GetTotalForceGroup())
            current->GraftGroup(unit, *total);
    }
    if (!group || current->HasSameForces(*group))
        return;

    ScenForceGroup remainder;
    // The remainder is the larger tree less the smaller. With 4 nodes in the current group and 6
    // in the force group, it starts as the force group and loses what the current plans already
    // cover; equal counts go the same way.
    if (current->GetNodeCount() > group->GetNodeCount()) {
        current->CopyTo(remainder);
        remainder.RemoveGroup(*group);
    } else {
        group->CopyTo(remainder);
        remainder.RemoveGroup(*current);
    }
    // One walk: a plan that shares no force with the remainder leaves it as it was.
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        if (!remainder.HasRootForce())
            break;
        const int status = plan->GetStatus();
        const ScenForceGroup* total = plan->GetTotalForceGroup();
        if ((status != ScenMissionPlan::kAbandoned && status != ScenMissionPlan::kFuture) || !total ||
            !plan->GetPlanSubject() || !total->SharesForceWith(remainder))
            continue;
        // Each grafted group is also taken out of the remainder, so later plans are matched only
        // against forces still unplaced. The walk ends once no root is left.
        current->GraftGroup(unit, *total);
        remainder.RemoveGroup(*total);
    }
    if (!remainder.HasRootForce())
        return;
    // Forces that no plan claimed are put directly below the unit, each on its own.
    std::vector<CPodPtr<ScenRealForce>> left;
    CollectForceGroupUnits(remainder, left);
    scheduling::AttachAloneBelow(*current, unit, left);
}

void ScenOpPlan::ClearPlanLinks()
{
    for (const CPtr<ScenMissionPlan>& plan : OpPlanLoaded(m_missionPlans)) {
        // The setters are called only for links that are set, so plans without neighbours are not
        // touched.
        if (plan->GetNextPlan())
            plan->SetNextPlan(nullptr);
        if (plan->GetPrevPlan())
            plan->SetPrevPlan(nullptr);
    }
}

void ScenOpPlan::DeleteSelfAssignedCurrentPlans()
{
    CPtr<ScenOpPlan> keep(this);
    size_t index = 0;
    while (index < m_missionPlans.size()) {
        // The counted pointer keeps the plan alive once its entry is erased, until Delete has run.
        CPtr<ScenMissionPlan> plan(m_missionPlans[index].Get());
        // Null entries are stepped over and stay in the list.
        if (!plan || plan->GetStatus() != ScenMissionPlan::kCurrent || !plan->IsSelfAssigned()) {
            ++index;
            continue;
        }
        // The entry that followed takes this place.
        m_missionPlans.erase(m_missionPlans.begin() + static_cast<std::ptrdiff_t>(index));
        SetChanged();
        plan->Delete();
    }
}
