/*
 * Divides a force group by walking its units with Apply and copying each into one of several
 * result groups, or into none. The walks themselves do not take units out of the group; where
 * units are to move, they are gathered first and transferred once the walk has ended. The
 * reachability split has the most steps: the constructor takes in groups already listed, Process
 * sorts each unit into a class, Place finds it a group, Finish settles the order, and groups unfit
 * to fight are then merged into others. Results go into vectors and groups owned by the caller,
 * which must outlive the visitor.
 */
#include "ai/plans/PlanForceGroupSplits.h"

#include <algorithm>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// These index m_targets and must match the order of the vectors array in the constructor; index 0
// is the reachable class.
constexpr int kBridgeReachable = 1;
constexpr int kUnreachable = 2;

CPodPtr<ScenForceGroup> NewGroupOf(ScenRealForce* force)
{
    CPodPtr<ScenForceGroup> group;
    group.New();
    group->SetRootForce(force);
    return group;
}

// Gives -1 for a missing unit or estab record, which ranks behind any size from 0 up when
// distances tie.
int ForceGroupSplitsEchelonOf(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    return estab ? estab->GetSize() : -1;
}

bool IsLineOrLineSupport(const ScenRealForce& unit)
{
    const EstabForce* estab = unit.GetEstabForce();
    const int category = estab ? estab->GetCombatClass() : -1;
    return category == ScenBaseForce::kCategoryLine || category == ScenBaseForce::kCategoryLineSupport;
}

} // namespace

// ------------------------------------------------------- reachability split

SplitForceByReachabilityAndReasonableRangeFunction::SplitForceByReachabilityAndReasonableRangeFunction(
    const ZRPoint<int32_t>& destination, int32_t range, const std::vector<CPodPtr<ScenRealForce>>& leftOut,
    ForceGroupVector& reachable, ForceGroupVector& bridgeReachable, ForceGroupVector& unreachable,
    const ScenMissionPlan* plan)
    : m_destination(destination), m_range(range), m_leftOut(leftOut), m_plan(plan)
{
    // The order here gives the class numbers their meaning: 0 reachable, 1 reachable by bridge, 2
    // unreachable. Each target's entries start with one per listed group, so that entries[i]
    // always describes group i.
    ForceGroupVector* vectors[3] = {&reachable, &bridgeReachable, &unreachable};
    for (int i = 0; i < 3; ++i) {
        Target& target = m_targets[i];
        target.groups = vectors[i];
        // Groups already listed are judged like the ones this walk makes.
        for (const CPodPtr<ScenForceGroup>& group : *vectors[i])
            target.entries.push_back(
                {GetGroupReferenceLocation(*group, plan), ForceGroupSplitsEchelonOf(group->GetRootForce())});
    }
}

bool SplitForceByReachabilityAndReasonableRangeFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Left-out units are matched by identity and end up in no class at all.
    if (std::any_of(m_leftOut.begin(), m_leftOut.end(),
                    [force](const CPodPtr<ScenRealForce>& unit) { return unit.Get() == force; }))
        return false;
    // A unit with a task in the plan is judged from where its latest task puts it, not from where
    // it is now.
    ZRPoint<int32_t> reference = force->GetLocation();
    if (m_plan)
        if (const ScenTask* latest = m_plan->FindLatestTaskOfForce(force, nullptr))
            reference = latest->GetLocation();
    const int movementClass = force->GetMovementClass();
    MapMovementTable* asTheyAre = GetScenarioMovementGrid(movementClass, 0);
    int kind = kUnreachable;
    if (asTheyAre && asTheyAre->AreConnected(reference, m_destination)) {
        // The bridge class is tried only when some units were left out. With an empty list, a unit
        // that cannot get through on the ground as it is goes straight to the unreachable class,
        // even if open crossings would connect it.
        kind = 0;
    } else if (!m_leftOut.empty()) {
        MapMovementTable* crossingsOpen = GetScenarioMovementGrid(movementClass, 2);
        if (crossingsOpen && crossingsOpen->AreConnected(reference, m_destination))
            kind = kBridgeReachable;
    }
    // The grid handed on is the one for the ground as it is, for bridge-reachable units too:
    // joining a group requires a way to it without new crossings.
    Place(m_targets[kind], force, reference, asTheyAre);
    return false;
}

void SplitForceByReachabilityAndReasonableRangeFunction::Place(Target& target, ScenRealForce* force,
                                                               const ZRPoint<int32_t>& reference,
                                                               MapMovementTable* grid)
{
    ForceGroupVector& groups = *target.groups;
    // The vector taken nearest first, then the smaller formation, then the
    // older: the first group that the unit reaches within range takes it. Only
    // that first group and the order left behind matter, so the order is
    // noted here and made once, in Finish.
    if (groups.size() >= 2) {
        // Overwritten by each later placement, so the last one counts. The size is taken before
        // this unit can add a group of its own, which then stays behind the ordered part.
        target.orderedFrom = reference;
        target.ordered = groups.size();
    }
    // An index equal to the size means that no group has been found yet. The loop tests this
    // before it reads entries[best], which would otherwise lie past the end.
    size_t best = groups.size();
    int32_t bestDistance = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Entry& entry = target.entries[i];
        if (entry.reference.IsFartherThan(reference, m_range) || !grid ||
            !grid->AreConnected(entry.reference, reference))
            continue;
        const int32_t distance = entry.reference.DistanceTo(reference);
        // On a full tie the earlier group stays. With distances 500, 300, 300 and echelons 4, 4, 6
        // the third group wins; were its echelon also 4, the second would.
        if (best == groups.size() || distance < bestDistance ||
            (distance == bestDistance && entry.echelon > target.entries[best].echelon)) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < groups.size()) {
        ScenForceGroup& group = *groups[best];
        AddForceToGroup(group, force);
        // A more senior unit from another branch becomes the group's root.
        Entry& entry = target.entries[best];
        // Read anew after the join, so that later units are measured against the root the group
        // has now.
        entry.reference = GetGroupReferenceLocation(group, m_plan);
        entry.echelon = ForceGroupSplitsEchelonOf(group.GetRootForce());
        return;
    }
    // Without a grid every group is passed over above, so such a unit always gets a group of its
    // own. Group and entry are appended together to keep the indexes in step.
    groups.push_back(NewGroupOf(force));
    target.entries.push_back({reference, ForceGroupSplitsEchelonOf(force)});
}

void SplitForceByReachabilityAndReasonableRangeFunction::Order(Target& target)
{
    if (target.ordered < 2)
        return;
    // The groups are still in the order they were added, which the stable
    // sort keeps among equals.
    struct Keyed {
        // The distance is worked out once per group here instead of in every comparison.
        int32_t distance = 0;
        Entry entry;
        CPodPtr<ScenForceGroup> group;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(target.ordered);
    for (size_t i = 0; i < target.ordered; ++i)
        keyed.push_back({target.entries[i].reference.DistanceTo(target.orderedFrom), target.entries[i],
                         (*target.groups)[i]});
    // Nearer first, then the higher echelon value, the same preference that Place applies when it
    // picks a group.
    StableMergeSort(keyed, [](const Keyed& a, const Keyed& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.entry.echelon > b.entry.echelon;
    });
    // Entries and groups are written back together; positions from ordered onward are not touched.
    for (size_t i = 0; i < target.ordered; ++i) {
        target.entries[i] = keyed[i].entry;
        (*target.groups)[i] = keyed[i].group;
    }
}

void SplitForceByReachabilityAndReasonableRangeFunction::Finish()
{
    for (Target& target : m_targets)
        Order(target);
}

void SplitForceByReachabilityAndReasonableRange(ScenForceGroup& group, const ZRPoint<int32_t>& destination,
                                                int32_t range, const std::vector<CPodPtr<ScenRealForce>>& leftOut,
                                                ForceGroupVector& reachable, ForceGroupVector& bridgeReachable,
                                                ForceGroupVector& unreachable, const ScenMissionPlan* plan)
{
    if (!group.HasRootForce())
        return;
    SplitForceByReachabilityAndReasonableRangeFunction function(destination, range, leftOut, reachable,
                                                                bridgeReachable, unreachable, plan);
    group.Apply(function);
    // Has to come after the walk and before the merges, which drop groups from the vectors and
    // would leave the entries out of step.
    function.Finish();
    // The reachable vector goes first because its unfit groups may end up in bridge-reachable
    // ones, which are then judged with those units included.
    MergeUnfitReachabilityGroups(reachable, &bridgeReachable);
    MergeUnfitReachabilityGroups(bridgeReachable, nullptr);
    MergeUnfitReachabilityGroups(unreachable, nullptr);
}

void MergeUnfitReachabilityGroups(ForceGroupVector& groups, ForceGroupVector* next)
{
    ForceGroupVector fit;
    std::vector<size_t> unfit;
    for (size_t i = 0; i < groups.size(); ++i) {
        ScenForceGroup* group = groups[i].Get();
        // Empty slots and groups without a root are neither fit nor unfit; they stay where they
        // are.
        if (!group || !group->HasRootForce())
            continue;
        const ForceGroupValues& values = *group->GetValues();
        // Both counts must be above zero: 3 not routing and 1 fuelled is fit, 2 not routing and
        // none fuelled is not.
        if (std::min(values.lineNotRoutingCount, values.lineFuelledCount) > 0)
            fit.push_back(groups[i]);
        else
            unfit.push_back(i);
    }
    if (unfit.empty())
        return;
    // The bar is lower for the next vector: any line unit will do, routing or not.
    ForceGroupVector fallback;
    if (next)
        for (const CPodPtr<ScenForceGroup>& group : *next)
            if (group && group->HasRootForce() && group->GetValues()->lineCount > 0)
                fallback.push_back(group);
    // Merged groups leave the vector only after the walk over the unfit ones,
    // so that none is skipped or met twice.
    std::vector<bool> merged(groups.size(), false);
    for (size_t index : unfit) {
        ScenForceGroup& group = *groups[index];
        const ZRPoint<int32_t> location = group.GetRootForce()->GetLocation();
        const int movementClass = group.GetValues()->GetMovementClass();
        // Fit groups of the same vector come first, even if a fallback group is nearer. Unfit
        // groups are not offered as targets, so two of them cannot be merged into each other.
        ScenForceGroup* into = FindNearestConnectedGroup(fit, location, movementClass);
        if (!into)
            into = FindNearestConnectedGroup(fallback, location, movementClass);
        // A group that reaches no target stays in its vector, unfit as it is.
        if (!into)
            continue;
        // The units must be handed over before Clear, which empties the group for whoever still
        // holds a pointer to it.
        into->AddGroup(group);
        group.Clear();
        merged[index] = true;
    }
    // Closes the gaps while keeping the order. With only the middle of three groups merged, the
    // third moves to slot 1 and the size becomes 2.
    size_t kept = 0;
    for (size_t i = 0; i < groups.size(); ++i)
        if (!merged[i])
            groups[kept++] = groups[i];
    groups.resize(kept);
}

// -------------------------------------------------- engineers and line units

bool SplitFGByEngValueFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Off-map units go to neither group, so the two results together may be smaller than the
    // group.
    if (force->IsOnMap())
        AddForceToGroup(force->GetEngineerValue() != 0 ? m_engineers : m_others, force);
    return false;
}

void SplitFGByEngValue(ScenForceGroup& group, ScenForceGroup& engineers, ScenForceGroup& others)
{
    SplitFGByEngValueFunction function(engineers, others);
    group.Apply(function);
}

bool TransferLineAndLineSptUnitsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (IsLineOrLineSupport(*force))
        AddForceToGroup(m_gathered, force);
    return false;
}

// Call after Apply has filled m_gathered. The units leave the group before they join the
// destination, and nothing happens if none were gathered.
void TransferLineAndLineSptUnitsFunction::Transfer(ScenForceGroup& group)
{
    if (!m_gathered.HasRootForce())
        return;
    group.RemoveGroup(m_gathered);
    m_destination.AddGroup(m_gathered);
}

void TransferLineAndLineSptUnits(ScenForceGroup& group, ScenForceGroup& destination)
{
    TransferLineAndLineSptUnitsFunction function(destination);
    group.Apply(function);
    function.Transfer(group);
}

// ---------------------------------------------------------- committed units

bool DetermineUncommittedFGFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    const ScenMissionPlan* plan = m_task.GetMissionPlan();
    // A task without a plan gives no next task, so all of its units count as free.
    ScenTask* next = plan ? plan->FindNextTaskOfForce(force, &m_task) : nullptr;
    if (!next) {
        AddForceToGroup(m_output, force);
        return false;
    }
    const ZRDateTime start = next->GetStartTime();
    // This is the caller's own variable and is only ever lowered, so it needs a starting value
    // before the walk. Units that stay committed lower it too.
    if (start < m_earliest)
        m_earliest = start;
    // For a task ending at minute 100, a next start at 101 is still committed and one at 102 is
    // free.
    if (!m_onlyFree && start > m_task.GetEndTime() + ZRDuration(1)) {
        AddForceToGroup(m_output, force);
        // True when this start has just lowered the earliest or equals it. If free units start at
        // 300, 200 and 250 in that order, the answer moves to the second and stays there; an equal
        // later one would replace it.
        if (m_earliest == start)
            m_result = next;
    }
    return false;
}

ScenTask* DetermineUncommittedFG(const ScenTask& task, ScenForceGroup& output, ZRDateTime& earliest, bool onlyFree)
{
    ScenForceGroup* group = task.GetForceGroup();
    // With no group the output and the earliest start stay as the caller passed them.
    if (!group)
        return nullptr;
    DetermineUncommittedFGFunction function(task, output, earliest, onlyFree);
    group->Apply(function);
    return function.GetResult();
}

// ------------------------------------------------------------ isolated units

bool DetermineIsolatedFGsFunction::CanActOnTask(const ScenRealForce& force) const
{
    const EstabForce* estab = force.GetEstabForce();
    if (!estab)
        return false;
    const ZRPoint<int32_t> location = force.GetLocation();
    const auto within = [&](int32_t range) { return !location.IsFartherThan(m_taskLocation, range); };
    // Type 9 needs the bombard range to cover the task location, while for type 11 either of its
    // two ranges is enough. Under any other type, or without an estab record, a static unit cannot
    // act.
    switch (m_taskType) {
    case 9: return within(estab->GetMaxBombardRange(1));
    case 11: return within(estab->GetMaxAArmRange(1)) || within(estab->GetMaxAPerRange(1));
    default: return false;
    }
}

bool DetermineIsolatedFGsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (force == m_root || force == m_leftOut)
        return false;
    const ZRPoint<int32_t> location = force->GetLocation();
    const bool isStatic = force->IsStatic();
    MapMovementTable* grid = GetScenarioMovementGrid(force->GetMovementClass(), 0);
    if (!grid)
        return false;
    // A way to either place is enough to keep a unit from being isolated.
    bool isolated = !grid->AreConnected(location, m_headquarters) && !grid->AreConnected(location, m_taskLocation);
    // Asked only of static units that are connected. One that is cut off from both places is
    // isolated even if the task location lies within its range.
    if (!isolated && isStatic)
        isolated = !CanActOnTask(*force);
    if (!isolated)
        return false;
    if (!isStatic) {
        // Regions do not overlap, so the first group that the unit reaches is the one.
        for (const CPodPtr<ScenForceGroup>& group : m_output) {
            // A group rooted in a static unit can also take in a movable one, since only the
            // root's location is tested.
            const ScenRealForce* root = group ? group->GetRootForce() : nullptr;
            if (root && grid->AreConnected(root->GetLocation(), location)) {
                AddForceToGroup(*group, force);
                return false;
            }
        }
    }
    // Static units always get here and stand alone; movable ones do when no listed group can be
    // reached.
    m_output.push_back(NewGroupOf(force));
    return false;
}

void DetermineIsolatedFGs(ScenForceGroup& group, ForceGroupVector& output, const ZRPoint<int32_t>& headquarters,
                          const ZRPoint<int32_t>& taskLocation, const ScenRealForce* leftOut, int taskType, int32_t)
{
    // The root is read once, before the walk, and is never reported as isolated. Groups already in
    // output can take in units as well.
    DetermineIsolatedFGsFunction function(output, headquarters, taskLocation, leftOut, group.GetRootForce(),
                                          taskType);
    group.Apply(function);
}

// ----------------------------------------------------------------- low fuel

bool GetLowOnFuelFGFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Fuel is the only test, so a unit qualifies whether or not it is on the map.
    if (force->IsFuelBelow(m_level))
        AddForceToGroup(m_output, force);
    return false;
}

void GetLowOnFuelFG(ScenForceGroup& group, ScenForceGroup& output, CPodFloat level)
{
    GetLowOnFuelFGFunction function(output, level);
    group.Apply(function);
}
