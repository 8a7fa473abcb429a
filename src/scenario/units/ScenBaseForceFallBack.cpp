// Whether a unit can fall back, how readily it gives up, and what it leaves
// behind when it goes.
#include <algorithm>

#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"

// Decides whether a unit may give ground, turns its condition into a factor, and strips equipment
// it abandons. The fall-back test asks its questions in a fixed order and the first answer wins,
// so a target class of 0 lets a unit go even during an assault or where enemy strength covers its
// cell. The methods share no state beyond the unit's own figures. Equipment losses go through
// SetEquipmentQuantity and end in a single RecountHoldings.
bool ScenBaseForce::MayFallBack() const
{
    const int32_t movementClass = GetMovementClass();
    if (movementClass == 0 || movementClass == 1 || movementClass == 3)
        return false;
    const EstabForce* type = GetEstabForce();
    if (type && type->GetTargetClass() == 0)
        return true;
    if (GetCurrentTaskType() == kTaskAssault)
        return false;
    const ScenSide* side = GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (intel) {
        const GridLoc cell(GetLocation());
        if (intel->GetEnemyAPerAt(cell) != 0 || intel->GetEnemyAArmAt(cell) != 0)
            return false;
    }
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return true;
    return !(GetLastEngagedTime() > scenario->GetCurrentTime() - ZRDuration(10));
}

// Poor cohesion, training and experience and high fatigue raise the factor; good figures lower it.
// With cohesion 0.3, the other three at 0.5 and deployment 4, it is 1.1 * 0.8 = 0.88.
CPodFloat ScenBaseForce::GetConditionFactor() const
{
    // Each figure moves the factor by up to a quarter either way of 1.
    const CPodFloat quarter(0.25);
    CPodFloat factor(1);
    factor = factor + (CPodFloat(0.5) - GetCohesion()) * quarter * 2;
    factor = factor + (GetFatigue() - CPodFloat(0.5)) * quarter * 2;
    factor = factor + (CPodFloat(0.5) - GetTraining()) * quarter * 2;
    factor = factor + (CPodFloat(0.5) - GetExperience()) * quarter * 2;
    // Ground dug into holds men: a tenth less for each step above Deployed.
    const int32_t dug = std::clamp<int32_t>(GetDeployment() - 2, 0, 3);
    factor = factor * (CPodFloat(1) - CPodFloat(0.1) * dug);
    return std::clamp(factor, CPodFloat(0.5), CPodFloat(2));
}

void ScenBaseForce::AbandonEquipment(CPodFloat fraction)
{
    ScenRealForce* real = AsReal();
    if (!real || fraction <= CPodFloat())
        return;
    // A fraction above 1 would leave a negative quantity.
    fraction = std::min(fraction, CPodFloat(1));
    std::vector<std::pair<EstabEquipment*, int32_t>> left;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        const int32_t quantity = holding.GetQuantity();
        const int32_t lost = CPodFloatToInt(CPodFloat(quantity) * fraction);
        // Stores the quantity that remains, not the loss; a holding that loses no whole item is
        // left alone.
        if (lost > 0)
            left.emplace_back(holding.GetEquipment(), quantity - lost);
    }
    for (const auto& [equipment, quantity] : left)
        SetEquipmentQuantity(equipment, quantity);
    if (!left.empty())
        real->RecountHoldings();
}
