// Maps written in older layouts load in the current one.
#include "display/map/MapLayerTesters.h"
#include "foundation/pod/PodDatabase.h"
#include "map/LineOfSightRequest.h"
#include "map/MapCode.h"
#include "map/MapLayers.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "support/MapSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace maptest;
namespace TC = TerrainCode;
using P = ZRPoint<int32_t>;

namespace {

struct Factory {
    Factory()
    {
        if (!GetMapFactory()) factory = std::make_unique<Win32MapFactory>();
    }
    std::unique_ptr<MapFactory> factory;
};

// A 2000 x 1000 map in the numbering before version 14: a wood (old 12), a
// town (old 17), a road (old 37) with a crossing point (old 58) on it, two
// altitude bands (old 24, 25) and a group of a dropped code (old 52).
void WriteOldMap(const std::string& path, int version)
{
    CPodDatabase db;
    Map* map = AddMap(db, "Old");
    map->SetSize(ZRSize<int32_t>(2000, 1000));
    map->SetBaseAltitude(40);
    map->SetGraphicsFolder("Graphics\\Map\\Hills");
    auto* ground = AddChild<MapLayer>(db, *map, 2, "Ground");
    AddChild<MapAreaLayer>(db, *ground, 3, "Polder");
    auto* vegetation = AddChild<MapLayer>(db, *map, 10, "Vegetation");   // now 11
    auto* woods = AddChild<MapAreaLayer>(db, *vegetation, 12, "Woods");  // now 13
    AddShape<MapArea>(db, *woods, {P(0, 0), P(390, 0), P(390, 990), P(0, 990)});
    auto* urban = AddChild<MapLayer>(db, *map, 15, "Urban");             // now 16
    auto* town = AddChild<MapAreaLayer>(db, *urban, 17, "Town");         // now 18
    town->SetHitEffect(0, CPodFloat(0.41));
    AddShape<MapArea>(db, *town, {P(1000, 0), P(1390, 0), P(1390, 990), P(1000, 990)});
    auto* altitudes = AddChild<MapLayer>(db, *map, 23, "Altitudes");     // now 24
    AddChild<MapAltitudeLayer>(db, *altitudes, 24, "0 Meters");
    AddChild<MapAltitudeLayer>(db, *altitudes, 25, "20 Meters")->SetHeight(20);
    auto* roads = AddChild<MapLayer>(db, *map, 35, "Roads");             // now 41
    auto* road = AddChild<MapLineLayer>(db, *roads, 37, "Road");         // now 43
    AddShape<MapLine>(db, *road, {P(0, 550), P(1990, 550)});
    auto* crossing = AddChild<MapLineLayer>(db, *roads, 58, "Crossing Point");  // now 50
    AddShape<MapLine>(db, *crossing, {P(1700, 450), P(1700, 650)});
    auto* dropped = AddChild<MapLayer>(db, *map, 52, "Gone");
    AddChild<MapAreaLayer>(db, *dropped, 53, "Gone too");
    ASSERT_TRUE(db.Create(path.c_str(), version, 128));
}

}  // namespace

TEST(MapLoading, OldMapReadsWithItsCodesBroughtUpToDate)
{
    RegisterClasses();
    Factory factory;
    TempFolder folder;
    const std::string path = folder.File("old.pod");
    WriteOldMap(path, 13);

    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    auto* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    // Version 13 stores neither base altitude nor graphics folder.
    EXPECT_EQ(map->GetBaseAltitude(), 0);
    EXPECT_EQ(map->GetGraphicsFolder(), "Graphics\\Map\\Default");
    const struct { int code; const char* name; } layers[] = {
        {TC::kVegetation, "Vegetation"}, {TC::kWoods, "Woods"},  {TC::kUrban, "Urban"},
        {TC::kTown, "Town"},             {TC::kAltitudes, "Altitudes"}, {TC::kRoads, "Roads"},
        {TC::kRoad, "Road"},             {TC::kCrossingPoint, "Crossing Point"}, {TC::kBeach, "Beach"},
    };
    for (const auto& l : layers) {
        ASSERT_NE(map->GetLayer(l.code), nullptr) << l.code;
        EXPECT_EQ(map->GetLayer(l.code)->GetName(), l.name) << l.code;
    }
    EXPECT_EQ(dynamic_cast<MapAltitudeLayer*>(map->GetLayer(26))->GetHeight(), 20);
    // Five bands added at the old bands' step, each named by its height.
    for (int code = 36; code <= 40; ++code) {
        auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(code));
        ASSERT_NE(band, nullptr) << code;
        EXPECT_EQ(band->GetHeight(), 220 + (code - 36) * 20) << code;
        EXPECT_EQ(band->GetName(), std::to_string(band->GetHeight()) + " Meters") << code;
    }
    // The beach comes with the defaults of its code, under the ground group.
    auto* beach = dynamic_cast<MapRegionLayer*>(map->GetLayer(TC::kBeach));
    ASSERT_NE(beach, nullptr);
    EXPECT_EQ(beach->GetParent(), map->GetLayer(TC::kGround));
    EXPECT_EQ(beach->GetHitEffect(0), CPodFloat(0.8));
    EXPECT_EQ(beach->GetMovementFactor(1), CPodFloat(0.5));
    EXPECT_EQ(beach->GetVisibilityReduction(0), CPodFloat(0.25));
    // The dropped group stays, emptied; its child left the database.
    int droppedGroups = 0;
    for (auto& child : map->GetChildren()) {
        auto* container = dynamic_cast<MapContainer*>(child.Get());
        if (container && container->GetCode() == -1) {
            ++droppedGroups;
            EXPECT_TRUE(container->GetChildren().empty());
        }
    }
    EXPECT_EQ(droppedGroups, 1);
    const CPodEntryMap* areaLayers = db.GetClassMap(PodClassNo::MapAreaLayer);
    ASSERT_NE(areaLayers, nullptr);
    for (const auto& [id, entry] : *areaLayers) {
        if (auto* layer = dynamic_cast<MapContainer*>(entry.object.Get())) {
            EXPECT_NE(layer->GetName(), "Gone too");
        }
    }
    EXPECT_EQ(areaLayers->size(), 4u);  // polder, woods, town and the new beach
    EXPECT_GT(map->GetChangeCounter(), 0);
    EXPECT_EQ(map->GetLayer(TC::kRoad)->GetParent(), map->GetLayer(TC::kRoads));

    // The upgrade rebuilt the terrain table from the renumbered layers.
    MapTerrainTable& t = map->GetTerrainTable();
    ASSERT_EQ(t.GetColumns(), 20);
    EXPECT_TRUE(t.GetCell(P(150, 150)).Has(TC::kWoods));
    EXPECT_TRUE(t.GetCell(P(1150, 150)).Has(TC::kTown));
    EXPECT_TRUE(t.GetCell(P(150, 550)).Has(TC::kRoad));
    EXPECT_TRUE(t.IsCrossingPoint(P(1750, 550)));
    EXPECT_FALSE(t.IsBridgeOrFerry(P(1750, 550)));
    // And the sight lines read the renumbered layers' coefficients.
    LineOfSightRequest r;
    r.observer = P(1950, 850);
    r.target = P(1150, 850);
    r.column = 9;
    EXPECT_EQ(t.GetBaseVisualRange(r), 1000);  // a target in the town
    r.target = P(150, 850);
    EXPECT_EQ(t.GetBaseVisualRange(r), 1000);  // in the woods
    EXPECT_EQ(t.GetTerrainFactor(0, P(1150, 850), 0, 0), CPodFloat(0.41) * CPodFloat(0.41));
}

TEST(MapLoading, CurrentLayoutsAreNotRenumbered)
{
    RegisterClasses();
    TempFolder folder;
    const std::string path = folder.File("v16.pod");
    WriteOldMap(path, 16);
    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    auto* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetBaseAltitude(), 40);
    EXPECT_EQ(map->GetGraphicsFolder(), "Graphics\\Map\\Hills");
    // Codes as stored: old 37 stays 37, nothing of 7 or 36-40 is added.
    ASSERT_NE(map->GetLayer(37), nullptr);
    EXPECT_EQ(map->GetLayer(37)->GetName(), "Road");
    EXPECT_EQ(map->GetLayer(TC::kBeach), nullptr);
    EXPECT_EQ(map->GetLayer(40), nullptr);
    // Version 16 stores no coverage lists: empty until computed.
    auto* woods = map->GetLayer(12);
    ASSERT_NE(woods, nullptr);
    EXPECT_TRUE(woods->GetCoverageList().empty());
    EXPECT_EQ(map->GetChangeCounter(), 0);
}

namespace {

int CountLoaded(CPodDatabase& db, int32_t classNumber)
{
    int n = 0;
    if (CPodEntryMap* entries = db.GetClassMap(classNumber)) {
        for (auto& [id, entry] : *entries) n += entry.object ? 1 : 0;
    }
    return n;
}

struct CountAreas : MapCode {
    void VisitArea(MapArea&) override { ++areas; }
    int areas = 0;
};

}  // namespace

TEST(MapLoading, TreeIsReadAsItIsFollowed)
{
    RegisterClasses();
    TempFolder folder;
    const std::string path = folder.File("lazy.pod");
    WriteOldMap(path, 134);
    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
    auto* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapLayer), 0);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapAreaLayer), 0);
    // The first lookup reads groups and item layers, not their shapes.
    ASSERT_NE(map->GetLayer(12), nullptr);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapLayer), 6);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapAreaLayer), 4);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapArea), 0);
    // A complete walk reads every shape.
    CountAreas walk;
    map->Accept(walk);
    EXPECT_EQ(walk.areas, 2);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapArea), 2);
    EXPECT_EQ(CountLoaded(db, PodClassNo::MapLine), 2);
}

// A stored size no map can have (none at all, or past the largest map the
// sources make) is damage: every place and cell walk is reckoned within it.
TEST(MapLoading, AStoredSizeNoMapCanHaveIsRefused)
{
    RegisterClasses();
    TempFolder folder;
    struct Case {
        int32_t x, y;
        bool loads;
    };
    const Case cases[] = {{2000, 1000, true},  {Map::kMaxSide, 1, true},     {0, 1000, false},
                          {2000, -1, false},   {Map::kMaxSide + 1, 1000, false}, {INT32_MIN, INT32_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        const std::string path = folder.File("sized.pod");
        {
            CPodDatabase db;
            AddMap(db, "Sized")->SetSize(ZRSize<int32_t>(c.x, c.y));
            ASSERT_TRUE(db.Create(path.c_str(), 16, 128));
        }
        CPodDatabase db;
        ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly));
        if (c.loads) {
            EXPECT_NE(db.GetObject(PodClassNo::Map, 1), nullptr);
            continue;
        }
        try {
            db.GetObject(PodClassNo::Map, 1);
            ADD_FAILURE() << "the map loaded";
        } catch (const CPodBadDataException& e) {
            EXPECT_NE(std::string(e.what()).find(" m is not a map's"), std::string::npos) << e.what();
        }
    }
}
