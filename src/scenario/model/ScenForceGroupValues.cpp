// Values, reachability, firepower, supply base and stock requirements of a force group.
#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Answers questions about a force group from its cached sums and its tree: how strong it is,
// whether it can reach a point, and which unit supplies it. The reachability queries go through
// TestReachable, which refreshes the cache by way of GetValues; the foot fallback and the
// firepower sums then read that same cache directly, so TestReachable has to run first.
constexpr int kFootClass = 1;
constexpr int kMotorisedClass = 5;
constexpr int kForceGroupValuesCategoryBase = 4;

// Without a scenario the time is 0, so a cache that already carries a later date counts as
// current.
ZRDateTime CurrentTime()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

// A missing scenario or movement table counts as not connected.
bool ForceGroupValuesAreConnected(int movementClass, const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapMovementTable* table = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
    return table && table->AreConnected(a, b);
}

} // namespace

ForceGroupValues* ScenForceGroup::GetValues(bool recompute)
{
    const ZRDateTime now = CurrentTime();
    bool created = false;
    if (!m_valuesCache) {
        m_valuesCache = std::make_unique<ForceGroupValues>();
        created = true;
    }
    // The comparison is strict: calls at the same game time share one result, so a change to the
    // tree within that time shows only when recompute is true.
    if (recompute || created || now > m_valuesCache->date) {
        DetermineForceGroupValues(*this, *m_valuesCache);
        m_valuesCache->ComputeAverages();
        m_valuesCache->date = now;
    }
    return m_valuesCache.get();
}

bool ScenForceGroup::IsValuesStale() const
{
    return !m_valuesCache || CurrentTime() > m_valuesCache->date;
}

// Replaces any existing cache, so pointers obtained earlier from GetValues or GetValuesCache
// dangle afterwards.
ForceGroupValues* ScenForceGroup::CreateValuesCache()
{
    m_valuesCache = std::make_unique<ForceGroupValues>();
    return m_valuesCache.get();
}

// For an empty group the outputs are left untouched, which is why callers initialise them.
bool ScenForceGroup::TestReachable(const ZRPoint<int32_t>& point, bool& reachable, int& groupClass)
{
    ScenRealForce* root = GetRootForce();
    if (!root)
        return false;
    groupClass = GetValues(false)->GetMovementClass();
    const ZRPoint<int32_t> location = root->GetLocation();
    // The plain grid test serves only when the root moves in the group's own class; otherwise the
    // root's location may not suit that class, and a location search decides.
    if (root->GetMovementClass() == groupClass) {
        reachable = ForceGroupValuesAreConnected(groupClass, location, point);
    } else {
        // The search gets a copy, so the caller's point stays as it was.
        ZRPoint<int32_t> target = point;
        reachable = FindNearestReachableLocation(target, groupClass, location, 0, ZRPoint<int32_t>::Null(), 0,
                                                 ZRPoint<int32_t>::Null(), false, nullptr, 0);
    }
    return true;
}

bool ScenForceGroup::FootGridConnects(const ZRPoint<int32_t>& point) const
{
    const ForceGroupValues* values = m_valuesCache.get();
    ScenRealForce* root = GetRootForce();
    return values && root && values->footCount > 0 && ForceGroupValuesAreConnected(kFootClass, root->GetLocation(), point);
}

// An empty group reaches nothing.
int ScenForceGroup::GetReachability(const ZRPoint<int32_t>& point)
{
    bool reachable = false;
    int groupClass = kFootClass;
    if (!TestReachable(point, reachable, groupClass))
        return 2;
    if (reachable)
        return 0;
    return groupClass == kMotorisedClass && FootGridConnects(point) ? 1 : 2;
}

int ScenForceGroup::GetReachableFirepower(const ZRPoint<int32_t>& point, CPodFloat threshold, CPodFloat& value)
{
    bool reachable = false;
    int groupClass = kFootClass;
    value = CPodFloat();
    if (!TestReachable(point, reachable, groupClass))
        return 2;
    // Not null here: TestReachable returned true, so GetValues has filled the cache.
    const ForceGroupValues* values = m_valuesCache.get();
    if (reachable) {
        value = CPodFloat(values->GetAntiPersonnelValue(1, 0)) * values->condition;
        return 0;
    }
    if (groupClass == kMotorisedClass && FootGridConnects(point)) {
        const CPodFloat candidate = CPodFloat(values->GetFootAntiPersonnelValue(1, 0)) * values->condition;
        // The threshold applies only to the foot case and must be exceeded: a foot value of 40 at
        // condition 0.25 gives 10, which fails a threshold of 10 and returns 2 with value still at
        // its default.
        if (candidate > threshold) {
            value = candidate;
            return 1;
        }
    }
    return 2;
}

ScenRealForce* ScenForceGroup::ChooseBase() const
{
    ScenRealForce* root = GetRootForce();
    if (!root)
        return nullptr;
    std::vector<ScenRealForce*> bases;
    for (const ScenForceNode* child : GetChildren()) {
        ScenRealForce* unit = child->GetObject();
        const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
        if (estab && estab->GetCombatClass() == kForceGroupValuesCategoryBase)
            bases.push_back(unit);
    }
    ScenRealForce* preferred = root->GetOnMapBaseSubordinate(false);
    // With no base among the root's direct children, the root's own on-map base serves only if it
    // is in the player's plan.
    if (bases.empty())
        return preferred && preferred->IsInPlayerPlan() ? preferred : nullptr;
    if (bases.size() == 1)
        return bases.front();
    for (ScenRealForce* base : bases)
        if (base == preferred)
            return preferred;
    // Children are ordered by object id, so this is the base with the lowest id.
    return bases.front();
}

// The leading :: in the body is needed, as an unqualified name would find this member instead of
// the free function.
void ScenForceGroup::DetermineStockRequirements(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                                                CPodFloat fuelFactor)
{
    ::DetermineStockRequirements(*this, dump, ammoFactor, basicsFactor, fuelFactor);
}
