// The route tool in the demo on a real X server of 1024 x 768, in a test run
// that a player drives: the palette's Tools tab, its quickest foot path
// button, then two clicks on the map draw the route between them, a green
// core on a black edge. The screenshots are test-output/xvfb-route-*.png.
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

constexpr std::uint32_t kRouteCoreGreen = 0x00FF00;

int RouteGreenPixelsIn(const Image& shot, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += xvfbtest::Rgb(shot, x, y) == kRouteCoreGreen ? 1 : 0;
    return n;
}

// A green core pixel with black within two pixels of it.
bool HasEdgedGreen(const Image& shot, int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (xvfbtest::Rgb(shot, x, y) != kRouteCoreGreen)
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (xvfbtest::Rgb(shot, x + dx, y + dy) == 0)
                        return true;
        }
    return false;
}

void SaveRouteShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-route-" + name + ".png"));
}

class RouteProgram : public xvfbtest::GameProgramFolder {
public:
    RouteProgram() : GameProgramFolder("xvfb-route-tool-program") {}
};

} // namespace
#endif

TEST(HalberdXvfbRouteTool, TheToolsTabsFootPathDrawsARouteBetweenTwoClicks)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    RouteProgram program;
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;human=1;seed=1"}));
    const bool shown = player.WaitFor(xvfbtest::AlliedUnitsShow, 60);
    ASSERT_TRUE(shown) << "the map shows";
    player.Pause(2000);

    // The palette's Tools tab, beside Orders.
    player.Click(77, 168);
    player.Pause(800);
    SaveRouteShot(player.Shot(), "tab");
    // The quickest foot path: the first button of the second path row (the
    // first row is the motorised one's).
    player.Click(39, 241);
    player.Pause(500);
    SaveRouteShot(player.Shot(), "chosen");

    // The start west of Molino, the end east of it, both south of the river.
    player.Click(340, 570);
    player.Pause(700);
    player.Click(920, 570);
    player.Move(1000, 740);
    const bool routed = player.WaitFor([&](const Image& s) { return RouteGreenPixelsIn(s, 330, 300, 930, 620) > 60; }, 20);
    const Image shot = player.Shot();
    SaveRouteShot(shot, "drawn");
    EXPECT_TRUE(routed) << "the route's green core between the clicks";
    EXPECT_TRUE(HasEdgedGreen(shot, 330, 300, 930, 620)) << "on its black edge";

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
