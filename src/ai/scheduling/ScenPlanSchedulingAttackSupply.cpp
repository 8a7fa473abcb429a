#include "ai/scheduling/ScenPlanScheduling.h"

#include <map>

#include "scenario/model/ScenSide.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The sides' factors, by side; a side never set stands at 1.0.
std::map<const ScenSide*, CPodFloat>& SideFactors()
{
    static std::map<const ScenSide*, CPodFloat> factors;
    return factors;
}

} // namespace

CPodFloat ScenPlanScheduling::GetSideAttackSupplyFactor(const ScenSide* side)
{
    const auto found = SideFactors().find(side);
    return found == SideFactors().end() ? CPodFloat(1.0) : found->second;
}

void ScenPlanScheduling::SetSideAttackSupplyFactor(const ScenSide* side, CPodFloat factor)
{
    if (factor == CPodFloat(1.0))
        SideFactors().erase(side);
    else
        SideFactors()[side] = factor;
}

CPodFloat ScenPlanScheduling::GetAttackSupplyWeight(const ForceGroupValues& values, CPodFloat setting) const
{
    const CPodFloat level = values.ammoLevel;
    if (!(level > CPodFloat()))
        return CPodFloat();
    const ScenSide* side = m_owner ? m_owner->GetSide() : nullptr;
    CPodFloat weight = GetSideAttackSupplyFactor(side);
    // A group short of ammunition leans on the unit's own supply as well.
    if (level < CPodFloat(1.0) && m_owner)
        weight = weight * m_attackSupplyFactor;
    return weight * setting;
}
