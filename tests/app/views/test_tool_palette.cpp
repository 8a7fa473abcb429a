// The tool palette: its sizing to whole cells, which button shows the current
// tool, the task group switched off under a task tool, the reports it passes to
// the map, and, on the desktop, its painted buttons, clicks, tips and edge drags.
#include <gtest/gtest.h>

#include <vector>

#include "../orders/OrdersTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/shell/GameResources.h"
#include "app/shell/WindowFactory.h"
#include "app/views/Win32ToolPalette.h"
#include "display/icons/IconResources.h"
#include "display/tools/MapTools.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/units/ScenCommand.h"
#include "simulation/ScenReport.h"

namespace {

using Edge = Win32ToolPalette::DragEdge;

TEST(ToolPaletteSizing, ADragOfAnEdgeSnapsToWholeCells)
{
    struct Case {
        Edge edge;
        platform::Size client;
        bool game;
        platform::Size expected;
    };
    const Case cases[] = {
        {Edge::Right, {100, 30}, false, {96, 48}},   // 3 columns, 2 rows
        {Edge::Left, {10, 30}, false, {32, 144}},    // never below one column
        {Edge::Bottom, {40, 30}, false, {192, 24}},  // (30 + 12) / 24 = 1 row
        {Edge::Top, {40, 60}, true, {160, 72}},      // 15 cells in 3 rows
        {Edge::Right, {150, 30}, true, {160, 72}},   // 5 columns
        {Edge::Corner, {77, 55}, false, {77, 55}},
    };
    for (const Case& c : cases) {
        const platform::Size size = Win32ToolPalette::SizeForDrag(c.edge, c.client, c.game);
        EXPECT_EQ(size, c.expected) << static_cast<int>(c.edge) << " " << c.client.cx << "x" << c.client.cy;
    }
}

class ToolPaletteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(palette.Create(nullptr, 4, 2)); }
    void TearDown() override { maptools::ResetTools(); }

    std::vector<int> Pushed() const
    {
        std::vector<int> ids;
        for (const Win32ToolButton* button : palette.GetCountedButtons())
            if (button->IsPushed())
                ids.push_back(button->Id());
        return ids;
    }
    bool Enabled(const Win32ToolButton* button) const { return platform::IsWindowEnabled(button->Handle()); }
    void Command(int id) { palette.WindowProc(platform::msg::Command, static_cast<platform::WParam>(id), 0); }

    Win32ToolPalette palette;
};

TEST_F(ToolPaletteTest, TheButtonsShowTheCurrentTool)
{
    // Outside a game: five task buttons and the supply-entry point, no leading one.
    ASSERT_EQ(palette.GetCountedButtons().size(), 6u);
    EXPECT_EQ(palette.GetLeadingButton(), nullptr);
    // The arrow: nothing pushed, nothing to cancel.
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    EXPECT_TRUE(Pushed().empty());
    EXPECT_FALSE(Enabled(palette.GetCancelButton()));

    Command(Win32ToolPalette::kSupplyEntryCommand);
    EXPECT_EQ(maptools::GetActiveToolCode(), 14);
    EXPECT_EQ(Pushed(), (std::vector<int>{Win32ToolPalette::kSupplyEntryCommand}));
    EXPECT_FALSE(Enabled(palette.GetSupplyEntryButton()));
    EXPECT_EQ(palette.GetSupplyEntryButton()->GetDrawState(), 1);
    EXPECT_TRUE(Enabled(palette.GetCancelButton()));

    Command(1414);  // Secure
    EXPECT_EQ(palette.GetCurrentKind(), 4);
    auto* tool = dynamic_cast<ToolNewTask*>(maptools::GetActiveTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetTaskType(), 4);
    EXPECT_EQ(Pushed(), (std::vector<int>{1414}));
    EXPECT_TRUE(Enabled(palette.GetSupplyEntryButton()));

    Command(Win32ToolPalette::kCancelCommand);
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    EXPECT_TRUE(Pushed().empty());
    EXPECT_FALSE(Enabled(palette.GetCancelButton()));
}

TEST_F(ToolPaletteTest, SwitchingOffTheTaskGroupUnderATaskToolGoesBackToTheArrow)
{
    Command(1412);  // Defend
    ASSERT_EQ(palette.GetCurrentKind(), 4);
    palette.EnableToolGroup(ToolPalette::kTaskKind, false);
    EXPECT_EQ(palette.GetCurrentKind(), 1);
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    EXPECT_TRUE(Pushed().empty());
    // A group switched off under another tool leaves that tool alone.
    Command(Win32ToolPalette::kSupplyEntryCommand);
    palette.EnableToolGroup(ToolPalette::kTaskKind, false);
    EXPECT_EQ(maptools::GetActiveToolCode(), 14);
}

TEST_F(ToolPaletteTest, TheFlowWrapsAtTheClientWidth)
{
    // 4 columns: the five task buttons, the supply-entry point and cancel.
    const auto at = [](const platform::Window* w) { return platform::Point{w->Placement().left, w->Placement().top}; };
    const std::vector<Win32ToolButton*>& counted = palette.GetCountedButtons();
    EXPECT_EQ(at(counted[0]), (platform::Point{0, 0}));
    EXPECT_EQ(at(counted[3]), (platform::Point{96, 0}));
    EXPECT_EQ(at(counted[4]), (platform::Point{0, 24}));
    EXPECT_EQ(at(palette.GetSupplyEntryButton()), (platform::Point{32, 24}));
    EXPECT_EQ(at(palette.GetCancelButton()), (platform::Point{64, 24}));
}

class RecordingFactory : public WindowFactory {
public:
    ToolPalette* CreateToolPalette() override { return nullptr; }
    int ShowEndGameDialog(const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, int, int, const SideEndGameSummary[2]) override
    {
        return 0;
    }
    void ShowReport(ScenReport* report) override { shown.push_back(report); }
    std::vector<ScenReport*> shown;
};

TEST_F(ToolPaletteTest, OnlyThePlayersOwnReportsReachTheMap)
{
    RecordingFactory factory;
    orderstest::OrdersWorld world;
    CPodDatabase& db = world.Db();
    ScenCommand* command = orderstest::AddNew<ScenCommand>(db);
    ScenHumanPlayer* player = orderstest::AddNew<ScenHumanPlayer>(db);
    ScenHumanPlayer* other = orderstest::AddNew<ScenHumanPlayer>(db);
    command->SetPlayer(player);
    palette.SetPlayerCommand(command);
    ASSERT_EQ(palette.GetHumanPlayer(), player);

    ScenReport* mine = orderstest::AddNew<ScenReport>(db);
    mine->SetRecipient(player);
    ScenReport* theirs = orderstest::AddNew<ScenReport>(db);
    theirs->SetRecipient(other);
    palette.OnNotify(ToolPalette::kReportArrived, theirs);
    palette.OnNotify(ToolPalette::kReportArrived, mine);
    EXPECT_EQ(factory.shown, (std::vector<ScenReport*>{mine}));
    palette.SetPlayerCommand(nullptr);
}

// The palette on the desktop with the game's pictures, driven by the pointer.
class ToolPaletteOnDesktop : public ToolPaletteTest {
protected:
    void SetUp() override
    {
        RegisterGameResources();
        RegisterIconResources();
        ToolPaletteTest::SetUp();
        platform::MoveWindow(palette, {200, 100, 328, 148}, true);
        Pump();
    }
    void Pump()
    {
        platform::Message m;
        while (platform::PeekMessage(m, true))
            platform::DispatchMessage(m);
    }
    platform::Point CentreOf(const platform::Window& w) const
    {
        const platform::Rect r = platform::GetWindowRect(w);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(platform::Point at)
    {
        platform::InjectMouseButton(platform::MouseButton::Left, true, at);
        platform::InjectMouseButton(platform::MouseButton::Left, false, at);
        Pump();
    }
    void Drag(platform::Point from, platform::Point to)
    {
        platform::InjectMouseButton(platform::MouseButton::Left, true, from);
        platform::InjectMouseMove(to);
        platform::InjectMouseButton(platform::MouseButton::Left, false, to);
        Pump();
    }
    const platform::Image& Painted(Win32ToolButton& button)
    {
        platform::InvalidateRect(button, nullptr, false);
        platform::UpdateWindow(button);
        return *platform::GetWindowBuffer(button);
    }
    static platform::Image Bitmap(int id)
    {
        platform::Image image;
        EXPECT_TRUE(platform::LoadBitmapResource(id, image));
        return image;
    }
};

TEST_F(ToolPaletteOnDesktop, AButtonPaintsTheHalfOfItsFaceAndTheIconOfItsState)
{
    const platform::Image face = Bitmap(game_resources::kButtonFaceBitmap);
    const platform::Image sheet = Bitmap(game_resources::kTaskIconsBitmap);
    Win32ToolButton& secure = *palette.GetCountedButtons()[1];  // task type 4
    // The first pixel of the type's icon that is not white, and where it lies in the cell.
    const auto firstInk = [&](int state) {
        const platform::Rect cell = Win32TaskToolButton::IconCell(4, state);
        for (int32_t y = cell.top; y < cell.bottom; ++y)
            for (int32_t x = cell.left; x < cell.right; ++x)
                if (sheet.GetColor(x, y) != platform::RGB(255, 255, 255))
                    return std::make_pair(platform::Point{x - cell.left, y - cell.top}, sheet.GetColor(x, y));
        ADD_FAILURE() << "no ink in the icon of state " << state;
        return std::make_pair(platform::Point{}, platform::Color{});
    };
    struct Case {
        int state;
        int32_t faceX;  // where the face's pixel comes from
        int32_t iconY;  // the icon's top in the button
    };
    const Case cases[] = {{0, 2, 6}, {1, 34, 7}, {2, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.state == 1)
            palette.MarkButton(1);
        if (c.state == 2) {
            palette.MarkButton(-1);
            palette.EnableToolGroup(ToolPalette::kTaskKind, false);
        }
        ASSERT_EQ(secure.GetDrawState(), c.state);
        const platform::Image& painted = Painted(secure);
        EXPECT_EQ(painted.GetColor(2, 2), face.GetColor(c.faceX, 2));
        const auto [at, ink] = firstInk(c.state);
        EXPECT_EQ(painted.GetColor(10 + at.x, c.iconY + at.y), ink);
        // White in the sheet lets the face show through.
        EXPECT_EQ(painted.GetColor(10 + 11, c.iconY), face.GetColor(c.faceX + 21, c.iconY));
    }
    // The disabled icons are a different picture from the usable ones.
    EXPECT_NE(firstInk(0), firstInk(2));
    // A change of state repaints the buttons it touches, with no request.
    palette.EnableToolGroup(ToolPalette::kTaskKind, true);
    palette.MarkButton(2);
    Pump();
    EXPECT_EQ(platform::GetWindowBuffer(secure)->GetColor(2, 2), face.GetColor(2, 2));
    EXPECT_EQ(platform::GetWindowBuffer(*palette.GetCountedButtons()[2])->GetColor(2, 2), face.GetColor(34, 2));
    // For the developer to look at: the palette with one task pushed.
    platform::SaveDesktopPng(::testing::TempDir() + "tool-palette.png");

    // Cancel shows its whole picture for the state: disabled under the arrow.
    platform::Image disabled;
    ASSERT_TRUE(platform::LoadBitmapResource("TOOL_CANCEL_X", disabled));
    const platform::Image& cancel = Painted(*palette.GetCancelButton());
    for (const platform::Point p : {platform::Point{0, 0}, platform::Point{16, 12}, platform::Point{31, 23}})
        EXPECT_EQ(cancel.GetColor(p.x, p.y), disabled.GetColor(p.x, p.y));
    // The supply-entry point's icon is drawn from its own picture.
    const platform::Image sep = Bitmap(icon_sheets::kSupplyEntryPointsBitmap);
    const platform::Image& sepPainted = Painted(*palette.GetSupplyEntryButton());
    bool inked = false;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 11; ++x)
            if (sep.GetColor(2 + x, 37 + y) != platform::RGB(255, 255, 255)) {
                EXPECT_EQ(sepPainted.GetColor(10 + x, 8 + y), sep.GetColor(2 + x, 37 + y));
                inked = true;
            }
    EXPECT_TRUE(inked);
}

TEST_F(ToolPaletteOnDesktop, AClickLetGoOverAButtonSelectsItsTool)
{
    Win32ToolButton& defend = *palette.GetCountedButtons()[0];
    // Pressed and dragged off before letting go: nothing happens.
    platform::InjectMouseButton(platform::MouseButton::Left, true, CentreOf(defend));
    Pump();
    EXPECT_EQ(defend.GetDrawState(), 1);
    platform::InjectMouseMove({500, 500});
    platform::InjectMouseButton(platform::MouseButton::Left, false, {500, 500});
    Pump();
    EXPECT_EQ(defend.GetDrawState(), 0);
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);

    Click(CentreOf(defend));
    auto* tool = dynamic_cast<ToolNewTask*>(maptools::GetActiveTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetTaskType(), 13);
    // Pushed, the button is disabled and takes no click; cancel now does.
    Click(CentreOf(defend));
    EXPECT_EQ(palette.GetCurrentKind(), 4);
    Click(CentreOf(*palette.GetCancelButton()));
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    Click(CentreOf(*palette.GetSupplyEntryButton()));
    EXPECT_EQ(maptools::GetActiveToolCode(), 14);
}

TEST_F(ToolPaletteOnDesktop, TheTipNamesTheButtonUnderThePointer)
{
    const Win32ToolTip& tip = palette.GetToolTip();
    EXPECT_TRUE(tip.GetShownText().empty());
    platform::InjectMouseMove(CentreOf(*palette.GetCountedButtons()[1]));
    Pump();
    EXPECT_EQ(tip.GetShownText(), "Secure Task");
    EXPECT_TRUE(platform::IsWindowVisible(tip));
    EXPECT_EQ(platform::GetWindowRect(tip).top, CentreOf(*palette.GetCountedButtons()[1]).y + 20);
    platform::InjectMouseMove(CentreOf(*palette.GetSupplyEntryButton()));
    Pump();
    EXPECT_EQ(tip.GetShownText(), "Place SEP");
    // Off the palette, or a button going down, hides it.
    platform::InjectMouseMove({600, 600});
    Pump();
    EXPECT_TRUE(tip.GetShownText().empty());
    EXPECT_FALSE(platform::IsWindowVisible(tip));
    platform::InjectMouseMove(CentreOf(*palette.GetCountedButtons()[4]));
    Pump();
    EXPECT_EQ(tip.GetShownText(), "Exit Task");
    platform::InjectMouseButton(platform::MouseButton::Left, true, CentreOf(*palette.GetCountedButtons()[4]));
    Pump();
    EXPECT_TRUE(tip.GetShownText().empty());
    platform::InjectMouseButton(platform::MouseButton::Left, false, CentreOf(*palette.GetCountedButtons()[4]));
    Pump();
}

TEST_F(ToolPaletteOnDesktop, DraggingAnEdgeSnapsThePaletteToWholeCells)
{
    // 4 x 2 cells at (200, 100): the right edge dragged in to a width of 100.
    Drag({326, 110}, {298, 110});
    EXPECT_EQ(palette.Placement(), (platform::Rect{200, 100, 296, 148}));
    // The left edge dragged out to 200 pixels: 6 columns, one row; the right edge stays.
    Drag({201, 110}, {97, 110});
    EXPECT_EQ(palette.Placement(), (platform::Rect{104, 100, 296, 124}));
    // The buttons flow again in the new shape.
    EXPECT_EQ(palette.GetCountedButtons()[4]->Placement().top, 0);
    // The bottom edge dragged down to 3 rows: 2 columns.
    Drag({150, 123}, {150, 170});
    EXPECT_EQ(palette.Placement(), (platform::Rect{104, 100, 168, 172}));
    // A corner keeps the window as it is.
    Drag({167, 171}, {250, 250});
    EXPECT_EQ(palette.Placement(), (platform::Rect{104, 100, 168, 172}));
}

}  // namespace
