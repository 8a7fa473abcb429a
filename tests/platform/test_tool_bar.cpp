// A frame's bars: a tool bar from its resource sends its buttons' commands to
// the frame unless they are disabled, gives the frame each button's prompt and
// shows its tip, floats when its gripper is dropped away from the edges and
// docks back on a double click of its caption or on the edge it is dropped
// near, beside the other bars of that side in their order; the status bar's
// message pane and lock indicators.
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/status_bar.h"
#include "platform/tool_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace st = platform::styles;

namespace {

void PumpBars()
{
    for (int i = 0; i < 10000 && PumpOneMessage(); ++i) {
    }
}

// Records the commands and the prompts its bars send.
struct BarFrame : Window {
    BarFrame() : Window("BarFrame") {}
    LResult WindowProc(std::uint32_t m, WParam w, LParam l) override
    {
        if (m == msg::Command)
            commands.push_back(static_cast<int>(w & 0xFFFF));
        if (m == msg::SetMessageString)
            prompts.push_back(static_cast<int>(w));
        if (m == msg::Size)
            ++layouts;
        return Window::WindowProc(m, w, l);
    }
    std::vector<int> commands;
    std::vector<int> prompts;
    int layouts = 0;
};

class Bars : public ::testing::Test {
protected:
    static constexpr std::int32_t kBar = 9100, kOther = 9101;
    void SetUp() override
    {
        module.name = "bar test";
        ToolBarTemplate bar;
        bar.commands = {701, 702, 0, 703};
        // each button a black square of its own size
        bar.draw = [](std::int32_t command, Image& picture) {
            for (int i = 0; i < command - 699; ++i)
                picture.SetColor(i, i, RGB(0, 0, 0));
        };
        module.toolBars[kBar] = bar;
        module.toolBars[kOther] = ToolBarTemplate{16, 15, {704, 705}, nullptr};
        module.strings[701] = "Make a new thing\nNew thing";
        module.strings[702] = "Without a tip";
        RegisterResourceModule(&module);
        ASSERT_TRUE(CreateWindowEx(frame, 0, "Frame", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 800, 600}, nullptr, 0));
    }
    void TearDown() override
    {
        for (ToolBar* b : {&bar, &other})
            if (b->IsCreated())
                DestroyWindow(*b);
        DestroyWindow(frame);
        PumpBars();
        UnregisterResourceModule(&module);
    }
    static void Mouse(Window& w, std::uint32_t message, Point p)
    {
        w.WindowProc(message, 0, MakeLParam(p.x, p.y));
    }
    static Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    ResourceModule module;
    BarFrame frame;
    ToolBar bar;
    ToolBar other;
};

} // namespace

TEST_F(Bars, AButtonSendsItsCommandUnlessDisabledAndGivesItsPromptAndTip)
{
    ASSERT_TRUE(bar.Create(frame, 0xE800, kBar, "Main", ToolBar::Dock::Top));
    EXPECT_FALSE(ToolBar().Create(frame, 1, 9999, "none", ToolBar::Dock::Top)) << "no such resource";
    // a gripper, buttons of 16 x 15 pictures in 23 x 22 cells, a separator of 8
    EXPECT_EQ(bar.GetSizeFor(ToolBar::Dock::Top), (Size{2 + 8 + 3 * 23 + 8 + 2, 22 + 4}));
    EXPECT_EQ(bar.GetButtonRect(1), (Rect{10 + 23, 2, 10 + 46, 24}));
    EXPECT_EQ(bar.GetButtonRect(3).left, 10 + 46 + 8);
    EXPECT_EQ(bar.ButtonAt(Centre(bar.GetButtonRect(2))), -1) << "a separator is no button";

    bar.SetCommandState([](std::int32_t command) { return MenuItemState{command != 703, command == 701}; });
    for (std::size_t button : {std::size_t(1), std::size_t(3)}) {
        Mouse(bar, msg::LButtonDown, Centre(bar.GetButtonRect(button)));
        Mouse(bar, msg::LButtonUp, Centre(bar.GetButtonRect(button)));
    }
    // pressed on one button and let go on another: nothing
    Mouse(bar, msg::LButtonDown, Centre(bar.GetButtonRect(0)));
    Mouse(bar, msg::LButtonUp, Centre(bar.GetButtonRect(1)));
    PumpBars();
    EXPECT_EQ(frame.commands, (std::vector<int>{702}));

    // resting on a button gives the frame its prompt, then its tip shows; leaving ends both
    frame.prompts.clear();
    Mouse(bar, msg::MouseMove, Centre(bar.GetButtonRect(0)));
    bar.WindowProc(msg::Timer, ToolBar::kTipTimer, 0);
    EXPECT_EQ(bar.GetShownTip(), "New thing");
    Mouse(bar, msg::MouseMove, Centre(bar.GetButtonRect(1)));
    EXPECT_EQ(bar.GetShownTip(), "");
    bar.WindowProc(msg::Timer, ToolBar::kTipTimer, 0);
    EXPECT_EQ(bar.GetShownTip(), "") << "a string without a tip";
    bar.WindowProc(msg::MouseLeave, 0, 0);
    EXPECT_EQ(frame.prompts, (std::vector<int>{701, 702, 0}));
    EXPECT_EQ(ToolBar::TipOf(0), "");
}

TEST_F(Bars, ADroppedBarFloatsOrDocksOnTheNearEdgeAndDocksBackInItsPlace)
{
    ASSERT_TRUE(bar.Create(frame, 0xE800, kBar, "Main", ToolBar::Dock::Top));
    ASSERT_TRUE(other.Create(frame, 0xE801, kOther, "Tools", ToolBar::Dock::Top));
    auto layOut = [&] { return ToolBar::DockBars({&bar, &other}, {0, kMenuBarHeight, 800, 600}); };
    // side by side on the top in their order
    EXPECT_EQ(layOut(), (Rect{0, kMenuBarHeight + 26, 800, 600}));
    EXPECT_EQ(other.Placement().left, bar.GetSizeFor(ToolBar::Dock::Top).cx);
    const std::vector<std::int32_t> order = other.GetCommands();

    // the gripper dropped in the middle of the frame floats the bar there, in a frame with its caption
    const Point grip{4, 10};
    auto drag = [&](ToolBar& b, Point from, Point toScreen) {
        Mouse(b, msg::LButtonDown, from);
        Mouse(b, msg::LButtonUp, ScreenToClient(b, toScreen));
    };
    drag(other, grip, ClientToScreen(frame, {400, 300}));
    EXPECT_EQ(other.GetDock(), ToolBar::Dock::Floating);
    EXPECT_EQ(other.Placement().left, 400);
    EXPECT_EQ(other.Placement().top, 300);
    EXPECT_EQ(other.Placement().Height(), ToolBar::kCaptionHeight + 22 + 6);
    EXPECT_EQ(layOut(), (Rect{0, kMenuBarHeight + 26, 800, 600})) << "a floating bar takes no room";

    // a double click on its caption docks it back beside the other, its buttons in their order
    Mouse(other, msg::LButtonDblClk, {20, 5});
    EXPECT_EQ(other.GetDock(), ToolBar::Dock::Top);
    layOut();
    EXPECT_EQ(other.Placement().left, bar.GetSizeFor(ToolBar::Dock::Top).cx);
    EXPECT_EQ(other.GetCommands(), order);

    // dropped near the left edge it stands as a column there; near the bottom it lies along it
    drag(other, grip, ClientToScreen(frame, {10, 300}));
    EXPECT_EQ(other.GetDock(), ToolBar::Dock::Left);
    EXPECT_EQ(other.GetSizeFor(ToolBar::Dock::Left), (Size{23 + 4, 2 * 22 + 8 + 4}));
    EXPECT_EQ(layOut(), (Rect{27, kMenuBarHeight + 26, 800, 600}));
    drag(other, {10, 4}, ClientToScreen(frame, {300, 590}));
    EXPECT_EQ(other.GetDock(), ToolBar::Dock::Bottom);
    EXPECT_EQ(layOut(), (Rect{0, kMenuBarHeight + 26, 800, 600 - 26}));
    EXPECT_GT(frame.layouts, 3) << "the frame hears of every move";
    // a drag that starts on no gripper moves nothing
    drag(bar, {bar.GetSizeFor(ToolBar::Dock::Top).cx - 1, 3}, ClientToScreen(frame, {400, 300}));
    EXPECT_EQ(bar.GetDock(), ToolBar::Dock::Top);
}

TEST(StatusBarPanes, TheMessagePaneTakesTheRestAndTheIndicatorsFollowTheirLockKeys)
{
    Window frame("StatusFrame");
    ASSERT_TRUE(CreateWindowEx(frame, 0, "Frame", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 640, 480}, nullptr, 0));
    StatusBar status;
    ASSERT_TRUE(status.Create(frame, 59393,
                              {StatusBar::kMessagePane, StatusBar::kCapsPane, StatusBar::kNumPane, StatusBar::kScrollPane}));
    EXPECT_EQ(status.DockInto({0, 19, 640, 480}), (Rect{0, 19, 640, 480 - StatusBar::kHeight}));
    EXPECT_EQ(status.Placement(), (Rect{0, 480 - StatusBar::kHeight, 640, 480}));
    EXPECT_EQ(status.GetPaneRect(3).right, 638);
    EXPECT_EQ(status.GetPaneRect(1).left, 638 - 3 * StatusBar::kIndicatorWidth - 4);
    EXPECT_EQ(status.GetPaneRect(0).right, status.GetPaneRect(1).left - 2);
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    status.SetMessage("Drawing");
    EXPECT_EQ(status.GetPaneText(0), "Drawing");

    const bool capsBefore = IsKeyToggled(vk::Capital);
    InjectKey(vk::Capital, true);
    InjectKey(vk::Capital, true); // held: it repeats, and stays on
    InjectKey(vk::Capital, false);
    EXPECT_EQ(status.GetPaneText(1), capsBefore ? "" : "CAP");
    EXPECT_EQ(status.GetPaneText(2), IsKeyToggled(vk::NumLock) ? "NUM" : "");
    InjectKey(vk::Capital, true);
    InjectKey(vk::Capital, false);
    EXPECT_EQ(status.GetPaneText(1), capsBefore ? "CAP" : "");
    DestroyWindow(status);
    DestroyWindow(frame);
    PumpBars();
}
