// The program's window factory: reports shown on the game's map in the colour
// of their kind and held back below the report level, and debugging lines.
#include <gtest/gtest.h>

#include <string>

#include "../orders/OrdersTestSupport.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ToolPalette.h"
#include "app/views/Win32WindowFactory.h"
#include "display/tools/selection/ToolViewReports.h"
#include "simulation/ScenReport.h"

namespace {

// Tests drive the factory and read the outcome back from Win32GameView, whose report level and
// report list are static and so outlive a test. SetUp and TearDown both put the level at 3 and
// empty the list, so no report or lowered level passes from one test to the next. Shown() filters
// by the level in force when it is called, so a test can change the level and look again without
// showing the report a second time.
class WindowFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32GameView::SetReportLevel(3);
        Win32GameView::ResetReports();
    }
    void TearDown() override
    {
        Win32GameView::SetReportLevel(3);
        Win32GameView::ResetReports();
    }
    static std::vector<ToolViewReport*> Shown()
    {
        ToolViewReports& reports = Win32GameView::GetReports();
        std::vector<ToolViewReport*> shown;
        for (const int index : reports.ListVisible(Win32GameView::GetReportLevel()).indices)
            shown.push_back(&reports.At(index));
        return shown;
    }

    Win32WindowFactory factory;
};

TEST_F(WindowFactoryTest, EachReportKindHasItsColour)
{
    // Kinds 0 and 9 lie outside 1 to 3 and must fall back to the colour of kind 1.
    const std::pair<int, uint32_t> cases[] = {{1, 0x250EF8}, {2, 0x80FFFF}, {3, 0x80FF00}, {0, 0x250EF8}, {9, 0x250EF8}};
    for (const auto& [kind, colour] : cases)
        EXPECT_EQ(Win32WindowFactory::ColourOfReportKind(kind), colour) << kind;
}

TEST_F(WindowFactoryTest, AnUrgentReportWaitsForLevelTwoAndMayNameNoUnit)
{
    orderstest::OrdersWorld world;
    ScenReport* report = orderstest::AddNew<ScenReport>(world.Db());
    report->SetKind(ScenReport::kUrgent);
    report->SetText("Enemy armour sighted");
    report->SetLocation(ZRPoint<int32_t>(3000, 4000));
    // The report has level 2: at level 1 it is stored but not listed, and raising the level
    // reveals it without another ShowReport.
    Win32GameView::SetReportLevel(1);
    factory.ShowReport(report);
    EXPECT_TRUE(Shown().empty());

    Win32GameView::SetReportLevel(2);
    ASSERT_EQ(Shown().size(), 1u);
    const ToolViewReport& shown = *Shown()[0];
    EXPECT_EQ(shown.colour, 0x80FFFFu);
    EXPECT_EQ(shown.level, 2);
    EXPECT_EQ(shown.unit, nullptr);
    EXPECT_EQ(shown.location, ZRPoint<int32_t>(3000, 4000));
    const std::string tail = " - Enemy armour sighted";
    // Checked first, because with a shorter text the subtraction below would wrap round and substr
    // would throw.
    ASSERT_GE(shown.text.size(), tail.size());
    EXPECT_EQ(shown.text.substr(shown.text.size() - tail.size()), tail);
}

TEST_F(WindowFactoryTest, DebugLinesAndPalettes)
{
    factory.ShowDebugMessage("route cache flushed");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->text, "DEBUG: route cache flushed");
    EXPECT_EQ(Shown()[0]->colour, 0xFFFFC0u);
    EXPECT_EQ(Shown()[0]->level, 3);

    ToolPalette* palette = factory.CreateToolPalette();
    EXPECT_NE(dynamic_cast<Win32ToolPalette*>(palette), nullptr);
    EXPECT_EQ(ToolPalette::GetCurrent(), palette);
    // The test owns the palette, and deleting it must also clear the current one.
    delete palette;
    EXPECT_EQ(ToolPalette::GetCurrent(), nullptr);
}

}  // namespace
