// The map's table windows as child frames of a main window's client: a small
// foot grid of seven regions drawn one pixel a cell, marked, hovered and
// stepped through with Tab; the picture stretched by a resize and a minimised
// frame with no cell under the mouse; the height colours; and the document's
// commands that open each window once and bring it forward after.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editors/map/BitmapDisplayWindow.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "platform/mdi.h"
#include "support/MapEditorSession.h"

namespace {

using testsupport::MapEditorSession;
namespace st = platform::styles;
using platform::RGB;

void PumpWindows()
{
    for (int i = 0; i < 10000 && platform::PumpOneMessage(); ++i) {
    }
}

// 15 x 3 cells, passable only at the odd columns of the middle row: seven
// regions of one cell each, of speed 100 at column 1, 50 at column 3 and 10 elsewhere.
constexpr int kColumns = 15, kRows = 3;

class MapTableWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Open(session.Demo()));
        ASSERT_TRUE(platform::CreateWindowEx(main, 0, "Main", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 900, 700}, nullptr, 0));
        ASSERT_TRUE(platform::CreateWindowEx(client, 0, "", st::WS_CHILD | st::WS_VISIBLE, {0, 20, 900, 700}, &main, 0));
        CChartwrightDoc::SetFrameClient(&client);
        map = session.document->GetMap();
        ASSERT_TRUE(map->GetTerrainTable().HasCells());
        std::vector<std::uint8_t> cells(kColumns * kRows, 0);
        for (int column = 1; column < kColumns; column += 2)
            cells[kColumns + column] = column == 1 ? 100 : column == 3 ? 50 : 10;
        MapMovementTable* foot = map->GetTerrainTable().GetMovementGrid(1, 0);
        ASSERT_NE(foot, nullptr);
        foot->SetValues(cells.data(), kColumns, kRows, 100);
    }
    void TearDown() override
    {
        session.Close();
        CChartwrightDoc::SetFrameClient(nullptr);
        platform::DestroyWindow(main);
        PumpWindows();
    }
    // The window painted, its picture as drawn.
    static const platform::Image& Painted(BitmapDisplayWindow& window)
    {
        platform::InvalidateRect(window, nullptr, false);
        platform::UpdateWindow(window);
        return window.GetPicture();
    }
    // The client point at the centre of a cell while the picture is shown unstretched.
    static platform::Point CellPoint(BitmapDisplayWindow& window, int column, int row)
    {
        const platform::Rect area = window.GetFrameClientRect();
        return {area.left + column * area.Width() / kColumns + area.Width() / (2 * kColumns),
                area.top + row * area.Height() / kRows + area.Height() / (2 * kRows)};
    }

    MapEditorSession session;
    platform::Window main{"TableMain"};
    platform::MdiClient client;
    Map* map = nullptr;
};

TEST(MapTableBlend, MixesEachChannelInSinglePrecisionAndTruncates)
{
    EXPECT_EQ(Blend(RGB(0, 0, 255), RGB(101, 101, 101), 0.2f), RGB(80, 80, 131));
    EXPECT_EQ(Blend(RGB(255, 255, 255), RGB(0, 0, 0), 0.2f), RGB(51, 51, 51));
    EXPECT_EQ(Blend(RGB(10, 20, 30), RGB(200, 100, 0), 0.0f), RGB(200, 100, 0));
}

TEST_F(MapTableWindows, TheFootTableDrawsSpeedsAsGreysAndMarksHoversAndStepsThroughRegions)
{
    auto* table = dynamic_cast<MoveTableWindow*>(session.document->OpenTableWindow(CChartwrightDoc::kFootTableCommand));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Text(), "Movement table - Foot");
    EXPECT_EQ(table->GetFrameClientRect().Width(), kColumns);
    EXPECT_EQ(table->GetFrameClientRect().Height(), kRows);
    const platform::Image& picture = Painted(*table);
    ASSERT_EQ(picture.Width(), kColumns);
    EXPECT_EQ(picture.GetColor(0, 0), RGB(255, 255, 255)) << "impassable";
    EXPECT_EQ(picture.GetColor(1, 1), RGB(0, 0, 0)) << "speed 100";
    EXPECT_EQ(picture.GetColor(3, 1), RGB(100, 100, 100)) << "speed 50";
    EXPECT_EQ(picture.GetColor(5, 1), RGB(180, 180, 180));
    EXPECT_EQ(table->GetMaxRegion(), 7);

    // the column of each region's one cell
    std::vector<int> columnOf(8, -1);
    for (int column = 0; column < kColumns; ++column)
        if (const int region = table->GetRegion(column, 1); region > 0 && region < 8)
            columnOf[size_t(region)] = column;
    ASSERT_EQ(std::count(columnOf.begin() + 1, columnOf.end(), -1), 0);
    const int column7 = columnOf[7];

    // with 3 bits, a cell of region 7 grows the set to 8 and marks it; a second click clears it
    table->OnLeftClick(CellPoint(*table, columnOf[2], 1));
    table->OnLeftClick(CellPoint(*table, columnOf[2], 1));
    EXPECT_EQ(table->GetMarked().size(), 3u);
    table->OnLeftClick(CellPoint(*table, column7, 1));
    EXPECT_EQ(table->GetMarked().size(), 8u);
    EXPECT_TRUE(table->IsMarked(7));
    const int grey = 200 - 2 * 10;
    EXPECT_EQ(Painted(*table).GetColor(column7, 1), Blend(RGB(0, 0, 255), RGB(grey, grey, grey), 0.2f));
    table->OnLeftClick(CellPoint(*table, column7, 1));
    EXPECT_FALSE(table->IsMarked(7));
    table->OnLeftClick(CellPoint(*table, 0, 0)); // no region: nothing
    EXPECT_EQ(table->GetMarked().size(), 8u);

    // hovering a one-cell region draws it black (it has no neighbours of its own); leaving ends it
    table->OnMouseMove(CellPoint(*table, 3, 1));
    EXPECT_EQ(table->GetHovered(), table->GetRegion(3, 1));
    EXPECT_EQ(Painted(*table).GetColor(3, 1), RGB(0, 0, 0));
    table->OnMouseMove(CellPoint(*table, 4, 1));
    EXPECT_EQ(table->GetHovered(), -1);
    table->OnMouseMove(CellPoint(*table, 3, 1));
    table->OnMouseLeave();
    EXPECT_EQ(table->GetHovered(), -1);

    // Tab passes over the marked regions 1 and 2, then runs out past the last
    table->OnLeftClick(CellPoint(*table, columnOf[1], 1));
    table->OnLeftClick(CellPoint(*table, columnOf[2], 1));
    table->OnTab();
    EXPECT_EQ(table->GetTabRegion(), 3);
    // a 2-pixel red frame 4 pixels outside the region
    ASSERT_LT(columnOf[3] + 5, kColumns);
    const platform::Image& framed = Painted(*table);
    EXPECT_EQ(framed.GetColor(columnOf[3] + 4, 1), RGB(255, 0, 0));
    EXPECT_EQ(framed.GetColor(columnOf[3] + 5, 1), RGB(255, 0, 0));
    EXPECT_NE(framed.GetColor(columnOf[3] + 3, 1), RGB(255, 0, 0));
    for (int step = 4; step <= 7; ++step) {
        table->OnTab();
        EXPECT_EQ(table->GetTabRegion(), step);
    }
    table->OnTab();
    EXPECT_EQ(table->GetTabRegion(), -1);

    // the right button tints passable cells red
    table->OnRightClick();
    EXPECT_TRUE(table->IsShaded());
    EXPECT_EQ(Painted(*table).GetColor(5, 1), RGB((180 + 255) / 2, 90, 90));
}

TEST_F(MapTableWindows, AnOpenTableKeepsItsGridWhenTheTerrainTableRemakesItsGrids)
{
    auto* table = dynamic_cast<MoveTableWindow*>(session.document->OpenTableWindow(CChartwrightDoc::kFootTableCommand));
    ASSERT_NE(table, nullptr);
    const MapMovementTable* shown = map->GetTerrainTable().GetMovementGrid(1, 0);
    map->GetTerrainTable().DropMovementTables();
    MapMovementTable* remade = map->GetTerrainTable().GetMovementGrid(1, 0);
    ASSERT_NE(remade, nullptr);
    ASSERT_NE(remade, shown) << "the grids were made afresh";
    // the window still draws and answers from the grid it was opened on
    const platform::Image& picture = Painted(*table);
    ASSERT_EQ(picture.Width(), kColumns);
    EXPECT_EQ(picture.GetColor(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(picture.GetColor(3, 1), RGB(100, 100, 100));
    EXPECT_GT(table->GetRegion(1, 1), 0);
    table->OnMouseMove(CellPoint(*table, 3, 1));
    EXPECT_EQ(table->GetHovered(), table->GetRegion(3, 1));
}

TEST_F(MapTableWindows, AResizedTableStretchesItsPictureAndAMinimisedOneHasNoCellUnderTheMouse)
{
    auto* table = dynamic_cast<MoveTableWindow*>(session.document->OpenTableWindow(CChartwrightDoc::kFootTableCommand));
    ASSERT_NE(table, nullptr);
    Painted(*table);
    const int border = platform::MdiChildFrame::kBorder, caption = platform::MdiChildFrame::kCaptionHeight;
    platform::MoveWindow(*table, {0, 0, 4 * kColumns + 2 * border, 4 * kRows + 2 * border + caption}, true);
    PumpWindows();
    ASSERT_EQ(table->GetFrameClientRect().Width(), 4 * kColumns);
    for (int column : {1, 3, 13}) {
        table->OnMouseMove(CellPoint(*table, column, 1));
        EXPECT_EQ(table->GetHovered(), table->GetRegion(column, 1)) << column;
    }
    table->MinimizeFrame();
    PumpWindows();
    platform::Point point{border + 2, border + caption};
    EXPECT_FALSE(table->ClientToPicture(point));
    table->OnMouseMove(point);
    EXPECT_EQ(table->GetHovered(), -1);
    table->OnLeftClick(point);
    EXPECT_FALSE(table->IsMarked(0));
}

TEST_F(MapTableWindows, EachTableCommandOpensItsWindowOnceAndClosingEmptiesItsSlot)
{
    BitmapDisplayWindow* foot = session.document->OpenTableWindow(CChartwrightDoc::kFootTableCommand);
    ASSERT_NE(foot, nullptr);
    BitmapDisplayWindow* height = session.document->OpenTableWindow(CChartwrightDoc::kHeightMapCommand);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(client.GetActiveChild(), height);
    EXPECT_TRUE(session.document->OnCommand(CChartwrightDoc::kFootTableCommand));
    EXPECT_EQ(client.GetActiveChild(), foot) << "the first window comes forward";
    EXPECT_EQ(session.document->GetTableWindow(CChartwrightDoc::kFootTableCommand), foot);

    const struct {
        int command;
        const char* title;
    } titles[] = {{CChartwrightDoc::kMotorisedTableCommand, "Movement table - Wheeled"},
                  {CChartwrightDoc::kFootTableNoCrossingCommand, "Movement table - Foot - no crossings."},
                  {CChartwrightDoc::kMotorisedTableNoCrossingCommand, "Movement table - Wheeled - no crossings."},
                  {CChartwrightDoc::kHeightMapCommand, "Spot Heights"}};
    for (const auto& t : titles) {
        BitmapDisplayWindow* window = session.document->OpenTableWindow(t.command);
        ASSERT_NE(window, nullptr) << t.title;
        EXPECT_EQ(window->Text(), t.title);
    }

    // the close box destroys the window and empties its slot: the command makes a new one
    platform::SendMessage(foot->Handle(), platform::msg::Close);
    PumpWindows();
    EXPECT_EQ(session.document->GetTableWindow(CChartwrightDoc::kFootTableCommand), nullptr);
    BitmapDisplayWindow* again = session.document->OpenTableWindow(CChartwrightDoc::kFootTableCommand);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsCreated());

    // without a main window's client there is nowhere to show one
    session.document->DeleteContents();
    CChartwrightDoc::SetFrameClient(nullptr);
    EXPECT_EQ(session.document->OpenTableWindow(CChartwrightDoc::kFootTableCommand), nullptr);
}

TEST_F(MapTableWindows, SpotHeightsRunFromSandToDarkBrownUpToTheTopBand)
{
    const struct {
        int height, top;
        platform::Color colour;
    } cases[] = {{0, 400, RGB(246, 230, 167)},
                 {400, 400, RGB(80, 30, 17)},
                 {200, 400, RGB(246 - 83, 130, 167 - 75)},
                 {300, 0, RGB(246, 230, 167)}}; // a top band of height 0: every cell at the bottom
    for (const auto& c : cases)
        EXPECT_EQ(SpotHeightWindow::HeightColour(c.height, c.top), c.colour) << c.height << " of " << c.top;

    auto* heights = dynamic_cast<SpotHeightWindow*>(session.document->OpenTableWindow(CChartwrightDoc::kHeightMapCommand));
    ASSERT_NE(heights, nullptr);
    const MapTerrainTable& table = map->GetTerrainTable();
    const auto* top = dynamic_cast<const MapAltitudeLayer*>(map->GetLayer(40));
    ASSERT_NE(top, nullptr);
    const platform::Image& picture = Painted(*heights);
    ASSERT_EQ(picture.Width(), table.GetColumns());
    ASSERT_EQ(picture.Height(), table.GetRows());
    for (const auto& [column, row] : {std::pair{0, 0}, {table.GetColumns() / 2, table.GetRows() / 3},
                                      {table.GetColumns() - 1, table.GetRows() - 1}})
        EXPECT_EQ(picture.GetColor(column, row),
                  SpotHeightWindow::HeightColour(table.GetHeight(column, row), top->GetHeight()));
}

} // namespace
