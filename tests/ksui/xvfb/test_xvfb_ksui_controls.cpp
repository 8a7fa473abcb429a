// A dialog built in code holding one control of each kind, in a real X server
// through SDL, worked through the XTest extension: a button pressed, a radio
// group switched, a combo box cycled both ways, a list scrolled by its bar and
// by the wheel, the slider dragged and a tab chosen. The screenshot is in
// test-output/xvfb-ksui-controls.png.
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSNotification.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/message_sdl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef HALBERD_XVFB
#include "platform/xvfb/XServer.h"

#include <SDL.h>
#include <X11/extensions/XTest.h>
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

// The X server, the platform's screen and the screenshot all take this size, so a desktop point
// and an X point are the same.
const int kWidth = 800;
const int kHeight = 600;

// The template has no items: the controls are all made in OnInitDialog, which has to run within
// Create(), because the test uses the pointers right after it. Notification codes are collected on
// their way to the base class.
class Controls : public KSDialog {
public:
    using KSDialog::KSDialog;
    void OnInitDialog() override
    {
        button = KSButtonControl::New({10, 10, 90, 34}, this, "Fire", 11);
        // Both radio buttons name the group "Side"; that is what lets selecting one clear the
        // other.
        allied = new KSRadioButtonControl;
        allied->Create({10, 40, 90, 60}, this, "Side", "Allied", 12);
        axis = new KSRadioButtonControl;
        axis->Create({10, 64, 90, 84}, this, "Side", "Axis", 13);
        // Allied starts selected, so the click on Axis has to change both buttons.
        allied->Select(true);
        combo = new KSComboBoxControl;
        combo->Create({10, 90, 90, 114}, this, "", 14);
        for (const char* o : {"Slow", "Normal", "Fast"})
            combo->AddItem(o);
        combo->SetCurrentOption(0);
        list = new KSListBoxControl;
        list->Create({100, 10, 220, 120}, this, "", 15);
        // Forty rows are far more than a box 110 pixels high can show, so there is something to
        // scroll.
        for (int i = 0; i < 40; ++i)
            list->AddItem(("Battalion " + std::to_string(i)).c_str());
        slider = new KSSliderControl;
        slider->Create({10, 130, 124, 141}, this, "", 16);
        // Five notches are numbered 0 to 4; the drag to the right end expects 4.
        slider->SetNotchCount(5);
        tabs = new KSTabControl;
        tabs->Create({230, 10, 390, 140}, this, "", 17);
        tabs->AddTab("Units");
        tabs->AddTab("Orders");
        tabs->SetActiveTab(0);
        // The parent is the tab's own container and not the dialog, so each text belongs to its
        // page.
        KSStaticTextControl::New({4, 4, 120, 20}, tabs->GetTabContainer(0), "First page", 0, 18);
        KSStaticTextControl::New({4, 4, 120, 20}, tabs->GetTabContainer(1), "Second page", 0, 19);
    }
    void ReceiveNotification(int code, KSControl* sender) override
    {
        // Stored before the base class handles it, so a code raised by that handling lands behind
        // the one that caused it.
        codes.push_back(code);
        KSDialog::ReceiveNotification(code, sender);
    }
    KSButtonControl* button = nullptr;
    KSRadioButtonControl *allied = nullptr, *axis = nullptr;
    KSComboBoxControl* combo = nullptr;
    KSListBoxControl* list = nullptr;
    KSSliderControl* slider = nullptr;
    KSTabControl* tabs = nullptr;
    std::vector<int> codes;
};

// Handles messages for at least ms of real time, and at least once even for 0. The unsigned
// subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives 32.
void PumpFor(std::uint32_t ms)
{
    std::uint32_t start = SDL_GetTicks();
    do {
        while (PumpOneMessage()) {
        }
        // The short sleep leaves the X server time to deliver what was sent.
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

void MovePointer(Display* x, Point p)
{
    XTestFakeMotionEvent(x, -1, p.x, p.y, CurrentTime);
    // Xlib buffers requests, and the loop pumped next reads SDL's connection and not this one.
    // Without the flush the event could stay in the buffer while the test waits for it.
    XFlush(x);
    PumpFor(60);
}

// X numbers the buttons 1 for left and 3 for right; 4 and 5 are the wheel turned up and down.
void Button(Display* x, unsigned button, bool down)
{
    XTestFakeButtonEvent(x, button, down ? True : False, CurrentTime);
    XFlush(x);
    PumpFor(60);
}

void ControlsClick(Display* x, Point p, unsigned button = 1)
{
    // A faked button event carries no position, it happens where the pointer is, so the pointer
    // moves first.
    MovePointer(x, p);
    Button(x, button, true);
    Button(x, button, false);
    // past the double-click time, so the next click is a click again
    PumpFor(550);
}

} // namespace
#endif

TEST(KsuiXvfb, EveryControlKindIsWorkedThroughRealInput)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    // SDL reads both variables when its video part starts, so they are set before UseSdlEvents.
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    // The test's own connection, apart from SDL's, so input comes from another client as it would
    // from a real device.
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(x, &event, &error, &major, &minor));
    SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(ShowDesktopOnSdl());

    // the slider's picture is a file of the program folder, found from the working directory
    const std::filesystem::path outputs = std::filesystem::current_path() / "test-output";
    // outputs was made from the full path before this change of directory; a relative path would
    // now point into the program folder.
    std::filesystem::current_path(HALBERD_PROGRAM_DIR);

    // Registered by address, so it has to live until it is unregistered at the end.
    ResourceModule module;
    module.name = "xvfb-controls";
    DialogTemplate& t = module.dialogs[7002];
    t.id = 7002;
    t.style = styles::WS_POPUP | styles::WS_VISIBLE;
    t.box = {20, 20, 300, 200};
    RegisterResourceModule(&module);
    {
        // The inner block ends the dialog's life before its module is unregistered and the display
        // is closed.
        Controls dialog;
        ASSERT_TRUE(dialog.Create(7002, nullptr));
        PumpFor(300);
        // Turns a point in a control into a screen point: the button stands at 10, 10, so the
        // offset 20, 10 is 30, 20 in the dialog's client area.
        auto at = [&](KSControl* c, Point offset) {
            Point p = c->GetPositionInWindow();
            return ClientToScreen(*dialog.GetHost(), {p.x + offset.x, p.y + offset.y});
        };

        ControlsClick(x, at(dialog.button, {20, 10}));
        // the window passes the click on as a command too
        EXPECT_EQ(dialog.codes, (std::vector<int>{kKSNotify_ButtonTriggered, kKSNotify_Command}));

        ControlsClick(x, at(dialog.axis, {20, 10}));
        EXPECT_TRUE(dialog.axis->IsSelected());
        EXPECT_FALSE(dialog.allied->IsSelected());

        ControlsClick(x, at(dialog.combo, {20, 10}));
        EXPECT_EQ(dialog.combo->GetControlText(), "Normal");
        // The right button cycles backwards: from Normal to Slow, then round the end to Fast.
        ControlsClick(x, at(dialog.combo, {20, 10}), 3);
        ControlsClick(x, at(dialog.combo, {20, 10}), 3);
        EXPECT_EQ(dialog.combo->GetControlText(), "Fast");

        // the bar's down arrow, then two wheel notches towards the user
        const int before = dialog.list->GetScrollPosition();
        // The list is 120 by 110, so this is its lower right corner, 8 pixels in and 6 up.
        ControlsClick(x, at(dialog.list, {120 - 8, 110 - 6}));
        EXPECT_EQ(dialog.list->GetScrollPosition(), before + 15);
        // The wheel goes to the control under the pointer, so the pointer first rests on the rows.
        MovePointer(x, at(dialog.list, {40, 40}));
        Button(x, 5, true);
        Button(x, 5, false);
        Button(x, 5, true);
        Button(x, 5, false);
        // Each notch moves the list by 15 like the arrow did: 15 + 2 * 15 = 45.
        EXPECT_EQ(dialog.list->GetScrollPosition(), before + 45);

        MovePointer(x, at(dialog.slider, {0, 5}));
        Button(x, 1, true);
        // Twenty small steps, like a hand's drag. The last one, at 114, is just past the slider's
        // last pixel and must still count, as the button is held.
        for (int px = 0; px <= 114; px += 6)
            MovePointer(x, at(dialog.slider, {px, 5}));
        Button(x, 1, false);
        EXPECT_EQ(dialog.slider->GetSelectedNotch(), 4);

        // A device context needs an image to stand on; this one serves only for measuring text.
        Image unused(1, 1);
        DeviceContext measure(unused);
        // Aims a few pixels past the first tab: were "Units" 40 wide, the click would go to x =
        // 44.
        const int secondTab = 1 + KSGraphics::GetTabWidth(&measure, "Units") + 3;
        ControlsClick(x, at(dialog.tabs, {secondTab, 6}));
        EXPECT_EQ(dialog.tabs->GetActiveTab(), 1);
        PumpFor(200);

        Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
        std::filesystem::create_directories(outputs);
        EXPECT_TRUE(WritePngFile(screen, (outputs / "xvfb-ksui-controls.png").string()));
    }
    UnregisterResourceModule(&module);
    // The parent of outputs is the directory the test started in, put back for tests that follow
    // in the same process.
    std::filesystem::current_path(outputs.parent_path());
    HideDesktopOnSdl();
    XCloseDisplay(x);
    // The display choice outlives this test, so it is set back to the console.
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
