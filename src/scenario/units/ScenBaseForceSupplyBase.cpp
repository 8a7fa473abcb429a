// Which base should supply a unit: up the organisation, up the chain of command,
// then the side as a whole, with range and reachability relaxed in two steps.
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
        if (ScenRealForce* own = GetOnMapBaseSubordinate(false); own && search.InReach(*own))
            return own;

    int steps = 0;
    for (ScenRealForce* p = real->GetParentForce(); p && steps < kMaxSteps; p = p->GetParentForce(), ++steps) {
        if (!p->IsOnMap())
            continue;
        if (p->IsBase())
            return p;
        ScenRealForce* candidate = p->GetOnMapBaseSubordinate(false);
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
        ScenRealForce* candidate = group ? GetSeniorBaseSubForce(*group) : nullptr;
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
    ScenRealForce* candidate = group ? GetSeniorBaseSubForce(*group) : nullptr;
    if (search.Passes(candidate) && candidate != real)
        return candidate;
    return nullptr;
}
