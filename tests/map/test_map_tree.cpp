/*
 * Checks the map object tree by building maps, layers and shapes in memory and comparing what they
 * report, how visitors walk them and which bytes they store. The fixture gives each test a fresh
 * database in a temporary folder, and helpers hang layers and shapes below a map. Storage tests
 * write an object for a given format version, compare the bytes with a hand-built vector or read
 * them into a blank object, and one test takes a whole tree through a saved and reopened file. The
 * later walk and load tests feed in damaged or unordered lists to pin down how the tree copes with
 * them.
 */
#include "support/MapSupport.h"

#include "foundation/base/ZRAlert.h"
#include "foundation/pod/PodArchive.h"
#include "map/MapCode.h"
#include "map/MapSettings.h"
#include "map/MapTerrainTable.h"
#include "support/PodArchiveSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace maptest;

namespace {

// Lays each 32-bit word out lowest byte first, whatever the host's byte order, so 0x0102 becomes
// 02 01 00 00. Negative values are passed as uint32_t casts: -4 becomes FC FF FF FF.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(w >> (8 * i)));
        }
    }
    return bytes;
}

// Collects the texts of Info alerts in the order they are shown. The object registers its own
// address while it lives, so it has to be declared before the calls whose alerts a test wants to
// see, and it must not be copied or moved.
class InfoRecorder : public ZRAlertImp {
public:
    InfoRecorder() { RegisterAlertImp(ZRAlertKind::Info, this); }
    ~InfoRecorder() override { UnregisterAlertImp(ZRAlertKind::Info, this); }
    void Ask(const std::string&, int*) override {}
    void Show(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class MapTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClasses();
        ASSERT_TRUE(db.Create(folder.File("map.pod").c_str(), 134, 128));
    }

    // Members are destroyed in reverse order, so the database goes away before the folder that
    // holds its file. Keep the folder declared first.
    TempFolder folder;
    CPodDatabase db;
};

}  // namespace

TEST_F(MapTreeTest, NewMapDefaults)
{
    Map* map = AddMap(db);
    EXPECT_EQ(Map::GetCurrent(), map);
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(8160, 7200));
    EXPECT_EQ(map->GetCode(), 1);
    EXPECT_EQ(map->GetName(), "Test");
    EXPECT_TRUE(map->GetChildren().empty());
    EXPECT_EQ(map->GetBaseAltitude(), 0);
    EXPECT_EQ(map->GetGraphicsFolder(), "Graphics\\Map\\Default");
    for (int w = 0; w < 5; ++w) {
        // CPodFloat counts 4096 steps to one, so 0.01 is 40.96 steps and rounds to 41. The raw
        // value is compared to pin that rounding.
        EXPECT_EQ(map->GetWeatherVisibilityFactor(w).GetRaw(), 41);  // 0 reads as 0.01
    }
    for (int l = 0; l < 7; ++l) {
        EXPECT_EQ(map->GetLightVisibilityFactor(l), CPodFloat(1));
    }
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(map->GetOpenMovementFactor(m), CPodFloat(1));
    }
    // Index 6, the last of the seven light levels, still reads 1 after being set, while its
    // neighbour 5 takes the new value. The pair shows that the fixed level is a special case and
    // not a setter that does nothing.
    map->SetLightVisibilityFactor(6, CPodFloat(0.5));
    map->SetLightVisibilityFactor(5, CPodFloat(0.5));
    EXPECT_EQ(map->GetLightVisibilityFactor(6), CPodFloat(1));
    EXPECT_EQ(map->GetLightVisibilityFactor(5), CPodFloat(0.5));
    EXPECT_EQ(map->GetTerrainTable().GetCellSize(), 100);
    // The default size does not lay out any cells by itself; the next test gets its columns and
    // rows by calling SetSize.
    EXPECT_EQ(map->GetTerrainTable().GetCellCount(), 0);
}

TEST_F(MapTreeTest, ExtentAndNeighbourCells)
{
    Map* map = AddMap(db);
    // With cells of 100 units, 1000 by 800 gives 10 columns and 8 rows.
    map->SetSize(ZRSize<int32_t>(1000, 800));
    EXPECT_EQ(map->GetTerrainTable().GetColumns(), 10);
    EXPECT_EQ(map->GetTerrainTable().GetRows(), 8);
    // The extent excludes its far edge: valid coordinates run from 0 to 999 and 0 to 799, so -5 is
    // pulled up to 0 and 900 down to 799.
    ZRPoint<int32_t> p(-5, 900);
    map->ClampToExtent(p);
    EXPECT_EQ(p, ZRPoint<int32_t>(0, 799));
    EXPECT_TRUE(map->Contains({999, 799}));
    EXPECT_FALSE(map->Contains({1000, 0}));
    // Points are compared by cell. (150,150) lies in cell (1,1) and (299,50) in cell (2,0), which
    // touch diagonally; moving x to 300 reaches column 3, two columns away.
    EXPECT_TRUE(map->AreNeighbourCells({150, 150}, {299, 50}));
    EXPECT_FALSE(map->AreNeighbourCells({150, 150}, {300, 50}));
}

TEST_F(MapTreeTest, GetLayerIndexesTwoLevelsAndBoundsFileCodes)
{
    // Woods hangs two levels below the map and must still be found, and the map answers to its own
    // code 1. The odd group and its children carry codes such as a file might hold, to show that
    // they neither upset the index nor turn up in it.
    Map* map = AddMap(db);
    auto* vegetation = AddChild<MapLayer>(db, *map, 11, "Vegitation");
    auto* woods = AddChild<MapAreaLayer>(db, *vegetation, 13, "Woods");
    auto* odd = AddChild<MapLayer>(db, *map, 255, "from a file");
    AddChild<MapAreaLayer>(db, *odd, -1, "dropped");
    AddChild<MapAreaLayer>(db, *odd, 200, "unknown");
    EXPECT_EQ(map->GetLayer(1), map);
    EXPECT_EQ(map->GetLayer(13), woods);
    EXPECT_EQ(map->GetLayer(11), vegetation);
    // Code 55 simply has no layer here. Code 255 does belong to a child, yet the lookup must give
    // null for it, because codes taken from a file are bounded before they are indexed.
    EXPECT_EQ(map->GetLayer(55), nullptr);
    EXPECT_EQ(map->GetLayer(-1), nullptr);
    EXPECT_EQ(map->GetLayer(61), nullptr);
    EXPECT_EQ(map->GetLayer(255), nullptr);
    // a layer added later is found on the next miss
    auto* ground = AddChild<MapLayer>(db, *map, 2, "Ground");
    EXPECT_EQ(map->GetLayer(2), ground);
}

TEST_F(MapTreeTest, AddAndRemoveChildKeepParentLinks)
{
    Map* map = AddMap(db);
    auto* group = AddChild<MapLayer>(db, *map, 41, "Roads");
    auto* other = AddChild<MapLayer>(db, *map, 57, "Texts");
    EXPECT_EQ(group->GetParent(), map);
    ASSERT_EQ(map->GetChildren().size(), 2u);
    // The group is read again after its removal, so RemoveChild may cut the links in both
    // directions but must not destroy the layer.
    map->RemoveChild(group);
    EXPECT_EQ(group->GetParent(), nullptr);
    ASSERT_EQ(map->GetChildren().size(), 1u);
    EXPECT_EQ(map->GetChildren()[0].Get(), other);
}

TEST_F(MapTreeTest, AcceptVisitsRegionLayersTwiceSpecificKindFirst)
{
    // Each callback adds one letter, which turns the walk into a string where order and repeats
    // both show.
    struct Recorder : MapCode {
        std::string log;
        void VisitMap(Map&) override { log += "M"; }
        void VisitLayer(MapLayer&) override { log += "G"; }
        void VisitArea(MapArea&) override { log += "a"; }
        void VisitRegionLayer(MapRegionLayer&) override { log += "R"; }
        void VisitAreaLayer(MapAreaLayer&) override { log += "A"; }
        void VisitAltitudeLayer(MapAltitudeLayer&) override { log += "H"; }
        void VisitLine(MapLine&) override { log += "l"; }
        void VisitLineLayer(MapLineLayer&) override { log += "L"; }
        void VisitTextLayer(MapTextLayer&) override { log += "T"; }
    } recorder;
    Map* map = AddMap(db);
    auto* altitudes = AddChild<MapLayer>(db, *map, 24, "Altitudes");
    auto* band = AddChild<MapAltitudeLayer>(db, *altitudes, 25, "0 Meters");
    AddShape<MapArea>(db, *band, {{0, 0}, {10, 0}, {10, 10}});
    auto* ground = AddChild<MapLayer>(db, *map, 2, "Ground");
    auto* marsh = AddChild<MapAreaLayer>(db, *ground, 5, "Marsh");
    AddShape<MapArea>(db, *marsh, {{0, 0}, {10, 0}, {10, 10}});
    auto* roads = AddChild<MapLayer>(db, *map, 41, "Roads");
    auto* road = AddChild<MapLineLayer>(db, *roads, 43, "Road");
    AddShape<MapLine>(db, *road, {{0, 0}, {10, 0}});
    auto* texts = AddChild<MapLayer>(db, *map, 57, "Texts");
    AddChild<MapTextLayer>(db, *texts, 58, "Text");
    map->Accept(recorder);
    // A parent comes before its children, and siblings follow the order in which they were added.
    // Area and line layers log their own letter and then R, as in "ARa" and "LRl", while the
    // altitude layer logs H alone and the text layer T alone.
    EXPECT_EQ(recorder.log, "MGHaGARaGLRlGT");
}

TEST_F(MapTreeTest, ValidateReportsTheFirstBadShape)
{
    InfoRecorder info;
    Map* map = AddMap(db);
    auto* areas = AddChild<MapAreaLayer>(db, *map, 13, "Woods");
    AddShape<MapArea>(db, *areas, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(areas->Validate(), nullptr);
    auto* twoPoints = AddShape<MapArea>(db, *areas, {{0, 0}, {10, 0}});
    auto* negative = AddShape<MapArea>(db, *areas, {{0, 0}, {-1, 0}, {10, 10}});
    // Two shapes are bad now, but the walk stops at the earlier one and raises one alert. Removing
    // it brings the next bad shape to light.
    EXPECT_EQ(areas->Validate(), twoPoints);
    areas->RemoveChild(twoPoints);
    EXPECT_EQ(areas->Validate(), negative);

    auto* lines = AddChild<MapLineLayer>(db, *map, 43, "Road");
    auto* onePoint = AddShape<MapLine>(db, *lines, {{0, 0}});
    EXPECT_EQ(lines->Validate(), onePoint);
    auto* band = AddChild<MapAltitudeLayer>(db, *map, 25, "0 Meters");
    // The shape is an ordinary MapArea, but its layer is an altitude layer, and the alert text
    // names MapAltitude. The wording therefore depends on the layer doing the check.
    auto* badBand = AddShape<MapArea>(db, *band, {{0, -4}, {5, 5}, {0, 5}});
    EXPECT_EQ(band->Validate(), badBand);
    // The map reports nothing although layers below it hold bad shapes: validating a container
    // does not reach into its child layers. The expected list below therefore has four texts, one
    // for each failing call above.
    EXPECT_EQ(map->Validate(), nullptr);

    const std::vector<std::string> expected = {
        "Less than three points for MapArea", "There is an illegal point in a MapArea",
        "Less than two points for MapLine", "There is an illegal point in a MapAltitude"};
    EXPECT_EQ(info.texts, expected);
}

TEST_F(MapTreeTest, PointsPackTheCurveFlagIntoX)
{
    MapArea area;
    // The stored x is twice the coordinate plus one for a curve point: 3 with the flag gives 7,
    // and -2 without it gives -4. The y value is stored unchanged.
    area.AppendPoint({3, 20}, true);
    area.AppendPoint({-2, 5}, false);
    EXPECT_EQ(podtest::StoreBytes(area, 134),
              Words({0, 2, 7, 20, uint32_t(-4), 5}));  // no parent, two points

    MapArea loaded;
    // -3 is 2 * -2 + 1, so it must read as -2 with the flag set. Unpacking has to round down; a
    // division that truncates towards zero would give -1.
    ASSERT_EQ(podtest::LoadBytes(loaded, Words({0, 1, uint32_t(-3), 9}), 134), 0u);
    EXPECT_EQ(loaded.GetPoint(0), ZRPoint<int32_t>(-2, 9));
    EXPECT_TRUE(loaded.IsCurvePoint(0));

    // Moving a point keeps its curve flag, since SetPoint takes no flag of its own.
    area.SetPoint(0, {100, 1});
    EXPECT_TRUE(area.IsCurvePoint(0));
    // The points are now (100,1), (50,60) and (-2,5). The bounds take the smallest and largest
    // coordinate on each axis, with the largest values included.
    area.InsertPoint(1, {50, 60}, false);
    EXPECT_EQ(area.GetBounds(), ZRRect<int32_t>(-2, 1, 100, 60));
    EXPECT_FALSE(area.HasValidPoints());
    // The insertion pushed the negative point from index 1 to 2. Once it is gone two points remain
    // and count as valid, so this check looks at coordinates and leaves the minimum of three to
    // the layer's Validate.
    area.RemovePoint(2);
    EXPECT_TRUE(area.HasValidPoints());
}

TEST_F(MapTreeTest, PointCountBeyondTheInputIsCorrupt)
{
    MapArea area;
    // The count claims a million points while the input holds eight more bytes, enough for one.
    // Loading must throw and not return a partly filled area.
    EXPECT_THROW(podtest::LoadBytes(area, Words({0, 1000000, 1, 2}), 134), CPodBadDataException);
}

TEST_F(MapTreeTest, ContainerCodeIsOneByteAndCoverageFromVersion17)
{
    MapLayer layer(200, "ab");
    // The two zero words stand for no parent and an empty child list. After them come the code in
    // one byte and the name as a 32-bit length with its characters.
    std::vector<uint8_t> expected = Words({0, 0});
    expected.push_back(200);
    const std::vector<uint8_t> name = {2, 0, 0, 0, 'a', 'b'};
    expected.insert(expected.end(), name.begin(), name.end());
    // The copy is taken before the coverage count is appended, so it holds the form for version
    // 16, which ends with the name.
    std::vector<uint8_t> at16 = expected;
    const std::vector<uint8_t> noCoverage = Words({0});
    expected.insert(expected.end(), noCoverage.begin(), noCoverage.end());
    EXPECT_EQ(podtest::StoreBytes(layer, 134), expected);
    EXPECT_EQ(podtest::StoreBytes(layer, 16), at16);

    MapLayer back;
    ASSERT_EQ(podtest::LoadBytes(back, expected, 134), 0u);
    EXPECT_EQ(back.GetCode(), 200);
    EXPECT_EQ(back.GetName(), "ab");

    // One byte keeps the code modulo 256: 300 is 256 + 44 and comes back as 44. The 200 above
    // shows that the byte is read as unsigned.
    MapLayer wide(300, "");
    MapLayer wideBack;
    ASSERT_EQ(podtest::LoadBytes(wideBack, podtest::StoreBytes(wide, 134), 134), 0u);
    EXPECT_EQ(wideBack.GetCode(), 44);
}

TEST_F(MapTreeTest, CodesOfOldMapsAreRenumbered)
{
    // The first number is the code written and the second the one expected after a load at version
    // 13. Codes 50 and 53 have no successor and become -1, a code that GetLayer answers with null.
    const struct {
        int stored, read;
    } cases[] = {{0, 0},   {6, 6},   {7, 8},   {34, 35}, {35, 41}, {43, 49}, {44, 51},
                 {49, 56}, {50, -1}, {53, -1}, {54, 57}, {57, 60}, {58, 50}, {59, 59}};
    for (const auto& c : cases) {
        MapLayer layer(c.stored, "");
        MapLayer old;
        ASSERT_EQ(podtest::LoadBytes(old, podtest::StoreBytes(layer, 13), 13), 0u);
        EXPECT_EQ(old.GetCode(), c.read) << c.stored;
        // Version 14 is the first to keep codes as stored, so the same layer is read on both sides
        // of the boundary. Loading renumbers and storing does not undo it, which is why the trip
        // at 13 changes the code.
        MapLayer current;
        ASSERT_EQ(podtest::LoadBytes(current, podtest::StoreBytes(layer, 14), 14), 0u);
        EXPECT_EQ(current.GetCode(), c.stored) << c.stored;
    }
}

TEST_F(MapTreeTest, MapFieldsFollowTheirVersions)
{
    Map map("Versions");
    // The values differ from a new map's defaults, so a field that is not stored shows up as its
    // default in the object read back.
    map.SetBaseAltitude(40);
    map.SetGraphicsFolder("Graphics\\Map\\Snow");
    map.SetSecondText("second");
    map.SetWeatherVisibilityFactor(2, CPodFloat(0.85));
    map.SetOpenMovementFactor(4, CPodFloat(0.28));
    // The versions sit on both sides of each change: 16 holds the folder and the base altitude, 15
    // the folder but no altitude, and 14 neither. The other fields must survive in all of them.
    for (int version : {134, 16, 15, 14}) {
        SCOPED_TRACE(version);
        Map back;
        ASSERT_EQ(podtest::LoadBytes(back, podtest::StoreBytes(map, version), version), 0u);
        EXPECT_EQ(back.GetName(), "Versions");
        EXPECT_EQ(back.GetSecondText(), "second");
        EXPECT_EQ(back.GetWeatherVisibilityFactor(2), CPodFloat(0.85));
        EXPECT_EQ(back.GetOpenMovementFactor(4), CPodFloat(0.28));
        EXPECT_EQ(back.GetBaseAltitude(), version >= 16 ? 40 : 0);
        EXPECT_EQ(back.GetGraphicsFolder(), version >= 15 ? "Graphics\\Map\\Snow" : "Graphics\\Map\\Default");
    }
}

TEST_F(MapTreeTest, RegionLayerStoredForm)
{
    MapLineLayer layer(43, "Road");
    layer.SetHeight(7);
    layer.SetHitEffect(1, CPodFloat(0.5));
    layer.SetMovementFactor(5, CPodFloat(0.86));
    layer.SetVisibilityReduction(9, CPodFloat(0.25));
    layer.SetFlag(1);
    layer.SetValue(-3);
    layer.SetFactor(CPodFloat(2));
    const std::vector<uint8_t> bytes = podtest::StoreBytes(layer, 134);
    // container part (4 + 4 + 1 + 4 + 4 + 4), obstacle, 18 factors, flag, value, factor
    ASSERT_EQ(bytes.size(), 21u + 4 + 18 * 4 + 1 + 4 + 4);
    // The four letters of "Road" are part of the 21 container bytes, so a name of another length
    // would move all these offsets. The obstacle word follows, and the factors start 4 bytes
    // later.
    EXPECT_EQ(bytes[21], 7);
    EXPECT_EQ(bytes[21 + 4], 0x00);  // hit effect 0 = 1.0: raw 4096
    EXPECT_EQ(bytes[21 + 5], 0x10);
    MapLineLayer back;
    ASSERT_EQ(podtest::LoadBytes(back, bytes, 134), 0u);
    EXPECT_EQ(back.GetHeight(), 7);
    // Hit effect 0 and movement factor 0 were left alone and must read 1, which shows that the
    // indexed setters touch just their own slot.
    EXPECT_EQ(back.GetHitEffect(0), CPodFloat(1));
    EXPECT_EQ(back.GetHitEffect(1), CPodFloat(0.5));
    EXPECT_EQ(back.GetMovementFactor(5), CPodFloat(0.86));
    EXPECT_EQ(back.GetMovementFactor(0), CPodFloat(1));
    EXPECT_EQ(back.GetVisibilityReduction(9), CPodFloat(0.25));
    EXPECT_EQ(back.GetFlag(), 1);
    EXPECT_EQ(back.GetValue(), -3);
    EXPECT_EQ(back.GetFactor(), CPodFloat(2));

    MapLineLayer copy;
    layer.CopyCoefficientsTo(copy);
    EXPECT_EQ(copy.GetName(), "Road");
    EXPECT_EQ(copy.GetMovementFactor(5), CPodFloat(0.86));
    EXPECT_EQ(copy.GetValue(), -3);
    EXPECT_EQ(copy.GetCode(), 0);  // the code is not a coefficient
}

TEST_F(MapTreeTest, SettingsStoredForm)
{
    MapSettings settings("Default");
    settings.SetLayerPresent(13, true);
    settings.SetDrawnAtScale(6, 60, true);
    settings.SetDrawnAtScale(7, 60, true);  // no scale 8: ignored
    const std::vector<uint8_t> bytes = podtest::StoreBytes(settings, 134);
    // The name takes 4 + 7 bytes and the 16-bit value 2, so the presence flags for codes 0 to 60
    // begin at 13. Then come seven scales with 61 flags each.
    ASSERT_EQ(bytes.size(), 4u + 7 + 2 + 61 + 7 * 61);
    EXPECT_EQ(bytes[11], 4);  // the 16-bit value
    EXPECT_EQ(bytes[13 + 13], 1);
    // Scale 6 with code 60 is the last flag of the table: 13 + 61 + 366 + 60 = 500, the final
    // index of 501 bytes. An error in the row stride would miss it.
    EXPECT_EQ(bytes[13 + 61 + 6 * 61 + 60], 1);
    MapSettings back;
    ASSERT_EQ(podtest::LoadBytes(back, bytes, 134), 0u);
    EXPECT_EQ(back.GetName(), "Default");
    EXPECT_TRUE(back.IsLayerPresent(13));
    EXPECT_FALSE(back.IsLayerPresent(12));
    EXPECT_TRUE(back.IsDrawnAtScale(6, 60));
    EXPECT_FALSE(back.IsDrawnAtScale(0, 60));
    EXPECT_FALSE(back.IsDrawnAtScale(7, 60));
    MapSettings copy;
    copy.CopyFrom(back);
    EXPECT_TRUE(copy.IsDrawnAtScale(6, 60));
}

// The whole tree through a database file and back.
TEST_F(MapTreeTest, TreeRoundTripsThroughTheDatabase)
{
    {
        // The inner block keeps these pointers out of reach once their database has been closed;
        // the checks below fetch the objects afresh from the second database.
        Map* map = AddMap(db, "Round");
        map->SetSize(ZRSize<int32_t>(1000, 900));
        auto* vegetation = AddChild<MapLayer>(db, *map, 11, "Vegitation");
        auto* woods = AddChild<MapAreaLayer>(db, *vegetation, 13, "Woods");
        woods->SetHeight(10);
        AddShape<MapArea>(db, *woods, {{0, 0}, {990, 0}, {990, 890}, {0, 890}});
        // Cells of 100 split the 1000 by 900 map into 10 columns and 9 rows, hence the 90 coverage
        // entries expected after loading.
        woods->ComputeCoverage(1000, 900, 100);
        auto* roads = AddChild<MapLayer>(db, *map, 41, "Roads");
        auto* bridges = AddChild<MapLineLayer>(db, *roads, 46, "Hvy Bridge");
        auto* bridge = AddShape<MapLine>(db, *bridges, {{10, 10}, {300, 10}});
        bridge->SetEmbankmentHeight(3);
        bridge->GetCrossedCells().push_back(ZRPoint<int32_t>(2, 0));
        auto* altitudes = AddChild<MapLayer>(db, *map, 24, "Altitudes");
        auto* band = AddChild<MapAltitudeLayer>(db, *altitudes, 25, "20 Meters");
        band->SetHeight(20);
        auto* settings = new MapSettings("Default");
        // Objects are looked up by class and number together, so the settings can use id 1
        // although the map is also fetched with 1.
        settings->SetObjectID(1);
        db.Add(settings);
        ASSERT_TRUE(db.Save());
        ASSERT_TRUE(db.Close());
    }
    CPodDatabase again;
    ASSERT_TRUE(again.Open(folder.File("map.pod").c_str(), CPodDatabase::kReadOnly));
    auto* map = dynamic_cast<Map*>(again.GetObject(PodClassNo::Map, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetName(), "Round");
    EXPECT_EQ(map->GetSize(), ZRSize<int32_t>(1000, 900));
    EXPECT_EQ(map->GetChildren().size(), 3u);
    auto* woods = dynamic_cast<MapAreaLayer*>(map->GetLayer(13));
    ASSERT_NE(woods, nullptr);
    EXPECT_EQ(woods->GetName(), "Woods");
    EXPECT_EQ(woods->GetHeight(), 10);
    // Comparing addresses proves that the parent link was resolved to the very object in the
    // reopened tree, not to a second copy of it.
    EXPECT_EQ(woods->GetParent(), map->GetLayer(11));
    EXPECT_EQ(woods->GetCoverageList().size(), 90u);
    // The last cell starts at (900,800) while the area ends at 990 and 890, yet the cell counts as
    // 100: the figure is not the exact share of surface covered.
    EXPECT_EQ(woods->GetCoverage(9, 8), 100);
    auto* area = dynamic_cast<MapArea*>(woods->GetChildren()[0].Get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetPointCount(), 4);
    EXPECT_EQ(area->GetPoint(2), ZRPoint<int32_t>(990, 890));
    auto* bridges = dynamic_cast<MapLineLayer*>(map->GetLayer(46));
    ASSERT_NE(bridges, nullptr);
    auto* bridge = dynamic_cast<MapLine*>(bridges->GetChildren()[0].Get());
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->GetEmbankmentHeight(), 3);
    ASSERT_EQ(bridge->GetCrossedCells().size(), 1u);
    EXPECT_EQ(bridge->GetCrossedCells()[0], ZRPoint<int32_t>(2, 0));
    auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(25));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetHeight(), 20);
    auto* settings = dynamic_cast<MapSettings*>(again.GetObject(PodClassNo::MapSettings, 1));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetName(), "Default");
}

TEST_F(MapTreeTest, TextLayerCodeAndStyleWidenBeforeVersion9)
{
    MapText text("Hill 112");
    text.SetPosition({300, -4});
    text.SetColour(ZRColor(0x0000FFu));
    // The size comes first and the scale index second. Index 0 keeps the default of 9, and index
    // 7, past the seven stored sizes, reads 0.
    text.SetPointSize(12, 6);
    text.SetFont(2);
    text.SetStyle(5);
    EXPECT_EQ(text.GetLayerCode(), 58);
    EXPECT_EQ(text.GetPointSize(0), 9);
    EXPECT_EQ(text.GetPointSize(7), 0);

    const std::vector<uint8_t> now = podtest::StoreBytes(text, 134);
    // Version 8 writes the layer code and the style as four bytes each instead of one, which
    // accounts for the two extra threes in the size check.
    const std::vector<uint8_t> old = podtest::StoreBytes(text, 8);
    // parent 4, text 4 + 8, position 8, colour 6, code 1, sizes 28, font 1, style 1
    ASSERT_EQ(now.size(), 4u + 12 + 8 + 6 + 1 + 28 + 1 + 1);
    ASSERT_EQ(old.size(), now.size() + 3 + 3);
    // The code sits after parent, text, position and colour: 4 + 12 + 8 + 6 = 30. In the old form
    // the byte after it is the second byte of the wider code, zero for 58.
    EXPECT_EQ(now[30], 58);
    EXPECT_EQ(now.back(), 5);
    EXPECT_EQ(old[30], 58);
    EXPECT_EQ(old[31], 0);
    for (int version : {134, 8}) {
        MapText back;
        ASSERT_EQ(podtest::LoadBytes(back, version == 8 ? old : now, version), 0u);
        EXPECT_EQ(back.GetText(), "Hill 112");
        EXPECT_EQ(back.GetPosition(), ZRPoint<int32_t>(300, -4));
        EXPECT_EQ(back.GetColour(), ZRColor(0x0000FFu));
        EXPECT_EQ(back.GetLayerCode(), 58);
        EXPECT_EQ(back.GetPointSize(6), 12);
        EXPECT_EQ(back.GetFont(), 2);
        EXPECT_EQ(back.GetStyle(), 5);
    }
}

namespace {
// Counts plain containers. The map has its own callback, VisitMap, and so does not add to the
// count.
struct LayerCounter : MapCode {
    int layers = 0;
    void VisitLayer(MapLayer&) override { ++layers; }
};
} // namespace

TEST_F(MapTreeTest, AChildListThatLoopsBackEndsTheWalk)
{
    LayerCounter counter;
    Map* map = AddMap(db);
    auto* group = AddChild<MapLayer>(db, *map, 2, "Ground");
    group->GetChildren().push_back(CPodIDPtr<MapObj>(group));  // as a damaged file could hold
    // The walk has to end by itself; if it went down into the group again through its own entry,
    // it would not return.
    map->Accept(counter);
    EXPECT_EQ(counter.layers, 2);  // the group, then its looping entry, which stops there
    group->GetChildren().pop_back();  // the database cannot yet close over an entry holding itself
}

TEST_F(MapTreeTest, AContainerNamedManyTimesIsWalkedOnce)
{
    LayerCounter counter;
    Map* map = AddMap(db);
    auto* group = AddChild<MapLayer>(db, *map, 2, "Ground");
    auto* inner = AddChild<MapLayer>(db, *group, 3, "Woods");
    // A damaged file naming one container over and over at every level would
    // otherwise cost a number of visits growing as a power of the list length.
    for (int i = 0; i < 200; ++i) {
        // The group ends up with 201 entries, inner plus 200 references to itself, and inner with
        // 200 references back to the group.
        group->GetChildren().push_back(CPodIDPtr<MapObj>(group));
        inner->GetChildren().push_back(CPodIDPtr<MapObj>(group));
    }
    map->Accept(counter);
    // One visit for the group as the map's child, 201 for its entries and 200 for those of inner,
    // 402 in all. Repeated entries are still visited, but their children are not walked again.
    EXPECT_EQ(counter.layers, 1 + 201 + 200);
    // Shrinking to one entry keeps inner, which was added first, and drops the self references
    // before the database is torn down.
    group->GetChildren().resize(1);
    inner->GetChildren().clear();
}

TEST_F(MapTreeTest, CoverageReadOutOfOrderIsSorted)
{
    MapLayer layer(13, "");
    std::vector<uint8_t> bytes = Words({0, 0});
    bytes.push_back(13);
    // After the empty name comes a count of two, then column, row and percentage for each entry:
    // (5,3) with 40 and (1,0) with 60, deliberately the later cell first.
    const std::vector<uint8_t> rest = Words({0, 2, 5, 3, 40, 1, 0, 60});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    ASSERT_EQ(podtest::LoadBytes(layer, bytes, 134), 0u);
    EXPECT_EQ(layer.GetCoverage(5, 3), 40);
    EXPECT_EQ(layer.GetCoverage(1, 0), 60);
    // The entry for row 0 was second in the input and must be first after loading, while both
    // lookups above still find their own percentage.
    EXPECT_EQ(layer.GetCoverageList()[0].row, 0);
}
