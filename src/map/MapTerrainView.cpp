/*
 * Holds the view's members that need the whole Map class, which the header only declares, along
 * with small reads of a layer's figures.
 */
#include "map/MapTerrainView.h"

#include "map/Map.h"
#include "map/MapLayers.h"

int MapTerrainView::GetMapWidth() const { return m_map.GetSize().GetX(); }

int MapTerrainView::GetMapHeight() const { return m_map.GetSize().GetY(); }

// Stores null too when the map has no region layer of the code; the bit then marks it as looked
// up, so it is not sought again. LayerOf checks the code's range first, which both the array and
// the shift need.
void MapTerrainView::Resolve(int code) const
{
    m_layers[size_t(code)] = dynamic_cast<const MapRegionLayer*>(m_map.GetLayer(code));
    m_resolved |= uint64_t(1) << code;
}

CPodFloat MapTerrainView::GetLightVisibilityFactor(int light) const { return m_map.GetLightVisibilityFactor(light); }

CPodFloat MapTerrainView::GetWeatherVisibilityFactor(int weather) const
{
    return m_map.GetWeatherVisibilityFactor(weather);
}

bool MapTerrainView::IsInVisibilityTable(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) const
{
    return m_table.IsInVisibilityTable(from, to);
}

CPodFloat MapTerrainView::GetLayerMovementFactor(int index, int code) const
{
    const Layer* layer = LayerOf(code);
    return layer ? layer->GetMovementFactor(index) : CPodFloat();
}

int MapTerrainView::GetObstacleHeight(const Layer& layer) { return layer.GetHeight(); }

CPodFloat MapTerrainView::GetVisibilityReduction(const Layer& layer, int column)
{
    return layer.GetVisibilityReduction(column);
}

CPodFloat MapTerrainView::GetHitEffect(const Layer& layer, int kind) { return layer.GetHitEffect(kind); }

