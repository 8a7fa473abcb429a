// Which base should supply a unit: up the organisation, up the chain of command,
// then the side as a whole, with range and reachability relaxed in two steps.
#include <unordered_map>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"

namespace {

// A damaged tree may loop: walks up the organisation and the chain of command
// take at most this many steps together.
constexpr int kMaxSteps = 100;

// The echelon of a unit's parent; a base without one, or whose parent has no
// establishment, stands at the top.
int ParentEchelon(const ScenRealForce& unit, int fallback)
{
    const ScenRealForce* parent = unit.GetParentForce();
    const EstabForce* estab = parent ? parent->GetEstabForce() : nullptr;
    return estab ? estab->GetSize() : fallback;
}

struct SupplyBaseSearch {
    const ScenRealForce& unit;
    bool requireInRange;
    bool requireConnected;
    int echelonLimit;

    bool InReach(ScenRealForce& base) const
    {
        if (requireInRange && base.GetLocation().DistanceTo(unit.GetLocation()) > base.GetDepot()->GetRedeployDistance())
            return false;
        if (requireConnected) {
            const ScenScenario* scenario = ScenScenario::Get();
            MapMovementTable* table = scenario ? scenario->GetMovementTable(base.GetMovementClass(), 0) : nullptr;
            if (!table || !table->AreConnected(base.GetLocation(), unit.GetLocation()))
                return false;
        }
        return true;
    }

    bool Passes(ScenRealForce* base) const
    {
        return base && ParentEchelon(*base, 0) < echelonLimit && InReach(*base);
    }
};

} // namespace

struct ScenBaseForce::SupplyBaseSearchScope::Memo {
    std::unordered_map<const ScenBaseForce*, ScenRealForce*> baseSubordinates;
    // Each group's bases in walk order; which of them is the most senior is
    // asked afresh, as it turns on whom each base supplies so far.
    std::unordered_map<const ScenForceGroup*, GetSeniorBaseSubForceFunction> groupBases;
};

namespace {

thread_local ScenBaseForce::SupplyBaseSearchScope::Memo* t_supplyBaseMemo = nullptr;

ScenRealForce* BaseSubordinateOf(const ScenBaseForce& unit)
{
    if (!t_supplyBaseMemo)
        return unit.GetOnMapBaseSubordinate(false);
    auto [it, made] = t_supplyBaseMemo->baseSubordinates.try_emplace(&unit, nullptr);
    if (made)
        it->second = unit.GetOnMapBaseSubordinate(false);
    return it->second;
}

ScenRealForce* SeniorBaseOf(ScenForceGroup& group)
{
    if (!t_supplyBaseMemo)
        return GetSeniorBaseSubForce(group);
    auto it = t_supplyBaseMemo->groupBases.find(&group);
    if (it == t_supplyBaseMemo->groupBases.end()) {
        GetSeniorBaseSubForceFunction bases(group.GetRootForce());
        group.Apply(bases);
        it = t_supplyBaseMemo->groupBases.emplace(&group, bases).first;
    }
    return it->second.GetSeniorBase();
}

} // namespace

ScenBaseForce::SupplyBaseSearchScope::SupplyBaseSearchScope()
    : m_memo(std::make_unique<Memo>()), m_outer(t_supplyBaseMemo)
{
    t_supplyBaseMemo = m_memo.get();
}

ScenBaseForce::SupplyBaseSearchScope::~SupplyBaseSearchScope()
{
    t_supplyBaseMemo = m_outer;
}

ScenRealForce* ScenBaseForce::FindSupplyBase() const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario && scenario->GetCurrentTime() < scenario->GetStartTime() && !IsOnMap())
        return nullptr;
    ScenRealForce* base = FindSupplyBase(true, true);
    if (!base)
        base = FindSupplyBase(false, true);
    if (!base)
        base = FindSupplyBase(false, false);
    if (base == real && IsBase())
        return nullptr;
    return base;
}

ScenRealForce* ScenBaseForce::FindSupplyBase(bool requireInRange, bool requireConnected) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return nullptr;
    const bool isBase = IsBase();
    const SupplyBaseSearch search{*real, requireInRange, requireConnected, isBase ? ParentEchelon(*real, 8) : 8};
    ScenSide* side = GetSide();
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;

    if (!isBase)
        if (ScenRealForce* own = BaseSubordinateOf(*this); own && search.InReach(*own))
            return own;

    int steps = 0;
    for (ScenRealForce* p = real->GetParentForce(); p && steps < kMaxSteps; p = p->GetParentForce(), ++steps) {
        if (!p->IsOnMap())
            continue;
        if (p->IsBase())
            return p;
        ScenRealForce* candidate = BaseSubordinateOf(*p);
        if (search.Passes(candidate)) {
            if (candidate != real)
                return candidate;
            if (p == root)
                return nullptr;
        }
    }

    const ScenDepot* depot = real->GetDepot();
    const ScenRealForce* seniorSupplied = depot->GetSeniorDrawingUnit();
    const bool supplies = depot->GetDrawingUnitCount() > 0;
    for (ScenRealForce* p = real->GetSuperForce(); p && steps < kMaxSteps; p = p->GetSuperForce(), ++steps) {
        if (!p->IsOnMap())
            continue;
        // A base never hangs below a unit junior to those it supplies.
        if (isBase && supplies && seniorSupplied && seniorSupplied->IsSeniorTo(p))
            continue;
        if (p->IsBase())
            return p;
        ScenForceGroup* group = p->GetOpPlanForceGroup();
        ScenRealForce* candidate = group ? SeniorBaseOf(*group) : nullptr;
        if (search.Passes(candidate)) {
            if (candidate != real)
                return candidate;
            if (p == root)
                return nullptr;
        }
    }

    if (root && root->IsBase())
        return root;
    ScenForceGroup* group = side ? side->GetOnMapForceGroup() : nullptr;
    ScenRealForce* candidate = group ? SeniorBaseOf(*group) : nullptr;
    if (search.Passes(candidate) && candidate != real)
        return candidate;
    return nullptr;
}
