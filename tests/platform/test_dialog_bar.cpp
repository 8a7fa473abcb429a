// A bar made from a dialog template and docked along an edge of its frame:
// where each edge puts it, what it leaves beside it, and that Enter and Escape
// do not end it as they end a dialog.
#include "platform/desktop.h"
#include "platform/dialog_bar.h"
#include "platform/message.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
namespace bst = platform::styles;

// Each test gets a visible frame of 640x480 and two templates: a child-style one that can serve as
// a bar, and a popup-style one that cannot.
class DialogBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.name = "dialog bar tests";
        DialogTemplate& bar = module.dialogs[5301];
        bar.id = 5301;
        bar.style = bst::WS_CHILD | bst::WS_VISIBLE | bst::DS_SETFONT;
        bar.box = {0, 0, 100, 100};
        DialogItemTemplate button;
        button.className = "BUTTON";
        button.text = "Press";
        button.id = 11;
        button.style = bst::WS_CHILD | bst::WS_VISIBLE;
        button.box = {4, 4, 60, 18};
        bar.items.push_back(button);
        DialogTemplate& popup = module.dialogs[5302];
        popup.id = 5302;
        popup.style = bst::WS_POPUP | bst::WS_CAPTION;
        popup.box = {0, 0, 100, 100};
        RegisterResourceModule(&module);
        ASSERT_TRUE(CreateWindowEx(frame, 0, "Frame", bst::WS_POPUP | bst::WS_VISIBLE, {0, 0, 640, 480}, nullptr, 0));
    }
    void TearDown() override
    {
        // The frame goes first and the module after it, the reverse of how SetUp brought them up.
        // The module is registered by address, so it must be withdrawn before the fixture dies.
        DestroyWindow(frame);
        UnregisterResourceModule(&module);
    }
    ResourceModule module;
    Window frame{"BarFrame"};
};

TEST_F(DialogBarTest, EachEdgeTakesItsThicknessAndLeavesTheRestBeside)
{
    // The area handed out starts at y 20, so a bar has to respect the offset. With a thickness of
    // 150, the right bar starts at 640 - 150 = 490 and the bottom one at 480 - 150 = 330.
    struct Case {
        DialogBar::Dock dock;
        Rect bar;
        Rect rest;
    } cases[] = {
        {DialogBar::Dock::Left, {0, 20, 150, 480}, {150, 20, 640, 480}},
        {DialogBar::Dock::Right, {490, 20, 640, 480}, {0, 20, 490, 480}},
        {DialogBar::Dock::Top, {0, 20, 640, 170}, {0, 170, 640, 480}},
        {DialogBar::Dock::Bottom, {0, 330, 640, 480}, {0, 20, 640, 330}},
    };
    for (const Case& c : cases) {
        DialogBar bar;
        ASSERT_TRUE(bar.Create(frame, 5301, c.dock, 150));
        EXPECT_TRUE(bar.Style() & bst::WS_VISIBLE);
        EXPECT_EQ(bar.Parent(), &frame);
        // DockInto places the bar and returns what remains of the area, so Placement is meaningful
        // after this call.
        EXPECT_EQ(bar.DockInto({0, 20, 640, 480}), c.rest);
        EXPECT_EQ(bar.Placement(), c.bar);
        EXPECT_NE(bar.FirstChild(), nullptr) << "the template's controls";
    }
    // Thicker than the area: the bar takes it all and leaves nothing.
    DialogBar wide;
    // The asked 900 is cut to the 640 available, so the rest has width 0 rather than a negative
    // one.
    ASSERT_TRUE(wide.Create(frame, 5301, DialogBar::Dock::Left, 900));
    EXPECT_EQ(wide.DockInto({0, 0, 640, 480}).Width(), 0);
    EXPECT_EQ(wide.Placement().Width(), 640);
}

TEST_F(DialogBarTest, EnterAndEscapeLeaveItAndATopLevelTemplateIsRefused)
{
    DialogBar bar;
    ASSERT_TRUE(bar.Create(frame, 5301, DialogBar::Dock::Left, 120));
    // These are the commands that Enter and Escape give in a dialog. Both are sent, not posted, so
    // their effect is complete before the check.
    SendMessage(bar.Handle(), msg::Command, IDOK, 0);
    SendMessage(bar.Handle(), msg::Command, IDCANCEL, 0);
    EXPECT_TRUE(bar.IsCreated());

    DialogBar popup;
    // Refusal leaves no window behind, and an id without a template fails in the same way.
    EXPECT_FALSE(popup.Create(frame, 5302, DialogBar::Dock::Left, 120));
    EXPECT_FALSE(popup.IsCreated());
    DialogBar missing;
    EXPECT_FALSE(missing.Create(frame, 5399, DialogBar::Dock::Left, 120));
}

} // namespace
