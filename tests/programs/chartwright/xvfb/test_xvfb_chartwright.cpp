// The built map editor on a real X server of 1280 x 1024, driven through XTest
// as a map maker drives it: it starts with its menu bar, the layer bar at its
// left and the grey client area; File > Open and the real file dialog open the
// demo map, shown in a maximised child frame with its layers listed in the
// bar; View > Layer Bar hides and shows the bar; File > Exit ends it with
// code 0. The screenshots are test-output/xvfb-chartwright-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef HALBERD_XVFB
#include "platform/image.h"
#include "platform/menu.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kClientGrey = 0x808080;
// The layer bar's column: 200 pixels from the left, below the menu bar.
constexpr int kBarWidth = 200;

std::uint32_t Rgb(const Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

void TypeKey(Display* x, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(x, symbol);
    const bool shift = XkbKeycodeToKeysym(x, code, 0, 0) != symbol && XkbKeycodeToKeysym(x, code, 0, 1) == symbol;
    if (shift)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), True, 0);
    XTestFakeKeyEvent(x, code, True, 0);
    XFlush(x);
    xvfbtest::ProgramPlayer::Pause(40);
    XTestFakeKeyEvent(x, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), False, 0);
    XFlush(x);
    xvfbtest::ProgramPlayer::Pause(60);
}

// Pixels of a row of the view's area that are neither the face nor the empty client's grey.
int MapPixels(const Image& s, int y)
{
    int map = 0;
    for (int px = kBarWidth + 40; px < kWidth - 40; px += 20)
        map += Rgb(s, px, y) != kFace && Rgb(s, px, y) != kClientGrey ? 1 : 0;
    return map;
}

// Pixels of the layer bar's list that are not white nor face: the rows' icons and names.
int LayerRowPixels(const Image& s)
{
    int ink = 0;
    for (int py = platform::kMenuBarHeight + 4; py < platform::kMenuBarHeight + 200; py += 2)
        for (int px = 6; px < kBarWidth - 20; px += 2)
            ink += Rgb(s, px, py) != kFace && Rgb(s, px, py) != 0xFFFFFF ? 1 : 0;
    return ink;
}

// The centre of a File pop-up item: items of 18 pixels, separators of 8.
int MenuRow(int items, int separators) { return platform::kMenuBarHeight + 3 + items * 18 + separators * 8 + 9; }

} // namespace
#endif

TEST(XvfbChartwright, OpensTheDemoMapThroughTheFileMenuWithItsLayersAndExits)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    const fs::path folder = fs::absolute("test-output/xvfb-chartwright-program");
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    xvfbtest::CopyProgramFiles(folder, {"Chartwright", "libhalberd_platform.so", "libksui.so", "Maps", "Graphics"});
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, kWidth, kHeight);
    player.name = "Chartwright";
    auto save = [](const Image& shot, const std::string& name) {
        platform::WritePngFile(shot, "test-output/xvfb-chartwright-" + name + ".png");
    };

    ASSERT_TRUE(player.Start(folder, (folder / "config").string(), {}));
    auto empty = [](const Image& s) {
        return Rgb(s, kWidth - 10, 3) == kFace && Rgb(s, kBarWidth / 2, 900) != kClientGrey &&
               Rgb(s, 700, 500) == kClientGrey && MapPixels(s, 500) == 0;
    };
    const bool started = player.WaitFor(empty, 40);
    save(player.Shot(), "empty");
    ASSERT_TRUE(started) << "the menu bar, the layer bar and the empty client area";

    // File > Open, the first item, and the real file dialog
    player.Click(16, 9);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 60) == kFace; }, 10));
    player.Pause(500);
    save(player.Shot(), "file-menu");
    player.Click(30, MenuRow(0, 0));
    player.Pause(800);
    save(player.Shot(), "open-dialog");
    player.Move(kWidth / 2, kHeight / 2 - 40);
    for (char c : (folder / "Maps/Valmoro.hbp").string())
        TypeKey(x, static_cast<KeySym>(static_cast<unsigned char>(c)));
    TypeKey(x, XK_Return);
    auto opened = [](const Image& s) {
        return MapPixels(s, 300) > 30 && MapPixels(s, 700) > 30 && LayerRowPixels(s) > 200 &&
               Rgb(s, kWidth - 10, 3) == kFace;
    };
    const bool shown = player.WaitFor(opened, 60);
    const Image map = player.Shot();
    save(map, "opened");
    ASSERT_TRUE(shown) << "the map in the view and its layers in the bar";

    // View > Layer Bar hides the bar, the map taking its column, and shows it again
    auto viewLayerBar = [&] {
        player.Click(51, 9);
        EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 30) == kFace; }, 10));
        player.Pause(300);
        player.Click(70, MenuRow(0, 0));
    };
    auto barGone = [](const Image& s) {
        int map = 0;
        for (int py = 300; py < 900; py += 20)
            map += Rgb(s, 100, py) != kFace && Rgb(s, 100, py) != 0xFFFFFF && Rgb(s, 100, py) != kClientGrey ? 1 : 0;
        return map > 20;
    };
    viewLayerBar();
    const bool hidden = player.WaitFor(barGone, 20);
    save(player.Shot(), "bar-hidden");
    EXPECT_TRUE(hidden) << "the map fills the layer bar's column";
    viewLayerBar();
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return !barGone(s) && LayerRowPixels(s) > 200; }, 20))
        << "the bar and its rows back at the left";

    // File > Exit: Open, Close, Save, a separator, Exit; the map is unchanged
    player.Click(16, 9);
    EXPECT_TRUE(player.WaitFor([](const Image& s) { return Rgb(s, 60, 60) == kFace; }, 10));
    player.Pause(500);
    player.Click(30, MenuRow(3, 1));
    int code = -1;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = player.Ended(code);
        xvfbtest::ProgramPlayer::Pause(100);
    }
    save(player.Shot(), "exit");
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0);
    XCloseDisplay(x);
    fs::remove_all(folder);
#endif
}
