// A captioned dialog of the control library with a child window in a real X
// server through SDL: dragged by its caption and clicked through the XTest
// extension, its tool tip shown after the pointer rests. The screenshot is in
// test-output/xvfb-ksui-dialog.png.
#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSChildWindow.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSToolTip.h"
#include "ksui/frame/KSWindowHook.h"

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

const int kWindowWidth = 800;
const int kWindowHeight = 600;

// A control in one flat red that logs its presses and releases. The colour lets the screenshot
// check find it, and the log is only referred to, so it has to outlive the control's use of it.
class Clicked : public KSControl {
public:
    explicit Clicked(std::vector<std::string>& log) : log(log) {}
    void Draw(DeviceContext& dc) override { dc.FillRect(GetNonClientRect(), RGB(200, 40, 40)); }
    void OnLButtonDown(Point) override { log.push_back("down"); }
    void OnLButtonUp(Point) override { log.push_back("up"); }
    std::vector<std::string>& log;
};

// A dialog with a window inside it and a control inside that, so a click has to pass through two
// levels of windows to reach the log.
class WithChild : public KSDialog {
public:
    using KSDialog::KSDialog;
    void OnInitDialog() override
    {
        // The child is created on the dialog's host window, which exists by the time this method
        // runs.
        ASSERT_TRUE(child.Create(GetHost(), {20, 40, 220, 140}));
        auto* control = new Clicked(log);
        control->Create({10, 10, 110, 60}, &child, "", 5);
        // The ampersand is part of the text; the test expects the tip to show it unchanged.
        control->SetToolTipText("Hold & watch");
    }
    KSChildWindow child;
    std::vector<std::string> log;
};

// Pumps the loop for the time given, on the wall clock.
void WindowPumpFor(std::uint32_t ms)
{
    std::uint32_t start = SDL_GetTicks();
    do {
        // The queue is emptied in each round before the sleep, so timers and input are not held up
        // behind one another.
        while (PumpOneMessage()) {
        }
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

void WindowMovePointer(Display* x, Point p)
{
    // The -1 means the screen the pointer is on already, and CurrentTime is 0, here a delay of no
    // milliseconds.
    XTestFakeMotionEvent(x, -1, p.x, p.y, CurrentTime);
    XFlush(x);
    WindowPumpFor(60);
}

// Presses or releases wherever the pointer is, so a drag is a press, some moves and a release.
void LeftButton(Display* x, bool down)
{
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
    WindowPumpFor(60);
}

} // namespace
#endif

TEST(KsuiXvfb, ADialogIsDraggedByItsCaptionClickedAndShowsItsToolTip)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kWindowWidth, kWindowHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    // These must be in place before SDL starts its video part, or it would look for another
    // display.
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(x, &event, &error, &major, &minor));
    SetScreenSize({kWindowWidth, kWindowHeight});
    // Set to the size of the test's screen before the dialog exists, and set back to 0, 0 at the
    // end.
    KSGraphics::StoreGameResolution(kWindowWidth, kWindowHeight);
    ASSERT_TRUE(ShowDesktopOnSdl());

    ResourceModule module;
    module.name = "xvfb";
    DialogTemplate& t = module.dialogs[7001];
    t.id = 7001;
    // WS_CAPTION gives the dialog the bar it is dragged by.
    t.style = styles::WS_POPUP | styles::WS_VISIBLE | styles::WS_CAPTION | styles::DS_MODALFRAME;
    t.caption = "Orders";
    t.box = {40, 40, 200, 140};
    RegisterResourceModule(&module);
    {
        // The inner block makes sure the dialog and its child are gone before the module and the
        // display.
        WithChild dialog;
        ASSERT_TRUE(dialog.Create(7001, nullptr));
        WindowPumpFor(300);
        Rect before = GetWindowRect(*dialog.GetHost());
        // without an owner the dialog stands in the middle of the screen
        EXPECT_EQ(before.left, (kWidth - before.Width()) / 2);
        EXPECT_EQ(before.top, (kHeight - before.Height()) / 2);

        // drag by the caption bar
        WindowMovePointer(x, {before.left + 60, before.top + 10});
        // The button goes down at 60, 10 in the dialog, inside the caption bar.
        LeftButton(x, true);
        WindowMovePointer(x, {before.left + 80, before.top + 20});
        // The pointer has now gone from 60, 10 to 100, 40, so the dialog must have moved by 40,
        // 30.
        WindowMovePointer(x, {before.left + 100, before.top + 40});
        LeftButton(x, false);
        Rect after = GetWindowRect(*dialog.GetHost());
        EXPECT_EQ(after, before.Offset(40, 30));

        // click the child window's control, then rest on it
        Point control = ClientToScreen(*dialog.child.GetHost(), {40, 30});
        // The point 40, 30 of the child is 30, 20 in the control, whose corner is at 10, 10.
        WindowMovePointer(x, control);
        LeftButton(x, true);
        LeftButton(x, false);
        EXPECT_EQ(dialog.log, (std::vector<std::string>{"down", "up"}));
        // the library's own arrow, from its resources, is the screen's cursor
        EXPECT_EQ(GetCurrentCursor(), LoadCursor(3040));
        EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
        // A small move within the control, after which the pointer lies still for the tip.
        WindowMovePointer(x, {control.x + 2, control.y + 1});
        // With no input in these 800 ms, only the passing of time can bring up the tip.
        WindowPumpFor(800);
        KSToolTip& tip = dialog.child.GetWindowHook()->GetToolTip();
        EXPECT_TRUE(tip.IsShown());
        EXPECT_EQ(tip.Text(), "Hold & watch");
        WindowPumpFor(200);

        Image screen = xvfbtest::Screenshot(x, kWindowWidth, kWindowHeight);
        // This test never changes the working directory, so a relative path is enough.
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(WritePngFile(screen, "test-output/xvfb-ksui-dialog.png"));
        Rect tipRect = GetWindowRect(tip);
        // Just inside the tip's corner, to find its pale yellow ground and not its letters.
        EXPECT_EQ(screen.GetColor(tipRect.left + 2, tipRect.top + 1), RGB(255, 255, 224));
        // Twenty left of the pointer and ten above it is 10, 10 in the control, still on its red
        // area and clear of the tip.
        EXPECT_EQ(screen.GetColor(control.x - 20, control.y - 10), RGB(200, 40, 40));
        // the dialog's image where it was dragged to, the bare desktop where it was
        const Image& image = dialog.GetWindowHook()->GetWindowImage();
        // The dialog's own image at 5, 8 must be on the screen at the new place.
        EXPECT_EQ(screen.GetPixelWord(after.left + 5, after.top + 8), image.GetPixelWord(5, 8));
        // The old place is outside the dialog now, as it moved 40 to the right, so its pixel must
        // no longer be there.
        EXPECT_NE(screen.GetPixelWord(before.left + 5, before.top + 8), image.GetPixelWord(5, 8));
    }
    UnregisterResourceModule(&module);
    // The stored resolution outlasts the dialog, so it is reset for whatever runs next.
    KSGraphics::StoreGameResolution(0, 0);
    HideDesktopOnSdl();
    XCloseDisplay(x);
    // Back to the console display before SDL's events and video are stopped.
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
