/*
 * Fills a new pod database with MapBuilder's default layer tree and checks its order, names,
 * heights, factors and settings, then saving, reopening and rescaling. The fixture creates the
 * file in a temporary folder before each test, and the tests let MapBuilder or BuildSmallMap fill
 * that database and inspect the objects in it. The upgrade test works without the fixture: it
 * writes a pod in data version 13 through one database and reads it back through another. Layers
 * are looked up by numeric code, so these numbers must change together with the numbering itself.
 */
#include "support/MapSupport.h"

#include "display/map/MapLayerTesters.h"
#include "map/MapBuilder.h"
#include "map/MapSettings.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace maptest;

namespace {

class MapBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClasses();
        // 134 is the data version given to the file. A failed ASSERT in SetUp is fatal and
        // GoogleTest then skips the test body, so no test runs on a database that has no file.
        ASSERT_TRUE(db.Create(folder.File("new.pod").c_str(), 134, 128));
    }

    // Members are destroyed in reverse order, so db goes before the folder that holds its file.
    // Keep this order.
    TempFolder folder;
    CPodDatabase db;
};

// Takes direct children only, in stored order, so comparing the result checks order as well as
// membership; a nested group needs its own call. Each child reference must resolve, because its
// object is used at once.
std::vector<int> ChildCodes(MapContainer& container)
{
    std::vector<int> codes;
    for (size_t i = 0; i < container.GetChildren().size(); ++i) {
        codes.push_back(container.GetChildren()[i].Get()->GetCode());
    }
    return codes;
}

}  // namespace

TEST_F(MapBuilderTest, DefaultTreeInItsOrder)
{
    MapBuilder builder(db);
    // The arguments are the height step between altitude bands and the base altitude.
    builder.BuildDefaultLayers(10, 0);
    Map* map = builder.GetMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetObjectID(), 1);
    EXPECT_EQ(ChildCodes(*map), (std::vector<int>{24, 2, 8, 11, 16, 54, 59, 51, 41, 22, 57}));
    EXPECT_EQ(ChildCodes(*map->GetLayer(41)), (std::vector<int>{45, 44, 43, 42, 48, 47, 46, 49, 50}));
    EXPECT_EQ(ChildCodes(*map->GetLayer(2)), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(ChildCodes(*map->GetLayer(51)), (std::vector<int>{52, 53}));
    EXPECT_EQ(map->GetLayer(46)->GetName(), "Hvy Bridge");
    EXPECT_NE(dynamic_cast<MapLineLayer*>(map->GetLayer(46)), nullptr);
    EXPECT_NE(dynamic_cast<MapTextLayer*>(map->GetLayer(58)), nullptr);
    EXPECT_EQ(map->GetLayer(11)->GetName(), "Vegitation");
    for (int code = 25; code <= 40; ++code) {
        // The cast gives null for a missing layer and for one of another class, so the ASSERT
        // below covers both before band is used. Code 31, for example, must be (31 - 25) * 10 = 60
        // high and be named "60 Meters".
        auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(code));
        ASSERT_NE(band, nullptr) << code;
        EXPECT_EQ(band->GetHeight(), (code - 25) * 10);
        EXPECT_EQ(band->GetName(), std::to_string((code - 25) * 10) + " Meters");
    }
}

TEST_F(MapBuilderTest, BandsStartAtTheBaseAltitude)
{
    MapBuilder builder(db);
    builder.BuildDefaultLayers(25, 100);
    Map* map = builder.GetMap();
    EXPECT_EQ(map->GetBaseAltitude(), 100);
    EXPECT_EQ(map->GetLayer(25)->GetName(), "100 Meters");
    // Code 40 is the last band, fifteen steps above the base: 100 + 15 * 25 = 475.
    EXPECT_EQ(map->GetLayer(40)->GetName(), "475 Meters");
}

TEST_F(MapBuilderTest, LayersAndMapTakeTheDefaults)
{
    MapBuilder builder(db);
    builder.BuildDefaultLayers(10, 0);
    Map* map = builder.GetMap();
    auto* woods = dynamic_cast<MapAreaLayer*>(map->GetLayer(13));
    ASSERT_NE(woods, nullptr);
    EXPECT_EQ(woods->GetHeight(), 10);
    EXPECT_EQ(woods->GetHitEffect(0).GetRaw(), 1679);
    EXPECT_EQ(woods->GetHitEffect(1).GetRaw(), 4710);
    EXPECT_EQ(woods->GetMovementFactor(1), TerrainDefaults::GetFootMovement(13));
    EXPECT_EQ(woods->GetMovementFactor(5), TerrainDefaults::GetMotorisedMovement(13));
    // The terrain's foot and motorised defaults are checked at indices 1 and 5; indices 0 and 4
    // must stay at factor 1.
    EXPECT_EQ(woods->GetMovementFactor(0), CPodFloat(1));
    EXPECT_EQ(woods->GetMovementFactor(4), CPodFloat(1));
    EXPECT_EQ(woods->GetVisibilityReduction(0), CPodFloat(0.5));
    EXPECT_EQ(woods->GetVisibilityReduction(9), CPodFloat());
    auto* highway = dynamic_cast<MapLineLayer*>(map->GetLayer(42));
    ASSERT_NE(highway, nullptr);
    EXPECT_EQ(highway->GetHeight(), 0);
    EXPECT_EQ(highway->GetVisibilityReduction(0), CPodFloat());

    EXPECT_EQ(map->GetWeatherVisibilityFactor(1), CPodFloat(0.95));
    EXPECT_EQ(map->GetLightVisibilityFactor(0), CPodFloat(0.75));
    EXPECT_EQ(map->GetOpenMovementFactor(4), CPodFloat(0.28));
    EXPECT_EQ(map->GetLayerMovementFactor(5, 43), CPodFloat(0.86));
}

TEST_F(MapBuilderTest, DefaultSettingsMarkTheLayersPresent)
{
    MapBuilder builder(db);
    builder.BuildDefaultLayers(10, 0);
    // Object numbers run per class, so the settings can be number 1 while the map is number 1 too.
    auto* settings = dynamic_cast<MapSettings*>(db.GetObject(PodClassNo::MapSettings, 1));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetName(), "Default");
    for (int code = 0; code <= 60; ++code) {
        // False for 0, 1 and the altitude bands 25 to 40. The bands' group, 24, is still marked
        // present.
        const bool present = (code >= 2 && code <= 24) || code >= 41;
        EXPECT_EQ(settings->IsLayerPresent(code), present) << code;
        // Drawing by scale is independent of presence: even code 25, which is not present, must be
        // drawn at all seven scales.
        for (short scale = 0; scale < 7; ++scale) {
            EXPECT_TRUE(settings->IsDrawnAtScale(scale, code));
        }
    }
}

TEST_F(MapBuilderTest, DefaultMapSavesLoadsAndBuildsItsTable)
{
    {
        MapBuilder builder(db);
        builder.BuildDefaultLayers(10, 0);
        ASSERT_TRUE(db.Save());
    }
    CPodDatabase again;
    // A second database reads the file, so the checks below see what Save() wrote and not the
    // objects still held by db.
    ASSERT_TRUE(again.Open(folder.File("new.pod").c_str(), CPodDatabase::kReadOnly));
    auto* map = dynamic_cast<Map*>(again.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(ChildCodes(*map), (std::vector<int>{24, 2, 8, 11, 16, 54, 59, 51, 41, 22, 57}));
    // The factory is passed to nothing; it is made ahead of Build() and lives to the end of the
    // test.
    Win32MapFactory factory;
    map->GetTerrainTable().Build();
    EXPECT_EQ(map->GetTerrainTable().GetCellCount(), 82 * 72);
}

TEST_F(MapBuilderTest, RescaleScalesPointsAndTexts)
{
    MapBuilder builder(db);
    builder.BuildDefaultLayers(10, 0);
    Map* map = builder.GetMap();
    map->SetSize(ZRSize<int32_t>(8000, 8000));
    auto* woods = map->GetLayer(13);
    auto* area = AddShape<MapArea>(db, *woods, {{7999, 8000}, {4000, 100}, {-3, -5}});
    // Inserting at index 1 moves (4000, 100) to index 2 and (-3, -5) to index 3, which is why the
    // last point is read as 3 below. The flag makes the new point a curve point, and rescaling
    // must keep that.
    area->InsertPoint(1, {101, 7}, true);
    auto* texts = map->GetLayer(58);
    auto* text = AddChild<MapText>(db, *texts, "Hill");
    text->SetPosition({800, 800});
    // Width is halved and height quartered, and fractions are cut toward zero: 7999 / 2 = 3999.5
    // gives 3999, 7 / 4 gives 1, and (-3, -5) gives (-1, -1) where rounding down would give (-2,
    // -2).
    map->Rescale(ZRSize<int32_t>(4000, 2000));
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(4000, 2000));
    EXPECT_EQ(area->GetPoint(0), ZRPoint<int32_t>(3999, 2000));
    EXPECT_EQ(area->GetPoint(1), ZRPoint<int32_t>(50, 1));
    EXPECT_TRUE(area->IsCurvePoint(1));
    EXPECT_EQ(area->GetPoint(3), ZRPoint<int32_t>(-1, -1));
    EXPECT_EQ(text->GetPosition(), ZRPoint<int32_t>(400, 200));
    // The table follows the new size without a Build() call here: 4000 / 100 = 40 columns.
    EXPECT_EQ(map->GetTerrainTable().GetColumns(), 40);
}

// A map written in the numbering before data version 14: groups Altitudes
// (old 23) with bands 24 and 25 (now 25 and 26), Ground (2), and a group of a
// dropped code (old 50).
TEST(MapUpgrade, OldMapGainsBeachAndBandsAndLosesDroppedLayers)
{
    RegisterClasses();
    TempFolder folder;
    const std::string path = folder.File("old.pod");
    {
        CPodDatabase db;
        Map* map = AddMap(db, "Old");
        auto* altitudes = AddChild<MapLayer>(db, *map, 23, "Altitudes");
        AddChild<MapAltitudeLayer>(db, *altitudes, 24, "0 Meters");
        AddChild<MapAltitudeLayer>(db, *altitudes, 25, "20 Meters")->SetHeight(20);
        auto* ground = AddChild<MapLayer>(db, *map, 2, "Ground");
        AddChild<MapAreaLayer>(db, *ground, 3, "Polder");
        auto* dropped = AddChild<MapLayer>(db, *map, 50, "Gone");
        AddChild<MapAreaLayer>(db, *dropped, 51, "Gone too");
        // Create comes after the objects are added and no Save follows, so this call is what
        // writes them, in the layout of version 13.
        ASSERT_TRUE(db.Create(path.c_str(), 13, 128));
    }
    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    auto* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLayer(24)->GetName(), "Altitudes");
    auto* beach = dynamic_cast<MapAreaLayer*>(map->GetLayer(7));
    ASSERT_NE(beach, nullptr);
    EXPECT_EQ(beach->GetName(), "Beach");
    EXPECT_EQ(beach->GetHitEffect(0), CPodFloat(0.8));
    EXPECT_EQ(beach->GetParent(), map->GetLayer(2));
    for (int code = 36; code <= 40; ++code) {
        auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(code));
        ASSERT_NE(band, nullptr) << code;
        // The added bands continue the 20 step between the two stored ones, counted from code 25
        // at height 0: code 36 gives 11 * 20 = 220 and code 40 gives 300.
        const int height = 220 + (code - 36) * 20;
        EXPECT_EQ(band->GetHeight(), height);
        EXPECT_EQ(band->GetName(), std::to_string(height) + " Meters");
    }
    // Found by position, as the third child added, because its code becomes -1 and can no longer
    // identify it. The upgrade empties the group but leaves it in its place.
    auto* gone = dynamic_cast<MapContainer*>(map->GetChildren()[2].Get());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->GetCode(), -1);
    EXPECT_TRUE(gone->GetChildren().empty());
    EXPECT_EQ(db.CountObjects(PodClassNo::MapAreaLayer), 2);  // Polder and Beach
    // The upgrade counts as a change to the map, although nothing was edited after opening.
    EXPECT_GT(map->GetChangeCounter(), 0);
}

TEST_F(MapBuilderTest, SmallMapFixtureBuildsItsTable)
{
    Map* map = BuildSmallMap(db);
    Win32MapFactory factory;
    MapTerrainTable& table = map->GetTerrainTable();
    table.Build();
    ASSERT_EQ(table.GetCellCount(), 100);
    EXPECT_EQ(table.GetCell(0, 0).GetVegetationCode(), 13);
    EXPECT_EQ(table.GetCell(6, 6).GetAreaCode(), 10);
    EXPECT_EQ(table.GetCell(8, 5).GetLineCode(), 43);
    EXPECT_EQ(table.GetCell(4, 9).GetCrossingClass(), 2);
    EXPECT_EQ(table.GetHeight(2, 2), 20);
    // Points are in map units and cells are 100 wide, so this is column 1, row 9; the point below
    // lies in cell (6, 6), whose area code was checked above.
    EXPECT_EQ(table.GetTerrainText({150, 950}), "Woods / Hvy Bridge");
    EXPECT_EQ(table.GetTerrainText({650, 650}), "Major River");
}
