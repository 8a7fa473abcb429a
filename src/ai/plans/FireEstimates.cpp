/*
 * Works out how much of a unit is open to fire at a point, which rate of fire a task's unit should
 * use against a target, and what factor a deployment state puts on fire. The three functions keep
 * no state of their own, but choosing a rate can send a resupply request for the firing unit.
 */
#include <algorithm>

#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanArithmetic.h"
#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRGeometry.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

CPodFloat EstimateExposureRatio(const ZRPoint<int32_t>& point, const ScenBaseForce& unit)
{
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const CPodFloat protection =
        table ? table->GetTerrainFactor(0, point, unit.GetDeployment(), unit.GetFormationType()) : CPodFloat(1);
    const int32_t exposed = CPodFloatToInt(ScaleFigure(EstimateFireExposureAt(point, unit), protection));
    // Dividing by at least 100 men keeps a tiny unit from showing an extreme ratio: 20 exposed out
    // of 40 gives 0.2, not 0.5.
    return std::clamp(CPodFloat::Ratio(exposed, std::max(100, unit.GetPersonnel())), CPodFloat(), CPodFloat(1));
}

int ChooseRateOfFire(ScenTask* task, int fireKind, EstabWeapon* weapon, int32_t weaponsPresent,
                     ScenBaseForce* target, const ZRPoint<int32_t>& targetPoint)
{
    ScenRealForce* unit = task ? task->GetForce() : nullptr;
    if (!task || !unit)
        return task ? task->GetRateOfFire() : 1;
    CPodLongFloat ammoRatio(1);
    EstabAmmo* ammo = weapon ? weapon->GetAmmo(fireKind) : nullptr;
    EstabForce* type = unit->GetEstabForce();
    if (ammo && type) {
        const int32_t held = unit->GetAmmoQuantity(ammo);
        const int32_t standard = type->GetUnitAmmoQuantity(ammo);
        const int count = type->GetEquipmentQuantity(weapon, true);
        const CPodFloat share = count == 0 ? CPodFloat(1) : CPodFloat::Ratio(weaponsPresent, count);
        if (standard != 0) {
            // Raw values carry 12 fraction bits, so a share of one half is 2048 and a standard
            // load of 200 becomes 100. Holding 20 then gives a ratio of 0.2, which counts as
            // short.
            const int64_t scaled = (int64_t(share.GetRaw()) * standard) >> 12;
            ammoRatio = CPodLongFloat(held) / CPodLongFloat(int(std::max<int64_t>(1, scaled)));
        }
    }
    const bool short_ = ammoRatio <= CPodLongFloat(0.25);
    if (short_)
        unit->RequestEmergencyResupply();
    // This test comes before the return for short ammunition, so a unit that is nearly out still
    // fires at rate 2 on a target this close.
    if (target && !targetPoint.IsNull() && (fireKind == 1 || fireKind == 2) &&
        unit->GetLocation().IsWithin(targetPoint, unit->GetEffectiveRadius() + target->GetEffectiveRadius()))
        return 2;
    if (short_)
        return 0;
    const int code = task->GetRateOfFire();
    // Only code 1 leaves the choice to the ammunition figures below; other codes are returned as
    // set.
    if (code != 1)
        return code;
    const CPodFloat level = task->GetAmmoLevel();
    if (level >= CPodFloat(2))
        return 2;
    if (level <= CPodFloat(0.5) && ammoRatio < CPodLongFloat(0.75))
        return 0;
    return 1;
}

CPodFloat GetDeploymentFireFactor(int deployment)
{
    switch (deployment) {
    case 0: return CPodFloat(0.5);
    case 1: return CPodFloat(0.75);
    default: return CPodFloat(1);
    }
}
