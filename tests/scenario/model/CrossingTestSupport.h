#pragma once
// A scenario on a small real map whose bridge and ferry lines the crossing
// tests draw, with the map bound to the scenario.
#include <memory>

#include "SideTestSupport.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "map/SightMapFixture.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace crossingtest {

using P = ZRPoint<int32_t>;

class CrossingWorld {
public:
    explicit CrossingWorld(int32_t size = 6000) : map(std::make_unique<sightfixture::SightMap>(size, size))
    {
        sidetest::RegisterClasses();
    }
    ~CrossingWorld()
    {
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
    }

    // A line on the layer of the terrain code; the last child of the layer.
    MapLine* Line(int code, std::initializer_list<P> points)
    {
        map->Line(code, points);
        auto& children = map->Layer(code).GetChildren();
        return dynamic_cast<MapLine*>(children.back().Get());
    }

    // Builds the terrain and binds the map (crossing points made by the scenario).
    void Attach()
    {
        map->Build();
        builder.Root().AttachMap(&map->GetMap());
    }
    // Binds the map without building crossing points or fitting anything.
    void BindOnly()
    {
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
    }

    ScenCrossingPoint* Crossing(MapLine* line, int kind)
    {
        CPtr<ScenCrossingPoint> crossing(new ScenCrossingPoint());
        builder.Database().Add(crossing.Get());
        crossing->SetMapLine(line);
        crossing->SetKind(kind);
        return crossing.Get();
    }

    std::unique_ptr<sightfixture::SightMap> map;
    scentest::ScenarioBuilder builder;
};

} // namespace crossingtest
