/*
 * Answers questions about a force group by walking its tree with small function objects. Each free
 * function builds its object, hands it to Apply, which calls Process for the units, and then reads
 * the result from the object or from the caller's container it refers to. Process returns false
 * throughout, since these questions need the whole group and not a first match.
 */
#include "ai/plans/PlanForceGroupFunctions.h"

#include "estab/EstabForce.h"
#include "foundation/base/ZRDateTime.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

bool SeedVectorOfUnitsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    m_units.emplace_back(force);
    return false;
}

void CollectForceGroupUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units)
{
    // The object keeps a reference to the caller's vector, so units are appended after whatever it
    // already holds.
    SeedVectorOfUnitsFunction function(units);
    group.Apply(function);
}

bool DetermineStockRequirementsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    force->AddStockRequirements(m_dump, m_ammoFactor, m_basicsFactor, m_fuelFactor);
    return false;
}

void DetermineStockRequirements(ScenForceGroup& group, ScenDump& dump, CPodFloat ammoFactor,
                                CPodFloat basicsFactor, CPodFloat fuelFactor)
{
    DetermineStockRequirementsFunction function(dump, ammoFactor, basicsFactor, fuelFactor);
    group.Apply(function);
}

bool GetSeniorBaseSubForceFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (force && force->IsBase())
        m_bases.push_back(force);
    return false;
}

ScenRealForce* GetSeniorBaseSubForceFunction::GetSeniorBase() const
{
    if (m_bases.empty())
        return nullptr;
    // The first of a stable sort is the first base that no later one precedes;
    // one pass finds it without asking a seniority that may not be a strict order
    // to keep a sort well-defined.
    const CompareBaseSubForces precedes{m_root};
    ScenRealForce* best = m_bases.front();
    // Only a base that precedes the current best replaces it, so between equals the one met first
    // in the walk stays.
    for (size_t i = 1; i < m_bases.size(); ++i)
        if (precedes(m_bases[i], best))
            best = m_bases[i];
    return best;
}

ScenRealForce* GetSeniorBaseSubForce(ScenForceGroup& group)
{
    GetSeniorBaseSubForceFunction function(group.GetRootForce());
    group.Apply(function);
    return function.GetSeniorBase();
}

bool GetClosestUnitFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // The unit's type matters only here: without hqOnly a unit lacking one can still be the
    // closest.
    if (m_hqOnly) {
        const EstabForce* estab = force->GetEstabForce();
        if (!estab || estab->GetCombatClass() != ScenBaseForce::kCategoryHQ)
            return false;
    }
    const ZRPoint<int32_t> location = force->GetLocation();
    if (location.IsFartherThan(m_point, m_range))
        return false;
    const int32_t distance = location.DistanceTo(m_point);
    // The strict comparison keeps the earlier of two equally near units.
    if (distance < m_bestDistance) {
        m_bestDistance = distance;
        m_closest = force;
    }
    return false;
}

ScenRealForce* GetClosestUnit(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point, bool hqOnly)
{
    GetClosestUnitFunction function(range, point, hqOnly);
    group.Apply(function);
    return function.GetResult();
}
