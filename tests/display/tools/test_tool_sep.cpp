// The supply entry point tool: a click makes the selected side a new entry
// point named by the side's count, with a priority for each day, selects it
// alone, and returns to the selection tool unless Shift is held. The new task
// tool in the editor ties one victory condition to each objective it lays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../app/orders/OrdersTestSupport.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "support/ScenarioTestDoubles.h"

using namespace orderstest;

namespace {

// Does nothing on redraw and reports no client area, so the tools can be given a view in a test
// that opens no window.
class SepView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

class SepTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<scentest::TestDocument>(nullptr, true);
        // Scale step 2 means one view unit covers 1 << 2 = 4 map units, which is the factor At()
        // divides by. Change one and the other must follow, or clicks land elsewhere.
        view.SetScaleStep(2);
        maptools::SelectTool(ToolSep::kCode);
    }
    void TearDown() override
    {
        // The tools and the selection are dropped while the document and the world's units and
        // sides still exist, so neither is left holding pointers to destroyed objects.
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        document.reset();
    }
    // Takes map coordinates and turns them into view coordinates: 1200 becomes 300, which the tool
    // scales back to 1200. The division drops remainders, so only multiples of 4 come back
    // exactly.
    ToolEvent At(int32_t x, int32_t y, bool shift = false)
    {
        ToolEvent event;
        event.x = static_cast<int16_t>(x / 4);
        event.y = static_cast<int16_t>(y / 4);
        event.shift = shift;
        event.view = &view;
        return event;
    }
    // Lists the names in the order the side holds its entry points. An empty reference shows up as
    // an empty string instead of being skipped, so it would still fail a comparison.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CPodIDPtr<ScenSupplyEntryPoint>& entry : world.side->GetSupplyEntryPoints())
            names.push_back(entry.Get() ? entry.Get()->GetName() : "");
        return names;
    }

    OrdersWorld world;
    std::unique_ptr<scentest::TestDocument> document;
    SepView view;
};

TEST_F(SepTool, WithoutASideAClickMakesNothingAndTheToolStillReturns)
{
    ASSERT_EQ(maptools::GetActiveTool()->GetCursorCode(), 30);
    // No side has been selected and Shift is up. The tool has to hand over to the selection tool
    // even though the click laid nothing.
    maptools::GetActiveTool()->OnLeftClick(At(400, 400));
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
}

TEST_F(SepTool, ShiftLaysASeriesEachSelectedAloneAndADeletedNumberComesBack)
{
    ToolSelections::GetInstance().Select(ToolSelectedSide(world.side));
    // Shift: a click, then a double click (which the base passes on as a click).
    maptools::GetActiveTool()->OnLeftClick(At(400, 400, true));
    maptools::GetActiveTool()->OnLeftDoubleClick(At(800, 400, true));
    maptools::GetActiveTool()->OnLeftClick(At(1200, 400, true));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolSep::kCode);
    ASSERT_EQ(Names(), (std::vector<std::string>{"SEP 1", "SEP 2", "SEP 3"}));
    ScenSupplyEntryPoint* third = world.side->GetSupplyEntryPoints()[2].Get();
    // Compared by pointer, not by name, because names can repeat, as the end of this test shows.
    EXPECT_EQ(ToolSelections::GetInstance().GetSelectedSupplyEntryPoint(), third);
    EXPECT_EQ(third->GetLocation(), ZRPoint<int32_t>(1200, 400));
    EXPECT_EQ(third->GetSide(), world.side);
    EXPECT_TRUE(world.side->HasEntryPoint(third));
    EXPECT_TRUE(third->GetToolFlag());
    EXPECT_FALSE(world.side->GetSupplyEntryPoints()[0].Get()->GetToolFlag()) << "only the newest is marked";
    EXPECT_EQ(third->GetDailyPriorityList().size(), static_cast<size_t>(world.Scenario().GetDayCount()));

    ScenSupplyEntryPoint* first = world.side->GetSupplyEntryPoints()[0].Get();
    // Two entry points remain after the removal, so the next is numbered 2 + 1 = 3 and the side
    // ends up with two called "SEP 3". A name therefore can't serve as a unique key.
    world.side->RemoveEntryPoint(first);
    maptools::GetActiveTool()->OnLeftClick(At(1600, 400));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SEP 2", "SEP 3", "SEP 3"}));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
}

// The new task tool in the editor lays objectives for the selected side.
TEST_F(SepTool, EveryObjectiveLaidInTheEditorHasExactlyOneVictoryCondition)
{
    ToolSelections::GetInstance().Select(ToolSelectedSide(world.side));
    // The counts are taken first because the world may already hold tasks and conditions; the
    // checks below look only at the growth.
    const size_t conditions = world.side->GetVictoryConditions().size();
    const size_t tasks = world.side->GetTaskList().size();
    maptools::SelectNewTaskTool(kTaskSecure);
    maptools::GetActiveTool()->OnLeftClick(At(400, 400, true));
    maptools::GetActiveTool()->OnLeftClick(At(2000, 400, true));
    // Same spot as the click before, yet it must lay a third objective. Without Shift it also ends
    // the series.
    maptools::GetActiveTool()->OnLeftClick(At(2000, 400));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    ASSERT_EQ(world.side->GetTaskList().size(), tasks + 3);
    EXPECT_EQ(world.side->GetVictoryConditions().size(), conditions + 3);
    // Goes through the side's whole task list, not just the three new ones. Counting the
    // conditions tied to each task catches a missing condition (0) as well as a doubled one (2),
    // which the totals above could hide if the two cancelled out.
    for (const auto& task : world.side->GetTaskList()) {
        int tied = 0;
        for (const auto& condition : world.side->GetVictoryConditions())
            tied += condition.Get() && condition.Get()->GetTask() == task.Get() ? 1 : 0;
        EXPECT_EQ(tied, 1);
    }
}

} // namespace
