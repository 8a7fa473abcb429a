// The game window of the demo on a real X server of 1024 x 768, in a test run
// that a player drives (the game waits for him, paused), through XTest: the
// side bar, the map and the bottom row of tool bars where the layout puts them;
// "Unit Info" stepped forwards by a left click and back by a right click; a
// click on the strategic map moving its outline; Menu's question and Escape
// back to the game; and no save made. A game left running shows its clock
// moving, and Shift with a click lights the fastest speed. The screenshots are
// test-output/xvfb-game-window-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rect;


std::uint32_t PixelAt(const Image& shot, int x, int y) { return shot.GetPixelWord(x, y) & 0xFFFFFF; }

int CountDifferences(const Image& a, const Image& b, const Rect& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
    return n;
}

// How many places along the line differ from their neighbour across the edge.
int EdgeStrength(const Image& shot, bool vertical, int at, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i)
        n += vertical ? PixelAt(shot, at - 1, i) != PixelAt(shot, at, i) : PixelAt(shot, i, at - 1) != PixelAt(shot, i, at);
    return n;
}

void SaveGameWindowShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-game-window-" + name + ".png"));
}

class GameWindowProgram : public xvfbtest::GameProgramFolder {
public:
    explicit GameWindowProgram(const std::string& name = "xvfb-game-window-program") : GameProgramFolder(name) {}
};

} // namespace
#endif

TEST(HalberdXvfbGameWindow, TheWindowsPartsAnswerThePlayerAndNothingIsSaved)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    GameWindowProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;log=run.log"}));

    // The layout: side bar (0, 0)-(238, 768), map (238, 0)-(1024, 738), the
    // display bar from 238, the view bar from 674, the game bar from 834 in
    // the row from 738.
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return EdgeStrength(s, false, 738, 250, 1000) > 600; }, 60))
        << "the tool bars' row shows";
    player.Pause(2000);
    const Image game = player.Shot();
    SaveGameWindowShot(game, "layout");
    EXPECT_GT(EdgeStrength(game, true, 238, 10, 730), 600) << "the side bar's right edge at 238";
    EXPECT_GT(EdgeStrength(game, false, 738, 250, 1020), 700) << "the bars' top edge at 738";
    for (int edge : {674, 834})
        EXPECT_GT(EdgeStrength(game, true, edge, 742, 764), 10) << "a bar's edge at " << edge;

    // Unit Info: a left click steps its label on, a right click back.
    const Rect unitInfo{238 + 3 + 2, 738 + 3 + 1, 238 + 3 + 111, 738 + 3 + 24};
    const int ux = (unitInfo.left + unitInfo.right) / 2, uy = (unitInfo.top + unitInfo.bottom) / 2;
    player.Click(ux, uy);
    player.Move(600, 300);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(game, s, unitInfo) > 20; }, 10))
        << "the label changes";
    const Image stepped = player.Shot();
    SaveGameWindowShot(stepped, "unit-info");
    player.Button(ux, uy, 3);
    player.Move(600, 300);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(game, s, unitInfo) == 0; }, 10))
        << "the label comes back";

    // The strategic map: with the view zoomed in (two wheel steps over the
    // map), a click far from the outline moves it there.
    const Rect strategic{4 + 3 + 1, 4 + 3 + 1, 4 + 3 + 127, 4 + 3 + 128};
    player.Button(631, 369, 4);
    player.Pause(1000);
    player.Button(631, 369, 4);
    player.Pause(1500);
    const Image beforeMap = player.Shot();
    player.Click(strategic.right - 8, strategic.bottom - 8);
    player.Move(600, 300);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(beforeMap, s, strategic) > 40; }, 10))
        << "the outline moves";
    player.Pause(1000);
    const Image moved = player.Shot();
    SaveGameWindowShot(moved, "strategic-map");

    // Menu: the question over the game; Escape gives the map back.
    const Rect middle{500, 300, 760, 460};
    player.Click(xvfbtest::kGameScreenWidth - 190 + 3 + 31, xvfbtest::kGameScreenHeight - 30 + 3 + 12);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(moved, s, middle) > 2000; }, 20))
        << "the game menu opens";
    player.Pause(500);
    const Image menu = player.Shot();
    SaveGameWindowShot(menu, "menu");
    // A pixel of the question's frame: its caption bar's top edge lies above the middle.
    Rect menuBox{xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight, 0, 0};
    for (int y = 0; y < xvfbtest::kGameScreenHeight - 40; ++y)
        for (int xx = 240; xx < xvfbtest::kGameScreenWidth; ++xx)
            if (PixelAt(menu, xx, y) != PixelAt(moved, xx, y)) {
                menuBox.left = std::min(menuBox.left, xx);
                menuBox.top = std::min(menuBox.top, y);
                menuBox.right = std::max(menuBox.right, xx + 1);
                menuBox.bottom = std::max(menuBox.bottom, y + 1);
            }
    EXPECT_NEAR((menuBox.left + menuBox.right) / 2, xvfbtest::kGameScreenWidth / 2, 8) << "the question is centred";
    EXPECT_NE(PixelAt(menu, (menuBox.left + menuBox.right) / 2, menuBox.top), PixelAt(moved, (menuBox.left + menuBox.right) / 2, menuBox.top));
    player.Move(menuBox.left + 20, menuBox.top + 40);
    player.Key(XK_Escape, true);
    player.Key(XK_Escape, false);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(moved, s, middle) < 200; }, 20))
        << "the map is back";
    SaveGameWindowShot(player.Shot(), "back");
    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);

    std::ifstream log(program.path / "run.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("saved"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("The game window shows"), std::string::npos) << text.str();
#endif
}

#ifdef HALBERD_XVFB
namespace {

// A pixel of the lit sign's amber.
bool HasAmber(const Image& shot, const Rect& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int xx = r.left; xx < r.right; ++xx) {
            const std::uint32_t p = PixelAt(shot, xx, y);
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            if (red > 220 && green > 150 && green < 230 && blue < 90)
                return true;
        }
    return false;
}

// Pixels of the victory needle's red within the meter's dial.
int NeedlePixels(const Image& shot, const Rect& meter)
{
    int n = 0;
    for (int y = meter.top + 7; y <= meter.top + 28; ++y)
        for (int xx = meter.left; xx < meter.right; ++xx)
            n += PixelAt(shot, xx, y) == 0xC00000 ? 1 : 0;
    return n;
}

} // namespace
#endif

TEST(HalberdXvfbGameWindow, TheClockRunsWithTheGameAndShiftLightsTheFastestSpeed)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    GameWindowProgram program("xvfb-game-window-clock-program");
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;speed=2"}));
    ASSERT_TRUE(player.WaitFor([](const Image& s) { return EdgeStrength(s, false, 738, 250, 1000) > 600; }, 60))
        << "the game window shows";

    // The side bar's client area starts 3 pixels in: the clock at (144, 116),
    // 64 x 16; the speed buttons from (136, 136), the fourth 18 wide from 46.
    const Rect clock{3 + 144, 3 + 116, 3 + 208, 3 + 132};
    const Rect fourth{3 + 136 + 46, 3 + 136, 3 + 136 + 64, 3 + 136 + 19};
    const Rect third{3 + 136 + 30, 3 + 136, 3 + 136 + 46, 3 + 136 + 19};
    player.Pause(1500);
    const Image first = player.Shot();
    SaveGameWindowShot(first, "clock-first");
    EXPECT_TRUE(HasAmber(first, third)) << "speed 2 is lit";
    // The weather picture at (144, 4), 64 x 64, in a black frame round the
    // composed layers.
    const Rect weather{3 + 144, 3 + 4, 3 + 208, 3 + 68};
    EXPECT_EQ(PixelAt(first, weather.left, weather.top), 0x000000u);
    EXPECT_EQ(PixelAt(first, weather.right - 1, weather.bottom - 1), 0x000000u);
    EXPECT_NE(PixelAt(first, weather.left + 30, weather.top + 30), PixelAt(first, 3 + 220, 3 + 30)) << "a picture inside";
    // The victory meter at (144, 70), 64 x 42: its needle's 14 to 35 pixels
    // from the pivot, and the lamps' black frames at its bottom.
    const Rect meter{3 + 144, 3 + 70, 3 + 208, 3 + 112};
    EXPECT_GE(NeedlePixels(first, meter), 15);
    EXPECT_EQ(PixelAt(first, meter.left, meter.top + 30), 0x000000u) << "the losing lamp's frame";
    EXPECT_EQ(PixelAt(first, meter.left + 63, meter.top + 30), 0x000000u) << "the winning lamp's frame";
    EXPECT_FALSE(HasAmber(first, fourth));
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(first, s, clock) > 4; }, 20))
        << "the clock's text moves on";
    player.Pause(2000);
    SaveGameWindowShot(player.Shot(), "clock-later");

    player.Move((fourth.left + fourth.right) / 2, (fourth.top + fourth.bottom) / 2);
    player.Key(XK_Shift_L, true);
    player.Click((fourth.left + fourth.right) / 2, (fourth.top + fourth.bottom) / 2);
    player.Key(XK_Shift_L, false);
    player.Move(600, 300);
    EXPECT_TRUE(player.WaitFor([&](const Image& s) { return HasAmber(s, fourth) && !HasAmber(s, third); }, 20))
        << "the fourth button is lit";
    SaveGameWindowShot(player.Shot(), "fastest");
    EXPECT_TRUE(player.Running());
    player.Stop();

    // Without a test run the start window shows; its ABOUT button opens the
    // about box, whose credits rise between two shots a second apart.
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {"/resolution", "debug"}));
    const Image blank = player.Shot();
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(blank, s, {0, 0, 1024, 768}) > 300000; }, 30))
        << "the start window shows";
    player.Pause(1000);
    const Image start = player.Shot();
    SaveGameWindowShot(start, "start");
    player.Click((807 + 965) / 2, (666 + 701) / 2); // ABOUT
    player.Move(1000, 20);
    ASSERT_TRUE(player.WaitFor([&](const Image& s) { return CountDifferences(start, s, {0, 0, 1024, 768}) > 50000; }, 20))
        << "the about box opens";
    player.Pause(1500);
    const Image credits = player.Shot();
    SaveGameWindowShot(credits, "about");
    player.Pause(1000);
    const Image risen = player.Shot();
    SaveGameWindowShot(risen, "about-later");
    EXPECT_GT(CountDifferences(credits, risen, {0, 0, 1024, 768}), 100) << "the credits moved";
    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
