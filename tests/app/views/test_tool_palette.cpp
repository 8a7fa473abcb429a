// The tool palette: its sizing to whole cells, which button shows the current
// tool, the task group switched off under a task tool, and the reports it
// passes to the map.
#include <gtest/gtest.h>

#include <vector>

#include "../orders/OrdersTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/shell/WindowFactory.h"
#include "app/views/Win32ToolPalette.h"
#include "display/tools/MapTools.h"
#include "platform/message.h"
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

}  // namespace
