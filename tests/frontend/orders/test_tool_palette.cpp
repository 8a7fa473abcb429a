// The side bar's tool palette: the orders tab's task buttons follow what the
// selection can take and the current tool, a press makes the new-task tool
// current, Cancel goes back to the arrow, and the air strike block follows
// the strikes at hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/orders/FGToolPalette.h"
#include "ksui/controls/KSSliderControl.h"

namespace {

class PaletteHost : public KSContainerControl {
};

class ToolPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        palette = new FGToolPalette();
        palette->Create(4, 161, host.get());
        orders = palette->GetOrdersTab();
    }
    void TearDown() override
    {
        host.reset();
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
    }
    int32_t ActiveTaskType()
    {
        const auto* tool = dynamic_cast<const ToolNewTask*>(maptools::GetActiveTool());
        return tool ? tool->GetTaskType() : -1;
    }

    std::unique_ptr<PaletteHost> host = std::make_unique<PaletteHost>();
    FGToolPalette* palette = nullptr;
    FGOrdersTab* orders = nullptr;
};

TEST_F(ToolPaletteTest, FourteenTaskButtonsOnTheGridWithTheirKeysAndNoneUsableWithoutAUnit)
{
    EXPECT_EQ(palette->GetControlSize().cx, 224);
    EXPECT_EQ(palette->GetControlSize().cy, 126);
    EXPECT_EQ(palette->GetTabControl()->GetActiveTab(), 0);
    const auto& buttons = orders->GetTaskButtons();
    ASSERT_EQ(buttons.size(), 14u);
    const std::vector<std::string> tips = {"M - Move",     "P - Probe",         "A - Attack",         "B - Bombard",
                                           "D - Defend",   "Y - Delay",         "W - Withdraw",       "F - Fire",
                                           "C - Secure Crossing", "X - Deny Crossing", "Z - Rest", "R - Reorg",
                                           "V - Construct Bridge", "E - Exit"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetToolTipText(), tips[i]) << i;
        EXPECT_EQ(buttons[i]->GetControlRect().left, static_cast<int>(i % 4) * 34) << i;
        EXPECT_EQ(buttons[i]->GetControlRect().top, static_cast<int>(i / 4) * 24) << i;
        EXPECT_FALSE(buttons[i]->IsEnabled()) << i;
        EXPECT_EQ(buttons[i]->GetGroupName(), "GAMETOOL");
    }
    EXPECT_FALSE(orders->GetReattachButton()->IsEnabled());
    EXPECT_FALSE(orders->GetCancelButton()->IsEnabled());
    EXPECT_EQ(orders->GetAirStrikeButton()->GetToolTipText(), std::string("S - Air Strike"));
    EXPECT_EQ(orders->GetCancelButton()->GetToolTipText(), std::string("Esc - Cancel"));
}

TEST_F(ToolPaletteTest, APressMakesTheNewTaskToolCurrentAndCancelGoesBackToTheArrow)
{
    // as for a selection that can take an attack (the game's test picks one)
    FGTaskToolButton* attack = orders->FindTaskButton(3);
    attack->Enable(true);
    attack->OnLButtonDown({5, 5});
    EXPECT_EQ(maptools::GetActiveToolCode(), 4);
    EXPECT_EQ(ActiveTaskType(), 3);
    EXPECT_TRUE(attack->IsSelected());
    EXPECT_FALSE(orders->FindTaskButton(0)->IsSelected());
    EXPECT_TRUE(orders->GetCancelButton()->IsEnabled());
    orders->ReceiveNotification(1001, orders->GetCancelButton());
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    EXPECT_FALSE(attack->IsSelected());
    EXPECT_FALSE(orders->GetCancelButton()->IsEnabled());
    // a selection change asks again, and nothing selected takes nothing
    orders->OnNotify(ToolPalette::kSelectionChanged, nullptr);
    EXPECT_FALSE(attack->IsEnabled());
}

TEST_F(ToolPaletteTest, CancelIsOfferedForTheSightLineButNotForTheSightArea)
{
    const struct {
        int32_t tool;
        bool cancel;
    } cases[] = {{9, true}, {10, false}, {13, true}, {8, true}, {1, false}};
    for (const auto& c : cases) {
        maptools::SelectTool(c.tool);
        EXPECT_EQ(orders->GetCancelButton()->IsEnabled(), c.cancel) << c.tool;
        EXPECT_EQ(orders->GetAirStrikeButton()->IsSelected(), c.tool == 8) << c.tool;
    }
}

TEST_F(ToolPaletteTest, WithoutAirStrikesTheMinuteLeavesTheBlockOffAtNoTime)
{
    orders->OnNotify(ToolPalette::kMinuteAdvanced, nullptr);
    EXPECT_EQ(orders->GetMinTimeText(), "00:00");
    EXPECT_EQ(orders->GetMaxTimeText(), "00:00");
    EXPECT_FALSE(orders->GetAirStrikeButton()->IsEnabled());
}

} // namespace
