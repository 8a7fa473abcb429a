// What the task code asks of a unit: the figures of the approach check and its
// stock requirements.
#include <algorithm>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"

CPodFloat ScenBaseForce::GetHoldValue() const
{
    return GetFatigue();
}

// One unit of fuel per fuelled vehicle for each started kilometre of the route
// left to the unit's current task.
int32_t ScenBaseForce::EstimateRouteFuelNeed(int /*kind*/, int /*argument*/, const ZRDateTime& /*routeStamp*/) const
{
    const ScenRealForce* real = AsReal();
    ScenTask* current = real ? real->GetCurrentTask() : nullptr;
    if (!current)
        return 0;
    const int32_t metres = current->GetRoute().GetRemainingLength();
    return ((metres + 999) / 1000) * GetFuelledVehicleCount();
}

// The establishment's loads scaled by the three factors.
void ScenBaseForce::AddStockRequirements(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                                         CPodFloat fuelFactor) const
{
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return;
    ScenDump need;
    need.SetAmmo(CPodFloatToInt(CPodFloat(estab->GetTotalAmmo()) * ammoFactor));
    need.SetBasics(CPodFloatToInt(estab->GetBasicsQuantity() * basicsFactor));
    need.SetFuel(CPodFloatToInt(estab->GetFuelQuantity() * fuelFactor));
    dump.Add(need);
}
