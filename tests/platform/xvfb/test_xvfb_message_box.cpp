// A message box and the working window in a real X server through SDL, with
// screenshots of the screen.
#include "foundation/base/Win32WorkingWindow.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/message_sdl.h"
#include "platform/waitcursor.h"

#include <gtest/gtest.h>

#ifdef HALBERD_XVFB
#include "platform/xvfb/XServer.h"

#include <SDL.h>
#include <functional>
#include <filesystem>
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

// The server's screen and the screenshots share this size, and the tests work out from it where a
// centred window must be. A window of 300 by 120 is expected at (250, 240).
const int kScreenWidth = 800;
const int kScreenHeight = 600;

// Fixes the size, so the fixture can hold a server as a plain member.
struct XServer : xvfbtest::XServer {
    XServer() : xvfbtest::XServer(kScreenWidth, kScreenHeight) {}
};

// Runs a test's code from inside a modal message loop. ShowMessageBox does not return until the
// box is answered, so whatever looks at the box or answers it has to arrive as a message.
struct Helper : platform::Window {
    std::function<void()> action;
    Helper() : platform::Window("helper") {}
    LResult WindowProc(std::uint32_t message, WParam w, LParam l) override
    {
        if (message == msg::User && action)
            action();
        return platform::Window::WindowProc(message, w, l);
    }
};

Image Screenshot(Display* x) { return xvfbtest::Screenshot(x, kScreenWidth, kScreenHeight); }

// Screenshots until the top middle of a window at `at` shows `colour` (two
// seconds at most); the last screenshot.
Image ScreenWhenShowing(Display* x, Point at, Size size, Color colour)
{
    // Running out of time is no failure here. The last screenshot comes back whatever it shows, so
    // callers must check it themselves.
    Image screen;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // SDL gets to handle what the server sent it between two screenshots, since no message
        // loop runs here to do so.
        SDL_PumpEvents();
        screen = Screenshot(x);
        // The point lies 8 pixels below the top edge, inside the caption. For a window 300 wide at
        // (250, 240) it is (400, 248).
        if (screen.GetColor(at.x + size.cx / 2, at.y + 8) == colour)
            break;
        SleepReal(20);
    }
    return screen;
}

// The pixels of a window's own picture that the screen shows otherwise at `at`.
int DifferingPixels(const Image& screen, Point at, const Image& own)
{
    // Whole pixel words are compared. The screenshot's words were masked to their low 24 bits, so
    // a picture with anything in the top byte would differ everywhere.
    int differing = 0;
    for (int y = 0; y < own.Height(); ++y)
        for (int xx = 0; xx < own.Width(); ++xx)
            if (screen.GetPixelWord(at.x + xx, at.y + y) != own.GetPixelWord(xx, y))
                ++differing;
    return differing;
}

} // namespace
#endif

// The server is a member, so it starts before SetUp and stops after TearDown, when both
// connections to it are closed. In a build without Xvfb the fixture is empty and the tests skip
// themselves.
class Xvfb : public ::testing::Test {
protected:
#ifdef HALBERD_XVFB
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
        // SDL reads both variables when its video part starts, so they must be set before the
        // calls below.
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(UseSdlEvents());
        ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
        // A connection of the test's own, apart from SDL's, so the screenshots show what the
        // server really has.
        x = XOpenDisplay(server.display.c_str());
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override
    {
        // SetUp may have stopped before the connection was made, and XCloseDisplay does not take a
        // null pointer.
        if (x)
            XCloseDisplay(x);
        // SDL must let go of the display while the server still runs: by default Xlib ends the
        // whole process when it loses its connection.
        SetDialogDisplay(DialogDisplay::Console);
        StopSdlEvents();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    XServer server;
    Display* x = nullptr;
#endif
};

TEST_F(Xvfb, MessageBoxShowsInARealServerAndAnswersItsKeys)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb is not installed";
#else

    MessageBoxRequest request{"The scenario could not be loaded.", "Halberd", MB_OKCANCEL | MB_ICONWARNING, false};
    Image screen, expected;
    Helper helper;
    // Runs while ShowMessageBox below is waiting, and fills screen and expected for the checks
    // after it.
    helper.action = [&] {
        MessageBoxWindow* box = GetActiveMessageBox();
        ASSERT_NE(box, nullptr);
        // The picture is taken before the key is sent, since the box is gone once it has been
        // answered.
        expected = box->Snapshot();
        Size size = box->GetWindowSize();
        Point at{(kScreenWidth - size.cx) / 2, (kScreenHeight - size.cy) / 2};
        // wait until the server shows the box where SDL centred it
        screen = ScreenWhenShowing(x, at, size, GetSysColor(COLOR_ACTIVECAPTION));
        // Enter, as the X server would deliver it, through SDL's event queue
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        // The event names its window, and an id of 0 would mean that the box has no window in SDL.
        e.key.windowID = box->NativeWindowId();
        EXPECT_NE(e.key.windowID, 0u);
        e.key.keysym.sym = SDLK_RETURN;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    };
    // Posted before the box opens: the message waits in the queue until the box's own loop
    // delivers it.
    PostMessage(helper.Handle(), msg::User);
    int result = ShowMessageBox(request);
    // Enter presses the default button, which is OK as the request names no other.
    EXPECT_EQ(result, IDOK);

    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(screen, "test-output/xvfb-messagebox.png"));
    // Stays empty if the action never ran; the positions below would then be worked out from
    // nothing.
    ASSERT_FALSE(expected.IsEmpty());
    Point at{(kScreenWidth - expected.Width()) / 2, (kScreenHeight - expected.Height()) / 2};
    EXPECT_EQ(DifferingPixels(screen, at, expected), 0) << "the screen shows the box's own picture";
    EXPECT_EQ(screen.GetColor(at.x + expected.Width() / 2, at.y + 8), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(screen.GetColor(2, 2), RGB(0, 0, 0)); // the bare root window around it
#endif
}

TEST_F(Xvfb, WorkingWindowDialogShowsItsStatus)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb is not installed";
#else
    TemplateDialogWindow dlg(*FindDialogTemplate(1991));
    dlg.Dialog().SetCaption("Loading");
    dlg.Dialog().SetItemText(1569, "Loading scenario...");
    dlg.Dialog().SetItemText(1570, "Loading (50%)");
    dlg.Dialog().ShowItem(1570, true);
    dlg.Show();
    // A native window exists from Show until Hide, and the id is 0 again after that.
    ASSERT_NE(dlg.NativeWindowId(), 0u);
    Size size = dlg.GetWindowSize();
    Point at{(kScreenWidth - size.cx) / 2, (kScreenHeight - size.cy) / 2};
    Image screen = ScreenWhenShowing(x, at, size, GetSysColor(COLOR_ACTIVECAPTION));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(screen, "test-output/xvfb-working-window.png"));
    // Covers the frame and caption as well as the controls, for the snapshot is of the whole
    // window.
    EXPECT_EQ(DifferingPixels(screen, at, dlg.Snapshot()), 0);
    // the status line is drawn (anti-aliased text: anything but the face colour)
    Rect status = dlg.Dialog().FindControl(1570)->rect.Offset(at.x + kFrameBorder, at.y + kFrameBorder + kCaptionHeight);
    // The control's place is counted from the inside of the window, so the frame and the caption
    // height were added to find it on the screen. The search ends at the first pixel that is not
    // the face colour.
    bool ink = false;
    for (int y = status.top; y < status.bottom && !ink; ++y)
        for (int xx = status.left; xx < status.right && !ink; ++xx)
            ink = screen.GetColor(xx, y) != GetSysColor(COLOR_3DFACE);
    EXPECT_TRUE(ink);
    dlg.Hide();
    EXPECT_EQ(dlg.NativeWindowId(), 0u);
#endif
}

TEST_F(Xvfb, WaitCursorShowsOnTheDisplayWhileAWaitLasts)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb is not installed";
#else
    EXPECT_FALSE(IsWaitCursorOnDisplay());
    // Waits nest: after two begins, the first end must leave the cursor up and the second takes it
    // down.
    BeginWaitCursor();
    BeginWaitCursor();
    EXPECT_TRUE(IsWaitCursorOnDisplay());
    EndWaitCursor();
    EXPECT_TRUE(IsWaitCursorOnDisplay());
    EndWaitCursor();
    EXPECT_FALSE(IsWaitCursorOnDisplay());
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
#endif
}

TEST_F(Xvfb, WorkingWindowDisplayComesAndGoesOnTheScreen)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb is not installed";
#else
    // The registered window may be of another class, and the cast then gives null.
    auto* platformWindow = dynamic_cast<Win32WorkingWindow*>(ZRWorkingWindow::GetRegistered());
    ASSERT_NE(platformWindow, nullptr);
    // Kept outside the block, because the same place is looked at again after the window is gone.
    Point at;
    Size size;
    {
        // The window lasts as long as this object, so the end of the block is what takes it away.
        ZRWorkingWindowDisplay display("Loading", "Loading scenario...");
        ZRWorkingWindowDisplay::SetStatusProgress("Loading", CPodFloat(0.5));
        TemplateDialogWindow* dlg = platformWindow->GetDialog();
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->NativeWindowId(), 0u);
        size = dlg->GetWindowSize();
        at = {(kScreenWidth - size.cx) / 2, (kScreenHeight - size.cy) / 2};
        Image screen = ScreenWhenShowing(x, at, size, GetSysColor(COLOR_ACTIVECAPTION));
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(WritePngFile(screen, "test-output/xvfb-working-window-display.png"));
        EXPECT_EQ(DifferingPixels(screen, at, dlg->Snapshot()), 0) << "the screen shows the window's own picture";
    }
    EXPECT_EQ(platformWindow->GetDialog(), nullptr);
    // the last display gone, the window has left the screen
    Image screen = ScreenWhenShowing(x, at, size, RGB(0, 0, 0));
    // The wait above gives up without an error, so the colour is checked once more. Black is the
    // bare root window.
    EXPECT_EQ(screen.GetColor(at.x + size.cx / 2, at.y + 8), RGB(0, 0, 0));
#endif
}
