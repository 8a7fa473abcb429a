// A message box in a real X server through SDL, with a screenshot of the screen.
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/message_sdl.h"

#include <gtest/gtest.h>

#ifdef HALBERD_XVFB
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <functional>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

const int kScreenWidth = 800;
const int kScreenHeight = 600;

// An Xvfb server of our own on a free display number.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        const char* argv[] = {HALBERD_XVFB, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                              "tcp", nullptr};
        if (posix_spawn(&pid, HALBERD_XVFB, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = 0;
        close(fds[1]);
        std::string number;
        char c;
        while (pid && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~XServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = 0;
    std::string display;
};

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

Image Screenshot(Display* x)
{
    XSync(x, False);
    ::Window root = DefaultRootWindow(x);
    XImage* shot = XGetImage(x, root, 0, 0, kScreenWidth, kScreenHeight, AllPlanes, ZPixmap);
    Image img(kScreenWidth, kScreenHeight);
    if (!shot)
        return img;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int xx = 0; xx < kScreenWidth; ++xx)
            img.SetPixelWord(xx, y, static_cast<std::uint32_t>(XGetPixel(shot, xx, y)) & 0x00FFFFFFu);
    XDestroyImage(shot);
    return img;
}

} // namespace
#endif

TEST(XvfbMessageBox, ShowsInARealServerAndAnswersItsKeys)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb is not installed";
#else
    XServer server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_TRUE(SetDialogDisplay(DialogDisplay::Sdl)) << SDL_GetError();
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);

    MessageBoxRequest request{"The scenario could not be loaded.", "Halberd", MB_OKCANCEL | MB_ICONWARNING, false};
    Image screen, expected;
    Helper helper;
    helper.action = [&] {
        MessageBoxWindow* box = GetActiveMessageBox();
        ASSERT_NE(box, nullptr);
        expected = box->Snapshot();
        Size size = box->GetWindowSize();
        Point at{(kScreenWidth - size.cx) / 2, (kScreenHeight - size.cy) / 2};
        // wait until the server shows the box where SDL centred it
        for (int attempt = 0; attempt < 100; ++attempt) {
            SDL_PumpEvents();
            screen = Screenshot(x);
            if (screen.GetColor(at.x + size.cx / 2, at.y + 8) == GetSysColor(COLOR_ACTIVECAPTION))
                break;
            SleepReal(20);
        }
        // Enter, as the X server would deliver it, through SDL's event queue
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = box->NativeWindowId();
        EXPECT_NE(e.key.windowID, 0u);
        e.key.keysym.sym = SDLK_RETURN;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    };
    PostMessage(helper.Handle(), msg::User);
    int result = ShowMessageBox(request);
    EXPECT_EQ(result, IDOK);

    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(screen, "test-output/xvfb-messagebox.png"));
    ASSERT_FALSE(expected.IsEmpty());
    Point at{(kScreenWidth - expected.Width()) / 2, (kScreenHeight - expected.Height()) / 2};
    int differing = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (int xx = 0; xx < expected.Width(); ++xx)
            if (screen.GetPixelWord(at.x + xx, at.y + y) != expected.GetPixelWord(xx, y))
                ++differing;
    EXPECT_EQ(differing, 0) << "the screen shows the box's own picture";
    EXPECT_EQ(screen.GetColor(at.x + expected.Width() / 2, at.y + 8), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(screen.GetColor(2, 2), RGB(0, 0, 0)); // the bare root window around it

    XCloseDisplay(x);
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
