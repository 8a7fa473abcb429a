// The side bar's tool palette: the orders tab's task buttons follow what the
// selection can take and the current tool, a press makes the new-task tool
// current, Cancel goes back to the arrow, and the air strike block follows
// the strikes at hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/GameResources.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/orders/FGToolPalette.h"
#include "ksui/controls/KSSliderControl.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

// Sends presses, notifications and tool changes straight to the palette's parts and reads back the
// buttons, the texts and the active tool. The active tool is kept by maptools and the selection by
// ToolSelections, both shared between tests, and the tabs follow them through notices. A test
// therefore changes one of the two, lets the notice through and only then looks at the buttons.
// The last test draws one button into an image and measures the pixels of its shape.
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
        // The host goes before the tools are reset and the selections released, so those two steps
        // run without the palette's parent. The palette and orders pointers must not be used after
        // this.
        host.reset();
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
    }
    // -1 stands for no new-task tool: the cast gives null both for another kind of tool and for no
    // tool at all.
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
    // Stops the test on a wrong count, because the loop below indexes the fourteen tips with the
    // button's position.
    ASSERT_EQ(buttons.size(), 14u);
    const std::vector<std::string> tips = {"M - Move",     "P - Probe",         "A - Attack",         "B - Bombard",
                                           "D - Defend",   "Y - Delay",         "W - Withdraw",       "F - Fire",
                                           "C - Secure Crossing", "X - Deny Crossing", "Z - Rest", "R - Reorg",
                                           "V - Construct Bridge", "E - Exit"};
    // Four buttons to a row, 34 pixels apart across and 24 down. Button 5 is in column 1 of row 1,
    // so it starts at 34, 24; the last one, 13, starts at 34, 72.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetToolTipText(), tips[i]) << i;
        EXPECT_EQ(buttons[i]->GetControlRect().left, static_cast<int>(i % 4) * 34) << i;
        EXPECT_EQ(buttons[i]->GetControlRect().top, static_cast<int>(i / 4) * 24) << i;
        EXPECT_FALSE(buttons[i]->IsEnabled()) << i;
        // The group name is the same for all fourteen, as they are alternatives of which one at a
        // time is meant to be down.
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
    // The press goes to the button itself. It makes tool 4 active with task type 3, the number the
    // button was found under.
    attack->OnLButtonDown({5, 5});
    EXPECT_EQ(maptools::GetActiveToolCode(), 4);
    EXPECT_EQ(ActiveTaskType(), 3);
    EXPECT_TRUE(attack->IsSelected());
    // The button for type 0 stays up while type 3 is active, so the task type has to be matched as
    // well as the tool.
    EXPECT_FALSE(orders->FindTaskButton(0)->IsSelected());
    EXPECT_TRUE(orders->GetCancelButton()->IsEnabled());
    // Sent to the tab with the Cancel button as the sender, in place of a real click. Tool 1 is
    // active afterwards, which releases the attack button and turns Cancel off again.
    orders->ReceiveNotification(1001, orders->GetCancelButton());
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    EXPECT_FALSE(attack->IsSelected());
    EXPECT_FALSE(orders->GetCancelButton()->IsEnabled());
    // a selection change asks again, and nothing selected takes nothing
    orders->OnNotify(ToolPalette::kSelectionChanged, nullptr);
    // Enabling by hand does not last: the tab works the state out again from the selection, which
    // is empty.
    EXPECT_FALSE(attack->IsEnabled());
}

TEST_F(ToolPaletteTest, CancelIsOfferedForTheSightLineButNotForTheSightArea)
{
    // The tools are selected one after another on the same palette, so each row also checks that
    // the previous one is undone. Going from 8 to 1 has to release the air strike button and
    // switch Cancel off.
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
    // There is no strike to take a time from, and both texts must still hold a readable value.
    orders->OnNotify(ToolPalette::kMinuteAdvanced, nullptr);
    EXPECT_EQ(orders->GetMinTimeText(), "00:00");
    EXPECT_EQ(orders->GetMaxTimeText(), "00:00");
    EXPECT_FALSE(orders->GetAirStrikeButton()->IsEnabled());
}

// The empty override gives the tests a force they can create on the stack without any movement
// behind it.
struct PaletteUnit : GameAnimForce {
    void BeginMove() override {}
};

TEST_F(ToolPaletteTest, TheToolsTabOffersTheUnitPathsForOneOwnUnitOnly)
{
    FGToolsTab* tools = palette->GetToolsTab();
    ASSERT_NE(tools, nullptr);
    const auto& paths = tools->GetPathButtons();
    ASSERT_EQ(paths.size(), 11u);
    EXPECT_EQ(paths[0]->GetControlRect().left, 20);
    EXPECT_EQ(paths[0]->GetControlRect().Width(), 22);
    // The first button starts at 20 and is 22 wide, so the second at 43 leaves one pixel between
    // them.
    EXPECT_EQ(paths[1]->GetControlRect().left, 43);
    EXPECT_EQ(paths[10]->GetCaption(), " SF");
    EXPECT_STREQ(paths[10]->GetToolTipText(), "Safest Path");
    EXPECT_STREQ(tools->GetToolButtons()[0]->GetToolTipText(), "L - Line of Sight");
    // Reads buttons 6 to 10, the five that depend on a unit. The first button is checked apart
    // from them and is usable with nothing selected.
    auto unitRow = [&] {
        std::vector<bool> enabled;
        for (std::size_t i = 6; i < paths.size(); ++i)
            enabled.push_back(paths[i]->IsEnabled());
        return enabled;
    };
    EXPECT_EQ(unitRow(), std::vector<bool>(5, false));
    EXPECT_TRUE(paths[0]->IsEnabled());
    PaletteUnit a, b;
    ToolSelections::GetInstance().Select(&a, 4);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(unitRow(), std::vector<bool>(5, true));
    // A second Select adds to the selection and does not replace it, so two units are selected
    // now.
    ToolSelections::GetInstance().Select(&b, 4);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(unitRow(), std::vector<bool>(5, false)) << "two units";
    // Both own units are cleared first; otherwise the row could be off because of their number and
    // not because the unit is an enemy.
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnits);
    ToolSelections::GetInstance().Select(&a, 5);
    ToolSelections::DeliverChangeNotice();
    EXPECT_EQ(unitRow(), std::vector<bool>(5, false)) << "an enemy";
}

TEST_F(ToolPaletteTest, TheSightToolLightsItsButtonOverTheTaskButtonsAndTheArrowClearsTheTab)
{
    FGToolsTab* tools = palette->GetToolsTab();
    FGTaskToolButton* move = orders->FindTaskButton(0);
    move->Enable(true);
    move->OnLButtonDown({5, 5});
    ASSERT_TRUE(move->IsSelected());
    // No task button is touched here: the change of tool alone lights the sight button and
    // releases the pressed task button on the other tab.
    maptools::SelectTool(9);
    EXPECT_TRUE(tools->GetToolButtons()[0]->IsSelected());
    EXPECT_FALSE(move->IsSelected()) << "one radio group across the tabs";
    // The route tool's notice carries the tool; the tab shows the route's time.
    ToolPath route(0, 1);
    // The time is static on ToolPath and is set through the returned reference before the notice
    // that makes the tab read it. 95 minutes is 1 hour and 35 minutes, shown in the last two pairs
    // of digits.
    ToolPath::LastTravelTime() = ZRDuration(95);
    maptools::ToolNotices().Notify(maptools::kRouteFound, &route);
    EXPECT_EQ(tools->GetDurationText(), "00:01:35");
    // Going back to tool 1 resets the time as well as the buttons, so an old route's time does not
    // stay on show.
    maptools::SelectTool(1);
    EXPECT_EQ(tools->GetDurationText(), "00:00:00");
    for (FGToolButtons* button : tools->GetToolButtons())
        EXPECT_FALSE(button->IsSelected());
}

} // namespace

namespace {

// A task button's face: its order's shape in the colour of the button's
// state, moved down and right by two when pressed.
TEST_F(ToolPaletteTest, ATaskButtonsShapeTakesTheColourOfItsStateAndMovesWhenPressed)
{
    // Has to come before the first Draw; the other tests of this fixture draw nothing and do
    // without it.
    RegisterGameResources();
    FGTaskToolButton* attack = orders->FindTaskButton(3);
    ASSERT_NE(attack, nullptr);
    // The number of matching pixels and, after the division below, their mean position.
    struct Shape {
        int pixels = 0;
        double x = 0, y = 0;
    };
    // Each call draws the button as it is at that moment on a fresh image and counts the pixels
    // that equal the colour exactly. The fill colour must therefore differ from the state colours,
    // or the background would be counted too.
    const auto shapeIn = [&](platform::Color colour) {
        platform::Image face(FGTaskToolButton::kWidth, FGTaskToolButton::kHeight, platform::RGB(1, 2, 3));
        platform::DeviceContext dc(face);
        attack->Draw(dc);
        Shape s;
        for (int y = 0; y < face.Height(); ++y)
            for (int x = 0; x < face.Width(); ++x)
                if (face.GetColor(x, y) == colour) {
                    ++s.pixels;
                    s.x += x;
                    s.y += y;
                }
        // Without a match the position stays at 0, 0 and nothing is divided by zero.
        if (s.pixels > 0) {
            s.x /= s.pixels;
            s.y /= s.pixels;
        }
        return s;
    };
    // The three measurements depend on their order: the button is drawn disabled, then enabled,
    // then pressed, and each is searched for the colour of its own state.
    const Shape disabled = shapeIn(FGOrdersTab::ToolStateColour(false, false));
    attack->Enable(true);
    const Shape enabled = shapeIn(FGOrdersTab::ToolStateColour(true, false));
    attack->OnLButtonDown({5, 5});
    ASSERT_TRUE(attack->IsSelected());
    const Shape pressed = shapeIn(FGOrdersTab::ToolStateColour(true, true));
    // Without this floor, two empty results would pass the equal counts below as 0 == 0.
    EXPECT_GT(disabled.pixels, 10);
    EXPECT_EQ(enabled.pixels, disabled.pixels) << "the same shape";
    EXPECT_EQ(pressed.pixels, enabled.pixels);
    EXPECT_NEAR(enabled.x, FGTaskToolButton::kWidth / 2.0, 3.0) << "centred on the face";
    EXPECT_NEAR(enabled.y, FGTaskToolButton::kHeight / 2.0, 3.0);
    // Moving every pixel by two moves the mean by two, so the tolerance covers rounding only. This
    // holds because the equal counts above show that nothing was cut off at the edge.
    EXPECT_NEAR(pressed.x - enabled.x, 2.0, 0.01);
    EXPECT_NEAR(pressed.y - enabled.y, 2.0, 0.01);
}

} // namespace
