// What the task code asks of a unit: the figures of the approach check and its
// stock requirements.
#include <algorithm>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"

// How far suppression holds a retreating unit back from pressing past an
// enemy in its way.
CPodFloat ScenBaseForce::GetHoldValue() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->GetSuppression() : CPodFloat();
}

// The fuel of the next movement step: the minute's burn of the activity kind
// on the surface it moves over, the road in road column, else cross-country.
CPodFloat ScenBaseForce::EstimateRouteFuelNeed(int kind, int /*argument*/, const ZRDateTime& /*routeStamp*/) const
{
    const int surface = GetFormationType() == kFormationRoadColumn ? 0 : 1;
    return Max(CPodFloat(), GetFuelConsumptionRate(kind, surface, CPodFloat()));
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
