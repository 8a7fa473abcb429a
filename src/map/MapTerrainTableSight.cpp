#include "map/LineOfSightRequest.h"
#include "map/MapSightLine.h"
#include "map/MapTerrainTable.h"
#include "map/MapTerrainView.h"

CPodFloat MapTerrainTable::GetVisibility(const LineOfSightRequest& request, int observerRadius,
                                         int targetRadius, const SightTargetCell* kept)
{
    return SightLine::GetVisibility(MapTerrainView(*this), request, observerRadius, targetRadius, kept);
}

bool MapTerrainTable::IsBeyondEveryRange(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                                         SightTargetCell* kept)
{
    return SightLine::IsBeyondEveryRange(MapTerrainView(*this), request, observerRadius, targetRadius, kept);
}

bool MapTerrainTable::IsBeyondEveryRange(const LineOfSightRequest& request, int observerRadius, int targetRadius,
                                         const SightReach& figures, SightTargetCell* kept)
{
    return SightLine::IsBeyondEveryRange(MapTerrainView(*this), request, observerRadius, targetRadius, figures, kept);
}

SightReach MapTerrainTable::GetSightReach(int light, int weather)
{
    return SightLine::GetSightReach(MapTerrainView(*this), light, weather);
}

bool MapTerrainTable::IsVisible(const LineOfSightRequest& request, int observerRadius, int targetRadius)
{
    return SightLine::IsVisible(MapTerrainView(*this), request, observerRadius, targetRadius);
}

void MapTerrainTable::GetVisibilityProfile(const LineOfSightRequest& request,
                                           std::vector<VisibilityProfilePoint>& profile, int observerRadius,
                                           int targetRadius)
{
    SightLine::GetVisibilityProfile(MapTerrainView(*this), request, profile, observerRadius, targetRadius);
}

int MapTerrainTable::GetBaseVisualRange(const LineOfSightRequest& request)
{
    return SightLine::GetBaseVisualRange(MapTerrainView(*this), request);
}

bool MapTerrainTable::IsInVisibilityTable(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const
{
    return SightLine::IsPairInVisibilityTable(m_visibilityTable.data(), m_visibilityTable.size(),
                                              m_visibilityParameters[0], m_visibilityParameters[3],
                                              m_visibilityParameters[4], from, to);
}

CPodFloat MapTerrainTable::SampleSightLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                                           std::vector<ZRPoint<int32_t>>& points)
{
    return SightLine::SampleSightLine(MapTerrainView(*this), from, to, points);
}
