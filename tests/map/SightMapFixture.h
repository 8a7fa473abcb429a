#pragma once
// Real maps for the sight-line and terrain-query tests and the benchmark: a
// map tree in a temporary database with layers carrying the default
// coefficients, shapes drawn in map units and the terrain table built from
// them by the program's layer testers.
#include <memory>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "display/map/MapLayerTesters.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "map/TerrainDefaults.h"

namespace sightfixture {

class SightMap {
public:
    SightMap(int32_t width, int32_t height)
    {
        maptest::RegisterClasses();
        if (!GetMapFactory()) s_factory = std::make_unique<Win32MapFactory>();
        m_db.Create(m_folder.File("sight.pod").c_str(), 134, 128);
        m_map = maptest::AddMap(m_db, "Sight");
        m_map->SetSize(ZRSize<int32_t>(width, height));
        for (int w = 0; w < TerrainDefaults::kWeatherCount; ++w)
            m_map->SetWeatherVisibilityFactor(w, TerrainDefaults::GetWeatherVisibility(w));
        for (int l = 0; l < TerrainDefaults::kLightCount; ++l)
            m_map->SetLightVisibilityFactor(l, TerrainDefaults::GetLightVisibility(l));
    }

    Map& GetMap() { return *m_map; }
    MapTerrainTable& Table() { return m_map->GetTerrainTable(); }
    CPodDatabase& Database() { return m_db; }

    // The code's layer under its group, made on first use.
    MapContainer& Layer(int code)
    {
        if (MapContainer* existing = FindLayer(code)) return *existing;
        MapContainer* group = m_map;
        const int groupCode = GetTerrainCodeGroup(code);
        if (groupCode > 1) group = &Layer(groupCode);
        MapContainer* layer = nullptr;
        switch (GetTerrainCodeKind(code)) {
        case TerrainCodeKind::Area: {
            auto* l = maptest::AddChild<MapAreaLayer>(m_db, *group, code, GetTerrainCodeName(code));
            SetDefaults(*l, code);
            layer = l;
            break;
        }
        case TerrainCodeKind::Line:
        case TerrainCodeKind::Crossing: {
            auto* l = maptest::AddChild<MapLineLayer>(m_db, *group, code, GetTerrainCodeName(code));
            SetDefaults(*l, code);
            layer = l;
            break;
        }
        case TerrainCodeKind::AltitudeBand: {
            auto* l = maptest::AddChild<MapAltitudeLayer>(m_db, *group, code, "");
            l->SetHeight((code - TerrainCode::kFirstAltitudeBand) * m_altitudeStep);
            layer = l;
            break;
        }
        default:
            layer = maptest::AddChild<MapLayer>(m_db, *group, code, GetTerrainCodeName(code));
            break;
        }
        m_layers.push_back(layer);
        return *layer;
    }

    void Rect(int code, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        maptest::AddShape<MapArea>(m_db, Layer(code),
                                   {ZRPoint<int32_t>(x0, y0), ZRPoint<int32_t>(x1, y0), ZRPoint<int32_t>(x1, y1),
                                    ZRPoint<int32_t>(x0, y1)});
    }
    void Line(int code, std::initializer_list<ZRPoint<int32_t>> points)
    {
        maptest::AddShape<MapLine>(m_db, Layer(code), points);
    }
    // A band's height is (code - 25) x the altitude step.
    void SetAltitudeStep(int step) { m_altitudeStep = step; }

    void Build()
    {
        Layer(TerrainCode::kFirstAltitudeBand);
        Table().Reset();
        Table().Build();
    }

private:
    MapContainer* FindLayer(int code)
    {
        for (MapContainer* l : m_layers)
            if (l->GetCode() == code) return l;
        return nullptr;
    }
    static void SetDefaults(MapRegionLayer& l, int code)
    {
        l.SetHeight(TerrainDefaults::GetObstacleHeight(code));
        for (int i = 0; i < TerrainDefaults::kHitEffectCount; ++i) l.SetHitEffect(i, TerrainDefaults::GetHitEffect(code, i));
        for (int i = 0; i < TerrainDefaults::kVisibilityReductionCount; ++i)
            l.SetVisibilityReduction(i, TerrainDefaults::GetVisibilityReduction(code, i));
        l.SetMovementFactor(1, TerrainDefaults::GetFootMovement(code));
        l.SetMovementFactor(5, TerrainDefaults::GetMotorisedMovement(code));
    }

    static inline std::unique_ptr<MapFactory> s_factory;
    maptest::TempFolder m_folder;
    CPodDatabase m_db;
    Map* m_map = nullptr;
    std::vector<MapContainer*> m_layers;
    int m_altitudeStep = 20;
};

}  // namespace sightfixture
