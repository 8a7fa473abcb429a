/*
 * Scales the given attack setting by the side's supply factor, or 1 without a side, and by the
 * owner's own factor when the ammunition level is below 1; a level of zero or less gives zero.
 */
#include "ai/scheduling/ScenPlanScheduling.h"

#include "scenario/model/ScenSide.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

CPodFloat ScenPlanScheduling::GetAttackSupplyWeight(const ForceGroupValues& values, CPodFloat setting) const
{
    const CPodFloat level = values.ammoLevel;
    if (!(level > CPodFloat()))
        return CPodFloat();
    const ScenSide* side = m_owner ? m_owner->GetSide() : nullptr;
    CPodFloat weight = side ? side->GetAttackSupplyFactor() : CPodFloat(1.0);
    // A group short of ammunition leans on the unit's own supply as well.
    if (level < CPodFloat(1.0) && m_owner)
        weight = weight * m_owner->GetAttackSupplyFactor();
    return weight * setting;
}
