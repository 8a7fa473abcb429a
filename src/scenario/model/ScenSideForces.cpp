// The side's forces list, its set-up defaults and the initial orders delay, and
// the repairs of sides read from older files.
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

void ScenSide::RepairOldSides(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    if (dataVersion >= 97)
        return;
    std::vector<CPtr<ScenSide>> sides;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next()) {
        if (ScenSide* side = it.Current())
            sides.emplace_back(side);
    }
    for (const CPtr<ScenSide>& side : sides)
        side->SetDefaultDebriefing();
}

void ScenSide::InitialiseIntelGrids()
{
    ScenScenario* scenario = ScenScenario::Get();
    Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!map)
        return;
    const int c = GridLoc::GetCellSize();
    m_intelGridColumns = (map->GetSize().GetX() + c - 1) / c;
    m_intelGridRows = (map->GetSize().GetY() + c - 1) / c;
    m_currentIntel->SetSize(m_intelGridColumns, m_intelGridRows);
    m_pendingIntel->SetSize(m_intelGridColumns, m_intelGridRows);
    SetChanged();
}

CPodFloat ScenSide::GetInitialOrdersDelayFactor() const
{
    const CPodFloat one(1);
    const uint32_t period = m_initialOrdersDelayPeriod.GetMinutes();
    ScenScenario* scenario = ScenScenario::Get();
    if (period == 0 || !scenario)
        return one;
    const ZRDateTime start = scenario->GetStartTime();
    const uint32_t elapsed = (Max(scenario->GetCurrentTime(), start) - start).GetMinutes();
    if (elapsed > period || m_initialOrdersDelayFactor == one)
        return one;
    const CPodFloat t = CPodFloat(int(elapsed)) / CPodFloat(int(period));
    if (m_initialOrdersDelayFactor > one)
        return CPodFloat::Interpolate(t, one, m_initialOrdersDelayFactor, 1);
    return CPodFloat::Interpolate(t, m_initialOrdersDelayFactor, one, 0);
}
