#pragma once
// Real maps for the sight-line and terrain-query tests and the benchmark: the
// builder's default layer tree in a temporary database, shapes drawn in map
// units and the terrain table built from them by the program's layer testers.
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapLayerTesters.h"
#include "map/MapBuilder.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "support/MapSupport.h"

namespace sightfixture {

class SightMap {
public:
    // Altitude bands every altitudeStep from 0.
    SightMap(int32_t width, int32_t height, int altitudeStep = 20)
    {
        maptest::RegisterClasses();
        if (!GetMapFactory()) s_factory = std::make_unique<Win32MapFactory>();
        m_db.Create(m_folder.File("sight.pod").c_str(), 134, 128);
        MapBuilder builder(m_db);
        builder.BuildDefaultLayers(altitudeStep, 0);
        m_map = builder.GetMap();
        m_map->SetSize(ZRSize<int32_t>(width, height));
    }

    Map& GetMap() { return *m_map; }
    MapTerrainTable& Table() { return m_map->GetTerrainTable(); }
    CPodDatabase& Database() { return m_db; }
    MapContainer& Layer(int code) { return *m_map->GetLayer(code); }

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

    void Build()
    {
        Table().Reset();
        Table().Build();
    }

private:
    static inline std::unique_ptr<MapFactory> s_factory;
    maptest::TempFolder m_folder;
    CPodDatabase m_db;
    Map* m_map = nullptr;
};

}  // namespace sightfixture
