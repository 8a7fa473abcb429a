// A scenario shows a map that belongs to the map's database; whichever of the
// two goes first, the map is freed once.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "map/SightMapFixture.h"

TEST(ScenarioMapLifetime, AMapWhoseDatabaseGoesFirstIsFreedOnce)
{
    scentest::RegisterClasses();
    // The builder sits on the heap so that reset() can destroy the scenario at a chosen moment,
    // after the inner block has already taken the map and its database away.
    auto builder = std::make_unique<scentest::ScenarioBuilder>();
    {
        sightfixture::SightMap map(3000, 3000);
        map.Rect(9, 0, 0, 1000, 1000);
        map.Build();
        scentest::AttachMap(builder->Root(), map);
        EXPECT_EQ(builder->Root().GetMap(), &map.GetMap());
    }
    // No expectation follows: a second release of the map would have to show itself in this
    // destruction.
    builder.reset();
}

TEST(ScenarioMapLifetime, AttachedMapWhoseDatabaseGoesFirst)
{
    scentest::RegisterClasses();
    auto builder = std::make_unique<scentest::ScenarioBuilder>();
    {
        sightfixture::SightMap map(3000, 3000);
        // A bridge line gives the scenario's own AttachMap something to make a crossing point for,
        // so a reference to a map line is also left when the map goes.
        map.Line(TerrainCode::kHvyBridge, {{400, 600}, {700, 600}});
        map.Line(TerrainCode::kRoad, {{0, 600}, {2900, 600}});
        map.Build();
        builder->Root().AttachMap(&map.GetMap());
    }
    builder.reset();
}

TEST(ScenarioMapLifetime, CountedMapThatGoesFirst)
{
    scentest::RegisterClasses();
    auto builder = std::make_unique<scentest::ScenarioBuilder>();
    {
        // No database holds this map, just a counted pointer that ends with the block.
        CPtr<Map> map(new Map("Gone"));
        map->SetSize(ZRSize<int32_t>(3000, 3000));
        builder->Root().SetMap(map);
    }
    builder.reset();
}
