#include "ai/scheduling/ScenPlanScheduling.h"

#include "scenario/units/ForceGroupValues.h"

CPodFloat ScenPlanScheduling::GetAttackSupplyWeight(const ForceGroupValues& values, CPodFloat setting) const
{
    // The side's and the unit's attack supply factors are not stored yet; both
    // stand at 1.
    const CPodFloat level = values.ammoLevel;
    if (!(level > CPodFloat()))
        return CPodFloat();
    return CPodFloat(1.0) * setting;
}
