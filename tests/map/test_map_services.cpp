/*
 * Checks the services around a map: the current-map and map-factory globals, the check on graphics
 * folder names, base altitudes in the terrain table, the default layer builder and the layer
 * lookup. The current map and the factory are process-wide, and constructing a Map or a factory
 * changes them, so the order of construction inside a test matters. Tests that need terrain build
 * it in a CPodDatabase and then query the map or its table. The storage tests go through bytes or
 * a file and load the result into a fresh object.
 */
#include "support/MapSupport.h"

#include "frontend/SavedGlobals.h"
#include "map/MapFactory.h"
#include "map/MapSettings.h"
#include "support/PodArchiveSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace maptest;

namespace {

// RegisterClasses runs before each test of the fixture, so it has to tolerate repeated calls in
// one process. The plain TEST cases touch only SavedGlobals and a static folder check and do
// without it.
class MapServicesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterClasses(); }
};

}  // namespace

TEST(SavedGlobals, StoreReplacesAndFetchLeavesMissingNamesAlone)
{
    SavedGlobals globals;
    int a = 0, b = 0;
    // The variable starts at a known address, so that a failed Fetch can be shown to leave it
    // untouched rather than set it to null.
    void* out = &a;
    EXPECT_FALSE(globals.Fetch("map", out));
    EXPECT_EQ(out, &a);
    globals.Store("map", &a);
    globals.Store("map", &b);
    // A stored null is a value of its own: Fetch returns true for it and writes nullptr, unlike
    // for a missing name.
    globals.Store("scenario", nullptr);
    ASSERT_TRUE(globals.Fetch("map", out));
    EXPECT_EQ(out, &b);
    ASSERT_TRUE(globals.Fetch("scenario", out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(MapServicesTest, CurrentMapIsSavedAndRestoredUnderMap)
{
    // Nothing sets the current map explicitly: constructing the Map is what makes it current, and
    // the second one below takes its place.
    Map first("First");
    SavedGlobals firstGlobals;
    Map::SaveCurrentMap(firstGlobals);
    void* stored = nullptr;
    ASSERT_TRUE(firstGlobals.Fetch("map", stored));
    EXPECT_EQ(stored, &first);

    Map second("Second");
    EXPECT_EQ(Map::GetCurrent(), &second);
    SavedGlobals secondGlobals;
    Map::SaveCurrentMap(secondGlobals);

    Map::RestoreCurrentMap(firstGlobals);
    EXPECT_EQ(Map::GetCurrent(), &first);
    Map::RestoreCurrentMap(secondGlobals);
    EXPECT_EQ(Map::GetCurrent(), &second);

    SavedGlobals empty;
    // Without a "map" entry the restore clears the current map instead of keeping the second one.
    Map::RestoreCurrentMap(empty);
    EXPECT_EQ(Map::GetCurrent(), nullptr);
}

TEST_F(MapServicesTest, ProgramFactoryIsInstalledAndReinstalled)
{
    Win32MapFactory& program = InstallWin32MapFactory();
    EXPECT_EQ(GetMapFactory(), &program);
    EXPECT_EQ(&InstallWin32MapFactory(), &program);
    {
        // A factory installs itself when constructed. When it goes, the global becomes null and
        // does not fall back to the program's factory, which is why that one has to be installed
        // again below.
        Win32MapFactory local;
        EXPECT_EQ(GetMapFactory(), &local);
    }
    EXPECT_EQ(GetMapFactory(), nullptr);
    InstallWin32MapFactory();
    EXPECT_EQ(GetMapFactory(), &program);
}

TEST(MapGraphicsFolder, OnlyFoldersBelowTheProgramFolderAreSafe)
{
    struct Case {
        const char* folder;
        bool safe;
    };
    // Either separator and one trailing separator are accepted. Refused are the empty name, a
    // leading or doubled separator, a drive letter, and a "." or ".." part, even where "." would
    // stay inside the program folder.
    const Case cases[] = {
        {"Graphics\\Map\\Default", true}, {"Graphics/Map/Snow", true}, {"Graphics\\Map\\Snow\\", true},
        {"Maps", true},                   {"", false},                 {"..", false},
        {"Graphics\\..\\..\\etc", false}, {"Graphics/./Map", false},   {"\\Windows", false},
        {"/etc", false},                  {"C:\\Games", false},        {"Graphics\\\\Map", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Map::IsSafeGraphicsFolder(c.folder), c.safe) << c.folder;
    }
}

TEST_F(MapServicesTest, UnsafeGraphicsFoldersAreRefused)
{
    Map map("Folders");
    EXPECT_TRUE(map.SetGraphicsFolder("Graphics\\Map\\Snow"));
    // Read after the accepted change, so that the refused calls can be shown to alter neither the
    // folder nor the counter.
    const int changes = map.GetChangeCounter();
    EXPECT_FALSE(map.SetGraphicsFolder("..\\..\\home"));
    EXPECT_FALSE(map.SetGraphicsFolder(nullptr));
    EXPECT_EQ(map.GetGraphicsFolder(), "Graphics\\Map\\Snow");
    EXPECT_EQ(map.GetChangeCounter(), changes);
}

// The folder is the last field of the stored map: a file that names a folder
// out of the program folder loads with the default folder.
TEST_F(MapServicesTest, UnsafeStoredGraphicsFolderLoadsAsTheDefault)
{
    Map map("Stored");
    ASSERT_TRUE(map.SetGraphicsFolder("Pics"));
    std::vector<uint8_t> bytes = podtest::StoreBytes(map, 134);
    ASSERT_GE(bytes.size(), 8u);
    ASSERT_EQ(std::string(bytes.end() - 4, bytes.end()), "Pics");
    // Drops the last 8 bytes: the four characters of "Pics" and the four-byte length before them.
    bytes.resize(bytes.size() - 8);
    const std::string hostile = "../../../etc";
    for (int i = 0; i < 4; ++i) {
        // The length is written lowest byte first: 12 characters give 12, 0, 0, 0.
        bytes.push_back(uint8_t(hostile.size() >> (8 * i)));
    }
    bytes.insert(bytes.end(), hostile.begin(), hostile.end());

    Map back;
    ASSERT_EQ(podtest::LoadBytes(back, bytes, 134), 0u);
    EXPECT_EQ(back.GetName(), "Stored");
    EXPECT_EQ(back.GetGraphicsFolder(), Map::kDefaultGraphicsFolder);
}

TEST_F(MapServicesTest, GraphicsFolderIsFoundWithoutRegardToCase)
{
    TempFolder program;
    const std::filesystem::path root = std::filesystem::path(program.File("."));
    std::filesystem::create_directories(root / "graphics" / "map" / "default");
    Map map("Found");
    const std::optional<std::string> found = map.FindGraphicsFolder(root.string());
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(*found));
    // The answer carries the spelling found on disk.
    EXPECT_EQ(std::filesystem::path(*found).filename(), "default");
    // The setter judges only the form of the name, so it accepts a folder that does not exist; the
    // lookup is what reports its absence.
    ASSERT_TRUE(map.SetGraphicsFolder("Graphics\\Map\\Snow"));
    EXPECT_FALSE(map.FindGraphicsFolder(root.string()).has_value());
}

// The bands' heights include the base altitude; the cells hold heights above
// it, so the altitude of a cell counts the base once.
TEST_F(MapServicesTest, BaseAltitudeIsCountedOnce)
{
    CPodDatabase low;
    CPodDatabase high;
    Map* flat = BuildSampleTerrain(low, 0);
    Map* raised = BuildSampleTerrain(high, 500);
    // Code 25 carries the base altitude itself, and two codes up lies 20 higher, so one code is a
    // step of 10.
    EXPECT_EQ(raised->GetLayer(25)->GetName(), "500 Meters");
    EXPECT_EQ(raised->GetLayer(27)->GetName(), "520 Meters");

    const MapTerrainTable& a = flat->GetTerrainTable();
    const MapTerrainTable& b = raised->GetTerrainTable();
    ASSERT_EQ(a.GetCellCount(), b.GetCellCount());
    // The cells are equal although the bases differ by 500, because GetAltitude adds the base when
    // asked. A base stored in the cells as well would give the hill top 1020 instead of 520.
    EXPECT_EQ(a.GetCells(), b.GetCells());

    // the lowest band rises from the water and the map's edge toward the hill
    const int ground = b.GetHeight(sample::kOpenGround);
    EXPECT_GE(ground, 0);
    EXPECT_LT(ground, 10);
    EXPECT_EQ(b.GetAltitude(sample::kOpenGround), 500 + ground);
    EXPECT_EQ(b.GetAltitude(sample::kRiver), 500);
    EXPECT_EQ(b.GetHeight(sample::kHillTop), 20);
    EXPECT_EQ(b.GetAltitude(sample::kHillTop), 520);
    EXPECT_EQ(a.GetAltitude(sample::kHillTop), 20);
}

TEST_F(MapServicesTest, BandsBelowTheBaseAltitudeStayAtTheBase)
{
    Map map("Clamp");
    map.SetBaseAltitude(100);
    // With a base of 100, band 90 would be -10 and is raised to 0, band 130 gives 30, and band
    // 5000 would be 4900 and is cut to 2047, the greatest value of 11 bits.
    EXPECT_EQ(MapTerrainTable::GetBandCellHeight(map, 90), 0);
    EXPECT_EQ(MapTerrainTable::GetBandCellHeight(map, 130), 30);
    EXPECT_EQ(MapTerrainTable::GetBandCellHeight(map, 5000), 2047);
}

TEST_F(MapServicesTest, BuilderRefusesADatabaseThatHoldsAMap)
{
    CPodDatabase db;
    MapBuilder first(db);
    first.BuildDefaultLayers(10, 0);
    Map* map = first.GetMap();
    // Counted before the second builder runs, so that a partly done build would show as extra
    // children or layers.
    const size_t children = map->GetChildren().size();
    const int layers = db.CountObjects(PodClassNo::MapAreaLayer);
    MapBuilder second(db);
    EXPECT_THROW(second.BuildDefaultLayers(20, 0), MapBuildException);
    EXPECT_EQ(db.GetObject(PodClassNo::Map, 1), map);
    EXPECT_EQ(map->GetChildren().size(), children);
    EXPECT_EQ(db.CountObjects(PodClassNo::MapAreaLayer), layers);

    CPodDatabase settingsOnly;
    // Settings alone, without any map, are enough for a refusal, and no map may be left behind.
    auto* settings = new MapSettings("Default");
    settings->SetObjectID(1);
    settingsOnly.Add(settings);
    MapBuilder third(settingsOnly);
    EXPECT_THROW(third.BuildDefaultLayers(10, 0), MapBuildException);
    EXPECT_EQ(settingsOnly.CountObjects(PodClassNo::Map), 0);
}

// A layer under a dropped group of an old map is indexed by the lookup that
// reads the altitude step, then removed by the upgrade: the lookup must not
// keep answering it.
TEST_F(MapServicesTest, UpgradeForgetsTheLayersItDrops)
{
    TempFolder folder;
    const std::string path = folder.File("old.pod");
    {
        // The inner scope ends this database before the file is opened again, so the map below
        // comes from the file.
        CPodDatabase db;
        Map* map = AddMap(db, "Old");
        auto* altitudes = AddChild<MapLayer>(db, *map, 23, "Altitudes");
        AddChild<MapAltitudeLayer>(db, *altitudes, 24, "0 Meters");
        AddChild<MapAltitudeLayer>(db, *altitudes, 25, "20 Meters")->SetHeight(20);
        auto* dropped = AddChild<MapLayer>(db, *map, 51, "Gone");
        AddChild<MapTextLayer>(db, *dropped, 55, "Old text");  // 58 today
        ASSERT_TRUE(db.Create(path.c_str(), 13, 128));
    }
    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadWrite));
    auto* map = dynamic_cast<Map*>(db.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLayer(TerrainCode::kText), nullptr);
    EXPECT_EQ(db.CountObjects(PodClassNo::MapTextLayer), 0);
    // Code 40 was not among the layers written above, so finding it shows that the upgrade ran.
    EXPECT_NE(map->GetLayer(40), nullptr);
}

// The lookup is not rebuilt when a layer goes: it keeps answering the removed
// layer, which must stay a valid object until the index lets it go.
TEST_F(MapServicesTest, RemovedLayerStaysValidWhileIndexed)
{
    CPodDatabase db;
    MapBuilder builder(db);
    builder.BuildDefaultLayers(10, 0);
    Map* map = builder.GetMap();
    // This first lookup puts the orchard in the index before it is removed.
    MapContainer* orchard = map->GetLayer(TerrainCode::kOrchard);
    ASSERT_NE(orchard, nullptr);
    map->GetLayer(TerrainCode::kVegetation)->RemoveChild(orchard);
    db.Remove(orchard);
    EXPECT_EQ(db.CountObjects(PodClassNo::MapAreaLayer), 16);
    MapContainer* again = map->GetLayer(TerrainCode::kOrchard);
    ASSERT_EQ(again, orchard);
    // Reading the name matters more than the equal pointer: had Remove destroyed the layer, this
    // would read freed memory.
    EXPECT_EQ(again->GetName(), "Orchard");
    EXPECT_EQ(map->GetLayer(TerrainCode::kMap), map);
}
