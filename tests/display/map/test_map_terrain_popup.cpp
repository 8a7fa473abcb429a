// The terrain pop-up: the entries of a cell (one "Clear" for open ground, the
// vegetation before the road), its six lines with their truncated values, and
// the picture: the icons from the map key, the box's colours and the leader.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "display/map/Win32MapTerrainPopup.h"
#include "display/media/BetterBitmap.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapTerrainTable.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/text.h"
#include "scenario/model/ScenScenario.h"

namespace {

using P = ZRPoint<int32_t>;
const std::string kMapKey = std::string(HALBERD_PROGRAM_DIR) + "/Graphics/Map/Default/Normal/MapKey.bmp";

// A pop-up of a fixed content size, to see the frame and the leader alone.
class BoxOnly : public Win32MapInfoPopup {
public:
    void GetContentSize(platform::DeviceContext&, platform::Size& size) override { size = {20, 10}; }
    void DrawContent(platform::DeviceContext&) override {}
};

TEST(MapInfoPopup, TheLeaderRunsFromTheBoxsNearestEdgeAndHasNoLengthInside)
{
    BoxOnly popup;
    popup.CreateFont();
    platform::Image image(100, 60, platform::RGB(255, 255, 255));
    platform::DeviceContext dc(image);
    popup.Draw(dc, 40, 20, 5, 25);
    EXPECT_EQ(image.GetColor(50, 10), platform::RGB(255, 255, 255));  // hidden: nothing
    popup.Show(P(0, 0));
    // The box is 22 x 12 at (40, 20): a black frame round the fill.
    popup.Draw(dc, 40, 20, 5, 25);
    const platform::Color black = platform::RGB(0, 0, 0), white = platform::RGB(255, 255, 255);
    EXPECT_EQ(image.GetColor(40, 31), black);
    EXPECT_EQ(image.GetColor(61, 20), black);
    EXPECT_EQ(image.GetColor(62, 20), white);
    EXPECT_EQ(image.GetColor(50, 25), Win32MapInfoPopup::kFillColour);
    // A target to the left: the leader leaves the left edge at the target's height.
    for (int32_t x = 8; x < 40; x += 4)
        EXPECT_EQ(image.GetColor(x, 25), black) << x;
    EXPECT_EQ(image.GetColor(20, 22), white);

    // A target inside the box draws no leader outside it.
    platform::Image inside(100, 60, platform::RGB(255, 255, 255));
    platform::DeviceContext idc(inside);
    popup.Draw(idc, 40, 20, 50, 25);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if (x < 40 || x >= 62 || y < 20 || y >= 32)
                ASSERT_EQ(inside.GetColor(x, y), white) << x << "," << y;
}

TEST(MapTerrainPopupText, TheLinesShowTruncatedValues)
{
    const std::vector<std::string> lines =
        Win32MapTerrainPopup::FormatLines(P(1200, 3400), 87, 100, 45, 0.996f, 0.5f,
                                          Win32MapTerrainPopup::SlopeDegrees(1.0f));
    EXPECT_EQ(lines, (std::vector<std::string>{"X:1200  Y:3400  Z:87", "Foot:\t\t100%", "Mot:\t\t45%",
                                               "Direct Hit:\t99%", "Area Hit:\t50%", "Slope:\t\t45 deg"}));
}

// The demo's scenario with its terrain and movement tables.
class TerrainPopupOnTheDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<Win32GameDocument>();
        document->OpenScenario(folder.Demo());
        scenario = document->GetScenario();
        ASSERT_NE(scenario, nullptr);
        table = scenario->GetTerrainTable();
        ASSERT_NE(table, nullptr);
        platform::SetTextEngine(platform::CreateFixedTextEngine());
    }
    void TearDown() override { platform::SetTextEngine(nullptr); }

    // The first cell, walking the map, whose description passes the test.
    template <class Test>
    P Find(Test test)
    {
        const ZRSize<int32_t> size = document->GetMap()->GetSize();
        for (int32_t y = 100; y < size.GetY(); y += 200)
            for (int32_t x = 100; x < size.GetX(); x += 200)
                if (test(table->GetCellInfo(P(x, y))))
                    return P(x, y);
        ADD_FAILURE() << "no such cell";
        return P(0, 0);
    }

    documenttest::ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document;
    ScenScenario* scenario = nullptr;
    MapTerrainTable* table = nullptr;
};

TEST_F(TerrainPopupOnTheDemo, OpenGroundIsClearAndAWoodCrossedByARoadListsTheWoodFirst)
{
    Win32MapTerrainPopup popup(kMapKey);
    popup.CreateFont();
    const P open = Find([](const TerrainCellInfo& c) { return !c.areaLayer && !c.vegetationLayer && !c.lineLayer; });
    popup.SetLocation(open, table->GetCellInfo(open), scenario);
    ASSERT_TRUE(popup.IsShown());
    ASSERT_EQ(popup.GetEntries().size(), 1u);
    EXPECT_EQ(popup.GetEntries()[0].code, 25);
    EXPECT_EQ(popup.GetEntries()[0].name, "Clear");
    EXPECT_EQ(popup.GetEntries()[0].height, table->GetAltitude(open));

    const P crossing = Find([](const TerrainCellInfo& c) {
        return !c.areaLayer && c.vegetationLayer && c.vegetationLayer->GetCode() == 13 && c.lineLayer;
    });
    const TerrainCellInfo cell = table->GetCellInfo(crossing);
    popup.SetLocation(crossing, cell, scenario);
    ASSERT_EQ(popup.GetEntries().size(), 2u);
    EXPECT_EQ(popup.GetEntries()[0].name, cell.vegetationLayer->GetName());
    EXPECT_EQ(popup.GetEntries()[1].code, cell.lineLayer->GetCode());
    EXPECT_EQ(popup.GetEntries()[0].height, popup.GetEntries()[1].height);
    EXPECT_EQ(popup.GetTextLines()[0], "X:" + std::to_string(crossing.GetX()) + "  Y:" +
                                           std::to_string(crossing.GetY()) + "  Z:" +
                                           std::to_string(table->GetAltitude(crossing)));

    // Without a scenario's tables the pop-up stays hidden with no entries.
    popup.SetLocation(crossing, cell, nullptr);
    EXPECT_FALSE(popup.IsShown());
    EXPECT_TRUE(popup.GetEntries().empty());
}

TEST_F(TerrainPopupOnTheDemo, ThePictureHasTheIconsTheNamesAndTheLinesWhereTheLayoutPutsThem)
{
    Win32MapTerrainPopup popup(kMapKey);
    popup.CreateFont();
    ASSERT_TRUE(popup.GetIcons().IsLoaded());
    const P open = Find([](const TerrainCellInfo& c) { return !c.areaLayer && !c.vegetationLayer && !c.lineLayer; });
    popup.SetLocation(open, table->GetCellInfo(open), scenario);
    platform::Image image(300, 200, platform::RGB(255, 255, 255));
    platform::DeviceContext dc(image);
    const platform::Size size = popup.GetSize(dc);
    // Fixed glyphs of the 12-pixel font: 6 wide, lines 15 high.
    const platform::FontMetrics m = platform::GetTextEngine().GetMetrics(popup.GetFont());
    const int32_t clear = 5 * m.averageCharWidth;
    EXPECT_EQ(size.cy, 27 + 6 * m.height + 4 + 2);
    EXPECT_GE(size.cx, 2 + 27 + 2 + clear);
    popup.Draw(dc, 10, 20, 5, 5);

    // The icon of code 25 at (2, 2) of the box, as in the sheet's column 1, row 3.
    BetterBitmap sheet;
    ASSERT_TRUE(sheet.LoadFromFile(kMapKey));
    platform::Image cells(sheet.Width(), sheet.Height());
    platform::DeviceContext cdc(cells);
    cdc.BitBlt(0, 0, sheet.Width(), sheet.Height(), sheet, 0, 0, platform::RasterOp::Copy);
    for (int32_t y = 0; y < 27; ++y)
        for (int32_t x = 0; x < 27; ++x)
            ASSERT_EQ(image.GetColor(10 + 2 + x, 20 + 2 + y), cells.GetColor(27 + x, 81 + y)) << x << "," << y;
    // "Clear" from x = 31, top-aligned; the lines from (2, 2 + 27) on, tabs to
    // stops of 8 average widths from the line's start: after "Foot:" nothing
    // until the second stop.
    const platform::Color ink = Win32MapInfoPopup::kTextColour;
    bool named = false;
    for (int32_t x = 31; x < 31 + clear; ++x)
        named = named || image.GetColor(10 + x, 20 + 2 + m.ascent - 1) == ink;
    EXPECT_TRUE(named);
    bool afterTab = false, beforeTab = false;
    const int32_t footRow = 20 + 2 + 27 + m.height + m.ascent - 1;
    for (int32_t x = 0; x < m.averageCharWidth; ++x)
        afterTab = afterTab || image.GetColor(12 + 16 * m.averageCharWidth + x, footRow) == ink;
    for (int32_t x = 5 * m.averageCharWidth; x < 16 * m.averageCharWidth; ++x)
        beforeTab = beforeTab || image.GetColor(12 + x, footRow) == ink;
    EXPECT_TRUE(afterTab);
    EXPECT_FALSE(beforeTab);
    // The frame, the fill and the leader to the top-left.
    EXPECT_EQ(image.GetColor(10, 20 + size.cy - 1), platform::RGB(0, 0, 0));
    EXPECT_EQ(image.GetColor(10 + size.cx - 2, 20 + size.cy - 2), Win32MapInfoPopup::kFillColour);
    EXPECT_EQ(image.GetColor(8, 15), platform::RGB(0, 0, 0));
    std::filesystem::create_directories("test-output");
    platform::WritePngFile(image, "test-output/terrain-popup.png");
}

} // namespace
