#include "ai/plans/PlanForceGroupFunctions.h"

#include "scenario/units/ScenRealForce.h"

bool SeedVectorOfUnitsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    m_units.emplace_back(force);
    return false;
}

void CollectForceGroupUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units)
{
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
