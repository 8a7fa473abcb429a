#include "ai/intel/ScenRoute.h"

#include "foundation/pod/PodArchive.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"

namespace {
constexpr int32_t kVersionHalts = 150;
constexpr int32_t kVersionJoinLeg = 153;
} // namespace

ScenRoute& ScenRoute::operator=(const ScenRoute& other)
{
    if (this == &other)
        return *this;
    m_route = other.m_route;
    m_formationIndices = other.m_formationIndices;
    m_stopIndex = other.m_stopIndex;
    m_currentIndex = other.m_currentIndex;
    m_reachedIndex = other.m_reachedIndex;
    m_nextLocation = other.m_nextLocation;
    m_facing = other.m_facing;
    m_speed = other.m_speed;
    m_lastHaltIndex = other.m_lastHaltIndex;
    m_stepsPastHalt = other.m_stepsPastHalt;
    m_joinLegEnd = other.m_joinLegEnd;
    return *this;
}

void ScenRoute::Serialise(CPodArchive& archive)
{
    const int32_t version = archive.GetVersion();
    archive.TransferObject(m_route);
    archive.TransferObject(m_formationIndices);
    archive.Transfer(m_stopIndex);
    archive.Transfer(m_currentIndex);
    archive.Transfer(m_reachedIndex);
    archive.TransferObject(m_nextLocation);
    archive.Transfer(m_facing);
    archive.Transfer(m_speed);
    if (version >= kVersionHalts) {
        archive.Transfer(m_lastHaltIndex);
        archive.Transfer(m_stepsPastHalt);
    } else if (archive.IsLoading()) {
        m_stepsPastHalt = 0;
        RecomputeLastHalt();
    }
    if (version >= kVersionJoinLeg)
        archive.Transfer(m_joinLegEnd);
    else if (archive.IsLoading())
        m_joinLegEnd = -1;
}

void ScenRoute::Reset()
{
    m_route.Reset();
    m_formationIndices.clear();
    m_stopIndex = -1;
    m_currentIndex = 0;
    m_reachedIndex = 0;
    m_nextLocation = ZRPoint<int32_t>::Null();
    m_facing = CPodFloat();
    m_speed = CPodFloat();
    m_lastHaltIndex = -1;
    m_stepsPastHalt = 0;
    m_joinLegEnd = -1;
}

void ScenRoute::SetRoute(const FPRouteOutput& route)
{
    Reset();
    m_route = route;
    ScenScenario* scenario = ScenScenario::Get();
    m_stamp = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    if (m_owner)
        m_owner->SetChanged();
}

void ScenRoute::RecomputeLastHalt()
{
    for (int16_t halt : m_route.GetHaltIndices())
        if (halt <= m_currentIndex && halt > m_lastHaltIndex)
            m_lastHaltIndex = halt;
}

int32_t ScenRoute::GetRemainingLength() const
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table)
        return 0;
    const int32_t remaining = static_cast<int32_t>(m_route.GetPoints().size()) - m_currentIndex;
    return remaining > 0 ? table->GetMeanStepLength() * remaining : 0;
}

bool ScenRoute::CheckApproach(int& result, int lookAhead) const
{
    const int32_t count = static_cast<int32_t>(m_route.GetPoints().size());
    if (count == 0) {
        result = 1;
        return false;
    }
    if (m_route.GetStatus() != FPRouteOutput::kFound) {
        result = m_route.GetStatus();
        return false;
    }
    // Fewer points ahead than asked for is no reason to stop: the unit is near its end.
    (void)lookAhead;
    return true;
}
