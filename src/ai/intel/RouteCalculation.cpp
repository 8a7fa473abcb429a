#include "ai/intel/RouteCalculation.h"

#include "map/MapMovementTable.h"

RouteCalculation::RouteCalculation()
    : m_startPoint(ZRPoint<int32_t>::Null()),
      m_startJoinPoint(ZRPoint<int32_t>::Null()),
      m_endPoint(ZRPoint<int32_t>::Null()),
      m_endJoinPoint(ZRPoint<int32_t>::Null())
{
}

void RouteCalculation::Reset()
{
    std::vector<RouteExclusion> kept = std::move(m_excludedPoints);
    *this = RouteCalculation();
    m_excludedPoints = std::move(kept);
}

namespace {

bool Connects(MapMovementTable* grid, const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    return grid && grid->AreConnected(a, b);
}

}  // namespace

bool RouteCalculation::AreLegsConnected() const
{
    if (m_startPoint != m_startJoinPoint && !Connects(m_startLegGrid, m_startPoint, m_startJoinPoint)) {
        return false;
    }
    if (!Connects(m_mainLegGrid, m_startJoinPoint, m_endJoinPoint)) {
        return false;
    }
    if (m_endPoint != m_endJoinPoint && !Connects(m_endLegGrid, m_endJoinPoint, m_endPoint)) {
        return false;
    }
    return true;
}

int RouteCalculation::GetExposureAt(int layerIndex, int controlIndex) const
{
    int value = m_exposureLayer && layerIndex >= 0 ? int(m_exposureLayer[layerIndex]) : 0;
    if (m_controlLayer && controlIndex >= 0) {
        switch (m_controlLayer[controlIndex]) {
        case 2: value += m_controlPenalty; break;
        case 3: value += m_controlPenalty / 4; break;
        case 4: value += m_controlPenalty / 2; break;
        default: break;
        }
    }
    return value;
}

int RouteCalculation::GetSearchSpeedPercent(int exposure) const
{
    if (exposure == 0) {
        return 100;
    }
    int64_t v = int64_t(m_ownStrength) * 100 / exposure / 10;
    v = v < 10 ? 10 : (v > 10000 ? 10000 : v);
    return int(10000 / (10000 / v + 100));
}
