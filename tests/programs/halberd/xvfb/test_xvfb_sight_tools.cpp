// The sight tools in the demo on a real X server of 1024 x 768, in a test run
// that a player drives: L and a held drag show the sight line between the two
// points; K and a click shade what the point sees round its red cell. The
// screenshots are test-output/xvfb-sight-line.png and -area.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/image.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr std::uint32_t kSightObserverRed = 0xFF0000;


// The sight line's colours: from red (unseen) to green (clear), no blue.
bool IsSightLineColour(std::uint32_t c)
{
    const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
    return b == 0 && std::abs(r + g - 255) <= 1;
}

int SightLinePixelsOnRow(const Image& shot, int y, int fromX, int toX)
{
    int n = 0;
    for (int x = fromX; x <= toX; ++x)
        for (int dy = -2; dy <= 2; ++dy)
            if (IsSightLineColour(xvfbtest::Rgb(shot, x, y + dy))) {
                ++n;
                break;
            }
    return n;
}

int SightRedPixelsNear(const Image& shot, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            n += xvfbtest::Rgb(shot, x, y) == kSightObserverRed ? 1 : 0;
    return n;
}

void SaveSightShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-sight-" + name + ".png"));
}

class SightProgram : public xvfbtest::GameProgramFolder {
public:
    SightProgram() : GameProgramFolder("xvfb-sight-tools-program") {}
};

} // namespace
#endif

TEST(HalberdXvfbSightTools, TheSightLineShowsDuringItsDragAndTheAreaRoundItsRedCell)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    SightProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1"}));
    const bool shown = player.WaitFor(xvfbtest::AlliedUnitsShow, 60);
    SaveSightShot(player.Shot(), "start");
    ASSERT_TRUE(shown) << "the map shows";
    player.Pause(2000);
    // The map takes the keys once clicked.
    player.Click(900, 160);
    player.Pause(800);

    // L, then a drag held from (450, 160) to (650, 160): the line lies between.
    player.Move(450, 160);
    player.Key(XK_l, true);
    player.Key(XK_l, false);
    XTestFakeButtonEvent(x, 1, True, 0);
    XFlush(x);
    xvfbtest::ProgramPlayer::Pause(80);
    for (int px = 470; px <= 650; px += 20) {
        XTestFakeMotionEvent(x, 0, px, 160, 0);
        XFlush(x);
        xvfbtest::ProgramPlayer::Pause(40);
    }
    const bool lined =
        player.WaitFor([&](const Image& s) { return SightLinePixelsOnRow(s, 160, 460, 640) > 40; }, 20);
    SaveSightShot(player.Shot(), "line");
    EXPECT_TRUE(lined) << "the sight line's colours along the drag";
    XTestFakeButtonEvent(x, 1, False, 0);
    XFlush(x);
    const bool released =
        player.WaitFor([&](const Image& s) { return SightLinePixelsOnRow(s, 160, 460, 640) < 10; }, 20);
    EXPECT_TRUE(released) << "the release removes the line";

    // K, then a click: the observer's cell in red, after the single-click delay.
    player.Move(650, 450);
    player.Key(XK_k, true);
    player.Key(XK_k, false);
    player.Click(650, 450);
    player.Move(1000, 740);
    const bool area = player.WaitFor([&](const Image& s) { return SightRedPixelsNear(s, 650, 450, 6) >= 2; }, 30);
    SaveSightShot(player.Shot(), "area");
    EXPECT_TRUE(area) << "the red observer cell round the click";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
