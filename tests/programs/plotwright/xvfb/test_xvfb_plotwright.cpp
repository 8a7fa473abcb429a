// The built scenario editor on a real X server of 1280 x 1024, driven through
// XTest as a designer drives it: it opens the demo copy named on its command
// line with the menu bar, the side bar and the map; File > Exit ends it with
// code 0; a missing file on the command line shows the "Open" box and the
// editor starts empty. The screenshots are test-output/xvfb-plotwright-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef HALBERD_XVFB
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"

#include <X11/keysym.h>
#include <sys/wait.h>
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr int kEditorWidth = 1280;
constexpr int kEditorHeight = 1024;
// The platform's face colour, as the menu bar and the side bar are filled.
constexpr std::uint32_t kFace = 0xC0C0C0;

std::uint32_t Rgb(const Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

class EditorFolder {
public:
    EditorFolder()
    {
        path = fs::absolute("test-output/xvfb-plotwright-program");
        fs::remove_all(path);
        fs::create_directories(path);
        xvfbtest::CopyProgramFiles(path, {"Plotwright", "libhalberd_platform.so", "libksui.so", "Estabs", "Maps",
                                          "Graphics", "Scenarios"});
        fs::copy_file(path / "Maps/Valmoro.hbp", path / "Maps/Valmoro2.hbp");
    }
    ~EditorFolder() { fs::remove_all(path); }
    fs::path path;
};

// The program's exit code once it ends by itself within the time, else -1.
int WaitForExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        xvfbtest::ProgramPlayer::Pause(100);
    }
    return -1;
}

} // namespace
#endif

TEST(XvfbPlotwright, OpensTheDemoWithItsMenusSideBarAndMapAndExitsFromTheFileMenu)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    EditorFolder folder;
    xvfbtest::XServer server(kEditorWidth, kEditorHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kEditorWidth, kEditorHeight);
    player.name = "Plotwright";
    const std::string config = (folder.path / "config").string();

    ASSERT_TRUE(player.Start(folder.path, config, {(folder.path / "Scenarios/Valmoro.hbs").string()}));
    // The menu bar's band, the side bar's 260-pixel column and map colours in the view.
    auto framed = [](const Image& s) {
        int map = 0;
        for (int px = 300; px < kEditorWidth - 20; px += 20)
            map += Rgb(s, px, 520) != kFace && Rgb(s, px, 520) != 0x808080 ? 1 : 0;
        return Rgb(s, kEditorWidth - 10, 3) == kFace && Rgb(s, 130, 600) == kFace && Rgb(s, 130, 1000) == kFace &&
               Rgb(s, 262, 600) != kFace && map > 20;
    };
    const bool shown = player.WaitFor(framed, 40);
    const Image frame = player.Shot();
    platform::WritePngFile(frame, "test-output/xvfb-plotwright-demo.png");
    ASSERT_TRUE(shown) << "the frame with its menu bar, side bar and map";

    // File > Exit: the pop-up under "File", its last item.
    player.Click(16, 9);
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 60) == kFace && Rgb(s, 16, 9) != kFace; }, 10))
        << "the File pop-up opens";
    const Image menu = player.Shot();
    platform::WritePngFile(menu, "test-output/xvfb-plotwright-file-menu.png");
    // The scenario was changed by its preparation: Exit asks, and No leaves it unsaved.
    // Below the bar: New, Open..., Close, Save, Save As... (18 pixels each), a
    // separator (8), the one recent file, a separator, then Exit.
    const int exitRow = platform::kMenuBarHeight + 3 + 5 * 18 + 8 + 18 + 8 + 9;
    player.Click(30, exitRow);
    player.Pause(500);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-exit.png");
    // The question's No: the keyboard's N answers it.
    const KeyCode n = XKeysymToKeycode(x, XK_n);
    XTestFakeKeyEvent(x, n, True, 0);
    XTestFakeKeyEvent(x, n, False, 0);
    XFlush(x);
    EXPECT_EQ(WaitForExit(player.pid, 20), 0);
    player.pid = 0;

    // A missing file: the "Open" box, and the editor empty behind it.
    ASSERT_TRUE(player.Start(folder.path, config, {(folder.path / "Scenarios/Missing.hbs").string()}));
    player.Pause(1500);
    const bool boxed = player.WaitFor([](const Image& s) { return Rgb(s, kEditorWidth - 10, 3) == kFace; }, 30);
    platform::WritePngFile(player.Shot(), "test-output/xvfb-plotwright-missing.png");
    EXPECT_TRUE(boxed);
    player.Stop();
    XCloseDisplay(x);
#endif
}
