/*
 * Sums engineer values and picks out engineer or bridge units of a force group that stand within a
 * range of a point. Each free function builds a function object from the range and the point,
 * hands it to the group's Apply and reads back what was gathered; the engineer unit list goes
 * straight into the output group instead. The Process methods return false while they only gather,
 * and true once the bridge search has its unit.
 */
#include "ai/plans/PlanForceGroupFunctions.h"
#include "scenario/units/ScenRealForce.h"

bool GetConstructionEngValueWithinRangeOfLocFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // With m_anyWork set the wider posture test decides, otherwise only units that are bridging
    // count.
    const bool working = m_anyWork ? force->IsInBridgingPosture() : force->IsBridging();
    if (!working || !IsForceWithinRange(*force, m_point, m_range))
        return false;
    const int rout = force->GetRoutStatus();
    const CPodFloat factor = rout == 3 || rout == 5 ? CPodFloat(0.5) : CPodFloat(1);
    // The engineer value is cut to a whole number before scaling. A value of 40 at condition 0.8
    // adds 32, or 16 in rout states 3 and 5.
    m_value += (CPodFloat(int(force->GetEngineerValue())) * force->GetAverageCondition()) * factor;
    return false;
}

CPodFloat GetConstructionEngValueWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point)
{
    GetConstructionEngValueWithinRangeOfLocFunction function(range, point);
    group.Apply(function);
    return function.GetValue();
}

CPodFloat GetPrimeUnprimeEngValueWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point)
{
    GetPrimeUnprimeEngValueWithinRangeOfLocFunction function(range, point);
    group.Apply(function);
    return function.GetValue();
}

bool GetConstructionEngUnitsWithinRangeOfLocFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (force->IsBridging() && IsForceWithinRange(*force, m_point, m_range))
        AddForceToGroup(m_output, force);
    return false;
}

void GetConstructionEngUnitsWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point,
                                             ScenForceGroup& output)
{
    GetConstructionEngUnitsWithinRangeOfLocFunction function(range, point, output);
    group.Apply(function);
}

bool GetFirstUnusedBridgeUnitWithinRangeFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // The range is tested last, after the checks on the unit itself; m_building further demands
    // that the unit is bridging.
    if (!force->IsOnMap() || force->GetBridgeCount() <= 0 || (m_building && !force->IsBridging()) ||
        !IsForceWithinRange(*force, m_point, m_range))
        return false;
    m_found = force;
    return true;
}

bool HasUnusedBridgeUnitWithinRange(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point)
{
    HasUnusedBridgeUnitWithinRangeFunction function(range, point);
    group.Apply(function);
    return function.GetResult();
}

ScenRealForce* GetFirstUnusedBridgeUnitWithinRange(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point)
{
    GetFirstUnusedBridgeUnitWithinRangeFunction function(range, point);
    group.Apply(function);
    return function.GetResult();
}
