/*
 * Answers questions about a force group and gathers units out of it by running small visitor
 * objects over the group with Apply, which hands each visited unit to the visitor's Process.
 * Visitors that look for a single unit return true on a hit, while those that count or gather
 * return false for every unit and leave their result in a member or an output passed in. The free
 * functions wrap this: build the visitor, apply it, read the answer. The culls gather first and
 * change the group afterwards. The comparators at the end order units and groups for sorting and
 * share one notion of where a group stands.
 */
#include <algorithm>

#include "ai/intel/LocationSearch.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Compared with >=, so a deployment value of 3 and every higher one counts as dug in.
constexpr int kDeploymentDugIn = 3;

// The -1 for a force without an estab record lets callers compare categories without a null check
// of their own.
int ForceGroupQueriesCategoryOf(const ScenBaseForce& force)
{
    const EstabForce* estab = force.GetEstabForce();
    return estab ? estab->GetCombatClass() : -1;
}

} // namespace

bool IsForceWithinRange(const ScenBaseForce& force, const ZRPoint<int32_t>& point, int32_t range)
{
    // Negating IsFartherThan makes the limit inclusive: at range 0 a force standing on the point
    // itself still passes.
    return !force.GetLocation().IsFartherThan(point, range);
}

void AddForceToGroup(ScenForceGroup& group, ScenRealForce* force)
{
    // AddGroup takes a whole group, so the unit is first wrapped in a temporary group that has it
    // as root.
    ScenForceGroup single;
    single.SetRootForce(force);
    group.AddGroup(single);
}

// Returns null when there is no scenario, so every caller has to test the result. The callers here
// use kind 0 for the ground as it is and kind 2 for the ground with its crossings open.
MapMovementTable* GetScenarioMovementGrid(int movementClass, int kind)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetMovementTable(movementClass, kind) : nullptr;
}

// ------------------------------------------------------ engagement and bridges

bool HasEngagedUnitWithinRangeFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (!force->IsOnMap() || force->IsStatic())
        return false;
    const EstabForce* estab = force->GetEstabForce();
    // Soft targets look 1000 out, all others 3000, and a unit without an estab record falls under
    // the 3000 case.
    const int32_t radius = estab && estab->GetTargetClass() == kTargetSoft ? 1000 : 3000;
    const ScenScenario* scenario = ScenScenario::Get();
    // With the clock at minute 600 this gives 585, so a fight at 585 still counts and one at 584
    // does not. The subtraction is done in 64 bits so that taking 15 off an early time cannot
    // wrap.
    const int64_t since = int64_t(scenario ? scenario->GetCurrentTime().GetMinutes() : 0) - 15;
    const bool engaged = int64_t(force->GetLastEngagedTime().GetMinutes()) >= since ||
                         int64_t(force->GetDate(ScenRealForce::kLastFired).GetMinutes()) >= since;
    if (!engaged || !IsForceWithinRange(*force, m_point, radius))
        return false;
    m_found = true;
    return true;
}

bool HasEngagedUnitWithinRange(ScenForceGroup& group, const ZRPoint<int32_t>& point)
{
    HasEngagedUnitWithinRangeFunction function(point);
    group.Apply(function);
    return function.GetResult();
}

bool GetBridgingEngUnitsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (force->GetBridgeCount() > 0)
        m_units.emplace_back(force);
    return false;
}

void GetBridgingEngUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units)
{
    GetBridgingEngUnitsFunction function(units);
    group.Apply(function);
}

bool GetBridgeCountFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Only the total matters to HasBridges, so one unit with two bridges counts the same as two
    // units with one each.
    m_count += force->GetBridgeCount();
    return false;
}

bool HasBridges(ScenForceGroup& group)
{
    GetBridgeCountFunction function;
    group.Apply(function);
    return function.GetCount() > 0;
}

bool GetFirstUnreachableUnitFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    MapMovementTable* grid = GetScenarioMovementGrid(force->GetMovementClass(), 0);
    // A unit for whose movement class there is no grid is passed over, not reported as
    // unreachable. A null answer from GetFirstUnreachableUnit therefore also covers units that
    // could not be judged.
    if (!grid || grid->AreConnected(force->GetLocation(), m_point))
        return false;
    m_found = force;
    return true;
}

ScenRealForce* GetFirstUnreachableUnit(ScenForceGroup& group, const ZRPoint<int32_t>& point)
{
    GetFirstUnreachableUnitFunction function(point);
    group.Apply(function);
    return function.GetResult();
}

// A unit needs the bridge when its way is closed on the ground as it is but open once crossings
// are. If both grids connect, no repair is needed; if neither does, a repair would not help. Both
// cases return false.
bool MustRebuildBridgeFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    const int movementClass = force->GetMovementClass();
    const ZRPoint<int32_t> location = force->GetLocation();
    MapMovementTable* asTheyAre = GetScenarioMovementGrid(movementClass, 0);
    MapMovementTable* crossingsOpen = GetScenarioMovementGrid(movementClass, 2);
    if (!asTheyAre || !crossingsOpen)
        return false;
    // Worked on as a local copy, because the snap below moves the point to suit this unit's
    // movement class and the next unit must start again from m_destination.
    ZRPoint<int32_t> destination = m_destination;
    if (!asTheyAre->IsPassableAt(destination))
        SnapToPassableLocationOffCrossing(destination, location, movementClass, 0, true, false);
    if (asTheyAre->AreConnected(destination, location) || !crossingsOpen->AreConnected(destination, location))
        return false;
    m_found = true;
    return true;
}

bool MustRebuildBridge(ScenForceGroup& group, const ZRPoint<int32_t>& destination)
{
    MustRebuildBridgeFunction function(destination);
    group.Apply(function);
    return function.GetResult();
}

// ------------------------------------------------ units by category and place

bool CollectCategoryUnitsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Off-map units are left out whatever their category.
    if (force->IsOnMap() && ForceGroupQueriesCategoryOf(*force) == m_category)
        m_units.emplace_back(force);
    return false;
}

// Only fixes the category that the inherited Process compares with; GetSupportUnitsFunction does
// the same for its own.
GetLineSupportUnitsFunction::GetLineSupportUnitsFunction(std::vector<CPodPtr<ScenRealForce>>& units)
    : CollectCategoryUnitsFunction(ScenBaseForce::kCategoryLineSupport, units)
{
}

GetSupportUnitsFunction::GetSupportUnitsFunction(std::vector<CPodPtr<ScenRealForce>>& units)
    : CollectCategoryUnitsFunction(ScenBaseForce::kCategorySupport, units)
{
}

void GetLineSupportUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units)
{
    GetLineSupportUnitsFunction function(units);
    group.Apply(function);
}

void GetSupportUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units)
{
    GetSupportUnitsFunction function(units);
    group.Apply(function);
}

bool IsEnemyAssaultingWithinRangeFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (!force->IsOnMap())
        return false;
    // Below 300 no unit is near enough, not even one on the point.
    if (!m_point.IsNull() && !IsForceWithinRange(*force, m_point, m_range - 300))
        return false;
    const ScenSide* side = force->GetSide();
    if (!side || !side->IsEnemyAssaultingWithinRange(force, m_assaultRadius, ZRPoint<int32_t>::Null()))
        return false;
    m_found = true;
    return true;
}

bool IsEnemyAssaultingWithinRange(ScenForceGroup& group, const ZRPoint<int32_t>& point, int32_t range,
                                  int32_t assaultRadius)
{
    IsEnemyAssaultingWithinRangeFunction function(point, range, assaultRadius);
    group.Apply(function);
    return function.GetResult();
}

bool GetDugInDefendersFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Both conditions are needed: a dug-in unit out of range is ignored, and so is a near one with
    // a deployment below 3.
    if (force->GetDeployment() >= kDeploymentDugIn && IsForceWithinRange(*force, m_point, m_range))
        AddForceToGroup(m_output, force);
    return false;
}

void GetDugInDefenders(ScenForceGroup& group, ScenForceGroup& output, const ZRPoint<int32_t>& point, int32_t range)
{
    GetDugInDefendersFunction function(output, point, range);
    group.Apply(function);
}

bool GetUnitsWithinRangeOfLocFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (IsForceWithinRange(*force, m_point, m_range))
        AddForceToGroup(m_output, force);
    return false;
}

void GetUnitsWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point,
                              ScenForceGroup& output)
{
    GetUnitsWithinRangeOfLocFunction function(range, point, output);
    group.Apply(function);
}

// ------------------------------------------------------------------- culls

bool CullUnitsNotAssignedToFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // One test serves both culls: with m_gatherAssigned false it picks the units missing from
    // m_assigned, with true those present in it.
    if (m_assigned.Contains(force) == m_gatherAssigned)
        AddForceToGroup(m_gathered, force);
    return false;
}

namespace {

// Removal waits until the walk is over, so the group is not changed while Apply is still going
// through it. No root in the gathered group means that nothing was picked, and the removal is
// skipped.
void Cull(CullUnitsNotAssignedToFunction& function, ScenForceGroup& culled)
{
    culled.Apply(function);
    if (function.GetGathered().HasRootForce())
        culled.RemoveGroup(function.GetGathered());
}

} // namespace

// Keeps the units that both groups have in common. With culled A, B, C and assigned B, D this
// leaves B, while CullUnitsAssignedTo leaves A and C.
void CullUnitsNotAssignedTo(const ScenForceGroup& assigned, ScenForceGroup& culled)
{
    CullUnitsNotAssignedToFunction function(assigned);
    Cull(function, culled);
}

void CullUnitsAssignedTo(const ScenForceGroup& assigned, ScenForceGroup& culled)
{
    CullUnitsAssignedToFunction function(assigned);
    Cull(function, culled);
}

// ---------------------------------------------------------- supply and place

bool GetAveFuelLevelForSupplyingDepotsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    const EstabForce* estab = force->GetEstabForce();
    if (!estab || estab->GetFuelQuantity() <= CPodFloat())
        return false;
    // Counted before the depot is looked up, so a fuel-using unit without a base or depot pulls
    // the average down as a 0. Units that use no fuel returned above and do not weigh in at all.
    ++m_count;
    const ScenRealForce* base = force->GetSupplyBase();
    ScenDepot* depot = base ? base->GetDepot() : nullptr;
    if (!depot)
        return false;
    // A depot that is to hold no fuel has no level to speak of: it counts 0.
    const int32_t standard = depot->GetRequiredStock().GetFuel();
    if (standard > 0)
        m_sum += (CPodLongFloat(depot->GetDump().GetFuel()) / CPodLongFloat(standard)).ToPodFloat();
    return false;
}

CPodFloat GetAveFuelLevelForSupplyingDepotsFunction::GetAverage() const
{
    // A group in which no unit uses fuel reports a full level of 1, which also avoids dividing by
    // zero.
    return m_count == 0 ? CPodFloat(1) : m_sum / m_count;
}

CPodFloat GetAveFuelLevelForSupplyingDepots(ScenForceGroup& group)
{
    GetAveFuelLevelForSupplyingDepotsFunction function;
    group.Apply(function);
    return function.GetAverage();
}

bool SetFGLocationFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Every visited unit gets the same point; no spacing or formation is kept between them.
    force->SetLocation(m_point);
    return false;
}

void SetFGLocation(ScenForceGroup& group, const ZRPoint<int32_t>& point)
{
    SetFGLocationFunction function(point);
    group.Apply(function);
}

// --------------------------------------------------------------- orderings

bool CompareBaseSubForces::operator()(const ScenRealForce* a, const ScenRealForce* b) const
{
    // Units directly under root come before all others whatever their seniority; seniority decides
    // only within each of the two sets.
    const bool aUnderRoot = a->GetParentForce() == root;
    const bool bUnderRoot = b->GetParentForce() == root;
    if (aUnderRoot != bUnderRoot)
        return aUnderRoot;
    return a->IsSeniorTo(b);
}

namespace {

int ForceGroupQueriesEchelonOf(const ScenForceGroup& group)
{
    const ScenRealForce* root = group.GetRootForce();
    const EstabForce* estab = root ? root->GetEstabForce() : nullptr;
    return estab ? estab->GetSize() : -1;
}

} // namespace

bool CompareGroupsByEchelon::operator()(const CPodPtr<ScenForceGroup>& a, const CPodPtr<ScenForceGroup>& b) const
{
    // Larger size values sort first, and a group without a root or estab record has -1 and so
    // falls behind every size from 0 up.
    return ForceGroupQueriesEchelonOf(*a) > ForceGroupQueriesEchelonOf(*b);
}

// Where a group is taken to stand: at the latest task its root has in the plan, or at the root's
// present location when there is no plan or no such task. A group without a root yields the null
// point.
ZRPoint<int32_t> GetGroupReferenceLocation(const ScenForceGroup& group, const ScenMissionPlan* plan)
{
    const ScenRealForce* root = group.GetRootForce();
    if (!root)
        return ZRPoint<int32_t>::Null();
    if (plan)
        if (const ScenTask* latest = plan->FindLatestTaskOfForce(root, nullptr))
            return latest->GetLocation();
    return root->GetLocation();
}

bool CompareGroupsByDistance::operator()(const CPodPtr<ScenForceGroup>& a, const CPodPtr<ScenForceGroup>& b) const
{
    return GetGroupReferenceLocation(*a, plan).DistanceTo(point) < GetGroupReferenceLocation(*b, plan).DistanceTo(point);
}

bool CompareGroupsByConnectionAndDistance::operator()(const CPodPtr<ScenForceGroup>& a,
                                                      const CPodPtr<ScenForceGroup>& b) const
{
    const ZRPoint<int32_t> atA = GetGroupReferenceLocation(*a, plan);
    const ZRPoint<int32_t> atB = GetGroupReferenceLocation(*b, plan);
    // Without a grid neither group counts as joined, and the order falls back to distance alone.
    const bool joinedA = grid && grid->AreConnected(atA, point);
    const bool joinedB = grid && grid->AreConnected(atB, point);
    if (joinedA != joinedB)
        return joinedA;
    return atA.DistanceTo(point) < atB.DistanceTo(point);
}

bool CompareGroupsByBridgesFirst::operator()(const CPodPtr<ScenForceGroup>& a,
                                             const CPodPtr<ScenForceGroup>& b) const
{
    // The chosen group goes ahead of all others. Compared with itself it must yield false, as a
    // sort needs, hence the second half of the test.
    if (a.Get() == first || b.Get() == first)
        return a.Get() == first && b.Get() != first;
    // HasBridges walks the whole group on each call, so a sort by this order repeats those walks
    // for its comparisons.
    return HasBridges(*a) && !HasBridges(*b);
}
